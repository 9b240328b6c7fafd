// The property of the numbered masters: random days of an office over thirty seeds of
// its own generator. Customers made at the proposal and under a number typed, customers
// deleted, records of every kind that carries a customer's number written for customers
// on file and gone, the index of a random carrier damaged at a random step (one entry
// under its neighbour's key, the count kept), and a writer without the index that gives
// a second customer and a second supplier a number, mended by the reorganisation. After
// each step no number names two live customers or suppliers, and neither entry proposes
// a number its master or a carrier holds; a number typed is refused exactly where one
// does, and a deletion exactly where a job, a receivable or a link keeps the customer.
#include "maintenance/reorg_fixture.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <random>
#include <set>

#include "common/numbercarriers.h"
#include "common/printoutnames.h"
#include "dbf/error.h"
#include "dbf/table.h"
#include "support/carriedform.h"
#include "support/catalogue_tables.h"
#include "support/damagedindex.h"

namespace veq::test::numberedmasters {
namespace {

constexpr int kSteps = 10;
constexpr int kLastTyped = 40;  // the numbers typed and carried lie up to here

xb::Value t(const std::string& s) { return xb::Value(s); }
std::string digits(double n) { return xb::alltrim(xb::str(n, 5, 0)); }

// A master and how its entry and its numbers are reached.
struct Master {
    NumberKind kind;
    const char* table;
    const char* entry;     // the menu's action
    const char* keyEntry;  // the help id of its number entry
    const char* noun;      // "Kundennummer"
};
constexpr Master kCustomers{NumberKind::Customer, "PERSDAT", "pdaterfneu", "H0500", "Kundennummer"};
constexpr Master kSuppliers{NumberKind::Supplier, "LIEFDAT", "ldaterf", "H0600", "Lieferernummer"};

class NumberedMasters : public ReorgTest, public ::testing::WithParamInterface<std::uint32_t> {
protected:
    std::mt19937 rng{GetParam()};
    std::optional<std::string> damaged;  // the carrier whose index was damaged
    int jobs = 20000;                    // the next job number a carrier record gets
    std::string doing;                   // the step, as a failure names it

    NumberedMasters() {
        Folders& f = g<Folders>();
        f.avstammpfad = f.archpfad + "STAMM\\";
        // The customer orders of the objects (the customer service program's table, no
        // layout here: its key alone) and the folder of each order's own table.
        f.kdaufpfad = f.stpfad + "KDAUF\\";
        const std::filesystem::path orders = os::native(f.kdaufpfad);
        std::filesystem::create_directories(orders);
        testsupport::makeTableByName(test::catalogueFile(orders, "KDAUFDAT"), {{"OBAUF", 'C', 12, 0}}, {},
                                     test::catalogueIndexFiles(*findTable("KDAUFDAT", "kdaufpfad")));
        for (int nr = 1; nr <= 6; ++nr)
            append("PERSDAT", "stpfad", {{{"PERSNR", t(std::to_string(nr))}, {"KURZNAME", t("KUNDE" + std::to_string(nr))}}});
    }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // ---- what the tables hold, read as they lie ----

    // The number `field` holds in each record of a table, with its record number, deleted
    // records too (`live` false) or live ones only.
    struct Numbered {
        double number;
        std::uint32_t recno;
    };
    static std::vector<Numbered> numbersIn(const std::string& table, const std::string& var, const char* field,
                                           bool live = true) {
        std::vector<Numbered> out;
        auto t = dbf::Table::tryOpen(tablePath(table, var), dbf::OpenMode::ReadOnly);
        if (!t) ADD_FAILURE() << table << " can't be read";
        if (!t || t->fieldIndex(field) < 0) return out;
        std::vector<char> buf(t->recordLength());
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            t->readRecord(r, buf.data());
            if (live && dbf::Table::isDeleted(buf.data())) continue;
            const xb::Value v = t->getField(buf.data(), t->fieldIndex(field));
            out.push_back({v.isText() ? xb::val(v.text()).value : v.number(), r});
        }
        return out;
    }
    static std::vector<double> numbersOf(const Master& m, bool live) {
        std::vector<double> out;
        for (const Numbered& n : numbersIn(m.table, "stpfad", "PERSNR", live)) out.push_back(n.number);
        return out;
    }
    // The carriers of the master's numbers that are there.
    static std::vector<const NumberCarrier*> carriersOf(const Master& m) {
        std::vector<const NumberCarrier*> out;
        for (const NumberCarrier& c : numberCarriers())
            if (c.kind == m.kind && dbf::fileExists(tablePath(c.table, c.folder))) out.push_back(&c);
        return out;
    }
    // The live records of a carrier that carry `number`.
    static long carrying(const NumberCarrier& c, double number) {
        long n = 0;
        for (const Numbered& r : numbersIn(c.table, c.folder, c.field)) n += test::carriedNumber(c, r.number) == number;
        return n;
    }
    // Every number the master (its deleted records too, `withDeleted`) or a carrier holds:
    // none may be proposed, typed or given.
    static std::set<double> taken(const Master& m, bool withDeleted = true) {
        std::set<double> out;
        for (double n : numbersOf(m, !withDeleted)) out.insert(n);
        for (const NumberCarrier* c : carriersOf(m))
            for (const Numbered& r : numbersIn(c->table, c->folder, c->field))
                if (const double n = test::carriedNumber(*c, r.number); n != 0) out.insert(n);
        if (m.kind == NumberKind::Customer)
            for (const auto& e : std::filesystem::directory_iterator(os::native(g<Folders>().kdaufpfad)))
                if (const std::size_t n = customerOfOrderTable(e.path().filename().string()); n != 0) out.insert(n);
        return out;
    }

