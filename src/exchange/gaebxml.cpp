#include "exchange/gaebxml.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <pugixml.hpp>

#include "exchange/itemindex.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

std::string decimal(double v, int dec) { return xb::alltrim(xb::str(v, 20, dec)); }

std::string isoDate(const xb::Date& d) {
    const std::string s = xb::dtos(d);  // JJJJMMTT
    return s.size() == 8 ? s.substr(0, 4) + "-" + s.substr(4, 2) + "-" + s.substr(6, 2) : std::string();
}

void text(pugi::xml_node parent, const char* name, const std::string& value) {
    parent.append_child(name).text().set(value.c_str());
}

// A formatted text: one paragraph per line.
void paragraphs(pugi::xml_node parent, const std::vector<std::string>& lines) {
    for (const auto& l : lines) parent.append_child("p").append_child("span").text().set(l.c_str());
}

std::vector<std::string> split(const std::string& number) {
    std::vector<std::string> out;
    std::string part;
    for (char c : xb::alltrim(number)) {
        if (c == '.') {
            out.push_back(xb::alltrim(part));
            part.clear();
        } else {
            part += c;
        }
    }
    out.push_back(xb::alltrim(part));
    return out;
}

// A part of an ordinal number as the schema takes it: letters, digits and "_", 1 to 14 of
// them; a character it doesn't take (a blank inside the part) becomes "_".
std::string rnoPart(const std::string& part, const std::string& number) {
    if (part.empty() || xb::len(part) > 14)
        throw NotWritable{"OZ " + number + ": ein Teil der Ordnungszahl ist leer oder länger als 14 Zeichen"};
    std::string out;
    for (char c : part) {
        const bool taken = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        if (taken) out += c;
        else if (static_cast<unsigned char>(c) < 0x80 || (static_cast<unsigned char>(c) & 0xC0) == 0xC0) out += '_';
    }
    return out;
}

// A value cut to the length its element's type allows.
std::string upTo(const std::string& value, long length) { return xb::left(xb::alltrim(value), length); }

void address(pugi::xml_node parent, const PostalAddress& a) {
    pugi::xml_node n = parent.append_child("Address");
    text(n, "Name1", upTo(a.name, 40));
    text(n, "Street", upTo(a.street, 40));
    text(n, "PCode", upTo(a.postcode, 20));
    text(n, "City", upTo(a.town, 40));
}

// The schema of each phase restricts the bill: an offer (84) answers the request's bill
// by its ordinal numbers with quantities and prices only (no texts, units or labels),
// and names its bidder with a full address; a cost estimate (82) carries the whole bill.
class Twin {
public:
    Twin(const Scheme& s, std::string_view phase) : scheme_(s), dp_(phase), offer_(phase == "84") {}

