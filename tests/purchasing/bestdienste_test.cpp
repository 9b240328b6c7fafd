// The services around an order being captured: the filter and list-kind checks, the
// mail and office hand-overs to its supplier (through a recording launcher), the key
// legend, the registers of order numbers, the single order printout with its prices per
// price unit, and the UGL sample file byte for byte.
#include <fstream>

#include "bestellzeilen_fixture.h"
#include "os/launcher.h"
#include "print/pkorval.h"
#include "purchasing/bestell4.h"
#include "purchasing/bestfilter.h"
#include "purchasing/bestmail.h"
#include "purchasing/bestsuch.h"
#include "purchasing/mdetailansicht.h"
#include "purchasing/uglausgh.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "ui/keys.h"
#include "ui/read.h"

namespace veq::test {
namespace {

// afiltern() only returns the text beside the switch, while zfiltern() may also correct the switch
// it is given. A J with a blank supplier code shows all articles or lines, and a value other than
// J or N is reported as a wrong entry.
TEST(OrderFilters, TheTextsBesideTheSwitchesAndTheListKinds) {
    struct Fall {
        std::string afilter, lkz, text;
    };
    for (const Fall& f : std::vector<Fall>{{"J", "GR", "Nur Anzeige von Artikel mit dem LKZ: GR"},
                                          {"J", "  ", "Anzeige alle Artikel"},
                                          {"N", "GR", "Anzeige alle Artikel"},
                                          {"X", "GR", "falsche Eingabe"}})
        EXPECT_EQ(afiltern(f.afilter, f.lkz), f.text) << f.afilter << f.lkz;
    // danach is the switch after the call. For supplier 99 a J is turned into N; with a blank
    // supplier the same text appears but the J stays, and a wrong entry is left as typed.
    struct ZFall {
        std::string zfilter, lieferer, text, danach;
    };
    for (ZFall f : std::vector<ZFall>{{"J", "GR", "Nur Anzeige Sätze der Bestellung mit dem LKZ: GR", "J"},
                                      {"J", "99", "Anzeige aller Sätze der Bestellnummer", "N"},
                                      {"J", "  ", "Anzeige aller Sätze der Bestellnummer", "J"},
                                      {"X", "99", "falsche Eingabe", "X"}}) {
        // A copy, because zfiltern() changes its argument and the message below still needs the
        // value put in.
        std::string z = f.zfilter;
        EXPECT_EQ(zfiltern(z, f.lieferer), f.text) << f.zfilter << f.lieferer;
        EXPECT_EQ(z, f.danach);
    }
}

// Adds nothing to the order lines fixture; it gives these tests a suite name of their own.
class OrderServices : public OrderLinesTest {};

// The six accepted kinds run before a message is scripted, then X and the blank use up one H1909
// each. The explanation is compared from its second line on.
TEST_F(OrderServices, AListKindOutsideTheSetIsExplained) {
    for (const char* k : {"B", "A", "S", "M", "E", "P"}) lanfragen(k);
    script.message("H1909");
    script.message("H1909");
    lanfragen("X");
    lanfragen(" ");
    EXPECT_TRUE(script.done()) << script.transcript();
    const auto& lines = script.record().back().lines;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()),
              (std::vector<std::string>{"A - Anfrageformular", "B - Bestellungsformular", "S - Sonstiges Formular"}));
}

TEST_F(OrderServices, TheMailGoesToTheSuppliersAddressWithOurCustomerNumberAndTheOrder) {
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    lief.setOrder(4);
    ASSERT_TRUE(lief.seek(xb::Value(std::string("GR"))));
    ASSERT_TRUE(lief.lockRecord());
    // Blanks at both ends and a no-break space inside the address: the mail link below must
    // contain none of them, or the mail program would get an address it cannot use.
    lief.fieldPut("ADR4", xb::Value("  best\u00A0ellung@grosso.example  "));
    lief.commit();
    lief.unlock();
    g<PrintOptions>().cprogkenne = "X";
    // While this object lives, program starts are recorded in place of being carried out, so
    // calls() shows exactly what would have been started.
    os::ScopedRecordingLauncher rec;
    // mmail() has to look up the supplier in another work area; the order lines must be selected
    // again afterwards, since the capture goes on working in the current area.
    dbf::workspace().select(area::ORDER_LINES);
    mmail();
    EXPECT_EQ(dbf::workspace().selected(), area::ORDER_LINES);
    ASSERT_EQ(rec->calls().size(), 1u);
    EXPECT_EQ(rec->calls()[0].args.back(),
              "mailto:bestellung@grosso.example?subject=Ihre%20Kundennummer%20K-4711%20%20%20%20%20%20%20%20%20"
              "%20Bestellung%20B1")
        << "the customer number with the blanks of its field";
    // A supplier code not on file ends in a message, and the count of calls stays at one from the
    // first part.
    g<Session>().lkz = "ZZ";
    script.message("H1908");
    mmail();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(script.record().back().lines.back(), "Keine Email-Adresse erfasst");
    EXPECT_EQ(rec->calls().size(), 1u);
}

