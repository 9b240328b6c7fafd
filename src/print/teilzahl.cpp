#include "print/teilzahl.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/belegbuch.h"
#include "print/sorech3.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

// A partial invoice's reservation and its record written alone: their pass of the guarded
// amount (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Instalment::pass() { return FieldWritePass(); }

namespace veq {

namespace {

// The measurement table of the job: one of the old layout has no running numbers.
void measurementLayout(double job) {
    const std::string file = g<Folders>().masspfad + "M" + wholeNumberRounded(job) + ".DBF";
    if (!os::isFile(file)) return;
    dbf::WorkArea& m = dbf::workspace().area(area::MEASUREMENT);
    m.close();
    dbf::Workspace own;
    dbf::WorkArea& probe = own.select(1);
    if (probe.open(os::native(file), "MESS", dbf::OpenMode::ReadOnly) && !probe.hasField("LFDNR")) {
        g<Network>().massneu = false;
        g<JobContext>().lfdnrdf = "99";
    }
}

void showName() {
    if (ui::Dialog* d = ui::runningDialog()) {
        if (ui::Item* name = d->item("kundenname")) name->caption = g<JobContext>().kundenname;
        d->refresh();
    }
}

}  // namespace

bool tzsuch(bool xauftrag) {
    const KeepSelected keep;
    dbf::WorkArea& job = selectArea(area::VORDAT);
    double& nummer = g<Session>().nummerdf;
    if (nummer == 99999 || nummer == 99998) {
        g<DialogState>().wnr = "H1709";
        nbox(g<Messages>().wz, "H1709", 1, {"ohne Auftragsnummer"});
        return true;
    }
    const bool found = job.used() && (job.setOrder(1), recordOfNumber(job, kJobNumber, nummer));
    if (!found && xauftrag) {
        g<DocumentContext>().vor = "V";
        uvsuch("V");
        callAction("aufsuch(nummerdf,.T.)");
        g<JobContext>().vordf = nummer;
        g<DocumentContext>().vor = "T";
        g<Session>().uverz = g<Folders>().veqpfad;
        return true;
    }
    measurementLayout(nummer);
    const bool on = job.used() && !job.eof();
    g<JobContext>().kundenname = (on && job.hasField("KURZNAME") ? fieldText(job, "KURZNAME") : std::string()) +
                                 "   " + (on ? fieldText(job, "PROJEKT") : std::string());
    showName();
    return true;
}

bool teilzahlungenGefuehrt() { return os::isFile(g<Folders>().veqpfad + "teilzahl.dbf"); }

namespace {

const std::vector<std::string> kTeilzahlungsindexe = {"teilzahl", "teilzahl2"};

}  // namespace

bool teilzahlungenDa() {
    dbf::WorkArea& a = dbf::workspace().area(area::TEILZAHL);
    if (a.used()) return true;
    const KeepSelected keep;
    dbf::workspace().select(area::TEILZAHL);
    return netopen("teilzahl", "S", 2, g<Network>().netdf, g<Folders>().veqpfad, kTeilzahlungsindexe) && a.used();
}

Oeffnung teilzahlungenOeffnen() {
    if (dbf::workspace().area(area::TEILZAHL).used()) return Oeffnung::Offen;
    const KeepSelected keep;
    dbf::workspace().select(area::TEILZAHL);
    return netopenMitGrund("teilzahl", "S", 2, g<Network>().netdf, g<Folders>().veqpfad, kTeilzahlungsindexe);
}

std::uint32_t teilzahlungssatz(dbf::WorkArea& a, const std::string& rnr) {
    // Each partial invoice has its own record, found by its number: a second partial
    // invoice of the same day never overwrites the first.
    a.setOrder(2);
    std::string key = rnr;
    for (const auto& f : a.structure())
        if (f.name == "RNR") key = xb::padr(rnr, f.len);
    const bool found = a.seek(xb::Value(key)) && xb::rtrim(fieldText(a, "RNR")) == rnr;
    return found ? static_cast<std::uint32_t>(a.recno()) : 0;
}

void teilzahlungsbetragSetzen(const dbf::FieldWritePass& pass, dbf::WorkArea& teilzahl, double betrag) {
    teilzahl.fieldPut(pass, "BETRAG", xb::Value(betrag, 2));
}

void teilzahlungEintragen(const dbf::FieldWritePass& pass, dbf::WorkArea& a, const Teilzahlung& t) {
    a.fieldPut("VORGANG", xb::Value(wholeNumberRounded(t.vorgang)));
    a.fieldPut("DATUM", xb::Value(t.datum));
    teilzahlungsbetragSetzen(pass, a, t.betrag);
    a.fieldPut("UST", xb::Value(t.ust, 1));
    a.fieldPut("BEMERKUNG", xb::Value(t.bemerkung));
    a.fieldPut("RNR", xb::Value(t.rnr));
}

namespace {

// `use` on TEILZAHL, opened for it where it is not open and closed after (`offenLassen`:
// left open, for a TeilzahlungsHaltung to close); false when the firm keeps no partial
// payments or it could not be opened or read (a damaged table: named in the message
// window, as the opener names a lock).
bool mitTeilzahlungen(const std::function<bool(dbf::WorkArea&)>& use, bool offenLassen = false) {
    if (!teilzahlungenGefuehrt()) return false;
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& a = dbf::workspace().area(area::TEILZAHL);
    if (!a.used() && !offenLassen) tables.add(area::TEILZAHL);
    dbf::workspace().select(area::TEILZAHL);
    try {
        return teilzahlungenDa() && use(a);
    } catch (const dbf::Error& e) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die Teilzahlungsdatei TEILZAHL.DBF kann nicht gelesen werden:", e.what()});
        return false;
    }
}

// The record of `rnr` as a reservation.
bool vorgemerkt(dbf::WorkArea& a, const std::string& rnr) {
    return teilzahlungssatz(a, rnr) != 0 && teilzahlungsvormerkung(a);
}

// Whether another opener holds the lock of the current record of TEILZAHL: a look that
// takes no lock, so that it never keeps the holder's own hand-over from its record.
bool anderswoGehalten(dbf::WorkArea& a) {
    return !a.eof() && a.table().recordLockedElsewhere(static_cast<std::uint32_t>(a.recno()));
}

// The message that partial invoice `rnr` is printed at another workstation, so that its
// number is not taken here until that print has ended (booked there, or given up).
void teilrechnungImDruckMelden(const std::string& rnr) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         teilrechnungAnderswoImDruckText(rnr, "", "danach bitte erneut drucken"));
}