    // ---- the entries, driven through their windows ----

    // The number the master's entry proposes, left with Abbruch.
    static double proposal(const Master& m) {
        ui::headless::Script s;
        std::string shown;
        s.dialog(m.keyEntry).check([&shown](ui::Dialog& d) { shown = ui::headless::findItem(d, "persnrsuch")->buffer; })
            .key(ui::key::Esc);
        try {
            callAction(m.entry);
        } catch (const dbf::Error& e) {
            // The engine met the damaged index and named it: nothing was proposed.
            dbf::workspace().closeAll();
            EXPECT_NE(std::string(e.what()).find("damaged index"), std::string::npos) << e.what();
            return 0;
        }
        dbf::workspace().closeAll();
        EXPECT_TRUE(s.done()) << s.transcript();
        return xb::val(shown).value;
    }
    // A new customer under `typed`, or under the proposal where it is empty.
    void newCustomer(const std::string& typed) {
        doing = "new customer " + (typed.empty() ? std::string("at the proposal") : typed);
        const std::set<double> before = taken(kCustomers);
        ui::headless::Script s;
        double number = 0;
        auto& entry = s.dialog("H0500").check([&number, &typed](ui::Dialog& d) {
            number = typed.empty() ? xb::val(ui::headless::findItem(d, "persnrsuch")->buffer).value : xb::val(typed).value;
        });
        if (!typed.empty()) entry.type("persnrsuch", typed);
        entry.press("OK");
        const bool refused = !typed.empty() && before.contains(xb::val(typed).value);
        if (refused) {
            s.message("H0500");
            s.dialog("H0500").key(ui::key::Esc);
        } else {
            s.dialog("H0501").press("OK");
            s.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        }
        callAction("pdaterfneu");
        dbf::workspace().closeAll();
        EXPECT_TRUE(s.done()) << "customer " << (typed.empty() ? "proposed" : typed) << "\n" << s.transcript();
        EXPECT_FALSE(before.contains(number) && !refused) << "customer " << number << " made while carried";
    }
    // The deletion of live customer `number`: refused for each of his jobs, receivables
    // and links, else done.
    void deleteCustomer(double number) {
        doing = "deletion of customer " + digits(number);
        std::vector<const char*> refusals;
        const auto carried = [this, number](const std::string& table) {
            long n = 0;
            for (const NumberCarrier* c : carriersOf(kCustomers))
                if (c->table == table) n += carrying(*c, number);
            return n > 0;
        };
        // His jobs, his receivables, a job the archive keeps without a copy of him, his links.
        if (carried("VORDAT")) refusals.push_back("H0522");
        if (carried("FORD")) refusals.push_back("H0527");
        if (carried("AVORDAT") && !carried("APERSDAT")) refusals.push_back("H0522");
        if (carried("PERSKD")) refusals.push_back("H0523");
        ui::headless::Script s;
        s.dialog("H0520").type("persnrsuch", digits(number)).press("OK");
        s.dialog("H0521").type("antwort2", "J").press("OK");
        for (const char* id : refusals) s.message(id);
        s.dialog("H0525").type("antwort", "N").key(ui::key::Enter);
        callAction("persdel");
        dbf::workspace().closeAll();
        EXPECT_TRUE(s.done()) << "deletion of " << number << "\n" << s.transcript();
        const std::vector<double> live = numbersOf(kCustomers, true);
        EXPECT_EQ(std::count(live.begin(), live.end(), number), refusals.empty() ? 0 : 1) << "customer " << number;
    }

    // ---- the steps ----

