// The print dialog of the order capture: the capture's lines of one order printed once,
// its number booked on the counter and in the register only when the list was put out.
#include "purchasing/bdruck.h"
#include "purchasing_fixture.h"
#include "state/firm.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

// SetUp replaces the table of order lines with one holding a single line for supplier AB and
// prepares the capture of order B00017. The tests then look at the counter in FIKONST9 and at the
// register BESTELL, both in the folder stpfad.
class CapturePrint : public PurchasingTest {
protected:
    Erfassungsdruck e;
    void SetUp() override {
        lieferer("AB", "Alpha Großhandel", "1", "K-AB");
        g<FirmSettings>().bn = "J";
        const std::string file = os::native(g<Folders>().veqpfad + "BESTEL24.DBF");
        // The area must let go of its table before the file is created anew under it.
        dbf::workspace().area(area::ORDER_LINES).close();
        dbf::Table::create(file, veq28(40));
        dbf::WorkArea& a = dbf::workspace().area(area::ORDER_LINES);
        ASSERT_TRUE(a.open(file, "BESTEL24", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut("LKZ", xb::Value(std::string("AB")));
        a.fieldPut("ARTSCH", xb::Value(std::string("K1")));
        a.fieldPut("ARTTEXT1", xb::Value(std::string("Kabel")));
        a.fieldPut("MENGE", xb::Value(3.0, 2));
        a.commit();
        e.lieferer = "AB";
        e.bestnrdf = e.bestnr = "B00017";
        e.komm = "Lager";
    }
    // The number on the counter; at(0) throws if FIKONST9 has no record, so an empty string means
    // a record whose number is still blank.
    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
};

// The register takes the number printed, B00017, while the counter moves on to the next one,
// B00018.
TEST_F(CapturePrint, APrintedListBooksItsNumber) {
    bool status = false;
    script.dialog("H1907").press("OK");
    script.message("H9001");
    EXPECT_TRUE(bdruck(e, &status));
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(status);
    ASSERT_EQ(druck.runs.size(), 1u);
    EXPECT_EQ(stand(), "B00018");
    const auto reg = rows("BESTELL", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 1u);
    EXPECT_EQ(reg[0].at("BESTNR"), "B00017");
    EXPECT_EQ(reg[0].at("LKZ"), "AB");
}

// bdruck() returns true in both cases, as it does after a good printout, so its return value does
// not tell whether a list came out. What counts is that the counter stays blank and the register
// empty.
TEST_F(CapturePrint, ACancelledDialogOrPrintoutBooksNothing) {
    script.dialog("H1907").key(ui::key::Esc);
    EXPECT_TRUE(bdruck(e));
    // The second run confirms the dialog but lets the printout itself end with status C, so the
    // booking has to depend on the outcome of the print and not on OK.
    druck.status = 'C';
    script.dialog("H1907").press("OK");
    script.message("H9001");
    EXPECT_TRUE(bdruck(e));
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(stand(), "");
    EXPECT_TRUE(rows("BESTELL", g<Folders>().stpfad).empty());
}

}  // namespace
}  // namespace veq::test
