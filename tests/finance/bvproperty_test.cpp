// The cash sales over their domain: random sales through the cash-sale menu (articles,
// copper, wage, "E", no number, text and key-word lines; quantities with decimals;
// prices whose VAT is no whole cents; a discount tried in the editor), postings of a
// month by day or by month before, between and after them, and both DATEV runs with the
// cash sales handed over or not, debtor accounts on and off, the customer numbers moved
// or not, each after an invoice of its own. After every step the receipt, BVUMSATZ,
// DEBIT and every batch are compared: each receipt is its row, each posting brings its
// month's rows to its sales, each batch is valid, and over all of them every cash sale's
// amount reaches the books once. The domain test classes every field of the tables the
// fact reads and every answer of the dialogs on its path.
#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "datev_fixture.h"
#include "extf_checker.h"
#include "finance/extf.h"
#include "state/firm.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "tables/ledgerlayouts.h"
#include "tables/saleslayouts.h"
#include "tables/stamsatz.h"
#include "ui/dialog.h"
#include "ui/item.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::test {
namespace {

// Every field the fact reads or writes, drawn by the generator or named with why it
// can't change what reaches the books.
const std::map<std::string, std::string>& klassen() {
    // Keys come in two forms: a table's field as "TABLE.FIELD", a dialog answer or a firm setting
    // by its bare name. So the cash account stands here twice, as "DATEVFIK.KASSE" and as "kasse".
    // Values starting with "drawn" say what the generator varies; the others give the reason the
    // field or answer is held fixed. The tests look at the keys alone, the texts are for the
    // reader.
    static const std::map<std::string, std::string> k = {
        // BVUMSATZ
        {"BVUMSATZ.BVNR", "drawn: the numbers as proposed, one row each"},
        {"BVUMSATZ.PERSNR", "drawn: the customer; the posting books every customer's sale"},
        {"BVUMSATZ.UMSATZ", "drawn: the receipt's total"},
        {"BVUMSATZ.ART", "drawn: the turnover group; every group is posted"},
        {"BVUMSATZ.DATUM", "drawn: the sale's day, in either month"},
        // DEBIT
        {"DEBIT.RNR", "drawn: the posting's texts and the invoices' numbers"},
        {"DEBIT.RDAT", "drawn: the posting's days, the month's last day"},
        {"DEBIT.PERSNR", "drawn: 99999 on the cash sales, the invoice's customer"},
        {"DEBIT.GEGEN", "drawn: the revenue account on the cash sales, the invoice's debtor"},
        {"DEBIT.UMSATZ", "compared: the posted difference"},
        {"DEBIT.USTZ", "drawn: the posting's rate 19 (the revenue account by rate)"},
        {"DEBIT.WAEHRUNG", "written 1 by the posting"},
        {"DEBIT.KURS", "0 on every row: euro only"},
        {"DEBIT.ART", "drawn: BV and AR"},
        {"DEBIT.BTEXT", "empty on the cash sales, as the posting writes them"},
        {"DEBIT.ERL", "compared: N after the posting, J once handed over"},
        {"DEBIT.VORGANG", "empty: a cash sale belongs to no job"},
        // DATEVFIK
        {"DATEVFIK.BERATER", "answered: the batch's header only"},
        {"DATEVFIK.MANDANT", "answered: the batch's header only"},
        {"DATEVFIK.WJTAG", "the calendar year: both months lie in one"},
        {"DATEVFIK.WJMONAT", "the calendar year: both months lie in one"},
        {"DATEVFIK.KTOLAENGE", "4: the checker reads it from the header"},
        {"DATEVFIK.KONTO7", "no sale at 7 %"},
        {"DATEVFIK.KONTO5", "no sale at 5 %"},
        {"DATEVFIK.DEBAB", "drawn: 0 or 10000, the invoices' accounts only"},
        {"DATEVFIK.KASSE", "drawn: 1600 or 1000"},
        // FAKTFIK3
        {"FAKTFIK3.TRENNER", "the online file's separator: read by the test's own split"},
        {"FAKTFIK3.UTRENNER", "saved and shown only"},
        {"FAKTFIK3.OPOS1", "the revenue account 4401 of the posting and the runs"},
        {"FAKTFIK3.OPOS2", "no sale without VAT"},
        {"FAKTFIK3.OPOS3", "no sale at 16 %"},
        {"FAKTFIK3.LDATUM", "carried only"},
        // the sale's lines (SATZAUF): what the receipt reads is drawn
        {"SATZAUF.APOS", "drawn: the line order"},
        {"SATZAUF.ARTSCH", "drawn: every article kind and key word"},
        {"SATZAUF.ARTTEXT1", "drawn"},
        {"SATZAUF.ARTTEXT2", "drawn: a second text line or none"},
        {"SATZAUF.MENGE", "drawn: quantities with decimals"},
        {"SATZAUF.ME", "drawn"},
        {"SATZAUF.BPREIS", "drawn: 0,01 to 999,99"},
        {"SATZAUF.LOHN", "drawn: with and without wage, and lz J or N"},
        // dialog answers
        {"persnrsuch", "drawn: two customers"},
        {"bvnr", "as proposed: typed numbers are the number claim's (bv_test)"},
        {"bvdatum", "drawn: the sale's day"},
        {"uart", "drawn: two groups"},
        {"lz", "drawn: J or N"},
        {"kopiezahl", "1: the copies of one receipt are one sale"},
        {"mitbild", "as proposed: the letterhead"},
        {"lpvkdf", "as proposed: the editor's new lines only"},
        {"drucker1", "the printer: where the receipt goes, not what it bills"},
        {"drucker2", "the printer: where the receipt goes, not what it bills"},
        {"drucker3", "the printer: where the receipt goes, not what it bills"},
        {"ntdf1", "closing texts only"},
        {"ntdf2", "closing texts only"},
        {"ntdf3", "closing texts only"},
        {"ntdf4", "closing texts only"},
        {"bvmonat", "drawn: either month"},
        {"bvjahr", "drawn: the year of both months"},
        {"bvustz", "19: the rate's revenue account"},
        {"einsum", "drawn: by day or by month"},
        {"lwziel", "the run's folder"},
        {"trenner", "as proposed"},
        {"utrenner", "as proposed"},
        {"m_konto", "as proposed: 4401"},
        {"m2_konto", "no sale at 16 %"},
        {"om_konto", "no sale without VAT"},
        {"rechab", "drawn: the run's month"},
        {"rechbis", "drawn: the run's month"},
        {"rnrab", "blank: a number range would leave the cash sales' texts out"},
        {"rnrbis", "blank: a number range would leave the cash sales' texts out"},
        {"bvueber", "drawn: J or N"},
        {"berater", "the batch's header only"},
        {"mandant", "the batch's header only"},
        {"wjtag", "the calendar year"},
        {"wjmonat", "the calendar year"},
        {"ktolaenge", "4"},
        {"konto7", "no sale at 7 %"},
        {"konto5", "no sale at 5 %"},
        {"debab", "drawn: 0 or 10000"},
        {"kasse", "drawn: 1600 or 1000"},
        {"stamja", "N: master data are no bookings"},
        {"ausbuch", "J: what was handed over is booked off"},
        {"antwort", "N: one sale per run of the entry"},
        // firm settings read on the path
        {"debkrex", "drawn: J or N"},
        {"ustzdf", "19"},
    };
    return k;
}

// Gives back the fields of the layout without a key in klassen(), in layout order. A field added
// to a table turns up here until it gets its entry, which is the moment to decide whether the
// generator has to draw it.
std::vector<std::string> unklassiert(const std::string& tabelle, const dbf::Structure& felder) {
    std::vector<std::string> out;
    for (const auto& f : felder)
        if (!klassen().count(tabelle + "." + f.name)) out.push_back(tabelle + "." + f.name);
    return out;
}

// Every answer of a dialog on the path: its entry fields' bound names.
std::vector<std::string> unklassierteAntworten(const ui::Dialog& d) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < d.items().size(); ++i) {
        const ui::Item& it = d.items()[i];
        // Items that take no input, and entry fields bound to no variable, have no name to look up
        // and are passed over.
        if (it.kind != ui::ItemKind::Get || !it.anchor) continue;
        // The dialog's title goes in front, as the bare name alone would not tell where the new
        // answer is asked.
        if (!klassen().count(it.anchor->name())) out.push_back(d.title() + ": " + it.anchor->name());
    }
    return out;
}

