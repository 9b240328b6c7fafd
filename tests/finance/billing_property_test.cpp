// Random documents over every line kind and title shape, with the end block's lines (a
// discount, overhead or project line), a target sum and its balancing line, and every
// answer of the print that changes an amount (layout, wage answer): the offer paper (its
// net and what its lines carry), the e-invoice of the same walk (passing the schema and
// both rule sets) and every bid file (D84, D82 and their XML twins) bill the same lines at
// the same amounts and state the same total, or the export names the end block's lines
// a file can't carry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "exchange/bidendblock.h"
#include "exchange/gaeb90writer.h"
#include "exchange/gaebrows.h"
#include "exchange/gaebxml.h"
#include "finance/sample_parties.h"
#include "finance/xrechnung.h"
#include "print/billedwage.h"
#include "print/documentamounts.h"
#include "print/printedinvoice.h"
#include "print/walk.h"
#include "support/cii_validator.h"
#include "support/gaebschema.h"
#include "support/printedpaper.h"
#include "support/tempdir.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq::billingproperty {
namespace {

using Amounts = std::map<std::string, double>;  // per position number: its total

// One random document and the walk's inputs it is priced with.
struct RandomDocument {
    Document doc;
    WalkInput pricing;
    std::string shape;  // what the seed drew, for the failure's message
};

class Generator {
public:
    explicit Generator(unsigned seed) : rng_(seed) {}

    RandomDocument draw() {
        RandomDocument r;
        r.pricing.faktor1 = pick<double>({1, 1.1, 1.15, 0.95});
        r.pricing.faktor2 = pick<double>({1, 1.05, 1.2});
        r.pricing.kurz = pick<std::string>({"N", "N", "E", "J"});
        r.pricing.lz = pick<std::string>({"J", "J", "N"});
        // Every rounding of the firm constants ("Ausdruck gerundet"), blank as a firm
        // that never set it.
        r.pricing.runddf = pick<std::string>({"N", "2", "J", "1", "0", "E", "Z", "H", " "});
        r.pricing.kupfer = [](std::string_view artsch) { return artsch.substr(0, 2) == "CU" ? 0.375 : 0.0; };
        if (chance(0.5)) lines(r.doc, "");  // lines no title holds, before the first
        const int titles = 1 + below(3);
        for (int t = 1; t <= titles; ++t) title(r.doc, std::to_string(t), 1);
        // The end lines of the last titles missing (they end with the document), or
        // lines no title holds after the last.
        if (chance(0.3)) {
            for (int k = 1 + below(3); k > 0 && kindEndsTitle(r.doc.lines.back().ARTSCH); --k) r.doc.lines.pop_back();
            r.shape += "offen, ";
        } else if (chance(0.5)) {
            lines(r.doc, "");
        }
        // The end block's lines, where the editor puts them: after the document's last line.
        for (const char* kind : {"INSGEMEIN", "PROJEKT", "NACHLASS"})
            if (chance(0.25)) {
                DocLine marker = line(kind, "N", pick<double>({-10, -5, -2.5, 3, 5}), "");
                marker.TEIL = "9";
                marker.ARTTEXT1 = kind;
                r.doc.lines.push_back(marker);
                r.shape += std::string(kind) + " " + std::to_string(marker.MENGE) + ", ";
            }
        if (balancing_ && chance(0.8)) {
            r.pricing.sumsatz = 100 + below(400000) / 100.0;
            r.shape += "Zielsumme " + std::to_string(r.pricing.sumsatz) + ", ";
        }
        r.shape += "Faktor " + std::to_string(r.pricing.faktor1) + " x " + std::to_string(r.pricing.faktor2) +
                  ", Layout " + r.pricing.kurz + ", Lohn " + r.pricing.lz + ", Rundung " + r.pricing.runddf + ", " +
                  std::to_string(r.doc.lines.size()) + " Zeilen";
        return r;
    }

private:
    std::mt19937 rng_;
    double apos_ = 0;
    bool balancing_ = false;  // a balancing line of a target sum (kind "R") is drawn
    std::map<std::string, int> positions_;  // per title number: the positions numbered so far

    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
    template <class T>
    T pick(std::initializer_list<T> of) {
        return *(of.begin() + below(static_cast<int>(of.size())));
    }
    // A price with three decimals.
    double price(int upTo) { return below(upTo * 1000) / 1000.0; }

