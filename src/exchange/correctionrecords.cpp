/*
 * Changes articles that are already stored: partial corrections, deletions and number changes,
 * each a handler that the importer finds by its registered name. A handler first checks the raw
 * fields, then its write function looks up the article by number and leaves its contents alone
 * when the article is dated later than the data. Changes to the number or deletions carry over to
 * the supplement and dimension-text tables, which are searched by supplier code plus article
 * number. Long texts are not deleted with their article: their numbers gather in the run's
 * textsUnnamed, and removeUnnamedTexts settles them once the records are in.
 */
#include "exchange/correctionrecords.h"

#include <set>
#include <string>
#include <vector>

#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "exchange/articlerecords.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/recordfields.h"
#include "exchange/textkeys.h"
#include "masters/groupwrite.h"
#include "state/areas.h"
#include "state/network.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kDimBySupplier = 4;  // DIMTEXT3: supplier and article number
constexpr int kDimByText = 3;      // DIMTEXT1: long-text number

// The price of a partial change by the stored price mark, for `pe` units; a missing
// discount group is priced with the factor 1 and said once per group.
void partialPrice(DatanormRun& run, dbf::WorkArea& a, double price, double pe, const std::string& rgdf) {
    // The mark is read from the stored article, not from the record, so a mark the record brings
    // must be written before this runs. Only "1" means a list price and looks up a discount group;
    // otherwise the factor stays 1.
    const bool list = xb::alltrim(a.fieldGet("PKZ").text()) == "1";
    double factor = 1;
    if (list) {
        dbf::WorkArea& groups = dbf::workspace().area(area::RG);
        const std::string rg = xb::alltrim(rgdf);
        if (seekGroup(groups, "RG", rg)) factor = groups.fieldGet("RGSATZ").number();
        else protocolLine(run, "R" + rg, "RG - " + rg + " fehlt ", "R", true);
    }
    putDatanormPrice(a, list, price, pe, factor);
}

// The price unit a partial change gives: the record's, or, where it gives none, the
// article's own; a price given is one of that unit, and without one the article's
// prices are stated for it.
void partialUnit(DatanormRun& run, dbf::WorkArea& a, const std::vector<std::string>& b, const std::string& rgdf) {
    // The stored price and unit are taken before anything is written. The given price is divided
    // by 100, so 12345 with unit code "2" becomes 123.45 per 100. Without a price, the stored one
    // is converted to the new unit: 5.00 per 1 is restated per 100.
    const ArticlePrice stored = articlePrice(a, 1);
    const double pe = blankField(b[5]) ? stored.per : priceUnitOfCode(b[5]);
    if (!blankField(b[7])) partialPrice(run, a, fieldNumber(b[7]) / 100, pe, rgdf);
    else putArticlePrice(a, inUnit(stored, pe), g<Network>().ispe2);
}

