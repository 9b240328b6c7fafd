// The EXTF writer's pieces against the independent checker: what the writer makes
// passes, hand-broken files fail for the fault they carry.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "extf_checker.h"
#include "finance/debitorzeile.h"
#include "finance/extf.h"

namespace veq {
namespace {

namespace check = test::extfcheck;

// Builds a booking batch and a debtor file with the EXTF writer and hands their bytes to a checker
// that returns a list of faults, where an empty list means the file is accepted. sample() makes
// the batch of one booking that the writer test, the hand-broken files and the duplicate search
// start from. The broken cases are copies of a good file with one piece of text replaced, so
// changing a value in sample() means changing the search strings and the expected line as well.
// The remaining tests need no file: they run tables of inputs through the single account, date,
// number and text rules.
std::string sample() {
    extf::Header h;
    h.created = "20261219101112123";
    h.consultant = 29098;
    h.client = 55003;
    h.fiscalYearStart = xb::Date::fromYmd(2026, 1, 1);
    h.from = xb::Date::fromYmd(2026, 3, 1);
    h.to = xb::Date::fromYmd(2026, 3, 31);
    h.label = "Umsaetze 01.03.2026-31.03.2026";
    // recordLine fills the 14 given fields up to this count. With 125 columns that makes 124
    // separators: 13 between the given fields and 111 after them.
    const std::size_t n = extf::bookingColumns().size();
    return extf::fileBytes(
        {extf::headerLine(h), extf::joinFields(extf::bookingColumns()),
         extf::recordLine({extf::number(1190, 2), extf::quoted("S"), extf::quoted("EUR"), "", "", "",
                           "10023", "4401", "", extf::ddmm(xb::Date::fromYmd(2026, 3, 5)),
                           extf::quoted(extf::belegfeld1("R24.0815")), extf::quoted(""), "",
                           extf::quoted("Müller & Söhne \"Bau\"")},
                          n)});
}

// Joins the faults one per line, so that a failing comparison with "" prints them all. An empty
// result means the checker found nothing.
std::string faults(const std::string& bytes) {
    std::string out;
    for (const auto& f : check::check(bytes)) out += f + "\n";
    return out;
}

TEST(Extf, TheWritersFilePassesTheChecker) {
    const std::string bytes = sample();
    EXPECT_EQ(faults(bytes), "");
    // The checker holds its column names in a single-byte code page, the writer holds them in
    // UTF-8, so the checker's are converted before the two lists are compared, order included.
    EXPECT_EQ(extf::bookingColumns(), [] {
        std::vector<std::string> utf8;
        for (const auto& c : check::columns()) {
            std::string u;
            // The unsigned type matters: as a signed char an umlaut would be negative, pass the
            // test for ASCII below and be copied unconverted.
            for (unsigned char ch : c) {
                if (ch < 0x80) u += static_cast<char>(ch);
                else {
                    // Two-byte UTF-8 from a byte whose value is also its code point, as in
                    // Latin-1: 0xFC (ü) gives 0xC0 | 3 = 0xC3 and 0x80 | 0x3C = 0xBC.
                    u += static_cast<char>(0xC0 | (ch >> 6));
                    u += static_cast<char>(0x80 | (ch & 0x3F));
                }
            }
            utf8.push_back(u);
        }
        return utf8;
    }()) << "the published 125 names";
    // The data line by hand: the Part's 14 columns, 111 empty ones, no separator after them.
    const std::string line = "1190,00;\"S\";\"EUR\";;;;10023;4401;;0503;\"R24-0815\";\"\";;"
                             "\"M\xFCller & S\xF6hne \"\"Bau\"\"\"" + std::string(111, ';') + "\r\n";
    EXPECT_NE(bytes.find(line), std::string::npos) << bytes.substr(bytes.rfind("\r\n", bytes.size() - 3));
    // The 40 bytes end after the first six digits of the creation stamp. Category, format name and
    // version are not set in sample(), so this also pins the defaults of Header.
    EXPECT_EQ(bytes.substr(0, 40), "\"EXTF\";700;21;\"Buchungsstapel\";13;202612");
}

TEST(Extf, HandBrokenFilesFail) {
    const std::string good = sample();
    // The file's last CR LF starts at size - 2. Searching backwards from size - 3 skips it and
    // finds the one before, and + 2 steps to the first byte of the booking line.
    const std::size_t lastLine = good.rfind("\r\n", good.size() - 3) + 2;
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string b = good;
        // The search starts at the booking line because texts such as "EUR" also stand in the
        // header, where the first hit would otherwise be.
        const std::size_t at = b.find(from, lastLine);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? b : b.replace(at, from.size(), to);
    };
    auto inHeader = [&](const std::string& from, const std::string& to) {
        std::string b = good;
        const std::size_t at = b.find(from);
        // The hit has to lie before the first line end. A text not found gives npos, which is
        // larger than any position and fails here too.
        EXPECT_LT(at, b.find("\r\n")) << from;
        return at == std::string::npos ? b : b.replace(at, from.size(), to);
    };
    std::string lfOnly = good;
    // Erasing one character at the hit removes the CR and keeps the LF. The loop ends when no pair
    // is left.
    for (std::size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) lfOnly.erase(at, 1);
    std::string headerShort = good;
    // Six characters are the leading separator and the quoted currency. The separator behind them
    // stays, so the header is exactly one field shorter. The first hit is the header's, as it
    // comes before the booking line.
    headerShort.erase(headerShort.find(";\"EUR\";"), 6);  // the currency field gone
    // Unless the number of fields is itself the fault, a replacement keeps the number of
    // separators. For the rate without currency, "EUR";; becomes ;1,000000; so the currency is
    // empty, the rate is filled and the later fields stay in their columns. The date 0504 is 5
    // April, outside the header's March.
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"a trailing separator", good.substr(0, good.size() - 2) + ";\r\n"},
        {"a point in Belegfeld 1", replaced("R24-0815", "R24.0815")},
        {"LF only", lfOnly},
        {"a header field missing", headerShort},
        {"a decimal point", replaced("1190,00", "1190.00")},
        {"a quote not doubled", replaced("\"\"Bau\"\"", "\"Bau\"")},
        {"UTF-8", replaced("M\xFC", "M\xC3\xBC")},
        {"padding", good.substr(0, good.size() - 2) + "   \r\n"},
        {"a date outside the period", replaced(";0503;", ";0504;")},
        {"no document date", replaced(";0503;", ";0000;")},
        {"an amount of 0", replaced("1190,00", "0,00")},
        {"a cash discount of 0", replaced(";\"\";;\"M", ";\"\";0,00;\"M")},
        {"a rate without currency", replaced("\"EUR\";;", ";1,000000;")},
        {"a rate of 0", replaced("\"EUR\";;", "\"EUR\";0,000000;")},
        {"the bare customer number as account", replaced(";10023;", ";1;")},
        {"a creditor's account", replaced(";10023;", ";70023;")},
        {"a person account too long", replaced(";10023;", ";100230;")},
        {"a revenue account longer than the account length", replaced(";4401;", ";44010;")},
        {"a bare text", replaced("\"S\"", "S")},
        {"a quoted number", replaced("1190,00", "\"1190,00\"")},
        {"the header's Herkunft bare", inHeader(";;\"\";\"\";\"\";29098", ";;;\"\";\"\";29098")},
        {"the header's label bare", inHeader("\"Umsaetze 01.03.2026-31.03.2026\"", "Umsaetze")},
        {"an umlaut in the header's label", inHeader("\"Umsaetze", "\"Ums\xE4tze")},
        {"the period backwards", inHeader(";20260301;20260331;", ";20260410;20260331;")},
        {"a batch without bookings", good.substr(0, lastLine)},
        {"the header's Sachkontenrahmen bare", inHeader(";;;\"\";;;\"\";\"\"\r\n", ";;;;;;\"\";\"\"\r\n")},
        {"the header's currency bare", inHeader(";\"EUR\";", ";EUR;")},
        {"a consultant out of range", inHeader(";29098;", ";999;")},
        {"Festschreibung 2", inHeader(";1;0;0;\"EUR\"", ";1;0;2;\"EUR\"")},
        {"an account length of 9", inHeader(";20260101;4;", ";20260101;9;")},
        {"a header field more", inHeader("\"EXTF\";", "\"EXTF\";;")},
    };
    // Any fault satisfies this check, so a new case should break one rule alone, or it may pass
    // because of another.
    for (const auto& [what, bytes] : broken) EXPECT_NE(faults(bytes), "") << what;
}