    DocLine line(const std::string& artsch, const std::string& ga, double menge, const std::string& epos) {
        DocLine l;
        l.APOS = apos_ += 10;
        l.ARTSCH = artsch, l.GA = ga, l.MENGE = menge, l.EPOS = epos;
        l.ARTTEXT1 = artsch + " " + epos;
        l.ME = menge != 0 ? "St" : "";
        return l;
    }
    std::string number(const std::string& title) {
        const std::string own = std::to_string(100 + 10 * ++positions_[title]).substr(0, 3);
        return title.empty() ? "9" + own : title + "." + own;
    }

    // A title numbered `n` at `depth` (1 the outermost): its lines, or sub-titles down to
    // the fourth level (a bid has no positions beside titles on one level) with a text
    // between; alternative by chance, its end line missing by chance (it then ends with
    // the document).
    void title(Document& d, const std::string& n, int depth) {
        DocLine start = line("TITELANFANG", "N", 0, n);
        start.ARTTEXT1 = "Titel " + n;
        d.lines.push_back(start);
        if (depth < 4 && chance(0.6)) {
            const int subs = 1 + below(2);
            for (int s = 1; s <= subs; ++s) {
                if (s > 1) {
                    DocLine text = line("TEXTZEILE", "N", chance(0.3) ? 2 : 0, "");
                    text.ARTTEXT1 = "Zwischen den Titeln";
                    d.lines.push_back(text);
                }
                title(d, n + "." + std::to_string(s), depth + 1);
            }
        } else {
            lines(d, n);
        }
        DocLine end = line("TITELENDE", chance(0.25) ? "A" : "N", 0, n);
        end.ARTTEXT1 = start.ARTTEXT1;
        d.lines.push_back(end);
    }

