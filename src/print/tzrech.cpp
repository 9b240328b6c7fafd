// The partial invoice: per pass a job, its positions taken from the last partial invoice
// or from the job list or offer (all lines or the marked ones, with their measured
// quantities when asked), edited, printed, numbered, and handed over with its record as
// a partial payment of the job, until the user wants no other.
#include <map>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/belegdruck.h"
#include "print/offerprint.h"
#include "print/printkit.h"
#include "print/sofortdruck.h"
#include "print/sorech.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "print/vatchoice.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/neudat.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kRedat = "TZRECH";
const char* const kPartialInvoiceTitle = "Eingabe Teilrechnung";

struct TeilVars {
    SofortParameter p;
    SofortBeleg beleg;
    std::string baseTitle, tztext, einkop = "V", mark = "N", altrech = "N", mark2 = "N", mark3 = "N", mark4 = "N",
                antwort = "J";
    double rkreis = 0;
    CashDiscount firmTerms;
    std::string revchargeStated;  // the reverse-charge choice the job's earlier invoice stated
};

// The firm settings; false when a table could not be opened.
bool readSettings(TeilVars& v) {
    SofortStart start;
    if (!sofortEinstellungen(v.p, v.beleg, start, "J")) return false;
    v.firmTerms = start.terms;
    v.tztext = start.tztext;
    const LabelTexts& t = g<LabelTexts>();
    v.baseTitle = xb::alltrim(t.masktex36).empty() ? std::string("Teilrechnung") : xb::rtrim(t.masktex36a);
    v.rkreis = xb::val(g<FirmSettings>().lpzdf).value;
    return true;
}

