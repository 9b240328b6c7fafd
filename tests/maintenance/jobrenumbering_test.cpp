// Two jobs under one number in the job master (data an older version or another program
// left): the reorganisation gives the later one the next number nothing carries. A
// deleted job's payment on account, receivable, booking, note or fitter's hours, its archived copy, its
// document left in the document's folder or its printout keeps that job's number: the renumbered job passes it, and the report
// names the number it passed and what carries it. Else its final invoice would deduct
// the other job's payment, or its offer replace the other's printout.
#include "maintenance/reorg_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <set>

#include "common/printoutnames.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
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

// A run killed once the renumbered job's receivable and booking were moved to its new
// number, at the first write of the job master's change that gives it that number: the
// job master is rolled back, the receivable and the booking stay moved. After the next
// run the renumbered job and every receivable and booking of its customer name one
// number, or its final invoice meets no receivable of its own and another job's number
// holds its money.
class JobRenumberingKilled : public ReorgTest {
protected:
    JobRenumberingKilled() {
        std::vector<Row> jobs;
        for (double v = 10000; v <= 10005; ++v) jobs.push_back({{"VORGANG", n(v)}, {"PERSNR", t("1")}, {"KURZNAME", t("MEIER")}});
        jobs.push_back({{"VORGANG", n(10005)}, {"PERSNR", t("2")}, {"KURZNAME", t("SCHULZ")}});
        append("VORDAT", "stpfad", jobs);
        dbf::WorkArea& a = openForWrite("FIKONST1", "stpfad");
        a.goTop();
        a.fieldPut("VNR", n(10010));
        a.close();
        append("FORD", "faktpfad", {{{"RNR", t("R-5")}, {"PERSNR", t("2")}, {"VORGANG", t("10005")}}});
        append("DEBIT", "faktpfad", {{{"RNR", t("R-5")}, {"PERSNR", t("2")}, {"VORGANG", t("10005")}}});
        dbf::workspace().closeAll();
    }
    // The live records' fields `fields` of a table, trimmed (a number without places).
    static std::vector<std::map<std::string, std::string>> live(const std::string& name, const std::string& var,
                                                                 const std::vector<std::string>& fields) {
        std::vector<std::map<std::string, std::string>> out;
        auto tb = dbf::Table::tryOpen(tablePath(name, var), dbf::OpenMode::ReadOnly);
        std::vector<char> buf(tb->recordLength());
        for (std::uint32_t r = 1; r <= tb->recCount(); ++r) {
            tb->readRecord(r, buf.data());
            if (dbf::Table::isDeleted(buf.data())) continue;
            std::map<std::string, std::string> row;
            for (const std::string& f : fields) {
                const xb::Value v = tb->getField(buf.data(), tb->fieldIndex(f));
                row[f] = xb::alltrim(v.isNumber() ? xb::str(v.number(), 10, 0) : v.text());
            }
            out.push_back(row);
        }
        return out;
    }
    // SCHULZ's job number and the job numbers his receivables and bookings name.
    std::pair<std::string, std::set<std::string>> schulz() {
        std::string job;
        for (const auto& r : live("VORDAT", "stpfad", {"VORGANG", "KURZNAME"}))
            if (r.at("KURZNAME") == "SCHULZ") job = r.at("VORGANG");
        std::set<std::string> named;
        for (const char* table : {"FORD", "DEBIT"})
            for (const auto& r : live(table, "faktpfad", {"VORGANG", "PERSNR"}))
                if (r.at("PERSNR") == "2") named.insert(r.at("VORGANG"));
        return {job, named};
    }
    // A run in a child; `killed`: it dies at the first write of the job master after a
    // write of the bookings. True where it ended as told.
    bool runInChild(bool killed) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            struct Watch : dbf::testing::FileWatch {
                bool bookingsWritten = false;
                static std::string pathOf(int fd) {
                    char buf[4096];
                    const ssize_t n = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
                    return n > 0 ? std::string(buf, std::size_t(n)) : std::string();
                }
                void write(int fd, std::uint64_t, const void*, std::size_t) override {
                    const std::string name = std::filesystem::path(pathOf(fd)).filename().string();
                    if (xb::upper(name) == "DEBIT.DBF") bookingsWritten = true;
                    if (bookingsWritten && xb::upper(name).starts_with("VORDAT")) ::_exit(3);
                }
                void resize(int, std::uint64_t) override {}
                void synced(int) override {}
            };
            static Watch watch;
            if (killed) dbf::testing::watch = &watch;
            if (killed) {
                expectRun({}, false);
            } else {
                // The next run goes on where the cut one stopped, as it offers. The renumbering
                // was one change of the job master and the tables moved with it: cut after
                // the bookings' writes, it had already counted, so nothing is left to do.
                script.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
                script.dialog("H3006").type("antwort", "J").press("OK");
                script.window();
                script.dialog("H3005").press("OK");
                script.message("H3002");
            }
            try {
                run();
            } catch (const std::exception& e) {
                std::fprintf(stderr, "%s\n", e.what());
                ::_exit(2);
            }
            ::_exit(script.done() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) && WEXITSTATUS(status) == (killed ? 3 : 0);
    }
};

