#pragma once
// A fresh installation made by the installation tool, its program state as the start
// leaves it, and jobs, customers and documents written by code, for the archive's tests.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "maintenance/archivetree.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "tables/neudat.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq::test {

namespace fs = std::filesystem;

class ArchiveTest : public ::testing::Test {
protected:
    FrameInstallation inst;
    ActionTable saved = actionTable();
    ui::headless::Script script;
    ArchiveFolders av;

    using Row = std::map<std::string, xb::Value>;
    using Text = std::map<std::string, std::string>;

    ArchiveTest() {
        actionTable() = programActions();
        varinit();
        g<Session>().arbdatum = xb::Date::fromYmd(2026, 12, 19);
        dbf::workspace().setHideDeleted(true);
        dbf::workspace().closeAll();
        av = ArchiveFolders::current();
    }
    ~ArchiveTest() override {
        dbf::workspace().closeAll();
        actionTable() = saved;
    }

    // The native file of a table named in the system's form without extension.
    static std::string file(const std::string& stem, const char* ext = ".DBF") {
        return dbf::findFile(os::native(stem + ext));
    }
    static bool exists(const std::string& stem, const char* ext = ".DBF") {
        return dbf::fileExists(os::native(stem + ext));
    }

    // The masters open as the menu frame opens them between actions (VORDAT moving
    // PERSDAT along its relation), and the archive's.
    void openMasters() {
        ASSERT_TRUE(datopen("S").ok);
        ASSERT_TRUE(archivstart());
    }

