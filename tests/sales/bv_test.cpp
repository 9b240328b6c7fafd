// The cash sale on a new installation, through its dialogs with the sale's lines typed
// into the editor's table by code: the receipt's lines and totals, the PDF, the number
// drawn at print time and the turnover row written only for a receipt put out.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "common/format.h"
#include "sales/bvbeleg.h"
#include "sales_fixture.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "data/listfolder.h"
#include "dbf/table.h"
#include "support/pdftext.h"
#include "tables/neudat.h"
#include "data/workstation.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEditor = "Bearbeitung des gewünschten Auftrags";

struct Zeile {
    std::string artsch, text1;
    double menge = 1, bpreis = 0, lohn = 0;
    std::string text2 = "";
    std::string me = "St";
    double pe2 = 0, bpreis2 = 0;  // a price of a price unit: its units and the price of as many
};

// Appends the lines to the table open in the area (the editor's, during a sale).
void zeilen(int areaNo, const std::vector<Zeile>& z) {
    dbf::WorkArea& a = dbf::workspace().area(areaNo);
    double apos = 100;
    for (const Zeile& l : z) {
        a.appendBlank();
        a.fieldPut("APOS", xb::Value(apos += 10, 0));
        a.fieldPut("ARTSCH", xb::Value(l.artsch));
        a.fieldPut("ARTTEXT1", xb::Value(l.text1));
        a.fieldPut("ARTTEXT2", xb::Value(l.text2));
        a.fieldPut("MENGE", xb::Value(l.menge, 2));
        a.fieldPut("ME", xb::Value(l.me));
        a.fieldPut("BPREIS", xb::Value(l.bpreis, 2));
        a.fieldPut("LOHN", xb::Value(l.lohn, 2));
        a.fieldPut("PE2", xb::Value(l.pe2, 2));
        a.fieldPut("BPREIS2", xb::Value(l.bpreis2, 4));
    }
    a.commit();
}

class Bv : public SalesTest {
protected:
    Bv() {
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        k.appendBlank();
        k.fieldPut("PERSNR", xb::Value("1"));
        k.fieldPut("KURZNAME", xb::Value("MEIER"));
        k.fieldPut("ADR1", xb::Value("Hans Meier"));
        k.fieldPut("ADR3", xb::Value("Bahnhofstraße 5"));
        k.fieldPut("PLZ", xb::Value("10115"));
        k.fieldPut("ORT", xb::Value("Berlin"));
        k.commit();
        k.unlock();
    }

    // The sale's dialogs up to the header dialog, the lines entered in the editor.
    ui::headless::DialogExpectation& bisZumKopf(const std::vector<Zeile>& z) {
        script.dialog("H1600").type("persnrsuch", "1").press("OK");
        script.dialog(kEditor).check([z](ui::Dialog&) { zeilen(area::DOCUMENT, z); }).press("OK");
        return script.dialog("H1601");
    }
    void gedruckt() {
        script.message("H9001");
        script.preview().close();
    }
    void keinWeiterer() { script.dialog("H1603").type("antwort", "N").key(ui::key::Enter); }
    void verkaufen() {
        callAction("aufmenu3");
        script.verify();
    }
    std::string pdf(const std::string& name) const {
        for (const auto& e : fs::recursive_directory_iterator(inst.root()))
            if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name + ".PDF"))
                return testsupport::pdfText(e.path().string());
        ADD_FAILURE() << "no PDF " << name;
        return {};
    }
    static double zaehler() { return rows("FIKONST1", g<Folders>().stpfad).at(0).at("BVNR").number(); }
    static std::vector<std::map<std::string, xb::Value>> umsatz() { return rows("BVUMSATZ", g<Folders>().veqpfad); }
    // The receipt's firm constants of FIKONST4.
    static void formular(const std::vector<std::pair<std::string, std::string>>& felder) {
        dbf::Workspace w;
        dbf::WorkArea& k4 = w.select(1);
        ASSERT_TRUE(k4.open(os::native(netpath("FIKONST4", g<Folders>().stpfad) + ".DBF"), "FIKONST4",
                            dbf::OpenMode::Exclusive));
        k4.goTop();
        for (const auto& [f, v] : felder) k4.fieldPut(f, xb::Value(v));
        k4.commit();
    }
    // Copper surcharges on at a copper price of 100, and the article CU1 carrying 0,346 kg
    // of copper a unit.
    static void copperAt100() {
        g<Session>().cu = "J";
        g<Session>().cupreis = 100;
        dbf::WorkArea& b = dbf::workspace().area(area::ARTIKELB);
        ASSERT_TRUE(b.used());
        b.appendBlank();
        b.fieldPut("ARTSCH", xb::Value("CU1"));
        b.fieldPut("CUM", xb::Value(1.0, 2));
        b.fieldPut("CUG", xb::Value(0.346, 3));
        b.commit();
        b.unlock();
    }
    static void zaehlerSetzen(double n) {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(netpath("FIKONST1", g<Folders>().stpfad) + ".DBF"), "FIKONST1",
                           dbf::OpenMode::Exclusive));
        a.goTop();
        a.fieldPut("BVNR", xb::Value(n, 0));
        a.commit();
    }
};

