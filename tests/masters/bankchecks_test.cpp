// The IBAN and BIC checks of the customer and supplier dialogs and the IBAN built from
// bank code and account.
#include <gtest/gtest.h>

#include <functional>

#include "dbf/workspace.h"
#include "masters/bankchecks.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "support/tables.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

// Runs the bank checks against a temporary installation, with a headless script standing in for
// the screen. The bank code is the thread between the calls: pruefiban writes it, pruefbic looks
// it up in the bank directory, and blzpruf and wiban use it to fill the locked customer record.
// The directory table does not exist until a test calls directory(), so the same test can try a
// check first without it and then with it.
class BankChecks : public ::testing::Test {
protected:
    test::Installation inst;
    // Declared after inst because its initializer calls inst, and members are built in the order
    // of declaration.
    std::filesystem::path fakt = inst.folder("FAKT");
    ui::headless::Script script;
    std::string m_blz;

    void SetUp() override { g<Folders>().faktpfad = "F:\\FAKT\\"; }
    // One BIC fills all eleven positions and the other only eight, so that the padding of the
    // field shows in the results. The index on blz belongs to the lookup by bank code.
    void directory() {
        testsupport::makeTableByName(fakt / "veqblz.dbf",
                                     {{"BLZ", 'C', 8, 0}, {"BIC", 'C', 11, 0}, {"BANKNAME", 'C', 40, 0}},
                                     {{{"BLZ", xb::Value("37040044")}, {"BIC", xb::Value("COBADEFFXXX")},
                                       {"BANKNAME", xb::Value("Commerzbank")}},
                                      {{"BLZ", xb::Value("50010517")}, {"BIC", xb::Value("INGDDEFF")},
                                       {"BANKNAME", xb::Value("ING-DiBa")}}},
                                     {{"veqblz.ntx", "blz"}});
    }
    // The one line of the message the check shows under `helpId` (after its id line).
    std::string said(const std::string& helpId, const std::function<void()>& check) {
        // The expected message has to be scripted before the check runs. A check that stays silent
        // fails in verify(), so silent cases cannot go through this helper.
        auto& m = script.message(helpId);
        check();
        script.verify();
        return m.lines().at(1);
    }
    // Leaves PERSDAT open and selected on its single record, locked because blzpruf and wiban
    // write into it.
    void customer(const std::string& blz, const std::string& konto) {
        test::makeCatalogueTable(inst.folder("STAMM"), "PERSDAT",
                                 {{{"PERSNR", xb::Value("1")}, {"BLZ", xb::Value(blz)}, {"KONTONR", xb::Value(konto)}}},
                                 false);
        dbf::WorkArea& p = dbf::workspace().select(area::PERSDAT);
        p.open((inst.folder("STAMM") / "persdat.dbf").string(), "PERSDAT");
        p.goTop();
        ASSERT_TRUE(p.lockRecord());
    }
    // Reads whichever work area is current; trimming makes a blank field compare equal to "".
    std::string field(const char* name) { return xb::rtrim(dbf::workspace().current().fieldGet(name).text()); }
};

TEST_F(BankChecks, CheckDigitsOfGermanIbans) {
    struct Case { const char* blz; const char* account; const char* iban; };
    // The check digits are 98 minus the remainder, written with two places: 96 gives 02, 89 gives
    // 09 and 0 gives 98. Short accounts are filled with zeros on the left to ten digits, so 24
    // becomes 0000000024.
    for (const Case& c : {Case{"37040044", "532013000", "DE89370400440532013000"},
                          Case{"37040044", "24", "DE02370400440000000024"},  // remainder 96
                          Case{"37040044", "92", "DE09370400440000000092"},  // remainder 89
                          Case{"37040044", "42", "DE98370400440000000042"}})  // remainder 0
        EXPECT_EQ(germanIban(c.blz, c.account), c.iban) << c.account;
}

TEST_F(BankChecks, TheIbanCheckNamesTheRightIban) {
    EXPECT_EQ(said("H0504", [&] { pruefiban("DE89370400440532013000  ", m_blz); }), "Die IBAN ist korrekt");
    // The bank code handed back is positions 5 to 12 of the IBAN.
    EXPECT_EQ(m_blz, "37040044");
    struct Case { const char* entered; const char* shown; };
    // The IBAN shown is rebuilt from the eight digits after the check digits and the last ten
    // characters entered. With 23 positions the account becomes 5320130000; with 21 it becomes
    // 4053201300, which takes in the last 4 of the bank code again.
    for (const Case& c : {Case{"DE89370400440532013001", "DE62370400440532013001"},   // one digit off
                          Case{"DE88370400440532013000", "DE89370400440532013000"},   // check digits
                          Case{"DE893704004405320130000", "DE84370400445320130000"},  // 23 positions
                          Case{"DE8937040044053201300", "DE55370400444053201300"},    // 21 positions
                          Case{"DE89370400440532O13000", "DE59370400440532O13000"}})  // a letter
        EXPECT_EQ(said("H0504", [&] { pruefiban(c.entered, m_blz); }),
                  std::string("Die IBAN ") + c.shown + " ist nicht korrekt - bitte prüfen")
            << c.entered;
}