    // Appends records to a table of the catalogue in `folder` (its indexes kept).
    static void append(const std::string& name, const std::string& folder, const std::vector<Row>& rows) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive)) << name;
        if (const TableDef* def = findTable(name))
            for (const std::string& ix : openIndexFiles(*def, name)) {
                const std::string path = os::native(netpath(ix, folder) + ".NTX");
                if (dbf::fileExists(path)) a.addIndex(path);
            }
        for (const Row& r : rows) {
            ASSERT_TRUE(a.appendBlank());
            for (const auto& [field, value] : r) a.fieldPut(testsupport::fieldPass(), field, value);
            a.unlock();
        }
        a.close();
    }
    // The records of a table (system name without extension), trimmed texts; deleted
    // ones left out unless asked.
    static std::vector<Text> rows(const std::string& stem, bool withDeleted = false) {
        std::vector<Text> out;
        auto t = dbf::Table::tryOpen(os::native(stem + ".DBF"), dbf::OpenMode::ReadOnly);
        if (!t) ADD_FAILURE() << "cannot open " << stem;
        if (!t) return out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            if (!t->readRecord(r, rec.data())) continue;
            if (dbf::Table::isDeleted(rec.data()) && !withDeleted) continue;
            Text row;
            for (int f = 0; f < t->fieldCount(); ++f) {
                const auto& def = t->fields()[static_cast<std::size_t>(f)].def;
                row[def.name] = xb::alltrim(def.type == 'C' ? t->getField(rec.data(), f).text()
                                                            : std::string(t->rawField(rec.data(), f)));
            }
            row["*"] = dbf::Table::isDeleted(rec.data()) ? "*" : "";
            out.push_back(row);
        }
        return out;
    }

    // Whether one of a message's lines holds `part`.
    static bool said(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    static xb::Value n(double v, int dec = 0) { return xb::Value(v, dec); }
    static xb::Value t(const std::string& s) { return xb::Value(s); }

    // A customer of the live master.
    void customer(const std::string& persnr, const std::string& kurzname, const std::string& adr1 = "") {
        append("PERSDAT", g<Folders>().stpfad,
               {{{"PERSNR", t(persnr)}, {"KURZNAME", t(kurzname)}, {"ADR1", t(adr1.empty() ? kurzname : adr1)},
                 {"ORT", t("Berlin")}}});
    }
    // A job of the live master; `kinds` its documents (status "J"), each made with
    // `lines` lines.
    void job(double number, const std::string& persnr, const std::string& kurzname, const std::string& kinds = "V",
             int lines = 2, xb::Date datum = xb::Date::fromYmd(2020, 5, 4)) {
        Row r{{"VORGANG", n(number)}, {"PERSNR", t(persnr)}, {"KURZNAME", t(kurzname)},
              {"PROJEKT", t("Projekt " + xb::alltrim(xb::str(number, 5, 0)))}, {"DATUM", xb::Value(datum)},
              {"V", t("N")}, {"A", t("N")}, {"R", t("N")}, {"L", t("N")}, {"G", t("N")},
              {"AB", t("D")}, {"LS", t("D")}};
        for (char k : kinds)
            if (k != 'M') r[std::string(1, k)] = t(k == 'R' ? "D" : "J");
        append("VORDAT", g<Folders>().stpfad, {r});
        for (char k : kinds) document(std::string(1, k), number, lines, false);
    }
    // A document table of a kind in its live folder (or the archive's), with lines.
    std::string document(const std::string& kind, double number, int lines, bool archived) {
        const std::string folder = archived ? av.ofKind(kind) : documentFolder(kind);
        const std::string name = kind + xb::alltrim(xb::str(number, 10, 0));
        dbf::workspace().select(0);
        neudat(name, folder, "APOS", kind == "M" ? "MSATZAUF" : "SATZAUF");
        dbf::WorkArea& a = dbf::workspace().current();
        for (int i = 1; i <= lines; ++i) {
            EXPECT_TRUE(a.appendBlank());
            a.fieldPut("APOS", kind == "M" ? t(xb::str(i * 100, 6, 0)) : n(i * 100));
            if (kind != "M") {
                a.fieldPut("ARTSCH", t("ART" + std::to_string(i)));
                a.fieldPut("ARTTEXT1", t("Zeile " + std::to_string(i)));
                a.fieldPut("MENGE", n(i, 2));
                a.fieldPut("BPREIS", n(5, 2));
                a.fieldPut("MIN", n(12.345, 3));
                a.fieldPut("PMIN", n(0.85, 4));
                a.fieldPut("GA", t("N"));
            }
            a.unlock();
        }
        a.close();
        return netpath(name, folder);
    }
    // An archived job: its AVORDAT record, its customer in APERSDAT (unless blank) and
    // its archived documents of `kinds`.
    void archivedJob(double number, const std::string& persnr, const std::string& kurzname,
                     const std::string& kinds = "V", int lines = 2, xb::Date datum = xb::Date::fromYmd(2020, 5, 4)) {
        append("AVORDAT", av.stamm,
               {{{"VORGANG", n(number)}, {"PERSNR", t(persnr)}, {"KURZNAME", t(kurzname)},
                 {"PROJEKT", t("Projekt " + xb::alltrim(xb::str(number, 5, 0)))}, {"DATUM", xb::Value(datum)},
                 {"V", t(kinds.find('V') == std::string::npos ? "N" : "J")},
                 {"R", t(kinds.find('R') == std::string::npos ? "N" : "D")}}});
        for (char k : kinds) document(std::string(1, k), number, lines, true);
    }
    void archivedCustomer(const std::string& persnr, const std::string& kurzname, const std::string& adr1) {
        append("APERSDAT", av.stamm, {{{"PERSNR", t(persnr)}, {"KURZNAME", t(kurzname)}, {"ADR1", t(adr1)}}});
    }
    // Every file below the archive folder with its bytes.
    std::map<std::string, std::string> archiveFiles() const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(os::native(g<Folders>().archpfad))) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    }

    static std::string documentFolder(const std::string& kind) {
        Folders& f = g<Folders>();
        if (kind == "V") return f.vorpfad;
        if (kind == "A") return f.angpfad;
        if (kind == "R") return f.recpfad;
        if (kind == "L") return f.lvzpfad;
        if (kind == "G") return f.gutpfad;
        return f.masspfad;
    }
};

}  // namespace veq::test
