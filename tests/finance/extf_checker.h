#pragma once
// An independent checker of DATEV files ("EXTF", header version 700): the booking batch
// (category 21, format version 13) and the debtors (category 16, format version 5),
// written from DATEV's published format description and sharing no code with the
// program's writer. Each field is checked as it stands in the file, quotes included,
// against the published expression of its column: a text is quoted (empty or not where
// the published header writes it so), a number is bare. check() and checkDebtors()
// answer the faults they find, empty for a file that passes: CR LF line ends, code page
// 1252, the 31 header fields as one table, the column names, each data line with its
// exact field count, amounts with a decimal comma and never 0, no rate beside a missing
// currency, no cash discount of 0, the document date as TTMM inside the header's period,
// person accounts one digit longer than the account length in the debtors' range (or a
// G/L account of the client's chart the test names, such as the cash account), G/L
// accounts no longer than it, a period that never runs backwards, a
// label without umlauts, at least one booking. twice() finds a booking handed over in
// more than one file, sums() what each invoice and each job reached the books with over
// all the files of a test.
#include <algorithm>
#include <cctype>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace veq::test::extfcheck {

// The published column names of the booking batch, format version 13.
inline std::vector<std::string> columns() {
    std::vector<std::string> c = {
        "Umsatz (ohne Soll/Haben-Kz)", "Soll/Haben-Kennzeichen", "WKZ Umsatz", "Kurs", "Basis-Umsatz",
        "WKZ Basis-Umsatz", "Konto", "Gegenkonto (ohne BU-Schl\xFCssel)", "BU-Schl\xFCssel", "Belegdatum",
        "Belegfeld 1", "Belegfeld 2", "Skonto", "Buchungstext", "Postensperre", "Diverse Adressnummer",
        "Gesch\xE4" "ftspartnerbank", "Sachverhalt", "Zinssperre", "Beleglink"};
    for (int i = 1; i <= 8; ++i) {
        c.push_back("Beleginfo - Art " + std::to_string(i));
        c.push_back("Beleginfo - Inhalt " + std::to_string(i));
    }
    const char* mid[] = {"KOST1 - Kostenstelle", "KOST2 - Kostenstelle", "Kost-Menge", "EU-Land u. UStID (Bestimmung)",
                         "EU-Steuersatz (Bestimmung)", "Abw. Versteuerungsart", "Sachverhalt L+L",
                         "Funktionserg\xE4nzung L+L", "BU 49 Hauptfunktionstyp", "BU 49 Hauptfunktionsnummer",
                         "BU 49 Funktionserg\xE4nzung"};
    for (const char* n : mid) c.push_back(n);
    for (int i = 1; i <= 20; ++i) {
        c.push_back("Zusatzinformation - Art " + std::to_string(i));
        c.push_back("Zusatzinformation- Inhalt " + std::to_string(i));
    }
    const char* tail[] = {"St\xFC" "ck", "Gewicht", "Zahlweise", "Forderungsart", "Veranlagungsjahr",
                          "Zugeordnete F\xE4lligkeit", "Skontotyp", "Auftragsnummer", "Buchungstyp",
                          "USt-Schl\xFCssel (Anzahlungen)", "EU-Land (Anzahlungen)", "Sachverhalt L+L (Anzahlungen)",
                          "EU-Steuersatz (Anzahlungen)", "Erl\xF6skonto (Anzahlungen)", "Herkunft-Kz", "Buchungs GUID",
                          "KOST-Datum", "SEPA-Mandatsreferenz", "Skontosperre", "Gesellschaftername",
                          "Beteiligtennummer", "Identifikationsnummer", "Zeichnernummer", "Postensperre bis",
                          "Bezeichnung SoBil-Sachverhalt", "Kennzeichen SoBil-Buchung", "Festschreibung",
                          "Leistungsdatum", "Datum Zuord. Steuerperiode", "F\xE4lligkeit", "Generalumkehr (GU)",
                          "Steuersatz", "Land", "Abrechnungsreferenz", "BVV-Position", "EU-Land u. UStID (Ursprung)",
                          "EU-Steuersatz (Ursprung)", "Abw. Skontokonto"};
    for (const char* n : tail) c.push_back(n);
    return c;
}

