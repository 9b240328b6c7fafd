/*
 * Prepares, builds and evaluates the part of the form dialog that runs by customer and by job have
 * in common. The tables are checked and opened first; the dialog lines then edit the caller's
 * values and the shared picker, printer and form state in place. After the dialog the object
 * number is turned into a key, and the result is left in the values and in the position of
 * KDOBJEKT, where the print step reads it.
 */
#include "sales/kdformdialog.h"

#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/savedvars.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "lookup/namesuch.h"
#include "lookup/obsuch1.h"
#include "masters/formsuche.h"
#include "os/filetools.h"
#include "sales/kdformpruef.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

struct Datei {
    const char* name;
    bool stamm;  // in the master folder, else in the service program's folder
    // A memo file needs an entry of its own, as each entry stands for exactly one file.
    const char* endung = ".dbf";
};

// `kddaten` measures against the length of this list, so an entry added here becomes a condition
// for the tables to count as complete.
const std::vector<Datei>& kddateien() {
    static const std::vector<Datei> d = {{"kdbaust", false},       {"kdbaust", false, ".dbt"}, {"kdobjekt", false},
                                         {"kdfiko1", true},        {"kdfiko2", true},          {"kdfiko4", true},
                                         {"fikonst", true}};
    return d;
}

// Opens one of the service program's settings tables shared and closes it again; the
// printer proposal is read from KDFIKO2 while it is open.
bool einstellungPruefen(int nr, const char* name, bool druckerVorschlag) {
    dbf::WorkArea& a = dbf::workspace().select(nr);
    if (!netopen(name, "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return false;
    if (nr == area::KDFIKO2 && druckerVorschlag) {
        PrintOptions& o = g<PrintOptions>();
        o.drucker1 = a.hasField("RDRUCKER1") ? fieldText(a, "RDRUCKER1") : o.rdrucker1;
    }
    zuneu(nr);
    return true;
}

}  // namespace

std::string kdformDatei() { return g<Folders>().alpfad + "kdform.xbm"; }

// All seven files found is `Vorhanden`, none is `Fehlen`, and one to six is `Halb`. Index files
// are not counted.
KdDaten kddaten() {
    const Folders& f = g<Folders>();
    std::size_t da = 0;
    for (const Datei& d : kddateien())
        if (os::isFile((d.stamm ? f.stpfad : f.kdpfad) + d.name + d.endung)) ++da;
    if (da == kddateien().size()) return KdDaten::Vorhanden;
    return da == 0 ? KdDaten::Fehlen : KdDaten::Halb;
}

void kdmelde(const std::string& wnr, const std::string& zeile) {
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, 1, {zeile});
}

bool kdtabellenOeffnen(bool druckerVorschlag) {
    dbf::WorkArea& objekte = dbf::workspace().select(area::KDOBJEKT);
    if (!objekte.used() && !netopen("kdobjekt", "S", 1, g<Network>().netdf, g<Folders>().kdpfad, {"kdobjekt"}))
        return false;
    // The chain stops at the first table that can't be opened. The printer proposal can only come
    // from kdfiko2, so the other calls pass false.
    if (!einstellungPruefen(area::KDFIKO1, "kdfiko1", false) ||
        !einstellungPruefen(area::KDFIKO2, "kdfiko2", druckerVorschlag) ||
        !einstellungPruefen(area::KDFIKO4, "kdfiko4", false) || !einstellungPruefen(area::FIKONST, "fikonst", false))
        return false;
    dbf::workspace().select(area::KDBAUST);
    return netopen("kdbaust", "S", 0, g<Network>().netdf, g<Folders>().kdpfad);
}

// The form last taken is proposed; the file restores nothing else.
void kdformLesen() {
    // Other lists share the file, so the filter keeps their variables from overwriting the current
    // state.
    restoreVariables(kdformDatei(), [](std::string_view n) { return n.starts_with("formname"); });
    const std::string letztes = xb::alltrim(g<FormFields>().formname1);
    // Padded to the ten characters of the form field's picture; without a saved name the present
    // proposal stays.
    if (!letztes.empty()) g<FormFields>().kd_formular = xb::padr(letztes, 10);
}

void kdformSichern() { saveVariables(kdformDatei(), "formname"); }

