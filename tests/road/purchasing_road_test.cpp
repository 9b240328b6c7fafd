// The road of a material order: a supplier and one of his articles, a job list with it,
// then "~Ausdrucke" > "~Materialbestellung" to PDF with a UGL file, read back.
#include <fstream>
#include <sstream>

#include "dbf/restructure.h"
#include "os/path.h"
#include "road/road.h"
#include "state/folders.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

class PurchasingRoad : public Road {
protected:
    void supplier() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "GR").type("kurznamedf", "GROSSO").type("ADR1", "Grosso Elektrogroßhandel")
            .type("adr3df", "Industriestraße 7").type("plzdf", "20095").type("ortdf", "Hamburg").type("lnrdf", "K-4711")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
    }
    void article() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "NYM3X15").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("lieferdf", "GR")
            .type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "80.00").type("npreisdf", "61.25").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }
    void job() {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "25").type("artschdf", "NYM3X15").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // The job list's line goes on to the offer (F2), where Ctrl+B orders its material.
    void offerOrderedFromTheEditor() {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "25").type("artschdf", "NYM3X15").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::ctrl('B')).key(ui::key::Esc);
        user.dialog("H2750").check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "nummerdf"), nullptr) << "the editor's job is the order's";
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // The test switch on: an installation that carries the optional switch field.
    void testSwitchOn() {
        const fs::path fikonst2 = find("FIKONST2.DBF");
        ASSERT_FALSE(fikonst2.empty());
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(fikonst2.string(), "FIKONST2", dbf::OpenMode::Exclusive));
        dbf::Structure s = a.structure();
        s.push_back({"TEST", 'C', 1, 0});
        ASSERT_TRUE(dbf::changeStructure(a, s, [](std::uint32_t) { return true; }));
        a.goTop();
        ASSERT_TRUE(a.lockRecord());
        a.fieldPut("TEST", xb::Value(std::string("X")));
        a.commit();
        a.unlock();
    }
    // A job whose offer holds 25 of the supplier's article: the job list's line goes on
    // to the offer (F2), whose editor is left.
    void offer() {
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "25").type("artschdf", "NYM3X15").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // Two lines captured in the window, the second marked for removal, then F5 and the
    // print dialog of `druckdialog`.
    void captureTwoLinesAndPrint(const std::string& druckdialog) {
        auto& w = user.dialog("Bestellerfassung");
        w.key('n');
        user.dialog("H1906").type("MENGE", "25").type("artschdf", "NYM3X15").key(ui::key::Enter);
        user.dialog("H1908").press("OK");
        w.key('n');
        user.dialog("H1906").type("MENGE", "3").type("artschdf", "E").key(ui::key::Enter);
        user.dialog("H1908").type("ARTTEXT1", "Kabelbinder schwarz").press("OK");
        w.key('L').key(ui::key::fn(5));
        user.dialog(druckdialog).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
    }
    std::string readFile(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path find(const std::string& name) const {
        for (const auto& e : fs::recursive_directory_iterator(inst.root()))
            if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name)) return e.path();
        return {};
    }
};

TEST_F(PurchasingRoad, AnOrderToTheSupplierIsPrintedAndWrittenAsUgl) {
    drive([&] {
        supplier();
        article();
        customerMeier();
        job();
        user.dialog("H07012").press("OK");  // the current job has no offer: its job list is typed
        user.dialog("H2750").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "1") << "a blank counter proposes 1";
        }).type("vor", "V").type("nummerdf", "10000").type("uglabfrage", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2752").key(ui::key::Enter);
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Materialbestellung"});
    });
    const std::string text = pdf("MB10000-GR");
    expectFirm(text);
    expectIn(text, {"Bestellung", "Grosso Elektrogroßhandel", "Industriestraße 7", "20095 Hamburg", "Bestell-Nr.: 1",
                    "NYM3X15", "Mantelleitung NYM 3x1,5", "25,00", today()});
    EXPECT_EQ(text.find("61,25"), std::string::npos) << "an order shows the wholesaler no price\n" << text;
    EXPECT_EQ(text.find("80,00"), std::string::npos) << text;

    const fs::path ugl = find("Bestellung_1.ugl");
    ASSERT_FALSE(ugl.empty()) << "no UGL file";
    EXPECT_EQ(xb::upper(ugl.parent_path().filename().string()), "GR") << "in the supplier's folder";
    const std::string bytes = readFile(ugl);
    ASSERT_GE(bytes.size(), 200u * 3);
    EXPECT_EQ(bytes.substr(0, 3), "KOP");
    const std::size_t poa = bytes.find("\r\nPOA");
    ASSERT_NE(poa, std::string::npos) << bytes;
    const std::string rec = bytes.substr(poa + 2, 198);
    EXPECT_EQ(rec.substr(23, 15), "NYM3X15        ");
    EXPECT_EQ(rec.substr(38, 11), "00000025000") << "25 pieces";
    EXPECT_EQ(rec.substr(129, 11), "00000006125") << "the net purchase price";
    EXPECT_EQ(bytes.substr(bytes.size() - 200, 3), "END");

    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "2") << "the counter moved past the number put out";
    const auto register_ = rows("BESTELL");
    ASSERT_EQ(register_.size(), 1u);
    EXPECT_EQ(register_[0].at("BESTNR"), "1");
    EXPECT_EQ(register_[0].at("LKZ"), "");
}