struct Field {
    std::string text;     // without the quotes, a doubled quote made single
    bool quoted = false;
};

// Splits a line at ";" outside quotes; a quoted field must end at its closing quote.
inline bool split(const std::string& line, std::vector<Field>& out) {
    out.clear();
    std::size_t i = 0;
    for (;;) {
        Field f;
        if (i < line.size() && line[i] == '"') {
            f.quoted = true;
            ++i;
            for (;;) {
                if (i >= line.size()) return false;
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        f.text += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                f.text += line[i++];
            }
            if (i < line.size() && line[i] != ';') return false;
        } else {
            while (i < line.size() && line[i] != ';') {
                if (line[i] == '"') return false;
                f.text += line[i++];
            }
        }
        out.push_back(f);
        if (i >= line.size()) return true;
        ++i;  // the separator
    }
}

// Splits a line at ";" outside quotes, each field as it stands (quotes included).
inline std::vector<std::string> rawFields(const std::string& line) {
    std::vector<std::string> out(1);
    bool inQuotes = false;
    for (char c : line) {
        if (c == '"') inQuotes = !inQuotes;
        if (c == ';' && !inQuotes) out.emplace_back();
        else out.back() += c;
    }
    return out;
}

inline bool matches(const std::string& raw, const char* expression) {
    return std::regex_match(raw, std::regex(expression));
}

inline bool digitsOnly(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s)
        if (!std::isdigit(c)) return false;
    return true;
}
inline bool validDate(const std::string& s) {
    if (s.size() != 8 || !digitsOnly(s)) return false;
    const int m = std::stoi(s.substr(4, 2)), d = std::stoi(s.substr(6, 2));
    return m >= 1 && m <= 12 && d >= 1 && d <= 31;
}
// The file's frame: lines ended by CR LF, the file included, and code page 1252 bytes.
inline std::vector<std::string> fileLines(const std::string& bytes, const std::function<void(std::string)>& fault) {
    // Lines end in CR LF, the file included.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') {
            if (i == 0 || bytes[i - 1] != '\r') fault("a line ends without CR LF");
            lines.push_back(bytes.substr(start, i - start - (i > 0 && bytes[i - 1] == '\r' ? 1 : 0)));
            start = i + 1;
        } else if (bytes[i] == '\r' && (i + 1 >= bytes.size() || bytes[i + 1] != '\n')) {
            fault("a CR without LF");
        }
    }
    if (start != bytes.size()) fault("the last line has no CR LF");
    // Code page 1252: no byte it leaves unassigned, no UTF-8 sequence.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        if (c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D || (c < 0x20 && c != '\r' && c != '\n'))
            fault("a byte code page 1252 does not have");
        if ((c == 0xC3 || c == 0xC2) && i + 1 < bytes.size() &&
            (static_cast<unsigned char>(bytes[i + 1]) & 0xC0) == 0x80)
            fault("a UTF-8 sequence, not code page 1252");
    }
    return lines;
}