bool run(ui::GetList& gl, const char* wnr) {
    g<DialogState>().wnr = wnr;
    frameButtons(gl);
    const bool ok = ReadGuiPGDN(gl, kPartialInvoiceTitle);
    if (!ok || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

ui::GetList framed() {
    ui::GetList gl;
    standardFrame(gl, g<Workstation>().w_rahmtext1, g<Workstation>().w_rahmtext2, g<Workstation>().w_rahmtext3, 2);
    return gl;
}

// A partial invoice's number is held by its job until its hand-over (its record in
// TEILZAHL, proposed to the job's next partial invoice and booked by it). Without a job
// (99999, 99998 "ohne Auftragsnummer") nothing would hold it: one refused or killed
// after its printout could never be booked under its number. Such a job is refused.
bool auftragGewaehlt() {
    const double nummer = g<Session>().nummerdf;
    if (nummer != 99999 && nummer != 99998) return tzsuch(true);
    g<DialogState>().wnr = "H1709";
    nbox(g<Messages>().wz, "H1709", 3,
         {"Eine Teilrechnung ohne Auftragsnummer wird nicht gedruckt:",
          "nur ihr Auftrag hält ihre Nummer bis zu ihrer Übergabe",
          "Bitte einen Auftrag wählen oder eine Sofortrechnung schreiben"});
    return false;
}

// The three entry dialogs: job and source, circle and marking, measurements.
bool entryDialogs(TeilVars& v) {
    const double hz = g<Workstation>().hz;
    double& nummerdf = g<Session>().nummerdf;
    std::string& minschalter = g<FirmSettings>().minschalter;
    g<JobContext>().kundenname = std::string(30, ' ');
    v.einkop = "V";
    {
        ui::GetList gl = framed();
        gl.text(8, 5, "Teilzahlung zu Auftrag Nr.:");
        gl.get(8 + hz, 36, ui::anchor(nummerdf, "nummerdf"), "99999").withValid(auftragGewaehlt);
        gl.text(8, 53, g<JobContext>().kundenname).id = "kundenname";
        gl.text(9.5, 5, "Einkopieren aus V/A/N");
        gl.get(9.5 + hz, 36, ui::anchor(v.einkop, "einkop"), "!").withValid(oneOf(v.einkop, "AVN"));
        if (xb::alltrim(minschalter).empty() || minschalter == "A") {
            minschalter = " ";
            gl.text(11, 5, "Minuten einlesen J/N");
            gl.get(11 + hz, 36, ui::anchor(minschalter, "minschalter"), "!").withValid(oneOf(minschalter, "JNL"));
        }
        if (!run(gl, "H1700")) return false;
    }
    const std::string job = wholeNumberRounded(nummerdf);
    v.p.xpform = v.baseTitle;
    if (v.einkop != "N") {
        const std::string title = xb::alltrim(v.baseTitle) + " zu " + v.einkop + job;
        v.p.xpform = xb::len(title) >= 30 ? title : xb::padr(title, 30);
    }
    v.altrech = "N";
    v.mark = "N";
    if (xb::alltrim(v.tztext).empty()) v.tztext = "Abschlagszahlung" + std::string(23, ' ');
    {
        ui::GetList gl = framed();
        gl.text(8, 5, "Teilzahlung zu Auftrag Nr.:");
        gl.text(8, 36, job);
        gl.text(9.5, 5, "Einkopieren aus V/A/N");
        gl.text(9.5, 36, v.einkop);
        gl.text(11, 5, "Rechnungskreis (1-3)");
        gl.get(11 + hz, 36, ui::anchor(v.rkreis, "rkreis"), "9").withValid([&v] { return v.rkreis < 4; });
        if (v.einkop != "N") {
            gl.text(12.5, 5, "Nur zu markierende Sätze J/N");
            gl.get(12.5 + hz, 36, ui::anchor(v.mark, "mark"), "!").withValid(oneOf(v.mark, "JNM"));
        } else {
            gl.text(12.5, 5, "Einkopieren alte Teilrechnung");
            gl.get(12.5 + hz, 36, ui::anchor(v.altrech, "altrech"), "!").withValid(oneOf(v.altrech, "JN"));
        }
        gl.text(14, 5, "Teilzahlungstext");
        gl.get(14 + hz, 36, ui::anchor(v.tztext, "tztext"));
        if (!run(gl, "H1701")) return false;
    }
    v.mark2 = v.mark3 = v.mark4 = "N";
    std::string& lfdnrdf = g<JobContext>().lfdnrdf;
    lfdnrdf = "01";
    if (v.einkop == "V" && os::isFile(g<Folders>().masspfad + "M" + job + ".dbf")) {
        v.mark2 = "J";
        ui::GetList gl = framed();
        gl.text(8, 5, "Teilrechnung zu Auftrag Nr.:");
        gl.text(8, 36, job);
        auto letters = [&](double row, const char* caption, std::string& var, const char* name) {
            gl.text(row, 5, caption);
            gl.get(row + hz, 36, ui::anchor(var, name), "!").withValid(oneOf(var, "JN"));
        };
        letters(11, "Nur Sätze mit Aufmaß J/N", v.mark2, "mark2");
        letters(12.5, "Titel ausgeben J/N", v.mark3, "mark3");
        letters(14, "Textzeilen ausgeben  J/N", v.mark4, "mark4");
        if (g<Network>().massneu) {
            gl.text(15.5, 5, "Aufmaßnummer");
            gl.get(15.5 + hz, 36, ui::anchor(lfdnrdf, "lfdnrdf"));
        } else {
            lfdnrdf = "99";
        }
        if (!run(gl, "H1702")) return false;
    }
    if (lfdnrdf == "99") g<Network>().massneu = false;
    return true;
}

// The chosen job's values.
void takeJob(TeilVars& v) {
    dbf::WorkArea& job = selectArea(area::VORDAT);
    job.setOrder(1);
    const bool found = recordOfNumber(job, kJobNumber, g<Session>().nummerdf);
    auto text = [&](const char* f) { return found && job.hasField(f) ? fieldText(job, f) : std::string(); };
    v.beleg.kdnr = text("PERSNR");
    g<Session>().persnrdf = xb::val(v.beleg.kdnr).value;
    v.beleg.vorgang = g<Session>().nummerdf;
    v.beleg.projekt = text("PROJEKT");
    v.beleg.projekt2 = text("PROJEKT2");
    const std::string lpvk = xb::alltrim(text("LPVK"));
    g<DocumentContext>().lpvkdf = lpvk.empty() ? "N" : lpvk;
    const double ust = found && job.hasField("USTZ") ? fieldNumber(job, "USTZ") : 0;
    v.p.mitust = ust == 0 && g<Session>().persnrdf != 0 ? "N" : "J";
    v.p.ustzdf = ust;
    v.revchargeStated = found ? jobReverseCharge(job) : std::string();
    zuneu(area::DOCUMENT);
}

void endAction(const char* message = nullptr, const char* wnr = nullptr) {
    if (message) nbox(g<Messages>().wz, wnr, 1, {message});
    g<DocumentContext>().issorech = false;
    g<DocumentContext>().sof = false;
    zuneu(area::FIKONST1, area::DOCUMENT, area::FORD, 16, 38, 39);
}

// Copies the fields of the same name from the current record of `from` into the current
// record of `to`.
void copyFields(const dbf::WorkArea& from, dbf::WorkArea& to, const std::vector<std::string>* only = nullptr) {
    for (const auto& f : to.structure()) {
        if (only && std::find(only->begin(), only->end(), f.name) == only->end()) continue;
        if (from.hasField(f.name)) to.fieldPut(f.name, from.fieldGet(f.name));
    }
}

// The marked line's fields a partial invoice takes over.
bool satzeinles(const dbf::WorkArea& quelle, dbf::WorkArea& ziel) {
    static const std::vector<std::string> fields = {"EPOS", "TEIL", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "GA",
                                                    "MENGE", "MIN", "MIN2",   "LOHN",     "ME",       "KF"};
    copyFields(quelle, ziel, &fields);
    for (const auto& [field, value] : copiedLinePrices(quelle, ziel)) ziel.fieldPut(field, value);
    return true;
}

// Every line of the source document appended to the table in area 8.
bool appendSource(const std::string& source) {
    dbf::Workspace own;
    dbf::WorkArea& from = own.select(1);
    if (!from.open(os::native(source), "QUELLE", dbf::OpenMode::ReadOnly)) return false;
    dbf::WorkArea& to = dbf::workspace().area(area::DOCUMENT);
    for (from.goTop(); !from.eof(); from.skip()) {
        if (from.deleted()) continue;
        to.appendBlank();
        copyFields(from, to);
    }
    to.commit();
    return true;
}

// The quantities measured per position, from the job's measurement table: all its
// measurements, or only those of `lfdnr` when the measurements are numbered.
std::map<std::string, double> measured(double job, const std::string* lfdnr) {
    std::map<std::string, double> sums;
    dbf::Workspace own;
    dbf::WorkArea& m = own.select(1);
    const std::string file = g<Folders>().masspfad + "M" + wholeNumberRounded(job) + ".DBF";
    if (!os::isFile(file) || !m.open(os::native(file), "MESS", dbf::OpenMode::ReadOnly)) return sums;
    for (m.goTop(); !m.eof(); m.skip()) {
        if (m.deleted() || (lfdnr && xb::rtrim(fieldText(m, "LFDNR")) != xb::rtrim(*lfdnr))) continue;
        sums[xb::alltrim(fieldText(m, "APOS"))] += fieldNumber(m, "MENGE");
    }
    return sums;
}

// The measured quantities become the positions' quantities; positions without any go,
// titles and text lines too unless they are to be printed. The document keeps its own.
// The work table is held alone: its lines change as one change, not one each.
bool aufmark(const TeilVars& v) {
    const bool numbered = g<Network>().massneu;
    const std::map<std::string, double> sums =
        measured(g<Session>().nummerdf, numbered ? &g<JobContext>().lfdnrdf : nullptr);
    dbf::WorkArea& doc = selectArea(area::DOCUMENT);
    {
        const dbf::TableChange change(doc);
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            const auto it = sums.find(wholeNumberRounded(fieldNumber(doc, "APOS")));
            if (it != sums.end() && it->second > 0) {
                doc.fieldPut("MENGE", xb::Value(it->second, 2));
                continue;
            }
            const std::string word = xb::upper(xb::alltrim(fieldText(doc, "ARTSCH")));
            if (kindIsTitleLine(word) && v.mark3 == "J") continue;
            if (word == "TEXTZEILE" && v.mark4 == "J") continue;
            doc.deleteRecord();
        }
    }
    doc.goTop();
    return true;
}

// The lines of the partial invoice in the work table TZRECH (area 8). False when the
// action is to end (the message has been shown).
bool positions(TeilVars& v) {
    const std::string& folder = g<Folders>().alpfad;
    dbf::WorkArea& doc = selectArea(area::DOCUMENT);
    doc.close();
    const bool old = v.altrech == "J" && os::isFile(folder + kRedat + ".DBF") &&
                     netopen(kRedat, "E", 1, g<Network>().netdf, folder, {kRedat}) && doc.used();
    if (!old && (!neudat(kRedat, folder, "APOS", "SATZAUF") || !doc.used())) {
        endAction("Fehler bei der Dateierstellung", "H17010");
        return false;
    }
    if (v.einkop != "N") {
        const std::string& from = v.einkop == "V" ? g<Folders>().vorpfad : g<Folders>().angpfad;
        const std::string source = from + v.einkop + wholeNumberRounded(g<Session>().nummerdf) + ".DBF";
        if (!os::isFile(source)) {
            endAction("Quelldatei nicht vorhanden", "H1704");
            return false;
        }
        if (v.mark != "J") {
            if (!appendSource(source)) {
                endAction("Quelldatei nicht vorhanden", "H1704");
                return false;
            }
        } else {
            // The lines are marked in a copy of the source; the marked ones are taken over.
            if (!neudat("TZTEMP", folder, "APOS", "SATZAUF") || !appendSource(source)) {
                endAction("Fehler bei der Dateierstellung", "H1705");
                return false;
            }
            g<DocumentContext>().vor = "M";
            g<JobContext>().vordf = g<Session>().nummerdf;
            g<DocumentContext>().wnr3 = "H1703";
            callAction("vormaske(8)");
            g<DialogState>().esca = false;
            zuneu(area::DOCUMENT);
            dbf::Workspace own;
            dbf::WorkArea& marked = own.select(1);
            if (!marked.open(os::native(folder + "TZTEMP.DBF"), "TZTEMP", dbf::OpenMode::ReadOnly) ||
                !neudat(kRedat, folder, "APOS", "SATZAUF")) {
                endAction("Fehler bei der Dateierstellung", "H1705");
                return false;
            }
            dbf::WorkArea& to = dbf::workspace().area(area::DOCUMENT);
            for (marked.goTop(); !marked.eof(); marked.skip()) {
                if (marked.deleted() || fieldText(marked, "M") != g<FirmSettings>().markzeichen) continue;
                to.appendBlank();
                to.fieldPut("APOS", marked.fieldGet("APOS"));
                satzeinles(marked, to);
            }
            to.commit();
        }
        if (v.mark2 == "J") aufmark(v);
        else g<Network>().massneu = g<FirmSettings>().massneu1;
    }
    selectArea(area::DOCUMENT).goTop();
    g<DocumentContext>().vor = "T";
    dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    if (customer.used()) {
        customer.setOrder(1);
        v.beleg.al_adr1 = recordOfNumber(customer, kCustomerNumber, g<Session>().persnrdf) ? fieldText(customer, "ADR1") : "";
    }
    return true;
}

// The context of the action for the editor, the print engine and the hand-over.
void setContext() {
    DocumentContext& d = g<DocumentContext>();
    d.issorech = d.sof = true;
    d.vor = "M";
    d.f8ok = false;
    g<Session>().uverz = g<Folders>().veqpfad;
    g<Workstation>().w_rahmtext1 = "Erfassung und Ausdruck von Teilzahlungsrechnungen";
    g<Workstation>().w_rahmtext2 = "";
    d.pmindf = d.pmin1df = d.pminfiko;
}

}  // namespace

