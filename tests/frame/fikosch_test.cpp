// The switch settings editor run by script: switches stored and globals recomputed on
// OK only, the marking character, and the match-code rebuild when the search is
// switched on (and when the article table is held elsewhere).
#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/limits.h"
#include "fiko_fixture.h"
#include "frame/fikosch.h"
#include "frame/frameactions.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "ui/keys.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Adds the article match-code table to the base installation. It is laid out without index files,
// so an index found later in ART was built by the action under test.
class Fikosch : public test::FikoInstallation {
protected:
    void SetUp() override {
        // The base set-up comes first because it makes the ART folder and the settings tables.
        FikoInstallation::SetUp();
        layoutTable("ARTIKELB",
                    {{{"ARTSCH", "kabel3x1,5"}, {"LIEFERER", "EI"}, {"MATCH", "NYM3X15"}, {"ARTSCH2", "k-1"}},
                     {{"ARTSCH", "DOSE"}, {"LIEFERER", "GR"}, {"MATCH", "AP-DOSE"}, {"ARTSCH2", "D-9"}}},
                    "ART");
    }
    // Index names are passed in lower case, since the file name has to match exactly where the
    // file system tells cases apart. The path is returned whether or not the file exists.
    fs::path ntx(const char* name) const { return inst_.root() / "f" / "ART" / (std::string(name) + ".ntx"); }
};

// Runs one confirmed page and follows each entry twice, into the stored tables and into the
// globals computed from them. Dialog fields and table fields need not share a name: mitbild lands
// in V705 and aufstart in V814.
TEST_F(Fikosch, SwitchesStoredOnOkAndGlobalsRecomputed) {
    auto& d = s.dialog("H0460");
    // "B" is refused, which shows in the focus staying on fdruck after Tab; the "o" typed next is
    // accepted and stored as "O". The "8" in fiko11 below goes the same way before "7" is taken.
    d.type("hilfen", "j").type("fdruck", "B").key(ui::key::Tab).expectFocus("fdruck").type("fdruck", "o");
    d.type("mitbild", "p").type("fiko11", "8").key(ui::key::Tab).expectFocus("fiko11").type("fiko11", "7");
    // V722 keeps one character, so "ab" is stored as "A", and the marking character in the globals
    // follows it.
    d.type("rund", "z").type("rn", "n").type("v722", "ab").type("aufstart", "12345");
    d.type("oartat", "j").type("v810", "j").type("v812", "j").type("v850", "d").type("v831", "j");
    d.type("syncaus", "j").type("grosstab", "j");
    d.type("fitext", "Elektro Muster - Ihr Fachbetrieb").press("OK");
    fikosch();
    s.verify();

    EXPECT_EQ(value("FIKONST2", "HILFEN"), "J");
    EXPECT_EQ(value("FIKONST2", "FDRUCK"), "O");
    EXPECT_EQ(value("FIKONST2", "FIKO11"), "7");
    EXPECT_EQ(value("FIKONST2", "RUND"), "Z");
    EXPECT_EQ(value("FIKONST2", "RN"), "N");
    EXPECT_EQ(value("FIKONST2", "FITEXT"), "Elektro Muster - Ihr Fachbetrieb");
    EXPECT_EQ(value("FIKONST7", "V705"), "P");
    EXPECT_EQ(value("FIKONST7", "V707"), "J");
    EXPECT_EQ(value("FIKONST7", "V722"), "A");
    EXPECT_EQ(value("FIKONST7", "V814"), "12345");
    EXPECT_EQ(value("FIKONST7", "V807"), "J");
    EXPECT_EQ(column(file("STAMM", "FIKONST7"), "V810").at(0), "J");
    EXPECT_EQ(value("FIKONST7", "V850"), "D");
    EXPECT_EQ(value("FIKONST7", "SYNCAUS"), "J");
    EXPECT_TRUE(g<FirmSettings>().syncaus);
    // The sense is reversed: "J" in SYNCAUS turns synced changes off. This switch and the table
    // limit below hold for the whole process, so both are put back at once, or later tests would
    // run with them. EXPECT does not leave the test on a failure, so the resets are still reached.
    EXPECT_FALSE(dbf::syncedChanges());
    dbf::setSyncedChanges(true);
    EXPECT_EQ(value("FIKONST7", "GROSSTAB"), "J");
    EXPECT_TRUE(dbf::limits::tablesBeyondOtherReaders());
    dbf::limits::setTablesBeyondOtherReaders(false);

    EXPECT_EQ(g<FirmSettings>().hilftext, "J");
    EXPECT_EQ(g<Session>().firma, "O");
    EXPECT_EQ(g<FirmSettings>().runddf, "Z");
    EXPECT_EQ(g<FirmSettings>().markzeichen, "A");
    EXPECT_EQ(g<RunState>().chrex, "J ");
    EXPECT_TRUE(g<FirmSettings>().ttrennen);
    EXPECT_TRUE(g<FirmSettings>().isxpform);
    EXPECT_TRUE(g<Network>().massneu);
    // The global text is padded with blanks to 96 characters, while value() returns the stored one
    // trimmed.
    EXPECT_EQ(g<FirmSettings>().firmtext, xb::padr("Elektro Muster - Ihr Fachbetrieb", 96));
    EXPECT_EQ(g<FirmSettings>().debkrex, "N");
    EXPECT_FALSE(g<DialogState>().esca);
    for (int no : {area::FIKONST2, area::FIKONST7, area::ARTIKELB}) EXPECT_FALSE(dbf::workspace().used(no)) << no;
    EXPECT_FALSE(fs::exists(ntx("artmatch")));  // the search stayed off
}