// The 31 header fields of header version 700 as published: the expression a field must
// match as it stands in the file, for a booking batch and for master data (whose period
// and booking fields stay empty). A text field is quoted even when empty; a reserved
// field is bare and empty.
struct HeaderField {
    const char* name;
    const char* batch;
    const char* masterData;
};
inline const std::vector<HeaderField>& headerFields() {
    static const std::vector<HeaderField> fields = {
        {"Kennzeichen", R"("EXTF")", R"("EXTF")"},
        {"Versionsnummer", "700", "700"},
        {"Formatkategorie", "21", "16"},
        {"Formatname", R"("Buchungsstapel")", R"("Debitoren/Kreditoren")"},
        {"Formatversion", "13", "5"},
        {"Erzeugt am", R"(\d{17})", R"(\d{17})"},
        {"Importiert", "", ""},
        {"Herkunft", R"("[A-Za-z0-9]{0,2}")", R"("[A-Za-z0-9]{0,2}")"},
        {"Exportiert von", R"("[^"]{0,25}")", R"("[^"]{0,25}")"},
        {"Importiert von", R"("[^"]{0,25}")", R"("[^"]{0,25}")"},
        {"Beraternummer", R"(\d{4,7})", R"(\d{4,7})"},
        {"Mandantennummer", R"(\d{1,5})", R"(\d{1,5})"},
        {"WJ-Beginn", R"(\d{8})", R"(\d{8})"},
        {"Sachkontenlänge", "[4-8]", "[4-8]"},
        {"Datum vom", R"(\d{8})", ""},
        {"Datum bis", R"(\d{8})", ""},
        // Published as [\w.\-/ ]: only what every reading of \w takes, no umlaut.
        {"Bezeichnung", R"("[A-Za-z0-9_.\-/ ]{0,30}")", R"("[A-Za-z0-9_.\-/ ]{0,30}")"},
        {"Diktatkürzel", R"("([A-Z]{2})?")", R"("([A-Z]{2})?")"},
        {"Buchungstyp", "[12]", ""},
        {"Rechnungslegungszweck", "(0|30|40|50|64)", ""},
        {"Festschreibung", "[01]", ""},
        {"WKZ", R"("[A-Z]{3}")", R"("")"},
        {"reserviert 23", "", ""},
        {"Derivatskennzeichen", R"("[^"]*")", R"("[^"]*")"},
        {"reserviert 25", "", ""},
        {"reserviert 26", "", ""},
        {"Sachkontenrahmen", R"("(\d{2})?")", R"("(\d{2})?")"},
        {"ID der Branchenlösung", R"(\d{0,4})", R"(\d{0,4})"},
        {"reserviert 29", "", ""},
        {"reserviert 30", R"("[^"]*")", R"("[^"]*")"},
        {"Anwendungsinformation", R"("[^"]{0,16}")", R"("[^"]{0,16}")"},
    };
    return fields;
}

// The header line of a booking batch (`batch`) or of master data: its 31 fields by the
// table, the consultant's and client's ranges, the dates. Answers the fields (quotes
// removed), or nothing when the file has no header to read further.
inline std::optional<std::vector<Field>> header(const std::vector<std::string>& lines,
                                                 const std::function<void(std::string)>& fault, bool batch) {
    if (lines.size() < 2) {
        fault("no header and column line");
        return std::nullopt;
    }
    std::vector<Field> h;
    if (!split(lines[0], h)) fault("the header's quoting");
    const std::vector<std::string> raw = rawFields(lines[0]);
    const auto& table = headerFields();
    if (h.size() != table.size() || raw.size() != table.size()) {
        fault("the header has " + std::to_string(raw.size()) + " fields, not 31");
        return std::nullopt;
    }
    for (std::size_t i = 0; i < table.size(); ++i)
        if (!matches(raw[i], batch ? table[i].batch : table[i].masterData))
            fault("header field " + std::to_string(i + 1) + " (" + table[i].name + ") is " + raw[i]);
    const auto inRange = [&](std::size_t n, long lo, long hi) {
        if (digitsOnly(h[n - 1].text) && (std::stol(h[n - 1].text) < lo || std::stol(h[n - 1].text) > hi))
            fault("header field " + std::to_string(n) + " out of range");
    };
    inRange(11, 1001, 9999999);
    inRange(12, 1, 99999);
    if (!validDate(h[12].text)) fault("header field 13: the fiscal year's start");
    return h;
}

// The account length of the header (field 14), 4 when it can't be read.
inline int accountLength(const std::vector<Field>& h) {
    return h[13].text.size() == 1 && h[13].text[0] >= '4' && h[13].text[0] <= '8' ? h[13].text[0] - '0' : 4;
}
// A debtor's person account: one digit longer than the account length, 1… to 6….
inline bool debtorAccount(const std::string& konto, int length) {
    return digitsOnly(konto) && konto.size() == static_cast<std::size_t>(length) + 1 && konto[0] >= '1' &&
           konto[0] <= '6';
}

