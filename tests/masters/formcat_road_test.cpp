// The form catalogue on a new installation, through the menu only: the catalogue holds an
// entry per installed form, its list prints every one marked present, a new entry made as
// a copy of "perslist" brings its file and is offered by the picker, and its deletion
// takes the file with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "dbf/workspace.h"
#include "frame/frame_support.h"
#include "frame/menubar.h"
#include "frame/menuframe.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print/shippedforms.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/command.h"
#include "ui/browse.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

struct CatalogueEntry {
    std::string art, dateiex, beschreib;
};

// Reads the table from disk through a separate read-only workspace, so a test sees what an action
// has really written. Names are the keys, in the case on file, so a name held twice counts once.
std::map<std::string, CatalogueEntry> catalogue() {
    std::map<std::string, CatalogueEntry> out;
    dbf::Workspace w;
    w.setHideDeleted(true);
    dbf::WorkArea& a = w.select(1);
    EXPECT_TRUE(a.open(os::native(g<Folders>().reportpfad + "RRWFORM.DBF"), "RRWFORM", dbf::OpenMode::ReadOnly));
    for (a.goTop(); !a.eof(); a.skip(1))
        if (!a.deleted()) out[xb::rtrim(a.fieldGet("FORMULAR").text())] = {a.fieldGet("ART").text(), a.fieldGet("DATEIEX").text(),
                                                              xb::rtrim(a.fieldGet("BESCHREIB").text())};
    return out;
}

// Only files ending in a lower-case ".rrw" count, and the stem keeps its case, because it is
// looked up in catalogue() as it stands.
std::vector<std::string> installedForms() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(os::native(g<PrintOptions>().rrwpfad)))
        if (e.path().extension() == ".rrw") out.push_back(e.path().stem().string());
    return out;
}

// Sets up the program's variables, actions and main menu for each test and lets the tests act
// through menu() alone. No test writes the catalogue beforehand, so what they find comes from this
// setup.
class FreshCatalogue : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ui::headless::Script script;
    // Copied before the constructor's body replaces the global table; the destructor puts it back,
    // so that other tests in the same process keep their actions.
    ActionTable saved = actionTable();

    FreshCatalogue() {
        varinit();
        actionTable() = programActions();
        resetMainWindow();
        erzeugeMenuSystem(mainWindow());
    }
    ~FreshCatalogue() override {
        actionTable() = saved;
        resetMainWindow();
    }
    // Runs the item of "~Stammdaten" > "F~ormularstammdaten" with that caption.
    void menu(const std::string& caption) {
        for (const auto& top : mainWindow().menus())
            for (const auto& sub : top.items)
                if (top.caption == "~Stammdaten" && sub.caption == "F~ormularstammdaten")
                    for (const auto& item : sub.items)
                        if (item.caption == caption) {
                            // The action runs to its end inside invoke, so its dialogs and
                            // messages must be scripted before menu() is called.
                            ASSERT_TRUE(mainWindow().invoke(item.id)) << caption;
                            return;
                        }
        FAIL() << "no menu item " << caption;
    }
};

TEST_F(FreshCatalogue, HoldsAnEntryPerInstalledFormAndEveryShippedFormHasItsRow) {
    const auto entries = catalogue();
    const auto forms = installedForms();
    // Equal counts, together with the lookup of each form below, rule out both a form without an
    // entry and an entry without a form.
    EXPECT_EQ(entries.size(), forms.size());
    for (const std::string& f : forms) {
        ASSERT_TRUE(entries.count(f)) << f;
        EXPECT_EQ(entries.at(f).dateiex, "J") << f;
        const auto row = shippedForm(f);
        ASSERT_TRUE(row) << f << " has no row among the shipped forms";
        EXPECT_EQ(entries.at(f).beschreib, row->beschreib) << f << ": the description does not fit";
    }
    EXPECT_EQ(entries.at("perslist").art, "LI");
    EXPECT_EQ(entries.at("rechnungl").art, "FA");
    EXPECT_EQ(entries.at("euro2").art, "GU");
    EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "formlist.rrw")));
    EXPECT_TRUE(fs::is_regular_file(os::native(g<Folders>().alpfad + "PFORMLIST.DBF")));
}

