/*
 * Turns the bytes of a file into document lines in two stages. checked() tests the records up to
 * "99" and cuts them to the columns that are read, then Walk passes over them once and hands each
 * to the method for its type. Those methods look ahead and move i_ over the records they use up.
 * Open titles, the current TEIL and the last short text are carried from record to record, so the
 * order of the records decides the result. A Refused thrown in either stage is caught in
 * readD83(), which drops all lines made so far.
 */
#include "exchange/d83.h"

#include <optional>
#include <vector>

#include "exchange/gaebtext.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

// Empty lines are given and counted too, but a line end at the close of the file starts no further
// line: "a\r\nb\n" gives "a" as 1 and "b" as 2. The views point into the caller's bytes. Empty
// input makes no call.
void eachLine(std::string_view bytes, const std::function<void(std::string_view line, std::size_t number)>& take) {
    bytes = xb::withoutBom(bytes);
    std::size_t start = 0, number = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        take(bytes.substr(start, i - start), ++number);
        // Steps over the LF of a CR LF pair; it would otherwise count as an empty line and shift
        // the numbers of all lines behind it.
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < bytes.size()) take(bytes.substr(start), ++number);
}

std::vector<std::string> records(std::string_view bytes, xb::CodePage cp) {
    std::vector<std::string> out;
    eachLine(bytes, [&](std::string_view line, std::size_t) { out.push_back(xb::toUtf8(line, cp)); });
    return out;
}

namespace {

bool digitsAndBlanks(std::string_view s) {
    for (char c : s)
        if (c != ' ' && (c < '0' || c > '9')) return false;
    return true;
}

// Records of GAEB 90: two digits, or "T" and a digit for the contract texts.
bool knownType(std::string_view type) {
    if (type.size() != 2) return false;
    const bool second = type[1] >= '0' && type[1] <= '9';
    return second && ((type[0] >= '0' && type[0] <= '9') || type[0] == 'T');
}

// Expects a field that passed digitsAndBlanks(), since other characters would be calculated as
// digits. "0000012550" gives 125.50, a blank field 0.
double hundredths(std::string_view s) {
    double v = 0;
    for (char c : s)
        if (c != ' ') v = v * 10 + (c - '0');
    return v / 100;
}

// Good for one run: run() moves the lines and the result out of the object.
class Walk {
public:
    Walk(std::vector<std::string> recs, const D83Options& o, const D83Target& t)
        : r_(std::move(recs)), o_(o), width_(t.textWidth), out_(t.lastLine), lastTeil_(t.lastTeil) {}

    D83Result run() {
        for (i_ = 0; i_ < r_.size(); ++i_) {
            // Contract records that are not wanted are passed over before the branches, so they do
            // not clear shortText_ as other unused records do.
            if (!o_.contract && type().starts_with('T')) continue;
            const std::string t = type();
            if (t == "00") takeMask();
            else if (t == "11" && o_.titles) titleHead();
            else if (t == "21") position();
            else if (t == "25") dimensionText();
            else if (t == "26" && o_.longText) longText();
            else if (t == "31" && o_.titles) titleEnd();
            else if (t == "T1" && o_.contract) contractText();
            else shortText_.clear();
        }
        result_.lines = std::move(out_.lines());
        return std::move(result_);
    }

private:
    std::vector<std::string> r_;
    D83Options o_;
    long width_;
    LineWriter out_;
    std::string lastTeil_;  // TEIL of the line written last (the document's last one at first)
    // Index of the current record. Each method leaves it on the last record it used, and the loop
    // in run() steps on from there. Plus one, it is the line number in the file.
    std::size_t i_ = 0;
    std::optional<Mask> mask_;  // given by record "00"
    ItemNumbers numbers_;
    // teildf_ is the TEIL for the text lines that follow; xteil_ holds the digits of the innermost
    // open title, from which position() fills teildf_.
    std::string teildf_, xteil_;
    std::string shortText_;  // the whole short text of the current position or dimension text
    // The title digits and title parts of the open titles, innermost last.
    std::vector<std::pair<std::string, std::string>> open_;
    D83Result result_;

    std::string type() const { return xb::left(r_[i_], 2); }
    // Empty past the last record, so the look-ahead loops end there by themselves.
    std::string typeAt(std::size_t n) const { return n < r_.size() ? xb::left(r_[n], 2) : std::string(); }
    std::string col(long from, long count) const { return xb::substr(r_[i_], from, count); }
    std::string text() const { return xb::alltrim(col(3, 72)); }

    Line& append(double step, const std::string& artsch) { return out_.append(step, artsch, i_ + 1); }
    // Every TEIL is written through here, because contractText() relies on lastTeil_ being that of
    // the line written last.
    void setTeil(Line& line, const std::string& teil) {
        set(line, "TEIL", xb::Value(teil));
        lastTeil_ = teil;
    }
    void texts(Line& line, const Split& s) {
        set(line, "ARTTEXT1", xb::Value(s.first));
        set(line, "ARTTEXT2", xb::Value(xb::alltrim(s.rest)));
    }

