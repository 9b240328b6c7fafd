// "(5) Export GAEB D84" and "(8) Export GAEB D82" through their dialogs on the offer of the
// editor's fixture: the files in the GAEB folder, the transfer list's tables, and every
// way out that leaves an older file as it was.
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "d83_fixture.h"
#include "editor/editor_fixture.h"
#include "exchange/d83.h"
#include "exchange/gaeb2000read.h"
#include "exchange/gaebaus.h"
#include "gaebxml_checker.h"
#include "support/mounted.h"
#include "support/gaebschema.h"
#include "os/path.h"
#include "print/anmaske1.h"
#include "print/walk.h"
#include "xb/number.h"
#include "support/catalogue_tables.h"
#include "support/seekpass.h"

namespace veq::test {
namespace {

Row docRow(double apos, const std::string& artsch, const std::string& epos, const std::string& text, double menge = 0,
           double bpreis = 0, double lohn = 0) {
    return {{"APOS", xb::Value(apos, 0)},   {"ARTSCH", xb::Value(artsch)},  {"EPOS", xb::Value(epos)},
            {"ARTTEXT1", xb::Value(text)},  {"MENGE", xb::Value(menge, 2)}, {"ME", xb::Value(menge != 0 ? "Stck" : "")},
            {"BPREIS", xb::Value(bpreis, 2)}, {"LOHN", xb::Value(lohn, 2)}, {"GA", xb::Value("N")}};
}

// The line of kind `ga` ("A" an alternative or eventual position, or a title's end line
// that makes its title alternative).
Row ofKind(Row line, const char* ga) {
    line["GA"] = xb::Value(ga);
    return line;
}

class GaebausTest : public EditorTest {
protected:
    EditorRequests requests;
    Vormaske v{area::DOCUMENT, requests};
    std::unique_ptr<EditorScope> scope;
    fs::path gaebDir = driveF / "VEQ" / "GAEB";

