// The evaluations of bookings and receivables over a new installation's tables: the
// monthly sums on screen by kind and mode, and what the invoice number list and the
// overview hand to their forms, by case tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "finance/turnover.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "print_tables.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "ui/dialog.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

using test::printed;

// The money rules by themselves.
TEST(TurnoverSums, NetToTheCentAndVatTheRest) {
    // net and vat are in cents. Net is the gross divided by one plus the rate, rounded, and VAT is
    // what is left: 50.00 at 7 % gives 46.729, so 4673, and 5000 - 4673 = 327. For 0.999 at 19 %
    // the net is 84 and the VAT 16, so the gross counts as a full 100 cents.
    struct Case { double gross, rate; std::int64_t net, vat; };
    for (const Case& c : {Case{119.00, 19, 10000, 1900}, Case{100.00, 0, 10000, 0}, Case{-119.00, 19, -10000, -1900},
                          Case{107.00, 7, 10000, 700}, Case{0.999, 19, 84, 16}, Case{50.00, 7, 4673, 327}}) {
        SCOPED_TRACE(c.gross);
        // A fresh object for each case, as add() accumulates; slot 2 is March, the months counting
        // from 0.
        MonthSums s;
        s.add(xb::Date::fromYmd(2026, 3, 5), c.gross, c.rate);
        EXPECT_EQ(s.net[2], c.net);
        EXPECT_EQ(s.vat[2], c.vat);
        EXPECT_EQ(s.gross[2], c.net + c.vat) << "net and VAT add up to the gross";
        EXPECT_EQ(s.totalGross(), s.gross[2]);
    }
    // From here one object takes several records. The undated one must leave no trace, or the 3000
    // expected below would not come out of 10 and 20 at rate 0.
    MonthSums s;
    s.add(xb::Date(), 100, 19);
    EXPECT_EQ(s.totalGross(), 0) << "a record without a date has no month";
    s.add(xb::Date::fromYmd(2025, 3, 1), 10, 0);
    s.add(xb::Date::fromYmd(2026, 3, 1), 20, 0);
    EXPECT_EQ(s.gross[2], 3000) << "the same month of two years adds into one slot";
}

TEST(TurnoverSums, MonthEndsAndPeriods) {
    struct End { int y, m, last; };
    // The century years matter here: 2000 divides by 400 and has a 29 February, 2100 does not.
    for (const End& e : {End{2024, 2, 29}, End{2023, 2, 28}, End{2036, 2, 29}, End{2100, 2, 28}, End{2000, 2, 29},
                         End{2026, 4, 30}, End{2026, 12, 31}}) {
        SCOPED_TRACE(std::to_string(e.y) + "-" + std::to_string(e.m));
        EXPECT_EQ(lastOfMonth(xb::Date::fromYmd(e.y, e.m, 10)).day(), e.last);
    }
    using D = xb::Date;
    // The limit counts the calendar months touched, not days. January to December is twelve and
    // passes, and 15 February 2025 to 31 January 2026 touches twelve too. One day more than a full
    // year, 1 January to 1 January, touches thirteen and is refused, because two Januaries would
    // share one slot of MonthSums.
    EXPECT_FALSE(overTwelveMonths(D::fromYmd(2026, 1, 1), D::fromYmd(2026, 12, 31)));
    EXPECT_FALSE(overTwelveMonths(D::fromYmd(2025, 2, 15), D::fromYmd(2026, 1, 31)));
    EXPECT_TRUE(overTwelveMonths(D::fromYmd(2025, 1, 1), D::fromYmd(2026, 1, 1))) << "two Januaries";
    EXPECT_TRUE(overTwelveMonths(D::fromYmd(2023, 1, 1), D::fromYmd(2024, 12, 31)));
    EXPECT_FALSE(overTwelveMonths(D::fromYmd(2026, 5, 1), D::fromYmd(2026, 1, 1))) << "an empty period";
    // The name is filled with blanks to ten characters, the umlaut counting as one.
    EXPECT_EQ(monate(3), "März      ");
    EXPECT_EQ(monate(12), "Dezember  ");
}