// Needs no journey: it holds the layouts against klassen(). The dialogs can't be checked this way,
// so the journey collects their unknown answers while they are open.
TEST(BvPropertyDomain, EveryFieldTheFactReadsIsClassed) {
    std::vector<std::string> fehlt;
    for (const auto& [name, layout] : std::vector<std::pair<std::string, dbf::Structure>>{
             {"BVUMSATZ", bvumsatzstruct()},
             {"DEBIT", debitstruct()},
             {"DATEVFIK", datevfikstruct()},
             {"FAKTFIK3", faktfik3struct()}})
        for (const std::string& f : unklassiert(name, layout)) fehlt.push_back(f);
    // The sale's lines: every field the receipt reads is drawn; the others it never reads.
    const auto satzauf = layoutStructure("SATZAUF", 40);
    // Fatal, because the layout is dereferenced below.
    ASSERT_TRUE(satzauf);
    // The names the receipt reads are listed by hand. Fields outside this list are skipped, so a
    // further field read by the receipt needs an entry here as well as in klassen().
    const std::set<std::string> liest = {"APOS", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "MENGE", "ME", "BPREIS", "LOHN"};
    for (const auto& f : *satzauf)
        if (liest.count(f.name) && !klassen().count("SATZAUF." + f.name)) fehlt.push_back("SATZAUF." + f.name);
    // The list of names is built by a lambda behind the <<, which gtest evaluates on failure
    // alone.
    EXPECT_TRUE(fehlt.empty()) << [&] {
        std::string s;
        for (const auto& f : fehlt) s += f + "\n";
        return s;
    }();
}