    void SetUp() override {
        EditorTest::SetUp();
        fs::create_directories(gaebDir);
        g<Folders>().gaebpfad = "F:\\VEQ\\GAEB\\";
        g<Folders>().alpfad = inst.driveFolder("LISTEN");
        g<Folders>().localpfad = g<Folders>().vorlagenpfad = "";
        g<FirmSettings>().ustzdf = 19;
        // The firm's offer settings: the full layout, with wages.
        makeCatalogueTable(driveF / "STAMM", "FIKONST3", {{{"AFIKO5", xb::Value("N")}}});
        g<PrintOptions>().alz = "J";
        makeCatalogueTable(os::native(g<Folders>().alpfad), "PSFIRMA",
                           {{{"LINK", xb::Value("1")}, {"FIKOPF1", xb::Value("Elektro Muster GmbH")}}});
        makeCatalogueTable(os::native(g<Folders>().stpfad), "EFIRMA",
                           {{{"FIRMA", xb::Value("Elektro Muster GmbH")}, {"STRASSE", xb::Value("Hauptstraße 1")},
                             {"PLZ", xb::Value("12345")}, {"ORT", xb::Value("Musterstadt")}}});
        offer({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel verlegen", 3, 10, 2.5),
               docRow(300, "TITELENDE", "01", "")});
        scope = std::make_unique<EditorScope>(v);
    }
    void TearDown() override {
        scope.reset();
        EditorTest::TearDown();
    }
    std::string bytes(const std::string& name) {
        std::ifstream in(gaebDir / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The job's fields set as given.
    void job(const std::vector<std::pair<std::string, xb::Value>>& fields) {
        dbf::WorkArea& j = ws.area(area::VORDAT);
        j.setOrder(1);
        ASSERT_TRUE(j.seek(testsupport::seekPass(), xb::Value(1234.0, 0)));
        ASSERT_TRUE(j.lockRecord());
        for (const auto& [k, v] : fields) j.fieldPut(k, v);
        j.commit();
        j.unlock();
    }
    // The document the exports read, in place of the fixture's.
    void document(const std::vector<Row>& lines) {
        scope.reset();
        ws.area(area::DOCUMENT).close();
        offer(lines);
        scope = std::make_unique<EditorScope>(v);
    }
    // An offer and a cost estimate of the document through their dialogs; where lines no
    // title holds (`outside`, as the question names them) stand in it, each export names
    // them first and the user says to go on without them.
    void exportBoth(const std::string& outside = "") {
        const auto named = [this, &outside] {
            if (outside.empty()) return;
            script.message("H10-34").answer(true).check([this, outside] {
                const auto& lines = script.record().back().lines;
                EXPECT_TRUE(lines.size() == 3 && lines[1] == outside) << "the positions named";
            });
        };
        named();
        script.dialog("H9054").press("OK");
        script.dialog("H10-34").type("ldruck", "N").press("OK");
        gaebaus84(v);
        named();
        script.dialog("H10-34").type("ldruck", "N").press("OK");
        gaebaus82(v);
        script.verify();
    }
    // What a GAEB 90 file offers: its price records and the sum of its end record.
    std::string offered90(const std::string& name) {
        const std::string file = bytes(name);
        int prices = 0;
        std::string sum;
        for (std::size_t at = 0; at + 80 <= file.size(); at += 82) {
            if (file.compare(at, 2, "23") == 0) ++prices;
            if (file.compare(at, 2, "99") == 0) sum = xb::alltrim(xb::str(std::stod(file.substr(at + 2, 12)) / 100, 20, 2));
        }
        return std::to_string(prices) + " Positionen, Summe " + sum;
    }
    // What a twin offers, valid by the schema and the checker: its items and its bill's total.
    std::string offeredXml(const std::string& name, const std::string& phase) {
        const std::string xml = bytes(name);
        GaebXmlChecker checker;
        EXPECT_EQ(checker.check(xml, phase), std::vector<std::string>{}) << name;
        EXPECT_EQ(testsupport::gaebSchemaProblems(xml, phase), "") << name << "\n" << xml;
        const std::size_t total = xml.find("<Total>") + 7;
        const std::string sum = xml.substr(total, xml.find('<', total) - total);
        return std::to_string(checker.items()) + " Positionen, Summe " + xb::alltrim(xb::str(std::stod(sum), 20, 2));
    }
    // The records of a work table of the list folder with the fields asked for.
    std::vector<Row> list(const std::string& table, const std::vector<std::string>& fields = {}) {
        dbf::WorkArea& a = ws.area(250);
        EXPECT_TRUE(a.open((inst.folder("LISTEN") / (table + ".DBF")).string()));
        std::vector<Row> out;
        for (a.goTop(); !a.eof(); a.skip()) {
            Row r;
            for (const auto& f : fields) r[f] = a.fieldGet(f);
            out.push_back(r);
        }
        a.close();
        return out;
    }
};

TEST_F(GaebausTest, AnOfferIsWrittenWithItsTwinAndTheListLeavesThePricesOutWhenAsked) {
    script.dialog("H9054").type("preisex", "n").press("OK");
    script.dialog("H10-34").type("ldruck", "N").press("OK");
    gaebaus84(v);
    script.verify();
    const auto r = gaeb::readD83(bytes("A1234.d84"), {false, false, true}, {});
    ASSERT_TRUE(r.ok()) << r.refusal;
    EXPECT_EQ(r.positions, 1u);
    EXPECT_NE(bytes("A1234.d84").find("2301001     0000001250  000000003750"), std::string::npos);
    GaebXmlChecker checker;
    EXPECT_EQ(checker.check(bytes("A1234.x84"), "84"), std::vector<std::string>{});
    EXPECT_EQ(testsupport::gaebSchemaProblems(bytes("A1234.x84"), "84"), "");
    const auto head = list("GAEB84S", {"PREISE", "PROJEKT", "AUFTRAG"});
    ASSERT_EQ(head.size(), 1u);
    EXPECT_EQ(xb::rtrim(head[0].at("PREISE").text()), "N");
    EXPECT_EQ(xb::rtrim(head[0].at("PROJEKT").text()), "Neubau Halle");
    EXPECT_EQ(xb::rtrim(head[0].at("AUFTRAG").text()), "A1234");
    bool position = false;
    for (const auto& row : list("GAEB84", {"GAEB", "EP", "LINK"}))
        if (xb::left(row.at("GAEB").text(), 2) == "21") {
            position = true;
            EXPECT_EQ(row.at("EP").number(), 0);
            EXPECT_EQ(xb::rtrim(row.at("LINK").text()), "1");
        }
    EXPECT_TRUE(position);
    EXPECT_EQ(list("GAEB84V").size(), 13u);
    EXPECT_EQ(list("GAEB9084").size(), 3u);
}

TEST_F(GaebausTest, AFullDiskNamesTheFileAndKeepsTheOldOne) {
    testsupport::Mounted disk(gaebDir.string(), "size=64k");
    if (!disk.ok()) GTEST_SKIP() << "no tmpfs can be mounted here (needs root)";
    std::ofstream(gaebDir / "A1234.d84", std::ios::binary) << "alt";
    disk.fill();
    script.dialog("H9054").press("OK");
    const auto& failed = script.message("H10-34");
    gaebaus84(v);
    script.verify();
    ASSERT_GE(failed.lines().size(), 3u);
    EXPECT_EQ(failed.lines().at(1), "Ausgabe GAEB-Datei nicht erfolgreich");
    EXPECT_EQ(failed.lines().at(2), "F:\\VEQ\\GAEB\\A1234.d84: Der Datenträger ist voll");
    EXPECT_EQ(bytes("A1234.d84"), "alt");
    EXPECT_FALSE(fs::exists(gaebDir / "A1234.x84"));
}

// The four files of an offer carry the same priced lines and the same total: an offer
// typed in the editor without ordinal numbers (its positions numbered in their order), a
// GAEB 2000 bill whose numbers the file aligns by blanks, with a unit of five letters; a
// title made alternative, alternative and eventual items and an item without a quantity
// answered in every file and left out of every total, as the paper leaves them out.
TEST_F(GaebausTest, TheFourFilesOfAnOfferCarryTheSamePositionsAndTotal) {
    gaeb::G2000Options o;
    std::ifstream in(std::string(VEQ_FIXTURES) + "/gaeb/lv2000oz.txt", std::ios::binary);
    const gaeb::D83Result bill =
        gaeb::read2000(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), o, {});
    ASSERT_TRUE(bill.ok()) << bill.refusal;
    std::vector<Row> billLines;
    for (const gaeb::Line& l : bill.lines) {
        Row& r = billLines.emplace_back(l.begin(), l.end());
        if (xb::rtrim(r["ARTSCH"].text()) == "GAEB") r["BPREIS"] = xb::Value(2.5, 2);
    }
    struct Case {
        const char* what;
        std::vector<Row> lines;
        std::string offered;
    };
    for (const Case& c : std::vector<Case>{
             {"typed without numbers",
              {docRow(100, "4711", "", "Kabel", 3, 2.5), docRow(200, "4712", "", "Dose", 2, 4.2)},
              "2 Positionen, Summe 15.90"},
             {"a title made alternative",
              {docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 3, 10),
               docRow(300, "TITELENDE", "01", ""), docRow(400, "TITELANFANG", "02", "Wahlweise"),
               docRow(500, "4712", "02.001", "Leuchte", 9, 1), ofKind(docRow(600, "TITELENDE", "02", ""), "A")},
              "2 Positionen, Summe 30.00"},
             {"alternative and eventual items, an item without a quantity",
              {docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 3, 10),
               ofKind(docRow(300, "4712", "01.002", "Alternative Leuchte", 2, 12), "A"),
               ofKind(docRow(400, "4713", "01.003", "Bei Bedarf: Dose", 1, 5), "A"),
               docRow(500, "4714", "01.004", "Stundenlohn Monteur", 0, 7), docRow(600, "TITELENDE", "01", "")},
              "4 Positionen, Summe 30.00"},
             {"GAEB 2000", billLines, "3 Positionen, Summe 343.75"}}) {
        SCOPED_TRACE(c.what);
        document(c.lines);
        exportBoth();
        EXPECT_EQ(offered90("A1234.d84"), c.offered);
        EXPECT_EQ(offered90("A1234.d82"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x84", "84"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x82", "82"), c.offered);
    }
    EXPECT_NE(bytes("A1234.x84").find("RNoPart=\"20\""), std::string::npos) << "1.20: " << bytes("A1234.x84");
    EXPECT_NE(bytes("A1234.x82").find("<QU>Stüc</QU>"), std::string::npos) << "the unit cut to the schema's four letters";
    EXPECT_EQ(bytes("A1234.x84").find("<Length>0</Length>"), std::string::npos);
}

// 33 m of cable at 74,375 per 100 m (BPREIS 0,74 the cent of one metre): every file
// totals the paper's 24,54; the X84 states the unit price to its schema's three places,
// 0,744, where 33 x 0,744 comes within the third place of the total (24,552), the D84 to
// the cent its record holds; neither bills the cent of one metre as its price.
TEST_F(GaebausTest, ALinePricedPer100GoesOutAtItsUnitPriceToTheFormatsPlaces) {
    Row cable = docRow(200, "KABEL", "01.001", "Mantelleitung", 33, 0.74);
    cable["PE2"] = xb::Value(100.0, 2);
    cable["BPREIS2"] = xb::Value(74.375, 4);
    document({docRow(100, "TITELANFANG", "01", "Rohbau"), cable, docRow(300, "TITELENDE", "01", "")});
    exportBoth();
    EXPECT_EQ(offered90("A1234.d84"), "1 Positionen, Summe 24.54");
    const std::string x84 = bytes("A1234.x84");
    EXPECT_EQ(testsupport::gaebSchemaProblems(x84, "84"), "") << x84;
    EXPECT_NE(x84.find("<UP>0.744</UP>"), std::string::npos) << x84;
    EXPECT_NE(x84.find("<IT>24.54</IT>"), std::string::npos) << x84;
    EXPECT_NE(x84.find("<Total>24.54</Total>"), std::string::npos) << x84;
    const std::string d84 = bytes("A1234.d84");
    std::string prices;
    for (std::size_t at = 0; at + 80 <= d84.size(); at += 82)
        if (d84.compare(at, 2, "23") == 0) prices = d84.substr(at + 11, 25);
    EXPECT_EQ(prices, " 0000000074  000000002454") << d84;
}

// What the offer paper bills of the open document, walked with the inputs its print
// reads (the job's factors among them): its net, and what its lines carry to the next page.
std::string paperOf(dbf::WorkArea& doc) {
    PassVars c = jobWalkInput();
    LineSink sink;
    c.sink = &sink;
    const Document d = readDocument(doc);
    walkDocument(c, d);
    double carried = 0;
    for (const PrintLine& l : sink.lines)
        if (!l.deleted && !l.continuation) carried += carriedAmount(l);
    return "Summe " + xb::alltrim(xb::str(c.netsumme, 20, 2)) + ", Übertrag " + xb::alltrim(xb::str(carried, 20, 2));
}

// Every bid file (D84, D82 and their XML twins) bills the lines the offer paper bills at
// the paper's amounts: the job's factors by the line's kind, a lump sum the paper prints
// and does not sum, lines no title holds (a group article among them) that the paper
// neither prints nor sums.
TEST_F(GaebausTest, EveryBidBillsThePapersLinesAtThePapersAmounts) {
    struct Case {
        const char* what;
        double faktor1, faktor2;
        std::vector<Row> lines;
        std::string paper, offered;
        std::string outside = "";  // the positions the export names as no title's
    };
    for (const Case& c : std::vector<Case>{
             {"the job's first factor 1,10", 1.10, 1,
              {docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 2, 1.25),
               docRow(300, "TITELENDE", "01", "")},
              "Summe 2.76, Übertrag 2.76", "1 Positionen, Summe 2.76"},
             {"both factors, a wage, lines of kind 0, 1 and 2", 1.10, 1.05,
              {docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 3, 10.125, 2.5),
               ofKind(docRow(300, "4712", "01.002", "Dose ohne Faktor", 2, 4), "0"),
               ofKind(docRow(400, "4713", "01.003", "Dose Faktor 1", 1, 4), "1"),
               ofKind(docRow(500, "4714", "01.004", "Dose Faktor 2", 1, 4), "2"), docRow(600, "TITELENDE", "01", "")},
              // 3 x (round(10.13 x 1.155) + round(2.50 x 1.155)) = 3 x 14.59, 2 x 4.00, 4.40, 4.20
              "Summe 60.37, Übertrag 60.37", "4 Positionen, Summe 60.37"},
             {"a lump sum printed, not summed", 1, 1,
              {docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 1, 125),
               docRow(250, "PAUSCHALE", "01.002", "Pauschale Montage", 1, 300), docRow(300, "TITELENDE", "01", "")},
              "Summe 125.00, Übertrag 125.00", "2 Positionen, Summe 125.00"},
             {"lines no title holds, a group article among them", 1, 1,
              {docRow(50, "4710", "0001", "Neben dem Titel", 1, 100), docRow(100, "TITELANFANG", "01", "Rohbau"),
               docRow(200, "4711", "01.001", "Kabel", 1, 125), docRow(300, "TITELENDE", "01", ""),
               docRow(400, "GRUPPENARTIKEL", "0002", "Verteiler", 1),
               ofKind(docRow(410, "4715", "", "Klemme", 2, 35), "J")},
              "Summe 125.00, Übertrag 125.00", "1 Positionen, Summe 125.00", "0001, 0002, 410"}}) {
        SCOPED_TRACE(c.what);
        document(c.lines);
        job({{"FAKTOR1", xb::Value(c.faktor1, 2)}, {"FAKTOR2", xb::Value(c.faktor2, 2)}});
        EXPECT_EQ(paperOf(doc()), c.paper);
        exportBoth(c.outside);
        EXPECT_EQ(offered90("A1234.d84"), c.offered);
        EXPECT_EQ(offered90("A1234.d82"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x84", "84"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x82", "82"), c.offered);
    }
}

