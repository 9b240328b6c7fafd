// The firm's own data: asked at the first start, kept in the firm's record and made into
// the letterhead; changed later from "~Unternehmensdaten", where a letterhead line the
// firm typed itself stays as it is. The save gives an installation without the supplier
// of the firm's own articles "EI" that supplier once, also while a colleague saves the
// firm's data at the same moment.
#include "road/road.h"

#include <memory>
#include <thread>

#include "data/workstation.h"
#include "dbf/workspace.h"

namespace veq {
namespace {

using road::Road;

class FirmRoad : public Road {};

TEST_F(FirmRoad, TheFirstStartAsksOnceAndALaterChangeKeepsTheFirmsOwnLetterhead) {
    drive([] {});
    const auto record = rows("EFIRMA");
    ASSERT_EQ(record.size(), 1u);
    for (const auto& [field, value] : std::map<std::string, std::string>{
             {"FIRMA", firm.name}, {"STRASSE", firm.street}, {"PLZ", firm.postcode}, {"ORT", firm.town},
             {"USTID", firm.vatId}, {"STEUERNR", firm.taxNumber}, {"IBAN", firm.iban}, {"BIC", firm.bic},
             {"BANKNAME", firm.bank}, {"GF", firm.director}, {"REGISTER", firm.registry}})
        EXPECT_EQ(record[0].at(field), value) << field;
    auto letterhead = rows("PSFIRMA");
    ASSERT_EQ(letterhead.size(), 1u);
    EXPECT_EQ(letterhead[0].at("FIKOPF1"), firm.name);
    EXPECT_EQ(letterhead[0].at("FIKOPF6"), firm.name + " · " + firm.street + " · " + firm.postcode + " " + firm.town);
    EXPECT_EQ(letterhead[0].at("FIKOPF8"), firm.bank + " · IBAN " + firm.iban + " · BIC " + firm.bic);

    // The second start asks no more. The firm types a line of its own into the
    // letterhead, then moves.
    drive([&] {
        user.dialog("H0400").press("OK");
        user.dialog("H0401").type("fikopf5", "Meisterbetrieb seit 1990").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
        user.dialog("H0455").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("\"Zugang Shop\""), std::string::npos);
            const ui::Item* access = ui::headless::findItem(d, "ITEKZUGANG");
            ASSERT_NE(access, nullptr);
            EXPECT_TRUE(access->masked) << "the shop access is not shown";
        }).type("STRASSE", "Neue Straße 7").type("ITEKZUGANG", "sonne:Geheim1").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Unternehmensdaten"});
    });
    EXPECT_EQ(rows("EFIRMA").at(0).at("STRASSE"), "Neue Straße 7");
    EXPECT_EQ(rows("EFIRMA").at(0).at("ITEKZUGANG"), "sonne:Geheim1") << "as typed";
    letterhead = rows("PSFIRMA");
    EXPECT_EQ(letterhead[0].at("FIKOPF2"), "Neue Straße 7");
    EXPECT_EQ(letterhead[0].at("FIKOPF6"), firm.name + " · Neue Straße 7 · " + firm.postcode + " " + firm.town);
    EXPECT_EQ(letterhead[0].at("FIKOPF5"), "Meisterbetrieb seit 1990") << "the firm's own line";
    EXPECT_EQ(rows("LIEFDAT").at(0).at("ADR1"), firm.name) << "the own articles' supplier";
}

// The firm's "Ust.ID" takes a VAT id of "DE" and nine digits, refuses one a digit short
// with a message, and takes a tax number typed there with "DE" before it; the footer of
// the letterhead names it as the tax number it is, once beside the same one typed into
// "Steuernummer", and names no VAT id.
TEST_F(FirmRoad, TheFooterNamesATaxNumberTypedIntoTheVatIdAsATaxNumber) {
    drive([] {});
    EXPECT_EQ(rows("PSFIRMA").at(0).at("FIKOPF7"), "Steuernummer: " + firm.taxNumber + " · USt-IdNr.: " + firm.vatId +
                                                       " · Geschäftsführer: " + firm.director + " · " + firm.registry);
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        auto& d = user.dialog("H0455");
        d.type("USTID", "DE12345678").key(ui::key::Enter);
        refused = &user.message("");
        d.type("USTID", "DE" + firm.taxNumber).press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Unternehmensdaten"});
    });
    ASSERT_NE(refused, nullptr);
    const std::string lines = ::testing::PrintToString(refused->lines());
    EXPECT_NE(lines.find("Die USt-IdNr. der Firma „DE12345678“ ist keine"), std::string::npos) << lines;
    EXPECT_EQ(rows("EFIRMA").at(0).at("USTID"), "DE" + firm.taxNumber);
    EXPECT_EQ(rows("PSFIRMA").at(0).at("FIKOPF7"),
              "Steuernummer: " + firm.taxNumber + " · Geschäftsführer: " + firm.director + " · " + firm.registry);
}

// The supplier "EI" deleted, the firm's data saved from "~Unternehmensdaten": a colleague
// saves the firm's data at the same moment, and his new "EI" lands after this save began.
// This save waits for it, finds it and gives it the name typed here: one "EI".
TEST_F(FirmRoad, TwoWorkstationsSavingTheFirmsDataAtOneMomentLeaveOneOwnSupplier) {
    drive([] {});
    const std::string folder = folderOf(findTable("LIEFDAT")->folder);
    const std::string liefdat = os::native(folder + "LIEFDAT.DBF");
    {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(liefdat, "LIEFDAT", dbf::OpenMode::Exclusive));
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::alltrim(a.fieldGet("LI").text()) == "EI") a.deleteRecord();
        a.close();
    }
    ASSERT_TRUE(rows("LIEFDAT").empty());
    std::vector<std::string> indexes;
    for (const std::string& index : openIndexFiles(*findTable("LIEFDAT"), "LIEFDAT"))
        indexes.push_back(os::native(folder + index + ".NTX"));
    std::unique_ptr<test::OtherWorkstation> colleague;
    bool waited = false;
    std::jthread letGo;
    drive([&] {
        user.dialog("H0455").check([&](ui::Dialog&) {
            colleague = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::appendsInOneChange(
                liefdat, indexes, {{"PERSNR", "2"}, {"LI", "EI"}, {"ADR1", firm.name}, {"KURZNAME", "ELEKTRO MUSTER"}}));
            ASSERT_TRUE(colleague->held());
            letGo = std::jthread([&] {
                waited = test::OtherWorkstation::untilALockIsAwaited(liefdat);
                colleague->release();
            });
        }).type("FIRMA", "Elektro Muster & Sohn GmbH").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Unternehmensdaten"});
    });
    if (letGo.joinable()) letGo.join();
    EXPECT_TRUE(waited) << "the save waited for the colleague's change";
    const auto suppliers = rows("LIEFDAT");
    ASSERT_EQ(suppliers.size(), 1u) << "one supplier \"EI\"";
    EXPECT_EQ(suppliers[0].at("LI"), "EI");
    EXPECT_EQ(suppliers[0].at("PERSNR"), "2");
    EXPECT_EQ(suppliers[0].at("ADR1"), "Elektro Muster & Sohn GmbH");
}

}  // namespace
}  // namespace veq
