/*
 * Puts the system's names, message windows and cancel flag around one report::Run. Create builds
 * the run and opens the form, the setters pass ready() to reach it and hand the engine's answer to
 * checked(), and RunReport turns the resulting status into pabbruch and bs. Failures meet in
 * OnError, which reads the run's last error.
 */
#include "print/rrep.h"

#include "common/format.h"
#include "common/nbox.h"
#include "os/path.h"
#include "report/run.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The path on this machine of a name in the system's form; a name the drive map
// cannot place stays as given, and the engine then reports it as not found.
std::string nativeOf(std::string_view name) {
    try {
        return os::native(name);
    } catch (const std::exception&) {
        return std::string(name);
    }
}

constexpr int kNoEngine = 8001;

// The file name of a path in the system's form or this machine's.
std::string fileNameOf(std::string_view path) {
    // Both separators are searched because either path form may come in: in "F:\FORM\rest.rrw" the
    // last one is at 7, which leaves "rest.rrw".
    const std::string p = xb::alltrim(std::string(path));
    const std::size_t at = p.find_last_of("\\/");
    return at == std::string::npos ? p : p.substr(at + 1);
}

}  // namespace

RRREPORT::RRREPORT(xb::Value cReport, xb::Value cReportLib, xb::Value cOutDest) {
    if (cReport.isText()) m_cReport = cReport.text();
    if (cReportLib.isText()) m_cReportLib = cReportLib.text();
    if (cOutDest.isText()) m_cOutDest = cOutDest.text();
}

RRREPORT::~RRREPORT() = default;

RRREPORT& RRREPORT::Create(const xb::Value& cReport, const xb::Value& cReportLib, const xb::Value& cOutDest) {
    // A name kept from the constructor or an earlier Create is enough; a text argument counts even
    // when empty, so the open is then tried.
    bool haveReport = !m_cReport.empty();
    if (cReport.isText()) {
        m_cReport = cReport.text();
        haveReport = true;
    }
    if (cReportLib.isText()) m_cReportLib = cReportLib.text();
    if (cOutDest.isText()) m_cOutDest = cOutDest.text();
    m_run = std::make_unique<report::Run>();
    // Cleared before the open, so a failed open leaves a run that ready() accepts but Destroy does
    // not close.
    m_nReport = false;
    if (!haveReport) return *this;
    if (!m_run->open(nativeOf(xb::alltrim(m_cReport)))) {
        // OnError opens its window only above meldung 20 and the block below only up to 20, so the
        // user gets one message, not two.
        OnError();
        // Nothing can be printed without its form: said whatever the message setting.
        if (g<Messages>().meldung <= 20) {
            g<DialogState>().wnr = xb::padr("H9200", 9);
            nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
                 {"Das Formular " + xb::alltrim(m_cFormName.empty() ? m_cReport : m_cFormName) +
                      " kann nicht gelesen werden, es wird nichts gedruckt:",
                  xb::left(named(m_run->lastError().text), 120)});
        }
        return *this;
    }
    m_nReport = true;
    if (m_run->setOutputDest(m_cOutDest)) m_cOutDest = m_run->outputDest();
    return *this;
}

RRREPORT& RRREPORT::Destroy() {
    if (m_run && m_nReport) m_run->close();
    m_run.reset();
    m_nReport = false;
    m_cReport.clear();
    m_cReportLib.clear();
    m_cOutDest.clear();
    m_cFormName.clear();
    return *this;
}

std::string RRREPORT::named(std::string text) const {
    if (m_cFormName.empty()) return text;
    const std::string copy = fileNameOf(m_cReport), form = fileNameOf(m_cFormName);
    // Only a name at the very start is exchanged, and its case must match: with copy "T17.rrw" and
    // form "rest.rrw", "T17.rrw: x" becomes "rest.rrw: x". The test for an empty copy is needed
    // because every text starts with "", and the form's name would be put in front.
    if (!copy.empty() && text.starts_with(copy)) text.replace(0, copy.size(), form);
    return text;
}

double RRREPORT::RunReport(double) {
    if (pabbruch) *pabbruch = false;
    // Reset before ready() can refuse, so that a run that never started does not show the previous
    // run's result.
    m_status = 'E';
    m_delivered = false;
    if (!ready()) return 0;
    const report::Run::Result r = m_run->execute();
    m_status = r.status;
    m_delivered = r.delivered;
    if (r.status != 'N') OnError();
    if (r.status == 'C') {
        if (pabbruch) *pabbruch = true;
        g<Messages>().bs = true;
    }
    return r.pages;
}

void RRREPORT::OnError() {
    std::string text = "ungültiger DLL Aufruf";
    int code = kNoEngine;
    if (m_run) {
        text = named(m_run->lastError().text);
        code = m_run->lastError().code;
    }
    if (ErrorCodeBlock) ErrorCodeBlock(text, code);
    // The callback has already had the error by now; errorcount therefore numbers only the
    // failures that get a window here.
    if (g<Messages>().meldung <= 20) return;
    g<Messages>().errorcount += 1;
    g<DialogState>().wnr = xb::padr("H9200", 9);
    g<Messages>().msg1 = "Meldung Report: " + wholeNumberRounded(g<Messages>().errorcount) + ":  " + xb::left(text, 120);
    nbox(g<Messages>().wz + 10, g<DialogState>().wnr, 1, {g<Messages>().msg1});
}

bool RRREPORT::ready() {
    if (m_run) return true;
    OnError();
    return false;
}

void RRREPORT::checked(bool taken) {
    if (!taken) OnError();
}

void RRREPORT::setOutputDest(std::string_view cDest) {
    if (!ready()) return;
    const bool taken = m_run->setOutputDest(cDest);
    if (taken) m_cOutDest = m_run->outputDest();
    checked(taken);
}

void RRREPORT::setPrinter(std::string_view cPrinter) {
    if (ready()) checked(m_run->setPrinter(cPrinter));
}

double RRREPORT::setDataDir(std::string_view cDir) {
    if (!ready()) return 0;
    // A blank directory goes to the engine as an empty string, without passing through the drive
    // map.
    const bool taken = m_run->setDataDir(xb::alltrim(cDir).empty() ? std::string() : nativeOf(cDir));
    checked(taken);
    return taken ? 1 : 0;
}

void RRREPORT::setBeginPage(double nPage) {
    // The cast cuts off fractions: 2.9 becomes page 2.
    if (ready()) checked(m_run->setBeginPage(static_cast<int>(nPage)));
}

double RRREPORT::getBeginPage() {
    return ready() ? m_run->beginPage() : 0;
}

void RRREPORT::setEndPage(double nPage) {
    if (ready()) checked(m_run->setEndPage(static_cast<int>(nPage)));
}

double RRREPORT::getEndPage() {
    return ready() ? m_run->endPage() : 0;
}

void RRREPORT::setCopies(double nCopies) {
    if (ready()) checked(m_run->setCopies(static_cast<int>(nCopies)));
}

void RRREPORT::setDisplayErrors(const xb::Value& lDisplay) {
    if (!ready()) return;
    // A logical counts as it is, a number is on unless 0, and anything else is off.
    const bool on = lDisplay.isLogical() ? lDisplay.logical() : lDisplay.isNumber() && lDisplay.number() != 0;
    checked(m_run->setDisplayErrors(on ? 1 : 0));
}

void RRREPORT::setOutputFile(std::string_view cFile) {
    if (ready()) checked(m_run->setOutputFile(nativeOf(cFile)));
}

void RRREPORT::setArchival(bool on) {
    if (ready()) checked(m_run->setArchival(on));
}

}  // namespace veq
