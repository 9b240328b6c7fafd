// The service program's functions reached by name, over its tables made by code: the
// order counter with its lock, the text-block search field, and the own-form printout
// with its name kept in kdform.xbm.
#include <filesystem>
#include <fstream>

#include "common/savedvars.h"
#include "common/workareas.h"
#include "data/workstation.h"
#include "sales/aufdru33.h"
#include "sales/flosuch1.h"
#include "sales/kdaufcount.h"
#include "sales_fixture.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/formfields.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/serviceorder.h"
#include "support/tables.h"
#include "ui/keys.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

class ServiceTools : public SalesTest {
protected:
    static std::string zaehler() {
        const auto r = rows("KDFIKO2", g<Folders>().stpfad);
        return r.empty() ? "-" : xb::rtrim(r.at(0).at("KDAUFTRAG").text());
    }
    static void kdfiko2(const std::string& nummer) {
        testsupport::makeTableByName(os::native(g<Folders>().stpfad + "KDFIKO2.DBF"),
                                     {{"KDAUFTRAG", 'C', 8, 0}, {"RDRUCKER1", 'C', 8, 0}},
                                     {{{"KDAUFTRAG", xb::Value(nummer)}}});
    }
    static void kdbaust() {
        const std::string folder = os::native(g<Folders>().kdpfad);
        fs::create_directories(folder);
        testsupport::makeTableByName(
            fs::path(folder) / "KDBAUST.DBF", {{"ARTSCH", 'C', 15, 0}, {"ARTTEXT1", 'C', 50, 0}, {"TEXT", 'M', 10, 0}},
            {{{"ARTSCH", xb::Value("ABGAS")}, {"ARTTEXT1", xb::Value("Abgasmessung")}},
             {{"ARTSCH", xb::Value("HEIZUNG")}, {"ARTTEXT1", xb::Value("Heizungswartung")}},
             {{"ARTSCH", xb::Value("WASSER")}, {"ARTTEXT1", xb::Value("Wasserschaden")}}},
            {{"KDBAUST.NTX", "artsch"}});
    }
};

TEST_F(ServiceTools, TheNextOrderNumberKeepsItsDigitRunsWidth) {
    for (const auto& [vorher, breite, nachher] : std::vector<std::tuple<std::string, std::size_t, std::string>>{
             {"A0099", 8, "A0100"}, {"99", 8, "100"},      {"KD-12/34", 8, "KD-12/35"}, {"ABC", 8, "ABC1"},
             {"", 8, "1"},          {"  17", 8, "18"},     {"A12B", 8, "A13B"},         {"KD-0999", 8, "KD-1000"},
             {"X9", 8, "X10"},      {"9999", 4, "-"},      {"ABCDEFGH", 8, "-"},        {"12345678", 8, "12345679"}}) {
        const auto n = naechsteKdNummer(vorher, breite);
        EXPECT_EQ(n.value_or("-"), nachher) << "'" << vorher << "'";
    }
}

TEST_F(ServiceTools, TheCounterIsDrawnFromTheStoredNumberUnderItsLock) {
    kdfiko2("A0099");
    ServiceOrder& so = g<ServiceOrder>();
    so.kn = "N";
    kdaufcount();
    EXPECT_EQ(zaehler(), "A0099") << "numbering off: nothing drawn";

    so.kn = "J";
    so.kdaufnr = "A0001";  // read long ago: another workstation has drawn since
    kdaufcount();
    EXPECT_EQ(zaehler(), "A0100");
    EXPECT_EQ(so.kdaufnr, "A0100   ");
    EXPECT_FALSE(dbf::workspace().area(area::KDFIKO2).used()) << "nothing left open";
    kdaufcount();
    EXPECT_EQ(zaehler(), "A0101") << "never the same number twice";

    // Held by another workstation: given up, nothing written.
    test::OtherWorkstation other(
        test::OtherWorkstation::locksRecord(os::native(g<Folders>().stpfad + "KDFIKO2.DBF"), 1));
    ASSERT_TRUE(other.held());
    g<Network>().netz = true;
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    g<DialogState>().esca = false;
    kdaufcount();
    script.verify();
    other.release();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(zaehler(), "A0101");
    EXPECT_EQ(so.kdaufnr, "A0101   ");

    // A number that has no room left is refused, not cut.
    kdfiko2("99999999");
    script.message("H2945");
    kdaufcount();
    script.verify();
    EXPECT_EQ(zaehler(), "99999999");
    EXPECT_NE(script.transcript().find("kann nicht weitergezählt werden"), std::string::npos);
}

