#include "exchange/gaebrows.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <string_view>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "exchange/itemindex.h"
#include "print/documentamounts.h"
#include "print/walk.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

bool is(const DocLine& l, const char* word) { return xb::rtrim(l.artsch) == word; }
bool textLine(const DocLine& l) { return is(l, "TEXTZEILE") || is(l, "DIMTEXT") || is(l, "LEERZEILE"); }

// The document's lines as the title model reads them for a bid and as the paper bills
// them under the walk's inputs `pricing` (print/walk.h).
std::vector<BidLine> titleMarks(const std::vector<DocLine>& lines, const WalkInput& pricing = WalkInput{}) {
    return bidLines(documentOf(lines), pricing);
}

bool titleLine(const BidLine& m) { return m.title == BidTitleMark::start || m.title == BidTitleMark::end; }
// A position of the bid: no text or title line, and one a title holds where the
// document has titles (the paper neither prints nor sums one no title holds).
// A line the end block reads (a discount's marker, its texts) is none.
bool position(const DocLine& l, const BidLine& m) {
    return !textLine(l) && m.title == BidTitleMark::none && !m.outside && !kindIsEndBlockLine(l.artsch);
}
// A position the paper does not bill is answered as an alternative, without total.
std::string kindOf(const BidLine& m) { return m.billed ? "N" : "A"; }

ExportRow row(std::string id, std::string art) {
    ExportRow r;
    r.id = std::move(id);
    r.art = std::move(art);
    return r;
}

// The widest of each level over the numbers of the document's titles and positions (as
// `form` gives them), an index where a position carries one; `fallback` without numbers.
Scheme widestScheme(const std::vector<DocLine>& lines, std::string (*form)(const std::string&), const Scheme& fallback) {
    Scheme s;
    bool any = false;
    const std::vector<BidLine> marks = titleMarks(lines);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DocLine& l = lines[i];
        const bool title = titleLine(marks[i]);
        if ((!title && !position(l, marks[i])) || xb::blank(l.epos)) continue;
        const Indexed own = title ? Indexed{form(l.epos), {}} : indexed(form(l.epos));
        Scheme one = schemeOf(title ? own.number + "." : own.number);
        one.index = !own.index.empty();
        s = widest(s, one);
        any = true;
    }
    return any ? s : fallback;
}

std::string asStored(const std::string& number) { return xb::alltrim(number); }

// A position's number split into the numbers of its titles and its own part.
struct Parted {
    std::string titles, own;
};
Parted parted(const std::string& number) {
    const std::size_t dot = number.rfind('.');
    if (dot == std::string::npos) return {{}, number};
    return {number.substr(0, dot + 1), number.substr(dot + 1)};
}

// A position with a number: one read from a tender keeps it when it is priced (its key
// then the priced article's), so none is told apart by its key.
bool numberedPosition(const DocLine& l, const BidLine& m) { return position(l, m) && !xb::blank(l.epos); }

bool digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
bool allDigits(std::string_view part) { return !part.empty() && std::all_of(part.begin(), part.end(), digit); }

// An own part in the shape of a number and index joined ("0010a", "12a"): digits, then
// one index character that is no digit.
bool joinedShape(std::string_view own) {
    return own.size() > 1 && allDigits(own.substr(0, own.size() - 1)) && indexCharacter(own.back()) &&
           !digit(own.back());
}

// The tender's item width as the items' own parts show it, 0 when they show none. Only
// parts of digits alone tell it (one holding a letter may hold an index joined): the
// narrowest written with leading zeros ("0010" is as wide as the tender's items are), else
// the one width all of them share ("1000", "1010"). Parts of several widths without
// leading zeros (10 … 90, 100) are numbered without padding: each stands whole, and no
// width splits an item of them.
std::size_t itemWidth(const std::vector<std::string>& items) {
    std::size_t padded = 0;
    std::set<std::size_t> widths;
    for (const std::string& own : items) {
        if (!allDigits(own)) continue;
        widths.insert(own.size());
        if (own.size() > 1 && own[0] == '0' && (padded == 0 || own.size() < padded)) padded = own.size();
    }
    if (padded != 0) return padded;
    return widths.size() == 1 ? *widths.begin() : 0;
}

}  // namespace

