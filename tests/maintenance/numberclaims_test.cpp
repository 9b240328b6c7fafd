// Every writer of a customer, supplier or job record gives a number only through the
// table-confirmed claim (data/numberintable.h): with the index of its table damaged in
// the middle, where the shared open's look does not meet it (its entry count kept) -
// customer, supplier or job 5 of 12 filed under its neighbour's key, or its record given
// another number by a writer without the index - the entries, the job import, the
// archive's take-out and the firm's own supplier make no second record of a number and
// open no record of another number; each names the damaged index.
#include "maintenance/archive_fixture.h"

#include <cctype>
#include <functional>

#include "frame/adrfiko.h"
#include "jobs/vdaterf.h"
#include "maintenance/archiv.h"
#include "maintenance/archivaus.h"
#include "maintenance/import.h"
#include "masters/ldaterf.h"
#include "masters/pdaterf.h"
#include "os/drivemap.h"
#include "state/firm.h"
#include "support/damagedindex.h"

namespace veq::test {
namespace {

// The tables whose numbers the claim keeps unique: the fifth record's number, which lies
// in the middle of each of their orders (by number, by its digits, by name), and what a
// writer without the index makes of it.
struct Numbered {
    const char* table;
    const char* field;
    const char* fifth;
    double renumbered;
    std::string Folders::*folder = &Folders::stpfad;
};
constexpr Numbered kCustomers{"PERSDAT", "PERSNR", "5", 30};
constexpr Numbered kSuppliers{"LIEFDAT", "PERSNR", "5", 30};
constexpr Numbered kJobs{"VORDAT", "VORGANG", "10004", 10030};
// The archive's masters, each job archived once with its customer, in number order.
constexpr Numbered kArchivedCustomers{"APERSDAT", "PERSNR", "5", 30, &Folders::avstammpfad};
constexpr Numbered kArchivedJobs{"AVORDAT", "VORGANG", "10004", 10030, &Folders::avstammpfad};

struct Damage {
    const char* what;
    bool renumbers;  // the record renumbered; else its entry under the sixth record's key
};

class NumberClaims : public ArchiveTest {
public:
    using ArchiveTest::av;
    using ArchiveTest::openMasters;

    NumberClaims() {
        g<FirmSettings>().dlwdf = "E";
        fs::create_directories(stick());
        os::drives().mapDrive('E', stick().string());
        // Named in the order of their numbers; job 10000 + n of customer n + 1.
        const auto named = [](const char* what, int nr) { return what + std::string(nr < 10 ? "0" : "") + std::to_string(nr); };
        for (int nr = 1; nr <= 12; ++nr) customer(std::to_string(nr), named("KUNDE", nr));
        std::vector<Row> suppliers;
        for (int nr = 1; nr <= 12; ++nr)
            suppliers.push_back({{"PERSNR", t(std::to_string(nr))}, {"LI", t(std::string("L") + char('A' + nr))},
                                 {"KURZNAME", t(named("LIEFERER", nr))}});
        emptied("LIEFDAT");  // without the installation's own supplier
        append("LIEFDAT", g<Folders>().stpfad, suppliers);
        for (int nr = 10000; nr < 10012; ++nr) job(nr, std::to_string(nr - 9999), named("AUFTRAG", nr - 9999), nr == 10004 ? "V" : "");
    }
    fs::path stick() const { return inst.root() / "usb"; }
    static void emptied(const std::string& name) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(os::native(netpath(name, g<Folders>().stpfad) + ".DBF"), name, dbf::OpenMode::Exclusive));
        a.zap();
        a.close();
    }
    static std::string table(const Numbered& n) { return file(g<Folders>().*n.folder + n.table); }
    static std::string index(const Numbered& n) { return file(g<Folders>().*n.folder + n.table, ".NTX"); }
    // The numbers the table's records carry, deleted ones left out.
    static std::vector<double> numbers(const Numbered& n) {
        std::vector<double> out;
        for (const Text& r : rows(g<Folders>().*n.folder + n.table)) out.push_back(xb::val(r.at(n.field)).value);
        return out;
    }
    static void damage(const Numbered& num, const Damage& d) {
        if (!d.renumbers) return testsupport::fileEntryUnder(index(num), 5, 6);
        const xb::Value renumbered = std::string(num.field) == "VORGANG" ? n(num.renumbered)
                                                                           : t(xb::alltrim(xb::str(num.renumbered, 5, 0)));
        testsupport::rewriteWithoutIndex(table(num), 5, num.field, renumbered);
    }

