// Deleting group articles: the group's own two records go, whichever of them exist, and
// nothing else; the picker on an empty key, and a list left without a choice.
#include <gtest/gtest.h>

#include "masters/grouparts_fixture.h"
#include "masters/grartwahl.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {
namespace {

using Grupdel = GroupArticles;

// The dialogs for all numbers are queued first, and one callAction then works through them. J
// after a deletion leads to the next number, N ends the run.
TEST_F(Grupdel, TheGroupsOwnRecordsGoWhicheverExist) {
    struct Case {
        const char* nr;
        const char* missingLine;  // empty: both records there
    };
    // The first number is typed in small letters and must still find VERTEILER. OHNEART has no
    // article record and HALB no group record, and the dialog names the missing half.
    const std::vector<Case> cases = {
        {"verteiler", ""},
        {"OHNEART", "Artikelsatz des Gruppenartikels fehlt - der Gruppenartikelsatz wird gelöscht"},
        {"HALB", "Gruppenartikelsatz fehlt - der Artikelsatz wird gelöscht"},
    };
    for (const Case& c : cases) {
        entry(c.nr);
        // The text is copied into the check because the check runs only in callAction, after the
        // loop and its c are gone.
        script.dialog("H0121")
            .check([missing = std::string(c.missingLine)](ui::Dialog& d) {
                // With both records there nothing is looked for, so that case passes without
                // proving that no such line is shown.
                bool seen = missing.empty();
                for (const auto& item : d.items())
                    if (item.caption == missing) seen = true;
                EXPECT_TRUE(seen) << missing;
            })
            .type("antwort2", "J")
            .press("OK");
        another("J");
    }
    entry("UNBEKANNT");
    // An unknown number brings a message in place of the confirmation, then the same question for
    // another one. The lines can be read only after callAction has shown it.
    const auto& notFound = script.message("H0122");
    another("N");
    callAction("grupdel");
    script.verify();
    EXPECT_EQ(notFound.lines().back(), "Gruppenartikel nicht gefunden");
    for (const char* nr : {"VERTEILER", "OHNEART"}) EXPECT_FALSE(hasGroup(nr)) << nr;
    for (const char* nr : {"VERTEILER", "HALB"}) EXPECT_FALSE(hasArticle(nr, "  ")) << nr;
    EXPECT_TRUE(hasArticle("VERTEILER", "SO")) << "another supplier's article of the number stays";
    EXPECT_TRUE(hasArticle("OHNEART", "SO")) << "a group without its own record takes no other article along";
    EXPECT_TRUE(hasArticle("ROHR", "SO"));
    EXPECT_TRUE(hasGroup("ZWEI"));
}

// The two refusals differ in what follows: N at the confirmation goes on to the question for
// another number, so ZWEI can still be entered.
TEST_F(Grupdel, NoAndACancelDeleteNothing) {
    entry("VERTEILER");
    confirmation("N");
    another("J");
    entry("ZWEI");
    script.dialog("H0121").press("Abbruch");  // ends at once: no loop question
    callAction("grupdel");
    script.verify();
    EXPECT_TRUE(hasGroup("VERTEILER"));
    EXPECT_TRUE(hasGroup("ZWEI"));
    EXPECT_TRUE(hasArticle("ZWEI", "  "));
}

TEST_F(Grupdel, AnEmptyKeyOpensThePickerAndTheAnswerDecidesAfterNoChoice) {
    // The list in number order: OHNEART, VERTEILER, ZWEI.
    script.dialog("H0120").key(ui::key::Enter);
    // Row 3 is ZWEI, whose two records are gone at the end.
    script.dialog("H0104").chooseRow("oBrowse", 3).key(ui::key::Enter);
    confirmation("J");
    another("J");
    script.dialog("H0120").key(ui::key::Enter);
    script.dialog("H0104").key(ui::key::Esc);
    script.message("H0122");
    another("J");  // the list left without a choice does not end the run: the answer does
    // This further entry is reached only if the run went on after the empty choice.
    entry("OHNEART");
    script.dialog("H0121").press("Abbruch");
    callAction("grupdel");
    script.verify();
    EXPECT_FALSE(hasGroup("ZWEI"));
    EXPECT_FALSE(hasArticle("ZWEI", "  "));
    EXPECT_TRUE(hasGroup("VERTEILER"));
}

TEST_F(Grupdel, PickerTextsComeFromTheGroupsOwnRecord) {
    std::string artschdf(15, ' ');
    ws.select(area::GRUPPART);
    script.dialog("H0104")
        .check([](ui::Dialog& d) {
            ui::Item* browse = d.item("oBrowse");
            // A failed ASSERT inside the check leaves only the check itself; the dialog is still
            // carried on.
            ASSERT_NE(browse, nullptr);
        })
        .chooseRow("oBrowse", 2)
        .key(ui::key::Enter);
    EXPECT_TRUE(grartwahl(artschdf));
    // The chosen number comes back filled to 15 characters, the width of the key field.
    EXPECT_EQ(artschdf, xb::padr("VERTEILER", 15));
    EXPECT_EQ(ws.area(area::ARTIKEL).order(), 1);

    artschdf = std::string(15, ' ');
    script.dialog("H0104").press("Abbruch");
    EXPECT_FALSE(grartwahl(artschdf));
    EXPECT_EQ(artschdf, std::string(15, ' ')) << "a cancel chooses nothing";
    EXPECT_TRUE(g<DialogState>().esca);

    artschdf = xb::padr("GETIPPT", 15);
    // No dialog is queued for this call, and the key comes through with a true answer although no
    // such group exists.
    EXPECT_TRUE(grartwahl(artschdf)) << "a typed key never opens the list";
    script.verify();
}

TEST_F(Grupdel, ACancelledSearchLeavesTheChoiceToTheListAndAnEmptyListChoosesNothing) {
    std::string artschdf(15, ' ');
    ws.select(area::GRUPPART);
    // The search box cancelled: the list stays where it stood, and its OK chooses.
    script.dialog("H0104").press("S Suche").focus("oBrowse").key(ui::key::Enter);
    script.dialog("Auswahl des Gruppenartikels für diese Eingabe").key(ui::key::Esc);
    EXPECT_TRUE(grartwahl(artschdf));
    EXPECT_EQ(artschdf, xb::padr("OHNEART", 15));
    EXPECT_FALSE(g<DialogState>().esca);
    script.verify();
    // Over an empty table one OK (or Abbruch) leaves the list without a choice.
    dbf::WorkArea& gruppart = ws.select(area::GRUPPART);
    // Each round starts again at the top, so a deleted record has to drop out of view; if it
    // stayed visible, the loop would not end.
    for (gruppart.goTop(); !gruppart.eof(); gruppart.goTop()) {
        ASSERT_TRUE(gruppart.lockRecord());
        gruppart.deleteRecord();
        gruppart.unlock();
    }
    artschdf = std::string(15, ' ');
    script.dialog("H0104").press("OK");
    EXPECT_FALSE(grartwahl(artschdf));
    EXPECT_EQ(artschdf, std::string(15, ' '));
    EXPECT_TRUE(g<DialogState>().esca);
    script.verify();
}

// Only ROHR, an article without a group, is refused. NEU is free for a new group, and HALB passes
// although its group record is missing.
TEST_F(Grupdel, KeyCheckRefusesOnlyAnOrdinaryArticlesNumber) {
    struct Case {
        const char* key;
        bool answer;
    };
    for (const Case& c : std::vector<Case>{{"VERTEILER", true}, {"ROHR", false}, {"NEU", true}, {"HALB", true}}) {
        std::string artschdf = xb::padr(c.key, 15);
        if (!c.answer) script.message("H0106");
        g<DialogState>().wnr = "H0106";
        EXPECT_EQ(grartzeig(artschdf), c.answer) << c.key;
    }
    std::string artschdf(15, ' ');
    // A blank key opens the entry. The beginning VE is completed to VERTEILER, while ZZ fits no
    // number and leaves the key blank, with the answer true in both cases.
    script.dialog("H0106").type("artschdf", "VE").key(ui::key::Enter);
    EXPECT_TRUE(grartzeig(artschdf));
    EXPECT_EQ(artschdf, xb::padr("VERTEILER", 15));
    artschdf = std::string(15, ' ');
    script.dialog("H0106").type("artschdf", "ZZ").key(ui::key::Enter);
    EXPECT_TRUE(grartzeig(artschdf));
    EXPECT_EQ(artschdf, std::string(15, ' '));
    script.verify();
}

}  // namespace
}  // namespace veq::test