    std::string build(const std::vector<ExportRow>& rows, const FileHead& h, std::string_view name, double discount) {
        if (offer_ && !h.firmAddress.complete())
            throw NotWritable{"Für die GAEB-XML-Datei fehlt die Anschrift der Firma (Name, Straße, PLZ, Ort)"};
        pugi::xml_node decl = doc_.append_child(pugi::node_declaration);
        decl.append_attribute("version") = "1.0";
        decl.append_attribute("encoding") = "UTF-8";
        pugi::xml_node gaeb = doc_.append_child("GAEB");
        gaeb.append_attribute("xmlns") = ("http://www.gaeb.de/GAEB_DA_XML/DA" + dp_ + "/3.3").c_str();
        pugi::xml_node info = gaeb.append_child("GAEBInfo");
        text(info, "Version", "3.3");
        text(info, "VersDate", "2021-05");
        text(info, "Date", isoDate(h.date));
        text(info, "ProgSystem", "VEQ Auftragsbearbeitung");
        pugi::xml_node prj = gaeb.append_child("PrjInfo");
        text(prj, "NamePrj", upTo(xb::alltrim(h.project).empty() ? std::string(name) : h.project, 60));
        text(prj, "LblPrj", upTo(h.project, 100));
        if (!offer_) {
            text(prj, "Cur", "EUR");
            text(prj, "CurLbl", "Euro");
        }
        pugi::xml_node award = gaeb.append_child("Award");
        text(award, "DP", dp_);
        pugi::xml_node awardInfo = award.append_child("AwardInfo");
        text(awardInfo, "Cur", "EUR");
        text(awardInfo, "CurLbl", "Euro");
        if (offer_) address(award.append_child("CTR"), h.firmAddress);
        else if (h.clientAddress.complete()) address(award.append_child("OWN"), h.clientAddress);
        pugi::xml_node boq = award.append_child("BoQ");
        boq.append_attribute("ID") = "BoQ1";
        pugi::xml_node boqInfo = boq.append_child("BoQInfo");
        text(boqInfo, "Name", upTo(std::string(name), 20));
        if (!offer_) {
            text(boqInfo, "LblBoQ", upTo(xb::alltrim(h.project).empty() ? std::string(name) : h.project, 60));
            text(boqInfo, "Date", isoDate(h.date));
            text(boqInfo, "OutlCompl", "AllTxt");
        }
        for (int w : scheme_.levels)
            if (w > 0) breakdown(boqInfo, "BoQLevel", w);
        breakdown(boqInfo, "Item", scheme_.position);
        if (scheme_.index) breakdown(boqInfo, "Index", 1);
        pugi::xml_node totals = boqInfo.append_child("Totals");
        open_.push_back({boq.append_child("BoQBody"), pugi::xml_node(), pugi::xml_node(), {}, 0});
        walk(rows);
        open({});
        text(totals, "Total", decimal(open_.back().sum, 2));
        if (discount > 0) {
            text(totals, "DiscountAmt", decimal(discount, 2));
            text(totals, "TotAfterDisc", decimal(xb::round(open_.back().sum - discount, 2), 2));
        }
        std::ostringstream out;
        doc_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

private:
    // A body being written: the bill's, then each open category's, with the category
    // (none for the bill's), its item list when it has one, its number and its items' sum.
    struct Body {
        pugi::xml_node body, category, itemlist;
        std::string number;
        double sum = 0;
    };
    Scheme scheme_;
    std::string dp_;
    bool offer_;
    pugi::xml_document doc_;
    std::vector<Body> open_;
    std::map<std::string, std::string> labels_;  // title number -> its text
    int ids_ = 0;

    static void breakdown(pugi::xml_node info, const char* type, int length) {
        pugi::xml_node b = info.append_child("BoQBkdn");
        text(b, "Type", type);
        text(b, "Length", std::to_string(std::max(length, 1)));  // the least the schema takes, for a bill without positions
        text(b, "Num", "Yes");
    }
    std::string nextId(const char* prefix) { return prefix + std::to_string(++ids_); }

    // A body holds either categories or an item list, never both.
    static NotWritable mixed(const std::string& number) {
        return {"OZ " + number + ": Positionen und Titel stehen auf einer Ebene nebeneinander, "
                "das lässt GAEB DA XML nicht zu"};
    }

    // The categories of `titles` open, those of another number closed (each with the sum
    // of its items, which its parent's sum takes).
    void open(const std::vector<std::string>& titles) {
        std::size_t same = 0;
        while (same + 1 < open_.size() && same < titles.size() && open_[same + 1].number == titles[same]) ++same;
        while (open_.size() > same + 1) {
            Body closed = open_.back();
            open_.pop_back();
            text(closed.category.append_child("Totals"), "Total", decimal(closed.sum, 2));
            open_.back().sum += closed.sum;
        }
        for (std::size_t k = same; k < titles.size(); ++k) {
            std::string number;
            for (std::size_t i = 0; i <= k; ++i) number += (i ? "." : "") + titles[i];
            if (open_.back().itemlist) throw mixed(number);
            pugi::xml_node c = open_.back().body.append_child("BoQCtgy");
            c.append_attribute("ID") = nextId("C").c_str();
            c.append_attribute("RNoPart") = rnoPart(titles[k], number).c_str();
            if (!offer_) {
                const auto label = labels_.find(number);
                paragraphs(c.append_child("LblTx"), {label == labels_.end() ? number : label->second});
            }
            open_.push_back({c.append_child("BoQBody"), c, pugi::xml_node(), titles[k], 0});
        }
    }
    pugi::xml_node itemlist(const std::string& number) {
        Body& b = open_.back();
        if (!b.itemlist) {
            if (b.body.child("BoQCtgy")) throw mixed(number);
            b.itemlist = b.body.append_child("Itemlist");
        }
        return b.itemlist;
    }

    void walk(const std::vector<ExportRow>& rows) {
        for (const ExportRow& r : rows)
            if (r.id == "T2" && !labels_.count(dotted(r.epos))) labels_[dotted(r.epos)] = xb::alltrim(r.kurztext);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ExportRow& r = rows[i];
            if (r.id == "TX") {
                if (offer_) continue;  // an offer carries no texts of its own
                // Between categories a remark stands in their body, else in its item list.
                Body& b = open_.back();
                pugi::xml_node remark =
                    (!b.itemlist && b.body.child("BoQCtgy") ? b.body : itemlist(xb::alltrim(r.oz))).append_child("Remark");
                remark.append_attribute("ID") = nextId("R").c_str();
                pugi::xml_node detail =
                    remark.append_child("Description").append_child("CompleteText").append_child("DetailTxt");
                paragraphs(detail.append_child("Text"), {xb::rtrim(r.kurztext)});
                continue;
            }
            const bool position = offer_ ? r.id.empty() : (r.art == "N" || r.art == "A");
            if (!position || xb::alltrim(r.oz).empty()) continue;
            const std::string oz = offer_ ? dotted(r.oz) : xb::alltrim(r.oz);
            const Indexed own = indexed(oz);
            std::vector<std::string> number = split(own.number);
            const std::string rno = number.back();
            number.pop_back();
            open(number);
            std::string second;
            if (i + 1 < rows.size() && rows[i + 1].id == "26") second = xb::alltrim(rows[i + 1].kurztext);
            item(r, oz, {rno, own.index}, second);
        }
    }