// The receipt's lines of one table of positions: which lines print, their numbers, the
// prices in cents and the totals as the sum of the lines.
TEST_F(Bv, TheReceiptsLinesAndTotals) {
    ASSERT_TRUE(neudat("BVTEST", g<Folders>().alpfad, "APOS", "SATZAUF"));
    const int area = dbf::workspace().selected();
    ASSERT_NO_FATAL_FAILURE(copperAt100());
    zeilen(area, {{"CU1", "Kabel mit Kupfer", 1.5, 2.00},
                  {"CU1", "Rücknahme", -1, 2.00},
                  {"ART2", "Schalter", 2, 3.10, 1.40, "weiß"},
                  {"TEXTZEILE", "Montage im Keller", 0, 0, 0, "zweite Zeile"},
                  {"DIMTEXT", "Maße", 0, 0},
                  {"KUPFERBASIS", "Kupferbasis 100", 1, 50},
                  {"INSGEMEIN", "Zwischensumme", 1, 99},
                  {"LOHN", "Lohn", 1, 99},
                  {"E", "Einzelteil", 1, 1.00},
                  {"", "ohne Nummer", 0, 5.00}});
    dbf::WorkArea& a = dbf::workspace().area(area);
    const BvBeleg mit = bvBeleg(a, true, 19);
    std::vector<std::string> seen;
    for (const BvZeile& z : mit.zeilen)
        seen.push_back((z.artikel ? z.pos + " " : std::string("T ")) + z.arttext + " " + xb::str(z.epreis, 8, 2) + " " +
                       xb::str(z.gpreis, 8, 2));
    const std::vector<std::string> expected = {
        "  1 Kabel mit Kupfer     2.35     3.53",  // 1.5 x 2.346: the unit price in cents first
        "  2 Rücknahme     2.35    -2.35",
        "  3 Schalter     4.50     9.00",
        "T weiß     0.00     0.00",
        "T Montage im Keller     0.00     0.00",
        "T zweite Zeile     0.00     0.00",
        "T Maße     0.00     0.00",
        "  4 Einzelteil     1.00     1.00",
        "  5 ohne Nummer     5.00     0.00",
    };
    EXPECT_EQ(seen, expected);
    EXPECT_DOUBLE_EQ(mit.netto, 11.18);
    EXPECT_DOUBLE_EQ(mit.ust, 2.12);  // 2.1242
    EXPECT_DOUBLE_EQ(mit.brutto, 13.30);
    const BvBeleg ohneLohn = bvBeleg(a, false, 0);
    EXPECT_DOUBLE_EQ(ohneLohn.zeilen[2].epreis, 3.10);
    EXPECT_DOUBLE_EQ(ohneLohn.netto, 8.38);
    EXPECT_DOUBLE_EQ(ohneLohn.ust, 0);
    EXPECT_DOUBLE_EQ(ohneLohn.brutto, ohneLohn.netto);
}

