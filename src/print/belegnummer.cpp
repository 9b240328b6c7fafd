#include "print/belegnummer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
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
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/startvalues.h"
#include "xb/number.h"
#include "xb/text.h"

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
    n.zaehlerVorher = xb::alltrim(xb::str(zaehler, 7, 0));
    const double vergeben = std::max(zaehler, hoechsteBarverkaufsnummer());
    const std::string getippt = xb::alltrim(vorschlag);
    const bool ziffern = !getippt.empty() && getippt.find_first_not_of("0123456789") == std::string::npos;
    const double nummer = vorschlagBehalten ? vergeben + 1 : ziffern ? xb::val(getippt).value : 0;
    if (nummer < 1 || nummer > 9999999) {
        melde("Die Barverkaufsnummer " + getippt + " ist keine Nummer von 1 bis 9999999",
              "Bitte eine andere Nummer wählen");
        return n;
    }
    n.nummer = xb::alltrim(xb::str(nummer, 7, 0));
    if (nummer <= vergeben) {
        melde("Die Barverkaufsnummer " + n.nummer + " ist schon vergeben",
              "Die nächste freie Nummer ist " + xb::alltrim(xb::str(vergeben + 1, 7, 0)));
        return n;
    }
    if (vormerken && !vormerken(n.nummer)) return n;
    satz.fieldPut(n.feld, xb::Value(nummer, 0));
    satz.commit();
    n.vorgerueckt = true;
    n.ok = true;
    return n;
}

}  // namespace

bool istGutschrift(std::string_view trnr) { return xb::alltrim(trnr) == "GR"; }

