// The customer entry: the number a new customer gets, the copies written back only
// after OK, a cancel that leaves the record as it was, the payment terms and the folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <thread>

#include <sys/stat.h>

#include "common/newpersonnumber.h"
#include "common/orderlinenames.h"
#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "lookup/registration.h"
#include "masters/customerfolder.h"
#include "masters/customerrules.h"
#include "masters/masterentry.h"
#include "masters/mastersactions.h"
#include "masters/pdaterf.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "os/drivemap.h"
#include "os/launcher.h"
#include "os/path.h"
#include "os/stamps.h"
#include "os/syncs.h"
#include "state/framestate.h"
#include "state/printoptions.h"
#include "state/runstate.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/damagedindex.h"
#include "tables/catalogue.h"
#include "support/installation.h"
#include "support/scopedhook.h"
#include "support/seekpass.h"
#include "support/tempdir.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {
namespace {

// Numbers in record order: 124, the highest, is the sixth record, where a shared open's
// look at the first and last records and entries does not meet it.
constexpr const char* kHighestInTheMiddle[] = {"110", "111", "112", "113", "114", "124", "115", "116",
                                               "117", "118", "119", "120", "121", "122", "123"};

test::Row termsCustomer(const char* nr, const char* name, double skzeit1 = 0, double fallzeit = 30,
                        double skzeit2 = 0) {
    return {{"PERSNR", xb::Value(std::string(nr))},   {"KURZNAME", xb::Value(std::string(name))},
            {"ADR1", xb::Value(std::string(name))},   {"ANREDE", xb::Value(std::string("Frau"))},
            {"PLZ", xb::Value(std::string("53111"))}, {"ORT", xb::Value(std::string("Bonn"))},
            {"SKZEIT1", xb::Value(skzeit1, 0)},       {"FALLZEIT", xb::Value(fallzeit, 0)},
            {"SKSATZ1", xb::Value(2.0, 1)},           {"SKZEIT2", xb::Value(skzeit2, 0)},
            {"SERIEN", xb::Value(std::string("N"))},  {"SK", xb::Value(std::string("J"))}};
}

class CustomerEntry : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;

    CustomerEntry() {
        registerLookupActions(actionTable());
        registerMastersActions(actionTable());
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().faktpfad = inst.driveFolder("FAKT");
        test::makeCatalogueTable(stamm, "FIKONST1",
                                 {{{"SK1", xb::Value(14.0, 0)}, {"SK2", xb::Value(20.0, 0)},
                                   {"SZ1", xb::Value(3.0, 1)}, {"FZ", xb::Value(0.0, 0)}}});
        test::makeCatalogueTable(stamm, "FIKONST7", {{{"V706", xb::Value(std::string("N"))}}});
    }
    void customers(const std::vector<test::Row>& rows, const std::vector<const char*>& deleted = {},
                   const std::function<void()>& beforeOpen = {}) {
        test::makeCatalogueTable(stamm, "PERSDAT", rows);
        if (beforeOpen) beforeOpen();
        dbf::WorkArea& p = dbf::workspace().select(area::PERSDAT);
        ASSERT_TRUE(netopen("PERSDAT", "S", 9, 2, g<Folders>().stpfad,
                            {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM",
                             "PERSVOR"}));
        for (const char* nr : deleted) {
            p.setOrder(1);
            ASSERT_TRUE(p.seek(testsupport::seekPass(), xb::Value(xb::val(nr).value, 0)));
            ASSERT_TRUE(p.lockRecord());
            p.deleteRecord();
        }
        p.unlock();
    }
    void entry(const std::string& nr) { script.dialog("H0500").type("persnrsuch", nr).press("OK"); }
    ui::headless::DialogExpectation& record() { return script.dialog("H0501"); }
    void another(const std::string& answer) { script.dialog("H0503").type("antwort", answer).key(ui::key::Enter); }
    // The customer's field, or "-" when it is not on file.
    std::string field(const char* nr, const char* name) {
        dbf::WorkArea& p = dbf::workspace().area(area::PERSDAT);
        p.setOrder(1);
        if (!p.seek(testsupport::seekPass(), xb::Value(xb::val(nr).value, 0))) return "-";
        const xb::Value v = p.fieldGet(name);
        return v.isText() ? xb::rtrim(v.text()) : xb::alltrim(xb::str(v.number(), 10, 1));
    }
    // The number the key entry offers, left with Abbruch.
    std::string proposal() {
        std::string shown;
        script.dialog("H0500").check([&shown](ui::Dialog& d) {
            shown = xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer);
        }).key(ui::key::Esc);
        pdaterfneu();
        return shown;
    }
};

TEST_F(CustomerEntry, TheProposalCountsDeletedCustomersAndAnEmptyTableStartsAtOne) {
    customers({});
    EXPECT_EQ(proposal(), "1");
    dbf::workspace().closeAll();
    customers({termsCustomer("1", "A"), termsCustomer("123", "B"), termsCustomer("124", "WEG")}, {"124"});
    EXPECT_EQ(proposal(), "125");  // 124's notes and account keep its number
    script.verify();
}

// The number index damaged keeping its count: the record of 124, the highest number on
// file, in the middle of the table and filed under its neighbour's key, so that the
// index's last entry is 123. The proposal passes the number the table holds.
TEST_F(CustomerEntry, TheProposalPassesTheHighestNumberTheIndexFilesUnderAnother) {
    std::vector<test::Row> rows;
    for (const char* nr : kHighestInTheMiddle) rows.push_back(termsCustomer(nr, (std::string("K") + nr).c_str()));
    customers(rows, {}, [] { testsupport::fileEntryUnder(os::native("F:\\STAMM\\PERSDAT.NTX"), 6, 5); });
    EXPECT_EQ(proposal(), "125");
    script.verify();
}

