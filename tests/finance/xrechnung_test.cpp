// The e-invoice's file after a printed invoice: written whole into the folder of its
// path key, or, when the firm or the customer is missing or the folder can't
// take it, a message naming why and no file (an older one stays as it was).
#include "finance/xrechnung.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "common/vatcase.h"
#include "data/netfunkt.h"
#include "frame/adrfiko.h"
#include "print/vatnote.h"
#include "report/output.h"
#include "state/firm.h"
#include "support/command.h"
#include "support/facturx_name.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "support/catalogue_tables.h"
#include "support/cii_validator.h"
#include "support/installation.h"
#include "support/tempdir.h"
#include "tables/printlayouts.h"
#include "ui/headless/script.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Every file of `written` in the batch passes the schema and both rule sets.
void expectEveryFilePasses(testsupport::CiiBatch& batch, const std::vector<std::string>& written) {
    std::string error;
    const auto verdicts = batch.check(error);
    ASSERT_TRUE(error.empty()) << error;
    for (const std::string& name : written) {
        ASSERT_TRUE(verdicts.count(name)) << name;
        EXPECT_EQ(verdicts.at(name), "") << name;
    }
}

class EInvoiceFile : public ::testing::Test {
protected:
    void SetUp() override {
        dbf::workspace().closeAll();
        g<Folders>().stpfad = inst_.driveFolder("STAMM");
        g<PrintOptions>().erechpfad = inst_.driveFolder("PDF");
        g<DialogState>().wnr = "H0001";
        firm("DE123456789", "");
        customer({});
        PrintedInvoice& p = printedInvoice();
        p = {};
        p.number = "10000", p.kdnr = "1";
        p.date = xb::Date::fromYmd(2026, 12, 19);
        p.walk.al_skdat3 = xb::Date::fromYmd(2027, 1, 2);
        p.walk.al_snetto = 275, p.walk.al_sust = 52.25, p.walk.al_sbrutto = 327.25, p.walk.al_mwst = 19;
        PrintLine l;
        l.POS = "1", l.ARTTEXT = "Mantelleitung", l.ME = "m", l.MENGE = 10, l.EPREIS = 27.5, l.GPREIS = 275;
        p.lines = {l};
    }
    void TearDown() override { dbf::workspace().closeAll(); }

