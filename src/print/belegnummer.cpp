#include "print/belegnummer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "common/docnumbers.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/lockwatch.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/belegbuch.h"
#include "print/buchungsnummer.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/startvalues.h"
#include "xb/number.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Numbering::pass() { return FieldWritePass(); }

namespace veq {

namespace {

// A number split into the text before its trailing run of digits and that run.
struct Teile {
    std::string vorn, ziffern;
};

Teile teile(std::string_view nummer) {
    const std::string n = xb::alltrim(nummer);
    std::size_t ende = n.size();
    while (ende > 0 && !(n[ende - 1] >= '0' && n[ende - 1] <= '9')) --ende;
    std::size_t anfang = ende;
    while (anfang > 0 && n[anfang - 1] >= '0' && n[anfang - 1] <= '9') --anfang;
    return {n.substr(0, anfang), n.substr(anfang, ende - anfang)};
}

// Digit runs of any length compared by value: leading zeros dropped, then length, then text.
int ziffernVergleich(std::string a, std::string b) {
    a.erase(0, std::min(a.find_first_not_of('0'), a.size()));
    b.erase(0, std::min(b.find_first_not_of('0'), b.size()));
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

void melde(const std::string& z1, const std::string& z2) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {z1, z2});
}

// The counter record of FIKONST1, locked for the scope; opened shared when not open.
// Another workstation holds that lock only for the moment of its own draw, so it is
// waited for a little, watching it, before the conflict question comes.
class Zaehlersatz {
public:
    Zaehlersatz() {
        dbf::WorkArea& a = dbf::workspace().select(area::FIKONST1);
        if (!a.used()) {
            tables_.add(area::FIKONST1);
            if (!netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return;
        }
        a.goTop();
        if (a.eof() || !sperren(a)) return;
        area_ = &a;
    }
    ~Zaehlersatz() {
        if (area_ && area_->used()) area_->unlock();
    }
    Zaehlersatz(const Zaehlersatz&) = delete;
    Zaehlersatz& operator=(const Zaehlersatz&) = delete;
    dbf::WorkArea* satz() const { return area_; }

private:
    static bool sperren(dbf::WorkArea& a) {
        if (!g<Network>().netz) return true;
        for (int versuch = 0; versuch < 300; ++versuch) {
            if (a.lockRecord() || watchedPause([&a] { return a.lockRecord(); }, std::chrono::milliseconds(10)))
                return true;
        }
        return reclock();
    }
    KeepSelected keep_;
    OpenedTables tables_;
    dbf::WorkArea* area_ = nullptr;
};

// The cash sales' counter, and its number as the sale carries it ("3").
constexpr const char* kBarverkaufszaehler = "BVNR";
std::string barverkaufsnummer(double n) { return xb::alltrim(xb::str(n, 7, 0)); }

// The highest number a turnover row of the cash sales carries (a row written before
// its counter, by a workstation killed between the two, counts too); 0 when none.
double hoechsteBarverkaufsnummer() {
    dbf::WorkArea& bvu = dbf::workspace().area(area::BVUMSATZ);
    if (!bvu.used()) return 0;
    const int order = bvu.order();
    const std::uint32_t recno = static_cast<std::uint32_t>(bvu.recno());
    const AllRecords alle(bvu);  // a pending row is marked deleted
    bvu.setOrder(1);
    bvu.goBottom();
    const double hoechste = bvu.eof() ? 0 : bvu.fieldGet("BVNR").number();
    bvu.setOrder(order);
    bvu.goTo(recno);
    return hoechste;
}

// The cash sales' counter: the last number issued, a number in 1 to 9999999. Every
// number up to it, or up to the highest a turnover row carries, counts as issued: a
// number is given once, and its row is reserved (`vormerken`) before the counter moves.
GezogeneNummer barverkaufZiehen(dbf::WorkArea& satz, std::string_view vorschlag, bool vorschlagBehalten,
                                const Vormerkung& vormerken, GezogeneNummer n) {
    const double zaehler = satz.fieldGet(n.feld).number();
    n.zaehlerVorher = barverkaufsnummer(zaehler);
    const double vergeben = std::max(zaehler, hoechsteBarverkaufsnummer());
    const std::string getippt = xb::alltrim(vorschlag);
    const bool ziffern = !getippt.empty() && getippt.find_first_not_of("0123456789") == std::string::npos;
    const double nummer = vorschlagBehalten ? vergeben + 1 : ziffern ? xb::val(getippt).value : 0;
    if (nummer < 1 || nummer > 9999999) {
        melde("Die Barverkaufsnummer " + getippt + " ist keine Nummer von 1 bis 9999999",
              "Bitte eine andere Nummer wählen");
        return n;
    }
    n.nummer = barverkaufsnummer(nummer);
    if (nummer <= vergeben) {
        melde("Die Barverkaufsnummer " + n.nummer + " ist schon vergeben",
              "Die nächste freie Nummer ist " + barverkaufsnummer(vergeben + 1));
        return n;
    }
    if (vormerken && !vormerken(n.nummer)) return n;
    satz.fieldPut(dbf::gate::Numbering::pass(), n.feld, xb::Value(nummer, 0));
    satz.commit();
    n.vorgerueckt = true;
    n.ok = true;
    return n;
}

}  // namespace

namespace {

constexpr const char* kBelegzaehler[] = {"RNUMMER", "RNUMMER1", "RNUMMER2", "GNUMMER"};

bool gutschriftZaehler(std::string_view feld) { return feld == "GNUMMER"; }

// The value of a number's digits (0 for none) and its text before them, upper case.
struct Kreisnummer {
    std::string vorn;
    long long wert = 0;
    std::size_t breite = 0;
};

Kreisnummer kreisnummer(std::string_view nummer) {
    const Teile t = teile(nummer);
    Kreisnummer k{xb::upper(t.vorn), 0, t.ziffern.size()};
    for (char c : t.ziffern.substr(0, 18)) k.wert = k.wert * 10 + (c - '0');
    return k;
}

std::string alsNummer(const std::string& vorn, long long wert, std::size_t breite) {
    std::string ziffern = std::to_string(wert);
    if (ziffern.size() < breite) ziffern.insert(0, breite - ziffern.size(), '0');
    return vorn + ziffern;
}

// Where the drawing of counter `feld` (now at `zaehler`) began; below 0 where the record
// keeps none of the counter's text (a table from before it was kept, or a counter moved
// to another text by a typed number).
long long beginnDerZiehung(const dbf::WorkArea& fikonst1, const std::string& feld, const Kreisnummer& zaehler) {
    const std::string beginnFeld = counterBeginField(feld);
    if (beginnFeld.empty() || !fikonst1.hasField(beginnFeld)) return -1;
    const std::string text = xb::alltrim(fieldText(fikonst1, beginnFeld));
    if (text.empty()) return -1;
    const Kreisnummer b = kreisnummer(text);
    if (b.breite == 0 || b.vorn != zaehler.vorn || b.wert > zaehler.wert) return -1;
    return b.wert;
}

// An invoice circle's or the credit notes' counter and its range of numbers. The range
// begins where the counter's drawing began (the counter itself where the record keeps
// no beginning) and ends before the next beginning of a range of its text: invoices and
// credit notes share one set of numbers, and each number is one counter's.
struct Nummernkreis {
    std::string feld;
    Kreisnummer stand;     // the next number to give out
    long long beginn = -1;  // where its drawing began; below 0 where unknown
    long long von = 0;      // its range's first number
    long long bis = -1;     // the first number after its range; below 0: none
    bool haelt(const Kreisnummer& n) const {
        return n.breite > 0 && n.vorn == stand.vorn && n.wert >= von && (bis < 0 || n.wert < bis);
    }
};

// The counters of the record of FIKONST1 under `fikonst1` with their ranges; a counter
// without digits has none.
std::vector<Nummernkreis> nummernkreise(const dbf::WorkArea& fikonst1) {
    std::vector<Nummernkreis> out;
    for (const char* feld : kBelegzaehler) {
        if (!fikonst1.hasField(feld)) continue;
        Nummernkreis k{feld, kreisnummer(zaehlerstand(fikonst1, feld))};
        if (k.stand.breite == 0) continue;
        k.beginn = beginnDerZiehung(fikonst1, feld, k.stand);
        k.von = k.beginn >= 0 ? k.beginn : k.stand.wert;
        out.push_back(std::move(k));
    }
    // A range another counter drew into from below begins after the numbers that counter
    // passed there: its own counter, set by hand among them, would give them out again.
    const std::vector<Nummernkreis> gesetzt = out;
    for (Nummernkreis& k : out)
        for (const Nummernkreis& n : gesetzt)
            if (n.feld != k.feld && n.stand.vorn == k.stand.vorn && n.von < k.von && n.stand.wert > k.von &&
                n.stand.wert > k.stand.wert && std::none_of(gesetzt.begin(), gesetzt.end(), [&](const Nummernkreis& m) {
                    return m.stand.vorn == k.stand.vorn && m.von > k.von && m.von < n.stand.wert;
                }))
                k.von = std::max(k.von, n.stand.wert);
    for (Nummernkreis& k : out)
        for (const Nummernkreis& n : out)
            if (n.stand.vorn == k.stand.vorn && n.von > k.von && (k.bis < 0 || n.von < k.bis)) k.bis = n.von;
    return out;
}

const Nummernkreis* kreisVon(const std::vector<Nummernkreis>& kreise, std::string_view feld) {
    for (const Nummernkreis& k : kreise)
        if (k.feld == feld) return &k;
    return nullptr;
}

// "Nummernkreis 2 der Rechnungen", "Nummernkreis der Gutschriften".
std::string kreisName(const Nummernkreis& k) {
    if (gutschriftZaehler(k.feld)) return "Nummernkreis der Gutschriften";
    return std::string("Nummernkreis ") + (k.feld == "RNUMMER1" ? "2" : k.feld == "RNUMMER2" ? "3" : "1") +
           " der Rechnungen";
}

// The range of another counter than `feld` that holds `n` where its own does not; none
// where `n` may move counter `feld`. The one range decision of a counter's move.
const Nummernkreis* fremderKreis(const std::vector<Nummernkreis>& kreise, const std::string& feld, const Kreisnummer& n) {
    const Nummernkreis* eigener = kreisVon(kreise, feld);
    if (eigener && eigener->haelt(n)) return nullptr;
    for (const Nummernkreis& k : kreise)
        if (k.feld != feld && k.haelt(n)) return &k;
    return nullptr;
}

// "Nummernkreis 2 der Rechnungen (ab 20000)".
std::string kreisAb(const Nummernkreis& k, std::size_t breite) {
    return kreisName(k) + " (ab " + alsNummer(k.stand.vorn, k.von, breite) + ")";
}

// Whether `nummer`, which moves counter `feld`, lies in another counter's range and not in
// its own; said with both ranges. `behalten`: the counter's own proposal.
bool imFremdenKreis(const dbf::WorkArea& fikonst1, const std::string& feld, const std::string& nummer, bool behalten) {
    const std::vector<Nummernkreis> kreise = nummernkreise(fikonst1);
    const Kreisnummer n = kreisnummer(nummer);
    const Nummernkreis* eigener = kreisVon(kreise, feld);
    if (const Nummernkreis* fremd = fremderKreis(kreise, feld, n)) {
        const Nummernkreis& k = *fremd;
        std::string wie = "bitte eine andere Nummer wählen";
        if (behalten) {
            wie = "Der Zähler " + feld + " ist am Ende seines Nummernkreises; bitte ihn in den Firmenkonstanten neu setzen";
        } else if (eigener) {
            wie = "Der " + kreisName(*eigener) + " reicht von " + alsNummer(eigener->stand.vorn, eigener->von, n.breite) +
                  (eigener->bis < 0 ? " an" : " bis " + alsNummer(eigener->stand.vorn, eigener->bis - 1, n.breite)) +
                  "; bitte eine Nummer darin wählen";
        }
        melde("Die Nummer " + nummer + " gehört zum " + kreisAb(k, n.breite), wie);
        return true;
    }
    return false;
}

// The first number counter `n` gives within its width whose digits have no leading zero
// ("RE/K01" gives "RE/K10"): where its text before the digits ends so that such a number
// reads as another's booking, every number from there on does; the counter itself where
// it has no leading zero or no digits.
std::string ersteOhneFuehrendeNull(const Kreisnummer& n) {
    if (n.breite == 0) return n.vorn;
    long long ab = 1;
    for (std::size_t i = 1; i < n.breite; ++i) ab *= 10;
    return alsNummer(n.vorn, std::max(n.wert, ab), n.breite);
}

}  // namespace

std::string belegzaehlerSetzen(dbf::WorkArea& fikonst1, const std::string& feld, const std::string& wert) {
    const std::string text = xb::upper(xb::alltrim(wert));
    if (const std::string fehler = belegnummerFehler(text); !fehler.empty()) return fehler;
    const Kreisnummer n = kreisnummer(text.empty() ? std::string(counterStart(feld)) : text);
    const std::string spaeter = ersteOhneFuehrendeNull(n);
    if (const std::string fehler = belegnummerFehler(spaeter); !fehler.empty())
        return "gibt später die Nummer " + spaeter + " aus: sie " + fehler;
    const std::vector<Nummernkreis> kreise = nummernkreise(fikonst1);
    if (const Nummernkreis* fremd = fremderKreis(kreise, feld, n)) return "gehört zum " + kreisAb(*fremd, n.breite);
    // Below the counter, as at a draw, every number of its range was given out.
    if (const Nummernkreis* eigener = kreisVon(kreise, feld); eigener && eigener->haelt(n) && n.wert < eigener->stand.wert)
        return "liegt unter dem Zähler " + alsNummer(eigener->stand.vorn, eigener->stand.wert, eigener->stand.breite) +
               ", dessen Nummern vergeben sind";
    fikonst1.fieldPut(dbf::gate::Numbering::pass(), feld, xb::Value(wert));
    if (const std::string beginn = counterBeginField(feld); !beginn.empty() && fikonst1.hasField(beginn))
        fikonst1.fieldPut(dbf::gate::Numbering::pass(), beginn, xb::Value(wert));
    return {};
}

bool istGutschrift(std::string_view trnr) { return xb::alltrim(trnr) == "GR"; }

std::string zaehlerfeld(Belegart art, int rkreis) {
    if (art == Belegart::Gutschrift) return "GNUMMER";
    if (art == Belegart::Barverkauf) return kBarverkaufszaehler;
    return rkreis == 2 ? "RNUMMER1" : rkreis == 3 ? "RNUMMER2" : "RNUMMER";
}

std::string zaehlerstand(const dbf::WorkArea& fikonst1, const std::string& feld) {
    const std::string stand = xb::alltrim(fieldText(fikonst1, feld));
    return stand.empty() ? std::string(counterStart(feld)) : stand;
}

int belegnummernVergleich(std::string_view a, std::string_view b) {
    const Teile x = teile(a), y = teile(b);
    const int vorn = xb::compare(xb::upper(x.vorn), xb::upper(y.vorn), true);
    if (vorn != 0) return vorn < 0 ? -1 : 1;
    return ziffernVergleich(x.ziffern, y.ziffern);
}

GezogeneNummer belegnummerZiehen(Belegart art, int rkreis, std::string_view vorschlag, bool vorschlagBehalten,
                                 double vorgang, std::string_view trnr, const Vormerkung& vormerken,
                                 std::string_view kunde) {
    GezogeneNummer n;
    n.feld = zaehlerfeld(art, rkreis);
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) {
        melde("Der Nummernzähler in FIKONST1 ist nicht zugänglich", "Der Beleg wird nicht gedruckt");
        return n;
    }
    if (art == Belegart::Barverkauf) return barverkaufZiehen(*satz, vorschlag, vorschlagBehalten, vormerken, n);
    n.zaehlerVorher = xb::alltrim(satz->fieldGet(n.feld).text());
    n.nummer = xb::upper(xb::alltrim(vorschlagBehalten ? std::string_view(zaehlerstand(*satz, n.feld)) : vorschlag));
    if (n.nummer.empty()) {
        melde("Der Beleg hat keine Nummer", "Bitte eine Nummer eingeben");
        return n;
    }
    if (const std::string fehler = belegnummerFehler(n.nummer); !fehler.empty()) {
        const bool zuLang = xb::len(n.nummer) > laengsteBelegnummer();
        melde("Die Nummer " + n.nummer + " " + fehler,
              vorschlagBehalten ? "Bitte den Zähler " + n.feld + " in den Firmenkonstanten neu setzen"
                                : std::string(zuLang ? "Bitte eine kürzere Nummer wählen" : "Bitte eine andere Nummer wählen"));
        return n;
    }
    const Belegfrage frage{std::string(xb::alltrim(trnr)), vorgang, xb::alltrim(kunde),
                           xb::alltrim(trnr) == "SR" ? kundenkennung(kunde) : std::string()};
    const Belegbesitz t = belegbesitz(n.nummer, frage);
    if (t.fremd) {
        melde("Die Nummer " + n.nummer + " trägt schon ein anderer Beleg",
              belegtraegerText(n.nummer, *t.fremd) + "; bitte eine andere Nummer wählen");
        return n;
    }
    if (belegnummernVergleich(n.nummer, n.zaehlerVorher) < 0) {
        if (!t.eigen) {
            melde("Die Nummer " + n.nummer + " liegt unter dem Zähler " + n.zaehlerVorher,
                  "und gehört zu keinem Beleg dieses Auftrags");
            return n;
        }
        n.ok = true;  // this job's document printed again
        return n;
    }
    if (imFremdenKreis(*satz, n.feld, n.nummer, vorschlagBehalten)) return n;
    satz->fieldPut(dbf::gate::Numbering::pass(), n.feld, xb::Value(rnwandel(n.nummer)));
    satz->commit();
    n.vorgerueckt = true;
    n.ok = true;
    return n;
}

