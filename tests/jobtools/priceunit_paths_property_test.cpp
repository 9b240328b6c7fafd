// Random documents over a wholesaler's price list of articles per 1, 10, 100 and 1000
// units: a group article of such members read in, its lines copied by the editor's line
// copy and by a copy pass, and a UGL offer of such prices read in. Each line bills the
// price list's price of its unit over its units, rounded once, whichever path wrote it.
#include <map>
#include <random>

#include "editor/editor_fixture.h"
#include "editor/grvorein.h"
#include "editor/uglueber.h"
#include "editor/vorkop.h"
#include "editor/zeilenbereich.h"
#include "jobtools/copypass.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using V = xb::Value;
using Record = std::map<std::string, xb::Value>;

constexpr double kFactor = 1.25;  // the calculation factor of every article
constexpr double kUnits[] = {1, 10, 100, 1000};
constexpr double kDiscounts[] = {0.6, 0.7, 0.85, 1.0};
constexpr double kMemberQuantities[] = {1, 2.5, 5, 33, 100, 1000};
constexpr double kGroups[] = {1, 2, 7, 9};

double cents(double x) { return xb::round(x, 2); }

// An article of the price list: its list price for `per` units and its discount group.
struct Priced {
    std::string artsch;
    double per = 1, list = 0;
    int group = 0;
    // The sales price of `per` units: a price of more units than one keeps four places.
    double sale() const {
        const double s = list * kDiscounts[group] * kFactor;
        return per > 1 ? xb::round(s, 4) : cents(s);
    }
    double billed(double quantity) const { return cents(quantity * sale() / per); }
};

class PriceUnitPaths : public EditorTest {
protected:
    std::mt19937 random{160};

