#pragma once
// A job's documents under test: the master set with job 1234 of customer 17 (and job 99
// without documents), the folders of the five kinds, the measurement and list folders,
// the firm settings the document functions read, the scripted front end, and the
// program's registry with the printouts of other subsystems recorded.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/masterset.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/aufmass.h"
#include "editor/editorstate.h"
#include "jobs/jobsactions.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/tables.h"
#include "tables/stamsatz.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq::test {

namespace fs = std::filesystem;
using Line = testsupport::NamedRow;

// A document line: line number, article or key word, kind, quantity, minutes, wage, mark.
inline Line line(double apos, const std::string& artsch, const std::string& ga = "N", double menge = 1,
                 double min = 0, double lohn = 0, const std::string& m = " ") {
    return {{"APOS", xb::Value(apos, 0)}, {"ARTSCH", xb::Value(artsch)}, {"GA", xb::Value(ga)},
            {"MENGE", xb::Value(menge, 2)}, {"MIN", xb::Value(min, 3)},   {"LOHN", xb::Value(lohn, 2)},
            {"M", xb::Value(m)},            {"TEIL", xb::Value("1")},     {"EPOS", xb::Value("1.1")}};
}

class DocumentsTest : public ::testing::Test {
public:
    Installation inst;
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();
    fs::path driveF = inst.root() / "f";
    ActionTable savedActions = actionTable();
    std::vector<std::string> printed;

    void SetUp() override {
        resetEditorGlobals();
        resetAufmass();
        makeMasterSet(driveF);
        makeCatalogueTable(driveF / "STAMM", "FIKONST7", {{{"V706", xb::Value("j")}, {"V702", xb::Value("N")}}});
        makeCatalogueTable(driveF / "STAMM", "FIKONST2", {{{"FIKO9", xb::Value("J")}}});
        makeCatalogueTable(driveF / "STAMM", "FIKONST1", {{{"PMIN", xb::Value(1.0, 2)}}});
        jobs({job(1234, "17"), job(99, "18")});
        customers({{{"PERSNR", xb::Value("17")}, {"KURZNAME", xb::Value("MUELLER")}}});
        Folders& f = g<Folders>();
        f.vorpfad = inst.driveFolder("VORGANG");
        f.angpfad = inst.driveFolder("ANGEBOT");
        f.recpfad = inst.driveFolder("RECHNUNG");
        f.lvzpfad = inst.driveFolder("LV");
        f.gutpfad = inst.driveFolder("GUTSCHR");
        f.masspfad = inst.driveFolder("AUFMASS");
        f.alpfad = inst.driveFolder("LISTEN");
        g<Network>().netdf = 1;
        g<Session>().arbdatum = xb::ctod("15.05.2024");
        g<DocumentContext>().pminfiko = 1.0;
        g<FirmSettings>().minschalter = "J";
        g<Workstation>().button1 = 12;
        g<Workstation>().button2 = 14;
        g<Workstation>().hv = 1;
        registerJobsActions(actionTable());
        recordPrintouts();
    }
    // The printouts of other subsystems only note the job they were asked for.
    void recordPrintouts() {
        for (const char* p : {"angebot", "rechnung", "lv", "gut"})
            registerAction(p, [this, p] {
                printed.push_back(std::string(p) + " " + std::to_string(static_cast<int>(g<DocumentContext>().numdf)));
            });
    }
    void TearDown() override {
        ws.closeAll();
        actionTable() = savedActions;
    }

    static Row job(int nr, const std::string& persnr, Row extra = {}) {
        Row r = {{"VORGANG", xb::Value(static_cast<double>(nr), 0)}, {"PERSNR", xb::Value(persnr)},
                 {"KURZNAME", xb::Value("MUELLER")}, {"PROJEKT", xb::Value("Neubau Halle")},
                 {"DATUM", xb::Value(xb::ctod("01.03.2024"))}, {"UPDATE", xb::Value(xb::ctod("02.03.2024"))}};
        for (const char* k : {"V", "A", "R", "L", "G"}) r[k] = xb::Value(std::string("N"));
        for (const auto& [k, v] : extra) r[k] = v;
        return r;
    }
    void jobs(const std::vector<Row>& rows) {
        ws.closeAll();
        makeCatalogueTable(driveF / "STAMM", "VORDAT", rows);
    }
    void customers(const std::vector<Row>& rows) { makeCatalogueTable(driveF / "STAMM", "PERSDAT", rows); }
    void openMasters() { ASSERT_TRUE(datopen("S").ok); }

    // The folder of a kind and its native path.
    std::string folderOf(const std::string& kind) {
        const Folders& f = g<Folders>();
        if (kind == "V") return f.vorpfad;
        if (kind == "A") return f.angpfad;
        if (kind == "R") return f.recpfad;
        if (kind == "L") return f.lvzpfad;
        return f.gutpfad;
    }
    fs::path nativeFolder(const std::string& kind) {
        std::string sub = folderOf(kind).substr(3);
        sub.pop_back();
        return inst.folder(sub);
    }
    fs::path documentFile(const std::string& kind, int nr = 1234) {
        return nativeFolder(kind) / (kind + std::to_string(nr) + ".DBF");
    }
    // The document of `kind` for the job with these lines, closed.
    void document(const std::string& kind, const std::vector<Line>& lines, dbf::Structure s = SATZAUF(40), int nr = 1234) {
        const std::string name = kind + std::to_string(nr);
        testsupport::makeTableByName(documentFile(kind, nr), s, lines, {{name + ".NTX", "APOS"}});
    }
    // The article keys of a document's lines in line order (deleted ones left out).
    std::vector<std::string> articles(const std::string& kind, int nr = 1234) {
        std::vector<std::string> out;
        dbf::Workspace own;
        dbf::WorkArea& a = own.select(1);
        if (!a.open(documentFile(kind, nr).string(), "LOOK", dbf::OpenMode::ReadOnly)) return {"(missing)"};
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back(xb::rtrim(a.fieldGet("ARTSCH").text()));
        a.close();
        return out;
    }
    // A field of each line of a document.
    std::vector<double> numbers(const std::string& kind, const std::string& field, int nr = 1234) {
        std::vector<double> out;
        dbf::Workspace own;
        dbf::WorkArea& a = own.select(1);
        a.open(documentFile(kind, nr).string(), "LOOK", dbf::OpenMode::ReadOnly);
        for (a.goTop(); !a.eof(); a.skip())
            if (!a.deleted()) out.push_back(a.fieldGet(field).number());
        a.close();
        return out;
    }
    // A field of job `nr` as the job master holds it on disk.
    std::string jobField(const std::string& field, int nr = 1234) {
        dbf::Workspace own;
        dbf::WorkArea& a = own.select(1);
        a.open(catalogueFile(driveF / "STAMM", "VORDAT").string(), "LOOK", dbf::OpenMode::ReadOnly);
        std::string v;
        for (a.goTop(); !a.eof(); a.skip())
            if (a.fieldGet("VORGANG").number() == nr) {
                const xb::Value value = a.fieldGet(field);
                v = value.isDate() ? xb::dtos(value.date()) : xb::rtrim(value.text());
            }
        a.close();
        return v;
    }
    static std::string bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    // The editor window as the script meets it.
    ui::headless::DialogExpectation& editor() { return script.dialog("Bearbeitung des gewünschten Auftrags"); }
    // The job dialog of the document opener, confirmed for `nr`.
    void jobDialog(const std::string& nr = "1234") {
        script.dialog("Bearbeitung eines Auftrages").type("cnummerdf", nr).type("minschalter", "J").type("lpvkdf", "N").press("OK");
    }
};

}  // namespace veq::test
