// Order tables of an older layout: read and written as they stand, widened to today's
// layout on the capture's exclusive open (order lines) or by the installation tool on an
// existing installation (the registers), every record, APOSSTR and index intact; a
// table another workstation has open stays as it was.
#include "bestellzeilen_fixture.h"
#include "common/workareas.h"
#include "data/workstation.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "dbf/table.h"
#include "frame/install.h"
#include "purchasing/bestell4.h"
#include "purchasing/bestzeile.h"
#include "tables/catalogue.h"
#include "support/scopedhook.h"

namespace veq::test {
namespace {

// The order lines as older installations made them: no commission, record kind, list
// price or price unit, and the order number only 6 wide.
dbf::Structure altesLayout() {
    dbf::Structure s;
    // The old layout is derived from today's veq28(40), so the fields that remain keep their order
    // and width and differ only in the four left out and in BESTNR. A field added to veq28 will
    // turn up here too unless its name joins this list.
    for (const dbf::FieldDef& f : veq28(40))
        if (f.name != "KOMMISSION" && f.name != "GA" && f.name != "LPREIS" && f.name != "PE")
            s.push_back(f.name == "BESTNR" ? dbf::FieldDef{"BESTNR", 'C', 6, 0} : f);
    return s;
}

// Each test starts from a closed table of three lines of order B1 in the old layout, with an index
// beside it. A test opens the pair itself through altOeffnen, so that it decides when the area is
// in use.
class OlderLayouts : public PurchasingTest {
protected:
    // Both paths are built after the base class constructor has run, so they take the folder as it
    // stands by then.
    std::string datei = os::native(g<Folders>().veqpfad + "BESTELL.DBF");
    std::string index = os::native(g<Folders>().veqpfad + "BESTELL1.NTX");

