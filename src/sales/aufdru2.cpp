#include "sales/aufdru2.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "common/savedvars.h"
#include "lookup/kdsuchn.h"
#include "lookup/namesuch.h"
#include "lookup/obsuch1.h"
#include "masters/formsuche.h"
#include "masters/memozeig.h"
#include "os/filetools.h"
#include "sales/kdformdruck.h"
#include "sales/kdformpruef.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/formfields.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTitel = "Druck eines Kundendienstformulars";

struct Datei {
    const char* name;
    bool stamm;  // in the master folder, else in the service program's folder
    const char* endung = ".dbf";
};

const std::vector<Datei>& kddateien() {
    static const std::vector<Datei> d = {{"kdbaust", false},       {"kdbaust", false, ".dbt"}, {"kdobjekt", false},
                                         {"kdfiko1", true},        {"kdfiko2", true},          {"kdfiko4", true},
                                         {"fikonst", true}};
    return d;
}

void melde(const std::string& wnr, const std::string& zeile) {
    g<DialogState>().wnr = wnr;
    nbox(g<Messages>().wz, wnr, 1, {zeile});
}

int netdf() { return static_cast<int>(g<Network>().netdf); }

// Opens one of the service program's settings tables shared and closes it again; the
// printer proposal is read from KDFIKO2 while it is open.
bool einstellungPruefen(int nr, const char* name) {
    dbf::WorkArea& a = dbf::workspace().select(nr);
    if (!netopen(name, "S", 0, netdf(), g<Folders>().stpfad) || !a.used()) return false;
    if (nr == area::KDFIKO2) {
        PrintOptions& o = g<PrintOptions>();
        o.drucker1 = a.hasField("RDRUCKER1") ? fieldText(a, "RDRUCKER1") : o.rdrucker1;
    }
    zuneu(nr);
    return true;
}

// The service program's tables opened for the run: the objects stay open in area 29,
// the text modules in area 20. False when one can't be opened (the opener has told).
bool kdtabellenOeffnen() {
    dbf::WorkArea& objekte = dbf::workspace().select(area::KDOBJEKT);
    if (!objekte.used() && !netopen("kdobjekt", "S", 1, netdf(), g<Folders>().kdpfad, {"kdobjekt"})) return false;
    if (!einstellungPruefen(area::KDFIKO1, "kdfiko1") || !einstellungPruefen(area::KDFIKO2, "kdfiko2") ||
        !einstellungPruefen(area::KDFIKO4, "kdfiko4") || !einstellungPruefen(area::FIKONST, "fikonst"))
        return false;
    dbf::workspace().select(area::KDBAUST);
    return netopen("kdbaust", "S", 0, netdf(), g<Folders>().kdpfad);
}

std::string settingsFile() { return g<Folders>().alpfad + "kdform.xbm"; }

// The form last taken is proposed; the file restores nothing else.
void einstellungenLesen() {
    restoreVariables(settingsFile(), [](std::string_view n) { return n.starts_with("formname"); });
    const std::string letztes = xb::alltrim(g<FormFields>().formname1);
    if (!letztes.empty()) g<FormFields>().kd_formular = xb::padr(letztes, 10);
}

struct Pass {
    std::string persnrsuch = "     ";
    KdFormWerte w;
};

// The dialog of one printout; false when it was left or a check cancelled it.
bool dialog(Pass& p, bool mitObjekten) {
    DialogState& ds = g<DialogState>();
    PickerState& pk = g<PickerState>();
    PrintOptions& o = g<PrintOptions>();
    FormFields& ff = g<FormFields>();
    const double hz = g<Workstation>().hz;
    ds.titelzeile = kTitel;
    ds.wnr = "H2902";
    g<Workstation>().w_rahmtext1 = kTitel;
    g<Workstation>().w_rahmtext2 = "";
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Kundennummer");
    gl.get(5 + hz, 30, ui::anchor(p.persnrsuch, "persnrsuch"), "!!!!!").withValid([&p] {
        kdsuchn(p.persnrsuch, "Q", false);
        if (ui::Dialog* d = ui::runningDialog())
            if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
        refreshRunning();
        return true;
    });
    gl.text(5, 45, g<JobContext>().kundenname).id = "kundenname";
    gl.text(6.5, 5, "Objekt-Nummer");
    if (mitObjekten) {
        gl.get(6.5 + hz, 30, ui::anchor(pk.obnrdf, "obnrdf"), "999").withValid([] {
            obsuch1();
            refreshRunning();
            return true;
        });
    } else {
        gl.text(6.5, 30, pk.obnrdf);
    }
    gl.text(6.5, 45, mitObjekten ? "(999 = Formular ohne Objektdaten)"
                                 : "Kundendienstdaten nicht vorhanden – Formular ohne Objektdaten")
        .id = "objekthinweis";
    gl.text(8, 5, "Auftragsdatum");
    gl.get(8 + hz, 30, ui::anchor(p.w.kdaufdatum, "kdaufdatum")).withValid([&p, mitObjekten] {
        if (mitObjekten && g<PickerState>().obnrdf != "999") {
            const KeepSelected keep;
            monteurpruef(p.w.monteur);
        }
        refreshRunning();
        return true;
    });
    gl.text(9.5, 5, "Monteur");
    gl.get(9.5 + hz, 30, ui::anchor(p.w.monteur.monteurdf, "monteurdf"), "!!!!!").withValid([&p] {
        namesuch1(p.w.monteur.monteurdf, p.w.monteur);
        refreshRunning();
        return true;
    });
    gl.get(9.5 + hz, 45, ui::anchor(p.w.monteur.montnamedf, "montnamedf"));
    gl.text(11, 5, "Drucker");
    gl.get(11 + hz, 30, ui::anchor(o.drucker1, "drucker1"), "!!!!!!!!");
    gl.text(12.5, 5, "Formular");
    gl.get(12.5 + hz, 30, ui::anchor(ff.kd_formular, "kd_formular"), "!!!!!!!!!!").withValid([] {
        placePick(formsuche("art", "KD", g<FormFields>().kd_formular, "KD"), "kd_formular");
        refreshRunning();
        return true;
    });
    gl.text(14, 5, "Eingabe von 5 Textzeilen für das gewählte Formular");
    for (std::size_t n = 0; n < p.w.texte.size(); ++n)
        gl.get(15.5 + 1.5 * static_cast<double>(n) + hz, 5,
               ui::anchor(p.w.texte[n], "m_text" + std::to_string(n + 1)));
    frameButtons(gl);
    return ReadGuiPGDN(gl, kTitel) && !ds.esca;
}

