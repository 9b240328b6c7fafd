// Material orders captured line by line, over the order table and over the year file:
// the entry dialog and the number it draws, the window's keys and buttons, the print
// from F5, the marked lines removed, the counter and registers, the cancels that spend
// nothing, the table held by another workstation, a full disk, and the window's bindings.
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "bestellzeilen_fixture.h"
#include "common/workareas.h"
#include "dbf/error.h"
#include "dbf/filelock.h"
#include "purchasing/bestell3n.h"
#include "purchasing/bestnummer.h"
#include "purchasing/erfassung.h"
#include "state/articlesearch.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "state/printoptions.h"
#include "data/workstation.h"
#include "support/catalogue_tables.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;
using ui::key::Enter;
using ui::key::Esc;

TEST(CaptureTexts, TheClosingTextsJoinedTo254AndTheHelpIdsOfTheWindows) {
    EXPECT_EQ(nachtext({"", "", "", ""}), std::string(254, ' '));
    EXPECT_EQ(xb::rtrim(nachtext({" Bitte ", "", "bis 7 Uhr", ""})), "Bitte  bis 7 Uhr");
    const std::string lang(96, 'x');
    const std::string t = nachtext({lang, lang, lang, lang});
    EXPECT_EQ(t.size(), 254u);
    EXPECT_EQ(t.substr(96, 1), " ");
    const auto ids = erfassungsHilfen();
    EXPECT_EQ(ids[0], "H10-00   ");
    EXPECT_EQ(ids[8], "H10-08    ");
    EXPECT_EQ(ids[15], "H10-09    ");
    EXPECT_EQ(ids[19], "H10-13    ");
    EXPECT_EQ(ids[34], "H10-34    ");
    EXPECT_EQ(ids[35], "H10-36    ");
}

class Capture : public PurchasingTest {
protected:
    std::vector<std::vector<std::string>> printed;  // per printout: article and quantity of its lines

    void SetUp() override {
        lieferer("GR", "Grosso", "00007", "K-4711");
        lieferer("AB", "Alpha", "00008", "K-1");
        artikel("K1", "GR", 1);
        artikel("Z9", "AB", 1);
        g<FirmSettings>().bn = "J";
        for (const char* f : {"BESTELL.DBF", "BESTELL.NTX", "BESTELL1.NTX", "BESTELL2.NTX"})
            fs::remove(fs::path(os::native(g<Folders>().veqpfad)) / f);
        setReportRuntime(&recorder);
    }
    struct Recorder : ReportRuntime {
        Capture& t;
        explicit Recorder(Capture& c) : t(c) {}
        char run(RRREPORT& rep, const ReportRun& r) override {
            std::vector<std::string> lines;
            for (const auto& l : rows("PBESTELL", g<Folders>().alpfad))
                if (!l.at("ARTSCH").empty()) lines.push_back(l.at("ARTSCH") + " " + l.at("MENGE"));
            t.printed.push_back(lines);
            return t.druck.run(rep, r);
        }
    } recorder{*this};

    std::string stand() const { return rows("FIKONST9", g<Folders>().stpfad).at(0).at("BESTNR"); }
    // The lines of a table of the data folder: "BESTNR APOS ARTSCH MENGE [M]".
    static std::vector<std::string> lines(const std::string& table) {
        std::vector<std::string> out;
        for (const auto& r : rows(table, g<Folders>().veqpfad))
            out.push_back(r.at("BESTNR") + " " + r.at("APOS") + " " + r.at("ARTSCH") + " " + r.at("MENGE") + " [" +
                          r.at("M") + "]");
        return out;
    }
    void ended() {
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_FALSE(g<DocumentContext>().matbestellung);
        EXPECT_FALSE(dbf::workspace().area(area::ORDER_LINES).used()) << "the order lines are left to others";
        const dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
        EXPECT_TRUE(!art.used() || art.filterText().empty()) << "the article filter is gone";
    }
    // One article line: N, the quantity and number, then the second dialog confirmed.
    static void neueZeile(ui::headless::DialogExpectation& w, ui::headless::Script& s, const std::string& menge,
                          const std::string& artsch) {
        w.key('n');
        s.dialog("H1906").type("MENGE", menge).type("artschdf", artsch).key(Enter);
        s.dialog("H1908").press("OK");
    }
};

