// The form catalogue on a new installation: the catalogue holds an entry per installed
// form, its list prints every one marked present, a new entry made as a copy of
// "perslist" brings its file and is offered by the picker, and its deletion takes the
// file with it.
#include <filesystem>
#include <regex>

#include "frame/menubar.h"
#include "frame/varinit.h"
#include "print/shippedforms.h"
#include "road/road.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "ui/browse.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

const std::vector<std::string> kForms = {"~Stammdaten", "F~ormularstammdaten"};

std::vector<std::string> formsMenu(const char* item) {
    std::vector<std::string> path = kForms;
    path.push_back(item);
    return path;
}

class FormCatalogueRoad : public Road {
protected:
    // The catalogue's entries by form name.
    std::map<std::string, road::Record> catalogue() const {
        std::map<std::string, road::Record> out;
        for (const auto& r : rows("RRWFORM")) out[r.at("FORMULAR")] = r;
        return out;
    }
    // The form files of the installation, by name without ".rrw".
    std::vector<std::string> installedForms() const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(os::native(g<PrintOptions>().rrwpfad)))
            if (e.path().extension() == ".rrw") out.push_back(e.path().stem().string());
        return out;
    }
    bool formFile(const std::string& name) const {
        return fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + name + ".rrw"));
    }
};

TEST_F(FormCatalogueRoad, HoldsAnEntryPerInstalledFormAndEveryShippedFormHasItsRow) {
    drive([] {});
    const auto entries = catalogue();
    const auto forms = installedForms();
    EXPECT_EQ(entries.size(), forms.size());
    for (const std::string& f : forms) {
        ASSERT_TRUE(entries.count(f)) << f;
        EXPECT_EQ(entries.at(f).at("DATEIEX"), "J") << f;
        const auto row = shippedForm(f);
        ASSERT_TRUE(row) << f << " has no row among the shipped forms";
        EXPECT_EQ(entries.at(f).at("BESCHREIB"), row->beschreib) << f << ": the description does not fit";
    }
    EXPECT_EQ(entries.at("perslist").at("ART"), "LI");
    EXPECT_EQ(entries.at("rechnungl").at("ART"), "FA");
    EXPECT_EQ(entries.at("euro2").at("ART"), "GU");
    EXPECT_TRUE(formFile("formlist"));
    EXPECT_TRUE(fs::is_regular_file(os::native(g<Folders>().alpfad + "PFORMLIST.DBF")));
}

TEST_F(FormCatalogueRoad, ListCopyPickAndDeleteThroughTheMenu) {
    std::string list;
    std::vector<std::string> listed;  // the forms installed when the list was printed
    const ui::headless::MessageExpectation* gone = nullptr;
    bool copied = false;
    drive([&] {
        // The list of every form.
        user.dialog("H0980").press("OK");
        user.message("H9001");
        user.preview("Formularliste").close();
        choose(formsMenu("~Ausdruck Formularstammdaten"));
        list = pdf("Formularliste");
        listed = installedForms();

        // A new entry as a copy of the customer list.
        user.dialog("H0970").type("kd_formular", "meinliste").press("OK");
        user.dialog("H0972").type("kopie", "perslist").type("artdf", "LI").type("beschreib", "Meine Kundenliste").press("OK");
        user.dialog("H0973").type("antwort", "N").key(ui::key::Enter);
        choose(formsMenu("~Korrektur/Erfassung Formulare"));
        copied = formFile("MEINLISTE");

        // The deletion's picker offers it, marked present; deleted with its file.
        user.dialog("H0990").type("kd_formular", "").focus("antwort2").type("antwort2", "J").press("OK");
        user.dialog("H0971").check([](ui::Dialog& d) {
            ui::Item& browse = *d.item("oBrowse");
            ui::BrowseSource& src = *browse.source;
            src.goTop();
            long row = 0, k = 0;
            for (const auto& r : src.rows(static_cast<int>(src.lastPos()))) {
                ++k;
                if (xb::alltrim(r.at(0)) == "MEINLISTE" && xb::alltrim(r.back()) == "J") row = k;
            }
            src.goTop();
            ASSERT_GT(row, 0) << "MEINLISTE not offered";
            d.chooseRow(browse, row);
            d.key(ui::key::Enter);
        });
        gone = &user.message("H0993");
        user.dialog("H0992").type("antwort", "N").key(ui::key::Enter);
        choose(formsMenu("~Löschungen Formularstammdaten"));
    });
    ASSERT_TRUE(user.done());

    for (const auto& [ligature, letters] : {std::pair<std::string, std::string>{"ﬂ", "fl"}, {"ﬁ", "fi"}})
        for (std::size_t at; (at = list.find(ligature)) != std::string::npos;) list.replace(at, ligature.size(), letters);
    expectIn(list, {"Formularliste"});
    // Each form on a line of its own, marked present at the line's end.
    for (const std::string& f : listed)
        EXPECT_TRUE(std::regex_search(list, std::regex("(^|\\n)\\s*" + f + "\\s.*\\sJ\\s*(\\n|$)")))
            << f << " with J in\n" << list;

    EXPECT_TRUE(copied) << "the copy brings its form file";
    EXPECT_EQ(gone->lines().back(), "das Formular MEINLISTE wurde gelöscht");
    EXPECT_FALSE(formFile("MEINLISTE"));
    EXPECT_FALSE(catalogue().count("MEINLISTE"));
    EXPECT_TRUE(formFile("perslist"));
}

// A damaged catalogue: the action ends with a message and the program goes on. It writes
// the error log on purpose, which a journey's drive() takes for a fault, so this runs the
// menu item by itself.
TEST(FormCatalogueRoadDamaged, ADamagedCatalogueEndsTheActionWithAMessage) {
    test::FrameInstallation inst;
    ui::headless::Script script;
    const ActionTable saved = actionTable();
    varinit();
    clearProgramEnd();  // a journey before, in this binary, ended its program
    actionTable() = programActions();
    resetMainWindow();
    erzeugeMenuSystem(mainWindow());
    fs::resize_file(os::native(g<Folders>().reportpfad + "RRWFORM.DBF"), 40);  // the header cut off in its fields
    const auto& told = script.message("H9999");
    std::string id;
    for (const auto& top : mainWindow().menus())
        for (const auto& sub : top.items)
            if (top.caption == kForms[0] && sub.caption == kForms[1])
                for (const auto& item : sub.items)
                    if (item.caption == "~Ausdruck Formularstammdaten") id = item.id;
    ASSERT_FALSE(id.empty());
    EXPECT_TRUE(mainWindow().invoke(id));
    script.verify();
    EXPECT_NE(told.lines().at(1).find("RRWFORM"), std::string::npos) << told.lines().at(1);
    EXPECT_FALSE(programEndRequested());
    EXPECT_TRUE(mainWindow().menusEnabled());
    actionTable() = saved;
    resetMainWindow();
}

}  // namespace
}  // namespace veq
