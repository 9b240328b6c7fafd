// The supplier entry and deletion: numbers and codes, the copies written back only after
// OK, the short code kept unique and never taken from its articles, the postcodes a short
// list learns, and the portal access that is only shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>

#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/workspace.h"
#include "lookup/registration.h"
#include "masters/ldaterf.h"
#include "masters/liefdel.h"
#include "masters/mastersactions.h"
#include "os/launcher.h"
#include "os/path.h"
#include "os/syncs.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/damagedindex.h"
#include "tables/catalogue.h"
#include "support/installation.h"
#include "support/scopedhook.h"
#include "support/seekpass.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

test::Row supplier(const char* nr, const char* name, const char* li) {
    return {{"PERSNR", xb::Value(std::string(nr))},    {"KURZNAME", xb::Value(std::string(name))},
            {"ADR1", xb::Value(std::string(name))},    {"LI", xb::Value(std::string(li))},
            {"ANREDE", xb::Value(std::string("Firma"))}, {"PLZ", xb::Value(std::string("53111"))},
            {"ORT", xb::Value(std::string("Bonn"))},   {"SKZEIT1", xb::Value(14.0, 0)},
            {"FALLZEIT", xb::Value(10.0, 0)},          {"SKSATZ1", xb::Value(3.0, 1)},
            {"SKZEIT2", xb::Value(5.0, 0)},            {"SKSATZ2", xb::Value(1.5, 1)},
            {"KONTONR", xb::Value(std::string("4711"))}, {"BLZ", xb::Value(std::string("37040044"))},
            {"SK", xb::Value(std::string("J"))},       {"SERIEN", xb::Value(std::string("N"))},
            {"LNR", xb::Value(std::string("K-1"))},    {"ADR4", xb::Value(std::string("info@grosso.de"))}};
}

class Suppliers : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM"), artikel = inst.folder("ARTIKEL");
    ui::headless::Script script;

    Suppliers() {
        registerLookupActions(actionTable());
        registerMastersActions(actionTable());
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().veqpfad = "F:\\ARTIKEL\\";
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        g<Folders>().localpfad = inst.driveFolder("LOCAL");
        test::makeCatalogueTable(artikel, "ARTIKEL",
                                 {{{"ARTSCH", xb::Value("100")}, {"LIEFERER", xb::Value("GR")}},
                                  {{"ARTSCH", xb::Value("200")}, {"LIEFERER", xb::Value("GR")}},
                                  {{"ARTSCH", xb::Value("300")}, {"LIEFERER", xb::Value("GS")}}});
        test::makeCatalogueTable(artikel, "WG", {{{"WG", xb::Value("GR100")}, {"LIEFERER", xb::Value("GR")}}});
        test::makeCatalogueTable(artikel, "RG", {{{"RG", xb::Value("ELRG01")}}});
        suppliers(false);
    }
    // Suppliers 1 GROSSO (GR, with articles) and 2 ELEKTRA (EL, a discount group only).
    void suppliers(bool withAccess) {
        dbf::workspace().closeAll();
        std::vector<test::Row> rows = {supplier("1", "GROSSO", "GR"), supplier("2", "ELEKTRA", "EL")};
        if (!withAccess) {
            test::makeCatalogueTable(stamm, "LIEFDAT", rows);
            return;
        }
        dbf::Structure s = *layoutStructure("st2", 40);
        s.push_back({"ZUGANG", 'C', 30, 0});
        s.push_back({"BENUTZER", 'C', 20, 0});
        s.push_back({"PASSWORT", 'C', 20, 0});
        for (auto& r : rows) {
            r["ZUGANG"] = xb::Value("https://shop.grosso.de");
            r["BENUTZER"] = xb::Value("veq");
            r["PASSWORT"] = xb::Value("geheim");
        }
        testsupport::makeTableByName(stamm / "liefdat.dbf", s, rows,
                                     {{"liefdat.ntx", "val(persnr)"}, {"liefkurz.ntx", "upper(kurzname)"},
                                      {"liefdat2.ntx", "persnr"}, {"lkz.ntx", "li"}, {"liefort.ntx", "upper(ort)"},
                                      {"liefadr1.ntx", "upper(adr1)"}, {"lieftel.ntx", "telefon"}});
    }
    void entry(const std::string& nr) { script.dialog("H0600").type("persnrsuch", nr).press("OK"); }
    ui::headless::DialogExpectation& record() { return script.dialog("H0601"); }
    void another(const std::string& answer) { script.dialog("H0604").type("antwort", answer).key(ui::key::Enter); }
    std::string field(const char* nr, const char* name) {
        dbf::WorkArea& a = dbf::workspace().area(area::LIEFDAT);
        a.setOrder(1);
        if (!a.seek(testsupport::seekPass(), xb::Value(xb::val(nr).value, 0))) return "-";
        const xb::Value v = a.fieldGet(name);
        return v.isText() ? xb::rtrim(v.text()) : xb::alltrim(xb::str(v.number(), 10, 1));
    }
    long postcodes() { return static_cast<long>(dbf::workspace().area(area::PLZ).recCount()); }
    // The number the key entry offers, left with Abbruch.
    std::string proposal() {
        std::string shown;
        script.dialog("H0600").check([&shown](ui::Dialog& d) {
            shown = xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer);
        }).key(ui::key::Esc);
        ldaterf();
        return shown;
    }
};