// A printout named after a customer (every kind, in the PDF folder or the mail folder,
// the extension in either case) keeps its number from the proposal once the customer's
// record is gone: the new customer would meet the old one's account statement or data
// protection sheet under his number. Printouts of two numbers in a row are both passed;
// a printout of a lower number, or another's printout under that number, changes
// nothing.
TEST_F(CustomerEntry, TheProposalPassesEveryNumberACustomersPrintoutCarries) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    struct Case {
        std::vector<std::string> printouts;
        std::string folder, proposed;
    };
    std::vector<Case> cases;
    for (const CustomerPrintout kind : kCustomerPrintouts)
        for (const char* folder : {"PDF", "MAIL"}) {
            const std::string of124 = customerPrintoutName(kind, "124  "), of125 = customerPrintoutName(kind, "125");
            cases.push_back({{of124 + ".PDF"}, folder, "125"});
            cases.push_back({{of124 + ".pdf"}, folder, "125"});
            cases.push_back({{of124 + ".PDF", of125 + ".PDF"}, folder, "126"});
            cases.push_back({{customerPrintoutName(kind, "5    ") + ".PDF"}, folder, "124"});
        }
    cases.push_back({{"A124.PDF", "R124.PDF"}, "PDF", "124"});  // a job's, an invoice's printout
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.printouts) + " in " + c.folder);
        for (const std::string& p : c.printouts) std::ofstream(inst.folder(c.folder) / p) << "%PDF-1.4\n";
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
        EXPECT_EQ(proposal(), c.proposed);
        dbf::workspace().closeAll();
        for (const std::string& p : c.printouts) std::filesystem::remove(inst.folder(c.folder) / p);
    }
    script.verify();
}

// A table that keeps a customer's number beside his record, in the folder the program
// keeps it: his jobs, his notes in the customer service folder or, where that has none,
// in the master folder, as the notes entry keeps them there; his cash sales, the order
// lines of this year's table (BESTEL<yy>, which the material list of a job writes), his
// bookings.
struct CarryingTable {
    std::string table;
    const char* folder;
    const char* carrier;  // as a refusal names it
    bool indexed = true;
};
std::vector<CarryingTable> carryingTables() {
    return {{"VORDAT", "STAMM", "einem Auftrag"},
            {"KDMEMO", "KD", "einer Kundennotiz"},
            {"KDMEMO", "STAMM", "einer Kundennotiz"},
            {"BVUMSATZ", "VEQ", "einem Barverkauf"},
            {orderLinesOfYear(xb::Date::today().year()), "VEQ", "einer Bestellposition", false},
            {"DEBIT", "FAKT", "einer Buchung"}};
}

// A customer reorganised away leaves his number in the tables that keep it beside his
// record: his jobs, his notes, his cash sales, his order lines, his bookings. The proposal passes it, as it passes
// a number his printout carries: the new customer would meet the old one's notes and
// turnover under his number.
TEST_F(CustomerEntry, TheProposalPassesANumberTheCustomersNotesSalesAndBookingsCarry) {
    g<Folders>().kdpfad = inst.driveFolder("KD");
    g<Folders>().veqpfad = inst.driveFolder("VEQ");
    for (const CarryingTable& c : carryingTables()) {
        SCOPED_TRACE(c.table + " in " + c.folder);
        test::makeCatalogueTable(inst.folder(c.folder), c.table, {{{"PERSNR", xb::Value(std::string("124  "))}}}, c.indexed);
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
        EXPECT_EQ(proposal(), "125");
        dbf::workspace().closeAll();
        std::filesystem::remove(test::catalogueFile(inst.folder(c.folder), c.table));
    }
    script.verify();
}

// The note of a customer's object is kept under the object's key, the customer's number
// and the object's three places ("124001": customer 124, object 001), as the customer
// service program keeps its objects. A customer reorganised away, his object gone with
// him, leaves the note: the proposal passes 124, or the new customer 124's object 001
// opens the old one's note.
TEST_F(CustomerEntry, TheProposalPassesANumberTheNoteOfACustomersObjectCarries) {
    g<Folders>().kdpfad = inst.driveFolder("KD");
    test::makeCatalogueTable(inst.folder("KD"), "OBMEMO", {{{"OBNR", xb::Value(std::string("124001"))}}});
    customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
    EXPECT_EQ(proposal(), "125");
    script.verify();
}

// The customer orders of a customer's objects (KDAUFDAT of the customer service program)
// are kept under the order's key, the object's key and the order's number ("12345001-001":
// customer 12345, object 001, order 001). A customer reorganised away, his object gone
// with him, leaves his orders: the proposal passes 12345, or the new customer 12345's
// object 001 lists the old one's orders in the material order's object lookup.
TEST_F(CustomerEntry, TheProposalPassesANumberTheOrderOfACustomersObjectCarries) {
    g<Folders>().kdpfad = inst.driveFolder("KD");
    g<Folders>().kdaufpfad = inst.driveFolder("KDAUF");
    testsupport::makeTableByName(test::catalogueFile(inst.folder("KDAUF"), "KDAUFDAT"),
                                 {{"OBAUF", 'C', 12, 0}, {"OBAUFOB", 'C', 40, 0}},
                                 {{{"OBAUF", xb::Value(std::string("12345001-001"))},
                                   {"OBAUFOB", xb::Value(std::string("WARTUNG HEIZUNG"))}}});
    customers({termsCustomer("1", "A"), termsCustomer("12344", "B")});  // 12345 reorganised away
    EXPECT_EQ(proposal(), "12346");
    script.verify();
}

// Each customer order of an object has a table of its own in the service orders' folder,
// named after the object's key and the order ("124001-001.dbf": customer 124, object 001,
// order 001). Left by a customer reorganised away, it holds his number from the proposal
// and from a number typed, or the next customer 124's order 001 of his object 001 would
// open the old one's table. Customer 1240's table holds 1240, not 124.
TEST_F(CustomerEntry, ACustomerOrdersOwnTableHoldsTheNumberOfItsCustomer) {
    g<Folders>().kdaufpfad = inst.driveFolder("KDAUF");
    const struct {
        std::vector<std::string> files;
        const char* proposed;
        const char* told;  // the carrier the refusal of a typed 124 names; none: 124 is taken
    } cases[] = {
        {{"124001-001.ntx", "124001-001.dbf"}, "125", "124001-001.dbf"},
        {{"124001-001.NTX"}, "125", "124001-001.NTX"},
        {{"124002-017.DBF"}, "125", "124002-017.DBF"},
        {{"1240001-001.dbf"}, "124", nullptr},
        {{"124001-000.txt", "124001.dbf", "124001-01.dbf"}, "124", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.files));
        for (const std::string& f : c.files) std::ofstream(inst.folder("KDAUF") / f) << "order";
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
        EXPECT_EQ(proposal(), c.proposed);
        if (c.told) {
            entry("124");
            auto& refused = script.message("H0500");
            script.dialog("H0500").key(ui::key::Esc);
            pdaterfneu();
            const std::vector<std::string>& told = refused.lines();
            EXPECT_NE(std::find(told.begin(), told.end(),
                                std::string("Sie gehört der Kundendienstauftragstabelle ") + c.told),
                      told.end())
                << ::testing::PrintToString(told);
            EXPECT_EQ(field("124", "KURZNAME"), "-");
        }
        dbf::workspace().closeAll();
        for (const std::string& f : c.files) std::filesystem::remove(inst.folder("KDAUF") / f);
    }
    script.verify();
}