namespace {

// What the ledger knows of the numbers of one text before the digits: the values a
// receivable or a booking carries, and the numbers only another store carries (a job's
// number field, a partial invoice's record, an immediate invoice's kept number), each
// with the first such store.
struct Ledgerstand {
    std::set<long long> gebucht;
    std::map<long long, std::pair<std::string, Belegtraeger>> offen;
};

std::map<std::string, Ledgerstand> ledgerstand() {
    std::map<std::string, Ledgerstand> out;
    const std::vector<Belegeintrag> eintraege = alleBelegtraeger();
    for (const Belegeintrag& e : eintraege)
        if (const Kreisnummer k = kreisnummer(e.nummer); k.breite > 0 && e.traeger.stand == Belegstand::Gebucht)
            out[k.vorn].gebucht.insert(k.wert);
    for (const Belegeintrag& e : eintraege) {
        const Kreisnummer k = kreisnummer(e.nummer);
        if (k.breite == 0 || e.traeger.stand == Belegstand::Gebucht || e.traeger.stand == Belegstand::Gedruckt) continue;
        Ledgerstand& l = out[k.vorn];
        if (!l.gebucht.count(k.wert)) l.offen.emplace(k.wert, std::pair{e.nummer, e.traeger});
    }
    return out;
}

// The runs of numbers no receivable or booking carries, named for one counter: a number
// another store carries alone on its own, with that store.
class Nennung {
public:
    Nennung(Ledgerstand& l, std::vector<Nummernluecke>& out) : l_(l), out_(out) {}
    // Each number of `von` to `bis` (both included) of `k` that nothing books.
    void lauf(const Nummernkreis& k, long long von, long long bis) {
        const bool gutschrift = gutschriftZaehler(k.feld);
        long long ab = von;
        const auto schliessen = [&](long long vor) {
            if (vor > ab) out_.push_back({alsNummer(k.stand.vorn, ab, k.stand.breite),
                                          alsNummer(k.stand.vorn, vor - 1, k.stand.breite), gutschrift, {}});
        };
        for (auto it = l_.offen.lower_bound(von); it != l_.offen.end() && it->first <= bis;) {
            schliessen(it->first);
            nenne(it->second);
            ab = it->first + 1;
            it = l_.offen.erase(it);
        }
        schliessen(bis + 1);
    }
    // The numbers only another store carries that no counter's range named.
    void rest() {
        for (auto& [wert, eintrag] : l_.offen) nenne(eintrag);
        l_.offen.clear();
    }

private:
    void nenne(const std::pair<std::string, Belegtraeger>& e) {
        out_.push_back({e.first, e.first, istGutschrift(e.second.art), belegtraegerText(e.first, e.second)});
    }
    Ledgerstand& l_;
    std::vector<Nummernluecke>& out_;
};

// The numbers counter `k` gave out that nothing books. From where its drawing began (or,
// where the record keeps no beginning, from the lowest number booked in its part of the
// numbers) every number up to the counter, within its range, was given out; below that
// the numbers between two booked ones were. Its part begins where the numbers drawn by
// the counters of lower ranges of its text end.
void gegebeneNummern(const Nummernkreis& k, const std::vector<Nummernkreis>& kreise, Nennung& nennung,
                     const std::set<long long>& gebucht) {
    long long unten = 0;
    for (const Nummernkreis& n : kreise)
        if (n.stand.vorn == k.stand.vorn && n.von < k.von) unten = std::max(unten, std::min(n.stand.wert, k.von));
    const long long oben = k.bis < 0 ? k.stand.wert : std::min(k.stand.wert, k.bis);  // after the last given out
    long long ab = k.beginn;
    if (ab < 0) {
        const auto erste = gebucht.lower_bound(unten);
        if (erste == gebucht.end() || *erste >= oben) return;
        ab = *erste;
    }
    std::optional<long long> vorige;
    for (auto it = gebucht.lower_bound(unten); it != gebucht.end() && *it < ab; ++it) {
        if (vorige && *it > *vorige + 1) nennung.lauf(k, *vorige + 1, *it - 1);
        vorige = *it;
    }
    long long von = ab;
    for (auto it = gebucht.lower_bound(ab); it != gebucht.end() && *it < oben; ++it) {
        if (*it > von) nennung.lauf(k, von, *it - 1);
        von = *it + 1;
    }
    if (oben > von) nennung.lauf(k, von, oben - 1);
}

}  // namespace