// The message that partial invoice `rnr`, proposed here as its job's reservation, was
// printed and booked at another workstation meanwhile.
void teilrechnungAnderswoGebuchtMelden(const std::string& rnr) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Teilrechnung " + rnr + " wurde inzwischen an einem anderen Arbeitsplatz gedruckt und gebucht",
          "Sie wird hier nicht unter ihrer Nummer gedruckt; eine weitere Teilrechnung erhält eine neue Nummer"});
}

// The number of job `job`'s last reservation that `welche` takes; empty when none.
std::string vormerkungDes(double job, const std::function<bool(dbf::WorkArea&)>& welche) {
    std::string offen;
    mitTeilzahlungen([&](dbf::WorkArea& a) {
        const std::string vorgang = wholeNumberRounded(job);
        a.setOrder(1);
        for (a.seek(xb::Value(vorgang), true); !a.eof() && xb::alltrim(fieldText(a, "VORGANG")) == vorgang; a.skip())
            if (teilzahlungsvormerkung(a) && welche(a)) offen = xb::alltrim(fieldText(a, "RNR"));
        return true;
    });
    return offen;
}

}  // namespace

bool belegGebucht(const std::string& rnr) { return belegVerbucht(rnr); }

bool teilzahlungsvormerkung(const dbf::WorkArea& a) {
    const std::string rnr = xb::alltrim(fieldText(a, "RNR"));
    return !rnr.empty() && fieldNumber(a, "BETRAG") == 0 && !belegGebucht(rnr);
}

