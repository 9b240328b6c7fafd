/*
 * Turns rows of the export table into the numbered records of a GAEB 90 file, and joins them into
 * the file's bytes. Both writers keep one Records object for the whole run, and since its running
 * number goes up as records are built, the order of the calls is the numbering of the file. They
 * put the head first, then walk the rows while adding up the sum and counting positions, and close
 * with record 99. Each record travels in a ListRow with the values the transfer list shows, so
 * file and list come from the same pass.
 */
#include "exchange/gaeb90writer.h"

#include <cstddef>

#include "xb/codepage.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

bool isPosition(const ExportRow& r) { return r.id.empty() || !xb::contains("T1T2T3TX", xb::alltrim(r.id)); }

// Leaves LINK empty, so the record is in the file but not in the transfer list.
ListRow plain(std::string gaeb, bool p) {
    ListRow row;
    row.gaeb = std::move(gaeb);
    row.p = p;
    return row;
}

ListRow linked(std::string gaeb, std::string kurztext, std::string epos) {
    ListRow row;
    row.gaeb = std::move(gaeb);
    row.link = "1";
    row.values.kurztext = std::move(kurztext);
    row.values.epos = std::move(epos);
    return row;
}

// A text block's line into the lines of record 26, each at most 55 characters, broken at
// a blank: nothing of the text is lost.
std::vector<std::string> blockLines(const std::string& text) {
    std::string rest = xb::alltrim(text);
    std::vector<std::string> out;
    // A blank text, or the word LEER, still gives one line, so the caller writes one record 26 for
    // it.
    if (xb::upper(rest) == "LEER" || rest.empty()) return {rest};
    while (!rest.empty()) {
        if (xb::len(rest) <= 55) {
            out.push_back(rest);
            break;
        }
        // 56 characters are looked at so that a blank in column 56 allows a full line: it gives
        // cut 55. Without a blank the word is split after 55 characters.
        const std::string head = xb::left(rest, 56);
        const long blankAt = static_cast<long>(xb::rat(" ", head));
        const long cut = blankAt > 1 ? blankAt - 1 : 55;
        out.push_back(xb::rtrim(xb::left(rest, cut)));
        // The rest starts at the blank itself, which the trim removes; cut is at least 1, so the
        // loop ends.
        rest = xb::alltrim(xb::substr(rest, cut + 1));
    }
    return out;
}

void header(Records& r, Written& w, const FileHead& h, const std::string& phase, const std::string& mask, bool placeholders) {
    const auto orDashes = [&](const std::string& s) { return placeholders && xb::alltrim(s).empty() ? std::string("---") : s; };
    // A braced list is evaluated from left to right, which keeps the running numbers in file
    // order.
    for (std::string rec : {r.head00(phase, mask), r.head01(h.date), r.head02(orDashes(h.project)), r.head03(h.client),
                            r.head04(orDashes(xb::left(h.bidder, 72))), r.head08()})
        w.rows.push_back(plain(std::move(rec), true));
}

}  // namespace

