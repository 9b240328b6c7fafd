// The journey of the long texts and text blocks on a new installation, through the
// program's menu only (a block and a long text entered, the long text shown in the
// article entry, the blocks printed, the long text deleted after a restart): veq-install's installation in a temporary folder, the program
// started on the headless front end, menu items chosen by their captions, the tables
// read back and the printed PDF read with pdftotext.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "support/pdftext.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/mainwindow.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using Record = std::map<std::string, std::string>;

// Plays a user's session against the program's own MAIN and checks what it leaves on disk. drive()
// starts one run and hands MAIN a Shell whose loop carries out the journey in place of a user at
// the menu. Each step queues its dialogs in the script first and then calls choose(), which finds
// the menu item by its captions and invokes it. The tables and the PDF are read after the run has
// ended. The installation lives as long as the test, so a second drive() finds the data of the
// first.
class TextsJourney : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ui::headless::Script user;

    // The action table is global and drive() replaces it; the copy taken here is put back by the
    // destructor, so later tests find their own actions.
    TextsJourney() : saved_(actionTable()) {}
    ~TextsJourney() override {
        actionTable() = saved_;
        resetMainWindow();
    }

    // One run of the program with `journey` as what the user does at the menu.
    void drive(const std::function<void()>& journey) {
        // The first run uses the installation as constructed; each later one has to be started in
        // it again.
        if (runs_++ > 0) inst.startHere();
        actionTable() = programActions();
        resetMainWindow();
        // The start page comes up before the loop does, so its entry must be queued before MAIN is
        // called and ahead of anything the journey queues.
        user.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
        Shell shell(*this, journey);
        EXPECT_EQ(MAIN("", shell), 0);
        if (!user.done()) ADD_FAILURE() << "expected, never shown:\n" << user.transcript();
        // An action that fails writes the error log while the program goes on, so a good return
        // code from MAIN is not enough.
        EXPECT_FALSE(fs::exists(os::native(errorLogName()))) << "an action failed:\n" << user.transcript();
    }
    void choose(const std::vector<std::string>& path) {
        const std::string id = findItem(path);
        // A failed ASSERT leaves choose() but not the journey: the steps after it still run, and
        // may fail as a consequence.
        ASSERT_FALSE(id.empty()) << "no menu item " << path.back();
        ASSERT_TRUE(mainWindow().enabled(id)) << path.back() << " is disabled";
        try {
            EXPECT_TRUE(mainWindow().invoke(id)) << path.back();
        } catch (const ui::headless::Failure& f) {
            ADD_FAILURE() << path.back() << ": " << f.what();
        }
        if (!user.done()) ADD_FAILURE() << path.back() << ": expected, never shown:\n" << user.transcript();
    }
    // The undeleted records of a table of the catalogue, fields as stored, trimmed.
    std::vector<Record> rows(const std::string& table) const {
        const std::string name = folderOf(findTable(table)->folder) + table;
        std::vector<Record> out;
        auto t = dbf::Table::tryOpen(os::native(name + ".DBF"), dbf::OpenMode::ReadOnly);
        if (!t) ADD_FAILURE() << "cannot open " << name;
        // ASSERT cannot be used in a function that returns a value, hence the failure above and
        // the empty result here.
        if (!t) return out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        // Record numbers start at 1 and no index is used, so the result is in the order of
        // writing; the checks by position depend on it.
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
            Record row;
            for (int f = 0; f < t->fieldCount(); ++f)
                row[t->fields()[static_cast<std::size_t>(f)].def.name] =
                    xb::toUtf8(xb::alltrim(std::string(t->rawField(rec.data(), f))), xb::CodePage::CP850);
            out.push_back(row);
        }
        return out;
    }
    std::string pdf(const std::string& name) const {
        // The whole installation is searched, without regard to capitals, so the test need not
        // know the folder the program prints to.
        for (const auto& e : fs::recursive_directory_iterator(inst.root()))
            if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name + ".PDF"))
                return testsupport::pdfText(e.path().string());
        ADD_FAILURE() << "no PDF " << name;
        return {};
    }

    // Has to be the first step: the long text and the article both name the supplier SO.
    void supplier() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "SO").type("kurznamedf", "SONEPAR").type("ADR1", "Sonepar Elektrogroßhandel")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
    }
    void textBlock() {
        user.dialog("H0800").type("artschdf", "gruss").press("OK");
        // Here the description is typed, and must be stored as typed instead of being taken from
        // the first line of the text.
        user.dialog("H0803").type("arttext1df", "Grußformel").type("cMemo1", "Mit freundlichen Grüßen").press("OK");
        user.dialog("H0804").type("antwort", "N").key(ui::key::Enter);
        // Captions are compared exactly, so the two blanks after "Textbausteine" belong to the
        // path.
        choose({"~Stammdaten", "~Textbausteine  ", "~Korrektur / Erfassung Textbausteine"});
    }
    void longText() {
        user.dialog("H0050").type("lkz", "SO").type("artschdf", "LT1").press("OK");
        user.dialog("H0051").type("dimenstext1", "Für feste Verlegung").type("dimensznr2", "02")
            .type("dimenstext2", "in trockenen Räumen").press("OK");
        choose({"~Stammdaten", "~Artikel", "~Erstellung/Korrektur Langtext"});
    }
    // An article of SO pointing to the long text; opened again, it shows it.
    void article() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3X1,5").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("lieferdf", "SO").type("ltnr", "LT1")
            .type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        // "J" brings the key dialog up again, so the same article is opened a second time, now
        // from its stored record.
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "J").key(ui::key::Enter);
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3X1,5").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .check([](ui::Dialog& d) { EXPECT_EQ(d.valueText(*ui::headless::findItem(d, "ltanz")), "J"); })
            .press("OK");
        // Comes up after the OK of the article dialog and must show both lines, found through the
        // supplier and the number entered in the article.
        user.dialog("H0007").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Für feste Verlegung"), std::string::npos) << d.dump();
            EXPECT_NE(d.dump().find("in trockenen Räumen"), std::string::npos) << d.dump();
        }).press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