TEST_F(BankChecks, ForeignAndEmptyIbansAreNotChecked) {
    // Only a capital DE in the first two positions counts as German, so a leading blank or small
    // letters lead to the foreign message too.
    for (const char* foreign : {"AT611904300234573201", " DE89370400440532013000", "de89370400440532013000"}) {
        auto& m = script.message("H0506");
        // Cleared in each pass so that "AUS" must come from this call and not from the one before.
        m_blz.clear();
        pruefiban(foreign, m_blz);
        script.verify();
        EXPECT_EQ(std::vector<std::string>(m.lines().begin() + 1, m.lines().end()), (std::vector<std::string>{"Ausländische IBAN und BIC ", "können hier nicht geprüft werden"}));
        EXPECT_EQ(m_blz, "AUS");
    }
    // The directory is there now, so the silence of pruefbic comes from "AUS" and not from a
    // missing table.
    directory();
    pruefbic(m_blz, "COBADEFFXXX");  // after a foreign IBAN: nothing
    pruefiban("                      ", m_blz);
    EXPECT_EQ(m_blz, "AUS");
    EXPECT_TRUE(script.record().size() == 3);  // the empty IBAN and the BIC showed nothing
}

TEST_F(BankChecks, TheBicCheckAgainstTheDirectory) {
    pruefbic("", "COBADEFFXXX");  // without a directory: nothing
    EXPECT_TRUE(script.record().empty());
    directory();
    struct Case { const char* blz; const char* bic; const char* said; };
    // The BIC must match in full: the eight-character form of COBADEFFXXX is refused, and INGDDEFF
    // is shown with the three blanks that fill its field. A bank code of seven digits finds
    // nothing, although it begins like a stored one, and an empty one is reported as unknown,
    // unlike "AUS".
    for (const Case& c : {Case{"37040044", "COBADEFFXXX", "Die BIC ist korrekt"},
                          Case{"37040044", "COBADEFF", "Die BIC sollte COBADEFFXXX lauten - bitte prüfen"},
                          Case{"50010517", "INGDDEFFXXX", "Die BIC sollte INGDDEFF    lauten - bitte prüfen"},
                          Case{"3704004", "COBADEFFXXX", "BLZ nicht im Verzeichnis der Bundesbank"},
                          Case{"12345678", "COBADEFFXXX", "BLZ nicht im Verzeichnis der Bundesbank"},
                          Case{"", "COBADEFFXXX", "BLZ nicht im Verzeichnis der Bundesbank"}})
        EXPECT_EQ(said("H0505", [&] { pruefbic(c.blz, c.bic); }), c.said) << c.blz;
    EXPECT_EQ(g<DialogState>().wnr, "H0505");
}

TEST_F(BankChecks, TheRecordsIbanFromBankCodeAndAccount) {
    customer("37040044", "532013000");
    dbf::workspace().select(area::PERSDAT);
    m_blz = "37040044";
    blzpruf(m_blz);  // without a directory: nothing
    EXPECT_EQ(field("IBAN"), "");
    wiban(m_blz);
    EXPECT_EQ(field("IBAN"), "DE89370400440532013000");
    directory();
    blzpruf(m_blz);
    EXPECT_EQ(field("BIC"), "COBADEFFXXX");
    EXPECT_EQ(field("BANKNAME"), "Commerzbank");
    // The lookup in the directory must give the selection back, since field() and later writes go
    // to the current area.
    EXPECT_EQ(dbf::workspace().current().number(), area::PERSDAT);
    m_blz = "99999999";  // unknown: bank fields kept, IBAN from the record's own bank code
    blzpruf(m_blz);
    EXPECT_EQ(field("BIC"), "COBADEFFXXX");
    EXPECT_EQ(field("IBAN"), "DE89370400440532013000");
    // The unknown code is replaced by the record's own, so the caller's variable and the IBAN
    // agree again.
    EXPECT_EQ(m_blz, "37040044");
    EXPECT_TRUE(script.record().empty());
}

}  // namespace
}  // namespace veq