// A line priced per 10, 100 or 1000 units (the cent of one unit in BPREIS beside it)
// bills its quantity times the price of its unit over the units, rounded once: the
// receipt states that price, with the wage and copper of as many units. A price of one
// unit another program changed alone is the price of one unit again.
TEST_F(Bv, ALinePricedPerPriceUnitBillsThatPriceRoundedOnce) {
    ASSERT_TRUE(neudat("BVTEST", g<Folders>().alpfad, "APOS", "SATZAUF"));
    const int area = dbf::workspace().selected();
    ASSERT_NO_FATAL_FAILURE(copperAt100());
    struct Case {
        Zeile zeile;
        double epreis, pe, gpreis;
    };
    const std::vector<Case> cases = {
        // 85,00 per 100 m by 30 % and 1,25: 74,375 per 100 m, 0,74 a metre.
        {{"KABEL", "Kabel 33 m", 33, 0.74, 0, "", "m", 100, 74.375}, 74.375, 100, 24.54},
        {{"KABEL", "Kabel 1000 m", 1000, 0.74, 0, "", "m", 100, 74.375}, 74.375, 100, 743.75},
        // 12,34 per 1000 screws: 10,7975 per 1000, 0,01 a screw.
        {{"SCHRAUBE", "Schrauben", 1000, 0.01, 0, "", "St", 1000, 10.7975}, 10.7975, 1000, 10.80},
        // 4,99 per 1000: the screw's cent is 0,00, the line never bills nothing.
        {{"SCHRAUBE", "Kleinteile", 1000, 0.00, 0, "", "St", 1000, 4.3663}, 4.3663, 1000, 4.37},
        // The wage of 100 m beside their price: 33 x (74,375 + 50,00) / 100.
        {{"KABEL", "Kabel verlegt", 33, 0.74, 0.50, "", "m", 100, 74.375}, 124.375, 100, 41.04},
        // The copper of 100 m: 33 x (74,375 + 34,60) / 100.
        {{"CU1", "Kabel mit Kupfer", 33, 0.74, 0, "", "m", 100, 74.375}, 108.975, 100, 35.96},
        // A price of one metre changed alone: 33 x 0,80.
        {{"KABEL", "Kabel neu", 33, 0.80, 0, "", "m", 100, 74.375}, 0.80, 1, 26.40},
    };
    std::vector<Zeile> z;
    for (const Case& c : cases) z.push_back(c.zeile);
    zeilen(area, z);
    const BvBeleg b = bvBeleg(dbf::workspace().area(area), true, 19);
    ASSERT_EQ(b.zeilen.size(), cases.size());
    double netto = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].zeile.text1);
        EXPECT_NEAR(b.zeilen[i].epreis, cases[i].epreis, 1e-9);
        EXPECT_EQ(b.zeilen[i].pe, cases[i].pe);
        EXPECT_NEAR(b.zeilen[i].gpreis, cases[i].gpreis, 1e-9);
        netto += cases[i].gpreis;
    }
    EXPECT_NEAR(b.netto, netto, 1e-9);
}

// A sale of 60 lines: the receipt over two pages with the carry-over, the closing and
// footer lines, one turnover row and the counter advanced.
TEST_F(Bv, ASaleIsPrintedRecordedAndNumbered) {
    g<FirmSettings>().ustzdf = 19;
    formular({{"NT1", "Vielen Dank für Ihren Einkauf"}, {"BL1", "Geschäftsführer Max Muster"}, {"BVFIKO1", "J"}});
    g<FirmSettings>().firmtext = "Elektro Test - Ihr Fachbetrieb";
    std::vector<Zeile> z;
    for (int n = 0; n < 60; ++n) z.push_back({"A" + std::to_string(n), "Artikel " + std::to_string(n), 1, 1.00});
    bisZumKopf(z).press("OK");
    gedruckt();
    keinWeiterer();
    verkaufen();
    const std::string text = pdf("BV1");
    for (const char* t : {"Barverkauf Nr. 1", "Hans Meier", "Bahnhofstraße 5", "Artikel 0", "Artikel 59", "Übertrag",
                          "60,00", "11,40", "71,40", "Betrag bar erhalten", "Vielen Dank für Ihren Einkauf",
                          "Geschäftsführer Max Muster", "Seite 1 von 2", "Seite 2 von 2",
                          "Elektro Test - Ihr Fachbetrieb"})
        EXPECT_NE(text.find(t), std::string::npos) << t << "\n" << text;
    EXPECT_EQ(text.find("Geschäftsführer Max Muster"), text.rfind("Geschäftsführer Max Muster")) << "on sheet 1 only";
    const auto rows = umsatz();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("BVNR").number(), 1);
    EXPECT_DOUBLE_EQ(rows[0].at("UMSATZ").number(), 71.40);
    EXPECT_EQ(xb::rtrim(rows[0].at("PERSNR").text()), "1");
    EXPECT_EQ(zaehler(), 1);
}

