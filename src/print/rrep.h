#pragma once
// RRREPORT: the system's one access to the report engine. One object serves one
// report run at a time and may be used for several runs in turn: Create opens the
// form, the settings are forwarded one by one, RunReport runs it, Destroy closes it.
// Every refusal and every failed run is reported through OnError.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "xb/value.h"

namespace report {
class Run;
}

namespace veq {

class RRREPORT {
public:
    // Init: keeps the three names for a later Create without arguments.
    RRREPORT(xb::Value cReport = {}, xb::Value cReportLib = {}, xb::Value cOutDest = {});
    ~RRREPORT();
    RRREPORT(const RRREPORT&) = delete;
    RRREPORT& operator=(const RRREPORT&) = delete;

    // Called by OnError with the message and its code before the message window; the
    // system's own printouts leave it empty.
    std::function<void(const std::string&, int)> ErrorCodeBlock;
    // The print run's cancel flag (`pabbruch` of the print entry): RunReport clears it
    // and sets it when the user cancels. May stay unset.
    bool* pabbruch = nullptr;

    // Starts the engine and opens the form `cReport` (a path in the system's form; the
    // report library is not used by this engine), then hands on the destination
    // ("D" screen preview, "P" printer). An argument that is not text keeps the name
    // given before. Without a form name nothing is opened and nothing reported.
    RRREPORT& Create(const xb::Value& cReport = {}, const xb::Value& cReportLib = {},
                     const xb::Value& cOutDest = {});
    // The form as the user finds it (the file in the forms folder) when `cReport` is a
    // working copy of it: the messages name it, not the copy. Cleared by Destroy.
    void setFormName(std::string_view cForm) { m_cFormName = std::string(cForm); }
    // Closes the report and the engine; a second Destroy does nothing.
    RRREPORT& Destroy();
    // Runs the report and answers its page count. `nMode` is accepted for the callers'
    // sake; the engine runs every report the same way. A status other than "N" goes
    // through OnError; "C" (cancelled) also sets `pabbruch` and `bs`.
    double RunReport(double nMode = -1);
    // The status of the last run: 'N' done, 'C' cancelled, 'E' failed or not run.
    char lastStatus() const { return m_status; }
    // Whether the last run went to a printer or a PDF file (not only to the screen).
    bool lastDelivered() const { return m_delivered; }
    // Reports the engine's last error: the callback, and when `meldung` is above 20 the
    // message window "Meldung Report: <n>:  <text>" under "H9200".
    void OnError();

    // The settings; each refusal goes through OnError.
    void setOutputDest(std::string_view cDest);
    void setPrinter(std::string_view cPrinter);
    double setDataDir(std::string_view cDir);  // answers 1 taken, 0 refused
    void setBeginPage(double nPage);
    double getBeginPage();
    void setEndPage(double nPage);               // 999: to the end of the report
    double getEndPage();
    void setCopies(double nCopies);              // 0 or less counts as 1
    void setDisplayErrors(const xb::Value& lDisplay);
    void setOutputFile(std::string_view cFile);  // a PDF file instead of the printer
    void setArchival(bool on);                   // its PDFs written as archive PDFs (PDF/A-1b)

    // The destination last taken by the engine.
    const std::string& outputDest() const { return m_cOutDest; }
    // The engine's run, while Create has started it (tests and the preview's caller).
    report::Run* run() { return m_run.get(); }

private:
    bool ready();  // false (after OnError) without a started engine
    void checked(bool taken);
    // An engine message with the working copy's file name replaced by the form's.
    std::string named(std::string text) const;

    std::unique_ptr<report::Run> m_run;  // the started engine ("library")
    bool m_nReport = false;              // a form is open
    char m_status = 'E';
    bool m_delivered = false;
    std::string m_cReport, m_cReportLib, m_cOutDest;
    std::string m_cFormName;  // blank: the form is m_cReport itself
};

}  // namespace veq
