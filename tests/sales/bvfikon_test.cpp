// The receipt's firm constants: written on OK only, the switch in upper case and one of
// J, N, A, and FIKONST4 open to a starting cash sale while the dialog is open.
#include "sales/bvfikon.h"
#include "sales_fixture.h"
#include "state/dialogstate.h"
#include "xb/text.h"

namespace veq::test {
namespace {

class Bvfikon : public SalesTest {
protected:
    static std::map<std::string, xb::Value> stored() { return rows("FIKONST4", g<Folders>().stpfad).at(0); }
};

TEST_F(Bvfikon, OkWritesTheLinesAndAbbruchNothing) {
    script.dialog("H0440").type("BVFIKO1", "x").expectFocus("BVFIKO1").type("BVFIKO1", "a").type("BL1", "Fuß eins")
        .type("NT4", "Vielen Dank").press("OK");
    callAction("bvfikon");
    script.verify();
    EXPECT_EQ(stored().at("BVFIKO1").text(), "A");
    EXPECT_EQ(xb::rtrim(stored().at("BL1").text()), "Fuß eins");
    EXPECT_EQ(xb::rtrim(stored().at("NT4").text()), "Vielen Dank");
    script.dialog("H0440").type("BVFIKO1", "N").type("NT4", "anders").press("Abbruch");
    callAction("bvfikon");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(stored().at("BVFIKO1").text(), "A");
    EXPECT_EQ(xb::rtrim(stored().at("NT4").text()), "Vielen Dank");
}

TEST_F(Bvfikon, ACashSaleReadsTheConstantsWhileTheDialogIsOpen) {
    bool read = false;
    script.dialog("H0440")
        .check([&read](ui::Dialog&) {
            dbf::Workspace other;  // another workstation starting its cash sale
            dbf::WorkArea& a = other.select(1);
            read = a.open(os::native(netpath("FIKONST4", g<Folders>().stpfad) + ".DBF"), "FIKONST4",
                          dbf::OpenMode::Shared);
        })
        .press("OK");
    callAction("bvfikon");
    script.verify();
    EXPECT_TRUE(read);
}

}  // namespace
}  // namespace veq::test