// One row of DEBIT. umsatz is the gross amount, persnr 0 stands for a booking without a customer,
// and a month above 12 lies in the year before.
struct Booking { const char* rnr; int persnr; double umsatz, ustz; const char* art; int month, day; const char* erl; };

// Builds a small set of customers, bookings and receivables in a new installation and scripts the
// user's answers. Each test queues the dialogs, messages and previews it expects, then calls the
// evaluation, which takes them in that order, and then looks at captions, recorded lines or print
// tables. The expected sums all derive from the rows written here, so a changed row changes the
// figures of several tests.
class Evaluations : public ::testing::Test {
protected:
    test::FrameInstallation inst;
    ui::headless::Script user;
    const int year = 2026;

    Evaluations() {
        actionTable() = programActions();
        varinit();
        // The working date is the end of the invoice list's preset date range, 01.01. to 15.12.,
        // while the monthly sums preset the whole year to 31.12.
        g<Session>().arbdatum = xb::Date::fromYmd(year, 12, 15);
        g<DocumentContext>().wnr0 = "H1090";
        g<DocumentContext>().wnr1 = "H1091";
        // The short names are not in the order of the customer numbers (1 MUELLER, 2 ARNOLD, 3
        // ZANDER), so a sort by name can be told from one by number.
        table("PERSDAT", 3, [](dbf::WorkArea& a, int n) {
            a.fieldPut("PERSNR", xb::Value(std::to_string(n + 1)));
            a.fieldPut("KURZNAME", xb::Value(n == 0 ? "MUELLER" : n == 1 ? "ARNOLD" : "ZANDER"));
            a.fieldPut("ADR1", xb::Value("Kunde " + std::to_string(n + 1)));
        });
        // bookings is declared further down but is ready here, since all members are initialised
        // before the constructor's body runs.
        table("DEBIT", static_cast<int>(bookings.size()), [this](dbf::WorkArea& a, int n) {
            const Booking& b = bookings[static_cast<std::size_t>(n)];
            a.fieldPut("RNR", xb::Value(std::string(b.rnr)));
            a.fieldPut("PERSNR", xb::Value(b.persnr ? std::to_string(b.persnr) : std::string()));
            // Customer bookings store 99999 in GEGEN, yet the invoice list shows the customer's
            // number in that column; only the cash sale shows its stored 4401.
            a.fieldPut("GEGEN", xb::Value(b.persnr ? 99999.0 : 4401.0, 0));
            a.fieldPut("UMSATZ", xb::Value(b.umsatz, 2));
            a.fieldPut("USTZ", xb::Value(b.ustz, 1));
            a.fieldPut("ART", xb::Value(std::string(b.art)));
            // Taking 1 off before the remainder and adding it after keeps December at 12; month 15
            // gives 14 % 12 + 1 = 3 in the year before.
            a.fieldPut("RDAT", xb::Value(xb::Date::fromYmd(b.month > 12 ? year - 1 : year, (b.month - 1) % 12 + 1, b.day)));
            a.fieldPut(testsupport::fieldPass(), "ERL", xb::Value(std::string(b.erl)));
            a.fieldPut("VORGANG", xb::Value(std::to_string(10000 + n)));
        });
        // Receivables: 107.00 at 7 % half paid; 238.00 at 19 % open; a partial invoice.
        table("FORD", 3, [this](dbf::WorkArea& a, int n) {
            // The open amounts add up to 341.50. Their nets, each at its own rate, are 50.00,
            // 200.00 and 42.02, together the 292.02 that the open items expect.
            const double gross[] = {107.00, 238.00, 50.00}, open[] = {53.50, 238.00, 50.00}, rate[] = {7, 19, 19};
            a.fieldPut("RNR", xb::Value(std::string(n == 0 ? "R2024" : n == 1 ? "R2025" : "T1")));
            a.fieldPut("PERSNR", xb::Value(std::string(n == 1 ? "2" : "1")));
            a.fieldPut("FA", xb::Value(std::string(n == 1 ? "ARNOLD" : "MUELLER")));
            a.fieldPut("RBETRAG", xb::Value(gross[n], 2));
            a.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(open[n], 2));
            a.fieldPut("USTZ", xb::Value(rate[n], 1));
            a.fieldPut("TRNR", xb::Value(std::string(n == 2 ? "TR" : "AR")));
            // The three dates, 10 to 12 November, fall in one month, so the open items show up in
            // slot 11 alone.
            a.fieldPut("RDAT", xb::Value(xb::Date::fromYmd(year, 11, 10 + n)));
        });
        // Comes last because table() closes every work area. It is an EXPECT because the ASSERT
        // macros return from the function, which a constructor does not allow.
        EXPECT_TRUE(datopen("S"));
    }

    // month 15: March of the year before.
    const std::vector<Booking> bookings = {
        {"R2024", 1, 119.00, 19, "AR", 3, 5, "J"},   {"R20241", 2, 100.00, 0, "SR", 3, 20, ""},
        {"R2024-7", 1, -119.00, 19, "GR", 5, 2, "X"}, {"R2025", 3, 50.00, 7, "TR", 6, 30, "N"},
        {"Mo.umsatz 07.26", 0, 200.00, 19, "BV", 7, 31, "N"}, {"Q1", 1, 1000.00, 19, "AR", 15, 1, ""}};

    // Replaces the content of a catalogued table: empties it, appends count rows, lets fill write
    // each one, and builds the indexes anew. The name must be in the catalogue, as the result of
    // findTable is used unchecked. No area is open afterwards.
    template <typename Fill>
    void table(const char* name, int count, Fill fill) {
        // The table may still be open from datopen or an earlier run, which would stand in the way
        // of the exclusive open that zap and the index build need.
        dbf::workspace().closeAll();
        const TableDef& def = *findTable(name);
        const std::string folder = folderOf(def.folder);
        dbf::WorkArea& a = dbf::workspace().select(250);
        a.open(os::native(netpath(name, folder) + ".DBF"), name, dbf::OpenMode::Exclusive);
        if (a.recCount() > 0) a.zap();
        for (int n = 0; n < count; ++n) {
            a.appendBlank();
            fill(a, n);
        }
        // The indexes are created after the rows, so that they hold the keys of every row just
        // written.
        for (const auto& ix : def.indexes)
            a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".NTX"),
                          std::string(indexKey(ix, KeyOptions{})), false, ix.descending);
        a.close();
    }
    // Gives "(none)" for an unknown id, so a missing item fails the comparison with a readable
    // text instead of a null access. It is static so that checks can call it without capturing the
    // fixture.
    static std::string caption(ui::Dialog& d, const std::string& id) {
        const ui::Item* item = ui::headless::findItem(d, id);
        return item ? xb::alltrim(item->caption) : "(none)";
    }
    // Looks for the text within single lines, so a phrase that the message wraps over two lines is
    // not found.
    bool told(const std::string& text) const {
        for (const auto& s : user.record())
            for (const auto& l : s.lines)
                if (l.find(text) != std::string::npos) return true;
        return false;
    }
    // Queues what follows a finished list: the message H9001, then the preview of that title,
    // which is closed. It has to be called before the evaluation runs.
    void listPrinted(const std::string& title) {
        user.message("H9001");
        user.preview(title).close();
    }
};