std::string zaehlerfeld(Belegart art, int rkreis) {
    if (art == Belegart::Gutschrift) return "GNUMMER";
    if (art == Belegart::Barverkauf) return "BVNR";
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
    if (buchungsdateiDa() && n.nummer.size() > buchungsnummerBreite()) {
        melde("Die Nummer " + n.nummer + " ist länger als " + std::to_string(buchungsnummerBreite()) + " Zeichen",
              "Die Buchungsdatei DEBIT.DBF kann sie nicht ganz aufnehmen");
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
    satz->fieldPut(n.feld, xb::Value(rnwandel(n.nummer)));
    satz->commit();
    n.vorgerueckt = true;
    n.ok = true;
    return n;
}

namespace {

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

// The runs strictly between two neighbours of `werte` (ascending) that neither carries.
void zwischen(const std::vector<long long>& werte, const Kreisnummer& zaehler, bool gutschrift,
              std::vector<Nummernluecke>& out) {
    for (std::size_t i = 0; i + 1 < werte.size(); ++i)
        if (werte[i + 1] > werte[i] + 1)
            out.push_back({alsNummer(zaehler.vorn, werte[i] + 1, zaehler.breite),
                           alsNummer(zaehler.vorn, werte[i + 1] - 1, zaehler.breite), gutschrift});
}

// The gaps below one counter among the values the receivables carry in its circle. From
// where its drawing began (`beginn`, below 0 where nobody knows) every number up to the
// counter was drawn; below that only the numbers between two booked ones were.
void luecken(const Kreisnummer& zaehler, long long untergrenze, long long beginn, const std::vector<long long>& belegt,
             bool gutschrift, std::vector<Nummernluecke>& out) {
    std::vector<long long> imKreis;
    for (long long w : belegt)
        if (w >= untergrenze && w < zaehler.wert) imKreis.push_back(w);
    std::sort(imKreis.begin(), imKreis.end());
    imKreis.erase(std::unique(imKreis.begin(), imKreis.end()), imKreis.end());
    const auto ab = beginn < 0 ? imKreis.begin() : std::lower_bound(imKreis.begin(), imKreis.end(), beginn);
    zwischen({imKreis.begin(), ab}, zaehler, gutschrift, out);
    std::vector<long long> gezogen(ab, imKreis.end());
    if (beginn >= 0) gezogen.insert(gezogen.begin(), beginn - 1);  // the one before the first drawn
    if (gezogen.empty()) return;
    gezogen.push_back(zaehler.wert);  // the counter is the next to give out
    zwischen(gezogen, zaehler, gutschrift, out);
}

// Where the drawing of counter `feld` (now at `zaehler`) began, not below `untergrenze`;
// below 0 where the record keeps none of the counter's circle (a table from before it
// was kept, or a counter moved to another text by a typed number).
long long beginnDerZiehung(const dbf::WorkArea& fikonst1, const std::string& feld, const Kreisnummer& zaehler,
                           long long untergrenze) {
    const std::string beginnFeld = counterBeginField(feld);
    if (beginnFeld.empty() || !fikonst1.hasField(beginnFeld)) return -1;
    const std::string text = xb::alltrim(fieldText(fikonst1, beginnFeld));
    if (text.empty()) return -1;
    const Kreisnummer b = kreisnummer(text);
    if (b.breite == 0 || b.vorn != zaehler.vorn || b.wert > zaehler.wert) return -1;
    return std::max(b.wert, untergrenze);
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
    if (fikonst1.eof()) return {};
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    if (!ford.used()) {
        opened.add(area::FORD);
        if (!os::isFile(netpath("FORD", g<Folders>().faktpfad) + ".DBF") ||
            !netopen("FORD", "S", 0, g<Network>().netdf, g<Folders>().faktpfad) || !ford.used())
            return {};
    }
    // The values the receivables carry, by kind (credit notes apart) and text before the digits.
    // A receivable marked deleted carried its number all the same.
    std::map<std::pair<bool, std::string>, std::vector<long long>> belegt;
    {
        const AllRecords alle(ford);
        const int order = ford.order();
        ford.setOrder(0);
        for (ford.goTop(); !ford.eof(); ford.skip()) {
            const Kreisnummer k = kreisnummer(xb::alltrim(ford.fieldGet("RNR").text()));
            if (k.breite > 0) belegt[{istGutschrift(ford.fieldGet("TRNR").text()), k.vorn}].push_back(k.wert);
        }
        ford.setOrder(order);
    }
    struct Zaehler {
        std::string feld;
        bool gutschrift;
        Kreisnummer stand;
    };
    std::vector<Zaehler> zaehler;
    for (const char* feld : {"RNUMMER", "RNUMMER1", "RNUMMER2", "GNUMMER"})
        if (fikonst1.hasField(feld))
            zaehler.push_back({feld, std::string_view(feld) == "GNUMMER", kreisnummer(zaehlerstand(fikonst1, feld))});
    std::vector<Nummernluecke> out;
    for (const Zaehler& z : zaehler) {
        if (z.stand.breite == 0) continue;
        // Another circle's counter below this one of the same text ends that circle.
        long long untergrenze = 0;
        for (const Zaehler& anderer : zaehler)
            if (anderer.gutschrift == z.gutschrift && anderer.stand.vorn == z.stand.vorn &&
                anderer.stand.wert < z.stand.wert)
                untergrenze = std::max(untergrenze, anderer.stand.wert);
        const auto it = belegt.find({z.gutschrift, z.stand.vorn});
        luecken(z.stand, untergrenze, beginnDerZiehung(fikonst1, z.feld, z.stand, untergrenze),
                it == belegt.end() ? std::vector<long long>{} : it->second, z.gutschrift, out);
    }
    return out;
}

namespace {

constexpr const char* kBelegzaehler[] = {"RNUMMER", "RNUMMER1", "RNUMMER2", "GNUMMER"};

bool gutschriftZaehler(std::string_view feld) { return feld == "GNUMMER"; }

// What counter `z` (of `alle`) must keep below it of the numbers put out: the highest of
// its circle, or none.
std::optional<std::string> hoechsteImKreis(const Zaehlerstand& z, const std::vector<Zaehlerstand>& alle,
                                           const std::vector<AusgegebeneNummer>& ausgegeben) {
    const Teile kreis = teile(z.stand);
    const auto desKreises = [&](const std::string& nummer, bool gutschrift) {
        if (gutschrift != gutschriftZaehler(z.feld) || teile(nummer).ziffern.empty() ||
            xb::upper(teile(nummer).vorn) != xb::upper(kreis.vorn) || belegnummernVergleich(nummer, z.stand) < 0)
            return false;
        for (const Zaehlerstand& anderer : alle)
            if (anderer.feld != z.feld && gutschriftZaehler(anderer.feld) == gutschriftZaehler(z.feld) &&
                belegnummernVergleich(anderer.stand, z.stand) > 0 && belegnummernVergleich(nummer, anderer.stand) >= 0)
                return false;
        return true;
    };
    std::optional<std::string> hoechste;
    for (const AusgegebeneNummer& a : ausgegeben)
        if (desKreises(a.nummer, a.gutschrift) && (!hoechste || belegnummernVergleich(a.nummer, *hoechste) > 0))
            hoechste = xb::upper(xb::alltrim(a.nummer));
    return hoechste;
}

}  // namespace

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
    for (const char* feld : kBelegzaehler)
        if (a.hasField(feld)) out.push_back({feld, zaehlerstand(a, feld)});
    return out;
}

std::vector<Zaehlerhebung> belegzaehlerHalten(const std::vector<Zaehlerstand>& vorher,
                                              const std::vector<AusgegebeneNummer>& ausgegeben) {
    Zaehlersatz zaehler;
    dbf::WorkArea* satz = zaehler.satz();
    if (!satz) return {};
    std::vector<Zaehlerstand> jetzt;
    for (const char* feld : kBelegzaehler)
        if (satz->hasField(feld)) jetzt.push_back({feld, zaehlerstand(*satz, feld)});
    std::vector<Zaehlerhebung> out;
    for (const Zaehlerstand& z : jetzt) {
        std::string auf = z.stand;
        for (const Zaehlerstand& v : vorher)
            if (v.feld == z.feld && belegnummernVergleich(v.stand, auf) > 0) auf = v.stand;
        if (const std::optional<std::string> hoechste = hoechsteImKreis(z, jetzt, ausgegeben))
            if (const std::string danach = rnwandel(*hoechste); belegnummernVergleich(danach, auf) > 0) auf = danach;
        if (auf == z.stand) continue;
        satz->fieldPut(z.feld, xb::Value(auf));
        out.push_back({z.feld, z.stand, auf});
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
        satz->fieldPut(n.feld, xb::Value(xb::val(n.zaehlerVorher).value, 0));
        satz->commit();
        return true;
    }
    if (xb::alltrim(satz->fieldGet(n.feld).text()) != rnwandel(n.nummer)) return false;
    satz->fieldPut(n.feld, xb::Value(n.zaehlerVorher));
    satz->commit();
    return true;
}

}  // namespace veq