TEST_F(Capture, OverTheOrderTableTwoListsAreCapturedPrintedAndTheMarkedLineRemoved) {
    script.dialog("H1900")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "1") << "a new counter proposes 1";
        })
        .type("lieferer", "gr")
        .type("afilter", "X")
        .type("zfilter", "N")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.valueText(*ui::headless::findItem(d, "filterzeige")).find("falsche Eingabe"), std::string::npos);
        })
        .type("komm", "Neubau Meier")
        .press("OK");
    auto& w = script.dialog("Bestellerfassung");
    w.check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Lieferer GROSSO"), std::string::npos) << "the supplier's short name in the header";
        EXPECT_NE(d.dump().find("Bestellung 1"), std::string::npos);
        EXPECT_EQ(ui::headless::findItem(d, "oBrowse")->source->columns.size(), 11u) << "no GA over the order table";
        EXPECT_TRUE(dbf::workspace().area(area::ARTIKEL).filterText().empty()) << "\"X\" filters nothing";
    });
    neueZeile(w, script, "4", "K1");
    w.key('n');
    script.dialog("H1906").type("MENGE", "2").type("artschdf", "E").key(Enter);
    script.dialog("H1908").type("ARTTEXT1", "Schrauben").press("OK");
    w.key('L').key(ui::key::fn(5));
    script.dialog("H1907").press("OK");
    script.message("H9001");
    script.dialog("H1910").type("antwort", "J").key(Enter);
    // The second list proposes the next number; the first stays with its lines.
    script.dialog("H1900")
        .check([](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "2"); })
        .type("lieferer", "AB")
        .type("afilter", "J")
        .press("OK");
    auto& w2 = script.dialog("Bestellerfassung");
    w2.check([](ui::Dialog& d) {
        EXPECT_EQ(ui::headless::findItem(d, "oBrowse")->source->lastPos() >= 0, true);
        EXPECT_EQ(dbf::workspace().area(area::ARTIKEL).filterText().find("AB") != std::string::npos, true);
    });
    neueZeile(w2, script, "9", "Z9");
    w2.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0], (std::vector<std::string>{"K1 4.00"})) << "the line marked * is not printed";
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 100 K1 4.00 []", "2 100 Z9 9.00 []"}));
    EXPECT_EQ(stand(), "3") << "each list drew its number";
    const auto reg = rows("BESTELLS", g<Folders>().stpfad);
    ASSERT_EQ(reg.size(), 2u);
    EXPECT_EQ(reg[0].at("BESTNR"), "1");
    EXPECT_EQ(reg[0].at("LKZ"), "GR");
    EXPECT_EQ(reg[0].at("KOMMISSION"), "Neubau Meier");
    EXPECT_EQ(reg[1].at("BESTNR"), "2");
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).size(), 2u) << "the order register holds both";
}

TEST_F(Capture, ACancelSpendsNothingAndAnotherWorkstationsTableEndsTheCapture) {
    script.dialog("H1900").type("lieferer", "GR").key(Esc);
    bestell3n();
    ended();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(stand(), "");
    EXPECT_TRUE(rows("BESTELLS", g<Folders>().stpfad).empty());

    // The window left with Esc: its number stays drawn, nothing more.
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    script.dialog("Bestellerfassung").key('L').key(Esc);
    bestell3n();
    ended();
    EXPECT_EQ(stand(), "2");

    OtherWorkstation other(OtherWorkstation::opens(os::native(g<Folders>().veqpfad + "BESTELL.DBF"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    script.message("");  // held by another workstation
    bestell3n();
    ended();
    EXPECT_EQ(stand(), "2") << "no number spent";
}

TEST_F(Capture, ARegisteredNumberTypedOpensThatOrderAgainAndARefusedOneAsksAgain) {
    script.dialog("H1900").type("lieferer", "GR").type("komm", "Neubau Meier").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "4", "K1");
    w.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    ASSERT_EQ(stand(), "2");

    // Order 1 continued: its line shown, a line added after it, nothing drawn.
    script.dialog("H1900").type("lieferer", "GR").type("bestnrdf", "1").press("OK");
    auto& w2 = script.dialog("Bestellerfassung");
    w2.check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Bestellung 1 "), std::string::npos);
        EXPECT_NE(d.dump().find("Kommission Neubau Meier"), std::string::npos) << "its commission kept";
        EXPECT_GE(ui::headless::findItem(d, "oBrowse")->source->lastPos(), 0) << "its line is there";
    });
    neueZeile(w2, script, "9", "Z9");
    w2.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    EXPECT_EQ(script.transcript().find("schon vergeben"), std::string::npos) << script.transcript();
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 100 K1 4.00 []", "1 200 Z9 9.00 []"}));
    EXPECT_EQ(stand(), "2");
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).size(), 1u);
    const auto bestells = rows("BESTELLS", g<Folders>().stpfad);
    ASSERT_EQ(bestells.size(), 1u);
    EXPECT_EQ(bestells[0].at("KOMMISSION"), "Neubau Meier");

    // A number that can't be had: told, and the entry dialog asked again.
    script.dialog("H1900").type("lieferer", "GR").type("bestnrdf", "999999999999999").press("OK");
    script.message("");
    script.dialog("H1900").key(Esc);
    bestell3n();
    ended();
    EXPECT_NE(script.transcript().find("keine Nummer mehr in 15 Stellen"), std::string::npos);
    EXPECT_EQ(stand(), "2");
    EXPECT_EQ(rows("BESTELL", g<Folders>().stpfad).size(), 1u);
}