    // Job 10004 with its customer and its job list to the drive.
    void exportJob() {
        script.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
        script.dialog("H3503").type("vordf", "10004").press("OK");
        script.message("H3504");
        IMPORT();
        dbf::workspace().closeAll();
    }
};

// The engine's own naming of a damaged index: a seek before the claim (the entry's
// lookup, the relation from the jobs to their customers) met the record of another
// number. The menu frame shows it as the damaged file it is.
constexpr const char* kEngineNamesIt = "engine";

// A path that writes numbered records: what it is given and how it is driven. `answers`
// sets up the script of its windows and answers the help id of the message that names
// the damage ("" where the path meets none, kEngineNamesIt where the engine's seek names
// it before the claim); `call` runs it.
struct Path {
    const char* what;
    const Numbered* numbered;
    std::function<void(NumberClaims&)> prepare;  // before the damage
    std::function<const char*(ui::headless::Script&, bool renumbered)> answers;
    std::function<void(NumberClaims&)> call;
};

// A number typed into a master's key entry ("H0500" the customers', "H0600" the
// suppliers'): refused by the claim, or by the lookup's seek where the index holds it
// for another number's record.
const char* keyEntry(ui::headless::Script& s, const char* helpId, bool renumbered) {
    s.dialog(helpId).type("persnrsuch", "5").press("OK");
    if (renumbered) return kEngineNamesIt;
    s.message(helpId);
    s.dialog(helpId).key(ui::key::Esc);
    return helpId;
}

// Job 10004 with both masters from the drive; the jobs' relation to their customers
// meets a customer's record of another number first.
const char* importedJob(ui::headless::Script& s, bool customerRenumbered) {
    s.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
    s.dialog("H3501").type("vordf", "10004").type("lvor", "J").type("lpers", "J").press("OK");
    if (customerRenumbered) return kEngineNamesIt;
    s.message("H3502");
    return "H3502";
}

// Every job archived once with its customer, each kept live.
void archivedOnce(NumberClaims& c) {
    c.openMasters();
    ArchivingAnswers keep;
    keep.aufdele = "N";
    std::vector<double> all;
    for (double nr = 10000; nr < 10012; ++nr) all.push_back(nr);
    EXPECT_EQ(archiveJobs(all, keep, c.av).jobs, 12);
    dbf::workspace().closeAll();
}

// Job 10004 of customer 5 archived again through the menu: the damage named, the job
// left where it is.
const char* archivedAgain(ui::headless::Script& s, bool) {
    s.dialog("H31500").type("filter", "A").press("OK");
    s.dialog("H31501").type("cnummerdf", "10004").type("cnummer1df", "10004").type("aufdele", "N").press("OK");
    s.message("H31599");
    s.message("H31599");
    s.dialog("31502").type("antwort", "N").key(ui::key::Enter);
    return "H31599";
}