std::vector<Nummernluecke> ungebuchteNummern() {
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& fikonst1 = dbf::workspace().select(area::FIKONST1);
    if (!fikonst1.used()) {
        opened.add(area::FIKONST1);
        if (!netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !fikonst1.used()) return {};
    }
    fikonst1.goTop();
    if (fikonst1.eof() || !os::isFile(netpath("FORD", g<Folders>().faktpfad) + ".DBF")) return {};
    const std::vector<Nummernkreis> kreise = nummernkreise(fikonst1);
    std::map<std::string, Ledgerstand> ledger = ledgerstand();
    std::vector<Nummernluecke> out;
    for (const Nummernkreis& k : kreise) {
        Ledgerstand& l = ledger[k.stand.vorn];
        Nennung nennung(l, out);
        gegebeneNummern(k, kreise, nennung, l.gebucht);
    }
    for (auto& [vorn, l] : ledger) Nennung(l, out).rest();
    return out;
}

std::vector<Zaehlerstand> belegzaehler() {
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST1);
    if (!a.used()) {
        opened.add(area::FIKONST1);
        if (!os::isFile(g<Folders>().stpfad + "FIKONST1.DBF") ||
            !netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used())
            return {};
    }
    a.goTop();
    std::vector<Zaehlerstand> out;
    if (a.eof()) return out;
    for (const char* feld : kBelegzaehler) {
        if (!a.hasField(feld)) continue;
        const std::string beginn = counterBeginField(feld);
        out.push_back({feld, zaehlerstand(a, feld), a.hasField(beginn) ? xb::alltrim(fieldText(a, beginn)) : ""});
    }
    if (a.hasField(kBarverkaufszaehler))
        out.push_back({kBarverkaufszaehler, barverkaufsnummer(a.fieldGet(kBarverkaufszaehler).number()), ""});
    return out;
}