// The receipt bills article and text lines only: the editor refuses, in a cash sale,
// every command whose lines would change the amount (the discount, the overhead and
// project surcharges, the surcharge lines, the remaining payment), each with a message,
// and the receipt bills what the lines say. The header dialog keeps its own title, the
// editor's, whatever dialog the editor opened last.
TEST_F(Bv, ADiscountOrSurchargeIsRefusedInACashSale) {
    g<FirmSettings>().ustzdf = 19;
    script.dialog("H1600").type("persnrsuch", "1").press("OK");
    auto& editor = script.dialog(kEditor).check([](ui::Dialog&) { zeilen(area::DOCUMENT, {{"A1", "Artikel", 1, 102.83}}); });
    const std::vector<std::pair<int, std::string>> befehle = {{'o', "kein Nachlass"},
                                                              {'i', "kein Insgemeinzuschlag"},
                                                              {'p', "kein Projektzuschlag"},
                                                              {'z', "keine Zulage"},
                                                              {'r', "keine Restzahlung"}};
    std::vector<ui::headless::MessageExpectation*> gesagt;
    for (const auto& [taste, was] : befehle) {
        editor.key(taste);
        gesagt.push_back(&script.message(""));
    }
    // A dialog of the editor's own with its title, the last before the header.
    editor.key(ui::key::fn(10));
    script.dialog("Kürzel für die Auftragsbearbeitung").key(ui::key::Esc);
    editor.press("OK");
    std::string titel;
    script.dialog("H1601").check([&](ui::Dialog& d) { titel = d.title(); }).press("OK");
    gedruckt();
    keinWeiterer();
    verkaufen();
    for (std::size_t i = 0; i < befehle.size(); ++i) {
        EXPECT_EQ(gesagt[i]->lines().at(1), "Im Barverkauf ist " + befehle[i].second + " möglich");
        EXPECT_EQ(gesagt[i]->lines().at(2), "Der Beleg weist nur Artikel und Texte aus: bitte den Preis der Zeilen ändern");
    }
    EXPECT_EQ(xb::rtrim(titel), kEditor) << "the header dialog's own title";
    const auto positionen = rows("BV", g<Folders>().alpfad);
    ASSERT_EQ(positionen.size(), 1u) << "no marker line written";
    ASSERT_EQ(umsatz().size(), 1u);
    EXPECT_DOUBLE_EQ(umsatz()[0].at("UMSATZ").number(), 122.37) << "what the receipt bills";
}

// The receipt rounds each line and the VAT to the cent, half away from zero, where the
// VAT is no whole cents: cut instead, the totals come out a cent short.
TEST_F(Bv, TheVatAndTheLinesAreRoundedToTheCent) {
    g<FirmSettings>().ustzdf = 19;
    struct Fall {
        std::vector<Zeile> z;
        std::string netto, ust, brutto;
    };
    const std::vector<Fall> faelle = {
        {{{"A1", "Artikel", 1, 102.83}}, "102,83", "19,54", "122,37"},
        {{{"A1", "Kabel", 1.5, 2.35}}, "3,53", "0,67", "4,20"},
        {{{"A1", "Dose", 3, 0.99}, {"A2", "Rahmen", 0.5, 1.01}}, "3,48", "0,66", "4,14"},
    };
    double nr = 0;
    for (const Fall& f : faelle) {
        bisZumKopf(f.z).press("OK");
        gedruckt();
        keinWeiterer();
        verkaufen();
        const std::string text = pdf("BV" + wholeNumberRounded(++nr));
        for (const std::string& betrag : {f.netto, f.ust, f.brutto})
            EXPECT_NE(text.find(betrag), std::string::npos) << betrag << "\n" << text;
        std::string brutto = f.brutto;
        brutto.replace(brutto.find(','), 1, ".");
        EXPECT_DOUBLE_EQ(umsatz().back().at("UMSATZ").number(), std::stod(brutto)) << "the turnover row as the receipt";
    }
}

