#include "exchange/x83.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <optional>
#include <utility>
#include <pugixml.hpp>

#include "exchange/gaebtext.h"
#include "exchange/itemindex.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

bool looksLikeXml(std::string_view bytes) {
    for (std::string_view mark : {"\xEF\xBB\xBF", "\xFF\xFE", "\xFE\xFF"})
        if (bytes.starts_with(mark)) {
            bytes.remove_prefix(mark.size());
            break;
        }
    // UTF-16 and UTF-32 put zero bytes beside each character.
    const auto at = bytes.find_first_not_of(std::string_view(" \t\r\n\0", 5));
    return at != std::string_view::npos && bytes[at] == '<';
}

namespace {

// The title levels a bill may nest: GAEB knows five below the lot; deeper nesting is no
// bill of this world, and would walk the workstation's stack.
constexpr std::size_t kDeepestTitles = 16;

// The first `chars` characters of UTF-8 text, as bytes.
std::string_view leadingChars(std::string_view s, std::size_t chars) {
    std::size_t at = 0;
    for (; at < s.size(); ++at) {
        if ((static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) continue;
        if (chars-- == 0) break;
    }
    return s.substr(0, at);
}

bool named(const pugi::xml_node& n, const char* name) {
    const std::string_view full = n.name();
    const auto colon = full.find(':');
    return (colon == std::string_view::npos ? full : full.substr(colon + 1)) == name;
}

pugi::xml_node child(const pugi::xml_node& n, const char* name) {
    for (pugi::xml_node c : n.children())
        if (named(c, name)) return c;
    return {};
}

bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Text gathered in one walk, white space folded to single blanks: each paragraph (each
// <p>, however deep it nests in another) one text of its own, its inline parts (spans)
// joined as they stand, a break parting words. Every text node is met once, so a text is
// stored once and the walk stays linear in the file, however the paragraphs nest.
class Gathered : public pugi::xml_tree_walker {
public:
    explicit Gathered(bool byParagraph) : byParagraph_(byParagraph) {}
    bool for_each(pugi::xml_node& node) override {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) add(node.value());
        else if (named(node, "p")) byParagraph_ ? close() : add(" ");
        else if (named(node, "br")) add(" ");
        return true;
    }
    std::vector<std::string> done() {
        close();
        return std::move(out_);
    }

private:
    bool byParagraph_;
    std::string current_;
    std::vector<std::string> out_;
    void add(std::string_view text) {
        for (char c : text) {
            if (!space(c)) current_ += c;
            else if (!current_.empty() && current_.back() != ' ') current_ += ' ';
        }
    }
    void close() {
        while (!current_.empty() && current_.back() == ' ') current_.pop_back();
        if (!current_.empty()) out_.push_back(std::move(current_));
        current_.clear();
    }
};

std::vector<std::string> gathered(pugi::xml_node n, bool byParagraph) {
    Gathered walk(byParagraph);
    n.traverse(walk);
    return walk.done();
}

// The text of a node and all within it as one line.
std::string flatText(pugi::xml_node n) {
    std::vector<std::string> all = gathered(n, false);
    return all.empty() ? std::string() : std::move(all.front());
}

// The paragraphs of a formatted text, each one line of text.
std::vector<std::string> paragraphs(pugi::xml_node text) { return gathered(text, true); }

// What XML forbids in a file pugixml reads without a word: a character outside XML's
// range, as it stands or by reference ("&#0;" would end the text there), and an entity
// no declaration names ("&nbsp;" would be stored as its five characters; a GAEB DA XML
// file declares none). The offset of the first one and what it is; comments, CDATA
// sections and processing instructions keep an "&" as it stands.
struct Forbidden {
    std::size_t at = 0;
    std::string what;
};

bool xmlChar(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

std::optional<Forbidden> reference(std::string_view b, std::size_t at) {
    const std::size_t semi = b.find(';', at);
    const std::size_t nameEnd = b.find_first_of(" \t\r\n<&\"'", at + 1);
    if (semi == std::string_view::npos || (nameEnd != std::string_view::npos && nameEnd < semi) || semi == at + 1)
        return Forbidden{at, "ein \"&\" ohne Entität oder Zeichenreferenz (als Zeichen: &amp;)"};
    const std::string_view ref = b.substr(at, semi - at + 1);
    const std::string_view body = ref.substr(1, ref.size() - 2);
    if (body.starts_with('#')) {
        const bool hex = body.size() > 1 && body[1] == 'x';
        const std::string_view digits = body.substr(hex ? 2 : 1);
        unsigned long value = 0;
        bool number = !digits.empty() && digits.size() <= 8;
        for (char c : digits) {
            const int d = c >= '0' && c <= '9' ? c - '0' : hex && c >= 'a' && c <= 'f' ? c - 'a' + 10
                        : hex && c >= 'A' && c <= 'F'  ? c - 'A' + 10 : -1;
            if (d < 0) number = false;
            else value = value * (hex ? 16 : 10) + static_cast<unsigned long>(d);
        }
        if (!number || !xmlChar(value))
            return Forbidden{at, "die Zeichenreferenz \"" + std::string(ref) + "\" steht für kein Zeichen, das XML zulässt"};
        return std::nullopt;
    }
    for (std::string_view known : {"amp", "lt", "gt", "quot", "apos"})
        if (body == known) return std::nullopt;
    return Forbidden{at, "die Entität \"" + std::string(ref) + "\" ist nicht deklariert"};
}

// Whether the file is written in UTF-16 or UTF-32 (a byte-order mark of theirs, or a zero
// byte beside its first "<"), which pugixml converts as it reads: its bytes are then no
// text to look at one by one, and the file is taken as pugixml reads it.
bool wideEncoding(std::string_view b) {
    return b.starts_with("\xFE\xFF") || b.starts_with("\xFF\xFE") ||
           (b.size() >= 2 && (b[0] == '\0' || b[1] == '\0'));
}

std::optional<Forbidden> forbiddenIn(std::string_view b) {
    if (wideEncoding(b)) return std::nullopt;
    for (std::size_t i = 0; i < b.size(); ++i)
        if (const auto c = static_cast<unsigned char>(b[i]); c < 0x20 && c != '\t' && c != '\n' && c != '\r')
            return Forbidden{i, "das Steuerzeichen " + std::to_string(c) + ", das XML nicht zulässt"};
    constexpr std::pair<std::string_view, std::string_view> kept[] = {
        {"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};
    for (std::size_t i = 0; i < b.size();) {
        const std::size_t next = b.find_first_of("<&", i);
        if (next == std::string_view::npos) break;
        i = next;
        if (b[i] == '&') {
            if (auto f = reference(b, i)) return f;
            ++i;
            continue;
        }
        std::size_t skip = i + 1;
        for (const auto& [open, close] : kept)
            if (b.substr(i).starts_with(open)) {
                const std::size_t end = b.find(close, i + open.size());
                skip = end == std::string_view::npos ? b.size() : end + close.size();
                break;
            }
        i = skip;
    }
    return std::nullopt;
}

// The user stopped the reading.
struct Cancelled {};

class XmlWalk {
public:
    XmlWalk(std::string_view bytes, const D83Options& o, const D83Target& t, const XmlProgress& progress)
        : bytes_(bytes), o_(o), width_(std::max(1L, t.textWidth)), target_(t), out_(t.lastLine), progress_(progress) {}

    D83Result run() {
        if (bytes_.size() > kLargestFile)
            throw Refused{"die Datei ist mit " + std::to_string(bytes_.size() >> 20) + " MB größer als " +
                          std::to_string(kLargestFile >> 20) + " MB, mehr als ein Auftrag an Zeilen fassen kann"};
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed = doc.load_buffer(bytes_.data(), bytes_.size(),
                                                              pugi::parse_default | pugi::parse_ws_pcdata | pugi::parse_doctype);
        // The parser says a memory failure in its own words: it is one like any other.
        if (parsed.status == pugi::status_out_of_memory) throw std::bad_alloc();
        if (!parsed)
            throw Refused{lineOf(lineAt(static_cast<std::size_t>(parsed.offset))) + "kein wohlgeformtes XML (" +
                          parsed.description() + ")"};
        // GAEB DA XML files carry no DTD: one that does could define what its text expands to.
        for (pugi::xml_node n : doc.children())
            if (n.type() == pugi::node_doctype)
                throw Refused{lineOf(lineOfNode(n)) + "die Datei bringt eine DTD (<!DOCTYPE>) mit, die eine "
                                                      "GAEB-DA-XML-Datei nicht hat"};
        if (const auto f = forbiddenIn(bytes_)) throw Refused{lineOf(lineAt(f->at)) + f->what};
        const pugi::xml_node gaeb = doc.document_element();
        const pugi::xml_node boq = child(child(gaeb, "Award"), "BoQ");
        if (!named(gaeb, "GAEB") || !boq)
            throw Refused{lineOf(1) + "keine GAEB-DA-XML-Datei mit Leistungsverzeichnis (GAEB/Award/BoQ)"};
        std::vector<std::string> titles;
        body(child(boq, "BoQBody"), titles);
        result_.lines = std::move(out_.lines());
        return std::move(result_);
    }

private:
    std::string_view bytes_;
    D83Options o_;
    long width_;
    D83Target target_;
    LineWriter out_;
    const XmlProgress& progress_;
    D83Result result_;
    ItemNumbers numbers_;

    std::vector<std::size_t> lineEnds_;  // offsets of the file's line feeds, found once
    bool lineEndsFound_ = false;

    std::size_t lineAt(std::size_t offset) {
        if (!std::exchange(lineEndsFound_, true))
            for (std::size_t i = 0; i < bytes_.size(); ++i)
                if (bytes_[i] == '\n') lineEnds_.push_back(i);
        return static_cast<std::size_t>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), offset) - lineEnds_.begin()) + 1;
    }
    std::size_t lineOfNode(const pugi::xml_node& n) { return lineAt(static_cast<std::size_t>(n.offset_debug())); }

    // `titles` the numbers of the open categories, outermost first: each category adds its
    // own while its body is read, so that no level copies them.
    void body(const pugi::xml_node& b, std::vector<std::string>& titles) {
        for (pugi::xml_node c : b.children()) {
            if (named(c, "BoQCtgy")) category(c, titles);
            else if (named(c, "Itemlist"))
                for (pugi::xml_node item : c.children())
                    if (named(item, "Item")) position(item, titles);
        }
    }

    void category(const pugi::xml_node& c, std::vector<std::string>& titles) {
        if (titles.size() == kDeepestTitles)
            throw Refused{lineOf(lineOfNode(c)) + "Titel tiefer als " + std::to_string(kDeepestTitles) +
                          " Ebenen verschachtelt"};
        titles.push_back(xb::alltrim(c.attribute("RNoPart").value()));
        struct Close {
            std::vector<std::string>& titles;
            ~Close() { titles.pop_back(); }
        } close{titles};
        const std::string form = join(titles);
        const std::string teil = xb::left(titleDigits(form), 4);
        if (o_.titles) {
            Line& head = out_.append(50, "TITELANFANG", lineOfNode(c));
            set(head, "GA", xb::Value("N"));
            set(head, "EPOS", xb::Value(form));
            set(head, "TEIL", xb::Value(teil));
            set(head, "ARTTEXT1", xb::Value(flatText(child(c, "LblTx"))));
            out_.gapBehindTitle();
        }
        body(child(c, "BoQBody"), titles);
        if (o_.titles) {
            Line& end = out_.append(20, "TITELENDE", lineOfNode(c));
            set(end, "GA", xb::Value("N"));
            set(end, "EPOS", xb::Value(form));
            set(end, "TEIL", xb::Value(teil));
        }
    }

    static std::string join(const std::vector<std::string>& parts) {
        std::string out;
        for (const auto& p : parts) out += (out.empty() ? "" : ".") + p;
        return out;
    }

    void position(const pugi::xml_node& item, const std::vector<std::string>& titles) {
        if (progress_ && !progress_(static_cast<std::size_t>(item.offset_debug()), bytes_.size())) throw Cancelled{};
        const std::size_t where = lineOfNode(item);
        std::vector<std::string> number = titles;
        number.push_back(xb::alltrim(item.attribute("RNoPart").value()));
        // An index (an alternative beside its base, both under one number) stays apart
        // from the number, for the offer to answer the item under both.
        const std::string index = xb::alltrim(item.attribute("RNoIndex").value());
        if (!index.empty() && (index.size() != 1 || !indexCharacter(index[0])))
            throw Refused{lineOf(where) + "der Index \"" + index + "\" der Position " + join(number) +
                          " ist nicht ein Buchstabe, eine Ziffer oder \"_\""};
        const std::string teil = titles.empty() ? std::string() : xb::left(titleDigits(join(titles)), 4);
        const std::string qtyText = xb::alltrim(flatText(child(item, "Qty")));
        // A lump sum without a quantity is one of it: its price is the total's.
        const bool lumpSum = flatText(child(item, "LumpSumItem")) == "Yes";
        char* end = nullptr;
        const double qty = qtyText.empty() ? (lumpSum ? 1 : 0) : std::strtod(qtyText.c_str(), &end);
        if (!qtyText.empty() && (end == nullptr || *end != '\0'))
            throw Refused{lineOf(where) + "die Menge \"" + qtyText + "\" ist keine Zahl"};
        const double menge = xb::round(qty, 2);
        if (std::abs(menge) > kLargestQuantity)
            throw Refused{lineOf(where) + "die Menge " + qtyText + " ist größer als 9999,99"};
        if (const auto dot = qtyText.find('.'); dot != std::string::npos && qtyText.size() > dot + 3 &&
                                                qtyText.find_first_not_of('0', dot + 3) != std::string::npos)
            ++result_.roundedQuantities;
        const pugi::xml_node complete = child(child(item, "Description"), "CompleteText");
        const std::string outline = flatText(child(child(complete, "OutlineText"), "OutlTxt"));
        // Number and unit the document's fields can't hold whole refuse the file: cut, the
        // number would name another position and the unit price another unit. A short text
        // longer than its two lines goes on, whole, in text lines behind the position.
        const std::string epos = withIndex(join(number), index);
        const std::string unit = flatText(child(item, "QU"));
        checkWidth(epos, target_.numberWidth, "die Ordnungszahl \"" + epos + "\"", where);
        checkWidth(unit, target_.unitWidth, "die Einheit \"" + unit + "\" der Position " + epos, where);
        numbers_.take(epos, where);
        std::string_view rest = outline;
        const std::string first = nextLine(rest, width_);
        const std::string second = nextLine(rest, std::max(1L, target_.textWidth2));
        Line& line = out_.append(20, "GAEB", where);
        ++result_.positions;
        set(line, "EPOS", xb::Value(epos));
        set(line, "TEIL", xb::Value(teil));
        set(line, "MENGE", xb::Value(menge, 2));
        set(line, "ME", xb::Value(unit));
        // An alternative, and a position the tender counts without total (Bedarfsposition),
        // stay out of the offer's total.
        const std::string serial = flatText(child(item, "ALNSerNo"));
        const bool withoutTotal = flatText(child(item, "Provis")) == "WithoutTotal";
        set(line, "GA", xb::Value((!serial.empty() && serial != "0") || withoutTotal ? "A" : "N"));
        set(line, "ARTTEXT1", xb::Value(first));
        set(line, "ARTTEXT2", xb::Value(second));
        if (!rest.empty()) {
            ++result_.continuedShortTexts;
            textLines(rest, teil, where);
        }
        if (!o_.longText) return;
        for (const std::string& t : paragraphs(child(child(complete, "DetailTxt"), "Text")))
            if (t != outline) textLines(t, teil, where);
    }

    // The next line of at most `width` characters split off the front of `rest` (at its
    // last blank within the width), the blanks behind it passed over: the rest is never
    // copied, so a text of any length is split in linear time.
    static std::string nextLine(std::string_view& rest, long width) {
        const Split part = artteile(leadingChars(rest, static_cast<std::size_t>(width) + 1), width);
        rest.remove_prefix(std::min(rest.size(), part.first.size()));
        rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
        return part.first;
    }

    // A text wider than a line goes on in the lines after it: nothing is cut.
    void textLines(std::string_view rest, const std::string& teil, std::size_t where) {
        while (!rest.empty()) {
            Line& text = out_.append(20, "TEXTZEILE", where);
            set(text, "GA", xb::Value("N"));
            set(text, "TEIL", xb::Value(teil));
            set(text, "ARTTEXT1", xb::Value(nextLine(rest, width_)));
        }
    }
};

}  // namespace

D83Result readX83(std::string_view bytes, const D83Options& options, const D83Target& target,
                  const XmlProgress& progress) {
    try {
        return XmlWalk(bytes, options, target, progress).run();
    } catch (const Cancelled&) {
        D83Result stopped;
        stopped.cancelled = true;
        return stopped;
    } catch (const Refused& r) {
        D83Result refused;
        refused.refusal = r.why;
        return refused;
    }
}

}  // namespace veq::gaeb
