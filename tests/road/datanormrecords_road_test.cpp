// The DATANORM records on the road from a new installation: a supplier's product-group,
// discount-group, article and price files of version 4 read in turn through
// "~Datanorm einlesen", the article then proposed by the article entry with its price,
// its net price by its discount group and its long text; a version 5 file the same; an
// offer with a line of the imported article printed and read back; a cable priced per
// 100 m sold over the counter, its receipt, turnover and posting read back; and the same
// cable of another supplier saved unchanged in the article entry, then invoiced.
#include <fstream>
#include <map>
#include <string>

#include "os/path.h"
#include "road/immediate_invoice.h"
#include "road/road.h"
#include "state/folders.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

class DatanormRecordsRoad : public road::ImmediateInvoiceRoad {
protected:
    static std::string put(const std::string& name, const std::string& bytes) {
        std::ofstream(os::native(g<Folders>().datanormpfad) + name, std::ios::binary) << bytes;
        return name;
    }
    static std::string header4() {
        std::string l = "V 010224EI Elektro Testdaten";
        l.resize(123, ' ');
        return l + "04EUR\r\n";
    }
    // One pass of the file with the options typed, from the warning to the summary; a
// group file asks whether its new groups are taken.
    void readFile(const std::string& name, const std::map<std::string, std::string>& options, bool groupsAsked = false) {
        user.message("H4000");
        user.dialog("H4001").type("cFileName", name).press("OK");
        user.dialog("H4003").press("OK");
        auto& chosen = user.dialog("H4005").type("lkz", "EI");
        for (const auto& [field, value] : options) chosen.type(field, value);
        chosen.press("OK");
        if (groupsAsked) user.dialog("H4200").type("wgall", "J").key(ui::key::Enter);  // "Auch neue Warengruppen J/N"
        user.window();
        user.dialog("H4009").type("antwort", "N").press("OK");
        choose({"~Übernahme", "~Datanorm einlesen"});
    }
    void findArticle(const std::string& number, std::map<std::string, std::string>& shown) {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", number).press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes")
            .check([&shown](ui::Dialog& d) {
                for (const char* f : {"ARTTEXT1", "LPREIS"})
                    if (const auto* item = ui::headless::findItem(d, f)) shown[f] = xb::alltrim(item->buffer);
            })
            .press("Abbruch");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    // A customer, job 10000 with a line of 2 of the article, and its offer printed.
    void offerWith(const std::string& number) {
        customerMeier();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "2").type("artschdf", number).key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("Bearbeitung des gewünschten Auftrags").key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
    }
    std::map<std::string, std::string> article(const std::string& number) const {
        for (const auto& r : rows("ARTIKEL"))
            if (r.at("ARTSCH") == number) return r;
        ADD_FAILURE() << "no article " << number;
        return {};
    }
};

TEST_F(DatanormRecordsRoad, TheSuppliersFilesIntoArticlesPricesAndAnOffer) {
    std::map<std::string, std::string> shown4, shown5;
    drive([&] {
        readFile(put("EI.WRG", header4() + "S;;WG1;Schalter und Dosen;;;\r\n"), {}, true);
        readFile(put("EI.RAB", header4() + "R;;RG1;1;3000;Schaltermaterial;\r\n"), {{"kgsatzdf", "1.25"}});
        readFile(put("DATANORM.001", header4() + "A;N;4711;00;Wechselschalter;reinweiss;1;0;St;1250;RG1;WG1;LT4711;\r\n" +
                                         "B;N;4711;WECHSEL;;K12;;;;;;;;;;;\r\n" +
                                         "T;N;LT4711;;1;;Wechselschalter UP;2;;250 V, 10 A;\r\n" +
                                         "D;N;4711;1;D;;80 x 80 mm;;;;;\r\n"),
                 {{"dt", "J"}});
        readFile(put("DATPREIS.001", header4() + "P;A;4711;1;1500;0;RG1;;;;;;;;;;;;;;;;;;;;;;;\r\n"), {});
        findArticle("4711", shown4);
        readFile(put("DATANORM.002", "V;050;A;20240301;EUR;Artikelstamm;(c) EI;EI;Elektro EI;;;Postfach;12345;Ort;DE\n"
                                     "A;N;4712;Steckdose;;St;1;1;990;RG1;WG1;;;;;;;;;;;;;LT4712\n"
                                     "T;N;LT4712;1;1;Schutzkontakt-Steckdose\n"
                                     "E;;Ende\n"),
                 {{"dt", "J"}});
        findArticle("4712", shown5);
        offerWith("4711");
    });
    ASSERT_TRUE(user.done());
    // The list price of the price file, the net price by the group's 30 percent.
    EXPECT_EQ(shown4, (std::map<std::string, std::string>{{"ARTTEXT1", "Wechselschalter"}, {"LPREIS", "15,00"}}));
    const auto a4 = article("4711");
    EXPECT_EQ(a4.at("NPREIS"), "10.50");
    EXPECT_EQ(a4.at("RG"), "EIRG1");
    EXPECT_EQ(a4.at("WG"), "WG1");
    EXPECT_EQ(a4.at("LTNR"), "LT4711");
    EXPECT_EQ(shown5, (std::map<std::string, std::string>{{"ARTTEXT1", "Steckdose"}, {"LPREIS", "9,90"}}));
    EXPECT_EQ(article("4712").at("NPREIS"), "6.93");
    std::vector<std::string> texts;
    for (const auto& r : rows("LANGTEXT")) texts.push_back(r.at("LTNR") + " " + r.at("ZNR") + " " + r.at("LTEXT"));
    EXPECT_EQ(texts, (std::vector<std::string>{"LT4711 01 Wechselschalter UP", "LT4711 02 250 V, 10 A",
                                               "LT4712 01 Schutzkontakt-Steckdose"}));
    ASSERT_EQ(rows("ARTIKELB").size(), 1u);
    EXPECT_EQ(rows("ARTIKELB")[0].at("MATCH"), "WECHSEL");
    ASSERT_EQ(rows("DIMTEXT").size(), 1u);
    EXPECT_EQ(rows("DIMTEXT")[0].at("ARTTEXT1"), "80 x 80 mm");
    // The offer carries the article's texts and its sales price: the net price 10.50 by
    // the calculation factor 1.25 the discount file set.
    expectIn(pdf("A10000"), {"Wechselschalter", "reinweiss", "2,00 St", "13,13", "26,26"});
    for (const auto& r : rows("KG"))
        if (r.at("KG") == "EIRG1") { EXPECT_EQ(r.at("KGSATZ"), "1.2500"); }
}