TEST_F(FreshCatalogue, ListCopyPickAndDeleteThroughTheMenu) {
    // The list of every form.
    script.dialog("H0980").press("OK");
    script.message("H9001");
    script.preview("Formularliste").close();
    menu("~Ausdruck Formularstammdaten");
    script.verify();
    const std::string pdf = os::native(g<PrintOptions>().pdfpfad + "Formularliste.PDF");
    ASSERT_TRUE(fs::is_regular_file(pdf)) << script.transcript();
    // Needs the pdftotext program on the machine; the final "-" sends the text to standard output,
    // and -layout keeps each table row on one line.
    std::string text = testsupport::commandOutput("pdftotext -layout -enc UTF-8 '" + pdf + "' -");
    // A PDF may draw "fl" or "fi" as a single character, and a form name containing it would then
    // not be found. The inner loop ends because the replacement holds no ligature.
    for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"ﬂ", "fl"}, {"ﬁ", "fi"}})
        for (std::size_t at; (at = text.find(ligature)) != std::string::npos;) text.replace(at, ligature.size(), letters);
    EXPECT_NE(text.find("Formularliste"), std::string::npos) << text;
    // The dot does not match a line break, so the name at the start and the J at the end must
    // stand on the same line.
    for (const std::string& f : installedForms())
        EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\n)\\s*" + f + "\\s.*\\sJ\\s*(\\n|$)"))) << f << " with J in\n" << text;

    // A new entry as a copy of the customer list.
    script.dialog("H0970").type("kd_formular", "meinliste").press("OK");
    script.dialog("H0972").type("kopie", "perslist").type("artdf", "LI").type("beschreib", "Meine Kundenliste").press("OK");
    script.dialog("H0973").type("antwort", "N").key(ui::key::Enter);
    menu("~Korrektur/Erfassung Formulare");
    script.verify();
    ASSERT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "MEINLISTE.rrw")));
    EXPECT_EQ(catalogue().at("MEINLISTE").dateiex, "J");

    // The deletion's picker offers it, marked present; deleted with its file.
    script.dialog("H0990").type("kd_formular", "").focus("antwort2").type("antwort2", "J").press("OK");
    // Looks the entry up by name instead of trusting a fixed row, since the number of forms
    // depends on the installation. Both the first column and the J in the last must fit.
    script.dialog("H0971").check([](ui::Dialog& d) {
        ui::Item& browse = *d.item("oBrowse");
        ui::BrowseSource& src = *browse.source;
        src.goTop();
        // k counts rows from 1, so a row still 0 after the loop means not found. The assertion
        // then leaves this lambda before anything is chosen.
        long row = 0, k = 0;
        for (const auto& r : src.rows(static_cast<int>(src.lastPos()))) {
            ++k;
            if (xb::alltrim(r.at(0)) == "MEINLISTE" && xb::alltrim(r.back()) == "J") row = k;
        }
        // Reading the rows may have moved the source; it goes back to the top, from where the row
        // was counted.
        src.goTop();
        ASSERT_GT(row, 0) << "MEINLISTE not offered";
        d.chooseRow(browse, row);
        d.key(ui::key::Enter);
    });
    const auto& gone = script.message("H0993");
    script.dialog("H0992").type("antwort", "N").key(ui::key::Enter);
    menu("~Löschungen Formularstammdaten");
    script.verify();
    EXPECT_EQ(gone.lines().back(), "das Formular MEINLISTE wurde gelöscht");
    EXPECT_FALSE(fs::exists(os::native(g<PrintOptions>().rrwpfad + "MEINLISTE.rrw")));
    EXPECT_FALSE(catalogue().count("MEINLISTE"));
    // The form it was copied from must survive the deletion.
    EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "perslist.rrw")));
}

TEST_F(FreshCatalogue, ADamagedCatalogueEndsTheActionWithAMessage) {
    const std::string file = os::native(g<Folders>().reportpfad + "RRWFORM.DBF");
    // A DBF header has 32 bytes of general data, then 32 for each field: 40 bytes end 8 bytes into
    // the first field's description.
    fs::resize_file(file, 40);  // the header cut off in the middle of its fields
    const auto& told = script.message("H9999");
    menu("~Ausdruck Formularstammdaten");
    script.verify();
    // The second line of the message has to name the table, so the user learns which file is
    // damaged.
    EXPECT_NE(told.lines().at(1).find("RRWFORM"), std::string::npos) << told.lines().at(1);
    // The failure ends the action only: no program end is asked for and the menus can be used
    // again.
    EXPECT_FALSE(programEndRequested());
    EXPECT_TRUE(mainWindow().menusEnabled());
}

}  // namespace
}  // namespace veq
