#pragma once
// An office's day at many workstations: one installation, one program per workstation
// (a forked process each), all at work at the same moment through the menu as users
// work: customers entered, jobs entered with their lines typed, offers, invoices and
// credit notes printed, articles looked up, and beside them, once, a DATANORM update of
// the articles and a backup of the master data. Each workstation keeps what it did and
// what it took: the numbers it was given and, per kind of action, the time and the
// syncs. Afterwards the day is checked on the tables: every record a workstation
// confirmed is on file, every number was given once, the invoice and credit-note
// numbers have no gap, and every index names each record of its table once.
//
// The road tests run a short day; bench/office_day a long one and prints its figures.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/ntx_walker.h"
#include "os/listing.h"
#include "os/syncs.h"
#include "road/road.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::road {

// What one kind of action cost over the day.
struct ActionFigures {
    std::vector<double> millis;
    std::vector<double> syncs;
    static double at(std::vector<double> v, double share) {
        if (v.empty()) return 0;
        std::sort(v.begin(), v.end());
        const auto i = static_cast<std::size_t>(share * double(v.size() - 1) + 0.5);
        return v[std::min(i, v.size() - 1)];
    }
};

class OfficeDay : public Road {
protected:
    static constexpr int kLines = 10;  // the lines of each job, and so of its invoice