// "Liefereinheiten Artikel teilbar" saved is the second price unit at once: on only with
// "J" and an article table with PE2; "N" saved is off again.
TEST_F(Fikosch, TheSecondPriceUnitIsTheSwitchSaved) {
    // No article is needed, because the structure of the table decides, not its rows.
    layoutTable("ARTIKEL", {}, "ART");
    g<Network>().ispe2 = false;
    // The passes build on each other's stored value: the "N" has to undo the first "J", and the
    // last "J" has to switch on again from a stored "N".
    for (const char* v832 : {"J", "N", "J"}) {
        s.dialog("H0460").type("v832", v832).press("OK");
        fikosch();
        s.verify();
        EXPECT_EQ(value("FIKONST7", "V832"), v832);
        EXPECT_EQ(g<Network>().ispe2, std::string(v832) == "J") << v832;
    }
    // The flag is global, so the "J" of the last pass must not reach the next test.
    g<Network>().ispe2 = false;
}

TEST_F(Fikosch, CancelStoresNothing) {
    // A value the switch itself does not give, so a recomputation after the cancel would overwrite
    // it and be noticed.
    g<FirmSettings>().hilftext = "unverändert";
    auto& d = s.dialog("H0460");
    d.type("hilfen", "J").type("match", "J").type("v722", "Q").type("fitext", "Neu").press("Abbruch");
    fikosch();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(value("FIKONST2", "HILFEN"), "N");
    EXPECT_EQ(value("FIKONST2", "MATCH"), "N");
    EXPECT_EQ(value("FIKONST2", "FITEXT"), "Elektro Muster GmbH");
    EXPECT_EQ(value("FIKONST7", "V722"), "X");
    EXPECT_EQ(value("FIKONST7", "V707"), "N");
    EXPECT_EQ(g<FirmSettings>().hilftext, "unverändert");
    EXPECT_FALSE(fs::exists(ntx("artmatch")));
}