// The offer paper is walked with the layout and the wage answer of the offer's dialog
// (its defaults: the layout of the firm's offer setting AFIKO5, the wage of its setting
// V750, "N" as shipped); a bid of the same offer bills what that paper bills. Factor 1,10
// on 0,13 material and 0,13 wage, 100 pieces: the full layout with wages bills
// 100 x (0,14 + 0,14), the short one 100 x round(0,26 x 1,10) = 29,00, the paper without
// wages 100 x 0,14.
TEST_F(GaebausTest, EveryBidBillsWhatTheOfferPaperOfItsOwnLayoutAndWageAnswerBills) {
    struct Case {
        const char* what;
        const char* kurz;
        const char* lz;
        std::string paper;
    };
    for (const Case& c : {Case{"full layout with wages", "N", "J", "Summe 28.00"},
                          Case{"short layout E with wages", "E", "J", "Summe 29.00"},
                          Case{"full layout without wages, the shipped default", "N", "N", "Summe 14.00"}}) {
        SCOPED_TRACE(c.what);
        document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 100, 0.13, 0.13),
                  docRow(300, "TITELENDE", "01", "")});
        job({{"FAKTOR1", xb::Value(1.10, 2)}, {"FAKTOR2", xb::Value(1.0, 2)}});
        g<PrintOptions>().alz = c.lz;
        makeCatalogueTable(driveF / "STAMM", "FIKONST3", {{{"AFIKO5", xb::Value(c.kurz)}}});
        // The offer print's pass: documentPass takes kurz and lz from the dialog's answers.
        PassVars paper = jobWalkInput();
        paper.kurz = c.kurz;
        paper.lz = c.lz;
        walkDocument(paper, readDocument(doc()));
        ASSERT_EQ("Summe " + xb::alltrim(xb::str(paper.netsumme, 20, 2)), c.paper);
        exportBoth();
        const std::string offered = "1 Positionen, " + c.paper;
        EXPECT_EQ(offered90("A1234.d84"), offered);
        EXPECT_EQ(offered90("A1234.d82"), offered);
        EXPECT_EQ(offeredXml("A1234.x84", "84"), offered);
    }
}