    // Puts the table and its index into the order-line area and makes that area the current one.
    // The open is checked with EXPECT, as ASSERT cannot be used in a function that returns a
    // value. Calling it again closes the area first and so shows what is on disk.
    dbf::WorkArea& altOeffnen() {
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        z.close();
        EXPECT_TRUE(z.open(datei, "BESTZEIL", dbf::OpenMode::Exclusive));
        z.addIndex(index);
        dbf::workspace().select(area::ORDER_LINES);
        return z;
    }
    void SetUp() override {
        // The area may still be in use from the base class constructor, so it is released before
        // the file under it is made anew.
        dbf::workspace().area(area::ORDER_LINES).close();
        dbf::Table::create(datei, altesLayout());
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        ASSERT_TRUE(z.open(datei, "BESTZEIL", dbf::OpenMode::Exclusive));
        // Lines entered before APOSSTR was written: 300 before 100.
        for (double apos : {300.0, 100.0, 200.0}) {
            ASSERT_TRUE(z.appendBlank());
            z.fieldPut("BESTNR", xb::Value(std::string("B1")));
            // APOS is filled but APOSSTR stays blank, so the three lines share one index key and
            // the index cannot tell 300 from 100.
            z.fieldPut("APOS", xb::Value(apos, 0));
            z.fieldPut("ARTSCH", xb::Value("K" + std::to_string(static_cast<int>(apos))));
            z.fieldPut("MENGE", xb::Value(2.0, 2));
            z.fieldPut("NPREIS", xb::Value(12.5, 2));
        }
        z.commit();
        z.createIndex(index, "bestnr+aposstr");
        z.close();
    }
};

TEST_F(OlderLayouts, AnOldOrderTableIsReadAndWrittenAsItStandsThenWidenedWhole) {
    dbf::WorkArea& z = altOeffnen();
    // Read and written in the old layout: a single order printed, a page break put in.
    g<OrderCapture>().bestnrdf = xb::padr("B1", 15);
    // The lines carry no LKZ, so the order is printed for a blank supplier of two characters.
    BestellVars v;
    v.lkz = "  ";
    script.message("H9001");
    ASSERT_TRUE(bestell4(v)) << script.transcript();
    const auto gedruckt = rows("PBESTELL", g<Folders>().alpfad);
    ASSERT_EQ(gedruckt.size(), 3u);
    // Two pieces at 12.50 make 25.00. The old table has no PE field, yet the print table shows a
    // price unit of 1.
    EXPECT_EQ(gedruckt[0].at("GPREIS"), "25.00") << "no price unit: the price of one";
    EXPECT_EQ(gedruckt[0].at("PE"), "1");
    z.goTop();
    // The highest number, 300, stands in the first record and the last one entered has 200, so
    // taking the last record would give the wrong answer.
    EXPECT_EQ(letzteZeile(z, "B1", 0), 300);

    // An empty text means success. The area must come back open, as the checks below go on with
    // the same reference.
    EXPECT_EQ(bestellzeilenErweitern(z), "");
    ASSERT_TRUE(z.used());
    EXPECT_TRUE(z.hasField("KOMMISSION") && z.hasField("GA") && z.hasField("LPREIS") && z.hasField("PE"));
    EXPECT_EQ(fieldWidth(z, "BESTNR"), 15);
    EXPECT_EQ(z.recCount(), 3u);
    // The order-number index now sorts the lines by number.
    z.setOrder(1);
    std::vector<std::string> folge;
    // The key is padded to the new width of 15. The loop runs to the end of the table without
    // comparing BESTNR, which works because B1 is its one order.
    for (z.seek(xb::Value(xb::padr("B1", 15))); !z.eof(); z.skip())
        folge.push_back(xb::alltrim(fieldText(z, "ARTSCH")) + "/" + fieldText(z, "APOSSTR") + "/" +
                        xb::alltrim(xb::str(fieldNumber(z, "NPREIS"), 10, 2)));
    // APOSSTR is right-aligned in six characters, so the order of the texts is that of the
    // numbers; unpadded, "90" would sort after "100".
    EXPECT_EQ(folge, (std::vector<std::string>{"K100/   100/12.50", "K200/   200/12.50", "K300/   300/12.50"}));
    EXPECT_EQ(bestellzeilenErweitern(z), "") << "today's layout is left alone";
    EXPECT_EQ(z.recCount(), 3u);
}

TEST_F(OlderLayouts, AFullDiskDuringTheWideningLeavesTheTableAsItWas) {
    dbf::WorkArea& z = altOeffnen();
    // The hook is set after the table has been opened, so the failure strikes the widening and not
    // the preparation.
    const testsupport::ScopedHook writeHook(dbf::testing::beforeWrite, [] { throw dbf::Error("BESTELL.DBF", "No space left on device"); });
    const std::string meldung = bestellzeilenErweitern(z);
    writeHook.restore();
    EXPECT_NE(meldung.find("nicht erweitert, sie ist unverändert"), std::string::npos) << meldung;
    EXPECT_NE(meldung.find("No space left on device"), std::string::npos) << meldung;
    // Opened afresh, so the checks see the file on disk and not what the area remembered; the old
    // index must still be there to be attached.
    dbf::WorkArea& wieder = altOeffnen();
    EXPECT_FALSE(wieder.hasField("KOMMISSION"));
    EXPECT_EQ(wieder.recCount(), 3u);
    EXPECT_EQ(fieldWidth(wieder, "BESTNR"), 6);
}

TEST_F(OlderLayouts, TheInstallationToolWidensTheRegistersUnlessAnotherWorkstationHasOneOpen) {
    const std::string st = g<Folders>().stpfad;
    for (const char* name : {"BESTELLS", "BESTELL"}) {
        const std::string f = os::native(st + name + ".DBF");
        dbf::Structure alt = st29();
        // The first field is cut to 6, and "B00017" fills six characters exactly.
        alt[0].len = 6;
        dbf::Table::create(f, alt);
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(f, name, dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("BESTNR", xb::Value(std::string("B00017")));
        a.fieldPut("LKZ", xb::Value(std::string("GR")));
        a.commit();
        a.createIndex(os::native(st + name + ".NTX"), "upper(bestnr)");
    }
    // The program's own areas are closed, so that the other workstation is the one that can stand
    // in the tool's way.
    dbf::workspace().closeAll();
    const std::string dir = inst.root().string();
    {
        // A shared open elsewhere is enough to hold up the widening of BESTELL. The inner block
        // ends the hold before the second run.
        OtherWorkstation other(OtherWorkstation::opens(os::native(st + "BESTELL.DBF"), dbf::OpenMode::Shared));
        ASSERT_TRUE(other.held());
        const InstallResult r = upgradeInstallation(dir);
        EXPECT_FALSE(r.ok);
        EXPECT_NE(r.message.find("BESTELL.DBF ist an einem anderen Arbeitsplatz geöffnet"), std::string::npos) << r.message;
        ASSERT_EQ(r.tables.size(), 1u) << "BESTELLS is widened all the same";
    }
    // This run meets BESTELLS already widened and BESTELL still old, and must succeed with both.
    const InstallResult r = upgradeInstallation(dir);
    EXPECT_TRUE(r.ok) << r.message;
    for (const char* name : {"BESTELLS", "BESTELL"}) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(st + name + ".DBF"), name, dbf::OpenMode::Shared));
        // The index is attached, not built here, so the seek below finds the record through the
        // index the tool left behind. Its six characters match the start of the 15 wide key.
        a.addIndex(os::native(st + name + ".NTX"));
        EXPECT_EQ(fieldWidth(a, "BESTNR"), 15) << name;
        ASSERT_TRUE(a.seek(xb::Value(std::string("B00017")))) << name;
        EXPECT_EQ(fieldText(a, "LKZ"), "GR");
    }
}

}  // namespace
}  // namespace veq::test
