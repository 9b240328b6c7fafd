// The print walk between the tables: the print pass fills lines and header and runs
// the chosen form, writes the job's turnover only after output, the analysis pass
// writes no table, the instalment list, the invoice copy, the empty lines table and
// lines outside every title.
#include <fstream>
#include <iostream>

#include "dbf/table.h"
#include "print/walk.h"
#include "state/document.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/tempdir.h"
#include "tables/printlayouts.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "walk_fixture.h"
#include "xb/text.h"

namespace veq {
namespace {

class PrintWalkTables : public test::DocumentPrintout {};

// Every value of a print line lands in its own field of the lines table.
TEST(PrintLines, EachValueInItsField) {
    testsupport::TempDir dir;
    const std::string path = dir.file("PDRUCK.DBF");
    dbf::Table::create(path, pdruckstruct());
    PrintLine l;
    l.POS = "7", l.ARTTEXT = "Kabel NYM", l.ME = "m", l.ARTSCH = "A1", l.TITEL = "Titel", l.TTITEL = "01";
    l.MENGE = 2, l.ZWPREIS = 1.5, l.EPREIS = 2.5, l.LPREIS = 3.5, l.GPREIS = 4.5, l.LOHN = 5.5, l.LOHN0 = 6.5;
    l.AGPREIS = "(9,00)", l.ISTLOHN = "J", l.VALUTA = "EUR", l.ALT = "S", l.LVTEXT = "lv", l.SKMERKER = "N";
    l.BILD = "bild.png", l.BILDTEXT = "Ansicht", l.UMBRUCH = true, l.PH = true, l.BILDEX = true;
    LineSink sink;
    sink.lines = {l};
    dbf::WorkArea& a = dbf::workspace().area(250);
    ASSERT_TRUE(a.open(path, "PDRUCK", dbf::OpenMode::Exclusive));
    writePrintLines(a, sink);
    a.goTop();
    const std::vector<std::pair<const char*, xb::Value>> expected = {
        {"LINK", xb::Value("1")}, {"POS", xb::Value("7")}, {"ARTTEXT", xb::Value("Kabel NYM")},
        {"ME", xb::Value("m")}, {"ARTSCH", xb::Value("A1")}, {"TITEL", xb::Value("Titel")},
        {"TTITEL", xb::Value("01")}, {"MENGE", xb::Value(2.0, 2)}, {"ZWPREIS", xb::Value(1.5, 2)},
        {"EPREIS", xb::Value(2.5, 2)}, {"LPREIS", xb::Value(3.5, 2)}, {"GPREIS", xb::Value(4.5, 2)},
        {"LOHN", xb::Value(5.5, 2)}, {"LOHN0", xb::Value(6.5, 2)}, {"AGPREIS", xb::Value("(9,00)")},
        {"ISTLOHN", xb::Value("J")}, {"VALUTA", xb::Value("EUR")}, {"ALT", xb::Value("S")},
        {"LVTEXT", xb::Value("lv")}, {"SKMERKER", xb::Value("N")}, {"BILD", xb::Value("bild.png")},
        {"BILDTEXT", xb::Value("Ansicht")}, {"UMBRUCH", xb::Value(true)}, {"PH", xb::Value(true)},
        {"GF", xb::Value(true)}, {"BILDEX", xb::Value(true)}};
    for (const auto& [field, value] : expected) {
        const xb::Value got = a.fieldGet(field);
        if (value.isNumber()) EXPECT_DOUBLE_EQ(got.number(), value.number()) << field;
        else if (value.isLogical()) EXPECT_EQ(got.logical(), value.logical()) << field;
        else EXPECT_EQ(xb::rtrim(got.text()), value.text()) << field;
    }
    a.close();
}

TEST_F(PrintWalkTables, PrintPassWritesLinesAndHeaderThenTheTurnover) {
    ui::headless::Script s;
    document({position(1, 2, 100.00), position(2, 1, 50.00)});
    ASSERT_TRUE(emptyPrintTables());
    forms.druckformular5 = "euroform";
    form("euroform");
    s.message("H9001");  // the print hint of the print entry
    PassVars c = printPass();
    const WalkOutcome out = anmaske1(c, forms);
    EXPECT_TRUE(out.walked);
    EXPECT_TRUE(out.printed);
    ASSERT_EQ(rec_.runs.size(), 1u);
    EXPECT_EQ(rec_.runs[0].form, "F:\\FORMS\\euroform.rrw");
    EXPECT_DOUBLE_EQ(c.summe, 250.00);
    EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SNETTO").number(), 250.00);
    EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SUST").number(), 47.50);
    EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SBRUTTO").number(), 297.50);
    EXPECT_EQ(listValue("PSDRUCK", "WAEHRUNG").text(), "EUR ");
    EXPECT_TRUE(listValue("PSDRUCK", "EURO").logical());
    EXPECT_DOUBLE_EQ(jobTurnover(), 5.00) << "the pass itself writes nothing back";
    EXPECT_TRUE(veq::jobTurnover(c).write());
    EXPECT_DOUBLE_EQ(jobTurnover(), 250.00);
    EXPECT_FALSE(dbf::workspace().used(area::PRINT_LINES));

    dbf::WorkArea& lines = dbf::workspace().area(250);
    lines.open((inst_.folder("LISTEN") / "PDRUCK.DBF").string(), "", dbf::OpenMode::Shared);
    std::vector<double> totals;
    bool first = true;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        totals.push_back(lines.fieldGet("GPREIS").number());
        EXPECT_EQ(lines.fieldGet("PH").logical(), first);
        first = false;
    }
    lines.goBottom();
    EXPECT_TRUE(lines.fieldGet("GF").logical());
    lines.close();
    EXPECT_EQ(totals, (std::vector<double>{200.00, 0, 50.00, 0}));
    s.verify();
}

// The job's turnover without its factors is what the invoice bills at the factors 1,
// each line as its kind asks: at F1 1,10 and F2 1,20 the line of kind "0" carries no
// factor, "1" the first alone, "2" the second alone: 100,00 + 110,00 + 120,00 + 132,00
// on paper, 400,00 without the factors (not the net divided by 1,32).
TEST_F(PrintWalkTables, TheTurnoverWithoutFactorsTakesOutOnlyTheFactorsEachLineCarries) {
    ui::headless::Script s;
    s.message("H9001");
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    job.goTop();
    ASSERT_TRUE(job.lockRecord());
    job.fieldPut("FAKTOR1", xb::Value(1.1, 2));
    job.fieldPut("FAKTOR2", xb::Value(1.2, 4));
    job.unlock();
    document({position(1, 1, 100.00, "0"), position(2, 1, 100.00, "1"), position(3, 1, 100.00, "2"),
              position(4, 1, 100.00, "N")});
    ASSERT_TRUE(emptyPrintTables());
    PassVars c = printPass();
    ASSERT_TRUE(anmaske1(c, forms).printed);
    EXPECT_DOUBLE_EQ(c.netsumme, 462.00);
    EXPECT_TRUE(veq::jobTurnover(c).write());
    job.goTop();
    EXPECT_DOUBLE_EQ(job.fieldGet("UMSATZ").number(), 462.00);
    EXPECT_DOUBLE_EQ(job.fieldGet("OUMSATZ").number(), 400.00);
    s.verify();
}

TEST_F(PrintWalkTables, CancelledOrPreviewOnlyOutputWritesNothingBack) {
    document({position(1, 2, 100.00)});
    struct Case {
        char status;
        const char* vorschau1;
    } cases[] = {{'C', "N"}, {'V', "J"}};
    for (const Case& k : cases) {
        ui::headless::Script s;
        s.message("H9001");
        ASSERT_TRUE(emptyPrintTables());
        rec_.status = k.status;
        g<PrintOptions>().vorschau1 = k.vorschau1;
        PassVars c = printPass();
        EXPECT_FALSE(anmaske1(c, forms).printed);
        EXPECT_DOUBLE_EQ(jobTurnover(), 5.00) << k.status << k.vorschau1;
    }
}

TEST_F(PrintWalkTables, AnalysisPassWritesNoTable) {
    document({position(1, 2, 100.00)});
    dbf::workspace().select(area::PRINT_LINES);
    PassVars c = walkInput();
    c.vvar = "ANA";
    EXPECT_TRUE(anmaske1(c, forms).walked);
    EXPECT_DOUBLE_EQ(c.netsumme, 200.00);
    EXPECT_DOUBLE_EQ(lastWalk().netsumme, 200.00);
    EXPECT_TRUE(rec_.runs.empty());
    EXPECT_FALSE(std::filesystem::exists(inst_.folder("LISTEN") / "PSDRUCK.DBF"));
    EXPECT_DOUBLE_EQ(jobTurnover(), 5.00);
    EXPECT_EQ(dbf::workspace().selected(), area::DOCUMENT);
}

TEST_F(PrintWalkTables, InstalmentListFillsPsmemoAndTheHeaderSums) {
    ui::headless::Script s;
    s.message("H9001");
    std::ofstream(inst_.folder("VEQ") / "teilzahl.dbf") << "";
    std::vector<test::Row> rows = {position(1, 1, 1000.00)};
    for (int i = 0; i < 3; ++i) rows.push_back(keyLine(10 + 2 * i, "RESTZAHLUNG", 0, 100.00, 19));
    document(rows);
    ASSERT_TRUE(emptyPrintTables());
    PassVars c = printPass();
    ASSERT_TRUE(anmaske1(c, forms).printed);
    EXPECT_DOUBLE_EQ(listValue("PSMEMO", "RBETRAG1").number(), 100.00);
    EXPECT_DOUBLE_EQ(listValue("PSMEMO", "RBRUTTO3").number(), 119.00);
    EXPECT_DOUBLE_EQ(listValue("PSMEMO", "RBETRAG4").number(), 0);
    EXPECT_TRUE(listValue("PSMEMO", "RVAR3").logical());
    EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "VSUMME").number(), 357.00);
    EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SKSUMME").number(), 1190.00 - 357.00);
    EXPECT_EQ(rec_.runs.size(), 1u);
    EXPECT_FALSE(g<DocumentContext>().rzahlung);
}