// One drawn line of a sale. The same values are written into the document and given to beleg(), so
// the expected total comes from the draw and not from a table the program has written.
struct Zeile {
    std::string artsch, text1, text2;
    double menge = 0, bpreis = 0, lohn = 0;
};

// Amounts are compared as whole cents, so no tolerance is needed. Rounding matters here: 19.99 *
// 100 can come out just below 1999 in binary, and cutting it off would lose a cent.
long long cents(double x) { return std::llround(x * 100); }

// Keeps a small model beside the program's tables: verkauf() adds to what was sold, einbuchen()
// compares DEBIT with it, uebergabe() counts what the files carry. reise() puts the steps in order
// and compares both ends.
class BvProperty : public DatevTest {
protected:
    // All draws come from this one generator, so a seed repeats its journey. One more draw
    // anywhere shifts everything after it, and another standard library may draw other values from
    // the same seed.
    std::mt19937 rng;
    // Filled by klassiere() from inside the open dialogs and judged once at the end of reise().
    // The same dialog opens many times, so names repeat here.
    std::vector<std::string> unklassierte;
    // The model: the sales by month (cents), what each run's file carried of the cash
    // sales, the batches.
    std::map<int, long long> verkauft;           // month: the receipts' totals
    // In cents, added up over both months and both kinds of run, so it has to be compared with the
    // handed-over rows of both months.
    long long uebergeben = 0;                    // the cash sales in every file so far
    // Filled by the "datevaus" runs; the online file has another format and does not go through
    // extfcheck.
    std::vector<std::string> stapel;             // every booking batch
    // Counts up through the whole journey, giving the invoices the numbers R1, R2 and so on
    // without a repeat.
    int rechnung = 0;

    void reise(unsigned seed);

    // Sets up what beleg() takes for granted: 19 % VAT, and a copper surcharge of 0.346 a unit on
    // CU1. Whoever changes the copper price or the article's values here has to look at that
    // constant too.
    BvProperty() {
        g<FirmSettings>().ustzdf = 19;
        g<Session>().cu = "J";
        g<Session>().cupreis = 100;
        dbf::WorkArea& k = dbf::workspace().area(area::PERSDAT);
        // The two customers verkauf() chooses between; the invoices of uebergabe() go to 10001.
        for (const char* nr : {"1", "10001"}) {
            k.appendBlank();
            k.fieldPut("PERSNR", xb::Value(nr));
            k.fieldPut("KURZNAME", xb::Value(std::string("KUNDE") + nr));
            k.fieldPut("ADR1", xb::Value(std::string("Kunde ") + nr));
            k.fieldPut("ORT", xb::Value("Berlin"));
            k.unlock();
        }
        k.commit();
        dbf::WorkArea& b = dbf::workspace().area(area::ARTIKELB);
        b.appendBlank();
        b.fieldPut("ARTSCH", xb::Value("CU1"));
        b.fieldPut("CUM", xb::Value(1.0, 2));
        b.fieldPut("CUG", xb::Value(0.346, 3));
        b.unlock();
        b.commit();
    }