Document documentOf(const std::vector<DocLine>& lines) {
    Document d;
    d.lines.reserve(lines.size());
    for (const DocLine& l : lines) {
        veq::DocLine line;
        line.APOS = l.apos;
        line.EPOS = l.epos;
        line.ARTSCH = l.artsch;
        line.GA = l.ga;
        line.MENGE = l.menge;
        line.BPREIS = l.bpreis;
        line.LOHN = l.lohn;
        line.MIN = l.min;
        line.MIN2 = l.min2;
        line.PE2 = l.pe2;
        line.BPREIS2 = l.bpreis2;
        d.lines.push_back(std::move(line));
    }
    return d;
}

JoinedNumbers answeredNumbers(std::vector<DocLine> lines) {
    JoinedNumbers out;
    std::set<std::string> standing;  // the numbers with index as the document holds them
    std::vector<std::string> items;  // the numbers' own parts (an index kept apart not among them)
    const std::vector<BidLine> marks = titleMarks(lines);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const DocLine& l = lines[k];
        if (!numberedPosition(l, marks[k])) continue;
        const Indexed i = indexed(dotted(l.epos));
        standing.insert(withIndex(i.number, i.index));
        items.push_back(parted(i.number).own);
    }
    const std::size_t width = itemWidth(items);
    for (std::size_t k = 0; k < lines.size(); ++k) {
        DocLine& l = lines[k];
        if (!numberedPosition(l, marks[k])) continue;
        const Indexed i = indexed(dotted(l.epos));
        if (!i.index.empty()) continue;
        const Parted p = parted(i.number);
        if (width == 0) {
            // No item width to split by: a number and index joined can't be answered.
            if (joinedShape(p.own)) out.unanswerable.push_back(xb::alltrim(l.epos));
            continue;
        }
        if (p.own.size() <= width) continue;
        const std::string number = p.titles + p.own.substr(0, width);
        const std::string index = p.own.substr(width);
        const std::string split = withIndex(number, index);
        if (p.own.size() > width + 1 || !indexCharacter(index[0]) || standing.count(split)) {
            out.unanswerable.push_back(xb::alltrim(l.epos));
            continue;
        }
        standing.insert(split);
        l.epos = split;
    }
    out.lines = std::move(lines);
    return out;
}

std::vector<DocLine> docLines(dbf::WorkArea& doc) {
    std::vector<DocLine> out;
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        DocLine l;
        l.apos = fieldNumber(doc, "APOS");
        l.epos = fieldText(doc, "EPOS");
        l.artsch = fieldText(doc, "ARTSCH");
        l.text1 = fieldText(doc, "ARTTEXT1");
        l.text2 = fieldText(doc, "ARTTEXT2");
        l.ga = fieldText(doc, "GA");
        l.me = fieldText(doc, "ME");
        l.menge = fieldNumber(doc, "MENGE");
        l.bpreis = fieldNumber(doc, "BPREIS");
        if (doc.hasField("LOHN")) l.lohn = fieldNumber(doc, "LOHN");
        if (doc.hasField("MIN")) l.min = fieldNumber(doc, "MIN");
        if (doc.hasField("MIN2")) l.min2 = fieldNumber(doc, "MIN2");
        if (doc.hasField("PE2")) l.pe2 = fieldNumber(doc, "PE2");
        if (doc.hasField("BPREIS2")) l.bpreis2 = fieldNumber(doc, "BPREIS2");
        out.push_back(std::move(l));
    }
    return out;
}