// A registered order is opened only as its own supplier's, and only where its lines are:
// typed with another supplier it is refused naming its own, and a number a job's
// material-order list spent (registered, its lines in the job's document) is spent.
TEST_F(Capture, ARegisteredNumberOfAnotherSupplierOrWithoutLinesHereIsRefused) {
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "4", "K1");
    w.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    ASSERT_TRUE(bestellnummerZiehen("7", false, "GR", "").ok) << "the job's list spends 7";

    struct Fall {
        const char* lieferer;
        const char* nummer;
        std::vector<std::string> meldung;
    };
    const std::vector<Fall> faelle = {
        {"AB", "1", {"Die Bestellung 1 ist eine Bestellung beim Lieferer GR", "Bitte diesen Lieferer eingeben oder eine andere Nummer wählen"}},
        {"GR", "7", {"Die Bestellnummer 7 ist schon vergeben", "Bitte eine andere Nummer wählen"}},
    };
    for (const Fall& f : faelle) {
        script.dialog("H1900").type("lieferer", f.lieferer).type("bestnrdf", f.nummer).press("OK");
        auto& refused = script.message("");
        script.dialog("H1900").key(Esc);
        bestell3n();
        ended();
        EXPECT_EQ(std::vector<std::string>(refused.lines().begin() + 1, refused.lines().end()), f.meldung)
            << f.lieferer << " " << f.nummer;
    }
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 100 K1 4.00 []"}));
    const auto bestells = rows("BESTELLS", g<Folders>().stpfad);
    ASSERT_EQ(bestells.size(), 1u);
    EXPECT_EQ(bestells[0].at("LKZ"), "GR") << "the register keeps the order's supplier";
}

TEST_F(Capture, AnUnreadableOrderNumberIndexIsBuiltAgain) {
    script.dialog("H1900").key(Esc);
    bestell3n();
    const fs::path ordner = os::native(g<Folders>().veqpfad);
    const auto before = fs::last_write_time(ordner / "BESTELL2.NTX");
    {
        std::ofstream damaged(ordner / "BESTELL1.NTX", std::ios::binary | std::ios::trunc);
        damaged << "kaputt";
    }
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    w.check([&](ui::Dialog&) {
        EXPECT_GT(fs::file_size(ordner / "BESTELL1.NTX"), 1000u) << "built again";
        EXPECT_EQ(fs::last_write_time(ordner / "BESTELL2.NTX"), before) << "a sound index is left as it is";
    });
    neueZeile(w, script, "4", "K1");
    w.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 100 K1 4.00 []"}));
}

