// The road from a new customer to the invoice: masters, a job with a line of material
// and wage, then offer, order confirmation, delivery note and invoice, each printed and
// read back.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include <pugixml.hpp>

#include "finance/ciiinvoice.h"
#include "finance/extf_checker.h"
#include "finance/uebergabelauf.h"
#include "data/workstation.h"
#include "dbf/filelock.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/syncs.h"
#include "os/sysinfo.h"
#include "frame/install.h"
#include "maintenance/masterset.h"
#include "support/cii_validator.h"
#include "support/damagedindex.h"
#include "support/earlierforms.h"
#include "support/facturx_checker.h"
#include "support/scopedhook.h"
#include "support/tables.h"
#include "support/tempdir.h"
#include "print/buchungsnummer.h"
#include "print/sofortnummer.h"
#include "road/open_items.h"
#include "road/road.h"
#include "state/folders.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

using road::Road;
namespace fs = std::filesystem;

const std::string kMeierMail = "hans.meier@example.de";

// Every e-invoice the journeys write, checked at the end of the run by the published
// schema and rules in one batch (one Java start for all), each under its test's name.
class EInvoiceChecks : public ::testing::Environment {
public:
    static testsupport::CiiBatch& batch() {
        static testsupport::TempDir dir;
        static testsupport::CiiBatch b(dir.path());
        used() = true;
        return b;
    }
    static std::string caseName(const std::string& file) {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" + file;
    }
    void TearDown() override {
        if (!used()) return;
        std::string error;
        const auto verdicts = batch().check(error);
        EXPECT_TRUE(error.empty()) << error;
        for (const auto& [name, verdict] : verdicts) EXPECT_EQ(verdict, "") << "the e-invoice of " << name;
    }

private:
    static bool& used() {
        static bool u = false;
        return u;
    }
};
[[maybe_unused]] const auto* const kEInvoiceChecks = ::testing::AddGlobalTestEnvironment(new EInvoiceChecks);

// Day and month of a date as the DATEV files write them ("0503").
std::string extf_ddmm(xb::Date d) {
    return std::string(d.day() < 10 ? "0" : "") + std::to_string(d.day()) + (d.month() < 10 ? "0" : "") +
           std::to_string(d.month());
}

// The documents of a job that are printed again under their number with other amounts,
// each correction booked beside the first booking.
enum class Corrected { Invoice, CreditNote };

class InvoiceRoad : public Road {
protected:
    std::string editorTotal;  // what the line's value mask shows as quantity times price

    // What follows an invoice's or credit note's preview: the turnover booked, and with
    // the firm's "XRechnung" on (`einvoice`) the message where its e-invoice went; the
    // mail offer, declined, comes once what it is to carry is written.
    // The turnover message takes the help id the last dialog left: the mail offer's,
    // where that came first.
    void afterThePrint(bool einvoice) {
        if (!einvoice) user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message(einvoice ? "" : "H9111");
        if (!einvoice) return;
        user.message("");
        user.dialog("H9111").type("mailversand", "N").press("OK");
    }
    // The rest of an invoice's print once its header page is answered, the whole started
    // from "Rechnung": the print confirmed, its preview closed, what follows the print
    // (afterThePrint), no further invoice.
    void invoicePrintedFromItsHeader(bool einvoice) {
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        afterThePrint(einvoice);
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }

    // The master backup without the article data onto drive E (mapped by the test), into
    // the set's folder `set` as drive E shows it, made where it is missing: the lines of
    // its summary, page after page (the last line the last page's, without its "Seite").
    std::vector<std::string> masterBackupOntoE(const fs::path& set) {
        const bool folderMissing = !fs::is_directory(set);
        const std::size_t before = user.record().size();
        drive([&] {
            user.dialog("H3110").type("lwziel", "E").type("auchart", "N").press("OK");
            if (folderMissing) user.dialog("Verzeichnis anlegen").type("mantw", "J").press("OK");
            user.message("H3111");
            user.tolerateMessages("H3111");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Stammdateien Sicherung"});
        });
        EXPECT_TRUE(user.done());
        std::vector<std::string> lines;
        for (std::size_t i = before; i < user.record().size(); ++i)
            if (const ui::headless::Seen& s = user.record()[i]; s.kind == ui::headless::SeenKind::Message &&
                                                                 s.helpId == "H3111")
                for (const std::string& l : s.lines)
                    if (!l.starts_with("Seite ")) lines.push_back(l);
        if (lines.empty()) lines.push_back("no summary");
        return lines;
    }

    // Customer 1, Hans Meier in Berlin (or `number` with the short name `shortName`);
    // with `mail` his e-mail address, where his e-invoices go; `vatId` typed into his
    // VAT id field.
    void customer(const std::string& mail = "", const std::string& number = "1", const std::string& shortName = "MEIER",
                  const std::string& vatId = "") {
        user.dialog("H0500").type("persnrsuch", number).press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", shortName).type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").type("ADR4", mail);
        if (!vatId.empty()) d.type("USTID", vatId);
        d.press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    // Customer 1, Weber Holzbau in Büsingen: at home by his address, outside the German
    // VAT territory.
    void buesingenCustomer() {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "WEBER").type("ADR1", "Weber Holzbau").type("ADR3", "Junkerstraße 3")
            .type("plzdf", "78266").type("ortdf", "Büsingen am Hochrhein").type("ADR4", "info@weber-holzbau.de")
            .press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    void supplier() {
        user.dialog("H0600").press("OK");
        user.dialog("H0601").type("lidf", "GR").type("kurznamedf", "GROSSO").type("ADR1", "Grosso Elektrogroßhandel")
            .press("OK");
        user.dialog("H0604").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Liefererstammdaten", "~Korrektur/Erfassung Lieferer"});
    }
    // An own article: supplier and groups as proposed, no picker on the way.
    void article() {
        ownArticle("KABEL1", "Mantelleitung NYM 3x1,5", "12.50");
    }
    // Job 10000 as proposed; its job list gets 10 of the article with 15 minutes of
    // wage each (or `minutes`: "0" for goods alone), and goes on to the offer (F2).
    // A job entered under the number the entry proposes, which must be `number`; with
    // `proposed`, whatever it is, written there.
    void job(const std::string& number = "10000", const std::string& minutes = "15", const std::string& customer = "1",
             std::string* proposed = nullptr) {
        user.dialog("H0700").check([number, proposed](ui::Dialog& d) {
            const std::string shown = xb::alltrim(ui::headless::findItem(d, "vordf")->buffer);
            if (proposed) *proposed = shown;
            else EXPECT_EQ(shown, number) << "the first free job number";
        }).press("OK");
        user.dialog("H0702").type("persnrsuch", customer).press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", minutes).key(ui::key::Tab).check([this](ui::Dialog& d) {
            editorTotal = xb::alltrim(ui::headless::findItem(d, "ANZEIGE_4")->caption);
        }).press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    }
    // The invoice of job 10000 printed under 10000 while another workstation holds
    // `table` from the mail offer on: its PDF out, its hand-over refused and given up.
    void invoiceRefusedAfterItsPdf(const std::string& table) {
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                os::native(folderOf(findTable(table)->folder) + table + ".DBF")));
            EXPECT_TRUE(other->held());
        }).type("mailversand", "N").press("OK");
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        user.message("H9010");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }
    // The invoice copied from the offer.
    void invoiceFromOffer(const std::string& job = "10000") {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", job).press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // The partial invoice "1. Abschlag" of job 10000 with the lines as they are, then the
    // final invoice copied from the offer with the partial invoice's payment after its
    // lines (R: remaining payment), up to its printout's job choice.
    void partialThenFinalInvoice(bool einvoice = false,
                                 const std::function<void(ui::headless::DialogExpectation&)>& header = {}) {
        partialInvoice(einvoice, header);
        finalInvoiceCopied();
    }
    // The partial invoice "1. Abschlag" of job 10000 (or `job`) with the lines as they are;
    // `header` fills in its header page; `count` is handed the job's dialog, where a killed
    // print's writes begin to count.
    void partialInvoice(bool einvoice = false,
                        const std::function<void(ui::headless::DialogExpectation&)>& header = {},
                        const std::function<void(ui::Dialog&)>& count = {}, const std::string& job = "10000") {
        user.dialog("H1700").check([count](ui::Dialog& d) {
            if (count) count(d);
        }).type("nummerdf", job).key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");  // the lines of this partial invoice, as they are
        auto& page = user.dialog("H1710");
        if (header) header(page);
        page.key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        afterThePrint(einvoice);
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    }
    // The final invoice of job 10000 (or `job`) copied from the offer with the partial
    // invoice's payment after its lines (R: remaining payment), up to its printout's job choice.
    void finalInvoiceCopied(const std::string& job = "10000") {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", job).press("OK");
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // A run of "Übergabe an ~DATEV" over this month, everything booked off; `first`: the
    // consultant and client typed, as the first run asks them; `before` looks at the
    // dialog first; `ohneForderung`: the answer to the question for bookings without
    // their receivable, where it comes.
    void datevRun(bool first, const std::function<void()>& before = {}, const char* ohneForderung = nullptr) {
        const xb::Date heute = xb::Date::today();
        const xb::Date erster = xb::Date::fromYmd(heute.year(), heute.month(), 1);
        auto& d = user.dialog("H3160").check([before](ui::Dialog&) {
            if (before) before();
        });
        d.type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(erster)).type("rechbis", xb::dtoc(heute));
        if (first) d.type("berater", "29098").type("mandant", "55003");
        d.press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        if (ohneForderung) user.dialog("H3166").type("ohneford", ohneForderung).press("OK");
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
    }
    // A run of "Übergabe an ~DATEV" as datevRun(`first`) in a process of its own, killed
    // at its `killAt`th write of the engine from its dialog on (0: not killed); answers
    // how many such writes it made when it ended of itself.
    int killedDatevRun(bool first, int killAt) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            static int made, at;
            made = 0;
            at = killAt;
            drive([&] {
                datevRun(first, [] {
                    dbf::testing::beforeWrite = [] {
                        if (++made == at) ::kill(::getpid(), SIGKILL);
                    };
                });
            });
            dbf::testing::beforeWrite = nullptr;
            (void)!::write(fds[1], &made, sizeof made);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(fds[1]);
        int writes = 0;
        const bool told = ::read(fds[0], &writes, sizeof writes) == static_cast<ssize_t>(sizeof writes);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_EQ(WIFSIGNALED(status), killAt > 0) << "killed at write " << killAt;
        return told && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : 0;
    }
    // The way of a kind through the menu: the items that copy it from the job and print
    // it, its printout's help ids (the job's choice, the header page, the question for
    // another), its counter's field in the firm constants, the letter before the number in
    // its PDF's name, its paper's title, the sign its amounts take in the books and the
    // document that settles the difference of a reprint lower than it went.
    struct Way {
        std::vector<std::string> copy, printout;
        const char* jobChoice;
        const char* header;
        const char* another;
        const char* counter;
        const char* pdf;
        const char* title;
        const char* sign;
        const char* settles;
    };
    static const Way& wayOf(Corrected kind) {
        static const Way invoice{{"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"},
                                 {"~Ausdrucke", "~Rechnung"}, "H2300", "H2302", "H2304", "rnummer", "R", "Rechnung", "",
                                 "Gutschrift"};
        static const Way credit{{"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"},
                                {"~Ausdrucke", "~Gutschrift"}, "H2400", "H2402", "H2403", "gnummer", "G", "Gutschrift",
                                "-", "Rechnung"};
        return kind == Corrected::Invoice ? invoice : credit;
    }
    // Invoice 10000 (or `number` of job `job`, or the job's document of `kind`) copied again
    // with a discount of `percent` %, replacing the one printed, and printed anew under its
    // number; answers the message on the correcting booking that the reprint of a document
    // handed over makes.
    const ui::headless::MessageExpectation& reprintWithDiscount(const std::string& percent,
                                                                const std::string& job = "10000",
                                                                const std::string& number = "10000",
                                                                Corrected kind = Corrected::Invoice) {
        copiedWithDiscount(percent, job, kind);
        return printedUnder(number, job, kind, true);
    }
    // The job's document of `kind` printed under `number`, typed on its header page, and
    // booked; with `corrects`, the message on its correcting booking before the turnover's,
    // which is answered.
    const ui::headless::MessageExpectation& printedUnder(const std::string& number, const std::string& job,
                                                         Corrected kind, bool corrects) {
        const Way& way = wayOf(kind);
        user.dialog(way.jobChoice).type("nummerdf", job).press("OK");
        user.dialog(way.header).type("annummer", number).press("OK");
        if (kind == Corrected::Invoice) user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        const ui::headless::MessageExpectation& said = user.message("H9111");
        if (corrects) user.message("H9111");  // the turnover booked
        user.dialog(way.another).type("antwort", "N").key(ui::key::Enter);
        choose(way.printout);
        return said;
    }
    // The invoice of job 10000 (or `job`) copied from the offer again (or its document of
    // `kind` from the job) with a discount of `percent` %, replacing the one printed.
    void copiedWithDiscount(const std::string& percent, const std::string& job = "10000",
                            Corrected kind = Corrected::Invoice) {
        auto& copy = user.dialog("Kopiervorgang");
        if (kind == Corrected::Invoice) copy.type("vor", "A");
        copy.type("nummerdf", job).press("OK");
        user.dialog("H1019").type("antwort2", "J").key(ui::key::Enter);  // the printed document replaced
        user.dialog(kEditor).key('o').key(ui::key::Esc);
        user.dialog("Eingabe Nachlass").type("nachsatz", percent).type("arttext1df", "Treuenachlass").press("OK");
        choose(wayOf(kind).copy);
    }
    // The firm constants' invoice counter (or that of `kind`) set to `counter`.
    void documentCounter(const std::string& counter, Corrected kind = Corrected::Invoice) {
        user.dialog("H0400").type(wayOf(kind).counter, counter).press("OK");
        user.dialog("H0401").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
    }
    // Table `table` of the catalogue opened alone with its indexes in work area 0, to
    // plant what data an older program version wrote would hold; the caller closes it.
    dbf::WorkArea& openedToPlant(const std::string& table) {
        const TableDef* def = findTable(table);
        if (!def) throw std::runtime_error("no table " + table);
        dbf::WorkArea& a = dbf::workspace().select(0);
        if (!a.open(os::native(netpath(table, folderOf(def->folder)) + ".dbf"), table, dbf::OpenMode::Exclusive))
            throw std::runtime_error("cannot open " + table);
        for (const std::string& file : openIndexFiles(*def, table))
            a.addIndex(os::native(netpath(file, folderOf(def->folder)) + ".ntx"));
        a.setOrder(0);
        return a;
    }
    // The records of each of `tables`, by the table's name.
    std::map<std::string, std::vector<road::Record>> recordsOf(const std::vector<std::string>& tables) {
        std::map<std::string, std::vector<road::Record>> all;
        for (const std::string& t : tables) all[t] = rows(t);
        return all;
    }
    // Whether DEBIT holds document `number`'s booking and its nine corrections, each
    // carried to the accountant ("J"): the last correction a 12-character number takes;
    // after the bookings `before` (number and mark), where the job's invoice came first.
    bool nineCorrectionsCarried(const std::string& number, std::vector<std::string> before = {}) {
        std::vector<std::string> bookings, carried = std::move(before);
        carried.push_back(number + " J");
        for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("ERL"));
        for (int n = 1; n <= 9; ++n) carried.push_back(number + "/K" + std::to_string(n) + " J");
        EXPECT_EQ(bookings, carried) << "nine corrections carried";
        return bookings == carried;
    }
    // Inside a drive: invoice `number` of a new customer's job (or the credit note of its
    // invoice 10000, by `kind`) booked and handed over, then printed again 1 % to 9 % lower,
    // each correction carried by a DATEV run but the ninth where `carryTheNinth` is false.
    void correctedNineTimes(const std::string& number, bool carryTheNinth, Corrected kind = Corrected::Invoice) {
        customer();
        article();
        job();
        documentCounter(number, kind);
        invoiceFromOffer();
        printInvoice("", kind == Corrected::Invoice ? number : "10000");
        if (kind == Corrected::CreditNote)
            creditNote(false, [&number](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), number) << "the counter";
            });
        datevRun(true);
        for (int percent = 1; percent <= 9; ++percent) {
            reprintWithDiscount(std::to_string(percent), "10000", number, kind);
            if (percent < 9 || carryTheNinth) datevRun(false);
        }
    }
    // The lines, under the id line, of invoice `number`'s refusal (or that of the document
    // of `kind`) printed 10 % lower after its nine corrections: the tenth would not fit whole.
    static std::vector<std::string> tenthCorrectionRefused(const std::string& number,
                                                           Corrected kind = Corrected::Invoice) {
        const std::string sign = wayOf(kind).sign;
        return {"Beleg " + number + " wird nicht gedruckt: nichts ist gedruckt oder geschrieben",
                "Er ist mit " + sign + "297,80 an die Buchhaltung übergeben, sein Unterschied zu " + sign +
                    "294,53 braucht eine weitere Berichtigung",
                "Seine Buchung " + number + "/K10 hat 16 Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens 15 ganz auf",
                "Bitte den Betrag mit einer " + std::string(wayOf(kind).settles) + " ausgleichen"};
    }
    // The refusal of document `number` printed again where its next correction would not
    // fit whole: it names the document and ends with the document that settles it (a
    // credit note, or an invoice where the reprint asks more of the customer).
    void expectRefusedBeforeItsPaper(const ui::headless::MessageExpectation* refused, const std::string& number,
                                     const std::string& settles = "Gutschrift") {
        ASSERT_NE(refused, nullptr);
        ASSERT_GE(refused->lines().size(), 2u);
        EXPECT_EQ(refused->lines().at(1), "Beleg " + number + " wird nicht gedruckt: nichts ist gedruckt oder geschrieben");
        EXPECT_EQ(refused->lines().back(), "Bitte den Betrag mit einer " + settles + " ausgleichen");
    }
    // A printout killed at each of its writes (killedAtEachWriteOfItsPrint): what comes
    // before it on the fresh installation, the printout, its PDF's name ("R10000": the
    // number after the letter) and the job's status and number fields of its kind.
    using Count = std::function<void(ui::Dialog&)>;  // a journey's check where the writes begin to count
    struct KilledPrint {
        std::function<void()> before;
        std::function<void(const Count&)> print;
        const char* pdf;
        const char* status;
        const char* number;
    };
    void killedAtEachWriteOfItsPrint(const KilledPrint& k);
    // The installation as it stands, kept aside: put back in place before each kill.
    class KeptInstallation {
    public:
        explicit KeptInstallation(fs::path root) : root_(std::move(root)) { copyInto(root_, saved_.path()); }
        void putBack() const { copyInto(saved_.path(), root_); }

    private:
        static void copyInto(const fs::path& from, const fs::path& to) {
            for (const auto& e : fs::directory_iterator(to)) fs::remove_all(e.path());
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
        }
        fs::path root_;
        testsupport::TempDir saved_;
    };
    // Each record of `table` by its number (RNR): its `field`; a number that stands twice
    // fails the test.
    std::map<std::string, std::string> oncePerNumber(const char* table, const char* field) {
        std::map<std::string, std::string> out;
        for (const auto& r : rows(table)) EXPECT_TRUE(out.emplace(r.at("RNR"), r.at(field)).second) << table << " " << r.at("RNR");
        return out;
    }
    // `print`, a printout through the menu that hands `count` to the dialog from which
    // the writes are counted, in a process of its own, killed at its `killAt`th write of
    // the engine from there (0: not killed); answers how many such writes it made when
    // it ended of itself. With `mayEnd`, a journey that makes fewer writes than `killAt`
    // may end of itself.
    int killedPrint(int killAt, const std::function<void(const Count&)>& print, bool mayEnd = false) {
        int fds[2];
        if (::pipe(fds) != 0) throw std::runtime_error("pipe");
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            static int made, at;
            made = 0;
            at = killAt;
            drive([&] {
                print([](ui::Dialog&) {
                    dbf::testing::beforeWrite = [] {
                        if (++made == at) ::kill(::getpid(), SIGKILL);
                    };
                });
            });
            dbf::testing::beforeWrite = nullptr;
            (void)!::write(fds[1], &made, sizeof made);
            ::_exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(fds[1]);
        int writes = 0;
        const bool told = ::read(fds[0], &writes, sizeof writes) == static_cast<ssize_t>(sizeof writes);
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (mayEnd) {
            EXPECT_FALSE(WIFEXITED(status) && WEXITSTATUS(status) != 0) << "the journey failed";
        } else {
            EXPECT_EQ(WIFSIGNALED(status), killAt > 0) << "killed at write " << killAt;
        }
        return told && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : 0;
    }
    // An immediate invoice of customer 1 (or `customerNo`), printed and booked: the last one's lines read in
    // (`again`), else 10 KABEL1 with 15 minutes each typed anew; the number as proposed
    // (checked unless blank), the writes counted from its header page, where its print
    // begins.
    void immediatePrint(const Count& count, bool again = false, const std::string& number = "",
                        const std::string& customerNo = "1") {
        user.dialog("H1500").type("antwort2", again ? "J" : "N").type("persnrsuch", customerNo).press("OK");
        if (again) {
            user.dialog(kEditor).key(ui::key::Esc);
        } else {
            user.dialog(kEditor).key('n').key(ui::key::Esc);
            user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
            user.dialog("H1005").type("mindf", "15").press("OK");
            user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        }
        user.dialog("H1505").check([count, number](ui::Dialog& d) {
            if (!number.empty()) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), number) << "the number proposed";
            }
            count(d);
        }).key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
    // The immediate invoice of customer 1 printed while another workstation takes the
    // table `table` at its mail offer, after its PDF: the hand-over asks, is given up, and
    // `told` gets its message.
    void immediateRefusedAfterItsPdf(const std::string& table, std::vector<std::string>& told) {
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H1500").type("antwort2", "N").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                os::native(folderOf(findTable(table)->folder) + table + ".DBF")));
            EXPECT_TRUE(other->held());
        }).type("mailversand", "N").press("OK");
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        const ui::headless::MessageExpectation& nichtUebergeben = user.message("H9010");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        told = nichtUebergeben.lines();
    }
    // The invoice of job 10000 printed (its job chosen, its header and printout
    // confirmed, the number as proposed), the writes counted from the job's choice, where
    // the print begins (`fromItsStart`), or from the mail offer, where its hand-over begins.
    void invoicePrint(const Count& count, bool fromItsStart) {
        const Count none = [](ui::Dialog&) {};
        user.dialog("H2300").check(fromItsStart ? count : none).type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check(fromItsStart ? none : count).type("mailversand", "N").press("OK");
        user.message("H9111");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    }
    int killedInvoicePrint(int killAt, bool fromItsStart) {
        return killedPrint(killAt, [&](const Count& count) { invoicePrint(count, fromItsStart); });
    }
    // The credit note of job 10000 (copied from its invoice before) printed, the number
    // as proposed, the writes counted from the job's choice.
    void creditNotePrint(const Count& count) {
        user.dialog("").check(count).type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    }
    // Invoice 10000 of job 10000 printed while another workstation takes `table` (FORD
    // or DEBIT) with a table lock once its PDF is written, at the mail offer: its
    // hand-over asks, and given up the invoice is not handed over, which the last
    // message says (`told`). Then printed again once the table is free, under 10000 as
    // the dialog proposes it.
    void invoiceMeetingALockedTable(const std::string& table, std::vector<std::string>& told) {
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            const TableDef* def = findTable(table);
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::locksTable(os::native(folderOf(def->folder) + table + ".DBF")));
            EXPECT_TRUE(other->held()) << table << " held by the other workstation";
        }).type("mailversand", "N").press("OK");
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        const ui::headless::MessageExpectation& nichtUebergeben = user.message("H9010");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
        told = nichtUebergeben.lines();
        other.reset();
        EXPECT_TRUE(rows("FORD").empty()) << "no receivable";
        EXPECT_TRUE(rows("DEBIT").empty()) << "no booking";
        const road::Record theJob = rows("VORDAT").at(0);
        EXPECT_NE(theJob.at("R"), "D") << "the job is not marked printed";
        EXPECT_EQ(theJob.at("RNR"), "10000") << "the number stays the job's invoice";
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10000") << "the job's invoice proposed";
        }).press("OK");
        invoicePrintedFromItsHeader(false);
    }
    // invoiceMeetingALockedTable from a fresh installation, then the books: invoice 10000
    // once in the receivables and the bookings, with the job's amount, the job marked.
    void invoiceWithALockedTable(const std::string& table, const std::string& why) {
        std::vector<std::string> told;
        drive([&] {
            customer();
            article();
            job();
            invoiceFromOffer();
            invoiceMeetingALockedTable(table, told);
        });
        ASSERT_GE(told.size(), 4u) << "the help id and three lines";
        EXPECT_EQ(told.at(1), "Beleg 10000 wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
        EXPECT_EQ(told.at(2), why);
        EXPECT_EQ(told.at(3), "Bitte den Beleg unter derselben Nummer 10000 erneut drucken, sobald sie frei ist");
        const auto receivables = rows("FORD");
        ASSERT_EQ(receivables.size(), 1u);
        EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
        EXPECT_EQ(receivables.at(0).at("RBETRAG"), "327.25");
        const auto bookings = rows("DEBIT");
        ASSERT_EQ(bookings.size(), 1u);
        EXPECT_EQ(bookings.at(0).at("RNR"), "10000");
        EXPECT_EQ(bookings.at(0).at("UMSATZ"), "327.25");
        EXPECT_EQ(rows("VORDAT").at(0).at("R"), "D");
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";
        expectIn(pdf("R10000"), {"Rechnung 10000", "327,25"});
    }
    // The credit note of job 10000 copied from its invoice and printed; `header` looks at
    // its header page.
    void creditNote(bool einvoice = false, const std::function<void(ui::Dialog&)>& header = {}) {
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").check([&header](ui::Dialog& d) {
            if (header) header(d);
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        afterThePrint(einvoice);
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    }
    // An immediate invoice of customer 1 (or `customerNo`) with one line (10 KABEL1, 15
    // minutes), its header page confirmed with VAT as `vat` and the reverse charge as
    // `reverse` say (blank: as proposed), printed and booked.
    void immediateInvoice(bool einvoice = false, const std::string& vat = "", const std::string& reverse = "",
                          const std::string& customerNo = "1") {
        user.dialog("H1500").type("persnrsuch", customerNo).press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");  // the value mask of this entry
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        auto& header = user.dialog("H1505");
        if (!vat.empty()) header.type("mitust", vat);
        if (!reverse.empty()) header.type("revchargedf", reverse);
        header.key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        afterThePrint(einvoice);
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
    // A printout of job 10000 from its menu item: the job chosen, the header page
    // confirmed as proposed, the preview closed (which writes the PDF), no mail, no other.
    // `headerShown` takes what the header page showed.
    void print(const std::vector<std::string>& item, bool another = true, std::string* headerShown = nullptr) {
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").check([headerShown](ui::Dialog& d) {
            if (headerShown) *headerShown = d.dump();
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        if (another) user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose(item);
    }
    // The invoice of a job, its number (checked unless blank), service date and due
    // date as proposed.
    // This month's DATEV run, driven up to its summary, where it tells `atSummary` (one
    // byte) and waits for a byte on `letGo` (another workstation meanwhile tries its
    // own run or a restore), then leaves it.
    void datevRunWaitingAtItsSummary(int atSummary, int letGo) {
        const xb::Date heute = xb::Date::today();
        drive([&] {
            user.dialog("H3160").type("lwziel", "C:\\DATEV\\")
                .type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
                .type("rechbis", xb::dtoc(heute)).type("berater", "29098").type("mandant", "55003").press("OK");
            user.dialog("H3161").key(ui::key::Enter);
            user.message("H3162");
            user.message("H9001");
            user.preview().close();
            user.message("H3164");
            user.dialog("H3163").check([&](ui::Dialog&) {
                (void)!::write(atSummary, "S", 1);
                char c;
                (void)!::read(letGo, &c, 1);
            }).key(ui::key::Esc);
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        });
    }
    void printInvoice(const std::string& serviceDate, const std::string& number = "10000",
                      const std::string& job = "10000", bool einvoice = false, std::string* headerShown = nullptr) {
        user.dialog("H2300").type("nummerdf", job).press("OK");
        user.dialog("H2302").check([serviceDate, number, headerShown](ui::Dialog& d) {
            if (headerShown) *headerShown = d.dump();
            if (!number.empty()) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), number) << "the invoice counter";
            }
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "leistungdf")->buffer), serviceDate) << "proposed";
        }).press("OK");
        invoicePrintedFromItsHeader(einvoice);
    }

    // The invoice of job 10000 copied from the offer with a wage surcharge over its line
    // (Z), a discount (O) and a payment already made (R).
    void markedInvoice() {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key('z').key('o').key('r').key(ui::key::Esc);
        // Z: the range picked in the line browse (first and last line: the article line).
        user.dialog("Zulage auf eine Position").type("aposver1", "0").type("aposver2", "0").type("zulohn", "10")
            .type("zumat", "0").type("zulagen1", "Lohnzuschlag Höhenarbeit").press("OK");
        user.dialog("Auswahl der Zeilennummer").key(ui::key::Enter);
        user.dialog("Auswahl der Zeilennummer").key(ui::key::Enter);
        user.dialog("Eingabe Nachlass").type("nachsatz", "5").type("arttext1df", "Treuenachlass").press("OK");
        user.dialog("Anzeige Teilzahlungen").type("tdatum1", xb::dtoc(xb::Date::today(), false)).type("tust1", "19").type("tbetrag1", "119.00")
            .type("ttext1", "Anzahlung").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // Customer 1, Huber Bau GmbH in Vienna, his country entered as `mark`, his VAT id
    // and the reverse-charge switch as `reverse` (blank: as proposed); the dialog's
    // message on a foreign post code seen.
    void viennaCustomer(const std::string& reverse, const std::string& mark = "AUT",
                        const std::string& vatId = "atu12345678") {
        customerAbroad(mark, "1010", "Wien", vatId, reverse);
    }
    // Customer 1, Huber Bau GmbH abroad: his country's mark, post code, town and VAT id
    // as given, the reverse-charge switch as `reverse` (blank: as proposed).
    void customerAbroad(const std::string& mark, const std::string& postcode, const std::string& town,
                        const std::string& vatId, const std::string& reverse = "") {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", "HUBER").type("ADR1", "Huber Bau GmbH").type("ADR3", "Ringstraße 1").type("ikzdf", mark)
            .type("plzdf", postcode).type("ortdf", town).type("USTID", vatId).type("ADR4", "office@huber-bau.at");
        if (!reverse.empty()) d.type("REVCHARGE", reverse);
        d.press("OK");
        user.message("H0501");  // "AUT ist keine deutsche PLZ": no postcode search abroad
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    // The invoice of job 10000 printed without VAT; `einvoice`: its e-invoice written;
    // `reverse`: the invoice's own reverse-charge choice typed over the proposal
    // `proposed`, which the dialog must show.
    void invoiceWithoutVat(bool einvoice, const std::string& reverse = "", const std::string& proposed = "") {
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("H2302");
        if (!proposed.empty())
            header.check([proposed](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "revchargedf")->buffer), proposed) << "proposed";
                // § 13b proposed leaves no VAT beside it.
                if (proposed == "J") {
                    EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N");
                }
            });
        if (!reverse.empty()) header.type("revchargedf", reverse);
        header.type("mitust", "N").press("OK");
        invoicePrintedFromItsHeader(einvoice);
    }
    // The installation's forms as the earlier version installed them, then brought up
    // to date by the installation tool, as an office that had it does.
    void earlierFormsUpgraded() {
        ASSERT_FALSE(testsupport::installEarlierForms(inst.root()).empty());
        const InstallResult r = upgradeInstallation(inst.root().string());
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_FALSE(r.forms.empty());
        inst.startHere();
    }

    void reverseChargeInVienna() {
        drive([&] {
            viennaCustomer("");
            article();
            job();
            invoiceFromOffer();
            facturxOn();
            invoiceWithoutVat(true, "", "J");
        });
        EXPECT_EQ(rows("PERSDAT").at(0).at("REVCHARGE"), "") << "left as proposed";
        const fs::path xml = einvoice("10000");
        ASSERT_FALSE(xml.empty());
        const std::string tax = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
        EXPECT_EQ(einvoiceValue(xml, tax + "ram:CategoryCode"), "AE");
        EXPECT_EQ(einvoiceValue(xml, tax + "ram:ExemptionReasonCode"), "VATEX-EU-AE");
        const std::string reason = einvoiceValue(xml, tax + "ram:ExemptionReason");
        EXPECT_EQ(reason, "Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)");
        const std::string invoice = pdf("R10000");
        expectIn(invoice, {reason, "USt-IdNr. des Kunden: ATU12345678", "USt-IdNr. der Firma: " + firm.vatId});
        EXPECT_EQ(invoice.find("innergemeinschaftliche"), std::string::npos);
        EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("R10000-pdf"), pdfFile("R10000").string(), kFacturXLevel);
    }
    // An immediate invoice without VAT to the business in Vienna, the reverse charge
    // typed as `reverse` (blank: as proposed): its `category` and `reason`.
    void immediateInVienna(const std::string& reverse, const std::string& category, const std::string& reason) {
        drive([&] {
            viennaCustomer("");
            article();
            einvoiceOn();
            immediateInvoice(true, "N", reverse);
        });
        const fs::path xml = einvoice("10000");
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"),
                  category);
        expectIn(pdf("R10000"), {reason, "USt-IdNr. des Kunden: ATU12345678"});
    }
    // Job 10000 with its article line measured in the job editor (two measurements),
    // its measurement list printed through the menu: the list's text as printed.
    std::string measurementList() {
        drive([&] {
            customer();
            article();
            user.dialog("H0700").press("OK");
            user.dialog("H0702").type("persnrsuch", "1").press("OK");
            user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
            // The line entered, then measured (Alt+M on it), the editor left.
            user.dialog(kEditor).key('n').key(ui::key::alt(ui::key::vk('M'))).key(ui::key::Esc);
            user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
            user.dialog("H0706").type("mindf", "15").press("OK");
            user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
            user.dialog("H10-09").type("nrdf", "01").key(ui::key::Enter);
            user.dialog("").type("MENGE", "2.5").type("MTEXT1", "Wand Nord").key(ui::key::PgDn);
            user.dialog("H10-09").type("nrdf", "02").key(ui::key::Enter);
            user.dialog("").type("MENGE", "3").type("MTEXT1", "Wand Süd").key(ui::key::PgDn);
            user.dialog("H10-09").key(ui::key::Esc);
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
            user.dialog("H2650").type("nummerdf", "10000").type("mitdatum", "J").key(ui::key::PgDn);
            user.message("H9001");
            user.preview().close();
            user.dialog("H9111").type("mailversand", "N").press("OK");
            user.dialog("H2652").type("antwort", "N").key(ui::key::Enter);
            user.dialog("H2652").type("antwort", "N").key(ui::key::Enter);
            choose({"~Ausdrucke", "~Fertige Aufmaßliste"});
        });
        return pdf("M10000");
    }
    void unknownCountryMark(const std::string& mark = "XYZ") {
        drive([&] {
            viennaCustomer("", mark, "");
            article();
            job();
            invoiceFromOffer();
            invoiceWithoutVat(false);
        });
        const std::string invoice = pdf("R10000");
        expectIn(invoice, {"Kein Grund der Steuerfreiheit: Länderkennzeichen \"" + mark + "\" des Kunden unbekannt"});
        EXPECT_EQ(invoice.find("Umsatzsteuerfrei"), std::string::npos);
    }

    void longNameAbroad() {
        const std::string name = "Stadt Musterstadt, Hochbauamt Abteilung Straßenbauwesen";
        drive([&] {
            user.dialog("H0500").type("persnrsuch", "1").press("OK");
            user.dialog("H0501").type("KURZNAME", "STADT").type("ADR1", name).type("ADR3", "Ringstraße 1")
                .type("ikzdf", "AUT").type("plzdf", "1010").type("ortdf", "Wien").press("OK");
            user.message("H0501");
            user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
            choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
            article();
            job();
            invoiceFromOffer();
            print({"~Ausdrucke", "~Angebot"});
            printInvoice("");
        });
        for (const char* document : {"A10000", "R10000"}) {
            SCOPED_TRACE(document);
            const std::string text = pdf(document);
            expectIn(text, {"Stadt Musterstadt, Hochbauamt Abteilung", "Straßenbauwesen", "Ringstraße 1", "1010 Wien",
                            "ÖSTERREICH"});
            const auto town = wordAt(document, "Wien"), country = wordAt(document, "ÖSTERREICH"),
                       last = wordAt(document, "Straßenbauwesen"), first = wordAt(document, "Stadt");
            ASSERT_TRUE(town && country && last && first);
            EXPECT_GT(last->second, first->second + 2) << "the name's last word on a line of its own";
            EXPECT_LT(last->first, 40.0) << "at the window's left edge";
            EXPECT_GT(country->second, town->second + 2) << "the country below the town";
            EXPECT_LT(country->second, 105.0) << "inside the window";
            for (std::size_t at = text.find("AUT"); at != std::string::npos; at = text.find("AUT", at + 1)) {
                const bool word = (at == 0 || !std::isalpha(static_cast<unsigned char>(text[at - 1]))) &&
                                  (at + 3 >= text.size() || !std::isalpha(static_cast<unsigned char>(text[at + 3])));
                EXPECT_FALSE(word) << "the mark printed as a line\n" << text;
            }
        }
    }

    // The firm's "XRechnung" switch turned on.
    void einvoiceOn() {
        user.dialog("H0430").type("rfiko9", "J").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Rechnung/ Gutschrift - Formular"});
    }
    // And the e-invoice inside the invoice PDF (Factur-X), offered once XRechnung is on.
    void facturxOn() {
        user.dialog("H0430").type("rfiko9", "J").type("rfikox", "j").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Rechnung/ Gutschrift - Formular"});
    }
    // The e-invoice a printed invoice left, by its number, handed to the published
    // check; empty (and a failure) when none.
    fs::path einvoice(const std::string& number) const {
        for (const auto& e : fs::recursive_directory_iterator(inst.root()))
            if (e.is_regular_file() && e.path().filename() == number + ".xml") {
                std::ifstream in(e.path(), std::ios::binary);
                EInvoiceChecks::batch().add(EInvoiceChecks::caseName(number),
                                            std::string(std::istreambuf_iterator<char>(in), {}));
                return e.path();
            }
        ADD_FAILURE() << "no e-invoice " << number << ".xml";
        return {};
    }
    // One value of an e-invoice by its path.
    static std::string einvoiceValue(const fs::path& xml, const std::string& xpath) {
        pugi::xml_document d;
        if (!d.load_file(xml.c_str())) return "(not XML)";
        return d.select_node(xpath.c_str()).node().text().get();
    }

    // A priced document of the journey: the firm, the customer, its number and date,
    // the line, and the totals of the editor with 19 % VAT.
    void expectDocument(const std::string& text, const std::string& number) {
        expectFirm(text);
        expectIn(text, {"Hans Meier", "Bahnhofstraße 5", "10115 Berlin", number, today(), "Mantelleitung NYM 3x1,5",
                        "10,00", "Nettobetrag", "275,00", "zzgl. 19,0 % MwSt.", "52,25", "327,25"});
        expectOneDateFormat(text);
        expectSoundPrint(text);
    }

    // A window's check: its title is `title`.
    static std::function<void(ui::Dialog&)> titled(std::string title) {
        return [title](ui::Dialog& d) { EXPECT_EQ(xb::alltrim(d.title()), title) << d.helpId(); };
    }
};

TEST_F(InvoiceRoad, FromANewCustomerToTheInvoice) {
    std::uint64_t syncs = 0;
    drive([&] {
        const std::uint64_t before = os::syncCount();
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        print({"~Ausdrucke", "~Angebot"});
        print({"~Ausdrucke", "Auftrags~bestätigung"});
        print({"~Ausdrucke", "L~ieferschein"}, false);
        printInvoice(today());  // the delivery note's date
        syncs = os::syncCount() - before;
    });
    EXPECT_EQ(editorTotal, "275.00") << "10 x (12.50 material + 15 minutes at 1.00)";
    // The disk is waited for per confirmed change (the masters saved, the job, its lines,
    // four printouts with their numbers and write-backs: about 250 syncs), never for the
    // work tables a printout fills, which would add 30 for each.
    std::printf("journey_customer_to_invoice_syncs %llu\n", static_cast<unsigned long long>(syncs));
    EXPECT_LE(syncs, 300u) << "syncs of the journey from a new customer to the printed invoice";

    const auto suppliers = rows("LIEFDAT");
    ASSERT_EQ(suppliers.size(), 2u);
    EXPECT_EQ(suppliers[0].at("LI"), "EI");
    EXPECT_EQ(suppliers[0].at("ADR1"), firm.name) << "the own articles' supplier is the firm";
    const auto articles = rows("ARTIKEL");
    ASSERT_EQ(articles.size(), 1u);
    EXPECT_EQ(articles[0].at("LIEFERER"), "EI");
    EXPECT_EQ(articles[0].at("WG"), "999");
    EXPECT_EQ(articles[0].at("RG"), "EI9999");

    expectDocument(pdf("A10000"), "A-10000");
    const std::string confirmation = pdf("AB10000");
    expectDocument(confirmation, "10000");
    EXPECT_EQ(confirmation.find("Zahlbar bis"), std::string::npos) << "no due date the invoice will not carry";
    const std::string delivery = pdf("LS-10000");
    expectFirm(delivery);
    expectIn(delivery, {"Hans Meier", "LS-10000", today(), "Mantelleitung NYM 3x1,5", "10,00"});
    expectOneDateFormat(delivery);
    expectSoundPrint(delivery);
    const std::string invoice = pdf("R10000");
    expectDocument(invoice, "10000");
    expectIn(invoice, {"Rechnung", "Leistungsdatum: " + today()});

    // The receivable and the job as the invoice left them.
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables[0].at("RNR"), "10000");
    EXPECT_EQ(receivables[0].at("TRNR"), "AR");
    EXPECT_EQ(receivables[0].at("RBETRAG"), "327.25");
    EXPECT_EQ(receivables[0].at("OPSUMME"), "327.25");
    EXPECT_EQ(receivables[0].at("VORGANG"), "10000");
    const auto jobs = rows("VORDAT");
    ASSERT_EQ(jobs.size(), 1u);
    const std::map<std::string, std::string> job = {{"RNR", "10000"}, {"R", "D"},   {"UMSATZ", "275.00"},
                                                    {"ABNR", "10000"}, {"AB", "D"}, {"LSNR", "LS-10000"},
                                                    {"LS", "D"},       {"ANR", "A-10000"}, {"A", "D"}};
    for (const auto& [field, value] : job) EXPECT_EQ(jobs[0].at(field), value) << field;
}

// The value mask's display that follows `caption` on its row.
std::string shownAfter(ui::Dialog& d, const std::string& caption) {
    const ui::Item* label = nullptr;
    for (const auto& i : d.items())
        if (xb::alltrim(i.caption) == caption) label = &i;
    if (!label) return "(no " + caption + ")";
    const ui::Item* next = nullptr;
    for (const auto& i : d.items())
        if (i.id.rfind("ANZEIGE_", 0) == 0 && i.row == label->row && i.col > label->col && (!next || i.col < next->col))
            next = &i;
    return next ? xb::alltrim(next->caption) : "(nothing after " + caption + ")";
}

// A wage article (55.00 an hour) in a job list, 3 hours of it: the value mask shows the
// hour's price and the line's amount, and the offer and the invoice print them.
TEST_F(InvoiceRoad, AWageArticlesLinePrintsTheWageTheMaskShowed) {
    std::string perHour, amount;
    drive([&] {
        customer();
        user.dialog("Artikelschlüssel eingeben").type("artschdf", "MONTEUR").press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("TKZ1", "L").type("ARTTEXT1", "Monteurstunde")
            .type("LPREIS", "55.00").press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});

        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "3").type("artschdf", "MONTEUR").key(ui::key::Enter);
        user.dialog("H0706").key(ui::key::Tab).check([&](ui::Dialog& d) {
            perHour = shownAfter(d, "Montage-VK");
            amount = shownAfter(d, "VK*Menge");
        }).press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoiceFromOffer();
        print({"~Ausdrucke", "~Angebot"});
        printInvoice("");
    });
    EXPECT_EQ(perHour, "55.00");
    EXPECT_EQ(amount, "165.00");
    const auto article = rows("ARTIKEL").at(0);
    EXPECT_EQ(article.at("TKZ1"), "L");
    EXPECT_EQ(article.at("ME"), "Std");
    const Folders& f = g<Folders>();
    for (const std::string& list : {f.vorpfad + "V10000", f.angpfad + "A10000", f.recpfad + "R10000"}) {
        const auto lines = rows(list);
        ASSERT_EQ(lines.size(), 1u) << list;
        EXPECT_EQ(lines[0].at("GA"), "L") << list;
        EXPECT_EQ(lines[0].at("LOHN"), "55.00") << list;
        EXPECT_EQ(lines[0].at("MENGE"), "3.00") << list;
    }
    for (const char* name : {"A10000", "R10000"}) {
        SCOPED_TRACE(name);
        const std::string text = pdf(name);
        expectIn(text, {"Monteurstunde", "3,00", "55,00", "165,00", "Nettobetrag", "zzgl. 19,0 % MwSt.", "31,35",
                        "196,35"});
        expectSoundPrint(text);
    }
    EXPECT_EQ(rows("FORD").at(0).at("RBETRAG"), "196.35");
}

// The offer's and the invoice's header pages tell of the customer's note.
TEST_F(InvoiceRoad, TheOfferAndTheInvoiceOfACustomerWithANoteShowItsMarker) {
    std::string offerShown, invoiceShown;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("ALT F2 KD-Memo").press("OK");
        user.dialog("H9105").press("OK");
        user.dialog("Notiz zum Kunden 1      MEIER").keys("MLE", "Wallbox anbieten").press("SPEICHERN");
        user.dialog("H9105").type("memodruck", "N").key(ui::key::Enter);
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        supplier();
        article();
        job();
        invoiceFromOffer();
        print({"~Ausdrucke", "~Angebot"}, true, &offerShown);
        print({"~Ausdrucke", "L~ieferschein"}, false);
        printInvoice(today(), "10000", "10000", false, &invoiceShown);  // the delivery note's date
    });
    ASSERT_TRUE(user.done());
    for (const std::string* shown : {&offerShown, &invoiceShown}) {
        EXPECT_NE(shown->find("\"Memo:\""), std::string::npos) << *shown;
        EXPECT_NE(shown->find("mzeigfeld @2,108 \"K-"), std::string::npos) << *shown;
    }
    const std::string offer = pdf("A10000");
    expectDocument(offer, "A-10000");
    expectIn(offer, {"Angebotsbindung bis " + xb::dtoc(xb::Date::today() + 28, true)});  // four weeks
    expectDocument(pdf("R10000"), "10000");
}

// The editor opened from the job master gives its windows their own help: B ("Titel
// einfügen") shows the title window's id, which F1 finds.
TEST_F(InvoiceRoad, TheJobMastersEditorGivesTheTitleWindowItsOwnHelp) {
    drive([&] {
        customer();
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key('b').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H10-07").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Erste Zeile des Titels"), std::string::npos) << d.dump();
        }).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
    });
}

// The window of the documents holds the postal address only: the customer's e-mail and
// web address stand beside it, in the information block, on the offer and the invoice.
TEST_F(InvoiceRoad, TheWindowHoldsThePostalAddressTheEMailStandsBesideIt) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR4", "hans@meier.de")
            .type("ADR5", "www.meier.de").type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin")
            .press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        print({"~Ausdrucke", "~Angebot"});
        printInvoice("");
    });
    for (const char* document : {"A10000", "R10000"}) {
        SCOPED_TRACE(document);
        const auto name = wordAt(document, "Hans"), street = wordAt(document, "Bahnhofstraße"),
                   mail = wordAt(document, "hans@meier.de"), web = wordAt(document, "www.meier.de");
        ASSERT_TRUE(name && street && mail && web) << pdfNames();
        EXPECT_LT(street->second - name->second, 5.0) << "the street follows the name in the window";
        for (const auto& beside : {*mail, *web}) {
            EXPECT_GE(beside.first, 120.0) << "right of the window (20 to 105 mm)";
            EXPECT_LT(beside.second, 86.0) << "above the document's title";
        }
        expectIn(pdf(document), {"E-Mail", "Internet"});
    }
}

// A customer abroad with a long name: the window breaks the name at a word and ends
// with the country's name, not the mark typed ("AUT").
TEST_F(InvoiceRoad, TheWindowBreaksALongNameAtAWordAndNamesTheCountry) { longNameAbroad(); }

// And so on the forms an earlier version installed, brought up to date.
TEST_F(InvoiceRoad, TheFormsOfAnEarlierVersionBreakALongNameAndNameTheCountry) {
    earlierFormsUpgraded();
    longNameAbroad();
}

// A bill of quantities of a job that keeps no number for it is proposed one.
TEST_F(InvoiceRoad, ABillOfQuantitiesIsPrintedWithANumber) {
    drive([&] {
        customer();
        article();
        job();
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Leistungsverzeichnis", "~Kopieren aus Auftragsdatei"});
        print({"~Ausdrucke", "~Leistungsverzeichnis (LV)"});
    });
    const std::string boq = pdf("LV10000");
    expectFirm(boq);
    expectIn(boq, {"LV-10000", "Hans Meier", "Mantelleitung NYM 3x1,5"});
    expectOneDateFormat(boq);
    expectSoundPrint(boq);
    EXPECT_EQ(rows("VORDAT").at(0).at("LNR"), "LV-10000");
}

TEST_F(InvoiceRoad, ACreditNoteNamesTheInvoiceItCorrects) {
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        creditNote(false, [](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "90000") << "the credit-note counter";
        });
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Leistungsdatum entspricht Rechnungsdatum"});
    const std::string credit = pdf("G90000");
    expectFirm(credit);
    expectIn(credit, {"Gutschrift", "90000", "Korrektur der Rechnung Nr. 10000 vom " + today(), "Hans Meier",
                      "Mantelleitung NYM 3x1,5", "275,00", "52,25", "327,25"});
    expectOneDateFormat(credit);
    expectSoundPrint(credit);
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 2u);
    EXPECT_EQ(receivables[1].at("RNR"), "90000");
    EXPECT_EQ(receivables[1].at("TRNR"), "GR");
    EXPECT_EQ(receivables[1].at("RBETRAG"), "-327.25");
    EXPECT_EQ(rows("VORDAT").at(0).at("GNR"), "90000");
}

// The editor's marker lines on an invoice: a wage surcharge over its line (Z), a
// discount (O) and a payment already made (R), each applied on the printed invoice.
TEST_F(InvoiceRoad, SurchargeDiscountAndAPaymentMadeReachThePrintedInvoice) {
    drive([&] {
        customer();
        article();
        job();
        markedInvoice();
        printInvoice("");
    });
    // 10 x (12.50 + 15.00) = 275.00, the surcharge 10 % of the wage 150.00, the discount
    // 5 % of 290.00; the payment's 100.00 net and 19.00 VAT come off.
    const std::string invoice = pdf("R10000");
    expectFirm(invoice);
    expectIn(invoice, {"Lohnzuschlag Höhenarbeit", "Zulage Lohn:10,0 % von", "15,00", "-5,00 % aus: 290,00 Nachlass",
                       "-14,50", "Treuenachlass", "Nettobetrag", "275,50", "52,35", "327,85",
                       "abzüglich Abschlagszahlungen", "119,00", "Zahlbetrag", "208,85", "Anzahlung", "100,00",
                       "verbleibende Umsatzsteuer", "175,50", "33,35"});
    expectIn(invoice, {today() + " Anzahlung"});
    EXPECT_EQ(testsupport::pointAmount(invoice), "") << "every amount with the decimal comma";
    expectOneDateFormat(invoice);
    const auto payments = rows("TEILZAHL");
    ASSERT_EQ(payments.size(), 1u) << "the payment typed into an empty row is stored";
    EXPECT_EQ(payments[0].at("BETRAG"), "119.00");
}

// With the firm's "XRechnung" switch on, the printed invoice leaves its e-invoice beside
// the PDF: the same lines, totals, seller and buyer as the printout.
TEST_F(InvoiceRoad, ThePrintedInvoiceWritesItsEInvoice) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        printInvoice("", "10000", "10000", true);
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"275,00", "52,25", "327,25"});
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(xml.parent_path().filename(), "PDF") << "ERECHNUN is the PDF folder at first";
    pugi::xml_document d;
    ASSERT_TRUE(d.load_file(xml.c_str()));
    auto value = [&](const std::string& xpath) { return std::string(d.select_node(xpath.c_str()).node().text().get()); };
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    EXPECT_EQ(value("//rsm:ExchangedDocument/ram:ID"), "10000");
    EXPECT_EQ(value("//rsm:ExchangedDocument/ram:TypeCode"), "380");
    EXPECT_EQ(value(sums + "ram:LineTotalAmount"), "275.00");
    EXPECT_EQ(value(sums + "ram:TaxBasisTotalAmount"), "275.00");
    EXPECT_EQ(value(sums + "ram:TaxTotalAmount"), "52.25");
    EXPECT_EQ(value(sums + "ram:GrandTotalAmount"), "327.25");
    EXPECT_EQ(value(sums + "ram:DuePayableAmount"), "327.25");
    EXPECT_EQ(value("//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:RateApplicablePercent"), "19.0");
    EXPECT_EQ(value("//ram:BilledQuantity"), "10.0");
    EXPECT_EQ(value("//ram:NetPriceProductTradePrice/ram:ChargeAmount"), "27.5");
    EXPECT_EQ(value("//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"), "275.00");
    EXPECT_EQ(value(sums + "ram:ChargeTotalAmount"), "0.00");
    EXPECT_EQ(value("//ram:SpecifiedTradeProduct/ram:Name"), "Mantelleitung NYM 3x1,5");
    EXPECT_EQ(value("//ram:SellerTradeParty/ram:Name"), firm.name);
    EXPECT_EQ(value("//ram:SellerTradeParty//ram:LineOne"), firm.street);
    EXPECT_EQ(value("//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID[@schemeID='VA']"), firm.vatId);
    EXPECT_EQ(value("//ram:PayeePartyCreditorFinancialAccount/ram:IBANID"), firm.iban);
    EXPECT_EQ(value("//ram:BuyerTradeParty/ram:Name"), "Hans Meier");
    EXPECT_EQ(value("//ram:BuyerTradeParty//ram:LineOne"), "Bahnhofstraße 5");
    EXPECT_EQ(value("//ram:BuyerTradeParty//ram:CityName"), "Berlin");
    EXPECT_EQ(value("//ram:BuyerTradeParty//ram:CountryID"), "DE");
    EXPECT_EQ(std::system(("xmllint --noout " + xml.string() + " 2>/dev/null").c_str()), 0) << "well formed";
}

// A firm that prints rounded prices in whole euros ("Ausdruck gerundet" E) invoices 10
// wall plug sets (a plug at 0,10, the set's own wage of 0,30 for its 0,3 minutes) beside 2
// lamps at 50,00, in the full layout with the labour costs stated: the set is 0 a unit and
// bills nothing, so no line of the paper states its 3,00 of wage. The paper, the turnover,
// the receivable and the e-invoice's lines all say 100,00 net, 119,00 gross, and the
// published checks pass the e-invoice.
TEST_F(InvoiceRoad, AGroupTheFirmsRoundingTakesToNothingStatesNothingItDoesNotBill) {
    drive([&] {
        customer(kMeierMail);
        ownArticle("DUEBEL", "Dübel 6 mm", "0.10");
        ownArticle("LEUCHTE", "Leuchte", "50.00");
        user.dialog("H0100").type("artschdf", "DUEBELSET").key(ui::key::Enter);
        user.dialog("H0101").type("arttext1df", "Dübelset").type("GRMIN", "0.3").type("medf", "Stck").press("OK");
        user.dialog("H0102").type("art1df", "DUEBEL").type("menge1df", "1").press("Ende");
        user.dialog("H0105").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Gruppenartikel", "~Korrektur/Erfassung Gruppenartikel"});
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "DUEBELSET").key(ui::key::Enter);
        user.dialog("").type("einles", "J").press("OK");
        user.dialog("H1008").type("antwort", "J").key(ui::key::Enter);
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "LEUCHTE").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        user.dialog("H0460").type("rund", "E").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});
        invoiceFromOffer();
        einvoiceOn();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("kurz", "N").type("lz", "J").type("alohn", "J").press("OK");
        invoicePrintedFromItsHeader(true);
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Dübelset", "Leuchte", "100,00", "119,00"});
    EXPECT_EQ(invoice.find("3,00"), std::string::npos) << "no line states the wage the set does not bill:\n" << invoice;
    const std::string flat = Road::flat(invoice);
    const std::string statement = "Im Rechnungsbetrag enthaltene Arbeitskosten (netto)";
    const std::size_t stated = flat.find(statement);
    if (stated != std::string::npos) {
        EXPECT_EQ(flat.substr(stated + statement.size() + 1, 4), "0,00") << flat;
    }
    EXPECT_EQ(rows("VORDAT").at(0).at("UMSATZ"), "100.00");
    EXPECT_EQ(rows("FORD").at(0).at("RBETRAG"), "119.00");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    pugi::xml_document d;
    ASSERT_TRUE(d.load_file(xml.c_str()));
    double lines = 0;
    for (const auto& n : d.select_nodes("//ram:SpecifiedTradeSettlementLineMonetarySummation/ram:LineTotalAmount"))
        lines += std::stod(n.node().text().get());
    EXPECT_NEAR(lines, 100.00, 0.005) << "the e-invoice's lines";
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:LineTotalAmount"), "100.00");
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:GrandTotalAmount"), "119.00");
}

// A business at home known by its tax number, typed into his VAT id field: the invoice
// with VAT leaves its e-invoice, which the published checks pass, without a buyer VAT
// id (the tax number is none); the master keeps what was typed.
TEST_F(InvoiceRoad, ABusinessKnownByItsTaxNumberGetsItsEInvoice) {
    drive([&] {
        customer(kMeierMail, "1", "MEIER", "12/345/67890");
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        printInvoice("", "10000", "10000", true);
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("USTID"), "12/345/67890");
    expectIn(pdf("R10000"), {"275,00", "52,25", "327,25"});
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:Name"), "Hans Meier");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "");
}

// Titles nest in the job editor: title 01 over both lines, and inside it the alternative
// title 02 over the fitter's line (Satzart A). The invoice to the business in Vienna
// lists both and bills the cable alone, on paper and in its e-invoice: goods, so an
// intra-community supply (K), not a reverse charge for work.
TEST_F(InvoiceRoad, AnAlternativeSubTitleIsShownNotBilled) {
    drive([&] {
        viennaCustomer("");
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Huber").press("OK");
        // The second title block from the line below the first title's head: a new title.
        user.dialog(kEditor).key('n').key('b').key(ui::key::Down).key('b').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "J").key(ui::key::Enter);
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "60").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H10-07").type("aposver1", "100").type("aposver2", "200").type("neupos1", "01")
            .type("titeltext1", "Installation").type("gadf", "N").press("OK");
        user.dialog("H10-07").type("aposver1", "200").type("aposver2", "200").type("neupos1", "02")
            .type("titeltext1", "Montage").type("gadf", "A").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "N");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Titel 02: Montage", "Summe Titel 01", "Nettobetrag", "125,00 EUR",
                       "Steuerfreie innergemeinschaftliche Lieferung"});
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:LineTotalAmount"), "125.00");
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:TaxBasisTotalAmount"), "125.00");
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "K");
    pugi::xml_document d;
    ASSERT_TRUE(d.load_file(xml.c_str()));
    EXPECT_EQ(d.select_nodes("//ram:IncludedSupplyChainTradeLineItem").size(), 1u) << "the cable alone";
}

// Cable 125,00 and a fitter's line in the job, a surcharge of 10 % wage and 10 %
// material over both, then title 01 over all three and the fitter's line made the
// alternative sub-title 02: the surcharge bills its percentages on the cable alone, the
// line the paper bills, never on the alternative.
TEST_F(InvoiceRoad, ASurchargeOverAnAlternativeSubTitleBillsTheBilledLinesAlone) {
    drive([&] {
        customer();
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        user.dialog(kEditor).key('n').key('z').key('b').key(ui::key::Down).key('b').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "J").key(ui::key::Enter);
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "60").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("Zulage auf eine Position").type("neupos1", "300").type("aposver1", "100").type("aposver2", "200")
            .type("zulohn", "10").type("zumat", "10").type("zulagen1", "Zuschlag").press("OK");
        user.dialog("H10-07").type("aposver1", "100").type("aposver2", "302").type("neupos1", "01")
            .type("titeltext1", "Installation").type("gadf", "N").press("OK");
        user.dialog("H10-07").type("aposver1", "200").type("aposver2", "200").type("neupos1", "02")
            .type("titeltext1", "Montage").type("gadf", "A").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoiceFromOffer();
        printInvoice("");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Titel 02: Montage", "Zulage Material:10,0 % von", "125,00", "12,50", "Nettobetrag", "137,50"});
    EXPECT_EQ(invoice.find("Zulage Lohn:"), std::string::npos) << "no wage billed\n" << invoice;
}

// Title 01 over both lines and its sub-title 02 over the second, nested by the title
// block; then the outer title's end line is deleted (L and *). The invoice bills both
// lines as its paper lists them, the title closed where the document ends, and its
// e-invoice bills the same: never a net of 0,00 beside priced lines.
TEST_F(InvoiceRoad, ATitleWhoseEndLineWasDeletedBillsItsLines) {
    drive([&] {
        viennaCustomer("");
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Huber").press("OK");
        // After the second block the cursor stands on its head (190): the lines 200,
        // the sub-title's end (202) and the outer title's end (204) follow.
        user.dialog(kEditor).key('n').key('b').key(ui::key::Down).key('b').key(ui::key::Down).key(ui::key::Down)
            .key(ui::key::Down).key('l').key('*').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "J").key(ui::key::Enter);
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H10-07").type("aposver1", "100").type("aposver2", "200").type("neupos1", "01")
            .type("titeltext1", "Installation").type("gadf", "N").press("OK");
        user.dialog("H10-07").type("aposver1", "200").type("aposver2", "200").type("neupos1", "02")
            .type("titeltext1", "Verteilung").type("gadf", "N").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "N");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Titel 01: Installation", "Titel 02: Verteilung", "Nettobetrag", "150,00 EUR"});
    EXPECT_EQ(invoice.find("Nettobetrag 0,00"), std::string::npos);
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/";
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:LineTotalAmount"), "150.00");
    EXPECT_EQ(einvoiceValue(xml, sums + "ram:TaxBasisTotalAmount"), "150.00");
}

// A customer in Büsingen, at home by his address and outside the German VAT territory:
// the invoice of work there (work abroad) has a header page that proposes it without VAT,
// the invoice says why, and its e-invoice (O, the same reason) passes the published checks.
TEST_F(InvoiceRoad, ACustomerInBuesingenIsChargedNoGermanVat) {
    const std::string reason = "Nicht im Inland steuerbar: Büsingen am Hochrhein ist Ausland (§ 1 Abs. 2 UStG)";
    drive([&] {
        buesingenCustomer();
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "no German VAT proposed";
        }).press("OK");
        invoicePrintedFromItsHeader(true);
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {reason, "275,00"});
    EXPECT_EQ(invoice.find("19,0 % MwSt"), std::string::npos) << invoice;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    const std::string tax = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
    EXPECT_EQ(einvoiceValue(xml, tax + "ram:CategoryCode"), "O");
    EXPECT_EQ(einvoiceValue(xml, tax + "ram:ExemptionReason"), reason);
}

// A job's own VAT rate is its documents': after its invoice at 7 % a cash sale charges the
// firm's 19 % again.
TEST_F(InvoiceRoad, AJobsOwnVatRateStaysWithItsInvoice) {
    drive([&] {
        customer();
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").type("ustzdf", "7").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        invoicePrintedFromItsHeader(false);
        user.dialog("H1600").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').press("OK");
        user.dialog("H1005").type("menge1df", "2").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1601").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
    });
    expectIn(pdf("R10000"), {"7,0 % MwSt"});
    expectIn(pdf("BV1"), {"25,00", "zzgl. 19,0 % MwSt.", "4,75", "29,75 EUR"});
    EXPECT_EQ(rows("BVUMSATZ").at(0).at("UMSATZ"), "29.75");
}

// A document for a customer outside the EU's VAT territory, by his country (Switzerland)
// or by the territory his post code lies in (a business on the Canary Islands, whose VAT
// id makes him no EU business), or for a private customer (no VAT id) in another EU
// country: the invoice's header page proposes no German VAT and no reverse charge. Work
// there is not taxed at home (its place is where the land lies): the invoice says so and
// its e-invoice (O) names no VAT id; goods alone outside the EU are an export (G), goods
// alone to the private customer in the EU keep German VAT (S). The published checks pass
// the file.
class AbroadRoad : public InvoiceRoad {
protected:
    // The invoice of job 10000 (`minutes` of wage per item, "0" for goods alone) to the
    // customer; its note `note` and its e-invoice's category `category` ("S": the German
    // VAT proposed and printed, no note).
    void invoiceAbroad(const std::string& mark, const std::string& postcode, const std::string& town,
                       const std::string& vatId, const std::string& minutes, const std::string& note,
                       const std::string& category, const std::string& headerNote = "") {
        const bool taxed = category == "S";
        drive([&] {
            customerAbroad(mark, postcode, town, vatId);
            article();
            job("10000", minutes);
            invoiceFromOffer();
            einvoiceOn();
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            user.dialog("H2302").check([taxed, headerNote](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), taxed ? "J" : "N")
                    << "German VAT proposed where it is due";
                const ui::Item* note = ui::headless::findItem(d, "ustidhinweis");
                EXPECT_EQ(note ? note->caption : std::string(), headerNote) << "what the header page says of the VAT id";
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "revchargedf")->buffer), "N") << "no reverse charge";
            }).press("OK");
            invoicePrintedFromItsHeader(true);
        });
        const std::string invoice = pdf("R10000");
        if (taxed) expectIn(invoice, {"zzgl. 19,0 % MwSt."});
        else expectIn(invoice, {note});
        EXPECT_EQ(invoice.find("19,0 % MwSt") == std::string::npos, !taxed) << invoice;
        const fs::path xml = einvoice("10000");
        ASSERT_FALSE(xml.empty());
        const std::string tax = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
        EXPECT_EQ(einvoiceValue(xml, tax + "ram:CategoryCode"), category);
        EXPECT_EQ(einvoiceValue(xml, tax + "ram:ExemptionReason"), note);
        if (category == "O") {
            EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "")
                << "no VAT id of the customer";
        }
    }
};

TEST_F(AbroadRoad, WorkInSwitzerlandIsNotTaxedAtHome) {
    invoiceAbroad("CH", "4051", "Basel", "", "15", "Nicht im Inland steuerbare Leistung, Leistungsort im Ausland", "O");
}

TEST_F(AbroadRoad, GoodsToSwitzerlandAreAnExport) {
    invoiceAbroad("CH", "4051", "Basel", "", "0", "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG)", "G");
}

TEST_F(AbroadRoad, WorkForABusinessOnTheCanaryIslandsIsNoEuReverseCharge) {
    invoiceAbroad("E", "35001", "Las Palmas", "ESB12345678", "15",
                  "Nicht im Inland steuerbare Leistung, Leistungsort Kanarische Inseln", "O");
}

TEST_F(AbroadRoad, WorkForAPrivateCustomerInAustriaIsNotTaxedAtHome) {
    invoiceAbroad("A", "1010", "Wien", "", "15", "Nicht im Inland steuerbare Leistung, Leistungsort im Ausland", "O");
}

TEST_F(AbroadRoad, WorkForAPrivateCustomerInFranceIsNotTaxedAtHome) {
    invoiceAbroad("F", "75001", "Paris", "", "15", "Nicht im Inland steuerbare Leistung, Leistungsort im Ausland", "O");
}

TEST_F(AbroadRoad, GoodsToAPrivateCustomerInAustriaKeepGermanVat) {
    invoiceAbroad("A", "1010", "Wien", "", "0", "", "S");
}

// A German VAT id makes no business of another member state: goods to Vienna under it
// keep German VAT, and the header page says why.
TEST_F(AbroadRoad, GoodsToAustriaUnderAGermanVatIdKeepGermanVat) {
    invoiceAbroad("A", "1010", "Wien", "DE811222333", "0", "", "S",
                  "USt-IdNr. des Kunden „DE811222333“ ist eine deutsche: deutsche USt, kein Reverse Charge");
}

// A French business under an Austrian VAT id: goods to him are an intra-community supply.
TEST_F(AbroadRoad, GoodsToAFrenchBusinessUnderAnAustrianVatIdAreAnIntraCommunitySupply) {
    invoiceAbroad("F", "75001", "Paris", "ATU12345678", "0", "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)",
                  "K");
}

// Goods to a business in Northern Ireland follow the EU's rules: under his id of "XI" an
// intra-community supply; under an Austrian id, as under a German one in Austria, German
// VAT, and the header page says why.
TEST_F(AbroadRoad, GoodsToBelfastUnderAnIdOfXiAreAnIntraCommunitySupply) {
    invoiceAbroad("GB", "BT1 1AA", "Belfast", "XI123456789", "0",
                  "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)", "K");
}

TEST_F(AbroadRoad, GoodsToBelfastUnderAnAustrianVatIdKeepGermanVat) {
    invoiceAbroad("XI", "BT1 1AA", "Belfast", "ATU12345678", "0", "", "S",
                  "USt-IdNr. des Kunden „ATU12345678“ ist keine nordirische (XI): deutsche USt, kein Reverse Charge");
}

// Countries a trades firm seldom invoices are in the table too: work in Russia, Japan or
// South Africa is work abroad, goods there an export.
TEST_F(AbroadRoad, WorkInRussiaIsNotTaxedAtHome) {
    invoiceAbroad("RUS", "101000", "Moskau", "", "15", "Nicht im Inland steuerbare Leistung, Leistungsort im Ausland", "O");
}

TEST_F(AbroadRoad, GoodsToJapanAreAnExport) {
    invoiceAbroad("J", "100-0001", "Tokio", "", "0", "Steuerfreie Ausfuhrlieferung (§ 4 Nr. 1a UStG)", "G");
}

// The offer and the order confirmation of the work to the customer in Büsingen, to a
// private customer in Austria, and to a builder at home who owes the VAT (§ 13b, his
// switch "J"), propose no German VAT either, as his invoice will.
class OfferAbroadRoad : public InvoiceRoad {
protected:
    void offerAndConfirmationWithoutGermanVat(const std::function<void()>& customer);
};
TEST_F(OfferAbroadRoad, TheOfferAndTheOrderConfirmationInBuesingenShowNoGermanVat) {
    offerAndConfirmationWithoutGermanVat([this] { buesingenCustomer(); });
}
TEST_F(OfferAbroadRoad, TheOfferAndTheOrderConfirmationOfWorkForAPrivateCustomerInAustriaShowNoGermanVat) {
    offerAndConfirmationWithoutGermanVat([this] { customerAbroad("A", "1010", "Wien", ""); });
}
TEST_F(OfferAbroadRoad, TheOfferAndTheOrderConfirmationOfABuilderUnderTheReverseChargeShowNoVat) {
    offerAndConfirmationWithoutGermanVat([this] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("REVCHARGE", "J")
            .type("USTID", "DE987654321").type("ADR4", "rechnung@berg-bau.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
}
// The offer of goods to Vienna under a German VAT id proposes German VAT, and its header
// page says why.
TEST_F(OfferAbroadRoad, TheOfferOfGoodsToAustriaUnderAGermanVatIdSaysWhyItChargesGermanVat) {
    drive([&] {
        customerAbroad("A", "1010", "Wien", "DE811222333");
        article();
        job("10000", "0");
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "J") << "German VAT proposed";
            const ui::Item* note = ui::headless::findItem(d, "ustidhinweis");
            ASSERT_NE(note, nullptr) << d.dump();
            EXPECT_EQ(note->caption,
                      "USt-IdNr. des Kunden „DE811222333“ ist eine deutsche: deutsche USt, kein Reverse Charge");
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
    });
    expectIn(pdf("A10000"), {"19,0 %"});
}
void OfferAbroadRoad::offerAndConfirmationWithoutGermanVat(const std::function<void()>& customer) {
    auto noVatProposed = [](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "no German VAT proposed";
    };
    drive([&] {
        customer();
        article();
        job();
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").check(noVatProposed).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Angebot"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").press("OK");  // no field of its own: the VAT as proposed
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "Auftrags~bestätigung"});
    });
    for (const char* document : {"A10000", "AB10000"}) {
        SCOPED_TRACE(document);
        const std::string text = pdf(document);
        expectIn(text, {"275,00"});
        EXPECT_EQ(text.find("19,0 %"), std::string::npos) << text;
        EXPECT_EQ(text.find("52,25"), std::string::npos) << text;
    }
}

// The immediate invoice and the partial invoice of work for a private customer in
// Austria propose no German VAT on their header pages, and each says why on paper.
TEST_F(InvoiceRoad, TheImmediateAndThePartialInvoiceOfWorkForAPrivateCustomerInAustriaChargeNoGermanVat) {
    auto noVatProposed = [](ui::Dialog& d) {
        EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "no German VAT proposed";
    };
    drive([&] {
        customerAbroad("A", "1010", "Wien", "");
        article();
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").check(noVatProposed).key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        job();
        partialInvoice(false, [&](ui::headless::DialogExpectation& page) { page.check(noVatProposed); });
    });
    for (const char* document : {"R10000", "R10001"}) {
        SCOPED_TRACE(document);
        const std::string text = pdf(document);
        expectIn(text, {"Nicht im Inland steuerbare Leistung, Leistungsort im Ausland"});
        EXPECT_EQ(text.find("19,0 % MwSt"), std::string::npos) << text;
    }
}

// An invoice to Büsingen that charged German VAT (typed over the proposal, as one printed
// before the territory's rule did) is credited with it: the credit note follows the VAT
// of the invoice it credits, not the territory's proposal.
TEST_F(InvoiceRoad, TheCreditNoteInBuesingenFollowsTheVatOfItsInvoice) {
    drive([&] {
        buesingenCustomer();
        article();
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("mitust", "J").type("ustzdf", "19").press("OK");
        invoicePrintedFromItsHeader(false);
        creditNote(false, [](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "J") << "as its invoice";
        });
    });
    expectIn(pdf("R10000"), {"275,00", "52,25", "327,25"});
    const std::string credit = pdf("G90000");
    expectIn(credit, {"Korrektur der Rechnung Nr. 10000", "275,00", "52,25", "327,25"});
    EXPECT_EQ(credit.find("ist Ausland"), std::string::npos) << credit;
}

// An invoice printed without German VAT as its header page proposed it (work in
// Switzerland, not taxed at home) is credited without it: the credit note follows the
// VAT of the invoice it credits, and credits no VAT the customer never paid.
TEST_F(InvoiceRoad, TheCreditNoteOfAnInvoiceWithoutVatCreditsNoVat) {
    drive([&] {
        customerAbroad("CH", "4051", "Basel", "");
        article();
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "no German VAT proposed";
        }).press("OK");
        invoicePrintedFromItsHeader(false);
        creditNote(false, [](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "as its invoice";
        });
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"275,00", "Nicht im Inland steuerbare Leistung"});
    EXPECT_EQ(invoice.find("52,25"), std::string::npos) << invoice;
    const std::string credit = pdf("G90000");
    expectIn(credit, {"Korrektur der Rechnung Nr. 10000", "275,00"});
    EXPECT_EQ(credit.find("52,25"), std::string::npos) << "no VAT credited that was never charged\n" << credit;
    EXPECT_EQ(credit.find("327,25"), std::string::npos) << credit;
}

// A builder at home under § 13b known by his tax number alone, typed into his VAT id
// field: his e-invoice names it as his registration (BT-47), never as his VAT id, and
// passes the published checks; the paper names no VAT id of his.
TEST_F(InvoiceRoad, ABuilderKnownByHisTaxNumberGetsHisReverseChargeEInvoice) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("REVCHARGE", "J")
            .type("USTID", "12/345/67890").type("ADR4", "rechnung@berg-bau.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "J");
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "275,00"});
    EXPECT_EQ(invoice.find("USt-IdNr. des Kunden"), std::string::npos) << invoice;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "AE");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedLegalOrganization/ram:ID"), "12/345/67890");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "");
}

// A firm known by its tax number alone, typed into its "Ust.ID" with Germany's code
// before it: the invoice under § 13b to a builder at home names it as the firm's tax
// number in its footer and its note, never as a VAT id, and its e-invoice names it as the
// firm's tax registration (BT-32), which the published checks take for the reverse charge.
TEST_F(InvoiceRoad, AFirmKnownByItsTaxNumberMakesItsReverseChargeEInvoice) {
    firm.vatId = "DE12/345/67890", firm.taxNumber.clear();
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("REVCHARGE", "J")
            .type("USTID", "DE987654321").type("ADR4", "rechnung@berg-bau.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "J");
    });
    EXPECT_EQ(rows("EFIRMA").at(0).at("USTID"), "DE12/345/67890") << "as typed";
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "275,00",
                       "USt-IdNr. des Kunden: DE987654321", "Steuernummer der Firma: 12/345/67890",
                       "Steuernummer: 12/345/67890"});
    EXPECT_EQ(invoice.find("USt-IdNr. der Firma"), std::string::npos) << invoice;
    EXPECT_EQ(invoice.find("USt-IdNr.: "), std::string::npos) << invoice;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "AE");
    const std::string seller = "//ram:SellerTradeParty/ram:SpecifiedTaxRegistration/ram:ID";
    EXPECT_EQ(einvoiceValue(xml, seller + "[@schemeID='FC']"), "12/345/67890");
    EXPECT_EQ(einvoiceValue(xml, seller + "[@schemeID='VA']"), "");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "DE987654321");
}

// A VAT id beginning with Germany's code is "DE" and nine digits: one digit short it is
// refused with a message, never stored; a tax number typed with "DE" before it is taken
// as typed, and the invoice's e-invoice names the customer by no VAT id.
TEST_F(InvoiceRoad, AGermanVatIdIsNineDigitsATaxNumberWithDeIsTaken) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", "MEIER").type("ADR1", "Hans Meier").type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115")
            .type("ortdf", "Berlin").type("ADR4", kMeierMail).type("USTID", "DE12345678").key(ui::key::Enter);
        refused = &user.message("");
        d.type("USTID", "DE12/345/67890").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        printInvoice("", "10000", "10000", true);
    });
    ASSERT_NE(refused, nullptr);
    const std::string lines = ::testing::PrintToString(refused->lines());
    EXPECT_NE(lines.find("„DE12345678“ ist keine: eine deutsche besteht aus DE und 9 Ziffern"), std::string::npos)
        << lines;
    EXPECT_EQ(rows("PERSDAT").at(0).at("USTID"), "DE12/345/67890");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "");
}

// A VAT id longer than the customer's field ("CHE-123.456.789 MWST", 20 characters
// against 14) is refused with a message naming both lengths, never cut to the field;
// typed without its points, dashes and suffix it is stored as typed.
TEST_F(InvoiceRoad, AVatIdLongerThanItsFieldIsRefusedNotCut) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", "KELLER").type("ADR1", "Keller AG").type("ADR3", "Bahnhofstrasse 1").type("ikzdf", "CH")
            .type("plzdf", "8001").type("ortdf", "Zürich").type("USTID", "CHE-123.456.789 MWST").key(ui::key::Enter);
        user.message("H0501");  // no postcode search abroad
        refused = &user.message("");
        d.type("USTID", "CHE123456789").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    });
    ASSERT_NE(refused, nullptr);
    const std::string lines = ::testing::PrintToString(refused->lines());
    EXPECT_NE(lines.find("„CHE-123.456.789 MWST“ hat 20 Zeichen"), std::string::npos) << lines;
    EXPECT_NE(lines.find("fasst 14"), std::string::npos) << lines;
    EXPECT_EQ(rows("PERSDAT").at(0).at("USTID"), "CHE123456789");
}

// With "E-Rechnung im PDF" on as well, the invoice PDF is a Factur-X PDF/A-3b that
// carries the same XML file: qpdf finds it sound and the checker every PDF/A-3 item.
TEST_F(InvoiceRoad, ThePrintedInvoiceCarriesItsEInvoiceInItsPdf) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        invoiceFromOffer();
        facturxOn();
        printInvoice("", "10000", "10000", true);
    });
    EXPECT_EQ(rows("FIKONST5").at(0).at("RFIKOX"), "J");
    const fs::path file = pdfFile("R10000");
    ASSERT_FALSE(file.empty());
    const testsupport::FacturXReport r = testsupport::checkFacturX(file.string(), kFacturXLevel);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("R10000-pdf"), file.string(), kFacturXLevel);
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    std::ifstream in(xml, std::ios::binary);
    EXPECT_EQ(r.attachment, std::string(std::istreambuf_iterator<char>(in), {})) << "the same e-invoice as the XML file";
    const std::string invoice = pdf("R10000");
    expectFirm(invoice);
    expectIn(invoice, {"Hans Meier", "275,00", "52,25", "327,25", "Seite 1 von 1"});
}

// A stand-in for the desktop's mail hand-over (xdg-email, found on the search path as
// the program finds it): it reads each attached file the moment it is handed over, as
// a mail program may, copying it with its place in the list ("1-R10000.PDF"), and
// notes its arguments one a line.
class StandInMail {
public:
    StandInMail() : before_(std::getenv("PATH") ? std::getenv("PATH") : "") {
        const fs::path script = bin_.path() / "xdg-email";
        std::ofstream(script) << "#!/bin/sh\n"
                                 "dir='" << seen_.path().string() << "'\n"
                                 "n=0\n"
                                 "while [ $# -gt 0 ]; do\n"
                                 "  printf '%s\\n' \"$1\" >>\"$dir/args\"\n"
                                 "  if [ \"$1\" = --attach ]; then\n"
                                 "    shift; n=$((n+1))\n"
                                 "    printf '%s\\n' \"$1\" >>\"$dir/args\"\n"
                                 "    cp \"$1\" \"$dir/$n-$(basename \"$1\")\" || exit 1\n"
                                 "  fi\n"
                                 "  shift\n"
                                 "done\n";
        fs::permissions(script, fs::perms::owner_all);
        ::setenv("PATH", (bin_.path().string() + ":" + before_).c_str(), 1);
    }
    ~StandInMail() { ::setenv("PATH", before_.c_str(), 1); }
    // The arguments it was given, in order.
    std::vector<std::string> args() const {
        std::ifstream in(seen_.path() / "args");
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    }
    // Its copy of the `n`th attachment of the name `name`.
    fs::path copy(int n, const std::string& name) const { return seen_.path() / (std::to_string(n) + "-" + name); }

private:
    testsupport::TempDir bin_, seen_;
    std::string before_;
};

// "Versand per Mail" of an invoice whose e-invoice is written: the mail is offered once
// the e-invoice is there, so the PDF the mail program reads at hand-over carries it
// (Factur-X), and with the XML alone the XML goes beside the PDF.
class MailedInvoiceRoad : public InvoiceRoad {
protected:
    StandInMail mail;

    std::vector<std::string> einvoiceMessage;  // where the e-invoice went, as the message said

    // The invoice of job 10000 mailed; `copy`: with "Rechnungskopie J", whose copy
    // follows the invoice's preview.
    void mailedInvoice(bool facturx, bool copy = false) {
        drive([&] {
            customer(kMeierMail);
            article();
            job();
            invoiceFromOffer();
            if (facturx) facturxOn();
            else einvoiceOn();
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            auto& header = user.dialog("H2302");
            if (copy) header.type("rkopie", "J");
            header.press("OK");
            user.dialog("H1057").key(ui::key::Enter);
            user.message("H9001");
            user.preview().close();
            if (copy) {
                user.message("H9001");
                user.preview().close();
            }
            user.message("");  // the turnover booked
            auto& went = user.message("");
            user.dialog("H9111").check([&](ui::Dialog&) { einvoiceMessage = went.lines(); })
                .type("mailversand", "J").press("OK");
            user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
            choose({"~Ausdrucke", "~Rechnung"});
        });
    }
    static std::string bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(MailedInvoiceRoad, TheMailedPdfCarriesItsEInvoice) {
    mailedInvoice(true);
    const std::vector<std::string> args = mail.args();
    ASSERT_EQ(args.size(), 3u) << ::testing::PrintToString(args);
    EXPECT_EQ(args[0], "--attach");
    EXPECT_EQ(fs::path(args[1]).filename(), "R10000.PDF");
    EXPECT_EQ(args[2].rfind("mailto:" + kMeierMail + "?subject=", 0), 0u) << args[2];
    const fs::path handed = mail.copy(1, "R10000.PDF");
    const testsupport::FacturXReport r = testsupport::checkFacturX(handed.string(), kFacturXLevel);
    for (const std::string& p : r.problems) ADD_FAILURE() << "the PDF as the mail program read it: " << p;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(r.attachment, bytes(xml)) << "the e-invoice inside the mailed PDF";
    EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("mailed-pdf"), handed.string(), kFacturXLevel);
}

// "Rechnungskopie J": the customer's PDF R10000.PDF carries the e-invoice and is the
// one file the one mail offer hands over; the message names it; the copy is the
// office's, printed beside it.
TEST_F(MailedInvoiceRoad, TheInvoiceCopyLeavesTheEInvoiceWithTheMailedPdf) {
    mailedInvoice(true, true);
    const std::vector<std::string> args = mail.args();
    ASSERT_EQ(args.size(), 3u) << "one mail, one file: " << ::testing::PrintToString(args);
    EXPECT_EQ(fs::path(args[1]).filename(), "R10000.PDF");
    const fs::path handed = mail.copy(1, "R10000.PDF");
    const testsupport::FacturXReport r = testsupport::checkFacturX(handed.string(), kFacturXLevel);
    for (const std::string& p : r.problems) ADD_FAILURE() << "the mailed PDF: " << p;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(r.attachment, bytes(xml)) << "the e-invoice inside the mailed PDF";
    std::string said;
    for (const std::string& line : einvoiceMessage) said += line + "\n";
    EXPECT_NE(said.find("R10000.PDF"), std::string::npos) << said;
    EXPECT_EQ(said.find("RK10000"), std::string::npos) << said;
    EXPECT_FALSE(pdfFile("RK10000").empty()) << "the copy printed";
    expectIn(pdf("RK10000"), {"Rechnungskopie", "327,25"});
    EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("mailed-pdf"), handed.string(), kFacturXLevel);
}

// The immediate invoice with its copy: the same.
TEST_F(MailedInvoiceRoad, TheImmediateInvoiceCopyLeavesTheEInvoiceWithTheMailedPdf) {
    drive([&] {
        customer(kMeierMail);
        article();
        facturxOn();
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").type("rkopie", "J").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        user.message("H9001");
        user.preview().close();
        user.message("");  // the turnover booked
        user.message("");  // where the e-invoice went
        user.dialog("H9111").type("mailversand", "J").press("OK");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    });
    const std::vector<std::string> args = mail.args();
    ASSERT_EQ(args.size(), 3u) << "one mail, one file: " << ::testing::PrintToString(args);
    EXPECT_EQ(fs::path(args[1]).filename(), "R10000.PDF");
    const testsupport::FacturXReport r = testsupport::checkFacturX(mail.copy(1, "R10000.PDF").string(), kFacturXLevel);
    for (const std::string& p : r.problems) ADD_FAILURE() << "the mailed PDF: " << p;
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(r.attachment, bytes(xml));
    EXPECT_FALSE(pdfFile("RK10000").empty()) << "the copy printed";
}

TEST_F(MailedInvoiceRoad, TheXmlGoesBesideThePdfWhereThePdfDoesNotCarryIt) {
    mailedInvoice(false);
    const std::vector<std::string> args = mail.args();
    ASSERT_EQ(args.size(), 5u) << ::testing::PrintToString(args);
    EXPECT_EQ(args[0], "--attach");
    EXPECT_EQ(fs::path(args[1]).filename(), "R10000.PDF");
    EXPECT_EQ(args[2], "--attach");
    EXPECT_EQ(fs::path(args[3]).filename(), "10000.xml");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(bytes(mail.copy(2, "10000.xml")), bytes(xml)) << "the e-invoice as the mail program read it";
    EXPECT_FALSE(bytes(mail.copy(1, "R10000.PDF")).empty());
    EInvoiceChecks::batch().add(EInvoiceChecks::caseName("mailed-xml"), bytes(mail.copy(2, "10000.xml")));
}

// The e-invoice of the invoice with surcharge, discount and payment: lines, charges and
// allowances make the printed net, the payment is prepaid, the rest is due.
TEST_F(InvoiceRoad, TheEInvoiceCarriesSurchargeDiscountAndPayment) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        markedInvoice();
        einvoiceOn();
        printInvoice("", "10000", "10000", true);
    });
    expectIn(pdf("R10000"), {"275,50", "52,35", "327,85", "119,00", "208,85"});
    pugi::xml_document d;
    ASSERT_TRUE(d.load_file(einvoice("10000").c_str()));
    auto number = [&](const std::string& xpath) { return std::atof(d.select_node(xpath.c_str()).node().text().get()); };
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:";
    const double lines = number(sums + "LineTotalAmount"), charges = number(sums + "ChargeTotalAmount"),
                 allowances = number(sums + "AllowanceTotalAmount");
    EXPECT_NEAR(lines + charges - allowances, 275.50, 0.001) << lines << " + " << charges << " - " << allowances;
    EXPECT_NEAR(allowances, 14.50, 0.001) << "the discount";
    EXPECT_NEAR(lines, 275.00, 0.001) << "the position as printed, 10 x 27.50";
    EXPECT_NEAR(charges, 15.00, 0.001) << "the wage surcharge over it";
    EXPECT_NEAR(number(sums + "TaxBasisTotalAmount"), 275.50, 0.001);
    EXPECT_NEAR(number(sums + "TaxTotalAmount"), 52.35, 0.001);
    EXPECT_NEAR(number(sums + "GrandTotalAmount"), 327.85, 0.001);
    EXPECT_NEAR(number(sums + "TotalPrepaidAmount"), 119.00, 0.001);
    EXPECT_NEAR(number(sums + "DuePayableAmount"), 208.85, 0.001);
    // Each with the printout's own text: the surcharge's and the discount's as typed.
    std::set<std::string> reasons;
    for (const pugi::xpath_node& n : d.select_nodes("//ram:SpecifiedTradeAllowanceCharge/ram:Reason"))
        reasons.insert(n.node().text().get());
    EXPECT_EQ(reasons, (std::set<std::string>{"Lohnzuschlag Höhenarbeit", "Treuenachlass"}));
}

TEST_F(InvoiceRoad, APartialInvoiceThenTheFinalInvoice) {
    drive([&] {
        customer();
        article();
        job();
        partialThenFinalInvoice();
        printInvoice("", "10001");
    });
    const std::string partial = pdf("R10000");
    expectFirm(partial);
    expectIn(partial, {"Rechnung 10000", "Teilrechnung zu V10000", "Leistungsdatum entspricht Rechnungsdatum",
                       "Hans Meier", "Mantelleitung NYM 3x1,5", "275,00", "52,25", "327,25"});
    expectOneDateFormat(partial);
    expectSoundPrint(partial);
    const std::string final = pdf("R10001");
    expectFirm(final);
    expectIn(final, {"Rechnung 10001", "Leistungsdatum entspricht Rechnungsdatum", "Gesamtbetrag 327,25 EUR",
                     "abzüglich Abschlagszahlungen 327,25", "1. Abschlag 275,00 19,0 % 52,25 327,25",
                     "verbleibende Umsatzsteuer 0,00 0,00"});
    expectOneDateFormat(final);
    expectSoundPrint(final);
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 2u);
    EXPECT_EQ(receivables[0].at("RNR") + " " + receivables[0].at("TRNR"), "10000 TR");
    EXPECT_EQ(receivables[1].at("RNR") + " " + receivables[1].at("TRNR"), "10001 AR");
    // Open = gross - paid on account: the partial invoice whole, the final invoice it
    // covers nothing, and settled as a paid one is.
    EXPECT_EQ(receivables[0].at("RBETRAG") + " " + receivables[0].at("OPSUMME") + " " + receivables[0].at("ERL"),
              "327.25 327.25 F");
    EXPECT_EQ(receivables[1].at("RBETRAG") + " " + receivables[1].at("OPSUMME") + " " + receivables[1].at("ERL"),
              "327.25 0.00 T");
    EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "10001");
    // The final invoice carries the job: the partial invoice, not handed over yet, is
    // settled with its taking back, so that neither goes.
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ") + " " + b.at("ERL"));
    EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25 J", "10001 327.25 ", "10000/S -327.25 J"}));
}

// Two partial invoices of the whole job, then its final invoice: its payments on account
// exceed its gross, and the paper states the customer's credit, asking for no payment by
// any date, nor a cash discount; its e-invoice carries the same, without a due date.
TEST_F(InvoiceRoad, AFinalInvoiceItsPartialInvoicesExceedStatesACredit) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        partialInvoice();
        partialInvoice();
        finalInvoiceCopied();
        einvoiceOn();
        printInvoice("", "10002", "10000", true);
    });
    const std::string final = flat(pdf("R10002"));
    expectIn(final, {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 654,50", "Guthaben 327,25"});
    EXPECT_EQ(final.find("Zahlbetrag"), std::string::npos) << final;
    EXPECT_EQ(final.find("Zahlbar bis"), std::string::npos) << final;
    EXPECT_EQ(final.find("Skonto"), std::string::npos) << final;
    EXPECT_EQ(final.find("-327,25"), std::string::npos) << final;
    expectSoundPrint(pdf("R10002"));
    const fs::path xml = einvoice("10002");  // handed to the published checks as well
    ASSERT_FALSE(xml.empty());
    std::ifstream in(xml, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("<ram:DuePayableAmount>-327.25</ram:DuePayableAmount>"), std::string::npos) << bytes;
    EXPECT_EQ(bytes.find("DueDateDateTime"), std::string::npos) << "no due date the paper does not state";
    EXPECT_EQ(bytes.find("zahlbar bis"), std::string::npos) << bytes;
}

// A credit note copied from a final invoice that deducted a partial invoice credits the
// invoice's lines, not the deduction again: its printout has no payments on account, and
// its receivable's gross and open amounts are the negative credit (open = gross - paid
// on account, nothing paid on a credit note).
TEST_F(InvoiceRoad, ACreditNoteFromAFinalInvoiceCreditsItsLinesOnly) {
    drive([&] {
        customer();
        article();
        job();
        partialThenFinalInvoice();
        printInvoice("", "10001");
        creditNote();
    });
    const std::string credit = pdf("G90000");
    expectIn(credit, {"Gutschrift", "Korrektur der Rechnung Nr. 10001", "Mantelleitung NYM 3x1,5", "275,00", "52,25",
                      "327,25"});
    for (const char* deducted : {"Abschlag", "abzüglich"})
        EXPECT_EQ(credit.find(deducted), std::string::npos) << deducted << " in:\n" << credit;
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 3u);
    EXPECT_EQ(receivables[2].at("RNR") + " " + receivables[2].at("TRNR"), "90000 GR");
    EXPECT_EQ(receivables[2].at("RBETRAG") + " " + receivables[2].at("OPSUMME"), "-327.25 -327.25");
}

// With "XRechnung" on, the credit note writes its e-invoice too: a credit note (381)
// naming the invoice it corrects.
TEST_F(InvoiceRoad, ACreditNoteWritesItsEInvoice) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        printInvoice("", "10000", "10000", true);
        creditNote(true);
    });
    const fs::path xml = einvoice("90000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//rsm:ExchangedDocument/ram:TypeCode"), "381");
    EXPECT_EQ(einvoiceValue(xml, "//ram:InvoiceReferencedDocument/ram:IssuerAssignedID"), "10000");
    EXPECT_EQ(einvoiceValue(xml, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:GrandTotalAmount"), "327.25");
    einvoice("10000");
}

// The partial invoice writes its e-invoice as a partial invoice (326); the final
// invoice after it keeps what the partial invoice asked as prepaid.
TEST_F(InvoiceRoad, APartialInvoiceAndTheFinalInvoiceWriteTheirEInvoices) {
    drive([&] {
        customer(kMeierMail);
        article();
        job();
        einvoiceOn();
        partialThenFinalInvoice(true);
        printInvoice("", "10001", "10000", true);
    });
    const std::string sums = "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:";
    const fs::path partial = einvoice("10000");
    ASSERT_FALSE(partial.empty());
    EXPECT_EQ(einvoiceValue(partial, "//rsm:ExchangedDocument/ram:TypeCode"), "326");
    EXPECT_EQ(einvoiceValue(partial, sums + "GrandTotalAmount"), "327.25");
    const fs::path final = einvoice("10001");
    ASSERT_FALSE(final.empty());
    EXPECT_EQ(einvoiceValue(final, "//rsm:ExchangedDocument/ram:TypeCode"), "380");
    EXPECT_EQ(einvoiceValue(final, sums + "TotalPrepaidAmount"), "327.25");
    EXPECT_EQ(einvoiceValue(final, sums + "DuePayableAmount"), "0.00");
}

// Two workstations (two processes on one installation) print the invoices of their jobs
// at the same moment: each its own number, its own PDF and its own receivable, each
// printing into the work tables of its own list folder. A record the other holds for a
// moment (the start counter, when both end at once) is waited for, and no lock
// question comes.
TEST_F(InvoiceRoad, TwoWorkstationsPrintTheirInvoicesAtOnce) {
    drive([&] {
        customer();
        article();
        for (const char* nr : {"10000", "10001"}) {
            job(nr);
            invoiceFromOffer(nr);
        }
    });
    // The first workstation starts and waits at its menu; the second starts beside it;
    // then both print at once.
    int go[2];
    ASSERT_EQ(::pipe(go), 0);
    std::vector<pid_t> stations;
    for (const char* nr : {"10000", "10001"}) {
        const bool second = !stations.empty();
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(go[1]);
            ::close(ready[0]);
            drive(
                [&] {
                    ::close(ready[1]);
                    char c;
                    if (::read(go[0], &c, 1) != 0) std::_Exit(3);  // both go on when the pipe closes
                    printInvoice("", "", nr);
                },
                second);
            std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
        }
        ::close(ready[1]);
        char c;
        EXPECT_EQ(::read(ready[0], &c, 1), 0) << "the workstation reached its menu";
        ::close(ready[0]);
        stations.push_back(pid);
    }
    ::close(go[0]);
    ::close(go[1]);
    for (const pid_t pid : stations) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a workstation failed";
    }
    std::set<std::string> numbers, jobs;
    for (const auto& r : rows("FORD")) {
        numbers.insert(r.at("RNR"));
        jobs.insert(r.at("VORGANG"));
        EXPECT_EQ(r.at("RBETRAG"), "327.25");
    }
    EXPECT_EQ(numbers, (std::set<std::string>{"10000", "10001"}));
    EXPECT_EQ(jobs, (std::set<std::string>{"10000", "10001"}));
    for (const char* nr : {"10000", "10001"}) {
        const std::string invoice = pdf(std::string("R") + nr);
        expectFirm(invoice);
        expectIn(invoice, {"Rechnung " + std::string(nr), "327,25"});
        expectSoundPrint(invoice);
    }
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10002");
}

TEST_F(InvoiceRoad, AnImmediateInvoiceIsNumberedAndBooked) {
    drive([&] {
        customer();
        article();
        immediateInvoice();
    });
    const std::string invoice = pdf("R10000");
    expectFirm(invoice);
    expectIn(invoice, {"Rechnung", "10000", today(), "Hans Meier", "Mantelleitung NYM 3x1,5", "275,00",
                       "zzgl. 19,0 % MwSt.", "52,25", "327,25", "Leistungsdatum entspricht Rechnungsdatum"});
    expectOneDateFormat(invoice);
    expectSoundPrint(invoice);
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables[0].at("RNR"), "10000");
    EXPECT_EQ(receivables[0].at("TRNR"), "SR");
    EXPECT_EQ(receivables[0].at("RBETRAG"), "327.25");
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "the counter moved on";
}

// The immediate invoice writes its e-invoice, a job of its own or none.
TEST_F(InvoiceRoad, AnImmediateInvoiceWritesItsEInvoice) {
    drive([&] {
        customer(kMeierMail);
        article();
        einvoiceOn();
        immediateInvoice(true);
    });
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//rsm:ExchangedDocument/ram:TypeCode"), "380");
    EXPECT_EQ(einvoiceValue(xml, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:GrandTotalAmount"), "327.25");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BilledQuantity"), "10.0");
}

// The immediate invoice's header page offers the invoice dialog's field: proposed as
// the customer's switch says, reverse charge for the business in Vienna (AE); goods
// chosen for this one invoice, an intra-community supply (K); each on paper and in the
// e-invoice.
TEST_F(InvoiceRoad, TheImmediateInvoiceProposesTheCustomersCase) {
    immediateInVienna("", "AE", "Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)");
}
TEST_F(InvoiceRoad, TheImmediateInvoiceChoosesItsOwnCase) {
    immediateInVienna("N", "K", "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)");
}

// A customer in Vienna, his country entered as "AUT", with his VAT id typed into the
// customer dialog and marked as buying goods (reverse charge "N"), invoiced without VAT
// and the e-invoice in the PDF: an intra-community supply (K) naming both VAT ids and
// where it went; the printout says why no VAT is charged and names both VAT ids, as its
// attachment does; so does the credit note after.
TEST_F(InvoiceRoad, AnInvoiceWithoutVatToACustomerInAnotherEuCountry) {
    drive([&] {
        viennaCustomer("N");
        article();
        job();
        invoiceFromOffer();
        facturxOn();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("mitust", "N").press("OK");
        invoicePrintedFromItsHeader(true);
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").type("mitust", "N").press("OK");
        user.message("H9001");
        user.preview().close();
        afterThePrint(true);
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("USTID"), "ATU12345678");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    const std::string tax = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
    EXPECT_EQ(einvoiceValue(xml, tax + "ram:CategoryCode"), "K");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:SpecifiedTaxRegistration/ram:ID"), "ATU12345678");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty//ram:CountryID"), "AT") << "AUT is Austria, never Germany";
    EXPECT_EQ(einvoiceValue(xml, "//ram:ShipToTradeParty//ram:CountryID"), "AT");
    EXPECT_EQ(einvoiceValue(xml, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:TaxTotalAmount"), "0.00");
    const std::string reason = einvoiceValue(xml, tax + "ram:ExemptionReason");
    EXPECT_EQ(reason, "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)");
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {reason, "USt-IdNr. des Kunden: ATU12345678", "USt-IdNr. der Firma: " + firm.vatId});
    const fs::path file = pdfFile("R10000");
    const testsupport::FacturXReport r = testsupport::checkFacturX(file.string(), kFacturXLevel);
    for (const std::string& p : r.problems) ADD_FAILURE() << p;
    std::ifstream in(xml, std::ios::binary);
    EXPECT_EQ(r.attachment, std::string(std::istreambuf_iterator<char>(in), {})) << "the PDF carries what it prints";
    EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("R10000-pdf"), file.string(), kFacturXLevel);
    const fs::path credit = einvoice("90000");
    ASSERT_FALSE(credit.empty());
    EXPECT_EQ(einvoiceValue(credit, tax + "ram:CategoryCode"), "K");
    expectIn(pdf("G90000"), {reason, "USt-IdNr. des Kunden: ATU12345678", "USt-IdNr. der Firma: " + firm.vatId});
    EInvoiceChecks::batch().addPdf(EInvoiceChecks::caseName("G90000-pdf"), pdfFile("G90000").string(), kFacturXLevel);
}

// The choice made for one invoice holds for the documents that follow from it: goods
// to the business in Vienna, whose switch proposes the reverse charge, invoiced as an
// intra-community supply; its job keeps the choice, and the credit note of the invoice
// states the same case (K) on paper and in its e-invoice.
TEST_F(InvoiceRoad, TheCreditNoteStatesTheCaseItsInvoiceStated) {
    drive([&] {
        viennaCustomer("");
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "N", "J");
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").type("mitust", "N").press("OK");
        user.message("H9001");
        user.preview().close();
        afterThePrint(true);
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("REVCHARGE"), "") << "the customer's switch left as it was";
    EXPECT_EQ(rows("VORDAT").at(0).at("REVCHARGE"), "N") << "the job keeps the invoice's choice";
    const std::string category = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode";
    const std::string supply = "Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)";
    for (const char* number : {"10000", "90000"}) {
        SCOPED_TRACE(number);
        const fs::path xml = einvoice(number);
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(einvoiceValue(xml, category), "K");
    }
    const std::string credit = pdf("G90000");
    expectIn(credit, {supply, "USt-IdNr. des Kunden: ATU12345678", "USt-IdNr. der Firma: " + firm.vatId});
    EXPECT_EQ(credit.find("Steuerschuldnerschaft"), std::string::npos);
}

// The partial invoice's header page offers the invoice dialog's field, proposed by the
// customer's switch: installation work for the business in Vienna, reverse charge; the
// final invoice after it proposes the case the partial invoice stated, and both state
// it on paper and in their e-invoices.
TEST_F(InvoiceRoad, TheFinalInvoiceProposesTheCaseOfThePartialInvoice) {
    drive([&] {
        viennaCustomer("");
        article();
        job();
        einvoiceOn();
        partialThenFinalInvoice(true, [](ui::headless::DialogExpectation& page) {
            page.check([](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "revchargedf")->buffer), "J") << "the switch proposes";
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "and no VAT beside it";
            });
            page.type("mitust", "N");
        });
        invoiceWithoutVat(true, "", "J");
    });
    const std::string category = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode";
    for (const char* number : {"10000", "10001"}) {
        SCOPED_TRACE(number);
        const fs::path xml = einvoice(number);
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(einvoiceValue(xml, category), "AE");
        expectIn(pdf(std::string("R") + number),
                 {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "USt-IdNr. des Kunden: ATU12345678"});
    }
    EXPECT_EQ(rows("VORDAT").at(0).at("REVCHARGE"), "J");
}

// A partial invoice that states goods (N) against the customer's switch: the final
// invoice proposes the same, and both are intra-community supplies (K).
TEST_F(InvoiceRoad, APartialInvoiceOfGoodsLeadsTheFinalInvoice) {
    drive([&] {
        viennaCustomer("");
        article();
        job();
        einvoiceOn();
        partialThenFinalInvoice(true, [](ui::headless::DialogExpectation& page) {
            page.type("mitust", "N").type("revchargedf", "N");
        });
        invoiceWithoutVat(true, "", "N");
    });
    const std::string category = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode";
    for (const char* number : {"10000", "10001"}) {
        SCOPED_TRACE(number);
        const fs::path xml = einvoice(number);
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(einvoiceValue(xml, category), "K");
        expectIn(pdf(std::string("R") + number), {"Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)"});
    }
    EXPECT_EQ(rows("VORDAT").at(0).at("REVCHARGE"), "N");
}

// Goods alone (cable shipped, no fitter minutes, no wage) to the business in Vienna,
// his switch blank: the header page proposes no reverse charge, and the invoice without
// VAT is an intra-community supply (K) on paper and in the e-invoice.
TEST_F(InvoiceRoad, GoodsAloneToABusinessInAnotherEuCountryAreAnIntraCommunitySupply) {
    drive([&] {
        viennaCustomer("");
        article();
        job("10000", "0");
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "N");
    });
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "K");
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)", "USt-IdNr. des Kunden: ATU12345678"});
    EXPECT_EQ(invoice.find("Steuerschuldnerschaft"), std::string::npos);
}

// A customer at home with a VAT id, his switch blank, invoiced at 0 %: no reverse charge
// proposed (his VAT id makes him no builder under § 13b), the invoice tax-exempt (E).
TEST_F(InvoiceRoad, ACustomerAtHomeWithAVatIdIsProposedNoReverseCharge) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Meier Handel GmbH").type("ADR3", "Bahnhofstraße 5")
            .type("plzdf", "10115").type("ortdf", "Berlin").type("USTID", "DE987654321").type("ADR4", kMeierMail)
            .press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "", "N");
    });
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "E");
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Umsatzsteuerfrei", "275,00"});
    EXPECT_EQ(invoice.find("Steuerschuldnerschaft"), std::string::npos);
}

// "Reverse Charge (§ 13b) J" typed beside "mit USt J" (the default): the header page
// sets "mit USt" to N, refuses it back to J with a message that says why, and the
// invoice prints without VAT, naming the customer as owing it.
TEST_F(InvoiceRoad, TheReverseChargeChosenLeavesNoVatOnTheInvoice) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("USTID", "DE987654321")
            .type("ADR4", "rechnung@berg-bau.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("H2302");
        header.check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "J");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "revchargedf")->buffer), "N");
        });
        header.type("revchargedf", "J").key(ui::key::Tab).check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "set with the reverse charge";
        });
        header.type("mitust", "J").key(ui::key::Tab);
        refused = &user.message("H2302");
        header.expectFocus("mitust").type("mitust", "N").press("OK");
        invoicePrintedFromItsHeader(false);
    });
    ASSERT_NE(refused, nullptr);
    std::string said;
    for (const std::string& line : refused->lines()) said += line + "\n";
    EXPECT_NE(said.find("Reverse Charge (§ 13b)"), std::string::npos) << said;
    EXPECT_NE(said.find("schuldet der Kunde die Umsatzsteuer"), std::string::npos) << said;
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "275,00"});
    EXPECT_EQ(invoice.find("19,0 % MwSt"), std::string::npos) << invoice;
    EXPECT_EQ(invoice.find("327,25"), std::string::npos) << invoice;
    EXPECT_EQ(rows("VORDAT").at(0).at("REVCHARGE"), "J");
}

// "Reverse Charge (§ 13b)" typed J and then N again on each header page of an invoice
// to a private customer at home: "mit USt" goes to N with it and back to J without it,
// and the invoice charges its 19 % VAT (327,25), on paper and in the receivable.
class ReverseChargeTakenBackRoad : public InvoiceRoad, public ::testing::WithParamInterface<std::string> {
protected:
    static void takenBack(ui::headless::DialogExpectation& page) {
        auto mitust = [](const char* expected, const char* why) {
            return [expected, why](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), expected) << why;
            };
        };
        page.check(mitust("J", "as proposed"));
        page.type("revchargedf", "J").key(ui::key::Tab).check(mitust("N", "with the reverse charge"));
        page.type("revchargedf", "N").key(ui::key::Tab).check(mitust("J", "the reverse charge taken back"));
        // Again, "mit USt" passed over on the way: the N there is still the one § 13b set.
        page.type("revchargedf", "J").key(ui::key::Tab).check(mitust("N", "with the reverse charge again"));
        page.focus("mitust").key(ui::key::Tab);
        page.type("revchargedf", "N").key(ui::key::Tab).check(mitust("J", "taken back after passing over it"));
    }
    void invoice() {
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("H2302");
        takenBack(header);
        header.press("OK");
        invoicePrintedFromItsHeader(false);
    }
    void immediateInvoice() {
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        auto& header = user.dialog("H1505");
        takenBack(header);
        header.key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
};
TEST_P(ReverseChargeTakenBackRoad, LeavesTheVatAsItWas) {
    drive([&] {
        customer();
        article();
        if (GetParam() == "invoice") {
            invoice();
        } else if (GetParam() == "immediate") {
            immediateInvoice();
        } else {
            job();
            partialInvoice(false, takenBack);
        }
    });
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"275,00", "zzgl. 19,0 % MwSt.", "52,25", "327,25"});
    EXPECT_EQ(invoice.find("Umsatzsteuerfrei"), std::string::npos) << invoice;
    ASSERT_FALSE(rows("FORD").empty());
    EXPECT_EQ(rows("FORD").at(0).at("RBETRAG"), "327.25");
}
INSTANTIATE_TEST_SUITE_P(EachHeaderPage, ReverseChargeTakenBackRoad, ::testing::Values("invoice", "immediate", "partial"),
                         [](const ::testing::TestParamInfo<std::string>& page) { return page.param; });

// § 13b proposed for the business in Vienna goes with "mit USt" N; taken back on the
// header page, "mit USt" stays N: a business with his VAT id in another EU country is
// charged no German VAT whatever § 13b says, and the goods go as an intra-community
// supply.
TEST_F(InvoiceRoad, ReverseChargeTakenBackLeavesABusinessInTheEuWithoutGermanVat) {
    auto mitust = [](const char* expected, const char* why) {
        return [expected, why](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), expected) << why;
        };
    };
    drive([&] {
        viennaCustomer("");
        article();
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("H2302");
        header.check(mitust("N", "with the reverse charge proposed"));
        header.type("revchargedf", "N").key(ui::key::Tab).check(mitust("N", "the reverse charge taken back"));
        header.press("OK");
        invoicePrintedFromItsHeader(false);
    });
    expectIn(pdf("R10000"), {"Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)", "275,00"});
    EXPECT_EQ(rows("FORD").at(0).at("RBETRAG"), "275.00");
}

// The immediate invoice to the business in Vienna as its header page proposes it:
// reverse charge for the work, and so no VAT (AE, no tax amount).
TEST_F(InvoiceRoad, TheImmediateInvoiceUnderReverseChargeChargesNoVat) {
    drive([&] {
        viennaCustomer("");
        article();
        einvoiceOn();
        immediateInvoice(true);
    });
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "AE");
    EXPECT_EQ(einvoiceValue(xml, "//ram:SpecifiedTradeSettlementHeaderMonetarySummation/ram:TaxTotalAmount"), "0.00");
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "275,00"});
    EXPECT_EQ(invoice.find("19,0 % MwSt"), std::string::npos) << invoice;
}

// An invoice without VAT to a customer in another EU country who gave no VAT id is
// refused at the print, the message naming the field, with the e-invoice switch on or
// off: under § 13b (work, `minutes` of wage per item) and as an intra-community supply
// (goods alone, "0"). No number drawn, no PDF.
class RefusedInvoiceRoad : public InvoiceRoad {
protected:
    void withoutTheCustomersVatId(bool einvoice, const char* reverse, const char* minutes) {
        ui::headless::MessageExpectation* refused = nullptr;
        drive([&] {
            viennaCustomer("", "AUT", "");
            article();
            job("10000", minutes);
            invoiceFromOffer();
            if (einvoice) einvoiceOn();
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            user.dialog("H2302").type("revchargedf", reverse).type("mitust", "N").press("OK");
            user.dialog("H1057").key(ui::key::Enter);
            refused = &user.message("");
            choose({"~Ausdrucke", "~Rechnung"});
        });
        expectRefusedBeforeTheNumber(refused, "USt-IdNr. des Kunden fehlt (Feld „USt-IdNr.“ der Kundenstammdaten)");
    }
    // The message `refused` says `said`; no PDF, no number drawn.
    void expectRefusedBeforeTheNumber(ui::headless::MessageExpectation* refused, const std::string& said) {
        ASSERT_NE(refused, nullptr);
        std::string lines;
        for (const std::string& line : refused->lines()) lines += line + "\n";
        EXPECT_NE(lines.find(said), std::string::npos) << lines;
        EXPECT_TRUE(pdfFile("R10000").empty()) << "not printed";
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000") << "no number drawn";
    }
};
TEST_F(RefusedInvoiceRoad, AReverseChargeToTheEuWithoutTheCustomersVatIdIsRefused) {
    withoutTheCustomersVatId(false, "J", "15");
}
TEST_F(RefusedInvoiceRoad, AnIntraCommunitySupplyWithoutTheCustomersVatIdIsRefused) {
    withoutTheCustomersVatId(true, "N", "0");
}

// The immediate and the partial invoice are refused the same way: goods to the business
// in Vienna without its VAT id, no VAT on the header page; no number drawn, no PDF.
TEST_F(RefusedInvoiceRoad, AnImmediateInvoiceWithoutTheCustomersVatIdIsRefused) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        viennaCustomer("", "AUT", "");
        article();
        user.dialog("H1500").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").type("mitust", "N").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        refused = &user.message("");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    });
    expectRefusedBeforeTheNumber(refused, "USt-IdNr. des Kunden fehlt (Feld „USt-IdNr.“ der Kundenstammdaten)");
}
TEST_F(RefusedInvoiceRoad, APartialInvoiceWithoutTheCustomersVatIdIsRefused) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        viennaCustomer("", "AUT", "");
        article();
        job("10000", "0");
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");
        user.dialog("H1710").type("mitust", "N").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        refused = &user.message("");
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    });
    expectRefusedBeforeTheNumber(refused, "USt-IdNr. des Kunden fehlt (Feld „USt-IdNr.“ der Kundenstammdaten)");
}

// A customer in London whose VAT id was typed with the United Kingdom's old mark: the
// invoice without VAT is refused before its number, the message naming the field and
// the code to type instead.
TEST_F(RefusedInvoiceRoad, AVatIdUnderTheOldMarkOfTheUnitedKingdomIsRefused) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        viennaCustomer("", "UK", "UK123456789");
        article();
        job();
        invoiceFromOffer();
        facturxOn();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("mitust", "N").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        refused = &user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
    });
    expectRefusedBeforeTheNumber(refused, "„UK123456789“ beginnt mit UK: für das Vereinigte Königreich GB eingeben "
                                          "(Feld „USt-IdNr.“ der Kundenstammdaten)");
}

// And so is the credit note without VAT of an invoice of goods that charged it.
TEST_F(RefusedInvoiceRoad, ACreditNoteWithoutVatWithoutTheCustomersVatIdIsRefused) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        viennaCustomer("", "AUT", "");
        article();
        job("10000", "0");
        invoiceFromOffer();
        printInvoice("");
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        user.dialog("").type("mitust", "N").press("OK");
        refused = &user.message("");
        choose({"~Ausdrucke", "~Gutschrift"});
    });
    ASSERT_NE(refused, nullptr);
    std::string said;
    for (const std::string& line : refused->lines()) said += line + "\n";
    EXPECT_NE(said.find("USt-IdNr. des Kunden fehlt"), std::string::npos) << said;
    EXPECT_TRUE(pdfFile("G90000").empty()) << "not printed";
    expectIn(pdf("R10000"), {"zzgl. 19,0 % MwSt.", "148,75"});
}

// The credit note of a reverse-charge invoice states the same case: its header page
// proposes no VAT and refuses it beside the case its invoice stated, and the credit
// note prints without VAT, naming the customer as owing it.
TEST_F(InvoiceRoad, TheCreditNoteOfAReverseChargeInvoiceChargesNoVat) {
    ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        viennaCustomer("");
        article();
        job();
        invoiceFromOffer();
        invoiceWithoutVat(false, "", "J");
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", "10000").press("OK");
        auto& header = user.dialog("");
        header.check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "mitust")->buffer), "N") << "proposed";
        });
        header.type("mitust", "J").key(ui::key::Tab);
        refused = &user.message("");
        header.expectFocus("mitust").type("mitust", "N").press("OK");
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Gutschrift"});
    });
    ASSERT_NE(refused, nullptr);
    std::string said;
    for (const std::string& line : refused->lines()) said += line + "\n";
    EXPECT_NE(said.find("schuldet der Kunde die Umsatzsteuer"), std::string::npos) << said;
    const std::string credit = pdf("G90000");
    expectIn(credit, {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "USt-IdNr. des Kunden: ATU12345678"});
    EXPECT_EQ(credit.find("19,0 % MwSt"), std::string::npos) << credit;
}

// A builder at home under § 13b needs no VAT id on the invoice: it prints.
TEST_F(InvoiceRoad, ABuilderAtHomeWithoutAVatIdGetsHisReverseChargeInvoice) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("REVCHARGE", "J")
            .press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        invoiceWithoutVat(false, "", "J");
    });
    expectIn(pdf("R10000"), {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)", "275,00"});
}

// The final invoice whose case the office changes from its partial invoice's says so
// before it prints: the partial invoice under reverse charge, the final one without.
TEST_F(InvoiceRoad, AFinalInvoiceOfAnotherCaseThanItsPartialInvoiceSaysSo) {
    ui::headless::MessageExpectation* told = nullptr;
    drive([&] {
        viennaCustomer("");
        article();
        job();
        partialThenFinalInvoice(false, [](ui::headless::DialogExpectation& page) { page.type("mitust", "N"); });
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "revchargedf")->buffer), "J") << "as the partial invoice";
        }).type("revchargedf", "N").type("mitust", "N").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        told = &user.message("");
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_NE(told, nullptr);
    std::string said;
    for (const std::string& line : told->lines()) said += line + "\n";
    EXPECT_NE(said.find("Teilzahlungsrechnungen des Auftrags sind mit Reverse Charge (§ 13b) gestellt, diese "
                        "Schlussrechnung ohne Reverse Charge (§ 13b)"),
              std::string::npos)
        << said;
    expectIn(pdf("R10001"), {"Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)"});
}

// The forms of an earlier version from which the office took the service-date line:
// the upgrade knows the invoice forms by their kind in the form catalogue, and the
// invoice to Vienna prints the note.
TEST_F(InvoiceRoad, TheFormsWithoutTheServiceDateLinePrintTheReverseChargeOnceUpgraded) {
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_FALSE(earlier.empty());
    for (const fs::path& f : earlier)
        testsupport::writeFile(f, testsupport::withoutServiceDateLine(testsupport::readFile(f)));
    const InstallResult r = upgradeInstallation(inst.root().string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(r.formsWithoutNote.empty()) << ::testing::PrintToString(r.formsWithoutNote);
    inst.startHere();
    reverseChargeInVienna();
}

// A measurement list printed through the menu, read back: its headings whole, the
// article column's "Artikel/Datum" shrunk to its column, never cut; so also on the
// forms an earlier version installed, which the start brings up to date.
TEST_F(InvoiceRoad, TheMeasurementListPrintsItsHeadingsWhole) {
    const std::string list = measurementList();
    expectIn(list, {"Aufmaßliste", "Pos.", "Artikel/Datum", "Text", "Maß", "Menge ME", "Wand Nord", "Wand Süd", "KABEL1"});
}
TEST_F(InvoiceRoad, TheMeasurementListOfAnEarlierVersionsFormPrintsItsHeadingsWhole) {
    ASSERT_FALSE(testsupport::installEarlierForms(inst.root()).empty());
    expectIn(measurementList(), {"Artikel/Datum"});
}

// Job 10000 with a measured line and its printed offer, deleted through the menu: its
// measurement goes with it, its printed offer (the firm's record of what it sent) stays
// and keeps the number: the next job is 10001, 10000 typed is refused naming the
// printout, and the new job takes up no measurement.
TEST_F(InvoiceRoad, ADeletedJobsNumberStaysWithItsPrintedOfferAndItsMeasurementGoesWithIt) {
    drive([&] {
        customer();
        article();
        user.dialog("H0700").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        // The line entered and measured (Alt+M on it), then on to the offer (F2).
        user.dialog(kEditor).key('n').key(ui::key::alt(ui::key::vk('M'))).key(ui::key::fn(2));
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H0706").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H10-09").type("nrdf", "01").key(ui::key::Enter);
        user.dialog("").type("MENGE", "2.5").type("MTEXT1", "Wand Nord").key(ui::key::PgDn);
        user.dialog("H10-09").key(ui::key::Esc);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        print({"~Ausdrucke", "~Angebot"});
    });
    ASSERT_FALSE(pdfFile("A10000").empty());
    const std::string measurement = folderOf("masspfad") + "M10000";
    ASSERT_EQ(rows(measurement).size(), 1u);
    std::string asked;
    drive([&] {
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        user.dialog("H0723").check([&asked](ui::Dialog& d) { asked = d.dump(); }).type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        // 10000 typed: refused, naming what carries it.
        user.dialog("H0700").type("vordf", "10000").press("OK");
        auto& refused = user.message("H07-99");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        EXPECT_EQ(refused.lines().at(1), "Die Auftragsnummer 10000 gehört dem gedruckten Beleg A10000.PDF");
        job("10001");
    });
    EXPECT_NE(asked.find("Es existieren folgende Auftragsdateien: Vorgang,  Angebot,  Aufmaß"), std::string::npos) << asked;
    EXPECT_FALSE(fs::exists(os::native(measurement + ".DBF"))) << "the measurement went with its job";
    EXPECT_FALSE(pdfFile("A10000").empty()) << "the printed offer stays";
    const auto jobs = rows("VORDAT");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].at("VORGANG"), "10001");
    EXPECT_FALSE(fs::exists(os::native(folderOf("masspfad") + "M10001.DBF"))) << "no measurement taken up";
}

// Job 10000's delivery note printed, the job deleted through the menu: the note (the
// firm's record of what it delivered) stays and keeps the number, so the next job is
// 10001 and its delivery note never takes the old one's name.
TEST_F(InvoiceRoad, ADeletedJobsNumberStaysWithItsDeliveryNote) {
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        print({"~Ausdrucke", "L~ieferschein"}, false);
    });
    const std::string note = pdf("LS-10000");
    ASSERT_NE(note.find("LS-10000"), std::string::npos) << note;
    drive([&] {
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        user.dialog("H0723").type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        job("10001");
    });
    EXPECT_EQ(pdf("LS-10000"), note) << "the delivery note stays as it was";
    const auto jobs = rows("VORDAT");
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].at("VORGANG"), "10001");
}

// The installation work for a business in Vienna, the reverse-charge switch left as
// his kind proposes: the customer owes the VAT (AE, § 13b UStG), on paper with both VAT
// ids as in the e-invoice inside the PDF, which both published rule sets pass.
TEST_F(InvoiceRoad, WorkForABusinessInAnotherEuCountryLeavesTheVatToTheCustomer) { reverseChargeInVienna(); }

// The same on the forms an earlier version installed, once the installation tool
// brought them up to date: before, its invoices printed no note at all.
TEST_F(InvoiceRoad, TheFormsOfAnEarlierVersionPrintTheReverseCharge) {
    earlierFormsUpgraded();
    reverseChargeInVienna();
}

// An office where nobody runs the installation tool after the update: the program's
// start brings the forms an earlier version installed up to date, while another
// workstation starting at the same moment has its work files beside them, and the
// invoice to Vienna prints the note with both VAT ids; the next start changes nothing.
TEST_F(InvoiceRoad, TheStartBringsTheFormsOfAnEarlierVersionUpToDate) {
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_FALSE(earlier.empty());
    for (const fs::path& f : earlier) fs::create_directory(f.string() + ".PLATZ2-4242.new");
    reverseChargeInVienna();
    std::map<fs::path, std::string> brought;
    for (const fs::path& f : earlier) {
        brought[f] = testsupport::readFile(f);
        fs::last_write_time(f, fs::last_write_time(f) - std::chrono::hours(1));
    }
    std::map<fs::path, fs::file_time_type> stamped;
    for (const fs::path& f : earlier) stamped[f] = fs::last_write_time(f);
    drive([] {});
    for (const fs::path& f : earlier) {
        SCOPED_TRACE(f.filename().string());
        EXPECT_EQ(fs::last_write_time(f), stamped[f]) << "not written again";
        EXPECT_EQ(testsupport::readFile(f), brought[f]);
    }
}

// A form folder the program cannot write: the start names it in the message window and
// goes on, the forms left as they were.
TEST_F(InvoiceRoad, AFormFolderTheStartCannotWriteIsNamed) {
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_FALSE(earlier.empty());
    std::map<fs::path, std::string> before;
    for (const fs::path& f : earlier) {
        before[f] = testsupport::readFile(f);
        fs::create_directory(os::sharedWorkName(f.string()));  // no file can be written there
    }
    const auto& told = user.message("H9999");
    drive([] {});
    const std::string folder = earlier.front().parent_path().string();
    std::string said;
    for (const std::string& line : told.lines()) said += line + "\n";
    EXPECT_NE(said.find("Formularordner " + folder), std::string::npos) << said;
    EXPECT_NE(said.find("nicht beschreibbar"), std::string::npos) << said;
    for (const fs::path& f : earlier) EXPECT_EQ(testsupport::readFile(f), before[f]) << f;
}

// An invoice form of an earlier version from which the office took the totals: the
// start can't place the note of an invoice without VAT in it and names the form in the
// message window, bringing the others up to date.
TEST_F(InvoiceRoad, TheStartNamesAnInvoiceFormWithoutAPlaceForTheNote) {
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_FALSE(earlier.empty());
    const fs::path rest = earlier.front().parent_path() / "rest.rrw";
    std::string form = testsupport::readFile(rest);
    const std::size_t totals = form.find("alias=\"SUMMEN\"");
    ASSERT_NE(totals, std::string::npos);
    form.replace(totals, 15, "alias=\"BETRAG\"");
    testsupport::writeFile(rest, form);
    const auto& told = user.message("H9999");
    drive([] {});
    std::string said;
    for (const std::string& line : told.lines()) said += line + "\n";
    EXPECT_NE(said.find("rest.rrw"), std::string::npos) << said;
    EXPECT_NE(said.find("fehlt der Hinweis einer Rechnung ohne Umsatzsteuer"), std::string::npos) << said;
    EXPECT_EQ(testsupport::readFile(rest).find("USTHINWEIS"), std::string::npos);
    EXPECT_NE(testsupport::readFile(earlier.front().parent_path() / "rechnung.rrw").find("USTHINWEIS"), std::string::npos);
}

// The invoice dialog proposes what the customer's switch says and takes another choice
// for this invoice alone: goods to the business in Vienna, an intra-community supply
// (K) on paper and in the e-invoice, the customer's switch left as it was.
TEST_F(InvoiceRoad, TheInvoiceDialogChoosesForThisInvoiceAlone) {
    drive([&] {
        viennaCustomer("");
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true, "N", "J");
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("REVCHARGE"), "");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "K");
    expectIn(pdf("R10000"), {"Steuerfreie innergemeinschaftliche Lieferung (§ 4 Nr. 1b UStG)",
                             "USt-IdNr. des Kunden: ATU12345678"});
}

// A builder at home for whom § 13b applies: the office sets his switch, and his invoice
// without VAT names him as owing it, with his VAT id and the firm's.
TEST_F(InvoiceRoad, ABuilderAtHomeOwesTheVatOfTheWorkForHim) {
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "BAU").type("ADR1", "Hoch- und Tiefbau Berg GmbH")
            .type("ADR3", "Werkstraße 3").type("plzdf", "10115").type("ortdf", "Berlin").type("USTID", "DE987654321")
            .type("REVCHARGE", "J").type("ADR4", "rechnung@berg-bau.de").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        einvoiceOn();
        invoiceWithoutVat(true);
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("REVCHARGE"), "J");
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/ram:CategoryCode"), "AE");
    expectIn(pdf("R10000"), {"Steuerschuldnerschaft des Leistungsempfängers (§ 13b UStG)",
                             "USt-IdNr. des Kunden: DE987654321", "USt-IdNr. der Firma: " + firm.vatId, "275,00"});
}

// A country mark the masters do not know, an invoice without VAT and no e-invoice: the
// paper names the mark as unknown, as the e-invoice would be refused.
TEST_F(InvoiceRoad, AnUnknownCountryMarkIsNamedOnThePaper) { unknownCountryMark(); }
// The widest letters a mark can have: the note still prints whole.
TEST_F(InvoiceRoad, AnUnknownCountryMarkOfWideLettersIsNamedWholeOnThePaper) { unknownCountryMark("WWW"); }

// And so on the forms an earlier version installed, brought up to date.
TEST_F(InvoiceRoad, TheFormsOfAnEarlierVersionNameAnUnknownCountryMark) {
    earlierFormsUpgraded();
    unknownCountryMark();
}

// An immediate invoice without VAT to a customer at home says why on paper, as its
// e-invoice does.
TEST_F(InvoiceRoad, AnImmediateInvoiceWithoutVatSaysWhy) {
    drive([&] {
        customer(kMeierMail);
        article();
        einvoiceOn();
        immediateInvoice(true, "N");
    });
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    const std::string tax = "//ram:ApplicableHeaderTradeSettlement/ram:ApplicableTradeTax/";
    EXPECT_EQ(einvoiceValue(xml, tax + "ram:CategoryCode"), "E");
    EXPECT_EQ(einvoiceValue(xml, tax + "ram:ExemptionReason"), "Umsatzsteuerfrei");
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Umsatzsteuerfrei", "275,00"});
    EXPECT_EQ(invoice.find("USt-IdNr. des Kunden"), std::string::npos) << "no VAT ids at home";
}

// A public buyer: the town's building office, marked in the customer dialog as taking
// XRechnung, with the Leitweg-ID it gave out beside the mark. Its invoice and the credit
// note after it name the Leitweg-ID as the buyer's reference and address; both pass
// both published rule sets at the end of the run.
TEST_F(InvoiceRoad, APublicBuyerGetsItsInvoiceAndCreditNoteUnderItsLeitwegId) {
    const std::string leitwegId = "04011000-1234512345-06";
    drive([&] {
        einvoiceOn();
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "STADT").type("ADR1", "Stadt Musterstadt, Hochbauamt")
            .type("ADR3", "Rathausplatz 1").type("plzdf", "12345").type("ortdf", "Musterstadt")
            .type("xrechnungdf", "J").type("LEITWEGID", leitwegId).press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        printInvoice("", "10000", "10000", true);
        creditNote(true);
    });
    EXPECT_EQ(rows("PERSDAT").at(0).at("LEITWEGID"), leitwegId);
    for (const char* number : {"10000", "90000"}) {
        SCOPED_TRACE(number);
        const fs::path xml = einvoice(number);
        ASSERT_FALSE(xml.empty());
        EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeAgreement/ram:BuyerReference"), leitwegId);
        EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty/ram:URIUniversalCommunication/ram:URIID[@schemeID='0204']"),
                  leitwegId);
        EXPECT_EQ(einvoiceValue(xml, "//ram:GuidelineSpecifiedDocumentContextParameter/ram:ID"),
                  "urn:cen.eu:en16931:2017#compliant#urn:xeinkauf.de:kosit:xrechnung_3.0");
    }
    EXPECT_EQ(einvoiceValue(einvoice("90000"), "//rsm:ExchangedDocument/ram:TypeCode"), "381");
}

// The Leitweg-ID as the customer dialog takes it: an entry longer than the published
// form, one with blanks or "/", and one with a wrong check digit are refused with a
// message naming the Leitweg-ID, nothing cut to the field's width; the right one is
// stored as typed and routes the invoice.
TEST_F(InvoiceRoad, TheLeitwegIdIsTakenOnlyInItsPublishedForm) {
    const std::string leitwegId = "04011000-1234512345-06";
    std::vector<const ui::headless::MessageExpectation*> refused;
    drive([&] {
        einvoiceOn();
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", "STADT").type("ADR1", "Stadt Musterstadt, Hochbauamt").type("ADR3", "Rathausplatz 1")
            .type("plzdf", "12345").type("ortdf", "Musterstadt").type("xrechnungdf", "J");
        for (const std::string& bad : {"04011000-" + std::string(38, '1') + "-06", std::string("04011000 12345/12345-06"),
                                       std::string("04011000-1234512345-07")}) {
            d.type("LEITWEGID", bad).key(ui::key::Enter);
            refused.push_back(&user.message(""));
        }
        d.type("LEITWEGID", leitwegId).press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        printInvoice("", "10000", "10000", true);
    });
    ASSERT_EQ(refused.size(), 3u);
    const char* const said[] = {"hat 50 Zeichen, höchstens 46", "Zeichen außer Buchstaben, Ziffern und „-“",
                                "Prüfziffer 07, richtig ist 06"};
    for (std::size_t i = 0; i < 3; ++i) {
        const std::string lines = ::testing::PrintToString(refused[i]->lines());
        EXPECT_NE(lines.find("Leitweg-ID"), std::string::npos) << lines;
        EXPECT_NE(lines.find(said[i]), std::string::npos) << lines;
    }
    EXPECT_EQ(rows("PERSDAT").at(0).at("LEITWEGID"), leitwegId);
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:ApplicableHeaderTradeAgreement/ram:BuyerReference"), leitwegId);
}

// A customer in Amsterdam: his post code "1012 AB" is kept whole, on the printed invoice
// and in its e-invoice (BT-53); a German address's post code is five digits, and the
// same entry with no country mark is refused.
TEST_F(InvoiceRoad, AForeignPostCodeIsKeptWhole) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        einvoiceOn();
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& d = user.dialog("H0501");
        d.type("KURZNAME", "JANSEN").type("ADR1", "Jansen Installatie B.V.").type("ADR3", "Damrak 1")
            .type("plzdf", "1012 AB").key(ui::key::Enter);
        refused = &user.message("");
        d.type("plzdf", "10115").type("ikzdf", "NL").type("plzdf", "1012 AB").key(ui::key::Enter);
        user.message("H0501");  // no postcode search abroad
        d.type("ortdf", "Amsterdam").type("ADR4", "info@jansen.nl").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        printInvoice("", "10000", "10000", true);
    });
    ASSERT_TRUE(refused);
    const std::string lines = ::testing::PrintToString(refused->lines());
    EXPECT_NE(lines.find("keine deutsche Postleitzahl"), std::string::npos) << lines;
    EXPECT_EQ(rows("PERSDAT").at(0).at("PLZ"), "1012 AB");
    expectIn(pdf("R10000"), {"Jansen Installatie B.V.", "1012 AB Amsterdam"});
    const fs::path xml = einvoice("10000");
    ASSERT_FALSE(xml.empty());
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty//ram:PostcodeCode"), "1012 AB");
    EXPECT_EQ(einvoiceValue(xml, "//ram:BuyerTradeParty//ram:CountryID"), "NL");
}

// A customer marked as taking XRechnung but without his Leitweg-ID: the invoice prints,
// and the message names the Leitweg-ID and where it is entered; no file is written.
TEST_F(InvoiceRoad, APublicBuyerWithoutItsLeitwegIdGetsNoEInvoice) {
    const ui::headless::MessageExpectation* said = nullptr;
    drive([&] {
        einvoiceOn();
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "STADT").type("ADR1", "Stadt Musterstadt, Hochbauamt")
            .type("ADR3", "Rathausplatz 1").type("plzdf", "12345").type("ortdf", "Musterstadt")
            .type("ADR4", "hochbauamt@musterstadt.de").type("xrechnungdf", "J").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        article();
        job();
        invoiceFromOffer();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.message("");  // the turnover booked
        said = &user.message("");
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_TRUE(user.done());
    const std::string lines = ::testing::PrintToString(said->lines());
    EXPECT_NE(lines.find("wird nicht geschrieben"), std::string::npos) << lines;
    EXPECT_NE(lines.find("Leitweg-ID des Kunden (XRechnung J) (Stammdaten > Kundenstammdaten)"), std::string::npos)
        << lines;
    expectIn(pdf("R10000"), {"Stadt Musterstadt, Hochbauamt", "327,25"});
    for (const auto& e : fs::recursive_directory_iterator(inst.root()))
        EXPECT_NE(e.path().filename(), "10000.xml") << "no e-invoice without its Leitweg-ID";
}

// After the invoice and a deleted customer, the reorganisation from its menu item with
// "J" throughout finds every table and skips none; the customer, the job and the
// invoice are still found, and the invoice prints again with its total.
TEST_F(InvoiceRoad, AReorganisationKeepsCustomerJobAndInvoice) {
    std::string summary;
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");  // no delivery note: no service date proposed
        user.dialog("H0500").type("persnrsuch", "2").press("OK");
        user.dialog("H0501").type("KURZNAME", "WEG").type("ADR1", "Karl Weg").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("H0520").type("persnrsuch", "2").press("OK");
        user.dialog("H0521").type("antwort2", "J").press("OK");
        user.dialog("H0525").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Löschungen Kundenstammdaten"});
        user.dialog("H3000").type("antwort", "J").type("santwort", "J").press("OK");
        user.window();
        user.window();  // the word index of the articles built anew
        user.dialog("H3005").check([&summary](ui::Dialog& d) {
            summary = ui::headless::findItem(d, "bericht")->buffer;
        }).press("OK");
        user.message("H3002");
        choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
        printInvoice("", "");
    });
    EXPECT_EQ(summary.find("übersprungen"), std::string::npos) << summary;
    EXPECT_NE(summary.find("PERSDAT: 2 Sätze vorher, 1 nachher, 1 entfernt"), std::string::npos) << summary;
    const auto customers = rows("PERSDAT");
    ASSERT_EQ(customers.size(), 1u);
    EXPECT_EQ(customers[0].at("KURZNAME"), "MEIER");
    ASSERT_EQ(rows("VORDAT").size(), 1u);
    ASSERT_FALSE(rows("FORD").empty());
    EXPECT_EQ(rows("FORD")[0].at("RNR"), "10000");
    EXPECT_EQ(rows("FORD")[0].at("RBETRAG"), "327.25");
    expectDocument(pdf("R10000"), "10000");
}

// Job 10000 of customer 1 with its partial invoice (327,25), and a second job master
// record under 10000 of the same customer, his number written as another program writes
// it (`GetParam()`: "00001", " 0001"), as a job master written past its index holds it.
// The reorganisation gives the later job a number of its own: both jobs are one
// customer's, so the partial invoice, its receivable and its booking can't be told to be
// the later job's, stay under 10000 and are named, and the final invoice of 10000
// deducts the partial invoice.
class RenumberedJobOfOneCustomerRoad : public InvoiceRoad, public ::testing::WithParamInterface<const char*> {};

TEST_P(RenumberedJobOfOneCustomerRoad, KeepsThePaymentOnAccountWithItsJob) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
    });
    ASSERT_TRUE(user.done());
    {
        dbf::WorkArea& a = openedToPlant("VORDAT");
        a.goTop();
        std::vector<std::pair<std::string, xb::Value>> values;
        for (const auto& f : a.structure()) values.emplace_back(f.name, a.fieldGet(f.name));
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [field, v] : values)
            a.fieldPut(testsupport::fieldPass(), field,
                       field == "PERSNR" ? xb::Value(std::string(GetParam())) : field == "PROJEKT" ? xb::Value(std::string("Anbau")) : v);
        a.unlock();
        a.close();
    }
    std::string summary;
    drive([&] {
        user.dialog("H3000").type("antwort", "J").type("santwort", "N").press("OK");
        user.window();
        user.dialog("H3005").check([&summary](ui::Dialog& d) {
            summary = ui::headless::findItem(d, "bericht")->buffer;
        }).press("OK");
        choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
    });
    ASSERT_TRUE(user.done());
    const std::string flatSummary = flat(summary);
    EXPECT_NE(flatSummary.find("unter Auftrag 10000 geblieben, keinem der beiden Kunden zuzuordnen: 1 Anzahlung, "
                               "1 Forderung, 1 Buchung"),
              std::string::npos)
        << summary;
    EXPECT_EQ(flatSummary.find("umgestellt: 1 Anzahlung"), std::string::npos) << summary;
    std::vector<std::string> jobs;
    for (const auto& j : rows("VORDAT")) jobs.push_back(j.at("VORGANG") + " " + j.at("PROJEKT"));
    EXPECT_EQ(jobs, (std::vector<std::string>{"10000 Neubau Meier", "10001 Anbau"})) << summary;
    for (const char* table : {"TEILZAHL", "FORD", "DEBIT"})
        for (const auto& r : rows(table)) EXPECT_EQ(r.at("VORGANG"), "10000") << table << " " << r.at("RNR");

    drive([&] {
        finalInvoiceCopied();
        printInvoice("", "10001");
    });
    ASSERT_TRUE(user.done());
    expectIn(pdf("R10001"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 327,25"});
}

INSTANTIATE_TEST_SUITE_P(Forms, RenumberedJobOfOneCustomerRoad, ::testing::Values("00001", " 0001"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             return std::string(i.param[0] == ' ' ? "Blank" : "Zeros");
                         });

// After the invoice, an article that came in twice (an older copy, as an older program
// version left it) and a line the invoice's editor left marked deleted (a new line given
// up), the reorganisation with "J" throughout and the job range: the summary names the
// duplicate removed and the documents rewritten, the article search files still find
// the article, and the invoice prints again with its line and total.
TEST_F(InvoiceRoad, AReorganisationOfTheArticleAndJobFilesKeepsTheInvoice) {
    const auto storedLines = [] {
        return dbf::Table::tryOpen(os::native(netpath("R10000", folderOf("recpfad")) + ".dbf"), dbf::OpenMode::ReadOnly)
            ->recCount();
    };
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        // With "Artikel anhängen" on, the article entered again in the invoice goes to its
        // line (with nothing more: quantity 0); the editor marks the line entered deleted
        // and leaves it in the file until the document is packed.
        user.dialog("H0460").type("fiko10", "J").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "0").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("").type("artschan", "J").key(ui::key::Enter);
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Bearbeiten bestehende Rechnung"});
    });
    EXPECT_EQ(storedLines(), rows("R10000").size() + 1) << "the line given up is still in the file";
    // No menu path makes a second article of the same key: the entry, the copy, the
    // imports and the restores all seek the key first (a restore that appends removes
    // the duplicates itself). Such a copy comes from data an older program version
    // wrote, so it is planted here as that version would have left it.
    {
        dbf::WorkArea& a = openedToPlant("ARTIKEL");
        a.goTop();
        std::vector<std::pair<std::string, xb::Value>> values;
        for (const auto& f : a.structure()) values.emplace_back(f.name, a.fieldGet(f.name));
        ASSERT_TRUE(a.appendBlank());
        for (const auto& [field, v] : values)
            a.fieldPut(testsupport::fieldPass(), field, field == "DATUM" ? xb::Value(xb::Date::fromYmd(2020, 1, 1)) : v);
        a.unlock();
        a.close();
    }
    std::string summary;
    drive([&] {
        user.dialog("H3000").type("antwort", "J").type("aantwort", "J").type("dantwort", "J").type("rantwort", "J")
            .type("doppel", "J").type("santwort", "J").type("aufantwort", "J").press("OK");
        user.window();
        user.dialog("").type("datei1", "10000").type("datei2", "10000").press("OK");
        user.window();  // the word index built anew
        user.dialog("H3005").check([&summary](ui::Dialog& d) {
            summary = ui::headless::findItem(d, "bericht")->buffer;
        }).press("OK");
        user.message("H3002");
        choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
        printInvoice("", "");
    });
    EXPECT_EQ(summary.find("übersprungen"), std::string::npos) << summary;
    EXPECT_NE(summary.find("ARTIKEL: 2 Sätze vorher, 1 nachher, 1 entfernt"), std::string::npos) << summary;
    EXPECT_NE(summary.find("doppelte Sätze gelöscht: 1"), std::string::npos) << summary;
    EXPECT_NE(summary.find("Aufträge 10000 bis 10000: Belegdateien neu geschrieben: 3"), std::string::npos) << summary;
    ASSERT_EQ(rows("ARTIKEL").size(), 1u);
    EXPECT_EQ(storedLines(), rows("R10000").size()) << "the line given up is gone";
    // The search files of the articles, written anew: the word index, the text file of
    // the multi-term search and the full-text file.
    const auto size = [](const std::string& file) {
        std::error_code ec;
        return fs::file_size(os::native(g<Folders>().veqpfad + file), ec);
    };
    EXPECT_EQ(size("artikel.txt"), 95u);
    EXPECT_EQ(size("artvoll.txt"), 97u);
    std::ifstream text(os::native(g<Folders>().veqpfad + "artikel.txt"));
    std::string record;
    std::getline(text, record);
    EXPECT_EQ(record.substr(0, 15), "KABEL1         ");
    EXPECT_NE(record.find("MANTELLEITUNG NYM 3X1,5"), std::string::npos) << record;
    EXPECT_TRUE(fs::exists(os::native(g<Folders>().veqpfad + "artikel.WRT")));
    expectDocument(pdf("R10000"), "10000");
}

// The month's invoice and its credit note handed to the tax accountant: "Übergabe an
// ~DATEV" with the consultant and client typed on the first run, the export list read
// back, the booking batch checked, and exactly the two bookings booked off.
TEST_F(InvoiceRoad, TheInvoiceAndItsCreditNoteGoToDatev) {
    const xb::Date heute = xb::Date::today();
    const xb::Date erster = xb::Date::fromYmd(heute.year(), heute.month(), 1);
    const xb::Date letzter =
        (heute.month() == 12 ? xb::Date::fromYmd(heute.year() + 1, 1, 1) : xb::Date::fromYmd(heute.year(), heute.month() + 1, 1)) - 1;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        creditNote();

        // Each window of the run is titled as its menu item.
        user.dialog("H3160").check(titled("Übergabe an DATEV")).type("lwziel", "C:\\DATEV\\")
            .type("rechab", xb::dtoc(erster)).type("rechbis", xb::dtoc(letzter))
            .type("berater", "29098").type("mandant", "55003").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").check(titled("Übergabe an DATEV")).type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
    });
    const std::string list = pdf("Datev-Umsatz");
    expectIn(list, {firm.name, "DATEV-Übergabe Buchungsstapel",
                    "Zeitraum " + xb::dtoc(erster, true) + " bis " + xb::dtoc(letzter, true), "Erlöskonten: 19 % 4401",
                    "Gegenkonto", "10000", "90000", "Summen 327,25 327,25", "Seite 1 von 1"});
    expectSoundPrint(list);
    const std::filesystem::path batch = std::filesystem::path(os::native("C:\\DATEV\\opos.txt"));
    ASSERT_TRUE(std::filesystem::exists(batch));
    std::ifstream in(batch, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string faults;
    for (const auto& f : test::extfcheck::check(bytes)) faults += f + "\n";
    EXPECT_EQ(faults, "");
    // The new installation's first customer, number 1, is the debtor 10001.
    EXPECT_NE(bytes.find("327,25;\"S\";\"EUR\";;;;10001;4401;;"), std::string::npos) << bytes.substr(bytes.size() - 400);
    EXPECT_NE(bytes.find("327,25;\"H\";\"EUR\";;;;10001;4401;;"), std::string::npos);
    const auto bookings = rows("DEBIT");
    ASSERT_EQ(bookings.size(), 2u);
    for (const auto& b : bookings) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

std::string readBytes(const std::string& systemName) {
    std::ifstream in(std::filesystem::path(os::native(systemName)), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// The partial invoice of job 10000 handed to DATEV, then its final invoice printed and
// handed over by the next run: the final invoice's batch takes the partial invoice back
// beside it, so that over both batches the job's total of 327,25 (and with it its VAT)
// reaches the books once, and no booking is in both.
TEST_F(InvoiceRoad, APartialInvoiceHandedOverBeforeItsFinalInvoiceReachesTheBooksOnce) {
    std::string erste;
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        datevRun(true);
        finalInvoiceCopied();
        printInvoice("", "10001");
        datevRun(false, [&] { erste = readBytes("C:\\DATEV\\opos.txt"); });
    });
    const std::string zweite = readBytes("C:\\DATEV\\opos.txt");
    for (const std::string& batch : {erste, zweite}) {
        std::string faults;
        for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
        EXPECT_EQ(faults, "") << batch;
    }
    EXPECT_NE(erste.find("327,25;\"S\";\"EUR\";;;;10001;4401;;"), std::string::npos) << erste;
    EXPECT_NE(zweite.find("327,25;\"H\";\"EUR\";;;;10001;4401;;"), std::string::npos) << zweite;
    EXPECT_NE(zweite.find("\"10000/S\""), std::string::npos) << zweite;
    EXPECT_EQ(test::extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    const std::map<std::string, std::string> job = {{"10000", "V10000"}, {"10001", "V10000"}, {"10000/S", "V10000"}};
    EXPECT_EQ(test::extfcheck::sums({erste, zweite}, job), (std::map<std::string, long long>{{"V10000", 32725}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

// The partial invoice handed to DATEV, its final invoice printed, and the final invoice's
// receivable cleared by the sibling program (paid). The next run asks: not sure it is
// paid (N), the final invoice and the taking back of its partial invoice wait together,
// said once, and no file is written; handed over as it stands (J), both go together and
// the receivable stays cleared. Over all batches the job's total once.
TEST_F(InvoiceRoad, AFinalInvoiceWhoseReceivableWasClearedGoesOnlyWithTheTakingBackOfItsPartialInvoice) {
    std::string erste;
    const ui::headless::MessageExpectation* gewartet = nullptr;
    const auto ausgebucht = [] {
        dbf::Workspace briskal;
        dbf::WorkArea& f = briskal.select(1);
        ASSERT_TRUE(f.open(os::native(g<Folders>().faktpfad + "FORD.DBF"), "FORD", dbf::OpenMode::Shared));
        for (f.goTop(); !f.eof(); f.skip(1))
            if (xb::alltrim(f.fieldGet("RNR").text()) == "10001") {
                ASSERT_TRUE(f.lockRecord());
                f.deleteRecord();
                f.unlock();
            }
    };
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        datevRun(true);
        finalInvoiceCopied();
        printInvoice("", "10001");
        const xb::Date heute = xb::Date::today();
        user.dialog("H3160")
            .check([&](ui::Dialog&) {
                erste = readBytes("C:\\DATEV\\opos.txt");
                ausgebucht();
            })
            .type("lwziel", "C:\\DATEV\\")
            .type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
            .type("rechbis", xb::dtoc(heute))
            .press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.dialog("H3166").type("ohneford", "N").press("OK");
        gewartet = &user.message("H3161");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        datevRun(false, {}, "J");
    });
    ASSERT_NE(gewartet, nullptr);
    std::string gesagt;
    for (const std::string& l : gewartet->lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("Es wurde nichts übergeben"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("Beleg 10001: keine Forderung in FORD"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("mit ihr bleibt die Verrechnung 10000/S"), std::string::npos) << gesagt;
    EXPECT_EQ(gesagt.find("Beleg 10000/S"), std::string::npos) << gesagt;
    const std::string zweite = readBytes("C:\\DATEV\\opos.txt");
    EXPECT_NE(zweite.find("\"10000/S\""), std::string::npos) << zweite;
    EXPECT_NE(zweite.find(";10001;"), std::string::npos) << zweite;
    EXPECT_EQ(test::extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    const std::map<std::string, std::string> job = {{"10000", "V10000"}, {"10001", "V10000"}, {"10000/S", "V10000"}};
    EXPECT_EQ(test::extfcheck::sums({erste, zweite}, job), (std::map<std::string, long long>{{"V10000", 32725}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
    for (const auto& f : rows("FORD")) EXPECT_NE(f.at("RNR"), "10001") << "the paid invoice is not open again";
}

// Invoice 10000 printed, paid and its receivable cleared by the sibling program, then
// printed again under its number typed (the counter's next one is proposed: it was
// booked), as a run's advice may lead a user to: the print says the invoice is settled,
// opens no receivable and books nothing again.
TEST_F(InvoiceRoad, APaidInvoicePrintedAgainIsNotOpenAgain) {
    const auto cleared = [] {
        dbf::Workspace sibling;
        dbf::WorkArea& f = sibling.select(1);
        ASSERT_TRUE(f.open(os::native(g<Folders>().faktpfad + "FORD.DBF"), "FORD", dbf::OpenMode::Shared));
        for (f.goTop(); !f.eof(); f.skip(1))
            if (xb::alltrim(f.fieldGet("RNR").text()) == "10000") {
                ASSERT_TRUE(f.lockRecord());
                f.deleteRecord();
                f.unlock();
            }
    };
    const ui::headless::MessageExpectation* settled = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        user.dialog("H2300").check([&](ui::Dialog&) { cleared(); }).type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10000")
                << "the job's booked invoice is proposed for its reprint, not a second number";
        }).type("annummer", "10000").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        settled = &user.message("H9111");  // in the place of the turnover it tells of a print it books
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_NE(settled, nullptr);
    std::string said;
    for (const std::string& l : settled->lines()) said += l + "\n";
    EXPECT_NE(said.find("Beleg 10000 ist gebucht und seine Forderung ausgeglichen"), std::string::npos) << said;
    for (const auto& f : rows("FORD")) EXPECT_NE(f.at("RNR"), "10000") << "the paid invoice is not open again";
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
    EXPECT_EQ(bookings, std::vector<std::string>{"10000 327.25"});
}

// The partial invoice "1. Abschlag" of job 10000 printed and not handed over, then its
// final invoice printed, the print killed at each write of its hand-over in turn, and the
// next "Übergabe an DATEV": over the batch the job's amount once, whether the final
// invoice went with the taking back of its partial invoice or the partial invoice alone,
// and every booking the batch carries has its receivable.
TEST_F(InvoiceRoad, AFinalInvoiceKilledAtAWriteOfItsHandOverReachesTheBooksOnce) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        finalInvoiceCopied();
    });
    // The installation as the final invoice's print finds it, put back before each kill.
    const fs::path root = inst.root();
    const KeptInstallation kept(root);
    const int alle = killedInvoicePrint(0, false);
    ASSERT_GT(alle, 5);
    const std::map<std::string, std::string> job = {{"10000", "V10000"}, {"10001", "V10000"}, {"10000/S", "V10000"}};
    bool sawFinal = false, sawPartial = false;
    for (int n = 1; n <= alle; n += std::max(1, alle / 40)) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        kept.putBack();
        killedInvoicePrint(n, false);
        drive([&] { datevRun(true); });
        const std::string batch = readBytes("C:\\DATEV\\opos.txt");
        std::string faults;
        for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
        EXPECT_EQ(faults, "") << batch;
        EXPECT_EQ(test::extfcheck::sums({batch}, job), (std::map<std::string, long long>{{"V10000", 32725}})) << batch;
        std::set<std::string> receivables;
        for (const auto& f : rows("FORD")) receivables.insert(f.at("RNR"));
        bool final = false;
        for (const std::string& b : test::extfcheck::bookings(batch)) {
            const std::string nr = b.substr(0, b.find(' '));
            EXPECT_EQ(receivables.count(nr.substr(0, nr.find('/'))), 1u) << "the receivable of " << nr;
            final |= nr == "10001";
        }
        sawFinal |= final;
        sawPartial |= !final;
        if (HasFailure()) return;
    }
    EXPECT_TRUE(sawFinal && sawPartial) << "kills on both sides of the hand-over's change";
}

// Another workstation holds the booking table, or the receivables, when the invoice's
// hand-over comes, after its PDF: the hand-over asks, and given up it ends neither the
// program nor the printout. It says in one message that the invoice is not handed over
// and to print it again under its number; the job is not marked printed and keeps the
// number. Printed again once the table is free, invoice 10000 is booked once, under the
// number the customer holds, and the counter gave no other.
TEST_F(InvoiceRoad, AnInvoiceWhoseBookingTableIsLockedIsBookedWhenPrintedAgainUnderItsNumber) {
    invoiceWithALockedTable("DEBIT", "Die Buchungsdatei ist an einem anderen Arbeitsplatz gesperrt");
}
TEST_F(InvoiceRoad, AnInvoiceWhoseReceivablesAreLockedIsBookedWhenPrintedAgainUnderItsNumber) {
    invoiceWithALockedTable("FORD", "Die Forderungsdatei ist an einem anderen Arbeitsplatz gesperrt");
}

// The accounting program's import table (named by BUCHFIKO in the accounting folder)
// held by another workstation when invoice 10000's hand-over comes, after its PDF: the
// hand-over asks and, given up, writes neither the receivable, the booking nor the
// import record, and says so. Printed again once the table is free, the invoice is
// booked once and its import record written once, with the receivable in one change.
TEST_F(InvoiceRoad, AnInvoiceWhoseAccountingImportTableIsLockedIsHandedOverWhenPrintedAgain) {
    std::string importTable;
    std::vector<std::string> told;
    drive([&] {
        const fs::path ledger = os::native(g<Folders>().buchpfad);
        fs::create_directories(ledger);
        testsupport::makeTableByName(ledger / "BUCHFIKO.dbf",
                                     {{"PROGRAMM", 'C', 10, 0}, {"KONTO", 'C', 8, 0}, {"BUCHDATEI", 'C', 12, 0}},
                                     {{{"PROGRAMM", xb::Value(std::string("VEQ"))},
                                       {"BUCHDATEI", xb::Value(std::string("BUCHIMP"))}}});
        testsupport::makeTable(ledger / "BUCHIMP.dbf",
                               {{"PROGRAMM", 'C', 10, 0}, {"OPNUMMER", 'N', 10, 0}, {"KONTO", 'C', 8, 0},
                                {"BETRAG", 'N', 12, 2}},
                               {});
        importTable = g<Folders>().buchpfad + "BUCHIMP";
        customer();
        article();
        job();
        invoiceFromOffer();
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::locksTable(os::native(importTable + ".DBF")));
            EXPECT_TRUE(other->held());
        }).type("mailversand", "N").press("OK");
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        const ui::headless::MessageExpectation& refused = user.message("H9010");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
        told = refused.lines();
        other.reset();
        EXPECT_TRUE(rows("FORD").empty()) << "no receivable";
        EXPECT_TRUE(rows("DEBIT").empty()) << "no booking";
        EXPECT_TRUE(rows(importTable).empty()) << "no import record";
        invoicePrint([](ui::Dialog&) {}, true);
    });
    ASSERT_GE(told.size(), 4u);
    EXPECT_EQ(told.at(1), "Beleg 10000 wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
    EXPECT_EQ(told.at(2), "Die Übergabedatei der Buchhaltung " + importTable + " ist an einem anderen Arbeitsplatz gesperrt");
    EXPECT_EQ(told.at(3), "Bitte den Beleg unter derselben Nummer 10000 erneut drucken, sobald sie frei ist");
    ASSERT_EQ(rows("FORD").size(), 1u);
    ASSERT_EQ(rows("DEBIT").size(), 1u);
    const auto imported = rows(importTable);
    ASSERT_EQ(imported.size(), 1u) << "the import record once";
    EXPECT_EQ(imported.at(0).at("OPNUMMER"), "10000");
    EXPECT_EQ(imported.at(0).at("BETRAG"), "327.25");
    EXPECT_EQ(imported.at(0).at("PROGRAMM"), "VEQ");
}

// The stock an invoice books while another workstation works on article KABEL1 (100 in
// stock) at the "Aktualisierung Bestand" question: a booking of 30 off made there meanwhile
// stays booked (the invoice's 10 leave 60), and the article held there asks and, given
// up, keeps its stock and is named with the quantity not booked.
class StockRoad : public InvoiceRoad {
protected:
    // Invoice 10000 of job 10000 with the stock kept, the other workstation at article
    // KABEL1 (`held`: holding it; else booking 30 off); answers the message on the stock.
    std::vector<std::string> invoiceBesideTheArticlesOtherWorkstation(bool held) {
        std::vector<std::string> told;
        drive([&] {
            customer();
            article();
            job();
            user.dialog("H0460").type("v833", "J").press("OK");
            choose({"~Stammdaten", "~Firmenkonstanten", "~Schalterstellungen"});
            invoiceFromOffer();
            const std::string articles = os::native(folderOf(findTable("ARTIKEL")->folder) + "ARTIKEL.DBF");
            {
                dbf::Workspace here;
                dbf::WorkArea& a = here.select(1);
                ASSERT_TRUE(a.open(articles, "ARTIKEL", dbf::OpenMode::Shared));
                a.goTo(1);
                ASSERT_TRUE(a.lockRecord());
                a.fieldPut(testsupport::fieldPass(), "BESTAND", xb::Value(100.0, 2));
                a.unlock();
            }
            const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
            std::unique_ptr<test::OtherWorkstation> other;
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            user.dialog("H2302").press("OK");
            user.dialog("H1057").key(ui::key::Enter);
            user.message("H9001");
            user.preview().close();
            user.dialog("H9111").type("mailversand", "N").press("OK");
            user.message("H9111");
            user.dialog("Aktualisierung Bestand").check([&](ui::Dialog&) {
                if (held) {
                    other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksRecord(articles, 1));
                } else {
                    other = std::make_unique<test::OtherWorkstation>([articles] {
                        dbf::Workspace there;
                        dbf::WorkArea& a = there.select(1);
                        if (!a.open(articles, "ARTIKEL", dbf::OpenMode::Shared)) return false;
                        a.goTo(1);
                        if (!a.lockRecord()) return false;
                        a.fieldPut(testsupport::fieldPass(), "BESTAND", xb::Value(a.fieldGet("BESTAND").number() - 30, 2));
                        a.unlock();
                        a.close();
                        return true;
                    });
                }
                EXPECT_TRUE(other->held());
            }).type("nabgang", "10").key(ui::key::Enter);
            if (held) {
                user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
                user.message("H9010");  // the lock functions give the article up
                const ui::headless::MessageExpectation& m = user.message("H2320");
                user.dialog("H2304").check([&](ui::Dialog&) { told = m.lines(); }).type("antwort", "N").key(ui::key::Enter);
            } else {
                user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
            }
            choose({"~Ausdrucke", "~Rechnung"});
            other.reset();
        });
        EXPECT_EQ(rows("DEBIT").size(), 1u) << "the invoice booked once";
        return told;
    }
};

TEST_F(StockRoad, AStockBookedElsewhereAtTheQuestionStaysBooked) {
    invoiceBesideTheArticlesOtherWorkstation(false);
    EXPECT_EQ(rows("ARTIKEL").at(0).at("BESTAND"), "60.00");
}

TEST_F(StockRoad, AnArticleHeldElsewhereAsksAndGivenUpIsNamedWithItsQuantity) {
    const std::vector<std::string> told = invoiceBesideTheArticlesOtherWorkstation(true);
    EXPECT_EQ(rows("ARTIKEL").at(0).at("BESTAND"), "100.00");
    ASSERT_EQ(told.size(), 4u);
    EXPECT_EQ(told.at(1), "Der Bestand dieser Artikel wurde nicht gebucht, sie sind an einem anderen Arbeitsplatz gesperrt:");
    EXPECT_EQ(told.at(2), "Artikel KABEL1: Abgang 10");
}

// The partial invoice "1. Abschlag" of job 10000 printed while another workstation holds
// the receivables or the bookings from its mail offer on: its PDF is out, its hand-over
// asks and, given up, writes none of the three, says which table refused and asks to
// print it again under its number; the program goes on. (The partial payments can't be
// taken whole meanwhile: the print holds its number's reservation there.) The next
// partial invoice of the job proposes 10000 and, printed under it, books it once with
// its payment record; the counter gave no other number, and the final invoice deducts it.
TEST_F(InvoiceRoad, APartialInvoiceRefusedAfterItsPdfIsBookedWhenPrintedAgainUnderItsNumber) {
    struct Case {
        const char* table;
        const char* why;
    };
    for (const Case& c : {Case{"FORD", "Die Forderungsdatei ist an einem anderen Arbeitsplatz gesperrt"},
                          Case{"DEBIT", "Die Buchungsdatei ist an einem anderen Arbeitsplatz gesperrt"}}) {
        SCOPED_TRACE(c.table);
        test::FrameInstallation office{true, false};
        moveTo(office);
        std::vector<std::string> told;
        drive([&] {
            customer();
            article();
            job();
            {
                const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
                std::unique_ptr<test::OtherWorkstation> other;
                user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
                user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
                user.dialog(kEditor).press("OK");
                user.dialog("H1710").key(ui::key::PgDn);
                user.dialog("H1057").key(ui::key::PgDn);
                user.message("H9001");
                user.preview().close();
                user.dialog("H9111").check([&](ui::Dialog&) {
                    other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                        os::native(folderOf(findTable(c.table)->folder) + c.table + ".DBF")));
                    EXPECT_TRUE(other->held());
                }).type("mailversand", "N").press("OK");
                user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
                user.message("H9010");
                const ui::headless::MessageExpectation& nichtUebergeben = user.message("H9010");
                user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
                choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
                told = nichtUebergeben.lines();
            }
            ASSERT_FALSE(pdfFile("R10000").empty()) << "the partial invoice went out";
            EXPECT_TRUE(rows("FORD").empty()) << "no receivable";
            EXPECT_TRUE(rows("DEBIT").empty()) << "no booking";
            for (const auto& t : rows("TEILZAHL")) EXPECT_EQ(t.at("BETRAG"), "0.00") << "no payment recorded";
            partialInvoice(false, [](ui::headless::DialogExpectation& page) {
                page.check([](ui::Dialog& d) {
                    EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10000")
                        << "the job's partial invoice proposed";
                });
            });
            finalInvoiceCopied();
            printInvoice("", "10001");
        });
        ASSERT_GE(told.size(), 4u);
        EXPECT_EQ(told.at(1), "Beleg 10000 wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
        EXPECT_EQ(told.at(2), c.why);
        EXPECT_EQ(told.at(3), "Bitte den Beleg unter derselben Nummer 10000 erneut drucken, sobald sie frei ist");
        std::vector<std::string> receivables;
        for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR"));
        EXPECT_EQ(receivables, (std::vector<std::string>{"10000 TR", "10001 AR"}));
        const auto payments = rows("TEILZAHL");
        ASSERT_EQ(payments.size(), 1u);
        EXPECT_EQ(payments.at(0).at("RNR") + " " + payments.at(0).at("BETRAG"), "10000 327.25");
        expectIn(pdf("R10001"), {"abzüglich Abschlagszahlungen 327,25", "1. Abschlag 275,00 19,0 % 52,25 327,25"});
        std::vector<std::string> bookings;
        for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
        EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25", "10001 327.25", "10000/S -327.25"}));
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10002") << "no number but 10000 and 10001 given";
        if (HasFailure()) return;
    }
}

// The partial invoice of job 10000 killed at each write of its print in turn, from its
// job's choice on, then printed again as proposed: whatever the kill left, a PDF the
// killed print put out is booked under its number, each receivable has its booking
// and its payment record, and no number carries two receivables.
TEST_F(InvoiceRoad, APartialInvoiceKilledAtAnyWriteOfItsPrintIsBookedUnderItsNumber) {
    drive([&] {
        customer();
        article();
        job();
    });
    const fs::path root = inst.root();
    const KeptInstallation kept(root);
    const auto partial = [this](const Count& count) { partialInvoice(false, {}, count); };
    const int alle = killedPrint(0, partial);
    ASSERT_GT(alle, 20);
    bool sawGiven = false;
    for (int n = 1; n <= alle; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        kept.putBack();
        killedPrint(n, partial);
        const bool given = !pdfFile("R10000").empty();  // the customer may hold it
        const bool booked = !rows("FORD").empty();
        sawGiven |= given && !booked;
        drive([&] { partial([](ui::Dialog&) {}); });
        const auto receivables = oncePerNumber("FORD", "RBETRAG");
        const auto bookings = oncePerNumber("DEBIT", "UMSATZ");
        const auto payments = oncePerNumber("TEILZAHL", "BETRAG");
        EXPECT_EQ(receivables, bookings) << "each receivable with its booking";
        EXPECT_EQ(receivables, payments) << "each receivable with its payment record";
        if (given) {
            EXPECT_EQ(receivables.count("10000"), 1u) << "what the killed print put out booked";
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(sawGiven) << "kills between the PDF and its booking";
}

// The immediate invoice of customer 1 printed while another workstation holds the
// receivables or the bookings from its mail offer on: its PDF R10000 is out, its
// hand-over asks and, given up, writes neither, and asks to print it again under its
// number; the program goes on. The customer's next immediate invoice, its lines read in
// again, proposes 10000 and books it once; the counter gave no other number, and the
// immediate invoice after it is 10001.
TEST_F(InvoiceRoad, AnImmediateInvoiceRefusedAfterItsPdfIsBookedWhenPrintedAgainUnderItsNumber) {
    struct Case {
        const char* table;
        const char* why;
    };
    for (const Case& c : {Case{"FORD", "Die Forderungsdatei ist an einem anderen Arbeitsplatz gesperrt"},
                          Case{"DEBIT", "Die Buchungsdatei ist an einem anderen Arbeitsplatz gesperrt"}}) {
        SCOPED_TRACE(c.table);
        test::FrameInstallation office{true, false};
        moveTo(office);
        std::vector<std::string> told;
        const Count none = [](ui::Dialog&) {};
        drive([&] {
            customer();
            article();
            immediateRefusedAfterItsPdf(c.table, told);
            ASSERT_FALSE(pdfFile("R10000").empty()) << "the immediate invoice went out";
            EXPECT_TRUE(rows("FORD").empty()) << "no receivable";
            EXPECT_TRUE(rows("DEBIT").empty()) << "no booking";
            immediatePrint(none, true, "10000");
            EXPECT_FALSE(sofortrechnungBehalten("10000")) << "kept no more once booked";
            immediatePrint(none, false, "10001");
        });
        ASSERT_GE(told.size(), 4u);
        EXPECT_EQ(told.at(1), "Beleg 10000 wurde nicht übergeben: weder die Forderung noch die Buchung sind geschrieben");
        EXPECT_EQ(told.at(2), c.why);
        EXPECT_EQ(told.at(3), "Bitte den Beleg unter derselben Nummer 10000 erneut drucken, sobald sie frei ist");
        std::vector<std::string> receivables, bookings;
        for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR") + " " + f.at("RBETRAG"));
        for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
        EXPECT_EQ(receivables, (std::vector<std::string>{"10000 SR 327.25", "10001 SR 327.25"}));
        EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25", "10001 327.25"}));
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10002") << "no number but 10000 and 10001 given";
        if (HasFailure()) return;
    }
}

// The immediate invoice of customer 1 killed at each write of its print in turn, from
// its header page on (its number, the print work tables, its receivable and booking,
// the stock), then the customer's next immediate invoice printed as proposed: whatever
// the kill left, a PDF the killed print put out is booked under its number, each
// receivable has its booking, no number carries two receivables, and no number booked
// is kept for a reprint any more.
TEST_F(InvoiceRoad, AnImmediateInvoiceKilledAtAnyWriteOfItsPrintIsBookedUnderItsNumber) {
    drive([&] {
        customer();
        article();
    });
    const fs::path root = inst.root();
    const KeptInstallation kept(root);
    const auto immediate = [this](const Count& count) { immediatePrint(count); };
    const int alle = killedPrint(0, immediate);
    ASSERT_GT(alle, 20);
    bool sawGiven = false;
    for (int n = 1; n <= alle; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        kept.putBack();
        killedPrint(n, immediate);
        const bool given = !pdfFile("R10000").empty();  // the customer may hold it
        const bool booked = !rows("FORD").empty();
        sawGiven |= given && !booked;
        drive([&] {
            immediate([](ui::Dialog&) {});
            for (const auto& f : rows("FORD")) EXPECT_FALSE(sofortrechnungBehalten(f.at("RNR"))) << "booked and kept " << f.at("RNR");
        });
        const auto receivables = oncePerNumber("FORD", "RBETRAG");
        const auto bookings = oncePerNumber("DEBIT", "UMSATZ");
        EXPECT_EQ(receivables, bookings) << "each receivable with its booking";
        if (given) {
            EXPECT_EQ(receivables.count("10000"), 1u) << "what the killed print put out booked";
        }
        if (HasFailure()) return;
    }
    EXPECT_TRUE(sawGiven) << "kills between the PDF and its booking";
}

// The number an immediate invoice keeps (10000, its hand-over refused after its PDF)
// in SORECH.NR beside its work table, as a colleague, the disk or a kill may leave it:
// a link planted at its name (to a copy of the file itself), a digit changed, the file
// cut, or a work file beside it that a kill before its rename left. Only a whole file
// of the program's own at its name is read: anything else is read as none, with a
// message, and the next immediate invoice gets the counter's 10001, never a number the
// file did not keep; the link's target stays as it was. A work file beside it changes
// nothing: 10000 is proposed and booked.
TEST_F(InvoiceRoad, TheKeptNumberOfAnImmediateInvoiceIsReadOnlyFromAWholeFileOfItsOwn) {
    struct Case {
        const char* what;
        std::function<void(const fs::path& file, const fs::path& elsewhere)> leave;
        const char* proposed;
    };
    const auto contents = [](const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto withDigit = [contents](const fs::path& file, const fs::path&) {
        std::string text = contents(file);
        text.replace(text.find("10000"), 5, "10009");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    };
    const auto cut = [](const fs::path& file, const fs::path&) {
        fs::resize_file(file, fs::file_size(file) - 3);
    };
    const auto link = [](const fs::path& file, const fs::path& elsewhere) {
        fs::copy_file(file, elsewhere / "SORECH.NR");
        fs::remove(file);
        fs::create_symlink(elsewhere / "SORECH.NR", file);
    };
    const auto workFileBeside = [contents](const fs::path& file, const fs::path&) {
        std::string text = contents(file);
        text.replace(text.find("10000"), 5, "10009");
        std::ofstream(file.string() + ".elsewhere-4711.new", std::ios::binary) << text;
    };
    for (const Case& c : {Case{"a link at its name", link, "10001"}, Case{"a digit changed", withDigit, "10001"},
                          Case{"cut", cut, "10001"}, Case{"a work file beside it", workFileBeside, "10000"}}) {
        SCOPED_TRACE(c.what);
        test::FrameInstallation office{true, false};
        moveTo(office);
        testsupport::TempDir elsewhere;
        std::vector<std::string> refused;
        const ui::headless::MessageExpectation* unreadable = nullptr;
        std::string linkedBefore;
        drive([&] {
            customer();
            article();
            immediateRefusedAfterItsPdf("DEBIT", refused);
            const fs::path file = os::native(sofortnummerndatei());
            ASSERT_TRUE(fs::is_regular_file(file)) << "the number kept beside SORECH";
            c.leave(file, elsewhere.path());
            if (fs::is_symlink(file)) linkedBefore = contents(elsewhere.path() / "SORECH.NR");
            const bool damaged = std::string(c.proposed) != "10000";
            user.dialog("H1500").type("antwort2", "J").type("persnrsuch", "1").press("OK");
            user.dialog(kEditor).key(ui::key::Esc);
            if (damaged) unreadable = &user.message("H2100");
            user.dialog("H1505").check([&](ui::Dialog& d) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), c.proposed);
            }).key(ui::key::PgDn);
            user.dialog("H1057").key(ui::key::PgDn);
            user.message("H9001");
            user.preview().close();
            afterThePrint(false);
            user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
            choose({"~Bearbeitung", "~Sofortrechnung"});
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file))) << "a file of its own at its name again";
        });
        if (std::string(c.proposed) != "10000") {
            ASSERT_NE(unreadable, nullptr);
            ASSERT_GE(unreadable->lines().size(), 3u);
            EXPECT_NE(unreadable->lines().at(1).find("sind nicht lesbar"), std::string::npos) << unreadable->lines().at(1);
        }
        if (!linkedBefore.empty()) {
            EXPECT_EQ(contents(elsewhere.path() / "SORECH.NR"), linkedBefore)
                << "the link's target untouched";
        }
        std::vector<std::string> receivables;
        for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR"));
        EXPECT_EQ(receivables, std::vector<std::string>{c.proposed});
        if (HasFailure()) return;
    }
}

// The number an immediate invoice keeps (10000, its hand-over refused after its PDF)
// goes into the master backup with SORECH and comes back with its restore onto a new
// office: there the customer's next immediate invoice is proposed 10000 and books it,
// and no number but 10000 is given. The kept numbers' copy stands in the set's
// manifest: one byte of it changed, the restore is refused before it changes anything.
TEST_F(InvoiceRoad, TheKeptNumberOfAnImmediateInvoiceGoesWithTheMasterBackupAndItsRestore) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    std::vector<std::string> refused;
    drive([&] {
        customer();
        article();
        immediateRefusedAfterItsPdf("DEBIT", refused);
        EXPECT_EQ(sofortrechnungBehalten("10000").value_or(SofortrechnungBehalten{}).kunde, "1");
    });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    const std::vector<std::string> written = masterBackupOntoE(set);
    ASSERT_TRUE(user.done());
    EXPECT_EQ(written.back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(written);
    ASSERT_TRUE(fs::is_regular_file(set / "SORECH.NR"));

    test::FrameInstallation second(true, false);
    mapDrive(second.root(), 'E', stick);
    second.startHere();  // with its drive map
    moveTo(second);
    std::size_t tables = 0;
    for (const MasterTable& entry : masterTables())
        for (const MasterTable& t : tablesOf(entry, set.string())) tables += fs::exists(set / (t.setName + ".DBF"));
    const auto restore = [&](const std::function<void()>& answers) {
        drive([&] {
            user.dialog("H3120").type("antwort", "J").press("OK");
            user.dialog("H3121").type("lwziel", "E").press("OK");
            answers();
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
        });
        ASSERT_TRUE(user.done());
    };
    const std::size_t shownBefore = user.record().size();
    restore([&] {
        for (std::size_t n = 0; n < tables; ++n) user.dialog("H3122").type("antwort", "J").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");
    });
    const std::vector<std::string> restored = messageLinesSince(shownBefore, "H3123");
    ASSERT_FALSE(restored.empty());
    EXPECT_EQ(restored.back(), "Alle Rücksicherungen durchgeführt") << ::testing::PrintToString(restored);
    fs::path live;
    drive([&] {
        EXPECT_EQ(sofortrechnungBehalten("10000").value_or(SofortrechnungBehalten{}).kunde, "1") << "kept again after the restore";
        immediatePrint([](ui::Dialog&) {}, true, "10000");
        EXPECT_FALSE(sofortrechnungBehalten("10000")) << "kept no more once booked";
        live = os::native(sofortnummerndatei());
    });
    ASSERT_TRUE(user.done());
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000"});
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";

    {
        std::fstream f(set / "SORECH.NR", std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(-3, std::ios::end);
        f.put('#');
    }
    const std::string liveBefore = testsupport::capture("sha256sum < '" + live.string() + "'");
    const ui::headless::MessageExpectation* damaged = nullptr;
    restore([&] { damaged = &user.message("H3121"); });
    ASSERT_NE(damaged, nullptr);
    const auto& said = damaged->lines();
    EXPECT_NE(std::find(said.begin(), said.end(), "Datei SORECH.NR ist seit der Sicherung verändert"), said.end())
        << ::testing::PrintToString(said);
    EXPECT_EQ(testsupport::capture("sha256sum < '" + live.string() + "'"), liveBefore) << "the live numbers untouched";

    // A set written before the backup carried the kept numbers (neither the file nor its
    // line in the manifest): the tables come back, the live numbers stay, and the
    // message says so.
    fs::remove(set / "SORECH.NR");
    {
        std::ifstream in(set / "SICHINFO.TXT", std::ios::binary);
        std::string manifest, line;
        while (std::getline(in, line))
            if (line.rfind("DATEI;SORECH.NR;", 0) != 0) manifest += line + "\n";
        in.close();
        std::ofstream(set / "SICHINFO.TXT", std::ios::binary | std::ios::trunc) << manifest;
    }
    const std::size_t shownAtTheOlderSet = user.record().size();
    restore([&] {
        for (std::size_t n = 0; n < tables; ++n) user.dialog("H3122").type("antwort", "J").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");
    });
    const std::string told = ::testing::PrintToString(messageLinesSince(shownAtTheOlderSet, "H3123"));
    EXPECT_NE(told.find("Vorgemerkte Nummern der Sofortrechnungen (SORECH.NR): nicht in der Sicherung, bleiben "
                        "unverändert"),
              std::string::npos)
        << told;
    EXPECT_EQ(testsupport::capture("sha256sum < '" + live.string() + "'"), liveBefore) << "the live numbers kept";
}

// The kept numbers can't be read at a later master backup (the live SORECH.NR cut): the
// set then keeps no list of the earlier backup beside its fresh copy of SORECH, which
// its restore would bring back unnoticed. The summary names the file, and neither the
// set nor its manifest holds SORECH.NR any more.
TEST_F(InvoiceRoad, AMasterBackupThatCannotReadTheKeptNumbersKeepsNoOlderListInItsSet) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    std::vector<std::string> refused;
    fs::path live;
    drive([&] {
        customer();
        article();
        immediateRefusedAfterItsPdf("DEBIT", refused);
        live = os::native(sofortnummerndatei());
    });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    const std::vector<std::string> first = masterBackupOntoE(set);
    ASSERT_EQ(first.back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(first);
    ASSERT_TRUE(fs::is_regular_file(set / "SORECH.NR")) << "the earlier backup's list";

    fs::resize_file(live, fs::file_size(live) - 3);
    const std::vector<std::string> second = masterBackupOntoE(set);
    const std::string prefix = "Vorgemerkte Nummern der Sofortrechnungen (SORECH.NR): in ";
    EXPECT_NE(std::find_if(second.begin(), second.end(),
                           [&](const std::string& l) { return l.starts_with(prefix) && l.ends_with(" nicht lesbar"); }),
              second.end())
        << ::testing::PrintToString(second);
    EXPECT_TRUE(fs::is_regular_file(set / "SORECH.DBF")) << "SORECH copied afresh";
    EXPECT_FALSE(fs::exists(fs::symlink_status(set / "SORECH.NR"))) << "no older list beside it";
    std::ifstream manifest(set / "SICHINFO.TXT", std::ios::binary);
    ASSERT_TRUE(manifest.is_open());
    for (std::string line; std::getline(manifest, line);)
        EXPECT_NE(line.rfind("DATEI;SORECH.NR;", 0), 0u) << line;
}

// A second master backup into the same set after an invoice: the set's copies of the
// counters and of the tables a gate decides are replaced whole by the tables as they
// stand, the invoice's counter with them; nothing is refused.
TEST_F(InvoiceRoad, ASecondMasterBackupIntoTheSetHoldsTheCounterAnInvoiceMovedSince) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    drive([&] {
        customer();
        article();
    });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    const std::vector<std::string> first = masterBackupOntoE(set);
    ASSERT_EQ(first.back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(first);
    const std::string before = rows("E:\\VEQ\\SICH\\FIKONST1").at(0).at("RNUMMER");
    drive([&] { immediatePrint([](ui::Dialog&) {}, false, "10000"); });
    ASSERT_TRUE(user.done());
    const std::string now = rows("FIKONST1").at(0).at("RNUMMER");
    ASSERT_NE(now, before) << "the invoice moved the counter";
    const std::vector<std::string> second = masterBackupOntoE(set);
    EXPECT_EQ(second.back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(second);
    EXPECT_EQ(rows("E:\\VEQ\\SICH\\FIKONST1").at(0).at("RNUMMER"), now) << "the set holds the counter as it stands";
}

// A folder at the name of the numbers immediate invoices keep: the immediate invoice
// can't keep its number, so it stops before anything goes out, the number given back,
// and says why; the program goes on, and once the folder is gone the immediate invoice
// is 10000.
TEST_F(InvoiceRoad, AnImmediateInvoiceThatCannotKeepItsNumberStopsBeforeItsOutput) {
    const ui::headless::MessageExpectation* stopped = nullptr;
    drive([&] {
        customer();
        article();
        const fs::path file = os::native(sofortnummerndatei());
        fs::create_directory(file);
        user.dialog("H1500").type("antwort2", "N").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.message("H2100");  // nothing to be read at its name
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        stopped = &user.message("");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        EXPECT_TRUE(pdfFile("R10000").empty()) << "nothing went out";
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000") << "the number given back";
        fs::remove(file);
        immediatePrint([](ui::Dialog&) {}, false, "10000");
    });
    ASSERT_NE(stopped, nullptr);
    ASSERT_GE(stopped->lines().size(), 3u);
    EXPECT_NE(stopped->lines().at(1).find("Die Nummer 10000 kann nicht in "), std::string::npos) << stopped->lines().at(1);
    EXPECT_EQ(stopped->lines().at(2), "Die Datei lässt sich nicht schreiben; der Beleg wird nicht gedruckt");
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
}

// An office that names a credit note after the invoice it corrects: "10000/K1" has the form
// of invoice 10000's first correction. The firm constants refuse it as the credit notes'
// counter, and typed on the credit note's header page the draw refuses it, naming the
// form, before any paper: the counter, the receivables and the bookings stay.
TEST_F(InvoiceRoad, ACreditNoteNumberOfTheFormOfAnInvoicesCorrectionIsRefused) {
    const ui::headless::MessageExpectation* atTheCounter = nullptr;
    const ui::headless::MessageExpectation* typed = nullptr;
    const std::string form = "hat die Form der 1. Berichtigung von Beleg 10000 (…/K1), "
                             "eine Belegnummer endet nie auf /K mit einer Zahl";
    drive([&] {
        customer();
        article();
        job();
        user.dialog("H0400").type("gnummer", "10000/K1").press("OK");
        atTheCounter = &user.message("H0400");
        user.dialog("H0401").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
        invoiceFromOffer();
        printInvoice("", "10000");
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("H2400").type("nummerdf", "10000").press("OK");
        user.dialog("H2402").type("annummer", "10000/K1").press("OK");
        typed = &user.message("");
        choose({"~Ausdrucke", "~Gutschrift"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_NE(atTheCounter, nullptr);
    std::string said;
    for (const std::string& l : atTheCounter->lines()) said += l + "\n";
    EXPECT_NE(said.find(" 10000/K1 " + form), std::string::npos) << said;
    ASSERT_NE(typed, nullptr);
    ASSERT_GE(typed->lines().size(), 3u);
    EXPECT_EQ(typed->lines().at(1), "Die Nummer 10000/K1 " + form);
    EXPECT_EQ(typed->lines().at(2), "Bitte eine andere Nummer wählen");
    EXPECT_NE(rows("FIKONST1").at(0).at("GNUMMER"), "10000/K1");
    std::vector<std::string> booked;
    for (const auto& f : rows("FORD")) booked.push_back("FORD " + f.at("RNR"));
    for (const auto& b : rows("DEBIT")) booked.push_back("DEBIT " + b.at("RNR"));
    EXPECT_EQ(booked, (std::vector<std::string>{"FORD 10000", "DEBIT 10000"}));
}

// Immediate invoice 10000 of customer 1 refused after its PDF keeps its number for
// customer 1 alone: customer 2's immediate invoice is proposed the counter's 10001, and
// 10000 typed there is refused as another document's; customer 1's next one is proposed
// 10000 and books it.
TEST_F(InvoiceRoad, TheKeptNumberOfAnImmediateInvoiceIsItsCustomersAlone) {
    test::FrameInstallation office{true, false};
    moveTo(office);
    std::vector<std::string> refused;
    const ui::headless::MessageExpectation* taken = nullptr;
    const Count none = [](ui::Dialog&) {};
    drive([&] {
        customer();
        customer("", "2", "SCHULZ");
        article();
        immediateRefusedAfterItsPdf("FORD", refused);
        user.dialog("H1500").type("antwort2", "J").type("persnrsuch", "2").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        user.dialog("H1505").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10001") << "the counter proposed";
        }).type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        taken = &user.message("");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        immediatePrint(none, true, "10000");
    });
    ASSERT_NE(taken, nullptr);
    ASSERT_GE(taken->lines().size(), 2u);
    EXPECT_EQ(taken->lines().at(1), "Die Nummer 10000 trägt schon ein anderer Beleg");
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("PERSNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000 1"});
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");
}

// Invoice 10000 of job 10000 printed and handed over; then another kind of document of
// the same job with 10000 typed over its proposal: a partial invoice of job 10000, an
// immediate invoice of customer 1 naming job 10000. Each is refused as another
// document's number, named; the receivable, the booking and the invoice's PDF stay the
// invoice's, and the counter stays where the invoice left it.
TEST_F(InvoiceRoad, ABookedInvoicesNumberIsRefusedToAnotherKindOfDocumentOfItsJob) {
    struct Case {
        const char* what;
        std::function<const ui::headless::MessageExpectation*()> typed;
    };
    const auto partial = [this] {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");
        user.dialog("H1710").type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        // The job its invoice billed: asked first whether to bill it again, answered J.
        user.dialog("H1711").type("antwort", "J").key(ui::key::Enter);
        const ui::headless::MessageExpectation* taken = &user.message("");
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
        return taken;
    };
    const auto immediate = [this] {
        user.dialog("H1500").type("antwort2", "N").type("persnrsuch", "1").type("auftrag", "10000").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        const ui::headless::MessageExpectation* taken = &user.message("");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        return taken;
    };
    for (const Case& c : {Case{"a partial invoice of the job", partial},
                          Case{"an immediate invoice naming the job", immediate}}) {
        SCOPED_TRACE(c.what);
        test::FrameInstallation office{true, false};
        moveTo(office);
        const ui::headless::MessageExpectation* taken = nullptr;
        std::string invoicePdf;
        drive([&] {
            customer();
            article();
            job();
            invoiceFromOffer();
            printInvoice("", "10000");
            invoicePdf = pdf("R10000");
            taken = c.typed();
        });
        ASSERT_NE(taken, nullptr);
        ASSERT_GE(taken->lines().size(), 3u) << ::testing::PrintToString(taken->lines());
        EXPECT_EQ(taken->lines().at(1), "Die Nummer 10000 trägt schon ein anderer Beleg");
        EXPECT_EQ(taken->lines().at(2).rfind("Rechnung 10000 von Auftrag 10000 (Forderung)", 0), 0u)
            << taken->lines().at(2);
        std::vector<std::string> receivables, bookings;
        for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR") + " " + f.at("RBETRAG"));
        for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
        EXPECT_EQ(receivables, std::vector<std::string>{"10000 AR 327.25"});
        EXPECT_EQ(bookings, std::vector<std::string>{"10000 327.25"});
        EXPECT_EQ(pdf("R10000"), invoicePdf) << "the invoice's PDF stays the invoice's";
        EXPECT_TRUE(rows("TEILZAHL").empty()) << "no partial invoice reserved the number";
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");
        if (HasFailure()) return;
    }
}

// A partial invoice "ohne Auftragsnummer" (job 99999) is refused at its job's entry and
// says why: nothing but its job would hold its number until its hand-over. Nothing is
// drawn, reserved or put out.
TEST_F(InvoiceRoad, APartialInvoiceWithoutAJobIsRefusedAtItsJob) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customer();
        article();
        auto& d = user.dialog("H1700").type("nummerdf", "99999").key(ui::key::Tab);
        refused = &user.message("H1709");
        d.key(ui::key::Esc);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    });
    ASSERT_NE(refused, nullptr);
    ASSERT_FALSE(refused->lines().empty());
    EXPECT_EQ(std::vector<std::string>(refused->lines().begin() + 1, refused->lines().end()),
              (std::vector<std::string>{"Eine Teilrechnung ohne Auftragsnummer wird nicht gedruckt:",
                                                          "nur ihr Auftrag hält ihre Nummer bis zu ihrer Übergabe",
                                                          "Bitte einen Auftrag wählen oder eine Sofortrechnung schreiben"}));
    EXPECT_TRUE(pdfFile("R10000").empty()) << "nothing went out";
    EXPECT_TRUE(rows("TEILZAHL").empty());
    EXPECT_TRUE(rows("FORD").empty());
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000");
}

// Customer 1's immediate invoice 10000 refused after its PDF keeps its number for him:
// his deletion is refused and says why. His record gone all the same (a restore of the
// customers alone from a set made before him), a new customer typed in under number 1
// is another customer: her immediate invoice is proposed the counter's 10001, not his
// 10000, and 10000 typed there is refused as his document's.
TEST_F(InvoiceRoad, AKeptImmediateInvoiceNumberNeitherLetsItsCustomerGoNorPassesToANewOneUnderHisNumber) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    drive([&] { article(); });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    masterBackupOntoE(set);
    ASSERT_TRUE(user.done());
    std::vector<std::string> told;
    const ui::headless::MessageExpectation* keptBack = nullptr;
    drive([&] {
        customer();
        immediateRefusedAfterItsPdf("FORD", told);
        user.dialog("H0520").type("persnrsuch", "1").press("OK");
        user.dialog("H0521").type("antwort2", "J").press("OK");
        keptBack = &user.message("H0527");
        user.dialog("H0525").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Löschungen Kundenstammdaten"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(keptBack, nullptr);
    ASSERT_GE(keptBack->lines().size(), 3u);
    EXPECT_EQ(keptBack->lines().at(2), "Löschung abgelehnt - Sofortrechnung 10000 ist gedruckt, aber nicht übergeben: "
                                       "bitte erst unter ihrer Nummer erneut drucken");
    ASSERT_EQ(rows("PERSDAT").size(), 1u) << "he stays";

    std::size_t tables = 0, customers = 0;
    for (const MasterTable& entry : masterTables())
        for (const MasterTable& t : tablesOf(entry, set.string()))
            if (fs::exists(set / (t.setName + ".DBF"))) {
                if (t.name == "PERSDAT") customers = tables;
                ++tables;
            }
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (std::size_t n = 0; n < tables; ++n)
            user.dialog("H3122").type("antwort", n == customers ? "J" : "N").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_TRUE(rows("PERSDAT").empty()) << "his record is gone";

    const ui::headless::MessageExpectation* taken = nullptr;
    drive([&] {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        user.dialog("H0501").type("KURZNAME", "SCHULZ").type("ADR1", "Erika Schulz").type("ADR3", "Gartenweg 2")
            .type("plzdf", "10115").type("ortdf", "Berlin").press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
        user.dialog("H1500").type("antwort2", "J").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        user.dialog("H1505").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10001") << "the counter proposed";
        }).type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        taken = &user.message("");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        immediatePrint([](ui::Dialog&) {}, true, "10001");
    });
    ASSERT_NE(taken, nullptr);
    ASSERT_GE(taken->lines().size(), 3u);
    EXPECT_EQ(taken->lines().at(1), "Die Nummer 10000 trägt schon ein anderer Beleg");
    EXPECT_EQ(taken->lines().at(2), "Sofortrechnung 10000 von Kunde 1, Hans Meier (vorgemerkt); bitte eine andere "
                                    "Nummer wählen");
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("PERSNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10001 1"});
    EXPECT_EQ(sofortrechnungBehalten("10000").value_or(SofortrechnungBehalten{}).kundenname, "Hans Meier")
        << "his number stays kept for him";
}

// A master backup; then invoice 10000 printed and handed to DATEV; then "Rücksicherung
// Stammdateien" J for every table: the counter comes back at 10000. The restore names
// what went out since the set and keeps the counter past it, and keeps the booking DATEV
// has with its receivable and the job's number: the job's next print is invoice 10000
// again, no second invoice for the same work.
TEST_F(InvoiceRoad, ARestoreOfAnOlderMasterBackupGivesNoNumberPutOutSinceAgain) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
    });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    masterBackupOntoE(set);
    ASSERT_TRUE(user.done());
    drive([&] {
        printInvoice("", "10000");
        datevRun(true);
    });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(rows("DEBIT").at(0).at("ERL"), "J") << "handed to DATEV";

    std::size_t tables = 0;
    for (const MasterTable& entry : masterTables())
        for (const MasterTable& t : tablesOf(entry, set.string())) tables += fs::exists(set / (t.setName + ".DBF"));
    const std::size_t before = user.record().size();
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (std::size_t n = 0; n < tables; ++n) user.dialog("H3122").type("antwort", "J").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    const std::vector<std::string> said = messageLinesSince(before, "H3123");
    const std::string text = ::testing::PrintToString(said);
    EXPECT_NE(std::find(said.begin(), said.end(), "Auftrag 10000 behält Rechnung 10000 (gebucht)"), said.end()) << text;
    EXPECT_NE(std::find(said.begin(), said.end(), "Seit der Sicherung übergeben, bleibt als übergeben markiert:"),
              said.end())
        << text;
    EXPECT_NE(text.find("Rechnung 10000 von Auftrag 10000 (Buchung, an DATEV übergeben)"), std::string::npos) << text;
    EXPECT_NE(std::find(said.begin(), said.end(),
                        "Nummernzähler RNUMMER auf 10001 gehalten (Sicherung: 10000), damit keine Nummer zweimal "
                        "vergeben wird"),
              said.end())
        << text;
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000"}) << "the receivable of the invoice DATEV has";
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");

    // The job keeps its booked invoice: its next print is that invoice again.
    drive([&] { printInvoice("", "10000"); });
    ASSERT_TRUE(user.done());
    receivables.clear();
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000"});
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");
}

// A master backup; invoice 10000 of job 10000 printed and booked; then "Rücksicherung
// Stammdateien" J for the job masters alone (the receivables and bookings kept, N): the
// set's job record carries no invoice, the receivable and the booking of 10000 stand.
// The job's invoice printed next is the job's one invoice, not a second one beside it:
// one receivable and one booking for the job's work.
TEST_F(InvoiceRoad, ARestoreOfTheJobMastersAloneLeavesTheJobItsBookedInvoice) {
    const fs::path stick = inst.root() / "usb", set = stick / "VEQ" / "SICH";
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
    });
    ASSERT_TRUE(user.done());
    mapDrive(inst.root(), 'E', stick);
    masterBackupOntoE(set);
    ASSERT_TRUE(user.done());
    drive([&] { printInvoice("", "10000"); });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(rows("FORD").size(), 1u);

    std::size_t tables = 0, jobs = 0;
    for (const MasterTable& entry : masterTables())
        for (const MasterTable& t : tablesOf(entry, set.string()))
            if (fs::exists(set / (t.setName + ".DBF"))) {
                if (t.name == "VORDAT") jobs = tables;
                ++tables;
            }
    const std::size_t before = user.record().size();
    drive([&] {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
        for (std::size_t n = 0; n < tables; ++n)
            user.dialog("H3122").type("antwort", n == jobs ? "J" : "N").press("OK");
        user.message("H3123");
        user.tolerateMessages("H3123");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    });
    ASSERT_TRUE(user.done());
    const std::vector<std::string> told = messageLinesSince(before, "H3123");
    EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "10000") << "the job's booked invoice";
    EXPECT_NE(rows("VORDAT").at(0).at("RDAT"), "") << "and its date";
    EXPECT_NE(std::find(told.begin(), told.end(), "Auftrag 10000 behält Rechnung 10000 (gebucht)"), told.end())
        << "named in the summary: " << ::testing::PrintToString(told);

    drive([&] { printInvoice("", ""); });
    ASSERT_TRUE(user.done());
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " job " + f.at("VORGANG"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000 job 10000"}) << "one invoice for the job's work";
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR"));
    EXPECT_EQ(bookings, std::vector<std::string>{"10000"}) << "the job's work booked once";
}

// Invoice 10000 booked, a master backup, a run handing bookings over (DATEV, OPOS)
// before or after it, then "Rücksicherung Stammdateien" J for every table. A run after
// the set handed 10000 over, which the set holds open: the booking stays handed over,
// named in the summary, and the next run hands it over no second time. A set made
// after the run holds it handed over: nothing to keep, nothing named.
struct RestoreCase {
    const char* run;       // "DATEV", "DATEV-Online" or "OPOS"
    bool runAfterTheSet;   // the run between the backup and the restore, else before the backup
};
void PrintTo(const RestoreCase& c, std::ostream* os) {
    *os << c.run << (c.runAfterTheSet ? " after the set" : " before the set");
}

class RestoreBase : public InvoiceRoad {
protected:
    fs::path stick() const { return inst.root() / "usb"; }
    fs::path set() const { return stick() / "VEQ" / "SICH"; }

    // Drive E mapped to the stick, job 10000 taken; `invoiced`: its invoice 10000 printed
    // and booked.
    void jobTaken(bool invoiced) {
        mapDrive(inst.root(), 'E', stick());
        inst.startHere();
        drive([&] {
            customer();
            article();
            job();
            if (!invoiced) return;
            invoiceFromOffer();
            printInvoice("", "10000");
        });
        ASSERT_TRUE(user.done());
    }
    void invoiceBooked() { jobTaken(true); }
    // The accounting program's booking of a payment on receivable 10000, as another
    // workstation's process writes it into FORD: `opsumme` left open (`paid`: settled), or
    // the receivable cleared from FORD (nullptr).
    void accountingBooks(const char* opsumme, bool paid) {
        dbf::Workspace accounting;
        dbf::WorkArea& f = accounting.select(1);
        ASSERT_TRUE(f.open(os::native(folderOf("faktpfad") + "FORD.DBF"), "FORD", dbf::OpenMode::Shared));
        for (f.goTop(); !f.eof(); f.skip(1)) {
            if (xb::alltrim(f.fieldGet("RNR").text()) != "10000") continue;
            ASSERT_TRUE(f.lockRecord());
            if (!opsumme) {
                f.deleteRecord();
            } else {
                f.fieldPut(testsupport::fieldPass(), "OPSUMME", xb::Value(std::stod(opsumme), 2));
                f.fieldPut("ERL", xb::Value(paid));
            }
            f.unlock();
        }
    }
    // "Übergabe an ~OPOS" onto drive E, everything booked off.
    void oposRun() {
        user.dialog("H3160").type("lwziel", "E").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~OPOS"});
    }
    // "Übergabe an DATEV-~Online" over this month, everything booked off.
    void datevOnlineRun() {
        const xb::Date heute = xb::Date::today();
        user.dialog("H3160").type("lwziel", "C:\\DATEVO\\")
            .type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1))).type("rechbis", xb::dtoc(heute))
            .press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an DATEV-~Online"});
    }
    // The restore's first dialogs: J, from drive E.
    void restoreFromE() {
        user.dialog("H3120").type("antwort", "J").press("OK");
        user.dialog("H3121").type("lwziel", "E").press("OK");
    }
    // The restore of every table of the set (or those `which` names, N for the others):
    // its summary's lines, page after page.
    std::vector<std::string> restoreEveryTable(const std::function<bool(const MasterTable&)>& which = {}) {
        std::vector<std::string> answers;
        for (const MasterTable& entry : masterTables())
            for (const MasterTable& t : tablesOf(entry, set().string()))
                if (fs::exists(set() / (t.setName + ".DBF"))) answers.push_back(!which || which(t) ? "J" : "N");
        const std::size_t before = user.record().size();
        drive([&] {
            restoreFromE();
            for (const std::string& a : answers) user.dialog("H3122").type("antwort", a).press("OK");
            user.message("H3123");
            user.tolerateMessages("H3123");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
        });
        EXPECT_TRUE(user.done());
        return messageLinesSince(before, "H3123");
    }
    std::vector<std::string> bookings() {
        std::vector<std::string> out;
        for (const auto& b : rows("DEBIT")) out.push_back(b.at("RNR") + " " + b.at("UMSATZ") + " " + b.at("ERL"));
        return out;
    }
    int killedRestore(int killAt, const std::function<bool(const MasterTable&)>& which = {});
    // "Übergabe an ~DATEV" over this month where no booking is open: told so, nothing
    // written.
    void datevRunWithNothingOpen() {
        const xb::Date heute = xb::Date::today();
        user.dialog("H3160")
            .type("lwziel", "C:\\DATEV\\")
            .type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
            .type("rechbis", xb::dtoc(heute))
            .press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        const ui::headless::MessageExpectation& nichts = user.message("H3161");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        ASSERT_FALSE(nichts.lines().empty());
        EXPECT_EQ(nichts.lines().back(), "Im gewählten Bereich ist keine Buchung offen") << "nothing to hand over";
    }
    // The receivable of invoice 10000 in FORD, in cents.
    long long receivableOf10000() {
        for (const auto& f : rows("FORD"))
            if (f.at("RNR") == "10000") return std::llround(std::stod(f.at("RBETRAG")) * 100);
        ADD_FAILURE() << "no receivable of 10000";
        return 0;
    }
};

class RestoreRoad : public RestoreBase, public ::testing::WithParamInterface<RestoreCase> {
protected:
    void handOver() {
        drive([&] {
            const std::string run = GetParam().run;
            if (run == "OPOS") oposRun();
            else if (run == "DATEV-Online") datevOnlineRun();
            else datevRun(true);
        });
        ASSERT_TRUE(user.done());
    }
};

TEST_P(RestoreRoad, ARestoreKeepsWhatARunHandedOverSinceTheSet) {
    const RestoreCase& c = GetParam();
    invoiceBooked();
    if (!c.runAfterTheSet) handOver();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    if (c.runAfterTheSet) handOver();
    ASSERT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"}) << "handed over";

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"}) << "still handed over\n" << text;
    const auto kept = std::find(said.begin(), said.end(), "Seit der Sicherung übergeben, bleibt als übergeben markiert:");
    if (c.runAfterTheSet) {
        ASSERT_NE(kept, said.end()) << text;
        ASSERT_NE(std::next(kept), said.end()) << text;
        EXPECT_EQ(*std::next(kept), "  Rechnung 10000 von Auftrag 10000 (Buchung, an DATEV übergeben)") << text;
    } else {
        EXPECT_EQ(kept, said.end()) << "nothing handed over since the set\n" << text;
    }
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number given twice";
}

INSTANTIATE_TEST_SUITE_P(Runs, RestoreRoad,
                         ::testing::Values(RestoreCase{"DATEV", true}, RestoreCase{"DATEV-Online", true},
                                           RestoreCase{"OPOS", true}, RestoreCase{"DATEV", false},
                                           RestoreCase{"OPOS", false}));

// Invoice 10000 handed to DATEV, a master backup, a reprint 99 % lower whose correcting
// booking 10000/K1 the next run hands over, a reprint 50 % lower, then "Rücksicherung
// Stammdateien" J for every table. The set holds no row of 10000/K1, which the accountant
// has: the restore carries it back handed over, named in the summary, so the next
// reprint corrects against what went and over all batches the invoice reaches the books
// with its last total, once.
TEST_F(RestoreBase, ARestoreKeepsACorrectionARunHandedOverSinceTheSet) {
    invoiceBooked();
    std::vector<std::string> batches;
    const auto batch = [&] { batches.push_back(readBytes("C:\\DATEV\\opos.txt")); };
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] {
        reprintWithDiscount("99");
        datevRun(false, batch);
        reprintWithDiscount("50");
    });
    ASSERT_TRUE(user.done());
    batch();
    std::vector<std::string> handedOver;
    for (const std::string& b : bookings())
        if (b.ends_with(" J")) handedOver.push_back(b);
    ASSERT_EQ(handedOver.size(), 2u) << ::testing::PrintToString(bookings());

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    for (const std::string& b : handedOver) {
        const std::vector<std::string> now = bookings();
        EXPECT_NE(std::find(now.begin(), now.end(), b), now.end()) << b << " kept as it went\n" << text;
    }
    const auto kept = std::find(said.begin(), said.end(), "Seit der Sicherung übergeben, bleibt als übergeben markiert:");
    ASSERT_NE(kept, said.end()) << text;
    ASSERT_NE(std::next(kept), said.end()) << text;
    EXPECT_EQ(*std::next(kept), "  Rechnung 10000/K1 von Auftrag 10000 (Buchung, an DATEV übergeben)") << text;

    drive([&] {
        reprintWithDiscount("50");
        datevRun(false);
    });
    ASSERT_TRUE(user.done());
    batch();
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    const long long cents = std::llround(std::stod(receivables[0].at("RBETRAG")) * 100);
    EXPECT_EQ(cents, 16363) << "the last paper";
    EXPECT_EQ(test::extfcheck::twice(batches), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums(batches, {{"10000/K1", "10000"}, {"10000/K2", "10000"}, {"10000/K3", "10000"}}),
              (std::map<std::string, long long>{{"10000", cents}}))
        << "each booking handed over once, with its amount\n" << ::testing::PrintToString(bookings());
}

// A master backup, then a document printed and booked that no run has handed over: an
// invoice, a credit note (of the invoice the set holds), an immediate or a partial
// invoice. "Rücksicherung Stammdateien" J for every table: the set holds neither its
// receivable nor its booking, while the customer holds its paper. Both stay as they
// stood, named in the summary, and the next DATEV run hands the document over once.
class RestorePrintedSinceRoad : public RestoreBase, public ::testing::WithParamInterface<std::string> {};

TEST_P(RestorePrintedSinceRoad, ARestoreKeepsTheReceivableAndTheBookingOfADocumentPrintedSinceTheSet) {
    const std::string kind = GetParam();
    jobTaken(kind == "credit note");
    const std::size_t inTheSet = rows("FORD").size();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] {
        if (kind == "invoice") {
            invoiceFromOffer();
            printInvoice("", "10000");
        } else if (kind == "credit note") {
            creditNote();
        } else if (kind == "immediate") {
            immediateInvoice();
        } else {
            partialInvoice();
        }
    });
    ASSERT_TRUE(user.done());
    const auto receivables = [&] {
        std::vector<std::string> out;
        for (const auto& f : rows("FORD")) out.push_back(f.at("RNR") + " " + f.at("TRNR") + " " + f.at("RBETRAG"));
        return out;
    };
    const std::vector<std::string> ford = receivables(), debit = bookings();
    ASSERT_EQ(ford.size(), inTheSet + 1) << "one document printed since the set";
    const std::string since = xb::alltrim(rows("FORD").back().at("RNR"));

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(receivables(), ford) << "the receivable of the paper the customer holds\n" << text;
    EXPECT_EQ(bookings(), debit) << "and its booking\n" << text;
    const auto kept = std::find(said.begin(), said.end(), "Seit der Sicherung gedruckt, bleibt gebucht:");
    ASSERT_NE(kept, said.end()) << text;
    ASSERT_NE(std::next(kept), said.end()) << text;
    EXPECT_NE(std::next(kept)->find(" " + since + " "), std::string::npos) << text;
    EXPECT_NE(std::find(said.begin(), said.end(), "  Forderung " + since + " wie vor der Rücksicherung"), said.end())
        << text;

    std::vector<std::string> batches;
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    batches.push_back(readBytes("C:\\DATEV\\opos.txt"));
    drive([&] { datevRunWithNothingOpen(); });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(test::extfcheck::twice(batches), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums(batches).count(since), 1u) << "handed over\n" << batches.front();
}

INSTANTIATE_TEST_SUITE_P(Kinds, RestorePrintedSinceRoad,
                         ::testing::Values("invoice", "credit note", "immediate", "partial"),
                         [](const ::testing::TestParamInfo<std::string>& i) {
                             std::string name = i.param;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// "Rücksicherung Stammdateien" J for every table (or those `which` names) in a process
// of its own, killed at its `killAt`th write of the engine (0: not killed); answers how many writes it made when it
// ended of itself.
int RestoreBase::killedRestore(int killAt, const std::function<bool(const MasterTable&)>& which) {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        static int made, at;
        made = 0;
        at = killAt;
        dbf::testing::beforeWrite = [] {
            if (++made == at) ::kill(::getpid(), SIGKILL);
        };
        restoreEveryTable(which);
        dbf::testing::beforeWrite = nullptr;
        (void)!::write(fds[1], &made, sizeof made);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(fds[1]);
    int writes = 0;
    const bool told = ::read(fds[0], &writes, sizeof writes) == static_cast<ssize_t>(sizeof writes);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_EQ(WIFSIGNALED(status), killAt > 0) << "killed at write " << killAt;
    return told && WIFEXITED(status) && WEXITSTATUS(status) == 0 ? writes : 0;
}

// Invoice 10000 booked, job 10001 taken, a master backup, a DATEV run handing 10000 over
// and a payment on it the accounting program books in FORD since (100,00 left open);
// then "Rücksicherung Stammdateien" J for the bookings, the receivables and the counters
// (N for the other tables, whose copies make a thousand writes more of the same kind),
// killed at each of its writes in turn as a power cut there would end it (the set's
// DEBIT, its mark open, in place of the live one from its switch on), and the program
// started again; every fourth time for a DATEV run while another workstation's run
// holds the hand-over's lock at the start, so that the run itself meets what the
// restore left, and every fourth time the restore is called again instead. The same
// with invoice 10001 of job 10001 printed since the set and handed over with 10000, and
// the restore J for the job masters and the counters: the set's job 10001 carries no
// invoice from its switch on. The same with an immediate invoice printed since the set
// whose hand-over was refused (its number kept in SORECH.NR), and the restore J for the
// immediate invoice's table and the counters. The same with a cash sale since the set,
// and the restore J for the cash sales' turnover and the counters. After each: what was handed over stays
// handed over with its receivables, the next run hands nothing over a second time, each
// job carries its invoice, the immediate invoice's table and its kept numbers stand both
// as before or both as the set's, the cash sales and their counter stand as they stood,
// the invoice counter stays where it stood, nothing of
// the restore's is left, and where the restore left its journal the user is told what
// was set again, and the receivable stands as the accounting program left it.
// The kills are shared out over eight tests by the write's place (n modulo 8), so that
// each takes an eighth of the time; each share meets one of the four next steps.
constexpr int kRestoreKillShares = 8;
struct KilledRestoreCase {
    const char* tables;  // "DEBIT": the bookings restored; "VORDAT": invoice 10001 printed since the
                         // set, the job masters restored; "SORECH": an immediate invoice kept since;
                         // "BVUMSATZ": a cash sale since the set, the cash sales' turnover restored
    int share;
};
void PrintTo(const KilledRestoreCase& c, std::ostream* os) { *os << c.tables << ", share " << c.share; }
class RestoreKilledAtAnyWrite : public RestoreBase, public ::testing::WithParamInterface<KilledRestoreCase> {};

TEST_P(RestoreKilledAtAnyWrite, HandsNothingOverTwice) {
    const KilledRestoreCase c = GetParam();
    const std::string tables = c.tables;
    invoiceBooked();
    drive([&] {
        job("10001");
        if (tables == "BVUMSATZ") cashSale();
    });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    std::vector<std::string> refused;
    drive([&] {
        if (tables == "VORDAT") {
            invoiceFromOffer("10001");
            printInvoice("", "10001", "10001");
        }
        if (tables == "SORECH") immediateRefusedAfterItsPdf("DEBIT", refused);
        if (tables == "BVUMSATZ") cashSale();
        datevRun(true);
    });
    ASSERT_TRUE(user.done());
    // Paid in part since the set: what stays open is the accounting program's.
    if (tables == "DEBIT") accountingBooks("100.00", false);
    const std::string first = readBytes("C:\\DATEV\\opos.txt");
    const std::vector<std::string> handed = bookings();
    for (const std::string& b : handed) ASSERT_TRUE(b.ends_with(" J")) << "handed over: " << b;
    const auto handedOver = [](const std::string& batch) {
        std::vector<std::string> out;
        for (const std::string& b : test::extfcheck::bookings(batch)) out.push_back(b.substr(0, b.find(' ')));
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto receivables = [&] {
        std::vector<std::string> out;
        for (const auto& f : rows("FORD")) out.push_back(f.at("RNR") + " " + f.at("OPSUMME"));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<std::string> invoices = tables == "VORDAT" ? std::vector<std::string>{"10000", "10001"}
                                                                 : std::vector<std::string>{"10000"};
    ASSERT_EQ(handedOver(first), invoices);
    const std::vector<std::string> owed = receivables();
    const auto jobsInvoices = [&] {
        std::vector<std::string> out;
        for (const auto& j : rows("VORDAT")) out.push_back(j.at("VORGANG") + " " + j.at("RNR"));
        return out;
    };
    const std::vector<std::string> invoiced = jobsInvoices();
    ASSERT_EQ(invoiced.size(), 2u);
    const std::string counter = rows("FIKONST1").at(0).at("RNUMMER");
    ASSERT_EQ(counter, tables == "VORDAT" || tables == "SORECH" ? "10002" : "10001");
    const auto cashSales = [&] {
        std::vector<std::string> out;
        if (tables == "BVUMSATZ")
            for (const auto& r : rows("BVUMSATZ")) out.push_back(r.at("BVNR") + " " + r.at("UMSATZ"));
        return out;
    };
    const std::vector<std::string> sold = cashSales();
    const std::string saleCounter = rows("FIKONST1").at(0).at("BVNR");
    if (tables == "BVUMSATZ") {
        ASSERT_EQ(sold, (std::vector<std::string>{"1 29.75", "2 29.75"}));
    }
    // The immediate invoice's table and its kept numbers, as they stand: the table read
    // first, since its open finishes a switch a kill left half done.
    const auto immediate = [&] {
        std::string kept;
        for (const auto& r : rows("SORECH")) kept += ::testing::PrintToString(r) + "\n";
        std::ifstream in(test::FrameInstallation::native(g<Folders>().veqpfad + "SORECH.NR"), std::ios::binary);
        return kept + std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const std::string immediateBefore = immediate();
    const fs::path journal = test::FrameInstallation::native(g<Folders>().faktpfad + "ruecksicherung.txt");

    const auto which = [&](const MasterTable& t) {
        return t.name == "FIKONST1" || t.name == tables || (tables == "DEBIT" && t.name == "FORD");
    };
    const KeptInstallation kept(inst.root());
    const int alle = killedRestore(0, which);
    ASSERT_GT(alle, 10);
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << "a restore that ran through leaves no journal";
    EXPECT_EQ(jobsInvoices(), invoiced) << "a restore that ran through";
    const std::string immediateAfter = immediate();
    if (tables == "SORECH") {
        ASSERT_NE(immediateAfter, immediateBefore) << "the set's table and numbers differ";
    }
    int left = 0;
    for (int n = 1 + c.share; n <= alle; n += kRestoreKillShares) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        kept.putBack();
        killedRestore(n, which);
        const bool journalLeft = fs::exists(fs::symlink_status(journal));
        left += journalLeft;
        const std::size_t before = user.record().size();
        user.tolerateMessages("H3160");
        user.tolerateMessages("H3123");
        std::unique_ptr<test::OtherWorkstation> other;
        if (n % 4 == 2)
            other = std::make_unique<test::OtherWorkstation>([] {
                static UebergabeLauf* lauf;
                lauf = new UebergabeLauf("Übergabe an OPOS");
                return lauf->gehalten();
            });
        if (n % 4 == 0) {
            restoreEveryTable(which);
        } else {
            drive([&] {
                other.reset();
                if (n % 2 == 0) datevRunWithNothingOpen();
            });
        }
        ASSERT_TRUE(user.done()) << user.transcript();
        EXPECT_EQ(bookings(), handed) << "handed over once, kept";
        EXPECT_EQ(receivables(), owed) << "their receivables kept";
        const std::string immediateNow = immediate();
        EXPECT_TRUE(immediateNow == immediateBefore || immediateNow == immediateAfter)
            << "the immediate invoice's table and its kept numbers of one side:\n" << immediateNow;
        EXPECT_EQ(jobsInvoices(), invoiced) << "each job carries its invoice";
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), counter) << "no number given twice";
        EXPECT_EQ(cashSales(), sold) << "every receipt a customer holds";
        EXPECT_EQ(rows("FIKONST1").at(0).at("BVNR"), saleCounter) << "no receipt's number given twice";
        EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << "the journal settled";
        const std::string next = readBytes("C:\\DATEV\\opos.txt");
        EXPECT_TRUE(next == first || handedOver(next).empty()) << "handed over a second time:\n" << next;
        bool told = false;
        std::string said;
        for (std::size_t i = before; i < user.record().size(); ++i)
            if (const ui::headless::Seen& seen = user.record()[i]; seen.kind == ui::headless::SeenKind::Message) {
                said += seen.helpId + ": " + ::testing::PrintToString(seen.lines) + "\n";
                told = told || std::find(seen.lines.begin(), seen.lines.end(),
                                         "Eine Rücksicherung Stammdateien wurde vor ihrem Ende unterbrochen.") !=
                                   seen.lines.end();
            }
        EXPECT_EQ(told, journalLeft) << "told what the killed restore left was done\n" << said;
    }
    EXPECT_GT(left, 0) << "some kill left the restore's journal";
}

INSTANTIATE_TEST_SUITE_P(Shares, RestoreKilledAtAnyWrite, ::testing::ValuesIn([] {
                             std::vector<KilledRestoreCase> cases;
                             for (const char* tables : {"DEBIT", "VORDAT", "SORECH", "BVUMSATZ"})
                                 for (int share = 0; share < kRestoreKillShares; ++share)
                                     cases.push_back({tables, share});
                             return cases;
                         }()));

// Invoice 10000 handed to DATEV, a master backup, then "Rücksicherung Stammdateien" J for
// the bookings, the receivables and the counters, killed at the first write that leaves
// its journal with the set's DEBIT in place, the mark of 10000 open. This workstation
// starts while another's OPOS run holds the hand-over's lock (so its start leaves what
// the restore left to that run); the other gives its run up, and invoice 10000, its
// lines 50 % lower, is printed here again: the print stops before anything goes out,
// saying why, since DEBIT's marks are the set's. The next start settles the journal; the
// invoice printed again then keeps what the accountant has (327,25, handed over) and
// books the difference as 10000/K1, as the customer's new paper says.
TEST_F(RestoreBase, AReprintBesideWhatAKilledRestoreLeftWaitsForItsSettling) {
    invoiceBooked();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"}) << "handed over";
    const fs::path journal = test::FrameInstallation::native(g<Folders>().faktpfad + "ruecksicherung.txt");
    const auto which = [](const MasterTable& t) { return t.name == "DEBIT" || t.name == "FORD" || t.name == "FIKONST1"; };
    const KeptInstallation kept(inst.root());
    const int alle = killedRestore(0, which);
    ASSERT_GT(alle, 10);
    int n = 1;
    for (; n <= alle; ++n) {
        kept.putBack();
        killedRestore(n, which);
        if (fs::exists(fs::symlink_status(journal)) && bookings() != std::vector<std::string>{"10000 327.25 J"}) break;
    }
    ASSERT_LE(n, alle) << "no kill left the set's DEBIT in place, its mark open";
    SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
    const std::vector<std::string> left = bookings();
    user.tolerateMessages("H9111");
    user.tolerateMessages("H3160");
    auto other = std::make_unique<test::OtherWorkstation>([] {
        static UebergabeLauf* lauf;
        lauf = new UebergabeLauf("Übergabe an OPOS");
        return lauf->gehalten();
    });
    std::vector<std::string> told;
    drive([&] {
        other.reset();
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog("H1019").type("antwort2", "J").key(ui::key::Enter);
        user.dialog(kEditor).key('o').key(ui::key::Esc);
        user.dialog("Eingabe Nachlass").type("nachsatz", "50").type("arttext1df", "Treuenachlass").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", "10000").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        const ui::headless::MessageExpectation& last = user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
        told = last.lines();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_NE(std::find(told.begin(), told.end(),
                        "Eine Rücksicherung Stammdateien hat die übergebenen Buchungen noch nicht wieder als übergeben "
                        "markiert"),
              told.end())
        << ::testing::PrintToString(told);
    EXPECT_EQ(bookings(), left) << "nothing booked by the set's marks";
    user.tolerateMessages("H3123");
    drive([] {});
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << "the journal settled";
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"});
    drive([&] { printInvoice("", "10000"); });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_EQ(receivableOf10000(), 16363) << "the last paper";
    EXPECT_EQ(bookings(), (std::vector<std::string>{"10000 327.25 J", "10000/K1 -163.62 "}))
        << "what went to the accountant kept, the difference to go";
}

// A master backup, then invoice 10000 printed (the invoice counter at 10001), then
// "Rücksicherung Stammdateien" J for the counters, killed at the first write once the
// set's FIKONST1 (its counter at 10000) stands in place of the live one. The program's
// next start keeps the counter at 10001, saying so: the next invoice is no second 10000.
TEST_F(RestoreBase, ARestoreKilledAfterTheCountersCameBackGivesNoNumberTwice) {
    mapDrive(inst.root(), 'E', stick());
    inst.startHere();
    drive([&] {
        customer();
        article();
        job();
    });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] {
        invoiceFromOffer();
        printInvoice("", "10000");
    });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");

    static std::string counters;
    static ino_t live;
    counters = test::FrameInstallation::native(g<Folders>().stpfad + "FIKONST1.DBF").string();
    struct stat st {};
    ASSERT_EQ(::stat(counters.c_str(), &st), 0) << counters;
    live = st.st_ino;
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        dbf::testing::beforeWrite = [] {
            struct stat now {};
            if (::stat(counters.c_str(), &now) == 0 && now.st_ino != live) ::kill(::getpid(), SIGKILL);
        };
        restoreEveryTable([](const MasterTable& t) { return t.name == "FIKONST1"; });
        dbf::testing::beforeWrite = nullptr;
        ::_exit(3);  // ran through: never killed
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the restore killed after the counters came back";
    ASSERT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000") << "the set's counter in place";

    const ui::headless::MessageExpectation& told = user.message("H3160");
    drive([] {});
    ASSERT_TRUE(user.done());
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number given twice";
    std::string said;
    for (const std::string& l : told.lines()) said += l + "\n";
    EXPECT_NE(said.find("Nummernzähler RNUMMER auf 10001 gehalten"), std::string::npos) << said;
}

// Links planted in the invoicing folder at the restore's journal (ruecksicherung.txt)
// and at its work file, pointing at a file of someone else's: the restore writes its
// journal past the work file's link, never through it, and a program that starts while
// a link stands at the journal's name tells it, moves it aside and follows it nowhere.
TEST_F(RestoreBase, ALinkAtTheRestoresJournalIsNeverFollowed) {
    invoiceBooked();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    const fs::path folder = test::FrameInstallation::native(g<Folders>().faktpfad);
    const fs::path victim = inst.root() / "fremd.txt";
    std::ofstream(victim) << "fremd";
    const auto victimText = [&] {
        std::ifstream in(victim, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    fs::create_symlink(victim, folder / "ruecksicherung.neu");
    restoreEveryTable();
    EXPECT_EQ(victimText(), "fremd");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "ruecksicherung.neu")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "ruecksicherung.txt")));
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"});

    fs::create_symlink(victim, folder / "ruecksicherung.txt");
    const ui::headless::MessageExpectation& told = user.message("H3160");
    drive([] {});
    ASSERT_TRUE(user.done());
    std::string said;
    for (const std::string& l : told.lines()) said += l + "\n";
    EXPECT_NE(said.find("ist nicht lesbar (an seinem Platz steht ein Verweis oder keine Datei)"), std::string::npos) << said;
    EXPECT_EQ(victimText(), "fremd");
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "ruecksicherung.txt")));
    EXPECT_TRUE(fs::is_symlink(folder / "ruecksicherung.beschaedigt.txt")) << "the link moved aside as it is";
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"});
}

// Invoice 10000 handed to DATEV, a master backup, then the invoice printed again 10 %
// lower: the customer holds the new paper and DEBIT its correcting booking 10000/K1,
// handed over by a run before the restore or still open. "Rücksicherung Stammdateien" J
// for every table brings back the set's receivable of the first amount and no
// correction: it keeps both as they stood, naming them, so that FORD's open item is what
// the last paper says is due and, over all batches, the invoice reaches the books with
// that amount once.
class RestoreReprintRoad : public RestoreBase, public ::testing::WithParamInterface<bool> {};

TEST_P(RestoreReprintRoad, ARestoreKeepsWhatTheLastPaperSaysIsDue) {
    const bool correctionHandedOver = GetParam();
    invoiceBooked();
    std::vector<std::string> batches;
    const auto batch = [&] { batches.push_back(readBytes("C:\\DATEV\\opos.txt")); };
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    batch();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] {
        reprintWithDiscount("10");
        if (correctionHandedOver) datevRun(false);
    });
    ASSERT_TRUE(user.done());
    if (correctionHandedOver) batch();
    const long long paper = receivableOf10000();
    ASSERT_LT(paper, 32725) << "the reprint's lower amount";

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(receivableOf10000(), paper) << "what the customer's last paper says is due\n" << text;
    EXPECT_NE(std::find(said.begin(), said.end(), "  Forderung 10000 wie vor der Rücksicherung"), said.end()) << text;
    std::vector<std::string> corrections;
    for (const auto& b : rows("DEBIT"))
        if (b.at("RNR") == "10000/K1") corrections.push_back(b.at("ERL"));
    EXPECT_EQ(corrections, std::vector<std::string>{correctionHandedOver ? "J" : ""}) << "the correction kept\n" << text;

    drive([&] {
        if (correctionHandedOver) datevRunWithNothingOpen();
        else datevRun(false);
    });
    ASSERT_TRUE(user.done());
    if (!correctionHandedOver) batch();
    EXPECT_EQ(test::extfcheck::twice(batches), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums(batches, {{"10000/K1", "10000"}}), (std::map<std::string, long long>{{"10000", paper}}))
        << "the invoice booked once with its last amount\n" << ::testing::PrintToString(bookings());
}

INSTANTIATE_TEST_SUITE_P(Corrections, RestoreReprintRoad, ::testing::Bool());

// Invoice 10000 booked, no run has handed it over; a master backup; then the invoice
// copied again 10 % lower and printed anew under its number: nothing went to the
// accountant, so its booking and its receivable take the new amount in their own rows,
// without a correction. "Rücksicherung Stammdateien" J for every table: the customer
// holds the lower paper, so FORD's open item and DEBIT's booking stay its amount, and
// the next run hands that amount over.
TEST_F(RestoreBase, ARestoreKeepsTheAmountOfAReprintSinceTheSetThatNoRunCarried) {
    invoiceBooked();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] {
        copiedWithDiscount("10");
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", "10000").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.message("H9111");  // the turnover booked
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_TRUE(user.done());
    const long long paper = receivableOf10000();
    ASSERT_LT(paper, 32725) << "the reprint's lower amount";
    const std::vector<std::string> debit = bookings();
    ASSERT_EQ(debit.size(), 1u) << "no correction: nothing went to the accountant";

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(receivableOf10000(), paper) << "what the customer's last paper says is due\n" << text;
    EXPECT_EQ(bookings(), debit) << "the booking of the last paper\n" << text;
    const auto named = std::find(said.begin(), said.end(), "Seit der Sicherung erneut gedruckt, bleibt gebucht:");
    ASSERT_NE(named, said.end()) << text;
    ASSERT_NE(std::next(named), said.end()) << text;
    EXPECT_EQ(*std::next(named), "  Rechnung 10000 von Auftrag 10000 (Buchung)") << text;

    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    const std::string batch = readBytes("C:\\DATEV\\opos.txt");
    EXPECT_EQ(test::extfcheck::sums({batch}), (std::map<std::string, long long>{{"10000", paper}}))
        << "the invoice booked with the amount of its last paper\n" << batch;
}

// What the accounting program did to a receivable since the set, as another
// workstation's process writes it into FORD: a part paid, the whole paid, the paid
// receivable cleared from FORD.
struct SettledCase {
    const char* name;
    const char* opsumme;  // what stays open; nullptr: the row cleared from FORD
    bool paid;
};
void PrintTo(const SettledCase& c, std::ostream* os) { *os << c.name; }
class RestoreSettledSinceRoad : public RestoreBase, public ::testing::WithParamInterface<SettledCase> {};

// Invoice 10000 handed to DATEV; a master backup; then the customer pays and the
// accounting program books it in FORD. "Rücksicherung Stammdateien" J for every table:
// the receivable stands as the accounting program left it, named in the summary, so the
// account statement and the dunning never ask again what was paid.
TEST_P(RestoreSettledSinceRoad, ARestoreKeepsWhatWasPaidOrClearedSinceTheSet) {
    const SettledCase c = GetParam();
    invoiceBooked();
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    accountingBooks(c.opsumme, c.paid);
    const auto before = rows("FORD");

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    EXPECT_EQ(rows("FORD"), before) << "the receivable as the accounting program left it\n" << text;
    const std::string line = c.opsumme ? "  Forderung 10000 wie vor der Rücksicherung"
                                       : "  Forderung 10000 seit der Sicherung ausgeglichen, bleibt ausgeglichen";
    EXPECT_NE(std::find(said.begin(), said.end(), line), said.end()) << text;
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"}) << "still handed over\n" << text;
}

INSTANTIATE_TEST_SUITE_P(Accounting, RestoreSettledSinceRoad,
                         ::testing::Values(SettledCase{"partPaid", "100.00", false}, SettledCase{"paid", "0.00", true},
                                           SettledCase{"cleared", nullptr, false}),
                         [](const ::testing::TestParamInfo<SettledCase>& i) { return std::string(i.param.name); });

// Invoice 10000 booked, a master backup, a DATEV run handing 10000 over; then the
// booking file is lost (a disk fault takes DEBIT.DBF and its indexes), which is what the
// backup is for: "Rücksicherung Stammdateien" J for every table. The set's booking of
// 10000 is open, and what the runs since handed over lay only in the lost file (and with
// the accountant): the restore can't keep the mark, so its summary names every booking
// it brought back not handed over, for the office to match with the accountant before
// the next run.
TEST_F(RestoreBase, ARestoreOverALostBookingFileNamesTheBookingsItBroughtBackOpen) {
    invoiceBooked();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    ASSERT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"}) << "handed over";
    const fs::path fakt = test::FrameInstallation::native(folderOf("faktpfad"));
    std::vector<fs::path> lost;
    for (const auto& e : fs::directory_iterator(fakt))
        if (xb::upper(e.path().filename().string()).starts_with("DEBIT")) lost.push_back(e.path());
    ASSERT_FALSE(lost.empty());
    for (const fs::path& p : lost) fs::remove(p);

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    ASSERT_EQ(bookings(), std::vector<std::string>{"10000 327.25 "}) << "the set's booking\n" << text;
    const auto told = std::find(said.begin(), said.end(),
                                "Die Buchungsdatei DEBIT.DBF war vor der Rücksicherung nicht vorhanden oder nicht lesbar: ihre");
    ASSERT_NE(told, said.end()) << text;
    ASSERT_GE(said.end() - told, 4) << text;
    EXPECT_EQ(*(told + 3), "  Buchung 10000 327,25") << text;
}

// Invoice 10000 handed to DATEV, a master backup, and the customer pays: the accounting
// program clears 10000 from FORD. Then the receivables file is lost (a disk fault takes
// FORD.DBF and its indexes) and "Rücksicherung Stammdateien" J for every table brings
// the set's FORD back, 10000 open in it. What stood before can't be read, so the restore
// can't keep it; its summary names the receivable it brought back open, so that the
// office books the payment again before the statement or the dunning asks for it.
TEST_F(RestoreBase, ARestoreOverALostReceivablesFileNamesWhatItBroughtBackOpen) {
    invoiceBooked();
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    accountingBooks(nullptr, false);
    const fs::path fakt = test::FrameInstallation::native(folderOf("faktpfad"));
    for (const auto& e : fs::directory_iterator(fakt))
        if (xb::upper(e.path().filename().string()).starts_with("FORD")) fs::remove(e.path());

    const std::vector<std::string> said = restoreEveryTable();
    const std::string text = ::testing::PrintToString(said);
    std::vector<std::string> open;
    for (const auto& f : rows("FORD")) open.push_back(f.at("RNR") + " " + f.at("OPSUMME"));
    ASSERT_EQ(open, std::vector<std::string>{"10000 327.25"}) << "the set's receivable\n" << text;
    EXPECT_TRUE(std::any_of(said.begin(), said.end(), [](const std::string& l) { return l.find("10000") != std::string::npos; }))
        << "receivable 10000 named\n" << text;
}

// Invoice 10000 handed to DATEV, a master backup, then "Rücksicherung Stammdateien" J
// for the bookings, the receivables and the counters, killed at the first write that
// leaves its journal. Before the program is started again the customer pays and the
// accounting program clears 10000 from FORD, as it does at any time. The next start
// settles the journal: the receivable stays cleared, as the accounting program left it,
// so the account statement and the dunning never ask again what was paid.
TEST_F(RestoreBase, APaymentBookedWhileAKilledRestoreWaitsStaysBooked) {
    invoiceBooked();
    drive([&] { datevRun(true); });
    ASSERT_TRUE(user.done());
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    const fs::path journal = test::FrameInstallation::native(g<Folders>().faktpfad + "ruecksicherung.txt");
    const auto which = [](const MasterTable& t) { return t.name == "FIKONST1" || t.name == "DEBIT" || t.name == "FORD"; };
    const KeptInstallation kept(inst.root());
    const int alle = killedRestore(0, which);
    ASSERT_GT(alle, 10);
    int n = 1;
    for (; n <= alle; ++n) {
        kept.putBack();
        killedRestore(n, which);
        if (fs::exists(fs::symlink_status(journal))) break;
    }
    ASSERT_LE(n, alle) << "no kill left the restore's journal";
    SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
    accountingBooks(nullptr, false);
    const auto open10000 = [&] {
        std::vector<std::string> out;
        for (const auto& f : rows("FORD"))
            if (f.at("RNR") == "10000") out.push_back(f.at("RNR") + " " + f.at("OPSUMME"));
        return out;
    };
    ASSERT_EQ(open10000(), std::vector<std::string>{}) << "cleared by the accounting program";

    const std::size_t before = user.record().size();
    user.tolerateMessages("H3160");
    user.tolerateMessages("H3123");
    drive([] {});
    ASSERT_TRUE(user.done()) << user.transcript();
    std::string said;
    for (std::size_t i = before; i < user.record().size(); ++i)
        if (const ui::headless::Seen& seen = user.record()[i]; seen.kind == ui::headless::SeenKind::Message)
            said += seen.helpId + ": " + ::testing::PrintToString(seen.lines) + "\n";
    EXPECT_FALSE(fs::exists(fs::symlink_status(journal))) << "the journal settled";
    EXPECT_EQ(open10000(), std::vector<std::string>{}) << "paid since: asked again of the customer\n" << said;
    EXPECT_EQ(bookings(), std::vector<std::string>{"10000 327.25 J"});
}

// While a DATEV run sits at its summary on another workstation (its rows marked "X"),
// "Rücksicherung Stammdateien" is refused before it changes anything, naming that run:
// the run's booking-off would mark rows of a DEBIT the restore replaces. Once the run
// has ended, the restore goes.
TEST_F(RestoreBase, ARestoreIsRefusedWhileAHandOverRuns) {
    invoiceBooked();
    masterBackupOntoE(set());
    ASSERT_TRUE(user.done());
    int atSummary[2], letGo[2];
    ASSERT_EQ(::pipe(atSummary), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(atSummary[0]);
        ::close(letGo[1]);
        datevRunWaitingAtItsSummary(atSummary[1], letGo[0]);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(atSummary[1]);
    ::close(letGo[0]);
    char c = 0;
    ASSERT_EQ(::read(atSummary[0], &c, 1), 1) << "the other workstation reaches its summary";
    ::close(atSummary[0]);
    const std::string persdat = testsupport::capture(
        "sha256sum < '" + test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF").string() + "'");
    const ui::headless::MessageExpectation* refused = nullptr;
    const ui::headless::MessageExpectation* nothing = nullptr;
    drive([&] {
        restoreFromE();
        refused = &user.message("H3160");
        nothing = &user.message("H3121");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
    }, true);
    ::close(letGo[1]);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's run";
    ASSERT_TRUE(refused);
    ASSERT_TRUE(nothing);
    std::string said;
    for (const auto& l : refused->lines()) said += l + "\n";
    EXPECT_NE(said.find("Übergabe an DATEV am Arbeitsplatz " + os::computerName() + " ("), std::string::npos) << said;
    ASSERT_FALSE(nothing->lines().empty());
    EXPECT_EQ(nothing->lines().back(), "Es wurde nichts zurückgesichert.");
    EXPECT_EQ(testsupport::capture("sha256sum < '" +
                                   test::FrameInstallation::native(g<Folders>().stpfad + "PERSDAT.DBF").string() + "'"),
              persdat);
    const std::vector<std::string> restored = restoreEveryTable();
    EXPECT_NE(std::find(restored.begin(), restored.end(), "Alle Rücksicherungen durchgeführt"), restored.end())
        << ::testing::PrintToString(restored);
}

// An immediate invoice without lines puts nothing out: its number goes back and is kept
// for nobody, so the job's invoice that draws it next is 10000.
TEST_F(InvoiceRoad, AnImmediateInvoiceThatPutNothingOutKeepsNoNumber) {
    drive([&] {
        customer();
        article();
        user.dialog("H1500").type("antwort2", "N").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.message("H9014");
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
        EXPECT_TRUE(pdfFile("R10000").empty()) << "nothing went out";
        job();
        invoiceFromOffer();
        printInvoice("", "10000");
    });
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000 AR"});
}

// A second partial invoice of job 10000 typed with the number of its booked first one.
class PartialReprintRoad : public InvoiceRoad {
protected:
    // The sum of R10000.PDF's bytes (or of the PDF `name`'s).
    std::string paper(const std::string& name = "R10000") {
        return testsupport::capture("sha256sum < '" + pdfFile(name).string() + "'");
    }
    // What the books hold: the partial payments, receivables, bookings and the counter.
    std::vector<std::string> books() {
        std::vector<std::string> out;
        for (const auto& t : rows("TEILZAHL")) out.push_back(t.at("RNR") + " " + t.at("BEMERKUNG") + " " + t.at("BETRAG"));
        for (const auto& f : rows("FORD")) out.push_back("FORD " + f.at("RNR") + " " + f.at("RBETRAG"));
        for (const auto& b : rows("DEBIT")) out.push_back("DEBIT " + b.at("RNR") + " " + b.at("UMSATZ"));
        out.push_back("RNUMMER " + rows("FIKONST1").at(0).at("RNUMMER"));
        return out;
    }
    // "2. Abschlag" of job 10000 with 10000 typed on its header page (or the number
    // proposed where `typed` is false), up to what follows its due date.
    void secondPartial(bool typed = true) {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "2. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");
        auto& header = user.dialog("H1710");
        if (typed) header.type("annummer", "10000");
        header.key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
    }
    // The day receivable 10000 was booked, as the question names it ("29.12.2026").
    std::string bookedOn() {
        const std::string d = rows("FORD").at(0).at("RDAT");
        return d.size() == 8 ? d.substr(6, 2) + "." + d.substr(4, 2) + "." + d.substr(0, 4) : "(RDAT " + d + ")";
    }
    // The question that follows, seen as asked and answered `answer`.
    void reprintAsked(const char* answer) {
        const std::string asked = "Teilrechnung 10000 vom " + bookedOn() + " erneut drucken?";
        user.dialog("H1710").check([asked](ui::Dialog& d) {
            std::string texts;
            for (const auto& i : d.items()) texts += "[" + xb::alltrim(i.caption) + "]";
            EXPECT_NE(texts.find("[" + asked + "]"), std::string::npos) << texts;
        }).type("antwort", answer).key(ui::key::Enter);
    }
    void printed() {
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
    }
    void noOther() {
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    }
    // The print of job 10000's invoice under `number` tried: answers the lines of the
    // message it ends with (the refusal, where one comes before the number), after the
    // line of its help id.
    std::vector<std::string> printRefused(const std::string& number) {
        const ui::headless::MessageExpectation* refused = nullptr;
        drive([&] {
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            user.dialog("H2302").type("annummer", number).press("OK");
            user.dialog("H1057").key(ui::key::Enter);
            refused = &user.message("");
            choose({"~Ausdrucke", "~Rechnung"});
        });
        EXPECT_TRUE(user.done()) << user.transcript();
        if (!refused || refused->lines().empty()) return {"no message"};
        return {refused->lines().begin() + 1, refused->lines().end()};
    }
    // The job's payments on account taken over by R into its invoice's document
    // ("Bearbeiten bestehende Rechnung"), the list confirmed as it stands.
    void paymentsTakenOver() {
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").press("OK");
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Bearbeiten bestehende Rechnung"});
    }
};

// Partial invoice 10000 "1. Abschlag" booked; the second one with 10000 typed is asked as
// what it would be, that partial invoice printed again. N: its PDF, its record, the
// receivable, the booking and the counter stay as they were. J: that one printed again,
// its record keeping its own text. The job's next partial invoice under the number
// proposed is 10001.
TEST_F(PartialReprintRoad, ANumberOfABookedPartialInvoiceTypedForAnotherIsAskedAsItsReprint) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
    });
    ASSERT_TRUE(user.done());
    const std::string first = paper();
    const std::vector<std::string> booked = books();
    ASSERT_EQ(booked, (std::vector<std::string>{"10000 1. Abschlag 327.25", "FORD 10000 327.25", "DEBIT 10000 327.25",
                                                "RNUMMER 10001"}));
    drive([&] {
        secondPartial();
        reprintAsked("N");
        noOther();
    });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(books(), booked) << "answered N, nothing changes";
    EXPECT_EQ(paper(), first) << "R10000.PDF stays the paper the customer holds";

    drive([&] {
        secondPartial();
        reprintAsked("J");
        printed();
        noOther();
    });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(books(), booked) << "printed again: that partial invoice, its record its own";

    drive([&] {
        secondPartial(false);
        printed();
        noOther();
    });
    ASSERT_TRUE(user.done());
    std::vector<std::string> partials;
    for (const auto& t : rows("TEILZAHL")) partials.push_back(t.at("RNR") + " " + t.at("BEMERKUNG"));
    EXPECT_EQ(partials, (std::vector<std::string>{"10000 1. Abschlag", "10001 2. Abschlag"}));
}

// Its payment taken off the job's list by hand ("Teilzahlungen austragen"), partial
// invoice 10000 is still booked in the receivables: typed for another, it is asked as
// its reprint all the same, dated as booked, and N leaves everything as it was.
TEST_F(PartialReprintRoad, ABookedPartialInvoiceOffThePaymentsListIsAskedAsItsReprintToo) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        user.dialog("H1708").type("nummerdf", "10000").key(ui::key::PgDn);
        user.dialog("H1708").key(ui::key::PgDn);
        user.message("H1708");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Teilzahlungen austragen"});
    });
    ASSERT_TRUE(user.done());
    const std::string first = paper();
    const std::vector<std::string> booked = books();
    ASSERT_EQ(booked, (std::vector<std::string>{"FORD 10000 327.25", "DEBIT 10000 327.25", "RNUMMER 10001"}));
    drive([&] {
        secondPartial();
        reprintAsked("N");
        noOther();
    });
    ASSERT_TRUE(user.done());
    EXPECT_EQ(books(), booked);
    EXPECT_EQ(paper(), first);
}

// Partial invoice RE-26-000001 handed over and printed again under its number with
// another discount nine times, each correction carried by a DATEV run. Printed again
// with another discount a tenth time, it is refused after its question, before any
// paper goes out: its PDF, its record, its receivable, its bookings and the counter stay.
TEST_F(PartialReprintRoad, ATenthCorrectionOfATwelveCharacterPartialInvoiceIsRefusedBeforeItsPaper) {
    const std::string number = "RE-26-000001";
    // The partial invoice of job 10000 less `percent` %, `number` typed on its header page.
    const auto discounted = [&](int percent) {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).key('o').press("OK");
        user.dialog("Eingabe Nachlass").type("nachsatz", std::to_string(percent)).type("arttext1df", "Nachlass").press("OK");
        user.dialog("H1710").type("annummer", number).key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);  // printed again
    };
    std::vector<std::string> booked;
    std::string first;
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customer();
        article();
        job();
        documentCounter(number);
        partialInvoice();
        datevRun(true);
        for (int percent = 1; percent <= 9; ++percent) {
            discounted(percent);
            printed();
            user.message("H9111");  // the turnover, after the correction's message
            noOther();
            datevRun(false);
        }
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_TRUE(nineCorrectionsCarried(number));
    booked = books();
    first = paper("R" + number);
    drive([&] {
        discounted(10);
        refused = &user.message("");
        noOther();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectRefusedBeforeItsPaper(refused, number);
    EXPECT_EQ(books(), booked) << "nothing written";
    EXPECT_EQ(paper("R" + number), first) << "no paper went out";
}

// Partial invoice 10000 (327,25) handed over, carried by a DATEV run and printed again
// 4 % lower under its number: DEBIT holds its booking and the correction 10000/K1. Its
// final invoice deducts it once, at 314,16 as its latest paper states, and no correction
// as a payment of its own; the final invoice is open at 13,09 beside the partial
// invoice's 314,16, and its taking back takes the correction with it. So too under a
// counter of 12 characters, whose correction's own taking back DEBIT would not hold.
struct ReprintedPartial {
    const char* counter;  // blank: the counter as installed
    const char* partial;
    const char* final;
};
void PrintTo(const ReprintedPartial& r, std::ostream* os) { *os << r.partial; }
class PartialReprintedLowerRoad : public PartialReprintRoad, public ::testing::WithParamInterface<ReprintedPartial> {};

TEST_P(PartialReprintedLowerRoad, ItsFinalInvoiceDeductsItOnceAtItsNewAmount) {
    const std::string partial = GetParam().partial, finalNumber = GetParam().final;
    drive([&] {
        customer();
        article();
        job();
        if (*GetParam().counter) documentCounter(GetParam().counter);
        partialInvoice();
        datevRun(true);
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).key('o').press("OK");
        user.dialog("Eingabe Nachlass").type("nachsatz", "4").type("arttext1df", "Nachlass").press("OK");
        user.dialog("H1710").type("annummer", partial).key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);  // printed again
        printed();
        user.message("H9111");  // the turnover, after the correction's message
        noOther();
        finalInvoiceCopied();
        printInvoice("", finalNumber);
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    const std::string final = pdf("R" + finalNumber);
    expectIn(final, {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 314,16"});
    EXPECT_EQ(final.find(partial + "/K1"), std::string::npos) << final;
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("RBETRAG") + " " + f.at("OPSUMME"));
    EXPECT_EQ(receivables, (std::vector<std::string>{partial + " 314.16 314.16", finalNumber + " 327.25 13.09"}));
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
    EXPECT_EQ(bookings, (std::vector<std::string>{partial + " 327.25", partial + "/K1 -13.09", finalNumber + " 327.25",
                                                  partial + "/S -314.16"}));
}

INSTANTIATE_TEST_SUITE_P(Counters, PartialReprintedLowerRoad,
                         ::testing::Values(ReprintedPartial{"", "10000", "10001"},
                                           ReprintedPartial{"RE-26-000001", "RE-26-000001", "RE-26-000002"}));

// Partial invoice 10000 taken back by its final invoice 10001: printed again 4 % lower,
// its correction would stand beside a taking back of its old amount. It is refused before
// its paper, with what settles the difference (a credit note); nothing is written.
TEST_F(PartialReprintRoad, APartialInvoiceItsFinalInvoiceTookBackIsNotPrintedAgainWithAnotherAmount) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        finalInvoiceCopied();
        printInvoice("", "10001");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    const std::vector<std::string> booked = books();
    const std::string first = paper();
    drive([&] {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).key('o').press("OK");
        user.dialog("Eingabe Nachlass").type("nachsatz", "4").type("arttext1df", "Nachlass").press("OK");
        user.dialog("H1710").type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);
        refused = &user.message("");
        noOther();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectRefusedBeforeItsPaper(refused, "10000");
    EXPECT_EQ(books(), booked) << "nothing written";
    EXPECT_EQ(paper(), first) << "no paper went out";
}

// Partial invoice 10000 (327,25) handed over and carried by a DATEV run; its final invoice's
// payments on account taken over into the document (R), then the partial invoice printed
// again 4 % lower: the document still deducts 327,25 where the final invoice's hand-over
// takes back 314,16. Its print is refused before its paper, naming the partial invoice and
// what settles it; with the payments taken over anew it deducts 314,16 and is open at 13,09.
TEST_F(PartialReprintRoad, AFinalInvoiceWhosePaymentsPredateAPartialInvoicesReprintWaitsForThemAnew) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        datevRun(true);
        finalInvoiceCopied();
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).key('o').press("OK");
        user.dialog("Eingabe Nachlass").type("nachsatz", "4").type("arttext1df", "Nachlass").press("OK");
        user.dialog("H1710").type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);  // printed again
        printed();
        user.message("H9111");
        noOther();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        refused = &user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
        EXPECT_TRUE(pdfFile("R10001").empty()) << "no final invoice";
        EXPECT_EQ(rows("FORD").size(), 1u) << "no receivable of the final invoice";
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog("H1019").type("antwort2", "J").key(ui::key::Enter);
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        printInvoice("", "10001");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_NE(refused, nullptr);
    ASSERT_GE(refused->lines().size(), 3u);
    EXPECT_EQ(refused->lines().at(1), "Teilrechnung 10000 steht nicht mit ihrem Betrag 314,16 in den Abschlagszahlungen "
                                      "der Rechnung; die Rechnung des Auftrags 10000 wird nicht gedruckt");
    EXPECT_EQ(refused->lines().at(2), "Bitte im Beleg die Teilzahlungen neu übernehmen (R)");
    expectIn(pdf("R10001"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 314,16"});
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("RBETRAG") + " " + f.at("OPSUMME"));
    EXPECT_EQ(receivables, (std::vector<std::string>{"10000 314.16 314.16", "10001 327.25 13.09"}));
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
    EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25", "10000/K1 -13.09", "10001 327.25", "10000/S -314.16"}));
}

// Partial invoice 10000 carried by a DATEV run and printed again 4 % lower, then its partial
// payment taken off the job's list by hand: the final invoice's list takes it from its
// bookings, at what they hold together (314,16), not at its own booking's 327,25.
TEST_F(PartialReprintRoad, APartialInvoiceOffTheListIsDeductedAtWhatItsBookingsHoldTogether) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        datevRun(true);
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).key('o').press("OK");
        user.dialog("Eingabe Nachlass").type("nachsatz", "4").type("arttext1df", "Nachlass").press("OK");
        user.dialog("H1710").type("annummer", "10000").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);  // printed again
        printed();
        user.message("H9111");
        noOther();
        user.dialog("H1708").type("nummerdf", "10000").key(ui::key::PgDn);
        user.dialog("H1708").key(ui::key::PgDn);
        user.message("H1708");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Teilzahlungen austragen"});
        EXPECT_TRUE(rows("TEILZAHL").empty()) << "the partial payment taken off";
        finalInvoiceCopied();
        printInvoice("", "10001");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectIn(pdf("R10001"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 314,16"});
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("RBETRAG") + " " + f.at("OPSUMME"));
    EXPECT_EQ(receivables, (std::vector<std::string>{"10000 314.16 314.16", "10001 327.25 13.09"}));
}

// The partial invoice "1. Abschlag" of job 10000 booked, then its partial payment taken
// off the job's list by hand ("Teilzahlungen austragen"): the final invoice deducts it
// all the same, as its booking takes it back, and the list records it again.
TEST_F(InvoiceRoad, AFinalInvoiceDeductsEveryPartialInvoiceBookedWhateverThePaymentsListHolds) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        user.dialog("H1708").type("nummerdf", "10000").key(ui::key::PgDn);
        user.dialog("H1708").key(ui::key::PgDn);
        user.message("H1708");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Teilzahlungen austragen"});
        EXPECT_TRUE(rows("TEILZAHL").empty()) << "the partial payment taken off";
        finalInvoiceCopied();
        printInvoice("", "10001");
    });
    expectIn(pdf("R10001"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 327,25",
                             "Teilrechnung 10000 275,00 19,0 % 52,25 327,25", "verbleibende Umsatzsteuer 0,00 0,00"});
    const auto payments = rows("TEILZAHL");
    ASSERT_EQ(payments.size(), 1u);
    EXPECT_EQ(payments.at(0).at("RNR") + " " + payments.at(0).at("BETRAG"), "10000 327.25");
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ") + " " + b.at("ERL"));
    EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25 J", "10001 327.25 ", "10000/S -327.25 J"}));
}


// How a final invoice's lines come into its document: copied ("Kopieren aus
// Auftragsdatei") from the offer or from the job list, with its payments on account taken
// over after them by R or without.
enum class LinesBy { OfferWithR, OfferWithoutR, JobListWithoutR };
void PrintTo(LinesBy by, std::ostream* os) {
    *os << (by == LinesBy::OfferWithR ? "offer with R" : by == LinesBy::OfferWithoutR ? "offer without R" : "job list without R");
}

struct FinalPrints {
    LinesBy first, again;  // the lines of its first print, and of its print again
};
void PrintTo(const FinalPrints& f, std::ostream* os) {
    PrintTo(f.first, os);
    *os << ", then ";
    PrintTo(f.again, os);
}

class FinalInvoiceLinesRoad : public PartialReprintRoad, public ::testing::WithParamInterface<FinalPrints> {
protected:
    // The lines of job 10000 copied into its invoice as `by` says, `percent` % added when
    // given (a discount of minus that), replacing an invoice printed before.
    void linesCopied(LinesBy by, const std::string& percent = "") {
        user.dialog("Kopiervorgang").type("vor", by == LinesBy::JobListWithoutR ? "V" : "A").type("nummerdf", "10000")
            .press("OK");
        auto& editor = user.dialog(kEditor);
        if (!percent.empty()) editor.key('o');
        if (by == LinesBy::OfferWithR) editor.key('r');
        editor.key(ui::key::Esc);
        if (!percent.empty())
            user.dialog("Eingabe Nachlass").type("nachsatz", "-" + percent).type("arttext1df", "Mehraufwand").press("OK");
        if (by == LinesBy::OfferWithR) user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // Where the lines came `by` a way without R, the print under 10001 is refused before
    // its number, naming partial invoice 10000 with its amount: no paper goes out and the
    // books stay as they were, until R takes the job's payments over into the document.
    void refusedUntilTakenOver(LinesBy by) {
        if (by == LinesBy::OfferWithR) return;
        const auto held = [this] { return pdfFile("R10001").empty() ? std::string("no R10001") : paper("R10001"); };
        const std::vector<std::string> booked = books();
        const std::string before = held();
        EXPECT_EQ(printRefused("10001"),
                  (std::vector<std::string>{"Teilrechnung 10000 steht nicht mit ihrem Betrag 327,25 in den "
                                                "Abschlagszahlungen der Rechnung; die Rechnung des Auftrags 10000 "
                                                "wird nicht gedruckt",
                                            "Bitte im Beleg die Teilzahlungen übernehmen (R)"}));
        EXPECT_EQ(books(), booked) << "nothing booked";
        EXPECT_EQ(held(), before) << "no paper went out";
        drive([&] { paymentsTakenOver(); });
        ASSERT_TRUE(user.done()) << user.transcript();
    }
};

// Job 10000 (327,25): its partial invoice handed over by a DATEV run; its final invoice
// 10001 printed (covered: 0,00 due) and handed over too; then the job's lines copied again
// with 5 % added and printed again under 10001, each time by one of the ways the lines
// come. A way without R meets the print's refusal, naming the partial invoice, until R
// takes the payments over. Every paper of the final invoice deducts the partial invoice
// once, at its amount: the first asks nothing, the second the 16,36 the job grew by, which
// the books take as 10001's correction. So the customer's papers ask 327,25 + 16,36 =
// 343,61, the job's amount, as FORD and DEBIT hold it.
TEST_P(FinalInvoiceLinesRoad, EveryPrintOfTheFinalInvoiceDeductsItsPartialInvoiceOnce) {
    user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);  // the printed invoice replaced
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        datevRun(true);
        linesCopied(GetParam().first);
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    refusedUntilTakenOver(GetParam().first);
    drive([&] {
        printInvoice("", "10001");
        datevRun(false);
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectIn(pdf("R10001"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 327,25",
                             "1. Abschlag 275,00 19,0 % 52,25 327,25", "verbleibende Umsatzsteuer 0,00 0,00"});
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("RBETRAG") + " " + f.at("OPSUMME"));
    EXPECT_EQ(receivables, (std::vector<std::string>{"10000 327.25 327.25", "10001 327.25 0.00"}));

    drive([&] { linesCopied(GetParam().again, "5"); });
    ASSERT_TRUE(user.done()) << user.transcript();
    refusedUntilTakenOver(GetParam().again);
    drive([&] { printedUnder("10001", "10000", Corrected::Invoice, true); });
    ASSERT_TRUE(user.done()) << user.transcript();
    const std::string again = pdf("R10001");
    expectIn(again, {"Gesamtbetrag 343,61 EUR", "abzüglich Abschlagszahlungen 327,25", "Zahlbetrag 16,36",
                     "1. Abschlag 275,00 19,0 % 52,25 327,25"});
    EXPECT_EQ(again.find("ohne Abzug", again.find("Zahlbetrag")), again.find("ohne Abzug")) << again;
    receivables.clear();
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("RBETRAG") + " " + f.at("OPSUMME"));
    EXPECT_EQ(receivables, (std::vector<std::string>{"10000 327.25 327.25", "10001 343.61 16.36"}));
    std::vector<std::string> bookings;
    long long job = 0;
    for (const auto& b : rows("DEBIT")) {
        bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
        job += std::llround(std::stod(b.at("UMSATZ")) * 100);
    }
    EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25", "10001 327.25", "10000/S -327.25", "10001/K1 16.36"}));
    EXPECT_EQ(job, 34361) << "the job's amount once";
}

INSTANTIATE_TEST_SUITE_P(Ways, FinalInvoiceLinesRoad,
                         ::testing::Values(FinalPrints{LinesBy::OfferWithR, LinesBy::OfferWithoutR},
                                           FinalPrints{LinesBy::OfferWithoutR, LinesBy::OfferWithR},
                                           FinalPrints{LinesBy::OfferWithoutR, LinesBy::OfferWithoutR},
                                           FinalPrints{LinesBy::JobListWithoutR, LinesBy::JobListWithoutR}));

// How a final invoice comes to lack its payments on account: copied from the offer without
// R, or with R and its payment lines then taken out in the editor.
class FinalInvoiceWithoutPaymentsRoad : public PartialReprintRoad, public ::testing::WithParamInterface<bool> {};

// Two partial invoices of job 10000, then its final invoice without their payment lines:
// its print is refused before its number, naming both partial invoices with their amounts
// and what settles it, and nothing goes out or is booked. Taken over by R, it deducts both
// (its customer's credit 327,25).
TEST_P(FinalInvoiceWithoutPaymentsRoad, ItsPrintIsRefusedNamingItsPartialInvoices) {
    const bool takenOut = GetParam();
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        partialInvoice();
        if (!takenOut) {
            invoiceFromOffer();
            return;
        }
        finalInvoiceCopied();
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Down).key('l').key(ui::key::Down).key('l').key('*').key(ui::key::Esc);
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Bearbeiten bestehende Rechnung"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_EQ(rows("R10000").size(), 1u) << "the article's line alone";
    EXPECT_EQ(printRefused("10002"),
              (std::vector<std::string>{"Die Teilrechnungen 10000 (327,25) und 10001 (327,25) stehen nicht mit "
                                            "ihren Beträgen in den Abschlagszahlungen der Rechnung; die Rechnung des "
                                            "Auftrags 10000 wird nicht gedruckt",
                                        "Bitte im Beleg die Teilzahlungen übernehmen (R)"}));
    EXPECT_TRUE(pdfFile("R10002").empty()) << "no final invoice went out";
    EXPECT_EQ(books(), (std::vector<std::string>{"10000 1. Abschlag 327.25", "10001 1. Abschlag 327.25",
                                                 "FORD 10000 327.25", "FORD 10001 327.25", "DEBIT 10000 327.25",
                                                 "DEBIT 10001 327.25", "RNUMMER 10002"}));
    drive([&] {
        paymentsTakenOver();
        printInvoice("", "10002");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectIn(pdf("R10002"), {"Gesamtbetrag 327,25 EUR", "abzüglich Abschlagszahlungen 654,50", "Guthaben 327,25"});
}

INSTANTIATE_TEST_SUITE_P(Ways, FinalInvoiceWithoutPaymentsRoad, ::testing::Bool(), [](const auto& info) {
    return std::string(info.param ? "PaymentLinesTakenOut" : "CopiedWithoutR");
});

// The partial invoice's reservation: the number a partial invoice took in TEILZAHL at its
// draw, without an amount, while its hand-over did not come.
class PartialReservationRoad : public InvoiceRoad {
protected:
    // "1. Abschlag" of job 10000 (under `number` where given: a booked partial invoice's,
    // printed again as asked) printed while another workstation holds FORD from the mail
    // offer on: its PDF out, its hand-over refused. `whileRefused`: looked at while the
    // refusal's message stands.
    void refusedPartial(const char* number = nullptr, const std::function<void()>& whileRefused = {}) {
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");
        {
            auto& header = user.dialog("H1710");
            if (number) header.type("annummer", number);
            header.key(ui::key::PgDn);
        }
        user.dialog("H1057").key(ui::key::PgDn);
        if (number) user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                os::native(folderOf(findTable("FORD")->folder) + "FORD.DBF")));
            EXPECT_TRUE(other->held());
        }).type("mailversand", "N").press("OK");
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        auto& refusal = user.message("H9010");
        if (whileRefused) refusal.check(whileRefused);
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    }
    // Another workstation, in a process of its own, prints "1. Abschlag" of job 10000
    // (under `number` where given) up to its mail offer and stays there until killed:
    // its pid, or -1 when it did not get there (then it is gone).
    pid_t partialAtMailOfferElsewhere(const char* number = nullptr) {
        int atMailOffer[2];
        if (::pipe(atMailOffer) != 0) return -1;
        std::fflush(nullptr);
        const pid_t other = ::fork();
        if (other < 0) return -1;
        if (other == 0) {
            ::close(atMailOffer[0]);
            drive([&] {
                user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
                user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
                user.dialog(kEditor).press("OK");
                {
                    auto& header = user.dialog("H1710");
                    if (number) header.type("annummer", number);
                    header.key(ui::key::PgDn);
                }
                user.dialog("H1057").key(ui::key::PgDn);
                // The number typed is the booked partial invoice's: printed again, as asked.
                if (number) user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);
                user.message("H9001");
                user.preview().close();
                user.dialog("H9111").check([&](ui::Dialog&) {
                    const char mid = 'M';
                    (void)!::write(atMailOffer[1], &mid, 1);
                    for (;;) ::pause();  // mid-print until killed
                });
                choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
            });
            std::_Exit(1);
        }
        ::close(atMailOffer[1]);
        char mid = 0;
        const bool midPrint = ::read(atMailOffer[0], &mid, 1) == 1;
        ::close(atMailOffer[0]);
        if (midPrint) return other;
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
        return -1;
    }
    static void endElsewhere(pid_t other) {
        if (other < 0) return;
        ::kill(other, SIGKILL);
        ::waitpid(other, nullptr, 0);
    }
    bool partialPaymentHeld() const {
        return !test::OtherWorkstation(test::OtherWorkstation::locksTable(
                    os::native(folderOf(findTable("TEILZAHL")->folder) + "TEILZAHL.DBF")))
                    .held();
    }
    // "Teilzahlungen austragen" for job 10000 with no question answered; its closing message.
    const ui::headless::MessageExpectation& takeOffWithoutQuestion() {
        user.dialog("H1708").type("nummerdf", "10000").key(ui::key::PgDn);
        const ui::headless::MessageExpectation& told = user.message("H1708");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Teilzahlungen austragen"});
        return told;
    }
    // The same, the one record's question answered J.
    const ui::headless::MessageExpectation& takeOffTheOne() {
        user.dialog("H1708").type("nummerdf", "10000").key(ui::key::PgDn);
        user.dialog("H1708").key(ui::key::PgDn);
        const ui::headless::MessageExpectation& told = user.message("H1708");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Teilzahlungen austragen"});
        return told;
    }
    std::vector<std::string> payments() const {
        std::vector<std::string> out;
        for (const auto& t : rows("TEILZAHL")) out.push_back(t.at("RNR") + " " + t.at("BETRAG"));
        return out;
    }
};

// Partial invoice 10000 booked, its record taken off the list, then printed again under
// its number and refused at its hand-over: its booking still stands, so no reservation
// takes its number, and the final invoice deducts it as its booking is taken back.
TEST_F(PartialReservationRoad, AFinalInvoiceDeductsABookedPartialInvoiceWhoseReprintWasRefused) {
    std::vector<std::string> takenOff;
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        const auto& told = takeOffTheOne();
        refusedPartial("10000");
        takenOff = told.lines();
        EXPECT_TRUE(payments().empty()) << "a booked number is not reserved";
        finalInvoiceCopied();
        printInvoice("", "10001");
    });
    ASSERT_GE(takenOff.size(), 3u);
    EXPECT_EQ(takenOff.at(1), "1 Teilzahlung(en) aus Auftrag 10000 gelöscht");
    EXPECT_EQ(takenOff.at(2), "Teilrechnung 10000 ist gebucht: die Schlussrechnung zieht sie über ihre Buchung weiter ab");
    expectIn(pdf("R10001"), {"abzüglich Abschlagszahlungen 327,25", "Teilrechnung 10000 275,00 19,0 % 52,25 327,25"});
    EXPECT_EQ(payments(), std::vector<std::string>{"10000 327.25"});
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ"));
    EXPECT_EQ(bookings, (std::vector<std::string>{"10000 327.25", "10001 327.25", "10000/S -327.25"}));
}

// A partial invoice refused at its hand-over leaves its reservation: the final invoice
// is not printed until the partial invoice is printed again and booked, then deducts it.
TEST_F(PartialReservationRoad, AFinalInvoiceWaitsForAnUnbookedPartialInvoice) {
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        customer();
        article();
        job();
        refusedPartial();
        finalInvoiceCopied();
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        refused = &user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
        EXPECT_TRUE(pdfFile("R10001").empty()) << "no final invoice";
        EXPECT_TRUE(rows("FORD").empty());
        partialInvoice();
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.dialog("H1019").type("antwort2", "J").key(ui::key::Enter);  // the final invoice copied anew
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        printInvoice("", "10001");
    });
    ASSERT_NE(refused, nullptr);
    ASSERT_GE(refused->lines().size(), 3u);
    EXPECT_EQ(refused->lines().at(1), "Teilrechnung 10000 des Auftrags 10000 ist gedruckt, aber nicht gebucht; "
                                      "die Rechnung wird nicht gedruckt");
    EXPECT_EQ(refused->lines().at(2), "Bitte zuerst die Teilrechnung unverändert unter derselben Nummer 10000 erneut drucken");
    expectIn(pdf("R10001"), {"abzüglich Abschlagszahlungen 327,25"});
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR"));
    EXPECT_EQ(receivables, (std::vector<std::string>{"10000 TR", "10001 AR"}));
}

// A partial invoice refused at its hand-over leaves its reservation: the job's deletion
// the deletion of its documents and the archive keep the job and name the partial invoice; "Teilzahlungen austragen" keeps the
// reservation and names it; the next partial invoice is proposed under its number and
// books it once.
TEST_F(PartialReservationRoad, AnUnbookedPartialInvoiceKeepsItsJobAndItsReservation) {
    const ui::headless::MessageExpectation* kept = nullptr;
    const ui::headless::MessageExpectation* documentsKept = nullptr;
    const ui::headless::MessageExpectation* notArchived = nullptr;
    std::vector<std::string> takenOff;
    std::string proposed;
    drive([&] {
        customer();
        article();
        job();
        refusedPartial();
        ASSERT_FALSE(pdfFile("R10000").empty());
        ASSERT_TRUE(rows("FORD").empty());
        ASSERT_EQ(payments(), std::vector<std::string>{"10000 0.00"});
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        kept = &user.message("H0723");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        ASSERT_EQ(rows("VORDAT").size(), 1u) << "the job holding unbooked partial invoice 10000 stays";
        user.dialog("H3200").type("vordf1", "10000").type("vordf2", "10000").type("vkop", "J").type("rkop", "J").press("OK");
        documentsKept = &user.message("H3202");
        user.dialog("H3202").type("antwort", "N").key(ui::key::Enter);
        choose({"~Dienstprogramme", "~Löschen Auftragsdateien"});
        ASSERT_EQ(rows("VORDAT").size(), 1u) << "the job stays with its documents";
        user.dialog("H31500").type("filter", "A").press("OK");
        user.dialog("H31501").type("cnummerdf", "10000").type("cnummer1df", "10000").type("aufdele", "N")
            .type("persdele", "N").press("OK");
        notArchived = &user.message("H31599");
        user.message("H3199");
        user.dialog("31502").type("antwort", "N").key(ui::key::Enter);
        choose({"~Dienstprogramme", "Archi~vierung", "~Einlagerung in Archiv "});
        ASSERT_EQ(rows("VORDAT").size(), 1u) << "the job is not archived";
        const auto& told = takeOffWithoutQuestion();
        takenOff = told.lines();
        EXPECT_EQ(payments(), std::vector<std::string>{"10000 0.00"}) << "the reservation stays";
        partialInvoice(false, [&](ui::headless::DialogExpectation& page) {
            page.check([&](ui::Dialog& d) { proposed = xb::alltrim(ui::headless::findItem(d, "annummer")->buffer); });
        });
    });
    ASSERT_NE(kept, nullptr);
    ASSERT_GE(kept->lines().size(), 2u);
    EXPECT_EQ(kept->lines().at(1), "Auftrag 10000 wird nicht gelöscht: er trägt Teilrechnung 10000,");
    ASSERT_NE(documentsKept, nullptr);
    ASSERT_GE(documentsKept->lines().size(), 2u);
    EXPECT_EQ(documentsKept->lines().at(1), "Auftrag 10000 wird nicht gelöscht: er trägt Teilrechnung 10000,");
    ASSERT_NE(notArchived, nullptr);
    ASSERT_GE(notArchived->lines().size(), 2u);
    EXPECT_EQ(notArchived->lines().at(1), "Auftrag 10000 wird nicht archiviert: er trägt Teilrechnung 10000,");
    ASSERT_GE(takenOff.size(), 3u);
    EXPECT_EQ(takenOff.at(1), "0 Teilzahlung(en) aus Auftrag 10000 gelöscht");
    EXPECT_EQ(takenOff.at(2), "Teilrechnung 10000 ist gedruckt, aber nicht gebucht, und bleibt vermerkt: "
                              "bitte unverändert unter derselben Nummer erneut drucken");
    EXPECT_EQ(proposed, "10000") << "the unbooked partial invoice's number";
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000"});
    EXPECT_EQ(payments(), std::vector<std::string>{"10000 327.25"});
}

// Another workstation prints "1. Abschlag" of job 10000 (proposed as it comes) and stops
// at its mail offer, its PDF out and its hand-over to come: its number's reservation in
// TEILZAHL is held there. Meanwhile this workstation's partial invoice of the job is
// proposed the counter's next number, not that one; 10000 typed is refused, naming the
// other workstation's print, and nothing goes out. Once the other workstation is killed
// mid-print, its reservation is proposed again and, printed under it, booked once. So for
// the first print of a number (its reservation made at the draw) and for the reprint of
// a reservation that stood (a hand-over refused before).
TEST_F(PartialReservationRoad, APartialInvoiceAnotherWorkstationPrintsIsItsOwnThereUntilItsPrintEnds) {
    for (const bool reprint : {false, true}) {
        SCOPED_TRACE(reprint ? "its reservation reprinted there" : "its number drawn there");
        test::FrameInstallation office{true, false};
        moveTo(office);
        drive([&] {
            customer();
            article();
            job();
            if (reprint) refusedPartial();
        });
        const pid_t other = partialAtMailOfferElsewhere();
        const bool midPrint = other >= 0;
        std::string proposed;
        std::vector<std::string> refused;
        if (midPrint) {
            EXPECT_TRUE(partialPaymentHeld()) << "the reservation held there";
            drive(
                [&] {
                    user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
                    user.dialog("H1701").type("tztext", "2. Abschlag").key(ui::key::PgDn);
                    user.dialog(kEditor).press("OK");
                    user.dialog("H1710").check([&](ui::Dialog& d) {
                        proposed = xb::alltrim(ui::headless::findItem(d, "annummer")->buffer);
                    }).type("annummer", "10000").key(ui::key::PgDn);
                    user.dialog("H1057").key(ui::key::PgDn);
                    const ui::headless::MessageExpectation& told = user.message("");
                    user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
                    choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
                    refused = told.lines();
                },
                true);
        }
        endElsewhere(other);
        ASSERT_TRUE(midPrint) << "the other workstation reached its mail offer";
        EXPECT_EQ(proposed, "10001") << "the number the other workstation prints is not proposed";
        ASSERT_GE(refused.size(), 3u);
        EXPECT_EQ(refused.at(1), "Teilrechnung 10000 wird gerade an einem anderen Arbeitsplatz gedruckt");
        EXPECT_EQ(refused.at(2), "Bitte warten, bis der Druck dort beendet ist; danach bitte erneut drucken");
        EXPECT_TRUE(rows("FORD").empty()) << "nothing booked meanwhile";
        EXPECT_EQ(payments(), std::vector<std::string>{"10000 0.00"}) << "the reservation stands";
        std::string again;
        drive([&] {
            partialInvoice(false, [&](ui::headless::DialogExpectation& page) {
                page.check([&](ui::Dialog& d) { again = xb::alltrim(ui::headless::findItem(d, "annummer")->buffer); });
            });
        });
        EXPECT_EQ(again, "10000") << "the killed print's reservation proposed again";
        std::vector<std::string> receivables;
        for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR"));
        EXPECT_EQ(receivables, std::vector<std::string>{"10000 TR"});
        EXPECT_EQ(payments(), std::vector<std::string>{"10000 327.25"});
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";
        if (HasFailure()) return;
    }
}

// The job's unbooked partial invoice 10000 (its hand-over refused before) is proposed at
// two workstations at once. The other one prints and books it while this one's header
// page is still open with 10000 proposed; this one's "2. Abschlag" is then refused at
// its draw, saying that 10000 was booked elsewhere meanwhile, and nothing goes out. The
// booked partial invoice's record keeps what it booked ("1. Abschlag"): one number is
// not two partial invoices.
TEST_F(PartialReservationRoad, APartialInvoiceBookedElsewhereWhileProposedHereIsNotPrintedAgainUnderItsNumber) {
    drive([&] {
        customer();
        article();
        job();
        refusedPartial();
    });
    int ready[2], go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    std::fflush(nullptr);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(ready[0]);
        ::close(go[1]);
        drive([&] {
            partialInvoice(false, [&](ui::headless::DialogExpectation& page) {
                page.check([&](ui::Dialog&) {
                    const char r = 'R';
                    (void)!::write(ready[1], &r, 1);
                    char c = 0;
                    (void)!::read(go[0], &c, 1);
                });
            });
        });
        std::_Exit(0);
    }
    ::close(ready[1]);
    ::close(go[0]);
    char r = 0;
    const bool atHeader = ::read(ready[0], &r, 1) == 1;
    ::close(ready[0]);
    std::string proposed;
    std::vector<std::string> refused;
    int status = -1;
    if (atHeader) {
        drive(
            [&] {
                user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
                user.dialog("H1701").type("tztext", "2. Abschlag").key(ui::key::PgDn);
                user.dialog(kEditor).press("OK");
                user.dialog("H1710").check([&](ui::Dialog& d) {
                    proposed = xb::alltrim(ui::headless::findItem(d, "annummer")->buffer);
                    const char c = 'G';
                    (void)!::write(go[1], &c, 1);
                    ::close(go[1]);
                    ::waitpid(other, &status, 0);
                }).key(ui::key::PgDn);
                user.dialog("H1057").key(ui::key::PgDn);
                const ui::headless::MessageExpectation& told = user.message("");
                user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
                choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
                refused = told.lines();
            },
            true);
    } else {
        ::kill(other, SIGKILL);
        ::waitpid(other, &status, 0);
    }
    ASSERT_TRUE(atHeader) << "the other workstation reached its header page";
    EXPECT_EQ(proposed, "10000") << "the unbooked partial invoice proposed here too";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's print ended";
    ASSERT_GE(refused.size(), 3u);
    EXPECT_EQ(refused.at(1), "Teilrechnung 10000 wurde inzwischen an einem anderen Arbeitsplatz gedruckt und gebucht");
    EXPECT_EQ(refused.at(2), "Sie wird hier nicht unter ihrer Nummer gedruckt; eine weitere Teilrechnung erhält eine neue Nummer");
    std::vector<std::string> records;
    for (const auto& t : rows("TEILZAHL")) records.push_back(t.at("RNR") + " " + xb::rtrim(t.at("BEMERKUNG")));
    EXPECT_TRUE(std::find(records.begin(), records.end(), "10000 1. Abschlag") != records.end())
        << "the partial invoice booked elsewhere keeps its record: " << ::testing::PrintToString(records);
    std::vector<std::string> receivables;
    for (const auto& f : rows("FORD")) receivables.push_back(f.at("RNR") + " " + f.at("TRNR"));
    EXPECT_EQ(receivables, std::vector<std::string>{"10000 TR"});
}

// Another workstation prints "1. Abschlag" of job 10000 and stands at its mail offer, its
// hand-over to come, when this one prints the job's final invoice: the refusal must not
// say that the partial invoice is printed and not booked and ask to print it again, as
// that print is under way there (printed again here it is refused, or once booked there
// a second paper under its number).
TEST_F(PartialReservationRoad, AFinalInvoiceBesideAPartialInvoicePrintedElsewhereDoesNotAskForItsReprint) {
    drive([&] {
        customer();
        article();
        job();
        finalInvoiceCopied();
    });
    const pid_t other = partialAtMailOfferElsewhere();
    std::vector<std::string> refused;
    if (other >= 0) {
        drive(
            [&] {
                user.dialog("H2300").type("nummerdf", "10000").press("OK");
                user.dialog("H2302").press("OK");
                user.dialog("H1057").key(ui::key::Enter);
                const ui::headless::MessageExpectation& told = user.message("");
                choose({"~Ausdrucke", "~Rechnung"});
                refused = told.lines();
            },
            true);
    }
    endElsewhere(other);
    ASSERT_GE(other, 0) << "the other workstation reached its mail offer";
    EXPECT_TRUE(pdfFile("R10001").empty()) << "no final invoice";
    ASSERT_GE(refused.size(), 3u);
    for (const std::string& line : refused) {
        EXPECT_EQ(line.find("aber nicht gebucht"), std::string::npos) << line;
        EXPECT_EQ(line.find("erneut drucken"), std::string::npos) << line;
    }
    EXPECT_EQ(refused.at(1), "Teilrechnung 10000 wird gerade an einem anderen Arbeitsplatz gedruckt; "
                             "die Rechnung des Auftrags 10000 wird nicht gedruckt");
    EXPECT_EQ(refused.at(2), "Bitte warten, bis der Druck dort beendet ist; danach kann die Rechnung gedruckt werden");
}

// A partial invoice's reservation held at another workstation (its record locked there,
// as its print holds it): the job's deletion, the deletion of its files and the archive
// keep the job and say to wait until that print has ended, not to print it again.
TEST_F(PartialReservationRoad, AJobWhosePartialInvoicePrintsElsewhereStaysUntilThatPrintHasEnded) {
    const ui::headless::MessageExpectation *kept = nullptr, *documentsKept = nullptr, *notArchived = nullptr;
    drive([&] {
        customer();
        article();
        job();
        refusedPartial();
        ASSERT_EQ(payments(), std::vector<std::string>{"10000 0.00"});
        const test::OtherWorkstation other(test::OtherWorkstation::locksRecord(
            os::native(folderOf(findTable("TEILZAHL")->folder) + "TEILZAHL.DBF"), 1));
        ASSERT_TRUE(other.held());
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        kept = &user.message("H0723");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        user.dialog("H3200").type("vordf1", "10000").type("vordf2", "10000").type("vkop", "J").type("rkop", "J").press("OK");
        documentsKept = &user.message("H3202");
        user.dialog("H3202").type("antwort", "N").key(ui::key::Enter);
        choose({"~Dienstprogramme", "~Löschen Auftragsdateien"});
        user.dialog("H31500").type("filter", "A").press("OK");
        user.dialog("H31501").type("cnummerdf", "10000").type("cnummer1df", "10000").type("aufdele", "N")
            .type("persdele", "N").press("OK");
        notArchived = &user.message("H31599");
        user.message("H3199");
        user.dialog("31502").type("antwort", "N").key(ui::key::Enter);
        choose({"~Dienstprogramme", "Archi~vierung", "~Einlagerung in Archiv "});
    });
    EXPECT_EQ(rows("VORDAT").size(), 1u) << "the job stays";
    const struct {
        const ui::headless::MessageExpectation* told;
        const char* was;
    } paths[] = {{kept, "gelöscht"}, {documentsKept, "gelöscht"}, {notArchived, "archiviert"}};
    for (const auto& path : paths) {
        SCOPED_TRACE(path.was);
        ASSERT_NE(path.told, nullptr);
        const std::vector<std::string>& lines = path.told->lines();
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.at(1), "Auftrag 10000 wird nicht " + std::string(path.was) + ": er trägt Teilrechnung 10000,");
        EXPECT_EQ(lines.at(3), "Teilrechnung 10000 wird gerade an einem anderen Arbeitsplatz gedruckt");
        EXPECT_EQ(lines.at(4), "Bitte warten, bis der Druck dort beendet ist; danach kann der Auftrag " +
                                   std::string(path.was) + " werden");
        for (const std::string& line : lines) EXPECT_EQ(line.find("erneut drucken"), std::string::npos) << line;
    }
}

// Booked partial invoice 10000 printed again on purpose (typed) at another workstation,
// which stands at its mail offer: its record is held there for that print, so that the
// same reprint here is refused, naming that print, and nothing is written here.
TEST_F(PartialReservationRoad, ABookedPartialInvoicePrintedAgainElsewhereIsNotPrintedAgainHereMeanwhile) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
    });
    const std::vector<std::string> before = payments();
    const pid_t other = partialAtMailOfferElsewhere("10000");
    const bool held = other >= 0 && partialPaymentHeld();
    std::vector<std::string> refused;
    if (other >= 0) {
        drive(
            [&] {
                user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
                user.dialog("H1701").type("tztext", "1. Abschlag").key(ui::key::PgDn);
                user.dialog(kEditor).press("OK");
                user.dialog("H1710").type("annummer", "10000").key(ui::key::PgDn);
                user.dialog("H1057").key(ui::key::PgDn);
                user.dialog("H1710").type("antwort", "J").key(ui::key::Enter);  // printed again, as asked
                const ui::headless::MessageExpectation& told = user.message("");
                user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
                choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
                refused = told.lines();
            },
            true);
    }
    endElsewhere(other);
    ASSERT_GE(other, 0) << "the other workstation reached its mail offer";
    EXPECT_TRUE(held) << "the booked partial invoice's record held for its reprint there";
    ASSERT_GE(refused.size(), 3u);
    EXPECT_EQ(refused.at(1), "Teilrechnung 10000 wird gerade an einem anderen Arbeitsplatz gedruckt");
    EXPECT_EQ(refused.at(2), "Bitte warten, bis der Druck dort beendet ist; danach bitte erneut drucken");
    EXPECT_EQ(payments(), before);
    EXPECT_EQ(rows("FORD").size(), 1u);
}

// A partial invoice's hand-over refused (FORD held elsewhere): while the refusal stands,
// its number's record stays held here, so that no other workstation draws the number
// before this print has ended.
TEST_F(PartialReservationRoad, ARefusedHandOverKeepsThePartialInvoicesRecordWhileItsMessageStands) {
    bool heldWhileRefused = false;
    drive([&] {
        customer();
        article();
        job();
        refusedPartial(nullptr, [&] { heldWhileRefused = partialPaymentHeld(); });
    });
    EXPECT_TRUE(heldWhileRefused);
    EXPECT_EQ(payments(), std::vector<std::string>{"10000 0.00"});
}

// Invoice 10000 refused at its hand-over (its number the job's, its date blank): a credit
// note of the job names no invoice it corrects, as none was booked.
TEST_F(InvoiceRoad, ACreditNoteNamesNoInvoiceThatWasNotBooked) {
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        invoiceRefusedAfterItsPdf("FORD");
        ASSERT_EQ(rows("VORDAT").at(0).at("RNR"), "10000");
        creditNote();
    });
    const std::string credit = pdf("G90000");
    expectIn(credit, {"Gutschrift", "90000"});
    EXPECT_EQ(credit.find("Korrektur der Rechnung"), std::string::npos) << credit;
}

// Invoice 10000 handed over while another workstation holds its job's record from the
// mail offer on: the job's write-back asks and, given up, the invoice is booked but the
// job not marked, which the print says. The next print of the job proposes 10000 again
// and, printed under it, marks the job: one receivable and one booking, no number but
// 10000 given.
TEST_F(InvoiceRoad, AnInvoiceWhoseJobIsHeldAtItsWriteBackIsProposedAgainUnderItsNumber) {
    std::vector<std::string> told;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
        std::unique_ptr<test::OtherWorkstation> other;
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").check([&](ui::Dialog&) {
            other = std::make_unique<test::OtherWorkstation>(
                test::OtherWorkstation::locksRecord(os::native(folderOf(findTable("VORDAT")->folder) + "VORDAT.DBF"), 1));
            EXPECT_TRUE(other->held()) << "the job held by the other workstation";
        }).type("mailversand", "N").press("OK");
        user.message("H9111");  // the turnover booked
        user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.message("H9010");
        const ui::headless::MessageExpectation& nichtVermerkt = user.message("");
        user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        choose({"~Ausdrucke", "~Rechnung"});
        told = nichtVermerkt.lines();
        other.reset();
        EXPECT_NE(rows("VORDAT").at(0).at("R"), "D") << "the job is not marked printed";
        printInvoice("", "10000");
    });
    ASSERT_GE(told.size(), 2u);
    EXPECT_EQ(told.at(1), "Beleg 10000 ist gedruckt, aber nicht im Auftrag 10000 vermerkt");
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
    EXPECT_EQ(receivables.at(0).at("OPSUMME"), "327.25");
    ASSERT_EQ(rows("DEBIT").size(), 1u);
    const road::Record theJob = rows("VORDAT").at(0);
    EXPECT_EQ(theJob.at("R"), "D");
    EXPECT_EQ(theJob.at("RNR"), "10000");
    EXPECT_FALSE(theJob.at("RDAT").empty());
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";
}

// Invoice 10000 of job 10000 printed while another workstation holds the bookings: its
// PDF is out, its hand-over refused, and the job keeps the number. Deleting the job then
// names that number and keeps the job; printed again under 10000 it is booked, and the
// job may go.
TEST_F(InvoiceRoad, AJobHoldingAnUnbookedInvoiceNumberIsKeptByItsDeletionUntilPrintedAgain) {
    const ui::headless::MessageExpectation* kept = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        invoiceRefusedAfterItsPdf("DEBIT");
        ASSERT_FALSE(pdfFile("R10000").empty()) << "the invoice went out";
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        kept = &user.message("H0723");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
        ASSERT_EQ(rows("VORDAT").size(), 1u) << "the job stays";
        printInvoice("", "10000");
        user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
        user.dialog("H0723").type("antwort", "J").key(ui::key::Enter);
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
    });
    ASSERT_NE(kept, nullptr);
    ASSERT_GE(kept->lines().size(), 4u);
    EXPECT_EQ(kept->lines().at(1), "Auftrag 10000 wird nicht gelöscht: er trägt Rechnung 10000,");
    EXPECT_EQ(kept->lines().at(3), "Bitte den Beleg unter derselben Nummer erneut drucken, danach kann der Auftrag gelöscht werden");
    EXPECT_TRUE(rows("VORDAT").empty()) << "deleted once its invoice was booked";
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
    EXPECT_EQ(rows("DEBIT").size(), 1u);
}

// Job 10000 exported to drive E; its invoice then printed as 10000 and refused at the
// hand-over (R10000.PDF out, the job holds 10000, nothing booked). The import of the
// job over it, answered "J", names the number and leaves the job as it is; printed
// again, the invoice is proposed and booked under 10000, the one number it went out under.
TEST_F(InvoiceRoad, TheImportOfAJobHoldingAnUnbookedInvoiceNumberKeepsTheJob) {
    const fs::path stick = inst.root() / "usb";
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
    });
    mapDrive(inst.root(), 'E', stick);
    const ui::headless::MessageExpectation *kept = nullptr, *imported = nullptr;
    drive([&] {
        user.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
        user.dialog("H3503").type("vordf", "10000").press("OK");
        user.message("H3504");
        choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
        invoiceRefusedAfterItsPdf("DEBIT");
        ASSERT_FALSE(pdfFile("R10000").empty()) << "the invoice went out";
        ASSERT_EQ(rows("VORDAT").at(0).at("RNR"), "10000");
        user.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        user.dialog("H3501").type("vordf", "10000").type("lvor", "J").type("lpers", "J").press("OK");
        user.dialog("H3505").type("antwort", "J").press("OK");
        kept = &user.message("H3502");
        imported = &user.message("H3502");
        choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
        EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "10000") << "the job keeps its number";
        printInvoice("", "10000");
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(kept, nullptr);
    ASSERT_GE(kept->lines().size(), 4u);
    EXPECT_EQ(kept->lines().at(1), "Auftrag 10000 wird nicht ersetzt: er trägt Rechnung 10000,");
    EXPECT_EQ(kept->lines().at(3), "Bitte den Beleg unter derselben Nummer erneut drucken, danach kann der Auftrag ersetzt werden");
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->lines().at(1), "Auftrag 10000 bleibt wie er ist.") << ::testing::PrintToString(imported->lines());
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
    EXPECT_EQ(rows("DEBIT").size(), 1u);
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";
}

// Invoice 10000 refused at its hand-over, the job holding 10000: the job master dialog,
// its invoice number cleared and its project changed, keeps the number (named) and
// saves the project; printed again, the invoice is booked under 10000.
TEST_F(InvoiceRoad, TheJobMasterDialogKeepsAnUnbookedInvoiceNumber) {
    const ui::headless::MessageExpectation* kept = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        invoiceRefusedAfterItsPdf("DEBIT");
        ASSERT_EQ(rows("VORDAT").at(0).at("RNR"), "10000");
        user.dialog("H0700").type("vordf", "10000").press("OK");
        user.dialog("H0702").press("OK");
        user.dialog("H0703").type("RNR", "").type("RDAT", "").type("PROJEKT", "Umbau Meier").press("OK");
        kept = &user.message("H0703");
        choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
        const road::Record theJob = rows("VORDAT").at(0);
        EXPECT_EQ(theJob.at("RNR"), "10000") << "the job keeps its number";
        EXPECT_EQ(theJob.at("PROJEKT"), "Umbau Meier") << "the other fields are saved";
        printInvoice("", "10000");
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(kept, nullptr);
    ASSERT_GE(kept->lines().size(), 2u);
    EXPECT_EQ(kept->lines().at(1),
              "Auftrag 10000 wird nicht in Rechnungs- oder Gutschriftnummer geändert: er trägt Rechnung 10000,");
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
    EXPECT_EQ(rows("DEBIT").size(), 1u);
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number but 10000 given";
}

// Invoice 10000 refused at its hand-over, the job holding 10000: printed again with
// 10001 typed over the job's number, the print stops before anything goes out, names
// 10000 and spends no number; printed under 10000 it is booked.
TEST_F(InvoiceRoad, AnInvoicePrintedAgainUnderAnotherNumberThanItsJobHoldsStopsBeforeItsOutput) {
    std::vector<std::string> told;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        invoiceRefusedAfterItsPdf("DEBIT");
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", "10001").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        const ui::headless::MessageExpectation& last = user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
        told = last.lines();
        EXPECT_TRUE(pdfFile("R10001").empty()) << "nothing went out under 10001";
        EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "10000") << "the job keeps its number";
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001") << "no number spent";
        printInvoice("", "10000");
    });
    ASSERT_TRUE(user.done());
    ASSERT_GE(told.size(), 3u) << ::testing::PrintToString(told);
    EXPECT_EQ(told.at(1), "Auftrag 10000 trägt Rechnung 10000, gedruckt, aber nicht übergeben");
    EXPECT_EQ(told.at(2), "Der Beleg wird unter 10000 erneut gedruckt, nicht unter 10001");
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
    EXPECT_EQ(rows("DEBIT").size(), 1u);
    EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");
}

// Invoice 10000 refused at its hand-over, the job holding 10000: every way that changes
// a job's numbers or deletes or replaces its record keeps the job and its number, and
// names it.
TEST_F(InvoiceRoad, EveryWayThatChangesAJobKeepsItsUnbookedInvoiceNumber) {
    using Told = const ui::headless::MessageExpectation*;
    struct Case {
        const char* path;
        const char* was;
        std::function<Told()> walk;  // from the main menu back to it; the message naming the number
    };
    const auto dialogTyping = [this](const char* field, const char* value) {
        return [this, field, value]() -> Told {
            user.dialog("H0700").type("vordf", "10000").press("OK");
            user.dialog("H0702").press("OK");
            user.dialog("H0703").type(field, value).press("OK");
            Told told = &user.message("H0703");
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
            return told;
        };
    };
    const char* changed = "in Rechnungs- oder Gutschriftnummer geändert";
    const Case cases[] = {
        {"the job master dialog, the number cleared", changed, dialogTyping("RNR", "")},
        {"the job master dialog, another number typed", changed, dialogTyping("RNR", "10005")},
        {"the job master dialog, a date typed", changed, dialogTyping("RDAT", "01.02.2026")},
        {"the deletion of the job", "gelöscht",
         [this]() -> Told {
             user.dialog("H0725").type("vordf1", "10000").type("vordf2", "10000").press("OK");
             Told told = &user.message("H0723");
             choose({"~Stammdaten", "~Stammdaten Auftrag", "~Löschungen Auftragsstammdaten"});
             return told;
         }},
        {"the deletion of the job's invoice file", "gelöscht",
         [this]() -> Told {
             user.dialog("H3200").type("vordf1", "10000").type("vordf2", "10000").type("rkop", "J").press("OK");
             Told told = &user.message("H3202");
             user.dialog("H3202").type("antwort", "N").key(ui::key::Enter);
             choose({"~Dienstprogramme", "~Löschen Auftragsdateien"});
             return told;
         }},
        {"the archive", "archiviert",
         [this]() -> Told {
             user.dialog("H31500").type("filter", "A").press("OK");
             user.dialog("H31501").type("cnummerdf", "10000").type("cnummer1df", "10000").type("aufdele", "J")
                 .type("persdele", "N").press("OK");
             Told told = &user.message("H31599");
             user.message("H3199");
             user.dialog("31502").type("antwort", "N").key(ui::key::Enter);
             choose({"~Dienstprogramme", "Archi~vierung", "~Einlagerung in Archiv "});
             return told;
         }},
        {"the import of the job", "ersetzt",
         [this]() -> Told {
             user.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
             user.dialog("H3501").type("vordf", "10000").type("lvor", "J").type("lpers", "J").press("OK");
             user.dialog("H3505").type("antwort", "J").press("OK");
             Told told = &user.message("H3502");
             user.message("H3502");
             choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
             return told;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        test::FrameInstallation office{true, false};
        moveTo(office);
        const fs::path stick = office.root() / "usb";
        mapDrive(office.root(), 'E', stick);
        Told told = nullptr;
        drive([&] {
            customer();
            article();
            job();
            invoiceFromOffer();
            user.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
            user.dialog("H3503").type("vordf", "10000").press("OK");
            user.message("H3504");
            choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
            invoiceRefusedAfterItsPdf("DEBIT");
            ASSERT_EQ(rows("VORDAT").at(0).at("RNR"), "10000");
            told = c.walk();
        });
        ASSERT_TRUE(user.done());
        const auto jobs = rows("VORDAT");
        ASSERT_EQ(jobs.size(), 1u) << "the job stays";
        EXPECT_EQ(jobs.at(0).at("RNR"), "10000");
        EXPECT_TRUE(jobs.at(0).at("RDAT").empty()) << "its date as the draw left it";
        EXPECT_TRUE(jobs.at(0).at("GNR").empty());
        ASSERT_NE(told, nullptr);
        ASSERT_GE(told->lines().size(), 2u);
        EXPECT_EQ(told->lines().at(1), "Auftrag 10000 wird nicht " + std::string(c.was) + ": er trägt Rechnung 10000,");
        EXPECT_FALSE(pdfFile("R10000").empty()) << "the invoice that went out";
    }
}

// Invoice 10000 printed and booked: the job master dialog neither clears its number nor
// types another or another date over it (told: the customer holds that paper, a credit
// note corrects it); the job keeps the invoice the books carry.
TEST_F(InvoiceRoad, TheJobMasterDialogKeepsABookedInvoicesNumberAndDate) {
    struct Case {
        const char* field;
        const char* value;
    };
    for (const Case& c : {Case{"RNR", ""}, Case{"RNR", "10005"}, Case{"RDAT", "01.02.2026"}}) {
        SCOPED_TRACE(std::string(c.field) + " typed \"" + c.value + "\"");
        test::FrameInstallation office{true, false};
        moveTo(office);
        std::vector<std::string> told;
        std::string dated;
        drive([&] {
            customer();
            article();
            job();
            invoiceFromOffer();
            printInvoice("");
            dated = rows("VORDAT").at(0).at("RDAT");
            user.dialog("H0700").type("vordf", "10000").press("OK");
            user.dialog("H0702").press("OK");
            user.dialog("H0703").type(c.field, c.value).press("OK");
            const ui::headless::MessageExpectation& kept = user.message("H0703");
            choose({"~Stammdaten", "~Stammdaten Auftrag", "~Korrektur/Erfassung Auftragsstamm"});
            told = kept.lines();
            EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "10000");
            EXPECT_EQ(rows("VORDAT").at(0).at("RDAT"), dated);
        });
        ASSERT_TRUE(user.done());
        ASSERT_GE(told.size(), 4u) << ::testing::PrintToString(told);
        EXPECT_EQ(told.at(1), "Rechnung 10000 ist als Forderung oder Buchung übergeben:");
        EXPECT_EQ(told.at(3), "Eine Berichtigung geht über eine Gutschrift");
        const auto receivables = rows("FORD");
        ASSERT_EQ(receivables.size(), 1u) << "one invoice, one receivable";
        EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
        EXPECT_EQ(rows("DEBIT").size(), 1u);
    }
}

// Another workstation holds the invoice counter, the job master, the receivables or the
// bookings (a table lock) from the moment the invoice's job is chosen: the print asks
// for the lock before or when it draws the number, and given up it stops before
// anything goes out, no number spent, the program still running. Printed again once the
// table is free, the invoice is 10000, booked once.
TEST_F(InvoiceRoad, AnInvoiceWhoseTablesAreLockedBeforeItsNumberStopsBeforeItsOutput) {
    struct Case {
        const char* table;
        const char* told;  // the printout's last word
    };
    for (const Case& c :
         {Case{"FIKONST1", "Der Nummernzähler in FIKONST1 ist nicht zugänglich"},
          Case{"VORDAT", "Die Nummer 10000 kann nicht im Auftrag 10000 vermerkt werden"},
          Case{"FORD", "Der Beleg wird nicht gedruckt: die Forderungsdatei FORD.DBF ist an einem anderen Arbeitsplatz gesperrt"},
          Case{"DEBIT", "Der Beleg wird nicht gedruckt: die Buchungsdatei DEBIT.DBF ist an einem anderen Arbeitsplatz gesperrt"}}) {
        SCOPED_TRACE(c.table);
        test::FrameInstallation office{true, false};
        moveTo(office);
        std::vector<std::string> told;
        drive([&] {
            customer();
            article();
            job();
            invoiceFromOffer();
            const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
            std::unique_ptr<test::OtherWorkstation> other;
            user.dialog("H2300").type("nummerdf", "10000").press("OK");
            user.dialog("H2302").check([&](ui::Dialog&) {
                other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                    os::native(folderOf(findTable(c.table)->folder) + c.table + ".DBF")));
                EXPECT_TRUE(other->held());
            }).press("OK");
            user.dialog("H1057").key(ui::key::Enter);
            user.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
            user.message("H9010");
            const ui::headless::MessageExpectation& last = user.message("");
            choose({"~Ausdrucke", "~Rechnung"});
            told = last.lines();
            other.reset();
            EXPECT_TRUE(pdfFile("R10000").empty()) << "nothing went out";
            EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10000") << "the number given back";
            EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "");
            printInvoice("", "10000");
        });
        ASSERT_GE(told.size(), 2u);
        EXPECT_EQ(told.at(1), c.told);
        const auto receivables = rows("FORD");
        ASSERT_EQ(receivables.size(), 1u);
        EXPECT_EQ(receivables.at(0).at("RNR"), "10000");
        EXPECT_EQ(rows("DEBIT").size(), 1u);
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), "10001");
    }
}

// The print work tables of the installation (in the workstation's list folder) that
// can't be read as they stand, as a print that died while it wrote them leaves them.
int unreadableWorkTables(const fs::path& root) {
    int unreadable = 0;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        const std::string name = xb::upper(e.path().filename().string());
        if (name != "PSDRUCK.DBF" && name != "PDRUCK.DBF" && name != "PSMEMO.DBF") continue;
        try {
            dbf::Table::tryOpen(e.path().string(), dbf::OpenMode::ReadOnly);
        } catch (const dbf::Error&) {
            ++unreadable;
        }
    }
    return unreadable;
}

// A document of job 10000 killed at each write of its print in turn, from the job's
// choice on (its print work tables, its number, the job taking it, its receivable and
// booking, its job), then printed again as proposed: the next print works whatever the
// kill left in the work tables, and the books hold every document with its one booking,
// the job's document among them, and the one the killed print put out where it did.
void InvoiceRoad::killedAtEachWriteOfItsPrint(const KilledPrint& k) {
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        if (k.before) k.before();
    });
    const fs::path root = inst.root();
    const KeptInstallation kept(root);
    const int alle = killedPrint(0, k.print);
    ASSERT_GT(alle, 20);
    std::printf("%s: %d writes\n", k.pdf, alle);
    int leftUnreadable = 0;
    for (int n = 1; n <= alle; ++n) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        kept.putBack();
        killedPrint(n, k.print);
        leftUnreadable += unreadableWorkTables(root);
        const bool given = !pdfFile(k.pdf).empty();  // the customer may hold it
        drive([&] { k.print([](ui::Dialog&) {}); });
        const auto receivables = oncePerNumber("FORD", "RBETRAG");
        const auto bookings = oncePerNumber("DEBIT", "UMSATZ");
        EXPECT_EQ(receivables, bookings) << "each receivable with its booking";
        const road::Record theJob = rows("VORDAT").at(0);
        EXPECT_EQ(theJob.at(k.status), "D");
        EXPECT_EQ(receivables.count(theJob.at(k.number)), 1u) << "the job's document " << theJob.at(k.number) << " booked";
        if (given) {
            EXPECT_EQ(receivables.count(std::string(k.pdf).substr(1)), 1u) << "what the killed print put out booked";
        }
        if (HasFailure()) return;
    }
    EXPECT_GT(leftUnreadable, 0) << "kills inside the print work tables";
}

TEST_F(InvoiceRoad, AnInvoiceKilledAtAnyWriteOfItsPrintLeavesTheNextPrintWorking) {
    killedAtEachWriteOfItsPrint({{}, [this](const Count& count) { invoicePrint(count, true); }, "R10000", "R", "RNR"});
}

TEST_F(InvoiceRoad, ACreditNoteKilledAtAnyWriteOfItsPrintLeavesTheNextPrintWorking) {
    const auto invoicedAndCopied = [this] {
        printInvoice("");
        user.dialog("Kopiervorgang").type("nummerdf", "10000").press("OK");
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
    };
    killedAtEachWriteOfItsPrint(
        {invoicedAndCopied, [this](const Count& count) { creditNotePrint(count); }, "G90000", "G", "GNR"});
}

// A run with the lower date blank and the upper date in the next fiscal year (the firm's
// fiscal year is the calendar year): the file's period ends with the fiscal year of its
// bookings, the run says so, and the file passes the checker.
TEST_F(InvoiceRoad, ARunIntoTheNextFiscalYearIsCutAtItsEnd) {
    const xb::Date heute = xb::Date::today();
    const xb::Date naechstes = xb::Date::fromYmd(heute.year() + 1, 1, 31);
    const ui::headless::MessageExpectation* hinweis = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", "").type("rechbis", xb::dtoc(naechstes))
            .type("berater", "29098").type("mandant", "55003").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        hinweis = &user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
    });
    ASSERT_TRUE(user.done());
    std::string gesagt;
    for (const auto& l : hinweis->lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("Der Zeitraum der Datei endet mit dem Wirtschaftsjahr"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("31.12." + std::to_string(heute.year())), std::string::npos) << gesagt;
    const std::string batch = readBytes("C:\\DATEV\\opos.txt");
    std::string faults;
    for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
    EXPECT_EQ(faults, "") << batch;
    EXPECT_NE(batch.find(";" + std::to_string(heute.year()) + "1231;"), std::string::npos) << batch.substr(0, 300);
    EXPECT_EQ(test::extfcheck::sums({batch}), (std::map<std::string, long long>{{"10000", 32725}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

// A DATEV run killed at writes of the engine spread over the run, each time after a new
// invoice, then the next run through the menu: over all files every booking is handed
// over once and the sums are the invoices' totals. A run killed after its booking-off is
// finished by the next, which says so; one killed with its file begun is taken back,
// said too, and its booking handed over by the next.
TEST_F(InvoiceRoad, ADatevRunKilledAtAWriteIsSettledByTheNextRun) {
    drive([&] {
        customer();
        article();
        immediateInvoice();
    });
    ASSERT_GT(killedDatevRun(true, 0), 0);  // the first run makes its settings: later ones write less
    std::vector<std::string> files = {readBytes("C:\\DATEV\\opos.txt")};
    const auto collect = [&] {
        const std::string now = readBytes("C:\\DATEV\\opos.txt");
        if (now != files.back()) files.push_back(now);
    };
    drive([&] { immediateInvoice(); });
    const int alle = killedDatevRun(false, 0);
    ASSERT_GT(alle, 16);
    collect();
    std::set<std::string> toldKinds;
    // Spread over the run, and each write of its last quarter, where its booking-off is.
    for (int n = alle / 16; n < alle; n += n < alle * 3 / 4 ? alle / 16 : 1) {
        SCOPED_TRACE("killed at write " + std::to_string(n) + " of " + std::to_string(alle));
        drive([&] { immediateInvoice(); });
        const std::string before = files.back();
        killedDatevRun(false, n);
        const bool inPlace = readBytes("C:\\DATEV\\opos.txt") != before;
        collect();
        const std::string mark = rows("DEBIT").back().at("ERL");
        const std::size_t shown = user.record().size();
        user.tolerateMessages("H3160");
        drive([&] {
            if (mark != "J") return datevRun(false);
            const xb::Date heute = xb::Date::today();
            user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
                .type("rechbis", xb::dtoc(heute)).press("OK");
            user.dialog("H3161").key(ui::key::Enter);
            user.message("H3161");  // nothing left to hand over
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        });
        collect();
        std::string told;
        for (std::size_t i = shown; i < user.record().size(); ++i)
            if (user.record()[i].kind == ui::headless::SeenKind::Message && user.record()[i].helpId == "H3160")
                for (const auto& l : user.record()[i].lines) told += l + "\n";
        if (mark == "X" && !told.empty()) {
            EXPECT_NE(told.find("Eine Übergabe wurde vor ihrem Ende unterbrochen und ist verworfen:"), std::string::npos)
                << told;
            EXPECT_NE(told.find("ihre 1 Buchungen werden erneut angeboten"), std::string::npos) << told;
            toldKinds.insert("verworfen");
        }
        if (mark == "J" && !inPlace) {
            EXPECT_NE(told.find("Eine Übergabe wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:"),
                      std::string::npos) << told;
            EXPECT_NE(told.find("ihre 1 Buchungen stehen in C:\\DATEV\\opos.txt"), std::string::npos) << told;
            toldKinds.insert("abgeschlossen");
        }
        for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
    }
    EXPECT_EQ(toldKinds, (std::set<std::string>{"abgeschlossen", "verworfen"})) << "kills on both sides of the booking-off";
    for (const std::string& f : files) {
        std::string faults;
        for (const auto& e : test::extfcheck::check(f)) faults += e + "\n";
        EXPECT_EQ(faults, "") << f;
    }
    EXPECT_EQ(test::extfcheck::twice(files), std::vector<std::string>{});
    std::map<std::string, long long> totals;  // each invoice's receivable
    for (const auto& f : rows("FORD")) totals[f.at("RNR")] = std::llround(std::stod(f.at("RBETRAG")) * 100);
    EXPECT_EQ(totals.size(), rows("DEBIT").size());
    EXPECT_EQ(test::extfcheck::sums(files), totals);
}

// Two workstations: while the first sits at its run's summary, the second's "Übergabe an
// DATEV" is refused at once, naming the run and its workstation, and writes nothing; once
// the first ended, the second runs and hands over what the first left.
TEST_F(InvoiceRoad, ASecondWorkstationsDatevRunIsRefusedWhileTheFirstSitsAtItsSummary) {
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
    });
    int atSummary[2], letGo[2];
    ASSERT_EQ(::pipe(atSummary), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    const pid_t first = ::fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        ::close(atSummary[0]);
        ::close(letGo[1]);
        datevRunWaitingAtItsSummary(atSummary[1], letGo[0]);
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(atSummary[1]);
    ::close(letGo[0]);
    char c = 0;
    ASSERT_EQ(::read(atSummary[0], &c, 1), 1) << "the first workstation reaches its summary";
    ::close(atSummary[0]);
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        refused = &user.message("H3160");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
    }, true);
    ::close(letGo[1]);
    int status = 0;
    ::waitpid(first, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first workstation's run";
    ASSERT_TRUE(refused);
    std::string said;
    for (const auto& l : refused->lines()) said += l + "\n";
    EXPECT_NE(said.find("Es läuft schon eine Übergabe an die Buchhaltung:"), std::string::npos) << said;
    EXPECT_NE(said.find("Übergabe an DATEV am Arbeitsplatz " + os::computerName() + " ("), std::string::npos) << said;
    EXPECT_FALSE(fs::exists(os::native("C:\\DATEV\\opos.txt"))) << "neither run put a file in place";
    for (const auto& b : rows("DEBIT")) EXPECT_NE(b.at("ERL"), "J") << b.at("RNR");
    drive([&] { datevRun(false); });
    const std::string batch = readBytes("C:\\DATEV\\opos.txt");
    std::string faults;
    for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
    EXPECT_EQ(faults, "") << batch;
    EXPECT_EQ(test::extfcheck::twice({batch}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({batch}), (std::map<std::string, long long>{{"10000", 32725}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

// Seven immediate invoices of a customer whose debtor account (number 90001 moved by
// 10000 into the debtors' range) has more digits than the account length allows, beside
// one of customer 1: the run hands over customer 1's and leaves the seven out, and the
// message, page after page, names every one of them.
TEST_F(InvoiceRoad, EveryInvoiceLeftOutOfADatevRunIsTold) {
    const xb::Date heute = xb::Date::today();
    const int zuViele = 7;
    std::vector<const ui::headless::MessageExpectation*> seiten;
    drive([&] {
        customer();
        customer("", "90001", "HUBER");
        article();
        immediateInvoice();
        for (int i = 0; i < zuViele; ++i) immediateInvoice(false, "", "", "90001");
        user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
            .type("rechbis", xb::dtoc(heute)).type("berater", "29098").type("mandant", "55003").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        seiten.push_back(&user.message("H3161"));
        seiten.push_back(&user.message("H3161"));
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
    });
    ASSERT_TRUE(user.done());
    std::string gesagt;
    for (const auto* m : seiten)
        for (const auto& l : m->lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("1 Buchungen werden übergeben, 7 bleiben für die nächste Übergabe:"), std::string::npos)
        << gesagt;
    std::vector<std::string> links;
    for (const auto& b : rows("DEBIT")) {
        if (b.at("ERL") == "J") continue;
        links.push_back(b.at("RNR"));
        EXPECT_NE(gesagt.find("Beleg " + b.at("RNR") + ": Kunde 90001, Konto 100001 ist kein Debitorenkonto"),
                  std::string::npos) << gesagt;
    }
    EXPECT_EQ(links.size(), static_cast<std::size_t>(zuViele)) << "the seven stay for the next run";
    const std::string batch = readBytes("C:\\DATEV\\opos.txt");
    std::string faults;
    for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
    EXPECT_EQ(faults, "") << batch;
    EXPECT_EQ(test::extfcheck::twice({batch}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({batch}), (std::map<std::string, long long>{{"10000", 32725}}));
}

// An invoice handed to DATEV, then copied again with a discount and printed anew under
// its number: the booking that went stays as it went, the reprint says so, and the next
// run carries exactly the difference as a correcting booking. Over both batches the
// invoice reaches the books with its last total, once.
TEST_F(InvoiceRoad, AReprintOfAnInvoiceHandedOverHandsOverTheDifference) {
    std::string erste;
    const ui::headless::MessageExpectation* korrektur = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        datevRun(true);
        korrektur = &reprintWithDiscount("5");
        datevRun(false, [&] { erste = readBytes("C:\\DATEV\\opos.txt"); });
    });
    ASSERT_TRUE(user.done());
    std::string gesagt;
    for (const auto& l : korrektur->lines()) gesagt += l + "\n";
    const std::string zweite = readBytes("C:\\DATEV\\opos.txt");
    for (const std::string& batch : {erste, zweite}) {
        std::string faults;
        for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
        EXPECT_EQ(faults, "") << batch;
    }
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    const std::string total = receivables[0].at("RBETRAG");
    const long long cents = std::llround(std::stod(total) * 100);
    EXPECT_LT(cents, 32725) << "the discount lowers the total";
    EXPECT_NE(gesagt.find("Beleg 10000 ist mit 327,25 an die Buchhaltung übergeben"), std::string::npos) << gesagt;
    EXPECT_NE(gesagt.find("10000/K1"), std::string::npos) << gesagt;
    EXPECT_NE(erste.find("327,25;\"S\";\"EUR\";;;;10001;4401;;"), std::string::npos) << erste;
    EXPECT_EQ(test::extfcheck::sums({zweite}), (std::map<std::string, long long>{{"10000/K1", cents - 32725}}))
        << "the second batch carries the difference only";
    EXPECT_EQ(test::extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({erste, zweite}, {{"10000/K1", "10000"}}),
              (std::map<std::string, long long>{{"10000", cents}}));
    std::vector<std::string> bookings;
    for (const auto& b : rows("DEBIT")) bookings.push_back(b.at("RNR") + " " + b.at("UMSATZ") + " " + b.at("ERL"));
    EXPECT_EQ(bookings.size(), 2u);
    EXPECT_EQ(bookings.at(0), "10000 327.25 J") << "the booking that went stays as it went";
}

// A second reprint after the run that carried the first reprint's correcting booking:
// that correction stays as it went, and the difference to the second reprint goes as a
// second correcting booking 10000/K2, which the third run alone carries. Over the three
// batches the invoice reaches the books with its last total, once.
TEST_F(InvoiceRoad, ASecondReprintAfterARunHandsOverASecondCorrection) {
    std::string erste, zweite;
    const ui::headless::MessageExpectation* korrektur = nullptr;
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        datevRun(true);
        reprintWithDiscount("5");
        datevRun(false, [&] { erste = readBytes("C:\\DATEV\\opos.txt"); });
        korrektur = &reprintWithDiscount("10");
        datevRun(false, [&] { zweite = readBytes("C:\\DATEV\\opos.txt"); });
    });
    ASSERT_TRUE(user.done());
    const std::string dritte = readBytes("C:\\DATEV\\opos.txt");
    for (const std::string& batch : {erste, zweite, dritte}) {
        std::string faults;
        for (const auto& f : test::extfcheck::check(batch)) faults += f + "\n";
        EXPECT_EQ(faults, "") << batch;
    }
    std::string gesagt;
    for (const auto& l : korrektur->lines()) gesagt += l + "\n";
    EXPECT_NE(gesagt.find("geht als Buchung 10000/K2 mit der nächsten Übergabe"), std::string::npos) << gesagt;
    const auto receivables = rows("FORD");
    ASSERT_EQ(receivables.size(), 1u);
    const long long cents = std::llround(std::stod(receivables[0].at("RBETRAG")) * 100);
    const auto k2 = test::extfcheck::sums({dritte});
    ASSERT_EQ(k2.size(), 1u) << dritte;
    EXPECT_EQ(k2.begin()->first, "10000/K2") << "the third batch carries the second difference only";
    EXPECT_EQ(test::extfcheck::twice({erste, zweite, dritte}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({erste, zweite, dritte}, {{"10000/K1", "10000"}, {"10000/K2", "10000"}}),
              (std::map<std::string, long long>{{"10000", cents}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

// The online variant from its menu item, without consultant or client (its file has
// none): the invoice with its customer's short name and town in the open-items file,
// the booking released ("N") for the next run.
TEST_F(InvoiceRoad, TheInvoiceGoesToDatevOnline) {
    const xb::Date heute = xb::Date::today();
    const xb::Date erster = xb::Date::fromYmd(heute.year(), heute.month(), 1);
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        user.dialog("H3160").check(titled("Übergabe an DATEV-Online")).type("lwziel", "C:\\DATEV\\")
            .type("rechab", xb::dtoc(erster)).type("rechbis", xb::dtoc(heute)).press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").check(titled("Übergabe an DATEV-Online")).type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "N").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an DATEV-~Online"});
    });
    expectIn(pdf("Datev-Umsatz"), {"Posten online", "10000", "327,25", "Seite 1 von 1"});
    std::ifstream in(std::filesystem::path(os::native("C:\\DATEV\\opos.txt")), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(bytes.find("\"EUR\";+327,25;\"10000\";\"" + extf_ddmm(heute) + "\";;\"MEIER          \";\"Berlin"),
              std::string::npos)
        << bytes;
    EXPECT_EQ(rows("DEBIT").at(0).at("ERL"), "N");
}

// The customer of the month's invoice handed over as DATEV debtor master data after the
// online run, whose dialog has no consultant: the numbers typed in a booking batch run
// first, released ("N"); then "Stammdaten übergeben J", the review confirmed, the file
// checked in both folders, the protocol read back, then the booking-off.
TEST_F(InvoiceRoad, TheInvoicesCustomerGoesToDatevAsDebtor) {
    const xb::Date heute = xb::Date::today();
    const xb::Date erster = xb::Date::fromYmd(heute.year(), heute.month(), 1);
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(erster)).type("rechbis", xb::dtoc(heute))
            .type("berater", "29098").type("mandant", "55003").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "N").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        user.dialog("H3160").type("lwziel", "C:\\DATEV\\").type("rechab", xb::dtoc(erster)).type("rechbis", xb::dtoc(heute))
            .press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "J").press("OK");
        user.dialog("H3164").key(ui::key::Enter);
        user.message("H3165");
        user.message("H9001");
        user.preview().close();
        user.message("H3166");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an DATEV-~Online"});
    });
    const std::string protokoll = pdf("OPOS-Stamm");
    expectIn(protokoll, {firm.name, "DATEV-Übergabe Debitoren-Stammdaten", "oposstam.txt", "Hans Meier", "Berlin",
                         "Anzahl Kunden 1", "Seite 1 von 1"});
    expectSoundPrint(protokoll);
    std::ifstream in(std::filesystem::path(os::native("C:\\DATEV\\oposstam.txt")), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    std::string faults;
    for (const auto& f : test::extfcheck::checkDebtors(bytes)) faults += f + "\n";
    EXPECT_EQ(faults, "") << bytes.substr(0, 200);
    EXPECT_NE(bytes.find("\r\n10001;;;\"Hans Meier\";;;\"1\";\"MEIER\";;;\"Herrn\";;;;\"STR\";\"Bahnhofstra\xDF" "e 5\";;\"10115\";\"Berlin\";\"DE\";"),
              std::string::npos)
        << bytes.substr(bytes.size() > 700 ? bytes.size() - 700 : 0);
    std::ifstream lokal(std::filesystem::path(os::native(g<Folders>().localpfad + "oposstam.txt")), std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(lokal)), {}), bytes) << "the local copy";
    EXPECT_EQ(rows("DEBIT").at(0).at("ERL"), "J");
    // The booking batch of the first run, kept in the local folder (the online run writes none there).
    std::ifstream stapel(std::filesystem::path(os::native(g<Folders>().localpfad + "opos.txt")), std::ios::binary);
    const std::string batch((std::istreambuf_iterator<char>(stapel)), {});
    std::string batchFaults;
    for (const auto& f : test::extfcheck::check(batch)) batchFaults += f + "\n";
    EXPECT_EQ(batchFaults, "");
}

// The month's invoice handed to the older open-items program: "Übergabe an ~OPOS" onto
// a drive the installation maps to a folder of its own, the list read back, the master
// data on request, the booking-off.
TEST_F(InvoiceRoad, TheInvoiceGoesToTheOpenItemsProgram) {
    const std::filesystem::path transfer = inst.root() / "transfer";
    mapDrive(inst.root(), 'E', transfer);
    inst.startHere();
    const xb::Date heute = xb::Date::today();
    drive([&] {
        customer();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
        user.dialog("H3160").type("lwziel", "E").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "J").press("OK");
        user.dialog("H3164").key(ui::key::Enter);
        user.message("H3165");
        user.message("H9001");
        user.preview().close();
        user.message("H3166");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~OPOS"});
    });
    const std::string liste = pdf("OPOS-Umsatz");
    expectIn(liste, {firm.name, "Übergabe an OPOS", "10000", "327,25", "Seite 1 von 1"});
    expectSoundPrint(liste);
    std::ifstream in(transfer / "opos.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    char datum[8];
    std::snprintf(datum, sizeof datum, "%02d%02d%02d", heute.day(), heute.month(), heute.year() % 100);
    const std::string zeile = "EUR;327,25;4401;10000;" + std::string(datum) + ";1;;;;MEIER          ";
    EXPECT_EQ(bytes.substr(0, zeile.size()), zeile) << bytes;
    EXPECT_EQ(bytes.size(), 254u + 2 + 1) << "one line at the width of its table, and the end mark";
    std::ifstream stamm(transfer / "oposstam.txt", std::ios::binary);
    const std::string stammdaten((std::istreambuf_iterator<char>(stamm)), {});
    EXPECT_EQ(stammdaten.substr(0, 16), "1    ;Hans Meier") << stammdaten;
    expectIn(pdf("OPOS-Stamm"), {"Übergabe der Stammdaten an OPOS", "Hans Meier", "Anzahl Kunden 1", "Seite 1 von 1"});
    EXPECT_EQ(rows("DEBIT").at(0).at("ERL"), "J");
}

// Partial invoice 10000 and the final invoice 10001 that covers it, printed before any
// run, handed to the open-items program: it gets each as its paper asks, 10000 with its
// 327,25 and 10001 none (its paper asks 0,00), as the receivables hold them; the books
// keep carrying the job's gross once, with the final invoice.
TEST_F(InvoiceRoad, APartialInvoiceAndItsCoveringFinalInvoiceReachTheOpenItemsProgramAsTheirPapersAsk) {
    const std::filesystem::path transfer = inst.root() / "transfer";
    mapDrive(inst.root(), 'E', transfer);
    inst.startHere();
    const xb::Date heute = xb::Date::today();
    drive([&] {
        customer();
        article();
        job();
        partialThenFinalInvoice();
        printInvoice("", "10001");
        user.dialog("H3160").type("lwziel", "E").press("OK");
        user.dialog("H3161").key(ui::key::Enter);
        user.message("H3162");
        user.message("H9001");
        user.preview().close();
        user.message("H3164");
        user.dialog("H3163").type("stamja", "N").press("OK");
        user.dialog("H3165").type("ausbuch", "J").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~OPOS"});
    });
    char datum[8];
    std::snprintf(datum, sizeof datum, "%02d%02d%02d", heute.day(), heute.month(), heute.year() % 100);
    const std::string zeile = "EUR;327,25;4401;10000;" + std::string(datum) + ";1;;;;MEIER          ";
    std::ifstream in(transfer / "opos.txt", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(bytes, zeile + std::string(254 - zeile.size(), ' ') + "\r\n\x1A") << "one item, the partial invoice's";
    expectIn(pdf("OPOS-Umsatz"), {"Übergabe an OPOS", "10000", "327,25"});
    std::map<std::string, std::string> offen;
    for (const auto& f : rows("FORD")) offen[f.at("RNR")] = f.at("OPSUMME");
    EXPECT_EQ(offen, (std::map<std::string, std::string>{{"10000", "327.25"}, {"10001", "0.00"}}));
    for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << b.at("RNR");
}

// The road job into the archive and back: archived from the menu, its card and its
// invoice's line found in the archive (nothing there changed by looking), its offer
// handed to a new job, the job taken out again, its invoice printed once more, and the
// job statistics printed.
TEST_F(InvoiceRoad, TheJobGoesIntoTheArchiveAndComesBack) {
    std::map<std::string, std::string> archiveBefore;
    auto archiveFiles = [this] {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(inst.root() / "VEQ" / "ARCHIV")) {
            if (!e.is_regular_file()) continue;
            std::ifstream in(e.path(), std::ios::binary);
            out[e.path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
        }
        return out;
    };
    const std::vector<std::string> archive = {"~Dienstprogramme", "Archi~vierung"};
    auto item = [&archive](const std::string& caption) {
        std::vector<std::string> path = archive;
        path.push_back(caption);
        return path;
    };
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");

        user.dialog("H31500").type("filter", "A").press("OK");
        user.dialog("H31501").type("cnummerdf", "10000").type("cnummer1df", "10000").type("aufdele", "N")
            .type("persdele", "N").press("OK");
        auto& archived = user.message("H31599");
        user.dialog("31502").type("antwort", "N").key(ui::key::Enter);
        choose(item("~Einlagerung in Archiv "));
        expectIn(flat(archived.lines().back() + " " + archived.lines().at(1)), {"1 Auftrag archiviert"});
        expectIn(archived.lines().at(1), {"A: 1", "R: 1", "V: 1"});
        archiveBefore = archiveFiles();

        user.dialog("H31560").type("cnummerdf", "10000").key(ui::key::Tab).press("OK");
        user.dialog("H31561").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "VORGANG")->caption), "10000");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "PERSNR")->caption), "1");
        }).press("OK");
        choose(item("~Aufträge im Archiv "));

        // By number, the invoice's line in its card as the invoice priced it.
        user.dialog("H31521").type("vor", "R").type("cnummerdf", "10000").press("OK");
        user.dialog("H31523").key(ui::key::Enter).press("Ende");
        user.dialog("H31526").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "MATERIALVK")->caption), "12.50");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "MONTAGEVK")->caption), "15.00");
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "GESAMTVK")->caption), "27.50") << "10 of them: 275.00";
        }).key(ui::key::PgDn);
        choose(item("~Suche im Archiv "));
        // By short name, through the browse of the archived jobs.
        user.dialog("H31521").type("vor", "R").type("cnummerdf", "MEIER").press("OK");
        user.dialog("H31524").press("OK");
        user.dialog("H31523").press("Ende");
        choose(item("~Suche im Archiv "));
        EXPECT_EQ(archiveFiles(), archiveBefore) << "viewing changes nothing in the archive";

        // The offer into a new job, whose own job list it replaces.
        job("10001");
        user.dialog("H31340").type("cnummerdf", "10000").type("aartdf", "A").type("znummerdf", "10001").press("OK");
        user.dialog("H31340").type("antwort9", "J").press("OK");
        user.message("31541");
        choose(item("~Übergabe an Neuauftrag "));

        user.dialog("H31531").type("cnummerdf", "10000").type("santwort", "J").type("rantwort", "J")
            .key(ui::key::PgDn);
        auto& back = user.message("H31598");
        user.dialog("H31599").type("antwort", "N").key(ui::key::Enter);
        choose(item("~Herausnahme aus Archiv "));
        expectIn(flat(back.lines().at(1) + " " + back.lines().at(2)), {"1 Auftrag zurückgeholt", "wiederhergestellt"});

        printInvoice("", "");

        user.dialog("H31570").type("datjahr1df", "2021").type("datjahr2df", "2030").type("formular", "AUF21-30")
            .press("OK");
        user.message("H9001");
        user.preview("Zahl der Aufträge nach Kunden").close();
        choose(item("A~uftragsstatistik "));
    });

    std::set<std::string> jobs;
    for (const auto& j : rows("VORDAT")) jobs.insert(j.at("VORGANG"));
    EXPECT_EQ(jobs, (std::set<std::string>{"10000", "10001"}));
    EXPECT_TRUE(rows("AVORDAT").empty()) << "deleted in the archive on request";
    EXPECT_EQ(rows("C:\\VEQ\\VOR\\V10001").size(), rows("C:\\VEQ\\ANG\\A10000").size())
        << "the new job's list is the archived offer";
    const std::string invoice = pdf("R10000");
    expectIn(invoice, {"Rechnung", "Mantelleitung NYM 3x1,5", "275,00", "327,25"});
    const std::string statistics = pdf("Zahl der Aufträge nach Kunden");
    expectIn(statistics, {"Zahl der Aufträge nach Kunden", "Zeitraum 2021 bis 2030", firm.name, "MEIER", "2026",
                          "Summe", "Seite 1 von 1"});
}

// The job, after its invoice, carried to a second office through a drive both reach:
// the export to drive E and the list of the job files printed, a fresh installation
// that maps the same folder as its E, the import with the job and customer records,
// and the invoice printed there with the same total.
TEST_F(InvoiceRoad, TheJobMovesToASecondOfficeAndItsInvoicePrintsTheSameTotal) {
    const fs::path stick = inst.root() / "usb";
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
    });
    mapDrive(inst.root(), 'E', stick);
    const ui::headless::MessageExpectation* exported = nullptr;
    drive([&] {
        user.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
        user.dialog("H3503").type("vordf", "10000").press("OK");
        exported = &user.message("H3504");
        choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
        // The job files of the program drive, the job lists printed.
        user.dialog("H3300").type("lwziel", "C").press("OK");
        user.dialog("H3302").type("antwort", "J").press("OK");
        user.dialog("H3302").type("ausdruck", "J").press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        for (int kind = 0; kind < 4; ++kind) user.dialog("H3302").type("antwort", "N").press("OK");
        choose({"~Dienstprogramme", "~Übersicht Aufträge"});
    });
    ASSERT_TRUE(user.done());
    const std::string size =
        std::to_string(fs::file_size(test::FrameInstallation::native(g<Folders>().vorpfad + "V10000.DBF")));
    const std::string list = pdf("Anzeige_Auftragsdateien");
    expectIn(list, {"Anzeige Auftragsdateien", firm.name, "Laufwerk: C", "Art: Vorgang", "Datei", "Größe", "Datum",
                    "V10000 " + size + " " + today(), "Seite 1 von 1"});
    expectOneDateFormat(list);
    ASSERT_NE(exported, nullptr);
    EXPECT_EQ(exported->lines().back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(exported->lines());
    for (const char* f : {"V10000.DBF", "A10000.DBF", "R10000.DBF", "VORDATX.DBF", "PERSDATX.DBF", "SICHINFO.TXT"})
        EXPECT_TRUE(fs::exists(stick / f)) << f;

    test::FrameInstallation second(true, false);
    mapDrive(second.root(), 'E', stick);
    second.startHere();  // with its drive map
    moveTo(second);
    const ui::headless::MessageExpectation* imported = nullptr;
    drive([&] {
        user.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
        user.dialog("H3501").type("vordf", "10000").type("lvor", "J").type("lpers", "J").press("OK");
        imported = &user.message("H3502");
        choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
        printInvoice("", "");
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(imported, nullptr);
    EXPECT_EQ(imported->lines().back(), "Alle Dateien eingelesen") << ::testing::PrintToString(imported->lines());
    ASSERT_EQ(rows("VORDAT").size(), 1u);
    EXPECT_EQ(rows("VORDAT").at(0).at("PROJEKT"), "Neubau Meier");
    EXPECT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MEIER");
    expectDocument(pdf("R10000"), "10000");
}

// The job's files, after its invoice, saved to the root of a drive, and read in by a
// second office that has the customer but not the job: the job is made there under its
// number through the job master dialog, and its invoice prints the same total.
TEST_F(InvoiceRoad, AJobBackupReadInByAnOfficeWithoutTheJobMakesItThroughItsDialog) {
    const fs::path floppy = inst.root() / "floppy";
    drive([&] {
        customer();
        supplier();
        article();
        job();
        invoiceFromOffer();
        printInvoice("");
    });
    mapDrive(inst.root(), 'F', floppy);
    const ui::headless::MessageExpectation* saved = nullptr;
    drive([&] {
        user.dialog("H3100").type("lwziel", "F").type("sichneu", "\\").type("datei1", "10000").type("datei2", "10000")
            .press("OK");
        saved = &user.message("H3103");
        user.dialog("H3102").type("antwort", "N").press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Auftragsdateien Sicherung"});
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->lines().back(), "Alle Sicherungen durchgeführt") << ::testing::PrintToString(saved->lines());
    for (const char* f : {"V10000.DBF", "A10000.DBF", "R10000.DBF", "SICHINFO.TXT"})
        EXPECT_TRUE(fs::exists(floppy / f)) << f;

    test::FrameInstallation second(true, false);
    mapDrive(second.root(), 'F', floppy);
    second.startHere();  // with its drive map
    moveTo(second);
    const ui::headless::MessageExpectation* imported = nullptr;
    drive([&] {
        customer();
        user.dialog("H3500").type("exim", "I").type("lwziel", "F").press("OK");
        user.dialog("H3501").type("vordf", "10000").type("lvor", "J").type("lpers", "J").press("OK");
        user.dialog("H0702").type("persnrsuch", "1").press("OK");
        user.dialog("H0703").type("PROJEKT", "Neubau Meier").press("OK");
        imported = &user.message("H3502");
        choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
        printInvoice("", "");
    });
    ASSERT_TRUE(user.done());
    ASSERT_NE(imported, nullptr);
    const auto& said = imported->lines();
    EXPECT_NE(std::find(said.begin(), said.end(), "Stammdaten Auftrag 10000 neu erstellt"), said.end())
        << ::testing::PrintToString(said);
    EXPECT_EQ(said.back(), "Alle Dateien eingelesen") << ::testing::PrintToString(said);
    ASSERT_EQ(rows("VORDAT").size(), 1u);
    EXPECT_EQ(rows("VORDAT").at(0).at("PERSNR"), "1");
    EXPECT_EQ(rows("VORDAT").at(0).at("PROJEKT"), "Neubau Meier");
    expectDocument(pdf("R10000"), "10000");
}

// The invoice of a job goes to the job's customer or to no one: where the customer
// master lacks him (his record deleted, or his entry filed under another customer's
// key, the index's count kept, in the middle of twelve where the shared open's look
// does not meet it), the job is refused with what is wrong and nothing is
// printed or booked, instead of the next customer by key taking the invoice.
TEST_F(InvoiceRoad, AnInvoiceGoesToTheJobsCustomerOrIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string& folder)> damage;
        const char* told;
    } cases[] = {
        {"customer 5 no longer on file",
         [](const std::string& folder) {
             dbf::Workspace ws;
             dbf::WorkArea& a = ws.select(1);
             ASSERT_TRUE(a.open(folder + "PERSDAT.DBF", "", dbf::OpenMode::Exclusive));
             for (const char* ix : {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL",
                                    "PERSNAM", "PERSVOR", "PERSADR1"})
                 if (fs::exists(folder + ix + ".NTX")) a.addIndex(folder + ix + ".NTX");
             a.goTo(5);
             a.deleteRecord();
             a.pack();
             a.close();
         },
         "Kunde 5 ist nicht im Kundenstamm."},
        {"customer 5 filed under customer 4's key",
         [](const std::string& folder) {
             for (const char* ix : {"PERSDAT", "PERSDAT2"}) testsupport::fileEntryUnder(folder + ix + ".NTX", 5, 4);
         },
         "Die Kundennummer 5 steht in PERSDAT.DBF, der Index PERSDAT.NTX findet sie nicht"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FrameInstallation office{true, false};
        moveTo(office);
        drive([&] {
            for (int nr = 1; nr <= 12; ++nr) {
                user.dialog("H0500").type("persnrsuch", std::to_string(nr)).press("OK");
                user.dialog("H0501").type("KURZNAME", "KUNDE" + std::to_string(nr)).type("ADR1", "Kunde " + std::to_string(nr))
                    .press("OK");
                user.dialog("H0503").type("antwort", nr < 12 ? "J" : "N").key(ui::key::Enter);
            }
            choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
            supplier();
            article();
            job("10000", "15", "5");
            invoiceFromOffer();
        });
        c.damage(os::native(folderOf("stpfad")));
        drive([&] {
            auto& pick = user.dialog("H2300");
            pick.type("nummerdf", "10000").press("OK");
            auto& told = user.message("H2309");
            pick.key(ui::key::Esc);
            choose({"~Ausdrucke", "~Rechnung"});
            std::string lines;
            for (const std::string& l : told.lines()) lines += l + "\n";
            EXPECT_NE(lines.find(c.told), std::string::npos) << lines;
            EXPECT_NE(lines.find("Auftrag 10000 wird nicht aufgerufen."), std::string::npos) << lines;
        });
        EXPECT_TRUE(pdfFile("R10000").empty()) << "no invoice printed";
        EXPECT_TRUE(rows("FORD").empty()) << "no receivable booked";
        EXPECT_EQ(rows("VORDAT").at(0).at("RNR"), "");
    }
}

// The invoice counter of the firm constants typed in each form up to its field's width:
// letters, dashes, leading zeros, 12 to 15 characters.
struct CounterForm {
    const char* counter;
    bool taken;  // a number whose bookings DEBIT holds whole (…/S, …/K9)
    std::array<const char*, 4> given;  // the numbers the counter then gives out
    const char* form;  // a refused counter's form of another's booking; nullptr: its length refused
    std::string first() const { return given[0]; }
    std::string second() const { return given[1]; }
};
void PrintTo(const CounterForm& c, std::ostream* os) { *os << c.counter; }

// The firm constants refuse a counter whose bookings the booking file would not hold whole,
// naming its length and the longest allowed; under the counter they keep, two jobs'
// documents go on paper and into the bookings with their whole numbers, and over all
// batches each job's amount reaches the books once.
class DocumentNumberForms : public InvoiceRoad, public ::testing::WithParamInterface<CounterForm> {
protected:
    const ui::headless::MessageExpectation* refused_ = nullptr;

    void setCounter() {
        user.dialog("H0400").type("rnummer", GetParam().counter).press("OK");
        if (!GetParam().taken) refused_ = &user.message("H0400");
        user.dialog("H0401").press("OK");
        choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
    }
    void twoJobs() {
        customer();
        article();
        job("10000");
        job("10001");
        setCounter();
    }
    void expectTheCounterSaid() {
        const std::string counter = GetParam().counter;
        if (GetParam().taken) {
            EXPECT_EQ(refused_, nullptr);
            return;
        }
        ASSERT_NE(refused_, nullptr);
        std::string said;
        for (const std::string& l : refused_->lines()) said += l + "\n";
        const std::string why = GetParam().form ? std::string(GetParam().form)
                                                : "hat " + std::to_string(counter.size()) +
                                                      " Zeichen, eine Belegnummer höchstens 12";
        EXPECT_NE(said.find("RG-Nummer Kreis 1 " + counter + " " + why), std::string::npos) << said;
    }
    // Each booking carries its document's whole number: the receivable's, or it with "/S"
    // or "/K" and the correction's count; answers each booking's job.
    std::map<std::string, std::string> expectWholeNumbers(std::size_t given) {
        std::set<std::string> documents;
        for (const auto& f : rows("FORD")) documents.insert(f.at("RNR"));
        EXPECT_EQ(documents, (std::set<std::string>(GetParam().given.begin(), GetParam().given.begin() + given)));
        const std::regex derived("(.*)/(S|K[0-9]+)");
        std::map<std::string, std::string> jobOf;
        for (const auto& b : rows("DEBIT")) {
            std::smatch m;
            const std::string rnr = b.at("RNR");
            const std::string document = std::regex_match(rnr, m, derived) ? m[1].str() : rnr;
            EXPECT_EQ(documents.count(document), 1u) << "booking " << rnr << " carries no document's whole number";
            EXPECT_TRUE(jobOf.emplace(rnr, "V" + b.at("VORGANG")).second) << "two bookings under " << rnr;
        }
        return jobOf;
    }
};

// Partial invoices of 327,25 for jobs 10000 and 10001 handed over, then their final
// invoices: each final invoice takes its own partial invoice back, and the batches carry
// 327,25 for each job.
TEST_P(DocumentNumberForms, PartialAndFinalInvoicesOfTwoJobsReachTheBooksOnce) {
    std::string erste;
    drive([&] {
        twoJobs();
        partialInvoice(false, {}, {}, "10000");
        partialInvoice(false, {}, {}, "10001");
        datevRun(true);
        finalInvoiceCopied("10000");
        printInvoice("", "", "10000");
        finalInvoiceCopied("10001");
        printInvoice("", "", "10001");
        datevRun(false, [&] { erste = readBytes("C:\\DATEV\\opos.txt"); });
    });
    ASSERT_TRUE(user.done());
    expectTheCounterSaid();
    const std::string zweite = readBytes("C:\\DATEV\\opos.txt");
    std::vector<std::string> partials;
    for (const auto& t : rows("TEILZAHL")) partials.push_back(t.at("RNR") + " " + t.at("VORGANG"));
    EXPECT_EQ(partials, (std::vector<std::string>{GetParam().first() + " 10000", GetParam().second() + " 10001"}));
    const std::map<std::string, std::string> jobOf = expectWholeNumbers(4);
    EXPECT_EQ(test::extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({erste, zweite}, jobOf),
              (std::map<std::string, long long>{{"V10000", 32725}, {"V10001", 32725}}))
        << erste << zweite;
}

// Invoices of jobs 10000 and 10001 handed over, then printed again lower (2 % and 4 %):
// a correcting booking for each, and over both batches each invoice reaches the books
// with the total its receivable holds.
TEST_P(DocumentNumberForms, TwoInvoicesPrintedAgainLowerAreEachCorrected) {
    std::string erste;
    drive([&] {
        twoJobs();
        invoiceFromOffer("10000");
        printInvoice("", GetParam().first(), "10000");
        invoiceFromOffer("10001");
        printInvoice("", GetParam().second(), "10001");
        datevRun(true);
        reprintWithDiscount("2", "10000", GetParam().first());
        reprintWithDiscount("4", "10001", GetParam().second());
        datevRun(false, [&] { erste = readBytes("C:\\DATEV\\opos.txt"); });
    });
    ASSERT_TRUE(user.done());
    expectTheCounterSaid();
    const std::string zweite = readBytes("C:\\DATEV\\opos.txt");
    std::map<std::string, long long> receivables;
    for (const auto& f : rows("FORD")) receivables["V" + f.at("VORGANG")] = std::llround(std::stod(f.at("RBETRAG")) * 100);
    EXPECT_EQ(receivables.size(), 2u);
    for (const auto& [job, cents] : receivables) EXPECT_LT(cents, 32725) << job << " printed lower";
    const std::map<std::string, std::string> jobOf = expectWholeNumbers(2);
    std::set<std::string> corrections;
    for (const auto& [rnr, job] : jobOf)
        if (rnr.ends_with("/K1")) corrections.insert(rnr);
    EXPECT_EQ(corrections, (std::set<std::string>{GetParam().first() + "/K1", GetParam().second() + "/K1"}));
    EXPECT_EQ(test::extfcheck::twice({erste, zweite}), std::vector<std::string>{});
    EXPECT_EQ(test::extfcheck::sums({erste, zweite}, jobOf), receivables) << erste << zweite;
}

INSTANTIATE_TEST_SUITE_P(Counters, DocumentNumberForms,
                         ::testing::Values(CounterForm{"RE-26-000001", true,
                                                       {"RE-26-000001", "RE-26-000002", "RE-26-000003", "RE-26-000004"},
                                                       nullptr},
                                           CounterForm{"000000000001", true,
                                                       {"000000000001", "000000000002", "000000000003", "000000000004"},
                                                       nullptr},
                                           CounterForm{"RE-2026-00001", false, {"10000", "10001", "10002", "10003"}, nullptr},
                                           CounterForm{"RE-2026-000001", false, {"10000", "10001", "10002", "10003"}, nullptr},
                                           CounterForm{"RE-20260000001", false, {"10000", "10001", "10002", "10003"}, nullptr},
                                           // the forms of another document's bookings: a correction's, a taking back's
                                           CounterForm{"RE/K1000", false, {"10000", "10001", "10002", "10003"},
                                                       "hat die Form der 1000. Berichtigung von Beleg RE (…/K1000)"},
                                           CounterForm{"10000/S", false, {"10000", "10001", "10002", "10003"},
                                                       "hat die Form der Verrechnung von Teilrechnung 10000 (…/S)"}));

// Invoice RE-26-000001 (or credit note GU-26-000001 of invoice 10000) handed over and
// printed again lower nine times, each correction carried by a DATEV run: "…/K9" is the
// last correction DEBIT holds whole. Printed lower a tenth time, it is refused before any
// paper goes out, named with what went to the accountant and what settles the difference
// (a credit note the invoice's, an invoice the credit note's): no preview, no PDF, no
// table changed. Printed again as it went, it needs no correction and goes out.
class TenthCorrectionRoad : public InvoiceRoad, public ::testing::WithParamInterface<Corrected> {};

TEST_P(TenthCorrectionRoad, ATenthCorrectionOfATwelveCharacterNumberIsRefusedBeforeItsPaper) {
    const Corrected kind = GetParam();
    const Way& way = wayOf(kind);
    const bool credit = kind == Corrected::CreditNote;
    const std::string number = credit ? "GU-26-000001" : "RE-26-000001", paper = way.pdf + number;
    const std::vector<std::string> invoiceBooked = credit ? std::vector<std::string>{"10000 J"}
                                                          : std::vector<std::string>{};
    const auto tables = [this] { return recordsOf({"FORD", "DEBIT", "VORDAT", "FIKONST1"}); };
    const auto bytes = [this](const std::string& pdfName) {
        std::ifstream in(pdfFile(pdfName), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const auto receivable = [&] {
        for (const auto& f : rows("FORD"))
            if (f.at("RNR") == number) return f.at("RBETRAG");
        return std::string("none");
    };
    std::map<std::string, std::vector<road::Record>> before;
    std::string paperBefore, pdfsBefore;
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        correctedNineTimes(number, true, kind);
        copiedWithDiscount("10", "10000", kind);
        user.dialog(way.jobChoice).check([&](ui::Dialog&) {
            before = tables();
            paperBefore = bytes(paper);
            pdfsBefore = pdfNames();
        }).type("nummerdf", "10000").press("OK");
        user.dialog(way.header).type("annummer", number).press("OK");
        if (!credit) user.dialog("H1057").key(ui::key::Enter);
        refused = &user.message("");
        choose(way.printout);
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_NE(refused, nullptr);
    const std::vector<std::string>& told = refused->lines();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(std::vector<std::string>(told.begin() + 1, told.end()),  // under the id line
              tenthCorrectionRefused(number, kind));
    EXPECT_EQ(tables(), before) << "no table changed";
    EXPECT_FALSE(paperBefore.empty());
    EXPECT_EQ(bytes(paper), paperBefore) << "no paper went out";
    EXPECT_EQ(pdfNames(), pdfsBefore) << "no paper went out";
    expectIn(pdf(paper), {std::string(way.title) + " " + number, "297,80"});
    // Printed again as the accountant has it after its ninth correction: no correction.
    drive([&] {
        copiedWithDiscount("9", "10000", kind);
        printedUnder(number, "10000", kind, false);
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_TRUE(nineCorrectionsCarried(number, invoiceBooked)) << "no tenth correction";
    EXPECT_EQ(receivable(), std::string(way.sign) + "297.80");
    expectIn(pdf(paper), {std::string(way.title) + " " + number, "297,80"});
}

INSTANTIATE_TEST_SUITE_P(Kinds, TenthCorrectionRoad, ::testing::Values(Corrected::Invoice, Corrected::CreditNote),
                         [](const ::testing::TestParamInfo<Corrected>& info) {
                             return info.param == Corrected::Invoice ? "Invoice" : "CreditNote";
                         });

// Partial invoice 10000 of job 10000 booked, then numbered RE-2026-000001 in the bookings,
// the receivables and the partial payments, as an earlier version gave out numbers of 14
// characters (the firm constants and the draw keep to 12 now): its final invoice would
// take it back as "RE-2026-000001/S", which DEBIT can't hold whole. Printed through the
// menu, the final invoice is refused before its paper, the taking back named: no
// preview, no PDF, no table changed, the counter as it was.
TEST_F(InvoiceRoad, AFinalInvoiceWhoseTakingBackDebitCantHoldWholeIsRefusedBeforeItsPaper) {
    const std::string partial = "RE-2026-000001";
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    for (const char* table : {"DEBIT", "FORD", "TEILZAHL"}) {
        SCOPED_TRACE(table);
        dbf::WorkArea& a = openedToPlant(table);
        int renumbered = 0;
        for (a.goTop(); !a.eof(); a.skip())
            if (xb::alltrim(a.fieldGet("RNR").text()) == "10000") {
                a.fieldPut(testsupport::fieldPass(), "RNR", xb::Value(partial));
                ++renumbered;
            }
        a.unlock();
        a.close();
        EXPECT_EQ(renumbered, 1);
    }
    const auto tables = [this] { return recordsOf({"FORD", "DEBIT", "TEILZAHL", "VORDAT", "FIKONST1"}); };
    std::map<std::string, std::vector<road::Record>> before;
    std::string pdfs;
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        finalInvoiceCopied();
        user.dialog("H2300").check([&](ui::Dialog&) {
            before = tables();
            pdfs = pdfNames();
        }).type("nummerdf", "10000").press("OK");
        user.dialog("H2302").check([](ui::Dialog& d) {
            EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "annummer")->buffer), "10001") << "the invoice counter";
        }).press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        refused = &user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_NE(refused, nullptr);
    const std::vector<std::string>& told = refused->lines();
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(std::vector<std::string>(told.begin() + 1, told.end()),  // under the id line
              (std::vector<std::string>{
                  "Beleg 10001 wird nicht gedruckt: nichts ist gedruckt oder geschrieben",
                  "Seine Buchung " + partial + "/S hat 16 Zeichen, die Buchungsdatei DEBIT.DBF nimmt höchstens 15 ganz auf",
                  "Bitte den Betrag mit einer Gutschrift ausgleichen"}));
    EXPECT_EQ(tables(), before) << "no table changed";
    EXPECT_EQ(pdfNames(), pdfs) << "no paper went out";
    EXPECT_TRUE(pdfFile("R10001").empty()) << "no paper went out";
}

// Invoice RE-26-000001 handed over and printed again lower nine times, the first eight
// corrections carried by DATEV runs, the ninth ("…/K9", the last DEBIT holds whole) still
// open. Another workstation's DATEV run stands at its summary holding the rows it hands
// over, …/K9 among them (marked "X"). Printed lower a tenth time meanwhile: the run may
// carry …/K9 any moment, and then the reprint's difference needs a …/K10 DEBIT can't
// hold. The reprint is refused before its paper, as it is where the run had ended
// before; the run ends after it and carries …/K9.
TEST_F(InvoiceRoad, ATenthReprintWhileARunHoldsTheNinthCorrectionIsRefusedBeforeItsPaper) {
    const std::string number = "RE-26-000001";
    drive([&] { correctedNineTimes(number, false); });
    ASSERT_TRUE(user.done()) << user.transcript();
    int atSummary[2], letGo[2];
    ASSERT_EQ(::pipe(atSummary), 0);
    ASSERT_EQ(::pipe(letGo), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        ::close(atSummary[0]);
        ::close(letGo[1]);
        const xb::Date heute = xb::Date::today();
        drive([&] {
            user.dialog("H3160").type("lwziel", "C:\\DATEV\\")
                .type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1)))
                .type("rechbis", xb::dtoc(heute)).press("OK");
            user.dialog("H3161").key(ui::key::Enter);
            user.message("H3162");
            user.message("H9001");
            user.preview().close();
            user.message("H3164");
            user.dialog("H3163").check([&](ui::Dialog&) {
                (void)!::write(atSummary[1], "S", 1);
                char c;
                (void)!::read(letGo[0], &c, 1);
            }).type("stamja", "N").press("OK");
            user.dialog("H3165").type("ausbuch", "J").press("OK");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "Übergabe an ~DATEV"});
        });
        ::_exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    ::close(atSummary[1]);
    ::close(letGo[0]);
    char c = 0;
    ASSERT_EQ(::read(atSummary[0], &c, 1), 1) << "the other workstation's run reaches its summary";
    ::close(atSummary[0]);
    const ui::headless::MessageExpectation* told = nullptr;
    drive([&] {
        copiedWithDiscount("10");
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", number).press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        told = &user.message("");  // the refusal, or the paper's first message where it went out
        choose({"~Ausdrucke", "~Rechnung"});
    }, true);
    ::close(letGo[1]);  // the run carries …/K9 now
    int status = -1;
    ::waitpid(other, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other workstation's run";
    EXPECT_TRUE(nineCorrectionsCarried(number));
    ASSERT_NE(told, nullptr);
    ASSERT_FALSE(told->lines().empty());
    EXPECT_EQ(std::vector<std::string>(told->lines().begin() + 1, told->lines().end()),  // under the id line
              tenthCorrectionRefused(number))
        << "a paper went out whose correction DEBIT can't hold whole:\n" << user.transcript();
    EXPECT_EQ(rows("FORD").at(0).at("RBETRAG"), "297.80") << "what the books carry";
}

// Immediate invoice RE-26-000001 of customer 1 handed over and printed again under its
// number with other quantities nine times, each correction carried by a DATEV run.
// Printed again with a higher quantity a tenth time, it is refused before any paper goes
// out, a further invoice named as what settles it: no preview, its PDF and every table
// as they were.
TEST_F(InvoiceRoad, ATenthCorrectionOfATwelveCharacterImmediateInvoiceIsRefusedBeforeItsPaper) {
    const std::string number = "RE-26-000001";
    // The immediate invoice of `quantity` KABEL1 with 15 minutes each, `number` typed.
    const auto immediateOf = [&](int quantity) {
        user.dialog("H1500").type("antwort2", "N").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", std::to_string(quantity)).type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").type("annummer", number).key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
    };
    const auto noOther = [&] {
        user.dialog("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    };
    const auto tables = [this] { return recordsOf({"FORD", "DEBIT", "FIKONST1"}); };
    drive([&] {
        customer();
        article();
        documentCounter(number);
        immediateOf(10);
        user.message("H9001");
        user.preview().close();
        afterThePrint(false);
        noOther();
        datevRun(true);
        for (int quantity = 9; quantity >= 1; --quantity) {
            immediateOf(quantity);
            user.message("H9001");
            user.preview().close();
            afterThePrint(false);
            user.message("H9111");  // the turnover, after the correction's message
            noOther();
            datevRun(false);
        }
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_TRUE(nineCorrectionsCarried(number));
    const auto before = tables();
    const std::string paper = pdf("R" + number), pdfs = pdfNames();
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        immediateOf(11);
        refused = &user.message("");
        noOther();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    expectRefusedBeforeItsPaper(refused, number, "Rechnung");
    EXPECT_EQ(tables(), before) << "nothing written";
    EXPECT_EQ(pdf("R" + number), paper) << "no paper went out";
    EXPECT_EQ(pdfNames(), pdfs) << "no paper went out";
}

// A random office day over the numbers of documents, one for each seed: invoices,
// partial invoices of one job with any discount, then their final invoice (covered by
// them, short of them or exceeding them) and that printed again with another discount,
// partial invoices printed again under their number with another discount or none
// (after a run, before their final invoice or after it, which refuses a changed amount),
// immediate invoices and credit notes printed under the number proposed or
// a number typed (another document's at times, of another kind or another job, or of the
// form of another document's booking, "…/K1" or "…/S", which the print refuses), a lock
// by a real second workstation at the hand-over given up, prints killed at a random
// write, a job exported and imported over itself, new jobs entered (some with a payment
// on account), a master backup and later its restore (after it no job number is given
// again and every payment's job is on file), DATEV, DATEV-Online and OPOS runs (each
// killed at a random write at times)
// interleaved, and a print or a run while a real second workstation holds one of the
// tables they touch. The day's counters of the invoices and the credit notes are set in
// the firm constants to numbers of any form (text before the digits, dashes, leading
// zeros, up to the field's width and past what the bookings hold, which is refused);
// numbers of every such form are typed, and invoices are printed again with a discount
// of any size. After each step the files are read: each document's PDF stays one
// document's, no number carries two receivables or bookings, every booking carries its
// document's whole number and every booking handed over stands in exactly one batch with
// its amount; at the end each run once more hands over every booking left (none lost,
// doubled or blocked by a run killed or held before), each receivable's bookings with
// their corrections come to its amount, and every PDF the customer holds is booked or
// named unbooked by the reorganisation's report. After each step each receivable is open
// with what its paper says is due; at the end the account statement sums that and the
// dunning of the final invoice and of another invoice asks it, once.
class DocumentNumbersRoad : public road::OpenItems<InvoiceRoad>, public ::testing::WithParamInterface<unsigned> {
protected:
    static constexpr const char* kPartialJob = "10002";  // the job of the partial invoices and their final invoice

    std::mt19937 draw_{GetParam()};
    std::vector<std::string> steps_;              // what the day did so far
    std::vector<std::string> batches_;            // the DATEV batches, each once as written
    std::vector<std::string> onlineBatches_;      // the DATEV-Online files, each once as written
    std::vector<std::string> oposBatches_;        // the OPOS files, each once as written
    std::map<std::string, long long> handedOver_;  // each number a run booked off: its amount in cents
    // The partial invoices' bookings no run had handed over when their final invoice took
    // them back, settled with their taking back: by number, the amount in cents.
    std::map<std::string, long long> settledUnsent_;
    std::map<std::string, std::string> pdfKinds_;  // each document PDF: the title it was first given
    std::map<std::string, std::string> documents_;  // each receivable's number: its kind, job and customer
    std::set<std::string> invoiced_;               // jobs whose invoice was printed
    std::set<std::string> given_{"10000", "10001", kPartialJob};  // every job number the day gave
    bool backedUp_ = false;
    bool unsettled_ = false;  // the last step was a restore killed on the way: the next one settles it
    std::map<std::string, int> runsOf_;  // each run's item: how often it ran
    std::map<std::string, std::string> finalPapers_;  // each final invoice of the partial invoices' job: its PDF's text

    // A counter's numbers: the text before the digits, their width, the first one's value.
    struct Form {
        std::string vorn;
        int breite = 5;
        long long ab = 10000;
        std::string number(long long wert) const {
            std::string ziffern = std::to_string(wert);
            return vorn + std::string(ziffern.size() < std::size_t(breite) ? breite - ziffern.size() : 0, '0') + ziffern;
        }
    };
    Form invoices_, credits_{"", 5, 90000};  // as the firm constants hold them

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(draw_); }
    std::string job() { return std::to_string(10000 + pick(2)); }
    // A counter of any form the firm constants take, or one up to 3 characters longer
    // than the bookings hold; its text before the digits from `texts`.
    Form someForm(std::initializer_list<const char*> texts) {
        Form f;
        f.vorn = *std::next(texts.begin(), pick(int(texts.size())));
        const int platz = 12 + (pick(5) == 0 ? 1 + pick(3) : 0) - int(f.vorn.size());
        f.breite = std::max(2, 2 + pick(std::max(1, platz - 1)));
        f.ab = 1 + pick(9);
        return f;
    }
    // A number typed over the proposal now and then: one some document may carry already,
    // of the invoices' or the credit notes' form or the installation's first, or longer
    // than the bookings hold, or of the form of such a document's booking (its correction's
    // or its taking back's, which the print refuses).
    std::string typedNumber() {
        if (pick(3) != 0) return {};
        if (pick(6) == 0) {
            const std::string of = invoices_.number(invoices_.ab + pick(4));
            return pick(3) ? of + "/K" + std::to_string(1 + pick(3)) : of + "/S";
        }
        switch (pick(4)) {
            case 0: return invoices_.number(invoices_.ab + pick(4));
            case 1: return credits_.number(credits_.ab + pick(4));
            case 2: return Form{"RE-2026-", 7 + pick(2), 1}.number(1 + pick(4));
            default: return std::to_string((pick(2) ? 10000 : 90000) + pick(4));
        }
    }
    std::string trail() const {
        std::string out = "seed " + std::to_string(GetParam()) + ", steps:";
        for (std::size_t n = 0; n < steps_.size(); ++n) out += "\n  " + std::to_string(n + 1) + ". " + steps_[n];
        return out;
    }

    // What every step after its own first dialogs may meet: messages confirmed, previews
    // closed, no mail, no other document, a table held elsewhere given up.
    void tolerateTheRest() {
        user.tolerateMessages("");
        user.toleratePreviews("");
        user.tolerate("H9111").type("mailversand", "N").press("OK");
        user.tolerate("H1057").key(ui::key::Enter);
        for (const char* another : {"H2304", "H1706", "H1507", "H2403"})
            user.tolerate(another).type("antwort", "N").key(ui::key::Enter);
        user.tolerate("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
        user.tolerate("H3161").key(ui::key::Enter);
        user.tolerate("H3166").type("ohneford", "J").press("OK");
        user.tolerate("H3163").type("stamja", "N").press("OK");
        user.tolerate("H3165").type("ausbuch", "J").press("OK");
        user.tolerate("H3505").type("antwort", "J").press("OK");
        // A number typed for a partial invoice that a booked one of the job carries: that
        // one printed again, as asked (the header page of the same help id is expected).
        user.tolerate("H1710").type("antwort", "J").key(ui::key::Enter);
        // A partial invoice of the job after its final invoice: asked first, declined,
        // nothing printed or booked.
        user.tolerate("H1711").type("antwort", "N").key(ui::key::Enter);
        // An invoice of the job its booked invoice billed under a new number (its number
        // lost with a restore): asked first, printed.
        user.tolerate("H2305").type("antwort", "J").key(ui::key::Enter);
    }

    void setUpDay() {
        const fs::path stick = inst.root() / "usb";
        mapDrive(inst.root(), 'E', stick);
        fs::create_directories(stick / "OPOS");
        const Form invoices = someForm({"", "RE-", "R", "RE-2026-", "A-B-", "2026-"});
        const Form credits = someForm({"GS-", "G", "GU-2026-"});
        const auto taken = [](const Form& f) { return f.number(f.ab).size() <= 12; };
        steps_.push_back("invoice counter " + invoices.number(invoices.ab) + ", credit note counter " +
                         credits.number(credits.ab));
        drive([&] {
            customer();
            article();
            for (const char* j : {"10000", "10001", kPartialJob}) InvoiceRoad::job(j);
            invoiceFromOffer("10000");
            invoiceFromOffer("10001");
            user.dialog("H0400").type("rnummer", invoices.number(invoices.ab)).type("gnummer", credits.number(credits.ab))
                .press("OK");
            if (!taken(invoices) || !taken(credits)) user.message("H0400");  // what was not saved
            user.dialog("H0401").press("OK");
            choose({"~Stammdaten", "~Firmenkonstanten", "~Laufende Nummern und Faktoren"});
        });
        ASSERT_TRUE(user.done()) << trail();
        if (taken(invoices)) invoices_ = invoices;
        if (taken(credits)) credits_ = credits;
        EXPECT_EQ(rows("FIKONST1").at(0).at("RNUMMER"), invoices_.number(invoices_.ab));
        EXPECT_EQ(rows("FIKONST1").at(0).at("GNUMMER"), credits_.number(credits_.ab));
        tolerateTheRest();
    }

    // The steps, each a journey through the menu.
    void invoice(const Count& count, const std::string& j, const std::string& number) {
        user.dialog("H2300").check(count).type("nummerdf", j).press("OK");
        auto& header = user.dialog("H2302");
        if (!number.empty()) header.type("annummer", number);
        header.press("OK");
        choose({"~Ausdrucke", "~Rechnung"});
    }
    // A partial invoice of the job's lines, less `percent` % (none when blank).
    void partial(const Count& count, const std::string& number, const std::string& percent) {
        user.dialog("H1700").check(count).type("nummerdf", kPartialJob).key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "Abschlag").key(ui::key::PgDn);
        auto& editor = user.dialog(kEditor);
        if (!percent.empty()) editor.key('o');
        editor.press("OK");
        discountDialog(percent);
        auto& header = user.dialog("H1710");
        if (!number.empty()) header.type("annummer", number);
        header.key(ui::key::PgDn);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    }
    void immediate(const Count& count, const std::string& number, const std::string& naming) {
        auto& start = user.dialog("H1500").check(count).type("antwort2", "N").type("persnrsuch", "1");
        if (!naming.empty()) start.type("auftrag", naming);
        start.press("OK");
        user.dialog(kEditor).key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "10").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "15").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        auto& header = user.dialog("H1505");
        if (!number.empty()) header.type("annummer", number);
        header.key(ui::key::PgDn);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    }
    // Invoice `number` of job `j` copied from the offer again with a discount of `percent` %
    // and printed anew under its number.
    void discounted(const std::string& j, const std::string& number, int percent) {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", j).press("OK");
        user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
        user.dialog(kEditor).key('o').key(ui::key::Esc);
        user.dialog("Eingabe Nachlass").type("nachsatz", std::to_string(percent)).type("arttext1df", "Nachlass")
            .press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        invoice([](ui::Dialog&) {}, j, number);
    }
    // The final invoice of the partial invoices' job copied from the offer (or from the job
    // list where `fromOffer` is false), less `percent` %, its partial invoices deducted
    // after its lines where R takes them over (`withR`); printed under the number proposed,
    // or again under its `number`.
    // `typed`: a payment on account typed into the list's last row of its first page
    // (its amount and rate), where R takes them over.
    void finalInvoice(const std::string& percent, const std::string& number, bool fromOffer, bool withR,
                      const std::string& edited, const std::pair<std::string, std::string>& typed = {}) {
        user.dialog("Kopiervorgang").type("vor", fromOffer ? "A" : "V").type("nummerdf", kPartialJob).press("OK");
        user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
        auto& editor = user.dialog(kEditor);
        if (!percent.empty()) editor.key('o');
        if (withR) editor.key('r');
        editor.key(ui::key::Esc);
        discountDialog(percent);
        if (withR) {
            auto& list = user.dialog("Anzeige Teilzahlungen");
            if (!typed.first.empty())
                list.type("tdatum20", xb::dtoc(xb::Date::today(), false)).type("tust20", typed.second)
                    .type("tbetrag20", typed.first).type("ttext20", "Anzahlung");
            list.press("OK");
        }
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        if (!edited.empty()) {
            // A surcharge added by hand in the document after the copy.
            user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", kPartialJob).press("OK");
            user.dialog(kEditor).key('o').key(ui::key::Esc);
            user.dialog("Eingabe Nachlass").type("nachsatz", "-" + edited).type("arttext1df", "Mehraufwand").press("OK");
            choose({"~Bearbeitung", "~Rechnungserstellung", "~Bearbeiten bestehende Rechnung"});
        }
        invoice([](ui::Dialog&) {}, kPartialJob, number);
    }
    // The final invoice of the partial invoices' job, its payments on account taken over by
    // R in its document ("Bearbeiten bestehende Rechnung"), printed under `number` as
    // finalInvoice prints it.
    void finalInvoiceTakingOver(const std::string& number) {
        user.dialog("Bearbeitung eines Auftrages").type("cnummerdf", kPartialJob).press("OK");
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        user.dialog("Anzeige Teilzahlungen").press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Bearbeiten bestehende Rechnung"});
        invoice([](ui::Dialog&) {}, kPartialJob, number);
    }
    // What the messages from entry `from` of the record on say of a print of the partial
    // invoices' job refused: the partial invoices named as missing from the invoice's
    // payments on account, and whether the print was refused for another reason.
    struct Refusal {
        std::set<std::string> missing;
        bool other = false;
    };
    Refusal refusalSince(std::size_t from) {
        Refusal r;
        const std::string notPrinted = "die Rechnung des Auftrags " + std::string(kPartialJob) + " wird nicht gedruckt";
        static const std::regex one("Teilrechnung (\\S+) steht nicht mit ihrem Betrag");
        static const std::regex named("(\\S+) \\(-?[0-9.]+,[0-9]{2}\\)");
        for (std::size_t i = from; i < user.record().size(); ++i) {
            const ui::headless::Seen& seen = user.record()[i];
            if (seen.kind != ui::headless::SeenKind::Message) continue;
            for (const std::string& line : seen.lines) {
                const bool payments = line.find("in den Abschlagszahlungen der Rechnung; " + notPrinted) != std::string::npos;
                if (!payments) {
                    r.other = r.other || line.find("wird nicht gedruckt") != std::string::npos;
                    continue;
                }
                std::smatch m;
                if (std::regex_search(line, m, one)) r.missing.insert(m[1]);
                for (std::sregex_iterator n(line.begin(), line.end(), named), end; n != end; ++n) r.missing.insert((*n)[1]);
            }
        }
        return r;
    }
    // The partial invoices of the partial invoices' job booked in DEBIT, and those of them
    // no booking takes back yet.
    std::pair<std::set<std::string>, std::set<std::string>> bookedPartials() {
        std::set<std::string> booked, takenBack;
        for (const auto& b : rows("DEBIT")) {
            if (b.at("ART") != "TR" || std::stol("0" + b.at("VORGANG")) != std::stol(kPartialJob)) continue;
            if (base(b.at("RNR")) == b.at("RNR")) booked.insert(b.at("RNR"));
            if (b.at("RNR").ends_with("/S")) takenBack.insert(base(b.at("RNR")));
        }
        std::set<std::string> open;
        for (const std::string& n : booked)
            if (!takenBack.count(n)) open.insert(n);
        return {booked, open};
    }
    // A discount of any size in %, or none (blank) as often.
    std::string somePercent() {
        if (pick(2)) return {};
        return std::to_string(pick(2) ? 1 + pick(99) : std::initializer_list<int>{10, 40, 50, 60, 90}.begin()[pick(5)]);
    }
    // A surcharge typed into the discount's "99.9" as a user types it: with the minus it
    // holds one place before the comma, so 0,5 to 9,9 %, the decimal comma where a tenth
    // is asked.
    std::string someSurcharge() {
        const int tenths = 5 + pick(95);
        return std::to_string(tenths / 10) + (tenths % 10 ? "," + std::to_string(tenths % 10) : "");
    }
    // The number of the final invoice of the partial invoices' job (blank: none yet), and
    // how many partial invoices of the job are booked.
    std::string finalOfPartialJob() {
        for (const auto& v : rows("VORDAT"))
            if (std::stol(v.at("VORGANG")) == std::stol(kPartialJob)) return v.at("RNR");
        return {};
    }
    // Whether DEBIT holds an invoice's own booking of the partial invoices' job.
    bool bookedInvoiceOfPartialJob() {
        for (const auto& b : rows("DEBIT"))
            if (b.at("ART") == "AR" && std::stol("0" + b.at("VORGANG")) == std::stol(kPartialJob) &&
                base(b.at("RNR")) == b.at("RNR"))
                return true;
        return false;
    }
    std::size_t partialsOfPartialJob() {
        std::size_t n = 0;
        for (const auto& t : rows("TEILZAHL")) n += std::stol(t.at("VORGANG")) == std::stol(kPartialJob);
        return n;
    }
    void credit(const std::string& j) {
        user.dialog("Kopiervorgang").type("nummerdf", j).press("OK");
        user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
        user.dialog(kEditor).key(ui::key::Esc);
        choose({"~Bearbeitung", "~Gutschrifterstellung", "~Kopieren aus Auftragsdatei"});
        user.dialog("").type("nummerdf", j).press("OK");
        user.dialog("").press("OK");
        choose({"~Ausdrucke", "~Gutschrift"});
    }
    // A run of `item` into `folder` over this month; `count` looks at its first dialog.
    void run(const Count& count, const char* item, const std::string& folder, bool consultant) {
        const xb::Date heute = xb::Date::today();
        auto& d = user.dialog("H3160").check(count).type("lwziel", folder);
        if (item != std::string("Übergabe an ~OPOS"))
            d.type("rechab", xb::dtoc(xb::Date::fromYmd(heute.year(), heute.month(), 1))).type("rechbis", xb::dtoc(heute));
        if (consultant) d.type("berater", "29098").type("mandant", "55003");
        d.press("OK");
        choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", item});
    }

    // A print of a random kind, the way `step` names it.
    std::function<void(const Count&)> somePrint(std::string& step) {
        const std::string number = typedNumber(), shown = number.empty() ? "" : " typed " + number;
        switch (pick(3)) {
            case 0: {
                const std::string j = job();
                step = "invoice of job " + j + shown;
                return [this, j, number](const Count& c) { invoice(c, j, number); };
            }
            case 1:
                if (finalOfPartialJob().empty() || pick(2)) {
                    const std::string percent = somePercent();
                    step = "partial invoice of job " + std::string(kPartialJob) + shown +
                           (percent.empty() ? "" : ", " + percent + " % off") +
                           (finalOfPartialJob().empty() ? "" : " after its final invoice, declined");
                    return [this, number, percent](const Count& c) { partial(c, number, percent); };
                }
                [[fallthrough]];
            default: {
                const std::string naming = pick(3) == 0 ? job() : "";
                step = "immediate invoice" + (naming.empty() ? "" : " naming job " + naming) + shown;
                return [this, number, naming](const Count& c) { immediate(c, number, naming); };
            }
        }
    }

    // A master backup (again, at times), or the restore of the last one, killed on the
    // way at times.
    void backupOrRestore() {
        const Count none = [](ui::Dialog&) {};
        const fs::path set = inst.root() / "usb" / "VEQ" / "SICH";
        if (!backedUp_) {
            steps_.push_back("master backup");
            masterBackupOntoE(set);
            backedUp_ = true;
            return;
        }
        if (pick(3) == 0) {
            steps_.push_back("master backup again");
            masterBackupOntoE(set);
            return;
        }
        std::size_t tables = 0;
        for (const MasterTable& entry : masterTables())
            for (const MasterTable& t : tablesOf(entry, set.string()))
                tables += fs::exists(set / (t.setName + ".DBF"));
        const auto restore = [&, tables](const Count& count) {
            user.dialog("H3120").check(count).type("antwort", "J").press("OK");
            user.dialog("H3121").type("lwziel", "E").press("OK");
            for (std::size_t n = 0; n < tables; ++n) user.dialog("H3122").type("antwort", "J").press("OK");
            choose({"~Dienstprogramme", "~Sicherungen/ Rücksicherungen", "~Rücksicherung Stammdateien"});
        };
        if (pick(3) == 0) {
            // Killed on the way: the next step's start settles what it left.
            const int at = 1 + pick(1400);
            steps_.push_back("restore of the master backup, every table, killed at write " + std::to_string(at));
            if (killedPrint(at, restore, true) > 0) {
                steps_.back() += " (ended before)";
                backedUp_ = false;
            } else {
                unsettled_ = true;
            }
            return;
        }
        steps_.push_back("restore of the master backup, every table");
        drive([&] { restore(none); });
        backedUp_ = false;
    }
    // A new job under the number the entry proposes, which the day never gave before (a
    // restore of an older set loses the job master's record of a job entered since, never
    // its number), then, at times, a payment on account of 11,90 typed into its invoice's
    // R list.
    void newJobSomeWithPayment() {
        std::string number;
        drive([&] { InvoiceRoad::job("", "15", "1", &number); });
        steps_.push_back("job " + number + " entered");
        ASSERT_TRUE(user.done()) << trail();
        EXPECT_TRUE(given_.insert(number).second) << "job number " << number << " given again\n" << trail();
        if (pick(2) == 0) return;
        steps_.back() += ", a payment on account booked in its invoice";
        drive([&] {
            user.dialog("Kopiervorgang").type("vor", "V").type("nummerdf", number).press("OK");
            user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
            user.dialog(kEditor).key('r').key(ui::key::Esc);
            user.dialog("Anzeige Teilzahlungen").type("tdatum1", xb::dtoc(xb::Date::today(), false)).type("tust1", "19")
                .type("tbetrag1", "11.90").type("ttext1", "Anzahlung " + number).press("OK");
            choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
        });
    }
    // No payment on account stranded: the job of every one is in the job master, so that
    // its final invoice deducts it.
    void expectEveryPaymentsJobOnFile() {
        std::set<long> jobs;
        for (const auto& j : rows("VORDAT")) jobs.insert(std::stol("0" + j.at("VORGANG")));
        for (const auto& t : rows("TEILZAHL"))
            EXPECT_TRUE(jobs.count(std::stol("0" + t.at("VORGANG"))))
                << "the payment on account of job " << t.at("VORGANG") << " has no job";
    }
    void step() {
        const Count none = [](ui::Dialog&) {};
        std::string what;
        switch (pick(15)) {
            case 13: {
                // The final invoice of the partial invoices' job, less any discount, or that
                // one printed again with another: covered by its partial invoices, exceeded
                // or short of them.
                if (partialsOfPartialJob() == 0) return step();
                const std::string number = finalOfPartialJob(), percent = somePercent();
                const bool fromOffer = pick(2), withR = pick(2);
                const std::string edited = pick(3) == 0 ? someSurcharge() : "";
                // A payment on account typed at the job's first final invoice now and then:
                // any amount in cents up to 50,00, at 19 % or 7 %, with the decimal comma.
                std::pair<std::string, std::string> typed;
                if (withR && number.empty() && pick(2)) {
                    const int cents = 1 + pick(5000);
                    typed = {std::to_string(cents / 100) + "," + (cents % 100 < 10 ? "0" : "") + std::to_string(cents % 100),
                             pick(2) ? "19" : "7"};
                }
                steps_.push_back((number.empty() ? "final invoice of job " + std::string(kPartialJob)
                                                 : "final invoice " + number + " of job " + kPartialJob + " printed again") +
                                 " after " + std::to_string(partialsOfPartialJob()) + " partial invoices" +
                                 (percent.empty() ? "" : ", " + percent + " % off") + ", copied from the " +
                                 (fromOffer ? "offer" : "job list") + (withR ? " with R" : " without R") +
                                 (edited.empty() ? "" : ", " + edited + " % added by hand") +
                                 (typed.first.empty() ? "" : ", a payment on account of " + typed.first + " at " +
                                                                  typed.second + " % typed"));
                std::set<std::string> sent;
                for (const auto& b : rows("DEBIT"))
                    if (b.at("ERL") == "J") sent.insert(b.at("RNR"));
                const auto [booked, open] = bookedPartials();
                const std::size_t from = user.record().size();
                drive([&] { finalInvoice(percent, number, fromOffer, withR, edited, typed); });
                if (!withR) {
                    // Without its payments on account the print is refused, naming the partial
                    // invoices it takes back: those not taken back yet among them, each a
                    // booked one of the job. R then takes them over, and it prints.
                    const Refusal refused = refusalSince(from);
                    if (!refused.other) {
                        for (const std::string& n : open)
                            EXPECT_TRUE(refused.missing.count(n)) << "partial invoice " << n << " not named as missing";
                    }
                    for (const std::string& n : refused.missing)
                        EXPECT_TRUE(booked.count(n)) << n << " named, no partial invoice of the job booked";
                    if (!refused.missing.empty()) {
                        std::string names;
                        for (const std::string& n : refused.missing) names += " " + n;
                        steps_.back() += ", refused naming" + names + ", then R taken";
                        drive([&] { finalInvoiceTakingOver(number); });
                    }
                }
                for (const auto& b : rows("DEBIT"))
                    if (b.at("ERL") == "J" && !sent.count(b.at("RNR"))) settledUnsent_[b.at("RNR")] = cents(b.at("UMSATZ"));
                break;
            }
            case 0:
            case 1:
            case 2: {
                auto print = somePrint(what);
                steps_.push_back(what);
                const auto receivables = rows("FORD");
                drive([&] { print(none); });
                if (what.ends_with("declined")) {
                    EXPECT_EQ(rows("FORD"), receivables) << "a declined print books nothing";
                }
                if (what.starts_with("invoice")) invoiced_.insert(what.substr(15, 5));
                break;
            }
            case 14: {
                // A second invoice of the partial invoices' job after its booked invoice,
                // copied again without R and printed under the counter's next number typed:
                // asked first, printed (deducting nothing its first invoice took back) or
                // not (nothing booked).
                if (!bookedInvoiceOfPartialJob()) return step();
                const std::string number = rows("FIKONST1").at(0).at("RNUMMER"), answer = pick(3) ? "J" : "N";
                const bool fromOffer = pick(2);
                steps_.push_back("second invoice " + number + " of job " + std::string(kPartialJob) + " copied from the " +
                                 (fromOffer ? "offer" : "job list") + ", asked first and answered " + answer);
                const auto receivables = rows("FORD");
                drive([&] {
                    user.dialog("Kopiervorgang").type("vor", fromOffer ? "A" : "V").type("nummerdf", kPartialJob).press("OK");
                    user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
                    user.dialog(kEditor).key(ui::key::Esc);
                    choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
                    user.dialog("H2300").type("nummerdf", kPartialJob).press("OK");
                    user.dialog("H2302").type("annummer", number).press("OK");
                    user.dialog("H2305").type("antwort", answer).key(ui::key::Enter);
                    choose({"~Ausdrucke", "~Rechnung"});
                });
                if (answer == "N") {
                    EXPECT_EQ(rows("FORD"), receivables) << "a second invoice declined books nothing";
                }
                break;
            }
            case 3: {
                if (invoiced_.empty()) return step();
                const std::string j = *std::next(invoiced_.begin(), pick(int(invoiced_.size())));
                steps_.push_back("credit note of job " + j);
                drive([&] { credit(j); });
                break;
            }
            case 12: {
                // A partial invoice of the job booked before printed again under its number,
                // with another discount or none (higher or lower than it went, before its
                // final invoice or after, which refuses a changed amount).
                std::vector<std::string> partials;
                for (const auto& t : rows("TEILZAHL"))
                    if (std::stol(t.at("VORGANG")) == std::stol(kPartialJob) && cents(t.at("BETRAG")) != 0)
                        partials.push_back(t.at("RNR"));
                if (!partials.empty() && pick(3) == 0) {
                    const std::string number = partials[std::size_t(pick(int(partials.size())))];
                    const std::string percent = somePercent();
                    steps_.push_back("partial invoice " + number + " printed again" +
                                     (percent.empty() ? " without a discount" : ", " + percent + " % off"));
                    drive([&] { partial(none, number, percent); });
                    break;
                }
                // A correction of any size: the invoice printed again with a discount.
                std::map<std::string, std::string> numbers;
                for (const auto& v : rows("VORDAT"))
                    if (const std::string j = std::to_string(std::stol(v.at("VORGANG")));
                        invoiced_.count(j) && !v.at("RNR").empty())
                        numbers[j] = v.at("RNR");
                if (numbers.empty()) return step();
                const auto& [j, number] = *std::next(numbers.begin(), pick(int(numbers.size())));
                const int percent = pick(2) ? 1 + pick(99) : std::initializer_list<int>{1, 2, 4, 50, 99}.begin()[pick(5)];
                steps_.push_back("invoice " + number + " of job " + j + " printed again with " + std::to_string(percent) +
                                 " % off");
                drive([&] { discounted(j, number, percent); });
                break;
            }
            case 4: {
                const std::string j = job();
                const char* table = pick(2) ? "FORD" : "DEBIT";
                steps_.push_back("invoice of job " + j + ", " + table + " held elsewhere from its mail offer");
                const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
                std::unique_ptr<test::OtherWorkstation> other;
                drive([&] {
                    user.dialog("H2300").type("nummerdf", j).press("OK");
                    user.dialog("H2302").press("OK");
                    user.dialog("H9111").check([&](ui::Dialog&) {
                        other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(
                            os::native(folderOf(findTable(table)->folder) + table + ".DBF")));
                        EXPECT_TRUE(other->held());
                    }).type("mailversand", "N").press("OK");
                    choose({"~Ausdrucke", "~Rechnung"});
                    other.reset();
                });
                invoiced_.insert(j);
                break;
            }
            case 5: {
                auto print = somePrint(what);
                const int at = 1 + pick(120);
                steps_.push_back(what + ", killed at write " + std::to_string(at));
                killedPrint(at, print, true);
                break;
            }
            case 6: {
                const std::string j = job();
                steps_.push_back("job " + j + " exported and imported over itself");
                drive([&] {
                    user.dialog("H3500").type("exim", "E").type("lwziel", "E").press("OK");
                    user.dialog("H3503").type("vordf", j).press("OK");
                    choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
                    user.dialog("H3500").type("exim", "I").type("lwziel", "E").press("OK");
                    user.dialog("H3501").type("vordf", j).type("lvor", "J").type("lpers", "J").press("OK");
                    choose({"~Dienstprogramme", "~Import/ Export Aufträge"});
                });
                break;
            }
            case 7:
                backupOrRestore();
                break;
            case 8:
            case 9:
            case 10: {
                const Run& r = kRuns[pick(int(std::size(kRuns)))];
                const bool first = runsOf_[r.item]++ == 0;
                const int at = first || pick(3) ? 0 : 1 + pick(60);
                steps_.push_back(std::string(r.name) + (at ? " killed at write " + std::to_string(at) : ""));
                if (at) {
                    killedPrint(at, [this, &r](const Count& c) { runOf(r, c); }, true);
                } else {
                    drive([&] { runOf(r, none); });
                }
                collect(r);
                break;
            }
            default: {
                // A table a print or a run reads or writes, held by a real second workstation
                // from the action's first dialog on (where its file is there yet).
                static constexpr const char* kHeld[] = {"DEBIT",    "VORDAT",  "FIKONST1", "FORD",
                                                        "TEILZAHL", "ARTIKEL", "BVUMSATZ", "SORECH"};
                const std::string table = kHeld[pick(int(std::size(kHeld)))];
                const std::string file = os::native(folderOf(findTable(table)->folder) + table + ".DBF");
                const Run* r = pick(2) ? &kRuns[pick(int(std::size(kRuns)))] : nullptr;
                std::function<void(const Count&)> action;
                if (r) {
                    what = r->name;
                    action = [this, r](const Count& c) { runOf(*r, c); };
                } else {
                    action = somePrint(what);
                }
                const bool there = fs::exists(file);
                if (there && table == "SORECH" && what.starts_with("immediate")) {
                    // One workstation at a time enters an immediate invoice: refused at its
                    // start, after the question whether to wait for the other.
                    what = "immediate invoice refused";
                    action = [this](const Count& c) {
                        user.dialog("H1500").check(c).type("antwort2", "N").type("persnrsuch", "1").press("OK");
                        choose({"~Bearbeitung", "~Sofortrechnung"});
                    };
                }
                steps_.push_back(what + ", " + table + (there ? " held elsewhere from its start" : " not there yet"));
                const testsupport::ScopedHook shortWait(veq::testing::lockWaitMillis, 1);
                std::unique_ptr<test::OtherWorkstation> other;
                drive([&] {
                    action([&](ui::Dialog&) {
                        if (!there) return;
                        other = std::make_unique<test::OtherWorkstation>(test::OtherWorkstation::locksTable(file));
                        EXPECT_TRUE(other->held()) << table;
                    });
                });
                other.reset();
                if (r) collect(*r);
                break;
            }
        }
    }

    // The runs that hand bookings over: DATEV's batch, DATEV-Online's and OPOS's files.
    struct Run {
        const char* name;
        const char* item;
        const char* folder;
        bool consultant;
        std::vector<std::string> DocumentNumbersRoad::*files;
        const char* file;
    };
    static constexpr Run kRuns[] = {
        {"DATEV run", "Übergabe an ~DATEV", "C:\\DATEV\\", true, &DocumentNumbersRoad::batches_, "C:\\DATEV\\opos.txt"},
        {"DATEV-Online run", "Übergabe an DATEV-~Online", "C:\\DATEVO\\", false, &DocumentNumbersRoad::onlineBatches_,
         "C:\\DATEVO\\opos.txt"},
        {"OPOS run", "Übergabe an ~OPOS", "E", false, &DocumentNumbersRoad::oposBatches_, "E:\\opos.txt"},
    };
    void runOf(const Run& r, const Count& count) { run(count, r.item, r.folder, r.consultant); }
    void collect(const Run& r) { collect(this->*r.files, r.file); }

    // Each run once more, nothing held: every booking is handed over, once.
    void handOverTheRest() {
        const Count none = [](ui::Dialog&) {};
        for (const Run& r : kRuns) {
            steps_.push_back(std::string(r.name) + " at the day's end");
            drive([&] { runOf(r, none); });
            collect(r);
        }
        expectNumbersHold();
        for (const auto& b : rows("DEBIT")) EXPECT_EQ(b.at("ERL"), "J") << "booking " << b.at("RNR") << " not handed over";
        // Each receivable's booking with its corrections comes to its amount.
        std::map<std::string, long long> booked;
        for (const auto& b : rows("DEBIT"))
            if (!b.at("RNR").ends_with("/S")) booked[base(b.at("RNR"))] += cents(b.at("UMSATZ"));
        for (const auto& f : rows("FORD"))
            if (booked.count(f.at("RNR"))) {
                EXPECT_EQ(std::llabs(booked[f.at("RNR")]), std::llabs(cents(f.at("RBETRAG")))) << "receivable " << f.at("RNR");
            }
    }

    // What the customer's papers say is due, by each receivable's number: its PDF's
    // amount due, a credit note's owed back.
    std::map<std::string, long long> dueOnPapers() {
        std::map<std::string, long long> out;
        for (const auto& f : rows("FORD")) {
            const bool credit = f.at("TRNR") == "GR";
            const long long due = dueOnPaper((credit ? "G" : "R") + f.at("RNR"));
            out[f.at("RNR")] = credit ? -due : due;
        }
        return out;
    }
    // At the day's end: what the papers say is due is asked once by the receivables, the
    // account statement and the dunning of the final invoice and of another invoice.
    void expectEveryAmountAskedOnce() {
        const std::map<std::string, long long> due = dueOnPapers();
        std::vector<std::string> invoices, dunned;
        for (const auto& f : rows("FORD"))
            if (f.at("TRNR") != "GR") invoices.push_back(f.at("RNR"));
        if (const std::string final = finalOfPartialJob(); !final.empty()) dunned.push_back(final);
        if (!invoices.empty()) dunned.push_back(invoices[std::size_t(pick(int(invoices.size())))]);
        steps_.push_back("account statement, dunning of " + (dunned.empty() ? "nothing" : dunned.front()) +
                         (dunned.size() > 1 ? " and " + dunned.back() : ""));
        expectAskedOnce(due, dunned);
    }

    // The file at `name` kept in `files` when it is new there.
    void collect(std::vector<std::string>& files, const std::string& name) {
        const std::string now = readBytes(name);
        if (!now.empty() && (files.empty() || files.back() != now)) files.push_back(now);
    }
    // The document whose booking `number` is: itself, or the number before its correction's
    // ending ("…/K1", a count without a leading zero) or its taking back's ("…/S").
    static std::string base(const std::string& number) {
        static const std::regex derived("(.*?)(/K[1-9][0-9]*)?(/S)?");
        std::smatch m;
        return std::regex_match(number, m, derived) ? m[1].str() : number;
    }
    static long long cents(const std::string& amount) { return std::llround(std::stod(amount) * 100); }
    // Over the lines of `files` that begin with the currency, each document number (the
    // field at `numberAt`, its quotes taken off) with the amount after the currency:
    // OPOS's "EUR;327,25;4401;10000;…", DATEV-Online's "\"EUR\";+327,25;\"10000\";…".
    static std::map<std::string, long long> lineSums(const std::vector<std::string>& files, std::size_t numberAt) {
        std::map<std::string, long long> out;
        for (const std::string& f : files) {
            std::istringstream in(f);
            for (std::string line; std::getline(in, line);) {
                std::vector<std::string> fields;
                std::istringstream l(line);
                for (std::string x; std::getline(l, x, ';');) {
                    x.erase(std::remove(x.begin(), x.end(), '"'), x.end());
                    fields.push_back(x);
                }
                if (fields.size() <= numberAt || fields[0] != "EUR") continue;
                std::string amount = fields[1];
                std::replace(amount.begin(), amount.end(), ',', '.');
                out[xb::alltrim(fields[numberAt])] += cents(amount);
            }
        }
        return out;
    }

    // The files after a step.
    void expectNumbersHold() {
        std::map<std::string, std::string> receivables, bookings;
        for (const auto& f : rows("FORD")) {
            EXPECT_TRUE(receivables.emplace(f.at("RNR"), f.at("TRNR") + " " + f.at("RBETRAG")).second)
                << "two receivables under " << f.at("RNR");
            // An immediate invoice is its customer's: printed again it may name another job.
            const std::string document = f.at("TRNR") + (f.at("TRNR") == "SR" ? "" : " of job " + f.at("VORGANG")) +
                                         " for " + f.at("PERSNR");
            const auto [kept, fresh] = documents_.emplace(f.at("RNR"), document);
            EXPECT_EQ(kept->second, document) << "receivable " << f.at("RNR") << " is now another document's";
        }
        std::size_t ownBookings = 0;
        for (const auto& b : rows("DEBIT")) {
            EXPECT_TRUE(bookings.emplace(b.at("RNR"), b.at("UMSATZ")).second) << "two bookings under " << b.at("RNR");
            if (b.at("ERL") == "J" && !settledUnsent_.count(b.at("RNR"))) handedOver_[b.at("RNR")] = cents(b.at("UMSATZ"));
            const bool own = base(b.at("RNR")) == b.at("RNR");
            ownBookings += own;
            EXPECT_TRUE(receivables.count(base(b.at("RNR"))) || b.at("ERL") == "J")
                << "booking " << b.at("RNR") << " carries no receivable's whole number";
        }
        for (const auto& [n, r] : receivables)
            EXPECT_LE(n.size(), 12u) << "receivable " << n << " longer than its bookings hold";
        EXPECT_EQ(receivables.size(), ownBookings) << "each receivable with its booking";
        EXPECT_EQ(test::extfcheck::twice(batches_), std::vector<std::string>{}) << "a booking in two batches";
        // The OPOS files hand each document over as its paper states it: a final invoice
        // less the partial invoices it deducts, a partial invoice settled with it as an
        // item of its own. So the partial invoices' job is compared whole, every other
        // document by its number.
        std::map<std::string, std::string> jobs;
        for (const auto& f : rows("FORD")) jobs[f.at("RNR")] = f.at("VORGANG");
        const auto held = [&](const std::map<std::string, long long>& sums) {
            std::map<std::string, long long> out;
            for (const auto& [n, c] : sums) {
                const auto j = jobs.find(base(n));
                out[j != jobs.end() && j->second == kPartialJob ? "job " + j->second : n] += c;
            }
            std::erase_if(out, [](const auto& e) { return e.first.starts_with("job ") && e.second == 0; });
            return out;
        };
        std::map<std::string, long long> inBatches;
        for (const auto& [n, c] : test::extfcheck::sums(batches_)) inBatches[n] += c;
        for (const auto& [n, c] : lineSums(onlineBatches_, 2)) inBatches[n] += c;
        for (const auto& [n, c] : lineSums(oposBatches_, 3)) inBatches[n] += c;
        EXPECT_EQ(held(inBatches), held(handedOver_)) << "each booking handed over once, with its amount";
        long long settled = 0;
        for (const auto& [n, c] : settledUnsent_) settled += c;
        EXPECT_EQ(settled, 0) << "partial invoices settled without a hand-over, with their taking back";
        for (const auto& e : fs::recursive_directory_iterator(inst.root())) {
            const std::string name = xb::upper(e.path().filename().string());
            if (!e.is_regular_file() || !isDocumentPdf(name)) continue;
            const std::string number = name.substr(1, name.size() - 5), text = testsupport::pdfLayoutText(e.path().string());
            const std::string title = documentTitle(text, number);
            const auto [kept, fresh] = pdfKinds_.emplace(name, title);
            EXPECT_EQ(kept->second, title) << name << " is now another document's\n" << text;
        }
    }
    // Whether `name` is the PDF of an invoice or credit note ("R" or "G", its number): of
    // the installation's first form or of the day's counters'.
    bool isDocumentPdf(const std::string& name) const {
        const auto escaped = [](const std::string& t) { return std::regex_replace(t, std::regex("[-]"), "\\-"); };
        const auto of = [&](const Form& f) { return escaped(f.vorn) + "[0-9]{" + std::to_string(f.breite) + "}"; };
        const std::regex pdf("[RG]([0-9]{5}|" + of(invoices_) + "|" + of(credits_) + ")\\.PDF");
        return std::regex_match(name, pdf);
    }
    // At the day's end: every document's PDF is booked (in the receivables, or handed
    // over before a restore took its receivable back) or named unbooked in the
    // reorganisation's report.
    void expectEveryPdfBookedOrNamed() {
        std::string summary;
        drive([&] {
            user.dialog("H3000").type("antwort", "J").type("santwort", "J").press("OK");
            user.window();
            user.window();
            user.dialog("H3005").check([&summary](ui::Dialog& d) {
                summary = ui::headless::findItem(d, "bericht")->buffer;
            }).press("OK");
            choose({"~Dienstprogramme", "~Reorganistaion Dateien"});
        });
        // Each run named: its text before the digits and its first and last value.
        struct Run {
            std::string vorn;
            long long von, bis;
        };
        const std::regex digits("(.*?)([0-9]+)");
        const auto split = [&](const std::string& number) {
            std::smatch m;
            return std::regex_match(number, m, digits) ? std::pair{m[1].str(), std::stoll(m[2].str())}
                                                       : std::pair{number, -1LL};
        };
        std::vector<Run> named;
        const std::regex gap("(Rechnungs|Gutschrifts)nummer (\\S+)( bis (\\S+))? vergeben, nicht gebucht");
        for (std::sregex_iterator m(summary.begin(), summary.end(), gap), end; m != end; ++m) {
            const auto [vorn, von] = split((*m)[2]);
            named.push_back({vorn, von, split((*m)[4].matched ? (*m)[4].str() : (*m)[2].str()).second});
        }
        const auto isNamed = [&](const std::string& number) {
            const auto [vorn, wert] = split(number);
            return std::any_of(named.begin(), named.end(),
                               [&](const Run& r) { return r.vorn == vorn && wert >= r.von && wert <= r.bis; });
        };
        std::set<std::string> booked;
        for (const auto& f : rows("FORD")) booked.insert(f.at("RNR"));
        for (const auto& [n, c] : handedOver_) booked.insert(n);
        for (const auto& [name, title] : pdfKinds_) {
            const std::string number = name.substr(1, name.size() - 5);
            EXPECT_TRUE(booked.count(number) || isNamed(number))
                << name << " neither booked nor named unbooked\n" << summary;
        }
    }
    // After a step: each invoice of the partial invoices' job whose paper the step printed
    // asks the customer its gross less what it deducts, as the books and the payments hold
    // it: the partial invoices its hand-over took back (each taking back naming it; one
    // naming no invoice the job's first invoice's), and, for the job's first invoice booked,
    // the payments on account typed into R's list. A second invoice of the job deducts
    // nothing the first took back or deducted.
    void expectFinalPapersAskTheRest() {
        std::map<std::string, long long> takenBack;  // each invoice: what its takings back hold
        std::string first;                           // the job's invoice booked first
        const auto ofJob = [](const std::map<std::string, std::string>& r) { return std::stol("0" + r.at("VORGANG")) == std::stol(kPartialJob); };
        for (const auto& b : rows("DEBIT")) {
            if (!ofJob(b)) continue;
            if (b.at("ART") == "AR" && base(b.at("RNR")) == b.at("RNR") && first.empty()) first = b.at("RNR");
            if (b.at("ART") == "TR" && b.at("RNR").ends_with("/S")) takenBack[verrechnendeRechnung(b.at("BTEXT"))] -= cents(b.at("UMSATZ"));
        }
        long long typed = 0;
        for (const auto& t : rows("TEILZAHL"))
            if (ofJob(t) && t.at("RNR").empty()) typed += cents(t.at("BETRAG"));
        std::map<std::string, std::string> papers;
        for (const auto& f : rows("FORD"))
            if (f.at("TRNR") == "AR" && ofJob(f) && !pdfFile("R" + f.at("RNR")).empty()) papers[f.at("RNR")] = pdf("R" + f.at("RNR"));
        for (const auto& [number, text] : papers) {
            const auto kept = finalPapers_.find(number);
            if (kept != finalPapers_.end() && kept->second == text) continue;
            const long long deducted = takenBack[number] + (number == first ? takenBack[""] + typed : 0);
            const long long gross = amountAfter(text, "Gesamtbetrag").value_or(0);
            EXPECT_EQ(dueOnPaper("R" + number), gross - deducted)
                << "invoice " << number << ": its gross " << gross << " less what it deducts " << deducted
                << (number == first ? " (the job's first invoice, with the typed payments " + std::to_string(typed) + ")" : "")
                << "\n" << text;
            finalPapers_[number] = text;
        }
    }
    // What a document's PDF calls itself before its number ("Rechnung", "Teilrechnung").
    static std::string documentTitle(const std::string& text, const std::string& number) {
        const std::string flatText = flat(text);
        const std::size_t at = flatText.find(" " + number);
        if (at == std::string::npos) return "(no number)";
        const std::size_t from = flatText.rfind(' ', at - 1);
        return flatText.substr(from == std::string::npos ? 0 : from + 1, at - (from == std::string::npos ? 0 : from + 1));
    }
};

TEST_P(DocumentNumbersRoad, EachDocumentKeepsItsNumberAndIsBookedOnce) {
    setUpDay();
    // What a restore killed on the way left is the next step's to settle: checked after it.
    bool settleNext = false;
    for (int n = 0; (n < 12 || settleNext) && !HasFailure(); ++n) {
        const auto before = rows("FORD");
        // A master backup or its restore at any step, before and after runs, and jobs
        // entered between them, some with a payment on account.
        if (const int kind = pick(8); kind < 2) backupOrRestore();
        else if (kind == 2) newJobSomeWithPayment();
        else step();
        SCOPED_TRACE(trail());
        if (!user.done()) ADD_FAILURE() << "a step's dialog never came";
        settleNext = std::exchange(unsettled_, false);
        if (settleNext) continue;
        expectNumbersHold();
        expectEveryPaymentsJobOnFile();
        expectFinalPapersAskTheRest();
        EXPECT_EQ(openItems(), dueOnPapers()) << "each receivable open with what its paper says is due";
        // The account statement and the dunning after each step that changed a receivable.
        if (!HasFailure() && rows("FORD") != before) expectEveryAmountAskedOnce();
    }
    if (!HasFailure()) expectEveryAmountAskedOnce();
    if (!HasFailure()) handOverTheRest();
    if (!HasFailure()) expectEveryPdfBookedOrNamed();
    if (HasFailure()) ADD_FAILURE() << trail();
    RecordProperty("steps", trail());  // what the seed drew, in the XML report
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentNumbersRoad, ::testing::Range(1u, 31u));


// The amounts in cents of the overview's line that holds `label` ("1.234,56" each, a
// minus before one below zero), in the order they stand after it.
std::vector<long long> amountsOfLine(const std::string& text, const std::string& label) {
    std::vector<long long> out;
    std::istringstream in(text);
    static const std::regex amount("(-?)([0-9.]+),([0-9]{2})");
    for (std::string line; std::getline(in, line);) {
        if (line.find(label) == std::string::npos) continue;
        const std::string rest = line.substr(line.find(label) + label.size());
        for (auto m = std::sregex_iterator(rest.begin(), rest.end(), amount); m != std::sregex_iterator(); ++m) {
            std::string euros = (*m)[2];
            std::erase(euros, '.');
            const long long c = std::stoll(euros) * 100 + std::stoll((*m)[3]);
            out.push_back((*m)[1].length() ? -c : c);
        }
    }
    return out;
}

// A month of a partial invoice, its final invoice, a credit note of that and an immediate
// invoice: "Übersicht Forderungen/Umsatz" in both modes sums each column of its sums row
// over the same lines, so that net and VAT come to the gross: the invoice amounts without
// the partial invoice (its final invoice carries the job's amount), the open amounts with
// it (each open with what its paper asks), as FORD and DEBIT hold them.
TEST_F(InvoiceRoad, EverySumsRowOfTheOverviewAddsUp) {
    const auto overview = [&](const char* mode) {
        drive([&] {
            user.dialog("H2850").type("rechart", mode).press("OK");
            user.message("H9001");
            user.preview("Rechnungsübersicht").close();
            user.dialog("H9111").type("mailversand", "N").press("OK");
            choose({"~Ausdrucke", "~Übersicht Forderungen/Umsatz"});
        });
        EXPECT_TRUE(user.done()) << user.transcript();
        return pdf("Rechnungsübersicht");
    };
    drive([&] {
        customer();
        article();
        job();
        partialThenFinalInvoice();
        printInvoice("", "10001");
        creditNote();
        immediateInvoice();
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    long long invoiced = 0, open = 0, booked = 0;
    for (const auto& f : rows("FORD")) {
        if (f.at("TRNR") != "TR") invoiced += std::llround(std::stod(f.at("RBETRAG")) * 100);
        open += std::llround(std::stod(f.at("OPSUMME")) * 100);
    }
    for (const auto& b : rows("DEBIT"))
        if (b.at("ART") != "TR") booked += std::llround(std::stod(b.at("UMSATZ")) * 100);

    const std::string receivables = overview("F");
    const std::vector<long long> sums = amountsOfLine(receivables, "Summen ohne Teilrechnungen (*)");
    ASSERT_EQ(sums.size(), 6u) << receivables;
    EXPECT_EQ(sums[0] + sums[1], sums[2]) << "net and VAT of the invoices\n" << receivables;
    EXPECT_EQ(sums[2], invoiced) << receivables;
    EXPECT_EQ(sums[3] + sums[4], sums[5]) << "net and VAT of what is open\n" << receivables;
    EXPECT_EQ(sums[5], open) << receivables;

    const std::string turnover = overview("U");
    const std::vector<long long> turned = amountsOfLine(turnover, "Summen ohne Teilrechnungen (*)");
    ASSERT_EQ(turned.size(), 3u) << turnover;
    EXPECT_EQ(turned[0] + turned[1], turned[2]) << "net and VAT of the bookings\n" << turnover;
    EXPECT_EQ(turned[2], booked) << turnover;
    EXPECT_EQ(amountsOfLine(turnover, "Forderungen des Zeitraums"), std::vector<long long>{open}) << turnover;
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

class SecondInvoiceRoad : public road::OpenItems<InvoiceRoad> {
protected:
    // The final invoice of job 10000 copied from the offer again, R taken over: the question
    // which invoice the list is for answered with `reprint`, what the list shows handed to
    // `shown`, `typed` filled into its first free row.
    void copiedWithR(const std::string& reprint, const std::function<void(ui::Dialog&)>& shown,
                     const std::function<void(ui::headless::DialogExpectation&)>& typed = {}) {
        user.dialog("Kopiervorgang").type("vor", "A").type("nummerdf", "10000").press("OK");
        user.tolerate("H1019").type("antwort2", "J").key(ui::key::Enter);
        user.dialog(kEditor).key('r').key(ui::key::Esc);
        if (!reprint.empty())
            user.dialog("H10-09").check([](ui::Dialog& d) {
                EXPECT_NE(d.dump().find("Auftrag 10000 ist mit Rechnung 10001 über 327,25 abgerechnet"), std::string::npos)
                    << d.dump();
            }).type("antwort", reprint).press("OK");
        auto& list = user.dialog("Anzeige Teilzahlungen").check(shown);
        if (typed) typed(list);
        list.press("OK");
        choose({"~Bearbeitung", "~Rechnungserstellung", "~Kopieren aus Auftragsdatei"});
    }
    // The invoice of job 10000 under the typed number `number`, asked first whether the job
    // its invoice billed is billed again, answered `answer`.
    void furtherInvoice(const std::string& number, const std::string& answer) {
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", number).press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.dialog("H2305").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("Auftrag 10000 ist mit Rechnung 10001 über 327,25 abgerechnet"), std::string::npos)
                << d.dump();
        }).type("antwort", answer).key(ui::key::Enter);
        if (answer == "J") {
            user.message("H9001");
            user.preview().close();
            afterThePrint(false);
            user.dialog("H2304").type("antwort", "N").key(ui::key::Enter);
        }
        choose({"~Ausdrucke", "~Rechnung"});
    }
    static std::string shownText(ui::Dialog& d, const std::string& id) {
        return xb::alltrim(ui::headless::findItem(d, id)->buffer);
    }
};

// A job of 327,25 gross, its partial invoice and its final invoice with R, a payment on
// account of 10,05 typed into R's list: the final invoice deducts both to the cent. A second
// invoice of the job with R deducts nothing the final invoice took back or deducted, goes
// out only where the office says so, and its hand-over takes nothing back again; a partial
// invoice after the final invoice, answered N, prints and books nothing, and so does an
// immediate invoice naming the job.
TEST_F(SecondInvoiceRoad, ASecondInvoiceOfAJobDeductsNothingTheFinalInvoiceTookBack) {
    drive([&] {
        customer();
        article();
        job();
        partialInvoice();
        copiedWithR("", [](ui::Dialog& d) { EXPECT_EQ(shownText(d, "ttext1"), "1. Abschlag"); },
                    [](ui::headless::DialogExpectation& list) {
                        list.type("tdatum2", xb::dtoc(xb::Date::today(), false)).type("tust2", "19")
                            .type("tbetrag2", "10,05").type("ttext2", "Anzahlung bar");
                    });
        printInvoice("", "10001");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    const std::string final = pdf("R10001");
    EXPECT_EQ(amountAfter(final, "abzüglich Abschlagszahlungen"), 32725 + 1005) << final;
    EXPECT_EQ(dueOnPaper("R10001"), -1005) << final;
    const auto open = [&](const std::string& rnr) {
        for (const auto& f : rows("FORD"))
            if (f.at("RNR") == rnr) return std::llround(std::stod(f.at("OPSUMME")) * 100);
        return -1LL;
    };
    EXPECT_EQ(open("10001"), -1005);

    // R's list for the final invoice printed again, printed under a new number instead:
    // refused, naming what the new invoice does not deduct.
    const ui::headless::MessageExpectation* refused = nullptr;
    drive([&] {
        copiedWithR("J", [](ui::Dialog& d) {
            EXPECT_EQ(shownText(d, "ttext1"), "1. Abschlag");
            EXPECT_EQ(shownText(d, "ttext2"), "Anzahlung bar");
        });
        user.dialog("H2300").type("nummerdf", "10000").press("OK");
        user.dialog("H2302").type("annummer", "10002").press("OK");
        user.dialog("H1057").key(ui::key::Enter);
        user.dialog("H2305").type("antwort", "J").key(ui::key::Enter);
        refused = &user.message("");
        choose({"~Ausdrucke", "~Rechnung"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    ASSERT_TRUE(refused);
    std::string told;
    for (const std::string& l : refused->lines()) told += l + "\n";
    EXPECT_NE(told.find("Die Abschlagszahlungen über 327,25 und 10,05 im Beleg ziehen die Rechnung nicht ab"),
              std::string::npos) << told;
    EXPECT_NE(told.find("Auftrag 10000 ist mit Rechnung 10001 über 327,25 abgerechnet"), std::string::npos) << told;
    EXPECT_TRUE(pdfFile("R10002").empty());

    drive([&] {
        // R lists for a further invoice: nothing the final invoice took back or deducted.
        copiedWithR("N", [](ui::Dialog& d) { EXPECT_EQ(shownText(d, "ttext1"), ""); });
        furtherInvoice("10002", "N");
        furtherInvoice("10002", "J");
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    const std::string second = pdf("R10002");
    EXPECT_FALSE(amountAfter(second, "abzüglich Abschlagszahlungen")) << second;
    EXPECT_EQ(dueOnPaper("R10002"), 32725) << second;
    EXPECT_EQ(open("10002"), 32725);
    std::size_t takenBack = 0;
    for (const auto& b : rows("DEBIT")) takenBack += b.at("RNR") == "10000/S";
    EXPECT_EQ(takenBack, 1u);

    // A partial invoice of the job after its invoices: asked, N prints and books nothing.
    const std::size_t receivables = rows("FORD").size();
    drive([&] {
        user.dialog("H1700").type("nummerdf", "10000").key(ui::key::Tab).key(ui::key::PgDn);
        user.dialog("H1701").type("tztext", "2. Abschlag").key(ui::key::PgDn);
        user.dialog(kEditor).press("OK");
        user.dialog("H1710").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H1711").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("mit den Rechnungen 10001 (327,25) und 10002 (327,25) abgerechnet"), std::string::npos)
                << d.dump();
        }).type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1706").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Teilzahlungsrechnung"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_EQ(rows("FORD").size(), receivables);
    EXPECT_TRUE(pdfFile("R10003").empty());

    // An immediate invoice naming the job: asked as well, N prints and books nothing.
    drive([&] {
        user.dialog("H1500").type("persnrsuch", "1").type("auftrag", "10000").press("OK");
        user.dialog("Bearbeitung des gewünschten Auftrags").key('n').key(ui::key::Esc);
        user.dialog("H1005").type("menge1df", "1").type("artschdf", "KABEL1").key(ui::key::Enter);
        user.dialog("H1005").type("mindf", "0").press("OK");
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1505").key(ui::key::PgDn);
        user.dialog("H1057").key(ui::key::PgDn);
        user.dialog("H2305").check([](ui::Dialog& d) {
            EXPECT_NE(d.dump().find("mit den Rechnungen 10001 (327,25) und 10002 (327,25) abgerechnet"), std::string::npos)
                << d.dump();
        }).type("antwort", "N").key(ui::key::Enter);
        user.tolerate("H1507").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Sofortrechnung"});
    });
    ASSERT_TRUE(user.done()) << user.transcript();
    EXPECT_EQ(rows("FORD").size(), receivables);
    EXPECT_TRUE(pdfFile("R10003").empty());
}

}  // namespace
}  // namespace veq
