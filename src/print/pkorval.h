#pragma once
// The print entry of every printout and what surrounds it: the run plan of the
// printer switching modes, the form naming and PDF copies, the one-printer list
// print, the additional PDF, and the mail offer after printing.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "print/rrep.h"

namespace veq {

// The system's ordinary text equality: `text` begins with the non-empty `start`
// (an empty text never equals a non-empty constant).
bool beginsWith(std::string_view text, std::string_view start);
// A printer slot that names no printer: trimmed and upper-cased it begins with "---"
// or "LEER".
bool keinDrucker(std::string_view name);

// The target name made usable as a file name: / \ , . : ; ? " % and blanks become "_";
// the length stays.
std::string ctargetpruef(std::string_view xtarget);

// One report run: Create(form, dest), printer, data folder, pages (0: not set),
// copies, errors display off, RunReport(mode), Destroy; a PDF file to write, when
// named, in place of the PDF printer's own naming.
struct ReportRun {
    std::string form, printer, dest;
    int beginPage = 0, endPage = 0;
    double copies = 1;
    bool errorsOff = false;
    int mode = -1;
    std::string dataDir;
    std::string outputFile;
    std::string formName;  // the form in the forms folder when `form` is a working copy of it
    bool operator==(const ReportRun&) const = default;
};

// The printer of this machine that a printer master record stands for: the program
// printer "PDF" is the built-in PDF output, whatever driver its record names; any
// other printer is its EDR (a CUPS printer name).
std::string machinePrinter(std::string_view drucknameField, std::string_view edrField);

// Where the runs of a printout go: the report engine through RRREPORT, unless a test
// put a recorder in its place. A run answers the status of the run: 'N' done, 'V' only
// looked at in the preview (neither printed nor written), 'C' cancelled by the user
// (after which `pabbruch` and `bs` are set), anything else failed.
class ReportRuntime {
public:
    virtual ~ReportRuntime() = default;
    virtual char run(RRREPORT& report, const ReportRun& r) = 0;
};
ReportRuntime& reportRuntime();
// Replaces the runtime (nullptr: the engine again) and answers the one replaced.
ReportRuntime* setReportRuntime(ReportRuntime* runtime);

// The named variables of one printout, read and written by the functions it calls.
struct PrintRun {
    std::string p_datei, p_verz, p_datei2;
    bool pabbruch = false;
    RRREPORT artlistReport;
    std::string pdrucker1, pdrucker2, pdrucker3;  // printers of this machine
    std::string pvorschau1, pvorschau2;           // "D" preview, "P" printer
    std::string alapfad, alapfad2;                // forms of page 1 and of the rest
    bool lOk = false;
    std::string csourcefile;
    bool failed = false;  // a run was cancelled or failed
    // Makes one run on the printout's report object and counts its outcome.
    void run(const ReportRun& r);
};

// The print entry: runs the form `p_datei` over the print work tables on printers 1 to
// 3 by the switching mode, with the additional PDF and the mail offer. Answers true
// only when the printout was made: every run of the plan printed or written (a plan
// without runs counts as made in the copy pass of a single copy, never in the first
// pass, where it means no copies and is reported). Every early
// end, a cancelled or failed run, a run only looked at in the preview and a cancelled
// printer choice answer false, and then the print options (printers, mode, copies) are
// as they were before the call.
bool rrdruck(std::string_view p_datei, std::string_view p_verz,
             std::optional<std::string> p_datei2 = std::nullopt);

// The run plan of the switching modes N, 1, J, K and D (not "P", which makes the form
// copy first): the runs in the order they are made; a run of no copies is left out.
struct PlanInput {
    std::string mode, rkopie;
    double durchlauf = 1, n = 1;
    std::string f1, f2, p1, p2, p3, v1, v2, dataDir;
};
std::vector<ReportRun> runPlan(const PlanInput& in);

// Runs `source` once as the copy `target` (deleted before and after) on `printer`
// with the current folder made `zielpfad`: the PDF route of the print entry and of the
// additional PDF; `pathMessage` names the expected PDF first when `meldung` is above
// 20. False when the source form is missing (after its message under `missingId`).
bool pdfCopyRun(PrintRun& r, const std::string& source, const std::string& target, const std::string& printer,
                const std::string& dest, std::string_view missingId, bool pathMessage);

// The additional PDF of a printout, on the printer "PDF", then the mail offer.
bool pdfdruck(PrintRun& r);
// The rule of the print dialogs: printer 1 exactly "PDF" sends the later pages to the
// PDF printer too (unless the mode is "N"), names no third printer and no extra PDF.
bool pdfdrucker();

// The folder of the report forms: `rrwpfad`, or the shared list folder while it is unset.
std::string reportFolder();

// The list print on printer 1 with `kopiezahl` copies; answers whether it printed.
bool rrdruck1(std::string_view p_datei, std::optional<std::string> p_verz = std::nullopt);

// The mail offer after printing, and the rule of its address field over the dialog's
// state.
struct MailState {
    std::string mailschalter = "N", mailversand = "J";
    std::string persmail1 = std::string(30, ' ');
    std::string mailadresse;
    bool weiter = false;
    double klammeraffe = 0, dot = 0;
    std::string cc, cbody, cattach;
    int addressArea = 0;  // work area of the customer or supplier found, 0 when none
};
bool mailaufruf();
bool mailpruef(MailState& m);

// While it lives (and the firm writes e-invoices), the mail offers of the printout are
// held instead of made: an invoice's mail is to carry the e-invoice, which is written
// after the print pass. `offer` makes the held offers then, the first of them with the
// files `further` attached beside its PDF; offers not made by then are dropped (the
// printout ended without its output).
class MailAfterEInvoice {
public:
    MailAfterEInvoice();
    ~MailAfterEInvoice();
    MailAfterEInvoice(const MailAfterEInvoice&) = delete;
    MailAfterEInvoice& operator=(const MailAfterEInvoice&) = delete;

    void offer(const std::vector<std::string>& further);

private:
    bool before_;
};

// The mail program hand-over: the "M1" entry of the program list started with an
// argument list ("M" switch form, "T" compose form, "W" URL form), or for kind "X" the
// desktop's mail client (xdg-email with the attachment and a mailto: address); any
// other kind starts nothing. DC_SendMailToDefault hands the message to the desktop's
// mail client. A mail program that cannot be started, and a desktop hand-over that
// fails (no mail client), are reported in the message window; each answers whether the
// mail was handed over (a kind that starts nothing answers true). `further` are files
// attached after `cAttach`; the switch form takes one file only, and the message
// window names the files it could not take.
bool SMail(std::string_view cTo, std::string_view cCC, std::string_view cSubject, std::string_view cBody,
           std::string_view cAttach, const std::vector<std::string>& further = {});
bool DC_SendMailToDefault(std::string_view cTo, std::string_view cCC, std::string_view cSubject,
                          std::string_view cBody, std::string_view cAttach = {});
// The argument list SMail hands to the mail program of command kind `kind`; empty for
// a kind it does not start. The files `further` follow `cAttach` where the form takes
// more than one (not in the switch form "M").
std::vector<std::string> mailArguments(std::string_view kind, std::string_view cTo, std::string_view cCC,
                                       std::string_view cSubject, std::string_view cBody,
                                       std::string_view cAttach, const std::vector<std::string>& further = {});

}  // namespace veq