// One index runs through all loops here, because some branches consume several rows. A NotWritable
// from any record leaves the caller without a partial result.
Written writeD84(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme, bool listPrices) {
    Written w;
    Records r;
    std::size_t i = 0;
    // Free text in front of the header.
    if (i < rows.size() && rows[i].id == "T1") {
        w.rows.push_back(plain(r.text("T0", ""), false));
        for (; i < rows.size() && rows[i].id == "T1"; ++i) w.rows.push_back(plain(r.text("T1", rows[i].kurztext), false));
        w.rows.push_back(plain(r.text("T9", ""), false));
    }
    header(r, w, head, "84L", maskOf(scheme, scheme.index), false);
    std::string openTitle;  // the number of the title whose text records are being written
    for (; i < rows.size(); ++i) {
        const ExportRow& row = rows[i];
        if (row.id == "T2") {
            const std::string number = xb::alltrim(row.epos);
            // A title's second text line is a second text record of the same title.
            if (i == 0 || rows[i - 1].id != "T2" || number != openTitle)
                w.rows.push_back(plain(r.title11(ordinal(dotted(number), scheme, true)), false));
            openTitle = number;
            w.rows.push_back(linked(r.text("12", row.kurztext), "Titel " + number + " ", row.epos));
            continue;
        }
        openTitle.clear();
        if (row.id == "T3") {
            const std::string number = xb::alltrim(row.epos);
            const std::string rec = r.title31(ordinal(dotted(number), scheme, true), true);
            // Columns 3 to 13 of the finished record, the number and its "N", are what the list
            // shows.
            w.rows.push_back(linked(rec, "Ende Titel " + number + " ", xb::substr(rec, 3, 11)));
            continue;
        }
        if (row.id == "TX") {
            w.rows.push_back(plain(r.block20(), false));
            // Each line of the block a record 26 (`txgaeb`).
            for (; i < rows.size() && rows[i].id == "TX"; ++i)
                for (const std::string& line : blockLines(rows[i].kurztext)) {
                    const std::string rec = r.block26(line);
                    w.rows.push_back(linked(rec, xb::substr(rec, 6, 55), rows[i].epos));
                }
            // The inner loop stops on the first row behind the block; without the step back the
            // outer loop would skip it.
            --i;
            continue;
        }
        // A T1 row behind the header ends here without a record.
        if (!isPosition(row)) continue;
        // A position; a "26" row without its position before it stands for one too.
        ExportRow values = row;
        const bool alternative = row.art == "A";
        // Clearing the total before it is used keeps an alternative out of the sum and writes zero
        // in its record 23; its unit price stays.
        if (alternative) values.gb = 0;
        const std::string ord = ordinal(dotted(row.oz), scheme, false);
        const std::string what = xb::alltrim(row.oz);
        w.sum += values.gb;
        ++w.positions;
        ListRow r21;
        r21.gaeb = r.position21(ord, alternative, row.menge, row.einheit);
        r21.link = "1";
        r21.values = values;
        r21.values.art = listPrices && alternative ? "A" : "";
        // Only the list's copy loses its prices; record 23 and the sum are taken from `values`.
        if (!listPrices) r21.values.ep = r21.values.gb = 0;
        ListRow r23;
        r23.gaeb = r.prices23(ord, values.ep, values.gb, what);
        r23.link = "0";
        r23.lfd = static_cast<double>(r.next);
        r23.values = values;
        // Both rows carry the number of record 23: with record 21 numbered 7, each gets LFD 8.
        r21.lfd = r23.lfd;
        w.rows.push_back(r21);
        w.rows.push_back(r23);
        if (row.id != "26" && !xb::alltrim(row.kurztext).empty()) w.rows.push_back(plain(r.text("25", row.kurztext), true));
        if (row.id != "26" && i + 1 < rows.size() && rows[i + 1].id == "26") {
            // Takes the second text along with its position, otherwise the next pass would write
            // it as a position of its own.
            ++i;
            ListRow second = linked(r.text("25", xb::alltrim(rows[i].kurztext)), xb::alltrim(rows[i].kurztext), "");
            w.rows.push_back(second);
        }
    }
    w.rows.push_back(plain(r.end99(w.sum, head.vat, r.next - 7), true));
    return w;
}

Written writeD82(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme) {
    Written w;
    Records r;
    header(r, w, head, "82", maskOf(scheme, scheme.index), true);
    for (const ExportRow& row : rows) {
        if (row.art == "N" || row.art == "A") {
            ListRow p;
            p.gaeb = r.prices23(ordinal(row.oz, scheme, false), row.ep, row.gb, row.oz);
            p.link = "1";
            // Read after prices23, so it is the number of that very record.
            p.lfd = static_cast<double>(r.next);
            p.values = row;
            w.rows.push_back(p);
            // An alternative or eventual position carries its total, the sum leaves it out.
            if (row.art == "N") w.sum += row.gb;
            ++w.positions;
        } else if (row.art == "E") {
            w.rows.push_back(plain(r.title31(ordinal(row.oz, scheme, true), false), false));
        } else {
            ++r.next;  // a row of no kind uses up its number
        }
    }
    // Alternatives count as positions though the sum lacks them: an "N" row of 100 and an "A" row
    // of 40 give sum 100, count 2.
    w.rows.push_back(plain(r.end99(w.sum, head.vat, w.positions), true));
    return w;
}

std::string fileBytes(const Written& w) {
    std::string text;
    for (const ListRow& row : w.rows) text += row.gaeb + "\r\n";
    // An umlaut takes two bytes in UTF-8 and one in code page 850, so columns match bytes only
    // after this conversion.
    return xb::fromUtf8(text, xb::CodePage::CP850);
}

}  // namespace veq::gaeb
