#include "maintenance/reorg_fixture.h"

#include <fstream>

#include "dbf/table.h"
#include "support/files.h"
#include "maintenance/jobnumber.h"
#include "support/fieldpass.h"

namespace veq::test {
namespace {

using xb::Value;

Value n(double v, int scale = 0) { return Value(v, scale); }
Value t(const char* s) { return Value(std::string(s)); }

class RepairsTest : public ReorgTest {
protected:
    void SetUp() override {
        append("KG", "veqpfad", {{{"KG", t("EI0001")}, {"KGSATZ", n(0, 4)}}, {{"KG", t("")}, {"KGSATZ", n(2, 4)}}});
        append("PERSDAT", "stpfad",
               {{{"PERSNR", t("00001")}, {"KURZNAME", t("MEIER")}, {"PMIN", n(9.99, 4)}},
                {{"PERSNR", t("00002")}, {"KURZNAME", t("SCHULZ")}, {"PMIN", n(9.9901, 4)}},
                {{"PERSNR", t("0")}, {"KURZNAME", t("NULL")}},
                {{"PERSNR", t("")}, {"KURZNAME", t("LEER")}},
                {{"PERSNR", t("00003")}, {"KURZNAME", t("WEG")}}},
               {false, false, false, false, true});
        append("LIMEMO", "stpfad",
               {{{"PERSNR", t("00012")}, {"PAPER", t("eins")}},
                {{"PERSNR", t("00012")}, {"PAPER", t("zwei")}},
                {{"PERSNR", t("00012")}, {"PAPER", t("drei")}}});
        std::vector<Row> jobs;
        for (double v : {99999.0, 90000.0, 500.0, 499.0, 100.0})
            jobs.push_back({{"VORGANG", n(v)}, {"PERSNR", t("00001")}, {"KURZNAME", t("MEIER")},
                            {"FAKTOR1", n(v == 500 ? 0 : 1.2, 2)}, {"FAKTOR2", n(1, 2)}});
        jobs.push_back({{"VORGANG", n(0)}, {"PERSNR", t("00001")}});
        append("VORDAT", "stpfad", jobs);
        append("PLZ", "stpfad",
               {{{"PLZ", t("01067")}, {"ORT", t("Dresden")}},
                {{"PLZ", t("1010")}, {"ORT", t("Wien")}},
                {{"PLZ", t("12345")}, {"ORT", t("Musterstadt")}},
                {{"PLZ", t("12345")}, {"ORT", t("Beispieldorf")}},
                {{"PLZ", t("12345")}, {"ORT", t("MUSTERSTADT")}},
                {{"PLZ", t("00000")}, {"ORT", t("Nirgendwo")}}});
        append("ARTIKEL", "veqpfad",
               {{{"ARTSCH", t("LOHN1")}, {"LIEFERER", t("EI")}, {"TKZ1", t("L")}, {"MIN", n(30, 3)},
                 {"NPREIS", n(45, 2)}},
                {{"ARTSCH", t("KABEL")}, {"LIEFERER", t("EI")}, {"TKZ1", t("A")}, {"MIN", n(30, 3)},
                 {"NPREIS", n(2, 2)}}});
        dbf::Table::create(tablePath("DEBKR", "faktpfad"),
                           {{"KONTO", 'C', 5, 0}, {"KTOBEZ", 'C', 30, 0}});
        append("DEBKR", "faktpfad",
               {{{"KONTO", t("12300")}, {"KTOBEZ", t("MUSTER")}},
                {{"KONTO", t("12400")}, {"KTOBEZ", t("Diverse Kunden")}},
                {{"KONTO", t("100")}, {"KTOBEZ", t("Kasse")}},
                {{"KONTO", t("")}, {"KTOBEZ", t("ohne Nummer")}}});
    }
    static std::vector<std::string> column(const std::vector<std::map<std::string, std::string>>& rows,
                                           const std::string& field) {
        std::vector<std::string> out;
        for (const auto& r : rows) out.push_back(r.at(field));
        return out;
    }
};

// The repairs of a full run answered "J" throughout, table by table.
TEST_F(RepairsTest, AFullRunRepairsWhatItKnowsAndPacks) {
    expectRun({"J", "J", "J"});
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    KeyOptions options;
    options.byUpdate = jobsByUpdate();

    struct Case {
        const char* table;
        const char* var;
        const char* field;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"KG", "veqpfad", "KG", {"EI9999", "EI0001"}},                       // the blank key goes
        {"PERSDAT", "stpfad", "PMIN", {"9.9900", "0.0000"}},                 // "0    ", blank and deleted go
        {"LIMEMO", "stpfad", "PAPER", {"eins"}},                              // the oldest note stays
        {"VORDAT", "stpfad", "FAKTOR1", {"1.2000", "1.2000", "1.0000", "1.2000", "1.2000"}},
        {"PLZ", "stpfad", "ORT", {"Dresden", "Wien", "Musterstadt", "Beispieldorf"}},
        {"ARTIKEL", "veqpfad", "MIN", {"60.0000", "30.0000"}},
        {"DEBKR", "faktpfad", "KONTO", {"12400", "100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        EXPECT_EQ(column(records(c.table, c.var), c.field), c.after);
        if (std::string(c.table) != "ARTIKEL") expectIndexesAgree(c.table, c.var, options);
    }
    EXPECT_EQ(records("KG", "veqpfad").at(1).at("KGSATZ"), "1.0000");  // a factor of 0 becomes 1
    EXPECT_EQ(column(records("ARTIKEL", "veqpfad"), "NPREIS"), (std::vector<std::string>{"0.0000", "2.0000"}));
    // The jobs of one customer, highest number first, also from 90000 on.
    EXPECT_EQ(indexOrder("VORDATK", "stpfad"), (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(records("FIKONST1", "stpfad").at(0).at("VNR"), "99999.0000");
    // What went is kept in the dated copy before the accounts are deleted.
    const std::string copy = g<Folders>().sichpfad + "DEBSICH" + xb::dtos(xb::Date::today());
    EXPECT_EQ(records(copy, "").size(), 3u);
    EXPECT_NE(summary().find("Sammelkonten (Endung 00) gelöscht: 1"), std::string::npos) << summary();
}

// "N" to each question that would overwrite a user's entries changes none of them.
TEST_F(RepairsTest, NoToEachDestructiveQuestionChangesNothingOfIt) {
    expectRun({"N", "N", "N"});
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    EXPECT_EQ(column(records("ARTIKEL", "veqpfad"), "MIN"), (std::vector<std::string>{"30.0000", "30.0000"}));
    EXPECT_EQ(records("PLZ", "stpfad").size(), 6u);
    EXPECT_EQ(column(records("DEBKR", "faktpfad"), "KONTO"), (std::vector<std::string>{"12300", "12400", "100"}));
    expectIndexesAgree("PLZ", "stpfad");
}

// The job number counter is raised to the highest number in use, never lowered.
TEST_F(RepairsTest, TheJobNumberCounterIsNeverLowered) {
    dbf::WorkArea& a = dbf::workspace().select(0);
    ASSERT_TRUE(a.open(tablePath("FIKONST1", "stpfad"), "FIKONST1", dbf::OpenMode::Exclusive));
    a.goTop();
    a.fieldPut("VNR", n(99999));
    a.close();
    // The newest job was deleted: its number is not given out again.
    ASSERT_TRUE(a.open(tablePath("VORDAT", "stpfad"), "VORDAT", dbf::OpenMode::Exclusive));
    a.goTo(1);
    a.deleteRecord();
    a.close();
    expectRun({"J", "J", "J"});
    run();
    EXPECT_EQ(records("FIKONST1", "stpfad").at(0).at("VNR"), "99999.0000");
    EXPECT_EQ(records("VORDAT", "stpfad").size(), 4u);
}

// Invoice numbers given out that no receivable carries (the counter moved, the printout
// killed before its booking) are named in the run's summary.
TEST_F(RepairsTest, InvoiceNumbersGivenOutButNeverBookedAreNamed) {
    const auto text = [](const char* s) { return xb::Value(std::string(s)); };
    dbf::WorkArea& a = dbf::workspace().select(0);
    ASSERT_TRUE(a.open(tablePath("FIKONST1", "stpfad"), "FIKONST1", dbf::OpenMode::Exclusive));
    a.goTop();
    a.fieldPut(testsupport::fieldPass(), "RNUMMER", text("10005"));
    a.close();
    append("FORD", "faktpfad",
           {{{"RNR", text("10000")}, {"TRNR", text("AR")}}, {{"RNR", text("10001")}, {"TRNR", text("AR")}},
            {{"RNR", text("10003")}, {"TRNR", text("TR")}}});
    expectRun({"J", "J", "J"});
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string shown = summary();
    EXPECT_NE(shown.find("Rechnungsnummer 10002 vergeben, nicht gebucht"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Rechnungsnummer 10004 vergeben, nicht gebucht"), std::string::npos) << shown;
}

// Two records under one customer, supplier or job number (a damaged index let the second
// take it): both stay, the later under the next number nobody was given, which the
// summary names with what the user finishes in the program's own dialogs; the run does
// not say it did everything. A job number beyond the highest ever given is none.
TEST_F(RepairsTest, TwoRecordsUnderOneNumberAreKeptTheLaterUnderTheNextFreeNumber) {
    append("PERSDAT", "stpfad", {{{"PERSNR", t("00002")}, {"KURZNAME", t("ZWEITER")}}});
    append("LIEFDAT", "stpfad", {{{"PERSNR", t("7")}, {"KURZNAME", t("GROSS")}}, {{"PERSNR", t("7")}, {"KURZNAME", t("KLEIN")}}});
    append("VORDAT", "stpfad", {{{"VORGANG", n(500)}, {"PERSNR", t("00002")}, {"KURZNAME", t("SCHULZ")}, {"V", t("J")}}});
    // The archive's copies keep the number its archived jobs carry.
    g<Folders>().avstammpfad = g<Folders>().archpfad + "STAMM\\";
    append("APERSDAT", "avstammpfad", {{{"PERSNR", t("4")}, {"KURZNAME", t("ALT")}}, {{"PERSNR", t("4")}, {"KURZNAME", t("NEU")}}});
    expectRun({"J", "J", "J"}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string shown = summary();
    for (const char* line :
         {"Kundennummern doppelt vergeben, spätere Sätze umnummeriert: 1",
          "Kundennummer 2: Satz 3 (ZWEITER) wie Satz 2 (SCHULZ), Satz 3 (ZWEITER) hat jetzt die Kundennummer 3: 1 "
          "Auftrag von Kunde 2 bleibt unter 2; die Aufträge von Kunde 3 bitte in Korrektur/Erfassung Auftragsstamm "
          "auf 3 umstellen",
          "Lieferernummer 7: Satz 3 (KLEIN) wie Satz 2 (GROSS), Satz 3 (KLEIN) hat jetzt die Lieferernummer 8",
          "Auftragsnummer 500: Satz 6 (SCHULZ) wie Satz 3 (MEIER), keine freie Nummer mehr für Satz 6 (SCHULZ)",
          "Kundennummern doppelt vergeben, beide Sätze behalten: 1", "Kundennummer 4: Satz 2 (NEU) wie Satz 1 (ALT)"})
        EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
    const auto numbers = [](const char* table, const char* var) {
        std::vector<std::string> out;
        for (const auto& r : records(table, var)) out.push_back(xb::alltrim(r.at("PERSNR")) + " " + r.at("KURZNAME"));
        return out;
    };
    const std::vector<std::string> customers = numbers("PERSDAT", "stpfad");
    EXPECT_NE(std::find(customers.begin(), customers.end(), "3 ZWEITER"), customers.end()) << ::testing::PrintToString(customers);
    const std::vector<std::string> suppliers = numbers("LIEFDAT", "stpfad");
    EXPECT_NE(std::find(suppliers.begin(), suppliers.end(), "8 KLEIN"), suppliers.end()) << ::testing::PrintToString(suppliers);
    EXPECT_EQ(customers.size(), 3u);
    const std::vector<std::string> archived = numbers("APERSDAT", "avstammpfad");
    EXPECT_EQ(archived, (std::vector<std::string>{"4 ALT", "4 NEU"}));
    EXPECT_EQ(suppliers.size(), 3u);  // with the one the installation has
    EXPECT_EQ(records("VORDAT", "stpfad").size(), 6u);
    for (const auto& seen : script.record()) EXPECT_NE(seen.helpId, "H3002") << "reported as all done";

    // Below the highest job ever given, the later job takes the next number: without
    // documents of its own, its lines to be taken over from the job both carried.
    dbf::workspace().closeAll();
    dbf::WorkArea& a = openForWrite("VORDAT", "stpfad");
    ASSERT_TRUE(a.used());
    for (a.goTop(); !a.eof(); a.skip(1))
        if (a.fieldGet("VORGANG").number() == 99999) a.deleteRecord();
    a.close();
    append("VORDAT", "stpfad", {{{"VORGANG", n(500)}, {"PERSNR", t("00003")}, {"KURZNAME", t("ZWEITER")}, {"V", t("J")}}});
    // ZWEITER's partial invoice, its receivable and its booking under 500 go with his job;
    // MEIER's stay with the job that kept the number.
    append("TEILZAHL", "veqpfad",
           {{{"VORGANG", t("500")}, {"RNR", t("T-3")}, {"BETRAG", n(300, 2)}},
            {{"VORGANG", t("500")}, {"RNR", t("T-1")}, {"BETRAG", n(100, 2)}}});
    append("FORD", "faktpfad",
           {{{"RNR", t("T-3")}, {"PERSNR", t("3")}, {"VORGANG", t("500")}, {"RBETRAG", n(300, 2)}},
            {{"RNR", t("T-1")}, {"PERSNR", t("00001")}, {"VORGANG", t("500")}, {"RBETRAG", n(100, 2)}}});
    append("DEBIT", "faktpfad", {{{"RNR", t("T-3")}, {"PERSNR", t("3")}, {"GEGEN", n(3)}, {"VORGANG", t("500")}}});
    ASSERT_TRUE(a.open(tablePath("FIKONST1", "stpfad"), "FIKONST1", dbf::OpenMode::Exclusive));
    a.goTop();
    a.fieldPut("VNR", n(90010));
    a.close();
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string again = summary();
    for (const char* line : {"Satz 5 (SCHULZ) hat jetzt die Auftragsnummer 90011: seine Positionen bitte mit Übernahme "
                             "aus anderen Aufträgen aus Auftrag 500 holen",
                             "Satz 6 (ZWEITER) hat jetzt die Auftragsnummer 90012: seine Positionen bitte mit "
                             "Übernahme aus anderen Aufträgen aus Auftrag 500 holen, mit ihm auf 90012 umgestellt: "
                             "1 Anzahlung, 1 Forderung, 1 Buchung"})
        EXPECT_NE(again.find(line), std::string::npos) << line << " in\n" << again;
    const auto jobOf = [](const char* table, const char* var) {
        std::map<std::string, std::string> out;
        auto tbl = dbf::Table::tryOpen(tablePath(table, var), dbf::OpenMode::ReadOnly);
        std::vector<char> buf(static_cast<std::size_t>(tbl->recordLength()));
        for (std::uint32_t r = 1; r <= tbl->recCount(); ++r) {
            tbl->readRecord(r, buf.data());
            out[xb::alltrim(tbl->getField(buf.data(), tbl->fieldIndex("RNR")).text())] =
                xb::alltrim(tbl->getField(buf.data(), tbl->fieldIndex("VORGANG")).text());
        }
        return out;
    };
    const std::map<std::string, std::string> moved{{"T-1", "500"}, {"T-3", "90012"}};
    EXPECT_EQ(jobOf("TEILZAHL", "veqpfad"), moved);
    EXPECT_EQ(jobOf("FORD", "faktpfad"), moved);
    EXPECT_EQ(jobOf("DEBIT", "faktpfad"), (std::map<std::string, std::string>{{"T-3", "90012"}}));
    std::vector<std::string> jobs;
    for (const auto& r : records("VORDAT", "stpfad"))
        if (r.at("*").empty()) jobs.push_back(xb::alltrim(r.at("VORGANG")) + " " + r.at("KURZNAME") + " " + r.at("V"));
    EXPECT_EQ(jobs, (std::vector<std::string>{"90000.0000 MEIER ", "500.0000 MEIER ", "499.0000 MEIER ", "100.0000 MEIER ",
                                              "90011.0000 SCHULZ N", "90012.0000 ZWEITER N"}));
    EXPECT_EQ(records("FIKONST1", "stpfad").at(0).at("VNR"), "90012.0000") << "not given again";
}

// A job the run would delete as empty or without number, that holds an invoice number
// a document went out under and no receivable carries, stays with its number: its
// document is booked only by its reprint under that number. The user is told.
TEST_F(RepairsTest, AJobTheRunWouldDeleteKeepsAnInvoiceNumberNoReceivableCarries) {
    append("VORDAT", "stpfad",
           {{{"VORGANG", n(700)}, {"R", t("J")}, {"RNR", t("10000")}, {"RDAT", Value(xb::Date::fromYmd(2026, 12, 1))}},
            {{"VORGANG", n(0)}, {"KURZNAME", t("NULL")}, {"GNR", t("10001")}, {"GDAT", Value(xb::Date::fromYmd(2026, 12, 2))}},
            {{"VORGANG", n(701)}}});
    append("FORD", "faktpfad", {{{"RNR", t("9999")}, {"TRNR", t("AR")}}});  // the receivables are kept
    script.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
    script.window();
    for (int k = 0; k < 2; ++k) script.dialog("H3007").type("antwort", "J").press("OK");
    auto& noNumber = script.message("H3001");
    auto& empty = script.message("H3001");
    script.dialog("H3007").type("antwort", "J").press("OK");
    script.dialog("H3005").press("OK");
    script.message("H3002");
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const auto told = [](const ui::headless::MessageExpectation& m) { return ::testing::PrintToString(m.lines()); };
    EXPECT_NE(told(noNumber).find("Gutschrift 10001"), std::string::npos) << told(noNumber);
    EXPECT_NE(told(empty).find("Rechnung 10000"), std::string::npos) << told(empty);
    std::vector<std::string> jobs;
    for (const auto& r : records("VORDAT", "stpfad"))
        if (r.at("*").empty()) jobs.push_back(xb::alltrim(r.at("VORGANG")) + " " + r.at("RNR") + r.at("GNR"));
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), "700.0000 10000"), jobs.end()) << ::testing::PrintToString(jobs);
    EXPECT_NE(std::find(jobs.begin(), jobs.end(), "0.0000 10001"), jobs.end()) << ::testing::PrintToString(jobs);
    EXPECT_EQ(std::find(jobs.begin(), jobs.end(), "701.0000 "), jobs.end()) << "an empty job holding nothing goes";
    EXPECT_NE(summary().find("leere Aufträge gelöscht: 1"), std::string::npos) << summary();
}

// The job counter after the reorganisation: the highest of itself, the job master and
// the archive's job master, step by step as jobs come.
TEST_F(ReorgTest, TheJobCounterReachesTheHighestNumberLiveOrArchived) {
    auto counter = [](double vnr) {
        dbf::WorkArea& a = dbf::workspace().select(0);
        ASSERT_TRUE(a.open(tablePath("FIKONST1", "stpfad"), "FIKONST1", dbf::OpenMode::Exclusive));
        a.goTop();
        a.fieldPut("VNR", n(vnr));
        a.close();
    };
    struct Step {
        const char* what;
        double setCounter, live, archived, after;  // 0: not set, none added
    };
    const Step steps[] = {
        {"the archive's job highest", 10003, 10005, 10009, 10009},
        {"a live job highest", 0, 10012, 0, 10012},
        {"the counter highest is kept", 10020, 0, 10015, 10020},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.setCounter != 0) counter(s.setCounter);
        if (s.live != 0) append("VORDAT", "stpfad", {{{"VORGANG", n(s.live)}, {"PERSNR", t("00001")}}});
        if (s.archived != 0) append("AVORDAT", "avstammpfad", {{{"VORGANG", n(s.archived)}, {"PERSNR", t("00001")}}});
        RunReport report;
        EXPECT_EQ(raiseJobNumber(report), StepResult::Done);
        dbf::workspace().closeAll();
        EXPECT_EQ(records("FIKONST1", "stpfad").at(0).at("VNR"), xb::alltrim(xb::str(s.after, 12, 4)));
    }
}

// A customer's note whose memo pointer lies past the end of the memo file (a memo file
// cut off, or one of another table's put beside it): the reorganisation empties that
// field and names its record by key; the memo file keeps the other notes' texts.
TEST_F(ReorgTest, AMemoPointerPastTheMemoFileIsEmptiedAndNamedAndTheOtherTextsStay) {
    append("KDMEMO", "kdpfad",
           {{{"PERSNR", Value(std::string("00001"))}, {"PAPER", Value(std::string("erste Notiz"))}},
            {{"PERSNR", Value(std::string("00002"))}, {"PAPER", Value(std::string("verloren"))}},
            {{"PERSNR", Value(std::string("00003"))}, {"PAPER", Value(std::string("dritte Notiz"))}}});
    const std::string table = tablePath("KDMEMO", "kdpfad");
    {
        // Record 2's pointer to block 9999, far past the memo file's few blocks.
        auto t = dbf::Table::tryOpen(table, dbf::OpenMode::ReadOnly);
        const int paper = t->fieldIndex("PAPER");
        const std::string bytes = testsupport::readFile(table);
        const std::size_t headerLen = static_cast<unsigned char>(bytes[8]) | static_cast<unsigned char>(bytes[9]) << 8;
        const std::size_t at = headerLen + std::size_t(t->recordLength()) + std::size_t(t->fields()[paper].offset);
        t.reset();
        std::fstream f(table, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(static_cast<std::streamoff>(at));
        f.write("      9999", 10);
    }
    expectRun();
    run();
    EXPECT_TRUE(script.done()) << script.transcript();
    const std::string report = summary();
    EXPECT_NE(report.find("Memoverweise hinter dem Ende der Memodatei geleert (PAPER): 1"), std::string::npos) << report;
    EXPECT_NE(report.find("Schlüssel 00002"), std::string::npos) << report;
    const auto rows = records("KDMEMO", "kdpfad");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("PAPER"), "erste Notiz");
    EXPECT_EQ(rows[1].at("PAPER"), "");
    EXPECT_EQ(rows[2].at("PAPER"), "dritte Notiz");
}

}  // namespace
}  // namespace veq::test