// The published expressions of the booking line's first 14 columns, over the field as
// it stands; the other 111 stay empty here. Umsatz is positive (never 0), the rate
// admits no 0, the cash discount no 0 (an empty field is a booking without one).
struct BookingField {
    const char* name;
    const char* expression;
};
inline const std::vector<BookingField>& bookingFields() {
    static const std::vector<BookingField> fields = {
        {"Umsatz", R"(\d{1,10},\d{2})"},
        {"Soll/Haben-Kennzeichen", R"("[SH]")"},
        {"WKZ Umsatz", R"(("[A-Z]{3}")?)"},
        {"Kurs", R"(([1-9]\d{0,3},\d{2,6})?)"},
        {"Basis-Umsatz", R"((\d{1,10},\d{2})?)"},
        {"WKZ Basis-Umsatz", R"(("[A-Z]{3}")?)"},
        {"Konto", R"(\d{1,9})"},
        {"Gegenkonto", R"(\d{1,9})"},
        {"BU-Schlüssel", R"(("\d{1,4}")?)"},
        {"Belegdatum", R"((0[1-9]|[12]\d|3[01])(0[1-9]|1[0-2]))"},
        {"Belegfeld 1", R"("[A-Za-z0-9$&%*+\-/]{1,36}")"},
        {"Belegfeld 2", R"(("[^"]{0,12}")?)"},
        {"Skonto", R"(([1-9]\d{0,7},\d{2})?)"},
        {"Buchungstext", R"(("([^"]|""){0,60}")?)"},
    };
    return fields;
}

// `sachkonten`: the G/L accounts of the client's chart a booking may be made on (a cash
// account): such a Konto is no longer than the account length and never its own
// Gegenkonto; every other Konto is a debtor's person account.
inline std::vector<std::string> check(const std::string& bytes, const std::set<std::string>& sachkonten = {}) {
    std::vector<std::string> faults;
    auto fault = [&](std::string f) {
        if (faults.size() < 20) faults.push_back(std::move(f));
    };
    const std::vector<std::string> lines = fileLines(bytes, fault);
    const auto head = header(lines, fault, true);
    if (!head) return faults;
    const std::vector<Field>& h = *head;
    const int laenge = accountLength(h);
    const std::string wj = h[12].text, von = h[14].text, bis = h[15].text;
    if (!validDate(von) || !validDate(bis) || von > bis) fault("header fields 15 and 16: the period");
    if (validDate(wj) && validDate(von) && validDate(bis)) {
        const std::string next = std::to_string(std::stoi(wj.substr(0, 4)) + 1) + wj.substr(4);
        if (von < wj || bis >= next) fault("the period lies outside the fiscal year");
    }
    // The column line.
    std::vector<Field> c;
    if (!split(lines[1], c)) fault("the column line's quoting");
    const std::vector<std::string> names = columns();
    if (c.size() != names.size()) fault("the column line has " + std::to_string(c.size()) + " names");
    for (std::size_t i = 0; i < c.size() && i < names.size(); ++i)
        if (c[i].text != names[i]) fault("column " + std::to_string(i + 1) + " is \"" + c[i].text + "\"");
    // The data lines: a batch hands over at least one booking.
    if (lines.size() < 3) fault("a batch without bookings");
    const auto& typed = bookingFields();
    for (std::size_t n = 2; n < lines.size(); ++n) {
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        std::vector<Field> f;
        if (!split(lines[n], f)) {
            fault(at + "quoting");
            continue;
        }
        const std::vector<std::string> raw = rawFields(lines[n]);
        if (raw.size() != names.size()) {
            fault(at + std::to_string(raw.size()) + " fields");
            continue;
        }
        for (std::size_t k = 0; k < typed.size(); ++k)
            if (!matches(raw[k], typed[k].expression)) fault(at + typed[k].name + " is " + raw[k]);
        if (f[0].text.find_first_not_of("0,") == std::string::npos) fault(at + "Umsatz 0");
        if (!f[3].text.empty() && f[2].text.empty()) fault(at + "a rate without currency");
        if (!f[4].text.empty() != !f[5].text.empty()) fault(at + "Basis-Umsatz and its currency not together");
        if (sachkonten.count(f[6].text)) {
            if (!digitsOnly(f[6].text) || f[6].text.size() > static_cast<std::size_t>(laenge) || f[6].text == f[7].text)
                fault(at + "Konto " + f[6].text + " is no G/L account of at most " + std::to_string(laenge) +
                      " digits beside its Gegenkonto");
        } else if (!debtorAccount(f[6].text, laenge)) {
            fault(at + "Konto " + f[6].text + " is no debtor of " + std::to_string(laenge + 1) + " digits");
        }
        if (f[7].text.size() > static_cast<std::size_t>(laenge))
            fault(at + "Gegenkonto " + f[7].text + " longer than the account length");
        const std::string& d = f[9].text;
        if (d.size() == 4 && digitsOnly(d) && validDate(von) && validDate(bis)) {
            const std::string mmdd = d.substr(2, 2) + d.substr(0, 2);
            const std::string inVon = von.substr(0, 4) + mmdd, inBis = bis.substr(0, 4) + mmdd;
            if (!((inVon >= von && inVon <= bis) || (inBis >= von && inBis <= bis)))
                fault(at + "Belegdatum outside the period");
        }
        for (std::size_t k = typed.size(); k < raw.size(); ++k)
            if (!raw[k].empty()) {
                fault(at + "column " + std::to_string(k + 1) + " not empty");
                break;
            }
    }
    return faults;
}

// The bookings of a batch, each named by its document number, amount, sign, account
// and date.
inline std::vector<std::string> bookings(const std::string& bytes) {
    const std::vector<std::string> lines = fileLines(bytes, [](std::string) {});
    std::vector<std::string> out;
    for (std::size_t n = 2; n < lines.size(); ++n) {
        std::vector<Field> f;
        if (!split(lines[n], f) || f.size() < 11) continue;
        out.push_back(f[10].text + " " + f[0].text + " " + f[1].text + " " + f[6].text + " " + f[9].text);
    }
    return out;
}

// The bookings that reach more than one of the batches `files` (in the order written),
// named as bookings() names them. A booking is handed over once; one that another file
// carries as well comes back here.
inline std::vector<std::string> twice(const std::vector<std::string>& files) {
    std::vector<std::string> seen, out;
    for (const std::string& bytes : files) {
        const std::vector<std::string> own = bookings(bytes);
        for (const std::string& b : own)
            if (std::find(seen.begin(), seen.end(), b) != seen.end()) out.push_back(b);
        seen.insert(seen.end(), own.begin(), own.end());
    }
    return out;
}

// Over all batches `files` of a test: the amount each document number (Belegfeld 1)
// reached the books with, in cents, a debit ("S") added and a credit ("H") taken off;
// with `jobOf`, summed by the job each document number belongs to instead (a number not
// in it stands for itself). The amounts of an invoice and of a job reach the books once:
// the sums are the invoices' totals, whatever the batches they went in.
inline std::map<std::string, long long> sums(const std::vector<std::string>& files,
                                             const std::map<std::string, std::string>& jobOf = {}) {
    std::map<std::string, long long> out;
    for (const std::string& bytes : files) {
        const std::vector<std::string> lines = fileLines(bytes, [](std::string) {});
        for (std::size_t n = 2; n < lines.size(); ++n) {
            std::vector<Field> f;
            if (!split(lines[n], f) || f.size() < 11) continue;
            std::string betrag = f[0].text;
            const std::size_t komma = betrag.find(',');
            if (komma != std::string::npos) betrag.erase(komma, 1);
            const long long cents = std::stoll(betrag) * (komma == std::string::npos ? 100 : 1);
            const auto job = jobOf.find(f[10].text);
            out[job == jobOf.end() ? f[10].text : job->second] += f[1].text == "H" ? -cents : cents;
        }
    }
    return out;
}

inline std::string trimmed(const std::string& s) {
    const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
    return a == std::string::npos ? std::string() : s.substr(a, b - a + 1);
}

// The published column names of the debtors and creditors, format version 5.
inline std::vector<std::string> debtorColumns() {
    const std::string line =
        "Konto;Name (Adressattyp Unternehmen);Unternehmensgegenstand;Name (Adressattyp nat\xFCrl. Person);"
        "Vorname (Adressattyp nat\xFCrl. Person);Name (Adressattyp keine Angabe);Adressattyp;Kurzbezeichnung;EU-Land;"
        "EU-UStID;Anrede;Titel/Akad. Grad;Adelstitel;Namensvorsatz;Adressart;Stra\xDF" "e;Postfach;Postleitzahl;Ort;Land;"
        "Versandzusatz;Adresszusatz;Abweichende Anrede;Abw. Zustellbezeichnung 1;Abw. Zustellbezeichnung 2;"
        "Kennz. Korrespondenzadresse;Adresse G\xFCltig von;Adresse G\xFCltig bis;Telefon;Bemerkung (Telefon);Telefon GL;"
        "Bemerkung (Telefon GL);E-Mail;Bemerkung (E-Mail);Internet;Bemerkung (Internet);Fax;Bemerkung (Fax);Sonstige;"
        "Bemerkung (Sonstige)";
    std::vector<std::string> c;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i)
        if (i == line.size() || line[i] == ';') {
            c.push_back(line.substr(start, i - start));
            start = i + 1;
        }
    const auto bank = [&c](int i) {
        const std::string n = std::to_string(i);
        for (const std::string& s : {"Bankleitzahl " + n, "Bankbezeichnung " + n, "Bank-Kontonummer " + n,
                                     "L\xE4nderkennzeichen " + n, "IBAN-Nr. " + n, std::string("Leerfeld"),
                                     "SWIFT-Code " + n, "Abw. Kontoinhaber " + n, "Kennz. Hauptbankverb. " + n,
                                     "Bankverb " + n + " G\xFCltig von", "Bankverb " + n + " G\xFCltig bis"})
            c.push_back(s);
    };
    for (int i = 1; i <= 5; ++i) bank(i);
    const char* mid[] = {"Leerfeld", "Briefanrede", "Gru\xDF" "formel", "Kunden-/Lief.-Nr.", "Steuernummer", "Sprache",
                         "Ansprechpartner", "Vertreter", "Sachbearbeiter", "Diverse-Konto", "Ausgabeziel",
                         "W\xE4hrungssteuerung", "Kreditlimit (Debitor)", "Zahlungsbedingung",
                         "F\xE4lligkeit in Tagen (Debitor)", "Skonto in Prozent (Debitor)", "Kreditoren-Ziel 1 Tg.",
                         "Kreditoren-Skonto 1 %", "Kreditoren-Ziel 2 Tg.", "Kreditoren-Skonto 2 %",
                         "Kreditoren-Ziel 3 Brutto Tg.", "Kreditoren-Ziel 4 Tg.", "Kreditoren-Skonto 4 %",
                         "Kreditoren-Ziel 5 Tg.", "Kreditoren-Skonto 5 %", "Mahnung", "Kontoauszug", "Mahntext 1",
                         "Mahntext 2", "Mahntext 3", "Kontoauszugstext", "Mahnlimit Betrag", "Mahnlimit %",
                         "Zinsberechnung", "Mahnzinssatz 1", "Mahnzinssatz 2", "Mahnzinssatz 3", "Lastschrift",
                         "Leerfeld", "Mandantenbank", "Zahlungstr\xE4ger"};
    for (const char* n : mid) c.push_back(n);
    for (int i = 1; i <= 15; ++i) c.push_back("Indiv. Feld " + std::to_string(i));
    const char* rechnung[] = {"Abweichende Anrede", "Adressart", "Stra\xDF" "e", "Postfach", "Postleitzahl", "Ort", "Land",
                              "Versandzusatz", "Adresszusatz", "Abw. Zustellbezeichnung 1", "Abw. Zustellbezeichnung 2",
                              "Adresse G\xFCltig von", "Adresse G\xFCltig bis"};
    for (const char* n : rechnung) c.push_back(std::string(n) + " (Rechnungsadresse)");
    for (int i = 6; i <= 10; ++i) bank(i);
    c.push_back("Nummer Fremdsystem");
    c.push_back("Insolvent");
    for (int i = 1; i <= 10; ++i) c.push_back("SEPA-Mandatsreferenz " + std::to_string(i));
    const char* tail[] = {"Verkn\xFCpftes OPOS-Konto", "Mahnsperre bis", "Lastschriftsperre bis", "Zahlungssperre bis",
                          "Geb\xFChrenberechnung", "Mahngeb\xFChr 1", "Mahngeb\xFChr 2", "Mahngeb\xFChr 3",
                          "Pauschalenberechnung", "Verzugspauschale 1", "Verzugspauschale 2", "Verzugspauschale 3",
                          "Alternativer Suchname", "Status", "Anschrift manuell ge\xE4ndert (Korrespondenzadresse)",
                          "Anschrift individuell (Korrespondenzadresse)", "Anschrift manuell ge\xE4ndert (Rechnungsadresse)",
                          "Anschrift individuell (Rechnungsadresse)", "Fristberechnung bei Debitor", "Mahnfrist 1",
                          "Mahnfrist 2", "Mahnfrist 3", "Letzte Frist"};
    for (const char* n : tail) c.push_back(n);
    return c;
}