TEST_F(PrintWalkTables, InvoiceCopyGetsItsTitleAndTheCleanedPdfName) {
    ui::headless::Script s;
    s.message("H9001");
    s.message("H9001");
    document({position(1, 1, 10.00)});
    ASSERT_TRUE(emptyPrintTables());
    forms.rkopie = "J";
    forms.trnrdf = "RE";
    forms.ctarget2 = "RK R-17";
    g<PrintOptions>().ctarget = "R17";
    g<PrintOptions>().dokname1 = "R17.PDF";
    PassVars c = printPass();
    anmaske1(c, forms);
    ASSERT_EQ(rec_.runs.size(), 2u);
    EXPECT_EQ(rec_.documentNames[1], "RK_R-17.PDF") << "the copy under its own name";
    EXPECT_EQ(xb::rtrim(listValue("PSDRUCK", "PFORM").text()), "Rechnungskopie");
    EXPECT_EQ(g<PrintOptions>().durchlauf, 1);
    // The e-invoice and the mail after the printout take the document the customer gets.
    EXPECT_EQ(g<PrintOptions>().ctarget, "R17");
    EXPECT_EQ(g<PrintOptions>().dokname1, "R17.PDF");
}

TEST_F(PrintWalkTables, EmptyLinesTablePrintsNothing) {
    ui::headless::Script s;
    s.message("H9014");
    document({keyLine(0, "TEXTZEILE")});
    ASSERT_TRUE(emptyPrintTables());
    PassVars c = printPass();
    EXPECT_FALSE(anmaske1(c, forms).printed);
    EXPECT_TRUE(rec_.runs.empty());
    s.verify();
}

