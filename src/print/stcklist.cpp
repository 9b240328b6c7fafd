// The parts list: the dialog, the listed lines with their additional text, the print.
#include "print/stcklist.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/numsuch.h"
#include "print/anmaske1.h"
#include "common/printoutnames.h"
#include "print/listkopf.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/listlayouts.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kPartsTitle = "Ausdruck Stückliste";

}  // namespace

std::string stcklistAusschluss() { return noArticleWords(true, false); }

// Walks the document once and returns indexes into `d.lines`, so the result is usable only beside
// the same Document. The group head, exclusion and title tests are independent of each other: a
// line is listed once for each test it passes, and group and title words are listed once only
// while the exclusion words contain them. With `alletexte`, the sequence TEXTZEILE "Nord",
// article, title start, article gives "Nord" to the first article and an empty text to the title
// and the second article.
std::vector<StckLine> stcklistLines(const Document& d, bool alletexte, const std::function<bool()>& stop) {
    const std::string ausschluss = stcklistAusschluss();
    // Runs parallel to `d.lines`: entry n belongs to line n.
    const std::vector<bool> billed = titleModel(d).billed;
    std::vector<StckLine> out;
    std::string textzeile;
    for (std::size_t n = 0; n < d.lines.size(); ++n) {
        const DocLine& l = d.lines[n];
        const std::string word = xb::alltrim(l.ARTSCH);
        const bool alternative = !billed[n];
        // A later text line replaces the remembered text; nothing is appended.
        if (alletexte && word == "TEXTZEILE") textzeile = l.ARTTEXT1;
        if (kindIsGroupHead(word)) out.push_back({n, textzeile, alternative});
        // Padded to the slot width, so that a short word is not found as the beginning of a longer
        // one: "AB" is sought as "AB" and 13 blanks.
        if (ausschluss.find(xb::padr(l.ARTSCH, 15)) == std::string::npos) out.push_back({n, textzeile, alternative});
        if (kindStartsTitle(word)) {
            // Cleared before the title is listed, so that the title itself doesn't carry the text
            // of the one before.
            textzeile.clear();
            out.push_back({n, textzeile, alternative});
        }
        // A document without listed lines gives an empty answer too, so a caller that must tell
        // the two apart keeps its own flag, as stckmask does.
        if (stop && stop()) return {};
    }
    return out;
}