    // Gives 0 to n - 1. n must be at least 1, or the range would end before it begins.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    // 1 to 99999 cents, so 0.01 to 999.99 and no price of zero.
    double preis() { return (1 + below(99999)) / 100.0; }
    void klassiere(const ui::Dialog& d) {
        for (const std::string& s : unklassierteAntworten(d)) unklassierte.push_back(s);
    }

    // Draws one to three billed lines, each perhaps followed by a key-word line. A sale therefore
    // has at least one line with a quantity and a price, and at most six lines.
    std::vector<Zeile> zeilen() {
        std::vector<Zeile> z;
        const int n = 1 + below(3);
        for (int i = 0; i < n; ++i) {
            // Either quarters from 0.25 to 10.00 or hundredths from 0.01 to 4.00. Quarters meet
            // the half cent exactly, as in 0.25 x 0.30 = 0.075, where the direction of rounding
            // shows.
            const double menge = chance(0.5) ? (1 + below(40)) / 4.0 : (1 + below(400)) / 100.0;
            // Case 1 is the one with a wage, so the answer to "lz" changes the total when that
            // case was drawn and makes no difference otherwise.
            switch (below(6)) {
                case 0: z.push_back({"A" + std::to_string(i), "Artikel", "", menge, preis(), 0}); break;
                case 1: z.push_back({"A" + std::to_string(i), "Mit Lohn", "zweite Zeile", menge, preis(), preis()}); break;
                case 2: z.push_back({"CU1", "Kabel", "", menge, preis(), 0}); break;
                case 3: z.push_back({"E", "Einzelteil", "", menge, preis(), 0}); break;
                case 4: z.push_back({"", "ohne Nummer", "", menge, preis(), 0}); break;
                default: z.push_back({"A" + std::to_string(i), "Teil", "", menge, preis(), 0}); break;
            }
            if (chance(0.3)) {
                const char* wort[] = {"TEXTZEILE", "DIMTEXT", "KUPFERBASIS"};
                z.push_back({wort[below(3)], "Text", chance(0.5) ? "noch ein Text" : "", 0, 0, 0});
            }
        }
        return z;
    }

    // The receipt's total by the rules of the paper: each line's unit price and amount to
    // the cent, the VAT of the net total to the cent, half away from zero.
    static long long beleg(const std::vector<Zeile>& z, bool mitLohn) {
        // Counted in whole cents. A quarter of CU1 at 10.00: 10.346 becomes 10.35, times 0.25 is
        // 2.5875 and becomes 2.59; the VAT of 0.4921 becomes 0.49, which makes 3.08, returned as
        // 308.
        long long netto = 0;
        for (const Zeile& l : z) {
            if (l.artsch == "TEXTZEILE" || l.artsch == "DIMTEXT" || l.artsch == "KUPFERBASIS") continue;
            const double kupfer = l.artsch == "CU1" ? 0.346 : 0;
            // The unit price is rounded before it is multiplied, and the order shows: 10 x 10.346
            // would be 103.46, while 10 x 10.35 is 103.50.
            const long long einzel = cents(xb::round(l.bpreis + kupfer + (mitLohn ? l.lohn : 0), 2));
            netto += cents(xb::round(l.menge * static_cast<double>(einzel) / 100, 2));
        }
        // Net cents times 19 over 10000 gives the VAT in euros. It is taken once from the sum:
        // three lines of 0.13 have 0.07 VAT on 0.39, but would have 3 x 0.02 = 0.06 line by line.
        return netto + cents(xb::round(static_cast<double>(netto) * 19 / 10000, 2));
    }