TEST_F(Evaluations, MonthlySumsByKindAndMode) {
    struct Case {
        const char* reart; const char* qdatei;
        std::vector<std::pair<std::string, std::string>> cells;  // item id, caption
    };
    // All kinds in March: 119.00 + 100.00 = 219.00; the 1000.00 of March last year stays out by
    // the date range. The year's net is 200.00 - 100.00 + 46.73 + 168.07 = 314.80. Kind S takes
    // only the SR booking; kind A takes AR and GR, which cancel out to 0.00, and leaves out the
    // partial invoice, in the open items as well (341.50 - 50.00 = 291.50).
    for (const Case& c : std::vector<Case>{
             {"G", "U", {{"brutto3", "219.00 EUR"}, {"netto3", "200.00 EUR"}, {"ust3", "19.00 EUR"},
                         {"brutto5", "-119.00 EUR"}, {"brutto6", "50.00 EUR"}, {"netto6", "46.73 EUR"},
                         {"brutto7", "200.00 EUR"}, {"gesumsatz", "350.00 EUR"}, {"gesnetto", "314.80 EUR"},
                         {"gesust", "35.20 EUR"}}},
             {"S", "U", {{"brutto3", "100.00 EUR"}, {"brutto5", "0.00 EUR"}, {"gesumsatz", "100.00 EUR"}}},
             {"A", "U", {{"brutto3", "119.00 EUR"}, {"brutto5", "-119.00 EUR"}, {"brutto6", "0.00 EUR"},
                         {"gesumsatz", "0.00 EUR"}}},
             // Open items: the open amounts by invoice date; the net total is the months' nets.
             {"G", "O", {{"brutto11", "341.50 EUR"}, {"netto11", "292.02 EUR"}, {"gesnetto", "292.02 EUR"},
                         {"gesust", "49.48 EUR"}}},
             {"A", "O", {{"brutto11", "291.50 EUR"}}}}) {
        SCOPED_TRACE(std::string(c.reart) + c.qdatei);
        // The check sees the preset dates before anything is typed. The kind is typed in small
        // letters and must still be understood.
        user.dialog("H1090").check([this](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datum1")->buffer), xb::dtoc(xb::Date::fromYmd(year, 1, 1), false));
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "datum2")->buffer), xb::dtoc(xb::Date::fromYmd(year, 12, 31), false));
        }).type("reart", xb::lower(c.reart)).type("qdatei", c.qdatei).press("OK");
        // Capturing the case by reference is sound because mumsatz() runs the check within the
        // same pass of the loop.
        user.dialog("H1091").check([&c](ui::Dialog& d) {
            for (const auto& [id, text] : c.cells) EXPECT_EQ(caption(d, id), text) << id;
        }).press("Abbruch");
        mumsatz();
        user.verify();
        dbf::workspace().closeAll();
    }
}

