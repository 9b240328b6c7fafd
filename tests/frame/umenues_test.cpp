#include <map>
#include <sstream>

#include "frame/menuframe.h"
#include "frame/umenues.h"
#include "frame_fixture.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/read.h"

namespace veq {
namespace {

// The document context as the called function sees it, every value as text.
std::map<std::string, std::string> context() {
    auto b = [](bool v) { return std::string(v ? "T" : "F"); };
    std::map<std::string, std::string> c = {
        {"vor", g<DocumentContext>().vor},           {"vor1", g<DocumentContext>().vor1},         {"feld", g<DocumentContext>().feld},
        {"mark2", g<DocumentContext>().mark2},       {"text1", g<DocumentContext>().text1},       {"rahmtext1", g<DocumentContext>().rahmtext1},
        {"mvor", g<DocumentContext>().mvor},         {"auto", b(g<DocumentContext>().auto_)},     {"art", g<DocumentContext>().art},
        {"wiedertxt1", g<DocumentContext>().wiedertxt1}, {"wiedertxt2", g<DocumentContext>().wiedertxt2}, {"suchpfad", g<DocumentContext>().suchpfad},
        {"vtor", b(g<DocumentContext>().vtor)},      {"aufnummer", std::to_string(static_cast<int>(g<DocumentContext>().aufnummer))},
        {"posana", b(g<DocumentContext>().posana)},  {"baudatei", g<DocumentContext>().baudatei}, {"w_text", g<DocumentContext>().w_text},
        {"bvor", b(g<DocumentContext>().bvor)},      {"matvor", b(g<DocumentContext>().matvor)},  {"lieferer", g<DocumentContext>().lieferer},
        {"vormbestell", b(g<DocumentContext>().vormbestell)}, {"dalias", g<Network>().dalias},
        {"w_rahmtext1", g<Workstation>().w_rahmtext1}, {"w_rahmtext2", g<Workstation>().w_rahmtext2},
        {"vwnr0", g<DocumentContext>().vwnr[0]},     {"vwnr20", g<DocumentContext>().vwnr[20]},   {"vwnr24", g<DocumentContext>().vwnr[24]},
    };
    std::string ids;
    for (int n = 0; n < 10; ++n) ids += (n ? "," : "") + wnrVar(n);
    c["ids"] = ids;
    return c;
}

// Every value a dispatcher may set, set to "?" first: a value the row leaves alone stays so.
void sentinels() {
    g<DocumentContext>().vor = g<DocumentContext>().vor1 = g<DocumentContext>().feld = g<DocumentContext>().mark2 = g<DocumentContext>().text1 = g<DocumentContext>().rahmtext1 = g<DocumentContext>().mvor = g<DocumentContext>().art = "?";
    g<DocumentContext>().wiedertxt1 = g<DocumentContext>().wiedertxt2 = g<DocumentContext>().suchpfad = g<DocumentContext>().baudatei = g<DocumentContext>().w_text = g<DocumentContext>().lieferer = g<Network>().dalias = "?";
    g<Workstation>().w_rahmtext1 = g<Workstation>().w_rahmtext2 = "?";
    g<DocumentContext>().auto_ = g<DocumentContext>().vtor = g<DocumentContext>().posana = g<DocumentContext>().bvor = g<DocumentContext>().matvor = g<DocumentContext>().vormbestell = true;
    g<DocumentContext>().aufnummer = 99;
    for (int n = 0; n < 10; ++n) wnrVar(n) = "?";
    for (auto& v : g<DocumentContext>().vwnr) v = "?";
    g<Folders>().vorpfad = "F:\\V\\", g<Folders>().angpfad = "F:\\A\\", g<Folders>().lvzpfad = "F:\\L\\", g<Folders>().recpfad = "F:\\R\\", g<Folders>().gutpfad = "F:\\G\\";
}

std::string idsFrom(int first) {
    std::string s;
    for (int n = 0; n < 10; ++n) s += (n ? "," : "") + ("H" + std::to_string(first + n));
    return s;
}
std::string ids(std::vector<std::string> v) {
    while (v.size() < 10) v.push_back("?");
    std::string s;
    for (std::size_t n = 0; n < v.size(); ++n) s += (n ? "," : "") + v[n];
    return s;
}

struct Row {
    std::string dispatcher;
    std::string calls;  // the function it calls
    std::map<std::string, std::string> expect;
};

const std::string copyIds8 = ids({"H1080", "H1081", "H1082", "H1083", "H1084", "H1085", "H1086", "H1087", "?", "H1089"});

// The rows of the member tables: what the called function finds.
const std::vector<Row>& rows() {
    static const std::vector<Row> r = {
        // Job list
        {"vormenu2", "vornum", {{"vor", "V"}, {"mark2", "N"}, {"ids", idsFrom(1020)}, {"auto", "F"}}},
        {"vormenu3", "analyse3", {{"vor", "V"}, {"mark2", "N"}, {"ids", idsFrom(1030)}}},
        {"vormenu4", "vorneu", {{"vor", "V"}, {"ids", idsFrom(1040)}, {"wiedertxt2", "Vorgangs "},
                                {"wiedertxt1", "der Vorgang "}, {"suchpfad", "F:\\V\\"}, {"text1", "Vorgang"}}},
        {"vormenu5", "neupreis", {{"vor", "V"}, {"mark2", "N"}, {"ids", idsFrom(1050)}}},
        {"vormenu8", "neumin", {{"vor", "V"}, {"ids", idsFrom(1060)}}},
        {"vormenu6", "eposdel", {{"vor", "V"}, {"ids", idsFrom(1070)}}},
        {"vormenu7", "vorcopy", {{"vor", "V"}, {"mark2", "N"}, {"ids", copyIds8}}},
        // Offer
        {"anmenu2", "aufcopy", {{"ids", ids({"H1100", "H1001", "H1002", "H1003", "H1004", "H1005", "H1006", "H1007",
                                             "H1008", "H1009"})},
                                {"vwnr0", "H10-00"}, {"vwnr20", "H10-20"}, {"vtor", "F"}, {"text1", "Angebot"},
                                {"rahmtext1", "Erstellung  einer Angebotsdatei aus einer"}, {"vor", "V"},
                                {"feld", "A"}, {"vor1", "A"}, {"aufnummer", "0"}, {"mvor", "?"}}},
        {"anmenu3", "vornum", {{"vor", "A"}, {"ids", ids({"H1020", "H1021"})}, {"auto", "F"}}},
        {"anmenu4", "analyse3", {{"vor", "A"}, {"ids", ids({"H1100", "H1001", "H1002", "H1033", "H1304", "H1035",
                                                             "H1036", "H1037", "H1038", "H1039"})},
                                 {"vwnr0", "H10-00"}, {"art", "ANA"}}},
        {"anmenu5", "neupreis", {{"vor", "A"}, {"ids", idsFrom(1040)}, {"mark2", "?"}}},
        {"anmenu18", "neumin", {{"vor", "A"}, {"ids", ids({"H1070", "H1071", "H1072", "H1073"})}}},
        {"anmenu6", "eposdel", {{"vor", "A"}, {"ids", idsFrom(1050)}}},
        {"anmenu7", "vorcopy", {{"vor", "A"}, {"mark2", "N"}, {"ids", copyIds8}}},
        {"anmenu8", "vorneu", {{"vor", "A"}, {"ids", idsFrom(1070)}, {"text1", "Angebot "},
                               {"wiedertxt2", "Angebotes "}, {"wiedertxt1", "das Angebot "}, {"suchpfad", "F:\\A\\"}}},
        // Bill of quantities
        {"lvmenu1", "aufcopy", {{"ids", ids({"H1010", "H1011", "?", "H1013", "H1014", "H1015", "H1016", "H1017",
                                             "H1018", "H1019"})},
                                {"vtor", "F"}, {"text1", "LV"},
                                {"rahmtext1", "Erstellung eines LVZ aus einer Vorgangsdatei,"}, {"feld", "L"},
                                {"vor1", "L"}, {"vor", "A"}, {"vwnr0", "?"}, {"aufnummer", "0"},
                                {"mvor", "?"}}},
        {"lvmenu6", "vornum", {{"vor", "L"}, {"ids", idsFrom(1020)}, {"auto", "F"}}},
        {"lvmenu3", "eposdel", {{"vor", "L"}, {"ids", ids({"H1030", "H1031"})}}},
        {"lvmenu2", "vorneu", {{"vor", "L"}, {"ids", idsFrom(1040)}, {"text1", "LV"}, {"wiedertxt1", "das LV  "},
                               {"wiedertxt2", "LV  "}, {"suchpfad", "F:\\L\\"}}},
        // Invoice
        {"rechmenu1", "aufcopy", {{"ids", idsFrom(1010)}, {"vwnr0", "H10-00"}, {"vwnr20", "H10-20"}, {"vtor", "F"},
                                  {"mark2", "N"}, {"text1", "Rechnung"},
                                  {"rahmtext1", "Erstellung  einer Rechnungsdatei aus einer "}, {"feld", "R"},
                                  {"vor1", "R"}, {"vor", "A"}, {"mvor", "M"}, {"aufnummer", "0"}}},
        {"rechmenu3", "vornum", {{"vor", "R"}, {"ids", ids({"H1020", "H1021"})}, {"auto", "F"}}},
        {"rechmenu4", "analyse2", {{"vor", "?"}, {"ids", ids({"H1300", "H1301", "H1302", "H1033", "H1034", "H1035",
                                                               "H1036", "H1037", "H1038", "H1039"})},
                                   {"art", "ANA"}, {"vwnr0", "H10-00"}}},
        {"rechmenu5", "analyse3", {{"vor", "R"}, {"ids", idsFrom(1040)}, {"art", "ANA"}, {"vwnr20", "H10-20"}}},
        {"rechmenu6", "neupreis", {{"vor", "R"}, {"ids", idsFrom(1050)}, {"vwnr0", "H10-00"}}},
        {"rechmenu7", "eposdel", {{"vor", "R"}, {"ids", copyIds8}, {"vwnr0", "H19-00"}, {"vwnr20", "H10-20"},
                                  {"mark2", "?"}}},
        {"rechmenu8", "vorcopy", {{"vor", "R"}, {"ids", idsFrom(1060)}, {"vwnr0", "H10-00"}}},
        {"rechmenu9", "vorneu", {{"vor", "R"}, {"ids", ids({"H1080", "H1081"})}, {"wiedertxt2", "Rechnung "},
                                 {"wiedertxt1", "die Rechnung "}, {"suchpfad", "F:\\R\\"}}},
        {"rechmenu10", "mumsatz", {{"vor", "?"}, {"ids", ids({"H1090", "H1091"})}, {"mark2", "N"}}},
        {"rechmenu11", "auflese", {{"vor", "R"}, {"ids", ids({"H1095", "H1096"})}, {"mark2", "J"},
                                   {"w_rahmtext1", "Einlesen der Aufmasse  aus "},
                                   {"w_rahmtext2", "der Aufmassdatei"}, {"feld", "R"}, {"vor1", "R"}, {"mvor", "M"}}},
        // Credit note
        {"gutmenu2", "aufcopy", {{"ids", idsFrom(1010)}, {"text1", "Gutschrift "},
                                 {"rahmtext1", "Erstellung  einer Gutschriftsdatei aus einer"}, {"vor1", "G"},
                                 {"feld", "G"}, {"vor", "R"}, {"vtor", "F"}, {"aufnummer", "0"},
                                 {"mvor", "?"}}},
        {"gutmenu3", "vornum", {{"vor", "G"}, {"ids", ids({"H1020", "H1021", "H1022"})}, {"auto", "F"}}},
        {"gutmenu4", "neupreis", {{"vor", "G"}, {"ids", idsFrom(1030)}}},
        {"gutmenu5", "eposdel", {{"vor", "G"}, {"ids", idsFrom(1040)}}},
        {"gutmenu8", "vorneu", {{"vor", "G"}, {"ids", idsFrom(1050)}, {"text1", "Gutschrift"},
                                {"wiedertxt2", "Gutschrift "}, {"wiedertxt1", "die Gutschrift "},
                                {"suchpfad", "F:\\G\\"}}},
        {"efaktk1", "efaktkor", {{"vor", "V"}}},
        {"efaktk2", "efaktkor", {{"vor", "A"}}},
        {"efaktk3", "efaktkor", {{"vor", "R"}}},
        // Entry items
        {"aufmenu1", "stcklist", {{"mark2", "N"}, {"posana", "T"},
                                  {"rahmtext1", "Ausdruck einer Positionsanalyse für einen Auftrag"}}},
        {"aufmenu2", "tzrech", {{"mark2", "N"}, {"ids", ids({"H1700", "H1001", "H1002", "H1703", "H1009", "H1010",
                                                              "H1011", "H1012", "H1013", "H1014"})},
                                {"vwnr0", "H10-00"}, {"vwnr24", "H10-24"},
                                {"rahmtext1", "Erfassung und Ausdruck von Teilzahlungsrechungen"}}},
        {"aufmenu3", "bv", {{"mark2", "N"}, {"text1", "Barverkauf "}, {"dalias", "BV"}}},
        {"aufmenu4", "aufbest", {{"mark2", "N"}, {"ids", ids({"H1800", "H1031", "H1032", "H1033", "H1034", "H1035",
                                                               "H1036", "H1037", "H1038", "H1039"})},
                                 {"vwnr0", "H19-00"}, {"vwnr20", "H10-20"}, {"text1", "Auf.bestätigung "},
                                 {"vor", "M"}, {"rahmtext1", "Erfassung und Ausdruck von Auftragsbestätigungen"}}},
        {"aufmenu5", "bestell3", {{"mark2", "N"}, {"vormbestell", "F"}, {"text1", "Bestellung "},
                                  {"rahmtext1", "Erfassung und Ausdruck von Bestellungen"}, {"bvor", "T"}}},
        // Printouts
        {"ausmenu1", "angebot", {{"mark2", "N"}, {"rahmtext1", "Ausdruck eines Angebots"}}},
        {"ausmenu2", "aufbest", {{"mark2", "N"}, {"rahmtext1", "Ausdruck einer Auftragsbestätigung"}}},
        {"ausmenu3", "lv", {{"mark2", "N"}, {"rahmtext1", "?"}}},
        {"ausmenu4", "rechnung", {{"mark2", "N"}, {"vor", "R"}}},
        {"ausmenu5", "gut", {{"mark2", "N"}}},
        {"ausmenu6", "vorgang", {{"mark2", "N"}}},
        {"ausmenu7", "stcklist", {{"mark2", "N"}, {"posana", "F"},
                                  {"rahmtext1", "Ausdruck einer Aufmaßliste für bestehende Angebote"}}},
        {"ausmenu8", "aufmlist", {{"mark2", "N"}}},
        {"ausmenu9", "bvumsatz", {{"mark2", "N"}}},
        {"ausmenu10", "bestell", {{"mark2", "?"}, {"vormbestell", "F"}, {"bvor", "F"}, {"lieferer", "  "},
                                  {"matvor", "T"}}},
        {"ausmenu11", "liefer(0)", {{"mark2", "N"}, {"vor", "R"}}},
        {"ausmenu12", "rechueb", {{"mark2", "?"}}},
        {"ausmenu21", "aufdru2", {{"mark2", "N"}}},
        {"ausmenu41", "aufdru4", {{"mark2", "N"}}},
        // Text blocks
        {"flosmenu1", "floskerf", {{"baudatei", "FLOSKEL"}, {"w_text", "Text"}, {"mark2", "?"}}},
        {"flosmenu2", "floskdru", {{"baudatei", "FLOSKEL"}, {"w_text", "Text"}}},
        {"flosmenu3", "floskdel", {{"baudatei", "FLOSKEL"}, {"w_text", "Text"}}},
        {"flosmenu4", "floskerf", {{"baudatei", "BAUST"}, {"w_text", "Brief"}}},
        {"flosmenu5", "floskdru", {{"baudatei", "BAUST"}, {"w_text", "Brief"}}},
        {"flosmenu6", "floskdel", {{"baudatei", "BAUST"}, {"w_text", "Brief"}}},
    };
    return r;
}

class Dispatchers : public test::FrameTest {
protected:
    std::map<std::string, std::string> seen;
    std::string called;