// A debtor file of one customer: what the writer makes passes, each broken rule fails.
TEST(Extf, DebtorFilesFollowThePublishedTypes) {
    // Category, name and version must be set here because the defaults describe a booking batch.
    // The period stays unset and appears as the two empty fields after the account length 4.
    extf::Header h;
    h.category = 16;
    h.formatName = "Debitoren/Kreditoren";
    h.formatVersion = 5;
    h.created = "20261219101112123";
    h.consultant = 29098;
    h.client = 55003;
    h.fiscalYearStart = xb::Date::fromYmd(2026, 1, 1);
    h.label = "Debitoren";
    Debitor d;
    d.konto = "10023";
    d.anrede = "Herr";
    d.name = "Meier";
    d.adr1 = "Hans Meier";
    d.adr3 = "Weg 1";
    d.ort = "Berlin";
    const std::string good = extf::fileBytes({extf::headerLine(h), extf::joinFields(extf::debtorColumns()),
                                              extf::recordLine(debitorFelder(d), extf::debtorColumns().size())});
    std::string out;
    for (const auto& f : check::checkDebtors(good)) out += f + "\n";
    EXPECT_EQ(out, "");
    EXPECT_EQ(good.substr(0, good.find("\r\n")),
              "\"EXTF\";700;16;\"Debitoren/Kreditoren\";5;20261219101112123;;\"\";\"\";\"\";29098;55003;20260101;4;;;"
              "\"Debitoren\";\"\";;;;\"\";;\"\";;;\"\";;;\"\";\"\"")
        << "the published master-data header";
    const std::size_t data = good.rfind("\r\n", good.size() - 3) + 2;
    // Takes the start of the search from the caller: data for the customer's line, 0 for the
    // header.
    auto replaced = [&](std::size_t from, const std::string& what, const std::string& to) {
        std::string b = good;
        const std::size_t at = b.find(what, from);
        EXPECT_NE(at, std::string::npos) << what;
        return at == std::string::npos ? b : b.replace(at, what.size(), to);
    };
    const std::vector<std::pair<const char*, std::string>> broken = {
        {"Adressattyp bare", replaced(data, ";\"1\";", ";1;")},
        {"the customer number as account", replaced(data, "10023;", "1;")},
        {"a G/L account as debtor", replaced(data, "10023;", "1002;")},
        {"a period in master data", replaced(0, ";4;;;", ";4;20260101;20260131;")},
        {"the header's currency field bare", replaced(0, ";;;;\"\";;\"\";;;", ";;;;;;\"\";;;")},
    };
    for (const auto& [what, bytes] : broken) EXPECT_NE(check::checkDebtors(bytes).size(), 0u) << what;
}

