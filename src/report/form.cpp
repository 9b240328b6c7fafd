#include "report/form.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <pugixml.hpp>

#include "report/error.h"

namespace report {

namespace {

struct PaperSize {
    const char* name;
    double width, height;
};
constexpr PaperSize kPapers[] = {{"A4", 210, 297}, {"A5", 148, 210}, {"A3", 297, 420},
                                 {"LETTER", 215.9, 279.4}};

class Parser {
public:
    Parser(const std::string& name) : name_(name) {}

    Form parse(std::string_view xml) {
        pugi::xml_document doc;
        pugi::xml_parse_result ok =
            doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_trim_pcdata);
        if (!ok)
            throw FormError(name_, "line " + std::to_string(lineOf(xml, ok.offset)),
                            std::string("damaged form: ") + ok.description());
        pugi::xml_node root = doc.document_element();
        if (std::string_view(root.name()) != "report")
            throw FormError(name_, "<" + std::string(root.name()) + ">",
                            "not a report form (the root element must be <report>)");
        form_.name = name_;
        form_.fonts.push_back(Font{});
        form_.fontIds.push_back("");
        // Fonts first: bands name them.
        for (pugi::xml_node n : root.children("font")) readFont(n);
        for (pugi::xml_node n : root.children()) {
            if (n.type() != pugi::node_element) continue;
            std::string_view tag = n.name();
            if (tag == "font") continue;
            if (tag == "page") readPage(n);
            else if (tag == "header") form_.header = readTable(n);
            else if (tag == "lines") {
                form_.lines = readTable(n);
                if (auto a = n.attribute("link")) form_.link = a.value();
            } else if (tag == "letterhead") form_.letterhead = readTable(n);
            else if (tag == "sum") readSum(n);
            else if (tag == "group") readGroup(n);
            else if (tag == "detail") {
                form_.details.push_back(readBand(n, BandKind::Detail,
                    "<detail> " + std::to_string(form_.details.size() + 1)));
            } else if (auto kind = singleBand(tag)) {
                std::optional<Band>& slot = bandSlot(*kind);
                if (slot) throw FormError(name_, "<" + std::string(tag) + ">", "given twice");
                slot = readBand(n, *kind, "<" + std::string(tag) + ">");
            } else {
                throw FormError(name_, "<" + std::string(tag) + ">", "unknown element");
            }
        }
        if (form_.lines.table.empty() && !form_.details.empty())
            throw FormError(name_, "<detail>", "detail bands need a <lines table=...>");
        for (const Sum& s : form_.sums)
            if (!s.reset.empty() && !findGroup(s.reset))
                throw FormError(name_, s.where, "reset names no group \"" + s.reset + "\"");
        return std::move(form_);
    }

private:
    static std::size_t lineOf(std::string_view xml, std::ptrdiff_t offset) {
        std::size_t line = 1;
        for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(xml.size()); ++i)
            if (xml[i] == '\n') ++line;
        return line;
    }