TEST_F(Evaluations, MoreThanTwelveMonthsAreRefusedAndMissingTablesTold) {
    // Only the start is typed; with the preset end of 31.12. the period spans 24 months. After the
    // refusal the same dialog comes back, so a second answer is queued to leave it.
    user.dialog("H1090").type("datum1", xb::dtoc(xb::Date::fromYmd(year - 1, 1, 1), false)).press("OK");
    user.message("H1090");
    user.dialog("H1090").press("Abbruch");
    mumsatz();
    user.verify();
    EXPECT_TRUE(told("mehr als zwölf Monate"));
    dbf::workspace().closeAll();

    // The tables were closed just before, since an open file cannot be deleted on every system.
    // FORD is missed only once open items are chosen, so the dialog still comes first.
    std::filesystem::remove(os::native(g<Folders>().faktpfad + "FORD.DBF"));
    user.dialog("H1090").type("qdatei", "O").press("OK");
    user.message("H1090");
    mumsatz();
    user.verify();
    EXPECT_TRUE(told("Datei FORD noch nicht vorhanden"));
    dbf::workspace().closeAll();

    // Without DEBIT the message comes before the query, so no dialog is queued. FORD is still gone
    // too, but DEBIT is the one told.
    std::filesystem::remove(os::native(g<Folders>().faktpfad + "DEBIT.DBF"));
    user.message("");
    mumsatz();
    user.verify();
    EXPECT_TRUE(told("Datei DEBIT noch nicht vorhanden"));
}