// A cable the wholesaler prices at 85,00 per 100 m, its discount group 30 % under the
// factor 1,25 (74,375 per 100 m sold): 33 m sold over the counter bill 24,54, not 33 times
// the cent of one metre (0,74: 24,42), on the receipt, in its turnover row and in the
// month's posting.
TEST_F(DatanormRecordsRoad, ACablePricedPer100mSoldOverTheCounterBillsItsPrice) {
    const xb::Date heute = xb::Date::today();
    const std::string monat = xb::padl(std::to_string(heute.month()), 2, '0');
    const std::string jahr = xb::padl(std::to_string(heute.year() % 100), 2, '0');
    drive([&] {
        readFile(put("EI.WRG", header4() + "S;;WG1;Kabel und Leitungen;;;\r\n"), {}, true);
        readFile(put("EI.RAB", header4() + "R;;RG1;1;3000;Kabel;\r\n"), {{"kgsatzdf", "1.25"}});
        readFile(put("DATANORM.001", header4() + "A;N;NYM3;00;Mantelleitung NYM 3x1,5;;1;2;m;8500;RG1;WG1;\r\n"), {});
        customerMeier();
        cashSale("33", "1", "NYM3");
        user.dialog("H3170").type("bvmonat", monat).type("bvjahr", jahr).press("OK");
        user.message("H3171");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~BV-Umsätze einbuchen "});
    });
    ASSERT_TRUE(user.done());
    // 24,54 net, 4,66 VAT.
    expectIn(pdf("BV1"), {"Mantelleitung NYM 3x1,5", "33,00", "74,375", "24,54", "4,66", "29,20 EUR"});
    const auto turnover = rows("BVUMSATZ");
    ASSERT_EQ(turnover.size(), 1u);
    EXPECT_EQ(turnover[0].at("UMSATZ"), "29.20");
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 1u);
    EXPECT_EQ(bookings[0].at("UMSATZ"), "29.20");
}

// The cable of a wholesaler ("SO") at 85,00 per 100 m, 30 % off, factor 1,25: opened in
// the article entry and every field passed with Enter, saved, it keeps its prices, and
// an immediate invoice of 33 m bills 24,54.
TEST_F(DatanormRecordsRoad, ACableSavedUnchangedInTheArticleEntryBillsItsPrice) {
    drive([&] {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "SO").type("kurznamedf", "SONEPAR").type("ADR1", "Sonepar").press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
        readFile(put("SO.WRG", header4() + "S;;WG1;Kabel und Leitungen;;;\r\n"), {{"lkz", "SO"}}, true);
        readFile(put("SO.RAB", header4() + "R;;RG1;1;3000;Kabel;\r\n"), {{"lkz", "SO"}, {"kgsatzdf", "1.25"}});
        readFile(put("DATANORM.001", header4() + "A;N;NYM3;00;Mantelleitung NYM 3x1,5;;1;2;m;8500;RG1;WG1;\r\n"),
                 {{"lkz", "SO"}});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3").press("OK");
        auto& entry = user.dialog("Bearbeitung eines Artikeldatensatzes");
        for (int field = 0; field < 11; ++field) entry.key(ui::key::Enter);
        entry.press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        customerMeier();
        immediateInvoice({}, {}, {"33", "NYM3", "0"});
    });
    ASSERT_TRUE(user.done());
    const auto cable = article("NYM3");
    EXPECT_EQ(cable.at("PE"), "100");
    EXPECT_EQ(cable.at("LPREIS"), "85.00");
    EXPECT_EQ(cable.at("NPREIS"), "59.50");
    expectIn(pdf("R10000"), {"Mantelleitung NYM 3x1,5", "33,00", "24,54"});
}

}  // namespace
}  // namespace veq