    // A record of carrier `c` carrying `number`, written as the program's own writers do.
    void writeCarrying(const NumberCarrier& c, double number) {
        Row row{{c.field, t(test::carriedForm(c, digits(number)))}};
        dbf::WorkArea& a = openForWrite(c.table, c.folder);
        ASSERT_TRUE(a.used()) << c.table;
        if (a.hasField("VORGANG"))
            row["VORGANG"] = a.fieldGet("VORGANG").isText() ? t(std::to_string(jobs)) : xb::Value(jobs, 0);
        if (a.hasField("KURZNAME")) row["KURZNAME"] = t("TRAEGER");
        ++jobs;
        a.close();
        append(c.table, c.folder, {row});
    }
    // A customer order's own table (or its index alone) of the customer `number`'s
    // object 001, as the customer service program leaves it in the orders' folder; half
    // the time of the number just above every customer on file instead (a customer's
    // reorganised away), the one a proposal would come to next.
    void orderTableOf(double number) {
        if (pick(2) == 0) {
            const std::vector<double> all = numbersOf(kCustomers, false);
            number = (all.empty() ? 0 : *std::max_element(all.begin(), all.end())) + 1;
        }
        doing = "an order table of " + digits(number);
        const std::string name = digits(number) + "001-00" + std::to_string(1 + pick(9)) + (pick(2) ? ".dbf" : ".NTX");
        std::ofstream(std::filesystem::path(os::native(g<Folders>().kdaufpfad)) / name) << "order";
    }
    // A record carrying a customer's or a supplier's number, of a random carrier, or a
    // customer order's own table, for a number on file, gone or never given.
    void carrierRecord() {
        const Master& m = pick(4) == 0 ? kSuppliers : kCustomers;
        std::vector<const NumberCarrier*> carriers = carriersOf(m);
        std::erase_if(carriers, [this](const NumberCarrier* c) { return damaged == c->table; });
        const double number = 1 + pick(kLastTyped);
        if (m.kind == NumberKind::Customer && pick(4) == 0)
            return orderTableOf(number);
        if (carriers.empty()) return;
        const NumberCarrier& c = *carriers[static_cast<std::size_t>(pick(static_cast<int>(carriers.size())))];
        doing = std::string("a record of ") + c.table + " for " + digits(number);
        writeCarrying(c, number);
    }
    // The index files of carrier `c` whose key holds the number.
    static std::vector<std::string> numberIndexes(const NumberCarrier& c) {
        std::vector<std::string> out;
        const TableDef* def = findTable(c.table, c.folder);
        if (!def) return out;
        for (const IndexDef& ix : def->indexes) {
            if (xb::lower(std::string(indexKey(ix, KeyOptions{}))).find(xb::lower(c.field)) == std::string::npos) continue;
            const std::string file = os::native(netpath(indexFileName(ix, ""), folderOf(c.folder)) + ".ntx");
            if (dbf::fileExists(file)) out.push_back(file);
        }
        return out;
    }
    // A random carrier that alone holds the number above every one given (a deleted
    // customer's or supplier's), its index files damaged: that record filed under the key
    // of its neighbour below, the count kept.
    void damageACarrier() {
        doing = "an index damaged";
        std::vector<const NumberCarrier*> carriers = carriersOf(kCustomers);
        for (const NumberCarrier* c : carriersOf(kSuppliers)) carriers.push_back(c);
        std::erase_if(carriers, [](const NumberCarrier* c) { return numberIndexes(*c).empty(); });
        if (carriers.empty()) return;
        const NumberCarrier& c = *carriers[static_cast<std::size_t>(pick(static_cast<int>(carriers.size())))];
        const Master& m = c.kind == NumberKind::Supplier ? kSuppliers : kCustomers;
        const std::set<double> held = taken(m);
        const double alone = (held.empty() ? 0 : *held.rbegin()) + 1;
        // In the middle of the table, where a shared open's look does not meet it: records
        // below it and above it around.
        for (int n = 0; n < 6; ++n) writeCarrying(c, 1);
        writeCarrying(c, alone);
        for (int n = 1; n <= 6; ++n) writeCarrying(c, alone + n);
        std::optional<Numbered> own, below;
        for (Numbered r : numbersIn(c.table, c.folder, c.field)) {
            r.number = test::carriedNumber(c, r.number);
            if (r.number == alone) own = r;
            else if (r.number < alone && (!below || r.number >= below->number)) below = r;
        }
        ASSERT_TRUE(own && below && below->recno < own->recno) << c.table;
        for (const std::string& file : numberIndexes(c)) testsupport::fileEntryUnder(file, own->recno, below->recno);
        damaged = c.table;
        doing = std::string("the index of ") + c.table + " damaged at " + digits(alone);
    }
    // A second customer and a second supplier under a number on file, written without the
    // claim (an older program, a copy), then the reorganisation: each gets a number
    // nothing carries, named with what stays under the old one.
    void repeatedNumbersReorganised() {
        doing = "the reorganisation";
        std::map<const Master*, std::set<double>> before;
        for (const Master* m : {&kCustomers, &kSuppliers}) {
            const std::vector<double> live = numbersOf(*m, true);
            if (live.empty()) continue;
            const double number = live[static_cast<std::size_t>(pick(static_cast<int>(live.size())))];
            append(m->table, "stpfad", {{{"PERSNR", t(digits(number))}, {"KURZNAME", t("DOPPELT")}}});
            // The run packs the master first: a deleted record's number is then free unless
            // something else carries it.
            before[m] = taken(*m, false);
        }
        ui::headless::Script s;
        s.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
        s.window();
        s.dialog("H3005").press("OK");
        run();
        dbf::workspace().closeAll();
        ASSERT_TRUE(s.done()) << s.transcript();
        std::string shown;
        for (const auto& seen : s.record())
            if (seen.kind == ui::headless::SeenKind::Dialog && seen.dump.find("bericht") != std::string::npos)
                shown = seen.finalDump;
        for (const auto& [m, held] : before) {
            for (const auto& r : records(m->table, "stpfad")) {
                if (r.at("KURZNAME") != "DOPPELT" || !r.at("*").empty()) continue;
                const double now = xb::val(r.at("PERSNR")).value;
                EXPECT_FALSE(held.contains(now)) << m->noun << " " << now << " given while held";
                EXPECT_NE(shown.find(std::string("hat jetzt die ") + m->noun + " " + digits(now)), std::string::npos)
                    << shown;
            }
            // Named DOPPELT no more in the next run: a renumbered one keeps his name otherwise.
            dbf::WorkArea& a = openForWrite(m->table, "stpfad");
            ASSERT_TRUE(a.used());
            for (a.goTop(); !a.eof(); a.skip(1))
                if (xb::alltrim(a.fieldGet("KURZNAME").text()) == "DOPPELT") a.fieldPut("KURZNAME", t("UMNUMMERIERT"));
            a.close();
        }
        damaged.reset();  // the run built every index anew
    }

