// The notes windows: a note per customer, supplier, job and customer object created,
// edited, abandoned, emptied and printed; the 99999 switch; the job key in its callers'
// forms; the markers; a note held by another workstation; the note pad; the forms read
// back from their PDFs.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "masters/memozeig.h"
#include "print/print_fixture.h"
#include "report/run.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/command.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

test::Row person(const char* nr, const char* kurz) {
    return {{"PERSNR", xb::Value(std::string(nr))}, {"KURZNAME", xb::Value(std::string(kurz))},
            {"NAME", xb::Value(std::string(kurz) + " GmbH")}, {"ADR1", xb::Value(std::string(kurz) + " GmbH")},
            {"PLZ", xb::Value(std::string("53111"))}, {"ORT", xb::Value(std::string("Bonn"))},
            {"TELEFON", xb::Value(std::string("0228 123"))}};
}

class Notes : public ::testing::Test {
protected:
    test::Installation inst;
    fs::path stamm = inst.folder("STAMM"), kd = inst.folder("KD"), listen = inst.folder("LISTEN"), forms = inst.folder("FORMS");
    ui::headless::Script script;
    test::RecordingRuntime runs;

    Notes() {
        Folders& f = g<Folders>();
        f.stpfad = f.druckpfad = "F:\\STAMM\\";
        f.kdpfad = "F:\\KD\\";
        f.alpfad = "F:\\LISTEN\\";
        g<PrintOptions>().rrwpfad = "F:\\FORMS\\";
        g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
        test::makeCatalogueTable(stamm, "PERSDAT", {person("7", "MEIER"), person("12", "SCHULZ"), person("123", "KRAUSE")});
        test::makeCatalogueTable(stamm, "LIEFDAT", {person("7", "GROSSHANDEL"), person("40", "KABELWERK")});
        test::makeCatalogueTable(stamm, "VORDAT",
                                 {{{"VORGANG", xb::Value(123, 0)}, {"PERSNR", xb::Value(std::string("12"))},
                                   {"PROJEKT", xb::Value(std::string("Neubau Halle"))}}});
        test::makeCatalogueTable(kd, "KDMEMO");
        test::makeCatalogueTable(stamm, "LIMEMO");
        test::makeCatalogueTable(stamm, "AUFMEMO");
        test::makeCatalogueTable(kd, "OBMEMO");
        testsupport::makeTableByName(kd / "kdobjekt.dbf", {{"OBNR", 'C', 8, 0}, {"OBBEZ", 'C', 40, 0}},
                                     {{{"OBNR", xb::Value(std::string("7001"))}, {"OBBEZ", xb::Value(std::string("Heizung Keller"))}},
                                      {{"OBNR", xb::Value(std::string("7002"))}, {"OBBEZ", xb::Value(std::string("Dach"))}}},
                                     {{"kdobjekt.ntx", "OBNR"}});
        for (const char* form : {"kdmemo.rrw", "aufmemo.rrw", "obmemo.rrw", "KANFRAGE.rrw"})
            fs::copy_file(std::string(VEQ_SOURCE_DIR) + "/reports/" + form, forms / form);
        test::makeCatalogueTable(stamm, "FIKONST8",
                                 {{{"DRUCKER1", xb::Value("HP1")}, {"SCHACHT", xb::Value("N")}, {"VORSCHAU1", xb::Value("N")},
                                   {"KOPIEZAHL", xb::Value(1)}, {"DAUSWAHL", xb::Value("N")}, {"MELDUNG", xb::Value(0)}}});
        test::makeCatalogueTable(stamm, "DRUCKTAB", {{{"DRUCKNAME", xb::Value("HP1")}, {"EDR", xb::Value("laser-1")}}});
        test::makeCatalogueTable(listen, "PSFIRMA", {{{"FIKOPF1", xb::Value(std::string("Elektro Muster GmbH, Bonn"))}}});
        test::setPrinters("HP1", "HP1", "HP1");
        setReportRuntime(&runs);
        openMaster(area::PERSDAT, "PERSDAT");
        dbf::workspace().select(area::PERSDAT);
    }
    ~Notes() override { setReportRuntime(nullptr); }

    static void openMaster(int area, const char* name) {
        dbf::workspace().select(area);
        ASSERT_TRUE(netopen(name, "S", 1, 0, "F:\\STAMM\\", {xb::lower(name)}));
    }
    // The notes of a table as another workstation reads them: key -> text.
    std::map<std::string, std::string> notes(const fs::path& dir, const char* table, const char* key) {
        std::map<std::string, std::string> out;
        dbf::Workspace w;
        w.setHideDeleted(true);
        dbf::WorkArea& a = w.select(1);
        EXPECT_TRUE(a.open((dir / (std::string(table) + ".dbf")).string(), table, dbf::OpenMode::ReadOnly));
        for (a.goTop(); !a.eof(); a.skip(1))
            if (!a.deleted()) out[xb::rtrim(a.fieldGet(key).text())] = a.fieldGet("PAPER").text();
        return out;
    }
    void key(const std::string& nr) { script.dialog("H9105").type("persnrsuch", nr).press("OK"); }
    void write(const std::string& heading, const std::string& text) {
        script.dialog(heading).keys("MLE", text).press("SPEICHERN");
    }
    void print(const char* answer, const char* helpId = "H9105") {
        script.dialog(helpId).type("memodruck", answer).key(ui::key::Enter);
    }
    std::string pdfOf(const std::string& form) {
        report::Run run;
        EXPECT_TRUE(run.open((forms / (form + ".rrw")).string())) << run.lastError().text;
        run.setDataDir(listen.string());
        const std::string pdf = (inst.folder("PDF") / (form + ".pdf")).string();
        run.setOutputFile(pdf);
        EXPECT_EQ(run.execute().status, 'N') << run.lastError().text;
        return testsupport::commandOutput("pdftotext -enc UTF-8 '" + pdf + "' -");
    }
    void expectIn(const std::string& text, std::initializer_list<const char*> parts) {
        for (const char* p : parts) EXPECT_NE(text.find(p), std::string::npos) << p << " in:\n" << text;
    }
};

TEST_F(Notes, ACustomersNoteIsMadeEditedPrintedAndDeletedWhenEmptied) {
    key("7");
    write("Notiz zum Kunden 7      MEIER", "Rückruf wegen Angebot");
    print("J");
    script.message("H9001");
    memozeig();
    script.verify();
    EXPECT_EQ(notes(kd, "kdmemo", "PERSNR"), (std::map<std::string, std::string>{{"7", "Rückruf wegen Angebot"}}));
    ASSERT_EQ(runs.runs.size(), 1u);
    expectIn(pdfOf("kdmemo"), {"Elektro Muster GmbH, Bonn", "Notiz zum Kunden", "Nr. 7", "MEIER", "Rückruf wegen Angebot",
                               "Seite 1 von 1"});
    // The lock ended with the window.
    {
        test::OtherWorkstation other(test::OtherWorkstation::locksRecord((kd / "kdmemo.dbf").string(), 1));
        EXPECT_TRUE(other.held());
    }
    // Emptied: deleted. Abandoned for a customer without a note: nothing appended.
    key("7");
    script.dialog("Notiz zum Kunden 7      MEIER").check([](ui::Dialog& d) { d.clearEntry(); }).press("SPEICHERN");
    print("N");
    memozeig();
    key("12");
    script.dialog("Notiz zum Kunden 12     SCHULZ").keys("MLE", "nie").press("ABBRECHEN");
    memozeig();
    script.verify();
    EXPECT_TRUE(notes(kd, "kdmemo", "PERSNR").empty());
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

}  // namespace
}  // namespace veq
