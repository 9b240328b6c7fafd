#include "exchange/gaeb2000read.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "exchange/gaeb2000text.h"
#include "exchange/gaebtext.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

bool startsWith(const std::string& line, std::string_view head) {
    return xb::upper(xb::left(line, static_cast<long>(xb::len(head)))) == xb::upper(head);
}

// The name of a block a line begins or ends ("#begin[Position]" gives POSITION).
std::string blockName(const std::string& line, std::string_view mark) {
    if (!startsWith(line, mark)) return {};
    const std::string rest = xb::substr(line, static_cast<long>(xb::len(mark)) + 1);
    const auto close = rest.find(']');
    return close == std::string::npos ? std::string() : xb::upper(rest.substr(0, close));
}
std::string begins(const std::string& line) { return blockName(line, "#begin["); }
std::string ends(const std::string& line) { return blockName(line, "#end["); }

struct Area {
    std::string number;   // as the document stores it: the parts joined by points
    std::string compact;  // as the file writes it, without blanks
    std::string label;
};

std::string withoutBlanks(const std::string& s) { return xb::strtran(s, " ", ""); }

// The parts of a number the file aligns with blanks (" 1  10"): the runs between them.
std::vector<std::string> blankParts(const std::string& number) {
    std::vector<std::string> out;
    std::string part;
    for (char c : number + " ") {
        if (c != ' ') {
            part += c;
        } else if (!part.empty()) {
            out.push_back(part);
            part.clear();
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : ".") + p;
    return out;
}

// An ordinal number as the bill's scheme splits it, its parts joined by points: the file
// writes it with the numbers of the areas it stands in, each part aligned in its width
// (" 1  10", blanks between the parts, or "010010", zeros filling them). Written with
// points, it stays as written. Behind the areas' own parts the rest is the number's own.
std::string ordinalNumber(const std::string& written, const std::vector<Area>& open) {
    const std::string number = xb::alltrim(written);
    if (number.find('.') != std::string::npos) {
        std::vector<std::string> parts;
        std::string part;
        for (char c : number + ".") {
            if (c != '.') {
                part += c;
            } else {
                parts.push_back(xb::alltrim(part));
                part.clear();
            }
        }
        return joined(parts);
    }
    const std::vector<std::string> parts = blankParts(number);
    if (open.empty()) return joined(parts);
    const Area& in = open.back();
    const std::size_t depth = static_cast<std::size_t>(std::count(in.number.begin(), in.number.end(), '.')) + 1;
    if (parts.size() == depth + 1) return in.number + "." + parts.back();
    const std::string compact = withoutBlanks(number);
    if (compact.size() > in.compact.size() && compact.starts_with(in.compact))
        return in.number + "." + compact.substr(in.compact.size());
    return in.number + "." + compact;
}

// The lines of the file that carry something, trimmed, as text, each with its number in
// the file: a blank line, which says nothing in this format, takes no memory.
struct Carrying {
    std::vector<std::string> text;
    std::vector<std::size_t> number;
};

Carrying carrying(std::string_view bytes, xb::CodePage cp) {
    Carrying out;
    eachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (xb::blank(line)) return;
        out.text.push_back(xb::alltrim(xb::toUtf8(line, cp)));
        out.number.push_back(number);
    });
    return out;
}

class Gaeb2000Walk {
public:
    Gaeb2000Walk(Carrying lines, const G2000Options& o, const D83Target& t)
        : l_(std::move(lines.text)), at_(std::move(lines.number)), o_(o), w1_(std::max(1L, t.textWidth)),
          w2_(std::max(1L, t.textWidth2)), target_(t), out_(t.lastLine) {}

    D83Result run() {
        endAtTheEnd();
        matchBlocks();
        for (i_ = 0; i_ < l_.size(); ++i_) {
            const std::string block = begins(l_[i_]);
            if (block == "PRJINFO") project();
            else if (block == "LVINFO") bill();
            else if (block == "LVBEREICH") areaHead();
            else if (block == "POSITION") position();
            else if (block == "BESTPOSITION") article();
            else if (ends(l_[i_]) == "LVBEREICH") areaEnd();
        }
        result_.lines = std::move(out_.lines());
        return std::move(result_);
    }

private:
    std::vector<std::string> l_;
    std::vector<std::size_t> at_;  // the number in the file of each of l_
    G2000Options o_;
    long w1_, w2_;
    D83Target target_;
    LineWriter out_;
    std::vector<std::size_t> end_;  // for a begin line, the line of its end
    std::vector<Area> open_;        // the areas open at a line, innermost last
    std::size_t i_ = 0;
    D83Result result_;
    ItemNumbers numbers_;