// A surcharge on a range of lines ("ZULAGE": 10 % on the wages of line 200 to 200, its
// percentages in MIN and MIN2, the range in BPREIS and LOHN) stands in the paper's net:
// every bid of the offer bills it as well (2 x (10,00 + 5,00) and 10 % of 2 x 5,00).
TEST_F(GaebausTest, EveryBidBillsTheSurchargeOnARangeThePaperBills) {
    Row surcharge = docRow(250, "ZULAGE", "", "Zulage Höhe", 0, 200, 200);
    surcharge["MIN"] = xb::Value(10.0, 3);
    surcharge["MIN2"] = xb::Value(0.0, 1);
    document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 2, 10, 5), surcharge,
              docRow(300, "TITELENDE", "01", "")});
    job({{"FAKTOR1", xb::Value(1.0, 2)}, {"FAKTOR2", xb::Value(1.0, 2)}});
    ASSERT_EQ(paperOf(doc()), "Summe 31.00, Übertrag 31.00");
    exportBoth();
    EXPECT_EQ(offered90("A1234.d84").substr(offered90("A1234.d84").find("Summe")), "Summe 31.00");
    EXPECT_EQ(offered90("A1234.d82").substr(offered90("A1234.d82").find("Summe")), "Summe 31.00");
    const std::string x84 = offeredXml("A1234.x84", "84");
    EXPECT_EQ(x84.substr(x84.find("Summe")), "Summe 31.00");
}

