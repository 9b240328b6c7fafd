#include "exchange/x83.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <pugixml.hpp>

#include "exchange/gaebtext.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

bool looksLikeXml(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    const auto at = bytes.find_first_not_of(" \t\r\n");
    return at != std::string_view::npos && bytes[at] == '<';
}

namespace {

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

// The text of a node and all within it, white space folded to single blanks.
std::string flatText(pugi::xml_node n) {
    struct Collect : pugi::xml_tree_walker {
        std::string text;
        bool for_each(pugi::xml_node& node) override {
            // Inline parts (spans) join as they stand; paragraphs and breaks part words.
            if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) text += node.value();
            else if (named(node, "p") || named(node, "br")) text += ' ';
            return true;
        }
    } walk;
    n.traverse(walk);
    std::string folded;
    for (char c : walk.text) {
        const bool space = c == ' ' || c == '\t' || c == '\r' || c == '\n';
        if (!space) folded += c;
        else if (!folded.empty() && folded.back() != ' ') folded += ' ';
    }
    return xb::alltrim(folded);
}

// The paragraphs of a formatted text, each one line of text.
std::vector<std::string> paragraphs(pugi::xml_node text) {
    std::vector<std::string> out;
    struct Collect : pugi::xml_tree_walker {
        std::vector<pugi::xml_node> ps;
        bool for_each(pugi::xml_node& node) override {
            if (node.type() == pugi::node_element && named(node, "p")) ps.push_back(node);
            return true;
        }
    } walk;
    text.traverse(walk);
    if (walk.ps.empty()) walk.ps.push_back(text);
    for (const auto& p : walk.ps)
        if (std::string t = flatText(p); !t.empty()) out.push_back(t);
    return out;
}

class XmlWalk {
public:
    XmlWalk(std::string_view bytes, const D83Options& o, const D83Target& t)
        : bytes_(bytes), o_(o), width_(std::max(1L, t.textWidth)), out_(t.lastLine) {}

    D83Result run() {
        pugi::xml_document doc;
        const pugi::xml_parse_result parsed =
            doc.load_buffer(bytes_.data(), bytes_.size(), pugi::parse_default | pugi::parse_ws_pcdata);
        if (!parsed)
            throw Refused{lineOf(lineAt(static_cast<std::size_t>(parsed.offset))) + "kein wohlgeformtes XML (" +
                          parsed.description() + ")"};
        const pugi::xml_node gaeb = doc.document_element();
        const pugi::xml_node boq = child(child(gaeb, "Award"), "BoQ");
        if (!named(gaeb, "GAEB") || !boq)
            throw Refused{lineOf(1) + "keine GAEB-DA-XML-Datei mit Leistungsverzeichnis (GAEB/Award/BoQ)"};
        body(child(boq, "BoQBody"), {});
        result_.lines = std::move(out_.lines());
        return std::move(result_);
    }

private:
    std::string_view bytes_;
    D83Options o_;
    long width_;
    LineWriter out_;
    D83Result result_;

    std::vector<std::size_t> lineEnds_;  // offsets of the file's line feeds, found once
    bool lineEndsFound_ = false;

    std::size_t lineAt(std::size_t offset) {
        if (!std::exchange(lineEndsFound_, true))
            for (std::size_t i = 0; i < bytes_.size(); ++i)
                if (bytes_[i] == '\n') lineEnds_.push_back(i);
        return static_cast<std::size_t>(std::lower_bound(lineEnds_.begin(), lineEnds_.end(), offset) - lineEnds_.begin()) + 1;
    }
    std::size_t lineOfNode(const pugi::xml_node& n) { return lineAt(static_cast<std::size_t>(n.offset_debug())); }

    void body(const pugi::xml_node& b, const std::vector<std::string>& titles) {
        for (pugi::xml_node c : b.children()) {
            if (named(c, "BoQCtgy")) category(c, titles);
            else if (named(c, "Itemlist"))
                for (pugi::xml_node item : c.children())
                    if (named(item, "Item")) position(item, titles);
        }
    }

    void category(const pugi::xml_node& c, std::vector<std::string> titles) {
        titles.push_back(xb::alltrim(c.attribute("RNoPart").value()));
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
        const std::size_t where = lineOfNode(item);
        std::vector<std::string> number = titles;
        number.push_back(xb::alltrim(item.attribute("RNoPart").value()));
        const std::string teil = titles.empty() ? std::string() : xb::left(titleDigits(join(titles)), 4);
        const std::string qtyText = xb::alltrim(flatText(child(item, "Qty")));
        char* end = nullptr;
        const double qty = qtyText.empty() ? 0 : std::strtod(qtyText.c_str(), &end);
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
        Line& line = out_.append(20, "GAEB", where);
        ++result_.positions;
        set(line, "EPOS", xb::Value(join(number)));
        set(line, "TEIL", xb::Value(teil));
        set(line, "MENGE", xb::Value(menge, 2));
        set(line, "ME", xb::Value(flatText(child(item, "QU"))));
        const std::string serial = flatText(child(item, "ALNSerNo"));
        set(line, "GA", xb::Value(!serial.empty() && serial != "0" ? "A" : "N"));
        const Split s = artteile(outline, width_);
        set(line, "ARTTEXT1", xb::Value(s.first));
        set(line, "ARTTEXT2", xb::Value(xb::alltrim(s.rest)));
        if (!o_.longText) return;
        for (std::string t : paragraphs(child(child(complete, "DetailTxt"), "Text"))) {
            if (t == outline) continue;
            // A paragraph wider than a line goes on in the lines after it: nothing is cut.
            while (!t.empty()) {
                const Split part = artteile(t, width_);
                Line& text = out_.append(20, "TEXTZEILE", where);
                set(text, "GA", xb::Value("N"));
                set(text, "TEIL", xb::Value(teil));
                set(text, "ARTTEXT1", xb::Value(part.first));
                t = xb::ltrim(xb::substr(t, static_cast<long>(xb::len(part.first)) + 1));
            }
        }
    }
};

}  // namespace

D83Result readX83(std::string_view bytes, const D83Options& options, const D83Target& target) {
    try {
        return XmlWalk(bytes, options, target).run();
    } catch (const Refused& r) {
        D83Result refused;
        refused.refusal = r.why;
        return refused;
    }
}

}  // namespace veq::gaeb
