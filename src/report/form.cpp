#include "report/form.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <pugixml.hpp>

#include "os/filetools.h"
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
            else if (tag == "header") {
                form_.header = readTable(n);
                form_.document = n.attribute("document").value();
            }
            else if (tag == "lines") {
                form_.lines = readTable(n);
                if (auto a = n.attribute("link")) form_.link = a.value();
            } else if (tag == "letterhead") form_.letterhead = readTable(n);
            else if (tag == "sum") readSum(n, form_.sums);
            else if (tag == "group") readGroup(n, form_.groups, "");
            else if (tag == "detail") {
                form_.details.push_back(readBand(n, BandKind::Detail,
                    "<detail> " + std::to_string(form_.details.size() + 1)));
            } else if (tag == "section") {
                readSection(n);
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
        checkResets(form_.sums, form_.groups);
        for (const Section& sec : form_.sections) checkResets(sec.sums, sec.groups);
        return std::move(form_);
    }

private:
    static std::size_t lineOf(std::string_view xml, std::ptrdiff_t offset) {
        std::size_t line = 1;
        for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(xml.size()); ++i)
            if (xml[i] == '\n') ++line;
        return line;
    }

    void checkResets(const std::vector<Sum>& sums, const std::vector<Group>& groups) const {
        for (const Sum& s : sums)
            if (!s.reset.empty() && !findGroup(groups, s.reset))
                throw FormError(name_, s.where, "reset names no group \"" + s.reset + "\"");
    }

    // A length; positions (`signedOk`) may be negative, for marks outside the margins.
    double number(pugi::xml_node n, const char* attr, double fallback, const std::string& where,
                  bool signedOk = false) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
        std::string_view s = a.value();
        double v = 0;
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || !(signedOk || v >= 0))
            throw FormError(name_, where, std::string("attribute ") + attr + "=\"" + a.value() +
                                              "\" is not a length in millimetres");
        return v;
    }

    bool flag(pugi::xml_node n, const char* attr, const std::string& where, bool fallback = false) {
        pugi::xml_attribute a = n.attribute(attr);
        if (!a) return fallback;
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

    void readSum(pugi::xml_node n, std::vector<Sum>& sums) {
        Sum s{n.attribute("name").value(), n.attribute("value").value(), n.attribute("when").value(),
              n.attribute("reset").value(), ""};
        s.where = "<sum " + s.name + ">";
        if (s.name.empty() || s.value.empty())
            throw FormError(name_, "<sum>", "a sum needs a name and a value");
        sums.push_back(std::move(s));
    }

    // A section of the document, or with each group `group` of the lines.
    void readSection(pugi::xml_node n, const std::string& group = "") {
        Section sec;
        sec.table = readTable(n);
        sec.where = (group.empty() ? "" : "<group " + group + "> ") + "<section " + sec.table.alias + ">";
        if (auto a = n.attribute("link")) sec.link = a.value();
        sec.filter = n.attribute("filter").value();
        sec.order = n.attribute("order").value();
        sec.group = group;
        std::string_view place = n.attribute("place").value();
        if (!group.empty()) {
            if (place == "header") sec.place = Section::Place::GroupHeader;
            else if (place.empty() || place == "footer") sec.place = Section::Place::GroupFooter;
            else throw FormError(name_, sec.where, "place in a group must be header or footer");
        } else if (place == "before") sec.place = Section::Place::BeforeLines;
        else if (place == "end") sec.place = Section::Place::AfterFooter;
        else if (!place.empty() && place != "after")
            throw FormError(name_, sec.where, "place must be before, after or end");
        std::istringstream names(n.attribute("numbered").value());
        for (std::string name; names >> name;) sec.numbered.push_back(name);
        const double count = number(n, "count", 0, sec.where);
        if (sec.numbered.empty() != (count == 0) || count != std::floor(count) || count > 999)
            throw FormError(name_, sec.where, "numbered fields need their count (1 to 999), and a count its fields");
        sec.count = static_cast<int>(count);
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view tag = c.name();
            const std::string at = sec.where + " <" + std::string(tag) + ">";
            if (tag == "sectionheader") sec.header = readBand(c, BandKind::ReportHeader, at);
            else if (tag == "sectionfooter") sec.footer = readBand(c, BandKind::ReportFooter, at);
            else if (tag == "sum") readSum(c, sec.sums);
            else if (tag == "group") readGroup(c, sec.groups, sec.where + " ");
            else if (tag == "detail")
                sec.details.push_back(readBand(c, BandKind::Detail, at + " " + std::to_string(sec.details.size() + 1)));
            else throw FormError(name_, at, "unknown element");
        }
        form_.sections.push_back(std::move(sec));
    }

    void readGroup(pugi::xml_node n, std::vector<Group>& groups, const std::string& prefix) {
        Group g{n.attribute("name").value(), n.attribute("on").value(), {}, {}};
        std::string where = prefix + "<group " + g.name + ">";
        if (g.name.empty() || g.on.empty())
            throw FormError(name_, prefix + "<group>", "a group needs a name and an on expression");
        if (findGroup(groups, g.name)) throw FormError(name_, where, "given twice");
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string_view tag = c.name();
            if (tag == "groupheader") g.header = readBand(c, BandKind::GroupHeader, where + " <groupheader>");
            else if (tag == "groupfooter") g.footer = readBand(c, BandKind::GroupFooter, where + " <groupfooter>");
            // Only the lines' groups hold sections: a section's own rows hold none.
            else if (tag == "section" && prefix.empty()) readSection(c, g.name);
            else throw FormError(name_, where + " <" + std::string(tag) + ">", "unknown element");
        }
        groups.push_back(std::move(g));
    }

    static const Group* findGroup(const std::vector<Group>& groups, const std::string& name) {
        for (const Group& g : groups)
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
        // A heading stays with what follows it, a total with the line before it.
        b.keepNext = flag(n, "keepnext", where, kind == BandKind::GroupHeader);
        b.keepPrevious = flag(n, "keepprevious", where, kind == BandKind::GroupFooter);
        b.repeat = flag(n, "repeat", where);
        b.until = n.attribute("until").value();
        if (!b.until.empty() && (kind != BandKind::Detail || !b.repeat))
            throw FormError(name_, where, "until belongs to a repeated detail line");
        if (b.repeat && kind != BandKind::Detail && kind != BandKind::GroupHeader)
            throw FormError(name_, where, "only group headers and detail lines repeat");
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
        else if (tag == "address") e.kind = ElementKind::Address;
        else throw FormError(name_, where, "unknown element");

        e.x = number(n, e.kind == ElementKind::Line ? "x1" : "x", 0, where, true);
        e.y = number(n, e.kind == ElementKind::Line ? "y1" : "y", 0, where, true);
        e.x2 = number(n, "x2", e.x, where, true);
        e.y2 = number(n, "y2", e.y, where, true);
        e.w = number(n, "w", 0, where);
        e.h = number(n, "h", 0, where);
        e.pen = number(n, "width", e.pen, where);
        e.fill = flag(n, "fill", where);
        e.font = fontIndex(n, where);
        e.picture = n.attribute("picture").value();
        e.when = n.attribute("when").value();
        std::string_view from = n.attribute("from").value();
        if (from == "page") e.fromPage = true;
        else if (!from.empty() && from != "band") throw FormError(name_, where, "from must be page or band");
        std::string_view overflow = n.attribute("overflow").value();
        if (overflow == "shrink") e.overflow = Overflow::Shrink;
        else if (overflow == "wrap") e.overflow = Overflow::Wrap;
        else if (overflow == "fit") e.overflow = Overflow::Fit;
        else if (!overflow.empty() && overflow != "clip")
            throw FormError(name_, where, "overflow must be clip, shrink, wrap or fit");
        e.minSize = number(n, "minsize", e.minSize, where);
        if (e.minSize <= 0) throw FormError(name_, where, "minsize must be above 0");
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
        case ElementKind::Address: {
            int count = 0;
            for (pugi::xml_node c : n.children()) {
                if (c.type() != pugi::node_element) continue;
                std::string_view ctag = c.name();
                const std::string cat = where + ", line " + std::to_string(++count);
                if (ctag != "field" && ctag != "expr" && ctag != "text")
                    throw FormError(name_, cat + " <" + std::string(ctag) + ">",
                                    "an address holds only field, expr and text lines");
                Element line = readElement(c, cat);
                if (!c.attribute("font")) line.font = e.font;
                e.lines.push_back(std::move(line));
            }
            if (e.lines.empty()) throw FormError(name_, where, "an address needs its lines");
            break;
        }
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
    const std::optional<std::string> text = os::readWholeFile(path);
    if (!text) throw FormError(name, "", "form file cannot be read (" + path + ")");
    Form f = parseForm(*text, name);
    f.path = path;
    return f;
}

}  // namespace report