// The end block of the offer paper (a discount line "NACHLASS" after the last title, its
// percentage in MENGE) changes the paper's total, and is no position of any bid: the XML
// twins carry it as the bill's discount, 200,00 less 10,00 is 190,00; GAEB 90 has no place
// for it, so no D84 or D82 goes out and the message names the line. A surcharge on the
// whole (an overhead line) no file carries: nothing is written and the line is named.
TEST_F(GaebausTest, TheEndBlockOfThePaperIsTheBidsTotalOrNamedAndNeverAPosition) {
    for (const char* name : {"A1234.d84", "A1234.d82", "A1234.x84", "A1234.x82"})
        std::ofstream(gaebDir / name, std::ios::binary) << "alt";
    const std::vector<Row> title = {docRow(100, "TITELANFANG", "01", "Rohbau"),
                                    docRow(200, "4711", "01.001", "Kabel", 10, 20), docRow(300, "TITELENDE", "01", "")};
    std::vector<Row> discounted = title;
    discounted.push_back(docRow(400, "NACHLASS", "", "Nachlass", -5));
    document(discounted);
    job({{"FAKTOR1", xb::Value(1.0, 2)}, {"FAKTOR2", xb::Value(1.0, 2)}});
    ASSERT_EQ(paperOf(doc()).substr(0, 12), "Summe 190.00");
    const struct {
        const char* phase;
        void (*exportIt)(Vormaske&);
    } cases[] = {{"84", gaebaus84}, {"82", gaebaus82}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const std::string d = "F:\\VEQ\\GAEB\\A1234.d" + std::string(c.phase);
        const std::string x = "F:\\VEQ\\GAEB\\A1234.x" + std::string(c.phase);
        if (std::string(c.phase) == "84") script.dialog("H9054").press("OK");
        const auto& told = script.message("H10-34");
        c.exportIt(v);
        script.verify();
        EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()), (std::vector<std::string>{
                      "Die GAEB-90-Datei hat keinen Platz für den Abschluss des Angebots, der seine Summe ändert:",
                      "Nachlass -5,00 % (Zeile 400): -10,00 EUR",
                      "die GAEB-90-Datei " + d + " ist nicht geschrieben.",
                      "Senden Sie die GAEB-XML-Datei " + x + ", sie ist geschrieben.",
                      "Die ältere GAEB-90-Datei " + d + " ist entfernt"}));
        EXPECT_FALSE(fs::exists(gaebDir / ("A1234.d" + std::string(c.phase))));
        const std::string xml = bytes("A1234.x" + std::string(c.phase));
        EXPECT_EQ(offeredXml("A1234.x" + std::string(c.phase), c.phase), "1 Positionen, Summe 200.00");
        pugi::xml_document parsed;
        ASSERT_TRUE(parsed.load_string(xml.c_str()));
        const pugi::xml_node totals = parsed.child("GAEB").child("Award").child("BoQ").child("BoQInfo").child("Totals");
        EXPECT_EQ(std::string(totals.child_value("DiscountAmt")), "10.00");
        EXPECT_EQ(std::string(totals.child_value("TotAfterDisc")), "190.00");
    }

    std::vector<Row> surcharged = title;
    surcharged.push_back(docRow(400, "INSGEMEIN", "", "Insgemeinkosten", 10));
    document(surcharged);
    ASSERT_EQ(paperOf(doc()).substr(0, 12), "Summe 220.00");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        std::ofstream(gaebDir / ("A1234.x" + std::string(c.phase)), std::ios::binary) << "alt";
        if (std::string(c.phase) == "84") script.dialog("H9054").press("OK");
        const auto& told = script.message("H10-34");
        c.exportIt(v);
        script.verify();
        EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()), (std::vector<std::string>{
                      "Ausgabe GAEB-Datei nicht erfolgreich",
                      "Keine GAEB-Datei trägt einen Zuschlag auf die Summe der Positionen:",
                      "Insgemeinkosten 10,00 % (Zeile 400): 20,00 EUR", "es wird keine Datei geschrieben"}));
        EXPECT_EQ(bytes("A1234.x" + std::string(c.phase)), "alt");
    }
}