TEST_F(Suppliers, ByNumberCodeOrAFreeNumberWithTheCopiesWrittenBackOnly) {
    entry("1");
    record()
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "zugangdf"), nullptr); })  // no access block
        .type("kurznamedf", "GROSSO NEU").type("ustzdf", "7").press("OK");
    another("J");
    entry("el");  // the short code
    record().type("ustzdf", "7").press("Abbruch");
    ldaterf();
    entry("9");
    record().press("OK");
    another("N");
    ldaterf();
    script.verify();
    EXPECT_EQ(field("1", "KURZNAME"), "GROSSO NEU");
    EXPECT_EQ(field("1", "USTZ"), "7.0");
    EXPECT_EQ(field("1", "SKZEIT1"), "10.0");  // 14 discount days within 10 days net
    EXPECT_EQ(field("1", "SKSATZ1"), "0.0");
    EXPECT_EQ(field("1", "SKZEIT2"), "10.0");
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"SKSATZ2", "1.5"}, {"KONTONR", "4711"}, {"BLZ", "37040044"}})
        EXPECT_EQ(field("1", name), value) << name;  // no field of the dialog
    EXPECT_EQ(field("2", "USTZ"), "0.0");  // cancelled
    EXPECT_EQ(field("9", "ANREDE"), "Firma");
    EXPECT_EQ(g<RunState>().parentproc, 0);
}

// A deleted supplier's note (LIMEMO) and his printouts (every kind, in the PDF folder or
// the mail folder, the extension in either case) keep his number from the proposal once
// his record is gone: the new supplier would meet the old one's orders, data sheet and
// notes under it. A note and a printout of two numbers in a row are both passed; a note
// marked deleted, a note or printout of another number, and a customer's printout under
// that number change nothing.
TEST_F(Suppliers, TheProposalPassesEveryNumberASuppliersNoteOrPrintoutCarries) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    struct Case {
        std::vector<std::string> notes, printouts;
        std::string folder, proposed;
        bool noteDeleted = false;
    };
    std::vector<Case> cases = {
        {{"3    "}, {}, "PDF", "4"},
        {{"    3"}, {}, "PDF", "4"},  // a note filed right-aligned
        {{"3    "}, {supplierPrintoutName(SupplierPrintout::Order, "4") + ".PDF"}, "MAIL", "5"},
        {{"3    "}, {}, "PDF", "3", true},
        {{"9    "}, {}, "PDF", "3"},
        {{}, {customerPrintoutName(CustomerPrintout::AccountStatement, "3") + ".PDF"}, "PDF", "3"},
    };
    for (const SupplierPrintout kind : kSupplierPrintouts)
        for (const char* folder : {"PDF", "MAIL"}) {
            cases.push_back({{}, {supplierPrintoutName(kind, "3    ") + ".PDF"}, folder, "4"});
            cases.push_back({{}, {supplierPrintoutName(kind, "3") + ".pdf"}, folder, "4"});
            cases.push_back({{}, {supplierPrintoutName(kind, "7") + ".PDF"}, folder, "3"});
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.notes) + ::testing::PrintToString(c.printouts) + " in " + c.folder);
        std::vector<test::Row> notes;
        for (const std::string& n : c.notes) notes.push_back({{"PERSNR", xb::Value(n)}, {"PAPER", xb::Value("Rabatt 3 %")}});
        test::makeCatalogueTable(stamm, "LIMEMO", notes);
        if (c.noteDeleted) {
            dbf::WorkArea& a = dbf::workspace().select(area::LIMEMO);
            ASSERT_TRUE(a.open(os::native("F:\\STAMM\\LIMEMO.DBF"), "LIMEMO"));
            a.goTo(1);
            ASSERT_TRUE(a.lockRecord());
            a.deleteRecord();
            a.close();
        }
        for (const std::string& p : c.printouts) std::ofstream(inst.folder(c.folder) / p) << "%PDF-1.4\n";
        EXPECT_EQ(proposal(), c.proposed);
        dbf::workspace().closeAll();
        for (const std::string& p : c.printouts) std::filesystem::remove(inst.folder(c.folder) / p);
    }
    script.verify();
}