    // The ordinal numbers are read by the mask of record "00" alone: a mask of more title
    // levels than GAEB 90 has, none before a position or a position without columns,
    // and characters where the mask has no part refuse the file: read otherwise, its
    // numbers would be others than the tender's.
    void takeMask() {
        const std::string columns = col(63, 9);
        mask_ = maskOf(columns);
        if (mask_->levels() > 4)
            throw Refused{lineOf(i_ + 1) + "die OZ-Maske \"" + columns + "\" hat mehr als vier Titelebenen"};
    }
    OrdinalParts ordinal() const { return maskedParts(col(3, 9), mask_, i_ + 1); }

    void titleHead() {
        const std::string t = col(3, 4);
        const std::string form = titleForm(ordinal());
        Line& head = append(50, "TITELANFANG");
        set(head, "GA", xb::Value("N"));
        set(head, "EPOS", xb::Value(form));
        xteil_ = xb::left(titleDigits(form), 4);
        teildf_ = t;
        setTeil(head, xteil_);
        open_.emplace_back(xteil_, teildf_);
        std::string title;
        // The title records that follow are used up here and joined with a blank behind each. No
        // line is appended meanwhile, so the reference head stays valid.
        while (typeAt(i_ + 1) == "12") {
            ++i_;
            title += text() + " ";
        }
        set(head, "ARTTEXT1", xb::Value(title));
        out_.gapBehindTitle();
    }

    void position() {
        // A text behind a position without a short text must not be compared with that of the
        // position before.
        shortText_.clear();
        // Has to come before the next line, which reads mask_ and depends on a position without a
        // mask having been refused here.
        const OrdinalParts parts = ordinal();
        if (mask_->position == 0)
            throw Refused{lineOf(i_ + 1) + "die OZ-Maske \"" + mask_->columns + "\" hat keine Stellen für die Position"};
        const std::string form = positionForm(parts);
        numbers_.take(form, i_ + 1);
        Line& line = append(20, "GAEB");
        ++result_.positions;
        set(line, "EPOS", xb::Value(form));
        // The title's digits are taken only when the number has both a title part and an item
        // part. With titles switched off xteil_ is never filled, so TEIL stays empty.
        const bool titled = !titleForm(parts).empty() && !parts.item.empty();
        teildf_ = titled ? xteil_ : std::string();
        setTeil(line, teildf_);
        const Quantity q3 = d83Quantity(col(24, 11)).value_or(Quantity{});
        if (q3.finer) ++result_.roundedQuantities;
        // The limit is tested after rounding and without the sign: 9999.996 becomes 10000.00 and
        // is refused, though the field itself lies below 10000.
        const double menge = xb::round(q3.value, 2);
        if (menge > kLargestQuantity)
            throw Refused{lineOf(i_ + 1) + "die Menge " + xb::alltrim(col(24, 11)) + " ist größer als 9999,99"};
        set(line, "MENGE", xb::Value(col(23, 1) == "-" ? -menge : menge, 2));
        set(line, "ME", xb::Value(col(35, 4)));
        const std::string kind = xb::upper(col(12, 1));
        set(line, "GA", xb::Value(kind == "A" || kind == "E" ? "A" : "N"));
        // The line is found again by its index from here on, which stays right even if the vector
        // moves its elements.
        const std::size_t at = out_.lines().size() - 1;
        while (typeAt(i_ + 1) == "70" || typeAt(i_ + 1) == "79" || typeAt(i_ + 1) == "28") ++i_;
        // The records behind a position are expected in a fixed order: the skipped ones, one price
        // record, "27", then "25". At any other type the position keeps what it has and run()
        // deals with that record.
        if (typeAt(i_ + 1) == "22" || typeAt(i_ + 1) == "23") {
            ++i_;
            set(out_.lines()[at], "BPREIS", xb::Value(hundredths(col(13, 10)), 2));
        }
        if (typeAt(i_ + 1) == "27") ++i_;
        if (typeAt(i_ + 1) != "25") return;
        ++i_;
        const std::string shortText = text();
        if (shortText.empty()) return;
        // The counter moves on once more and its new value becomes the APOS of this same line, so
        // a position with a short text is numbered one step further than one without.
        out_.advance(20, i_ + 1);
        Line& pos = out_.lines()[at];
        set(pos, "APOS", xb::Value(out_.counter(), 0));
        texts(pos, artteile(shortText, width_));
        setTeil(pos, teildf_);
        shortText_ = shortText;
    }

    void dimensionText() {
        const std::string t = text();
        // A blank record makes no line and leaves the remembered short text as it was.
        if (t.empty()) return;
        Line& line = append(20, "DIMTEXT");
        set(line, "GA", xb::Value("N"));
        texts(line, artteile(t, width_));
        setTeil(line, teildf_);
        shortText_ = t;
        if (typeAt(i_ + 1) == "25") {
            ++i_;
            set(out_.lines().back(), "ARTTEXT2", xb::Value(text()));
        }
    }