// The fields and their validations refer to `w` itself, so it must outlive the run of `gl`.
// `kundeGewaehlt` is captured by copy and may be empty.
void kdformFelder(ui::GetList& gl, KdFormWerte& w, bool mitObjekten, double row,
                  const std::function<void()>& kundeGewaehlt) {
    PickerState& pk = g<PickerState>();
    PrintOptions& o = g<PrintOptions>();
    FormFields& ff = g<FormFields>();
    const double hz = g<Workstation>().hz;
    gl.text(row, 5, "Objekt-Nummer");
    if (mitObjekten) {
        gl.get(row + hz, 30, ui::anchor(pk.obnrdf, "obnrdf"), "999").withValid([kundeGewaehlt] {
            if (obsuch1() == ObjektFund::KundeGewaehlt && kundeGewaehlt) kundeGewaehlt();
            // The lookups change values shown in other fields, so the running dialog is redrawn
            // after each of them.
            refreshRunning();
            return true;
        });
    } else {
        gl.text(row, 30, pk.obnrdf);
    }
    gl.text(row, 45, mitObjekten ? "(999 = Formular ohne Objektdaten)"
                                 : "Kundendienstdaten nicht vorhanden – Formular ohne Objektdaten")
        .id = "objekthinweis";
    gl.text(row + 1.5, 5, "Auftragsdatum");
    // The fitter is proposed on leaving the date, which comes after the object number, so the
    // object has been looked up by then.
    gl.get(row + 1.5 + hz, 30, ui::anchor(w.kdaufdatum, "kdaufdatum")).withValid([&w, mitObjekten] {
        // Only an object looked up stands in KDOBJEKT: "999" proposes no fitter.
        if (mitObjekten && g<PickerState>().obnrdf != "999") {
            // `monteurpruef` selects area 29 or 62; the guard gives the dialog back the area it
            // had.
            const KeepSelected keep;
            monteurpruef(w.monteur);
        }
        refreshRunning();
        return true;
    });
    gl.text(row + 3, 5, "Monteur");
    gl.get(row + 3 + hz, 30, ui::anchor(w.monteur.monteurdf, "monteurdf"), "!!!!!").withValid([&w] {
        namesuch1(w.monteur.monteurdf, w.monteur);
        refreshRunning();
        return true;
    });
    gl.get(row + 3 + hz, 45, ui::anchor(w.monteur.montnamedf, "montnamedf"));
    gl.text(row + 4.5, 5, "Drucker");
    gl.get(row + 4.5 + hz, 30, ui::anchor(o.drucker1, "drucker1"), "!!!!!!!!");
    gl.text(row + 6, 5, "Formular");
    gl.get(row + 6 + hz, 30, ui::anchor(ff.kd_formular, "kd_formular"), "!!!!!!!!!!").withValid([] {
        placePick(formsuche("art", "KD", g<FormFields>().kd_formular, "KD"), "kd_formular");
        refreshRunning();
        return true;
    });
    gl.text(row + 7.5, 5, "Eingabe von 5 Textzeilen für das gewählte Formular");
    // The lines stand 1.5 rows apart: the first at row + 9, the fifth at row + 15, with the ids
    // m_text1 to m_text5.
    for (std::size_t n = 0; n < w.texte.size(); ++n)
        gl.get(row + 9 + 1.5 * static_cast<double>(n) + hz, 5,
               ui::anchor(w.texte[n], "m_text" + std::to_string(n + 1)));
    frameButtons(gl);
}

void kdobjektSuchen(KdFormWerte& w, bool mitObjekten) {
    PickerState& pk = g<PickerState>();
    // Cleared first, so that a repeated run does not print the object of the pass before.
    w.obexist = false;
    w.kdaufdf = std::string(8, ' ');
    if (!mitObjekten || pk.obnrdf == "999") return;
    const std::string key = objektSchluessel(g<Session>().persnrdf, pk.obnrdf);
    if (objektDa(key)) {
        dbf::workspace().select(area::KDOBJEKT);
        w.obexist = true;
        // The whole key is printed as the order of a form by customer, and `clvmask41` takes the
        // object number back from its last three characters.
        w.kdaufdf = xb::padr(key, 8);
        return;
    }
    kdmelde("H2903", "Objekt nicht vorhanden");
    // The next pass of the dialog then starts with the number for a form without object data.
    pk.obnrdf = "999";
}

bool nochEineAusgabe(std::string& antwort, const std::string& wnr) {
    DialogState& ds = g<DialogState>();
    ds.wnr = wnr;
    // Leaving the question sets `esca`, while a plain "N" returns false without touching it, so
    // the caller can tell the two apart.
    if (!askAgain(antwort, "Noch eine Ausgabe J/N", 3 + g<Workstation>().hz, 33, kKdformTitel) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return antwort == "J";
}

}  // namespace veq
