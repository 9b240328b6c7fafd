// The customer-service form by customer over the service program's tables made by code:
// the header record the form prints from, by object and without, the fitter proposal,
// the settings file and a half-installed service program.
#include <filesystem>

#include "common/savedvars.h"
#include "dbf/table.h"
#include "os/path.h"
#include "sales/aufdru2.h"
#include "sales/kdformpruef.h"
#include "sales_fixture.h"
#include "state/dialogstate.h"
#include "state/formfields.h"
#include "state/printoptions.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class Aufdru2 : public SalesTest {
protected:
    static void tabelle(const std::string& folder, const char* name, const dbf::Structure& s,
                        const std::vector<std::vector<std::string>>& rows = {}, const char* key = nullptr) {
        fs::create_directories(os::native(folder));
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
    // The service program: customer 12345's object 001 with a heating boiler and a
    // fitter named only by number; the fitter table knows him.
    void dienstprogramm() {
        const Folders& f = g<Folders>();
        tabelle(f.kdpfad, "KDOBJEKT", objektLayout(),
                {{"OBNR", "12345001", "PERSNR", "12345", "KURZNAME", "HAUS", "OBBEZ", "Einfamilienhaus", "OBADR1",
                  "Gartenweg 3", "OBPLZ", "10117", "OBORT", "Berlin", "MK", "KS", "KESSEL", "Kessel", "KETYP",
                  "Vitola 200", "KEFABR", "Wärmebau", "KEBJ", "1998", "KEKW", "24"}},
                "obnr");
        tabelle(f.kdpfad, "KDBAUST", {{"NAME", 'C', 10, 0}, {"TEXT", 'M', 10, 0}});
        for (const char* t : {"KDFIKO1", "KDFIKO4", "FIKONST"}) tabelle(f.stpfad, t, {{"X", 'C', 1, 0}}, {{}});
        tabelle(f.stpfad, "KDFIKO2", {{"RDRUCKER1", 'C', 8, 0}}, {{"RDRUCKER1", "PDF"}});
        tabelle(f.montpfad, "MONTNAME", {{"MONTNAME", 'C', 5, 0}, {"NAME", 'C', 20, 0}, {"VORNAME", 'C', 20, 0}},
                {{"MONTNAME", "KS", "NAME", "Schulz", "VORNAME", "Karl"}}, "montname");
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        ASSERT_TRUE(k.used());
        ASSERT_TRUE(k.appendBlank());
        for (const auto& [n, v] : std::vector<std::pair<const char*, std::string>>{
                 {"PERSNR", "12345"}, {"ANREDE", "Herrn"}, {"ADR1", "Hans Meier"}, {"ADR3", "Bahnhofstraße 5"},
                 {"PLZ", "10115"}, {"ORT", "Berlin"}})
            k.fieldPut(n, xb::Value(v));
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
    void gedruckt() {
        script.message("H9001");
        script.preview().close();
        script.dialog("H2905").type("antwort", "N").key(ui::key::Enter);
    }
};

TEST_F(Aufdru2, AnObjectsFormCarriesTheObjectItsHeatingPlantAndItsFitter) {
    dienstprogramm();
    script.dialog("H2902")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "drucker1")->buffer), "PDF") << "the service printer";
        })
        .type("persnrsuch", "12345")
        .type("obnrdf", "001")
        .type("kdaufdatum", "03.06.24")
        .type("m_text1", "Brenner startet nicht")
        .press("OK");
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    const auto r = kopf();
    EXPECT_EQ(text(r, "KDAUFTRAG"), "12345001");
    EXPECT_EQ(text(r, "OBNR"), "001");
    EXPECT_EQ(text(r, "OBBEZ"), "Einfamilienhaus");
    EXPECT_EQ(text(r, "KETYP"), "Vitola 200") << "the heating plant goes onto the form";
    EXPECT_EQ(text(r, "MONTEUR"), "Schulz Karl") << "the object's fitter, named from the fitter table";
    EXPECT_EQ(text(r, "ANREDE"), "") << "no second name line: the salutation stands above the name";
    EXPECT_EQ(text(r, "ADR1"), "Herrn");
    EXPECT_EQ(text(r, "ADR2"), "Hans Meier");
    EXPECT_EQ(text(r, "TEXT1"), "Brenner startet nicht");
    EXPECT_EQ(g<PrintOptions>().ctarget, "K12345001");
}

TEST_F(Aufdru2, WithoutObjectNothingIsLookedUpAndATypedFitterStays) {
    dienstprogramm();
    script.dialog("H2902")
        .type("persnrsuch", "12345")
        .type("monteurdf", "999")
        .type("montnamedf", "Otto Huber")
        .press("OK");
    gedruckt();
    callAction("ausmenu21");
    script.verify();
    EXPECT_EQ(script.transcript().find("Objekt nicht vorhanden"), std::string::npos) << "999 is no object";
    const auto r = kopf();
    EXPECT_EQ(text(r, "KDAUFTRAG"), "");
    EXPECT_EQ(text(r, "OBNR"), "");
    EXPECT_EQ(text(r, "KETYP"), "");
    EXPECT_EQ(text(r, "MONTEUR"), "Otto Huber");
    EXPECT_EQ(g<PrintOptions>().ctarget, "K999");
}

TEST_F(Aufdru2, AHalfInstalledServiceProgramIsToldAndNothingPrinted) {
    dienstprogramm();
    fs::remove(os::native(g<Folders>().kdpfad + "KDBAUST.DBT"));
    EXPECT_EQ(kddaten(), KdDaten::Halb);
    script.message("H2901");
    callAction("ausmenu21");
    script.verify();
    EXPECT_NE(script.transcript().find("KD-Bausteine nicht installiert"), std::string::npos);
    EXPECT_FALSE(fs::exists(os::native(g<Folders>().alpfad + "PSKDFORM.DBF"))) << "no print table taken";
}

TEST_F(Aufdru2, TheLastFormTakenIsProposedNextTime) {
    g<FormFields>().formname1 = "KD-EIGEN";
    ASSERT_TRUE(saveVariables(g<Folders>().alpfad + "kdform.xbm", "formname"));
    g<FormFields>().formname1.clear();
    script.dialog("H2902").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kd_formular")->buffer), "KD-EIGEN");
        EXPECT_EQ(ui::headless::findItem(d, "objekthinweis")->caption,
                  "Kundendienstdaten nicht vorhanden – Formular ohne Objektdaten");
    }).key(ui::key::Esc);
    callAction("ausmenu21");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(Aufdru2, AMissingReportFormIsTold) {
    EXPECT_TRUE(formnamepruef("KD-FORM1  "));
    EXPECT_FALSE(g<DialogState>().esca);
    script.message("H0997");
    EXPECT_FALSE(formnamepruef("KD-NEU    "));
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_NE(script.transcript().find("Formular KD-NEU     wurde noch nicht erstellt"), std::string::npos);
}

}  // namespace
}  // namespace veq::test
