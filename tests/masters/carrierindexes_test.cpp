// Every table of the catalogue that carries a customer's or a supplier's number beside his
// master (common/numbercarriers.h), each with its index files damaged as another program
// or an old copy leaves them: the record of a deleted customer (supplier) 124 filed under
// its neighbour's key, the entry count kept. The table still carries 124: the proposal
// passes it, the number typed is refused naming the carrier, and the deletion of a
// customer 124 on file refuses where his job, receivable or link remains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "common/numbercarriers.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/registration.h"
#include "masters/ldaterf.h"
#include "masters/masterentry.h"
#include "masters/mastersactions.h"
#include "masters/pdaterf.h"
#include "os/path.h"
#include "os/stamps.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "support/carriedform.h"
#include "support/catalogue_tables.h"
#include "support/damagedindex.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq {
namespace {

// The numbers the damaged carrier holds, in record order: 124 is the sixth record, in the
// middle of the table where a shared open's look does not meet it, filed under the fifth
// one's key, so that a seek of 124 lands on 130.
constexpr const char* kCarried[] = {"110", "111", "112", "113", "114", "124", "130", "131", "132", "133", "134", "135"};

// The carriers of a customer's or a supplier's number whose table has index files.
std::vector<const NumberCarrier*> indexedPersonCarriers() {
    std::vector<const NumberCarrier*> out;
    for (const NumberCarrier& c : numberCarriers())
        if (c.kind != NumberKind::Job && !findTable(c.table, c.folder)->indexes.empty()) out.push_back(&c);
    return out;
}

// The help id of the refusal of a customer's deletion while the carrier holds him, for
// the carriers that keep a customer: his jobs, his receivables, his links.
const char* deletionRefusal(const std::string& table) {
    if (table == "VORDAT") return "H0522";
    if (table == "FORD") return "H0527";
    return table == "PERSKD" ? "H0523" : nullptr;
}

std::vector<const NumberCarrier*> keepingCarriers() {
    std::vector<const NumberCarrier*> out;
    for (const NumberCarrier* c : indexedPersonCarriers())
        if (c->kind == NumberKind::Customer && deletionRefusal(c->table)) out.push_back(c);
    return out;
}

std::string named(const ::testing::TestParamInfo<const NumberCarrier*>& info) {
    return std::string(info.param->table) + (info.param->kind == NumberKind::Supplier ? "_supplier" : "");
}

class CarrierIndexes : public ::testing::TestWithParam<const NumberCarrier*> {
protected:
    test::Installation inst;
    ui::headless::Script script;
    const NumberCarrier& carrier = *GetParam();
    const bool supplier = carrier.kind == NumberKind::Supplier;