namespace {

// True only when a document is chosen and its job is still there. The choice goes back through
// shared state: the kind in `vor`, the number in `nummerdf`. Leaving the dialog always sets
// `esca`.
bool dialog(std::string& alletexte) {
    DocumentContext& d = g<DocumentContext>();
    g<DialogState>().wnr = "H2600";
    d.wnr1 = "H2601";
    d.wnr7 = "H2607";
    g<DialogState>().titelzeile = kPartsTitle;
    g<DialogState>().esca = false;
    dbf::workspace().select(area::VORDAT);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    // The position analysis lists invoices and credit notes too.
    const std::string kinds = d.posana ? "VARG" : "VA";
    standardFrame(gl, d.rahmtext1, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(8.5, 5, d.posana ? "Dateiart V/A/R/G" : "Dateiart V/A");
    gl.get(8.5 + hz, 30, ui::anchor(d.vor, "vor"), "!").withValid(oneOf(d.vor, kinds));
    gl.text(10, 5, "Auftrags-Nummer");
    gl.get(10 + hz, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        return numsuch(g<Session>().nummerdf).fieldAccepts();
    });
    gl.text(11.5, 5, "Zusatztext ausgeben");
    gl.get(11.5 + hz, 30, ui::anchor(alletexte, "alletexte"), "!").withValid(oneOf(alletexte, "JN"));
    frameButtons(gl);
    if (!ReadGuiPGDN(gl, kPartsTitle) || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    // Confirmed before the picker ran for the number shown: it runs now.
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    // The alias of the document area is the kind letter and the number: for kind "A" and number
    // 1234 it must be "A1234". Where it matches, the picker is not run a second time; an area left
    // from another number does not pass.
    const bool open = doc.used() && xb::upper(doc.alias()) == xb::upper(d.vor) + wholeNumberRounded(g<Session>().nummerdf);
    return (open || numsuch(g<Session>().nummerdf).picked()) && jobStillThere();
}

// One line record of the list.
void pstcklist(dbf::WorkArea& a, const DocLine& l, const std::string& job, const std::string* textzeile,
               bool alternative) {
    a.appendBlank();
    a.fieldPut("LINK", xb::Value("1"));
    a.fieldPut("MENGE", xb::Value(l.MENGE, 2));
    a.fieldPut("EPOS", xb::Value(l.EPOS));
    a.fieldPut("ARTSCH", xb::Value(l.ARTSCH));
    a.fieldPut("ARTTEXT1", xb::Value(l.ARTTEXT1));
    a.fieldPut("ARTTEXT2", xb::Value(l.ARTTEXT2));
    a.fieldPut("ME", xb::Value(l.ME));
    a.fieldPut("VORGANG", xb::Value(job));
    // Null when no additional text was asked for: PROJEKT then stays as the blank record has it.
    if (textzeile) putField(a, "PROJEKT", xb::Value(*textzeile));
    putField(a, "ALTART", xb::Value(alternative));
}

bool writeLines(const Document& d, const std::vector<StckLine>& lines, bool alletexte) {
    if (!emptyListLines(area::PRINT_LINES, "PSTCKLIS", &pstcklisstruct)) return false;
    dbf::WorkArea& a = dbf::workspace().area(area::PRINT_LINES);
    // Five places without decimals, as wide as the dialog's number field.
    const std::string job = xb::str(g<Session>().nummerdf, 5, 0);
    for (const StckLine& s : lines)
        pstcklist(a, d.lines[s.line], job, alletexte ? &s.textzeile : nullptr, s.alternative);
    a.commit();
    return true;
}

// The engine over the document of work area 8: false when the printout is to end.
bool stckmask(bool alletexte) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    ListHeader h;
    h.datum = dtoc4(g<Session>().arbdatum);
    h.projekt = fieldText(job, "PROJEKT");
    h.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    // Without a header the run ends only if the user cancelled; otherwise the question for another
    // list follows. A failure to write the lines is treated alike.
    if (!writeListHeader(h)) return !g<DialogState>().esca;
    const Document d = readDocument(dbf::workspace().area(area::DOCUMENT));
    bool stopped = false;
    const std::vector<StckLine> lines = stcklistLines(d, alletexte, [&stopped] {
        stopped = ui::nextTypeAhead() == ui::key::Esc;
        return stopped;
    });
    // Esc during the walk drops this list alone: nothing is written to PSTCKLIS, and the user is
    // still asked for another.
    if (stopped) return true;
    if (!writeLines(d, lines, alletexte)) return !g<DialogState>().esca;
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return true;
    zuneu(area::PRINT_LINES);
    PrintOptions& p = g<PrintOptions>();
    // Kept to be put back right after the print, so that the "N" holds for this list only. The
    // other options set here stay changed on return.
    const std::string rkopie = p.rkopie;
    p.rkopie = "N";
    p.schacht = "N";
    p.cbetreff = "Stückliste " + wholeNumberRounded(g<Session>().nummerdf);
    p.ctarget = jobPrintoutName(JobPrintout::PartsList, wholeNumberRounded(g<Session>().nummerdf));
    rrdruck("stcklist", "R");
    p.rkopie = rkopie;
    g<Session>().drzahl = static_cast<int>(g<PrintOptions>().druck);
    return true;
}

// The position analysis of the document instead of the list: its lines on screen.
bool positionAnalysis() {
    // The action gets no arguments, so the document is selected and put on its first record
    // beforehand.
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    doc.goTop();
    callAction("analist");
    return !g<DialogState>().esca;
}

}  // namespace

void stcklist() {
    g<Session>().uverz = g<Folders>().angpfad;
    DocumentContext& d = g<DocumentContext>();
    d.vor = "A";
    // Kind and number are preset once, before the loop: a further round starts with what the last
    // one left.
    g<Session>().nummerdf = 0;
    std::string alletexte = "N", antwort = "J";
    // Both objects live for the whole loop, so each return below ends them too.
    const PrintOptionsGuard guard;
    const DetailKey f9;
    while (antwort == "J") {
        if (!dialog(alletexte)) return;
        // Reads the job record that the dialog left current in VORDAT, so it must come before
        // anything that moves that area.
        g<Session>().persnrdf = xb::val(fieldText(dbf::workspace().area(area::VORDAT), "PERSNR")).value;
        positionCustomer();
        PrintOptions& p = g<PrintOptions>();
        p.persnrdff = g<Session>().persnrdf;
        p.dokname1 = jobPrintoutName(JobPrintout::PartsList, wholeNumberRounded(g<Session>().nummerdf));
        d.vorselect = area::DOCUMENT;
        g<DialogState>().wnr = "H2602";
        const bool goOn = d.posana ? positionAnalysis() : stckmask(alletexte == "J");
        // Done before `goOn` is looked at, so that it happens for a cancelled round as well.
        zuneu(area::DOCUMENT);
        if (!goOn) return;
        g<DialogState>().wnr = "H2603";
        antwort = "J";
        // A "N" ends the loop by its condition, while leaving the question also sets `esca`.
        if (!askAgain(antwort, "Noch eine Liste J/N", 3 + g<Workstation>().hz, 28, "Ausdruck Stücklste")) {
            g<DialogState>().esca = true;
            return;
        }
    }
}

}  // namespace veq