std::vector<DocLine> numbered(std::vector<DocLine> lines) {
    std::set<std::string> taken;
    const std::vector<BidLine> marks = titleMarks(lines);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (position(lines[i], marks[i])) taken.insert(xb::alltrim(lines[i].epos));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        DocLine& l = lines[i];
        // Only a line the paper counts (a quantity, a surcharge on a range once): a page
        // break and the like stay unnumbered, and out of the bids.
        if (!position(l, marks[i]) || marks[i].quantity == 0 || !xb::blank(l.epos)) continue;
        const std::size_t holder = marks[i].holder;
        const std::string title = holder < lines.size() ? xb::alltrim(lines[holder].epos) : std::string();
        const std::string in = title.empty() ? std::string() : title + ".";
        int n = 1;
        while (taken.count(in + std::to_string(n))) ++n;
        l.epos = in + std::to_string(n);
        taken.insert(l.epos);
    }
    return lines;
}

std::string dotted(const std::string& number) { return xb::strtran(xb::alltrim(number), "-", "."); }

namespace {

// The row of a title's end: its start line's number and text, the end line's quantity
// and unit (none for a title left open, which ends with the document).
ExportRow titleEndRow(const DocLine& start, double menge, const std::string& me) {
    ExportRow t = row("T3", "N");
    t.oz = t.epos = start.epos;
    t.kurztext = "Ende Titel" + xb::alltrim(start.epos) + " " + xb::alltrim(start.text1);
    t.menge = menge;
    t.einheit = xb::alltrim(me);
    return t;
}

// The start lines of the titles left open where the document ends, innermost first.
std::vector<std::size_t> leftOpen(const std::vector<BidLine>& marks) {
    std::vector<std::size_t> out;
    for (std::size_t i = marks.size(); i-- > 0;)
        if (marks[i].title == BidTitleMark::start && marks[i].partner == marks.size()) out.push_back(i);
    return out;
}

}  // namespace

std::vector<ExportRow> rows84(const std::vector<DocLine>& lines, const WalkInput& pricing) {
    std::vector<ExportRow> out;
    const std::vector<BidLine> marks = titleMarks(lines, pricing);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DocLine& l = lines[i];
        const BidLine& m = marks[i];
        if (textLine(l)) {
            ExportRow t = row("TX", "N");
            t.kurztext = l.text1;
            out.push_back(t);
            if (!xb::blank(l.text2)) {
                t.kurztext = l.text2;
                out.push_back(t);
            }
            continue;
        }
        if (m.title == BidTitleMark::start) {
            ExportRow t = row("T2", "N");
            t.oz = t.epos = l.epos;
            t.kurztext = xb::alltrim(l.text1);
            t.menge = l.menge;
            t.einheit = xb::alltrim(l.me);
            out.push_back(t);
            if (!xb::blank(l.text2)) {
                t.kurztext = xb::alltrim(l.text2);
                t.menge = 0;
                t.einheit.clear();
                out.push_back(t);
            }
            continue;
        }
        if (m.title == BidTitleMark::orphan || m.outside || xb::blank(l.epos) || kindIsEndBlockLine(l.artsch)) continue;
        if (m.title == BidTitleMark::end) {
            out.push_back(titleEndRow(lines[m.partner], l.menge, l.me));
            continue;
        }
        ExportRow p = row("", kindOf(m));
        p.oz = p.epos = xb::alltrim(l.epos);
        p.kurztext = xb::alltrim(l.text1);
        p.menge = m.quantity;
        p.einheit = xb::alltrim(l.me);
        p.ep = m.unit;
        p.gb = m.billed ? m.amount : 0;
        out.push_back(p);
        if (!xb::blank(l.text2)) {
            ExportRow second = row("26", p.art);
            second.oz = p.oz;
            second.kurztext = xb::alltrim(l.text2);
            out.push_back(second);
        }
    }
    for (std::size_t head : leftOpen(marks))
        if (!xb::blank(lines[head].epos)) out.push_back(titleEndRow(lines[head], 0, ""));
    return out;
}