// Typed by hand, a number a deleted supplier's note or printout carries is refused as the
// proposal passes it, the message naming what carries it, and no supplier is made under it.
TEST_F(Suppliers, ANumberASuppliersNoteOrPrintoutCarriesIsRefusedTypedNamingIt) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    test::makeCatalogueTable(stamm, "LIMEMO", {{{"PERSNR", xb::Value("7    ")}, {"PAPER", xb::Value("Skonto")}}});
    std::ofstream(inst.folder("PDF") / (supplierPrintoutName(SupplierPrintout::SupplierData, "8") + ".PDF"))
        << "%PDF-1.4\n";
    const struct {
        const char* typed;
        const char* carrier;
    } cases[] = {{"7", "Sie gehört einer Lieferernotiz"}, {"8", "Sie gehört dem gedruckten Beleg Liefererdaten8.PDF"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        entry(c.typed);
        auto& refused = script.message("H0600");
        script.dialog("H0600").key(ui::key::Esc);
        ldaterf();
        script.verify();
        const std::vector<std::string>& told = refused.lines();
        for (const std::string& line : {std::string("Lieferernummer ") + c.typed + " ist bereits vergeben",
                                        std::string(c.carrier)})
            EXPECT_NE(std::find(told.begin(), told.end(), line), told.end()) << ::testing::PrintToString(told);
        EXPECT_EQ(field(c.typed, "KURZNAME"), "-");
        EXPECT_EQ(dbf::workspace().area(area::LIEFDAT).recCount(), 2u);
        dbf::workspace().closeAll();
    }
}