    // A few lines of every kind in the title numbered `n` (none: outside every title,
    // where a lump sum, printed on its own, is none of them).
    void lines(Document& d, const std::string& n) {
        const int count = 1 + below(4);
        for (int i = 0; i < count; ++i) {
            const double menge = 1 + below(12) / 4.0;
            switch (below(9)) {
                case 0: case 1: {
                    DocLine l = line(chance(0.3) ? "CU" + std::to_string(i) : "ART" + std::to_string(i),
                                     pick<std::string>({"N", "N", "A", "0", "1", "2"}), menge, number(n));
                    l.BPREIS = price(80);
                    if (chance(0.4)) l.LOHN = price(60);
                    d.lines.push_back(l);
                    break;
                }
                case 2: {
                    DocLine l = line("MONTEUR", "L", menge, number(n));
                    l.LOHN = price(70);
                    d.lines.push_back(l);
                    break;
                }
                case 3: case 4: {
                    // A group with its head's own wage or its members', the members by the
                    // piece or in decimals, some so cheap that a firm rounding to whole
                    // euros or more takes them to nothing.
                    DocLine head = line("GRUPPENARTIKEL", chance(0.3) ? "A" : "G", menge, number(n));
                    if (chance(0.4)) head.LOHN = chance(0.5) ? price(40) : price(1);
                    d.lines.push_back(head);
                    const int members = 1 + below(3);
                    for (int m = 0; m < members; ++m) {
                        DocLine member = line(chance(0.3) ? "CU9" : "M" + std::to_string(m), "J",
                                              pick<double>({1, 2, 3, 0.5, 1.25, 2.75, 0.01}), number(n));
                        member.BPREIS = chance(0.6) ? price(30) : price(1);
                        if (chance(0.5)) member.LOHN = chance(0.5) ? price(20) : price(1);
                        d.lines.push_back(member);
                    }
                    break;
                }
                case 5: {
                    if (n.empty()) break;
                    DocLine l = line("PAUSCHALE", "N", 1, number(n));
                    l.BPREIS = price(400);
                    d.lines.push_back(l);
                    break;
                }
                case 6: {
                    DocLine l = line("TEXTZEILE", "N", chance(0.5) ? menge : 0, "");
                    l.ARTTEXT1 = "Hinweis";
                    d.lines.push_back(l);
                    break;
                }
                default: {
                    // One position may be the balancing line of a target sum.
                    const bool balancing = !balancing_ && !n.empty() && chance(0.5);
                    balancing_ = balancing_ || balancing;
                    DocLine l = line("ART" + std::to_string(i), balancing ? "R" : "N", menge, number(n));
                    l.BPREIS = price(200);
                    d.lines.push_back(l);
                }
            }
        }
    }
};

// The paper: the walk of the document with the inputs the print walks with (`pricing`,
// the target sum balanced), its print lines kept.
using testsupport::Paper;
Paper paperOf(const RandomDocument& r, const WalkInput& pricing) {
    PassVars walk;
    static_cast<WalkInput&>(walk) = pricing;
    return testsupport::paperOf(walk, r.doc);
}

// Where a line states a part that is not a part of what it bills: a group article's or a
// position's material and wage (the breakdown of the full layout) that don't make its
// unit, or a wage the labour costs state beyond what the line bills. A balancing line's
// unit carries the target sum's difference beside its parts; a lump sum and a surcharge
// state none.
std::string partsFaults(const Document& d, const DocumentAmounts& document) {
    const std::vector<double> wages = billedWages(d, document.lines, document.pricing);
    std::string faults;
    for (std::size_t i = 0; i < d.lines.size(); ++i) {
        const DocLine& l = d.lines[i];
        const LineAmount& a = document.lines[i];
        const std::string name = xb::alltrim(l.EPOS) + " (" + xb::alltrim(l.ARTSCH) + ")";
        const bool group = kindIsGroupHead(l.ARTSCH);
        const bool position = !group && l.GA != "J" && l.GA != "R" && l.ARTSCH != "PAUSCHALE" && l.ARTSCH != "ZULAGE" &&
                              document.pricing.kurz == "N";
        if ((group || position) && std::abs(a.material + a.wage - a.unit) >= 0.005)
            faults += " " + name + ": " + std::to_string(a.material) + " + " + std::to_string(a.wage) + " statt " +
                      std::to_string(a.unit);
        if (a.amount >= 0 && wages[i] > a.amount + 0.005)
            faults += " " + name + ": Lohn " + std::to_string(wages[i]) + " über " + std::to_string(a.amount);
    }
    return faults;
}

// Where a group article's breakdown on paper (its lines from its head to "bestehend aus
// je:") states parts that don't add up to its unit, or a total other than it bills.
std::string breakdownFaults(const Document& d, const DocumentAmounts& document, const std::vector<PrintLine>& lines) {
    std::map<std::string, double> billed;  // per head's text: the amount it bills
    for (std::size_t i = 0; i < d.lines.size(); ++i)
        if (kindIsGroupHead(d.lines[i].ARTSCH)) billed[xb::alltrim(d.lines[i].ARTTEXT1)] = document.lines[i].amount;
    std::string faults, head;
    double parts = 0, unit = 0, total = 0;
    for (const PrintLine& l : lines) {
        if (l.continuation) continue;
        const std::string text = xb::alltrim(l.ARTTEXT);
        if (billed.count(text) && l.MENGE != 0) {
            // The short layouts price the head's own line.
            head = text, parts = 0, unit = l.EPREIS, total = carriedAmount(l);
        } else if (!head.empty() && text == "bestehend aus je:") {
            if (parts != 0 && std::abs(parts - unit) >= 0.005)
                faults += " " + head + ": Teile " + std::to_string(parts) + " statt " + std::to_string(unit);
            if (!l.alternative && std::abs(total - billed[head]) >= 0.005)
                faults += " " + head + ": " + std::to_string(total) + " statt " + std::to_string(billed[head]);
            head.clear();
        } else if (!head.empty()) {
            parts += l.ZWPREIS;
            if (l.EPREIS != 0 || l.GPREIS != 0) unit = l.EPREIS, total = carriedAmount(l);
        }
    }
    return faults;
}

// What the paper bills, line by line: the model's amounts of the billed lines.
Amounts billedOf(const RandomDocument& r, const DocumentAmounts& document) {
    Amounts out;
    const std::vector<LineAmount>& amounts = document.lines;
    for (std::size_t i = 0; i < amounts.size(); ++i)
        if (amounts[i].billed && amounts[i].amount != 0) out[xb::alltrim(r.doc.lines[i].EPOS)] += amounts[i].amount;
    return out;
}

std::vector<gaeb::DocLine> bidLinesOf(const Document& d) {
    std::vector<gaeb::DocLine> out;
    for (const DocLine& l : d.lines) {
        gaeb::DocLine b;
        b.apos = l.APOS, b.epos = l.EPOS, b.artsch = l.ARTSCH, b.text1 = l.ARTTEXT1, b.ga = l.GA, b.me = l.ME;
        b.menge = l.MENGE, b.bpreis = l.BPREIS, b.lohn = l.LOHN, b.min = l.MIN, b.min2 = l.MIN2;
        out.push_back(b);
    }
    return out;
}

// A bid's rows, line by line: the totals of the positions a sum takes.
Amounts summedRows(const std::vector<gaeb::ExportRow>& rows) {
    Amounts out;
    for (const gaeb::ExportRow& r : rows)
        if (r.art == "N" && r.gb != 0) out[xb::alltrim(r.oz)] += r.gb;
    return out;
}

// The e-invoice's lines, line by line.
Amounts invoiced(const CiiInvoice& inv) {
    Amounts out;
    for (const CiiLine& l : inv.lines)
        if (l.lineNet != 0) out[l.id] += l.lineNet;
    return out;
}

// The same positions at the same totals, to the cent.
void expectSame(const Amounts& got, const Amounts& billed, const char* what) {
    std::string diff;
    for (const auto& [pos, amount] : billed)
        if (!got.count(pos) || std::abs(got.at(pos) - amount) >= 0.005)
            diff += " " + pos + ": " + std::to_string(got.count(pos) ? got.at(pos) : 0) + " statt " + std::to_string(amount);
    for (const auto& [pos, amount] : got)
        if (!billed.count(pos)) diff += " " + pos + ": " + std::to_string(amount) + " nicht berechnet";
    EXPECT_EQ(diff, "") << what;
}

double sum(const Amounts& a) {
    double s = 0;
    for (const auto& [pos, amount] : a) s += amount;
    return std::round(s * 100) / 100;
}

// The XML twin's total (its bill's <Total>, or its total after the discount).
double xmlTotal(const std::string& xml, const char* element = "Total") {
    const std::string open = "<" + std::string(element) + ">";
    const std::size_t at = xml.find(open);
    if (at == std::string::npos) return 0;
    return std::stod(xml.substr(at + open.size(), xml.find('<', at + open.size()) - at - open.size()));
}

TEST(BillingProperty, EveryOutputBillsThePapersLinesAtThePapersAmounts) {
    testsupport::TempDir dir;
    testsupport::CiiBatch batch(dir.path());
    std::vector<std::string> names;
    gaeb::FileHead head;
    head.vat = 19;
    head.date = xb::Date::fromYmd(2026, 12, 19);
    head.bidder = "Elektro Muster GmbH";
    head.firmAddress = {"Elektro Muster GmbH", "Hauptstraße 1", "12345", "Musterstadt"};
    int withOutside = 0, withLumpSums = 0, withGroups = 0, withEndBlock = 0, withTarget = 0, withoutWages = 0,
        targetsMet = 0, coarseGroupsWithWage = 0;
    std::set<std::string> roundings;
    for (unsigned seed = 1; seed <= 60; ++seed) {
        const RandomDocument r = Generator(seed).draw();
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + r.shape);
        withOutside += !linesOutsideTitles(r.doc).empty();
        for (const DocLine& l : r.doc.lines) {
            withLumpSums += l.ARTSCH == "PAUSCHALE";
            withGroups += l.ARTSCH == "GRUPPENARTIKEL";
        }
        withoutWages += r.pricing.lz == "N";
        roundings.insert(r.pricing.runddf);
        const bool coarse = r.pricing.runddf == "0" || r.pricing.runddf == "E" || r.pricing.runddf == "Z" ||
                            r.pricing.runddf == "H";
        for (const DocLine& l : r.doc.lines) coarseGroupsWithWage += coarse && l.ARTSCH == "GRUPPENARTIKEL" && l.LOHN != 0;
        // The bids' lines as the export reads them, and every amount of the paper.
        const std::vector<gaeb::DocLine> lines = gaeb::numbered(bidLinesOf(r.doc));
        const DocumentAmounts document = documentAmounts(gaeb::documentOf(lines), r.pricing);
        const Amounts billed = billedOf(r, document);
        const double positions = sum(billed);
        const Paper paper = paperOf(r, document.pricing);
        const double net = paper.walk.netsumme;
        EXPECT_NEAR(document.net, net, 0.005);
        EXPECT_NEAR(document.positions, positions, 0.005);
        EXPECT_NEAR(paper.carried, net, 0.005);
        EXPECT_NEAR(paper.walk.umsatz, net, 0.005) << "the turnover the job keeps";
        // Every part a line states is a part of what it bills, whatever the rounding.
        EXPECT_EQ(partsFaults(r.doc, document), "");
        EXPECT_EQ(breakdownFaults(r.doc, document, paper.lines), "");
        double endBlock = 0;
        for (const EndBlockLine& e : document.endBlock) endBlock += e.amount;
        EXPECT_NEAR(positions + endBlock, net, 0.005);
        // The labour costs the paper states are never more than the customer pays.
        double stated = 0;
        for (const PrintLine& l : paper.lines)
            if (l.ISTLOHN == "J") stated += l.LOHN;
        if (net >= 0) {
            EXPECT_LE(stated, net + 0.005) << "the labour statement exceeds the net";
        }
        withEndBlock += !document.endBlock.empty();
        withTarget += r.pricing.sumsatz != 0;
        // A target sum the paper meets where its balancing line is billed and nothing
        // follows the total.
        bool balancingBilled = false;
        for (std::size_t i = 0; i < r.doc.lines.size(); ++i)
            balancingBilled = balancingBilled || (r.doc.lines[i].GA == "R" && document.lines[i].billed);
        if (r.pricing.sumsatz != 0 && document.endBlock.empty() && balancingBilled) {
            EXPECT_NEAR(net, r.pricing.sumsatz, 0.005);
            ++targetsMet;
        }

        const std::vector<gaeb::ExportRow> rows84 = gaeb::rows84(lines, document.pricing);
        const std::vector<gaeb::ExportRow> rows82 = gaeb::rows82(lines, false, document.pricing);
        expectSame(summedRows(rows84), billed, "D84");
        expectSame(summedRows(rows82), billed, "D82");
        const gaeb::BidEndBlock end = gaeb::bidEndBlock(gaeb::documentOf(lines), document, r.pricing);
        EXPECT_EQ(end.changesTotal(), std::abs(net - positions) >= 0.005);
        EXPECT_EQ(end.surcharge, net - positions >= 0.005);
        try {
            // GAEB 90 states the positions' total, which is the paper's where the end
            // block changes nothing; else the export names the lines and writes none.
            EXPECT_NEAR(gaeb::writeD84(rows84, head, gaeb::scheme84(lines), true).sum, positions, 0.005);
            EXPECT_NEAR(gaeb::writeD82(rows82, head, gaeb::scheme82(lines)).sum, positions, 0.005);
            for (const auto& [rows, phase] : {std::pair{&rows84, "84"}, std::pair{&rows82, "82"}}) {
                const gaeb::Scheme scheme = std::string(phase) == "84" ? gaeb::scheme84(lines) : gaeb::scheme82(lines);
                const std::string xml = gaeb::xmlTwin(*rows, head, scheme, phase, "A1234", end.discount);
                EXPECT_NEAR(xmlTotal(xml), positions, 0.005) << phase;
                if (!end.surcharge) {
                    EXPECT_NEAR(end.discount > 0 ? xmlTotal(xml, "TotAfterDisc") : xmlTotal(xml), net, 0.005) << phase;
                }
                if (end.discount > 0) {
                    const std::string name = "x" + std::string(phase) + "-" + std::to_string(seed);
                    EXPECT_EQ(testsupport::gaebSchemaProblems(xml, phase), "") << name;
                }
            }
        } catch (const gaeb::NotWritable& e) {
            ADD_FAILURE() << "kein Angebot: " << e.why;
        }

        if (net <= 0 || positions <= 0) continue;  // nothing billed: no invoice
        const PrintedInvoice printed = testsupport::invoiceOf(paper, std::to_string(10000 + seed));
        const CiiInvoice inv = einvoiceOf(printed, test::sampleParties());
        expectSame(invoiced(inv), billed, "E-Rechnung");
        double adjusted = 0;
        for (const CiiAdjustment& a : inv.adjustments) adjusted += a.charge ? a.amount : -a.amount;
        EXPECT_NEAR(positions + adjusted, net, 0.005) << "the e-invoice's allowances and charges are the end block's";
        EXPECT_NEAR(inv.net, net, 0.005);
        const std::string name = "seed-" + std::to_string(seed);
        batch.add(name, ciiXml(inv));
        names.push_back(name);
    }
    // The draw reaches what it is to reach.
    EXPECT_GE(withOutside, 10);
    EXPECT_GE(withLumpSums, 10);
    EXPECT_GE(withGroups, 10);
    EXPECT_GE(withEndBlock, 10);
    EXPECT_GE(withTarget, 5);
    EXPECT_GE(targetsMet, 3);
    EXPECT_GE(withoutWages, 5);
    EXPECT_EQ(roundings.size(), 9u) << "every rounding of the firm constants";
    EXPECT_GE(coarseGroupsWithWage, 3) << "a group's own wage under a rounding to whole euros or more";
    std::string error;
    const auto verdicts = batch.check(error);
    ASSERT_TRUE(error.empty()) << error;
    ASSERT_GE(names.size(), 30u);
    for (const std::string& name : names) {
        ASSERT_TRUE(verdicts.count(name)) << name;
        EXPECT_EQ(verdicts.at(name), "") << name;
    }
}

