/*
 * Checks how a typed product group is accepted, completed or chosen from a browse by `wgsuche()`,
 * `wgsuche1()`, `wgsuche2()` and `wgsuche3()`. Each test fills the fields in `f`, queues the
 * browse if one should open, calls the function and compares the fields, the flag `esca` and the
 * record of the group table in area 2. These are shared between calls, so a test that makes
 * several calls sets up again what the next one depends on.
 */
#include <gtest/gtest.h>

#include "common/utility_support.h"
#include "lookup/wgsuche.h"
#include "picker_fixture.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
// All four functions open their browse under this title.
constexpr const char* kGroupTitle = "Auswahl der Warengruppe für diese Eingabe";

class Wgsuche : public test::PickerTest {
protected:
    GroupFields f;
    fs::path veq = inst.folder("VEQ");
    void SetUp() override {
        PickerTest::SetUp();
        // The supplier is the first two characters of the group key: "EI100" belongs to EI.
        auto group = [](const char* wg, const char* bez) {
            return test::Row{{"WG", xb::Value(wg)}, {"WGBEZ", xb::Value(bez)},
                             {"LIEFERER", xb::Value(std::string(wg).substr(0, 2))}};
        };
        // The tests count on this key order, for example that GR300 follows the EI groups and that
        // nothing comes after XY500.
        openCatalogueTable(veq, "WG",
                           {group("EI100", "Rohre"), group("EI120", "Bögen"), group("GR300", "Pumpen"),
                            group("XY500", "Kabel")});
        // The article the entry edits, which no resolver writes.
        testsupport::makeTable(veq / "artikel.dbf", {{"LIEFERER", 'C', 2, 0}, {"WG", 'C', 3, 0}},
                               {{xb::Value("EI"), xb::Value("100")}});
        ws.select(1).open((veq / "artikel.dbf").string(), "ARTIKEL");
        // An area that is neither the articles nor the groups, so the tests can see that the
        // selection is put back.
        ws.select(3);
    }
    // The browse expected next: the key under the cursor when it opened goes to `at`.
    ui::headless::DialogExpectation& browse(std::string& at) {
        // The check runs when the browse opens, before any key moves the cursor. `at` is filled
        // through a reference and has to outlive the call. Past the last group there is no key to
        // read, hence "<eof>".
        return script.dialog(kGroupTitle).check([this, &at](ui::Dialog&) {
            at = ws.area(2).eof() ? "<eof>" : field(2, "WG");
        });
    }
    void articleUntouched() {
        EXPECT_EQ(field(1, "LIEFERER"), "EI");
        EXPECT_EQ(field(1, "WG"), "100");
    }
};

TEST_F(Wgsuche, TheArticleEntrysGroup) {
    struct Case {
        const char* what;
        const char* wgdf;
        const char* browseAt;  // nullptr: no browse
        int down;
        const char* wgdf_after;
        const char* bez;
    };
    // The key sought is the supplier followed by the entry. "1" becomes EI1, which EI100 starts
    // with, so no browse is needed. EI2 starts no group, so the browse opens on the next key,
    // GR300, and two steps up reach EI100. Only the part behind the supplier, "100", goes back
    // into `wgdf`.
    const Case cases[] = {
        {"a key starting with the entry", "1  ", nullptr, 0, "100", "Rohre"},
        {"a stored group", "120", nullptr, 0, "120", "Bögen"},
        {"blank: the supplier's first group", "   ", "EI100", 1, "120", "Bögen"},
        {"not stored: the next key", "2  ", "GR300", -2, "100", "Rohre"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f = {};
        f.lieferdf = "EI";
        f.wgdf = c.wgdf;
        std::string at;
        if (c.browseAt) {
            auto& e = browse(at);
            for (int i = 0; i < std::abs(c.down); ++i) e.key(c.down > 0 ? ui::key::Down : ui::key::Up);
            e.key(ui::key::Enter);
        }
        wgsuche(f);
        if (c.browseAt) {
            EXPECT_EQ(at, c.browseAt);
        }
        EXPECT_EQ(f.wgdf, c.wgdf_after);
        EXPECT_EQ(xb::rtrim(f.wgbezdf), c.bez);
        EXPECT_EQ(f.lieferdf, "EI");
        EXPECT_EQ(ws.selected(), 3);
        articleUntouched();
    }
    EXPECT_EQ(xb::rtrim(g<DialogState>().wnr), "H0011");
    script.verify();
}

// No group starts with EI9, so the browse stands on GR300. Enter takes it, but it belongs to GR
// while the entry is for EI: a message appears, the fields keep their values and `esca` is set.
TEST_F(Wgsuche, AGroupOfAnotherSupplierIsRefused) {
    f.lieferdf = "EI";
    f.wgdf = "9  ";
    f.wgbezdf = "vorher";
    std::string at;
    browse(at).key(ui::key::Enter);
    script.message("H0011");
    wgsuche(f);
    EXPECT_EQ(at, "GR300");
    EXPECT_EQ(f.wgdf, "9  ");
    EXPECT_EQ(f.wgbezdf, "vorher");
    EXPECT_TRUE(g<DialogState>().esca);
    articleUntouched();
    const auto shown = test::messages(script);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].lines[0], "Die Warengruppe GR300 gehört zum Lieferer GR");
    script.verify();
}