    template <class T, std::size_t N>
    const T& any(const T (&from)[N]) {
        return from[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
    }
    double between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // The price list: six articles at random, stored as the article master holds a list
    // price with its discount group (the net price left to the group's factor).
    std::vector<Priced> priceList() {
        std::vector<Priced> list;
        for (int n = 0; n < 6; ++n) {
            Priced p;
            p.artsch = "ART" + std::to_string(n);
            p.per = any(kUnits);
            p.list = between(1, 200000) / 100.0;
            p.group = static_cast<int>(between(0, 3));
            list.push_back(p);
        }
        return list;
    }
    void masters(const std::vector<Priced>& list, const Record& group) {
        for (int a : {area::ARTIKEL, area::GRUPPART, area::KG, area::RG}) ws.select(a).close();
        const fs::path veq = driveF / "VEQ";
        std::vector<Record> articles{{{"ARTSCH", V("GRP")}, {"PE", V(1.0, 0)}, {"ME", V("St")}}};
        for (const Priced& p : list)
            articles.push_back({{"ARTSCH", V(p.artsch)}, {"LPREIS", V(p.list, 2)}, {"PE", V(p.per, 0)},
                                {"RG", V("R" + std::to_string(p.group))}, {"KG", V("K1")}, {"ME", V("m")}});
        makeCatalogueTable(veq, "ARTIKEL", articles);
        makeCatalogueTable(veq, "GRUPPART", {group});
        std::vector<Record> discounts;
        for (int n = 0; n < 4; ++n)
            discounts.push_back({{"RG", V("R" + std::to_string(n))}, {"RGSATZ", V(kDiscounts[n], 2)}});
        makeCatalogueTable(veq, "RG", discounts);
        makeCatalogueTable(veq, "KG", {{{"KG", V("K1")}, {"KGSATZ", V(kFactor, 2)}}});
    }

    // What each line of the open document bills, in line order.
    std::vector<double> billed() {
        WalkInput in;
        in.lz = "N";
        std::vector<double> out;
        for (const DocLine& l : readDocument(doc()).lines) out.push_back(positionAmount(in, l).amount);
        return out;
    }
};

// A UGL position record: article, quantity in thousandths, the list price in cents for
// the unit code's price unit and the discount in hundredths of a per cent.
std::string poaRecord(const std::string& artsch, long long thousandths, long long cents, const std::string& code,
                      int discount) {
    std::string r(158, ' ');
    auto put = [&r](std::size_t at, const std::string& s) { r.replace(at - 1, s.size(), s); };
    auto digits = [](long long n, std::size_t width) {
        std::string s = std::to_string(n);
        return std::string(width - s.size(), '0') + s;
    };
    put(1, "POA");
    put(24, artsch);
    put(39, digits(thousandths, 11));
    put(50, "Position " + artsch);
    put(130, digits(cents, 11));
    put(141, code);
    put(142, digits(0, 11));
    put(153, digits(discount, 5));
    return r;
}

TEST_F(PriceUnitPaths, EveryPathBillsThePriceListsPriceOfItsUnit) {
    g<FirmSettings>().runddf = "N";
    g<DocumentContext>().pminfiko = 0;
    for (int round = 0; round < 25; ++round) {
        SCOPED_TRACE("Runde " + std::to_string(round));
        const std::vector<Priced> list = priceList();
        // A group of one to four members of the list, each in its own quantity.
        Record group{{"ARTSCH", V("GRP")}};
        std::vector<std::pair<const Priced*, double>> members;
        const int count = static_cast<int>(between(1, 4));
        for (int n = 1; n <= count; ++n) {
            const Priced& p = list[static_cast<std::size_t>(between(0, 5))];
            const double quantity = any(kMemberQuantities);
            group["ART" + std::to_string(n)] = V(p.artsch);
            group["MENGE" + std::to_string(n)] = V(quantity, 2);
            members.emplace_back(&p, quantity);
        }
        masters(list, group);
        const double groups = any(kGroups);
        offer({line(1000, "GRP", " ", "N", groups)});
        doc().goTop();
        EditorRequests r;
        Vormaske v(area::DOCUMENT, r);
        v.aposdf = 1000;
        v.mengedf = groups;
        v.teildf = "1";
        ASSERT_EQ(readGroupArticle(v, "GRP", "N"), "");
        std::vector<double> expected;
        for (const auto& [p, quantity] : members) expected.push_back(p->billed(quantity * groups));
        const std::size_t lines = expected.size();
        EXPECT_EQ(billed(), expected) << "the group's members";

        // The lines copied by the editor's line copy, then all of them by a copy pass.
        ASSERT_EQ(copyLines({1010, 1000.0 + 10 * static_cast<double>(lines), 500000, 10}, "1", "N"), lines);
        expected.insert(expected.end(), expected.begin(), expected.end());
        EXPECT_EQ(billed(), expected) << "copied by the line copy";
        copy::Pass pass(doc(), {600000, 10, false}, copy::compareColumns(doc(), doc()), "AB");
        for (doc().goTop(); !doc().eof(); doc().skip()) pass.take(doc());
        ASSERT_TRUE(pass.write());
        expected.insert(expected.end(), expected.begin(), expected.end());
        EXPECT_EQ(billed(), expected) << "copied by a copy pass";

        // A UGL offer of the list's prices read in after them.
        std::string file;
        std::vector<double> offered;
        for (const Priced& p : list) {
            const char* code = p.per == 10 ? "1" : p.per == 100 ? "2" : p.per == 1000 ? "3" : "0";
            const long long thousandths = static_cast<long long>(between(1, 5000)) * 500;
            file += poaRecord(p.artsch, thousandths, std::llround(p.list * 100), code,
                              static_cast<int>(between(0, 4000))) + "\r\n";
            offered.push_back(cents(xb::round(std::floor(thousandths + 4.0) / 1000, 2) * p.list / p.per));
        }
        const UglEinlesung read = uglLesen(file + "END\r\n", false, "GC");
        ASSERT_EQ(read.fehler, "");
        std::vector<Importzeile> ugl;
        for (const UglZeile& z : read.zeilen) ugl.push_back(z.zeile);
        ASSERT_TRUE(zeilenSchreiben(v, ugl, false));
        expected.insert(expected.end(), offered.begin(), offered.end());
        EXPECT_EQ(billed(), expected) << "the UGL offer";
        ws.area(area::DOCUMENT).close();
    }
}

}  // namespace
}  // namespace veq::test