// The bookings carry customers' numbers without an index on them: the proposal reads
// them whole and keeps the read while the table stays as it was. A booking written since
// (by another workstation) is met at the next proposal. The table's change is let age
// past the file system's tick first, as in an office's day, so that the read is kept
// where the folder lies on a disk (in memory alone it is read anew each time).
TEST_F(CustomerEntry, TheProposalMeetsABookingWrittenSinceTheLastOne) {
    const std::filesystem::path debit = test::catalogueFile(inst.folder("FAKT"), "DEBIT");
    test::makeCatalogueTable(inst.folder("FAKT"), "DEBIT", {{{"PERSNR", xb::Value(std::string("999  "))}}});
    customers({termsCustomer("1", "A"), termsCustomer("123", "B")});
    struct stat st{};
    ASSERT_EQ(::stat(debit.c_str(), &st), 0);
    for (int wait = 0; wait < 5000 && !os::stampPassed(st.st_ctim); ++wait) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(proposal(), "124");
    for (const char* booked : {"124  ", "125  "}) {
        SCOPED_TRACE(booked);
        {
            dbf::Workspace other;
            dbf::WorkArea& a = other.select(1);
            ASSERT_TRUE(a.open(debit.string(), "DEBIT", dbf::OpenMode::Shared));
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("PERSNR", xb::Value(std::string(booked)));
            a.commit();
        }
        EXPECT_EQ(proposal(), std::to_string(std::stoi(booked) + 1));
    }
    script.verify();
}

// What a colleague's program writes into the bookings between two proposals is met at
// the next, though the proposal keeps its whole read of them while they stay as they
// were: a booking appended, and one whose customer is changed in place (the file's size
// and record count stay; its change time moves). The bookings lie on a disk, where the
// read is kept (in memory alone it is read anew each time), and each write is let age
// past the file system's tick before the proposal, so that the read after it is kept too.
TEST_F(CustomerEntry, TheProposalMeetsWhatAColleaguesProgramWroteSinceTheLastOne) {
    const testsupport::TempDir disk("/var/tmp");
    os::drives().mapDrive('G', disk.path().string());
    g<Folders>().faktpfad = "G:\\FAKT\\";
    std::filesystem::create_directories(disk.path() / "FAKT");
    const std::string debit = test::catalogueFile(disk.path() / "FAKT", "DEBIT").string();
    test::makeCatalogueTable(disk.path() / "FAKT", "DEBIT", {{{"PERSNR", xb::Value(std::string("999  "))}}});
    customers({termsCustomer("1", "A"), termsCustomer("123", "B")});
    const auto aged = [&debit] {
        struct stat st{};
        ASSERT_EQ(::stat(debit.c_str(), &st), 0);
        for (int wait = 0; wait < 5000 && !os::stampPassed(st.st_ctim); ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(os::stampPassed(st.st_ctim));
    };
    aged();
    EXPECT_EQ(proposal(), "124");
    const struct {
        const char* what;
        std::function<bool(dbf::WorkArea&)> write;
        const char* proposed;
    } cases[] = {
        {"appended",
         [](dbf::WorkArea& a) {
             if (!a.appendBlank()) return false;
             a.fieldPut("PERSNR", xb::Value(std::string("124  ")));
             return true;
         },
         "125"},
        {"changed in place",
         [](dbf::WorkArea& a) {
             a.goTo(1);
             if (!a.lockRecord()) return false;
             a.fieldPut("PERSNR", xb::Value(std::string("125  ")));
             return true;
         },
         "126"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto write = c.write;
        test::OtherWorkstation colleague([debit, write] {
            dbf::Workspace ws;
            dbf::WorkArea& a = ws.select(1);
            if (!a.open(debit, "DEBIT", dbf::OpenMode::Shared) || !write(a)) return false;
            a.commit();
            a.close();
            return true;
        });
        ASSERT_TRUE(colleague.held());
        colleague.release();
        aged();
        EXPECT_EQ(proposal(), c.proposed);
    }
    script.verify();
}

// Typed by hand, a number such a table alone carries is refused naming it, and no
// customer 124 is made: he would open the old one's notes and order lines.
TEST_F(CustomerEntry, ANumberATableBesideTheMasterCarriesIsNotTakenTyped) {
    g<Folders>().kdpfad = inst.driveFolder("KD");
    g<Folders>().veqpfad = inst.driveFolder("VEQ");
    for (const CarryingTable& c : carryingTables()) {
        SCOPED_TRACE(c.table + " in " + c.folder);
        test::makeCatalogueTable(inst.folder(c.folder), c.table, {{{"PERSNR", xb::Value(std::string("124  "))}}}, c.indexed);
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});
        entry("124");
        auto& refused = script.message("H0500");
        script.dialog("H0500").key(ui::key::Esc);
        pdaterfneu();
        script.verify();
        const std::vector<std::string>& told = refused.lines();
        EXPECT_NE(std::find(told.begin(), told.end(), std::string("Sie gehört ") + c.carrier), told.end())
            << ::testing::PrintToString(told);
        EXPECT_EQ(field("124", "KURZNAME"), "-");
        dbf::workspace().closeAll();
        std::filesystem::remove(test::catalogueFile(inst.folder(c.folder), c.table));
    }
}