    void firm(const char* vatId, const char* taxNumber, const char* registration = "") {
        dbf::workspace().area(area::EFIRMA).close();
        test::makeCatalogueTable(inst_.folder("STAMM"), "EFIRMA",
                                 {{{"FIRMA", "Elektro Muster GmbH"}, {"USTID", vatId}, {"STEUERNR", taxNumber},
                                   {"REGISTER", registration}, {"IBAN", "DE02120300000000202051"},
                                   {"PLZ", "12345"}, {"ORT", "Musterstadt"}, {"GF", "Max Muster"},
                                   {"TELEFON", "0123 456789"}, {"MAIL", "info@elektro-muster.de"}}},
                                 false);
    }
    // Customer 1 in Berlin under the mark "A", his values changed by `changed`.
    void customer(const std::map<std::string, std::string>& changed) {
        dbf::workspace().area(area::PERSDAT).close();
        test::Row record = {{"PERSNR", "1"}, {"ADR1", "Müller & Söhne"},
                                                     {"ADR3", "Bahnhofstraße 5"}, {"PLZ", "10115"},
                                                     {"ORT", "Berlin"}, {"IKZ", "A"},
                                                     {"ADR4", "einkauf@mueller-soehne.de"}};
        for (const auto& [field, value] : changed) record[field] = xb::Value(value);
        test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT", {record}, false);
        dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 0, 0, g<Folders>().stpfad));
    }
    fs::path file() const { return inst_.folder("PDF") / "10000.xml"; }
    std::string content() const {
        std::ifstream in(file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // One run of the e-invoice; the message it showed.
    std::vector<std::string> run() {
        ui::headless::MessageExpectation& m = user_.message("");
        xrechnung();
        EXPECT_TRUE(user_.done());
        return user_.done() ? m.lines() : std::vector<std::string>{};
    }
    static bool names(const std::vector<std::string>& lines, const std::string& what) {
        for (const auto& l : lines)
            if (l.find(what) != std::string::npos) return true;
        return false;
    }

    // A one-page invoice PDF in the PDF folder, an archive PDF or a plain one.
    std::string invoicePdf(bool archival) const {
        report::Document d;
        d.archival = archival;
        d.fonts.push_back({});
        report::Page page;
        report::TextRun t;
        t.x = 20, t.y = 20, t.w = 100, t.h = 6, t.text = "Rechnung 10000";
        page.texts.push_back(t);
        d.pages.push_back(page);
        const std::string path = (inst_.folder("PDF") / "R10000.PDF").string();
        report::writePdf(d, path);
        return path;
    }
    static std::string bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    test::Installation inst_;
    ui::headless::Script user_;
};

TEST_F(EInvoiceFile, IsWrittenIntoTheFolderOfItsPathKey) {
    const auto said = run();
    EXPECT_TRUE(names(said, "geschrieben")) << "where it went";
    const std::string xml = content();
    EXPECT_NE(xml.find("<ram:Name>Müller &amp; Söhne</ram:Name>"), std::string::npos) << xml;
    EXPECT_NE(xml.find("<ram:CountryID>AT</ram:CountryID>"), std::string::npos);
    EXPECT_NE(xml.find("<ram:GrandTotalAmount>327.25</ram:GrandTotalAmount>"), std::string::npos);
    EXPECT_NE(xml.find("<ram:ID schemeID=\"VA\">DE123456789</ram:ID>"), std::string::npos);
}

TEST_F(EInvoiceFile, WhatIsMissingIsNamedAndTheOlderFileStays) {
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* named;
    };
    const Case cases[] = {
        {"no VAT id nor tax number", [&] { firm("", ""); }, "Registereintrag"},
        {"no customer", [&] { printedInvoice().kdnr = "2"; }, "der Kunde"},
        {"a missing folder", [&] { g<PrintOptions>().erechpfad = inst_.driveFolder("PDF") + "FEHLT\\"; },
         "ERECHNUN"},
        {"a country mark no one knows", [&] { customer({{"IKZ", "XYZ"}}); }, "„XYZ“"},
        {"no e-mail of the customer", [&] { customer({{"ADR4", ""}}); }, "Emailadresse oder Leitweg-ID des Kunden"},
        {"a public buyer without his Leitweg-ID", [&] { customer({{"XRECHNUNG", "J"}}); }, "Leitweg-ID des Kunden"},
        // As an earlier version took it: a blank, "/", a Leitweg-ID cut to the field.
        {"a malformed Leitweg-ID", [&] { customer({{"XRECHNUNG", "J"}, {"LEITWEGID", "04011000 12345/12345-06"}}); },
         "Leitweg-ID „04011000 12345/12345-06“ enthält"},
        {"a Leitweg-ID cut to its field", [&] {
             customer({{"XRECHNUNG", "J"}, {"LEITWEGID", "04011000-" + std::string(36, '1') + "-"}});
         }, "Feinadressierung aus 1 bis 30"},
        {"no telephone of the firm", [&] {
             dbf::workspace().area(area::EFIRMA).close();
             test::makeCatalogueTable(inst_.folder("STAMM"), "EFIRMA",
                                      {{{"FIRMA", "Elektro Muster GmbH"}, {"USTID", "DE123456789"},
                                        {"IBAN", "DE02120300000000202051"}, {"PLZ", "12345"}, {"ORT", "Musterstadt"},
                                        {"GF", "Max Muster"}, {"MAIL", "info@elektro-muster.de"}}},
                                      false);
         }, "Telefonnummer der Firma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        {
            std::ofstream(file()) << "older";
        }
        c.make();
        EXPECT_TRUE(names(run(), c.named));
        EXPECT_EQ(content(), "older");
        EXPECT_FALSE(fs::exists(inst_.folder("PDF") / "FEHLT")) << "no folder made";
    }
    SetUp();
    firm("", "12/345/67890");
    std::ofstream(file()) << "older";
    EXPECT_TRUE(names(run(), "Registereintrag")) << "the tax number alone identifies no seller";
    EXPECT_EQ(content(), "older");
    SetUp();
    firm("", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
    run();
    EXPECT_NE(content().find("schemeID=\"FC\">12/345/67890<"), std::string::npos) << "with the register entry";
    EXPECT_NE(content().find("HRB 1234"), std::string::npos);
}

// An installation that added a field STEUERID of its own to the customer master: where
// USTID is blank, the VAT id it holds is the customer's, on paper and in the e-invoice
// (which passes both published rule sets); where USTID holds one, USTID's counts. The
// customer buys goods (no reverse charge), so the invoice is an intra-community supply.
TEST_F(EInvoiceFile, TheVatIdInAnInstallationsSteuerIdIsTheCustomers) {
    struct Case {
        const char* name;
        const char* ustid;
        const char* steuerid;
        const char* taken;
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    for (const Case& c : {Case{"USTID blank", "", "atu 12345678", "ATU12345678"},
                          Case{"both", "ATU99999999", "ATU12345678", "ATU99999999"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        dbf::workspace().area(area::PERSDAT).close();
        dbf::Structure s = *layoutStructure(findTable("PERSDAT")->layout, 40);
        s.push_back({"STEUERID", 'C', 20, 0});
        testsupport::makeTableByName(test::catalogueFile(inst_.folder("STAMM"), "PERSDAT"), s,
                                     {{{"PERSNR", "1"}, {"ADR1", "Huber Bau GmbH"}, {"ADR3", "Ringstraße 1"},
                                       {"PLZ", "1010"}, {"ORT", "Wien"}, {"IKZ", "A"}, {"USTID", c.ustid},
                                       {"STEUERID", c.steuerid}, {"ADR4", "office@huber-bau.at"},
                                       {"REVCHARGE", "N"}}});
        dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 0, 0, g<Folders>().stpfad));
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0;
        p.reverseCharge = "N";
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(inv.buyer.vatId, c.taken);
        EXPECT_EQ(vatCategory(inv), "K");
        EXPECT_EQ(vatNote(false, "1", p.reverseCharge, false).vatIds,
                  std::string("USt-IdNr. des Kunden: ") + c.taken + " · USt-IdNr. der Firma: DE123456789");
        EXPECT_TRUE(ciiMissing(inv).empty());
        batch.add(std::string("steuerid-") + (c.ustid[0] ? "both" : "alone"), ciiXml(inv));
    }
    std::string error;
    const auto verdicts = batch.check(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_EQ(verdicts.size(), 2u);
    for (const auto& [name, verdict] : verdicts) EXPECT_EQ(verdict, "") << name;
}

// A business at home known by its tax number, typed into the VAT id field or held in an
// installation's STEUERID, in any of its usual forms: the invoice with VAT goes out as an
// e-invoice without a buyer VAT id (the tax number is none, nor written as anything).
// Without VAT under § 13b the reverse charge asks his VAT id or his legal registration
// (BR-AE-02): the tax number stands there (BT-47), never as his VAT id. Both published
// rule sets pass every file.
TEST_F(EInvoiceFile, ABusinessAtHomeKnownByItsTaxNumberGetsItsEInvoice) {
    struct Case {
        const char* name;
        const char* ustid;
        const char* steuerid;
        const char* number;  // as the file names it under § 13b
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    for (const Case& c : {Case{"in the VAT id field", "12/345/67890", "", "12/345/67890"},
                          Case{"in STEUERID", "", "12/345/67890", "12/345/67890"},
                          Case{"parted by blanks", "013 815 08153", "", "013 815 08153"},
                          Case{"the federal form", "2893081508152", "", "2893081508152"},
                          Case{"digits alone", "2181508150", "", "2181508150"},
                          Case{"parted by dashes", "12-345-67890", "", "12-345-67890"},
                          Case{"with its label", "", "St.-Nr. 12/345/67890", "12/345/67890"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        dbf::workspace().area(area::PERSDAT).close();
        dbf::Structure s = *layoutStructure(findTable("PERSDAT")->layout, 40);
        s.push_back({"STEUERID", 'C', 20, 0});
        testsupport::makeTableByName(test::catalogueFile(inst_.folder("STAMM"), "PERSDAT"), s,
                                     {{{"PERSNR", "1"}, {"ADR1", "Müller & Söhne"}, {"ADR3", "Bahnhofstraße 5"},
                                       {"PLZ", "10115"}, {"ORT", "Berlin"}, {"USTID", c.ustid},
                                       {"STEUERID", c.steuerid}, {"ADR4", "einkauf@mueller-soehne.de"}}});
        dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 0, 0, g<Folders>().stpfad));
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "J";
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(inv.buyer.vatId, "") << "a tax number is no VAT id";
        EXPECT_EQ(vatCategory(inv), "S");
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_TRUE(missing.empty()) << missing.front();
        const std::string xml = ciiXml(inv);
        ASSERT_NE(xml.find("<ram:BuyerTradeParty>"), std::string::npos) << xml;
        const std::string buyerPart = xml.substr(xml.find("<ram:BuyerTradeParty>"));
        EXPECT_EQ(buyerPart.substr(0, buyerPart.find("</ram:BuyerTradeParty>")).find("SpecifiedTaxRegistration"),
                  std::string::npos);
        EXPECT_EQ(xml.find("67890"), std::string::npos) << "the tax number is written as nothing";
        EXPECT_EQ(vatIdFault(false, "1", "", true), "") << "at home no VAT id is asked";
        written.push_back(std::string("tax-number-") + c.name);
        batch.add(written.back(), xml);
        // § 13b: the tax number is his registration, not his VAT id.
        p.walk.mitust = "N", p.walk.al_sust = 0, p.reverseCharge = "J";
        const CiiInvoice reverse = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(vatCategory(reverse), "AE");
        const std::vector<std::string> reverseMissing = ciiMissing(reverse);
        EXPECT_TRUE(reverseMissing.empty()) << reverseMissing.front();
        const std::string reverseXml = ciiXml(reverse);
        const std::string reverseBuyer = reverseXml.substr(reverseXml.find("<ram:BuyerTradeParty>"));
        const std::string party = reverseBuyer.substr(0, reverseBuyer.find("</ram:BuyerTradeParty>"));
        const std::size_t registration = party.find("<ram:SpecifiedLegalOrganization>");
        ASSERT_NE(registration, std::string::npos) << party;
        EXPECT_EQ(party.find("<ram:ID>" + std::string(c.number) + "</ram:ID>"),
                  party.find("<ram:ID>", registration))
            << party;
        EXPECT_EQ(party.find("SpecifiedTaxRegistration"), std::string::npos) << "no VAT id of the buyer";
        EXPECT_EQ(vatNote(false, "1", "J", true).vatIds, "USt-IdNr. der Firma: DE123456789") << "the paper names none";
        written.push_back(std::string("tax-number-reverse-charge-") + c.name);
        batch.add(written.back(), reverseXml);
        p.walk.mitust = "J", p.walk.al_sust = 52.25, p.reverseCharge.clear();
    }
    expectEveryFilePasses(batch, written);
}

// Where a tax number and a VAT id lacking its country's letters meet: by the number's
// form and the customer's country. A tax number at home is no VAT id; digits alone
// abroad, or nine digits at home (a German VAT id without "DE"), are a VAT id and get
// the refusal for the missing prefix, on paper without VAT and in the e-invoice.
TEST_F(EInvoiceFile, ATaxNumberIsToldFromAVatIdWithoutItsPrefix) {
    struct Case {
        const char* mark;
        const char* typed;
        const char* taxNumber;  // empty: a VAT id
    };
    for (const Case& c : {Case{"D", "12/345/67890", "12/345/67890"}, Case{"", "2181508150", "2181508150"},
                          Case{"D", "18181508155", "18181508155"}, Case{"D", "2893081508152", "2893081508152"},
                          Case{"D", "12-345-67890", "12-345-67890"}, Case{"D", "12 345 678 901", "12 345 678 901"},
                          Case{"D", "123456789012", "123456789012"},
                          Case{"D", "123456789", ""}, Case{"D", "123 456 789", ""}, Case{"D", "DE123456789", ""},
                          Case{"D", "de 123 456 789", ""}, Case{"D", "12/34", ""}, Case{"D", "12345678901234", ""},
                          Case{"B", "0123456789", ""}, Case{"I", "12345678901", ""}, Case{"S", "123456789701", ""},
                          Case{"PL", "123-456-78-90", ""}, Case{"CH", "CHE-123.456.789", ""}}) {
        SCOPED_TRACE(std::string(c.mark) + " " + c.typed);
        SetUp();
        customer({{"IKZ", c.mark}, {"USTID", c.typed}});
        const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        const std::string taxNumber = c.taxNumber;
        EXPECT_EQ(customerTaxNumber(k), taxNumber);
        const std::string vatId = customerVatId(k);
        EXPECT_EQ(vatId.empty(), !taxNumber.empty()) << vatId;
        const bool prefixMissing = taxNumber.empty() && !vatIdPrefixKnown(vatId);
        PrintedInvoice& p = printedInvoice();
        EXPECT_EQ(names(ciiMissing(einvoiceOf(p, partiesOf(p))), "vor der USt-IdNr. des Kunden"), prefixMissing);
        EXPECT_EQ(vatIdFault(false, "1", "", false).find("beginnt nicht mit der Länderkennung") != std::string::npos,
                  prefixMissing);
    }
    // A label before the number, wherever a field holds it whole (an installation's
    // STEUERID, the firm's record): the number without it; another word is no label.
    for (const auto& [typed, number] : {std::pair{"St.-Nr. 12/345/67890", "12/345/67890"},
                                        std::pair{"StNr: 2181508150", "2181508150"},
                                        std::pair{"Steuer-Nr. 12-345-67890", "12-345-67890"},
                                        std::pair{"Steuernummer 013 815 08153", "013 815 08153"},
                                        std::pair{"Nr. 12/345/67890", ""}}) {
        EXPECT_EQ(germanTaxNumberIn(typed, "DE"), number) << typed;
        EXPECT_EQ(germanTaxNumberIn(typed, "AT"), number) << typed << ": a label says it abroad too";
    }
}

// Germany's code before a number: "DE" and nine digits are a VAT id; before digits parted
// by "/" (which no VAT id has) it is a tax number typed as a VAT id, at home and abroad,
// and is no VAT id on paper or in the file; before any other digits a malformed VAT id,
// refused on paper without VAT and by the e-invoice (never sent as the buyer's VAT id).
// Those taken pass both published rule sets.
TEST_F(EInvoiceFile, GermanysCodeBeginsANineDigitVatIdOrATaxNumberTypedAsOne) {
    struct Case {
        const char* mark;
        const char* typed;
        const char* taxNumber;  // empty: no tax number
        const char* vatId;      // as read, empty: none
        bool refused;
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    int n = 0;
    // As the field holds them: 14 characters.
    for (const Case& c : {Case{"D", "DE12/345/67890", "12/345/67890", "", false},
                          Case{"", "de21/815/08150", "21/815/08150", "", false},
                          Case{"A", "DE12/345/67890", "12/345/67890", "", false},
                          Case{"D", "DE123456789", "", "DE123456789", false},
                          Case{"D", "de 123 456 789", "", "DE123456789", false},
                          Case{"A", "DE123456789", "", "DE123456789", false},
                          Case{"D", "DE12345678", "", "DE12345678", true},
                          Case{"D", "DE 2181508150", "", "DE2181508150", true},
                          Case{"D", "DE12-345-67890", "", "DE12-345-67890", true},
                          Case{"A", "DE1234567890", "", "DE1234567890", true},
                          Case{"D", "DE12345678X", "", "DE12345678X", true},
                          Case{"D", "DE 12/34/5678", "", "DE12/34/5678", true}}) {
        SCOPED_TRACE(std::string(c.mark) + " " + c.typed);
        SetUp();
        customer({{"IKZ", c.mark}, {"USTID", c.typed}});
        const dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        EXPECT_EQ(germanTaxNumberIn(c.typed, std::string(c.mark) == "A" ? "AT" : "DE"), c.taxNumber);
        EXPECT_EQ(customerTaxNumber(k), c.taxNumber);
        EXPECT_EQ(customerVatId(k), c.vatId);
        const bool german = std::string(c.vatId).rfind("DE", 0) == 0;
        EXPECT_EQ(germanVatIdFault(c.vatId, "des Kunden").empty(), !c.refused);
        EXPECT_EQ(vatIdFault(false, "1", "", false).find("ist keine: eine deutsche besteht aus DE und 9 Ziffern") !=
                      std::string::npos,
                  c.refused)
            << "on paper without VAT";
        PrintedInvoice& p = printedInvoice();
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(names(ciiMissing(inv), "eine USt-IdNr. des Kunden aus DE und 9 Ziffern"), c.refused);
        if (c.refused) {
            const auto said = run();
            EXPECT_TRUE(names(said, "aus DE und 9 Ziffern statt „" + std::string(c.vatId) + "“")) << ::testing::PrintToString(said);
            EXPECT_FALSE(fs::exists(file())) << "no e-invoice names a malformed VAT id";
            continue;
        }
        const std::string xml = ciiXml(inv);
        const std::string buyer = xml.substr(xml.find("<ram:BuyerTradeParty>"));
        EXPECT_EQ(buyer.substr(0, buyer.find("</ram:BuyerTradeParty>")).find("schemeID=\"VA\">DE") != std::string::npos,
                  german)
            << buyer;
        EXPECT_EQ(xml.find("DE12/345"), std::string::npos) << "no tax number as a VAT id";
        written.push_back("germany-" + std::to_string(++n));
        batch.add(written.back(), xml);
    }
    expectEveryFilePasses(batch, written);
}

// The firm's own ids wherever they leave the firm, each labelled by what it is: the
// letterhead's footer line (every form prints it), the note of an invoice without VAT
// (a reverse charge at home, whose e-invoice names the firm by its VAT id or else its
// tax registration), and the e-invoice's seller: BT-31 for the VAT id, BT-32 for the tax
// number, whichever field it was typed into. Every reverse charge passes both kits.
TEST_F(EInvoiceFile, TheFirmsIdsAreLabelledAsWhatTheyAreWhereverTheyLeaveTheFirm) {
    struct Case {
        const char* name;
        const char* ustid;
        const char* steuernr;
        const char* footer;  // the ids on the letterhead
        const char* note;    // the firm on the note of the reverse charge
        const char* vatId;   // BT-31, empty: none
        const char* taxNumber;  // BT-32, empty: none
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    const Case cases[] = {
        {"a VAT id", "DE123456789", "", "USt-IdNr.: DE123456789", "USt-IdNr. der Firma: DE123456789", "DE123456789", ""},
        {"a VAT id typed loosely", "de 123 456 789", "", "USt-IdNr.: DE123456789", "USt-IdNr. der Firma: DE123456789",
         "DE123456789", ""},
        {"both", "DE123456789", "12/345/67890", "Steuernummer: 12/345/67890 · USt-IdNr.: DE123456789",
         "USt-IdNr. der Firma: DE123456789", "DE123456789", "12/345/67890"},
        {"a tax number in Ust.ID", "12/345/67890", "", "Steuernummer: 12/345/67890",
         "Steuernummer der Firma: 12/345/67890", "", "12/345/67890"},
        {"a tax number with DE in Ust.ID", "DE12/345/67890", "", "Steuernummer: 12/345/67890",
         "Steuernummer der Firma: 12/345/67890", "", "12/345/67890"},
        {"digits alone in Ust.ID", "2181508150", "", "Steuernummer: 2181508150",
         "Steuernummer der Firma: 2181508150", "", "2181508150"},
        {"the tax number in both fields", "12/345/67890", "12/345/67890", "Steuernummer: 12/345/67890",
         "Steuernummer der Firma: 12/345/67890", "", "12/345/67890"},
        {"the tax number alone", "", "12/345/67890", "Steuernummer: 12/345/67890",
         "Steuernummer der Firma: 12/345/67890", "", "12/345/67890"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        const char* registration = "Amtsgericht Musterstadt HRB 1234";
        firm(c.ustid, c.steuernr, registration);
        customer({{"IKZ", "D"}, {"USTID", "DE987654321"}});
        // The letterhead from the same firm data.
        const FirmData data = {{"FIRMA", "Elektro Muster GmbH"}, {"USTID", c.ustid}, {"STEUERNR", c.steuernr},
                               {"GF", "Max Muster"}, {"REGISTER", registration}};
        EXPECT_EQ(firmLetterhead(data).at(7),
                  std::string(c.footer) + " · Geschäftsführer: Max Muster · " + registration);
        // The reverse charge at home: the note on paper and the e-invoice.
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0, p.walk.al_sbrutto = 275, p.reverseCharge = "J";
        EXPECT_EQ(vatNote(false, "1", "J", true).vatIds, std::string("USt-IdNr. des Kunden: DE987654321 · ") + c.note);
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(vatCategory(inv), "AE");
        EXPECT_EQ(inv.seller.vatId, c.vatId);
        EXPECT_EQ(inv.seller.taxNumber, c.taxNumber);
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_TRUE(missing.empty()) << missing.front();
        const std::string xml = ciiXml(inv);
        const std::string seller = xml.substr(xml.find("<ram:SellerTradeParty>"));
        const std::string party = seller.substr(0, seller.find("</ram:SellerTradeParty>"));
        EXPECT_EQ(party.find("schemeID=\"VA\">" + std::string(c.vatId) + "<") != std::string::npos, *c.vatId != 0)
            << party;
        EXPECT_EQ(party.find("schemeID=\"FC\">" + std::string(c.taxNumber) + "<") != std::string::npos,
                  *c.taxNumber != 0)
            << party;
        EXPECT_EQ(party.find("schemeID=\"VA\">12"), std::string::npos) << "no tax number as a VAT id";
        written.push_back(std::string("firm-ids-") + c.name);
        batch.add(written.back(), xml);
    }
    expectEveryFilePasses(batch, written);
}

// A supply to a business in another member state, tax-free or under its reverse charge,
// names the firm by its VAT id: its tax number, known at home only, never stands in
// for the VAT id on the note.
TEST_F(EInvoiceFile, ASupplyAbroadNeverNamesTheFirmByItsTaxNumberAlone) {
    for (const char* choice : {"N", "J"}) {
        SCOPED_TRACE(choice);
        SetUp();
        firm("", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
        customer({{"USTID", "ATU12345678"}});
        const std::string ids = vatNote(false, "1", choice, false).vatIds;
        EXPECT_NE(ids.find("USt-IdNr. des Kunden: ATU12345678"), std::string::npos) << ids;
        EXPECT_EQ(ids.find("Steuernummer der Firma"), std::string::npos) << ids;
    }
}

// Where the firm has a tax number and no VAT id, one rule says for the note on paper and
// the e-invoice alike whether the tax number may stand in: at home only, the reverse
// charge to a buyer in Germany too; a supply abroad (intra-community, a reverse charge
// abroad, an export, Büsingen's too) names the firm by its VAT id, and the e-invoice
// without one is refused, naming it.
TEST_F(EInvoiceFile, TheFirmsTaxNumberStandsInForItsVatIdAtHomeOnly) {
    struct Case {
        const char* name;
        const char* mark;
        const char* postcode;
        const char* vatId;
        const char* choice;
        const char* category;
        bool vatIdRequired;
    };
    for (const Case& c : {Case{"a builder at home", "D", "10115", "DE987654321", "J", "AE", false},
                          Case{"a builder at home without VAT id", "D", "10115", "", "J", "AE", false},
                          Case{"at home, exempt", "D", "10115", "", "N", "E", false},
                          Case{"Vienna, goods", "A", "1010", "ATU12345678", "N", "K", true},
                          Case{"Vienna, work", "A", "1010", "ATU12345678", "J", "AE", true},
                          Case{"Belfast, work", "GB", "BT1 1AA", "XI123456789", "J", "AE", true},
                          Case{"Basel", "CH", "4051", "", "N", "G", true},
                          Case{"Büsingen", "D", "78266", "", "N", "G", true}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        firm("", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
        customer({{"IKZ", c.mark}, {"PLZ", c.postcode}, {"USTID", c.vatId}});
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0, p.reverseCharge = c.choice;
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        const std::string category = c.category;
        ASSERT_EQ(vatCategory(inv), category);
        EXPECT_EQ(firmVatIdRequired(category, inv.buyer.country), c.vatIdRequired);
        const std::string ids = vatNote(false, "1", c.choice, std::string(c.choice) == "J").vatIds;
        const bool namesTheFirm = category == "K" || category == "AE";
        EXPECT_EQ(ids.find("Steuernummer der Firma: 12/345/67890") != std::string::npos,
                  namesTheFirm && !c.vatIdRequired)
            << ids;
        EXPECT_EQ(names(ciiMissing(inv), "die USt-IdNr. der Firma ("), c.vatIdRequired);
    }
}

// The firm's own VAT id by the customer's rule: blanks and lower case go, as on the
// paper's note; a tax number typed into "Ust.ID" is no VAT id but the firm's tax
// registration (BT-32), beside its register entry. Both published rule sets pass.
TEST_F(EInvoiceFile, TheFirmsVatIdFollowsTheCustomersRule) {
    struct Case {
        const char* name;
        const char* ustid;
        const char* steuernr;
        const char* vatId;      // BT-31 as written, empty: none
        const char* taxNumber;  // BT-32 as written, empty: none
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    for (const Case& c : {Case{"blanks and lower case", "de 123 456 789", "", "DE123456789", ""},
                          Case{"a tax number in Ust.ID", "12/345/67890", "", "", "12/345/67890"},
                          Case{"digits alone in Ust.ID", "2181508150", "", "", "2181508150"},
                          Case{"both tax numbers", "12/345/67890", "98/765/43210", "", "98/765/43210"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        firm(c.ustid, c.steuernr, "Amtsgericht Musterstadt HRB 1234");
        customer({{"IKZ", "A"}, {"USTID", "ATU12345678"}, {"PLZ", "1010"}, {"ORT", "Wien"}});
        PrintedInvoice& p = printedInvoice();
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(inv.seller.vatId, c.vatId);
        EXPECT_EQ(inv.seller.taxNumber, c.taxNumber);
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_TRUE(missing.empty()) << missing.front();
        const std::string xml = ciiXml(inv);
        if (*c.vatId) {
            EXPECT_NE(xml.find(std::string("schemeID=\"VA\">") + c.vatId + "<"), std::string::npos) << xml;
            p.walk.mitust = "N", p.walk.al_sust = 0, p.reverseCharge = "N";
            EXPECT_EQ(vatNote(false, "1", "N", false).vatIds,
                      std::string("USt-IdNr. des Kunden: ATU12345678 · USt-IdNr. der Firma: ") + c.vatId);
            p.walk.mitust = "J", p.walk.al_sust = 52.25, p.reverseCharge.clear();
        } else {
            EXPECT_EQ(xml.find("schemeID=\"VA\">12/345"), std::string::npos) << "no tax number as a VAT id";
            EXPECT_NE(xml.find(std::string("schemeID=\"FC\">") + c.taxNumber + "<"), std::string::npos) << xml;
        }
        written.push_back(std::string("firm-") + c.name);
        batch.add(written.back(), xml);
    }
    expectEveryFilePasses(batch, written);
}

// The printout of an invoice without VAT and its e-invoice state one VAT case: the
// printed reason is the XML's exemption reason, and an intra-community supply or a
// reverse charge prints the customer's VAT id beside the firm's; with VAT the printout
// adds nothing. The document's choice is what the header page proposes: the customer's
// reverse-charge switch, blank as his kind and the document's work propose (a business
// in another EU country owes the VAT of work, goods alone to him are an intra-community
// supply; at home only his switch makes him owe it, his VAT id does not). Work for a
// private customer in another EU country is not taxed at home.
// A country mark no one knows prints which, as the e-invoice's refusal names it.
TEST_F(EInvoiceFile, ThePrintoutStatesTheVatCaseOfTheEInvoice) {
    struct Case {
        const char* name;
        const char* mark;
        const char* vatId;
        const char* reverse;
        bool work;
        const char* category;
    };
    for (const Case& c : {Case{"at home", "D", "", "", true, "E"},
                          Case{"at home with a VAT id, work", "D", "DE987654321", "", true, "E"},
                          Case{"at home with a VAT id, goods", "", "DE987654321", "", false, "E"},
                          Case{"Vienna, goods chosen", "AUT", "ATU12345678", "N", true, "K"},
                          Case{"Vienna, goods as proposed", "AUT", "ATU12345678", "", false, "K"},
                          Case{"Vienna, work as proposed", "AUT", "ATU12345678", "", true, "AE"},
                          Case{"Vienna, work chosen", "A", "ATU12345678", "J", false, "AE"},
                          Case{"a builder at home", "D", "DE987654321", "J", true, "AE"},
                          Case{"a builder at home without VAT id", "D", "", "J", true, "AE"},
                          Case{"Basel, work", "CH", "", "J", true, "O"},
                          Case{"Vienna, a private customer, work", "A", "", "", true, "O"},
                          Case{"Paris, a private customer, work", "F", "", "", true, "O"},
                          Case{"Basel, goods", "CH", "", "", false, "G"},
                          Case{"Monaco, work as proposed", "MC", "FR40303265045", "", true, "AE"},
                          Case{"Monaco, goods as proposed", "MC", "FR40303265045", "", false, "K"},
                          Case{"Belfast, goods as proposed", "GB", "XI123456789", "", false, "K"},
                          Case{"Belfast, work as proposed", "GB", "XI123456789", "", true, "O"},
                          Case{"London, goods", "UK", "GB123456789", "", false, "G"},
                          Case{"Athens by GR, goods as proposed", "GR", "EL123456789", "", false, "K"},
                          Case{"Athens by GR, work as proposed", "GR", "EL123456789", "", true, "AE"},
                          Case{"Athens by EL, goods as proposed", "EL", "EL123456789", "", false, "K"},
                          Case{"unknown mark", "XYZ", "", "", true, ""}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        dbf::workspace().area(area::PERSDAT).close();
        test::makeCatalogueTable(inst_.folder("STAMM"), "PERSDAT",
                                 {{{"PERSNR", "1"}, {"ADR1", "Huber Bau GmbH"}, {"PLZ", "1010"}, {"ORT", "Wien"},
                                   {"IKZ", c.mark}, {"USTID", c.vatId}, {"REVCHARGE", c.reverse},
                                   {"ADR4", "office@huber-bau.at"}}},
                                 false);
        dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 0, 0, g<Folders>().stpfad));
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0;
        p.reverseCharge = reverseChargeProposal({}, dbf::workspace().area(area::PERSDAT), c.work);
        p.work = c.work;
        EXPECT_EQ(vatIdFault(false, "1", p.reverseCharge, c.work), "") << "nothing missing";
        const VatNote printed = vatNote(false, "1", p.reverseCharge, c.work);
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(vatNote(true, "1", p.reverseCharge, c.work).reason, "") << "with VAT no exemption";
        if (std::string(c.category).empty()) {
            EXPECT_EQ(printed.reason, "Kein Grund der Steuerfreiheit: Länderkennzeichen \"XYZ\" des Kunden unbekannt");
            EXPECT_TRUE(names(ciiMissing(inv), "Länderkennzeichen des Kunden statt „XYZ“"));
            continue;
        }
        EXPECT_EQ(vatCategory(inv), c.category);
        EXPECT_EQ(printed.reason, exemptionReason(inv));
        EXPECT_FALSE(printed.reason.empty());
        const std::string category = c.category;
        if (category == "K" || category == "AE") {
            const std::string customer = *c.vatId ? "USt-IdNr. des Kunden: " + std::string(c.vatId) + " · " : "";
            EXPECT_EQ(printed.vatIds, customer + "USt-IdNr. der Firma: DE123456789");
        } else {
            EXPECT_EQ(printed.vatIds, "");
        }
    }
}

// Büsingen and Heligoland belong to Germany and lie outside its VAT territory (§ 1 Abs. 2
// UStG), known by their post codes: an invoice of work there charges no German VAT, and the
// note on paper, the e-invoice's category (O, work abroad) and its reason say why, whatever the
// reverse-charge switch; both published rule sets pass the file. The town beside
// Büsingen is at home.
// A customer's country mark no one knows is no country at home: no German VAT is
// proposed for him; a customer without a mark is one at home.
TEST_F(EInvoiceFile, AnUnknownCountryMarkIsNeverTakenForHome) {
    for (const auto& [mark, none] : {std::pair<const char*, bool>{"XYZ", true}, {"RE", true}, {"", false}, {"D", false}}) {
        SCOPED_TRACE(mark);
        SetUp();
        customer({{"IKZ", mark}, {"PLZ", "97400"}, {"USTID", ""}});
        for (const bool work : {true, false}) EXPECT_EQ(noGermanVat(dbf::workspace().area(area::PERSDAT), work), none);
    }
}

TEST_F(EInvoiceFile, BuesingenAndHeligolandLieOutsideTheGermanVatTerritory) {
    struct Case {
        const char* name;
        const char* postcode;
        const char* reverse;
        const char* place;  // empty: at home
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    for (const Case& c : {Case{"Büsingen", "78266", "", "Büsingen am Hochrhein"},
                          Case{"Büsingen, § 13b on his record", "78266", "J", "Büsingen am Hochrhein"},
                          Case{"Büsingen as written from abroad", "D-78266", "", "Büsingen am Hochrhein"},
                          Case{"Heligoland", "27498", "", "Helgoland"},
                          Case{"Heligoland under DE", "DE 27498", "", "Helgoland"}, Case{"Gailingen", "78262", "", ""},
                          Case{"Gailingen as written from abroad", "D-78262", "", ""}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        firm("DE123456789", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
        customer({{"IKZ", "D"}, {"PLZ", c.postcode}, {"ORT", c.name}, {"REVCHARGE", c.reverse}});
        const std::string place = c.place;
        EXPECT_EQ(noGermanVat(dbf::workspace().area(area::PERSDAT), true), !place.empty());
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0;
        p.reverseCharge = reverseChargeProposal({}, dbf::workspace().area(area::PERSDAT), true);
        p.work = true;
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        const VatNote note = vatNote(false, "1", p.reverseCharge, true);
        EXPECT_EQ(note.reason, exemptionReason(inv)) << "paper and file state one case";
        EXPECT_EQ(vatIdFault(false, "1", p.reverseCharge, true), "");
        if (place.empty()) {
            EXPECT_EQ(vatCategory(inv), "E");
            continue;
        }
        EXPECT_EQ(vatCategory(inv), "O") << "work there is work abroad";
        EXPECT_EQ(note.reason, "Nicht im Inland steuerbar: " + place + " ist Ausland (§ 1 Abs. 2 UStG)");
        EXPECT_EQ(note.vatIds, "");
        const std::vector<std::string> missing = ciiMissing(inv);
        EXPECT_TRUE(missing.empty()) << (missing.empty() ? "" : missing.front());
        written.push_back(std::string("outside-the-territory-") + c.postcode + c.reverse);
        batch.add(written.back(), ciiXml(inv));
    }
    expectEveryFilePasses(batch, written);
}

// The width of the printout's note line (USTHINWEIS of the print header's work table).
std::size_t noteLineWidth() {
    for (const dbf::FieldDef& f : psdruckstruct())
        if (f.name == "USTHINWEIS") return static_cast<std::size_t>(f.len);
    ADD_FAILURE() << "no note line";
    return 0;
}

// Every country and territory of ISO 3166-1, by its two-letter and its three-letter code,
// is one the masters know: it has its name on an address and its VAT case, no note of
// an unknown mark. A country outside the EU exports goods (G) and takes work abroad (O),
// a member's private customer gets work there (O) and goods with German VAT; every note
// fits the printout's note line.
TEST(CountryTable, EveryCountryOfIso3166HasItsVatCase) {
    std::ifstream in(std::string(VEQ_FIXTURES) + "/iso3166-1.txt");
    std::size_t countries = 0;
    for (std::string alpha2, alpha3; in >> alpha2 >> alpha3; ++countries) {
        SCOPED_TRACE(alpha2);
        for (const std::string& mark : {alpha2, alpha3}) {
            ASSERT_TRUE(isoCountry(mark).has_value()) << mark;
            EXPECT_EQ(*isoCountry(mark), alpha2) << mark;
        }
        if (alpha2 == "DE") continue;
        EXPECT_FALSE(addressCountryLine(alpha3).empty());
        for (const bool work : {true, false}) {
            const std::string category = vatCategory(0, alpha2, "", "", false, work);
            const bool member = inEu(alpha2) || alpha2 == "MC";
            EXPECT_EQ(category, work ? "O" : member ? "E" : "G") << work;
            EXPECT_EQ(germanVatDue(alpha2, "", "", work), member && !work) << work;
            const std::string reason = exemptionReason(category, alpha2, "");
            EXPECT_FALSE(reason.empty());
            EXPECT_LE(reason.size(), noteLineWidth());
        }
    }
    EXPECT_EQ(countries, 249u) << "the fixture lists ISO 3166-1 whole";
}

// The place of supply for every country and territory where a document is not taxed at
// home: outside the EU's VAT territory (its members' excluded territories by their post
// codes, Jersey, Guernsey and Gibraltar by their marks), a business with his VAT id in
// another EU country, and work for a private customer there (the land worked on lies
// there); each for a document that bills work and for one of goods alone.
// No German VAT is proposed, the note on paper and the e-invoice's category and reason
// state one case: goods outside the EU's VAT territory are an export (G), work there is
// not taxed at home (O: its file names no VAT id of either party, BR-O-02); work for a
// business in the Canaries is no EU reverse charge. Both published rule sets pass every
// file. Where the supply is taxed at home German VAT stays proposed: goods alone to a
// private customer in another EU country too (a distance sale).
TEST_F(EInvoiceFile, ThePlaceOfSupplyDecidesTheVatOfEveryCountryAndTerritory) {
    struct Billed {
        const char* category;  // empty: German VAT due
        const char* reason;    // a part of the reason on paper and in the file
    };
    struct Case {
        const char* name;
        const char* mark;
        const char* postcode;
        const char* vatId;
        Billed work, goods;
    };
    const char* const kExport = "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG)";
    const char* const kAbroad = "Nicht im Inland steuerbare Leistung, Leistungsort im Ausland";
    const Billed exported = {"G", kExport}, notTaxedAtHome = {"O", kAbroad}, taxedAtHome = {"", ""};
    auto outside = [](const char* category, const char* place) { return Billed{category, place}; };
    const Case cases[] = {
        {"Basel", "CH", "4051", "", notTaxedAtHome, exported},
        {"Basel, a business", "CH", "4051", "CHE123456789", notTaxedAtHome, exported},
        {"Vaduz", "FL", "9490", "", notTaxedAtHome, exported},
        {"Andorra la Vella", "AND", "AD500", "", notTaxedAtHome, exported},
        {"San Marino", "RSM", "47890", "", notTaxedAtHome, exported},
        {"London, a business", "UK", "EC1A 1BB", "GB123456789", notTaxedAtHome, exported},
        {"Livigno", "I", "23041", "", outside("O", "Nicht im Inland steuerbare Leistung, Leistungsort Livigno"),
         outside("G", "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG): Livigno")},
        {"Livigno, a business", "I", "I-23041", "IT12345678901", outside("O", "Livigno"), outside("G", "Livigno")},
        {"Campione d'Italia", "I", "22061", "", outside("O", "Campione d'Italia"), outside("G", "Campione d'Italia")},
        {"Las Palmas, a business", "E", "35001", "ESB12345678", outside("O", "Kanarische Inseln"),
         outside("G", "Kanarische Inseln")},
        {"Santa Cruz de Tenerife", "E", "E-38001", "", outside("O", "Kanarische Inseln"),
         outside("G", "Kanarische Inseln")},
        {"Ceuta", "E", "51001", "", outside("O", "Ceuta"), outside("G", "Ceuta")},
        {"Melilla, a business", "E", "52001", "ESB12345678", outside("O", "Melilla"), outside("G", "Melilla")},
        {"Mariehamn", "FIN", "22100", "", outside("O", "Åland"), outside("G", "Åland")},
        {"Mariehamn under Åland's code", "AX", "AX-22100", "", notTaxedAtHome, exported},
        {"Mount Athos", "GR", "630 86", "", outside("O", "Berg Athos"), outside("G", "Berg Athos")},
        {"Fort-de-France", "F", "97200", "", outside("O", "französisches Überseegebiet"),
         outside("G", "französisches Überseegebiet")},
        {"Pointe-a-Pitre", "F", "97110", "", outside("O", "französisches Überseegebiet"),
         outside("G", "französisches Überseegebiet")},
        {"Cayenne", "F", "97300", "", outside("O", "französisches Überseegebiet"),
         outside("G", "französisches Überseegebiet")},
        {"Saint-Denis de la Reunion", "F", "97400", "", outside("O", "französisches Überseegebiet"),
         outside("G", "französisches Überseegebiet")},
        {"Mamoudzou", "F", "97600", "", outside("O", "französisches Überseegebiet"),
         outside("G", "französisches Überseegebiet")},
        {"Jersey", "GBJ", "JE2 3AB", "", notTaxedAtHome, exported},
        {"Guernsey", "GBG", "GY1 1AA", "", notTaxedAtHome, exported},
        {"Gibraltar", "GBZ", "GX11 1AA", "", notTaxedAtHome, exported},
        {"Büsingen", "D", "78266", "", outside("O", "Nicht im Inland steuerbar: Büsingen am Hochrhein ist Ausland"),
         outside("G", "Büsingen am Hochrhein ist Ausland")},
        {"Heligoland", "D", "27498", "", outside("O", "Nicht im Inland steuerbar: Helgoland ist Ausland"),
         outside("G", "Helgoland ist Ausland")},
        {"Vienna, a business under a German VAT id", "A", "1010", "DE811222333", notTaxedAtHome, taxedAtHome},
        {"Vienna, a business under a malformed VAT id", "A", "1010", "AT-U1", notTaxedAtHome, taxedAtHome},
        {"Vienna, a business under a Swiss VAT id", "A", "1010", "CHE123456789", notTaxedAtHome, taxedAtHome},
        {"Paris, a business under an Austrian VAT id", "F", "75001", "ATU12345678",
         outside("AE", "Steuerschuldnerschaft"), outside("K", "innergemeinschaftliche Lieferung")},
        {"Moscow", "RUS", "101000", "", notTaxedAtHome, exported},
        {"Beijing", "CN", "100000", "", notTaxedAtHome, exported},
        {"Tokyo", "J", "100-0001", "", notTaxedAtHome, exported},
        {"Sydney", "AUS", "2000", "", notTaxedAtHome, exported},
        {"Sao Paulo", "BR", "01000-000", "", notTaxedAtHome, exported},
        {"Tel Aviv", "IL", "6100000", "", notTaxedAtHome, exported},
        {"Mumbai", "IND", "400001", "", notTaxedAtHome, exported},
        {"Johannesburg", "ZA", "2000", "", notTaxedAtHome, exported},
        {"Vienna, a business", "A", "1010", "ATU12345678", outside("AE", "Steuerschuldnerschaft"),
         outside("K", "innergemeinschaftliche Lieferung")},
        {"Madrid, a business", "E", "28001", "ESB12345678", outside("AE", "Steuerschuldnerschaft"),
         outside("K", "innergemeinschaftliche Lieferung")},
        {"Vienna, a private customer", "A", "1010", "", notTaxedAtHome, taxedAtHome},
        {"Madrid, a private customer", "E", "28001", "", notTaxedAtHome, taxedAtHome},
        {"Paris, a private customer", "F", "75001", "", notTaxedAtHome, taxedAtHome},
        {"Monaco, a private customer", "MC", "98000", "", notTaxedAtHome, taxedAtHome},
        {"Berlin", "D", "10115", "", taxedAtHome, taxedAtHome},
        {"Gailingen beside Büsingen", "D", "78262", "", taxedAtHome, taxedAtHome},
    };
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> written;
    for (const Case& c : cases)
        for (const bool work : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (work ? ", work" : ", goods"));
            const Billed& billed = work ? c.work : c.goods;
            SetUp();
            firm("DE123456789", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
            customer({{"IKZ", c.mark}, {"PLZ", c.postcode}, {"ORT", c.name}, {"USTID", c.vatId}});
            const std::string category = billed.category;
            dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
            EXPECT_EQ(noGermanVat(persdat, work), !category.empty()) << "no German VAT proposed where none is due";
            if (category.empty()) continue;
            PrintedInvoice& p = printedInvoice();
            p.walk.mitust = "N", p.walk.al_sust = 0;
            p.reverseCharge = reverseChargeProposal({}, persdat, work);
            p.work = work;
            const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
            const VatNote note = vatNote(false, "1", p.reverseCharge, work);
            EXPECT_EQ(vatCategory(inv), category);
            EXPECT_EQ(note.reason, exemptionReason(inv)) << "paper and file state one case";
            EXPECT_NE(note.reason.find(billed.reason), std::string::npos) << note.reason;
            EXPECT_LE(note.reason.size(), noteLineWidth()) << "the printout's note line holds it whole";
            EXPECT_EQ(vatIdFault(false, "1", p.reverseCharge, work), "");
            const std::vector<std::string> missing = ciiMissing(inv);
            EXPECT_TRUE(missing.empty()) << missing.front();
            const std::string xml = ciiXml(inv);
            if (category == "O") {
                EXPECT_EQ(note.vatIds, "") << "no VAT id states the case";
                EXPECT_EQ(xml.find("schemeID=\"VA\""), std::string::npos) << "no VAT id in the file";
                EXPECT_NE(xml.find("schemeID=\"FC\">12/345/67890<"), std::string::npos) << "the firm's tax number";
            }
            std::string name = std::string("place-of-supply-") + c.name + (work ? "-work" : "-goods");
            for (char& ch : name)
                if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '-';
            written.push_back(name);
            batch.add(name, xml);
        }
    expectEveryFilePasses(batch, written);
}

// Places the table above leaves out, each by its country mark and post code. Northern
// Ireland follows the EU's rules for goods alone: goods to a private customer there
// (mark "GB" or "XI", a post code of "BT") are a distance sale taxed at home, never an
// export; its services follow the United Kingdom's, so work for a business there is not
// taxed at home (O) and is no reverse charge under § 13b UStG. The French overseas
// collectivities of the Pacific (988 New Caledonia, 987 French Polynesia, 986 Wallis and
// Futuna) and Greenland and the Faroe Islands under Denmark's mark lie outside the EU:
// goods there are an export, work is not taxed at home.
TEST_F(EInvoiceFile, ThePlaceOfSupplyOfNorthernIrelandAndTheTerritoriesOutsideTheEu) {
    struct Case {
        const char* name;
        const char* mark;
        const char* postcode;
        const char* vatId;
        bool work;
        const char* category;  // empty: German VAT due
    };
    for (const Case& c : {Case{"Belfast by GB, a private customer, goods", "GB", "BT1 1AA", "", false, ""},
                          Case{"Belfast by XI, a private customer, goods", "XI", "BT1 1AA", "", false, ""},
                          Case{"Belfast, a business, work", "GB", "BT1 1AA", "XI123456789", true, "O"},
                          Case{"Belfast by XI, a business, work", "XI", "BT1 1AA", "XI123456789", true, "O"},
                          Case{"Noumea, goods", "F", "98800", "", false, "G"},
                          Case{"Papeete, goods", "F", "98714", "", false, "G"},
                          Case{"Noumea, a business, goods", "F", "98800", "FR40303265045", false, "G"},
                          Case{"Nuuk under Denmark, goods", "DK", "3900", "", false, "G"},
                          Case{"Nuuk under Denmark, a business, work", "DK", "3900", "DK12345678", true, "O"},
                          Case{"Torshavn under Denmark, goods", "DK", "FO-100", "", false, "G"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        firm("DE123456789", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
        customer({{"IKZ", c.mark}, {"PLZ", c.postcode}, {"ORT", c.name}, {"USTID", c.vatId}});
        const std::string category = c.category;
        dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
        EXPECT_EQ(noGermanVat(persdat, c.work), !category.empty()) << "German VAT proposed where it is due";
        if (category.empty()) continue;
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0;
        p.reverseCharge = reverseChargeProposal({}, persdat, c.work);
        p.work = c.work;
        EXPECT_EQ(p.reverseCharge, "N") << "no reverse charge under § 13b abroad";
        const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
        EXPECT_EQ(vatCategory(inv), category);
        EXPECT_EQ(vatNote(false, "1", p.reverseCharge, c.work).reason, exemptionReason(inv));
        EXPECT_EQ(exemptionReason(inv).find("13b"), std::string::npos) << exemptionReason(inv);
    }
}

// A VAT id that is no id of another member state makes no intra-community supply and no
// reverse charge: Greece's ids begin with "EL", never with its country code "GR"; an id
// of a member's code with a single digit after it is no id of that member. Goods to
// such a business are taxed at home; work for it is work on land abroad (O), never a
// reverse charge (AE).
TEST_F(EInvoiceFile, AVatIdNoMemberStateIssuedMakesNoTaxFreeSupply) {
    struct Case {
        const char* name;
        const char* mark;
        const char* postcode;
        const char* vatId;
    };
    for (const Case& c : {Case{"Athens, a business under GR", "GR", "10431", "GR123456789"},
                          Case{"Vienna, a business under ATU1", "A", "1010", "ATU1"},
                          Case{"Paris, a business under FR12", "F", "75001", "FR12"}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        firm("DE123456789", "12/345/67890", "Amtsgericht Musterstadt HRB 1234");
        customer({{"IKZ", c.mark}, {"PLZ", c.postcode}, {"ORT", c.name}, {"USTID", c.vatId}});
        dbf::WorkArea& persdat = dbf::workspace().area(area::PERSDAT);
        EXPECT_FALSE(noGermanVat(persdat, false)) << "goods: German VAT is due";
        EXPECT_NE(vatIdFault(false, "1", "", false), "") << "an invoice of goods without VAT is refused";
        EXPECT_NE(vatIdAbroadNote(persdat, false), "") << "the header page names the id";
        PrintedInvoice& p = printedInvoice();
        p.walk.mitust = "N", p.walk.al_sust = 0;
        p.reverseCharge = reverseChargeProposal({}, persdat, true);
        p.work = true;
        EXPECT_EQ(p.reverseCharge, "N") << "no reverse charge under an id no member issued";
        EXPECT_EQ(vatCategory(einvoiceOf(p, partiesOf(p))), "O");
    }
}

// Work not taxed at home names no VAT id in its e-invoice: the firm is known there by its
// register entry (BR-CO-26), and without one the file is refused, naming the field.
TEST_F(EInvoiceFile, WorkNotTaxedAtHomeNamesTheFirmByItsRegisterEntry) {
    firm("DE123456789", "12/345/67890");
    customer({{"IKZ", "CH"}, {"PLZ", "4051"}, {"ORT", "Basel"}, {"USTID", "CHE123456789"}});
    PrintedInvoice& p = printedInvoice();
    p.walk.mitust = "N", p.walk.al_sust = 0;
    p.work = true;
    const CiiInvoice inv = einvoiceOf(p, partiesOf(p));
    ASSERT_EQ(vatCategory(inv), "O");
    EXPECT_TRUE(names(ciiMissing(inv), "der Registereintrag der Firma")) << "the tax number names no one";
    p.work = false;
    EXPECT_TRUE(ciiMissing(einvoiceOf(p, partiesOf(p))).empty()) << "goods exported name the firm's VAT id";
}

// An invoice of goods without VAT to a customer in another EU country is a reverse charge
// or an intra-community supply, and both ask his VAT id: without it the print is refused,
// naming the field, whichever the choice. Work for him is not taxed at home and asks
// none, unless the document puts it under § 13b. At home (a builder under § 13b) and
// outside the EU none is asked, nor with VAT charged.
TEST_F(EInvoiceFile, AnInvoiceWithoutVatAbroadInTheEuAsksTheCustomersVatId) {
    struct Case {
        const char* name;
        const char* mark;
        const char* vatId;
        bool charged;
        bool refused;
        bool work = false;        // the document bills work, not goods alone
        const char* choice = "";  // the document's reverse-charge choice
    };
    for (const Case& c : {Case{"Vienna without", "A", "", false, true}, Case{"Paris without", "F", "", false, true},
                          Case{"Monaco without", "MC", "", false, true},
                          Case{"Athens without", "GR", "", false, true},
                          Case{"Vienna with", "AUT", "ATU12345678", false, false},
                          Case{"Vienna with VAT charged", "A", "", true, false},
                          Case{"a builder at home", "D", "", false, false}, Case{"Basel", "CH", "", false, false},
                          Case{"London without", "GB", "", false, false},
                          Case{"Vienna without, work", "A", "", false, false, true},
                          Case{"Paris without, work", "F", "", false, false, true},
                          Case{"Vienna without, work under § 13b", "A", "", false, true, true, "J"},
                          Case{"Vienna without, goods under § 13b", "A", "", false, true, false, "J"}}) {
        SCOPED_TRACE(c.name);
        customer({{"IKZ", c.mark}, {"USTID", c.vatId}});
        const std::string fault = vatIdFault(c.charged, "1", c.choice, c.work);
        EXPECT_EQ(!fault.empty(), c.refused) << fault;
        if (c.refused) {
            EXPECT_NE(fault.find("„USt-IdNr.“ der Kundenstammdaten"), std::string::npos) << fault;
        }
    }
}

// The VAT id an invoice without VAT states begins with the code of the country that
// issued it (ISO 3166-1, Greece's EL, Northern Ireland's XI): another prefix is refused
// before the print, naming the field, and "UK" says to type GB. The e-invoice refuses
// what the print lets through with VAT.
TEST_F(EInvoiceFile, AVatIdBeginsWithItsCountrysCode) {
    struct Case {
        const char* mark;
        const char* vatId;
        const char* refusal;  // empty: taken
    };
    for (const Case& c : {Case{"UK", "UK123456789", "für das Vereinigte Königreich GB eingeben"},
                          Case{"GB", "GB123456789", ""}, Case{"GB", "XI123456789", ""},
                          Case{"GR", "EL123456789", ""},
                          Case{"GR", "GR123456789", "beginnt nicht mit der Länderkennung ihres Landes"},
                          Case{"MC", "FR40303265045", ""}, Case{"A", "ATU12345678", ""},
                          Case{"A", "EU372000041", "beginnt nicht mit der Länderkennung ihres Landes"},
                          Case{"CH", "CHE123456789", ""},
                          Case{"CH", "123456789", "beginnt nicht mit der Länderkennung ihres Landes"}}) {
        SCOPED_TRACE(c.vatId);
        customer({{"IKZ", c.mark}, {"USTID", c.vatId}});
        EXPECT_EQ(vatIdFault(true, "1", "", false), "") << "with VAT the paper states no VAT id";
        const std::string fault = vatIdFault(false, "1", "", false);
        const std::string refusal = c.refusal;
        EXPECT_EQ(fault.empty(), refusal.empty()) << fault;
        PrintedInvoice& p = printedInvoice();
        EXPECT_EQ(names(ciiMissing(einvoiceOf(p, partiesOf(p))), "vor der USt-IdNr. des Kunden"), !refusal.empty())
            << "the e-invoice with VAT as the print without";
        if (refusal.empty()) continue;
        EXPECT_NE(fault.find(refusal), std::string::npos) << fault;
        EXPECT_NE(fault.find("„" + std::string(c.vatId) + "“"), std::string::npos) << fault;
        EXPECT_NE(fault.find("(Feld „USt-IdNr.“ der Kundenstammdaten)"), std::string::npos) << fault;
    }
}

// "E-Rechnung im PDF": the invoice's archive PDF takes the XML file as written; a PDF
// that can't (a plain one), none at all or the switch off leave the PDF as it was, and
// the message says what happened.
TEST_F(EInvoiceFile, TheInvoicePdfCarriesItWhenTheSwitchSaysSo) {
    struct Case {
        const char* name;
        bool facturx, pdf, archival;
        const char* said;
        bool embedded;
    };
    for (const Case& c : {Case{"archive PDF", true, true, true, "eingebettet (Factur-X)", true},
                          Case{"plain PDF", true, true, false, "kann nicht in das PDF eingebettet werden", false},
                          Case{"printed on paper", true, false, false, "nicht als PDF ausgegeben", false},
                          Case{"switch off", false, true, true, "geschrieben", false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        g<FirmSettings>().isfacturx = c.facturx;
        const std::string pdf = invoicePdf(c.archival);
        const std::string before = bytes(pdf);
        printedInvoice().pdf = c.pdf ? g<PrintOptions>().erechpfad + "R10000.PDF" : "";
        EXPECT_TRUE(names(run(), c.said));
        const std::string attached = testsupport::commandOutput(
            "qpdf --show-attachment=" + testsupport::facturXAttachmentName(kFacturXLevel) + " '" + pdf + "' 2>/dev/null");
        // What the mail offer after it reads: the file written, and whether the PDF carries it.
        EXPECT_FALSE(printedInvoice().einvoice.empty());
        EXPECT_EQ(printedInvoice().einvoiceInPdf, c.embedded);
        if (c.embedded) {
            EXPECT_EQ(attached, content()) << "the XML file as it was written";
        } else {
            EXPECT_EQ(bytes(pdf), before) << "the PDF as it was";
        }
    }
    g<FirmSettings>().isfacturx = false;
}

}  // namespace
}  // namespace veq