    double number(pugi::xml_node n, const char* attr, double fallback, const std::string& where) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        std::string_view s = a.value();
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || !(v >= 0) || !std::isfinite(v))
            throw FormError(name_, where, std::string("attribute ") + attr + "=\"" + a.value() +
                                              "\" is not a length in millimetres");
        return v;
    }

    bool flag(pugi::xml_node n, const char* attr, const std::string& where) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return false;
        std::string_view s = a.value();
        if (s == "yes" || s == "true" || s == "1" || s == "J") return true;
        if (s == "no" || s == "false" || s == "0" || s == "N") return false;
        throw FormError(name_, where, std::string("attribute ") + attr + "=\"" + a.value() +
                                          "\" is neither yes nor no");
    }

    void readFont(pugi::xml_node n) {
        std::string id = n.attribute("id").value();
        std::string where = "<font " + id + ">";
        if (id.empty()) throw FormError(name_, "<font>", "a font needs an id");
        Font f;
        if (auto a = n.attribute("family")) f.family = a.value();
        f.size = number(n, "size", f.size, where);
        if (f.size <= 0) throw FormError(name_, where, "font size must be above 0");
        f.bold = flag(n, "bold", where);
        f.italic = flag(n, "italic", where);
        if (id == "default") {
            form_.fonts[0] = f;
            form_.fontIds[0] = id;
        } else {
            form_.fonts.push_back(f);
            form_.fontIds.push_back(id);
        }
    }

    void readPage(pugi::xml_node n) {
        const std::string where = "<page>";
        if (auto a = n.attribute("size")) {
            std::string s = a.value();
            for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            bool found = false;
            for (const PaperSize& p : kPapers)
                if (s == p.name) {
                    form_.pageWidth = p.width;
                    form_.pageHeight = p.height;
                    found = true;
                }
            if (!found) throw FormError(name_, where, "unknown paper size \"" + std::string(a.value()) + "\"");
        }
        form_.pageWidth = number(n, "width", form_.pageWidth, where);
        form_.pageHeight = number(n, "height", form_.pageHeight, where);
        if (std::string_view(n.attribute("orientation").value()) == "landscape")
            std::swap(form_.pageWidth, form_.pageHeight);
        form_.left = number(n, "left", form_.left, where);
        form_.right = number(n, "right", form_.right, where);
        form_.top = number(n, "top", form_.top, where);
        form_.bottom = number(n, "bottom", form_.bottom, where);
        if (form_.left + form_.right >= form_.pageWidth || form_.top + form_.bottom >= form_.pageHeight)
            throw FormError(name_, where, "the margins leave no room on the page");
    }

    TableRef readTable(pugi::xml_node n) {
        TableRef t{n.attribute("table").value(), n.attribute("alias").value()};
        if (t.table.empty())
            throw FormError(name_, "<" + std::string(n.name()) + ">", "names no table");
        if (t.alias.empty()) t.alias = t.table;
        return t;
    }

    void readSum(pugi::xml_node n) {
        Sum s{n.attribute("name").value(), n.attribute("value").value(), n.attribute("when").value(),
              n.attribute("reset").value(), ""};
        s.where = "<sum " + s.name + ">";
        if (s.name.empty() || s.value.empty())
            throw FormError(name_, "<sum>", "a sum needs a name and a value");
        form_.sums.push_back(std::move(s));
    }

    void readGroup(pugi::xml_node n) {
        Group g{n.attribute("name").value(), n.attribute("on").value(), {}, {}};
        std::string where = "<group " + g.name + ">";
        if (g.name.empty() || g.on.empty())
            throw FormError(name_, "<group>", "a group needs a name and an on expression");
        if (findGroup(g.name)) throw FormError(name_, where, "given twice");
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view tag = c.name();
            if (tag == "groupheader") g.header = readBand(c, BandKind::GroupHeader, where + " <groupheader>");
            else if (tag == "groupfooter") g.footer = readBand(c, BandKind::GroupFooter, where + " <groupfooter>");
            else throw FormError(name_, where + " <" + std::string(tag) + ">", "unknown element");
        }
        form_.groups.push_back(std::move(g));
    }

    const Group* findGroup(const std::string& name) const {
        for (const Group& g : form_.groups)
            if (g.name == name) return &g;
        return nullptr;
    }

    static std::optional<BandKind> singleBand(std::string_view tag) {
        if (tag == "firstpageheader") return BandKind::FirstPageHeader;
        if (tag == "pageheader") return BandKind::PageHeader;
        if (tag == "carryheader") return BandKind::CarryHeader;
        if (tag == "reportheader") return BandKind::ReportHeader;
        if (tag == "carryfooter") return BandKind::CarryFooter;
        if (tag == "reportfooter") return BandKind::ReportFooter;
        if (tag == "pagefooter") return BandKind::PageFooter;
        return std::nullopt;
    }

    std::optional<Band>& bandSlot(BandKind k) {
        switch (k) {
        case BandKind::FirstPageHeader: return form_.firstPageHeader;
        case BandKind::PageHeader: return form_.pageHeader;
        case BandKind::CarryHeader: return form_.carryHeader;
        case BandKind::ReportHeader: return form_.reportHeader;
        case BandKind::CarryFooter: return form_.carryFooter;
        case BandKind::ReportFooter: return form_.reportFooter;
        default: return form_.pageFooter;
        }
    }

    Band readBand(pugi::xml_node n, BandKind kind, const std::string& where) {
        Band b;
        b.kind = kind;
        b.where = where;
        b.height = number(n, "height", 0, where);
        b.keep = flag(n, "keep", where);
        b.when = n.attribute("when").value();
        b.breakAfter = n.attribute("breakafter").value();
        int count = 0;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            ++count;
            b.elements.push_back(readElement(c, where + ", element " + std::to_string(count)));
        }
        return b;
    }

    int fontIndex(pugi::xml_node n, const std::string& where) {
        pugi::xml_attribute a = n.attribute("font");
        if (!a) return 0;
        for (std::size_t i = 0; i < form_.fontIds.size(); ++i)
            if (form_.fontIds[i] == a.value()) return static_cast<int>(i);
        throw FormError(name_, where, "unknown font \"" + std::string(a.value()) + "\"");
    }

    Element readElement(pugi::xml_node n, const std::string& at) {
        std::string_view tag = n.name();
        Element e;
        e.value = n.attribute("value").value();
        if (tag == "field") e.value = n.attribute("name").value();
        std::string where = at + " <" + std::string(tag) + (e.value.empty() ? "" : " " + e.value) + ">";
        e.where = where;
        if (tag == "text") e.kind = ElementKind::Text;
        else if (tag == "field") e.kind = ElementKind::Field;
        else if (tag == "expr") e.kind = ElementKind::Expr;
        else if (tag == "memo") e.kind = ElementKind::Memo;
        else if (tag == "line") e.kind = ElementKind::Line;
        else if (tag == "box") e.kind = ElementKind::Box;
        else if (tag == "image") e.kind = ElementKind::Image;
        else if (tag == "pageno") e.kind = ElementKind::PageNumber;
        else throw FormError(name_, where, "unknown element");

        e.x = number(n, e.kind == ElementKind::Line ? "x1" : "x", 0, where);
        e.y = number(n, e.kind == ElementKind::Line ? "y1" : "y", 0, where);
        e.x2 = number(n, "x2", e.x, where);
        e.y2 = number(n, "y2", e.y, where);
        e.w = number(n, "w", 0, where);
        e.h = number(n, "h", 0, where);
        e.pen = number(n, "width", e.pen, where);
        e.fill = flag(n, "fill", where);
        e.font = fontIndex(n, where);
        e.picture = n.attribute("picture").value();
        e.when = n.attribute("when").value();
        std::string_view align = n.attribute("align").value();
        if (align == "right") e.align = Align::Right;
        else if (align == "center") e.align = Align::Center;
        else if (!align.empty() && align != "left")
            throw FormError(name_, where, "align must be left, right or center");

        switch (e.kind) {
        case ElementKind::Text:
            e.text = n.text().get();
            break;
        case ElementKind::PageNumber:
            e.text = n.attribute("format") ? n.attribute("format").value() : "Seite {n} von {m}";
            break;
        case ElementKind::Image:
            e.text = n.attribute("file").value();
            if (e.text.empty() && e.value.empty())
                throw FormError(name_, where, "an image needs a file or a value");
            if (e.w <= 0 || e.h <= 0) throw FormError(name_, where, "an image needs w and h");
            break;
        case ElementKind::Field:
        case ElementKind::Expr:
        case ElementKind::Memo:
            if (e.value.empty())
                throw FormError(name_, where, tag == "field" ? "a field needs a name" : "needs a value");
            if (e.kind == ElementKind::Memo && e.w <= 0)
                throw FormError(name_, where, "a memo needs its width w");
            break;
        case ElementKind::Box:
            if (e.w <= 0 || e.h <= 0) throw FormError(name_, where, "a box needs w and h");
            break;
        case ElementKind::Line:
            break;
        }
        return e;
    }

    std::string name_;
    Form form_;
};

}  // namespace

Form parseForm(std::string_view xml, const std::string& name) {
    return Parser(name).parse(xml);
}

Form loadForm(const std::string& path) {
    std::string name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) throw FormError(name, "", "form file cannot be read (" + path + ")");
    std::ostringstream text;
    text << in.rdbuf();
    Form f = parseForm(text.str(), name);
    f.path = path;
    return f;
}

}  // namespace report