TEST_F(Capture, TheWindowsKeysAreItsBindingsAndCellEditsKeepTheMasksRules) {
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "4", "K1");
    // F10, Shift+F6 and Shift+F8 are bound keys only: no mark (Y), no page break (U), no
    // mark taken away (W); F4, F5, F6 and F8 are no letters either.
    w.key('L');
    script.dialog("H1905").press("OK");
    w.key(ui::key::fn(10));
    script.message("H9012");  // no office program
    w.key(ui::key::shift(ui::key::fn(6)));
    script.message("H1908");  // no mail address
    w.key(ui::key::shift(ui::key::fn(8)));
    w.key(ui::key::fn(4)).key(ui::key::fn(6)).key(ui::key::fn(8));
    w.check([](ui::Dialog&) {
        EXPECT_EQ(dbf::workspace().area(area::ORDER_LINES).recCount(), 1u) << "no page break";
        EXPECT_EQ(fieldText(dbf::workspace().area(area::ORDER_LINES), "M"), "*") << "the mark stays";
    });
    // A cell: the same value writes nothing, a wrong one is refused, a good one written.
    w.editCell("oBrowse", 3, xb::Value(0.0, 2));
    script.message("H1903");
    w.editCell("oBrowse", 2, xb::Value(1000000.0, 0));
    script.message("H1903");
    w.editCell("oBrowse", 1, xb::Value(std::string("Q")));
    script.message("H1903");
    w.editCell("oBrowse", 2, xb::Value(150.0, 0)).editCell("oBrowse", 3, xb::Value(7.0, 2)).editCell("oBrowse", 1, xb::Value(std::string(" ")));
    w.check([](ui::Dialog&) {
        dbf::WorkArea& z = dbf::workspace().area(area::ORDER_LINES);
        EXPECT_EQ(fieldText(z, "APOSSTR"), "   150") << "the text key follows the line number";
        EXPECT_FALSE(zelleSchreiben(z, "MENGE", xb::Value(7.0, 2))) << "the same value writes nothing";
        EXPECT_FALSE(zelleSchreiben(z, "ARTSCH", xb::Value(std::string("K1")))) << "nor a text padded alike";
    });
    w.key(Enter);
    script.dialog("H1904").press("OK");
    w.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 150 K1 7.00 []"})) << "Enter edits; the window stayed open";
}

// S finds a line by its number in the order table, whose lines are in order under the
// order number: L then marks the line found, and it goes at the end of the list.
TEST_F(Capture, TheLineSearchFindsTheLineOfTheOrderByItsNumber) {
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "1", "K1");
    neueZeile(w, script, "2", "K1");
    neueZeile(w, script, "3", "K1");
    w.key('s');
    script.dialog("Suche Zeile").type("suchstring", "200").key(Enter);
    w.key('l').press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3n();
    ended();
    EXPECT_EQ(lines("BESTELL"), (std::vector<std::string>{"1 100 K1 1.00 []", "1 300 K1 3.00 []"}));
}

class YearCapture : public Capture {
protected:
    static xb::Date silvester() { return xb::Date::fromYmd(2024, 12, 31); }
    static xb::Date neujahr() { return xb::Date::fromYmd(2025, 1, 1); }
};