// Every way a receipt is not put out records nothing and spends no number; the lines
// stay for the header dialog.
TEST_F(Bv, NothingPutOutNothingRecorded) {
    const std::vector<Zeile> z = {{"A1", "Artikel", 1, 10.00}};
    // Cancelled in the customer dialog, in the editor, in the header dialog.
    script.dialog("H1600").key(ui::key::Esc);
    verkaufen();
    script.dialog("H1600").type("persnrsuch", "1").press("OK");
    script.dialog(kEditor).press("Abbruch");
    verkaufen();
    bisZumKopf(z).press("Abbruch");
    verkaufen();
    // No copies; only looked at; the form missing: back to the header each time.
    bisZumKopf(z).type("kopiezahl", "0").press("OK");
    script.message("H1601");
    script.dialog("H1601").type("kopiezahl", "1").press("OK");
    script.message("H9001");
    script.preview().cancel();
    script.dialog("H1601").check([this](ui::Dialog&) {
        fs::remove(os::native(g<PrintOptions>().rrwpfad + "BV.rrw"));
    }).press("OK");
    script.message("H9001");
    script.message("H9001");  // "Das Formular BV existiert nicht"
    script.dialog("H1601").press("Abbruch");
    verkaufen();
    EXPECT_TRUE(umsatz().empty());
    EXPECT_EQ(zaehler(), 0) << "no number spent";
}

// A firm that never chose whether the list price is the sales price gets "N", proposed
// and stored.
TEST_F(Bv, AListPriceSwitchNeverChosenBecomesN) {
    {
        dbf::Workspace w;
        dbf::WorkArea& k7 = w.select(1);
        ASSERT_TRUE(k7.open(os::native(netpath("FIKONST7", g<Folders>().stpfad) + ".DBF"), "FIKONST7",
                            dbf::OpenMode::Exclusive));
        k7.goTop();
        k7.fieldPut("V706", xb::Value(" "));
        k7.commit();
    }
    script.dialog("H1600").key(ui::key::Esc);
    verkaufen();
    EXPECT_EQ(rows("FIKONST7", g<Folders>().stpfad).at(0).at("V706").text(), "N");
    EXPECT_EQ(g<DocumentContext>().lpvkdf, "N");
    EXPECT_FALSE(g<DocumentContext>().bvt) << "the cash-sale mode ends with the run";
}