TEST_F(ServiceTools, TheTextBlockSearchPassesKnownKeysAndPlacesThePicker) {
    kdbaust();
    ServiceOrder& so = g<ServiceOrder>();
    struct Fall {
        std::string key;
        bool dialog;
    };
    for (const Fall& f : std::vector<Fall>{{"HEIZUNG", false}, {"STANDARD", false}, {"ST      ", false},
                                           {"ST", false},      {"STANDARD1", true}, {"", true}, {"        ", true}}) {
        so.formulardf = "VORHER  ";
        if (f.dialog) script.dialog("H2942").key(ui::key::Esc);
        flosuch1(f.key);
        script.verify();
        EXPECT_EQ(so.formulardf, "VORHER  ") << "'" << f.key << "'";
        if (f.dialog) {
            EXPECT_TRUE(g<DialogState>().esca) << "'" << f.key << "'";
        }
    }

    // The key typed places the picker; the block taken there is the answer. The picker
    // shows the text blocks whatever table another caller named last.
    so.formulardf = "VORHER  ";
    g<DocumentContext>().baudatei = "PERSDAT";
    script.dialog("H2942").type("wgdf", "hei").key(ui::key::Enter);
    script.dialog("Auswahl der Textbausteine").check([](ui::Dialog&) {
        EXPECT_EQ(xb::rtrim(fieldText(dbf::workspace().area(area::KDBAUST), "ARTSCH")), "HEIZUNG");
    }).key(ui::key::Down).key(ui::key::Enter);
    flosuch1("UNBEKANNT");
    script.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    EXPECT_EQ(xb::rtrim(so.formulardf), "WASSER");
    EXPECT_EQ(dbf::workspace().selected(), area::KDBAUST);

    // The picker cancelled: nothing taken.
    script.dialog("H2942").type("wgdf", "abg").key(ui::key::Enter);
    script.dialog("Auswahl der Textbausteine").key(ui::key::Esc);
    flosuch1("");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(xb::rtrim(so.formulardf), "WASSER");
}

TEST_F(ServiceTools, WithoutTextBlocksTheSearchSaysSo) {
    script.message("H2901");
    callAction("flosuch1");
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
}

TEST_F(ServiceTools, AnOwnFormIsPrintedAndProposedAgain) {
    testsupport::makeTable(os::native(g<Folders>().alpfad + "EIGENLST.DBF"), {{"ZEILE", 'C', 40, 0}},
                           {{xb::Value("Erste Zeile der eigenen Liste")}});
    std::ofstream(os::native(g<PrintOptions>().rrwpfad + "EIGEN.rrw"), std::ios::binary)
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n<page size=\"A4\"/>\n"
           "<font id=\"default\" family=\"DejaVu Sans\" size=\"9\"/>\n<lines table=\"EIGENLST\"/>\n"
           "<detail height=\"5\"><field name=\"ZEILE\" x=\"0\" y=\"0\" w=\"100\"/></detail>\n</report>\n";
    script.dialog("H2920")
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "formname33")->buffer, "        "); })
        .type("formname33", "eigen")
        .press("OK");
    script.message("H9001");
    auto& shown = script.preview();
    shown.close();
    script.dialog("H2922").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H2920")
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "formname33")->buffer, "EIGEN   "); })
        .key(ui::key::Esc);
    callAction("aufdru33");
    script.verify();
    ASSERT_FALSE(shown.request().pageTexts.empty());
    EXPECT_NE(shown.request().pageTexts[0].find("Erste Zeile der eigenen Liste"), std::string::npos);
    EXPECT_TRUE(g<DialogState>().esca);

    // The name survives in the settings file, which the service form shares.
    g<FormFields>().formname33 = "";
    restoreVariables(g<Folders>().alpfad + "kdform.xbm", [](std::string_view n) { return n == "formname33"; });
    EXPECT_EQ(g<FormFields>().formname33, "EIGEN   ");
}

TEST_F(ServiceTools, AMissingOwnFormIsToldOnceAndTheQuestionDecides) {
    script.dialog("H2920").type("formname33", "FEHLT").press("OK");
    script.message("H0997");
    script.dialog("H2922").type("antwort", "J").key(ui::key::Enter);
    script.dialog("H2920")
        .check([](ui::Dialog& d) { EXPECT_EQ(ui::headless::findItem(d, "formname33")->buffer, "FEHLT   "); })
        .press("Abbruch");
    callAction("aufdru33");
    script.verify();
    EXPECT_EQ(script.transcript().find("existiert nicht"), std::string::npos) << "no second message";
    EXPECT_NE(script.transcript().find("Formular FEHLT    wurde noch nicht erstellt"), std::string::npos);
}

}  // namespace
}  // namespace veq::test
