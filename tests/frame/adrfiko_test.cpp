// The firm's data saved into its letterhead: the footer that names the firm's ids, made
// by an earlier version that labelled whatever "Ust.ID" held a VAT id, is the firm
// data's own and is made again under the labels of what the ids are; a footer the firm
// typed itself stays.
#include "frame/adrfiko.h"

#include "fiko_fixture.h"

namespace veq {
namespace {

class FirmData : public test::FikoInstallation {};

TEST_F(FirmData, AFooterAnEarlierVersionMadeIsMadeAgainUnderTheIdsLabels) {
    struct Case {
        const char* stored;  // line 7 before
        const char* saved;   // line 7 after the firm data are saved
    };
    const std::string made = "Steuernummer: 12/345/67890 · Geschäftsführer: Max Muster";
    for (const Case& c : {Case{"USt-IdNr.: 12/345/67890 · Geschäftsführer: Max Muster", made.c_str()},
                          Case{"", made.c_str()}, Case{made.c_str(), made.c_str()},
                          Case{"Unsere Steuernummer: 12/345/67890", "Unsere Steuernummer: 12/345/67890"}}) {
        SCOPED_TRACE(c.stored);
        dbf::workspace().closeAll();
        // No firm name: the supplier of the firm's own articles is left as it is.
        layoutTable("EFIRMA", {{{"USTID", "12/345/67890"}, {"GF", "Max Muster"}}});
        layoutTable("PSFIRMA", {{{"LINK", "1"}, {"FIKOPF7", c.stored}}}, "LISTEN");
        s.dialog("H0455").press("OK");
        EXPECT_TRUE(adrfiko());
        s.verify();
        EXPECT_EQ(value("PSFIRMA", "FIKOPF7", "LISTEN"), c.saved);
    }
}

}  // namespace
}  // namespace veq