    CarrierIndexes() {
        registerLookupActions(actionTable());
        registerMastersActions(actionTable());
        Folders& f = g<Folders>();
        f.stpfad = inst.driveFolder("STAMM");
        f.faktpfad = inst.driveFolder("FAKT");
        f.kdpfad = inst.driveFolder("KD");
        f.kdaufpfad = inst.driveFolder("KDAUF");
        f.veqpfad = inst.driveFolder("VEQ");
        f.avstammpfad = inst.driveFolder("ARCHIV\\STAMM");
        test::makeCatalogueTable(native(f.stpfad), "FIKONST1",
                                 {{{"SK1", xb::Value(14.0, 0)}, {"SK2", xb::Value(20.0, 0)},
                                   {"SZ1", xb::Value(3.0, 1)}, {"FZ", xb::Value(0.0, 0)}}});
        test::makeCatalogueTable(native(f.stpfad), "FIKONST7", {{{"V706", xb::Value(std::string("N"))}}});
        masters({"1", "123"});
        damagedCarrier();
    }
    static std::filesystem::path native(const std::string& folder) { return os::native(folder); }
    // The customers (suppliers) on file.
    void masters(const std::vector<const char*>& numbers) {
        dbf::workspace().closeAll();
        std::vector<test::Row> rows;
        for (const char* nr : numbers) {
            rows.push_back({{"PERSNR", xb::Value(std::string(nr))}, {"KURZNAME", xb::Value("NR" + std::string(nr))},
                            {"ADR1", xb::Value("NR" + std::string(nr))}});
            if (supplier) rows.back()["LI"] = xb::Value("L" + std::string(nr));
        }
        test::makeCatalogueTable(native(g<Folders>().stpfad), supplier ? "LIEFDAT" : "PERSDAT", rows);
    }
    // A table without a layout here (one the customer service program keeps): the number
    // (wide enough for an object's key and an order's places) and the fields its index
    // keys name, as text.
    static dbf::Structure keyFields(const TableDef& def, const char* field) {
        dbf::Structure s{{field, 'C', 12, 0}};
        for (const IndexDef& ix : def.indexes) {
            const std::string key = xb::upper(std::string(indexKey(ix, KeyOptions{})));
            for (std::size_t i = 0; i < key.size();) {
                std::size_t end = i;
                while (end < key.size() && (std::isalnum(static_cast<unsigned char>(key[end])) || key[end] == '_')) ++end;
                const std::string name = key.substr(i, end - i);
                const bool call = end < key.size() && key[end] == '(';
                if (!name.empty() && !call && !std::isdigit(static_cast<unsigned char>(name[0])) &&
                    std::none_of(s.begin(), s.end(), [&name](const dbf::FieldDef& f) { return f.name == name; }))
                    s.push_back({name, 'C', 10, 0});
                i = end == i ? i + 1 : end;
            }
        }
        return s;
    }
    // The carrier's records (with its layout, or keyFields), every index file of the
    // catalogue's for it with record 6 under record 5's key.
    void damagedCarrier() {
        const std::filesystem::path dir = native(folderOf(carrier.folder));
        const TableDef& def = *findTable(carrier.table, carrier.folder);
        const dbf::Structure s = def.layout.empty() ? keyFields(def, carrier.field) : *layoutStructure(def.layout, 40);
        // The field's type, ' ' where the table lacks it.
        const auto type = [&s](const char* field) {
            const auto at = std::find_if(s.begin(), s.end(), [field](const dbf::FieldDef& f) { return f.name == field; });
            return at == s.end() ? ' ' : at->type;
        };
        std::vector<test::Row> rows;
        int job = 10000;
        for (const char* nr : kCarried) {
            rows.push_back({{carrier.field, xb::Value(test::carriedForm(carrier, nr))}});
            if (type("VORGANG") != ' ')
                rows.back()["VORGANG"] = type("VORGANG") == 'N' ? xb::Value(job, 0) : xb::Value(std::to_string(job));
            if (type("RNR") == 'C') rows.back()["RNR"] = xb::Value("R" + std::to_string(job));
            ++job;
        }
        const std::vector<testsupport::IndexFile> indexes = test::catalogueIndexFiles(def);
        std::filesystem::create_directories(dir);
        testsupport::makeTableByName(test::catalogueFile(dir, carrier.table), s, rows, indexes);
        for (const testsupport::IndexFile& ix : indexes) testsupport::fileEntryUnder((dir / ix.file).string(), 6, 5);
    }
    std::string proposal() {
        std::string shown;
        script.dialog(supplier ? "H0600" : "H0500").check([&shown, this](ui::Dialog& d) {
            shown = xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer);
        }).key(ui::key::Esc);
        supplier ? ldaterf() : pdaterfneu();
        return shown;
    }
    // The lines of the refusal of 124 typed, with what it left on file.
    std::vector<std::string> typed124() {
        const char* id = supplier ? "H0600" : "H0500";
        script.dialog(id).type("persnrsuch", "124").press("OK");
        auto& refused = script.message(id);
        script.dialog(id).key(ui::key::Esc);
        supplier ? ldaterf() : pdaterfneu();
        script.verify();
        return refused.lines();
    }
    bool onFile(double number) {
        dbf::WorkArea& a = dbf::workspace().area(supplier ? area::LIEFDAT : area::PERSDAT);
        return recordOfNumber(a, supplier ? kSupplierNumber : kCustomerNumber, number);
    }
};