TEST_F(Evaluations, TheInvoiceNumberListByRangeCustomerAndSort) {
    const std::vector<const char*> amounts = {"RNR", "GEGEN", "ERL", "UMSATZ", "BRUTTO", "BRUTTO1", "UMSATZ1",
                                              "KURZNAME"};
    const std::vector<const char*> order = {"RNR", "GEGEN"};
    struct Case {
        const char* kind; const char* from; const char* to; const char* customer; const char* sort;
        // fields refers to one of the two column lists above, which outlive the cases. A null
        // feld1 stands for the preset date range as the heading.
        const std::vector<const char*>& fields; std::vector<std::string> lines; const char* feld1;
    };
    const std::string y = std::to_string(year);
    // The printed UMSATZ is the net, 100.00 for a booking of 119.00, and BRUTTO the gross. ERL
    // prints J only for a stored J; X and blank both come out as N. A bound typed as r2024 finds
    // R2024 but is printed in the heading as typed. R2024-7 sorts before R20241 because the hyphen
    // precedes the digits.
    for (const Case& c : std::vector<Case>{
             // "R2024" as the upper bound takes the numbers that go on after it.
             {"R", "r2024", "R2024", "99999", "R", amounts,
              {"R2024 1 J 100.00 119.00 119.00 100.00 MUELLER", "R2024-7 1 N -100.00 -119.00 -119.00 -100.00 MUELLER",
               "R20241 2 N 100.00 100.00 100.00 100.00 ARNOLD"}, "r2024 bis R2024"},
             // A partial invoice: gross and net, but none in the columns without them.
             {"R", "R2025", "R2025", "99999", "R", amounts, {"R2025 3 N 46.73 50.00   ZANDER"},
              "R2025 bis R2025"},
             {"D", "", "", "1", "D", amounts,
              {"R2024 1 J 100.00 119.00 119.00 100.00 MUELLER", "R2024-7 1 N -100.00 -119.00 -119.00 -100.00 MUELLER"},
              nullptr},
             {"D", "", "", "99999", "A", order,
              {"R2024 1", "R20241 2", "R2024-7 1", "R2025 3", "Mo.umsatz 07.26 4401"}, nullptr},
             {"D", "", "", "99999", "K", order,
              {"Mo.umsatz 07.26 4401", "R2024 1", "R20241 2", "R2024-7 1", "R2025 3"}, nullptr},
             // Both bounds empty: every booking, last year's too.
             {"R", "", "", "99999", "D", order,
              {"Q1 1", "R2024 1", "R20241 2", "R2024-7 1", "R2025 3", "Mo.umsatz 07.26 4401"}, " bis "}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.from + ".." + c.to + " " + c.customer + " " + c.sort);
        // The dialog H2981 comes twice: first for the kind of selection alone, then for the range,
        // the customer and the sort.
        user.dialog("H2981").type("selektionsart", xb::lower(c.kind)).press("OK");
        auto& range = user.dialog("H2981");
        // For a selection by date the bounds are left as preset, which the heading expected below
        // relies on.
        if (std::string(c.kind) == "R") range.type("abrechnr", c.from).type("bisrechnr", c.to);
        range.type("persnrsuch", c.customer).key(ui::key::Tab).type("sort", xb::lower(c.sort)).press("OK");
        listPrinted("Rechnungsliste");
        rnrliste();
        user.verify();
        EXPECT_EQ(printed("PDEBIT", c.fields), c.lines);
        const std::string feld1 = c.feld1 ? c.feld1 : "01.01." + y + " bis 15.12." + y;
        // The printed values come trimmed, so the expected heading is trimmed as well: with both
        // bounds empty " bis " compares as "bis".
        EXPECT_EQ(printed("PDEBIT", {"FELD1"}).front(), xb::alltrim(feld1));
        EXPECT_EQ(g<FrameState>().rechart, "X");
        dbf::workspace().closeAll();
    }
}

// R2026 was given out (the counter stands at R2027) and no receivable carries it, as a
// printout killed after its number was drawn leaves it: the list of all customers names
// it where the numbers it spans pass it; a customer's list does not.
TEST_F(Evaluations, TheInvoiceListNamesANumberGivenOutThatNoReceivableCarries) {
    // table() closes everything the fixture opened.
    table("FIKONST1", 1, [](dbf::WorkArea& a, int) { a.fieldPut(testsupport::fieldPass(), "RNUMMER", xb::Value(std::string("R2027"))); });
    struct Case {
        const char* kind; const char* from; const char* to; const char* customer; bool named;
    };
    // R2025 as the upper bound stops short of the gap and R2026 reaches it, even where it is the
    // only number in the range. The date range names it for all customers, but not for customer 1.
    for (const Case& c : {Case{"R", "R2024", "R2026", "99999", true}, Case{"R", "R2026", "R2026", "99999", true},
                          Case{"R", "R2024", "R2025", "99999", false}, Case{"D", "", "", "99999", true},
                          Case{"D", "", "", "1", false}}) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.from + ".." + c.to + " " + c.customer);
        user.dialog("H2981").type("selektionsart", xb::lower(c.kind)).press("OK");
        auto& range = user.dialog("H2981");
        if (std::string(c.kind) == "R") range.type("abrechnr", c.from).type("bisrechnr", c.to);
        range.type("persnrsuch", c.customer).key(ui::key::Tab).type("sort", "r").press("OK");
        listPrinted("Rechnungsliste");  // the range without a booking too: the gap is its line
        rnrliste();
        user.verify();
        const std::vector<std::string> lines = printed("PDEBIT", {"RNR", "KURZNAME", "UMSATZ"});
        // Counting the line, instead of comparing the whole list, leaves the other bookings out of
        // it and also catches a gap named twice.
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "R2026 nicht gebucht 0.00"), c.named ? 1 : 0);
        dbf::workspace().closeAll();
    }
}

