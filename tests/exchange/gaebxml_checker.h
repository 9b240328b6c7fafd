#pragma once
// A checker of GAEB DA XML 3.3 bills of quantities after the published description of the
// format, for what the schema (support/gaebschema.h) can't see: the root GAEB in the
// namespace of the exchange phase, the format version, the phase of the award, the
// breakdown of the ordinal numbers and every category and item against it, numbers with
// a decimal point, each item's total as quantity times unit price (an offer's item may
// stand at 0, an alternative, which the request marks), a cost estimate's labels and
// units, the bill's total as the sum of its items', unique IDs. It shares no code with
// the writer.
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>
#include <pugixml.hpp>

namespace veq::test {

class GaebXmlChecker {
public:
    // The problems found, empty for a valid file.
    std::vector<std::string> check(const std::string& xml, const std::string& phase) {
        problems_.clear();
        offer_ = phase == "84";
        pugi::xml_document doc;
        if (!doc.load_string(xml.c_str())) return {"kein wohlgeformtes XML"};
        const pugi::xml_node gaeb = doc.document_element();
        expect(std::string(gaeb.name()) == "GAEB", "Wurzel ist nicht GAEB");
        expect(std::string(gaeb.attribute("xmlns").value()) == "http://www.gaeb.de/GAEB_DA_XML/DA" + phase + "/3.3",
               "Namensraum passt nicht zur Phase");
        expect(std::string(gaeb.child("GAEBInfo").child_value("Version")) == "3.3", "Version nicht 3.3");
        expect(isoDate(gaeb.child("GAEBInfo").child_value("Date")), "GAEBInfo/Date kein Datum");
        const pugi::xml_node award = gaeb.child("Award");
        expect(std::string(award.child_value("DP")) == phase, "Award/DP nicht " + phase);
        const pugi::xml_node boq = award.child("BoQ");
        expect(boq, "kein BoQ");
        for (pugi::xml_node b : boq.child("BoQInfo").children("BoQBkdn")) {
            const std::string type = b.child_value("Type");
            const int length = std::atoi(b.child_value("Length"));
            expect(length > 0, "BoQBkdn ohne Länge");
            if (type == "BoQLevel") levels_.push_back(length);
            else if (type == "Item") item_ = length;
            else if (type == "Index") index_ = length;
            else problems_.push_back("BoQBkdn vom Typ " + type);
        }
        expect(item_ > 0, "keine Gliederung der Positionen (BoQBkdn Item)");
        body(boq.child("BoQBody"), 0);
        const pugi::xml_node total = boq.child("BoQInfo").child("Totals").child("Total");
        if (total) expect(std::fabs(number(total.child_value(), "Total") - sum_) < 0.005, "Totals/Total ist nicht die Summe");
        return problems_;
    }
    int items() const { return items_; }

private:
    std::vector<std::string> problems_;
    std::vector<int> levels_;
    int item_ = 0;
    int index_ = 0;  // the width of an item's index, 0 without an index level
    bool offer_ = false;
    double sum_ = 0;
    int items_ = 0;
    std::set<std::string> ids_;

    void expect(bool ok, const std::string& what) {
        if (!ok) problems_.push_back(what);
    }
    static bool isoDate(const std::string& s) {
        return s.size() == 10 && s[4] == '-' && s[7] == '-' && std::isdigit(static_cast<unsigned char>(s[0]));
    }
    double number(const std::string& s, const std::string& what) {
        bool ok = !s.empty();
        for (char c : s) ok = ok && (std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-');
        expect(ok, what + " \"" + s + "\" ist keine Zahl mit Dezimalpunkt");
        return std::atof(s.c_str());
    }
    void id(const pugi::xml_node& n) {
        const std::string v = n.attribute("ID").value();
        expect(!v.empty() && ids_.insert(v).second, std::string(n.name()) + " ohne eindeutige ID");
    }
    void body(const pugi::xml_node& b, std::size_t depth) {
        for (pugi::xml_node c : b.children()) {
            const std::string name = c.name();
            if (name == "BoQCtgy") {
                id(c);
                const std::string rno = c.attribute("RNoPart").value();
                expect(depth < levels_.size(), "Bereich " + rno + " tiefer als die Gliederung");
                if (depth < levels_.size())
                    expect(!rno.empty() && rno.size() <= static_cast<std::size_t>(levels_[depth]),
                           "Bereich " + rno + " passt nicht in seine Stufe");
                expect(offer_ || c.child("LblTx"), "Bereich " + rno + " ohne Bezeichnung");
                body(c.child("BoQBody"), depth + 1);
            } else if (name == "Itemlist") {
                for (pugi::xml_node i : c.children()) {
                    if (std::string(i.name()) == "Item") item(i);
                    else if (std::string(i.name()) == "Remark") id(i);
                    else problems_.push_back(std::string("unbekanntes Element ") + i.name());
                }
            } else {
                problems_.push_back("unbekanntes Element " + name);
            }
        }
    }
    void item(const pugi::xml_node& i) {
        ++items_;
        id(i);
        const std::string rno = i.attribute("RNoPart").value();
        expect(!rno.empty() && rno.size() <= static_cast<std::size_t>(item_), "Position " + rno + " passt nicht");
        const std::string index = i.attribute("RNoIndex").value();
        expect(index.size() <= static_cast<std::size_t>(index_), "Index " + index + " der Position " + rno + " passt nicht");
        const double qty = number(i.child_value("Qty"), "Qty");
        const double up = number(i.child_value("UP"), "UP");
        const double it = number(i.child_value("IT"), "IT");
        const bool alternative = offer_ || i.child("ALNSerNo");
        const double expected = std::round(qty * up * 100) / 100;
        expect(std::fabs(it - expected) < 0.005 || (alternative && it == 0), "Position " + rno + ": IT nicht Menge mal EP");
        expect(offer_ || i.child("QU"), "Position " + rno + " ohne Einheit");
        // An alternative (ALNSerNo other than 0) and an eventual item without total stand
        // outside every total.
        const std::string serial = i.child_value("ALNSerNo");
        const bool withoutTotal = std::string(i.child_value("Provis")) == "WithoutTotal";
        if ((serial.empty() || serial == "0") && !withoutTotal) sum_ += it;
    }
};

// The items of a GAEB DA XML file, in their order: number and index ("0010|a"), and with
// `priced` the unit price ("0010|a|12.00", empty in a tender).
inline std::vector<std::string> itemsOf(const std::string& xml, bool priced = false) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return {"kein wohlgeformtes XML"};
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='Item']"))
        out.push_back(std::string(n.node().attribute("RNoPart").value()) + "|" + n.node().attribute("RNoIndex").value() +
                      (priced ? "|" + std::string(n.node().child_value("UP")) : ""));
    return out;
}

// A GAEB DA XML file's breakdown of its ordinal numbers: each level's type and length.
inline std::vector<std::string> breakdownOf(const std::string& xml) {
    pugi::xml_document doc;
    if (!doc.load_string(xml.c_str())) return {"kein wohlgeformtes XML"};
    std::vector<std::string> out;
    for (const pugi::xpath_node& n : doc.select_nodes("//*[local-name()='BoQBkdn']"))
        out.push_back(std::string(n.node().child_value("Type")) + " " + n.node().child_value("Length"));
    return out;
}

}  // namespace veq::test
