// A customer the reorganisation renumbers (a damaged table held his number twice): its
// advice names what still carries the old number, counted table by table over every
// table of the catalogue that carries a customer's number, and moves none of it.
#include "maintenance/reorg_fixture.h"

#include <algorithm>
#include <optional>
#include <set>
#include <tuple>

#include "dbf/table.h"
#include "common/orderlinenames.h"
#include "common/printoutnames.h"
#include "maintenance/customercarriers.h"
#include "os/path.h"
#include "state/printoptions.h"
#include "support/carriedform.h"
#include "tables/stamsatz.h"

namespace veq::test {
namespace {

xb::Value t(const std::string& s) { return xb::Value(s); }

class CustomerCarriers : public ReorgTest {
protected:
    // The carrier's table, made with its layout where the installation has none (the
    // tables the customer service program keeps have no layout here: made with the one
    // field counted, wide enough for an object's key and an order's places).
    static void made(const std::string& name, const std::string& var, const std::string& field = "PERSNR") {
        if (dbf::fileExists(tablePath(name, var))) return;
        const TableDef* def = findTable(name, var);
        dbf::Structure s = def && !def->layout.empty() ? *layoutStructure(def->layout, 40)
                                                       : dbf::Structure{{field, 'C', 12, 0}};
        dbf::Table::create(tablePath(name, var), s);
    }
    // The customer numbers of a table's records, trimmed, in record order.
    static std::vector<std::string> customerNumbers(const std::string& name, const std::string& var) {
        std::vector<std::string> out;
        auto table = dbf::Table::tryOpen(tablePath(name, var), dbf::OpenMode::ReadOnly);
        if (!table) ADD_FAILURE() << name;
        if (!table) return out;
        std::vector<char> rec(static_cast<std::size_t>(table->recordLength()));
        for (std::uint32_t r = 1; r <= table->recCount(); ++r) {
            table->readRecord(r, rec.data());
            out.push_back(xb::alltrim(table->getField(rec.data(), table->fieldIndex("PERSNR")).text()));
        }
        return out;
    }
    // `count` live records of carrier `c` (in its table, or in `name`) carrying customer
    // number `nr` (as typed: "00005", "5"), one deleted that carries it too, and one of
    // customer 6.
    static void carrying(const CustomerCarrier& c, int count, const std::string& nr, const char* name = nullptr) {
        const std::string table = name ? name : c.table;
        made(table, c.folder, c.field);
        const auto held = [&c](const std::string& n) { return Row{{c.field, t(carriedForm(c, n))}}; };
        std::vector<Row> rows(static_cast<std::size_t>(count), held(nr));
        rows.push_back(held(nr));
        rows.push_back(held("6"));
        std::vector<bool> deleted(rows.size(), false);
        deleted[static_cast<std::size_t>(count)] = true;
        append(table, c.folder, rows, deleted);
    }
};

// Every carrier of the list gets records of customer 5, each table as many as its place
// in the list (the order lines of a year's table besides): each is counted, deleted
// records and other customers' left out, numbers compared as numbers.
TEST_F(CustomerCarriers, EveryTableCarryingACustomersNumberIsCounted) {
    int place = 0;
    for (const CustomerCarrier& c : renumberedCarriers(NumberKind::Customer)) {
        ++place;
        carrying(c, place, place % 2 ? "5" : "00005");
        if (std::string_view(c.table) == "BESTELL") carrying(c, 1, "5", orderLinesOfYear(2024).c_str());
    }
    EXPECT_EQ(named(carriersOf(NumberKind::Customer, 5)),
              "1 Auftrag, 2 Forderungen, 3 Zahlungen, 4 Buchungen, 5 Kundennotizen, 6 Auftragsnotizen, 7 Barverkäufe, "
              "9 Bestellpositionen, 9 Kundendienstobjekte, 10 Kundendienstverweise, 11 Objektnotizen, "
              "12 Kundendienstaufträge, 13 Rapporte");
    EXPECT_EQ(named(carriersOf(NumberKind::Customer, 7)), "") << "nothing carries customer 7";

    // A table that can't be read is named, not taken for none.
    const std::string ford = tablePath("FORD", "faktpfad");
    std::ofstream(ford, std::ios::binary | std::ios::trunc) << "kein dBASE";
    const std::string shown = named(carriersOf(NumberKind::Customer, 5));
    EXPECT_NE(shown.find("Forderungen nicht gezählt (FORD.DBF nicht lesbar)"), std::string::npos) << shown;
    EXPECT_NE(shown.find("1 Auftrag, "), std::string::npos) << shown;
}

// The list is every table of the catalogue whose records carry a customer's number: a
// table kept for the office whose layout or index has PERSNR is a carrier, or one whose
// PERSNR names no live customer of this table.
TEST_F(CustomerCarriers, TheListHoldsEveryTableOfTheCatalogueThatCarriesACustomersNumber) {
    const std::set<std::string> notACustomersNumber = {
        "PERSDAT",                              // the customer himself
        "LIEFDAT", "LIMEMO",                    // a supplier's number
        "DATEV", "OPOS1", "OPOS2", "OPOSCONT",  // copies handed to the accounting programs
    };
    std::set<std::string> listed;
    for (const CustomerCarrier& c : renumberedCarriers(NumberKind::Customer)) {
        listed.insert(c.table);
        EXPECT_NE(findTable(c.table, c.folder), nullptr) << c.table << " in " << c.folder;
    }
    for (const TableDef& def : catalogue()) {
        if (def.kept != Kept::Masters && def.kept != Kept::Elsewhere && def.kept != Kept::Jobs) continue;
        bool carries = false;
        if (!def.layout.empty()) {
            const std::optional<dbf::Structure> fields = layoutStructure(def.layout, 40);
            for (const dbf::FieldDef& f : *fields) carries |= f.name == "PERSNR";
        }
        for (const IndexDef& ix : def.indexes) carries |= xb::lower(std::string(ix.key)).find("persnr") != std::string::npos;
        if (!carries) continue;
        const std::string name(def.name);
        const bool yearLines = name == "BESTEL#";
        EXPECT_TRUE(listed.contains(yearLines ? "BESTELL" : name) || notACustomersNumber.contains(name)) << name;
    }
}

// Through the reorganisation: customer 5 twice in a damaged PERSDAT, his number on three
// jobs, two receivables and a booking. The later record gets the next free number, the
// advice names what carries 5, and all of it stays under 5 for the user to decide.
TEST_F(CustomerCarriers, TheReorganisationsAdviceNamesWhatCarriesTheOldNumberAndMovesNothing) {
    append("PERSDAT", "stpfad", {{{"PERSNR", t("5")}, {"KURZNAME", t("MEIER")}}, {{"PERSNR", t("5")}, {"KURZNAME", t("MAIER")}}});
    std::vector<Row> jobs;
    for (double nr : {10000.0, 10001.0, 10002.0})
        jobs.push_back({{"VORGANG", xb::Value(nr, 0)}, {"PERSNR", t("5")}, {"KURZNAME", t("MEIER")}});
    append("VORDAT", "stpfad", jobs);
    append("FORD", "faktpfad", {{{"RNR", t("R-1")}, {"PERSNR", t("5")}}, {{"RNR", t("R-2")}, {"PERSNR", t("5")}}});
    append("DEBIT", "faktpfad", {{{"RNR", t("R-1")}, {"PERSNR", t("5")}, {"GEGEN", xb::Value(5.0, 0)}}});
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string shown = summary();
    EXPECT_NE(shown.find("Kundennummer 5: Satz 2 (MAIER) wie Satz 1 (MEIER), Satz 2 (MAIER) hat jetzt die Kundennummer 6: "
                         "3 Aufträge, 2 Forderungen, 1 Buchung von Kunde 5 bleiben unter 5; die Aufträge von Kunde 6 "
                         "bitte in Korrektur/Erfassung Auftragsstamm auf 6 umstellen"),
              std::string::npos)
        << shown;
    for (const auto& [table, var, count] :
         {std::tuple{"VORDAT", "stpfad", 3}, std::tuple{"FORD", "faktpfad", 2}, std::tuple{"DEBIT", "faktpfad", 1}})
        EXPECT_EQ(customerNumbers(table, var), std::vector<std::string>(count, "5")) << table << ": nothing moved";
}

// The number the run gives the later of two customers is one no customer's printout
// carries: the renumbered customer would meet another's account statement under it.
TEST_F(CustomerCarriers, TheRenumberedCustomerGetsNoNumberAPrintoutCarries) {
    append("PERSDAT", "stpfad", {{{"PERSNR", t("5")}, {"KURZNAME", t("MEIER")}}, {{"PERSNR", t("5")}, {"KURZNAME", t("MAIER")}}});
    ASSERT_FALSE(xb::alltrim(g<PrintOptions>().pdfpfad).empty());
    const fs::path pdf = os::native(xb::alltrim(g<PrintOptions>().pdfpfad));
    fs::create_directories(pdf);
    std::ofstream(pdf / (customerPrintoutName(CustomerPrintout::AccountStatement, "6") + ".PDF")) << "%PDF-1.4\n";
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(customerNumbers("PERSDAT", "stpfad"), (std::vector<std::string>{"5", "7"})) << summary();
}

// The later of two suppliers under one number gets none a deleted supplier's note carries
// (he would meet that supplier's notes under it), and the report names the number he
// moved to and what stays under the old one; the run does not say it did everything.
TEST_F(CustomerCarriers, TheRenumberedSupplierGetsNoNumberANoteCarriesAndLearnsWhatStays) {
    append("LIEFDAT", "stpfad", {{{"PERSNR", t("7")}, {"KURZNAME", t("GROSS")}}, {{"PERSNR", t("7")}, {"KURZNAME", t("KLEIN")}}});
    made("LIMEMO", "stpfad");
    append("LIMEMO", "stpfad", {{{"PERSNR", t("8")}}, {{"PERSNR", t("7")}}});
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string shown = summary();
    EXPECT_NE(shown.find("Lieferernummer 7: Satz 3 (KLEIN) wie Satz 2 (GROSS), Satz 3 (KLEIN) hat jetzt die "
                         "Lieferernummer 9; übergangen: 8 (gehört einer Lieferernotiz): 1 Lieferernotiz von Lieferer 7 bleibt "
                         "unter 7"),
              std::string::npos)
        << shown;
    std::vector<std::string> suppliers = customerNumbers("LIEFDAT", "stpfad");
    EXPECT_EQ(std::count(suppliers.begin(), suppliers.end(), "8"), 0) << ::testing::PrintToString(suppliers);
    EXPECT_EQ(std::count(suppliers.begin(), suppliers.end(), "9"), 1) << ::testing::PrintToString(suppliers);
    for (const auto& seen : script.record()) EXPECT_NE(seen.helpId, "H3002") << "reported as all done";
}

// Two suppliers under one number, each with his note: the run renumbers the later one and
// says his note stays under the old number; both notes are still there afterwards.
TEST_F(CustomerCarriers, TheNotesOfTwoSuppliersUnderOneNumberBothStay) {
    append("LIEFDAT", "stpfad", {{{"PERSNR", t("7")}, {"KURZNAME", t("GROSS")}}, {{"PERSNR", t("7")}, {"KURZNAME", t("KLEIN")}}});
    made("LIMEMO", "stpfad");
    append("LIMEMO", "stpfad", {{{"PERSNR", t("7")}}, {{"PERSNR", t("7")}}});
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::vector<std::string> notes = customerNumbers("LIMEMO", "stpfad");
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "7"), 2) << "a supplier's note was deleted: " << summary();
}

}  // namespace
}  // namespace veq::test