// A table beside the master that carries customers' numbers, held alone by a colleague's
// program (as the order capture opens this year's lines before it marks its hold, as a
// colleague opens any of them alone a moment): the proposal waits for it as for a table
// lock, the question after the usual wait, and proposes the number that is free once it
// is let go, never "Keine freie Kundennummer"; given up, the entry ends, told. A number
// typed while it is held is claimed once it is let go, the question standing outside the
// customer table's change, and refused naming what carries it.
TEST_F(CustomerEntry, ACarrierAColleagueHoldsAloneIsWaitedForAsATableLock) {
    const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
    g<Folders>().kdpfad = inst.driveFolder("KD");
    g<Folders>().veqpfad = inst.driveFolder("VEQ");
    const auto waitedFor = [this](const char* answer, std::function<void()> meanwhile = {}) {
        script.dialog("Netzzugriff gesperrt")
            .check([meanwhile](ui::Dialog&) {
                if (meanwhile) meanwhile();
            })
            .type("zugriff", answer)
            .key(ui::key::Enter);
    };
    const auto inAChange = [this] {
        return dbf::FileHandle::open(test::catalogueFile(stamm, "PERSDAT").string(), false)
            .lockedElsewhere(dbf::region::change, 1);
    };
    for (const CarryingTable& c : carryingTables()) {
        SCOPED_TRACE(c.table + " in " + c.folder);
        test::makeCatalogueTable(inst.folder(c.folder), c.table, {{{"PERSNR", xb::Value(std::string("124  "))}}}, c.indexed);
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
        const std::string table = test::catalogueFile(inst.folder(c.folder), c.table).string();
        const auto holdsIt = [&table] { return test::OtherWorkstation::opens(table, dbf::OpenMode::Exclusive); };
        auto colleague = std::make_unique<test::OtherWorkstation>(holdsIt());
        ASSERT_TRUE(colleague->held());
        waitedFor("N");
        auto& gaveUp = script.message("H9010");
        pdaterfneu();
        script.verify();
        EXPECT_EQ(gaveUp.lines().back(), "Zurück zum Grundmenü");
        waitedFor("J", [&colleague] { colleague.reset(); });
        EXPECT_EQ(proposal(), "125");
        script.dialog("H0500")
            .check([&colleague, &holdsIt](ui::Dialog&) { colleague = std::make_unique<test::OtherWorkstation>(holdsIt()); })
            .type("persnrsuch", "124")
            .press("OK");
        waitedFor("J", [&colleague, &inAChange] {
            EXPECT_TRUE(colleague->held());
            EXPECT_FALSE(inAChange()) << "the question stands outside the customer table's change";
            colleague.reset();
        });
        auto& refused = script.message("H0500");
        script.dialog("H0500").key(ui::key::Esc);
        pdaterfneu();
        script.verify();
        EXPECT_EQ(std::vector<std::string>(refused.lines().begin() + 1, refused.lines().end()),
                  (std::vector<std::string>{"Kundennummer 124 ist bereits vergeben", std::string("Sie gehört ") + c.carrier}));
        EXPECT_EQ(field("124", "KURZNAME"), "-");
        dbf::workspace().closeAll();
        std::filesystem::remove(table);
    }
}

// Typed by hand, a number a customer's printout carries is refused as the proposal passes
// it, the message naming the printout: the dunning letter of the customer who had it stays his.
TEST_F(CustomerEntry, ANumberACustomersPrintoutCarriesIsNotTakenTyped) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    std::ofstream(inst.folder("PDF") / (customerPrintoutName(CustomerPrintout::DunningLetter, "124") + ".PDF"))
        << "%PDF-1.4\n";
    customers({termsCustomer("1", "A"), termsCustomer("123", "B")});
    entry("124");
    auto& refused = script.message("H0500");
    script.dialog("H0500").key(ui::key::Esc);
    pdaterfneu();
    script.verify();
    const std::vector<std::string>& told = refused.lines();
    EXPECT_NE(std::find(told.begin(), told.end(), "Kundennummer 124 ist bereits vergeben"), told.end())
        << ::testing::PrintToString(told);
    EXPECT_NE(std::find(told.begin(), told.end(), "Sie gehört dem gedruckten Beleg Mahnung124.PDF"), told.end())
        << ::testing::PrintToString(told);
    EXPECT_EQ(field("124", "KURZNAME"), "-");
}

// A paper named after a customer's object holds his number as his other papers do: the
// service form and the object's note of the deleted customer 124's object 001 keep 124
// from the proposal and from a number typed, the message naming the paper; else the next
// customer 124's form of his object 001 would replace it.
TEST_F(CustomerEntry, APaperNamedAfterACustomersObjectHoldsHisNumber) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    g<PrintOptions>().mailpfad = inst.driveFolder("MAIL");
    const struct {
        std::string paper;
        const char* folder;
    } cases[] = {
        {customerPrintoutName(CustomerPrintout::ServiceForm, "124  ", "001") + ".PDF", "PDF"},
        {customerPrintoutName(CustomerPrintout::ObjectNote, "124", "001") + ".pdf", "MAIL"},
        {customerPrintoutName(CustomerPrintout::ServiceForm, "124", "Keller-2") + ".PDF", "PDF"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paper);
        std::ofstream(inst.folder(c.folder) / c.paper) << "%PDF-1.4\n";
        customers({termsCustomer("1", "A"), termsCustomer("123", "B")});  // 124 reorganised away
        EXPECT_EQ(proposal(), "125");
        entry("124");
        auto& refused = script.message("H0500");
        script.dialog("H0500").key(ui::key::Esc);
        pdaterfneu();
        const std::vector<std::string>& told = refused.lines();
        EXPECT_NE(std::find(told.begin(), told.end(), "Sie gehört dem gedruckten Beleg " + c.paper), told.end())
            << ::testing::PrintToString(told);
        EXPECT_EQ(field("124", "KURZNAME"), "-");
        dbf::workspace().closeAll();
        std::filesystem::remove(inst.folder(c.folder) / c.paper);
    }
    script.verify();
}

TEST_F(CustomerEntry, EntriesFindTakeOrRefuseANumber) {
    customers({termsCustomer("1", "MEIER"), termsCustomer("124", "WEG")}, {"124"});
    entry("500");
    record().press("OK");
    another("J");
    entry("12ab");  // the digits it begins with
    record().press("OK");
    another("J");
    entry("124");  // a deleted customer's number is not given again
    script.message("H0500");
    entry("0124");  // a leading zero is no number to create: the list opens
    script.dialog("H0502").press("Abbruch");
    pdaterfneu();
    script.verify();
    EXPECT_EQ(field("500", "ANREDE"), "Herrn");
    EXPECT_EQ(field("500", "FALLZEIT"), "30.0");  // the firm's 0 days net give 30
    EXPECT_EQ(field("500", "SKZEIT1"), "14.0");
    EXPECT_EQ(field("500", "IKZ"), "D");
    EXPECT_EQ(field("12", "KURZNAME"), "");
    EXPECT_EQ(field("124", "KURZNAME"), "-");
    EXPECT_EQ(g<FrameState>().bridge3, false);
}