    // The dialogs and their answers are laid out first, in the order they open, and callAction()
    // then runs through them. Afterwards the receipt, its lines and the turnover row are compared
    // with beleg().
    void verkauf(int monat) {
        const std::vector<Zeile> z = zeilen();
        const bool mitLohn = chance(0.5);
        const bool nachlass = chance(0.3);
        // Few days, so that sales meet on a day posted already.
        const int tage[2][3] = {{3, 17, 31}, {1, 7, 9}};
        // The table has a row for March and one for April, so monat must be 3 or 4. The 31st of
        // March and the 1st of April lie on either side of the month's border.
        const xb::Date tag = xb::Date::fromYmd(2026, monat, tage[monat - 3][below(3)]);
        script.dialog("H1600").check([this](ui::Dialog& d) { klassiere(d); }).type("persnrsuch", chance(0.5) ? "1" : "10001").press("OK");
        // The lines are written straight into the open document instead of being typed. This
        // happens while the editor is open, before its OK.
        auto& editor = script.dialog("Bearbeitung des gewünschten Auftrags").check([z](ui::Dialog&) {
            dbf::WorkArea& a = dbf::workspace().area(area::DOCUMENT);
            double apos = 100;
            for (const Zeile& l : z) {
                a.appendBlank();
                // Positions run 110, 120, 130, so the lines keep the order in which they were
                // drawn.
                a.fieldPut("APOS", xb::Value(apos += 10, 0));
                a.fieldPut("ARTSCH", xb::Value(l.artsch));
                a.fieldPut("ARTTEXT1", xb::Value(l.text1));
                a.fieldPut("ARTTEXT2", xb::Value(l.text2));
                a.fieldPut("MENGE", xb::Value(l.menge, 2));
                a.fieldPut("ME", xb::Value("St"));
                a.fieldPut("BPREIS", xb::Value(l.bpreis, 2));
                a.fieldPut("LOHN", xb::Value(l.lohn, 2));
            }
            a.commit();
        });
        // Stays null when no discount is tried, and the message is then neither expected nor read.
        ui::headless::MessageExpectation* abgelehnt = nullptr;
        if (nachlass) {
            // The discount is refused, so beleg() knows nothing of it and the expected total is
            // the same with and without the attempt.
            editor.key('o');
            abgelehnt = &script.message("");
        }
        editor.press("OK");
        script.dialog("H1601")
            .check([this](ui::Dialog& d) { klassiere(d); })
            .type("bvdatum", xb::dtoc(tag))
            .type("uart", chance(0.5) ? "1" : "2")
            .type("lz", mitLohn ? "J" : "N")
            .press("OK");
        script.message("H9001");
        script.preview().close();
        script.dialog("H1603").check([this](ui::Dialog& d) { klassiere(d); }).type("antwort", "N").key(ui::key::Enter);
        callAction("aufmenu3");
        script.verify();
        if (abgelehnt) {
            EXPECT_EQ(abgelehnt->lines().at(1), "Im Barverkauf ist kein Nachlass möglich");
        }
        const long long erwartet = beleg(z, mitLohn);
        const auto kopf = rows("PSBV", g<Folders>().alpfad);
        // Fatal, as kopf[0] is read next. It also states that the receipt's head table holds this
        // one sale and not the earlier ones.
        ASSERT_EQ(kopf.size(), 1u);
        EXPECT_EQ(cents(kopf[0].at("SBRUTTO").number()), erwartet) << "the receipt's total";
        long long zeilensumme = 0;
        for (const auto& r : rows("PBV", g<Folders>().alpfad)) zeilensumme += cents(r.at("GPREIS").number());
        EXPECT_EQ(zeilensumme, cents(kopf[0].at("SNETTO").number())) << "the receipt's lines add up to its net";
        const auto umsatz = rows("BVUMSATZ", g<Folders>().veqpfad);
        ASSERT_FALSE(umsatz.empty());
        // The sale just made is the last row; the rows before it belong to earlier sales.
        EXPECT_EQ(cents(umsatz.back().at("UMSATZ").number()), erwartet) << "the turnover row is the receipt";
        EXPECT_EQ(umsatz.back().at("DATUM").date(), tag);
        // The model grows after the receipt was read. When a fatal check ends this method earlier,
        // reise() stops too, so the missing amount misleads no later step.
        verkauft[monat] += erwartet;
    }