std::vector<Zaehlerhebung> belegzaehlerHalten(const std::vector<Zaehlerstand>& vorher,
                                              const std::vector<AusgegebeneNummer>& ausgegeben) {
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) return {};
    const std::vector<Nummernkreis> kreise = nummernkreise(*satz);
    std::map<std::string, Ledgerstand> ledger;
    bool ledgerGelesen = false;
    std::vector<Zaehlerhebung> out;
    for (const char* feld : kBelegzaehler) {
        if (!satz->hasField(feld)) continue;
        const std::string stand = zaehlerstand(*satz, feld);
        std::string auf = stand;
        std::string beginn;  // where its drawing began before the restore, when it takes that stand
        for (const Zaehlerstand& v : vorher)
            if (v.feld == feld && belegnummernVergleich(v.stand, auf) > 0) {
                auf = v.stand;
                beginn = v.beginn;
            }
        // The highest number put out of its kind in its range at or above the counter.
        const Nummernkreis* kreis = kreisVon(kreise, feld);
        const auto seinesKreises = [&](std::string_view nummer) {
            return kreis && kreis->haelt(kreisnummer(nummer)) && belegnummernVergleich(nummer, stand) >= 0;
        };
        for (const AusgegebeneNummer& a : ausgegeben)
            if (a.gutschrift == gutschriftZaehler(feld) && seinesKreises(a.nummer))
                if (const std::string danach = rnwandel(xb::upper(xb::alltrim(a.nummer)));
                    belegnummernVergleich(danach, auf) > 0)
                    auf = danach;
        if (auf == stand) continue;
        satz->fieldPut(dbf::gate::Numbering::pass(), feld, xb::Value(auf));
        out.push_back({feld, stand, auf});
        const std::string beginnFeld = counterBeginField(feld);
        const Kreisnummer b = kreisnummer(beginn), hoch = kreisnummer(auf);
        if (!kreis || !satz->hasField(beginnFeld)) continue;
        if (b.breite == 0 || b.vorn != hoch.vorn || b.wert > hoch.wert) {
            // The lowest number of its range at or above the counter that was put out.
            if (!ledgerGelesen) ledger = ledgerstand(), ledgerGelesen = true;
            std::optional<long long> erste;
            const auto nimm = [&](long long wert) {
                if (wert >= kreis->stand.wert && wert < hoch.wert && (!erste || wert < *erste)) erste = wert;
            };
            if (const auto l = ledger.find(kreis->stand.vorn); l != ledger.end()) {
                for (long long wert : l->second.gebucht) nimm(wert);
                for (const auto& [wert, traeger] : l->second.offen) nimm(wert);
            }
            for (const AusgegebeneNummer& a : ausgegeben)
                if (seinesKreises(a.nummer)) nimm(kreisnummer(a.nummer).wert);
            if (!erste || *erste == kreis->stand.wert) continue;
            beginn = alsNummer(kreis->stand.vorn, *erste, kreis->stand.breite);
        }
        satz->fieldPut(dbf::gate::Numbering::pass(), beginnFeld, xb::Value(beginn));
    }
    // The cash sales' counter holds the last number issued: never below where it stood.
    if (satz->hasField(kBarverkaufszaehler)) {
        const double stand = satz->fieldGet(kBarverkaufszaehler).number();
        double auf = stand;
        for (const Zaehlerstand& v : vorher)
            if (v.feld == kBarverkaufszaehler) auf = std::max(auf, xb::val(v.stand).value);
        if (auf > stand) {
            satz->fieldPut(dbf::gate::Numbering::pass(), kBarverkaufszaehler, xb::Value(auf, 0));
            out.push_back({kBarverkaufszaehler, barverkaufsnummer(stand), barverkaufsnummer(auf)});
        }
    }
    if (!out.empty()) satz->commit();
    return out;
}