// A target sum (the job's SUMSATZ) is met on the paper by its balancing line (kind "R"),
// which carries the difference the walk without it leaves: 10 x (12,50 + 7,50) and a
// balancing line of 100,00 reach 300,00, the line carries 200,00 more and every bid
// states 500,00, as the paper.
TEST_F(GaebausTest, EveryBidMeetsTheTargetSumThePaperMeets) {
    document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 10, 12.5, 7.5),
              ofKind(docRow(250, "4799", "01.002", "Ausgleich", 1, 100), "R"), docRow(300, "TITELENDE", "01", "")});
    job({{"FAKTOR1", xb::Value(1.0, 2)}, {"FAKTOR2", xb::Value(1.0, 2)}, {"SUMSATZ", xb::Value(500.0, 2)}});
    g<PrintOptions>().alz = "J";
    exportBoth();
    EXPECT_EQ(offered90("A1234.d84"), "2 Positionen, Summe 500.00");
    EXPECT_EQ(offered90("A1234.d82"), "2 Positionen, Summe 500.00");
    EXPECT_EQ(offeredXml("A1234.x84", "84"), "2 Positionen, Summe 500.00");
    EXPECT_EQ(offeredXml("A1234.x82", "82"), "2 Positionen, Summe 500.00");
    EXPECT_NE(bytes("A1234.d84").find("2301002     0000030000  000000030000"), std::string::npos) << bytes("A1234.d84");

    // Two balancing lines meet no target, on paper as in a bid: nothing is written.
    document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 10, 12.5, 7.5),
              ofKind(docRow(250, "4799", "01.002", "Ausgleich", 1, 100), "R"),
              ofKind(docRow(260, "4798", "01.003", "Ausgleich", 1, 50), "R"), docRow(300, "TITELENDE", "01", "")});
    std::ofstream(gaebDir / "A1234.d84", std::ios::binary) << "alt";
    script.dialog("H9054").press("OK");
    const auto& told = script.message("H10-34");
    gaebaus84(v);
    script.verify();
    EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()),
              (std::vector<std::string>{"Ausgabe GAEB-Datei nicht erfolgreich",
                                        "Es sind 2 Sätze mit Ausgleichssatzart \"R\" vorhanden:",
                                        "die Zielsumme ist nicht zu erreichen, es wird keine Datei geschrieben"}));
    EXPECT_EQ(bytes("A1234.d84"), "alt");
}

// A bid written after the offer's print prices by the answers that paper was printed
// with (the job's AKURZ and ALOHN, which the print writes back), not by the firm's
// proposals (the full layout with wages): 2 x (1,25 + 1,25) at factor 1,10 is 5,52 in the
// full layout, 5,50 in the short ones, which round the sum once, 2,76 without wages. So
// it prices by what that print read (ARUND and AKUPFER): a copper surcharge of 0,375
// today's articles no longer carry makes 2 x (1,79 + 1,38) = 6,34, in whole euros
// 2 x (2 + 1) = 6,00 where the firm rounds to the cent today.
TEST_F(GaebausTest, EveryBidPricesByTheAnswersTheOfferWasPrintedWith) {
    struct Case {
        const char* kurz;
        const char* lohn;
        const char* rund;
        const char* kupfer;
        std::string offered;
    };
    for (const Case& c : {Case{"", "", "", "", "1 Positionen, Summe 5.52"}, Case{"E", "J", "", "", "1 Positionen, Summe 5.50"},
                          Case{"J", "J", "", "", "1 Positionen, Summe 5.50"},
                          Case{"N", "N", "", "", "1 Positionen, Summe 2.76"},
                          Case{"N", "J", "N", "4711\t0.375\n", "1 Positionen, Summe 6.34"},
                          Case{"N", "J", "E", "4711\t0.375\n", "1 Positionen, Summe 6.00"},
                          // The full layout answered blank, as a new firm's print proposes it.
                          Case{"", "J", "N", "4711\t0.375\n", "1 Positionen, Summe 6.34"}}) {
        SCOPED_TRACE(std::string("printed ") + c.kurz + "/" + c.lohn + "/" + c.rund);
        document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel", 2, 1.25, 1.25),
                  docRow(300, "TITELENDE", "01", "")});
        job({{"FAKTOR1", xb::Value(1.10, 2)}, {"FAKTOR2", xb::Value(1.0, 2)}, {"AKURZ", xb::Value(c.kurz)},
             {"ALOHN", xb::Value(c.lohn)}, {"ARUND", xb::Value(c.rund)}, {"AKUPFER", xb::Value(c.kupfer)}});
        exportBoth();
        EXPECT_EQ(offered90("A1234.d84"), c.offered);
        EXPECT_EQ(offered90("A1234.d82"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x84", "84"), c.offered);
        EXPECT_EQ(offeredXml("A1234.x82", "82"), c.offered);
    }
}