TEST_F(PrintWalkTables, LinesOutsideEveryTitleAreNamedFirst) {
    ui::headless::Script s;
    auto& question = s.message("").answer(false);
    test::Row start = keyLine(1, "TITELANFANG"), end = keyLine(3, "TITELENDE");
    start["TEIL"] = end["TEIL"] = xb::Value("1");
    document({start, position(2, 1, 10.00), end, position(4, 1, 9.00)});
    ASSERT_TRUE(emptyPrintTables());
    PassVars c = printPass();
    EXPECT_FALSE(anmaske1(c, forms).walked);
    EXPECT_EQ(question.lines()[1], "4");
    EXPECT_TRUE(rec_.runs.empty());
}

TEST_F(PrintWalkTables, MissingPrintTablesAreCreatedFromTheirLayouts) {
    document({position(1, 1, 10.00)});
    ASSERT_TRUE(emptyPrintTables());
    for (const char* t : {"PDRUCK.DBF", "PSDRUCK.DBF"})
        EXPECT_TRUE(std::filesystem::exists(inst_.folder("LISTEN") / t)) << t;
    EXPECT_EQ(dbf::workspace().area(area::PRINT_LINES).structure(), pdruckstruct());
    EXPECT_EQ(dbf::workspace().area(area::PRINT_HEADER).fieldGet("LINK").text(), "1");
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

class PrintWalkTablesMended : public test::DocumentPrintout {};

TEST_F(PrintWalkTablesMended, TurnoverWithoutFactorsIsTestedAgainstItsOwnWidth) {
    ui::headless::Script s;
    s.message("H9001");
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    job.goTop();
    ASSERT_TRUE(job.lockRecord());
    job.fieldPut("FAKTOR1", xb::Value(0.5, 2));
    job.unlock();
    document({position(1, 2, 6000000.00)});
    ASSERT_TRUE(emptyPrintTables());
    PassVars c = printPass();
    ASSERT_TRUE(anmaske1(c, forms).printed);
    EXPECT_TRUE(veq::jobTurnover(c).write());
    job.goTop();
    EXPECT_DOUBLE_EQ(job.fieldGet("UMSATZ").number(), 6000000.00);
    EXPECT_DOUBLE_EQ(job.fieldGet("OUMSATZ").number(), 0);
    EXPECT_TRUE(job.lockRecord()) << "the job is not left locked";
    job.unlock();
}

TEST_F(PrintWalkTablesMended, InstalmentListThatCannotBeWrittenStopsThePrintout) {
    ui::headless::Script s;
    std::ofstream(inst_.folder("VEQ") / "teilzahl.dbf") << "";
    document({position(1, 1, 1000.00), keyLine(10, "RESTZAHLUNG", 0, 100.00, 19)});
    ASSERT_TRUE(emptyPrintTables());
    const auto memo = inst_.folder("LISTEN") / "PSMEMO.DBF";
    dbf::Table::create(memo.string(), psmemostruct());
    dbf::workspace().area(241).open(memo.string(), "HELD", dbf::OpenMode::Exclusive);
    for (int retry = 0; retry < g<Network>().netdf; ++retry) s.message("H9010");
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    s.message("H9010");
    auto& stopped = s.message("H9010");
    PassVars c = printPass();
    EXPECT_FALSE(anmaske1(c, forms).printed);
    EXPECT_EQ(stopped.lines().back(), "Der Ausdruck wird abgebrochen");
    EXPECT_TRUE(rec_.runs.empty());
    EXPECT_DOUBLE_EQ(jobTurnover(), 5.00);
    s.verify();
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

TEST_F(PrintWalkTablesMended, ServiceDateSplitWritesTheRateOfTheProcessingDate) {
    document({position(1, 1, 100.00)});
    const std::pair<xb::Date, double> cases[] = {{xb::Date::fromYmd(2020, 9, 15), 16},
                                                 {xb::Date::fromYmd(2021, 1, 2), 19}};
    for (const auto& [date, rate] : cases) {
        ui::headless::Script s;
        s.message("H9001");
        ASSERT_TRUE(emptyPrintTables());
        g<Session>().arbdatum = date;
        forms.leistdat = "J";
        forms.netto19 = 60, forms.netto16 = 40;
        PassVars c = printPass();
        ASSERT_TRUE(anmaske1(c, forms).printed);
        EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SUSTZ").number(), rate);
        EXPECT_DOUBLE_EQ(listValue("PSDRUCK", "SNETTO16").number(), 40);
    }
}

}  // namespace
}  // namespace veq
