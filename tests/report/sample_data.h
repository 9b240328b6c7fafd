/*
 * Builds invented invoices as in-memory rows: a header row, position lines, a letterhead and
 * instalment records, handed over in a DataSet that owns them. Values are matched to fields by
 * position alone, so a field list and the rows filled for it have to change together. The LINK
 * value in column 0 is what header, lines and instalments of one document share. The document
 * builders add up the net total while making the lines and only then make the header from it. They
 * leave the sections alone; sectionRows fills those afterwards, once a form is loaded.
 */
#pragma once
// In-memory print work tables shaped as the printouts fill them, for the tests and
// the benchmark of the report engine.
#include <memory>
#include <string>
#include <vector>

#include "report/form.h"
#include "report/rows.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/value.h"

namespace report::sample {

// The order counts: documentHeader lists its 54 values in this sequence, and documents overwrites
// LINK and XNR by their indexes 0 and 19.
inline std::vector<std::string> documentHeaderFields() {
    return {"LINK", "FIKOPF1", "ANREDE", "NAME", "NAME2", "STR", "PLZ", "ORT", "TEXT1", "TEXT2", "TEXT3",
            "TEXT4", "TEXT5", "ABSKLEIN", "T_VORGANG", "T_AUFTRAG", "T_KUNDENNR", "T_DATUM", "T_PROJEKT",
            "XNR", "AUFTRAG", "KDNR", "DATUM", "PROJEKT", "PROJEKT2", "PFORM", "NT1", "NT2", "NT3", "NT4",
            "WAEHRUNG", "SNETTO", "SUST", "MWST", "SBRUTTO", "SK1", "SKDAT1", "NAME4", "NAME5", "GANZORT", "IKZ",
            "LAND", "RTEXT1", "VSUMME", "VNSUMME", "VUST", "SKSUMME", "SKDAT3", "SNETTO19", "SNETTO16", "LEISTUNG", "BEZUG", "USTHINWEIS",
            "USTIDS"};
}

// position fills these 18 fields in this order; its callers reach LINK as index 0 and ALT as index
// 13.
inline std::vector<std::string> documentLineFields() {
    return {"LINK", "POS", "MENGE", "ME", "ARTSCH", "ARTTEXT", "TITEL", "TTITEL", "ZWPREIS", "EPREIS",
            "GPREIS", "AGPREIS", "UMBRUCH", "ALT", "BILD", "BILDTEXT", "BILDEX", "UEBPREIS"};
}

// Makes one row whose tax and gross follow from the net: 100 gives SUST 19.00 and SBRUTTO 119.00.
inline std::unique_ptr<MemoryRows> documentHeader(double netto) {
    auto h = std::make_unique<MemoryRows>("PSDRUCK.DBF", documentHeaderFields());
    const double ust = netto * 0.19;
    // Unused amounts are zeros and the unused SKDAT3 an empty date, not blank text, because
    // writeTable takes a column's type from the first row.
    h->add({"1", "Elektro Muster GmbH", "Herrn", "Karl Kunde", "", "Hauptstraße 5", "12345", "Musterstadt",
            "Elektro Muster GmbH", "Werkstraße 1", "12345 Musterstadt", "Tel. 01234 5678", "info@muster.de",
            "Elektro Muster GmbH · Werkstraße 1 · 12345 Musterstadt", "Rechnung Nr.:", "Auftrag:",
            "Kundennummer:", "Datum:", "Projekt:", "R2026-17", "1234", "10042", "18.12.2026", "Neubau Halle",
            "", "Rechnung", "Zahlbar innerhalb 14 Tagen ohne Abzug.", "", "", "", "EUR",
            xb::Value(netto, 2), xb::Value(ust, 2), xb::Value(19.0, 1), xb::Value(netto + ust, 2),
            xb::Value(2.0, 1), xb::Date::fromYmd(2026, 12, 28), "", "", "", "D", "", "", xb::Value(0.0, 2),
            xb::Value(0.0, 2), xb::Value(0.0, 2), xb::Value(0.0, 2), xb::Date(), xb::Value(0.0, 2),
            xb::Value(0.0, 2), "", "", "", ""});
    return h;
}

inline std::unique_ptr<MemoryRows> letterhead() {
    std::vector<std::string> fields{"LINK"};
    for (int i = 1; i <= 20; ++i) fields.push_back("FIKOPF" + std::to_string(i));
    auto l = std::make_unique<MemoryRows>("PSFIRMA.DBF", fields);
    std::vector<xb::Value> row(fields.size(), xb::Value(""));
    row[0] = "1";
    // Index 7 is FIKOPF7, as LINK takes index 0; the other FIKOPF fields stay blank.
    row[7] = "Sparkasse Musterstadt · IBAN DE00 1234 5678 9012 3456 78";
    l->add(row);
    return l;
}

// The instalment record of document `link`: `paid` instalments of net `net` at `rate` %
// each, the other numbered fields empty.
inline std::unique_ptr<MemoryRows> instalments(const std::string& link, const std::vector<std::pair<double, double>>& paid = {}) {
    std::vector<std::string> fields{"LINK"};
    // Gives 7 × 20 fields after LINK, grouped by stem: RDATUM1 to RDATUM20, then RBETRAG1 and so
    // on.
    for (const char* stem : {"RDATUM", "RBETRAG", "RUST", "RTEXTE", "RUSTB", "RBRUTTO", "RVAR"})
        for (int n = 1; n <= 20; ++n) fields.push_back(stem + std::to_string(n));
    std::vector<xb::Value> row{xb::Value(link)};
    // Appends one group of 20 values, passing a null pointer for numbers beyond the paid
    // instalments; entries after the twentieth are ignored.
    auto each = [&](auto value) {
        for (std::size_t n = 0; n < 20; ++n) row.push_back(value(n < paid.size() ? &paid[n] : nullptr, n + 1));
    };
    using P = const std::pair<double, double>*;
    // The calls from here on must keep the order of the stems above, since each one only appends
    // to the row.
    each([](P p, std::size_t n) { return xb::Value(p ? "0" + std::to_string(n) + ".03.2026" : ""); });
    each([](P p, std::size_t) { return xb::Value(p ? p->first : 0.0, 2); });
    each([](P p, std::size_t) { return xb::Value(p ? p->second : 0.0, 2); });
    each([](P p, std::size_t n) { return xb::Value(p ? "Abschlag " + std::to_string(n) : ""); });
    // For a net of 1000 at 19 %, RUSTB1 is 190.00 and, in the next group, RBRUTTO1 is 1190.00.
    each([](P p, std::size_t) { return xb::Value(p ? xb::round(p->first * p->second / 100, 2) : 0.0, 2); });
    each([](P p, std::size_t) { return xb::Value(p ? xb::round(p->first * (1 + p->second / 100), 2) : 0.0, 2); });
    each([](P p, std::size_t) { return xb::Value(p != nullptr); });
    auto r = std::make_unique<MemoryRows>("PSMEMO.DBF", fields);
    r->add(row);
    return r;
}

// The rows of the form's sections over tables that the report reads for nothing else:
// the instalment record, the same for each of them.
inline void sectionRows(DataSet& d, const Form& form, const std::vector<std::pair<double, double>>& paid = {}) {
    // Refilled with one entry per form section, in the form's order, so a repeated call does not
    // add a second set. Tables other than PSMEMO get a null entry, which keeps the indexes
    // aligned.
    d.sections.clear();
    for (const Section& s : form.sections)
        d.sections.push_back(s.table.table == "PSMEMO" ? instalments("1", paid) : nullptr);
}

// One position line of the document.
inline std::vector<xb::Value> position(int n, double menge, double epreis, const std::string& text) {
    // LINK is "1" and ALT blank until a caller overwrites them. The line total goes into both
    // GPREIS and UEBPREIS.
    return {"1", std::to_string(n), xb::Value(menge, 2), "Stk", "ART" + std::to_string(n), text, "", "",
            xb::Value(0.0, 2), xb::Value(epreis, 2), xb::Value(menge * epreis, 2), "", false, "",
            "", "", false, xb::Value(menge * epreis, 2)};
}

// `count` position lines with the totals of the header to match.
inline DataSet document(int count) {
    DataSet d;
    auto lines = std::make_unique<MemoryRows>("PDRUCK.DBF", documentLineFields());
    double netto = 0;
    for (int i = 1; i <= count; ++i) {
        // Quantities cycle through 1 to 7 and prices through 12.50 to 24.50. Three lines give 2 ×
        // 13.50 + 3 × 14.50 + 4 × 15.50 = 132.50 net.
        const double menge = i % 7 + 1, preis = 12.5 + i % 13;
        netto += menge * preis;
        auto row = position(i, menge, preis, "Installationsmaterial Sorte " + std::to_string(i));
        row[13] = "S";  // a priced position, as the print walk marks it
        lines->add(row);
    }
    d.header = documentHeader(netto);
    d.lines = std::move(lines);
    d.letterhead = letterhead();
    return d;
}

// A run of `count` documents of `lines` position lines each, numbered R1, R2 ...
inline DataSet documents(int count, int lines) {
    DataSet d;
    auto header = std::make_unique<MemoryRows>("PSDRUCK.DBF", documentHeaderFields());
    auto rows = std::make_unique<MemoryRows>("PDRUCK.DBF", documentLineFields());
    for (int n = 1; n <= count; ++n) {
        const std::string link = std::to_string(n);
        double netto = 0;
        for (int i = 1; i <= lines; ++i) {
            // Position numbers restart at 1 in each document; with quantity 1, three lines come to
            // 11 + 12 + 13 = 36 net.
            auto row = position(i, 1, 10 + i, "Position " + std::to_string(i));
            row[0] = link;
            row[13] = "S";
            netto += 10 + i;
            rows->add(row);
        }
        std::vector<xb::Value> h;
        // Takes the single row out of a temporary header, so that its link and number can be
        // replaced before it joins the shared table.
        documentHeader(netto)->next(h);
        h[0] = link;
        h[19] = "R" + link;
        header->add(h);
    }
    d.header = std::move(header);
    d.lines = std::move(rows);
    d.letterhead = letterhead();
    return d;
}

}  // namespace report::sample
