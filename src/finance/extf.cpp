/*
 * Builds the text of an EXTF file from values to bytes. The field helpers turn dates, amounts and
 * texts into finished fields, joinFields strings them together for headerLine and recordLine, and
 * fileBytes ends the lines and converts the whole to the target code page. Fields are joined as
 * they come, so a text must have gone through quoted before it gets there. The column lists fix
 * the order in which a caller has to supply a record's fields. Apart from the clock read in
 * createdNow and the two column lists built once, nothing is kept between calls.
 */
#include "finance/extf.h"

#include <chrono>
#include <cstdio>

#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::extf {

namespace {

// Pads with zeros on the left and never cuts: digits(5, 2) gives "05", digits(123, 2) stays "123".
std::string digits(long n, int width) {
    std::string s = std::to_string(n);
    return s.size() < static_cast<std::size_t>(width) ? std::string(static_cast<std::size_t>(width) - s.size(), '0') + s : s;
}

bool onlyDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    // An empty text is not a number, so both account checks below refuse an empty account.
    return !s.empty();
}

}  // namespace

// The empty date becomes an empty field; the header of master data relies on this for its period.
std::string yyyymmdd(xb::Date d) { return d.empty() ? std::string() : xb::dtos(d); }

std::string headerLine(const Header& h) {
    // A batch's period and booking fields are numbers; master data leave them bare and
    // empty. Every text field is quoted, empty or not, as the published headers write them.
    // extf::quoted, not std::quoted, which the arguments' namespace would offer.
    const bool batch = h.category == 21;
    // Position alone gives a field its meaning, so the empty ones must stay: the list holds 31
    // entries, and dropping one would shift all that follow. The label is cut to 30 before it is
    // quoted, so the cut can neither split a doubled quote nor lose the closing one.
    return joinFields({extf::quoted("EXTF"), "700", std::to_string(h.category), extf::quoted(h.formatName),
                       std::to_string(h.formatVersion), h.created, "", extf::quoted(""), extf::quoted(""),
                       extf::quoted(""), std::to_string(h.consultant), std::to_string(h.client),
                       yyyymmdd(h.fiscalYearStart), std::to_string(h.accountLength), yyyymmdd(h.from), yyyymmdd(h.to),
                       extf::quoted(xb::left(h.label, 30)), extf::quoted(""), batch ? "1" : "", batch ? "0" : "",
                       batch ? "0" : "", extf::quoted(batch ? h.currency : ""), "", extf::quoted(""), "", "",
                       extf::quoted(""), "", "", extf::quoted(""), extf::quoted("")});
}

bool personAccount(std::string_view konto, int accountLength) {
    // With an account length of 4, "10000" and "69999" pass; "1000" is too short and "70000"
    // starts too high. The length is tested first, and onlyDigits refuses the empty text before
    // konto[0] is read.
    return konto.size() == static_cast<std::size_t>(accountLength) + 1 && onlyDigits(konto) && konto[0] >= '1' &&
           konto[0] <= '6';
}

bool glAccount(std::string_view konto, int accountLength) {
    // Shorter accounts are accepted: for length 4 both "840" and "8400" pass, "84000" does not.
    return konto.size() <= static_cast<std::size_t>(accountLength) && onlyDigits(konto);
}

std::string createdNow() {
    using namespace std::chrono;
    // The clock is read once, so the milliseconds and the seconds come from the same moment.
    const auto now = system_clock::now();
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    // Converts to the workstation's local time, into a struct of our own instead of the shared one
    // that localtime uses.
    localtime_r(&t, &local);
    char buf[64];
    // Always zero-padded, which gives 17 characters: 4 for the year, 5 times 2 down to the second,
    // 3 for the milliseconds. tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
    return buf;
}