// A twin the schema wouldn't take (an offer without the firm's address, a cost estimate
// with a position beside a title) is not written, nor kept from before: the GAEB 90 file
// is, and the message says why.
TEST_F(GaebausTest, AFileIsWrittenWhereItsTwinCantBe) {
    makeCatalogueTable(os::native(g<Folders>().stpfad), "EFIRMA", {{{"FIRMA", xb::Value("Elektro Muster GmbH")}}});
    std::ofstream(gaebDir / "A1234.x84", std::ios::binary) << "alt";
    script.dialog("H9054").press("OK");
    const auto& told = script.message("H10-34");
    script.dialog("H10-34").type("ldruck", "N").press("OK");
    gaebaus84(v);
    script.verify();
    ASSERT_FALSE(told.lines().empty());
    EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()), (std::vector<std::string>{
                                "Die GAEB-Datei F:\\VEQ\\GAEB\\A1234.d84 ist geschrieben,",
                                "die GAEB-XML-Datei F:\\VEQ\\GAEB\\A1234.x84 nicht:",
                                "Für die GAEB-XML-Datei fehlt die Anschrift der Firma (Name, Straße, PLZ, Ort)",
                                "Die ältere GAEB-XML-Datei F:\\VEQ\\GAEB\\A1234.x84 ist entfernt"}));
    EXPECT_EQ(offered90("A1234.d84"), "1 Positionen, Summe 37.50");
    EXPECT_FALSE(fs::exists(gaebDir / "A1234.x84"));

    document({docRow(100, "TITELANFANG", "01", "Rohbau"), docRow(200, "4711", "01.001", "Kabel verlegen", 3, 10, 2.5),
              docRow(300, "TITELENDE", "01", ""), docRow(400, "4712", "0002", "Neben dem Titel", 2, 4)});
    // The position no title holds is neither printed nor summed: the estimate names it and
    // leaves it out, and no position stands on the level of the titles.
    script.message("H10-34").answer(true);
    script.dialog("H10-34").type("ldruck", "N").press("OK");
    gaebaus82(v);
    script.verify();
    EXPECT_EQ(offered90("A1234.d82"), "1 Positionen, Summe 37.50");
}

// An offer read from a tender before an item's index was kept apart: the number and its
// index joined (0010a, 00401), priced. All four files answer each item under the tender's
// number and index, with the breakdown's index level, none twice.
TEST_F(GaebausTest, AnOfferOfJoinedNumbersIsAnsweredUnderTheTendersNumbers) {
    Row alternative = docRow(300, "E", "01.0010a", "Alternative", 2, 12);
    alternative["GA"] = xb::Value("A");
    document({docRow(100, "TITELANFANG", "01", "Module"), docRow(200, "E", "01.0010", "Modul", 2, 10), alternative,
              docRow(400, "E", "01.0040", "Optimierer", 1, 5), docRow(500, "E", "01.00401", "Optimierer groß", 1, 6),
              docRow(600, "TITELENDE", "01", "")});
    exportBoth();
    const std::vector<std::string> items = {"0010|", "0010|a", "0040|", "0040|1"};
    const std::vector<std::string> numbers = {"01.0010", "01.0010 a", "01.0040", "01.0040 1"};
    for (const char* name : {"A1234.x84", "A1234.x82"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(test::itemsOf(bytes(name)), items);
        EXPECT_EQ(test::breakdownOf(bytes(name)), (std::vector<std::string>{"BoQLevel 2", "Item 4", "Index 1"}));
    }
    // The alternative is answered, no file's sum holds it.
    EXPECT_EQ(offeredXml("A1234.x84", "84"), "4 Positionen, Summe 31.00");
    EXPECT_EQ(offeredXml("A1234.x82", "82"), "4 Positionen, Summe 31.00");
    EXPECT_EQ(test::maskedNumbers(bytes("A1234.d84"), "21"), numbers);
    EXPECT_EQ(test::maskedNumbers(bytes("A1234.d82"), "23"), numbers);
    EXPECT_EQ(offered90("A1234.d84"), "4 Positionen, Summe 31.00");
    EXPECT_EQ(offered90("A1234.d82"), "4 Positionen, Summe 31.00");
}

// A number the tender can't have (wider than its item width and an index, or one that
// split would stand beside the same number and index), or a number and index joined where
// no item width is known (every item joined; items without leading zeros of several
// widths): no file is written, an older one stays, and the message names the numbers and
// the document to read the tender into again.
TEST_F(GaebausTest, AnOfferHoldingNumbersTheTenderLacksWritesNoFile) {
    std::ofstream(gaebDir / "A1234.x84", std::ios::binary) << "alt";
    const struct {
        std::vector<const char*> numbers;
        const char* named;
        void (*exportIt)(Vormaske&);
    } cases[] = {{{"01.0010", "01.0010 a", "01.001011"}, "01.001011", gaebaus84},
                 {{"01.0010", "01.0010 a", "01.0010a"}, "01.0010a", gaebaus82},
                 {{"01.0010a", "01.0020b"}, "01.0010a, 01.0020b", gaebaus84},
                 {{"01.10", "01.100", "01.100a"}, "01.100a", gaebaus82}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        std::vector<Row> rows;
        for (const char* n : c.numbers)
            rows.push_back(docRow(100.0 * static_cast<double>(rows.size() + 1), "E", n, "Modul", 1, 5));
        document(rows);
        const auto& told = script.message("H10-34");
        c.exportIt(v);
        script.verify();
        EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()), (std::vector<std::string>{
                      "Ausgabe GAEB-Datei nicht erfolgreich",
                      "Das Dokument A1234 hält Ordnungszahlen, die die Ausschreibung so nicht hat",
                      "(Position und Index zusammengeschrieben): " + std::string(c.named),
                      "Lesen Sie die Ausschreibung erneut in das Dokument A1234 ein;", "es wird keine Datei geschrieben"}));
    }
    EXPECT_EQ(bytes("A1234.x84"), "alt");
    for (const char* name : {"A1234.d84", "A1234.d82", "A1234.x82"}) EXPECT_FALSE(fs::exists(gaebDir / name)) << name;
}