// Version 4 correction: the fields of an article record, each given one overwriting.
void d4taakor(DatanormRun& run, const std::vector<std::string>& b) {
    // An unknown article only produces display lines; a correction never creates one.
    const std::string& number = b[0];
    if (!seekArticle(run, number)) {
        run.dispzeile1 = "Änderung:       " + number + " Artikel nicht in Datenstand";
        run.dispzeile2 = std::string(73, ' ');
        return;
    }
    dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
    if (datedAfterData(run, a)) {
        run.dispzeile1 = "Teiländerung:   " + xb::upper(number) + " Einlesedatum älter";
        run.dispzeile2 = std::string(60, ' ');
    } else if (xb::alltrim(b[4]) != "1" && blankField(b[2])) {
        // A record without list-price mark and without a first text line counts as a price update:
        // only the net price may change, and texts, groups and unit keep their values.
        netPriceOnly4(run, a, b[7]);
    } else {
        const std::string rgdf = run.lkz + xb::upper(b[8]);
        ++run.counts.artersatz;
        const std::string upperNumber = xb::upper(number);
        run.dispzeile1 = "Teiländerung:   " + xb::padr(upperNumber, std::max<long>(16, long(xb::len(upperNumber)))) + b[2];
        const std::string group = xb::upper(b[9]);
        run.dispzeile2 = "Warengruppe:    " + xb::padr(group, std::max<long>(16, long(xb::len(group)))) + b[3];
        // A blank field means "not given" and keeps the stored value, so blanks in a correction
        // can't empty a field.
        auto given = [](const std::string& s) { return !blankField(s); };
        if (given(number)) a.fieldPut("ARTSCH", xb::Value(upperPadded(number, 15)));
        a.fieldPut("GA", xb::Value("N"));
        if (given(b[1])) {
            // The first and last character of the trimmed mark go to the two fields: "AB" gives
            // "A" and "B", while a single "A" is stored in both.
            const std::string mark = xb::alltrim(b[1]);
            a.fieldPut("TKZ1", xb::Value(xb::left(mark, 1)));
            a.fieldPut("TKZ2", xb::Value(xb::right(mark, 1)));
        }
        if (given(b[2])) a.fieldPut("ARTTEXT1", xb::Value(b[2]));
        if (given(b[3])) a.fieldPut("ARTTEXT2", xb::Value(b[3]));
        if (given(b[4])) a.fieldPut("PKZ", xb::Value(xb::alltrim(b[4])));
        if (given(b[6])) a.fieldPut("ME", xb::Value(b[6]));
        // Must follow the write of PKZ above, because the price is read as list or net by the mark
        // now stored.
        partialUnit(run, a, b, rgdf);
        // Both group fields take supplier code plus group. A group field that merely repeats the
        // supplier code counts as not given and leaves the two fields as they are.
        if (given(b[8]) && xb::alltrim(b[8]) != xb::alltrim(run.lkz)) {
            a.fieldPut("RG", xb::Value(xb::alltrim(rgdf)));
            a.fieldPut("KG", xb::Value(xb::alltrim(rgdf)));
        }
        if (given(b[9])) a.fieldPut("WG", xb::Value(xb::alltrim(group)));
        if (a.fieldPos("LTNR") && given(b[10])) a.fieldPut("LTNR", xb::Value(textNumber(run, b[10])));
        a.fieldPut("DATUM", xb::Value(run.header.datumneu));
    }
    // Reached on each path with a found article, also where the date kept the other fields
    // unchanged.
    a.fieldPut("LIEFERER", xb::Value(run.lkz));
}

FieldFault d4taakorCheck(const std::vector<std::string_view>& b) {
    return firstFault({checkKey(b[0], "Artikelnummer", 15), checkNumber(b[7], "Preis"),
                       checkWidth(b[8], "Rabattgruppe", 4), checkWidth(b[9], "Warengruppe", 3),
                       checkWidth(b[10], "Langtextschlüssel", kLongestTextKey)});
}

// The records of `area` filed under the key in its current order, by record number.
std::vector<std::uint32_t> filedUnder(dbf::WorkArea& a, const std::string& key, const std::string& artschdf,
                                      const std::string& lkz) {
    // The record numbers are collected before the caller edits anything. Changing ARTSCH while
    // skipping along an order built on it would move the record within that order, and the loop
    // could miss its neighbours.
    std::vector<std::uint32_t> out;
    for (bool at = a.seek(xb::Value(key)); at && !a.eof(); a.skip(1)) {
        if (a.fieldGet("ARTSCH").text() != artschdf || a.fieldGet("LIEFERER").text() != lkz) break;
        out.push_back(static_cast<std::uint32_t>(a.recno()));
    }
    return out;
}