TEST_F(YearCapture, TheYearFileTakesTheLinesAndF5PrintsPerSupplierThenClosesIt) {
    script.dialog("H1900")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "lieferer")->buffer), "99");
        })
        .type("bestnrdf", "b7")
        .press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "4", "K1");
    w.key('n');
    script.dialog("H1906").type("MENGE", "2").type("artschdf", "Z9").key(Enter);
    script.dialog("H1908").type("lkz", "AB").press("OK");
    w.key('L').key(ui::key::fn(5));
    script.dialog("H2750")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("|GR|AB|"), std::string::npos) << "the suppliers among the lines";
        })
        .type("eka", "L")
        .press("OK");
    script.message("H9001");
    script.message("");  // nothing for AB but the marked line
    bestell3(silvester);
    ended();
    EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL24.DBF"));
    for (const char* ntx : {"BESTEL24.NTX", "BESTEM24.NTX", "BESTEN24.NTX"})
        EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().veqpfad)) / ntx)) << ntx;
    EXPECT_EQ(lines("BESTEL24"), (std::vector<std::string>{"B7 100 K1 4.00 []", "B7 200 Z9 2.00 [*]"}))
        << "the print leaves the marked line";
    ASSERT_EQ(printed.size(), 1u) << "the marked line was AB's only one" << ::testing::PrintToString(printed);
    EXPECT_EQ(printed[0], (std::vector<std::string>{"K1 4.00"}));

    // New Year: a new, empty file; the notes marker of the supplier.
    dbf::workspace().area(area::LIMEMO).close();
    test::makeCatalogueTable(fs::path(os::native(g<Folders>().stpfad)), "LIMEMO",
                             {{{"PERSNR", xb::Value(std::string("7"))}, {"PAPER", xb::Value(std::string("Nur vormittags liefern"))}}});
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    script.dialog("Bestellerfassung")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Memo:"), std::string::npos);
            EXPECT_NE(d.dump().find("\"K-      \""), std::string::npos) << "Grosso has a note";
            EXPECT_EQ(ui::headless::findItem(d, "oBrowse")->source->atEnd(), true) << "last year's lines are not shown";
            const auto& spalten = ui::headless::findItem(d, "oBrowse")->source->columns;
            ASSERT_EQ(spalten.size(), 12u) << "the year file of today's layout carries GA";
            EXPECT_EQ(spalten[2].header, "GA");
        })
        .key(Esc);
    bestell3(neujahr);
    ended();
    EXPECT_TRUE(fs::exists(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL25.DBF"));
    EXPECT_EQ(lines("BESTEL24").size(), 2u);
}

// In the year file too, a registered order opens as its own supplier's only: an order for
// all suppliers typed with one of them is refused naming it, and opens again with "99".
TEST_F(YearCapture, ARegisteredOrderOpensOnlyWithItsOwnSupplier) {
    script.dialog("H1900").type("bestnrdf", "b7").press("OK");
    auto& w = script.dialog("Bestellerfassung");
    neueZeile(w, script, "4", "K1");
    w.press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3(silvester);
    ended();
    script.dialog("H1900").type("lieferer", "GR").type("bestnrdf", "b7").press("OK");
    auto& refused = script.message("");
    script.dialog("H1900").type("lieferer", "99").press("OK");
    script.dialog("Bestellerfassung")
        .check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Bestellung B7"), std::string::npos);
            EXPECT_GE(ui::headless::findItem(d, "oBrowse")->source->lastPos(), 0) << "its line is there";
        })
        .press("OK");
    script.dialog("H1910").type("antwort", "N").key(Enter);
    bestell3(silvester);
    ended();
    EXPECT_EQ(refused.lines().at(1), "Die Bestellung B7 ist eine Bestellung für alle Lieferer (99)");
    EXPECT_EQ(lines("BESTEL24"), (std::vector<std::string>{"B7 100 K1 4.00 []"}));
}

// The data folder's disk, full once `voll` is set: a write that would grow a file of
// the folder fails as the system fails it, one within a file's size goes through.
struct VollePlatte : dbf::testing::FileWatch {
    fs::path ordner = fs::path(os::native(g<Folders>().veqpfad)).parent_path();
    bool voll = false;
    VollePlatte() { dbf::testing::watch = this; }
    ~VollePlatte() override { dbf::testing::watch = nullptr; }
    VollePlatte(const VollePlatte&) = delete;
    VollePlatte& operator=(const VollePlatte&) = delete;

    void pruefe(int fd, std::uint64_t ende) const {
        const fs::path datei = fs::read_symlink("/proc/self/fd/" + std::to_string(fd));
        struct stat st {};
        if (voll && datei.parent_path() == ordner &&
            ::fstat(fd, &st) == 0 && ende > static_cast<std::uint64_t>(st.st_size))
            throw dbf::Error(datei.filename().string(), std::strerror(ENOSPC));
    }
    void write(int fd, std::uint64_t off, const void*, std::size_t len) override { pruefe(fd, off + len); }
    void resize(int fd, std::uint64_t size) override { pruefe(fd, size); }
    void synced(int) override {}
};