// A customer the index does not find under his number (his entry under another's number,
// in the middle of the table, where a shared open's look does not meet it) is still on
// file: the number typed is refused naming the damaged index, and no second customer 6
// is made.
TEST_F(CustomerEntry, ACustomerTheIndexMissesIsNotMadeASecondTime) {
    std::vector<test::Row> rows;
    for (int nr = 1; nr <= 12; ++nr) rows.push_back(termsCustomer(std::to_string(nr).c_str(), ("KUNDE" + std::to_string(nr)).c_str()));
    customers(rows, {}, [] { testsupport::fileEntryUnder(os::native("F:\\STAMM\\PERSDAT.NTX"), 6, 5); });
    entry("6");
    auto& told = script.message("H0500");
    script.dialog("H0500").key(ui::key::Esc);
    pdaterfneu();
    script.verify();
    ASSERT_GE(told.lines().size(), 2u);
    EXPECT_EQ(told.lines()[1], "Die Kundennummer 6 steht in PERSDAT.DBF, der Index PERSDAT.NTX findet sie nicht: der Index "
                               "ist beschädigt");
    dbf::WorkArea& p = dbf::workspace().area(area::PERSDAT);
    int sixes = 0;
    p.setOrder(0);
    for (p.goTop(); !p.eof(); p.skip(1)) sixes += xb::val(p.fieldGet("PERSNR").text()).value == 6;
    EXPECT_EQ(sixes, 1);
    EXPECT_EQ(p.recCount(), 12u);
}

TEST_F(CustomerEntry, EnterConfirmsTheKeyEntry) {
    customers({termsCustomer("1", "MEIER")});
    script.dialog("H0500").type("persnrsuch", "1").key(ui::key::Enter);
    record().press("Abbruch");
    pdaterfneu();
    script.verify();
}

TEST_F(CustomerEntry, ATakenNumberIsToldAndAtTheTopNoNumberIsProposed) {
    customers({termsCustomer("99999", "LETZTER"), termsCustomer("7", "WEG")}, {"7"});
    script.message("H0500");  // "Keine freie Kundennummer"
    entry("7");
    script.message("H0500");
    script.message("H0500");
    script.dialog("H0500").key(ui::key::Esc);
    pdaterfneu();
    script.verify();
    EXPECT_EQ(field("7", "KURZNAME"), "-");
}

TEST_F(CustomerEntry, ANumberAnotherWorkstationTookMeanwhileIsRefused) {
    customers({termsCustomer("1", "MEIER")});
    dbf::WorkArea& pers = dbf::workspace().select(area::PERSDAT);
    double proposed = nextFreeNumber(pers, freeForNewCustomer()).value_or(0);
    const std::filesystem::path dir = stamm;
    // After the proposal, before the append: another workstation saves customer 2.
    test::OtherWorkstation other([dir] {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        a.open((dir / "persdat.dbf").string(), "PERSDAT");
        a.addIndex((dir / "persdat.ntx").string());
        if (!a.appendBlank()) return false;
        a.fieldPut("PERSNR", xb::Value(std::string("2")));
        a.fieldPut("KURZNAME", xb::Value(std::string("ANDERER")));
        a.unlock();
        return true;
    });
    ASSERT_TRUE(other.held());
    auto& taken = script.message("H0500");
    g<DialogState>().wnr = "H0500";
    EXPECT_EQ(claimNumber(pers, proposed, false, "Kundennummer", {}, freeForNewCustomer()), Claim::Taken);
    script.verify();
    EXPECT_EQ(taken.lines()[1], "Kundennummer 2 ist bereits vergeben");
    EXPECT_EQ(pers.recCount(), 2u);
    EXPECT_EQ(field("2", "KURZNAME"), "ANDERER");
}

// Two workstations confirm the same proposed number: the one that confirms second makes
// its new customer under the next free number and never opens the other's new customer,
// whether that one is still in its dialog (its record locked) or saved already.
TEST_F(CustomerEntry, AProposalAnotherWorkstationTookMeanwhileMovesOnToTheNextFreeNumber) {
    for (const bool saved : {false, true}) {
        SCOPED_TRACE(saved ? "the other saved" : "the other still in its dialog");
        customers({termsCustomer("1", "MEIER")});
        const std::filesystem::path dir = stamm;
        std::unique_ptr<test::OtherWorkstation> other;
        script.dialog("H0500")
            .check([&](ui::Dialog&) {
                // After the proposal, before the confirmation: the other workstation takes 2.
                other = std::make_unique<test::OtherWorkstation>([dir, saved] {
                    dbf::Workspace w;
                    dbf::WorkArea& a = w.select(1);
                    a.open((dir / "persdat.dbf").string(), "PERSDAT");
                    a.addIndex((dir / "persdat.ntx").string());
                    if (!a.appendBlank()) return false;
                    a.fieldPut("PERSNR", xb::Value(std::string("2")));
                    a.fieldPut("KURZNAME", xb::Value(std::string("ANDERER")));
                    a.commit();
                    if (saved) a.unlock();
                    return true;
                });
                ASSERT_TRUE(other->held());
            })
            .press("OK");
        record().check([](ui::Dialog&) { EXPECT_EQ(g<Session>().persnrdf, 3); }).type("KURZNAME", "NEU").press("OK");
        another("N");
        pdaterfneu();
        script.verify();
        other.reset();
        EXPECT_EQ(field("2", "KURZNAME"), "ANDERER");
        EXPECT_EQ(field("3", "KURZNAME"), "NEU");
        dbf::workspace().closeAll();
    }
}

// The proposal moves on past a number another workstation took meanwhile: the number it
// moves to is passed as well where a customer's printout carries it.
TEST_F(CustomerEntry, AProposalThatMovesOnPassesANumberAPrintoutCarries) {
    g<PrintOptions>().pdfpfad = inst.driveFolder("PDF");
    std::ofstream(inst.folder("PDF") / (customerPrintoutName(CustomerPrintout::AccountStatement, "3") + ".PDF"))
        << "%PDF-1.4\n";
    customers({termsCustomer("1", "MEIER")});
    const std::filesystem::path dir = stamm;
    std::unique_ptr<test::OtherWorkstation> other;
    script.dialog("H0500")
        .check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>([dir] {
                dbf::Workspace w;
                dbf::WorkArea& a = w.select(1);
                a.open((dir / "persdat.dbf").string(), "PERSDAT");
                a.addIndex((dir / "persdat.ntx").string());
                if (!a.appendBlank()) return false;
                a.fieldPut("PERSNR", xb::Value(std::string("2")));
                a.fieldPut("KURZNAME", xb::Value(std::string("ANDERER")));
                a.commit();
                a.unlock();
                return true;
            });
            ASSERT_TRUE(other->held());
        })
        .press("OK");
    record().check([](ui::Dialog&) { EXPECT_EQ(g<Session>().persnrdf, 4); }).type("KURZNAME", "NEU").press("OK");
    another("N");
    pdaterfneu();
    script.verify();
    other.reset();
    EXPECT_EQ(field("3", "KURZNAME"), "-");
    EXPECT_EQ(field("4", "KURZNAME"), "NEU");
}