TEST(Extf, PersonAccountsByTheAccountLength) {
    // A debtor's account has exactly one digit more than the account length and begins with 1 to
    // 6. For length 4 that is 10000 to 69999; 70000 is already refused, and 10000 is too short
    // once the length is 5.
    const std::vector<std::tuple<std::string, int, bool>> faelle = {
        {"10000", 4, true},  {"69999", 4, true},   {"70000", 4, false}, {"9999", 4, false}, {"1", 4, false},
        {"A1", 4, false},    {"100000", 5, true},  {"10000", 5, false}, {"1000000", 6, true}, {"", 4, false},
        {"123456789", 8, true}, {"09999", 4, false}};
    for (const auto& [konto, laenge, gut] : faelle) EXPECT_EQ(extf::personAccount(konto, laenge), gut) << konto << " " << laenge;
}

// Every booking goes to one file: one carried by two batches is found, whichever.
TEST(Extf, ABookingInTwoFilesIsFound) {
    const std::string good = sample();
    const std::size_t lastLine = good.rfind("\r\n", good.size() - 3) + 2;
    std::string other = good;
    // The 7 is the length of "1190,00". The new amount is one character shorter, which shifts the
    // rest of the line but no field.
    other.replace(other.find("1190,00", lastLine), 7, "250,00");
    EXPECT_TRUE(check::twice({good, other}).empty()) << "another amount is another booking";
    // The repeated booking is found although another batch lies between the two, and it is
    // reported once, by document number, amount, debit mark, account and date.
    EXPECT_EQ(check::twice({good, other, good}), (std::vector<std::string>{"R24-0815 1190,00 S 10023 0503"}));
}