// A supplier's notes (LIMEMO) held alone by a colleague's program a moment: the proposal
// waits for them as for a table lock, the question after the usual wait, and proposes
// the number free once they are let go, past the deleted supplier 3 they carry, never
// "Keine freie Lieferernummer"; given up, the entry ends, told.
TEST_F(Suppliers, TheirNotesAColleagueHoldsAloneAreWaitedForAsATableLock) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    test::makeCatalogueTable(stamm, "LIMEMO", {{{"PERSNR", xb::Value("3    ")}, {"PAPER", xb::Value("Skonto")}}});
    auto colleague = std::make_unique<test::OtherWorkstation>(
        test::OtherWorkstation::opens((stamm / "LIMEMO.DBF").string(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(colleague->held());
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    auto& gaveUp = script.message("H9010");
    ldaterf();
    script.verify();
    EXPECT_EQ(gaveUp.lines().at(1), "Datei LIMEMO von einer anderen Anwendung im Netz gesperrt");
    script.dialog("Netzzugriff gesperrt")
        .check([&colleague](ui::Dialog&) { colleague.reset(); })
        .type("zugriff", "J")
        .key(ui::key::Enter);
    EXPECT_EQ(proposal(), "4");
    script.verify();
}

// A supplier the index does not find under his number (his entry under another's
// number, in the middle of the table, where a shared open's look does not meet it) is
// still on file: the number typed is refused naming the damaged index, and no second
// supplier 6 is made.
TEST_F(Suppliers, ASupplierTheIndexMissesIsNotMadeASecondTime) {
    dbf::workspace().closeAll();
    std::vector<test::Row> rows;
    for (int nr = 1; nr <= 12; ++nr)
        rows.push_back(supplier(std::to_string(nr).c_str(), ("LIEFERER" + std::to_string(nr)).c_str(),
                                (std::string("L") + char('A' + nr)).c_str()));
    test::makeCatalogueTable(stamm, "LIEFDAT", rows);
    testsupport::fileEntryUnder(os::native("F:\\STAMM\\LIEFDAT.NTX"), 6, 5);
    entry("6");
    auto& told = script.message("H0600");
    script.dialog("H0600").key(ui::key::Esc);
    ldaterf();
    script.verify();
    ASSERT_GE(told.lines().size(), 2u);
    EXPECT_EQ(told.lines()[1], "Die Lieferernummer 6 steht in LIEFDAT.DBF, der Index LIEFDAT.NTX findet sie nicht: der "
                               "Index ist beschädigt");
    dbf::WorkArea& a = dbf::workspace().area(area::LIEFDAT);
    int sixes = 0;
    a.setOrder(0);
    for (a.goTop(); !a.eof(); a.skip(1)) sixes += xb::val(a.fieldGet("PERSNR").text()).value == 6;
    EXPECT_EQ(sixes, 1);
    EXPECT_EQ(a.recCount(), 12u);
}

// The number index damaged keeping its count: supplier 124, the highest, in the middle
// of the table and filed under his neighbour's key. The proposal passes his number.
TEST_F(Suppliers, TheProposalPassesTheHighestNumberTheIndexFilesUnderAnother) {
    dbf::workspace().closeAll();
    std::vector<test::Row> rows;
    int code = 0;
    for (const char* nr : {"110", "111", "112", "113", "114", "124", "115", "116", "117", "118", "119", "120", "121",
                           "122", "123"}) {
        const std::string li{char('A' + code / 26), char('A' + code % 26)};
        ++code;
        rows.push_back(supplier(nr, (std::string("LIEFERER") + nr).c_str(), li.c_str()));
    }
    test::makeCatalogueTable(stamm, "LIEFDAT", rows);
    testsupport::fileEntryUnder(os::native("F:\\STAMM\\LIEFDAT.NTX"), 6, 5);
    EXPECT_EQ(proposal(), "125");
    script.verify();
}

// Another workstation saves supplier 3 (code NE) under the proposal this one still
// shows; the user here types the code: the entry opens that supplier, and the change
// typed goes to him, never to a new empty supplier 4.
TEST_F(Suppliers, ACodeThatFindsTheOtherWorkstationsSupplierOpensHim) {
    const std::filesystem::path dir = stamm;
    std::unique_ptr<test::OtherWorkstation> other;
    script.dialog("H0600")
        .check([&](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer), "3");
            other = std::make_unique<test::OtherWorkstation>([dir] {
                dbf::Workspace w;
                dbf::WorkArea& a = w.select(1);
                a.open((dir / "liefdat.dbf").string(), "LIEFDAT");
                for (const std::string& index : openIndexFiles(*findTable("LIEFDAT"), "LIEFDAT"))
                    a.addIndex((dir / (xb::lower(index) + ".ntx")).string());
                if (!a.appendBlank()) return false;
                for (const auto& [field, value] : supplier("3", "NEUMANN", "NE")) a.fieldPut(field, value);
                a.commit();
                a.unlock();
                return true;
            });
            ASSERT_TRUE(other->held());
        })
        .type("persnrsuch", "NE")
        .press("OK");
    record()
        .check([](ui::Dialog&) { EXPECT_EQ(g<Session>().persnrdf, 3); })
        .type("kurznamedf", "NEUMANN NORD")
        .press("OK");
    another("N");
    ldaterf();
    script.verify();
    other.reset();
    EXPECT_EQ(field("3", "KURZNAME"), "NEUMANN NORD");
    EXPECT_EQ(field("4", "KURZNAME"), "-") << "no new supplier made";
    EXPECT_EQ(dbf::workspace().area(area::LIEFDAT).recCount(), 3u);
}