TEST_F(Wgsuche, EveryCancelledBrowseChangesNothing) {
    // Starts on the last group, so the position checked at the end is known.
    ws.area(2).goBottom();
    f.lieferdf = "EI";
    f.wgdf = "   ";
    f.wgdfs = "EI   ";
    f.wgdf1 = "ZZ   ";
    f.wgbezdf = "vorher";
    const GroupFields before = f;
    // Moves the cursor first, then leaves by Esc (0) or by the button "Abbruch"; both have to
    // count as cancelling.
    auto cancel = [&](int how) {
        auto& e = script.dialog(kGroupTitle).key(ui::key::Down);
        if (how == 0) e.key(ui::key::Esc);
        else e.press("Abbruch");
    };
    cancel(0);
    wgsuche(f);
    cancel(1);
    wgsuche1(f);
    cancel(0);
    EXPECT_EQ(wgsuche2("ZZ   ", "1", f), std::nullopt);
    // Without this flag `wgsuche3()` returns false and no browse opens.
    g<DialogState>().lStatus = true;
    cancel(1);
    EXPECT_TRUE(wgsuche3("QQ1  ", f));
    EXPECT_EQ(f.wgdf, before.wgdf);
    EXPECT_EQ(f.wgdfs, before.wgdfs);
    EXPECT_EQ(f.wgdf1, before.wgdf1);
    EXPECT_EQ(f.wgbezdf, before.wgbezdf);
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(field(2, "WG"), "XY500");  // where it stood
    articleUntouched();
    script.verify();
}

TEST_F(Wgsuche, ACancelledBrowsePutsTheGroupsBackWhereTheyStood) {
    f.lieferdf = "GR";
    f.wgdf = "   ";
    // EI120 is neither the first nor the last group, nor where these browses open. For supplier GR
    // the browse starts on GR300 and Down goes on to XY500, so only an explicit return leads back
    // to EI120.
    auto at = [this] {
        ws.area(2).goTop();
        ws.area(2).skip(1);  // EI120
    };
    auto cancel = [&] { script.dialog(kGroupTitle).key(ui::key::Down).key(ui::key::Esc); };
    at();
    cancel();
    wgsuche(f);
    EXPECT_EQ(field(2, "WG"), "EI120");
    at();
    f.wgdfs = "GR   ";
    cancel();
    wgsuche1(f);
    EXPECT_EQ(field(2, "WG"), "EI120");
    at();
    cancel();
    EXPECT_EQ(wgsuche2("XA   ", "1", f), std::nullopt);
    EXPECT_EQ(field(2, "WG"), "EI120");
    at();
    g<DialogState>().lStatus = true;
    cancel();
    EXPECT_TRUE(wgsuche3("GR9  ", f));
    EXPECT_EQ(field(2, "WG"), "EI120");
    script.verify();
}

