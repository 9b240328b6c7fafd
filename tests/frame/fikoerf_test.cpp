// The firm constants editor run by script: the page stored only on OK, the VAT rate
// carried to customers and suppliers past a locked record, running numbers that
// another workstation moved meanwhile, the copper step and the letterhead copy.
#include <algorithm>
#include <filesystem>

#include "common/firmsettings.h"
#include "data/netfunkt.h"
#include "data/workstation.h"
#include "fiko_fixture.h"
#include "frame/fikoerf.h"
#include "frame/frameactions.h"
#include "os/launcher.h"
#include "state/actions.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/runstate.h"
#include "state/session.h"
#include "ui/dialog.h"
#include "ui/keys.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

// Whether a line of a message window holds `text`.
bool mentions(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

class Fikoerf : public test::FikoInstallation {
protected:
    // The master set as the menu frame leaves it open around the action.
    void openMasters() {
        for (auto [no, name] : {std::pair{area::PERSDAT, "persdat"}, std::pair{area::LIEFDAT, "liefdat"}}) {
            dbf::workspace().select(no);
            ASSERT_TRUE(netopen(name, "S", 0, 0, g<Folders>().stpfad));
        }
    }
};

TEST_F(Fikoerf, PageStoredOnOkAndGlobalsRefreshed) {
    testsupport::makeTableByName(file("PROG", "DATENLW"), {{"XLW", 'C', 2, 0}, {"PLW", 'C', 1, 0}},
                                 {{{"XLW", "Q"}, {"PLW", "Q"}}});
    auto& p1 = s.dialog("H0400");
    p1.check([](ui::Dialog& d) {
        // The system works in euro: the currency is shown, not edited.
        EXPECT_TRUE(ui::headless::findItem(d, "valuta")->readOnly);
    });
    p1.type("pmin", "0.8").type("r2", "45,125").type("kgdf", "1.5").type("cupreis", "350");
    p1.type("var04", "60").type("v704", "j").type("nvendor", "0").type("lpz", "2");
    p1.type("rnummer", "R-2000").type("gnummer", "G-500").type("bvnrdf", "7").type("bestnrdf", "  B-77");
    p1.type("rn", "n").type("plw", "f").press("OK");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    s.verify();

    EXPECT_EQ(value("FIKONST1", "PMIN"), "0.8000");
    EXPECT_EQ(value("FIKONST1", "R2"), "45.13");  // two decimals kept
    EXPECT_EQ(value("FIKONST1", "KG"), "1.50");
    EXPECT_EQ(value("FIKONST1", "RNUMMER"), "R-2000");
    EXPECT_EQ(value("FIKONST1", "RNUMMER1"), "S-2000");
    EXPECT_EQ(value("FIKONST1", "GNUMMER"), "G-500");
    EXPECT_EQ(value("FIKONST1", "BNUMMER"), "B-77");
    EXPECT_EQ(value("FIKONST1", "BVNR"), "7");
    EXPECT_EQ(value("FIKONST1", "VAR04"), "60");
    EXPECT_EQ(value("FIKONST1", "LPZ"), "2");
    EXPECT_EQ(value("FIKONST2", "RN"), "N");
    EXPECT_EQ(value("FIKONST7", "V704"), "J");
    EXPECT_EQ(value("FIKONST7", "V820"), "0");
    EXPECT_EQ(value("VALUTA", "VALUTA"), "EUR");
    EXPECT_EQ(value("DATENLW", "XLW", "PROG"), "F");  // the blank data drive takes the program drive
    EXPECT_EQ(value("DATENLW", "PLW", "PROG"), "F");

    EXPECT_DOUBLE_EQ(g<FirmSettings>().pmin, 0.8);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pminfiko, 0.8);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().lkfiko, 45.13);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().kgfiko, 1.5);
    EXPECT_DOUBLE_EQ(g<Session>().cupreis, 350);
    EXPECT_EQ(g<Network>().artlaenge, 60);
    EXPECT_EQ(g<FirmSettings>().rn, "N");
    EXPECT_EQ(g<FirmSettings>().bildart, "J");
    EXPECT_EQ(g<Network>().plwdf, "F");
    EXPECT_EQ(g<FirmSettings>().xlwdf, "F");
    EXPECT_EQ(g<FirmSettings>().lpzdf, "2 ");
    EXPECT_TRUE(g<DialogState>().esca);  // the letterhead page was cancelled
    for (int no : {area::FIKONST1, area::FIKONST2, area::FIKONST7, area::VALUTA, area::PSFIRMA})
        EXPECT_FALSE(dbf::workspace().used(no)) << no;
}