// What the dialog typed into the record and the copies reach the table as one change:
// its journal's frame and count, the table and the done mark, no key touched.
TEST_F(Suppliers, TheSaveIsOneChange) {
    g<RunState>().mitname = "J";
    std::uint64_t before = 0, saved = 0;
    entry("1");
    record().type("NAME", "Grosso").type("seriendf", "J").check([&](ui::Dialog&) { before = os::syncCount(); })
        .press("OK");
    script.dialog("H0604").check([&](ui::Dialog&) { saved = os::syncCount() - before; }).type("antwort", "N")
        .key(ui::key::Enter);
    ldaterf();
    script.verify();
    EXPECT_LE(saved, 3u + 1u);
    EXPECT_EQ(field("1", "NAME"), "Grosso");
    EXPECT_EQ(field("1", "SERIEN"), "J");
}

TEST_F(Suppliers, ACancelTakesBackTheFieldsEditedInTheRecordAndANewSupplier) {
    g<RunState>().mitname = "J";
    entry("1");
    record().type("NAME", "Anders").type("VORNAME", "Hans").type("plzdf", "10115").press("Abbruch");
    ldaterf();
    entry("8");
    record().press("Abbruch");
    ldaterf();
    script.verify();
    EXPECT_EQ(field("1", "ADR1"), "GROSSO");
    EXPECT_EQ(field("1", "NAME"), "");
    EXPECT_EQ(field("8", "ANREDE"), "-");
}

TEST_F(Suppliers, TheShortCodeStaysUniqueAndIsNotTakenFromItsArticles) {
    entry("2");
    record().type("lidf", "GR").press("OK")  // another supplier's code
        .type("lidf", "EL").type("kurznamedf", "ELEKTRA 2").press("OK");  // its own code
    auto& taken = script.message("H0601");
    another("J");
    entry("1");
    record().type("lidf", "GX").press("OK").type("lidf", "GR").press("OK");
    auto& carried = script.message("H0601");
    another("N");
    ldaterf();
    script.verify();
    EXPECT_EQ(taken.lines()[1], "Kürzel existiert bereits");
    EXPECT_NE(carried.lines()[1].find("2 Artikel, 1 Warengruppen, 0 Rabattgruppen"), std::string::npos)
        << carried.lines()[1];
    EXPECT_EQ(field("2", "LI"), "EL");
    EXPECT_EQ(field("2", "KURZNAME"), "ELEKTRA 2");
    EXPECT_EQ(field("1", "LI"), "GR");
}

// GROSSO's one article in the middle of the article table, its index files damaged: the
// article filed under its neighbour's key (EL), the count kept, so that a seek of GR
// lands on KA. The article still carries GR: the code is not changed away from it, and
// the refusal names the damaged index.
TEST_F(Suppliers, TheShortCodeIsNotTakenFromAnArticleTheIndexMisses) {
    dbf::workspace().closeAll();
    const auto article = [](const char* code) {
        return test::Row{{"ARTSCH", xb::Value("100")}, {"LIEFERER", xb::Value(code)}};
    };
    std::vector<test::Row> rows(5, article("EL"));
    rows.push_back(article("GR"));
    rows.insert(rows.end(), 6, article("KA"));
    test::makeCatalogueTable(artikel, "ARTIKEL", rows);
    for (const testsupport::IndexFile& ix : test::catalogueIndexFiles(*findTable("ARTIKEL")))
        testsupport::fileEntryUnder((artikel / ix.file).string(), 6, 5);
    test::makeCatalogueTable(artikel, "WG");
    entry("1");
    record().type("lidf", "GX").press("OK").type("lidf", "GR").press("OK");
    auto& carried = script.message("H0601");
    another("N");
    ldaterf();
    script.verify();
    ASSERT_EQ(carried.lines().size(), 4u) << ::testing::PrintToString(carried.lines());
    EXPECT_NE(carried.lines()[1].find("ist noch vergeben an: 1 Artikel"), std::string::npos) << carried.lines()[1];
    EXPECT_EQ(carried.lines()[3], "Der Index findet sie nicht unter dem Kürzel GR in ARTIKEL: er ist beschädigt, "
                                  "Dienstprogramme - Reorganisation Dateien baut ihn neu auf");
    EXPECT_EQ(field("1", "LI"), "GR");
}

