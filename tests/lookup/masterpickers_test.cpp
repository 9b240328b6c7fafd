/*
 * The three pickers for text blocks, fitters and service objects run here against small tables
 * with a scripted user. Each expected window and its keys are queued before the picker is called,
 * and script.verify() closes the test. What a picker did is then read from its return value, the
 * position of its table and the global dialog and picker state. A cancelled pick has to leave the
 * table and the values already taken as they were.
 */
#include <gtest/gtest.h>

#include "lookup/flowahl.h"
#include "lookup/namesuch.h"
#include "lookup/obwahl22.h"
#include "picker_fixture.h"
#include "state/pickers.h"
#include "support/tables.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

class MasterPickers : public test::PickerTest {
protected:
    fs::path texts = inst.folder("TEXTE");
    fs::path mont = inst.folder("MONT");
    fs::path kd = inst.folder("KD");

    // The text blocks, current and positioned as the callers leave them.
    dbf::WorkArea& textBlocks() {
        test::makeCatalogueTable(texts, "FLOSKEL",
                                 {{{"ARTSCH", xb::Value("GRUSS")}, {"ARTTEXT1", xb::Value("Grußformel")}},
                                  {{"ARTSCH", xb::Value("ANREDE")}, {"ARTTEXT1", xb::Value("Anrede")}},
                                  {{"ARTSCH", xb::Value("ZAHLUNG")}, {"ARTTEXT1", xb::Value("Zahlungsziel")}}});
        dbf::WorkArea& a = openCatalogueTable(texts, "FLOSKEL", {});
        a.close();
        return openCatalogueTable(texts, "FLOSKEL",
                                  {{{"ARTSCH", xb::Value("GRUSS")}, {"ARTTEXT1", xb::Value("Grußformel")}},
                                   {{"ARTSCH", xb::Value("ANREDE")}, {"ARTTEXT1", xb::Value("Anrede")}},
                                   {{"ARTSCH", xb::Value("ZAHLUNG")}, {"ARTTEXT1", xb::Value("Zahlungsziel")}}});
    }
    // Only writes the table and its index and points montpfad at the folder. No work area is
    // opened here, so the picker has to find the file through that setting.
    void fitters() {
        g<Folders>().montpfad = inst.driveFolder("MONT");
        testsupport::makeTable(mont / "montname.dbf",
                               {{"MONTNAME", 'C', 5, 0}, {"NAME", 'C', 20, 0}, {"VORNAME", 'C', 15, 0}},
                               {{xb::Value("HB"), xb::Value("Huber"), xb::Value("Hans")},
                                {xb::Value("KL"), xb::Value("Klein"), xb::Value("")},
                                {xb::Value("MZ"), xb::Value("Meier"), xb::Value("Max")}},
                               {{"montname.ntx", "montname"}});
    }
    // The filter hides 00014001, which leaves 00012001, 00012002 and 00012003 in the browse. It
    // belongs to the caller and is set before the picker runs, so the test can check that it
    // survives.
    dbf::WorkArea& objects() {
        testsupport::makeTable(kd / "kdobjekt.dbf",
                               {{"OBNR", 'C', 8, 0}, {"PERSNR", 'C', 5, 0}, {"KURZNAME", 'C', 15, 0},
                                {"OBBEZ", 'C', 30, 0}, {"OBORT", 'C', 30, 0}, {"OBADR3", 'C', 30, 0},
                                {"OBORT2", 'C', 30, 0}, {"OBTEL", 'C', 16, 0}, {"WARTDAT", 'D', 8, 0},
                                {"INTERDAT", 'D', 8, 0}},
                               {{xb::Value("00012001"), xb::Value("00012"), xb::Value("MEIER")},
                                {xb::Value("00014001"), xb::Value("00014"), xb::Value("SCHULZ")},
                                {xb::Value("00012002"), xb::Value("00012"), xb::Value("MEIER")},
                                {xb::Value("00012003"), xb::Value("00012"), xb::Value("MEIER")}},
                               {{"kdobjekt.ntx", "obnr"}});
        dbf::WorkArea& a = ws.select(29);
        a.open((kd / "kdobjekt.dbf").string(), "KDOBJEKT");
        a.addIndex((kd / "kdobjekt.ntx").string());
        a.setFilter("PERSNR = \"00012\"");
        a.goTop();
        return a;
    }
};