void deleteArticle(DatanormRun& run, const std::vector<std::string>& b) {
    if (!seekArticle(run, b[0])) return;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    if (datedAfterData(run, a)) return;
    // The key is the supplier code followed by the number in capitals, padded to 15 characters.
    // The article's text number is read here too, before the record is deleted.
    const std::string artschdf = upperPadded(b[0], 15), key = run.lkz + artschdf;
    const std::string ltnr = a.fieldPos("LTNR") ? xb::rtrim(a.fieldGet("LTNR").text()) : std::string();
    run.dispzeile1 = "Löschung:       " + a.fieldGet("ARTSCH").text() + " " + a.fieldGet("ARTTEXT1").text();
    run.dispzeile2 = "Warengruppe:    " + a.fieldGet("WG").text() + std::string(13, ' ') + a.fieldGet("ARTTEXT2").text();
    a.deleteRecord();
    ++run.counts.artdel;
    // Only a candidate for removal: another article or dimension-text line may still name this
    // text, and later records of the file may do so as well.
    if (!ltnr.empty()) run.textsUnnamed.insert(ltnr);
    dbf::WorkArea& sup = ws.area(area::ARTIKELB);
    if (sup.seek(xb::Value(key))) sup.deleteRecord();
    dbf::WorkArea& dim = ws.area(area::DIMTEXT);
    dim.setOrder(kDimBySupplier);
    for (std::uint32_t rec : filedUnder(dim, key, artschdf, run.lkz)) {
        dim.goTo(rec);
        if (const std::string t = xb::rtrim(dim.fieldGet("LTNR").text()); !t.empty()) run.textsUnnamed.insert(t);
        dim.deleteRecord();
    }
    protocolLine(run, "L", "Gelöschter Artikelschlüssel: " + key, "L", false);
}

void renumberArticle(DatanormRun& run, const std::string& old, const std::string& renamed) {
    if (!seekArticle(run, old)) return;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    // The record number is kept because the search for the new number below moves the article area
    // to another record.
    const auto article = static_cast<std::uint32_t>(a.recno());
    const std::string artschdf = upperPadded(old, 15), key = run.lkz + artschdf;
    const std::string line = "Art.nummer alt: " + artschdf + " - neu: " + renamed;
    if (!datedAfterData(run, a)) {
        // Two articles of one supplier under one number: the change is not made.
        if (upperPadded(renamed, 15) != artschdf && seekArticle(run, renamed)) {
            protocolLine(run, "X", line + " vergeben", "X", false);
            a.goTo(article);
            return;
        }
        a.goTo(article);
        unkeyArticle(run, old);
        keyArticle(run, renamed, article);
        ++run.counts.artkor;
        run.dispzeile1 = "Art.nummer alt: " + xb::upper(old) + " " + a.fieldGet("ARTTEXT1").text();
        run.dispzeile2 = "Art.nummer neu: " + renamed + " " + a.fieldGet("ARTTEXT2").text();
        const xb::Value date(run.header.datumneu);
        a.fieldPut("ARTSCH", xb::Value(renamed));
        a.fieldPut("DATUM", date);
        dbf::WorkArea& sup = ws.area(area::ARTIKELB);
        // Supplement and dimension text are still filed under the old number, so the key made from
        // it before the change is the one to search with.
        if (sup.seek(xb::Value(key))) {
            sup.fieldPut("ARTSCH", xb::Value(renamed));
            if (sup.fieldPos("DATUM")) sup.fieldPut("DATUM", date);
        }
        dbf::WorkArea& dim = ws.area(area::DIMTEXT);
        dim.setOrder(kDimBySupplier);
        for (std::uint32_t rec : filedUnder(dim, key, artschdf, run.lkz)) {
            dim.goTo(rec);
            dim.fieldPut("ARTSCH", xb::Value(renamed));
            dim.fieldPut("DATUM", date);
        }
        protocolLine(run, "X", line, "X", false);
        ws.select(area::ARTIKEL);
    }
    // The steps above may have moved the article area, so it is put back on the article before the
    // supplier code is written.
    a.goTo(article);
    a.fieldPut("LIEFERER", xb::Value(run.lkz));
}