TEST_F(Suppliers, AShortListLearnsMissingGermanPostcodesAtOk) {
    test::makeCatalogueTable(stamm, "PLZ", {{{"PLZ", xb::Value("53111")}, {"ORT", xb::Value("Bonn")}}});
    struct Case { const char* ikz; const char* plz; const char* ort; bool ok; long after; };
    const std::vector<Case> cases = {
        {"D", "12345", "Neustadt", true, 2},  // learned with its town
        {"D", "53111", "Anders", true, 2},    // a known postcode keeps its town
        {"A", "1010", "Wien", true, 2},       // not German
        {"D", "1234", "Kurz", true, 2},       // four characters
        {"D", "23456", "Abbruch", false, 2},  // nothing at a cancel
    };
    for (const Case& c : cases) {
        entry("1");
        ui::headless::DialogExpectation& d = record().type("ikzdf", c.ikz).type("plzdf", c.plz);
        if (std::string(c.ikz) != "D") script.message("H0601");
        d.type("ortdf", c.ort);
        if (!c.ok) {
            d.press("Abbruch");
            ldaterf();
            continue;
        }
        d.press("OK");
        another("N");
        ldaterf();
    }
    script.verify();
    dbf::WorkArea& plz = dbf::workspace().area(area::PLZ);
    EXPECT_EQ(postcodes(), 2);
    plz.setOrder(1);
    ASSERT_TRUE(plz.seek(xb::Value("12345")));
    EXPECT_EQ(xb::rtrim(plz.fieldGet("ORT").text()), "Neustadt");
    ASSERT_TRUE(plz.seek(xb::Value("53111")));
    EXPECT_EQ(xb::rtrim(plz.fieldGet("ORT").text()), "Bonn");

    g<Network>().gesamtplz = true;  // the complete list learns nothing
    entry("1");
    record().type("plzdf", "34567").type("ortdf", "Irgendwo").press("OK");
    another("N");
    ldaterf();
    script.verify();
    EXPECT_EQ(postcodes(), 2);
}

TEST_F(Suppliers, ThePortalAccessIsShownMaskedAndNeverStoredOrHandedOn) {
    suppliers(true);
    os::ScopedRecordingLauncher launcher;
    g<PrintOptions>().cprogkenne = "X";
    entry("1");
    record()
        .check([](ui::Dialog& d) {
            ui::Item* password = ui::headless::findItem(d, "passwortdf");
            ASSERT_NE(password, nullptr);
            EXPECT_TRUE(password->masked);
            EXPECT_TRUE(password->readOnly);
            EXPECT_TRUE(ui::headless::findItem(d, "zugangdf")->readOnly);
            EXPECT_EQ(d.dump().find("geheim"), std::string::npos) << d.dump();
        })
        .key(ui::key::shift(ui::key::fn(6)))
        .key(ui::key::shift(ui::key::fn(8)))
        .press("OK");
    script.message("H9012");  // Shift+F6: the address written, no office program registered
    another("N");
    ldaterf();
    script.verify();
    dbf::Workspace reader;
    dbf::WorkArea& handed = reader.select(1);
    ASSERT_TRUE(handed.open((inst.folder("LOCAL") / "adresse.dbf").string(), "A", dbf::OpenMode::ReadOnly));
    EXPECT_FALSE(handed.hasField("PASSWORT"));
    EXPECT_FALSE(handed.hasField("BENUTZER"));
    handed.goTop();
    EXPECT_EQ(xb::rtrim(handed.fieldGet("ADR1").text()), "GROSSO");
    const auto& calls = static_cast<os::RecordingLauncher&>(os::launcher()).calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].args.back().find("K-1"), std::string::npos);  // Shift+F8: the mail with LNR
    EXPECT_EQ(field("1", "PASSWORT"), "geheim");
}

