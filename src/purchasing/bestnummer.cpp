/*
 * Draws, books and gives back order numbers, keeping the counter and the order register in step.
 * Draw, booking and return each build a Zaehlersatz first, which opens, locks and rereads the
 * counter record and holds it to the end of the call. Under that lock the number is checked
 * against the register, its entry is written, and the counter moves last. The result records which
 * of these steps took place, and giving a number back undoes just those. A proposal takes no lock
 * and reserves nothing, so the number drawn later may differ from it.
 */
#include "purchasing/bestnummer.h"

#include <chrono>

#include "common/docnumbers.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockwatch.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "print/belegnummer.h"
#include "purchasing/bestellmeldung.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// The table and field that hold the counter.
struct Zaehler {
    int area;
    const char* table;
    const char* field;
};
Zaehler zaehler() {
    if (os::isFile(netpath("fikonst9", g<Folders>().stpfad) + ".DBF")) return {area::FIKONST9, "fikonst9", "BESTNR"};
    return {area::FIKONST1, "fikonst1", "BNUMMER"};
}

// Trimmed and in upper case, so that it compares directly with typed numbers, which are treated
// alike: " ab12 " gives "AB12".
std::string stand(const dbf::WorkArea& a, const char* field) {
    const std::string s = xb::upper(xb::alltrim(fieldText(a, field)));
    return s.empty() ? "1" : s;
}