    // The day: `stations` workstations of `rounds` rounds each (a round: a customer, a
    // job for them with its lines, its offer, its invoice, a credit note on that invoice,
    // an article looked up), and beside them from the same moment one more reading a
    // DATANORM update and one backing up the master data. Answers false when a
    // workstation failed.
    bool runDay(int stations, int rounds) {
        mapDrive(inst.root(), 'E', inst.root() / "usb");
        drive([&] { prepare(); });
        const fs::path out = inst.root() / "day";
        fs::create_directories(out);
        int go[2];
        if (::pipe(go) != 0) return false;
        std::vector<pid_t> running;
        // The workstations of the day, and two more beside them: the import, the backup.
        for (int k = 0; k < stations + 2; ++k) {
            int ready[2];
            if (::pipe(ready) != 0) return false;
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid < 0) return false;
            if (pid == 0) {
                ::close(go[1]);
                ::close(ready[0]);
                Station station(*this, k, out / ("station" + std::to_string(k)));
                drive(
                    [&] {
                        ::close(ready[1]);
                        char c;
                        if (::read(go[0], &c, 1) != 0) std::_Exit(3);  // all start when the pipe closes
                        station.begin();
                        if (k == stations) station.datanorm();
                        else if (k == stations + 1) station.backup();
                        else station.work(rounds);
                    },
                    k > 0);
                station.save();
                std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
            }
            ::close(ready[1]);
            char c;
            if (::read(ready[0], &c, 1) != 0) ADD_FAILURE() << "workstation " << k << " did not reach its menu";
            ::close(ready[0]);
            running.push_back(pid);
        }
        const auto start = std::chrono::steady_clock::now();
        ::close(go[0]);
        ::close(go[1]);
        bool ok = true;
        for (std::size_t k = 0; k < running.size(); ++k) {
            int status = 0;
            ::waitpid(running[k], &status, 0);
            const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            if (!passed)
                ADD_FAILURE() << "workstation " << k << " ended with "
                              << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                                    : "signal " + std::to_string(WTERMSIG(status)));
            ok = ok && passed;
        }
        daySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        collect(out, stations + 2);
        return ok;
    }

    // What the workstations confirmed and what the day cost, once runDay() ended.
    std::multiset<std::string> customersConfirmed, jobsConfirmed;
    std::map<std::string, ActionFigures> figures;
    // lockWaits: lock tries refused; lockNotices: the waits a user was told of.
    double daySeconds = 0, daySyncs = 0, lockWaits = 0, lockNotices = 0;

    // Every record a workstation confirmed is on file and each number was given once:
    // each job's invoice and credit note booked, their numbers without a gap.
    void expectEverythingOnFile() {
        std::multiset<std::string> customers, jobs, invoices, credits, invoicesOfJobs, creditsOfJobs;
        for (const auto& r : rows("PERSDAT")) customers.insert(r.at("PERSNR"));
        for (const auto& r : rows("VORDAT")) {
            jobs.insert(r.at("VORGANG"));
            invoicesOfJobs.insert(r.at("RNR"));
            creditsOfJobs.insert(r.at("GNR"));
        }
        for (const auto& r : rows("FORD")) (r.at("TRNR") == "GR" ? credits : invoices).insert(r.at("RNR"));
        expectOnce(customers, "customer");
        expectOnce(jobs, "job");
        for (const auto& c : customersConfirmed) EXPECT_EQ(customers.count(c), 1u) << "customer " << c << " lost";
        for (const auto& j : jobsConfirmed) EXPECT_EQ(jobs.count(j), 1u) << "job " << j << " lost";
        EXPECT_EQ(customersConfirmed.size(), customers.size());
        EXPECT_EQ(jobsConfirmed.size(), jobs.size());
        EXPECT_EQ(invoices, invoicesOfJobs) << "each job's invoice booked once";
        EXPECT_EQ(credits, creditsOfJobs) << "each job's credit note booked once";
        expectOnceWithoutGap(invoices, 10000, "invoice");
        expectOnceWithoutGap(credits, 90000, "credit note");
        EXPECT_EQ(invoices.size(), jobs.size());
        expectEveryIndexAgrees();
    }

    // Per kind of action its median and 99th percentile time and syncs, and the day's.
    void printFigures(const std::string& prefix) const {
        for (const auto& [kind, f] : figures) {
            std::printf("%s_%s_median_ms %.1f ms\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.millis, 0.5));
            std::printf("%s_%s_p99_ms %.1f ms\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.millis, 0.99));
            std::printf("%s_%s_syncs_median %.0f\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.syncs, 0.5));
            std::printf("%s_%s_count %zu\n", prefix.c_str(), kind.c_str(), f.millis.size());
        }
        std::printf("%s_day_s %.1f s\n", prefix.c_str(), daySeconds);
        std::printf("%s_day_syncs %.0f\n", prefix.c_str(), daySyncs);
        std::printf("%s_lock_waits %.0f\n", prefix.c_str(), lockWaits);
        std::printf("%s_lock_notices %.0f\n", prefix.c_str(), lockNotices);
    }

private:
    // The masters every workstation uses: a supplier, the own article of the job lines,
    // and the article the DATANORM update brings new prices for.
    void prepare() {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", "Mantelleitung NYM 3x1,5")
            .type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        std::ofstream(os::native(g<Folders>().datanormpfad) + "DATANORM.001", std::ios::binary)
            << datanormHeader() << "\r\nA;N;4711;00;Schalter;weiss;1;0;St;1250;RG1;WG1;\r\n";
    }
    static std::string datanormHeader() {
        std::string l = "V 010224EI Elektro Testdaten Maerz";
        l.resize(123, ' ');
        return l + "04EUR";
    }

    // One workstation's day, in the program it runs.
    class Station {
    public:
        Station(OfficeDay& day, int no, fs::path file) : day_(day), no_(no), file_(std::move(file)) {}

        // A table another workstation holds for a moment is tried again after a notice
        // ("Zugriff 1"), as often as the firm's retries allow, and the job counter is
        // waited for after its notice ("Abwarten oder Ende mit ESC"); only the question
        // that follows the retries would mean a wait that ran out, and fails the day.
        void begin() {
            start_ = os::syncCount();
            day_.user.tolerateMessages("H9010");
            day_.user.tolerateMessages("H0700");
        }

        void work(int rounds) {
            for (int r = 0; r < rounds; ++r) {
                const std::string customer = std::to_string(1000 * (no_ + 1) + r);
                enterCustomer(customer);
                const std::string job = enterJob(customer);
                if (job.empty()) return;
                printOffer(job);
                printInvoice(job);
                printCreditNote(job);
                lookUpArticle();
            }
            daySyncs_ = double(os::syncCount() - start_);
        }

        // What the workstation did, one line each: "kind millis syncs" and the numbers.
        void save() const {
            std::ofstream out(file_);
            for (const auto& [kind, ms, syncs] : costs_) out << "cost " << kind << " " << ms << " " << syncs << "\n";
            for (const auto& [what, number] : numbers_) out << what << " " << number << "\n";
            out << "daysyncs x " << daySyncs_ << "\n";
            out << "lockwaits x " << dbf::refusedLockTries() << "\n";
            out << "notices x " << day_.user.toleratedSeen() << "\n";
        }

    private:
        using Clock = std::chrono::steady_clock;

        struct Mark {
            Clock::time_point at;
            std::uint64_t syncs;
        };
        static Mark now() { return {Clock::now(), os::syncCount()}; }
        void cost(const std::string& kind, const Mark& from) {
            const Mark to = now();
            costs_.emplace_back(kind, std::chrono::duration<double, std::milli>(to.at - from.at).count(),
                                double(to.syncs - from.syncs));
        }
        // A menu action, timed as a whole.
        void timed(const std::string& kind, const std::vector<std::string>& item) {
            const Mark from = now();
            day_.choose(item);
            cost(kind, from);
        }

        void enterCustomer(const std::string& number) {
            auto& u = day_.user;
            auto saving = std::make_shared<Mark>();
            u.dialog("H0500").type("persnrsuch", number).press("OK");
            // The save: from the confirmed entry to the next question.
            u.dialog("H0501").type("KURZNAME", "KUNDE" + number).type("ADR1", "Kunde " + number)
                .type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin")
                .check([saving](ui::Dialog&) { *saving = now(); }).press("OK");
            u.dialog("H0503").check([this, saving](ui::Dialog&) { cost("kunde_speichern", *saving); })
                .type("antwort", "N").key(ui::key::Enter);
            timed("kunde", {"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
            numbers_.emplace_back("customer", number);
        }

        // The job as proposed, for `customer`, with its lines typed; answers its number.
        std::string enterJob(const std::string& customer) {
            auto& u = day_.user;
            auto number = std::make_shared<std::string>();
            auto drawing = std::make_shared<Mark>();
            u.dialog("H0700").check([drawing](ui::Dialog&) { *drawing = now(); }).press("OK");
            // The number taken: from the confirmed proposal to the next dialog, which
            // shows the number the job got (the next free one when another workstation
            // took the proposal meanwhile).
            u.dialog("H0702").check([this, number, drawing](ui::Dialog& d) {
                cost("auftragsnummer", *drawing);
                (void)d;
                *number = xb::alltrim(xb::str(g<JobContext>().vordf, 10, 0));
            }).type("persnrsuch", customer).press("OK");
            u.dialog("H0703").type("PROJEKT", "Neubau " + customer).press("OK");
            u.dialog(kEditor).key('n').key(ui::key::fn(2));
            for (int line = 1; line <= kLines; ++line) {
                u.dialog("H1005").type("menge1df", std::to_string(line)).type("artschdf", "KABEL1").key(ui::key::Enter);
                u.dialog("H0706").type("mindf", "15").press("OK");
                u.dialog("H1008").type("antwort", line < kLines ? "J" : "N").key(ui::key::Enter);
            }
            u.dialog(kEditor).key(ui::key::Esc);
            timed("auftrag", {"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
            if (number->empty()) ADD_FAILURE() << "no job number proposed";
            else numbers_.emplace_back("job", *number);
            return *number;
        }

        void printOffer(const std::string& job) {
            auto& u = day_.user;
            u.dialog("").type("nummerdf", job).press("OK");
            u.dialog("").press("OK");
            u.message("H9001");
            u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.dialog("").type("antwort", "N").key(ui::key::Enter);
            timed("angebot_drucken", {"~Ausdrucke", "~Angebot"});
        }

        // The invoice copied from the offer and printed, its number as proposed.
        void printInvoice(const std::string& job) {
            auto& u = day_.user;
            u.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", job).press("OK");
            u.dialog(kEditor).key(ui::key::Esc);
            timed("rechnung_kopieren", {"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
            u.dialog("H2300").type("nummerdf", job).press("OK");
            u.dialog("H2302").press("OK");
            u.dialog("H1057").key(ui::key::Enter);
            u.message("H9001");
            u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.message("H9111");
            u.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
            timed("rechnung_drucken", {"~Ausdrucke", "~Rechnung"});
        }

        void printCreditNote(const std::string& job) {
            auto& u = day_.user;
            u.dialog("Kopiervorgang").type("nummerdf", job).press("OK");
            u.dialog(kEditor).key(ui::key::Esc);
            timed("gutschrift_kopieren", {"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
            u.dialog("").type("nummerdf", job).press("OK");
            u.dialog("").press("OK");
            u.message("H9001");
            u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.message("H9111");
            u.dialog("").type("antwort", "N").key(ui::key::Enter);
            timed("gutschrift_drucken", {"~Ausdrucke", "~Gutschrift"});
        }

        void lookUpArticle() {
            auto& u = day_.user;
            u.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
            u.dialog("Bearbeitung eines Artikeldatensatzes").press("Abbruch");
            u.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
            timed("artikel_suchen", {"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        }

    public:
        // The import takes the article tables for itself, which every running program
        // holds open: beside the others it is refused at once, named, and changes
        // nothing.
        void datanorm() {
            auto& u = day_.user;
            refusalsAnswered();
            timed("datanorm_abgewiesen", {"~Übernahme", "~Datanorm einlesen"});
            if (u.toleratedSeen() < 1) ADD_FAILURE() << "the import beside the others was not refused";
            daySyncs_ = double(os::syncCount() - start_);
        }

        // The backup takes each table for itself while it copies it: those the others
        // hold open are named as not backed up, the rest copied.
        void backup() {
            auto& u = day_.user;
            refusalsAnswered();
            u.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
            u.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
            u.message("H3111");
            timed("sicherung", {"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
            daySyncs_ = double(os::syncCount() - start_);
        }

    private:
        // "Netzzugriff gesperrt" answered "N" wherever it comes: a table another
        // workstation holds open all day is left.
        void refusalsAnswered() {
            day_.user.tolerate("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        }

        OfficeDay& day_;
        int no_;
        fs::path file_;
        std::vector<std::tuple<std::string, double, double>> costs_;
        std::vector<std::pair<std::string, std::string>> numbers_;
        std::uint64_t start_ = 0;
        double daySyncs_ = 0;
    };

    void collect(const fs::path& out, int stations) {
        // The workstations of the day, and two more beside them: the import, the backup.
        for (int k = 0; k < stations + 2; ++k) {
            std::ifstream in(out / ("station" + std::to_string(k)));
            std::string what, a;
            while (in >> what >> a) {
                if (what == "cost") {
                    double ms = 0, syncs = 0;
                    in >> ms >> syncs;
                    figures[a].millis.push_back(ms);
                    figures[a].syncs.push_back(syncs);
                } else if (what == "customer") {
                    customersConfirmed.insert(a);
                } else if (what == "job") {
                    jobsConfirmed.insert(a);
                } else if (what == "daysyncs" || what == "lockwaits" || what == "notices") {
                    double n = 0;
                    in >> n;
                    (what == "daysyncs" ? daySyncs : what == "lockwaits" ? lockWaits : lockNotices) += n;
                }
            }
        }
    }

    static void expectOnce(const std::multiset<std::string>& numbers, const char* what) {
        for (const std::string& n : numbers) EXPECT_EQ(numbers.count(n), 1u) << what << " " << n << " given twice";
    }
    // Given once each, from `first` on with none left out.
    static void expectOnceWithoutGap(const std::multiset<std::string>& numbers, long first, const char* what) {
        expectOnce(numbers, what);
        std::vector<long> sorted;
        for (const std::string& n : numbers) sorted.push_back(std::atol(n.c_str()));
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t i = 0; i < sorted.size(); ++i)
            EXPECT_EQ(sorted[i], first + long(i)) << what << " numbers with a gap";
    }

    // Every index file of every table of the catalogue, in every folder of the
    // installation (the workstations' list folders and the job folders among them),
    // names each record of its table once (a unique index each at most once), as an
    // independent reader of the index files sees them.
    void expectEveryIndexAgrees() const {
        std::size_t walked = 0;
        for (const auto& entry : fs::recursive_directory_iterator(inst.root())) {
            const fs::path& file = entry.path();
            if (!entry.is_regular_file() || xb::upper(file.extension().string()) != ".DBF") continue;
            const std::string stem = file.stem().string();
            const TableDef* def = findTable(stem);
            if (!def) continue;
            for (const std::string& index : openIndexFiles(*def, stem, false)) {
                const std::string name = os::nameInFolder(file.parent_path().string(), index + ".ntx");
                if (name.empty()) continue;
                expectIndexAgrees(file.string(), (file.parent_path() / name).string());
                ++walked;
            }
        }
        EXPECT_GT(walked, 0u) << "no index walked";
    }

    static void expectIndexAgrees(const std::string& table, const std::string& index) {
        auto t = dbf::Table::tryOpen(table, dbf::OpenMode::ReadOnly);
        ASSERT_TRUE(t) << table;
        const ntxtest::Walk w = ntxtest::walk(index, true);
        EXPECT_TRUE(w.problems.empty()) << index << ": " << (w.problems.empty() ? "" : w.problems.front());
        std::vector<std::uint32_t> recnos;
        for (const auto& e : w.entries) recnos.push_back(e.second);
        std::sort(recnos.begin(), recnos.end());
        std::vector<std::uint32_t> all;
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) all.push_back(r);
        if (!w.unique) {
            EXPECT_EQ(recnos, all) << index << " of " << table;
            return;
        }
        EXPECT_TRUE(std::adjacent_find(recnos.begin(), recnos.end()) == recnos.end()) << index << " names a record twice";
        EXPECT_TRUE(recnos.empty() || recnos.back() <= t->recCount()) << index << " names a record past the table's end";
    }
};

}  // namespace veq::road
