// An article's price has one unit whatever record wrote it: new articles, updates that
// change the price unit, corrections, price files of both versions, list and net prices,
// per 1, 10, 100 and 1000, with the second price unit off and on. After each file every
// article answers the price its record stated for the unit it stated, and a line of 33
// of it bills 33 × that price ÷ the unit × the factor, rounded once (a line of one
// piece at the cent it states).
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "exchange/datanorm_fixture.h"
#include "state/areas.h"
#include "xb/number.h"

namespace veq::test {
namespace {

using xb::Value;

constexpr double kDiscount = 0.7, kFactor = 1.25, kQuantity = 33;
const std::vector<double> kUnits = {1, 10, 100, 1000};
const std::map<double, std::string> kCode = {{1, "0"}, {10, "1"}, {100, "2"}, {1000, "3"}};
double next(double unit) { return unit == 1000 ? 1 : unit * 10; }
std::string cents(double price) { return std::to_string(static_cast<long>(price * 100 + 0.5)); }
std::string name(const char* mark, double unit) { return mark + std::to_string(static_cast<int>(unit)); }

class ArticlePriceProperty : public DatanormImport, public ::testing::WithParamInterface<const char*> {
protected:
    std::map<std::string, ArticlePrice> stated;  // what the last record said of each article

    void SetUp() override {
        add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(kDiscount, 4)}});
        dbf::workspace().closeAll();
        datopen("S");
        secondPriceUnitSwitch(GetParam());
    }
    void read(const std::string& file, const std::string& bytes) {
        upToOptions(put(file, bytes));
        script.window();
        endAtSummary();
        d4tein2();
        script.verify();
    }
    static std::string header4() {
        std::string l = "V 010224EI Elektro Testdaten";
        l.resize(123, ' ');
        return l + "04EUR\r\n";
    }
    // Every article against what its record stated, stored in the form the switch gives.
    void expectStated(const std::string& after) {
        dbf::WorkArea& a = dbf::workspace().area(area::ARTIKEL);
        const bool second = std::string(GetParam()) == "J";
        for (const auto& [number, want] : stated) {
            SCOPED_TRACE(after + " " + number);
            a.setOrder(3);
            ASSERT_TRUE(a.seek(Value("EI" + xb::padr(number, 15)))) << number;
            const ArticlePrice p = articlePrice(a, kDiscount);
            EXPECT_EQ(p.per, want.per);
            EXPECT_NEAR(p.list, want.list, 1e-9);
            // A price of one piece is stored and billed as a line of one piece states it, to
            // the cent; a price of more pieces keeps the precision its list price gives it.
            EXPECT_NEAR(p.net, want.per > 1 ? want.net : xb::round(want.net, 2), 1e-9);
            EXPECT_EQ(a.fieldGet("PE").number(), second ? 1 : want.per);
            EXPECT_EQ(a.fieldGet("PE2").number(), second ? want.per : 0);
            // The line of 33, priced per the article's unit as the value mask prices it.
            const LinePrices line = linePrices(p.per, p.net / p.per, p.net / p.per * kFactor);
            const UnitPrice sale = storedPrice(line.pe2, line.bpreis2, line.bpreis);
            const double each = want.per > 1 ? want.net : xb::round(want.net, 2);
            const double billed = want.per > 1 ? kQuantity * each * kFactor / want.per
                                               : kQuantity * xb::round(each * kFactor, 2);
            EXPECT_NEAR(xb::round(kQuantity * sale.price / sale.per, 2), xb::round(billed, 2), 1e-9);
        }
    }
};

TEST_P(ArticlePriceProperty, EveryRecordKindStoresThePriceOfItsUnit) {
    // New articles: a list price 85,00 (net 59,50 by the group) and a net price 59,50.
    std::string file = header4();
    for (double u : kUnits) {
        file += "A;N;" + name("L", u) + ";00;Kabel;;1;" + kCode.at(u) + ";m;8500;RG1;WG1;\r\n";
        file += "A;N;" + name("N", u) + ";00;Kabel;;2;" + kCode.at(u) + ";m;5950;RG1;WG1;\r\n";
        stated[name("L", u)] = {u, 85, 85 * kDiscount};
        stated[name("N", u)] = {u, 0, 59.5};
    }
    read("DATANORM.001", file);
    expectStated("new");

    // An update to another price unit: 700,00 for the next unit, its net price 490,00.
    file = header4();
    for (double u : kUnits) {
        file += "A;N;" + name("L", u) + ";00;Kabel;;1;" + kCode.at(next(u)) + ";m;70000;RG1;WG1;\r\n";
        file += "A;N;" + name("N", u) + ";00;Kabel;;2;" + kCode.at(next(u)) + ";m;49000;RG1;WG1;\r\n";
        stated[name("L", u)] = {next(u), 700, 700 * kDiscount};
        stated[name("N", u)] = {next(u), 0, 490};
    }
    read("DATANORM.002", file);
    expectStated("update");

    // A correction back to the first unit at 12,34: net 8,638 by the group.
    file = header4();
    for (double u : kUnits) {
        for (const char* mark : {"L", "N"})
            file += "A;A;" + name(mark, u) + ";;Kabel;;;" + kCode.at(u) + ";;1234;RG1;;;\r\n";
        stated[name("L", u)] = {u, 12.34, xb::round(12.34 * kDiscount, 4)};
        stated[name("N", u)] = {u, 0, 12.34};
    }
    read("DATANORM.003", file);
    expectStated("correction");

    // A price file of version 4: list prices of the article's own unit, 9,99 by the group.
    file = header4();
    for (double u : kUnits) {
        file += "P;A;" + name("L", u) + ";1;999;0;RG1;;;;;;;;;;;;;;;;;;;;;;;\r\n";
        stated[name("L", u)] = {u, 9.99, xb::round(9.99 * kDiscount, 4)};
    }
    read("DATPREIS.001", file);
    expectStated("price file 4");

    // A price file of version 5 with a price unit: the next unit at 700,00, list and
    // net; and new articles of version 5.
    file = "V;050;A;20240301;EUR;Preise;(c) EI;EI;Elektro EI;;;Postfach;12345;Ort;DE\n";
    for (double u : kUnits) {
        const std::string per = std::to_string(static_cast<int>(next(u)));
        file += "P;" + name("L", u) + ";1;" + per + ";70000;RG1;;;;;;\n";
        file += "P;" + name("N", u) + ";2;" + per + ";49000;;;;;;;\n";
        file += "A;N;" + name("V", u) + ";Dose;;St;1;" + std::to_string(static_cast<int>(u)) + ";" + cents(8.5) +
                ";RG1;WG1\n";
        stated[name("L", u)] = {next(u), 700, 700 * kDiscount};
        stated[name("N", u)] = {next(u), 0, 490};
        stated[name("V", u)] = {u, 8.5, xb::round(8.5 * kDiscount, 4)};
    }
    file += "E;;Ende\n";
    read("DATPREIS.002", file);
    expectStated("price file 5");
}

INSTANTIATE_TEST_SUITE_P(Switch, ArticlePriceProperty, ::testing::Values("N", "J"));

}  // namespace
}  // namespace veq::test
