#include "editor/zielsumme.h"

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/summzeige.h"
#include "editor/teilsumme.h"
#include "print/anmaske1.h"
#include "print/anmaske30.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

bool running = false;

// While F8 runs the balancing check's windows show; F10 is bound again on every way out.
struct Running {
    Running() {
        running = true;
        unbindF10();
    }
    ~Running() {
        running = false;
        bindF10();
    }
};

std::string shown(double v) {
    return xb::alltrim(zahlstr(xb::Value(v, 2), 2, zahlart::Currency, 6, g<Session>().dz)) + "    ";
}

// The check of a factor field left: the factors in range, and the volume at them shown.
bool aufsummkalk(TargetSum& t, std::string& volume) {
    if (!jobFactorInRange(t.fdf1) || !jobFactorInRange(t.fdf2)) return false;
    t.umsatz = volumeAt(t.fdf1, t.fdf2);
    volume = shown(t.umsatz);
    return true;
}

bool factorsDialog(TargetSum& t, std::string& volume) {
    const std::string font = g<Workstation>().textfont1;
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(12, 5, "Auftragsvolumen");
    gl.get(12 + hz, 32, ui::anchor(volume, "strzeigenetsumme")).withFont(font).withReadOnly();
    auto preview = [&t, &volume] { return aufsummkalk(t, volume); };
    gl.text(13.5, 5, "Faktor 1");
    gl.get(13.5 + hz, 15, ui::anchor(t.fdf1, "fdf1", 2), "9.99").withValid(preview);
    gl.text(15, 5, "Faktor 2");
    gl.get(15 + hz, 15, ui::anchor(t.fdf2, "fdf2", 2), "9.99").withValid(preview);
    gl.text(16.5, 5, "Gewünschte Auftragssumme");
    gl.get(16.5 + hz, 32, ui::anchor(t.sumsatz, "sumsatz", 2), "999999.99");
    const double b1 = g<Workstation>().button1;
    gl.button(18.5, 0, "OK", ui::ends(6), b1).withFont(font);
    gl.button(18.5, b1 + 3, "Abbruch", ui::ends(5), b1).withFont(font);
    const bool ok = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    return ok && !g<DialogState>().esca;
}

bool takeOver() {
    std::string f1sich = "J";
    ui::GetList gl;
    gl.text(1, 60, g<DialogState>().wnr);
    gl.text(3, 5, "In Auftragsstammdaten übernehmen J/N");
    gl.get(3 + g<Workstation>().hz, 42, ui::anchor(f1sich, "f1sich"), "!").withValid(oneOf(f1sich, "JN"));
    const bool ok = ReadGuiPGDN(gl, g<DialogState>().titelzeile);
    return ok && !g<DialogState>().esca && f1sich == "J";
}

}  // namespace

bool targetSumRunning() { return running; }

bool aufsummkalk1(TargetSum& t) {
    if (t.sumsatz != 0) t.fdf1 = t.fdf2 = 1;
    return true;
}

bool jobFactorInRange(double f) { return f >= 0.5 && f <= 3; }

double volumeAt(double fdf1, double fdf2) {
    TotalsRange whole;
    whole.faktor1 = fdf1;
    whole.faktor2 = fdf2;
    return analysisWalk(whole).netsumme;
}

bool writeTargetSum(const TargetSum& t) {
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    if (!job.used()) return false;
    job.setOrder(1);
    if (!recordOfNumber(job, kJobNumber, g<Session>().nummerdf)) return false;
    const RecordLock lock;
    if (!lock.held()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Faktoren und Zielsumme wurden nicht in den Auftrag " +
                  wholeNumberRounded(g<Session>().nummerdf) + " geschrieben",
              "Der Auftrag wird an einem anderen Arbeitsplatz bearbeitet"});
        return false;
    }
    job.fieldPut("FAKTOR1", xb::Value(t.fdf1, 2));
    job.fieldPut("FAKTOR2", xb::Value(t.fdf2, 4));
    job.fieldPut("UMSATZ", xb::Value(xb::round(t.umsatz, 2), 2));
    job.fieldPut("SUMSATZ", xb::Value(xb::round(t.sumsatz != 0 ? t.sumsatz : t.umsatz, 2), 2));
    job.fieldPut("OUMSATZ", xb::Value(xb::round(t.oumsatz, 2), 2));
    job.commit();
    return true;
}

bool vzielsumme1(Vormaske& v) {
    const Running scope;
    v.istitel = hasTitles(v);
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    v.summen = Summenanzeige{};
    v.summen.aktreco = static_cast<double>(doc.recno());
    v.summen.satzzahl = doc.used() ? doc.recCount() : 0;
    v.summen.summtext = "Auftragssumme (aus Auftragstamm)";
    PassVars options = walkInput();
    options.aposmax = 0;
    options.grzeige = false;
    options.lz = "J";
    const Balancing b = anmaske30("f8", options);
    v.requests.vzielsumme = false;
    g<PrintOptions>().vvar = "AL";
    if (!b.vzielsumme) return true;
    TargetSum t;
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used() && !job.eof()) {
        t.fdf1 = fieldNumber(job, "FAKTOR1");
        t.fdf2 = fieldNumber(job, "FAKTOR2");
    }
    t.sumsatz = b.sumsatz;
    t.umsatz = lastWalk().netsumme;
    std::string volume = shown(b.numsatz);
    g<DialogState>().titelzeile = "Ermittlung Zielauftragssumme";
    if (!factorsDialog(t, volume)) return true;
    if (g<DocumentContext>().f8ok && takeOver()) {
        // The volume as it stands at the factors entered, whichever field was left last.
        t.umsatz = volumeAt(t.fdf1, t.fdf2);
        // Without the factors each line as its kind asks, as an invoice writes it back.
        t.oumsatz = volumeAt(1, 1);
        writeTargetSum(t);
    }
    dbf::workspace().select(v.vorselect);
    return true;
}

}  // namespace veq