    void SetUp() override {
        FrameTest::SetUp();
        keepActions(dispatcherNames());
        for (const char* fn : {"vornum", "analyse2", "analyse3", "vorneu", "neupreis", "neumin", "eposdel", "vorcopy",
                               "aufcopy", "mumsatz", "auflese", "efaktkor", "stcklist", "tzrech", "bv", "aufbest",
                               "bestell3", "bestell3n", "angebot", "lv", "rechnung", "gut", "vorgang", "aufmlist",
                               "bvumsatz", "bestell", "bestelln", "liefer(0)", "rechueb", "aufdru2", "aufdru4",
                               "floskerf", "floskdru", "floskdel"}) {
            const std::string name = fn;
            registerAction(name, [this, name] {
                if (called.empty()) {
                    called = name;
                    seen = context();
                }
                calls.push_back(name);
            });
        }
    }
};

TEST_F(Dispatchers, EveryRowSetsTheContextItsFunctionReads) {
    ASSERT_EQ(rows().size(), dispatcherNames().size()) << "a row for every dispatcher";
    table("STAMM", "FIKONST1");  // the offer transfer reads the firm's minute rate
    g<Folders>().stpfad = "F:\\STAMM\\";
    for (const Row& row : rows()) {
        sentinels();
        called.clear();
        seen.clear();
        calls.clear();
        ASSERT_TRUE(dispatch(row.dispatcher)) << row.dispatcher;
        EXPECT_EQ(called, row.calls) << row.dispatcher;
        for (const auto& [name, value] : row.expect)
            EXPECT_EQ(seen[name], value) << row.dispatcher << ": " << name;
    }
}

TEST_F(Dispatchers, ActionValuesEndWithTheDispatcher) {
    sentinels();
    dispatch("vormenu4");
    EXPECT_EQ(g<DocumentContext>().wiedertxt1, "?");
    EXPECT_EQ(g<DocumentContext>().suchpfad, "?");
    dispatch("flosmenu4");
    EXPECT_EQ(g<DocumentContext>().baudatei, "?");
    // Program-wide values stay as the dispatcher left them.
    dispatch("lvmenu1");
    EXPECT_EQ(g<DocumentContext>().vor, "L");
    EXPECT_FALSE(g<DocumentContext>().isaufcopy);
    EXPECT_EQ(g<DocumentContext>().text1, "LV");
    dispatch("aufmenu3");
    EXPECT_EQ(g<Network>().dalias, "");
    dispatch("aufmenu1");
    EXPECT_FALSE(g<DocumentContext>().posana);
}

TEST_F(Dispatchers, NewerOrderTablesWithTheTestSwitch) {
    g<FrameState>().istest = true;
    sentinels();
    dispatch("aufmenu5");
    EXPECT_EQ(called, "bestell3n");
    EXPECT_EQ(seen["bvor"], "T") << "the capture on the newer tables leaves bvor alone";
    called.clear();
    dispatch("ausmenu10");
    EXPECT_EQ(called, "bestelln");
    EXPECT_EQ(seen["bvor"], "F");
    EXPECT_EQ(seen["matvor"], "T") << "left alone on the newer tables";
}

TEST_F(Dispatchers, ARequestedPrintoutIsCalledDirectly) {
    struct Case {
        std::string dispatcher;
        bool adruck;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"vormenu7", true, {"vorcopy", "vorgang"}}, {"anmenu7", true, {"vorcopy", "angebot"}},
        {"rechmenu8", true, {"vorcopy", "rechnung"}}, {"rechmenu8", false, {"vorcopy"}},
        {"vormenu4", true, {"vorneu", "vorgang"}},  {"anmenu8", true, {"vorneu", "angebot"}},
        {"lvmenu2", true, {"vorneu", "lv"}},        {"rechmenu9", true, {"vorneu", "rechnung"}},
        {"gutmenu8", true, {"vorneu", "gut"}},      {"gutmenu8", false, {"vorneu"}},
        {"rechmenu11", true, {"auflese"}},
    };
    test::makeMasterSet(driveF);
    table("STAMM", "FIKONST1");
    ws.select(area::FIKONST1).open((inst.folder("STAMM") / "fikonst1.dbf").string(), "FIKONST1",
                                   dbf::OpenMode::Exclusive);
    ws.current().appendBlank();
    ws.current().fieldPut("PMIN", xb::Value(1.25, 4));
    ws.current().close();
    for (const auto& c : cases) {
        calls.clear();
        called.clear();
        ui::clearTypeAhead();
        g<DocumentContext>().adruck = c.adruck;
        g<Session>().nummerdf = 1234;
        dispatch(c.dispatcher);
        EXPECT_EQ(calls, c.calls) << c.dispatcher << " " << c.adruck;
        EXPECT_TRUE(ui::typeAheadEmpty()) << c.dispatcher << ": no keys are left for the next dialog";
    }
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pminfiko, 1.25);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().numdf, 1234);
}