TEST_P(CarrierIndexes, TheProposalPassesTheNumber) {
    EXPECT_EQ(proposal(), "125") << carrier.table;
    script.verify();
}

TEST_P(CarrierIndexes, TheNumberTypedIsRefusedNamingItsCarrier) {
    const std::vector<std::string> told = typed124();
    const std::string taken = std::string(supplier ? "Lieferernummer" : "Kundennummer") + " 124 ist bereits vergeben";
    EXPECT_NE(std::find(told.begin(), told.end(), taken), told.end()) << ::testing::PrintToString(told);
    EXPECT_NE(std::find(told.begin(), told.end(), std::string("Sie gehört ") + carrier.carrier), told.end())
        << ::testing::PrintToString(told);
    EXPECT_FALSE(onFile(124));
}

using KeepingCarrierIndexes = CarrierIndexes;

TEST_P(KeepingCarrierIndexes, TheDeletionOfACustomerItHoldsIsRefusedNamingTheDamage) {
    const char* refusal = deletionRefusal(carrier.table);
    masters({"1", "123", "124"});
    script.dialog("H0520").type("persnrsuch", "124").press("OK");
    script.dialog("H0521").type("antwort2", "J").press("OK");
    auto& refused = script.message(refusal);
    script.dialog("H0525").type("antwort", "N").key(ui::key::Enter);
    callAction("persdel");
    script.verify();
    EXPECT_TRUE(onFile(124));
    ASSERT_FALSE(refused.lines().empty());
    EXPECT_NE(refused.lines().back().find("beschädigt"), std::string::npos) << ::testing::PrintToString(refused.lines());
}

// The master's own numbers above the highest its number index holds are asked as a
// carrier's are: through its index by the number's text where the engine proves that
// index to match the table. A record the index holds under its old number, its table
// written since by a program without the index, is found all the same: the proposal
// passes the number it carries now.
TEST(MasterProof, TheProposalPassesANumberWrittenPastTheMastersIndex) {
    test::Installation inst;
    ui::headless::Script script;
    os::testing::stampGranularityNanos = 0;  // exact stamps: a walk just made is noted
    g<Folders>().stpfad = inst.driveFolder("STAMM");
    const std::filesystem::path stamm = os::native(g<Folders>().stpfad);
    std::vector<test::Row> rows;
    for (int nr = 101; nr <= 111; ++nr)
        rows.push_back({{"PERSNR", xb::Value(std::to_string(nr))}, {"KURZNAME", xb::Value("NR" + std::to_string(nr))}});
    test::makeCatalogueTable(stamm, "PERSDAT", rows);
    const std::string table = test::catalogueFile(stamm, "PERSDAT").string();
    const std::vector<testsupport::IndexFile> indexes = test::catalogueIndexFiles(*findTable("PERSDAT"));
    {
        dbf::Workspace ws;
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(table, "PERSDAT", dbf::OpenMode::Exclusive));
        for (const testsupport::IndexFile& ix : indexes) a.addIndex((stamm / ix.file).string());
        a.close();  // each walked, noted as matching
    }
    // In the middle of the table, where a shared open's look does not meet it.
    testsupport::rewriteWithoutIndex(table, 6, "PERSNR", xb::Value(std::string("112")));
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ASSERT_TRUE(a.open(table, "PERSDAT", dbf::OpenMode::Shared));
    for (const testsupport::IndexFile& ix : indexes) a.addIndex((stamm / ix.file).string());
    EXPECT_EQ(nextFreeNumber(a, {}), std::optional<double>(113));
    a.close();
    os::testing::stampGranularityNanos = -1;
}

INSTANTIATE_TEST_SUITE_P(Carriers, CarrierIndexes, ::testing::ValuesIn(indexedPersonCarriers()), named);
INSTANTIATE_TEST_SUITE_P(Carriers, KeepingCarrierIndexes, ::testing::ValuesIn(keepingCarriers()), named);

}  // namespace
}  // namespace veq