TEST_F(Evaluations, TheOverviewNetsEachAmountAtItsOwnRateAndTotalsTheListedLines) {
    // TZ holds the star of a partial invoice; on other lines it is blank and trimmed away, so
    // these begin with the invoice number.
    const std::vector<const char*> fields = {"TZ", "RNR", "RBETRAG", "NBETRAG", "UST", "NOBETRAG", "OUST", "PERSNR"};
    const std::vector<const char*> head = {"SORTIERUNG", "RSUMME", "OSUMME"};
    const std::string from = xb::dtoc(xb::Date::fromYmd(year, 1, 1), false);
    struct Case {
        const char* mode; const char* customer; const char* sort;
        std::vector<std::string> lines; std::string header;
    };
    // RSUMME leaves partial invoices out and OSUMME takes them in: 107.00 + 238.00 = 345.00
    // against 53.50 + 238.00 + 50.00 = 341.50. In mode U the lines come from the bookings, 100.00
    // + 200.00 + 119.00 - 119.00 = 300.00, and their open columns stay blank, while OSUMME still
    // gives the receivables' open amounts, 238.00 for customer 2.
    for (const Case& c : std::vector<Case>{
             // 107.00 at 7 %, 53.50 open: 50.00 open net, at the receivable's own rate.
             {"F", "99999", "R",
              {"R2024 107.00 100.00 7.00 50.00 3.50 1", "R2025 238.00 200.00 38.00 200.00 38.00 2",
               "* T1 50.00 42.02 7.98 42.02 7.98 1"}, "Rechnungsnummer 345.00 341.50"},
             // One customer: the totals are those of the lines listed; the partial
             // invoice's open amount is open, its gross is its final invoice's.
             {"F", "1", "D", {"R2024 107.00 100.00 7.00 50.00 3.50 1", "* T1 50.00 42.02 7.98 42.02 7.98 1"},
              "Rechnungsdatum 107.00 103.50"},
             // Turnover by short name, then date; the cash sale has no customer.
             {"U", "99999", "F",
              {"R20241 100.00 100.00 0.00   2", "Mo.umsatz 07.26 200.00 168.07 31.93   4401",
               "R2024 119.00 100.00 19.00   1", "R2024-7 -119.00 -100.00 -19.00   1", "* R2025 50.00 46.73 3.27   3"},
              "Kunde 300.00 341.50"},
             {"U", "2", "K", {"R20241 100.00 100.00 0.00   2"}, "Kundennummer 100.00 238.00"}}) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.customer + " " + c.sort);
        // The start date is typed in, which keeps last year's booking Q1 out of the turnover
        // lines.
        user.dialog("H2850").type("persnrsuch", c.customer).key(ui::key::Tab).type("dfeld1", from)
            .type("auswahl", c.sort).type("rechart", c.mode).press("OK");
        listPrinted("Rechnungsübersicht");
        rechueb();
        user.verify();
        EXPECT_EQ(printed("PUMSATZ", fields), c.lines);
        EXPECT_EQ(printed("PSUMSATZ", head).front(), c.header);
        dbf::workspace().closeAll();
    }
}

}  // namespace
}  // namespace veq