// The disk of the order lines fills while the window is open, over the order table and
// over the year file: the line that can't be written is told and ends the capture, the
// lines written before stay, and an order left without a line spends no number.
TEST_F(YearCapture, AFullDiskDuringTheCaptureIsToldAndLosesNoLine) {
    VollePlatte platte;
    const std::vector<std::pair<std::string, std::function<void()>>> captures = {
        {"BESTELL", [] { bestell3n(); }}, {"BESTEL25", [] { bestell3(neujahr); }}};
    std::string nummer = "1";
    for (const auto& [table, capture] : captures) {
        SCOPED_TRACE(table);
        platte.voll = false;
        auto schreibfehler = [this](const std::string& folge) {
            auto& said = script.message("H1903");
            return [&said, folge] {
                ASSERT_EQ(said.lines().size(), 4u);
                EXPECT_EQ(said.lines()[1].rfind("Die Bestellzeile konnte nicht geschrieben werden: ", 0), 0u)
                    << said.lines()[1];
                EXPECT_NE(said.lines()[1].find(std::strerror(ENOSPC)), std::string::npos) << said.lines()[1];
                EXPECT_EQ(said.lines()[2], folge);
                EXPECT_EQ(said.lines()[3], "Die Materialbestellung wird beendet");
            };
        };
        // A line written, then the disk full: the next one fails, the first one stays.
        script.dialog("H1900").type("lieferer", "GR").press("OK");
        auto& w = script.dialog("Bestellerfassung");
        neueZeile(w, script, "4", "K1");
        w.check([&platte](ui::Dialog&) { platte.voll = true; }).key('n');
        const auto erhalten = schreibfehler("Die bis dahin erfassten Zeilen bleiben erhalten");
        capture();
        ended();
        erhalten();
        const std::string stand1 = stand();
        EXPECT_EQ(stand1, std::to_string(std::stoi(nummer) + 1)) << "the order with its line keeps its number";
        // On the full disk a new order's first line fails: its number goes back.
        script.dialog("H1900").type("lieferer", "GR").press("OK");
        script.dialog("Bestellerfassung").key('n');
        const auto zurueck = schreibfehler("Die Bestellnummer " + stand1 + " wird nicht vergeben");
        capture();
        ended();
        zurueck();
        platte.voll = false;  // room made again: the table is read as it was
        EXPECT_EQ(lines(table), (std::vector<std::string>{nummer + " 100 K1 4.00 []"}));
        EXPECT_EQ(stand(), stand1);
        const auto reg = rows("BESTELL", g<Folders>().stpfad);
        ASSERT_FALSE(reg.empty());
        EXPECT_EQ(reg.back().at("BESTNR"), nummer) << "the register holds the order with its line only";
        nummer = stand1;
    }
}

TEST_F(YearCapture, ADamagedYearFileIsToldAndSpendsNoNumber) {
    {
        std::ofstream damaged(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL25.DBF", std::ios::binary);
        damaged << "kein dBASE";
    }
    script.message("");  // "Die Bestelldatei BESTEL25 ist beschädigt"
    bestell3(neujahr);
    ended();
    EXPECT_NE(script.transcript().find("beschädigt"), std::string::npos) << script.transcript();
    EXPECT_EQ(stand(), "");
    EXPECT_EQ(fs::file_size(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL25.DBF"), 10u) << "left as it was";
}

TEST_F(YearCapture, AnUnreadableIndexIsBuiltAgainAndTheSearchAsksWhatTheOrderIsKeyedBy) {
    script.dialog("H1900").key(Esc);
    bestell3(neujahr);
    const fs::path ntx = fs::path(os::native(g<Folders>().veqpfad)) / "BESTEM25.NTX";
    ASSERT_TRUE(fs::exists(ntx));
    const auto before = fs::last_write_time(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL25.NTX");
    {
        std::ofstream damaged(ntx, std::ios::binary | std::ios::trunc);
        damaged << "kaputt";
    }
    g<Session>().stype = "D";  // left by another browse
    script.dialog("H1900").type("lieferer", "GR").press("OK");
    script.dialog("Bestellerfassung").press("S Suche ").key(Esc);
    script.dialog("").check([](ui::Dialog& d) {
        EXPECT_NE(d.dump().find("Suchnummer eingeben"), std::string::npos) << "the year file's lines are by number";
    }).key(Esc);
    bestell3(neujahr);
    ended();
    EXPECT_GT(fs::file_size(ntx), 1000u) << "built again";
    EXPECT_EQ(fs::last_write_time(fs::path(os::native(g<Folders>().veqpfad)) / "BESTEL25.NTX"), before)
        << "a sound index is left as it is";
}

}  // namespace
}  // namespace veq::test