// Every number up to the counter or to the highest turnover row counts as issued and
// is refused, the header coming again with the next free one; a higher one moves the
// counter. A row above the counter is one another workstation reserved and holds,
// pending, before it moved the counter: hidden as the program hides deleted records,
// it still counts.
TEST_F(Bv, TypedNumbers) {
    verkaeufe({{3, tag(2024, 5, 2), 10}, {12, tag(2024, 5, 3), 10}});
    {
        dbf::WorkArea& a = dbf::workspace().area(area::BVUMSATZ);
        a.goTo(2);
        ASSERT_TRUE(a.lockRecord());
        a.deleteRecord();
        a.unlock();
    }
    OtherWorkstation printing(
        OtherWorkstation::locksRecord(os::native(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF"), 2));
    ASSERT_TRUE(printing.held());
    struct AsTheProgram {
        AsTheProgram() { dbf::workspace().setHideDeleted(true); }
        ~AsTheProgram() { dbf::workspace().setHideDeleted(false); }
    } asTheProgram;
    zaehlerSetzen(5);
    formular({{"BVFIKO1", "N"}});
    g<FirmSettings>().firmtext = "Elektro Test - Ihr Fachbetrieb";
    const std::vector<Zeile> z = {{"A1", "Artikel", 1, 10.00}};
    const auto vorschlag = [](const char* nummer) {
        return [nummer](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bvnr")->buffer), nummer); };
    };
    std::vector<ui::headless::MessageExpectation*> refused;
    bisZumKopf(z).check(vorschlag("13")).type("bvnr", "4").press("OK");
    refused.push_back(&script.message("H1601"));
    script.dialog("H1601").check(vorschlag("13")).type("bvnr", "7").press("OK");
    refused.push_back(&script.message("H1601"));
    script.dialog("H1601").type("bvnr", "20").press("OK");
    gedruckt();
    script.dialog("H1603").type("antwort", "J").key(ui::key::Enter);
    bisZumKopf(z).check(vorschlag("21")).type("bvnr", "20").press("OK");
    refused.push_back(&script.message("H1601"));
    script.dialog("H1601").press("OK");
    gedruckt();
    keinWeiterer();
    verkaufen();
    EXPECT_EQ(refused[0]->lines().at(1), "Die Barverkaufsnummer 4 ist schon vergeben");
    EXPECT_EQ(refused[0]->lines().at(2), "Die nächste freie Nummer ist 13");
    std::vector<double> nummern;
    for (const auto& r : umsatz()) nummern.push_back(r.at("BVNR").number());
    EXPECT_EQ(nummern, (std::vector<double>{3, 20, 21})) << "12 still pending";
    EXPECT_EQ(pdf("BV20").find("Ihr Fachbetrieb"), std::string::npos) << "the firm's text line only on J";
    EXPECT_EQ(zaehler(), 21);
}

// The counter held by another workstation, or a turnover row that can't be written:
// a clear message, no number spent, no row.
TEST_F(Bv, ACounterHeldElsewhereAndAFailedAppend) {
    const std::vector<Zeile> z = {{"A1", "Artikel", 1, 10.00}};
    {
        OtherWorkstation other(OtherWorkstation::locksRecord(
            os::native(netpath("FIKONST1", g<Folders>().stpfad) + ".DBF"), 1));
        ASSERT_TRUE(other.held());
        g<Network>().netz = true;
        g<Network>().abbart = "H";
        bisZumKopf(z).press("OK");
        script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        script.message("H9010");
        auto& told = script.message("H9010");
        script.dialog("H1601").press("Abbruch");
        verkaufen();
        EXPECT_EQ(told.lines().at(1), "Der Nummernzähler in FIKONST1 ist nicht zugänglich");
    }
    EXPECT_EQ(zaehler(), 0);

    struct Voll : dbf::Observer {
        void notify(dbf::WorkArea&, dbf::Notice what) override {
            if (what == dbf::Notice::Appended) throw std::runtime_error("Datenträger voll");
        }
    } voll;
    ASSERT_TRUE(openBvumsatz());
    dbf::workspace().area(area::BVUMSATZ).addObserver(&voll);
    bisZumKopf(z).press("OK");
    auto& failed = script.message("H1601");
    verkaufen();
    dbf::workspace().area(area::BVUMSATZ).removeObserver(&voll);
    EXPECT_EQ(failed.lines().at(1), "Barverkauf Nr. 1 über 11,90 EUR konnte nicht in BVUMSATZ gespeichert werden");
    EXPECT_EQ(failed.lines().at(2), "Der Barverkauf wird nicht gedruckt");
    EXPECT_TRUE(umsatz().empty());
    EXPECT_EQ(zaehler(), 0) << "no number spent";
}

// A total that an older turnover table (UMSATZ of 8 places) can't hold is refused before
// anything is printed, and the header dialog comes again.
TEST_F(Bv, ATotalTheTurnoverTableCantHold) {
    const std::string file = os::native(netpath("BVUMSATZ", g<Folders>().veqpfad) + ".DBF");
    dbf::workspace().area(area::BVUMSATZ).close();
    dbf::Table::create(file, {{"BVNR", 'N', 7, 0}, {"PERSNR", 'C', 5, 0}, {"UMSATZ", 'N', 8, 2}, {"ART", 'C', 2, 0},
                              {"DATUM", 'D', 8, 0}});
    {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(file, "BVUMSATZ", dbf::OpenMode::Exclusive));
        for (const auto& [ix, key] : std::vector<std::pair<const char*, const char*>>{
                 {"BVUMSATZ", "bvnr"}, {"BVUMSART", "art+dtos(datum)"}, {"BVUMSDAT", "datum"}})
            a.createIndex(os::native(netpath(ix, g<Folders>().veqpfad) + ".NTX"), key);
    }
    bisZumKopf({{"A1", "Großgerät", 1, 84100.00}}).press("OK");  // 100,079.00 with VAT
    auto& refused = script.message("H1601");
    script.dialog("H1601").press("Abbruch");
    verkaufen();
    EXPECT_EQ(refused.lines().at(1), "Der Betrag 100.079,00 ist größer, als BVUMSATZ speichern kann");
    EXPECT_TRUE(umsatz().empty());
    EXPECT_EQ(zaehler(), 0);
}

// A sale whose date was emptied, or typed as no day of the books' years, is refused
// with the field named and goes back to its header: nothing numbered, printed or
// recorded (a row without its day is in no month the monthly booking takes in).
TEST_F(Bv, ASaleWithoutItsDateIsRefusedNamingTheField) {
    struct Case {
        const char* typed;
        const char* told;
    } cases[] = {{"", "Das Feld \"BV-Datum\" ist leer"},
                 {"01.01.1850", "Das Feld \"BV-Datum\" nennt den 01.01.1850"}};
    for (const Case& c : cases) {
        bisZumKopf({{"A1", "Artikel", 1, 10.00}}).type("bvdatum", c.typed).press("OK");
        auto& refused = script.message("H1601");
        script.dialog("H1601").press("Abbruch");
        verkaufen();
        const std::vector<std::string> lines = refused.lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(c.told, 0) == 0; }))
            << c.typed;
        EXPECT_TRUE(umsatz().empty()) << c.typed;
        EXPECT_EQ(zaehler(), 0) << c.typed;
    }
}