// `wgsuche1()` works on the whole five-character key. An unknown key is accepted as a new group, a
// stored one brings its name, and a bare supplier code opens the browse on that supplier's first
// group.
TEST_F(Wgsuche, TheGroupEntrysKey) {
    f.wgdfs = "EI9  ";  // not stored: a new group, no browse
    wgsuche1(f);
    EXPECT_EQ(f.wgdfs, "EI9  ");
    f.wgdfs = "GR300";
    wgsuche1(f);
    EXPECT_EQ(xb::rtrim(f.wgbezdf), "Pumpen");
    std::string at;
    browse(at).key(ui::key::Down).key(ui::key::Enter);
    f.wgdfs = "EI   ";
    wgsuche1(f);
    EXPECT_EQ(at, "EI100");
    EXPECT_EQ(f.wgdfs, "EI120");
    script.verify();
}

TEST_F(Wgsuche, TheListsFromAndToFields) {
    // A bare supplier code with groups, and a stored key, are taken as typed.
    f.wgdf1 = "EI   ";
    // No value comes back when the entry stands as typed, the same answer as for a cancelled
    // browse. A key is returned only when one was chosen.
    EXPECT_EQ(wgsuche2("EI   ", "1", f), std::nullopt);
    EXPECT_EQ(wgsuche2("GR300", "1", f), std::nullopt);
    EXPECT_EQ(f.wgdf1, "EI   ");
    EXPECT_TRUE(f.wgbezdf.empty());
    // A supplier without groups: the browse; the choice goes to the field `wgvar` names.
    for (const char* wgvar : {"1", "2", "x"}) {
        SCOPED_TRACE(wgvar);
        f = {};
        std::string at;
        // ZA sorts behind XY500, so the browse opens past the end, and End brings the cursor back
        // to the last group.
        browse(at).key(ui::key::End).key(ui::key::Enter);
        EXPECT_EQ(wgsuche2("ZA   ", wgvar, f), "XY500");
        EXPECT_EQ(at, "<eof>");
        // "1" fills `wgdf1` and anything else, even "x", fills `wgdf2`. The other field keeps its
        // five blanks.
        EXPECT_EQ(std::string(wgvar) == "1" ? f.wgdf1 : f.wgdf2, "XY500");
        EXPECT_EQ(std::string(wgvar) == "1" ? f.wgdf2 : f.wgdf1, "     ");
    }
    script.verify();
}

TEST_F(Wgsuche, TheArticleListsFromField) {
    g<DialogState>().lStatus = false;
    ws.select(3);
    EXPECT_FALSE(wgsuche3("EI100", f));
    EXPECT_TRUE(g<DialogState>().esca);
    g<DialogState>().lStatus = true;
    // A single letter is no supplier code: the field is blanked without a browse, and the answer
    // is still true.
    f.wgdf1 = "A    ";
    EXPECT_TRUE(wgsuche3("A    ", f));
    EXPECT_EQ(f.wgdf1, "     ");
    f.wgdf1 = "ZZ   ";
    EXPECT_TRUE(wgsuche3("ZZ   ", f));  // a supplier code, groups or not
    EXPECT_EQ(f.wgdf1, "ZZ   ");
    EXPECT_TRUE(wgsuche3("EI120", f));
    EXPECT_EQ(f.wgdf1, "EI120");
    EXPECT_EQ(xb::rtrim(f.wgbezdf), "Bögen");
    std::string at;
    browse(at).key(ui::key::Enter);
    // The blank sorts before every letter, so the browse opens on the very first group, EI100.
    EXPECT_TRUE(wgsuche3(" ZZ  ", f));  // a leading blank is no supplier code
    EXPECT_EQ(at, "EI100");
    EXPECT_EQ(f.wgdf1, "EI100");
    EXPECT_EQ(ws.selected(), 3);
    script.verify();
}

}  // namespace
}  // namespace veq
