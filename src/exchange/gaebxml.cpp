#include "exchange/gaebxml.h"

#include <map>
#include <sstream>
#include <pugixml.hpp>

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

class Twin {
public:
    Twin(const Scheme& s, std::string_view phase) : scheme_(s), dp_(phase) {}

    std::string build(const std::vector<ExportRow>& rows, const FileHead& h, std::string_view name) {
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
        text(prj, "NamePrj", xb::alltrim(h.project).empty() ? std::string(name) : xb::alltrim(h.project));
        text(prj, "LblPrj", xb::alltrim(h.project));
        text(prj, "Cur", "EUR");
        text(prj, "CurLbl", "Euro");
        pugi::xml_node award = gaeb.append_child("Award");
        text(award, "DP", dp_);
        pugi::xml_node awardInfo = award.append_child("AwardInfo");
        text(awardInfo, "Cur", "EUR");
        text(awardInfo, "CurLbl", "Euro");
        text(award.append_child("OWN").append_child("Address"), "Name1", xb::alltrim(h.client));
        if (dp_ == "84") text(award.append_child("CTR").append_child("Address"), "Name1", xb::alltrim(xb::left(h.bidder, 72)));
        pugi::xml_node boq = award.append_child("BoQ");
        boq.append_attribute("ID") = "BoQ1";
        pugi::xml_node boqInfo = boq.append_child("BoQInfo");
        text(boqInfo, "Name", std::string(name));
        text(boqInfo, "Date", isoDate(h.date));
        for (int w : scheme_.levels)
            if (w > 0) breakdown(boqInfo, "BoQLevel", w);
        breakdown(boqInfo, "Item", scheme_.position);
        totals_ = boqInfo.append_child("Totals");
        bodies_.push_back(boq.append_child("BoQBody"));
        walk(rows);
        text(totals_, "Total", decimal(sum_, 2));
        std::ostringstream out;
        doc_.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
        return out.str();
    }

private:
    Scheme scheme_;
    std::string dp_;
    pugi::xml_document doc_;
    pugi::xml_node totals_;
    std::vector<pugi::xml_node> bodies_;    // the open categories' bodies, the bill's first
    std::vector<std::string> path_;         // the open categories' numbers
    std::vector<pugi::xml_node> itemlists_; // the item list of each open body, when it has one
    std::map<std::string, std::string> labels_;  // title number -> its text
    double sum_ = 0;
    int ids_ = 0;

    static void breakdown(pugi::xml_node info, const char* type, int length) {
        pugi::xml_node b = info.append_child("BoQBkdn");
        text(b, "Type", type);
        text(b, "Length", std::to_string(length));
        text(b, "Num", "Yes");
    }
    std::string nextId(const char* prefix) { return prefix + std::to_string(++ids_); }

    // The categories of `titles` open, those of another number closed.
    void open(const std::vector<std::string>& titles) {
        std::size_t same = 0;
        while (same < path_.size() && same < titles.size() && path_[same] == titles[same]) ++same;
        while (path_.size() > same) {
            path_.pop_back();
            bodies_.pop_back();
        }
        itemlists_.resize(bodies_.size());
        for (std::size_t k = same; k < titles.size(); ++k) {
            path_.push_back(titles[k]);
            // Items after this category go into a list of their own behind it.
            itemlists_.back() = pugi::xml_node();
            pugi::xml_node c = bodies_.back().append_child("BoQCtgy");
            c.append_attribute("ID") = nextId("C").c_str();
            c.append_attribute("RNoPart") = titles[k].c_str();
            std::string number;
            for (const auto& p : path_) number += (number.empty() ? "" : ".") + p;
            const auto label = labels_.find(number);
            paragraphs(c.append_child("LblTx"), {label == labels_.end() ? number : label->second});
            bodies_.push_back(c.append_child("BoQBody"));
            itemlists_.resize(bodies_.size());
        }
    }
    pugi::xml_node itemlist() {
        itemlists_.resize(bodies_.size());
        pugi::xml_node& list = itemlists_.back();
        if (!list) list = bodies_.back().append_child("Itemlist");
        return list;
    }

    void walk(const std::vector<ExportRow>& rows) {
        for (const ExportRow& r : rows)
            if (r.id == "T2" && !labels_.count(dotted(r.epos))) labels_[dotted(r.epos)] = xb::alltrim(r.kurztext);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const ExportRow& r = rows[i];
            if (r.id == "TX") {
                pugi::xml_node remark = itemlist().append_child("Remark");
                remark.append_attribute("ID") = nextId("R").c_str();
                pugi::xml_node detail =
                    remark.append_child("Description").append_child("CompleteText").append_child("DetailTxt");
                paragraphs(detail.append_child("Text"), {xb::rtrim(r.kurztext)});
                continue;
            }
            const bool position = dp_ == "84" ? r.id.empty() : (r.art == "N" || r.art == "A");
            if (!position || xb::alltrim(r.oz).empty()) continue;
            std::vector<std::string> number = split(dp_ == "84" ? dotted(r.oz) : r.oz);
            const std::string rno = number.back();
            number.pop_back();
            open(number);
            std::string second;
            if (i + 1 < rows.size() && rows[i + 1].id == "26") second = xb::alltrim(rows[i + 1].kurztext);
            item(r, rno, second);
        }
    }

    void item(const ExportRow& r, const std::string& rno, const std::string& second) {
        pugi::xml_node it = itemlist().append_child("Item");
        it.append_attribute("ID") = nextId("I").c_str();
        it.append_attribute("RNoPart") = rno.c_str();
        if (r.art == "A") {
            text(it, "ALNGroupNo", "1");
            text(it, "ALNSerNo", "1");
        }
        text(it, "Qty", decimal(r.menge, 3));
        text(it, "QU", r.einheit);
        text(it, "UP", decimal(r.ep, 2));
        const double total = r.gb;  // an offer's alternative carries 0 already
        text(it, "IT", decimal(total, 2));
        sum_ += total;
        const std::string first = xb::alltrim(r.kurztext);
        if (first.empty() && second.empty()) return;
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
                    std::string_view phase, std::string_view name) {
    return Twin(scheme, phase).build(rows, head, name);
}

}  // namespace veq::gaeb