    // Sums the cash-sale rows of a month, or just those marked as handed over. The month alone is
    // compared, which is enough because all dates drawn lie in 2026; the invoices are of kind AR
    // and drop out.
    static long long gebuchtImMonat(int monat, bool nurUebergeben) {
        long long s = 0;
        for (const auto& r : debit())
            if (xb::alltrim(r.at("ART").text()) == "BV" && r.at("RDAT").date().month() == monat &&
                (!nurUebergeben || r.at("ERL").text() == "J"))
                s += cents(r.at("UMSATZ").number());
        return s;
    }

    void einbuchen(int monat) {
        tolerateAll();
        // The month is typed with a leading 0, which suits 3 and 4 and any month up to 9.
        script.dialog("H3170")
            .check([this](ui::Dialog& d) { klassiere(d); })
            .type("bvmonat", "0" + std::to_string(monat))
            .type("bvjahr", "26")
            .type("einsum", chance(0.5) ? "J" : "N")
            .press("OK");
        callAction("bvfakt");
        script.verify();
        // Compared with all sales of the month so far, not with those since the last posting.
        // After 100.00 posted and 50.00 sold, the rows must come to 150.00; posting everything
        // again would give 250.00. A month without sales reads as 0 from the map.
        EXPECT_EQ(gebuchtImMonat(monat, false), verkauft[monat]) << "the month's rows are its sales, once";
    }

    // Messages under these names may come or not, depending on what the drawn steps left to do, so
    // they are allowed without being demanded.
    void tolerateAll() {
        script.tolerateMessages("H3171");
        script.tolerateMessages("H3161");
    }

    // Bookings of the cash sales in a file: the lines whose document number is a
    // posting's text, their amounts in cents (a credit taken off).
    static long long barverkaeufe(const std::string& bytes, bool online) {
        long long s = 0;
        for (const std::string& line : dataLines(bytes)) {
            const auto f = extfcheck::rawFields(line);
            if (f.size() < 3) continue;
            const std::string& beleg = online ? f[2] : f[10];
            // The fields are raw and still carry their quotes, hence the quote in the prefix. The
            // invoices' numbers begin with R and fall out here.
            if (beleg.rfind("\"Mo-umsatz", 0) != 0 && beleg.rfind("\"Umsatz", 0) != 0) continue;
            // The online file puts the sign in front of the amount; the batch has the bare amount
            // first and the side in the field after it.
            std::string betrag = online ? f[1].substr(1) : f[0];
            // Taking out the comma turns "119,00" into 11900 cents. This counts on a comma with
            // two decimals behind it.
            betrag.erase(betrag.find(','), 1);
            const long long c = std::stoll(betrag);
            const bool haben = online ? f[1][0] == '-' : f[1] == "\"H\"";
            s += haben ? -c : c;
        }
        return s;
    }