// The wholesaler's cable, 85,00 per 100 m, read from his DATANORM file; 250 m of it in a
// job list ordered through "~Ausdrucke > ~Materialbestellung": the UGL file states the
// price of 100 m with the code of its unit, which the wholesaler multiplies out to the
// office's 212,50, and the order's register the same.
TEST_F(PurchasingRoad, AnArticlePricedPer100IsOrderedAtItsPriceOf100) {
    drive([&] {
        supplier();
        std::string header = "V 010224GR Grosso Testdaten Maerz";
        header.resize(123, ' ');
        std::ofstream(os::native(g<Folders>().datanormpfad) + "DATANORM.001", std::ios::binary)
            << header + "04EUR\r\nA;N;KABEL;00;Mantelleitung;NYM 3x1,5;1;2;m;8500;RG1;WG1;\r\n";
        user.message("H4000");
        user.dialog("H4001").type("cFileName", "DATANORM.001").press("OK");
        user.dialog("H4003").press("OK");
        user.dialog("H4005").type("lkz", "GR").press("OK");
        user.window();
        user.dialog("H4009").type("antwort", "N").press("OK");
        choose({"~Übernahme", "~Datanorm einlesen"});
        customerMeier();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "250").type("artschdf", "KABEL").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        user.dialog("H07012").press("OK");
        user.dialog("H2750").type("vor", "V").type("nummerdf", "10000").type("uglabfrage", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2752").key(ui::key::Enter);
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Materialbestellung"});
    });
    expectIn(pdf("MB10000-GR"), {"Bestellung", "KABEL", "250,00"});
    const fs::path ugl = find("Bestellung_1.ugl");
    ASSERT_FALSE(ugl.empty()) << "no UGL file";
    const std::string bytes = readFile(ugl);
    const std::size_t poa = bytes.find("\r\nPOA");
    ASSERT_NE(poa, std::string::npos) << bytes;
    const std::string rec = bytes.substr(poa + 2, 198);
    EXPECT_EQ(rec.substr(23, 15), "KABEL          ");
    EXPECT_EQ(rec.substr(38, 11), "00000250000") << "250 m";
    EXPECT_EQ(rec.substr(129, 12), "00000008500" "2") << "85,00 per 100";
}

// A printed material order carries its job's number: the job deleted (which sets the
// counter back to its number), the next new job is given another number, and the order's
// printout stays the job's.
TEST_F(PurchasingRoad, APrintedOrderKeepsItsJobsNumberFromTheNextNewJob) {
    drive([&] {
        supplier();
        article();
        customerMeier();
        job();
        user.dialog("H07012").press("OK");
        user.dialog("H2750").type("vor", "V").type("nummerdf", "10000").type("uglabfrage", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2752").key(ui::key::Enter);
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Materialbestellung"});
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        user.dialog("H0723").type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        job();
    });
    const auto jobs = rows("VORDAT");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(xb::alltrim(jobs[0].at("VORGANG")), "10001") << "the number the order's printout carries given again";
    expectIn(pdf("MB10000-GR"), {"Bestellung", "NYM3X15", "25,00"});
}

TEST_F(PurchasingRoad, CtrlBInTheOfferOrdersItsMaterial) {
    drive([&] {
        supplier();
        article();
        customerMeier();
        offerOrderedFromTheEditor();
    });
    const std::string text = pdf("MB10000-GR");
    expectIn(text, {"Bestellung", "Grosso Elektrogroßhandel", "Bestell-Nr.: 1", "NYM3X15", "25,00"});
    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "2");
}

// The firm's settings reach the order: "~Materialbestellung Formular" sets the clerk, the
// UGL output and a closing text, "~Unternehmensdaten" the firm's name; the order list
// printed afterwards proposes and shows them.
TEST_F(PurchasingRoad, TheOrderParametersAndTheFirmsNameReachTheOrder) {
    drive([&] {
        user.dialog("H0450")
            .type("nt1df", "Anlieferung bitte bis 7 Uhr")
            .type("uglabfrage", "N")
            .type("uglsach", "Frau Berger")
            .press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Materialbestellung Formular"});
        user.dialog("H0455").type("FIRMA", "Elektro Sonne GmbH").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Unternehmensdaten"});
        supplier();
        article();
        customerMeier();
        job();
        user.dialog("H07012").press("OK");
        user.dialog("H2750").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "uglsach")->buffer), "Frau Berger");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "ntdf1")->buffer), "Anlieferung bitte bis 7 Uhr");
        }).type("vor", "V").type("nummerdf", "10000").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Materialbestellung"});
    });
    const std::string text = pdf("MB10000-GR");
    expectIn(text, {"Elektro Sonne GmbH", "Frau Berger", "Anlieferung bitte bis 7 Uhr", "NYM3X15"});
    EXPECT_EQ(rows("FIKONST9").at(0).at("UGLSACH"), "Frau Berger");
}