// Numbers of 3 + 3 + 4 characters and an index take 11 of GAEB 90's 9: no D84 or D82 is
// written, none cut, an older one removed; the twin is, and the message names it.
TEST_F(GaebausTest, NumbersWiderThanGaeb90GetTheTwinAndAMessageNamingIt) {
    Row alternative = docRow(300, "E", "001.001.0010 a", "Trasse verzinkt", 2, 12);
    alternative["GA"] = xb::Value("A");
    document({docRow(100, "TITELANFANG", "001", "Elektro"), docRow(110, "TITELANFANG", "001.001", "Trassen"),
              docRow(200, "E", "001.001.0010", "Trasse", 2, 10), alternative,
              docRow(400, "E", "001.001.0020", "Rinne", 1, 5), docRow(500, "TITELENDE", "001.001", ""),
              docRow(600, "TITELENDE", "001", "")});
    for (const char* name : {"A1234.d84", "A1234.d82"}) std::ofstream(gaebDir / name, std::ios::binary) << "alt";
    const struct {
        const char* phase;
        void (*exportIt)(Vormaske&);
    } cases[] = {{"84", gaebaus84}, {"82", gaebaus82}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phase);
        const std::string d = "F:\\VEQ\\GAEB\\A1234.d" + std::string(c.phase);
        const std::string x = "F:\\VEQ\\GAEB\\A1234.x" + std::string(c.phase);
        if (std::string(c.phase) == "84") script.dialog("H9054").press("OK");
        const auto& told = script.message("H10-34");
        c.exportIt(v);
        script.verify();
        EXPECT_EQ(std::vector<std::string>(told.lines().begin() + 1, told.lines().end()), (std::vector<std::string>{
                      "Die Ordnungszahlen (3+3+4+Index, 11 Stellen) passen nicht in eine GAEB-90-Datei (9 Stellen, "
                      "bis zu vier Titelebenen):",
                      "die GAEB-90-Datei " + d + " ist nicht geschrieben.",
                      "Senden Sie die GAEB-XML-Datei " + x + ", sie ist geschrieben.",
                      "Die ältere GAEB-90-Datei " + d + " ist entfernt"}));
        EXPECT_FALSE(fs::exists(gaebDir / ("A1234.d" + std::string(c.phase))));
        const std::string xml = bytes("A1234.x" + std::string(c.phase));
        EXPECT_EQ(test::itemsOf(xml), (std::vector<std::string>{"0010|", "0010|a", "0020|"}));
        EXPECT_EQ(test::breakdownOf(xml), (std::vector<std::string>{"BoQLevel 3", "BoQLevel 3", "Item 4", "Index 1"}));
    }
    EXPECT_EQ(offeredXml("A1234.x84", "84"), "3 Positionen, Summe 25.00");
    EXPECT_EQ(offeredXml("A1234.x82", "82"), "3 Positionen, Summe 25.00");
}

TEST_F(GaebausTest, TheCancelledPriceQuestionWritesNothing) {
    script.dialog("H9054").press("Abbruch");
    gaebaus84(v);
    script.verify();
    EXPECT_FALSE(fs::exists(gaebDir / "A1234.d84"));
}

TEST_F(GaebausTest, ACostEstimateIsWrittenOverTheOldFile) {
    std::ofstream(gaebDir / "A1234.d82", std::ios::binary) << "alt";
    script.dialog("H10-34").type("ldruck", "N").press("OK");
    gaebaus82(v);
    script.verify();
    const std::string d82 = bytes("A1234.d82");
    ASSERT_EQ(d82.size(), 9u * 82);
    EXPECT_EQ(d82.substr(0, 82), std::string("00        82") + std::string(50, ' ') + "11PPP000090 000001\r\n");
    EXPECT_EQ(d82.substr(6 * 82, 82), "2301001     0000001250  000000003750" + std::string(38, ' ') + "000007\r\n");
    GaebXmlChecker checker;
    EXPECT_EQ(checker.check(bytes("A1234.x82"), "82"), std::vector<std::string>{});
    EXPECT_EQ(testsupport::gaebSchemaProblems(bytes("A1234.x82"), "82"), "");
}

}  // namespace
}  // namespace veq::test
