/*
 * Looks up suppliers by their code and fills the caller's fields from the record found. A code
 * that is stored is taken at once; otherwise a browse opens where the seek stopped, and the user
 * chooses or cancels. The tests share one small supplier table in area 10 and start with area 3
 * selected, so that they can see whether a lookup puts selection, order and cursor back. Whether
 * it was cancelled is read from esca.
 */
#include <gtest/gtest.h>

#include "lookup/liefsuch.h"
#include "picker_fixture.h"
#include "ui/keys.h"

namespace veq {
namespace {

constexpr const char* kSupplierTitle = "Auswahl des Lieferers für diese Eingabe";

class Liefsuch : public test::PickerTest {
protected:
    SupplierFields f;
    void SetUp() override {
        PickerTest::SetUp();
        auto supplier = [](const char* li, const char* kurz, const char* nr, const char* adr1) {
            return test::Row{{"LI", xb::Value(li)}, {"KURZNAME", xb::Value(kurz)}, {"PERSNR", xb::Value(nr)},
                             {"ADR1", xb::Value(adr1)}, {"LNR", xb::Value(std::string("K-") + nr)}};
        };
        // Stored out of order on purpose: by code the sequence is EI, GR, MU, so first, second and
        // last code differ from the record order.
        openCatalogueTable(stamm, "LIEFDAT",
                           {supplier("GR", "GROSS", "00002", "Gross KG"), supplier("EI", "EISEN", "00001", "Eisen AG"),
                            supplier("MU", "MUELLER", "00003", "Müller GmbH")});
        ws.select(3);
    }
    // The browse expected next: the code under the cursor when it opened goes to `at`.
    ui::headless::DialogExpectation& browse(std::string& at) {
        // The position is written when the browse opens, during the lookup, so the caller's string
        // has to live until the lookup has returned.
        return script.dialog(kSupplierTitle).check([this, &at](ui::Dialog&) {
            at = ws.area(10).eof() ? "<eof>" : field(10, "LI");
        });
    }
};

TEST_F(Liefsuch, AStoredCodeIsTakenWithoutTheBrowse) {
    f.lkz = "GR";
    // Set beforehand to show that a successful lookup clears a cancel left over from an earlier
    // window.
    g<DialogState>().esca = true;
    lkzsuch(f);
    EXPECT_EQ(f.lkz, "GR");
    EXPECT_EQ(f.kurzname, xb::padr("GROSS", 15));
    EXPECT_EQ(f.lnummer, "00002");
    EXPECT_EQ(xb::rtrim(f.knummer), "K-00002");
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(ws.selected(), 3);
    EXPECT_EQ(ws.area(10).order(), 1);
    script.verify();
}

// A blank code starts at the top with EI. FA is not stored and stops at the next code, GR. Small
// letters are not folded here and sort behind the capitals, so "gr" ends past the last record just
// as "ZZ" does.
TEST_F(Liefsuch, OtherCodesOpenTheBrowseWhereTheSeekStopped) {
    struct Case {
        const char* typed;
        const char* at;
    };
    const Case cases[] = {{"  ", "EI"}, {"FA", "GR"}, {"gr", "<eof>"}, {"ZZ", "<eof>"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        f = {};
        f.lkz = c.typed;
        std::string at;
        // Home and Down lead to the second code from any starting point, including the end of the
        // table, so the four cases share one expected choice.
        browse(at).key(ui::key::Home).key(ui::key::Down).key(ui::key::Enter);
        lkzsuch(f);
        EXPECT_EQ(at, c.at);
        EXPECT_EQ(f.lkz, "GR");  // the second code
        EXPECT_EQ(f.liefname, xb::padr("Gross KG", 56));
        EXPECT_FALSE(g<DialogState>().esca);
        EXPECT_EQ(ws.selected(), 3);
    }
    EXPECT_EQ(g<Session>().stype, "L1");
    EXPECT_EQ(xb::rtrim(g<DialogState>().wnr), "H0602");
    script.verify();
}

// Order 2 and the last record are set as a state the lookup would not produce by itself. After a
// cancel both must be back, the typed code must stay and no name may be filled in.
TEST_F(Liefsuch, ACancelledBrowseChangesNothing) {
    ws.area(10).setOrder(2);
    ws.area(10).goBottom();
    for (const char* how : {"Esc", "Abbruch"}) {
        SCOPED_TRACE(how);
        f = {};
        f.lkz = "FA";
        auto& e = script.dialog(kSupplierTitle).key(ui::key::Down);
        if (std::string(how) == "Esc") e.key(ui::key::Esc);
        else e.press("Abbruch");
        lkzsuch(f);
        EXPECT_EQ(f.lkz, "FA");
        EXPECT_TRUE(f.kurzname.empty());
        EXPECT_TRUE(g<DialogState>().esca);
        EXPECT_EQ(ws.area(10).order(), 2);
        EXPECT_EQ(field(10, "LI"), "MU");
    }
    f = {};
    f.lieferdf = "XX";
    script.dialog(kSupplierTitle).key(ui::key::Esc);
    // An empty result and an untouched lieferdf tell the caller that nothing was chosen; the
    // cancel itself is in esca.
    EXPECT_EQ(liefsuch("FA", f), std::nullopt);
    EXPECT_EQ(f.lieferdf, "XX");
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

TEST_F(Liefsuch, TheSupplierBrowseLeftWithoutAChoicePutsTheTableBack) {
    ws.area(10).setOrder(2);
    ws.area(10).goTop();
    const std::string first = field(10, "LI");
    // Two steps down move the cursor away from the first record, so finding it there again shows
    // that it was put back.
    script.dialog(kSupplierTitle).key(ui::key::Down).key(ui::key::Down).key(ui::key::Esc);
    EXPECT_EQ(liefwahl(f), std::nullopt);
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(ws.area(10).order(), 2);
    EXPECT_EQ(field(10, "LI"), first);
    script.verify();
}

// The search box and the browse report a cancel through the same flag. The Esc belongs to the
// inner box, and the Enter afterwards must still count as a choice and leave esca false.
TEST_F(Liefsuch, ASearchBoxCancelledInsideDoesNotCancelTheChoice) {
    f.lkz = "  ";
    script.dialog(kSupplierTitle).key(ui::key::End).press("S Suche").focus("oBrowse").key(ui::key::Enter);
    script.dialog("Auswahl der Lieferer aus der Liefererdatei").key(ui::key::Esc);
    lkzsuch(f);
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(f.lkz, "MU");  // the cancelled box left the browse where it stood
    EXPECT_EQ(ws.area(10).order(), 1);
    script.verify();
}

// lkzsuch1() passes over a blank code without opening the browse that lkzsuch() would open, so an
// empty field can be left.
TEST_F(Liefsuch, OnlyATypedCodeIsChecked) {
    f.lkz = "  ";
    lkzsuch1(f);
    EXPECT_EQ(f.lkz, "  ");
    f.lkz = "MU";
    lkzsuch1(f);
    EXPECT_EQ(f.kurzname, xb::padr("MUELLER", 15));
    script.verify();
}

TEST_F(Liefsuch, TheChosenCodeGoesIntoTheCallersRecordOnly) {
    // A stored code: the name only.
    EXPECT_EQ(liefsuch("EI", f), std::nullopt);
    EXPECT_EQ(f.liefname, xb::padr("Eisen AG", 56));
    EXPECT_TRUE(f.lieferdf.empty());
    // Blank without a record: nothing at all.
    f = {};
    EXPECT_EQ(liefsuch("  ", f), std::nullopt);
    EXPECT_TRUE(f.liefname.empty());

    struct Case {
        const char* what;
        bool hasLieferer;
        bool keyq;
        const char* lieferer;
    };
    // The chosen code MU goes into the buffer just where a LIEFERER entry is already there and
    // keyq is not set. With keyq the old AB stays, and a buffer without the entry does not get
    // one.
    const Case cases[] = {
        {"article buffer", true, false, "MU"},
        {"keyq set", true, true, "AB"},
        {"no LIEFERER field", false, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        f = {};
        // A code that is not in the table, to show that the choice goes to lieferdf and clkz and
        // leaves lkz alone.
        f.lkz = "QQ";
        f.keyq = c.keyq;
        std::map<std::string, xb::Value> buffer{{"ARTSCH", xb::Value("4711")}};
        if (c.hasLieferer) buffer["LIEFERER"] = xb::Value("AB");
        std::string at;
        browse(at).key(ui::key::End).key(ui::key::Enter);
        EXPECT_EQ(liefsuch("  ", f, &buffer), "MU");
        EXPECT_EQ(at, "EI");
        EXPECT_EQ(f.lieferdf, "MU");
        EXPECT_EQ(f.clkz, "MU");
        EXPECT_EQ(f.lkz, "QQ");  // the caller's own code stays
        // The count is compared before the value is read, and the value is read just where one is
        // expected, because operator[] of a map would itself create the missing entry.
        EXPECT_EQ(buffer.count("LIEFERER"), c.hasLieferer ? 1u : 0u);
        if (c.lieferer) { EXPECT_EQ(buffer["LIEFERER"], xb::Value(c.lieferer)); }
        EXPECT_EQ(ws.selected(), 3);
    }
    // The supplier table itself is never written.
    EXPECT_EQ(ws.area(10).recCount(), 3u);
    script.verify();
}

}  // namespace
}  // namespace veq