// With the test switch on, the same menu item prints an order of the order table: on a
// fresh installation the table is made at once, and an order without lines prints
// nothing and spends no number.
TEST_F(PurchasingRoad, WithTheTestSwitchOnTheOrderTablesListIsReachedAndAnEmptyOrderSpendsNothing) {
    testSwitchOn();
    drive([&] {
        supplier();
        user.dialog("H2750").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bestnrdf")->buffer), "1") << "a blank counter proposes 1";
            EXPECT_EQ(ui::headless::findItem(d, "nummerdf"), nullptr) << "an order of the order table, not a job's";
        }).type("lieferer", "GR").press("OK");
        user.message("");  // "Keine Inhalte für diesen Lieferer: "
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Materialbestellung"});
    });
    EXPECT_NE(user.transcript().find("Keine Inhalte für diesen Lieferer: Grosso"), std::string::npos) << user.transcript();
    EXPECT_FALSE(find("BESTELL1.NTX").empty()) << "the order table's index made";
    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "") << "no number spent";
    EXPECT_TRUE(rows("BESTELL").empty());
}

// With the test switch on: the offer's material taken into an order of this year's year
// file, the order registered and its number booked; the order table stays untouched.
TEST_F(PurchasingRoad, TheOffersMaterialBecomesAnOrderOfTheYearFile) {
    testSwitchOn();
    drive([&] {
        supplier();
        article();
        customerMeier();
        offer();
        user.dialog("H1920").type("nummerdf", "10000").type("lieferer", "GR").type("komm", "Neubau Meier").press("OK");
        user.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Angebotsbearbeitung", "~Materialliste aus Angebot"});
    });
    const std::string yy = xb::right(std::to_string(xb::Date::today().year()), 2);
    const auto zeilen = rows(folderOf("veqpfad") + "BESTEL" + yy);
    ASSERT_EQ(zeilen.size(), 1u);
    EXPECT_EQ(zeilen[0].at("BESTNR"), "1");
    EXPECT_EQ(zeilen[0].at("ARTSCH"), "NYM3X15");
    EXPECT_EQ(zeilen[0].at("MENGE"), "25.00");
    EXPECT_TRUE(rows(folderOf("veqpfad") + "BESTELL").empty()) << "the order table is not written";
    const auto register_ = rows("BESTELL");
    ASSERT_EQ(register_.size(), 1u);
    EXPECT_EQ(register_[0].at("BESTNR"), "1");
    EXPECT_EQ(register_[0].at("LKZ"), "GR");
    EXPECT_EQ(register_[0].at("UMSATZ"), "1531.25") << "25 at the net price 61.25";
    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "2") << "the number booked once";

}

// "~Bearbeitung" > "~Materialbestellung" with the test switch on: two lines captured over
// the order table, one marked "*", F5 prints the order to PDF; the table keeps the other.
TEST_F(PurchasingRoad, WithTheTestSwitchOnAnOrderIsCapturedLineByLineAndPrinted) {
    testSwitchOn();
    drive([&] {
        supplier();
        article();
        user.dialog("H1900").type("lieferer", "GR").type("komm", "Neubau Meier").press("OK");
        captureTwoLinesAndPrint("H1907");
        user.dialog("H1910").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Materialbestellung"});
    });
    const std::string text = pdf("Bestellung_1");
    expectFirm(text);
    expectIn(text, {"Bestellung", "Grosso Elektrogroßhandel", "Bestell-Nr.: 1", "NYM3X15", "Mantelleitung NYM 3x1,5",
                    "25,00", "Neubau Meier"});
    EXPECT_EQ(text.find("Kabelbinder"), std::string::npos) << "the marked line is not ordered\n" << text;
    const auto lines = rows(folderOf("veqpfad") + "BESTELL");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].at("ARTSCH"), "NYM3X15");
    EXPECT_EQ(lines[0].at("MENGE"), "25.00");
    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "2") << "the number drawn at the entry";
    EXPECT_EQ(rows("BESTELLS").at(0).at("BESTNR"), "1");
}

// The same with the switch off: the lines go into the year file, F5 prints through the
// material order dialog and ends the capture, the marked line left in the file.
TEST_F(PurchasingRoad, WithTheTestSwitchOffTheOrderIsCapturedInTheYearFile) {
    drive([&] {
        supplier();
        article();
        user.dialog("H1900").type("lieferer", "GR").press("OK");
        captureTwoLinesAndPrint("H2750");
        choose({"~Bearbeitung", "~Materialbestellung"});
    });
    const std::string text = pdf("MB99999-GR");
    expectIn(text, {"Bestellung", "Grosso Elektrogroßhandel", "Bestell-Nr.: 1", "NYM3X15", "25,00"});
    EXPECT_EQ(text.find("Kabelbinder"), std::string::npos) << text;
    const std::string yy = xb::right(std::to_string(xb::Date::today().year()), 2);
    const auto lines = rows(folderOf("veqpfad") + "BESTEL" + yy);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].at("M"), "*") << "the print leaves the marked line";
    EXPECT_EQ(rows("FIKONST9").at(0).at("BESTNR"), "2");
}

}  // namespace
}  // namespace veq