private:
    class Shell : public veq::Shell {
    public:
        Shell(TextsJourney& t, const std::function<void()>& journey) : t_(t), journey_(journey) {}
        void openMainWindow(ui::MainWindow&, int, int) override {}
        void loop() override {
            journey_();
            // Leaves by the menu as a user would, unless a step has already ended the program. The
            // journey is held by reference, which is enough because drive() outlives the shell.
            if (!programEndRequested()) t_.choose({"~Ende", "~Beenden"});
        }
        void end() override {}

    private:
        TextsJourney& t_;
        const std::function<void()>& journey_;
    };
    static std::string findItem(const std::vector<std::string>& path) {
        for (const auto& m : mainWindow().menus()) {
            if (m.caption != path.at(0)) continue;
            const std::vector<ui::MenuItem>* items = &m.items;
            // The first caption picks the menu, each further one goes a level deeper, and the last
            // gives the id. For "~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur", i = 1
            // steps into "~Artikel" and i = 2 returns. A path of one caption gives the empty id.
            for (std::size_t i = 1; i < path.size(); ++i) {
                auto it = std::find_if(items->begin(), items->end(), [&](const ui::MenuItem& e) { return e.caption == path[i]; });
                if (it == items->end()) return {};
                if (i + 1 == path.size()) return it->id;
                items = &it->items;
            }
        }
        return {};
    }
    ActionTable saved_;
    int runs_ = 0;
};

TEST_F(TextsJourney, BlocksAndLongTextsFromEntryToPrintout) {
    drive([&] {
        supplier();
        textBlock();
        longText();
        article();
        // Printing brings up the message, then the preview, then H9111; the entries must be queued
        // in this order.
        user.message("H9001");
        user.preview("Floskeln").close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        choose({"~Stammdaten", "~Textbausteine  ", "~Ausdruck Textbausteine"});
    });
    const std::string list = pdf("Floskeln");
    for (const char* s : {"Textbausteine", "GRUSS", "Grußformel", "Mit freundlichen Grüßen",
                          "Seite 1 von 1"})
        EXPECT_NE(list.find(s), std::string::npos) << s << " in:\n" << list;
    const auto blocks = rows("FLOSKEL");
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].at("ARTSCH"), "GRUSS");
    EXPECT_EQ(blocks[0].at("ARTTEXT1"), "Grußformel");
    const auto lines = rows("LANGTEXT");
    // The size is asserted before lines[1] is read; with a single line the access would run past
    // the end.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("ZNR"), "02");
    EXPECT_EQ(lines[1].at("LTEXT"), "in trockenen Räumen");
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0].at("LIEFERER"), "SO");
    EXPECT_EQ(articles[0].at("LTNR"), "LT1");

    // The next day the long text goes, whole.
    drive([&] {
        user.dialog("H0060").type("lkz", "SO").type("artschdf", "LT1").press("OK");
        user.dialog("H0061").check([](ui::Dialog& d) {
            // The key is shown padded to its column, hence the run of blanks before the text.
            EXPECT_NE(d.dump().find("LT1      Für feste Verlegung"), std::string::npos) << d.dump();
        }).type("antwort2", "J").press("OK");
        user.dialog("H0062").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Dimensionslangtext löschen"});
    });
    // Both lines must be gone, though the dialog was given just the supplier and the number;
    // records marked deleted do not count as rows.
    EXPECT_TRUE(rows("LANGTEXT").empty());
}

}  // namespace
}  // namespace veq