TEST_F(Dispatchers, TheOfferTransferWithoutFirmConstantsEndsOnlyTheAction) {
    g<Folders>().stpfad = "F:\\STAMM\\";
    inst.folder("STAMM");  // no FIKONST1 in it
    g<DocumentContext>().pminfiko = g<DocumentContext>().pmin1df = 0.5;
    front.expectMessage("H9006");
    dispatch("anmenu7");
    EXPECT_TRUE(calls.empty()) << "no transfer runs";
    EXPECT_FALSE(programEndRequested());
    ASSERT_EQ(front.messages().size(), 1u);
    EXPECT_NE(front.messages()[0].lines[0].find("existiert nicht"), std::string::npos);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pminfiko, 0.5);
    EXPECT_DOUBLE_EQ(g<DocumentContext>().pmin1df, 0.5);
}

TEST_F(Dispatchers, TheInvoiceTransferPrintsNoJobList) {
    // The transfer may leave another kind current; only offer, invoice, bill of
    // quantities and credit note are printed on the editor's request.
    struct Case {
        std::string dispatcher, vorAfter;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {"rechmenu8", "V", {"vorcopy"}},
        {"rechmenu8", "G", {"vorcopy", "gut"}},
        {"rechmenu8", "L", {"vorcopy", "lv"}},
        {"vormenu7", "V", {"vorcopy", "vorgang"}},
    };
    for (const auto& c : cases) {
        registerAction("vorcopy", [this, v = c.vorAfter] {
            g<DocumentContext>().vor = v;
            calls.push_back("vorcopy");
        });
        calls.clear();
        g<DocumentContext>().adruck = true;
        dispatch(c.dispatcher);
        EXPECT_EQ(calls, c.calls) << c.dispatcher << " " << c.vorAfter;
    }
}

TEST_F(Dispatchers, AWorkAreaLeftOpenIsClosedAfterwards) {
    test::makeMasterSet(driveF);
    registerAction("tzrech", [this] {
        ws.select(area::FORD).open((inst.folder("STAMM") / "liefdat.dbf").string(), "FORD");
        ws.select(16).open((inst.folder("STAMM") / "whelp.dbf").string(), "X16");
        ws.select(area::VORDAT).open((inst.folder("STAMM") / "vordat.dbf").string(), "VORDAT");
    });
    dispatch("aufmenu2");
    for (int a : {area::FORD, 16, area::VORDAT}) EXPECT_FALSE(ws.used(a)) << a;
}

TEST_F(Dispatchers, AnItemIsOfferedOnlyWithTheFunctionItCalls) {
    actionTable().erase("vornum");
    EXPECT_FALSE(available("vormenu2"));
    EXPECT_TRUE(available("vormenu3"));
    g<FrameState>().istest = false;
    actionTable().erase("bestell3");
    EXPECT_FALSE(available("aufmenu5"));
    g<FrameState>().istest = true;
    EXPECT_TRUE(available("aufmenu5"));
}

}  // namespace
}  // namespace veq
