// The price records of both versions read into a new installation: the prices of stored
// articles by their discount (group, percentage, multiplier, surcharge), a net price as
// a special price on request, and the articles dated later than the data kept.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "exchange/datanorm_fixture.h"
#include "state/areas.h"

namespace veq::test {
namespace {

using xb::Value;

class PriceRecords : public DatanormImport {
protected:
    static void article(const std::string& number, const std::map<std::string, Value>& more) {
        std::map<std::string, Value> fields = {{"ARTSCH", Value(number)}, {"LIEFERER", Value("EI")}};
        fields.insert(more.begin(), more.end());
        add(area::ARTIKEL, fields);
    }
    static void expectFields(const std::string& number, const std::map<std::string, std::string>& want) {
        const auto r = row("ARTIKEL", "ARTSCH", number);
        for (const auto& [field, value] : want) EXPECT_EQ(r.at(field), value) << number << " " << field;
    }
};

TEST_F(PriceRecords, Version4ThreePricesARecord) {
    const xb::Date later = xb::Date::fromYmd(2024, 2, 2);
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}});
    article("P1", {{"PE", Value(100.0, 0)}});
    article("P2", {});
    article("P3", {{"LPREIS", Value(5.0, 2)}, {"DATUM", Value(later)}});
    article("P4", {{"PE", Value(1.0, 0)}});
    article("P5", {{"PE", Value(1.0, 0)}, {"NPREIS", Value(1.0, 2)}});
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("DATPREIS.001");
    // A percentage of 30.00 over a price for 100: 123.45 × 0.7 / 100.
    expectFields("P1", {{"LPREIS", "123.45"}, {"NPREIS", "86.42"}, {"PE", "100"}, {"PKZ", "1"}, {"RG", "EI"},
                        {"DATUM", "20240201"}});
    // A multiplier of 0.650; a price unit of 0 counts as 1.
    expectFields("P2", {{"LPREIS", "10.00"}, {"NPREIS", "6.50"}, {"PE", "1"}});
    expectFields("P3", {{"LPREIS", "5.00"}, {"DATUM", "20240202"}});
    // The discount group: its factor, and the article takes it.
    expectFields("P4", {{"LPREIS", "20.00"}, {"NPREIS", "16.00"}, {"RG", "EIRG1"}, {"KG", "EIRG1"}});
    // The third entry behind an empty second one: a net price.
    expectFields("P5", {{"NPREIS", "4.50"}, {"PKZ", "2"}, {"LPREIS", "0.00"}});
    EXPECT_EQ(shownBeside(summary, "Neue Preise"), "4");
}

TEST_F(PriceRecords, Version5PriceKindsAndSpecialPrices) {
    const xb::Date before = xb::Date::fromYmd(2024, 1, 15), later = xb::Date::fromYmd(2024, 3, 2);
    add(area::RG, {{"RG", Value("EIRG1")}, {"RGSATZ", Value(0.8, 4)}});
    article("Q1", {});
    article("Q2", {});
    article("Q3", {{"NPREIS", Value(7.0, 2)}, {"DATUM", Value(before)}});
    article("Q4", {{"RG", Value("EIX")}, {"KG", Value("EIY")}, {"NPREIS", Value(3.0, 2)}});
    article("Q5", {{"RG", Value("EIX")}, {"KG", Value("EIY")}, {"LPREIS", Value(2.0, 2)}, {"DATUM", Value(later)}});
    dbf::workspace().closeAll();
    datopen("S");
    const std::string summary = import("DATPREIS.002", {{"spreisfrage", "J"}});
    // 35.5 percent as written: 123.45 × 0.645 / 100.
    expectFields("Q1", {{"PE", "100"}, {"LPREIS", "123.45"}, {"NPREIS", "79.63"}});
    // A surcharge of 10 percent, also beside a discount group.
    expectFields("Q2", {{"LPREIS", "10.00"}, {"NPREIS", "11.00"}, {"RG", "EIRG1"}, {"KG", "EIRG1"}});
    // A net price as a special price, dated as the article was.
    expectFields("Q3", {{"SPREIS", "5.00"}, {"SPREISDAT", "20240115"}, {"NPREIS", "7.00"}, {"DATUM", "20240301"}});
    // Another price mark changes no price; the calculation group follows the discount group.
    expectFields("Q4", {{"PKZ", "3"}, {"NPREIS", "3.00"}, {"KG", "EIX"}, {"DATUM", "20240301"}});
    // Dated later: nothing changes, the calculation group neither.
    expectFields("Q5", {{"LPREIS", "2.00"}, {"KG", "EIY"}, {"DATUM", "20240302"}});
    EXPECT_EQ(shownBeside(summary, "Neue Preise"), "2");
    EXPECT_EQ(shownBeside(summary, "Neue Sonderpreise"), "1");
}

}  // namespace
}  // namespace veq::test