const std::vector<std::string>& bookingColumns() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The blocks add up to 20 + 16 + 11 + 40 + 38 = 125 names; an insertion or a swap moves
    // the meaning of every later field.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {
            "Umsatz (ohne Soll/Haben-Kz)", "Soll/Haben-Kennzeichen", "WKZ Umsatz", "Kurs", "Basis-Umsatz",
            "WKZ Basis-Umsatz", "Konto", "Gegenkonto (ohne BU-Schlüssel)", "BU-Schlüssel", "Belegdatum",
            "Belegfeld 1", "Belegfeld 2", "Skonto", "Buchungstext", "Postensperre", "Diverse Adressnummer",
            "Geschäftspartnerbank", "Sachverhalt", "Zinssperre", "Beleglink"};
        for (int i = 1; i <= 8; ++i) {
            c.push_back("Beleginfo - Art " + std::to_string(i));
            c.push_back("Beleginfo - Inhalt " + std::to_string(i));
        }
        for (const char* n : {"KOST1 - Kostenstelle", "KOST2 - Kostenstelle", "Kost-Menge",
                              "EU-Land u. UStID (Bestimmung)", "EU-Steuersatz (Bestimmung)", "Abw. Versteuerungsart",
                              "Sachverhalt L+L", "Funktionsergänzung L+L", "BU 49 Hauptfunktionstyp",
                              "BU 49 Hauptfunktionsnummer", "BU 49 Funktionsergänzung"})
            c.push_back(n);
        for (int i = 1; i <= 20; ++i) {
            c.push_back("Zusatzinformation - Art " + std::to_string(i));
            c.push_back("Zusatzinformation- Inhalt " + std::to_string(i));
        }
        for (const char* n :
             {"Stück", "Gewicht", "Zahlweise", "Forderungsart", "Veranlagungsjahr", "Zugeordnete Fälligkeit",
              "Skontotyp", "Auftragsnummer", "Buchungstyp", "USt-Schlüssel (Anzahlungen)", "EU-Land (Anzahlungen)",
              "Sachverhalt L+L (Anzahlungen)", "EU-Steuersatz (Anzahlungen)", "Erlöskonto (Anzahlungen)",
              "Herkunft-Kz", "Buchungs GUID", "KOST-Datum", "SEPA-Mandatsreferenz", "Skontosperre",
              "Gesellschaftername", "Beteiligtennummer", "Identifikationsnummer", "Zeichnernummer",
              "Postensperre bis", "Bezeichnung SoBil-Sachverhalt", "Kennzeichen SoBil-Buchung", "Festschreibung",
              "Leistungsdatum", "Datum Zuord. Steuerperiode", "Fälligkeit", "Generalumkehr (GU)", "Steuersatz",
              "Land", "Abrechnungsreferenz", "BVV-Position", "EU-Land u. UStID (Ursprung)",
              "EU-Steuersatz (Ursprung)", "Abw. Skontokonto"})
            c.push_back(n);
        return c;
    }();
    return columns;
}