TEST_F(MasterPickers, ATextBlockIsChosenOrNothingIs) {
    dbf::WorkArea& blocks = textBlocks();
    g<DocumentContext>().baudatei = "FLOSKEL";
    blocks.goTop();
    // The rows are stored as GRUSS, ANREDE, ZAHLUNG but browsed in ARTSCH order: ANREDE, GRUSS,
    // ZAHLUNG. Two steps down from the top therefore reach ZAHLUNG.
    script.dialog("Auswahl der Textbausteine").key(ui::key::Down).key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(flowahl());
    EXPECT_EQ(field(17, "ARTSCH"), "ZAHLUNG");
    EXPECT_FALSE(g<DialogState>().esca);

    // Cancelled, by Esc or the button: the table stays where it stood.
    blocks.goTop();
    script.dialog("Auswahl der Textbausteine").key(ui::key::Down).key(ui::key::Esc);
    // Both windows are queued ahead: the first serves the first call below and ends with Esc, the
    // second serves the second call and ends with the button.
    script.dialog("Auswahl der Textbausteine").key(ui::key::Down).press("Abbruch");
    EXPECT_FALSE(flowahl());
    EXPECT_FALSE(flowahl());
    EXPECT_TRUE(g<DialogState>().esca);
    // The cursor had moved to GRUSS in both windows, so ANREDE shows that the position from
    // goTop() was put back.
    EXPECT_EQ(field(17, "ARTSCH"), "ANREDE");

    // s opens the search box (F4 does not); a lower-case key finds its block. A box left
    // with Esc, then OK, still takes the block under the cursor, where the box left it.
    g<Session>().stype = "N";
    // The search box opens while the list is still running. The Enter queued after s therefore
    // reaches the list only when the box has closed, and confirms the block found there.
    script.dialog("Auswahl der Textbausteine").key(ui::key::F4).key('s').key(ui::key::Enter);
    script.dialog("H0801").type("suchstring", "gr").key(ui::key::Enter);
    EXPECT_TRUE(flowahl());
    EXPECT_EQ(field(17, "ARTSCH"), "GRUSS");
    script.dialog("Auswahl der Textbausteine").key('S').key(ui::key::Enter);
    script.dialog("H0801").key(ui::key::Esc);
    EXPECT_TRUE(flowahl());
    // The Esc that closed the box must not count as cancelling the list, which was confirmed with
    // Enter.
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(field(17, "ARTSCH"), "GRUSS");
    script.verify();
}

TEST_F(MasterPickers, TheFitterField) {
    fitters();
    g<Network>().netdf = 1;
    ws.select(3);
    struct Case {
        const char* typed;
        bool browse;
        const char* monteurdf;
        const char* montnamedf;
    };
    // A code that is found comes back padded to the 5 characters of MONTNAME, and the name is
    // family name, blank, first name; Klein has no first name, so the blank stays at the end.
    // Without a match or a browse both fields keep their values. JO is not in the table, so the
    // browse opens on the next code, KL.
    const Case cases[] = {
        {"999", false, "999", "vorher"},
        {"HB", false, "HB   ", "Huber Hans"},
        {"KL", false, "KL   ", "Klein "},
        {"MEIER", false, "MEIER", "vorher"},  // a family name typed in the code field
        {"", true, "HB   ", "Huber Hans"},
        {"JO", true, "KL   ", "Klein "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The name starts as "vorher", so a case in which nothing may be written can be told from
        // one that writes a name.
        FitterFields f{c.typed, "vorher"};
        if (c.browse) script.dialog("Auswahl der Monteurkürzel").key(ui::key::Enter);
        namesuch1(c.typed, f);
        EXPECT_EQ(f.monteurdf, c.monteurdf);
        EXPECT_EQ(f.montnamedf, c.montnamedf);
        EXPECT_EQ(ws.selected(), 3);
    }
    // Esc takes nothing.
    FitterFields f{"JO", "vorher"};
    // Here the window is expected as S3005, in the loop above by its title. The cursor opens on KL
    // and moves to MZ, and neither may reach the fields after Esc.
    script.dialog("S3005").key(ui::key::Down).key(ui::key::Esc);
    namesuch1("JO", f);
    EXPECT_EQ(f.monteurdf, "JO");
    EXPECT_EQ(f.montnamedf, "vorher");
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(g<DialogState>().lStatus);
    script.verify();
}

TEST_F(MasterPickers, TheServiceObjectKeepsTheCallersFilterAndKeys) {
    dbf::WorkArea& a = objects();
    int hooked = 0;
    // Stands for the key handler the program has installed. It counts the keys that reach it and
    // returns false, so it claims none of them.
    ui::setKeyHook([&hooked](int) {
        ++hooked;
        return false;
    });
    script.dialog("Auswahl des KD-Objekts").key(ui::key::fn(3)).key(ui::key::F4).key(ui::key::Down).key(ui::key::Enter);
    EXPECT_TRUE(obwahl22("Auswahl des KD-Objekts       "));
    EXPECT_EQ(g<PickerState>().obauswahl, "00012002");
    // The last three digits of the object number: 00012002 gives 002.
    EXPECT_EQ(g<PickerState>().obnrdf, "002");
    EXPECT_EQ(field(29, "OBNR"), "00012002");
    EXPECT_EQ(a.filterText(), "PERSNR = \"00012\"");
    EXPECT_EQ(hooked, 2);  // Down and Enter reached the program's keys; F3 and F4 did not
    // Calling the installed hook directly shows that the test's own handler is in place again: F4
    // now raises the count from 2 to 3. The call has to stand left of && so that the count is read
    // after it.
    EXPECT_TRUE(ui::keyHook()(ui::key::F4) == false && hooked == 3);

    // Cancelled: nothing taken, the table where it stood.
    a.goTop();
    script.dialog("Auswahl des KD-Objekts").key(ui::key::Down).key(ui::key::Down).press("Abbruch");
    EXPECT_FALSE(obwahl22("Auswahl des KD-Objekts"));
    // Still the object from the first pick; the cursor stood on 00012003 when the browse was
    // cancelled.
    EXPECT_EQ(g<PickerState>().obauswahl, "00012002");
    EXPECT_EQ(g<PickerState>().obnrdf, "002");
    EXPECT_EQ(field(29, "OBNR"), "00012001");
    EXPECT_TRUE(g<DialogState>().esca);
    // The hook refers to the local counter, so it must be removed before the test returns.
    ui::setKeyHook({});
    script.verify();
}

}  // namespace
}  // namespace veq