Vormerkergebnis teilzahlungVormerken(const Teilzahlung& t, bool alsVormerkungVorgeschlagen, bool& vorgemerkt) {
    vorgemerkt = false;
    if (!teilzahlungenGefuehrt()) return Vormerkergebnis::Bereit;
    Vormerkergebnis abgewiesen = Vormerkergebnis::Bereit;
    // Booked by now: printed again on purpose, or, proposed as the reservation, booked
    // elsewhere meanwhile.
    const auto gebucht = [&](dbf::WorkArea& a) {
        if (!alsVormerkungVorgeschlagen) return true;
        a.unlock();
        abgewiesen = Vormerkergebnis::AnderswoGebucht;
        return false;
    };
    const bool ok = mitTeilzahlungen(
        [&](dbf::WorkArea& a) {
            if (teilzahlungssatz(a, t.rnr) != 0) {
                // Printed before: its lock first, held from here on, unless another
                // workstation holds it, printing it at this moment; what the record
                // is, is read under the lock.
                if (g<Network>().netz && !a.lockRecord()) {
                    abgewiesen = Vormerkergebnis::AnderswoImDruck;
                    return false;
                }
                return teilzahlungsvormerkung(a) || gebucht(a);
            }
            if (belegGebucht(t.rnr)) return gebucht(a);
            if (!addrec()) return false;
            Teilzahlung ohneBetrag = t;
            ohneBetrag.betrag = 0;
            teilzahlungEintragen(dbf::gate::Instalment::pass(), a, ohneBetrag);
            a.commit();  // its record stays locked: the print holds it
            vorgemerkt = true;
            return true;
        },
        true);
    if (abgewiesen == Vormerkergebnis::AnderswoImDruck) teilrechnungImDruckMelden(t.rnr);
    if (abgewiesen == Vormerkergebnis::AnderswoGebucht) teilrechnungAnderswoGebuchtMelden(t.rnr);
    if (abgewiesen != Vormerkergebnis::Bereit) return abgewiesen;
    return ok ? Vormerkergebnis::Bereit : Vormerkergebnis::Fehlgeschlagen;
}

bool teilrechnungAnderswoImDruck(const std::string& rnr) {
    bool gehalten = false;
    mitTeilzahlungen([&](dbf::WorkArea& a) {
        gehalten = teilzahlungssatz(a, rnr) != 0 && anderswoGehalten(a);
        return true;
    });
    return gehalten;
}

std::vector<std::string> teilrechnungAnderswoImDruckText(const std::string& rnr, const std::string& folge,
                                                         const std::string& danach) {
    return {"Teilrechnung " + rnr + " wird gerade an einem anderen Arbeitsplatz gedruckt" +
                (folge.empty() ? std::string() : "; " + folge),
            "Bitte warten, bis der Druck dort beendet ist; " + danach};
}

TeilzahlungsHaltung::TeilzahlungsHaltung() : warOffen_(dbf::workspace().area(area::TEILZAHL).used()) {}

TeilzahlungsHaltung::~TeilzahlungsHaltung() {
    dbf::WorkArea& a = dbf::workspace().area(area::TEILZAHL);
    if (!a.used()) return;
    try {
        if (warOffen_) a.unlock();
        else a.close();
    } catch (...) {
        // Nothing of the print is left unwritten here: the locks go all the same.
        if (a.used()) {  // a close that failed has let the table go
            a.discardChanges();
            a.table().unlockAll();
        }
    }
}

bool teilzahlungsvormerkungZuruecknehmen(const std::string& rnr) {
    if (!teilzahlungenGefuehrt()) return true;
    return mitTeilzahlungen([&](dbf::WorkArea& a) {
        if (!vorgemerkt(a, rnr)) return true;
        const RecordLock lock;
        if (!lock.held() || !vorgemerkt(a, rnr)) return false;
        a.deleteRecord();
        a.commit();
        return true;
    });
}

std::string offeneTeilrechnung(double job) {
    return vormerkungDes(job, [](dbf::WorkArea&) { return true; });
}

std::string vorzuschlagendeTeilrechnung(double job) {
    return vormerkungDes(job, [](dbf::WorkArea& a) { return !anderswoGehalten(a); });
}