TEST_F(JobRenumberingKilled, TheRenumberedJobAndItsCustomersReceivablesNameOneNumberAfterTheNextRun) {
    ASSERT_TRUE(runInChild(true)) << "the run was not cut at the job master's change";
    const auto [cut, namedAtCut] = schulz();
    ASSERT_TRUE(runInChild(false)) << "the next run";
    const auto [job, named] = schulz();
    EXPECT_EQ(named, std::set<std::string>{job}) << "after the cut: job " << cut << ", receivables and bookings of "
                                                 << ::testing::PrintToString(namedAtCut);
}

// A colleague has the payments on account open (the payment entry) while the run
// renumbers the later of two jobs under 10005; he leaves before the run reaches the
// payments' own step. The renumbered job's payment on account either goes with it to its
// new number or the job keeps 10005 and the report says why: it never stays under 10005
// with the other customer's job, whose final invoice would deduct 500,00 it never had.
TEST_F(JobRenumberingKilled, APaymentHeldOpenElsewhereNeverStaysWithTheOtherJob) {
    append("TEILZAHL", "veqpfad", {{{"VORGANG", t("10005")}, {"RNR", t("R-5")}, {"BETRAG", n(500, 2)}}});
    dbf::workspace().closeAll();
    static OtherWorkstation* colleague = nullptr;
    OtherWorkstation other(OtherWorkstation::opens(tablePath("TEILZAHL", "veqpfad"), dbf::OpenMode::Shared));
    ASSERT_TRUE(other.held());
    colleague = &other;
    // He leaves at the first write after the job master's step (the archive's job master).
    struct Watch : dbf::testing::FileWatch {
        void write(int fd, std::uint64_t, const void*, std::size_t) override {
            char buf[4096];
            const ssize_t got = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), buf, sizeof buf);
            const std::string name = got > 0 ? xb::upper(std::filesystem::path(std::string(buf, std::size_t(got))).filename().string()) : "";
            if (colleague && (name.starts_with("AVORDAT") || name.starts_with("FIKONST1"))) {
                colleague->release();
                colleague = nullptr;
            }
        }
        void resize(int, std::uint64_t) override {}
        void synced(int) override {}
    } watch;
    dbf::testing::watch = &watch;
    expectRun({}, false);
    run();
    dbf::testing::watch = nullptr;
    ASSERT_TRUE(script.done()) << script.transcript();
    const std::string job = schulz().first;
    std::string payment;
    for (const auto& r : live("TEILZAHL", "veqpfad", {"VORGANG", "RNR"}))
        if (r.at("RNR") == "R-5") payment = r.at("VORGANG");
    EXPECT_TRUE(job == "10005" || payment == job)
        << "SCHULZ's job is " << job << ", his payment on account stays under " << payment << "\n" << summary();
}

}  // namespace
}  // namespace veq::test