// The save reads the record as the start reads it: a copper quotation below 100 is none,
// a text line shorter than 40 is 40, the read-in pause is taken in hundredths.
TEST_F(Fikoerf, TheSaveTakesTheConstantsAsTheStartTakesThem) {
    struct Case {
        const char *cupreis, *var04, *r5;
        double copper;
        int width;
        double pause;
    } cases[] = {{"50", "35", "20", 0, 40, 0.2}, {"350", "60", "5", 350, 60, 0.05}, {"99", "40", "0", 0, 40, 0}};
    for (const Case& c : cases) {
        g<Network>().artlaenge = 72;
        s.dialog("H0400").type("cupreis", c.cupreis).type("var04", c.var04).type("r5", c.r5).press("OK");
        s.dialog("H0401").press("Abbruch");
        fikoerf();
        ASSERT_TRUE(s.done()) << s.transcript();
        EXPECT_DOUBLE_EQ(g<Session>().cupreis, c.copper) << c.cupreis;
        EXPECT_EQ(g<Network>().artlaenge, c.width) << c.var04;
        EXPECT_DOUBLE_EQ(g<RunState>().lesepause, c.pause) << c.r5;
    }
}

// Another workstation, a process of its own, saves the minute price, the VAT rate and the
// calculation factor while this one runs: this one's next action (the menu frame reads the
// settings before each) works with them.
TEST_F(Fikoerf, ConstantsSavedAtAnotherWorkstationAreInForceAtTheNextAction) {
    openMasters();
    readFirmSettings();
    const double pmin = g<FirmSettings>().pmin, rate = g<FirmSettings>().ustzdf, factor = g<FirmSettings>().kgfiko;
    test::OtherWorkstation other([this] {
        s.dialog("H0400").type("pmin", "0.8").type("ustzdf", "7").type("kgdf", "1.5").press("OK");
        s.message("H0400");  // the rate reaches the customers on file
        s.dialog("H0401").press("Abbruch");
        fikoerf();
        return s.done();
    });
    ASSERT_TRUE(other.held()) << "the other workstation saved";
    EXPECT_DOUBLE_EQ(g<FirmSettings>().pmin, pmin) << "nothing changes in the middle of an action";
    EXPECT_DOUBLE_EQ(g<FirmSettings>().ustzdf, rate);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().kgfiko, factor);
    readFirmSettings();  // as the menu frame does before each action
    EXPECT_DOUBLE_EQ(g<FirmSettings>().pmin, 0.8);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pminfiko, 0.8);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().ustzdf, 7);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().mustz, 7);
    EXPECT_DOUBLE_EQ(g<FirmSettings>().kgfiko, 1.5);
}

TEST_F(Fikoerf, TheTownWrittenByItsPlatePrefixIsStoredAndTakenAtOnce) {
    s.dialog("H0400").type("gostadt", "München").type("gokfz", "m-").press("OK");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    s.verify();
    EXPECT_EQ(value("FIKONST7", "GOSTADT"), "München");
    EXPECT_EQ(value("FIKONST7", "GOKFZ"), "M-");
    EXPECT_EQ(g<FirmSettings>().ganzortStadt, "München");
    EXPECT_EQ(g<FirmSettings>().ganzortKfz, "M-");
}

TEST_F(Fikoerf, EntriesRefuseValuesOutsideTheirRules) {
    auto& p1 = s.dialog("H0400");
    struct Case {
        const char* field;
        const char* refused;
        const char* accepted;
    };
    const Case cases[] = {{"vnr", "0", "99998"},  {"kgdf", "0.99", "1.00"}, {"insdf", "0", "0.01"},
                          {"einhkalk", "X", "j"}, {"dlw", "+", "c"},       {"plw", "1", "+"},
                          {"r5", "21", "0"},      {"r4", "51", "50"},      {"bvnrdf", "0", "1"},
                          {"rn", " ", "J"},       {"nvendor", "3", "0"}};
    for (const Case& c : cases)
        p1.type(c.field, c.refused).key(ui::key::Tab).expectFocus(c.field).type(c.field, c.accepted).key(ui::key::Tab);
    p1.press("Abbruch");
    fikoerf();
    s.verify();
    EXPECT_EQ(value("FIKONST1", "VNR"), "120");
    EXPECT_EQ(value("FIKONST1", "INS"), "5.00");
}