// Another workstation saves customer 2 under the proposal this one still shows. The
// user here searches by name and picks that customer in the list: the entry opens him,
// and the change typed goes to him, never to a new empty customer 3 (the search ended on
// the proposed number, but what was typed was a name).
TEST_F(CustomerEntry, ANameSearchThatFindsTheOtherWorkstationsCustomerOpensHim) {
    customers({termsCustomer("1", "MEIER")});
    const std::filesystem::path dir = stamm;
    std::unique_ptr<test::OtherWorkstation> other;
    script.dialog("H0500")
        .check([&](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer), "2");
            other = std::make_unique<test::OtherWorkstation>([dir] {
                dbf::Workspace w;
                dbf::WorkArea& a = w.select(1);
                a.open((dir / "persdat.dbf").string(), "PERSDAT");
                for (const std::string& index : openIndexFiles(*findTable("PERSDAT"), "PERSDAT"))
                    a.addIndex((dir / (xb::lower(index) + ".ntx")).string());
                if (!a.appendBlank()) return false;
                a.fieldPut("PERSNR", xb::Value(std::string("2")));
                a.fieldPut("KURZNAME", xb::Value(std::string("ZANDER")));
                a.fieldPut("ADR1", xb::Value(std::string("Zander KG")));
                a.commit();
                a.unlock();
                return true;
            });
            ASSERT_TRUE(other->held());
        })
        .type("persnrsuch", "ZANDER")
        .press("OK");
    // The list by short names: MEIER, ZANDER.
    script.dialog("Auswahl des Kunden für diese Eingabe").chooseRow("oBrowse", 2).key(ui::key::Enter);
    record()
        .check([](ui::Dialog&) { EXPECT_EQ(g<Session>().persnrdf, 2); })
        .type("ADR2", "Abteilung Bau")
        .press("OK");
    another("N");
    pdaterfneu();
    script.verify();
    other.reset();
    EXPECT_EQ(field("2", "KURZNAME"), "ZANDER");
    EXPECT_EQ(field("2", "ADR2"), "Abteilung Bau");
    EXPECT_EQ(field("3", "KURZNAME"), "-") << "no new customer made";
    EXPECT_EQ(dbf::workspace().area(area::PERSDAT).recCount(), 2u);
}

// Another workstation has a customer open in its dialog (the record locked): a new
// customer is claimed at once, without waiting for a moment when no record is locked.
TEST_F(CustomerEntry, ANewNumberIsClaimedWhileAnotherWorkstationEditsACustomer) {
    customers({termsCustomer("1", "MEIER")});
    test::OtherWorkstation editing(test::OtherWorkstation::locksRecord((stamm / "persdat.dbf").string(), 1));
    ASSERT_TRUE(editing.held());
    dbf::WorkArea& pers = dbf::workspace().select(area::PERSDAT);
    double two = 2;
    EXPECT_EQ(claimNumber(pers, two, false, "Kundennummer", {}, freeForNewCustomer()), Claim::Appended);
    script.verify();
    EXPECT_EQ(field("2", "PERSNR"), "2");
    pers.unlock();
}

TEST_F(CustomerEntry, ACancelLeavesTheCustomerAsItWasAndRemovesANewOne) {
    customers({termsCustomer("1", "MEIER")});
    entry("1");
    record().type("KURZNAME", "Anders").type("anrededf", "Herrn Dr.").type("ADR1", "Anderer Name")
        .type("plzdf", "10115").type("ortdf", "Berlin").press("Abbruch");
    pdaterfneu();
    entry("2");
    record().type("KURZNAME", "NEU").press("Abbruch");
    pdaterfneu();
    script.verify();
    for (const auto& [name, value] : std::vector<std::pair<const char*, const char*>>{
             {"KURZNAME", "MEIER"}, {"ANREDE", "Frau"}, {"ADR1", "MEIER"}, {"PLZ", "53111"}, {"ORT", "Bonn"}})
        EXPECT_EQ(field("1", name), value) << name;
    EXPECT_EQ(field("2", "KURZNAME"), "-");
    EXPECT_EQ(g<Session>().persnrdf, 0);
}

TEST_F(CustomerEntry, TheSaveWritesTheCopiesAndMakesThePaymentTermsConsistent) {
    customers({termsCustomer("1", "MEIER", 14, 10), termsCustomer("2", "BAUER", 8, 30, 0),
               termsCustomer("3", "ZEHN", 10, 10)});
    for (const char* nr : {"1", "2"}) {
        entry(nr);
        record().type("anrededf", "Firma").type("seriendf", "J").press("OK");
        another("J");
    }
    entry("3");
    record().press("OK");
    another("N");
    pdaterfneu();
    script.verify();
    EXPECT_EQ(field("1", "SKZEIT1"), "10.0");  // 14 discount days within 10 days net
    EXPECT_EQ(field("1", "SKSATZ1"), "0.0");
    EXPECT_EQ(field("2", "SKZEIT2"), "8.0");  // the second period follows the first
    EXPECT_EQ(field("3", "SKZEIT1"), "10.0");  // equal days stay
    EXPECT_EQ(field("3", "SKSATZ1"), "2.0");
    EXPECT_EQ(field("1", "ANREDE"), "Firma");
    EXPECT_EQ(field("2", "SERIEN"), "J");
}

// A new customer reaches the table once, with its defaults, before its dialog; the save
// writes what the dialog typed into the record and the copies as one change. Changes
// are counted by their syncs: one change of PERSDAT costs at most its journal's frame
// and count, the table, each index whose keys it touched, and the journal's done mark.
TEST_F(CustomerEntry, TheNewRecordAndTheSaveAreOneChangeEach) {
    customers({termsCustomer("1", "MEIER")});
    const auto syncs = std::make_shared<std::uint64_t>();
    const auto mark = [syncs](ui::Dialog&) { *syncs = os::syncCount(); };
    std::uint64_t claimed = 0, saved = 0;
    script.dialog("H0500").type("persnrsuch", "2").check(mark).press("OK");
    record().check([&](ui::Dialog&) { claimed = os::syncCount() - *syncs; }).press("OK");
    another("N");
    entry("1");
    record().type("ADR4", "meier@example.de").type("seriendf", "J").check(mark).press("OK");
    script.dialog("H0503").check([&](ui::Dialog&) { saved = os::syncCount() - *syncs; }).type("antwort", "N")
        .key(ui::key::Enter);
    pdaterfneu();
    pdaterfneu();
    script.verify();
    EXPECT_LE(claimed, 3u + 9u + 1u) << "the new record with its defaults and its nine keys";
    EXPECT_LE(saved, 3u + 1u) << "the typed field and the copy, no key among them";
    EXPECT_EQ(field("2", "SERIEN"), "N");
    EXPECT_EQ(field("2", "IKZ"), "D");
    EXPECT_EQ(field("1", "ADR4"), "meier@example.de");
    EXPECT_EQ(field("1", "SERIEN"), "J");
}