    // bvJ answers whether the cash sales go along, vollstaendig asks that nothing of the month is
    // left over. The invoice put in first gives the run a booking of its month even when no cash
    // sale is due.
    void uebergabe(int monat, const char* action, bool bvJ, bool vollstaendig) {
        const bool online = std::string(action) == "datevonaus";
        g<FirmSettings>().debkrex = chance(0.5) ? "J" : "N";
        buchungen({{"R" + std::to_string(++rechnung), xb::Date::fromYmd(2026, monat, 2), 119, 19, "AR", "", "10001",
                    10001}});
        Antworten a;
        const xb::Date erster = xb::Date::fromYmd(2026, monat, 1);
        // The day before the first of the next month: for 3 that is the 1st of April less one, the
        // 31st of March. monat must stay below 12.
        const xb::Date letzter = xb::Date::fromYmd(2026, monat + 1, 1) - 1;
        a.rechab = xb::dtoc(erster, true);
        a.rechbis = xb::dtoc(letzter, true);
        a.bvueber = bvJ ? "J" : "N";
        a.debab = chance(0.5) ? "0" : "10000";
        a.kasse = chance(0.5) ? "1600" : "1000";
        a.online = online;
        a.pruefen = [this](ui::Dialog& d) { klassiere(d); };
        tolerateAll();
        parameter(a);
        review(a);
        datei();
        script.dialog("H3163").check([this](ui::Dialog& d) { klassiere(d); }).type("stamja", "N").press("OK");
        // Booking off is what marks the rows J in DEBIT. The comparison below counts these marks,
        // and they keep a later run from carrying the same sale again.
        script.dialog("H3165").check([this](ui::Dialog& d) { klassiere(d); }).type("ausbuch", "J").press("OK");
        callAction(action);
        script.verify();
        // The whole file is counted as this run's, so it must not hold bookings of an earlier one.
        const std::string bytes = file("C:\\DATEV\\opos.txt");
        if (!online) {
            std::string fehler;
            // The checker is told the cash account answered above, since that account is drawn
            // anew for each run.
            for (const auto& f : extfcheck::check(bytes, {a.kasse})) fehler += f + "\n";
            EXPECT_EQ(fehler, "") << bytes.substr(0, 400);
            stapel.push_back(bytes);
        }
        uebergeben += barverkaeufe(bytes, online);
        long long uebergebenLaut = 0;
        // With bvueber N neither side may move: the file carries no cash sale and no row turns J.
        for (int m : {3, 4}) uebergebenLaut += gebuchtImMonat(m, true);
        EXPECT_EQ(uebergeben, uebergebenLaut) << "every file carries each posted cash sale once";
        // Asked of the closing runs alone. A run in the middle may have been answered N and
        // rightly leave rows open.
        if (vollstaendig) {
            for (const auto& r : debit()) {
                if (xb::alltrim(r.at("ART").text()) == "BV" && r.at("RDAT").date().month() == monat) {
                    EXPECT_EQ(r.at("ERL").text(), "J") << "the cash sales of the month handed over";
                }
            }
        }
    }
};

// One seed's journey: sales, postings and runs in a random order over two months; a
// month's runs may come before its postings, a posting before, between and after its
// sales. In the end every month is posted and handed over: the books hold every receipt.
void BvProperty::reise(unsigned seed) {
    rng.seed(seed);
    std::vector<std::string> schritte;
    for (int i = 0; i < 5; ++i) schritte.push_back("verkauf");
    for (int i = 0; i < 3; ++i) schritte.push_back("einbuchen");
    for (int i = 0; i < 2; ++i) schritte.push_back("uebergabe");
    std::shuffle(schritte.begin(), schritte.end(), rng);
    for (const std::string& s : schritte) {
        const int monat = chance(0.5) ? 3 : 4;
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + s + " " + std::to_string(monat));
        // About three in ten of these runs leave the cash sales out, so that a later run has to
        // bring them.
        if (s == "verkauf") verkauf(monat);
        else if (s == "einbuchen") einbuchen(monat);
        else uebergabe(monat, chance(0.5) ? "datevaus" : "datevonaus", chance(0.7), false);
        // An ASSERT inside a step ends that step and not this loop. Going on would compare tables
        // with a model that lacks the step.
        if (HasFatalFailure()) return;
    }
    for (int monat : {3, 4}) {
        // Posting comes before the run: a sale made after the month's last posting has no row in
        // DEBIT yet, and the run could not carry it.
        einbuchen(monat);
        uebergabe(monat, chance(0.5) ? "datevaus" : "datevonaus", true, true);
    }
    long long alle = 0;
    for (const auto& [m, c] : verkauft) alle += c;
    EXPECT_EQ(uebergeben, alle) << "seed " << seed << ": every receipt in the books once";
    // Without this, a journey that sold nothing would pass with 0 equal to 0.
    EXPECT_GT(alle, 0) << "seed " << seed << ": the sales reached the books at all";
    // Four runs are made, each online or not by an even chance, so one seed in sixteen can be
    // expected to draw no batch. A newly chosen seed may fail here for that reason alone.
    EXPECT_FALSE(stapel.empty()) << "a booking batch was checked";
    EXPECT_TRUE(unklassierte.empty()) << [&] {
        std::string u;
        for (const auto& a : std::set<std::string>(unklassierte.begin(), unklassierte.end())) u += a + "\n";
        return u;
    }();
}

// Each test starts with a fixture of its own, so the two seeds share neither model nor random
// state.
TEST_F(BvProperty, EveryCashSaleReachesTheBooksOnce) { reise(11); }
TEST_F(BvProperty, EveryCashSaleReachesTheBooksOnceAnotherOrder) { reise(148); }

}  // namespace
}  // namespace veq::test