// The counter record, opened shared when its area is free and locked for the scope.
// Another workstation holds the lock only for the moment of its draw, so it is waited
// for a little, watching it, before the draw is given up.
class Zaehlersatz {
public:
    // Failures do not leave the constructor: they end with satz() null, so each caller has to test
    // it before using the counter. It is set only after the record is locked and read again.
    Zaehlersatz() : z_(zaehler()) {
        try {
            dbf::WorkArea& a = dbf::workspace().select(z_.area);
            if (!a.used()) {
                tables_.add(z_.area);
                if (!netopen(z_.table, "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return;
            }
            a.goTop();
            if (a.eof()) {
                bestellMeldung("Die Tabelle " + xb::upper(z_.table) + " hat keinen Satz mit dem Bestellnummernzähler",
                               "Es wird keine Bestellnummer vergeben");
                return;
            }
            // At most 200 rounds with a pause of 10 ms each. Without a network the record counts
            // as locked at once and no lock is asked for.
            for (int versuch = 0; versuch < 200 && !locked_; ++versuch) {
                locked_ = !g<Network>().netz || a.lockRecord() ||
                          watchedPause([&a] { return a.lockRecord(); }, std::chrono::milliseconds(10));
            }
            if (!locked_) {
                bestellMeldung("Der Bestellnummernzähler wird an einem anderen Arbeitsplatz benutzt",
                               "Es wird keine Bestellnummer vergeben; bitte später noch einmal");
                return;
            }
            // The first read came before the lock. If another workstation moved the counter from
            // 100 to 101 in between, the old 100 would otherwise be handed out a second time.
            a.goTo(static_cast<std::uint32_t>(a.recno()));  // read again under the lock
            area_ = &a;
        } catch (const dbf::Error& e) {
            bestellMeldung("Der Bestellnummernzähler ist nicht lesbar: " + std::string(e.what()),
                           "Es wird keine Bestellnummer vergeben");
            area_ = nullptr;
        }
    }
    // Goes by the area number instead of area_, which is still null when an error came after the
    // lock was taken. This body runs before the members are destroyed, so the record is unlocked
    // before the opened table is dealt with.
    ~Zaehlersatz() {
        dbf::WorkArea& a = dbf::workspace().area(z_.area);
        if (locked_ && a.used()) a.unlock();
    }
    Zaehlersatz(const Zaehlersatz&) = delete;
    Zaehlersatz& operator=(const Zaehlersatz&) = delete;
    dbf::WorkArea* satz() const { return area_; }
    const char* feld() const { return z_.field; }

private:
    // First member, so it is set up before the constructor selects the counter's area and
    // destroyed after tables_.
    KeepSelected keep_;
    Zaehler z_;
    OpenedTables tables_;
    bool locked_ = false;
    dbf::WorkArea* area_ = nullptr;
};

// The order register, open shared in area 69.
dbf::WorkArea* register_() {
    // Leaves the register selected, so callers hold a KeepSelected. A register opened here is
    // entered in no OpenedTables and stays open for later calls.
    dbf::WorkArea& a = dbf::workspace().select(area::BESTELL);
    if (!a.used() && !netopen("bestell", "S", 1, g<Network>().netdf, g<Folders>().stpfad, {"bestell"})) return nullptr;
    return a.used() ? &a : nullptr;
}

// The register's entry of `nummer` written as one change of its journal: appended when
// `neu`, else the entry found, under its lock; false when the append or the lock was
// refused. The entry carries the supplier ("99": all, written blank), the commission,
// the date and, when given, the order's total.
bool eintragSchreiben(dbf::WorkArea& reg, const std::string& nummer, bool neu, std::string_view lkz,
                      std::string_view komm, std::optional<double> umsatz) {
    // An existing entry must be the current record, as eingetragen leaves it; no search is made
    // here.
    if (!neu && !reg.lockRecord()) return false;
    bool geschrieben = false;
    try {
        // Lives in the try block only, so the change is finished before the record is unlocked, on
        // the normal way as well as when an error passes through.
        const dbf::TableChange change(reg);
        if (!neu || reg.appendBlank()) {
            if (neu) reg.fieldPut("BESTNR", xb::Value(nummer));
            reg.fieldPut("LKZ", xb::Value(std::string(lkz == "99" ? "  " : lkz)));
            reg.fieldPut("KOMMISSION", xb::Value(std::string(komm)));
            reg.fieldPut("BESTDAT", xb::Value(g<Session>().arbdatum));
            // Without a total the field is left as it is.
            if (umsatz) reg.fieldPut("UMSATZ", xb::Value(*umsatz, 2));
            geschrieben = true;
        }
    } catch (...) {
        reg.unlock();
        throw;
    }
    reg.unlock();
    return geschrieben;
}

// An order number has 15 places.
constexpr long kStellen = 15;

// The number after `nummer`; none when it no longer fits the places of a number (cut to
// them it would run back into old numbers).
std::optional<std::string> nachfolger(const std::string& nummer) {
    std::string n = rnwandel(nummer);
    if (xb::len(n) > kStellen) return std::nullopt;
    return n;
}

// `nummer` must come trimmed and in upper case, because it is compared as it stands. The found
// field is compared in full, so a search that stops on another number does not count. On true the
// register stands on the entry, which the callers then read, rewrite or delete.
bool eingetragen(dbf::WorkArea& reg, const std::string& nummer) {
    reg.setOrder(1);
    return reg.seek(xb::Value(xb::padr(xb::upper(nummer), 15))) && xb::upper(xb::alltrim(fieldText(reg, "BESTNR"))) == nummer;
}

// The first number from `nummer` on that the register does not hold: a counter that
// stands on a registered number (set back, or passed by a number typed ahead) proposes
// the next free one. `nummer` itself when no successor fits.
std::string frei(dbf::WorkArea& reg, std::string nummer) {
    // With the counter on 100 and both 100 and 101 registered, the loop tries 100, then 101, and
    // returns 102. If the successors run out, the number returned is still a registered one, and
    // the draw refuses it.
    for (std::string n = nummer; eingetragen(reg, n);) {
        const std::optional<std::string> weiter = nachfolger(n);
        if (!weiter) return nummer;
        n = *weiter;
        nummer = n;
    }
    return nummer;
}

}  // namespace

std::optional<std::string> bestellnummerVorschlag() {
    const KeepSelected keep;
    OpenedTables tables;
    const Zaehler z = zaehler();
    try {
        dbf::WorkArea& a = dbf::workspace().select(z.area);
        if (!a.used()) {
            tables.add(z.area);
            if (!netopen(z.table, "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return std::nullopt;
        }
        a.goTop();
        // A counter table without a record still proposes "1", while the draw refuses to work
        // without one.
        const std::string nummer = a.eof() ? std::string("1") : stand(a, z.field);
        // Without a register file there is nothing to compare with, and the counter's own number
        // is proposed.
        const bool registerDa = os::isFile(netpath("bestell", g<Folders>().stpfad) + ".DBF");
        dbf::WorkArea* reg = registerDa ? register_() : nullptr;
        return reg ? frei(*reg, nummer) : nummer;
    } catch (const dbf::Error& e) {
        bestellMeldung("Die Bestellparameter sind nicht lesbar: " + std::string(e.what()), "Die Materialbestellung wird beendet");
        return std::nullopt;
    }
}

Bestellnummer bestellnummerZiehen(std::string_view vorschlag, bool vorschlagBehalten, std::string_view lkz,
                                  std::string_view komm) {
    // Each early return below leaves `ok` false, though `nummer` may be filled by then; callers
    // have to go by `ok`.
    Bestellnummer n;
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) return n;
    const KeepSelected keep;
    n.vorher = xb::alltrim(fieldText(*satz, zaehler.feld()));
    // A kept proposal ignores the text passed in: if 105 was shown and another workstation has
    // drawn it since, the counter now stands on 106 and 106 is taken.
    n.nummer = vorschlagBehalten ? stand(*satz, zaehler.feld()) : xb::upper(xb::alltrim(vorschlag));
    if (n.nummer.empty()) {
        bestellMeldung("Die Bestellung hat keine Bestellnummer", "Bitte eine Nummer eingeben");
        return n;
    }
    if (xb::len(n.nummer) > kStellen) {
        bestellMeldung("Die Bestellnummer " + n.nummer + " ist länger als 15 Zeichen", "Bitte eine kürzere Nummer eingeben");
        return n;
    }
    dbf::WorkArea* reg = register_();
    if (!reg) {
        bestellMeldung("Das Bestellregister BESTELL ist nicht zugänglich", "Es wird keine Bestellnummer vergeben");
        return n;
    }
    if (vorschlagBehalten) n.nummer = frei(*reg, n.nummer);
    if (eingetragen(*reg, n.nummer)) {
        bestellMeldung("Die Bestellnummer " + n.nummer + " ist schon vergeben", "Bitte eine andere Nummer wählen");
        return n;
    }
    // A number below the counter is registered without moving it: with the counter on 200, a typed
    // 150 leaves 200 standing, while 250 moves it past 250.
    const bool vorruecken = belegnummernVergleich(n.nummer, stand(*satz, zaehler.feld())) >= 0;
    const std::optional<std::string> naechste = nachfolger(n.nummer);
    // Checked before anything is written, so a refusal leaves neither an entry nor a moved counter
    // behind.
    if (vorruecken && !naechste) {
        bestellMeldung("Nach der Bestellnummer " + n.nummer + " hat keine Nummer mehr in 15 Stellen Platz",
                       "Bitte eine kürzere Nummer wählen oder den Zähler in den Bestellparametern neu setzen");
        return n;
    }
    // The entry comes before the counter: when it is refused, the counter has not moved and the
    // number is not lost.
    if (!eintragSchreiben(*reg, n.nummer, true, lkz, komm, std::nullopt)) {
        bestellMeldung("Das Bestellregister BESTELL ist an einem anderen Arbeitsplatz gesperrt",
                       "Es wird keine Bestellnummer vergeben");
        return n;
    }
    n.eingetragen = true;
    if (vorruecken) {
        satz->fieldPut(zaehler.feld(), xb::Value(*naechste));
        satz->commit();
        n.vorgerueckt = true;
    }
    n.ok = true;
    return n;
}

Bestellnummer bestellnummerErfassen(std::string_view getippt, bool vorschlagBehalten, std::string_view lkz,
                                    std::string_view komm, const std::function<bool(const std::string&)>& zeilenDa) {
    if (!vorschlagBehalten) {
        const KeepSelected keep;
        const std::string nummer = xb::upper(xb::alltrim(getippt));
        dbf::WorkArea* reg = register_();
        // Without an accessible register this falls through to the draw, which reports it.
        // `zeilenDa` is asked only about registered numbers and must leave the register on the
        // entry found, as supplier and commission are read from it afterwards.
        if (reg && !nummer.empty() && eingetragen(*reg, nummer) && zeilenDa(nummer)) {
            const std::string eigener = xb::alltrim(fieldText(*reg, "LKZ"));
            // "99" is registered as blank, so it is compared as blank. An entry for "AB" opens for
            // a typed "ab", but not for "99".
            const std::string getippter = lkz == "99" ? std::string() : xb::upper(xb::alltrim(lkz));
            Bestellnummer n;
            n.nummer = nummer;
            if (xb::upper(eigener) != getippter) {
                bestellMeldung("Die Bestellung " + nummer + " ist eine Bestellung " +
                                   (eigener.empty() ? std::string("für alle Lieferer (99)") : "beim Lieferer " + eigener),
                               "Bitte diesen Lieferer eingeben oder eine andere Nummer wählen");
                return n;
            }
            // With `eingetragen` and `vorgerueckt` left false, giving this number back changes
            // nothing.
            n.ok = n.vorhanden = true;
            n.kommission = fieldText(*reg, "KOMMISSION");
            return n;
        }
    }
    return bestellnummerZiehen(getippt, vorschlagBehalten, lkz, komm);
}

Bestellnummer bestellnummerVerbuchen(std::string_view nummer, std::string_view lkz, std::string_view komm,
                                     std::optional<double> umsatz, bool vorruecken) {
    Bestellnummer b;
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) return b;
    const KeepSelected keep;
    const std::string n = xb::upper(xb::alltrim(nummer));
    dbf::WorkArea* reg = register_();
    if (!reg) {
        bestellMeldung("Das Bestellregister BESTELL ist nicht zugänglich", "Die Bestellnummer wird nicht verbucht");
        return b;
    }
    b.nummer = n;
    b.vorher = xb::alltrim(fieldText(*satz, zaehler.feld()));
    if (!eingetragen(*reg, n)) {
        // Set only when this call wrote the entry, so that giving the number back does not delete
        // one that was there before.
        b.eingetragen = eintragSchreiben(*reg, n, true, lkz, komm, umsatz);
    } else if (umsatz) {
        // The order grew: its entry carries this list's supplier, commission and total.
        eintragSchreiben(*reg, n, false, lkz, komm, umsatz);
    }
    if (vorruecken && !n.empty() && belegnummernVergleich(n, stand(*satz, zaehler.feld())) >= 0) {
        // Unlike in the draw, a missing successor is no refusal: the entry stays, the counter does
        // not move and the result is still ok.
        if (const std::optional<std::string> naechste = nachfolger(n)) {
            satz->fieldPut(zaehler.feld(), xb::Value(*naechste));
            satz->commit();
            b.vorgerueckt = true;
        } else {
            bestellMeldung("Nach der Bestellnummer " + n + " hat keine Nummer mehr in 15 Stellen Platz",
                           "Der Zähler bleibt stehen; bitte in den Bestellparametern neu setzen");
        }
    }
    b.ok = true;
    return b;
}

bool bestellnummerZurueckgeben(const Bestellnummer& n) {
    if (!n.ok) return false;
    Zaehlersatz zaehler;
    const KeepSelected keep;
    if (n.eingetragen) {
        // The entry is looked up again and locked; if it is gone or held elsewhere it is left
        // alone and only the counter is looked at.
        if (dbf::WorkArea* reg = register_(); reg && eingetragen(*reg, n.nummer) && reg->lockRecord()) {
            reg->deleteRecord();
            reg->commit();
            reg->unlock();
        }
    }
    dbf::WorkArea* satz = zaehler.satz();
    // The counter goes back only while it stands right after this number. After a draw of 100 it
    // must still show the successor of 100; once someone has drawn that one too, going back would
    // hand it out twice.
    if (!n.vorgerueckt || !satz || xb::alltrim(fieldText(*satz, zaehler.feld())) != rnwandel(n.nummer)) return false;
    // Back to the counter as it was, not to the number: a typed 250 drawn with the counter on 200
    // returns it to 200.
    satz->fieldPut(zaehler.feld(), xb::Value(n.vorher));
    satz->commit();
    return true;
}

}  // namespace veq