// An address with a blank, a comma or a quote is refused at entry, naming it: a mail
// program may read what follows such a character as another recipient or an attachment.
TEST_F(CustomerEntry, AMailAddressWithCharactersNoAddressCarriesIsRefused) {
    customers({termsCustomer("1", "MEIER")});
    entry("1");
    const std::vector<std::string> hostile = {"o'brien@meier.de", "info@meier.de,attach=/etc/passwd",
                                              "info @meier.de"};
    auto& step = record();
    for (const std::string& address : hostile) step.type("ADR4", address).press("OK");
    step.type("ADR4", "info@meier.de").press("OK");
    std::vector<ui::headless::MessageExpectation*> refused;
    for (std::size_t i = 0; i < hostile.size(); ++i) refused.push_back(&script.message("H0508"));
    script.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
    pdaterfneu();
    script.verify();
    for (std::size_t i = 0; i < hostile.size(); ++i)
        EXPECT_EQ(refused[i]->lines().at(1), hostile[i] + " ist keine Mailadresse");
    EXPECT_EQ(field("1", "ADR4"), "info@meier.de");
}

TEST_F(CustomerEntry, FromTheListOneCustomerIsEnteredWithoutTheQuestion) {
    customers({termsCustomer("1", "MEIER")});
    entry("40");
    record().type("KURZNAME", "VIERZIG").press("OK");
    g<FrameState>().bridge3 = true;
    callAction("pdaterf");
    script.verify();
    EXPECT_EQ(g<Session>().persnrdf, 40);
    EXPECT_EQ(field("40", "KURZNAME"), "VIERZIG");
    EXPECT_FALSE(g<FrameState>().bridge2);
}

TEST_F(CustomerEntry, TheFolderIsMadeOnceAndAFailureIsTold) {
    customers({termsCustomer("1", "MEIER"), termsCustomer("2", "SCHULZ/BAU")});
    g<Session>().exepfad = inst.driveFolder("PROG");
    std::ofstream(inst.folder("PROG") / "kverzeichnis.xbm") << "saved\n";
    int restored = 0;
    folderSchemeReader() = [&restored](const std::string&) {
        Folders& f = g<Folders>();
        // The fourth save finds a scheme whose main folder is missing, the fifth one saved
        // by a workstation under a network name none of this one's drives leads to.
        ++restored;
        f.kfeldhverz = restored < 4 ? "F:\\KUNDEN\\" : restored == 4 ? "F:\\FEHLT\\" : "\\\\NAS\\KUNDEN\\";
        f.kfelduverz = "";
        f.kfeld1 = "persnr";
        f.kfeld2 = "kurzname";
        f.kfeld3 = f.kfeld4 = "";
        return true;
    };
    inst.folder("KUNDEN");
    struct Case { const char* nr; const char* first; };
    const std::vector<Case> cases = {{"1", "Es wird folgendes Verzeichnis angelegt"},
                                     {"1", "Verzeichnis existiert bereits"},
                                     {"2", "Es wird folgendes Verzeichnis angelegt"}};
    std::vector<ui::headless::MessageExpectation*> told;
    for (const Case& c : cases) {
        entry(c.nr);
        record().type("kverzdf", "J").press("OK");
        told.push_back(&script.message("H0501"));
        another("J");
    }
    for (const char* nr : {"1", "2"}) {
        entry(nr);
        record().type("kverzdf", "J").press("OK");
        told.push_back(&script.message("H0501"));
        another(nr == std::string("1") ? "J" : "N");
    }
    pdaterfneu();
    script.verify();
    folderSchemeReader() = nullptr;
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(told[i]->lines()[1], cases[i].first);
    EXPECT_EQ(told[3]->lines()[1], "Verzeichnis konnte nicht angelegt werden");
    // Told why, once the customer is saved; the entry goes on to its question.
    EXPECT_EQ(told[4]->lines()[1], "Verzeichnis konnte nicht angelegt werden");
    EXPECT_EQ(told[4]->lines().at(2), "Der Kundenordner \\\\NAS\\KUNDEN\\ ist von diesem Arbeitsplatz aus nicht zu "
                                      "erreichen (kein Laufwerk dieses Arbeitsplatzes führt zu seinem Netzwerknamen)");
    EXPECT_EQ(field("2", "KVERZ"), "J");
    EXPECT_TRUE(std::filesystem::is_directory(inst.folder("KUNDEN") / "1 MEIER"));
    EXPECT_TRUE(std::filesystem::is_directory(inst.folder("KUNDEN") / "2 SCHULZ-BAU"));  // a slash is no folder
    EXPECT_EQ(field("1", "KVERZ"), "J");
}

TEST_F(CustomerEntry, TheBankCodeOfOneCustomerIsNotCheckedForTheNext) {
    customers({termsCustomer("1", "MEIER"), termsCustomer("2", "SCHULZ")});
    testsupport::makeTableByName(inst.folder("FAKT") / "veqblz.dbf",
                                 {{"BLZ", 'C', 8, 0}, {"BIC", 'C', 11, 0}, {"BANKNAME", 'C', 40, 0}},
                                 {{{"BLZ", xb::Value("37040044")}, {"BIC", xb::Value("COBADEFFXXX")}}},
                                 {{"veqblz.ntx", "blz"}});
    entry("1");
    record().type("ibandf", "DE89370400440532013000").type("bicdf", "COBADEFFXXX").press("OK");
    script.message("H0504");
    auto& first = script.message("H0505");
    another("J");
    // The second customer has no IBAN: its BIC is checked against no bank code.
    entry("2");
    record().type("bicdf", "INGDDEFF").press("OK");
    auto& second = script.message("H0505");
    another("N");
    pdaterfneu();
    script.verify();
    EXPECT_EQ(first.lines()[1], "Die BIC ist korrekt");
    EXPECT_EQ(second.lines()[1], "BLZ nicht im Verzeichnis der Bundesbank");
}