    // `rno` the item's own part of its number and its index, as the document carries them.
    void item(const ExportRow& r, const std::string& oz, const Indexed& rno, const std::string& second) {
        pugi::xml_node it = itemlist(oz).append_child("Item");
        it.append_attribute("ID") = nextId("I").c_str();
        it.append_attribute("RNoPart") = rnoPart(rno.number, oz).c_str();
        if (!rno.index.empty()) it.append_attribute("RNoIndex") = rno.index.c_str();
        if (r.art == "A" && !offer_) {
            text(it, "ALNGroupNo", "1");
            text(it, "ALNSerNo", "1");
        }
        text(it, "Qty", decimal(r.menge, 3));
        if (!offer_) text(it, "QU", upTo(r.einheit, 4));
        // The unit price to the cent, or to the schema's third place where that holds more:
        // a price of 100 or 1000 units over its units keeps what the cent would lose.
        const bool third = std::abs(xb::round(r.ep, 3) - xb::round(r.ep, 2)) > 1e-9;
        text(it, "UP", decimal(r.ep, third ? 3 : 2));
        const double total = r.gb;  // an offer's alternative carries 0 already
        text(it, "IT", decimal(total, 2));
        // An alternative or eventual item is no part of its category's total.
        if (r.art != "A") open_.back().sum += total;
        const std::string first = xb::alltrim(r.kurztext);
        if (offer_ || (first.empty() && second.empty())) return;
        pugi::xml_node complete = it.append_child("Description").append_child("CompleteText");
        std::vector<std::string> all;
        if (!first.empty()) all.push_back(first);
        if (!second.empty()) all.push_back(second);
        paragraphs(complete.append_child("DetailTxt").append_child("Text"), all);
        paragraphs(complete.append_child("OutlineText").append_child("OutlTxt").append_child("TextOutlTxt"),
                   {first.empty() ? second : first});
    }
};

}  // namespace

std::string xmlTwin(const std::vector<ExportRow>& rows, const FileHead& head, const Scheme& scheme,
                    std::string_view phase, std::string_view name, double discount) {
    return Twin(scheme, phase).build(rows, head, name, discount);
}

}  // namespace veq::gaeb