class SupplierDeletion : public Suppliers {
protected:
    void entry(const std::string& nr) { script.dialog("H0620").type("persnrsuch", nr).press("OK"); }
    void confirm(const std::string& answer) { script.dialog("H0621").type("antwort2", answer).press("OK"); }
    void another(const std::string& answer) { script.dialog("H0623").type("antwort", answer).key(ui::key::Enter); }
};

TEST_F(SupplierDeletion, ASupplierGoesOnlyWhenNoArticleOrGroupCarriesItsCode) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(stamm, "LIEFDAT",
                             {supplier("1", "GROSSO", "GR"), supplier("2", "ELEKTRA", "EL"), supplier("3", "FREI", "FR")});
    entry("1");
    confirm("J");
    auto& refused = script.message("H0625");
    another("J");
    entry("3");
    script.dialog("H0621").press("OK");  // offered: no
    another("J");
    entry("77");
    script.dialog("H0603").press("Abbruch");  // not on file: the list, left without a choice
    liefdel();
    entry("3");
    confirm("J");
    another("N");
    liefdel();
    script.verify();
    EXPECT_NE(refused.lines()[2].find("2 Artikel, 1 Warengruppen"), std::string::npos) << refused.lines()[2];
    EXPECT_NE(refused.lines()[3].find("~Herausnahme Liefersortiment"), std::string::npos);
    EXPECT_EQ(field("1", "KURZNAME"), "GROSSO");
    EXPECT_EQ(field("3", "KURZNAME"), "-");
    EXPECT_EQ(g<RunState>().parentproc, 0);
}

// Supplier A beside AB, and one supplier for each table that can keep a code: the
// groups of AB are not A's, and whatever keeps a code keeps its supplier.
TEST_F(SupplierDeletion, EachTableThatCarriesTheCodeKeepsTheSupplierAndOnlyItsOwnCode) {
    dbf::workspace().closeAll();
    test::makeCatalogueTable(stamm, "LIEFDAT",
                             {supplier("1", "ANTON", "A"), supplier("2", "ABEL", "AB"), supplier("3", "ELEKTRA", "EL"),
                              supplier("4", "KALK", "KA"), supplier("5", "LANG", "LT"), supplier("6", "MASS", "MT")});
    test::makeCatalogueTable(artikel, "WG", {{{"WG", xb::Value("AB100")}, {"LIEFERER", xb::Value("AB")}}});
    test::makeCatalogueTable(artikel, "RG", {{{"RG", xb::Value("AB0001")}}, {{"RG", xb::Value("ELRG01")}}});
    test::makeCatalogueTable(artikel, "KG", {{{"KG", xb::Value("AB0001")}}, {{"KG", xb::Value("KA0001")}}});
    test::makeCatalogueTable(artikel, "LANGTEXT",
                             {{{"LIEFERER", xb::Value("LT")}, {"LTNR", xb::Value("1")}, {"ZNR", xb::Value("001")}}});
    test::makeCatalogueTable(artikel, "DIMTEXT", {{{"LIEFERER", xb::Value("MT")}, {"ARTSCH", xb::Value("X")}}});
    struct Case {
        const char* nr;
        const char* counted;  // in the refusal; empty: deleted
    };
    const std::vector<Case> cases = {
        {"1", ""},
        {"2", "0 Artikel, 1 Warengruppen, 1 Rabattgruppen, 1 Kalkulationsgruppen, 0 Langtexte, 0 Maßtexte"},
        {"3", "0 Artikel, 0 Warengruppen, 1 Rabattgruppen, 0 Kalkulationsgruppen"},  // groups, no articles
        {"4", "1 Kalkulationsgruppen"},
        {"5", "1 Langtexte"},
        {"6", "1 Maßtexte"},
    };
    for (const Case& c : cases) {
        entry(c.nr);
        confirm("J");
        ui::headless::MessageExpectation* refused = *c.counted ? &script.message("H0625") : nullptr;
        another("N");
        liefdel();
        script.verify();
        if (refused) {
            EXPECT_NE(refused->lines()[2].find(c.counted), std::string::npos) << refused->lines()[2];
        }
        EXPECT_EQ(field(c.nr, "KURZNAME") == "-", !refused) << c.nr;
    }
}