// A script that stops in the middle of the printout, at its preview, until let go.
class PausingScript : public ui::headless::Script {
public:
    explicit PausingScript(std::function<void()> pause) : pause_(std::move(pause)) {}
    ui::PreviewAnswer preview(const ui::Preview& p) override {
        pause_();
        return Script::preview(p);
    }

private:
    std::function<void()> pause_;
};

// Two workstations sell at once: the second sells and prints a whole sale while the
// first is in the middle of its printout. Each sells from its own table of lines and
// prints from its own list folder; the two receipts carry numbers of their own.
TEST_F(Bv, TwoWorkstationsSellAtOnce) {
    if (!fs::exists(os::native(g<Folders>().korvalpfad + "PSFIRMA.DBF")))
        fs::copy_file(os::native(g<Folders>().alpfad + "PSFIRMA.DBF"), os::native(g<Folders>().korvalpfad + "PSFIRMA.DBF"));
    int up[2], down[2];
    ASSERT_EQ(::pipe(up), 0);
    ASSERT_EQ(::pipe(down), 0);
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(up[0]);
        ::close(down[1]);
        bool ok = false;
        try {
            dbf::workspace().closeAll();
            listenordnerFreigeben();
            g<Folders>().alpfad = eigenerListenordner(g<Folders>().korvalpfad);
            ok = datopen("S").ok;
            PausingScript cs([&] {
                (void)!::write(up[1], "P", 1);
                char c;
                (void)!::read(down[0], &c, 1);
            });
            cs.dialog("H1600").type("persnrsuch", "1").press("OK");
            cs.dialog(kEditor).check([](ui::Dialog&) { zeilen(area::DOCUMENT, {{"A1", "Erster Platz", 1, 10.00}}); })
                .press("OK");
            cs.dialog("H1601").press("OK");
            cs.message("H9001");
            cs.Script::preview().close();
            cs.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
            callAction("aufmenu3");
            ok = ok && cs.done();
        } catch (...) {
            ok = false;
        }
        dbf::workspace().closeAll();
        ::_exit(ok ? 0 : 1);
    }
    ::close(up[1]);
    ::close(down[0]);
    char paused = 0;
    ASSERT_EQ(::read(up[0], &paused, 1), 1) << "the other workstation ended before its printout";
    bisZumKopf({{"A2", "Zweiter Platz", 2, 10.00}}).press("OK");
    gedruckt();
    keinWeiterer();
    callAction("aufmenu3");
    const bool sold = script.done();
    (void)!::write(down[1], "G", 1);
    ::close(down[1]);
    ::close(up[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(sold) << script.transcript();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's sale";
    std::set<double> nummern;
    for (const auto& r : umsatz()) nummern.insert(r.at("BVNR").number());
    EXPECT_EQ(nummern, (std::set<double>{1, 2}));
    EXPECT_EQ(zaehler(), 2);
    EXPECT_NE(pdf("BV1").find("Erster Platz"), std::string::npos);
    EXPECT_NE(pdf("BV2").find("Zweiter Platz"), std::string::npos);
}

}  // namespace
}  // namespace veq::test