TEST(Extf, RevenueAccountsByTheAccountLength) {
    // Unlike a person account, a revenue account may be shorter than the account length: 8400
    // passes at length 8. It must be digits only, not empty and not longer.
    const std::vector<std::tuple<std::string, int, bool>> faelle = {
        {"4401", 4, true},  {"44010", 4, false}, {"44010", 5, true}, {"440100", 6, true}, {"44A0", 4, false},
        {"", 4, false},     {"8400", 8, true},   {"123456789", 8, false}};
    for (const auto& [konto, laenge, gut] : faelle) EXPECT_EQ(extf::glAccount(konto, laenge), gut) << konto << " " << laenge;
}

TEST(Extf, FieldRules) {
    // Quoting doubles the inner quotes and leaves the umlauts in UTF-8. They are single bytes only
    // in the finished file.
    EXPECT_EQ(extf::quoted("Müller & Söhne \"Bau\""), "\"Müller & Söhne \"\"Bau\"\"\"");
    EXPECT_EQ(extf::number(1234.5, 2), "1234,50");
    EXPECT_EQ(extf::number(119, 2), "119,00");
    EXPECT_EQ(extf::number(1, 6), "1,000000");
    EXPECT_EQ(extf::ddmm(xb::Date::fromYmd(2024, 3, 5)), "0503");
    EXPECT_EQ(extf::ddmm(xb::Date::fromYmd(2024, 11, 28)), "2811");
    // An empty date gives 0000, which the checker refuses as a missing document date.
    EXPECT_EQ(extf::ddmm(xb::Date()), "0000");
    EXPECT_EQ(extf::joinFields({"a", "", "b"}), "a;;b");
    // The last two arguments are the day and month on which the year begins. 5 March 2026 lies
    // before 1 July, so its year began in 2025; the starting day itself already belongs to the new
    // year.
    EXPECT_EQ(extf::fiscalYearStart(xb::Date::fromYmd(2026, 3, 5), 1, 7), xb::Date::fromYmd(2025, 7, 1));
    EXPECT_EQ(extf::fiscalYearStart(xb::Date::fromYmd(2026, 7, 1), 1, 7), xb::Date::fromYmd(2026, 7, 1));
}

TEST(Extf, DocumentNumbersFoldedForBelegfeld1) {
    // Only the four punctuation marks and the umlauts change here. Blanks stay, and the text can
    // grow, since each umlaut becomes two letters.
    const std::vector<std::pair<std::string, std::string>> punkt = {
        {"A.B:C;D,E", "A-B-C-D-E"}, {"Müller    ", "Mueller    "}, {"Müller", "Mueller"}, {"abö", "aboe"},
        {"Grüß", "Gruess"}};
    for (const auto& [in, out] : punkt) EXPECT_EQ(punktwandel(in), out) << in;
    // belegfeld1 goes further: it also drops blanks and characters the field does not take, and
    // cuts at 36. Umlauts are spelled out, not dropped, and an input of nothing but refused
    // characters comes back empty.
    const std::vector<std::pair<std::string, std::string>> beleg = {
        {"R24.0815", "R24-0815"},  {"  10000  ", "10000"},         {"Umsatz 3.05.24", "Umsatz3-05-24"},
        {"Grüß/2 (a)", "Gruess/2a"}, {"$&%*+-/", "$&%*+-/"},        {"\"#!?", ""},
        {std::string(40, '9'), std::string(36, '9')}};
    for (const auto& [in, out] : beleg) EXPECT_EQ(extf::belegfeld1(in), out) << in;
}

}  // namespace
}  // namespace veq