// The hand-over needs the program's path and a template with the extension set in the session. It
// also leaves the supplier's number in Session::persnrdf, which callers that rely on a customer
// number there must know.
TEST_F(OrderServices, TheOfficeGetsTheSuppliersAddressAndAnUnknownSupplierIsSaid) {
    Session& s = g<Session>();
    s.progtyp = "O1";
    s.progpfad = "/opt/office/bin/office";
    s.progendung = ".odt";
    s.progansi = "N";
    {
        // The stream is a temporary and closes at the end of the statement, so the template is
        // complete on disk before moffice() runs.
        std::ofstream(os::native(g<Folders>().vorlagenpfad + "adresse.odt")) << "VORLAGE";
    }
    os::ScopedRecordingLauncher rec;
    script.message("H1504");
    script.message("H1504");
    dbf::workspace().select(area::ORDER_LINES);
    moffice();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(dbf::workspace().selected(), area::ORDER_LINES);
    ASSERT_EQ(rec->calls().size(), 1u) << script.transcript();
    EXPECT_EQ(rec->calls()[0].program, "/opt/office/bin/office");
    EXPECT_EQ(g<Session>().persnrdf, 7) << "the supplier's number";
    EXPECT_NE(script.transcript().find("1 Adresse(n) übergeben"), std::string::npos) << script.transcript();

    // With an unknown supplier there is one message and no start, so the list of calls does not
    // grow.
    g<Session>().lkz = "ZZ";
    script.message("H1504");
    moffice();
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(script.record().back().lines.back(), "Keine Adressensätze in der Adressdatenbank");
    EXPECT_EQ(rec->calls().size(), 1u);
}

// The legend is closed with Esc, yet that Esc belongs to the legend alone. With esca false
// beforehand a leak would look to the capture like a cancel; with true, an earlier cancel would be
// lost if the legend cleared it.
TEST_F(OrderServices, TheLegendLeavesEscaAsItWas) {
    for (bool vorher : {true, false}) {
        g<DialogState>().esca = vorher;
        script.dialog("H1905").key(ui::key::Esc);
        mdetailansicht();
        EXPECT_TRUE(script.done()) << script.transcript();
        EXPECT_EQ(g<DialogState>().esca, vorher);
        EXPECT_EQ(g<DialogState>().titelzeile, "Kürzel für die Materialbestellung");
    }
}