// The cash sales' counter is typed into a text field and read as a number field reads
// it: a typing that is no number is refused with the entry's message, the field waits
// for a new one, and the number typed then is stored.
TEST_F(Fikoerf, TheCashSaleCounterTypedIsTheNumberMeant) {
    auto& p1 = s.dialog("H0400");
    p1.type("bvnrdf", "12-4").key(ui::key::Tab);
    auto& refused = s.message(ui::kRefusedEntry);
    p1.expectFocus("bvnrdf").type("bvnrdf", "1500").key(ui::key::Tab).press("OK");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    s.verify();
    EXPECT_EQ(refused.lines().at(1), "In \"12-4\" steht das Vorzeichen nicht vorn");
    EXPECT_EQ(value("FIKONST1", "BVNR"), "1500");
}

TEST_F(Fikoerf, CancelStoresNothingAndCarriesNoRate) {
    openMasters();
    auto& p1 = s.dialog("H0400");
    p1.type("pmin", "0.9").type("ustzdf", "16").key(ui::key::Tab);
    s.message("H0400");  // the warning of the changed rate
    p1.type("rnummer", "R-9").type("rn", "N").press("Abbruch");
    const double pminBefore = g<FirmSettings>().pmin;
    fikoerf();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(value("FIKONST1", "PMIN"), "0.7500");
    EXPECT_EQ(value("FIKONST1", "USTZ"), "19.0");
    EXPECT_EQ(value("FIKONST1", "RNUMMER"), "R-1000");
    EXPECT_EQ(value("FIKONST2", "RN"), "J");
    EXPECT_EQ(g<FirmSettings>().pmin, pminBefore);
    EXPECT_EQ(g<FirmSettings>().rn, "");
    EXPECT_EQ(column(file("STAMM", "PERSDAT"), "USTZ"), (std::vector<std::string>{"19.0", "0.0", "19.0", "7.0"}));
}

TEST_F(Fikoerf, RateCarriedOnOkPastALockedCustomerWhoseLockIsReported) {
    openMasters();
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(file("STAMM", "PERSDAT"), 3));
    ASSERT_TRUE(other.held());
    auto& p1 = s.dialog("H0400");
    p1.type("ustzdf", "16").key(ui::key::Tab);
    s.message("H0400");
    p1.press("OK");
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    auto& report = s.message("H0400");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    s.verify();

    EXPECT_EQ(column(file("STAMM", "PERSDAT"), "USTZ"), (std::vector<std::string>{"16.0", "0.0", "19.0", "16.0"}));
    EXPECT_EQ(column(file("STAMM", "LIEFDAT"), "USTZ"), (std::vector<std::string>{"16.0", "0.0"}));
    EXPECT_EQ(value("FIKONST1", "USTZ"), "16.0");
    EXPECT_DOUBLE_EQ(g<FirmSettings>().mustz, 16);
    EXPECT_TRUE(mentions(report.lines(), "Kunde 10003 SCHULZ")) << "the locked customer is reported";

    // Every lock the walk took is released again: another workstation gets them.
    other.release();
    for (std::uint32_t rec : {1u, 4u}) {
        test::OtherWorkstation next(test::OtherWorkstation::locksRecord(file("STAMM", "PERSDAT"), rec));
        EXPECT_TRUE(next.held()) << rec;
    }
    test::OtherWorkstation supplier(test::OtherWorkstation::locksRecord(file("STAMM", "LIEFDAT"), 1));
    EXPECT_TRUE(supplier.held());
}