bool barverkaufVorschlag(double& bvnr) {
    const KeepSelected keep;
    OpenedTables opened;
    dbf::WorkArea& a = dbf::workspace().select(area::FIKONST1);
    if (!a.used()) {
        opened.add(area::FIKONST1);
        if (!netopen("FIKONST1", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return false;
    }
    a.goTop();
    bvnr = std::max(a.eof() ? 0 : a.fieldGet("BVNR").number(), hoechsteBarverkaufsnummer()) + 1;
    return true;
}

bool belegnummerZurueckgeben(const GezogeneNummer& n) {
    if (!n.ok || !n.vorgerueckt) return false;
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) return false;
    if (n.feld == zaehlerfeld(Belegart::Barverkauf, 1)) {
        if (satz->fieldGet(n.feld).number() != xb::val(n.nummer).value) return false;
        satz->fieldPut(dbf::gate::Numbering::pass(), n.feld, xb::Value(xb::val(n.zaehlerVorher).value, 0));
        satz->commit();
        return true;
    }
    if (xb::alltrim(satz->fieldGet(n.feld).text()) != rnwandel(n.nummer)) return false;
    satz->fieldPut(dbf::gate::Numbering::pass(), n.feld, xb::Value(n.zaehlerVorher));
    satz->commit();
    return true;
}

}  // namespace veq