    // A long-text or contract-text line that is only the short text once more adds nothing.
    bool repeatsShortText(const std::string& t) const { return !shortText_.empty() && t == shortText_; }

    void textLine(const std::string& t, bool trimmedRest) {
        // A blank text is never taken for a repeat: an empty shortText_ switches the comparison
        // off and a filled one differs from it. Blank lines within a long text therefore stay in
        // the document.
        if (repeatsShortText(t)) return;
        const Split s = artteile(t, width_);
        Line& line = append(20, "TEXTZEILE");
        set(line, "GA", xb::Value("N"));
        set(line, "ARTTEXT1", xb::Value(s.first));
        set(line, "ARTTEXT2", xb::Value(trimmedRest ? xb::alltrim(s.rest) : s.rest));
        setTeil(line, teildf_);
    }

    void longText() {
        for (;; ++i_) {
            textLine(text(), true);
            if (typeAt(i_ + 1) != "26") break;
        }
    }

    void contractText() {
        for (;; ++i_) {
            // Contract texts join the part of the line written last, which is the document's own
            // last line when nothing has been written yet.
            teildf_ = lastTeil_;
            textLine(text(), false);
            if (typeAt(i_ + 1) != "T1") break;
        }
    }

    void titleEnd() {
        const std::string form = titleForm(ordinal());
        Line& line = append(20, "TITELENDE");
        set(line, "GA", xb::Value("N"));
        set(line, "EPOS", xb::Value(form));
        setTeil(line, xb::left(titleDigits(form), 4));
        // What follows belongs to the enclosing title again.
        if (!open_.empty()) open_.pop_back();
        // The innermost title was closed whatever number the record gave. With two titles open the
        // outer one's values return; with none left both become empty.
        xteil_ = open_.empty() ? std::string() : open_.back().first;
        teildf_ = open_.empty() ? std::string() : open_.back().second;
    }
};

// The records up to the end record, each checked; the refusal of the first malformed one.
std::vector<std::string> checked(const std::vector<std::string>& recs) {
    // Each accepted record is kept, so an index in body plus one is still the line number in the
    // file, as Walk's messages need.
    std::vector<std::string> body;
    for (std::size_t n = 0; n < recs.size(); ++n) {
        const std::string& r = recs[n];
        const std::string type = xb::left(r, 2);
        if (type != "99" && !knownType(type))
            throw Refused{lineOf(n + 1) + "keine Satzart von GAEB 90 (\"" + type + "\")"};
        if (const std::size_t length = xb::len(r); length != kRecordLength) throw wrongLength(n + 1, length);
        // The end record has passed the length check as well by now. It is not kept, and nothing
        // behind it is looked at.
        if (type == "99") return body;
        const std::string padded = xb::padr(r, 80);
        if (type == "21") {
            const std::string sign = xb::substr(padded, 23, 1);
            if ((sign != " " && sign != "-" && sign != "+") || !d83Quantity(xb::substr(padded, 24, 11)))
                throw Refused{lineOf(n + 1) + "die Menge \"" + xb::substr(padded, 23, 12) + "\" ist keine Zahl"};
        }
        if ((type == "22" || type == "23") && !digitsAndBlanks(xb::substr(padded, 13, 10)))
            throw Refused{lineOf(n + 1) + "der Preis \"" + xb::substr(padded, 13, 10) + "\" ist keine Zahl"};
        // Text ends at column 74, 72 characters from column 3; the last six columns are not needed
        // by Walk.
        body.push_back(xb::left(padded, 74));
    }
    // Reached when no end record was found, which includes an empty file.
    throw withoutEndRecord(recs.size());
}

}  // namespace

std::optional<Quantity> d83Quantity(std::string_view field) {
    std::string digits, decimals;
    bool point = false;
    for (char c : field) {
        // Blanks are passed over even between digits: "1 250" reads as 1250, that is 1.25.
        if (c == ' ') continue;
        if (c == '.' || c == ',') {
            if (point) return std::nullopt;
            point = true;
        } else if (c >= '0' && c <= '9') {
            (point ? decimals : digits) += c;
        } else {
            return std::nullopt;
        }
    }
    double whole = 0;
    for (char c : digits) whole = whole * 10 + (c - '0');
    // The last digit is the third decimal here: "12500" is 12.5 and not finer, "12345" is 12.345
    // and finer. A blank field gives 0.
    if (!point) return Quantity{whole / 1000, !digits.empty() && digits.back() != '0'};
    double fraction = 0, scale = 1;
    for (char c : decimals) {
        fraction = fraction * 10 + (c - '0');
        scale *= 10;
    }
    // Looks only at what stands behind the second decimal: "1,250" is not finer, "1,255" is.
    const bool finer = decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string::npos;
    return Quantity{whole + fraction / scale, finer};
}

D83Result readD83(std::string_view bytes, const D83Options& options, const D83Target& target) {
    try {
        return Walk(checked(records(bytes)), options, target).run();
    } catch (const Refused& r) {
        D83Result refused;
        refused.refusal = r.why;
        return refused;
    }
}

}  // namespace veq::gaeb
