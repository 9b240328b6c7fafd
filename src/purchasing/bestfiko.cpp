/*
 * Edits the order parameters as copies in memory and writes them back under short record locks.
 * Both settings tables are opened first, then read into one parameter object, shown in a single
 * dialog and, on OK, written one table after the other. Nothing is locked while the dialog is
 * open, so the order number may move meanwhile; it is compared with the value read at the start
 * before it is written. Cancelling sets the escape flag in the dialog state and leaves both tables
 * untouched.
 */
#include "purchasing/bestfiko.h"

#include <array>
#include <optional>
#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "purchasing/bestellregeln.h"
#include "purchasing/bestellvars.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kNichtGespeichert = "Die Bestellparameter werden nicht geändert";

// The second line defaults to saying that nothing is changed; a caller that goes on saving has to
// pass its own.
void melde(const std::string& z1, const std::string& z2 = kNichtGespeichert) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {z1, z2});
}

// Turns a zero-based index into the one-based field name: feld("NT", 0) gives "NT1", feld("NT", 3)
// gives "NT4".
std::string feld(const char* stamm, std::size_t k) { return stamm + std::to_string(k + 1); }

// What the dialog edits: the article filter beside the order's own variables, which
// the order dialog's rules (delivery address, article kind) work on.
struct Parameter {
    std::array<std::string, 4> nt6;  // FIKONST6 NT1-NT4, 130 each
    std::string afilterdf;
    bool mitGruppe = false;  // FIKONST9 has EKA, UGLTEXT, UGLSACH, UGLABFRAGE, UGLADR
    BestellVars v;           // ntdf, bestnrdf, eka, ugltext, uglsach, uglabfrage, ladr
};