std::vector<ExportRow> rows82(const std::vector<DocLine>& lines, bool islv, const WalkInput& pricing) {
    std::vector<ExportRow> out;
    const std::vector<BidLine> marks = titleMarks(lines, pricing);
    const auto titleEnd = [&out](const std::string& number) {
        ExportRow r = row("", "E");
        r.oz = number;
        out.push_back(r);
    };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const DocLine& l = lines[i];
        const BidLine& m = marks[i];
        if (m.title == BidTitleMark::end) {
            titleEnd(lines[m.partner].epos);
            continue;
        }
        // Every position the offer answers, with a quantity or without (and a text or
        // title line with a quantity, as the estimate always carried it).
        if (m.title == BidTitleMark::orphan || m.outside || kindIsEndBlockLine(l.artsch) ||
            (l.menge == 0 && !numberedPosition(l, m)))
            continue;
        ExportRow r = row("", kindOf(m));
        r.menge = m.quantity;
        r.einheit = xb::alltrim(l.me);
        r.epos = xb::strtran(l.epos, "-", ".");
        if (textLine(l) || m.title == BidTitleMark::start) {
            // The lines of the same kind that follow belong to this one.
            while (i + 1 < lines.size() && xb::rtrim(lines[i + 1].artsch) == xb::rtrim(l.artsch)) ++i;
        } else {
            if (!islv) {
                r.ep = m.unit;
                r.gb = m.amount;
            }
            const long dot = static_cast<long>(xb::rat(".", l.epos));
            r.epos = dot > 0 ? xb::substr(l.epos, dot + 1) : l.epos;
            r.oz = l.epos;
        }
        out.push_back(r);
    }
    for (std::size_t head : leftOpen(marks)) titleEnd(lines[head].epos);
    return out;
}

Scheme scheme84(const std::vector<DocLine>& lines) {
    // A document without numbers keeps the mask an offer file has by default, 11PPP0000.
    return widestScheme(lines, dotted, Scheme{{2}, 3});
}

Scheme scheme82(const std::vector<DocLine>& lines) { return widestScheme(lines, asStored, schemeOf("")); }

void putRows(dbf::WorkArea& table, const std::vector<ExportRow>& rows) {
    for (const ExportRow& r : rows) {
        table.appendBlank();
        table.fieldPut("ID", xb::Value(r.id));
        table.fieldPut("OZ", xb::Value(r.oz));
        table.fieldPut("EPOS", xb::Value(r.epos));
        table.fieldPut("KURZTEXT", xb::Value(r.kurztext));
        table.fieldPut("ART", xb::Value(r.art));
        table.fieldPut("MENGE", xb::Value(r.menge, 2));
        table.fieldPut("EINHEIT", xb::Value(r.einheit));
        table.fieldPut("EP", xb::Value(r.ep, 2));
        table.fieldPut("GB", xb::Value(r.gb, 2));
    }
    table.commit();
}

std::vector<ExportRow> readRows(dbf::WorkArea& table) {
    std::vector<ExportRow> out;
    for (table.goTop(); !table.eof(); table.skip()) {
        if (table.deleted()) continue;
        ExportRow r;
        r.id = xb::alltrim(fieldText(table, "ID"));
        r.oz = fieldText(table, "OZ");
        r.epos = fieldText(table, "EPOS");
        r.kurztext = fieldText(table, "KURZTEXT");
        r.art = xb::alltrim(fieldText(table, "ART"));
        r.einheit = xb::alltrim(fieldText(table, "EINHEIT"));
        r.menge = fieldNumber(table, "MENGE");
        r.ep = fieldNumber(table, "EP");
        r.gb = fieldNumber(table, "GB");
        out.push_back(std::move(r));
    }
    return out;
}

}  // namespace veq::gaeb