TEST_F(Fikoerf, RunningNumbersMovedElsewhereAreNotSetBack) {
    const std::string k1 = file("STAMM", "FIKONST1");
    auto& p1 = s.dialog("H0400");
    p1.type("rnummer", "R-5000").type("gnummer", "G-401");
    p1.check([&](ui::Dialog&) {
        // Another workstation prints an invoice while the page is open.
        test::OtherWorkstation printer([k1] {
            auto& a = dbf::workspace().select(150);
            if (!a.open(k1, "K1", dbf::OpenMode::Shared)) return false;
            a.goTop();
            if (!a.lockRecord()) return false;
            a.fieldPut(testsupport::fieldPass(), "RNUMMER", "R-1001");
            a.fieldPut(testsupport::fieldPass(), "RNUMMER1", "S-2001");
            a.unlock();
            return true;
        });
        ASSERT_TRUE(printer.held());
    });
    p1.press("OK");
    auto& report = s.message("H0400");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    s.verify();
    EXPECT_EQ(value("FIKONST1", "RNUMMER"), "R-1001");
    EXPECT_EQ(value("FIKONST1", "RNUMMER1"), "S-2001");
    EXPECT_EQ(value("FIKONST1", "GNUMMER"), "G-401");
    EXPECT_TRUE(mentions(report.lines(), "RG-Nummer Kreis 1"));
}

// An invoice circle's counter set by hand into the range of another circle is refused
// as a typed number at a print is: circle 2 draws from 20000, so circle 1 set to 20005
// would give out numbers circle 2 gave out (and hide them from the list of numbers given
// out and not booked). The counter and where its drawing began stay.
TEST_F(Fikoerf, ACounterSetByHandIntoAnotherCircleIsRefused) {
    layoutTable("FIKONST1", {{{"PMIN", xb::Value(0.75, 4)}, {"R2", xb::Value(40.0, 2)},
                              {"USTZ", xb::Value(19.0, 1)}, {"VNR", 120}, {"KG", xb::Value(1.2, 2)},
                              {"ZU", xb::Value(1.1, 2)}, {"INS", xb::Value(5.0, 2)}, {"DLW", "A"},
                              {"PLW", "F"}, {"VAR02", " "}, {"VAR04", "40"}, {"LPZ", "1"},
                              {"RNUMMER", "10003"}, {"RNUMMERAB", "10000"}, {"RNUMMER1", "20010"},
                              {"RNUMMER1AB", "20000"}, {"RNUMMER2", "30000"}, {"RNUMMER2AB", "30000"},
                              {"GNUMMER", "90000"}, {"GNUMMERAB", "90000"}, {"BNUMMER", "B-50"}, {"BVNR", 42},
                              {"LRAND", 3}, {"ZPZ", "10"}}});
    s.dialog("H0400").type("rnummer", "20005").press("OK");
    s.tolerateMessages("H0400");
    s.dialog("H0401").press("Abbruch");
    fikoerf();
    EXPECT_EQ(value("FIKONST1", "RNUMMER"), "10003") << "circle 1 set inside circle 2's numbers";
    EXPECT_EQ(value("FIKONST1", "RNUMMERAB"), "10000");
    EXPECT_EQ(value("FIKONST1", "RNUMMER1"), "20010");
}

TEST_F(Fikoerf, SettingsRecordLockedElsewhereSavesNothing) {
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord(file("STAMM", "FIKONST1"), 1));
    ASSERT_TRUE(other.held());
    s.dialog("H0400").type("pmin", "0.9").type("rnummer", "R-7").press("OK");
    s.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    s.message("H9010");
    s.message("H0400");
    fikoerf();
    s.verify();
    other.release();
    EXPECT_EQ(value("FIKONST1", "PMIN"), "0.7500");
    EXPECT_EQ(value("FIKONST1", "RNUMMER"), "R-1000");
    for (int no : {area::FIKONST1, area::FIKONST2, area::FIKONST7, area::VALUTA})
        EXPECT_FALSE(dbf::workspace().used(no)) << no;
}

TEST_F(Fikoerf, CopperStepOpensTheQuotationPageAsOneArgument) {
    dbf::workspace().closeAll();
    layoutTable("FIKONST2", {[] {
                    auto r = switches2();
                    r["CU"] = "J";
                    return r;
                }()});
    os::ScopedRecordingLauncher launcher;
    const std::string url = "https://kupfer.example/notiz?a=1&b=2;x";
    s.dialog("H0403").type("delnotiz", url).type("cuabfrage", "x").key(ui::key::Tab).expectFocus("cuabfrage")
        .type("cuabfrage", "j").press("OK");
    s.dialog("H0400").press("Abbruch");
    fikoerf();
    s.verify();
    ASSERT_EQ(launcher->calls().size(), 1u);
    EXPECT_EQ(launcher->calls()[0].args.back(), url);
    EXPECT_EQ(value("FIKONST1", "DELNOTIZ"), "");  // the page was cancelled
}

