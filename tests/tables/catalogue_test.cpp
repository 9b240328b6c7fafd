#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/ntx.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "support/catalogue_tables.h"
#include "support/tempdir.h"
#include "state/areas.h"
#include "state/folders.h"
#include "support/fieldpass.h"
#include "tables/catalogue.h"
#include "tables/ledgerlayouts.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq {
namespace {

std::vector<std::string> files(const TableDef& t, std::string_view name, bool match = true) {
    return openIndexFiles(t, name, match);
}

TEST(Catalogue, EntriesAreConsistent) {
    std::set<std::pair<std::string_view, std::string_view>> seen;
    for (const auto& t : catalogue()) {
        SCOPED_TRACE(std::string(t.name));
        EXPECT_TRUE(seen.insert({t.name, t.folder}).second) << "listed twice";
        if (!t.layout.empty()) { EXPECT_NE(findLayout(t.layout), nullptr); }
        std::set<std::string_view> indexFiles;
        for (const auto& ix : t.indexes) {
            EXPECT_TRUE(indexFiles.insert(ix.file).second) << ix.file;
            EXPECT_FALSE(ix.key.empty()) << ix.file;
            if (ix.rule != KeyRule::Fixed) { EXPECT_FALSE(ix.altKey.empty()) << ix.file; }
        }
        for (const auto& r : t.relations) EXPECT_NE(findTable(r.child), nullptr) << r.child;
    }
}

TEST(Catalogue, FindsTablesByNameAndNumberedNames) {
    ASSERT_NE(findTable("persdat"), nullptr);
    EXPECT_EQ(findTable("persdat")->area, area::PERSDAT);
    EXPECT_EQ(findTable("A1234")->folder, "angpfad");
    EXPECT_EQ(findTable("v7")->folder, "vorpfad");
    EXPECT_EQ(findTable("M1234")->layout, "MSATZAUF");
    EXPECT_EQ(findTable("bestel24")->layout, "veq28");
    EXPECT_EQ(findTable("APERSDAT")->area, area::APERSDAT);
    EXPECT_EQ(findTable("ANOTHER"), nullptr);
    EXPECT_EQ(findTable("A"), nullptr);
    // BESTELL is the order register in the master folder and the order lines elsewhere.
    EXPECT_EQ(findTable("BESTELL", "stpfad")->area, area::BESTELL);
    EXPECT_EQ(findTable("BESTELL", "veqpfad")->layout, "veq28");
    EXPECT_EQ(findTable("BESTELL", "nowhere"), nullptr);
}

TEST(Catalogue, IndexFilesInOpeningOrder) {
    const auto& pers = *findTable("PERSDAT");
    EXPECT_EQ(files(pers, "PERSDAT"),
              (std::vector<std::string>{"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT",
                                        "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"}));
    EXPECT_EQ(pers.indexes.size(), 10u);  // PERSADR1 is rebuilt, never opened
    const auto& vordat = *findTable("VORDAT");
    EXPECT_EQ(files(vordat, "VORDAT"),
              (std::vector<std::string>{"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"}));
    EXPECT_TRUE(vordat.indexes[3].descending);
    const auto& dim = *findTable("DIMTEXT");
    EXPECT_EQ(files(dim, "DIMTEXT"),
              (std::vector<std::string>{"DIMTEXT", "DIMTEXT2", "DIMTEXT1", "DIMTEXT3"}));
    const auto& artb = *findTable("ARTIKELB");
    EXPECT_EQ(files(artb, "ARTIKELB", true),
              (std::vector<std::string>{"ARTIKELB", "ARTMATCH", "SHKMATCH", "ARTIKB"}));
    EXPECT_EQ(files(artb, "ARTIKELB", false), (std::vector<std::string>{"ARTIKELB", "ARTIKB"}));
    EXPECT_EQ(files(*findTable("A1234"), "A1234"), (std::vector<std::string>{"A1234"}));
    EXPECT_EQ(files(*findTable("BESTEL24"), "BESTEL24"),
              (std::vector<std::string>{"BESTEL24", "BESTEM24", "BESTEN24"}));
    EXPECT_TRUE(files(*findTable("FIKONST1"), "FIKONST1").empty());
}

TEST(Catalogue, KeysFollowTheInstallation) {
    const auto& vordat = *findTable("VORDAT");
    KeyOptions byDate;
    byDate.byUpdate = false;
    EXPECT_EQ(indexKey(vordat.indexes[1], byDate),
              "upper(kurzname)+ str(2099-year(datum))+str(12-month(datum))+str(31-day(datum))");
    EXPECT_EQ(indexKey(vordat.indexes[1], KeyOptions{}),
              "upper(kurzname)+ str(2099-year(update))+str(12-month(update))+str(31-day(update))");
    EXPECT_EQ(indexKey(vordat.indexes[4], KeyOptions{}), "persnr+strzero(99999-vorgang,5)");

    const auto& pers = *findTable("PERSDAT");
    KeyOptions noName;
    noName.hasName = false;
    EXPECT_EQ(indexKey(pers.indexes[7], KeyOptions{}), "upper(name+vorname)");
    EXPECT_EQ(indexKey(pers.indexes[7], noName), "upper(adr1)");
    EXPECT_EQ(indexKey(pers.indexes[8], noName), "upper(adr1)");

    const auto& m = *findTable("M1");
    KeyOptions numbered;
    numbered.massneu = true;
    EXPECT_EQ(indexKey(m.indexes[0], KeyOptions{}), "APOS+NR");
    EXPECT_EQ(indexKey(m.indexes[0], numbered), "APOS+LFDNR+NR");

    KeyOptions noLieferer;
    noLieferer.hasLieferer = false;
    EXPECT_EQ(indexKey(findTable("DIMTEXT")->indexes[3], noLieferer), "artsch");
    // A key on a field the table lacks would not compile over it.
    EXPECT_EQ(indexKey(findTable("ARTIKELB")->indexes[3], noLieferer), "upper(artsch)");
    EXPECT_EQ(indexKey(findTable("ARTIKELB")->indexes[0], noLieferer), "upper(artsch)");
}

TEST(Catalogue, MasterSetRelations) {
    const auto& vordat = *findTable("VORDAT");
    ASSERT_EQ(vordat.relations.size(), 1u);
    EXPECT_EQ(vordat.relations[0].key, "PERSNR");
    EXPECT_EQ(vordat.relations[0].child, "PERSDAT");
    const auto& art = *findTable("ARTIKEL");
    ASSERT_EQ(art.relations.size(), 3u);
    EXPECT_TRUE(art.relations[2].matchOnly);
    EXPECT_EQ(art.relations[2].child, "ARTIKELB");
}

// The catalogue is the one source of where a table lies and what it holds: every table's
// folder variable resolves through the name table of the variables, every layout named
// builds, and every table an installation creates has its layout, at the article text
// width the installation uses.
TEST(Catalogue, EveryFolderResolvesAndEveryLayoutBuilds) {
    resetGlobals();
    g<Folders>().stpfad = "\\STAMM\\";
    EXPECT_EQ(folderOf("stpfad"), "\\STAMM\\");
    EXPECT_EQ(folderOf(" STPFAD "), "\\STAMM\\");
    for (const auto& t : catalogue()) {
        SCOPED_TRACE(std::string(t.name));
        if (t.folder.empty()) { EXPECT_EQ(folderOf(t.folder), ""); }
        else { EXPECT_NO_THROW(folderOf(t.folder)) << t.folder; }
        if (t.layout.empty()) continue;
        for (int artlaenge : {40, 60}) {
            const auto s = layoutStructure(t.layout, artlaenge);
            ASSERT_TRUE(s.has_value()) << t.layout;
            EXPECT_FALSE(s->empty()) << t.layout;
        }
    }
    for (const char* name : {"ARTIKEL", "ARTIKELB", "WG", "RG", "KG", "GRUPPART", "LANGTEXT", "DIMTEXT", "FLOSKEL",
                             "FORD", "DEBIT"})
        EXPECT_FALSE(findTable(name)->layout.empty()) << name;
    // The article text lines follow the installation's width.
    const auto wide = layoutStructure(findTable("ARTIKEL")->layout, 60);
    EXPECT_EQ(std::find_if(wide->begin(), wide->end(), [](const auto& f) { return f.name == "ARTTEXT1"; })->len, 60);
    // A name that is no folder variable is an error, not an empty folder.
    for (const char* wrong : {"nopfad", "masktext1", "stpfad2", "wnr1"}) EXPECT_THROW(folderOf(wrong), std::invalid_argument) << wrong;
}


// Every order of a numbered master whose key is the number (its value or its text) is a
// number order: a soft seek in it lands on the next number's record where the number is
// not on file, whichever of the master's orders is controlling. Each such index of the
// catalogue is guarded, and a soft seek by a customer's number through his table's text
// order of the number is refused as one through its first order is.
TEST(Catalogue, EveryOrderByTheNumberOfANumberedMasterIsGuarded) {
    for (const auto& t : catalogue()) {
        if (!t.numbered) continue;
        for (const auto& ix : t.indexes) {
            const std::string key = xb::lower(std::string(ix.key));
            if (key != "persnr" && key != "val(persnr)" && key != "vorgang") continue;
            EXPECT_TRUE(isNumberOrder(std::string(t.name) + ".DBF", ix.key)) << t.name << " " << ix.file << " (" << ix.key << ")";
        }
    }
    testsupport::TempDir dir;
    test::makeCatalogueTable(dir.path(), "PERSDAT",
                             {{{"PERSNR", xb::Value(std::string("10"))}, {"KURZNAME", xb::Value(std::string("ZEHN"))}},
                              {{"PERSNR", xb::Value(std::string("30"))}, {"KURZNAME", xb::Value(std::string("DREISSIG"))}}});
    dbf::Workspace ws;
    dbf::WorkArea& kd = ws.select(1);
    ASSERT_TRUE(kd.open(test::catalogueFile(dir.path(), "PERSDAT").string(), "PERSDAT", dbf::OpenMode::Shared));
    for (const auto& ix : findTable("PERSDAT")->indexes) kd.addIndex((dir.path() / (xb::lower(std::string(ix.file)) + ".ntx")).string());
    for (const int order : {1, 3}) {
        SCOPED_TRACE(order);
        kd.setOrder(order);
        kd.goTo(1);
        const xb::Value twenty = order == 1 ? xb::Value(20.0, 0) : xb::Value(std::string("20   "));
        EXPECT_THROW(kd.seek(twenty, true), dbf::Error);
        EXPECT_EQ(kd.recno(), 1) << "customer 20 is not on file; the seek landed on " << xb::rtrim(kd.fieldGet("KURZNAME").text());
    }
}

// The catalogue decides by the table and the field the key orders by, not by the index
// file's name: an index of a numbered master keyed by its number alone, in any spelling
// the key allows, is a number order; a key that joins or reckons with the number, a
// field that is not the master's number, or a table that is no numbered master is not.
TEST(Catalogue, ANumberOrderIsKnownByTheFieldOfItsKey) {
    const struct {
        const char* table;
        const char* key;
        bool guarded;
    } cases[] = {
        {"PERSDAT.DBF", "val(persnr)", true},
        {"/office/veq/stamm/persdat.dbf", "VAL( PERSNR )", true},
        {"PERSDAT.DBF", "alltrim(persnr)", true},
        {"PERSDAT.DBF", "persdat->persnr", true},
        {"APERSDAT.DBF", "persnr", true},
        {"LIEFDAT.DBF", "upper(persnr)", true},
        {"VORDAT.DBF", "str(vorgang,5)", true},
        {"AVORDAT.DBF", "vorgang", true},
        {"PERSDAT.DBF", "left(persnr,5)", true},
        {"LIEFDAT.DBF", "substr(persnr,1,5)", true},
        {"VORDAT.DBF", "descend(vorgang)", true},
        {"PERSDAT.DBF", "upper(kurzname)", false},
        {"PERSDAT.DBF", "val(persnr)+1", false},
        {"VORDAT.DBF", "persnr+strzero(99999-vorgang,5)", false},
        {"VORDAT.DBF", "persnr", false},
        {"PSSTAMM.DBF", "val(persnr)", false},
        {"PERSDATX.DBF", "persnr", false},
        {"FORD.DBF", "persnr", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isNumberOrder(c.table, c.key), c.guarded) << c.table << " " << c.key;
}

// An index of the customers built at run time under a name of its own, and one that
// carries a condition, are guarded as the catalogue's number order is: a soft seek by a
// number not on file is refused, the record kept.
TEST(Catalogue, AnIndexBuiltAtRunTimeOrWithAConditionOnTheNumberIsGuarded) {
    testsupport::TempDir dir;
    test::makeCatalogueTable(dir.path(), "PERSDAT",
                             {{{"PERSNR", xb::Value(std::string("10"))}, {"KURZNAME", xb::Value(std::string("ZEHN"))}},
                              {{"PERSNR", xb::Value(std::string("30"))}, {"KURZNAME", xb::Value(std::string("DREISSIG"))}}});
    const std::string table = test::catalogueFile(dir.path(), "PERSDAT").string();
    const std::string built = (dir.path() / "zeitweise.ntx").string(), conditional = (dir.path() / "bedingt.ntx").string();
    {
        dbf::Workspace ws;
        dbf::WorkArea& kd = ws.select(1);
        ASSERT_TRUE(kd.open(table, "PERSDAT", dbf::OpenMode::Exclusive));
        kd.createIndex(conditional, "val(persnr)");
        kd.createIndex(built, "VAL(PERSNR)");
        kd.goTo(1);
        EXPECT_THROW(kd.seek(xb::Value(20.0, 0), true), dbf::Error) << "the index just built";
        EXPECT_EQ(kd.recno(), 1);
    }
    // The condition as another program writes it into the index file's header.
    {
        std::fstream f(conditional, std::ios::in | std::ios::out | std::ios::binary);
        const std::string condition = "!deleted()";
        f.seekp(282);
        f.write(condition.c_str(), static_cast<std::streamsize>(condition.size() + 1));
    }
    dbf::Workspace ws;
    dbf::WorkArea& kd = ws.select(1);
    ASSERT_TRUE(kd.open(table, "PERSDAT", dbf::OpenMode::Shared));
    kd.addIndex(conditional);
    kd.setOrder(1);
    ASSERT_EQ(dbf::NtxIndex::open(conditional, true, false)->header().forExpr, "!deleted()");
    kd.goTo(1);
    EXPECT_THROW(kd.seek(xb::Value(20.0, 0), true), dbf::Error) << "the conditional index";
    EXPECT_EQ(kd.recno(), 1);
}

// A browse positioned by a customer's number lands only on a record that carries the
// key of the entry it lands on: a record another writer renumbered past the index (20
// made 25 through an area without it) is not shown as the customer after 15, met or not.
TEST(Catalogue, ABrowsesPositioningByANumberLandsOnlyOnARecordThatCarriesItsKey) {
    testsupport::TempDir dir;
    test::makeCatalogueTable(dir.path(), "PERSDAT",
                             {{{"PERSNR", xb::Value(std::string("10"))}, {"KURZNAME", xb::Value(std::string("ZEHN"))}},
                              {{"PERSNR", xb::Value(std::string("20"))}, {"KURZNAME", xb::Value(std::string("ZWANZIG"))}},
                              {{"PERSNR", xb::Value(std::string("30"))}, {"KURZNAME", xb::Value(std::string("DREISSIG"))}}});
    const std::string table = test::catalogueFile(dir.path(), "PERSDAT").string();
    dbf::Workspace ws;
    dbf::WorkArea& kd = ws.select(1);
    ASSERT_TRUE(kd.open(table, "PERSDAT", dbf::OpenMode::Shared));
    kd.addIndex((dir.path() / "persdat.ntx").string());
    kd.setOrder(1);
    {
        dbf::Workspace other;
        dbf::WorkArea& past = other.select(1);
        ASSERT_TRUE(past.open(table, "PERSDAT", dbf::OpenMode::Shared));
        past.goTo(2);
        ASSERT_TRUE(past.lockRecord());
        past.fieldPut("PERSNR", xb::Value(std::string("25")));
        past.unlock();
    }
    kd.goTo(1);
    EXPECT_THROW(positionBrowse(kd, xb::Value(15.0, 0)), dbf::Error);
    EXPECT_THROW(positionBrowse(kd, xb::Value(20.0, 0)), dbf::Error);
    EXPECT_TRUE(positionBrowse(kd, xb::Value(10.0, 0)));
    EXPECT_EQ(kd.recno(), 1);
}

// The fields a gate decides are guarded in the tables that hold them, by the file's
// name in any case and from any folder; the same names elsewhere, and the other fields
// and counters, are not.
TEST(Catalogue, TheFieldsAGateDecidesAreGuardedWhereverTheirTableLies) {
    const struct {
        const char* file;
        const char* field;
        bool guarded;
    } cases[] = {
        {"/x/STAMM/VORDAT.DBF", "RNR", true},      {"/x/stamm/vordat.dbf", "RDAT", true},
        {"/x/ARCHIV/AVORDAT.DBF", "GNR", true},    {"/x/ARCHIV/AVORDAT.DBF", "GDAT", true},
        {"/x/STAMM/VORDAT.DBF", "PROJEKT", false}, {"/x/STAMM/VORDAT.DBF", "VORGANG", false},
        {"/x/STAMM/FIKONST1.DBF", "RNUMMER", true}, {"/x/STAMM/FIKONST1.DBF", "RNUMMER2", true},
        {"/x/STAMM/FIKONST1.DBF", "GNUMMER", true}, {"/x/STAMM/FIKONST1.DBF", "GNUMMERAB", true},
        {"/x/STAMM/FIKONST1.DBF", "RNUMMER1AB", true}, {"/x/STAMM/FIKONST1.DBF", "BVNR", false},
        {"/x/STAMM/FIKONST1.DBF", "BNUMMER", false}, {"/x/STAMM/FIKONST1.DBF", "USTZ", false},
        {"/x/STAMM/FIKONST1.DBF", "AB", false},    {"/x/ART/ARTIKEL.DBF", "BESTAND", true},
        {"/x/ART/ARTIKEL.DBF", "NPREIS", false},   {"/x/FAKT/FORD.DBF", "RNR", false},
        {"/x/FAKT/DEBIT.DBF", "RDAT", false},      {"/x/ALTVORDAT.DBF", "RNR", false},
        {"/x/FAKT/DEBIT.DBF", "ERL", true},        {"/x/fakt/ford.dbf", "OPSUMME", true},
        {"/x/TEILZAHL.DBF", "BETRAG", true},       {"/x/FAKT/FORD.DBF", "ERL", false},
        {"/x/FAKT/DEBIT.DBF", "UMSATZ", false},    {"/x/TEILZAHL.DBF", "RNR", false},
        {"/x/LISTE/PFORD.DBF", "OPSUMME", false},  {"/x/LISTE/PDEBIT.DBF", "ERL", false},
    };
    for (const auto& c : cases) EXPECT_EQ(isGuardedField(c.file, c.field), c.guarded) << c.file << " " << c.field;
}

// A booking's mark, a receivable's open sum and a partial payment's amount change only
// with a gate's pass: the engine refuses the write of another value and a record
// appended with the field filled, naming the table and the field, under whatever name
// the area is open; blank appends, the other fields and the pass's writes go through.
TEST(Catalogue, TheBookingsMarkTheOpenSumAndThePaymentsAmountAreRefusedWithoutThePass) {
    const struct {
        const char* file;
        dbf::Structure structure;
        const char* field;
        xb::Value value;
        const char* other;
    } cases[] = {
        {"DEBIT.DBF", debitstruct(), "ERL", xb::Value(std::string("J")), "BTEXT"},
        {"ford.dbf", fordstruct(), "OPSUMME", xb::Value(327.25, 2), "FA"},
        {"TeilZahl.dbf", teilzahlstruct(), "BETRAG", xb::Value(314.16, 2), "BEMERKUNG"},
    };
    testsupport::TempDir dir;
    dbf::Workspace ws;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir.file(c.file);
        dbf::Table::create(path, c.structure);
        dbf::WorkArea& a = ws.select(1);
        ASSERT_TRUE(a.open(path, "ZAHLUNGEN", dbf::OpenMode::Exclusive));
        const auto refused = [&](const char* what, auto write) {
            try {
                write();
                ADD_FAILURE() << what << ": not refused";
            } catch (const dbf::Error& e) {
                EXPECT_EQ(e.file(), a.path()) << what;
                EXPECT_NE(std::string(e.what()).find(std::string("the field ") + c.field), std::string::npos)
                    << what << ": " << e.what();
            }
        };
        ASSERT_TRUE(a.appendBlank()) << "a blank record is no change";
        a.fieldPut(c.other, xb::Value(std::string("frei")));
        refused("written", [&] { a.fieldPut(c.field, c.value); });
        refused("spelled in lower case", [&] { a.fieldPut(xb::lower(c.field), c.value); });
        a.fieldPut(testsupport::fieldPass(), c.field, c.value);
        const std::string filled(a.record());
        refused("a record appended with it filled", [&] { a.appendRecord(filled); });
        EXPECT_EQ(a.recCount(), 1u) << "nothing appended";
        a.goTop();
        EXPECT_TRUE(a.fieldGet(c.field) == c.value) << "the pass's write stands";
        a.close();
    }
}

}  // namespace
}  // namespace veq