    // What follows "#end[GAEB]" is no part of the tender (a second bill appended, a
    // writer's trailer): passed over, and said.
    void endAtTheEnd() {
        for (std::size_t n = 0; n < l_.size(); ++n) {
            if (ends(l_[n]) != "GAEB") continue;
            for (std::size_t k = n + 1; k < l_.size() && !result_.behindTheEnd; ++k)
                result_.behindTheEnd = !l_[k].empty() && l_[k] != "\x1a";
            l_.resize(n + 1);
            at_.resize(n + 1);
            return;
        }
    }

    // Every block closed by its own end, in the order they were opened.
    void matchBlocks() {
        end_.assign(l_.size(), 0);
        std::vector<std::pair<std::string, std::size_t>> stack;
        for (std::size_t n = 0; n < l_.size(); ++n) {
            if (const std::string b = begins(l_[n]); !b.empty()) {
                stack.emplace_back(b, n);
            } else if (const std::string e = ends(l_[n]); !e.empty()) {
                if (stack.empty() || stack.back().first != e)
                    throw Refused{lineOf(at_[n]) + "\"" + l_[n] + "\" schließt keinen offenen Block"};
                end_[stack.back().second] = n;
                stack.pop_back();
            }
        }
        if (!stack.empty())
            throw Refused{lineOf(at_[stack.back().second]) + "der Block [" + stack.back().first +
                          "] endet nicht vor dem Dateiende"};
        bool any = false;
        for (const auto& line : l_) any = any || !begins(line).empty();
        if (!any) throw Refused{lineOf(1) + "keine GAEB-2000-Datei (kein Block \"#begin[...]\")"};
    }

    Line& text(const std::string& artsch, const std::string& t, std::size_t where) {
        Line& line = out_.append(20, artsch, where);
        set(line, "GA", xb::Value("N"));
        set(line, "ARTTEXT1", xb::Value(t));
        return line;
    }

    // The value of the first line of a tag in the lines from..to (exclusive).
    std::string valueIn(std::size_t from, std::size_t to, std::string_view tag) const {
        std::string v;
        for (std::size_t n = from; n < to; ++n)
            if (tagOf(l_[n]) == tag) v = umlautkor(prkuerzen(l_[n]));
        return v;
    }

    void project() {
        const std::size_t end = end_[i_];
        const std::string name = valueIn(i_ + 1, end, "[NAME]"), bez = valueIn(i_ + 1, end, "[BEZ]");
        const std::string wae = valueIn(i_ + 1, end, "[WAE]"), waebez = valueIn(i_ + 1, end, "[WAEBEZ]");
        text("TEXTZEILE", "Projekt: " + xb::alltrim(name + " " + bez), at_[i_]);
        if (!wae.empty()) text("TEXTZEILE", "Währung " + (waebez.empty() ? wae : waebez), at_[i_]);
        i_ = end;
    }

    void bill() {
        const std::size_t end = end_[i_];
        text("TEXTZEILE", valueIn(i_ + 1, end, "[BEZ]") + "  " + valueIn(i_ + 1, end, "[DATUM]"), at_[i_]);
        i_ = end;
    }

    void areaHead() {
        Area a;
        bool numbered = false;
        for (std::size_t n = i_ + 1; n < end_[i_] && begins(l_[n]).empty(); ++n) {
            const std::string tag = tagOf(l_[n]);
            if (tag == "[OZ]" && !numbered) {
                a.number = ordinalNumber(prkuerzen(l_[n]), open_);
                a.compact = withoutBlanks(prkuerzen(l_[n]));
                numbered = true;
            } else if (!tag.empty() && a.label.empty() && tag != "[OZ]") {
                a.label = umlautkor(prkuerzen(l_[n]));
            }
        }
        if (!numbered) throw Refused{lineOf(at_[i_]) + "ein Bereich ohne Ordnungszahl [OZ]"};
        Line& head = text(o_.titles ? "TITELANFANG" : "TEXTZEILE", a.label, at_[i_]);
        set(head, "EPOS", xb::Value(a.number));
        if (o_.titles) set(head, "TEIL", xb::Value(a.number));
        open_.push_back(a);
    }

    // An area's end closes the innermost open area.
    void areaEnd() {
        if (o_.titles && !open_.empty()) {
            Line& end = text("TITELENDE", open_.back().label, at_[i_]);
            set(end, "EPOS", xb::Value(open_.back().number));
            set(end, "TEIL", xb::Value(open_.back().number));
        }
        if (!open_.empty()) open_.pop_back();
    }