RecordHandler deletion(int fields) {
    RecordHandler h;
    h.fields = fields;
    // In the handlers of this file, wholeFields is one more than the highest field index that
    // check and write read; here that is only field 0.
    h.wholeFields = 1;
    h.check = [](const std::vector<std::string_view>& b) { return checkKey(b[0], "Artikelnummer", 15); };
    h.write = deleteArticle;
    return h;
}

// `renamed` is the index of the new number, which differs between the two versions: 2 gives three
// whole fields, 1 gives two.
RecordHandler renumbering(int fields, int renamed) {
    RecordHandler h;
    h.fields = fields;
    h.wholeFields = renamed + 1;
    h.check = [renamed](const std::vector<std::string_view>& b) {
        return firstFault({checkKey(b[0], "Artikelnummer", 15), checkKey(b[renamed], "Neue Artikelnummer", 15)});
    };
    h.write = [renamed](DatanormRun& run, const std::vector<std::string>& b) {
        renumberArticle(run, b[0], xb::alltrim(b[renamed]));
    };
    return h;
}

}  // namespace

void registerCorrectionRecords() {
    RecordHandler correction;
    correction.fields = 20;
    // The correction reads fields 0 to 10, hence 11; a change that reads a further field has to
    // raise this number.
    correction.wholeFields = 11;
    correction.check = d4taakorCheck;
    correction.write = d4taakor;
    registerRecordHandler("d4taakor", correction);
    registerRecordHandler("d4taldel", deletion(20));
    registerRecordHandler("dataldel", deletion(3));
    registerRecordHandler("d4taxkor", renumbering(20, 2));
    registerRecordHandler("dataxkor", renumbering(3, 1));
}

// Narrows the candidates in two steps, by dimension text and then by article, and deletes what
// remains. The order matters, since the articles are read only while candidates are left.
void removeUnnamedTexts(DatanormRun& run) {
    if (run.textsUnnamed.empty()) return;
    dbf::Workspace& ws = dbf::workspace();
    // A text stays while a dimension-text line of any supplier or an article names it.
    dbf::WorkArea& dim = ws.area(area::DIMTEXT);
    dim.setOrder(kDimByText);
    std::set<std::string> unnamed;
    for (const std::string& ltnr : run.textsUnnamed)
        if (!dim.seek(xb::Value(xb::padr(ltnr, 8)))) unnamed.insert(ltnr);
    dim.setOrder(kDimBySupplier);
    dbf::WorkArea& a = ws.area(area::ARTIKEL);
    if (run.articlesIndexedAtCommit) {
        // The index doesn't know the file's new articles yet: every article is read.
        a.setOrder(0);
        for (a.goTop(); !a.eof() && !unnamed.empty(); a.skip(1))
            if (a.fieldGet("LIEFERER").text() == run.lkz) unnamed.erase(xb::rtrim(a.fieldGet("LTNR").text()));
    } else {
        a.setOrder(3);
        // Order 3 is searched by supplier code, so the loop covers one supplier's block and ends
        // at the first foreign record or once no candidate is left.
        for (bool at = a.seek(xb::Value(run.lkz)); at && !a.eof() && !unnamed.empty(); a.skip(1)) {
            if (a.fieldGet("LIEFERER").text() != run.lkz) break;
            unnamed.erase(xb::rtrim(a.fieldGet("LTNR").text()));
        }
    }
    dbf::WorkArea& texts = ws.area(area::LANGTEXT);
    texts.setOrder(1);
    for (const std::string& ltnr : unnamed) {
        // Candidates were stored without trailing blanks, so the number is padded to 8 again to
        // match both key and field. One text can span several records, and each is deleted.
        const std::string padded = xb::padr(ltnr, 8);
        for (bool at = texts.seek(xb::Value(run.lkz + padded)); at && !texts.eof(); texts.skip(1)) {
            if (texts.fieldGet("LIEFERER").text() != run.lkz || texts.fieldGet("LTNR").text() != padded) break;
            texts.deleteRecord();
        }
    }
    // Emptied so that a further call returns at once.
    run.textsUnnamed.clear();
}

}  // namespace veq