TEST_F(CustomerEntry, NoFolderIsMadeWhenTheAnswerIsN) {
    customers({termsCustomer("1", "MEIER")});
    g<Session>().exepfad = inst.driveFolder("PROG");
    std::ofstream(inst.folder("PROG") / "kverzeichnis.xbm") << "saved\n";
    folderSchemeReader() = [](const std::string&) {
        Folders& f = g<Folders>();
        f.kfeldhverz = "F:\\KUNDEN\\";
        f.kfelduverz = "";
        f.kfeld1 = "persnr";
        f.kfeld2 = "kurzname";
        f.kfeld3 = f.kfeld4 = "";
        return true;
    };
    inst.folder("KUNDEN");
    entry("1");
    record().type("kverzdf", "N").press("OK");
    another("N");
    pdaterfneu();
    script.verify();  // no message either
    folderSchemeReader() = nullptr;
    EXPECT_FALSE(std::filesystem::exists(inst.folder("KUNDEN") / "1 MEIER"));
}

TEST_F(CustomerEntry, TheNameLineIsBuiltFromItsPartsWhenTheFirstNameIsLeft) {
    customers({termsCustomer("1", "MEIER")});
    struct Case { const char* titel; const char* vorname; std::string name; std::string adr1; };
    const std::vector<Case> cases = {
        {"Dr.", "Hans", "Maier", "Dr. Hans Maier"},
        {"", "Hans", "Maier", "Hans Maier"},
        {"Dr.", "", "Maier", "Dr.  Maier"},
        {"Prof. Dr", "Maximiliane", std::string(40, 'x'), ""},  // cut to the 56 of ADR1
    };
    dbf::WorkArea& p = dbf::workspace().select(area::PERSDAT);
    p.goTop();
    ASSERT_TRUE(p.lockRecord());
    for (const Case& c : cases) {
        p.fieldPut("TITEL", xb::Value(std::string(c.titel)));
        p.fieldPut("VORNAME", xb::Value(std::string(c.vorname)));
        p.fieldPut("NAME", xb::Value(c.name));
        ganznamezeig();
        const std::string want = c.adr1.empty() ? xb::left(std::string(c.titel) + " " + c.vorname + " " + c.name, 56) : c.adr1;
        EXPECT_EQ(xb::rtrim(p.fieldGet("ADR1").text()), want) << c.titel << "/" << c.vorname;
    }
    // The held record keeps the name line for the save: on file nothing changed yet.
    dbf::WorkArea& other = dbf::workspace().area(area::PERSDAT + 1);
    other.open((stamm / "persdat.dbf").string(), "ANDERER", dbf::OpenMode::ReadOnly);
    other.goTop();
    EXPECT_EQ(xb::rtrim(other.fieldGet("ADR1").text()), "MEIER");
    other.close();
    p.unlock();

    g<RunState>().mitname = "J";
    entry("1");
    record().type("TITEL", "Dr.").type("NAME", "Maier").type("VORNAME", "Hans").type("ADR2", "Haus 2").press("OK");
    another("N");
    pdaterfneu();
    EXPECT_EQ(field("1", "ADR1"), "Dr. Hans Maier");
    g<RunState>().mitname = "N";
    entry("1");
    record()
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "VORNAME"), nullptr); })
        .type("ADR1", "Von Hand")
        .press("OK");
    another("N");
    pdaterfneu();
    g<RunState>().mitname = "J";
    script.verify();
    EXPECT_EQ(field("1", "ADR1"), "Von Hand");
    EXPECT_EQ(field("1", "NAME"), "Maier");
}

TEST_F(CustomerEntry, TheDialogsKeysAndSwitchesWork) {
    customers({termsCustomer("1", "MEIER")});
    test::makeCatalogueTable(stamm, "VORDAT",
                             {{{"VORGANG", xb::Value(10001, 0)}, {"PERSNR", xb::Value("1")}, {"UMSATZ", xb::Value(50.0, 2)}}});
    g<Folders>().progpfad1 = inst.driveFolder("LOCAL");
    test::makeCatalogueTable(inst.folder("LOCAL"), "PROGRAMM",
                             {{{"LFD", xb::Value("1")}, {"PROGTYP", xb::Value("I1")}, {"PROGPFAD", xb::Value("browser")}}});
    g<PrintOptions>().cprogkenne = "X";
    os::ScopedRecordingLauncher launcher;
    entry("1");
    record()
        .type("ADR4", "info@meier.de")
        .type("ADR5", "www.meier.de")
        .key(ui::key::shift(ui::key::fn(9)))
        .key(ui::key::shift(ui::key::fn(8)))
        .key(ui::key::fn(2))
        .type("kverzdf", "X").press("OK").type("kverzdf", "N").press("OK");
    script.dialog("H0505").press("OK");  // F2: the jobs of the customer
    auto& refused = script.message("H0508");
    another("N");
    pdaterfneu();
    script.verify();
    EXPECT_EQ(refused.lines()[1], "Zulässige Eingaben sind J/N");
    EXPECT_EQ(field("1", "KVERZ"), "N");
    const auto& calls = static_cast<os::RecordingLauncher&>(os::launcher()).calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].program, "browser");
    EXPECT_EQ(calls[0].args, std::vector<std::string>{"http://www.meier.de"});
    EXPECT_EQ(calls[1].program, "xdg-email");
    EXPECT_NE(calls[1].args.back().find("info@meier.de"), std::string::npos);
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// The entry proposes the next number; what a user types as he does at the screen (the
// first key over the proposal shown, or from Home) is the number typed, never a mix of
// it and the proposal: "1" over "16" opens customer 1, and no customer 16 is made.
TEST_F(CustomerEntry, WhatIsTypedOverTheProposalIsTheNumberTyped) {
    std::vector<test::Row> rows;
    for (int nr = 1; nr <= 15; ++nr) rows.push_back(termsCustomer(std::to_string(nr).c_str(), ("K" + std::to_string(nr)).c_str()));
    customers(rows);
    for (const bool fromHome : {false, true}) {
        SCOPED_TRACE(fromHome ? "from Home" : "over the proposal");
        auto& key = script.dialog("H0500").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "persnrsuch")->buffer), "16");
        });
        if (fromHome) key.key(ui::key::Right).key(ui::key::Home);
        key.keys("persnrsuch", "1").press("OK");
        record().check([](ui::Dialog&) { EXPECT_EQ(g<Session>().persnrdf, 1); }).press("OK");
        another("N");
        pdaterfneu();
        script.verify();
        EXPECT_EQ(field("1", "KURZNAME"), "K1");
        EXPECT_EQ(field("16", "KURZNAME"), "-");
    }
}

}  // namespace
}  // namespace veq