    double quantity(const std::string& value, std::size_t where) {
        const auto q = number2000(value);
        if (!q) throw Refused{lineOf(where) + "die Menge \"" + value + "\" ist keine Zahl"};
        const double menge = xb::round(q->value, 2);
        if (std::fabs(menge) > kLargestQuantity)
            throw Refused{lineOf(where) + "die Menge " + value + " ist größer als 9999,99"};
        if (q->finer) ++result_.roundedQuantities;
        return menge;
    }
    double price(const std::string& value, std::size_t where) {
        const auto p = number2000(value);
        if (!p) throw Refused{lineOf(where) + "der Preis \"" + value + "\" ist keine Zahl"};
        return xb::round(p->value, 2);
    }

    void textLines(const std::vector<std::string>& lines, const std::string& teil, std::size_t where) {
        for (const auto& t : lines) {
            if (t.empty()) continue;
            Line& line = text("TEXTZEILE", t, where);
            set(line, "TEIL", xb::Value(teil));
        }
    }

    void position() {
        const std::size_t end = end_[i_];
        std::size_t oz = 0;
        for (std::size_t n = i_ + 1; n < end && oz == 0; ++n)
            if (tagOf(l_[n]) == "[OZ]") oz = n;
        if (oz == 0) throw Refused{lineOf(at_[i_]) + "eine Position ohne Ordnungszahl [OZ]"};
        // Quantity and unit stand in the position's own lines, before its description or
        // after it: the blocks inside it (description, articles) are passed over.
        std::string menge, me;
        bool withoutTotal = false;  // a Bedarfsposition the tender counts without total
        std::size_t mengeAt = oz, meAt = oz;
        for (std::size_t n = oz + 1; n < end; ++n) {
            if (!begins(l_[n]).empty()) {
                n = end_[n];
                continue;
            }
            if (tagOf(l_[n]) == "[MENGE]") {
                menge = prkuerzen(l_[n]);
                mengeAt = n;
            } else if (tagOf(l_[n]) == "[ME]") {
                me = umlautkor(prkuerzen(l_[n]));
                meAt = n;
            } else if (tagOf(l_[n]) == "[BEDARF]") {
                withoutTotal = xb::upper(prkuerzen(l_[n])) == "E";
            }
        }
        // The description: the short-text line and the lines up to the description's end.
        std::string collected;
        for (std::size_t n = oz + 1; n < end; ++n) {
            if (collected.empty() && tagOf(l_[n]) != "[KURZTEXT]") continue;
            if (ends(l_[n]) == "BESCHREIBUNG") break;
            // Each line without its tag ([KURZTEXT], [LANGTEXT] ...), the line end kept.
            const std::string tag = tagOf(l_[n]);
            collected += (tag.empty() ? l_[n] : xb::substr(l_[n], static_cast<long>(xb::len(tag)) + 1)) + "\n";
        }
        const auto firstEnd = xb::lower(collected).find("[end]");
        const std::string shortText = suchtexttrim(firstEnd == std::string::npos ? collected : collected.substr(0, firstEnd));
        const std::string teil = o_.titles && !open_.empty() ? open_.back().number : std::string();
        // Number and unit the document can't hold whole refuse the file (the short text
        // goes on in text lines).
        const std::string epos = ordinalNumber(prkuerzen(l_[oz]), open_);
        checkWidth(epos, target_.numberWidth, "die Ordnungszahl \"" + epos + "\"", at_[oz]);
        numbers_.take(epos, at_[oz]);
        checkWidth(me, target_.unitWidth, "die Einheit \"" + me + "\" der Position " + epos, at_[meAt]);
        Line& line = out_.append(20, "GAEB", at_[i_]);
        ++result_.positions;
        // Offered but outside the total, as an alternative is.
        set(line, "GA", xb::Value(withoutTotal ? "A" : "N"));
        set(line, "EPOS", xb::Value(epos));
        if (o_.titles) set(line, "TEIL", xb::Value(teil));
        set(line, "MENGE", xb::Value(quantity(menge, at_[mengeAt]), 2));
        set(line, "ME", xb::Value(me));
        const TwoLines t = arttexttrim(shortText, w1_, w2_);
        set(line, "ARTTEXT1", xb::Value(t.first));
        set(line, "ARTTEXT2", xb::Value(t.second));
        if (!t.rest.empty()) ++result_.continuedShortTexts;
        textLines(t.rest, teil, at_[i_]);
        if (o_.longText) {
            std::string longText = suchtexttrim(collected);
            if (longText.starts_with(shortText)) longText = xb::alltrim(longText.substr(shortText.size()));
            if (!longText.empty()) textLines(wrapped(longText, w1_), teil, at_[i_]);
        }
        i_ = end;
    }