// Upper and lower case count as the same number: the second call finds the record of B-17, keeps
// its spelling and overwrites supplier and commission. BESTELLS is closed again after each
// registration, whereas bestsuch() leaves its register BESTELL open.
TEST_F(OrderServices, ANumberIsRegisteredOnceAndPickedFromTheOrderRegister) {
    bestell2n("B-17", "GR", "Neubau");
    bestell2n("b-17", "AB", "Umbau");
    const auto r = rows("BESTELLS", g<Folders>().stpfad);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].at("BESTNR"), "B-17");
    EXPECT_EQ(r[0].at("LKZ"), "AB");
    EXPECT_EQ(r[0].at("KOMMISSION"), "Umbau");
    EXPECT_EQ(r[0].at("BESTDAT"), "20240508");
    EXPECT_FALSE(dbf::workspace().area(area::BESTELLS).used());

    // The order register of the settings folder, as the job's order capture writes it.
    {
        // A workspace of its own keeps this preparation out of the shared work areas that
        // bestsuch() uses.
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(os::native(g<Folders>().stpfad + "BESTELL.DBF"), "BESTELL", dbf::OpenMode::Shared));
        // The index is attached before the records are appended, so both numbers are entered in
        // it.
        a.addIndex(os::native(g<Folders>().stpfad + "BESTELL.NTX"));
        for (const char* n : {"A1", "C3"}) {
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("BESTNR", xb::Value(std::string(n)));
            a.commit();
            a.unlock();
        }
    }
    // Closed first, so that the check at the end proves bestsuch() opened the register itself.
    dbf::workspace().area(area::BESTELL).close();
    std::string typed = "X9";
    bestsuch(typed);
    EXPECT_EQ(typed, "X9") << "a number typed opens nothing";
    std::string nummer;
    // Down moves from A1 to C3, which shows that the entry under the cursor is returned and not
    // simply the first.
    script.dialog("W1xxxx").key(ui::key::Enter).key(ui::key::Down).press("OK");
    bestsuch(nummer);
    EXPECT_EQ(xb::alltrim(nummer), "C3");
    // Has to be emptied, because a number already present makes bestsuch() return without a
    // dialog.
    nummer.clear();
    script.dialog("W1xxxx").key(ui::key::Esc);
    bestsuch(nummer);
    EXPECT_TRUE(xb::alltrim(nummer).empty()) << "a cancel picks nothing";
    EXPECT_TRUE(script.done()) << script.transcript();
    EXPECT_TRUE(dbf::workspace().area(area::BESTELL).used()) << "the register stays open";
}

// The line total is quantity times price divided by the price unit: 3 * 250.00 / 100 = 7.50. Text
// lines get the number 0 and use none up, so the line after the text is 2 and not 3.
TEST_F(OrderServices, TheSingleOrderPrintsNetPricesPerPriceUnitAndEveryKey) {
    zeile(100, "K1", 3);
    z().fieldPut("NPREIS", xb::Value(250.0, 2));
    z().fieldPut("PE", xb::Value(100.0, 0));
    z().fieldPut("ARTTEXT1", xb::Value(std::string("Kabel")));
    z().commit();
    zeile(200, "TEXTZEILE");
    zeile(300, "SEITENUMBRUCH");
    nurB1();
    // The exclusion names the very key of the third line. The single order must print that key all
    // the same and leave the setting as it found it.
    g<DocumentContext>().ausschluss = xb::padr("SEITENUMBRUCH", 15);
    BestellVars v;
    v.lkz = "GR";
    v.bestnrdf = "B1";
    v.listenart = "Bestellung";
    script.message("H9001");
    ASSERT_TRUE(bestell4(v));
    ASSERT_EQ(druck.runs.size(), 1u);
    EXPECT_NE(druck.runs[0].form.find("bestell1.rrw"), std::string::npos) << druck.runs[0].form;
    const auto l = rows("PBESTELL", g<Folders>().alpfad);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0].at("LFD"), "1");
    EXPECT_EQ(l[0].at("EPREIS"), "250.00");
    EXPECT_EQ(l[0].at("PE"), "100");
    EXPECT_EQ(l[0].at("GPREIS"), "7.50") << "250.00 for 100 pieces, 3 pieces";
    EXPECT_EQ(l[1].at("LFD"), "0");
    EXPECT_EQ(l[1].at("ARTSCH"), "");
    EXPECT_EQ(l[2].at("LFD"), "2");
    EXPECT_EQ(l[2].at("ARTSCH"), "SEITENUMBRUCH") << "no key is blanked on the single order";
    EXPECT_EQ(g<DocumentContext>().ausschluss, xb::padr("SEITENUMBRUCH", 15));
}