std::string teilrechnungsauftrag(const std::string& rnr) {
    std::string vorgang;
    mitTeilzahlungen([&](dbf::WorkArea& a) {
        if (teilzahlungssatz(a, rnr) != 0) vorgang = xb::alltrim(fieldText(a, "VORGANG"));
        return true;
    });
    return vorgang;
}

std::optional<Teilzahlung> gebuchteTeilrechnung(const std::string& rnr, double job) {
    const std::optional<xb::Date> am = eigenGebuchtAm(rnr, {"TR", job, {}, {}});
    if (!am) return std::nullopt;
    Teilzahlung t{job, *am, 0, 0, {}, rnr};
    // Its record, where the job's list of payments keeps it still: its text and date.
    mitTeilzahlungen([&](dbf::WorkArea& a) {
        if (teilzahlungssatz(a, rnr) != 0 && xb::alltrim(fieldText(a, "VORGANG")) == wholeNumberRounded(job))
            t = {job, a.fieldGet("DATUM").date(), fieldNumber(a, "BETRAG"), fieldNumber(a, "UST"),
                 xb::rtrim(fieldText(a, "BEMERKUNG")), rnr};
        return true;
    });
    return t;
}

bool getippteAnzahlung(const dbf::WorkArea& teilzahl) { return xb::alltrim(fieldText(teilzahl, "RNR")).empty(); }

bool zahlungMitZeile(const xb::Date& datum, double betrag) {
    return !datum.empty() && datum != xb::ctod("01.01.2001") && betrag != 0;
}

std::optional<std::vector<Teilzahlung>> getippteAnzahlungen(const std::string& job) {
    std::vector<Teilzahlung> out;
    if (!teilzahlungenGefuehrt()) return out;
    const bool gelesen = mitTeilzahlungen([&](dbf::WorkArea& a) {
        a.setOrder(1);
        for (a.seek(xb::Value(job), true); !a.eof() && xb::alltrim(fieldText(a, "VORGANG")) == job; a.skip()) {
            const Teilzahlung t{xb::val(job).value, a.fieldGet("DATUM").date(), fieldNumber(a, "BETRAG"),
                                fieldNumber(a, "UST"), xb::rtrim(fieldText(a, "BEMERKUNG")), {}};
            if (getippteAnzahlung(a) && zahlungMitZeile(t.datum, t.betrag)) out.push_back(t);
        }
        return true;
    });
    if (!gelesen) return std::nullopt;
    return out;
}

bool teilrechnungErneutDrucken(const Teilzahlung& t) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H1710";
    const std::string frage = "Teilrechnung " + t.rnr + " vom " + xb::dtoc(t.datum, true) + " erneut drucken?";
    std::string antwort = "N";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, frage);
    gl.get(3 + g<Workstation>().hz, 5 + static_cast<double>(xb::len(frage)) + 2, ui::anchor(antwort, "antwort"), "!")
        .withValid(oneOf(antwort, "JN"));
    return ReadGui(gl, ds.titelzeile) && !ds.esca && antwort == "J";
}

Oeffnung teilzahlungSchreiben(const Teilzahlung& t) {
    if (!teilzahlungenGefuehrt()) return Oeffnung::Offen;
    const KeepSelected keep;
    OpenedTables tables;
    if (!dbf::workspace().area(area::TEILZAHL).used()) {
        tables.add(area::TEILZAHL);
        if (const Oeffnung d = teilzahlungenOeffnen(); d != Oeffnung::Offen) return d;
    }
    bool gesperrt = false;
    const bool geschrieben = mitTeilzahlungen([&](dbf::WorkArea& a) {
        const bool found = teilzahlungssatz(a, t.rnr) != 0;
        const RecordLock lock(found ? RecordLock::CurrentRecord : RecordLock::NewRecord);
        gesperrt = !lock.held();
        if (gesperrt) return false;
        teilzahlungEintragen(dbf::gate::Instalment::pass(), a, t);
        a.commit();
        return true;
    });
    return geschrieben ? Oeffnung::Offen : gesperrt ? Oeffnung::Gesperrt : Oeffnung::Beschaedigt;
}

}  // namespace veq