const Path kPaths[] = {
    {"the customer entry", &kCustomers, {},
     [](ui::headless::Script& s, bool renumbered) { return keyEntry(s, "H0500", renumbered); },
     [](NumberClaims&) { pdaterfneu(); }},
    {"the supplier entry", &kSuppliers, {},
     [](ui::headless::Script& s, bool renumbered) { return keyEntry(s, "H0600", renumbered); },
     [](NumberClaims&) { ldaterf(); }},
    {"the job entry", &kJobs, {},
     [](ui::headless::Script& s, bool) {
         s.dialog("H0700").type("vordf", "10004").press("OK");
         s.message("H07-99");
         return "H07-99";
     },
     [](NumberClaims&) { vdaterf9(); }},
    {"the job import's job", &kJobs, [](NumberClaims& c) { c.exportJob(); },
     [](ui::headless::Script& s, bool) { return importedJob(s, false); }, [](NumberClaims&) { IMPORT(); }},
    {"the job import's customer", &kCustomers, [](NumberClaims& c) { c.exportJob(); },
     [](ui::headless::Script& s, bool renumbered) { return importedJob(s, renumbered); },
     [](NumberClaims&) { IMPORT(); }},
    {"the archive's take-out", &kJobs,
     [](NumberClaims& c) {
         c.openMasters();
         ArchivingAnswers keep;
         keep.aufdele = "N";
         EXPECT_EQ(archiveJobs({10004}, keep, c.av).jobs, 1);
         dbf::workspace().closeAll();
     },
     [](ui::headless::Script& s, bool) {
         s.message("H31539");
         return "H31539";
     },
     [](NumberClaims& c) {
         TakeOutAnswers a;
         a.santwort = "J";
         EXPECT_EQ(srueberJob(10004, a, c.av).jobs, 0);
     }},
    {"the archive's move of a job", &kArchivedJobs, archivedOnce, archivedAgain, [](NumberClaims&) { ARCHIVERF(); }},
    {"the archive's move of a customer", &kArchivedCustomers, archivedOnce, archivedAgain,
     [](NumberClaims&) { ARCHIVERF(); }},
    {"the firm's own supplier", &kSuppliers, {},
     [](ui::headless::Script& s, bool) {
         s.dialog("H0455").type("FIRMA", "Muster Bau").press("OK");
         return "";
     },
     [](NumberClaims&) { adrfiko(); }},
};

const Damage kDamages[] = {{"the fifth record under the sixth's key", false},
                           {"the fifth record renumbered without the index", true}};

class EveryWriter : public NumberClaims, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(EveryWriter, MakesNoSecondRecordOfANumberAndOpensNoOtherNumbersRecord) {
    const Path& p = kPaths[std::get<0>(GetParam())];
    const Damage& d = kDamages[std::get<1>(GetParam())];
    SCOPED_TRACE(std::string(p.what) + ", " + d.what);
    if (p.prepare) p.prepare(*this);
    ASSERT_TRUE(script.done()) << script.transcript();
    damage(*p.numbered, d);
    const std::vector<double> before = numbers(*p.numbered);
    openMasters();
    const std::string namedBy = p.answers(script, d.renumbers);
    std::string told;  // what names the damage
    bool thrown = false;
    try {
        p.call(*this);
    } catch (const dbf::Error& e) {
        told = e.what();
        thrown = true;
    }
    EXPECT_EQ(thrown, namedBy == kEngineNamesIt) << told;
    EXPECT_TRUE(script.done()) << script.transcript();
    dbf::workspace().closeAll();
    const std::vector<double> after = numbers(*p.numbered);
    std::map<double, int> carried;
    for (double nr : after) ++carried[nr];
    for (const auto& [nr, count] : carried) EXPECT_EQ(count, 1) << "number " << nr;
    if (namedBy.empty()) {
        EXPECT_EQ(after.size(), before.size() + 1) << "the firm's own supplier added";
        return;
    }
    EXPECT_EQ(after, before) << "nothing written";
    const std::string indexName = std::string(p.numbered->table) + ".NTX";
    if (namedBy == kEngineNamesIt) {
        EXPECT_NE(told.find(indexName + ": damaged index: the key of record 5 is not the one the index holds"),
                  std::string::npos) << told;
    } else {
        for (const auto& seen : script.record())
            if (seen.helpId == namedBy)
                for (const std::string& l : seen.lines) told += l + "\n";
        EXPECT_NE(told.find(d.renumbers ? "Der Index " + indexName + " führt die "
                                        : "der Index " + indexName + " findet sie nicht"),
                  std::string::npos)
            << told;
    }
}

INSTANTIATE_TEST_SUITE_P(Paths, EveryWriter,
                         ::testing::Combine(::testing::Range(0, int(std::size(kPaths))), ::testing::Range(0, 2)),
                         [](const ::testing::TestParamInfo<std::tuple<int, int>>& info) {
                             std::string name = kPaths[std::get<0>(info.param)].what;
                             name += std::get<1>(info.param) ? "_renumbered" : "_underNeighbour";
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });

}  // namespace
}  // namespace veq::test