const std::vector<std::string>& debtorColumns() {
    // Built once like the booking columns. The blocks in order: 40 + 55 + 41 + 15 + 13 + 55 + 2 +
    // 10 + 23 = 254 names.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> c = {
            "Konto", "Name (Adressattyp Unternehmen)", "Unternehmensgegenstand", "Name (Adressattyp natürl. Person)",
            "Vorname (Adressattyp natürl. Person)", "Name (Adressattyp keine Angabe)", "Adressattyp",
            "Kurzbezeichnung", "EU-Land", "EU-UStID", "Anrede", "Titel/Akad. Grad", "Adelstitel", "Namensvorsatz",
            "Adressart", "Straße", "Postfach", "Postleitzahl", "Ort", "Land", "Versandzusatz", "Adresszusatz",
            "Abweichende Anrede", "Abw. Zustellbezeichnung 1", "Abw. Zustellbezeichnung 2",
            "Kennz. Korrespondenzadresse", "Adresse Gültig von", "Adresse Gültig bis", "Telefon",
            "Bemerkung (Telefon)", "Telefon GL", "Bemerkung (Telefon GL)", "E-Mail", "Bemerkung (E-Mail)",
            "Internet", "Bemerkung (Internet)", "Fax", "Bemerkung (Fax)", "Sonstige", "Bemerkung (Sonstige)"};
        // Appends 11 names per bank account, both ends included. The accounts are added in two
        // calls because the columns for accounts 6 to 10 come only after the invoice address.
        const auto banks = [&c](int from, int to) {
            for (int i = from; i <= to; ++i) {
                const std::string n = std::to_string(i);
                for (const std::string& name :
                     {"Bankleitzahl " + n, "Bankbezeichnung " + n, "Bank-Kontonummer " + n, "Länderkennzeichen " + n,
                      "IBAN-Nr. " + n, std::string("Leerfeld"), "SWIFT-Code " + n, "Abw. Kontoinhaber " + n,
                      "Kennz. Hauptbankverb. " + n, "Bankverb " + n + " Gültig von", "Bankverb " + n + " Gültig bis"})
                    c.push_back(name);
            }
        };
        // The number is put directly behind the name, so the name passed in must bring its own
        // trailing blank.
        const auto numbered = [&c](const char* name, int count) {
            for (int i = 1; i <= count; ++i) c.push_back(name + std::to_string(i));
        };
        banks(1, 5);
        for (const char* n :
             {"Leerfeld", "Briefanrede", "Grußformel", "Kunden-/Lief.-Nr.", "Steuernummer", "Sprache",
              "Ansprechpartner", "Vertreter", "Sachbearbeiter", "Diverse-Konto", "Ausgabeziel", "Währungssteuerung",
              "Kreditlimit (Debitor)", "Zahlungsbedingung", "Fälligkeit in Tagen (Debitor)",
              "Skonto in Prozent (Debitor)", "Kreditoren-Ziel 1 Tg.", "Kreditoren-Skonto 1 %", "Kreditoren-Ziel 2 Tg.",
              "Kreditoren-Skonto 2 %", "Kreditoren-Ziel 3 Brutto Tg.", "Kreditoren-Ziel 4 Tg.",
              "Kreditoren-Skonto 4 %", "Kreditoren-Ziel 5 Tg.", "Kreditoren-Skonto 5 %", "Mahnung", "Kontoauszug",
              "Mahntext 1", "Mahntext 2", "Mahntext 3", "Kontoauszugstext", "Mahnlimit Betrag", "Mahnlimit %",
              "Zinsberechnung", "Mahnzinssatz 1", "Mahnzinssatz 2", "Mahnzinssatz 3", "Lastschrift", "Leerfeld",
              "Mandantenbank", "Zahlungsträger"})
            c.push_back(n);
        numbered("Indiv. Feld ", 15);
        for (const char* n : {"Abweichende Anrede", "Adressart", "Straße", "Postfach", "Postleitzahl", "Ort", "Land",
                              "Versandzusatz", "Adresszusatz", "Abw. Zustellbezeichnung 1", "Abw. Zustellbezeichnung 2",
                              "Adresse Gültig von", "Adresse Gültig bis"})
            c.push_back(std::string(n) + " (Rechnungsadresse)");
        banks(6, 10);
        c.push_back("Nummer Fremdsystem");
        c.push_back("Insolvent");
        numbered("SEPA-Mandatsreferenz ", 10);
        for (const char* n :
             {"Verknüpftes OPOS-Konto", "Mahnsperre bis", "Lastschriftsperre bis", "Zahlungssperre bis",
              "Gebührenberechnung", "Mahngebühr 1", "Mahngebühr 2", "Mahngebühr 3", "Pauschalenberechnung",
              "Verzugspauschale 1", "Verzugspauschale 2", "Verzugspauschale 3", "Alternativer Suchname", "Status",
              "Anschrift manuell geändert (Korrespondenzadresse)", "Anschrift individuell (Korrespondenzadresse)",
              "Anschrift manuell geändert (Rechnungsadresse)", "Anschrift individuell (Rechnungsadresse)",
              "Fristberechnung bei Debitor", "Mahnfrist 1", "Mahnfrist 2", "Mahnfrist 3", "Letzte Frist"})
            c.push_back(n);
        return c;
    }();
    return columns;
}

