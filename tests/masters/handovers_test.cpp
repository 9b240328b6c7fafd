// The hand-overs of the current customer or supplier to the browser, the mail program and
// the map service, on a launcher that records what it would start.
#include <gtest/gtest.h>

#include "dbf/workspace.h"
#include "masters/handovers.h"
#include "masters/routensuche.h"
#include "os/launcher.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"

namespace veq {
namespace {

// Each test writes small tables, makes one party current and calls a hand-over; the launcher
// member stands in for the real one as long as the fixture lives, so nothing is started. The
// members are initialised in the order declared, and stamm needs inst before it.
class HandOvers : public ::testing::Test {
protected:
    test::Installation inst;
    std::filesystem::path stamm = inst.folder("STAMM");
    ui::headless::Script script;
    os::ScopedRecordingLauncher launcher;

    // The cast is unchecked and holds because the launcher member has installed a recording
    // launcher.
    os::RecordingLauncher& recorded() { return static_cast<os::RecordingLauncher&>(os::launcher()); }
    HandOvers() {
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Folders>().progpfad1 = inst.driveFolder("LOCAL");
    }
    // The browser is the record with PROGTYP I1. It stands second, behind an office program, so a
    // lookup that simply took the first record would start the wrong one.
    void browser(const char* path) {
        test::makeCatalogueTable(inst.folder("LOCAL"), "PROGRAMM",
                                 {{{"LFD", xb::Value("1")}, {"PROGTYP", xb::Value("O1")}, {"PROGPFAD", xb::Value("office")}},
                                  {{"LFD", xb::Value("2")}, {"PROGTYP", xb::Value("I1")}, {"PROGPFAD", xb::Value(path)}}});
    }
    // The customer (`faktart` K) or supplier current in its area.
    void party(const char* faktart, const std::string& adr4, const std::string& adr5) {
        const bool customer = std::string(faktart) == "K";
        const char* table = customer ? "PERSDAT" : "LIEFDAT";
        test::Row row = {{"PERSNR", xb::Value("17")}, {"ADR4", xb::Value(adr4)}, {"ADR5", xb::Value(adr5)}};
        if (!customer) row["LNR"] = xb::Value("K-4711");
        dbf::WorkArea& a = dbf::workspace().select(customer ? area::PERSDAT : area::LIEFDAT);
        // A test may call this several times; the area lets go of the old table before the file is
        // written anew.
        a.close();
        test::makeCatalogueTable(stamm, table, {row});
        a.open((stamm / (xb::lower(table) + ".dbf")).string(), table);
        // The number index comes first and the short name index second, so order 2 below is the
        // list sorted by short name. With a single record, goTop makes the party current.
        for (const char* ix : customer ? std::vector<const char*>{"persdat", "perskurz"}
                                       : std::vector<const char*>{"liefdat", "liefkurz"})
            a.addIndex((stamm / (std::string(ix) + ".ntx")).string());
        a.setOrder(2);
        a.goTop();
        g<Session>().faktart = faktart;
    }
};

TEST_F(HandOvers, TheWebPageGoesToTheBrowserAsOneArgument) {
    struct Case { const char* progpfad; const char* adr5; std::string program; std::vector<std::string> args; };
    const std::vector<Case> cases = {
        {"\"/opt/mein browser/bin\"", "www.firma.de", "/opt/mein browser/bin", {"http://www.firma.de"}},
        {"\"/opt/halb", "https://firma.de/a b", "/opt/halb", {"https://firma.de/a b"}},
        {"browser", "-x", "browser", {"http://-x"}},  // never an option of the browser
        {"browser", "", "browser", {}},
    };
    for (const Case& c : cases) {
        // Both tables are rewritten in every round, so no area may still hold them open.
        dbf::workspace().closeAll();
        browser(c.progpfad);
        party("K", "", c.adr5);
        recorded().clear();
        // An area other than the party's is selected, so the last check of the round shows that
        // purl returns to it.
        dbf::workspace().select(area::VORDAT);
        purl();
        ASSERT_EQ(recorded().calls().size(), 1u) << c.adr5;
        EXPECT_EQ(recorded().calls()[0].program, c.program);
        EXPECT_EQ(recorded().calls()[0].args, c.args);
        EXPECT_EQ(dbf::workspace().selected(), area::VORDAT);
    }
    dbf::workspace().closeAll();
    // Only the office program is left: the message names the missing I1 and nothing is started.
    test::makeCatalogueTable(inst.folder("LOCAL"), "PROGRAMM", {{{"LFD", xb::Value("1")}, {"PROGTYP", xb::Value("O1")}}});
    auto& told = script.message("H2938");
    recorded().clear();
    npurl("www.veq.example");
    script.verify();
    EXPECT_EQ(told.lines()[1], "Internet-Browser mit der Kennung I1 nicht vorhanden");
    EXPECT_TRUE(recorded().calls().empty());
}

TEST_F(HandOvers, AMailGoesToTheAddressWithTheNumberAsSubject) {
    g<PrintOptions>().cprogkenne = "X";
    // The address carries blanks at both ends and a no-break space before the @. All of them have
    // to go, while the long name must arrive uncut.
    party("K", "  info\u00A0@firma-mit-einem-langen-namen.de ", "");
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    pmail();
    ASSERT_EQ(recorded().calls().size(), 1u);
    EXPECT_EQ(recorded().calls()[0].program, "xdg-email");
    const std::string mailto = recorded().calls()[0].args.back();
    // rfind from position 0 tests for a prefix; the question mark in it proves that the address
    // ends there and the subject follows.
    EXPECT_EQ(mailto.rfind("mailto:info@firma-mit-einem-langen-namen.de?", 0), 0u) << mailto;  // only the fill goes
    EXPECT_NE(mailto.find("KD-Nummer"), std::string::npos) << mailto;
    EXPECT_EQ(pers.order(), 2);  // the list's order stays

    // For a supplier the subject carries his LNR, K-4711, and not the PERSNR 17 that the same
    // record holds.
    party("L", "einkauf@grosso.de", "");
    recorded().clear();
    pmail();
    ASSERT_EQ(recorded().calls().size(), 1u);
    EXPECT_NE(recorded().calls()[0].args.back().find("K-4711"), std::string::npos);
    EXPECT_EQ(dbf::workspace().selected(), area::LIEFDAT);

    // An address of nothing but no-break spaces counts as none: a message comes and no mail
    // program starts.
    party("K", "\u00A0\u00A0", "");
    recorded().clear();
    g<DialogState>().wnr = "H0501";
    auto& none = script.message("H0501");
    pmail();
    script.verify();
    EXPECT_EQ(none.lines()[1], "Keine Email-Adresse erfasst");
    EXPECT_TRUE(recorded().calls().empty());
}

TEST_F(HandOvers, TheMapShowsThePlaceOrTheRouteFromTheFirm) {
    // The fields run street, town, postcode, country, but the address text puts the postcode
    // before the town. It is percent-encoded byte by byte in UTF-8, so the ö of Köln becomes
    // %C3%B6.
    const MapAddress firm{"Hauptstr. 1", "Köln", "50667", "D"}, kunde{"Ring 5", "Wien", "1010", "A"};
    const std::string from = "Hauptstr.%201%2C%2050667%20K%C3%B6ln%2C%20D", to = "Ring%205%2C%201010%20Wien%2C%20A";
    struct Case { int provider; bool withFirm; std::string url; };
    // Provider 1 shows only the place, even with the firm given. Providers 0 and 2 give the same
    // route, 3 and 4 change the engine, and without the firm provider 2 falls back to the place
    // search.
    const std::vector<Case> cases = {
        {1, true, "https://www.openstreetmap.org/search?query=" + to},
        {0, true, "https://www.openstreetmap.org/directions?engine=fossgis_osrm_car&from=" + from + "&to=" + to},
        {2, true, "https://www.openstreetmap.org/directions?engine=fossgis_osrm_car&from=" + from + "&to=" + to},
        {3, true, "https://www.openstreetmap.org/directions?engine=fossgis_valhalla_car&from=" + from + "&to=" + to},
        {4, true, "https://www.openstreetmap.org/directions?engine=graphhopper_car&from=" + from + "&to=" + to},
        {2, false, "https://www.openstreetmap.org/search?query=" + to},
    };
    for (const Case& c : cases) EXPECT_EQ(mapAddress(c.provider, firm, c.withFirm, kunde), c.url) << c.provider;

    // V820 holds the provider, here 3. The firm's record below has no country, yet the expected
    // route starts from an address ending in D.
    test::makeCatalogueTable(stamm, "FIKONST7", {{{"V820", xb::Value(3.0, 0)}}});
    test::makeCatalogueTable(stamm, "EFIRMA",
                             {{{"STRASSE", xb::Value("Hauptstr. 1")}, {"PLZ", xb::Value("50667")}, {"ORT", xb::Value("Köln")}}});
    dbf::workspace().select(area::PERSDAT);
    routensuche("Ring 5", "Wien", "1010", "A");
    ASSERT_EQ(recorded().calls().size(), 1u);
    // The expected address may come from mapAddress itself, since the cases above have fixed its
    // exact text.
    EXPECT_EQ(recorded().calls()[0].args,
              std::vector<std::string>{mapAddress(3, firm, true, kunde)});
    EXPECT_EQ(dbf::workspace().selected(), area::PERSDAT);
}

}  // namespace
}  // namespace veq