// Each table that can keep a code with its index files damaged as an old copy or another
// program leaves them: the one record of GROSSO's code GR, in the middle of the table,
// filed under its neighbour EL's key, the count kept, so that a seek of GR lands on KA.
// The table still carries GR: the deletion refuses, counts what carries the code and
// names the damaged index.
TEST_F(SupplierDeletion, ACodeTheIndexMissesStillKeepsItsSupplierAndTheDamageIsNamed) {
    struct Case {
        const char* table;
        std::function<test::Row(const std::string& code)> record;
        const char* counted;  // in the refusal
    };
    const auto text = [](const std::string& s) { return xb::Value(s); };
    const std::vector<Case> cases = {
        {"ARTIKEL", [&](const std::string& c) { return test::Row{{"ARTSCH", text("100")}, {"LIEFERER", text(c)}}; },
         "1 Artikel, 0 Warengruppen"},
        {"WG", [&](const std::string& c) { return test::Row{{"WG", text(c + "100")}, {"LIEFERER", text(c)}}; },
         "1 Warengruppen"},
        {"RG", [&](const std::string& c) { return test::Row{{"RG", text(c + "RG01")}}; }, "1 Rabattgruppen"},
        {"KG", [&](const std::string& c) { return test::Row{{"KG", text(c + "0001")}}; }, "1 Kalkulationsgruppen"},
        {"LANGTEXT",
         [&](const std::string& c) {
             return test::Row{{"LIEFERER", text(c)}, {"LTNR", text("1")}, {"ZNR", text("001")}};
         },
         "1 Langtexte"},
        {"DIMTEXT", [&](const std::string& c) { return test::Row{{"LIEFERER", text(c)}, {"ARTSCH", text("X")}}; },
         "1 Maßtexte"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        dbf::workspace().closeAll();
        test::makeCatalogueTable(stamm, "LIEFDAT",
                                 {supplier("1", "ELEKTRA", "EL"), supplier("2", "GROSSO", "GR"),
                                  supplier("3", "KALK", "KA")});
        for (const Case& other : cases) test::makeCatalogueTable(artikel, other.table);
        std::vector<test::Row> rows(5, c.record("EL"));
        rows.push_back(c.record("GR"));
        rows.insert(rows.end(), 6, c.record("KA"));
        test::makeCatalogueTable(artikel, c.table, rows);
        for (const testsupport::IndexFile& ix : test::catalogueIndexFiles(*findTable(c.table)))
            testsupport::fileEntryUnder((artikel / ix.file).string(), 6, 5);
        entry("2");
        confirm("J");
        auto& refused = script.message("H0625");
        another("N");
        liefdel();
        script.verify();
        EXPECT_EQ(field("2", "KURZNAME"), "GROSSO");
        const std::vector<std::string> told = refused.lines();
        ASSERT_EQ(told.size(), 5u) << ::testing::PrintToString(told);
        EXPECT_NE(told[2].find(c.counted), std::string::npos) << told[2];
        EXPECT_EQ(told[4], std::string("Der Index findet sie nicht unter dem Kürzel GR in ") + c.table +
                               ": er ist beschädigt, Dienstprogramme - Reorganisation Dateien baut ihn neu auf");
    }
}

TEST_F(SupplierDeletion, ASupplierWhoseArticlesCannotBeCheckedIsKept) {
    test::OtherWorkstation other(
        test::OtherWorkstation::opens((artikel / "ARTIKEL.DBF").string(), dbf::OpenMode::Exclusive));
    ASSERT_TRUE(other.held());
    g<Network>().netdf = 1;
    entry("1");
    confirm("J");
    script.message("H9010");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    script.message("H9010");
    auto& refused = script.message("H0625");
    another("N");
    liefdel();
    script.verify();
    EXPECT_NE(refused.lines()[2].find("ARTIKEL kann nicht geprüft werden"), std::string::npos) << refused.lines()[2];
    EXPECT_EQ(field("1", "KURZNAME"), "GROSSO");
}

}  // namespace
}  // namespace veq