TEST_F(Fikosch, AsteriskIsNoMarkingCharacter) {
    auto& d = s.dialog("H0460");
    // The entry is checked when Tab leaves the field, so the message is due before the dialog's
    // next step.
    d.type("v722", "*").key(ui::key::Tab);
    s.message("H9077");
    // Looks into the open page before OK: the replacement character must already stand in the
    // field, not first appear on saving. The buffer may be longer than the one character stored,
    // hence the substr.
    d.check([](ui::Dialog& dlg) {
        const ui::Item* it = ui::headless::findItem(dlg, "v722");
        ASSERT_NE(it, nullptr);
        EXPECT_EQ(it->buffer.substr(0, 1), "\x11");
    });
    d.press("OK");
    fikosch();
    s.verify();
    EXPECT_EQ(value("FIKONST7", "V722"), "\x11");
    EXPECT_EQ(g<FirmSettings>().markzeichen, "\x11");

    // Any other character passes unchanged, whatever blanks surround it.
    std::string v722 = "  +     ";
    EXPECT_TRUE(markz(v722));
    EXPECT_EQ(v722, "  +     ");
}

// Checks the rebuilt indexes in three ways: the files exist, their keys are those of the
// catalogue, and a seek finds the right record.
TEST_F(Fikosch, MatchSwitchedOnRebuildsTheThreeMatchIndexes) {
    s.dialog("H0460").type("match", "j").press("OK");
    fikosch();
    s.verify();
    EXPECT_EQ(value("FIKONST2", "MATCH"), "J");
    EXPECT_EQ(g<Network>().match, "J");
    const TableDef& def = *findTable("ARTIKELB");
    auto& a = dbf::workspace().select(0);
    a.open(file("ART", "ARTIKELB"), "AB", dbf::OpenMode::Shared);
    for (const IndexDef& ix : def.indexes) {
        const std::string name = xb::lower(std::string(ix.file));
        // artikb belongs to the same table but is not one of the match indexes, so it is not
        // expected here.
        if (name == "artikb") continue;
        ASSERT_TRUE(fs::exists(ntx(name.c_str()))) << name;
        // Without this the indexes would pile up, and orderInfo(1) would keep describing the first
        // one added.
        a.clearIndexes();
        a.addIndex(ntx(name.c_str()).string());
        EXPECT_EQ(xb::lower(a.orderInfo(1).keyExpr), xb::lower(std::string(indexKey(ix, KeyOptions{})))) << name;
    }
    a.clearIndexes();
    a.addIndex(ntx("artmatch").string());
    // "AP-DOSE" is the match code of the second record, so landing on "DOSE" shows that the index
    // holds the table's rows and not just the right key expression.
    EXPECT_TRUE(a.seek(xb::Value("AP-DOSE")));
    EXPECT_EQ(xb::rtrim(a.fieldGet("ARTSCH").text()), "DOSE");
    a.close();

    // Already on: a further confirmed run builds nothing.
    for (auto n : {"artikelb", "artmatch", "shkmatch"}) fs::remove(ntx(n));
    s.dialog("H0460").press("OK");
    fikosch();
    s.verify();
    EXPECT_FALSE(fs::exists(ntx("artmatch")));
}

TEST_F(Fikosch, RefusedRebuildIsReportedAndLeavesTheSearchOff) {
    // A shared open elsewhere is enough to refuse the rebuild, which shows that it needs the table
    // to itself.
    test::OtherWorkstation other(test::OtherWorkstation::opens(file("ART", "ARTIKELB"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    s.dialog("H0460").type("match", "J").type("v755", "J").press("OK");
    s.message("H9010");
    s.message("H9010");
    // "N" declines to go on waiting for the table, so the action gives up the rebuild and goes on
    // to its own report, H0460.
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    s.message("H9010");  // the action is given up
    s.message("H0460");
    fikosch();
    s.verify();
    // The table and the global must agree on "N": a stored "J" without its indexes would leave the
    // search on with nothing to search in.
    EXPECT_EQ(value("FIKONST2", "MATCH"), "N");
    EXPECT_EQ(g<Network>().match, "N");
    EXPECT_FALSE(fs::exists(ntx("artmatch")));
    EXPECT_EQ(value("FIKONST7", "V755"), "J");  // the other switches are stored all the same
}

TEST_F(Fikosch, ReachableFromTheMenuByName) {
    ActionTable table;
    // Fills a table local to the test, so the check covers the registration under this exact name
    // and does not run the action.
    registerFrameActions(table);
    EXPECT_TRUE(table.contains("fikosch"));
}

}  // namespace
}  // namespace veq