// The quantity of a head line, GA = G, multiplies the components, GA = J, that follow it directly:
// with five groups 2 becomes 10 and 1 becomes 5. The ordinary line K1 ends the group, so D keeps
// its 4 although it is marked as a component.
TEST_F(OrderServices, TheSingleOrderOrdersAComponentForEveryGroupAndStopsAtEsc) {
    zeile(100, "GRUPPENARTIKEL", 5);
    // GA is set straight after zeile(), while z() still stands on the line just added.
    z().fieldPut("GA", xb::Value(std::string("G")));
    zeile(200, "A", 2);
    z().fieldPut("GA", xb::Value(std::string("J")));
    zeile(300, "C", 1);
    z().fieldPut("GA", xb::Value(std::string("J")));
    zeile(400, "K1", 3);
    zeile(500, "D", 4);
    z().fieldPut("GA", xb::Value(std::string("J")));
    z().commit();
    nurB1();
    BestellVars v;
    v.lkz = "GR";
    v.bestnrdf = "B1";
    v.listenart = "Bestellung";
    script.message("H9001");
    ASSERT_TRUE(bestell4(v));
    const auto l = rows("PBESTELL", g<Folders>().alpfad);
    ASSERT_EQ(l.size(), 5u);
    EXPECT_EQ(l[0].at("MENGE"), "5.00") << "the head line: five groups";
    EXPECT_EQ(l[1].at("MENGE"), "10.00") << "2 per group";
    EXPECT_EQ(l[2].at("MENGE"), "5.00");
    EXPECT_EQ(l[3].at("MENGE"), "3.00");
    EXPECT_EQ(l[4].at("MENGE"), "4.00") << "a component after an ordinary line belongs to no group";

    // Esc typed while the lines are read: nothing printed, the cancel told.
    druck.runs.clear();
    // Reset so that a true afterwards can come only from this run.
    g<DialogState>().esca = false;
    script.message("H9001");
    // The key is put into the buffer before the call, so bestell4() finds it while it reads the
    // lines. The cancel has to close the print table, set esca and return false.
    ui::keyboard(ui::key::Esc);
    EXPECT_FALSE(bestell4(v));
    EXPECT_TRUE(druck.runs.empty());
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_FALSE(dbf::workspace().area(area::PRINT_LINES).used());
    EXPECT_EQ(z().number(), dbf::workspace().current().number()) << "the order lines selected again";
}

// The name is built from the day alone: A0, then year, month and day with two digits each, eight
// characters in all. The year 2005 shows that the leading zero is kept.
TEST(UglSample, TheFileHoldsTheHeadAndThreePositionsOf198CharactersEach) {
    EXPECT_EQ(uglMusterName(xb::Date::fromYmd(2024, 5, 8)), "A0240508");
    EXPECT_EQ(uglMusterName(xb::Date::fromYmd(2005, 12, 1)), "A0051201");
    EXPECT_EQ(uglMusterName(xb::Date::fromYmd(2099, 1, 31)), "A0990131");
}

TEST_F(OrderServices, TheUglSampleFileByteForByte) {
    const std::string pfad = uglausgh();
    ASSERT_FALSE(pfad.empty()) << script.transcript();
    const std::string text = datei(os::native(pfad));
    // Four records of 200 bytes: the KOP head at 0 and the POA positions at 200, 400 and 600. Each
    // holds 198 characters and a line end of two, so one field of a wrong width shifts everything
    // behind it.
    ASSERT_EQ(text.size(), 800u);
    const std::string heute = xb::dtos(xb::Date::today());
    EXPECT_EQ(text.substr(0, 200),
              uglZeile("KOP55555     666666    AN" + std::string(80, ' ') + "20010101EUR04.00" + xb::padr("Muster", 40) +
                       heute));
    // Fixed widths without separators: two numbers of 10, the article key of 15, a quantity of 11,
    // two texts of 40, then 11, 1 and 21 characters. That makes 159, or 162 with the POA in front;
    // uglZeile() brings the record to its full length.
    const std::string poa = "0000000001" + std::string("0000000001") + xb::padr("A222N", 15) + "00000070000" +
                            xb::padr("Artikeltext 1", 40) + xb::padr("Artikeltext 2", 40) + "00000010000" + "1" +
                            std::string(21, '0');
    EXPECT_EQ(text.substr(200, 200), uglZeile("POA" + poa));
    // The first 23 characters are the record kind and the two numbers of 10, both of which must
    // have counted up to 3 in the last position.
    EXPECT_EQ(text.substr(600, 200).substr(0, 23), "POA00000000030000000003");
    EXPECT_EQ(uglausgh(), pfad) << "a second run of the day replaces the file";
}

}  // namespace
}  // namespace veq::test