void tzrech() {
    DialogState& ds = g<DialogState>();
    ds.esca = false;
    setContext();
    const PrintOptionsGuard guard;
    TeilVars v;
    v.p.teilrechnung = true;
    v.p.kurz = "J";
    v.beleg.trnr = "TR";
    v.beleg.vor = "T";
    v.beleg.bestand = false;
    if (!readSettings(v)) {
        endAction();
        return;
    }
    while (v.antwort == "J") {
        g<DocumentContext>().text1 = "Teilrechnung ";
        v.p.terms = v.firmTerms;
        g<Session>().nummerdf = 0;
        v.p.datumdf = g<Session>().arbdatum;
        v.p.annummer = std::string(static_cast<std::size_t>(nummernBreite()), ' ');
        v.p.formular = std::string(8, ' ');
        v.p.skzeige = "N";
        ds.esca = false;
        if (!entryDialogs(v)) return endAction();
        takeJob(v);
        v.p.rkreis = static_cast<int>(v.rkreis);
        if (!positions(v)) return;
        ds.esca = false;
        callAction("vormaske(8)");
        // The editor's own answer decides: a cancelled editor prints nothing.
        if (ds.esca) return endAction();
        selectArea(area::DOCUMENT);
        kundeDesBelegs(v.beleg.kdnr);
        v.p.kunde = v.beleg.kdnr;
        v.p.revchargedf = proposedReverseCharge(v.revchargeStated);
        v.p.mitustBefore = noVatProposed(v.p.revchargedf, v.p.mitust);
        // The job's partial invoice that went out without its hand-over is printed again under its number.
        // One another workstation prints at this moment is its own there; one booked
        // there while this page is open is refused at the draw, which decides under its lock.
        v.p.eigeneNummer = vorzuschlagendeTeilrechnung(v.beleg.vorgang);
        if (!sorech1(v.p)) return endAction();
        v.beleg.teilzahlungstext = v.tztext;
        SofortErgebnis r;
        {
            // The number's reservation held from its draw to its hand-over or take-back.
            const TeilzahlungsHaltung haltung;
            r = sofortDrucken(v.p, v.beleg);
        }
        zuneu(area::DOCUMENT);
        if (!r.weiter) return endAction();
        ds.wnr = "H1706";
        v.antwort = "J";
        if (!askAgain(v.antwort, "Noch eine Teilrechnung J/N", 3 + g<Workstation>().hz, 33, kPartialInvoiceTitle)) {
            ds.esca = true;
            return endAction();
        }
        ds.esca = false;
    }
    endAction();
}

}  // namespace veq