TEST_F(Fikoerf, LetterheadSavedAndCopiedToTheListFolderWithItsIndex) {
    layoutTable("PSFIRMA", {{{"LINK", " "}, {"FIKOPF1", "Alt"}, {"FIKOPF7", "Zeile 7"}}}, "LOCAL");
    s.dialog("H0400").press("OK");
    s.dialog("H0401").type("fikopf1", "Elektro Muster GmbH").type("fikopf6", "Muster, Weg 1, 12345 Ort").press("OK");
    fikoerf();
    s.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(value("PSFIRMA", "LINK", "LOCAL"), "1");
    EXPECT_EQ(value("PSFIRMA", "FIKOPF1", "LOCAL"), "Elektro Muster GmbH");
    EXPECT_EQ(value("PSFIRMA", "FIKOPF1", "LISTEN"), "Elektro Muster GmbH");
    EXPECT_EQ(value("PSFIRMA", "FIKOPF6", "LISTEN"), "Muster, Weg 1, 12345 Ort");
    EXPECT_EQ(value("PSFIRMA", "FIKOPF7", "LISTEN"), "Zeile 7");
    EXPECT_EQ(value("PSFIRMA", "LINK", "LISTEN"), "1");
    const fs::path ntx = inst_.root() / "f" / "LISTEN" / "psfirma.ntx";
    ASSERT_TRUE(fs::exists(ntx));
    auto& a = dbf::workspace().select(0);
    a.open(file("LISTEN", "PSFIRMA"), "P", dbf::OpenMode::Shared);
    a.addIndex(ntx.string());
    EXPECT_EQ(xb::lower(a.orderInfo(1).keyExpr), "link");
    EXPECT_TRUE(a.seek(xb::Value("1")));
    a.close();
}

// A letterhead table of no record beside its index, as a new installation makes it:
// the record written in place is named by the index too.
TEST_F(Fikoerf, LetterheadWrittenInPlaceRenewsTheIndexBesideIt) {
    test::makeCatalogueTable(inst_.folder("LOCAL"), "PSFIRMA", {}, true);
    s.dialog("H0400").press("OK");
    s.dialog("H0401").type("fikopf1", "Elektro Muster GmbH").press("OK");
    fikoerf();
    s.verify();
    auto& a = dbf::workspace().select(0);
    a.open(file("LOCAL", "PSFIRMA"), "P", dbf::OpenMode::Shared);
    a.addIndex((inst_.root() / "f" / "LOCAL" / "psfirma.ntx").string());
    EXPECT_EQ(a.recCount(), 1u);
    EXPECT_TRUE(a.seek(xb::Value("1")));
    a.close();
}

TEST_F(Fikoerf, LetterheadCancelledOrInTheListFolderIsNotCopied) {
    layoutTable("PSFIRMA", {{{"LINK", " "}, {"FIKOPF1", "Lokal"}}}, "LOCAL");
    s.dialog("H0400").press("OK");
    s.dialog("H0401").type("fikopf1", "Neu").press("Abbruch");
    fikoerf();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(value("PSFIRMA", "FIKOPF1", "LOCAL"), "Lokal");
    EXPECT_EQ(value("PSFIRMA", "LINK", "LOCAL"), "");
    EXPECT_EQ(value("PSFIRMA", "FIKOPF1", "LISTEN"), "Liste");

    // Found only in the list folder: saved in place, no copy and no index made.
    fs::remove(inst_.root() / "f" / "LOCAL" / "psfirma.dbf");
    s.dialog("H0400").press("OK");
    s.dialog("H0401").type("fikopf2", "Zweite").press("OK");
    fikoerf();
    s.verify();
    EXPECT_EQ(value("PSFIRMA", "FIKOPF2", "LISTEN"), "Zweite");
    EXPECT_EQ(value("PSFIRMA", "LINK", "LISTEN"), "1");
    EXPECT_FALSE(fs::exists(inst_.root() / "f" / "LISTEN" / "psfirma.ntx"));
}

TEST_F(Fikoerf, ReachableFromTheMenuByName) {
    ActionTable table;
    registerFrameActions(table);
    EXPECT_TRUE(table.contains("fikoerf"));
}

}  // namespace
}  // namespace veq