// A debtor master-data file (category 16, format version 5): the frame, the header, the
// 254 column names, each line with 254 fields, the account a debtor's person account
// (bare digits), the address type a text of 0, 1 or 2, the address kind STR or PF,
// country codes of two letters, every text quoted, an IBAN and BIC without blanks.
inline std::vector<std::string> checkDebtors(const std::string& bytes) {
    std::vector<std::string> faults;
    auto fault = [&](std::string f) {
        if (faults.size() < 20) faults.push_back(std::move(f));
    };
    const std::vector<std::string> lines = fileLines(bytes, fault);
    const auto head = header(lines, fault, false);
    if (!head) return faults;
    const int laenge = accountLength(*head);
    std::vector<Field> c;
    if (!split(lines[1], c)) fault("the column line's quoting");
    const std::vector<std::string> names = debtorColumns();
    if (c.size() != names.size()) fault("the column line has " + std::to_string(c.size()) + " names");
    for (std::size_t i = 0; i < c.size() && i < names.size(); ++i)
        if (c[i].text != names[i]) fault("column " + std::to_string(i + 1) + " is \"" + c[i].text + "\"");
    for (std::size_t n = 2; n < lines.size(); ++n) {
        const std::string at = "line " + std::to_string(n + 1) + ": ";
        std::vector<Field> f;
        if (!split(lines[n], f)) {
            fault(at + "quoting");
            continue;
        }
        if (f.size() != names.size()) {
            fault(at + std::to_string(f.size()) + " fields");
            continue;
        }
        if (f[0].quoted || !debtorAccount(f[0].text, laenge)) fault(at + "Konto \"" + f[0].text + "\" is no debtor");
        if (!f[6].quoted || (f[6].text != "0" && f[6].text != "1" && f[6].text != "2")) fault(at + "Adressattyp");
        if (f[6].text == "2" && f[1].text.empty()) fault(at + "a company without name");
        if (f[6].text == "1" && f[3].text.empty()) fault(at + "a person without name");
        if (!f[14].text.empty() && f[14].text != "STR" && f[14].text != "PF") fault(at + "Adressart");
        for (std::size_t k : {8, 19, 43})
            if (!f[k].text.empty() && (f[k].text.size() != 2 || !std::isupper(static_cast<unsigned char>(f[k].text[0]))))
                fault(at + "column " + std::to_string(k + 1) + ": not a country code");
        if (!f[9].text.empty() && f[8].text.empty()) fault(at + "EU-UStID without EU-Land");
        for (std::size_t k : {44, 46})
            if (f[k].text.find(' ') != std::string::npos) fault(at + "column " + std::to_string(k + 1) + " holds a blank");
        for (std::size_t k = 1; k < f.size(); ++k) {
            if (!f[k].quoted && !f[k].text.empty()) fault(at + "column " + std::to_string(k + 1) + " unquoted");
            if (f[k].quoted && f[k].text.empty()) fault(at + "column " + std::to_string(k + 1) + ": quotes around nothing");
            if (f[k].text != trimmed(f[k].text)) fault(at + "column " + std::to_string(k + 1) + " not trimmed");
        }
        for (std::size_t k = 47; k < f.size(); ++k)
            if (!f[k].text.empty() || f[k].quoted) {
                fault(at + "column " + std::to_string(k + 1) + " not empty");
                break;
            }
    }
    return faults;
}

}  // namespace veq::test::extfcheck
