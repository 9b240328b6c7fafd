// Two jobs under one number in the job master (data an older version or another program
// left): the reorganisation gives the later one the next number nothing carries. A
// deleted job's payment on account, receivable, booking, note or fitter's hours, its archived copy, its
// document left in the document's folder or its printout keeps that job's number: the renumbered job passes it, and the report
// names the number it passed and what carries it. Else its final invoice would deduct
// the other job's payment, or its offer replace the other's printout.
#include "maintenance/reorg_fixture.h"

#include <filesystem>
#include <fstream>

#include "common/printoutnames.h"
#include "support/catalogue_tables.h"
#include "tables/stamsatz.h"
#include "os/path.h"
#include "state/printoptions.h"

namespace veq::test {
namespace {

xb::Value n(double v, int scale = 0) { return xb::Value(v, scale); }
xb::Value t(const char* s) { return xb::Value(std::string(s)); }

struct Left {
    const char* what;     // the case
    const char* carrier;  // as the report names it
    const char* table;    // the table of the deleted job 10011's record; none: its printed offer
    const char* var;
    std::map<std::string, xb::Value> record;
    // The structure of a table another program makes (no layout of ours); none: its layout.
    dbf::Structure (*made)() = nullptr;
};

const Left kLeft[] = {
    {"Payment", "einer Anzahlung", "TEILZAHL", "veqpfad",
     {{"VORGANG", t("10011")}, {"RNR", t("T-9")}, {"BETRAG", n(500, 2)}}},
    {"Receivable", "einer Forderung", "FORD", "faktpfad", {{"RNR", t("R-9")}, {"PERSNR", t("3")}, {"VORGANG", t("10011")}}},
    {"Booking", "einer Buchung", "DEBIT", "faktpfad", {{"RNR", t("R-9")}, {"PERSNR", t("3")}, {"VORGANG", t("10011")}}},
    {"Note", "einer Auftragsnotiz", "AUFMEMO", "stpfad", {{"AUFNR", t("10011")}, {"PERSNR", t("3")}}},
    {"FitterHours", "einer Monteurstundenbuchung", "MONTEUR", "montpfad",
     {{"VORGANG", t("10011")}, {"MONTNAME", t("M1")}, {"ZEIT", n(4, 2)}}, fitterHoursStructure},
    {"Document", "der Auftragsdatei A10011.DBF", "A10011", "angpfad", {{"APOS", n(5)}, {"ARTTEXT1", t("HEIZKESSEL")}}},
    {"Offer", "dem gedruckten Beleg A10011.PDF", nullptr, nullptr, {}},
};

void PrintTo(const Left& left, std::ostream* os) { *os << left.what; }

class JobRenumbering : public ReorgTest, public ::testing::WithParamInterface<Left> {
protected:
    // Jobs 10000 .. 10005 and a second 10005 (its customer another), the counter at 10010,
    // and what the deleted job 10011 left.
    JobRenumbering() {
        std::vector<Row> jobs;
        for (double v = 10000; v <= 10005; ++v) jobs.push_back({{"VORGANG", n(v)}, {"PERSNR", t("1")}, {"KURZNAME", t("MEIER")}});
        jobs.push_back({{"VORGANG", n(10005)}, {"PERSNR", t("2")}, {"KURZNAME", t("SCHULZ")}});
        append("VORDAT", "stpfad", jobs);
        dbf::WorkArea& a = openForWrite("FIKONST1", "stpfad");
        a.goTop();
        a.fieldPut("VNR", n(10010));
        a.close();
        const Left& left = GetParam();
        if (left.table) {
            // A document is made with its layout: the installation makes no table of a job.
            if (const TableDef* def = findTable(left.table, left.var);
                !dbf::fileExists(tablePath(left.table, left.var)) && def && !def->layout.empty())
                dbf::Table::create(tablePath(left.table, left.var), *layoutStructure(def->layout, 40));
            if (left.made) {
                std::filesystem::create_directories(os::native(folderOf(left.var)));
                dbf::Table::create(tablePath(left.table, left.var), left.made());
            }
            append(left.table, left.var, {left.record});
            return;
        }
        const std::filesystem::path pdf = os::native(xb::alltrim(g<PrintOptions>().pdfpfad));
        std::filesystem::create_directories(pdf);
        std::ofstream(pdf / (jobPrintoutName(JobPrintout::Offer, "10011") + ".PDF")) << "%PDF-1.4\n";
    }

    // The live jobs' numbers and short names, in record order.
    std::vector<std::string> jobs() {
        std::vector<std::string> out;
        for (const auto& r : records("VORDAT", "stpfad"))
            if (r.at("*").empty()) out.push_back(xb::alltrim(r.at("VORGANG")).substr(0, 5) + " " + r.at("KURZNAME"));
        return out;
    }
};

TEST_P(JobRenumbering, TheLaterJobPassesANumberADeletedJobsRecordOrPaperCarries) {
    expectRun({}, false);
    run();
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string shown = summary();
    const std::string line = std::string("Auftragsnummer 10005: Satz 7 (SCHULZ) wie Satz 6 (MEIER), Satz 7 (SCHULZ) hat ") +
                             "jetzt die Auftragsnummer 10012; übergangen: 10011 (gehört " + GetParam().carrier + ")";
    EXPECT_NE(shown.find(line), std::string::npos) << line << " in\n" << shown;
    EXPECT_EQ(jobs().back(), "10012 SCHULZ");
    EXPECT_EQ(records("FIKONST1", "stpfad").at(0).at("VNR"), "10012.0000");
}

INSTANTIATE_TEST_SUITE_P(Carriers, JobRenumbering, ::testing::ValuesIn(kLeft),
                         [](const ::testing::TestParamInfo<Left>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace veq::test
