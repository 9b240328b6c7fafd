// What every printout shares: option checks, the header's address lines, the
// cash-discount dialog, the balancing check, the print options guard and the gate.
#include <fstream>

#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "print/anmaske30.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/walk.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "tables/printlayouts.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "walk_fixture.h"

namespace veq {
namespace {

// Exercises the helpers that printouts share by running them on DBF tables on disk and checking
// the tables, the global print options or the returned struct afterwards. The helpers work on
// global state: the work areas of one shared workspace, the print options and the folders. A test
// therefore puts its records and options in place first and calls the helper last. Where a helper
// opens a dialog or shows a message, the test queues the answer in a headless script before the
// call and ends with verify().
class PrintoutKit : public test::DocumentPrintout {
protected:
    // DBF character fields are padded with blanks to their full width, so the value is trimmed
    // here and the expectations can be written without padding.
    std::string header(const char* field) { return xb::rtrim(dbf::workspace().area(area::PRINT_HEADER).fieldGet(field).text()); }
    void customer(const test::Row& r) {
        // The address test calls this once per case, so the area may still hold the table of the
        // round before; it is closed before the file is written again.
        dbf::workspace().select(area::PERSDAT).close();
        table("PERSDAT", "STAMM", {r});
        open(area::PERSDAT, "PERSDAT", g<Folders>().stpfad, {});
        // Puts the area on the only record, because the code under test reads the customer from
        // the current record.
        dbf::workspace().area(area::PERSDAT).goTop();
    }
};

// The letterhead copied into the list folder, where an index of an earlier letterhead
// (of none, as a new installation makes it) lies beside it: the index is made again, so
// that it names the record copied.
TEST_F(PrintoutKit, TheLetterheadCopiedIntoTheListFolderRenewsTheIndexBesideIt) {
    table("PSFIRMA", "LOCAL", {{{"LINK", "1"}, {"FIKOPF1", "Elektro Muster GmbH"}}});
    // An empty table here leaves an index without keys beside it, which is the stale index the
    // copy has to replace.
    table("PSFIRMA", "LISTEN", {});
    ASSERT_TRUE(letterhead());
    dbf::workspace().select(area::PSFIRMA).close();
    // A workspace of its own reads what is on disk, independent of the areas the program keeps
    // open.
    dbf::Workspace reader;
    dbf::WorkArea& copy = reader.select(1);
    ASSERT_TRUE(copy.open(os::native(g<Folders>().alpfad + "PSFIRMA.DBF"), "P", dbf::OpenMode::Shared));
    copy.addIndex(os::native(g<Folders>().alpfad + "PSFIRMA.NTX"));
    EXPECT_EQ(copy.recCount(), 1u);
    // The record count alone would pass with the old index, since it comes from the table; only
    // finding key "1" shows that the index was built again.
    EXPECT_TRUE(copy.seek(xb::Value("1")));
}

// The instalments a printout listed, with the index it built beside them, are emptied
// for the next printout together: the index names no record the table lost.
TEST_F(PrintoutKit, TheInstalmentsEmptiedForTheNextPrintoutTakeTheirIndexAlong) {
    const std::string file = g<Folders>().alpfad + "PSMEMO";
    {
        dbf::Table::create(os::native(file + ".DBF"), psmemostruct());
        dbf::Workspace writer;
        dbf::WorkArea& memo = writer.select(1);
        ASSERT_TRUE(memo.open(os::native(file + ".DBF"), "PSMEMO", dbf::OpenMode::Exclusive));
        // The index is made before the record is appended, so it follows the writes and holds a
        // key by the time the table is closed.
        memo.createIndex(os::native(file + ".NTX"), "link");
        memo.appendBlank();
        memo.fieldPut("LINK", xb::Value("1"));
        memo.close();
    }
    ASSERT_TRUE(emptyPrintTables());
    dbf::Workspace reader;
    dbf::WorkArea& memo = reader.select(1);
    ASSERT_TRUE(memo.open(os::native(file + ".DBF"), "PSMEMO", dbf::OpenMode::Shared));
    memo.addIndex(os::native(file + ".NTX"));
    EXPECT_EQ(memo.recCount(), 0u);
    // Counted apart from the records: an index left behind would still hold its one key although
    // the table has none.
    EXPECT_EQ(memo.keyCount(), 0u) << "the index still names the instalments emptied";
}

// A print work table of an older layout lacks fields the forms print: it is made anew
// from the layout; one with every field is kept as it is.
TEST_F(PrintoutKit, AWorkTableOfAnOlderLayoutIsMadeAnew) {
    const std::string file = g<Folders>().alpfad + "PSDRUCK.DBF";
    dbf::Structure older = psdruckstruct();
    older.pop_back();  // without the last field of today's layout
    dbf::Table::create(os::native(file), older);
    workTableOfLayout(file, psdruckstruct());
    auto t = dbf::Table::tryOpen(os::native(file), dbf::OpenMode::ReadOnly);
    ASSERT_TRUE(t);
    // The field that was dropped must be back, and the equal field count below rules out a table
    // that merely gained something else.
    EXPECT_GE(t->fieldIndex(psdruckstruct().back().name), 0);
    EXPECT_EQ(t->fieldCount(), static_cast<int>(psdruckstruct().size()));
}

// A print that died while it wrote a work table leaves its header counting fewer
// records than the file holds: the next print makes the table anew, and what it writes
// there reads back as the forms read it.
TEST_F(PrintoutKit, AWorkTableAPrintThatDiedLeftCountingShortIsMadeAnew) {
    struct Case {
        const char* name;
        // A pointer to the layout function lets one loop build each of the three tables from its
        // own structure.
        dbf::Structure (*layout)();
    };
    for (const Case& c : {Case{"PSDRUCK", &psdruckstruct}, Case{"PDRUCK", &pdruckstruct}, Case{"PSMEMO", &psmemostruct}}) {
        SCOPED_TRACE(c.name);
        dbf::workspace().closeAll();
        const std::string file = os::native(g<Folders>().alpfad + c.name + ".DBF");
        {
            dbf::Table::create(file, c.layout());
            dbf::Workspace writer;
            dbf::WorkArea& a = writer.select(1);
            ASSERT_TRUE(a.open(file, c.name, dbf::OpenMode::Exclusive));
            for (int n = 0; n < 3; ++n) a.appendBlank();
            a.close();
        }
        {
            // Opening for both reading and writing keeps the contents; an output stream alone
            // would truncate the table.
            std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
            // Bytes 4 to 7 of a DBF header hold the record count, low byte first. Writing 1, 0, 0,
            // 0 makes the header claim one record while the file holds three.
            f.seekp(4);
            const char one[4] = {1, 0, 0, 0};
            f.write(one, 4);
        }
        // Proves the damage took effect: without this the test could pass on a table that was
        // never unreadable.
        ASSERT_THROW(dbf::Table::tryOpen(file, dbf::OpenMode::ReadOnly), dbf::Error) << "left as a dead print leaves it";
        ASSERT_TRUE(emptyPrintTables());
        dbf::workspace().closeAll();
        const auto t = dbf::Table::tryOpen(file, dbf::OpenMode::ReadOnly);
        ASSERT_TRUE(t);
        // Emptying leaves PSDRUCK with one record, while the other two have none.
        EXPECT_EQ(t->recCount(), std::string_view(c.name) == "PSDRUCK" ? 1u : 0u);
    }
}

TEST_F(PrintoutKit, OptionChecksSendPrintersToPdfAndBack) {
    ui::headless::Script s;
    // The names ending in "r" hold the printers to go back to; the checks below restore drucker1
    // and drucker2 from them.
    g<PrintOptions>().drucker1r = "HP1";
    g<PrintOptions>().drucker2r = "HP2";
    g<PrintOptions>().mitbild = "P";
    EXPECT_TRUE(mitbildwahl(true));
    EXPECT_EQ(g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2, "PDFPDF");
    // schacht governs the first printer only. It returns to HP1, while the second stays on PDF
    // because mitbild is still "P".
    g<PrintOptions>().schacht = "N";
    EXPECT_TRUE(schachtwahl(true));
    EXPECT_EQ(g<PrintOptions>().drucker1 + "|" + g<PrintOptions>().drucker2, "HP1|PDF");
    g<PrintOptions>().mitbild = "J";
    EXPECT_TRUE(mitbildwahl(true));
    EXPECT_EQ(g<PrintOptions>().drucker1 + "|" + g<PrintOptions>().drucker2, "HP1|HP2");
    // Lower case is not accepted. This refusal comes before any message is queued, whereas the one
    // with true below shows its text.
    g<PrintOptions>().mitbild = "p";
    EXPECT_FALSE(mitbildwahl(false));
    auto& refused = s.message("");
    g<PrintOptions>().schacht = "X";
    EXPECT_FALSE(schachtwahl(true));
    EXPECT_EQ(refused.lines().back(), "Keine gültige Eingabe - nur 1/D/J/K/N/P möglich   ");
    s.verify();
}

TEST_F(PrintoutKit, AddressBlockAndFullPlaceLine) {
    // With a district, the full place is prefix, hyphen, district. KFZ "MS" gives "MS-Nord";
    // without KFZ the town is the prefix, "Musterstadt-Nord"; if the town equals ganzortStadt,
    // ganzortKfz is used, "MU-Nord". Without a district the town stands alone.
    struct Case {
        const char *adr2, *teilort, *kfz, *ort, *stadt;
        std::string name, ganzort;
    } cases[] = {
        {"", "", "", "Musterstadt", "", "Firma", "Musterstadt"},
        {"z. H. Frau Muster", "Nord", "MS", "Musterstadt", "", "Muster GmbH", "MS-Nord"},
        {"", "Nord", "", "Musterstadt", "", "Firma", "Musterstadt-Nord"},
        {"", "Nord", "", "Musterstadt", "Musterstadt", "Firma", "MU-Nord"},
    };
    for (const Case& k : cases) {
        customer({{"PERSNR", "100"}, {"ANREDE", "Firma"}, {"ADR1", "Muster GmbH"}, {"ADR2", k.adr2},
                  {"ADR3", "Hauptstr. 1"}, {"ADR4", "Halle 2"}, {"PLZ", "12345"}, {"ORT", k.ort},
                  {"TEILORT", k.teilort}, {"IKZ", "A"}, {"KFZ", k.kfz}});
        g<FirmSettings>().ganzortStadt = k.stadt;
        g<FirmSettings>().ganzortKfz = "MU-";
        // Starts each case with a fresh header record, so that no field filled by the case before
        // can satisfy a check.
        ASSERT_TRUE(emptyPrintTables());
        addressBlock(dbf::workspace().area(area::PRINT_HEADER));
        EXPECT_EQ(header("NAME"), k.name) << k.adr2;
        // Without ADR2 the lines move down: the salutation takes NAME, ADR1 takes NAME2 and ANREDE
        // stays empty. With ADR2, ADR1 is in NAME, ADR2 in NAME2 and the salutation has its own
        // field.
        EXPECT_EQ(header("NAME2"), *k.adr2 ? k.adr2 : "Muster GmbH");
        EXPECT_EQ(header("ANREDE"), *k.adr2 ? "Firma" : "");
        EXPECT_EQ(header("GANZORT"), k.ganzort) << k.teilort << k.kfz << k.stadt;
        EXPECT_EQ(header("IKZ"), "A");
        EXPECT_EQ(header("LAND"), "ÖSTERREICH") << "the window ends with the country's name";
        EXPECT_EQ(header("NAME4"), "Halle 2");
        EXPECT_EQ(header("STR"), "Hauptstr. 1");
        EXPECT_EQ(dbf::workspace().selected(), area::PRINT_HEADER);
    }
}

TEST_F(PrintoutKit, CashDiscountDialogProposesFromTheCustomer) {
    ui::headless::Script s;
    const xb::Date date = xb::Date::fromYmd(2024, 3, 1);
    customer({{"PERSNR", "100"}, {"FALLZEIT", xb::Value(0)}, {"SKZEIT1", xb::Value(8)},
              {"SKSATZ1", xb::Value(2.0, 1)}});
    CashDiscount t;
    s.dialog("Ausdruck Rechnung").key(ui::key::PgDn);
    // With "N" the customer's 2 % within 8 days is ignored: the rate is 0 and the discount date
    // falls on the due date, 1 March plus 14 days, 15 March.
    EXPECT_TRUE(skonto("Ausdruck Rechnung", t, date, 14, "N"));
    EXPECT_EQ(t.fdat, xb::Date::fromYmd(2024, 3, 15));
    EXPECT_EQ(t.skdat1, t.fdat);
    EXPECT_DOUBLE_EQ(t.sk1, 0);

    s.dialog("Ausdruck Rechnung").type("sk1", "3.0").key(ui::key::PgDn);
    // The same struct goes in again, so the values of the first call must be replaced. With "J"
    // the customer's 8 days give 9 March, the second date is the due date, and the typed 3.0 wins
    // over the proposed 2.0.
    EXPECT_TRUE(skonto("Ausdruck Rechnung", t, date, 14, "J"));
    EXPECT_DOUBLE_EQ(t.sk1, 3.0);
    EXPECT_EQ(t.skdat1, xb::Date::fromYmd(2024, 3, 9));
    EXPECT_EQ(t.skdat2, xb::Date::fromYmd(2024, 3, 15));
    EXPECT_TRUE(t.skaufruf);
    EXPECT_EQ(g<DialogState>().wnr, "H1057");

    s.dialog("Ausdruck Rechnung").key(ui::key::Esc);
    // Esc is reported twice, by the return value and by the esca flag in the dialog state.
    EXPECT_FALSE(skonto("Ausdruck Rechnung", t, date, 14, "J"));
    EXPECT_TRUE(g<DialogState>().esca);
    s.verify();
}

TEST_F(PrintoutKit, BalancingCheckComputesTheAmountOrRefuses) {
    ui::headless::Script s;
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    job.goTop();
    ASSERT_TRUE(job.lockRecord());
    job.fieldPut("SUMSATZ", xb::Value(1000.0, 2));
    job.unlock();
    // The target is 1000.00 and the lines come to 900 + 50 = 950, so the single "R" line has to
    // take up the missing 50.00.
    document({position(1, 1, 900.00), position(2, 1, 50.00, "R")});
    Balancing b = anmaske30("xx", walkInput());
    EXPECT_TRUE(b.vzielsumme);
    EXPECT_DOUBLE_EQ(b.umsatz, 950.00);
    EXPECT_DOUBLE_EQ(b.m_diff, 50.00);
    EXPECT_DOUBLE_EQ(b.sumsatz, 1000.00);
    EXPECT_EQ(b.summtext1, "Umsatz mit Ausgleichssumme in Höhe von 50.00 EUR  ");

    // A second "R" line makes the check refuse and name the number found, instead of choosing one
    // of them.
    document({position(1, 1, 900.00), position(2, 1, 50.00, "R"), position(3, 1, 5.00, "R")});
    auto& refused = s.message("10172");
    b = anmaske30("xx", walkInput());
    EXPECT_FALSE(b.vzielsumme);
    EXPECT_EQ(refused.lines()[1], "Es sind 2 Sätze mit Ausgleichssatzart \"R\" vorhanden    ");

    // A credit note never balances: its "R" lines count as normal lines and stay "R".
    const std::filesystem::path gfile = inst_.folder("RECH") / "g42.dbf";
    testsupport::makeTableByName(gfile, SATZAUF(40), {position(1, 1, 10.00, "R"), position(2, 1, 5.00, "R")});
    // Selecting the area also makes it current, so netopen puts G42 in the place of the document
    // just closed.
    dbf::workspace().select(area::DOCUMENT).close();
    ASSERT_TRUE(netopen("G42", "E", 0, 0, g<Folders>().recpfad));
    b = anmaske30("xx", walkInput());
    EXPECT_TRUE(b.vzielsumme);
    // Two "R" lines were refused above; here they pass, and the record type must still be "R" in
    // the table afterwards.
    EXPECT_EQ(column(area::DOCUMENT, "GA"), (std::vector<xb::Value>{xb::Value("R"), xb::Value("R")}));
    s.verify();
}

// The balancing line carries target minus net to the cent, whatever the job's factors
// and the shortened mode: it is priced as in the pass that found the difference.
TEST_F(PrintoutKit, TheBalancingLineMeetsTheTargetToTheCent) {
    struct Case {
        double faktor1, faktor2;
        const char* kurz;
    } cases[] = {{1.07, 1.0333, "N"}, {1.07, 1.0333, "J"}, {1.07, 1.0333, "E"}, {0.93, 1.1111, "N"}, {1, 1, "N"}};
    for (const Case& k : cases) {
        dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
        job.goTop();
        ASSERT_TRUE(job.lockRecord());
        job.fieldPut("SUMSATZ", xb::Value(1000.0, 2));
        job.fieldPut("FAKTOR1", xb::Value(k.faktor1, 2));
        job.fieldPut("FAKTOR2", xb::Value(k.faktor2, 4));
        job.unlock();
        // The row is taken by value, so adding the wage changes only the copy handed back.
        auto withWage = [](test::Row r, double lohn) {
            r["LOHN"] = xb::Value(lohn, 2);
            return r;
        };
        // The balancing line has quantity 100, so one cent on its unit price moves the line by
        // 1.00. It also stands between two normal lines, with a wage of its own.
        document({withWage(position(1, 7, 93.17), 12.49), withWage(position(2, 100, 0.05, "R"), 0.05),
                  withWage(position(3, 1.5, 12.33), 0.07)});
        g<DocumentContext>().kurz = k.kurz;
        const Balancing b = anmaske30("xx", walkInput());
        ASSERT_TRUE(b.vzielsumme);
        // The tolerance absorbs floating-point noise but is far below a cent, so a total one cent
        // off fails.
        EXPECT_NEAR(b.sumsatz, 1000.00, 1e-6) << k.faktor1 << " " << k.faktor2 << " " << k.kurz;
    }
}

TEST_F(PrintoutKit, GuardPutsBackThePrintOptions) {
    g<PrintOptions>().schacht = "N", g<PrintOptions>().kopiezahl = 2, g<PrintOptions>().mitbild = "J";
    {
        // The guard lives until the end of this block; the checks after it see what its destructor
        // put back.
        PrintOptionsGuard guard;
        EXPECT_EQ(g<PrintOptions>().drucker1r, "HP1");
        g<PrintOptions>().drucker1 = g<PrintOptions>().drucker2 = "PDF";
        g<PrintOptions>().schacht = "P", g<PrintOptions>().kopiezahl = 1, g<PrintOptions>().mitbild = "P";
    }
    EXPECT_EQ(g<PrintOptions>().drucker1 + g<PrintOptions>().drucker2 + g<PrintOptions>().drucker3, "HP1HP2HP3");
    EXPECT_EQ(g<PrintOptions>().schacht + g<PrintOptions>().mitbild, "NJ");
    EXPECT_EQ(g<PrintOptions>().kopiezahl, 2);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// Gives the picture tests a suite name of their own on the same fixture. They hand a Document
// straight to walkDocument and collect the resulting lines in a sink.
class LinePictures : public test::DocumentPrintout {};

// A picture line after its position, with the name as the document gives it.
TEST_F(LinePictures, PicturesAreFoundWithDriveFolderOrBareName) {
    // Three bytes of text are enough, since the tests depend on the file being found and not on
    // its contents.
    std::ofstream(inst_.folder("BILDER") / "leuchte.png") << "png";
    struct Case {
        std::string bildpfad, bild, stored;
    } cases[] = {
        {"F:\\BILDER\\", "leuchte.png", "F:\\BILDER\\LEUCHTE.PNG"},
        {"F:\\BILDER\\", "F:\\BILDER\\leuchte.png", "F:\\BILDER\\LEUCHTE.PNG"},
        {"", "\\BILDER\\leuchte.png", "F:\\BILDER\\LEUCHTE.PNG"},
        {"\\BILDER\\", "leuchte.png", "F:\\BILDER\\LEUCHTE.PNG"},
    };
    // A name with its own folder is not joined to bildpfad, and a path without a drive gets the
    // one in lwdf, so "\BILDER\leuchte.png" becomes "F:\BILDER\LEUCHTE.PNG". All four spellings
    // end in the same upper-case path.
    for (const Case& k : cases) {
        Document doc;
        DocLine l;
        l.APOS = 1, l.GA = "N", l.ARTSCH = "4711", l.MENGE = 1, l.BPREIS = 5, l.BILD = k.bild, l.BILDTEXT = "Leuchte";
        doc.lines = {l};
        LineSink sink;
        PassVars c;
        c.kurz = "E", c.bildart = "J", c.bildpfad = k.bildpfad, c.lwdf = "F", c.sink = &sink;
        walkDocument(c, doc);
        // Stops the test here if nothing was emitted, because the checks below index the first
        // line.
        ASSERT_FALSE(sink.lines.empty());
        EXPECT_EQ(sink.lines[0].BILD, k.stored) << k.bildpfad << " " << k.bild;
        EXPECT_TRUE(sink.lines[0].BILDEX);
        EXPECT_EQ(sink.lines[0].BILDTEXT, "Leuchte");
    }

    ui::headless::Script s;
    auto& missing = s.message("");
    Document doc;
    DocLine l;
    l.APOS = 1, l.GA = "N", l.ARTSCH = "4711", l.MENGE = 1, l.BPREIS = 5, l.BILD = "fehlt.png";
    doc.lines = {l};
    LineSink sink;
    PassVars c;
    c.kurz = "E", c.bildart = "J", c.bildpfad = "F:\\BILDER\\", c.lwdf = "F", c.sink = &sink;
    walkDocument(c, doc);
    // The message quotes the name as the document gives it, without the folder that was searched.
    EXPECT_EQ(missing.lines()[1], "Bilddatei nicht an angegebenem Ort: fehlt.png   ");
    // A missing picture does not drop the line: it still reaches the sink, with BILDEX false.
    EXPECT_FALSE(sink.lines[0].BILDEX);
    s.verify();
}

}  // namespace
}  // namespace veq