// Opens a settings table shared into `area`: a missing, damaged or refused table is
// told, and nothing is shown.
bool oeffnen(OpenedTables& t, int area, const char* name) {
    dbf::WorkArea& a = selectArea(area);
    // A table that is open already is used as it stands and is not entered in `t`, which records
    // just the areas this dialog opens itself.
    if (a.used()) return true;
    t.add(area);
    if (!os::isFile(netpath(name, g<Folders>().stpfad) + ".DBF")) {
        melde("Die Tabelle " + xb::upper(name) + " fehlt in " + g<Folders>().stpfad);
        return false;
    }
    try {
        if (!netopen(name, "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return false;
        a.goTop();
        return true;
    } catch (const dbf::Error& e) {
        melde("Die Tabelle " + xb::upper(name) + " ist beschädigt: " + e.what());
        return false;
    }
}

// A table without a record gives blanks of the full width, so the dialog can be filled in and the
// first record is then appended on saving.
std::string gelesen(const dbf::WorkArea& a, const std::string& name, std::size_t breite) {
    return xb::padr(a.eof() ? std::string() : fieldText(a, name), breite);
}

Parameter lesen(const dbf::WorkArea& k6, const dbf::WorkArea& k9) {
    Parameter p;
    for (std::size_t k = 0; k < 4; ++k) {
        p.nt6[k] = gelesen(k6, feld("NT", k), 130);
        p.v.ntdf[k] = gelesen(k9, feld("NT", k), 96);
    }
    p.v.bestnrdf = gelesen(k9, "BESTNR", 15);
    p.afilterdf = gelesen(k9, "AFILTER", 1);
    // EKA stands for the whole group: when it is there, the other four fields are read and later
    // written without a test of their own.
    p.mitGruppe = k9.hasField("EKA");
    if (p.mitGruppe) {
        p.v.eka = gelesen(k9, "EKA", 1);
        p.v.ugltext = gelesen(k9, "UGLTEXT", 1);
        p.v.uglsach = gelesen(k9, "UGLSACH", 40);
        p.v.uglabfrage = gelesen(k9, "UGLABFRAGE", 1);
        p.v.ladr = gelesen(k9, "UGLADR", 1);
    }
    return p;
}

// Runs the dialog on `p` itself, whose members the input fields are anchored to; `p` must
// therefore outlive the call. True needs both a confirmed dialog and an escape flag that is not
// set.
bool bestaetigt(Parameter& p) {
    const double hz = g<Workstation>().hz;
    BestellVars& v = p.v;
    ui::GetList gl;
    frameTop(gl);
    gl.text(5, 5, "Eingabe der Parameter für Bestellungen");
    gl.text(6.5, 5, "Eingabe von max. 4 Textzeilen als vorgeschlagener Nachtext für auftragsunabhängie Bestellungen");
    // Four rows 1.5 apart, at 8, 9.5, 11 and 12.5; the second block below runs the same way from
    // 15.5 to 20.
    for (std::size_t k = 0; k < 4; ++k)
        gl.get(8 + 1.5 * static_cast<double>(k) + hz, 5, ui::anchor(p.nt6[k], "nt1" + std::to_string(k + 1) + "df"));
    gl.text(14, 5, "Eingabe von 4 Textzeilen als vorgeschlagener allgemeiner Nachtext für Bestellungen");
    for (std::size_t k = 0; k < 4; ++k)
        gl.get(15.5 + 1.5 * static_cast<double>(k) + hz, 5, ui::anchor(v.ntdf[k], feld("nt", k) + "df"));
    gl.text(22, 5, "Filtern Artikeldatei J/N");
    gl.get(22 + hz, 31, ui::anchor(p.afilterdf, "afilterdf"), "!").withValid(oneOf(p.afilterdf, "JN"));
    if (p.mitGruppe) {
        gl.text(22, 45, "Lieferadresse B/K/O/S/N");
        // The order dialog's own rule gets the whole variable set, not just this value, so the
        // running dialog is refreshed after it. The field is left whatever the rule did, unlike
        // the J/N fields, which check against a list. The article kind below works alike.
        gl.get(22 + hz, 70, ui::anchor(v.ladr, "ladr"), "!").withValid([&v] {
            ladr(v, v.ladr);
            refreshRunning();
            return true;
        });
        gl.text(23.5, 5, "Artikelwahl A/E/L");
        gl.get(23.5 + hz, 31, ui::anchor(v.eka, "eka"), "!").withValid([&v] {
            eka(v, v.eka);
            refreshRunning();
            return true;
        });
        gl.text(23.5, 45, "Ausgabe UGL J/N");
        gl.get(23.5 + hz, 70, ui::anchor(v.uglabfrage, "uglabfrage"), "!").withValid(oneOf(v.uglabfrage, "JN"));
        gl.text(25, 5, "Bestellung mit Text J/N/1");
        gl.get(25 + hz, 31, ui::anchor(v.ugltext, "ugltext"), "!").withValid(oneOf(v.ugltext, "JN1"));
        gl.text(25, 45, "Sachbearbeiter Bestellung");
        gl.get(25 + hz, 70, ui::anchor(v.uglsach, "uglsach"));
    }
    gl.text(26.5, 5, "Bestellnummer");
    gl.get(26.5 + hz, 31, ui::anchor(v.bestnrdf, "bestnrdf"));
    frameButtons(gl);
    DialogState& ds = g<DialogState>();
    ds.lStatus = ReadGuiPGDNunfit(gl, ds.titelzeile);
    return ds.lStatus && !ds.esca;
}

// The record to write: the table's first, appended when the table has none.
bool gesperrt(std::optional<RecordLock>& lock, int area, const char* name) {
    dbf::WorkArea& a = selectArea(area);
    a.goTop();
    // An empty table gets a new record, so the writes that follow have one to go to. The lock sits
    // in the caller's optional and lasts as long as the caller's scope.
    lock.emplace(a.eof() ? RecordLock::NewRecord : RecordLock::CurrentRecord);
    if (lock->held()) return true;
    melde("Die Tabelle " + xb::upper(name) + " ist an einem anderen Arbeitsplatz gesperrt");
    return false;
}

}  // namespace

void bestfiko() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    ds.wnr = "H0450";
    ds.titelzeile = "Nachsatzstandardtexten für Bestellung";
    w.w_rahmtext1 = "Eingabe von Nachsatzstandardtexten für Bestellungen";
    w.w_rahmtext2 = "Texte sind beim Ausdruck noch veränderbar";
    g<StartUp>().ovar = "ostatic1";
    // Declared before the opened tables and so destroyed after them: the selection is dealt with
    // last, once the tables are finished with.
    const KeepSelected keep;
    const LockGivesUp givesUp;
    OpenedTables t;
    // Stops at the first table that cannot be opened; the dialog is not shown with half of its
    // values.
    if (!oeffnen(t, area::FIKONST6, "fikonst6") || !oeffnen(t, area::FIKONST9, "fikonst9")) return;
    dbf::WorkArea& k6 = dbf::workspace().area(area::FIKONST6);
    dbf::WorkArea& k9 = dbf::workspace().area(area::FIKONST9);
    try {
        Parameter p = lesen(k6, k9);
        // Remembered as the table had it, since the dialog may change the copy in `p`.
        const std::string bestnrVorher = p.v.bestnrdf;
        if (!bestaetigt(p)) {
            ds.esca = true;
            return;
        }
        {
            // The inner scope ends this lock before FIKONST9 is locked, so the two records are not
            // held together and another workstation does not wait on both.
            std::optional<RecordLock> lock;
            if (!gesperrt(lock, area::FIKONST6, "fikonst6")) return;
            for (std::size_t k = 0; k < 4; ++k) k6.fieldPut(feld("NT", k), xb::Value(p.nt6[k]));
            k6.commit();
        }
        std::optional<RecordLock> lock;
        if (!gesperrt(lock, area::FIKONST9, "fikonst9")) return;
        for (std::size_t k = 0; k < 4; ++k) k9.fieldPut(feld("NT", k), xb::Value(p.v.ntdf[k]));
        // The order lists draw their numbers meanwhile: a counter moved elsewhere since the
        // dialog read it stays, the number drawn last would else be given again.
        const std::string bestnrJetzt = gelesen(k9, "BESTNR", 15);
        // Both values are padded to 15 places and compare exactly. If 4711 was read and the table
        // now holds 4712, 4712 stays even if the user typed another number; with 4711 still there,
        // the typed number is written.
        if (bestnrJetzt == bestnrVorher)
            k9.fieldPut("BESTNR", xb::Value(p.v.bestnrdf));
        else
            melde("Die Bestellnummer wurde inzwischen an einem anderen Arbeitsplatz auf " + xb::alltrim(bestnrJetzt) +
                      " gesetzt",
                  "Sie bleibt so; die übrigen Werte sind gespeichert");
        // These values have no such comparison: what the dialog holds replaces whatever was saved
        // elsewhere in the meantime.
        k9.fieldPut("AFILTER", xb::Value(p.afilterdf));
        if (p.mitGruppe) {
            k9.fieldPut("EKA", xb::Value(p.v.eka));
            k9.fieldPut("UGLTEXT", xb::Value(p.v.ugltext));
            k9.fieldPut("UGLSACH", xb::Value(p.v.uglsach));
            k9.fieldPut("UGLADR", xb::Value(p.v.ladr));
            k9.fieldPut("UGLABFRAGE", xb::Value(p.v.uglabfrage));
        }
        k9.commit();
    } catch (const dbf::Error& e) {
        melde("Die Bestellparameter sind nicht lesbar oder nicht zu schreiben: " + std::string(e.what()));
    }
}

}  // namespace veq