// The property's domain is the job master's: each field of VORDAT is drawn by the
// generator above or named with why it cannot change an amount the paper states. A field
// added to the job master fails here until it is classed.
TEST(BillingProperty, EveryFieldOfTheJobMasterIsDrawnOrNamed) {
    const std::string drawn = "drawn";
    const std::string written = "written by a print or the target sum, read by none of the amounts";
    const std::string text = "a text, date or number of the job's head: printed, never priced";
    const std::map<std::string, std::string> classed = {
        {"FAKTOR1", drawn}, {"FAKTOR2", drawn}, {"SUMSATZ", drawn},
        {"AKURZ", drawn + ": the layout the offer was printed with (kurz)"},
        {"ALOHN", drawn + ": the wage answer the offer was printed with (lz)"},
        {"ARUND", drawn + ": the rounding the offer was printed with (runddf)"},
        {"AKUPFER", drawn + ": the copper surcharges the offer was printed with (kupfer)"},
        {"UMSATZ", written}, {"OUMSATZ", written}, {"A", written}, {"ANR", written}, {"ADAT", written},
        {"V", written}, {"VNR", written}, {"VDAT", written}, {"L", written}, {"LNR", written}, {"LDAT", written},
        {"R", written}, {"RNR", written}, {"RDAT", written}, {"G", written}, {"GNR", written}, {"GDAT", written},
        {"AB", written}, {"ABNR", written}, {"ABDAT", written}, {"LS", written}, {"LSNR", written},
        {"LSDAT", written}, {"UPDATE", written}, {"REVCHARGE", "the VAT case of the invoice: VAT, not the net"},
        {"MITUST", "the VAT of the invoice: VAT, not the net"}, {"USTZ", "the VAT rate: VAT, not the net"},
        {"ABSCHLAG", "a payment on account: deducted after the net"}, {"ABPROZ", "a payment on account"},
        {"ABUST", "a payment on account's VAT"}, {"SK", "the cash discount shown: after the net"},
        {"KG", "the costing factor a line is priced with when typed, stored in its BPREIS"},
        {"LKFIKO", "the wage rate a line is priced with when typed, stored in its LOHN"},
        {"PMIN", "the minute's rate a line is priced with when typed, stored in its LOHN"},
        {"LPVK", "the list or sales price a line takes when typed, stored in its BPREIS"},
        {"AMINS", "whether the minutes are read when a line is typed, stored in its MIN"},
        {"EF", "the job's status mark"}, {"MITBILD", "the pictures printed"}, {"WAEHRUNG", "the currency printed"},
        {"VORGANG", text}, {"PERSNR", text}, {"KURZNAME", text}, {"PROJEKT", text}, {"PROJEKT2", text},
        {"DATUM", text}, {"PNAME", text}, {"PPLZ", text}, {"PORT", text}, {"PSTRASSE", text}, {"PTEL", text},
        {"PFAX", text}, {"PMOBIL", text}, {"PMAIL", text}, {"BNAME", text}, {"BPLZ", text}, {"BORT", text},
        {"BSTRASSE", text}, {"BTEL", text}, {"BFAX", text}, {"BMOBIL", text}, {"BMAIL", text},
        {"BSACHBEARB", text}, {"BSACHTEL", text}, {"BSACHMAIL", text}};
    for (const dbf::FieldDef& f : st3()) EXPECT_TRUE(classed.count(f.name)) << "VORDAT." << f.name << " is not classed";
}

}  // namespace
}  // namespace veq::billingproperty
