#pragma once
// The customer-service program's tables, which this system only reads, made by code:
// objects with heating plant and fitter, the text modules with their memo file, the
// settings tables, the fitter table; and customers to go with them.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dbf/table.h"
#include "os/path.h"
#include "sales_fixture.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {

using Felder = std::vector<std::string>;  // field name, value, field name, value …

class ServiceTest : public SalesTest {
protected:
    static void tabelle(const std::string& folder, const char* name, const dbf::Structure& s,
                        const std::vector<Felder>& rows = {}, const char* key = nullptr) {
        std::filesystem::create_directories(os::native(folder));
        const std::string file = os::native(folder + name + ".DBF");
        dbf::Table::create(file, s);
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(file, name, dbf::OpenMode::Exclusive));
        for (const auto& r : rows) {
            ASSERT_TRUE(a.appendBlank());
            for (std::size_t k = 0; k + 1 < r.size(); k += 2) a.fieldPut(r[k], xb::Value(r[k + 1]));
        }
        if (key) a.createIndex(os::native(folder + name + ".NTX"), key);
        a.close();
    }
    static dbf::Structure objektLayout() {
        dbf::Structure s = {{"OBNR", 'C', 8, 0},    {"PERSNR", 'C', 5, 0},  {"KURZNAME", 'C', 15, 0},
                            {"OBBEZ", 'C', 30, 0},  {"OBADR1", 'C', 30, 0}, {"OBADR2", 'C', 30, 0},
                            {"OBADR3", 'C', 30, 0}, {"OBPLZ", 'C', 6, 0},   {"OBORT", 'C', 30, 0},
                            {"OBORT2", 'C', 30, 0}, {"OBTEL", 'C', 20, 0},  {"OBFAX", 'C', 20, 0},
                            {"OBFUNK", 'C', 20, 0}, {"WARTDAT", 'D', 8, 0}, {"MONTEUR", 'C', 25, 0},
                            {"MK", 'C', 5, 0}};
        for (const char* f : {"KESSEL", "KETYP", "KEFABR", "KEBJ", "KENR", "KEKW", "BRENNER", "BRTYP", "BRFABR",
                              "BRBJ", "BRNR", "BRKW", "BOILER", "BOTYP", "BOFABR", "BOBJ", "BONR", "BOKW", "PUMPE",
                              "PUTYP", "PUFABR", "PUBJ", "PUNR", "PUKW"})
            s.push_back({f, 'C', 20, 0});
        return s;
    }
    // Customer 12345's object 001: a house with a heating boiler and a fitter named only
    // by number, whom the fitter table knows.
    static std::vector<Felder> einHaus() {
        return {{"OBNR", "12345001", "PERSNR", "12345", "KURZNAME", "HAUS", "OBBEZ", "Einfamilienhaus", "OBADR1",
                 "Gartenweg 3", "OBPLZ", "10117", "OBORT", "Berlin", "OBFAX", "030 999", "MK", "KS", "KESSEL",
                 "Kessel", "KETYP", "Vitola 200", "KEFABR", "Wärmebau", "KEBJ", "1998", "KEKW", "24"}};
    }
    void dienstprogramm(const std::vector<Felder>& objekte = einHaus()) {
        const Folders& f = g<Folders>();
        tabelle(f.kdpfad, "KDOBJEKT", objektLayout(), objekte, "obnr");
        tabelle(f.kdpfad, "KDBAUST", {{"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}});
        for (const char* t : {"KDFIKO1", "KDFIKO4", "FIKONST"}) tabelle(f.stpfad, t, {{"X", 'C', 1, 0}}, {{}});
        tabelle(f.stpfad, "KDFIKO2", {{"RDRUCKER1", 'C', 8, 0}}, {{"RDRUCKER1", "PDF"}});
        tabelle(f.montpfad, "MONTNAME", {{"MONTNAME", 'C', 5, 0}, {"NAME", 'C', 20, 0}, {"VORNAME", 'C', 20, 0}},
                {{"MONTNAME", "KS", "NAME", "Schulz", "VORNAME", "Karl"}}, "montname");
        kunde({"PERSNR", "12345", "ANREDE", "Herrn", "ADR1", "Hans Meier", "ADR3", "Bahnhofstraße 5", "PLZ", "10115",
               "ORT", "Berlin"});
    }
    static void kunde(const Felder& felder) {
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        ASSERT_TRUE(k.used());
        ASSERT_TRUE(k.appendBlank());
        for (std::size_t n = 0; n + 1 < felder.size(); n += 2) k.fieldPut(felder[n], xb::Value(felder[n + 1]));
        k.commit();
        k.unlock();
    }
    std::map<std::string, xb::Value> kopf() const {
        const auto r = rows("PSKDFORM", g<Folders>().alpfad);
        EXPECT_EQ(r.size(), 1u) << "one header record";
        return r.empty() ? std::map<std::string, xb::Value>{} : r.at(0);
    }
    static std::string text(const std::map<std::string, xb::Value>& r, const char* f) {
        return r.count(f) ? xb::rtrim(r.at(f).text()) : "-";
    }
    // The printout to the screen, closed, and no further one.
    void gedruckt(const char* frage = "H2905") {
        script.message("H9001");
        script.preview().close();
        script.dialog(frage).type("antwort", "N").key(ui::key::Enter);
    }
};

}  // namespace veq::test