    // An article block (`ozbest`).
    void article() {
        const std::size_t end = end_[i_];
        std::string ga, artnr, me, text1, text2;
        double menge = 0, lpreis = 0, npreis = 0;
        for (std::size_t n = i_ + 1; n < end; ++n) {
            const std::string tag = tagOf(l_[n]);
            if (tag == "[POSKENNZ]") ga = prkuerzen(l_[n]);
            else if (tag == "[ARTNR]") artnr = prkuerzen(l_[n]);
            else if (tag == "[ARTMENGE]") menge = quantity(prkuerzen(l_[n]), at_[n]);
            else if (tag == "[AME]") me = umlautkor(prkuerzen(l_[n]));
            else if (tag == "[PRBRUTTO]") lpreis = price(prkuerzen(l_[n]), at_[n]);
            else if (tag == "[PRNETTO]") npreis = price(prkuerzen(l_[n]), at_[n]);
            else if (tag == "[ARTKURZTEXT]") {
                text1 = umlautkor(prkuerzen(l_[n]));
                // A short text without its end marker goes on in the next line.
                if (xb::lower(l_[n]).find("[end]") == std::string::npos && n + 1 < end && at_[n + 1] == at_[n] + 1 &&
                    tagOf(l_[n + 1]).empty() && begins(l_[n + 1]).empty()) {
                    ++n;
                    text2 = umlautkor(xb::alltrim(xb::strtran(l_[n], "[end]", "")));
                }
            } else if (tag == "[ARTLANGTEXT]") {
                while (n + 1 < end && tagOf(l_[n + 1]).empty()) ++n;  // the long text is not taken
            }
        }
        const std::string article = "des Artikels " + artnr;
        checkWidth(artnr, target_.keyWidth, "die Artikelnummer \"" + artnr + "\"", at_[i_]);
        checkWidth(me, target_.unitWidth, "die Einheit \"" + me + "\" " + article, at_[i_]);
        checkWidth(text1, w1_, "die erste Kurztextzeile " + article, at_[i_]);
        checkWidth(text2, w2_, "die zweite Kurztextzeile " + article, at_[i_]);
        Line& line = out_.append(100, artnr, at_[i_]);
        ++result_.positions;
        set(line, "LIEFERER", xb::Value(o_.supplier));
        set(line, "GA", xb::Value(xb::left(ga, 1)));
        set(line, "MENGE", xb::Value(menge, 2));
        set(line, "ARTTEXT1", xb::Value(text1));
        set(line, "ARTTEXT2", xb::Value(text2));
        set(line, "LPREIS", xb::Value(lpreis, 2));
        if (o_.listPriceAsSale) set(line, "BPREIS", xb::Value(lpreis, 2));
        set(line, "NPREIS", xb::Value(npreis, 2));
        set(line, "ME", xb::Value(me));
        i_ = end;
    }
};

}  // namespace

std::optional<Quantity> number2000(std::string_view text) {
    std::string t = xb::alltrim(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t = xb::alltrim(t.substr(1));
    }
    if (t.find(',') != std::string::npos && t.find('.') != std::string::npos) {
        if (t.find('.') > t.find(',')) return std::nullopt;
        t = xb::strtran(t, ".", "");
    }
    std::string whole, decimals;
    bool separator = false;
    for (char c : t) {
        if (c == ',' || c == '.') {
            if (separator) return std::nullopt;
            separator = true;
        } else if (c >= '0' && c <= '9') {
            (separator ? decimals : whole) += c;
        } else {
            return std::nullopt;
        }
    }
    double v = 0, scale = 1;
    for (char c : whole) v = v * 10 + (c - '0');
    for (char c : decimals) {
        scale /= 10;
        v += (c - '0') * scale;
    }
    const bool finer = decimals.size() > 2 && decimals.find_first_not_of('0', 2) != std::string::npos;
    return Quantity{negative ? -v : v, finer};
}

D83Result read2000(std::string_view bytes, const G2000Options& options, const D83Target& target) {
    try {
        return Gaeb2000Walk(carrying(bytes, options.ansi ? xb::CodePage::CP1252 : xb::CodePage::CP850), options, target).run();
    } catch (const Refused& r) {
        D83Result refused;
        refused.refusal = r.why;
        return refused;
    }
}

}  // namespace veq::gaeb