    void randomStep(int step, int damageAt, int reorganiseAt) {
        if (step == damageAt) return damageACarrier();
        if (step == reorganiseAt) return repeatedNumbersReorganised();
        switch (pick(4)) {
            case 0: return newCustomer({});
            case 1: {
                const std::vector<double> live = numbersOf(kCustomers, true);
                std::string typed;
                for (int tries = 0; tries < 10 && typed.empty(); ++tries) {
                    const double n = 1 + pick(kLastTyped);
                    if (std::find(live.begin(), live.end(), n) == live.end()) typed = digits(n);
                }
                if (!typed.empty()) newCustomer(typed);
                return;
            }
            case 2: {
                const std::vector<double> live = numbersOf(kCustomers, true);
                if (!live.empty()) deleteCustomer(live[static_cast<std::size_t>(pick(static_cast<int>(live.size())))]);
                return;
            }
            default: return carrierRecord();
        }
    }

    // After each step: no number names two live records of a master, and no entry
    // proposes a number the master or a carrier holds.
    void expectNumbersHold(int step) {
        for (const Master* m : {&kCustomers, &kSuppliers}) {
            std::vector<double> live = numbersOf(*m, true);
            std::sort(live.begin(), live.end());
            EXPECT_EQ(std::adjacent_find(live.begin(), live.end()), live.end())
                << m->noun << " twice after step " << step << ": " << ::testing::PrintToString(live);
            const std::set<double> held = taken(*m);
            const double proposed = proposal(*m);
            EXPECT_FALSE(held.contains(proposed)) << m->noun << " " << proposed << " proposed while held, step " << step
                                                  << (damaged ? ", " + *damaged + " damaged" : "");
        }
    }
};

TEST_P(NumberedMasters, NoNumberNamesTwoRecordsOrIsProposedWhileACarrierHoldsIt) {
    const int damageAt = pick(kSteps), reorganiseAt = (damageAt + 1 + pick(kSteps - 1)) % kSteps;
    for (int step = 0; step < kSteps && !HasFailure(); ++step) {
        SCOPED_TRACE("seed " + std::to_string(GetParam()) + ", step " + std::to_string(step));
        try {
            randomStep(step, damageAt, reorganiseAt);
        } catch (const dbf::Error& e) {
            // The engine met the damaged index itself and ended the action naming it, as the
            // menu frame shows it; nothing of the action was written.
            dbf::workspace().closeAll();
            EXPECT_TRUE(damaged && std::string(e.what()).find("damaged index") != std::string::npos)
                << doing << ": " << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << doing << ": " << e.what();
        }
        expectNumbersHold(step);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, NumberedMasters, ::testing::Range(1u, 31u));

}  // namespace
}  // namespace veq::test::numberedmasters
