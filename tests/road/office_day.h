#pragma once
// An office's day at many workstations: one installation, one program per workstation
// (a forked process each), all at work at the same moment through the menu as users
// work. Each workstation draws its round from the office's work by a seeded random
// choice (a run repeats): customers entered and changed (all of them on one shared
// customer and one shared article at times), jobs entered with their lines typed and
// their material ordered, offers, invoices (a payment on account booked in some),
// partial invoices and credit notes printed, invoices dunned, customers' statements,
// cash sales, material orders captured, suppliers entered, finished jobs archived, the
// month handed to DATEV, articles looked up, the customers, articles and jobs browsed. Each writes down what it confirmed as it
// goes, a synced line each, so that a workstation killed during the day is checked too.
// When all have left, the month's last DATEV hand-over, the DATANORM update and the
// backup of the master data run, as an office runs them at the day's end. Afterwards the
// day is checked on the tables: every record a workstation confirmed is on file, every
// number was given once, the numbers have no gap but those a killed printout may leave,
// each booking handed to DATEV is in one batch and booked off, and every index of every
// folder names each record of its table once.
//
// Workstations take the customer numbers the entry proposes from the one counter, so
// that two of them meet at one number; one workstation is killed inside an invoice print,
// so that the number it drew is spent.
//
// The road tests run a short day with two workstations killed at random moments and one
// inside a print, and the day at twenty workstations over several seeds;
// bench/office_day a long one and prints its figures.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/ntx_walker.h"
#include "finance/extf_checker.h"
#include "os/listing.h"
#include "os/syncs.h"
#include "road/road.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/session.h"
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
    static constexpr const char* kSharedCustomer = "500";  // the customer every workstation changes at times
    static constexpr const char* kDatevList = "Datev-Umsatz";  // the list a DATEV run prints

    // The day: `stations` workstations of `rounds` rounds each, drawn from `seed`; `kills`
    // of them killed at random moments, and `printKills` more inside their first invoice
    // print (its number drawn, the invoice not yet booked). When all have left, the
    // month's last DATEV hand-over, the DATANORM update and the backup run. Answers false
    // when a workstation failed (a killed one does not fail).
    bool runDay(int stations, int rounds, int kills = 0, unsigned seed = 1, int printKills = 0) {
        mapDrive(inst.root(), 'E', inst.root() / "usb");
        drive([&] { prepare(); });
        customersConfirmed.insert(kSharedCustomer);
        for (const auto& r : rows("LIEFDAT")) suppliersConfirmed.insert(r.at("PERSNR"));
        const fs::path out = inst.root() / "day";
        fs::create_directories(out);
        int go[2];
        if (::pipe(go) != 0) return false;
        std::vector<pid_t> running;
        const Schedule schedule = killSchedule(stations, kills, printKills, seed);
        for (int k = 0; k < stations; ++k) {
            int ready[2];
            if (::pipe(ready) != 0) return false;
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid < 0) return false;
            if (pid == 0) {
                ::close(go[1]);
                ::close(ready[0]);
                Station station(*this, k, out / ("station" + std::to_string(k)), seed, schedule.inPrint.count(k) > 0);
                drive(
                    [&] {
                        ::close(ready[1]);
                        char c;
                        if (::read(go[0], &c, 1) != 0) std::_Exit(3);  // all start when the pipe closes
                        station.begin();
                        station.work(rounds);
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
        const bool ok = awaitDay(running, schedule, out);
        daySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        collect(out, stations);
        dayEnd(out / "dayend", stations, seed);
        collect(out, 0, "dayend");
        return ok;
    }

    // What the workstations confirmed and what the day cost, once runDay() ended.
    std::multiset<std::string> customersConfirmed, jobsConfirmed, invoicesConfirmed, partialsConfirmed,
        creditsConfirmed, receiptsConfirmed, ordersConfirmed, paymentsConfirmed, suppliersConfirmed, jobsArchived;
    std::multiset<std::string> datevFiles;  // the batches of the DATEV runs that booked off what they handed over
    std::multiset<std::string> spentInPrints;  // the invoice numbers of prints killed inside
    std::multiset<std::string> customerNames;  // "number=short name" as each customer's maker typed it
    std::map<std::string, ActionFigures> figures;
    // lockWaits: lock tries refused; lockNotices: the waits a user was told of.
    // lockQuestions: the waits that ran past the retries and were taken up again.
    double daySeconds = 0, daySyncs = 0, lockWaits = 0, lockNotices = 0, lockQuestions = 0;
    int paymentsRefused = 0;  // payments not booked: another workstation had the payments open
    int killed = 0;  // the workstations killed before they ended

    // Every record a workstation confirmed is on file and each number was given once;
    // the invoices' and credit notes' numbers have no gap but one for each workstation
    // killed (a printout killed after its number was drawn spends it), the cash sales'
    // none (a sale's row is reserved before its number counts).
    void expectEverythingOnFile() {
        std::multiset<std::string> customers, jobs, invoices, partials, credits, invoicesOfJobs, creditsOfJobs,
            receipts;
        for (const auto& r : rows("PERSDAT")) customers.insert(r.at("PERSNR"));
        for (const auto& r : rows("VORDAT")) {
            jobs.insert(r.at("VORGANG"));
            if (!r.at("RNR").empty()) invoicesOfJobs.insert(r.at("RNR"));
            if (!r.at("GNR").empty()) creditsOfJobs.insert(r.at("GNR"));
        }
        for (const auto& r : rows("FORD"))
            (r.at("TRNR") == "GR" ? credits : r.at("TRNR") == "TR" ? partials : invoices).insert(r.at("RNR"));
        for (const auto& r : rows("BVUMSATZ")) receipts.insert(r.at("BVNR"));
        std::multiset<std::string> orders;
        for (const auto& r : rows("BESTELL")) orders.insert(r.at("BESTNR"));
        expectConfirmedOnFile(customersConfirmed, customers, "customer");
        expectOnce(customers, "customer");
        std::multiset<std::string> suppliers, archived;
        for (const auto& r : rows("LIEFDAT")) suppliers.insert(r.at("PERSNR"));
        expectConfirmedOnFile(suppliersConfirmed, suppliers, "supplier");
        // A job the archive took is there once, and live as well (its master kept).
        if (!jobsArchived.empty())
            for (const auto& r : rows("AVORDAT")) archived.insert(r.at("VORGANG"));
        expectOnce(archived, "archived job");
        for (const std::string& j : jobsArchived) EXPECT_EQ(archived.count(j), 1u) << "job " << j << " archived and lost";
        // Workstations take the proposed numbers from one counter: each new customer is
        // its maker's, never one another workstation made under the same number.
        std::map<std::string, std::string> shortNames;
        for (const auto& r : rows("PERSDAT")) shortNames[r.at("PERSNR")] = r.at("KURZNAME");
        for (const std::string& made : customerNames) {
            const std::string number = made.substr(0, made.find('='));
            EXPECT_EQ(shortNames[number], made.substr(made.find('=') + 1)) << "customer " << number;
        }
        // A print killed inside spends its number: drawn, never booked.
        for (const std::string& n : spentInPrints) EXPECT_EQ(invoices.count(n), 0u) << "invoice " << n << " booked";
        expectConfirmedOnFile(jobsConfirmed, jobs, "job");
        expectConfirmedOnFile(invoicesConfirmed, invoices, "invoice");
        expectConfirmedOnFile(partialsConfirmed, partials, "partial invoice");
        expectConfirmedOnFile(creditsConfirmed, credits, "credit note");
        expectConfirmedOnFile(receiptsConfirmed, receipts, "cash sale");
        expectConfirmedOnFile(ordersConfirmed, orders, "material order");
        std::multiset<std::string> payments;
        for (const auto& r : rows("TEILZAHL"))
            if (r.at("BEMERKUNG").rfind("Anzahlung ", 0) == 0) payments.insert(r.at("VORGANG"));
        expectConfirmedOnFile(paymentsConfirmed, payments, "payment");
        expectEachBookingInOneBatch();
        expectOnce(invoicesOfJobs, "invoice of a job");
        expectOnce(creditsOfJobs, "credit note of a job");
        EXPECT_LE(differing(invoices, invoicesOfJobs), std::size_t(killed)) << "each job's invoice booked once";
        EXPECT_LE(differing(credits, creditsOfJobs), std::size_t(killed)) << "each job's credit note booked once";
        std::multiset<std::string> invoiceNumbers = invoices;  // the partial invoices' numbers are the invoices'
        invoiceNumbers.insert(partials.begin(), partials.end());
        expectOnceWithoutGap(invoiceNumbers, 10000, killed, "invoice");
        expectOnceWithoutGap(credits, 90000, killed, "credit note");
        expectOnceWithoutGap(receipts, 1, 0, "cash sale");
        expectOnceWithoutGap(orders, 1, killed, "material order");
        for (const char* kind : {"job", "invoice", "partial invoice", "credit note", "cash sale", "order"})
            EXPECT_GT(drawn(kind), 0u) << "no " << kind << " number drawn all day";
        EXPECT_GT(paymentsConfirmed.size(), 0u) << "no payment booked all day";
        EXPECT_GT(datevFiles.size(), 0u) << "no DATEV run handed anything over all day";
        expectEveryIndexAgrees();
    }

    // Each batch of a DATEV run sound, no booking in two of them, and each booking a
    // batch holds booked off; with no workstation killed every booking booked off is in
    // a batch (a killed run may have booked off what no confirmed batch holds).
    void expectEachBookingInOneBatch() {
        std::vector<std::string> batches;
        std::set<std::string> handedOver, bookedOff;
        for (const std::string& file : datevFiles) {
            std::ifstream in(file, std::ios::binary);
            batches.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            for (const std::string& fault : test::extfcheck::check(batches.back())) ADD_FAILURE() << file << ": " << fault;
            for (const std::string& booking : test::extfcheck::bookings(batches.back()))
                handedOver.insert(booking.substr(0, booking.find(' ')));
        }
        for (const std::string& booking : test::extfcheck::twice(batches))
            ADD_FAILURE() << "handed over twice: " << booking;
        for (const auto& r : rows("DEBIT"))
            if (r.at("ERL") == "J") bookedOff.insert(r.at("RNR"));
        for (const std::string& n : handedOver) EXPECT_EQ(bookedOff.count(n), 1u) << n << " handed over, not booked off";
        if (killed == 0) {
            EXPECT_EQ(bookedOff, handedOver) << "booked off, in no batch";
        }
    }

    // Per kind of action its median and 99th percentile time and syncs, and the day's.
    void printFigures(const std::string& prefix) const {
        for (const auto& [kind, f] : figures) {
            std::printf("%s_%s_median_ms %.1f ms\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.millis, 0.5));
            std::printf("%s_%s_p99_ms %.1f ms\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.millis, 0.99));
            std::printf("%s_%s_syncs_median %.0f\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.syncs, 0.5));
            std::printf("%s_%s_syncs_p99 %.0f\n", prefix.c_str(), kind.c_str(), ActionFigures::at(f.syncs, 0.99));
            std::printf("%s_%s_count %zu\n", prefix.c_str(), kind.c_str(), f.millis.size());
        }
        std::printf("%s_day_s %.1f s\n", prefix.c_str(), daySeconds);
        std::printf("%s_day_syncs %.0f\n", prefix.c_str(), daySyncs);
        std::printf("%s_lock_waits %.0f\n", prefix.c_str(), lockWaits);
        std::printf("%s_lock_notices %.0f\n", prefix.c_str(), lockNotices);
        std::printf("%s_lock_questions %.0f\n", prefix.c_str(), lockQuestions);
        std::printf("%s_payments_refused %d\n", prefix.c_str(), paymentsRefused);
        std::printf("%s_killed %d\n", prefix.c_str(), killed);
    }

private:
    // The masters every workstation uses: the supplier of the article every job line
    // takes, that article, the customer they all change at times, and the DATANORM
    // update of the day's end.
    void prepare() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "GR").type("kurznamedf", "GROSSO").type("ADR1", "Grosso Elektrogroßhandel")
            .type("adr3df", "Industriestraße 7").type("plzdf", "20095").type("ortdf", "Hamburg").type("lnrdf", "K-4711")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("lieferdf", "GR")
            .type("ARTTEXT1", "Mantelleitung NYM 3x1,5").type("LPREIS", "12.50").type("npreisdf", "12.50").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        user.dialog("H0500").type("persnrsuch", kSharedCustomer).press("OK");
        user.dialog("H0501").type("KURZNAME", "STAMMKUNDE").type("ADR1", "Stammkunde").type("ADR3", "Markt 1")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        std::ofstream(os::native(g<Folders>().datanormpfad) + "DATANORM.001", std::ios::binary)
            << datanormHeader() << "\r\nA;N;4711;00;Schalter;weiss;1;0;St;1250;RG1;WG1;\r\n";
    }
    static std::string datanormHeader() {
        std::string l = "V 010224EI Elektro Testdaten Maerz";
        l.resize(123, ' ');
        return l + "04EUR";
    }

    // The workstations to kill and when: `kills` of them, each once it has confirmed a
    // number of things drawn from `seed` (a moment in its work, not on the clock: a fast
    // build ends its day before a moment a slow one reaches), somewhere in its first round
    // or two.
    // Those killed inside a print are others, each killing itself there.
    struct Schedule {
        std::map<int, std::size_t> after;
        std::set<int> inPrint;
    };
    static Schedule killSchedule(int stations, int kills, int printKills, unsigned seed) {
        std::mt19937 draw(seed * 7919u + 1u);
        std::vector<int> order(static_cast<std::size_t>(stations));
        for (int k = 0; k < stations; ++k) order[static_cast<std::size_t>(k)] = k;
        std::shuffle(order.begin(), order.end(), draw);
        Schedule s;
        std::uniform_int_distribution<std::size_t> confirmed(2, 10);
        const int moments = std::min(kills, stations);
        for (int i = 0; i < moments; ++i) s.after[order[static_cast<std::size_t>(i)]] = confirmed(draw);
        for (int i = moments; i < std::min(moments + printKills, stations); ++i)
            s.inPrint.insert(order[static_cast<std::size_t>(i)]);
        return s;
    }
    // The lines a workstation's confirmations hold so far.
    static std::size_t confirmedSoFar(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return static_cast<std::size_t>(
            std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
    }

    // Waits for every workstation, killing those of the schedule still at work at their
    // moment. False when one that was not killed failed.
    bool awaitDay(const std::vector<pid_t>& running, const Schedule& schedule, const fs::path& out) {
        std::map<pid_t, int> left;
        for (std::size_t k = 0; k < running.size(); ++k) left[running[k]] = int(k);
        std::map<int, std::size_t> kills = schedule.after;
        std::set<int> shot = schedule.inPrint;
        bool ok = true;
        while (!left.empty()) {
            int status = 0;
            const pid_t done = ::waitpid(-1, &status, WNOHANG);
            if (done > 0 && left.count(done)) {
                const int k = left[done];
                left.erase(done);
                const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
                if (shot.count(k) && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
                    ++killed;
                } else if (!passed) {
                    ADD_FAILURE() << "workstation " << k << " ended with "
                                  << (WIFEXITED(status) ? "status " + std::to_string(WEXITSTATUS(status))
                                                        : "signal " + std::to_string(WTERMSIG(status)));
                    ok = false;
                }
                continue;
            }
            for (auto it = kills.begin(); it != kills.end();) {
                if (confirmedSoFar(out / ("station" + std::to_string(it->first))) < it->second) {
                    ++it;
                    continue;
                }
                ::kill(running[static_cast<std::size_t>(it->first)], SIGKILL);
                shot.insert(it->first);
                it = kills.erase(it);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return ok;
    }

    // The day's end, once every workstation has left its tables, on one more program:
    // the month handed to DATEV (what the workstations' runs left: an invoice printed
    // after the last of them), the DATANORM update read and the master data backed up,
    // each timed. A sale a killed workstation printed but did not book is booked at its
    // start, which says so.
    void dayEnd(const fs::path& file, int stations, unsigned seed) {
        Confirmations note(file);
        Station closing(*this, stations, file, seed, false);
        drive([&] {
            closing.begin();
            closing.datevExport();
            user.tolerateMessages("H1606");
            user.message("H4000");
            user.dialog("H4001").type("cFileName", "DATANORM.001").press("OK");
            user.dialog("H4003").press("OK");
            user.dialog("H4005").type("lkz", "EI").press("OK");
            user.window();
            user.dialog("H4009").type("antwort", "N").press("OK");
            timedAction(note, "datanorm_einlesen", {"~Übernahme", "~Datanorm einlesen"});
            user.dialog("H3110").type("lwziel", "E").type("auchart", "J").press("OK");
            user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
            user.message("H3111");
            timedAction(note, "sicherung",
                        {"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        });
    }

    // What a workstation confirmed, a line each, synced as it is written: what a killed
    // workstation confirmed is on record too.
    class Confirmations {
    public:
        explicit Confirmations(const fs::path& file)
            : file_(file), fd_(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644)) {
            if (fd_ < 0) ADD_FAILURE() << "cannot write " << file;
        }
        const fs::path& file() const { return file_; }
        ~Confirmations() {
            if (fd_ >= 0) ::close(fd_);
        }
        Confirmations(const Confirmations&) = delete;
        Confirmations& operator=(const Confirmations&) = delete;
        void line(const std::string& text) const {
            const std::string l = text + "\n";
            if (fd_ < 0 || ::write(fd_, l.data(), l.size()) != static_cast<ssize_t>(l.size()) || ::fdatasync(fd_) != 0)
                ADD_FAILURE() << "confirmation not written: " << text;
        }

    private:
        fs::path file_;
        int fd_;
    };

    using Clock = std::chrono::steady_clock;
    struct Mark {
        Clock::time_point at;
        std::uint64_t syncs;
    };
    static Mark now() { return {Clock::now(), os::syncCount()}; }
    static void cost(const Confirmations& note, const std::string& kind, const Mark& from) {
        const Mark to = now();
        std::ostringstream l;
        l << "cost " << kind << " " << std::chrono::duration<double, std::milli>(to.at - from.at).count() << " "
          << double(to.syncs - from.syncs);
        note.line(l.str());
    }
    // A menu action, timed as a whole.
    void timedAction(const Confirmations& note, const std::string& kind, const std::vector<std::string>& item) {
        const Mark from = now();
        choose(item);
        cost(note, kind, from);
    }
    // The number an order prints ("Bestell-Nr.: 7"), empty when none.
    static std::string orderNumber(const ui::headless::PreviewExpectation& shown) {
        static const std::string label = "Bestell-Nr.:";
        for (const std::string& page : shown.request().pageTexts) {
            const std::size_t at = page.find(label);
            if (at == std::string::npos) continue;
            const std::size_t from = page.find_first_of("0123456789", at + label.size());
            return from == std::string::npos ? std::string()
                                             : page.substr(from, page.find_first_not_of("0123456789", from) - from);
        }
        return {};
    }
    // The number of a printout by the PDF file its preview proposes ("R10003.PDF": 10003).
    static std::string numberOfPrintout(const ui::headless::PreviewExpectation& shown) {
        const std::string stem = fs::path(shown.request().pdfFile).stem().string();
        const std::size_t digits = stem.find_first_of("0123456789");
        return digits == std::string::npos ? std::string() : stem.substr(digits);
    }

    // One workstation's day, in the program it runs.
    class Station {
    public:
        Station(OfficeDay& day, int no, const fs::path& file, unsigned seed, bool killedInPrint)
            : day_(day), no_(no), note_(file), draw_(seed * 1000003u + unsigned(no)), killedInPrint_(killedInPrint) {}

        // A table another workstation holds for a moment is tried again after a notice
        // ("Zugriff 1"), as often as the firm's retries allow, and the job counter is
        // waited for after its notice ("Abwarten oder Ende mit ESC"); the question that
        // follows the retries is answered as the office answers it (tolerateLockQuestions).
        // A cash sale's number another workstation took meanwhile is refused, and the
        // next one confirmed; a sale a killed workstation printed but did not book is
        // booked by the next, which says so.
        void begin() {
            start_ = os::syncCount();
            day_.user.tolerateMessages("H9010");
            day_.user.tolerateMessages("H0700");
            day_.user.tolerateMessages("H1606");
            day_.user.tolerateMessages("H1601");
            day_.user.tolerate("H1601").press("OK");
            tolerateDatevRun();
            day_.user.tolerateMessages("H1013");  // the payments another workstation has open
            // A partial invoice of a job its invoice billed: asked first, billed again.
            day_.user.tolerate("H1711").type("antwort", "J").key(ui::key::Enter);
            // The archive's summary (a job holding an open receivable stays, told) and its
            // note that nothing was left to move.
            day_.user.tolerateMessages("H31599");
            day_.user.tolerateMessages("H3199");
            // The reorganisation's end when it did everything, and its question to go on
            // where the last one stopped.
            day_.user.tolerateMessages("H3002");
            day_.user.tolerate("H3006").type("antwort", "J").key(ui::key::Enter);
            tolerateLockQuestions();
        }

        // Each round the office's work in an order of its own: a job with its lines
        // always (its material ordered as drawn), its offer and then a partial invoice,
        // or an invoice (a payment on account booked in it), its dunning letter, a
        // credit note and the customer's statement, as drawn; customers entered and
        // changed, the shared article changed, cash sales, an article looked up, the
        // customers, articles and jobs browsed, an order captured, a supplier entered,
        // the last round's job archived; in the last round the DATEV export.
        void work(int rounds) {
            std::bernoulli_distribution often(0.7), sometimes(0.35), rarely(0.1);
            std::string lastJob;
            for (int r = 0; r < rounds; ++r) {
                std::vector<std::function<void()>> steps;
                const std::string customer = enterCustomer(std::to_string(1000 * (no_ + 1) + r));
                // The last round's job, its work done, moved to the archive.
                if (!lastJob.empty() && sometimes(draw_)) steps.push_back([this, lastJob] { archive(lastJob); });
                steps.push_back([this, customer, &often, &sometimes, &lastJob] {
                    const std::string job = enterJob(customer, often(draw_));
                    lastJob = job;
                    if (job.empty()) return;
                    if (often(draw_)) printOffer(job);
                    if (sometimes(draw_)) {
                        printPartialInvoice(job);
                    } else if (often(draw_)) {
                        const std::string invoice = printInvoice(job, sometimes(draw_));
                        if (!invoice.empty() && sometimes(draw_)) typeTheInvoicesNumber(job, invoice);
                        if (sometimes(draw_)) dun(invoice);
                        if (sometimes(draw_)) printCreditNote(job);
                        if (sometimes(draw_)) printStatement(customer);
                    }
                });
                if (often(draw_)) steps.push_back([this, customer] { changeCustomer(customer); });
                if (sometimes(draw_)) steps.push_back([this] { changeCustomer(kSharedCustomer); });
                if (sometimes(draw_)) steps.push_back([this] { changeArticle(); });
                if (often(draw_)) steps.push_back([this, customer] { cashSale(customer); });
                if (sometimes(draw_)) steps.push_back([this] { lookUpArticle(); });
                if (sometimes(draw_)) steps.push_back([this] { browseCustomers(); });
                if (sometimes(draw_)) steps.push_back([this] { browseArticles(); });
                if (sometimes(draw_)) steps.push_back([this] { browseJobs(); });
                if (sometimes(draw_)) steps.push_back([this] { captureOrder(); });
                if (sometimes(draw_)) steps.push_back([this, r] { enterSupplier(std::to_string(1000 * (no_ + 1) + r)); });
                if (rarely(draw_)) steps.push_back([this] { reorganise(); });
                // The month handed over at the end of the day, by a few of them.
                if (r == rounds - 1 && sometimes(draw_)) steps.push_back([this] { datevExport(); });
                std::shuffle(steps.begin(), steps.end(), draw_);
                for (const auto& step : steps) step();
            }
            daySyncs_ = double(os::syncCount() - start_);
        }

        // The day's sums, once the workstation ended its day.
        void save() const {
            note_.line("daysyncs x " + std::to_string(daySyncs_));
            note_.line("lockwaits x " + std::to_string(dbf::refusedLockTries()));
            note_.line("notices x " + std::to_string(day_.user.toleratedSeen()));
            note_.line("lockquestions x " + std::to_string(lockQuestions_));
        }

    private:
        void confirmed(const std::string& what, const std::string& number) const {
            if (number.empty()) ADD_FAILURE() << "no " << what << " number";
            else note_.line(what + " " + number);
        }
        // The save of a dialog: from its OK to the next dialog's start.
        ui::headless::DialogExpectation& savedBy(ui::headless::DialogExpectation& next, const std::string& kind,
                                                std::shared_ptr<Mark> from) {
            return next.check([this, kind, from](ui::Dialog&) { cost(note_, kind, *from); });
        }
        static std::function<void(ui::Dialog&)> marks(std::shared_ptr<Mark> at) {
            return [at](ui::Dialog&) { *at = now(); };
        }

        // A new customer under the number proposed, as every workstation proposes it from
        // the one counter; `tag` names it. Answers the number it got.
        std::string enterCustomer(const std::string& tag) {
            auto& u = day_.user;
            auto saving = std::make_shared<Mark>();
            auto number = std::make_shared<std::string>();
            u.dialog("H0500").press("OK");
            u.dialog("H0501").type("KURZNAME", "KUNDE" + tag).type("ADR1", "Kunde " + tag)
                .type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin")
                .check([number](ui::Dialog&) { *number = xb::alltrim(xb::str(g<Session>().persnrdf, 10, 0)); })
                .check(marks(saving)).press("OK");
            savedBy(u.dialog("H0503"), "kunde_speichern", saving).type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "kunde", {"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
            confirmed("customer", *number);
            note_.line("customername " + *number + "=KUNDE" + tag);
            return *number;
        }

        // A customer's address changed: one of this workstation's, or the one they all
        // change at times.
        void changeCustomer(const std::string& number) {
            auto& u = day_.user;
            auto saving = std::make_shared<Mark>();
            u.dialog("H0500").type("persnrsuch", number).press("OK");
            u.dialog("H0501").type("ADR3", "Ringstraße " + std::to_string(no_ + 1)).check(marks(saving)).press("OK");
            savedBy(u.dialog("H0503"), "kunde_aendern_speichern", saving).type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "kunde_aendern",
                             {"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        }

        // The article every job line takes, its second text changed by every workstation.
        void changeArticle() {
            auto& u = day_.user;
            auto saving = std::make_shared<Mark>();
            u.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
            u.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT2", "Platz " + std::to_string(no_ + 1))
                .check(marks(saving)).press("OK");
            savedBy(u.dialog("Erfassung Stammdaten Auftrag"), "artikel_aendern_speichern", saving)
                .type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "artikel_aendern", {"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        }

        // The job as proposed, for `customer`, with its lines typed, and when `ordered`
        // their material ordered from the offer's editor (Ctrl+B); answers its number.
        // Timed on their own: the number taken (from the confirmed proposal to the next
        // dialog, which shows the number the job got), the job's record saved (to the
        // editor) and each line saved (from its value mask's OK to the next question).
        std::string enterJob(const std::string& customer, bool ordered) {
            auto& u = day_.user;
            auto number = std::make_shared<std::string>();
            auto drawing = std::make_shared<Mark>();
            auto saving = std::make_shared<Mark>();
            u.dialog("H0700").check(marks(drawing)).press("OK");
            u.dialog("H0702").check([this, number, drawing](ui::Dialog&) {
                cost(note_, "auftragsnummer", *drawing);
                *number = xb::alltrim(xb::str(g<JobContext>().vordf, 10, 0));
            }).type("persnrsuch", customer).press("OK");
            u.dialog("H0703").type("PROJEKT", "Neubau " + customer).check(marks(saving)).press("OK");
            savedBy(u.dialog(kEditor), "auftrag_speichern", saving).key('n').key(ui::key::fn(2));
            for (int line = 1; line <= kLines; ++line) {
                auto lineSaving = std::make_shared<Mark>();
                u.dialog("H1005").type("menge1df", std::to_string(line)).type("artschdf", "KABEL1").key(ui::key::Enter);
                u.dialog("H0706").type("mindf", "15").check(marks(lineSaving)).press("OK");
                savedBy(u.dialog("H1008"), "zeile_speichern", lineSaving)
                    .type("antwort", line < kLines ? "J" : "N").key(ui::key::Enter);
            }
            const ui::headless::PreviewExpectation* order = nullptr;
            if (ordered) {
                u.dialog(kEditor).key(ui::key::ctrl('B')).key(ui::key::Esc);
                u.dialog("H2750").press("OK");
                u.message("H9001");
                order = &u.preview().close();
                u.dialog("H9111").type("mailversand", "N").press("OK");
                u.dialog("H2751").type("antwort", "N").key(ui::key::Enter);
            } else {
                u.dialog(kEditor).key(ui::key::Esc);
            }
            day_.timedAction(note_, ordered ? "auftrag_mit_bestellung" : "auftrag",
                             {"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
            confirmed("job", *number);
            if (order) confirmed("order", orderNumber(*order));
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
            day_.timedAction(note_, "angebot_drucken", {"~Ausdrucke", "~Angebot"});
        }

        // The invoice copied from the offer and printed, its number as proposed; answers
        // the number. When `paid`, a payment on account booked in its editor first (R).
        std::string printInvoice(const std::string& job, bool paid) {
            auto& u = day_.user;
            u.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", job).press("OK");
            if (paid) bookPayment(job);
            else u.dialog(kEditor).key(ui::key::Esc);
            day_.timedAction(note_, "rechnung_kopieren",
                             {"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
            u.dialog("H2300").type("nummerdf", job).press("OK");
            u.dialog("H2302").press("OK");
            u.dialog("H1057").key(ui::key::Enter);
            u.message("H9001");
            auto& shown = u.preview().close();
            // The workstation killed inside the print: its number drawn and shown, the
            // invoice not yet booked.
            u.dialog("H9111").check([this, &shown](ui::Dialog&) {
                if (!killedInPrint_) return;
                note_.line("spent " + numberOfPrintout(shown));
                ::kill(::getpid(), SIGKILL);
            }).type("mailversand", "N").press("OK");
            u.message("H9111");
            u.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "rechnung_drucken", {"~Ausdrucke", "~Rechnung"});
            const std::string number = numberOfPrintout(shown);
            confirmed("invoice", number);
            return number;
        }

        // The dunning letter of an invoice, dated well past its due date.
        void dun(const std::string& invoice) {
            auto& u = day_.user;
            const xb::Date dunned = xb::Date::today() + 90;
            u.dialog("H2960").type("m_rnr", invoice).key(ui::key::Tab).type("m_mahndat", xb::dtoc(dunned, false))
                .type("m_zahlbis", xb::dtoc(dunned + 14, false)).press("OK");
            u.message("H9001");
            u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            day_.timedAction(note_, "mahnung", {"~Ausdrucke", "~Hauptauswahl Formulare", "Einzel~mahnung"});
        }

        // The account statement of a customer with a receivable: every one, open or not.
        void printStatement(const std::string& customer) {
            auto& u = day_.user;
            u.dialog("H2970").type("persnrsuch", customer).key(ui::key::Tab).type("fallop", "N").press("OK");
            u.message("H9001");
            u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.dialog("H2971").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "kontoauszug", {"~Ausdrucke", "~Hauptauswahl Formulare", "K~ontoauszug"});
        }

        // A partial invoice of the job's offer, its lines as they are.
        void printPartialInvoice(const std::string& job) {
            auto& u = day_.user;
            u.dialog("H1700").type("nummerdf", job).key(ui::key::Tab).key(ui::key::PgDn);
            u.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
            u.dialog(kEditor).press("OK");
            u.dialog("H1710").key(ui::key::PgDn);
            u.dialog("H1057").key(ui::key::PgDn);
            u.message("H9001");
            auto& shown = u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.message("H9111");
            u.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "teilrechnung_drucken", {"~Bearbeitung", "~Teilzahlungsrechnung"});
            confirmed("partial", numberOfPrintout(shown));
        }

        // A partial invoice of `job` with the number of its invoice `invoice` typed over
        // its proposal: another kind of document's number, refused and named; nothing is
        // drawn or put out.
        void typeTheInvoicesNumber(const std::string& job, const std::string& invoice) {
            auto& u = day_.user;
            u.dialog("H1700").type("nummerdf", job).key(ui::key::Tab).key(ui::key::PgDn);
            u.dialog("H1701").type("tztext", "Abschlag").key(ui::key::PgDn);
            u.dialog(kEditor).press("OK");
            u.dialog("H1710").type("annummer", invoice).key(ui::key::PgDn);
            u.dialog("H1057").key(ui::key::PgDn);
            const ui::headless::MessageExpectation& refused = u.message("H1057");
            u.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "teilrechnung_fremde_nummer", {"~Bearbeitung", "~Teilzahlungsrechnung"});
            const std::vector<std::string>& said = refused.lines();
            EXPECT_TRUE(said.size() > 1 && said[1] == "Die Nummer " + invoice + " trägt schon ein anderer Beleg")
                << ::testing::PrintToString(said);
        }

        void printCreditNote(const std::string& job) {
            auto& u = day_.user;
            u.dialog("Kopiervorgang").type("nummerdf", job).press("OK");
            u.dialog(kEditor).key(ui::key::Esc);
            day_.timedAction(note_, "gutschrift_kopieren",
                             {"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
            u.dialog("").type("nummerdf", job).press("OK");
            u.dialog("").press("OK");
            u.message("H9001");
            auto& shown = u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.message("H9111");
            u.dialog("").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "gutschrift_drucken", {"~Ausdrucke", "~Gutschrift"});
            confirmed("credit", numberOfPrintout(shown));
        }

        // Two of the article sold over the counter to `customer`, the receipt's number
        // as proposed.
        void cashSale(const std::string& customer) {
            auto& u = day_.user;
            u.dialog("H1600").type("persnrsuch", customer).press("OK");
            u.dialog(kEditor).key('n').press("OK");
            u.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
            u.dialog("H1005").press("OK");
            u.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
            u.dialog("H1601").press("OK");
            u.message("H9001");
            auto& shown = u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            u.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "barverkauf", {"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
            confirmed("receipt", numberOfPrintout(shown));
        }

        // A new supplier under the number proposed, beside his colleagues' proposals
        // (notes and printouts carry numbers too); `tag` names him.
        void enterSupplier(const std::string& tag) {
            auto& u = day_.user;
            auto number = std::make_shared<std::string>();
            u.dialog("H0600").press("OK");
            u.dialog("H0601").type("kurznamedf", "LIEF" + tag).type("ADR1", "Lieferer " + tag)
                .type("adr3df", "Hafenweg 2").type("plzdf", "20095").type("ortdf", "Hamburg")
                .check([number](ui::Dialog&) { *number = xb::alltrim(xb::str(g<Session>().persnrdf, 10, 0)); })
                .press("OK");
            u.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "lieferer", {"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
            confirmed("supplier", *number);
        }

        // A job whose work is done moved into the archive on the archive's turn, its
        // master and its customer kept live. One that still holds an open receivable
        // stays, told; one the archive took is written down.
        void archive(const std::string& job) {
            auto& u = day_.user;
            const Turn turn(note_, "archiv");
            const std::size_t from = u.record().size();
            u.dialog("H31500").type("filter", "A").press("OK");
            u.dialog("H31501").type("cnummerdf", job).type("cnummer1df", job).type("aufdele", "N")
                .type("persdele", "N").press("OK");
            u.dialog("31502").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "archivierung", {"~Dienstprogramme", "Archi~vierung", "~Einlagerung in Archiv "});
            if (saidSince(from, "1 Auftrag archiviert")) note_.line("archived " + job);
        }

        // The master files reorganised on the reorganisation's turn, as an office runs it
        // while colleagues work (the numbers of repeated customers, suppliers and jobs
        // given anew inside it): each table it needs taken alone for its moment, or the
        // run stops and names the table a colleague holds, everything as it was.
        void reorganise() {
            auto& u = day_.user;
            const Turn turn(note_, "reorganisation");
            u.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
            u.window();
            u.dialog("H3005").press("OK");
            day_.timedAction(note_, "reorganisation", {"~Dienstprogramme", "~Reorganistaion Dateien"});
        }

        // The customer picker over the whole customer table, opened at a short name
        // every workstation's customers begin with, and its first row taken and left.
        void browseCustomers() {
            auto& u = day_.user;
            u.dialog("H0500").type("persnrsuch", "KUNDE").press("OK");
            u.dialog("Auswahl des Kunden für diese Eingabe").key(ui::key::Enter);
            u.dialog("H0501").press("Abbruch");
            day_.timedAction(note_, "kunden_blaettern",
                             {"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        }

        // A payment on account of the job typed into the first free row of its payments
        // (R in the invoice's editor): booked and its remaining-payment lines written,
        // or refused while another workstation has the payments open, which it says
        // (noted, and counted over the day). A booked one is timed on its own from the
        // list's OK back to the editor.
        void bookPayment(const std::string& job) {
            auto& u = day_.user;
            auto paying = std::make_shared<Mark>();
            const std::size_t from = u.record().size();
            u.dialog(kEditor).key('r').check([this, job, paying, from](ui::Dialog&) {
                if (saidSince(from, "an einem anderen Arbeitsplatz")) {
                    note_.line("refusedpayment " + job);
                    return;
                }
                cost(note_, "zahlung_speichern", *paying);
                confirmed("payment", job);
            }).key(ui::key::Esc);
            u.dialog("Anzeige Teilzahlungen").type("tdatum1", xb::dtoc(xb::Date::today(), false)).type("tust1", "19")
                .type("tbetrag1", "119.00").type("ttext1", "Anzahlung " + job).check(marks(paying)).press("OK");
        }

        // Whether something shown since the `from`th thing says `text`.
        bool saidSince(std::size_t from, const std::string& text) const {
            const auto& shown = day_.user.record();
            for (std::size_t n = from; n < shown.size(); ++n)
                for (const std::string& l : shown[n].lines)
                    if (l.find(text) != std::string::npos) return true;
            return false;
        }

        // The office's users take turns where the program lets one workstation at a
        // time and asks the others to come back later: the DATEV export (a run beside
        // another is refused once the firm's retries are spent, seconds of them) and
        // the capture of material orders (the year's order file is one workstation's).
        // A lock on a file of the day's folder, held from before the action to after it.
        class Turn {
        public:
            Turn(const Confirmations& note, const std::string& what)
                : fd_(::open((note.file().parent_path() / (what + ".turn")).c_str(), O_RDWR | O_CREAT | O_CLOEXEC,
                             0644)) {
                if (fd_ < 0 || ::flock(fd_, LOCK_EX) != 0) ADD_FAILURE() << "no turn at " << what;
            }
            ~Turn() {
                if (fd_ >= 0) ::close(fd_);
            }
            Turn(const Turn&) = delete;
            Turn& operator=(const Turn&) = delete;

        private:
            int fd_;
        };

        // The material of a supplier ordered through the capture window, on its turn:
        // one line typed, F5 prints the order under the number the order dialog draws.
        void captureOrder() {
            auto& u = day_.user;
            const Turn turn(note_, "bestellerfassung");
            u.dialog("H1900").type("lieferer", "GR").press("OK");
            auto& window = u.dialog("Bestellerfassung");
            window.key('n');
            u.dialog("H1906").type("MENGE", std::to_string(no_ + 1)).type("artschdf", "KABEL1").key(ui::key::Enter);
            u.dialog("H1908").press("OK");
            window.key(ui::key::fn(5));
            u.dialog("H2750").press("OK");
            u.message("H9001");
            auto& order = u.preview().close();
            u.dialog("H9111").type("mailversand", "N").press("OK");
            day_.timedAction(note_, "bestellerfassung", {"~Bearbeitung", "~Materialbestellung"});
            confirmed("order", orderNumber(order));
        }

        // The article browse over the whole article table (no key typed, the search by
        // the first text), its first row taken and the article left as it was.
        void browseArticles() {
            auto& u = day_.user;
            u.dialog("Artikelschlüssel eingeben").type("artschdf", "").press("OK");
            u.dialog("Artikelschlüssel eingeben").press("Artikeltext 1");
            u.dialog("").key(ui::key::Enter);
            u.dialog("Bearbeitung eines Artikeldatensatzes").press("Abbruch");
            u.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "artikel_blaettern", {"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        }

        // The browse over every job, looked through and left without a choice.
        void browseJobs() {
            auto& u = day_.user;
            u.dialog("H1000").type("cnummerdf", "").press("OK");
            u.dialog("").key(ui::key::Esc);
            day_.timedAction(note_, "auftraege_blaettern",
                             {"~Bearbeitung", "~Vorgangsbearbeitung", "~Bearbeitung bestehender Vorgänge"});
        }

    public:
        // The DATEV export of the month into this workstation's own folder, on its
        // turn (and once more at the day's end, for what the day's last runs left); a
        // month already booked off leaves nothing to hand over. What a run handed over
        // and booked off, as the file holds it, is kept as a confirmation of the
        // bookings in it.
        void datevExport() {
            auto& u = day_.user;
            const xb::Date today = xb::Date::today();
            const xb::Date first = xb::Date::fromYmd(today.year(), today.month(), 1);
            const xb::Date last = (today.month() == 12 ? xb::Date::fromYmd(today.year() + 1, 1, 1)
                                                       : xb::Date::fromYmd(today.year(), today.month() + 1, 1)) - 1;
            const std::size_t from = u.record().size();
            u.dialog("H3160").type("lwziel", datevFolder()).type("rechab", xb::dtoc(first)).type("rechbis", xb::dtoc(last))
                .type("berater", "29098").type("mandant", "55003").press("OK");
            const Turn turn(note_, "datev");
            const Mark start = now();
            day_.choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
            // Its notices stand on the screen for their display time, which the
            // figure leaves out: what is timed is the program's work.
            double shown = 0;
            for (std::size_t n = from; n < u.record().size(); ++n)
                if (u.record()[n].kind == ui::headless::SeenKind::Message) shown += u.record()[n].box.wait;
            cost(note_, "datev", {start.at + std::chrono::duration_cast<Clock::duration>(
                                                 std::chrono::duration<double>(shown)),
                                  start.syncs});
            if (!bookedOff(from)) return;
            const fs::path kept = note_.file().string() + "-datev" + std::to_string(++datevRuns_);
            fs::copy_file(os::native(datevFolder() + "opos.txt"), kept, fs::copy_options::overwrite_existing);
            confirmed("datev", kept.string());
        }

    private:
        std::string datevFolder() const { return "C:\\DATEV" + std::to_string(10 + no_) + "\\"; }
        // Whether the run shown since the `from`th thing asked to book off what it handed over.
        bool bookedOff(std::size_t from) const {
            const auto& shown = day_.user.record();
            for (std::size_t n = from; n < shown.size(); ++n)
                if (xb::alltrim(shown[n].helpId) == "H3165") return true;
            return false;
        }
        // A DATEV run's steps after its settings, which come as the run goes: its review
        // confirmed, the list closed, no master data, what was handed over booked off;
        // nothing to hand over ends it with its notice.
        void tolerateDatevRun() {
            auto& u = day_.user;
            u.tolerate("H3161").key(ui::key::Enter);
            u.tolerateMessages("H3161");
            u.tolerateMessages("H3162");
            u.tolerateMessages("H9001");
            u.toleratePreviews(kDatevList);
            u.tolerateMessages("H3164");
            u.tolerate("H3163").type("stamja", "N").press("OK");
            u.tolerate("H3165").type("ausbuch", "J").press("OK");
        }

        // A lock held past the retries brings the question "Nochmals Zugriff versuchen
        // J/N". On a machine short of processors another workstation's moment can last
        // that long (its program waits for its turn while it holds the lock), and the
        // user answers "J" and waits on. A lock that is still held after
        // kLockQuestions questions is one nobody gives back: the day fails.
        void tolerateLockQuestions() {
            day_.user.tolerate("Netzzugriff gesperrt").check([this](ui::Dialog& d) {
                if (++lockQuestions_ < kLockQuestions) return;
                std::string said;  // what the question names as held
                for (std::size_t i = 0; i < d.items().size(); ++i)
                    if (d.items()[i].kind == ui::ItemKind::Text) said += " " + xb::alltrim(d.items()[i].caption);
                ADD_FAILURE() << "workstation " << no_ << ": a lock still held after " << kLockQuestions
                              << " questions:" << said;
                std::fflush(nullptr);
                std::_Exit(1);
            }).type("zugriff", "J").key(ui::key::Enter);
        }
        static constexpr int kLockQuestions = 60;

        void lookUpArticle() {
            auto& u = day_.user;
            u.dialog("Artikelschlüssel eingeben").type("artschdf", "KABEL1").press("OK");
            u.dialog("Bearbeitung eines Artikeldatensatzes").press("Abbruch");
            u.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
            day_.timedAction(note_, "artikel_suchen", {"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
        }

        OfficeDay& day_;
        int no_;
        Confirmations note_;
        std::mt19937 draw_;
        bool killedInPrint_;  // kills itself inside its first invoice print
        std::uint64_t start_ = 0;
        double daySyncs_ = 0;
        int datevRuns_ = 0;
        int lockQuestions_ = 0;  // "Nochmals Zugriff versuchen" answered
    };

    // What the workstations wrote down: the files "station0".. of `out` (or the one
    // named `single`).
    void collect(const fs::path& out, int stations, const std::string& single = {}) {
        std::vector<fs::path> files;
        for (int k = 0; k < stations; ++k) files.push_back(out / ("station" + std::to_string(k)));
        if (!single.empty()) files.push_back(out / single);
        const std::map<std::string, std::multiset<std::string>*> numbers = {
            {"customer", &customersConfirmed}, {"job", &jobsConfirmed},       {"invoice", &invoicesConfirmed},
            {"partial", &partialsConfirmed},   {"credit", &creditsConfirmed}, {"receipt", &receiptsConfirmed},
            {"order", &ordersConfirmed},       {"payment", &paymentsConfirmed}, {"datev", &datevFiles},
            {"spent", &spentInPrints},         {"customername", &customerNames},
            {"supplier", &suppliersConfirmed}, {"archived", &jobsArchived}};
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string what, a;
            while (in >> what >> a) {
                if (what == "cost") {
                    double ms = 0, syncs = 0;
                    in >> ms >> syncs;
                    figures[a].millis.push_back(ms);
                    figures[a].syncs.push_back(syncs);
                } else if (numbers.count(what)) {
                    numbers.at(what)->insert(a);
                } else if (what == "refusedpayment") {
                    ++paymentsRefused;
                } else if (what == "daysyncs" || what == "lockwaits" || what == "notices" ||
                           what == "lockquestions") {
                    double n = 0;
                    in >> n;
                    (what == "daysyncs"    ? daySyncs
                     : what == "lockwaits" ? lockWaits
                     : what == "notices"   ? lockNotices
                                           : lockQuestions) += n;
                }
            }
        }
    }

    std::size_t drawn(const std::string& kind) const {
        return kind == "job" ? jobsConfirmed.size() : kind == "invoice" ? invoicesConfirmed.size()
               : kind == "partial invoice" ? partialsConfirmed.size()
               : kind == "credit note"     ? creditsConfirmed.size()
               : kind == "order"           ? ordersConfirmed.size()
                                           : receiptsConfirmed.size();
    }

    // Each confirmed number on file once; on file but not confirmed, at most one for
    // each workstation killed (killed between its save and its confirmation).
    void expectConfirmedOnFile(const std::multiset<std::string>& confirmed, const std::multiset<std::string>& onFile,
                               const char* what) const {
        expectOnce(onFile, what);
        expectOnce(confirmed, what);
        for (const auto& c : confirmed) EXPECT_EQ(onFile.count(c), 1u) << what << " " << c << " confirmed and lost";
        EXPECT_LE(onFile.size() - std::min(onFile.size(), confirmed.size()), std::size_t(killed))
            << what << ": more on file than confirmed";
    }
    // How many numbers one of the two holds that the other does not.
    static std::size_t differing(const std::multiset<std::string>& a, const std::multiset<std::string>& b) {
        std::vector<std::string> out;
        std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
        return out.size();
    }
    static void expectOnce(const std::multiset<std::string>& numbers, const char* what) {
        for (const std::string& n : numbers) EXPECT_EQ(numbers.count(n), 1u) << what << " " << n << " given twice";
    }
    // Given once each, from `first` on, with at most `gaps` numbers left out.
    static void expectOnceWithoutGap(const std::multiset<std::string>& numbers, long first, int gaps,
                                     const char* what) {
        expectOnce(numbers, what);
        if (numbers.empty()) return;
        std::vector<long> sorted;
        for (const std::string& n : numbers) sorted.push_back(std::atol(n.c_str()));
        std::sort(sorted.begin(), sorted.end());
        // A killed printout may have spent the first number too.
        EXPECT_GE(sorted.front(), first) << what << " numbers start before the first";
        EXPECT_LE(sorted.back() - first + 1 - long(sorted.size()), long(gaps)) << what << " numbers with a gap";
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
        EXPECT_TRUE(std::adjacent_find(recnos.begin(), recnos.end()) == recnos.end())
            << index << " names a record twice";
        EXPECT_TRUE(recnos.empty() || recnos.back() <= t->recCount())
            << index << " names a record past the table's end";
    }
};

}  // namespace veq::road