// The text 3" Rohr comes out as "3"" Rohr"; an empty text gives just the two quotes.
std::string quoted(std::string_view text) { return "\"" + xb::strtran(text, "\"", "\"\"") + "\""; }

std::string number(double value, int places) {
    // Formatted into a wide field and then trimmed, so that no padding reaches the file: 1234.5
    // with 2 places ends as 1234,50.
    std::string s = xb::alltrim(xb::str(xb::round(value, places), 20, places));
    const std::size_t dot = s.find('.');
    // With 0 places there is no decimal point to replace.
    if (dot != std::string::npos) s[dot] = ',';
    return s;
}

std::string ddmm(xb::Date d) { return d.empty() ? "0000" : digits(d.day(), 2) + digits(d.month(), 2); }

std::string joinFields(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // The separator goes before each field but the first, so empty fields at the end still
        // show: "a", "", "" gives a;;
        if (i) line += separator;
        line += fields[i];
    }
    return line;
}

std::string recordLine(std::vector<std::string> fields, std::size_t columns) {
    // Only lengthens: 3 fields for 125 columns gain 122 empty ones, while a record with more
    // fields than columns keeps them all.
    if (fields.size() < columns) fields.resize(columns);
    return joinFields(fields);
}

std::string fileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    // Converted last and in one go; up to here all texts are UTF-8, as punktwandel also expects.
    return xb::fromUtf8(text, xb::CodePage::CP1252);
}

xb::Date fiscalYearStart(xb::Date d, int day, int month) {
    if (d.empty()) return {};
    const xb::Date same = xb::Date::fromYmd(d.year(), month, day);
    // For a year beginning on 1 July, 15 March 2024 lies before 1 July 2024 and so belongs to 1
    // July 2023; 1 July 2024 itself gives that same day.
    return same <= d ? same : xb::Date::fromYmd(d.year() - 1, month, day);
}

std::string belegfeld1(std::string_view rnr) {
    // Folding must come before the filter, which would otherwise drop umlauts and dots instead of
    // replacing them: "RE.2024/Ü 7" folds to "RE-2024/Ue 7" and leaves as "RE-2024/Ue7".
    const std::string folded = punktwandel(xb::alltrim(rnr));
    std::string out;
    for (char c : folded) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (letter || digit || std::string_view("$&%*+-/").find(c) != std::string_view::npos) out += c;
        // Counts only what was kept, so dropped characters do not use up the 36. All that passes
        // the filter is ASCII, hence one byte is one character.
        if (out.size() == 36) break;
    }
    return out;
}

}  // namespace veq::extf

namespace veq {

std::string punktwandel(std::string_view rnrdf) {
    static const std::pair<std::string_view, std::string_view> kFolds[] = {
        {",", "-"}, {":", "-"}, {".", "-"}, {";", "-"}, {"Ä", "Ae"}, {"ä", "ae"},
        {"Ü", "Ue"}, {"ü", "ue"}, {"Ö", "Oe"}, {"ö", "oe"}, {"ß", "ss"}};
    std::string out;
    // No step here: each pass moves on by itself, by the matched length or by one byte. An umlaut
    // takes two bytes in UTF-8 and must be skipped whole.
    for (std::size_t i = 0; i < rnrdf.size();) {
        bool folded = false;
        for (const auto& [from, to] : kFolds)
            if (rnrdf.substr(i, from.size()) == from) {
                out += to;
                i += from.size();
                folded = true;
                break;
            }
        // Other multi-byte characters pass through byte by byte and come out unchanged.
        if (!folded) out += rnrdf[i++];
    }
    return out;
}

}  // namespace veq