// The object of the form: KDOBJEKT stands on it when it is kept. "999" is no object.
void objektSuchen(Pass& p, bool mitObjekten) {
    PickerState& pk = g<PickerState>();
    p.w.obexist = false;
    p.w.kdaufdf = std::string(8, ' ');
    if (!mitObjekten || pk.obnrdf == "999") return;
    dbf::WorkArea& objekte = dbf::workspace().select(area::KDOBJEKT);
    const std::string key = xb::alltrim(xb::str(g<Session>().persnrdf, 10, 0)) + pk.obnrdf;
    objekte.setOrder(1);
    if (objekte.seek(xb::Value(key))) {
        p.w.obexist = true;
        p.w.kdaufdf = xb::padr(key, 8);
        return;
    }
    melde("H2903", "Objekt nicht vorhanden");
    pk.obnrdf = "999";
}

// One printout; false when the run ends after it.
bool einDruck(bool mitObjekten, std::string& antwort) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    PickerState& pk = g<PickerState>();
    PrintOptions& o = g<PrintOptions>();
    if (!kdformTabellen("pbrief")) return false;
    ds.esca = false;
    Pass p;
    s.persnrdf = 0;
    s.nummerdf = 0;
    s.faktart = "K";
    g<LookupState>().foart = "K";
    p.w.kdaufdatum = s.arbdatum;
    g<JobContext>().kundenname = "Eingabe Kundennummer / Suchbegriff" + std::string(30, ' ');
    g<FormFields>().kd_formular = xb::padr("KD-FORM1", 10);
    for (std::string& t : p.w.texte) t = std::string(100, ' ');
    einstellungenLesen();
    pk.obnrdf = "999";
    if (!dialog(p, mitObjekten)) {
        ds.esca = true;
        return false;
    }
    objektSuchen(p, mitObjekten);
    g<FrameState>().obnrex = p.w.obexist;
    kmemopruef(true);
    dbf::WorkArea& kunde = dbf::workspace().select(area::PERSDAT);
    kunde.setOrder(1);
    kunde.seek(xb::Value(s.persnrdf, 0));
    const std::string key = p.w.obexist ? xb::alltrim(p.w.kdaufdf) : pk.obnrdf;
    o.dokname1 = "KD" + key;
    o.ctarget = "K" + key;
    o.cbetreff = o.ctarget;
    o.persnrdff = kunde.eof() ? 0 : xb::val(fieldText(kunde, "PERSNR")).value;
    saveVariables(settingsFile(), "formname");
    p.w.rrformname = xb::alltrim(g<FormFields>().kd_formular);
    clvmask41(p.w);
    ds.wnr = "H2905";
    antwort = "J";
    if (!askAgain(antwort, "Noch eine Ausgabe J/N", 3 + g<Workstation>().hz, 33, kTitel) || ds.esca) {
        ds.esca = true;
        return false;
    }
    return antwort == "J";
}

}  // namespace

KdDaten kddaten() {
    const Folders& f = g<Folders>();
    std::size_t da = 0;
    for (const Datei& d : kddateien())
        if (os::isFile((d.stamm ? f.stpfad : f.kdpfad) + d.name + d.endung)) ++da;
    if (da == kddateien().size()) return KdDaten::Vorhanden;
    return da == 0 ? KdDaten::Fehlen : KdDaten::Halb;
}

void aufdru2() {
    const KdDaten daten = kddaten();
    if (daten == KdDaten::Halb) {
        melde("H2901", "KD-Bausteine nicht installiert");
        return;
    }
    const bool mitObjekten = daten == KdDaten::Vorhanden;
    struct Ende {
        ~Ende() { zuneu(area::KDBAUST, area::PRINT_LINES, area::PRINT_HEADER, area::KDOBJEKT, area::MONTNAME); }
    } ende;
    dbf::WorkArea& kunden = dbf::workspace().select(area::PERSDAT);
    if (!kunden.used() && !netopen("persdat", "S", 9, netdf(), g<Folders>().stpfad,
                                   {"persdat", "perskurz", "persdat2", "persplz", "persort", "persadr3", "perstel",
                                    "persnam", "persvor"}))
        return;
    PrintOptions& o = g<PrintOptions>();
    o.drucker1 = o.rdrucker1;
    if (mitObjekten && !kdtabellenOeffnen()) return;
    dbf::workspace().select(area::PERSDAT);
    std::string antwort = "J";
    while (einDruck(mitObjekten, antwort)) {
    }
}

}  // namespace veq
