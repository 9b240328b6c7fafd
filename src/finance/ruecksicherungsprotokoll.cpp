/*
 * Keeps a journal on disk of what stood before a restore of the master data, so that a restore cut
 * short can be completed later. ruecksicherungVormerken writes the UebergabenVorher as
 * tab-separated lines closed by a checksum, and ruecksicherungErledigt removes the file. If it is
 * still there, ruecksicherungNachholen reads it back, lets ruecksicherungsEnde put bookings and
 * job numbers right, holds the number counters and reports to the user. The journal goes only when
 * everything succeeded; an unreadable one is moved aside. Writer and reader share no description
 * of the format, so a tag or word order changed in one must be changed in the other.
 */
#include "finance/ruecksicherungsprotokoll.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>

#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/protokolldatei.h"
#include "finance/restoredjobnumbers.h"
#include "finance/uebergabelauf.h"
#include "os/listing.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workfile.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/folders.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kRueckArbeit = "ruecksicherung.neu";
constexpr const char* kRueckBeiseite = "ruecksicherung.beschaedigt";
// Meant for a person opening the file: protokollEinlesen skips the head line without interpreting
// it, though the checksum covers it.
constexpr const char* kRueckKopf = "Rücksicherung Stammdateien";

// File names are appended directly, so faktpfad has to end with a separator.
std::string protokollOrdner() { return os::native(g<Folders>().faktpfad); }
std::string protokollPfad() { return ruecksicherungsprotokollPfad(); }

// Turns pairs of hex digits back into bytes: "4152" gives "AR". Empty input is valid and gives an
// empty text; an odd length or a foreign character gives nullopt.
std::optional<std::string> ausHexText(std::string_view s) {
    if (s.size() % 2) return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < s.size(); i += 2) {
        unsigned v = 0;
        const auto [ende, fehler] = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        // The end has to be checked too, since from_chars accepts "4G" as 4 and merely stops
        // early.
        if (fehler != std::errc() || ende != s.data() + i + 2) return std::nullopt;
        out += static_cast<char>(v);
    }
    return out;
}

// Lower-case hex without leading zeros. A 64-bit number needs at most 16 digits and to_chars
// writes no terminator, so the buffer suffices. The reader compares this text, not the number.
std::string summenText(std::uint64_t n) {
    char buf[17];
    const auto [ende, fehler] = std::to_chars(buf, buf + sizeof buf, n, 16);
    return fehler == std::errc() ? std::string(buf, ende) : std::string();
}

// One field's value as one word of the journal: its type, then what restores it exactly.
std::string wertWort(const xb::Value& v) {
    // Text is written as hex so that a tab, line break or "=" in it cannot break up the line. A
    // number carries scale and width as well: 12.5 with scale 2 and width 8 becomes "N2:8:12.5".
    switch (v.typeCode()) {
        case 'C': return "C" + xb::hexDigits(v.text());
        case 'L': return v.logical() ? "LT" : "LF";
        case 'D': return "D" + xb::dtos(v.date());
        case 'N': {
            char buf[64];
            // Seventeen significant digits are enough to get the identical double back.
            std::snprintf(buf, sizeof buf, "N%d:%d:%.17g", v.num().scale, v.num().width, v.num().value);
            return buf;
        }
        default: return "U";
    }
}

// The inverse of wertWort. A word it cannot read gives nullopt, which makes protokollEinlesen
// refuse the whole journal.
std::optional<xb::Value> wortWert(std::string_view w) {
    if (w.empty()) return std::nullopt;
    const std::string_view rest = w.substr(1);
    switch (w.front()) {
        case 'C':
            if (auto t = ausHexText(rest)) return xb::Value(std::move(*t));
            return std::nullopt;
        case 'L':
            if (rest == "T" || rest == "F") return xb::Value(rest == "T");
            return std::nullopt;
        case 'D':
            // An empty date arrives as blanks or as nothing at all; both are accepted besides the
            // eight-character form.
            if (rest.size() == 8 || rest.find_first_not_of(' ') == std::string_view::npos)
                return xb::Value(xb::stod(rest));
            return std::nullopt;
        case 'N': {
            int scale = 0, width = 0;
            double d = 0;
            char nach = 0;
            const std::string s(rest);
            // The trailing %c catches leftovers: "2:8:12.5x" yields four conversions instead of
            // three and is refused. The copy into a string is needed because a string_view has no
            // terminator.
            if (std::sscanf(s.c_str(), "%d:%d:%lf%c", &scale, &width, &d, &nach) != 3) return std::nullopt;
            xb::Value v(d, scale);
            v.num().width = width;
            return v;
        }
        // The inner optional is spelled out because an empty Value is a valid result here and must
        // stay distinct from nullopt.
        case 'U': return rest.empty() ? std::optional<xb::Value>(xb::Value()) : std::nullopt;
        default: return std::nullopt;
    }
}

// Splits at each tab and keeps empty words, since an empty text is written as an empty word:
// "BUCHUNG\t3130\t\t" has four words. The result has at least one word, even for an empty line.
// The views point into the caller's text and must not outlive it.
std::vector<std::string_view> protokollWoerter(std::string_view zeile) {
    std::vector<std::string_view> out;
    for (std::size_t von = 0;;) {
        const std::size_t bis = zeile.find('\t', von);
        // For the last word `bis` is npos; the huge length this gives is cut by substr to what
        // remains.
        out.push_back(zeile.substr(von, bis - von));
        if (bis == std::string_view::npos) return out;
        von = bis + 1;
    }
}

using Felder = std::vector<std::pair<std::string, xb::Value>>;

// Each field begins with its own tab, so the result can follow a tag directly. Names are written
// as they are and so must contain no tab, "=" or line break.
std::string felderText(const Felder& felder) {
    std::string s;
    for (const auto& [name, v] : felder) s += "\t" + name + "=" + wertWort(v);
    return s;
}

// Reads the words from index `ab` on as name=value. On false, `out` may already hold the fields
// before the bad one, so callers drop the row.
bool felderLesen(const std::vector<std::string_view>& w, std::size_t ab, Felder& out) {
    for (std::size_t i = ab; i < w.size(); ++i) {
        const std::size_t gleich = w[i].find('=');
        if (gleich == 0 || gleich == std::string_view::npos) return false;
        const std::optional<xb::Value> v = wortWert(w[i].substr(gleich + 1));
        if (!v) return false;
        out.emplace_back(std::string(w[i].substr(0, gleich)), *v);
    }
    return true;
}

// The journal's text read into `out`; why it can't be, empty when it could.
std::string protokollEinlesen(const std::string& text, UebergabenVorher& out) {
    const std::size_t kopf = text.find('\n');
    if (kopf == std::string::npos) return "es ist abgeschnitten";
    // Searched from the back for the closing line. The head line contains free text that might
    // include the same word, hence the test that the hit lies behind it.
    const std::size_t ende = text.rfind("ENDE ");
    if (ende == std::string::npos || ende <= kopf) return "es ist abgeschnitten";
    std::string_view schluss = std::string_view(text).substr(ende + 5);
    // Without the final line break the last write did not get through to its end, even if the
    // checksum looks whole.
    if (schluss.empty() || schluss.back() != '\n') return "es ist abgeschnitten";
    schluss.remove_suffix(1);
    // Covers everything before the closing line, head included, just as ruecksicherungVormerken
    // computes it before appending that line.
    if (schluss != summenText(pruefsumme(std::string_view(text).substr(0, ende)))) return "seine Prüfsumme stimmt nicht";
    std::string_view rest = std::string_view(text).substr(kopf + 1, ende - kopf - 1);
    while (!rest.empty()) {
        const std::size_t nl = rest.find('\n');
        if (nl == std::string_view::npos) return "eine Zeile ist abgeschnitten";
        const std::vector<std::string_view> w = protokollWoerter(rest.substr(0, nl));
        rest.remove_prefix(nl + 1);
        if (w.size() >= 4 && (w[0] == "BUCHUNG" || w[0] == "BERICHTIGUNG" || w[0] == "SATZBUCHUNG")) {
            UebergebeneBuchung b;
            b.berichtigung = w[0] == "BERICHTIGUNG";
            const auto nummer = ausHexText(w[1]), art = ausHexText(w[2]), text = ausHexText(w[3]);
            if (!nummer || !art || !text || !felderLesen(w, 4, b.felder)) return "eine Buchung ist nicht lesbar";
            b.nummer = *nummer;
            b.art = *art;
            b.text = *text;
            if (w[0] == "SATZBUCHUNG") {
                // The list exists only once SATZDEBIT has been read, so a row of the set that
                // comes before its mark makes the journal unreadable.
                if (!out.satzBuchungen) return "eine Buchung ist nicht lesbar";
                out.satzBuchungen->push_back(std::move(b));
            } else {
                // A booking row by itself shows that DEBIT was read; the separate mark
                // DEBITGELESEN is needed for a table that was read and had none.
                out.buchungenGelesen = true;
                out.buchungen.push_back(std::move(b));
            }
        } else if (w.size() >= 2 && (w[0] == "FORDERUNG" || w[0] == "SATZFORDERUNG")) {
            Forderungsstand f;
            const auto nummer = ausHexText(w[1]);
            if (!nummer || !felderLesen(w, 2, f.felder)) return "eine Forderung ist nicht lesbar";
            f.nummer = *nummer;
            if (w[0] == "SATZFORDERUNG" && !out.satzForderungen) return "eine Forderung ist nicht lesbar";
            (w[0] == "SATZFORDERUNG" ? *out.satzForderungen : out.forderungen).push_back(std::move(f));
        } else if (w.size() == 1 && w[0] == "DEBITGELESEN") {
            out.buchungenGelesen = true;
        } else if (w.size() == 1 && w[0] == "FORDGELESEN") {
            out.forderungenGelesen = true;
        } else if (w.size() == 1 && w[0] == "SATZDEBIT") {
            // Creates an empty list, which says "read, nothing in it"; without this line the
            // optional stays unset, meaning "not read". SATZFORD and SATZTABELLE work the same
            // way.
            out.satzBuchungen.emplace();
        } else if (w.size() == 1 && w[0] == "SATZFORD") {
            out.satzForderungen.emplace();
        } else if (w.size() == 4 && w[0] == "AUFTRAG") {
            const auto nummer = ausHexText(w[1]), art = ausHexText(w[2]), auftrag = ausHexText(w[3]);
            char* ende = nullptr;
            const double nr = auftrag ? std::strtod(auftrag->c_str(), &ende) : 0;
            // The order of the tests matters: `ende` is still null when the job number could not
            // be decoded, so it is dereferenced last. A number with anything after it is refused.
            if (!nummer || !art || !auftrag || auftrag->empty() || *ende) return "ein Auftrag ist nicht lesbar";
            // The source has to be "VORDAT", because auftragsbelegeBehalten picks out the jobs'
            // former numbers by it.
            out.auftraege.push_back({*nummer, {"VORDAT", *art, nr, {}, {}, Belegstand::Gezogen, false}, {}});
        } else if (w.size() == 4 && w[0] == "TABELLE") {
            const auto name = ausHexText(w[1]), ordner = ausHexText(w[2]);
            // "N" means the table was not there, "J" there but not read, "JJ" there and read.
            if (!name || !ordner || (w[3] != "N" && w[3] != "J" && w[3] != "JJ")) return "eine Tabelle ist nicht lesbar";
            out.tabellen.push_back({*name, *ordner, w[3] != "N", w[3] == "JJ", {}, std::nullopt, {}, {}});
        } else if (w.size() == 1 && w[0] == "SATZTABELLE") {
            // The row lines carry no table name; they belong to the TABELLE line last read, so one
            // without such a line before it is an error.
            if (out.tabellen.empty()) return "eine Tabelle ist nicht lesbar";
            out.tabellen.back().satz.emplace();
        } else if (!w.empty() && (w[0] == "STAMMZEILE" || w[0] == "KUNDENZEILE")) {
            Tabellenzeile z;
            if (out.tabellen.empty() || !felderLesen(w, 1, z.felder)) return "ein Stammsatz ist nicht lesbar";
            BehalteneTabelle& t = out.tabellen.back();
            (w[0] == "STAMMZEILE" ? t.stammZeilen : t.kundenZeilen).push_back(std::move(z));
        } else if (!w.empty() && (w[0] == "ZEILE" || w[0] == "SATZZEILE")) {
            Tabellenzeile z;
            if (out.tabellen.empty() || !felderLesen(w, 1, z.felder)) return "eine Tabellenzeile ist nicht lesbar";
            BehalteneTabelle& t = out.tabellen.back();
            if (w[0] == "SATZZEILE" && !t.satz) return "eine Tabellenzeile ist nicht lesbar";
            (w[0] == "SATZZEILE" ? *t.satz : t.zeilen).push_back(std::move(z));
        } else if (w.size() == 4 && w[0] == "ZAEHLER") {
            const auto feld = ausHexText(w[1]), stand = ausHexText(w[2]), beginn = ausHexText(w[3]);
            if (!feld || !stand || !beginn) return "ein Nummernzähler ist nicht lesbar";
            out.zaehler.push_back({*feld, *stand, *beginn});
        } else {
            // One unknown tag discards the whole journal instead of being skipped, as a restore
            // completed from half the data would go unnoticed.
            return "eine Zeile ist unbekannt";
        }
    }
    return {};
}

// The journal put aside under a name that says so (a copy where it is a file; a link or
// anything else moved there as it is); its name, as the user reads it.
std::string protokollBeiseite() {
    // Takes the first free name, so an earlier damaged journal is not overwritten: first
    // "ruecksicherung.beschaedigt.txt", then "ruecksicherung.beschaedigt.2.txt" and so on.
    std::string name;
    for (int n = 1; name.empty() || os::entryExists(protokollOrdner() + name); ++n)
        name = std::string(kRueckBeiseite) + (n == 1 ? "" : "." + std::to_string(n)) + ".txt";
    // On failure this throws, so the user is not told of a new name the file does not have.
    if (os::renameEntry(protokollPfad(), protokollOrdner() + name) != 0) throw dbf::Error(protokollPfad(), std::strerror(errno));
    return g<Folders>().faktpfad + name;
}

}  // namespace

// Writes the journal that ruecksicherungNachholen works from. With no bookings, receivables,
// counters, jobs or table rows to keep, it writes none; rows of the set, or master and customer
// rows alone, do not count.
void ruecksicherungVormerken(const UebergabenVorher& vorher) {
    const bool zeilen = std::any_of(vorher.tabellen.begin(), vorher.tabellen.end(),
                                    [](const BehalteneTabelle& t) { return !t.zeilen.empty(); });
    if (vorher.buchungen.empty() && vorher.forderungen.empty() && vorher.zaehler.empty() && vorher.auftraege.empty() &&
        !zeilen)
        return;
    // Has to stay a single line, since the reader takes everything up to the first line break as
    // the head.
    std::string inhalt = std::string(kRueckKopf) + " am Arbeitsplatz " + os::computerName() + " (" + os::userName() +
                         "), seit " + xb::dtoc(xb::Date::today(), true) + "\n";
    for (const UebergebeneBuchung& b : vorher.buchungen)
        inhalt += std::string(b.berichtigung ? "BERICHTIGUNG" : "BUCHUNG") + "\t" + xb::hexDigits(b.nummer) + "\t" +
                  xb::hexDigits(b.art) + "\t" + xb::hexDigits(b.text) + felderText(b.felder) + "\n";
    for (const Forderungsstand& f : vorher.forderungen)
        inhalt += "FORDERUNG\t" + xb::hexDigits(f.nummer) + felderText(f.felder) + "\n";
    if (vorher.buchungenGelesen) inhalt += "DEBITGELESEN\n";
    if (vorher.forderungenGelesen) inhalt += "FORDGELESEN\n";
    // The set's rows after the mark that it was read, so that each finds its list.
    if (vorher.satzBuchungen) {
        inhalt += "SATZDEBIT\n";
        for (const UebergebeneBuchung& b : *vorher.satzBuchungen)
            inhalt += "SATZBUCHUNG\t" + xb::hexDigits(b.nummer) + "\t" + xb::hexDigits(b.art) + "\t" +
                      xb::hexDigits(b.text) + felderText(b.felder) + "\n";
    }
    if (vorher.satzForderungen) {
        inhalt += "SATZFORD\n";
        for (const Forderungsstand& f : *vorher.satzForderungen)
            inhalt += "SATZFORDERUNG\t" + xb::hexDigits(f.nummer) + felderText(f.felder) + "\n";
    }
    for (const Belegeintrag& e : vorher.auftraege) {
        char nr[32];
        // Written with all its digits so that the job number compares equal when used as a map key
        // after reading.
        std::snprintf(nr, sizeof nr, "%.17g", e.traeger.auftrag);
        inhalt += "AUFTRAG\t" + xb::hexDigits(e.nummer) + "\t" + xb::hexDigits(e.traeger.art) + "\t" + xb::hexDigits(nr) + "\n";
    }
    // Each table's rows after its head, the set's after the mark that it was read.
    for (const BehalteneTabelle& t : vorher.tabellen) {
        inhalt += "TABELLE\t" + xb::hexDigits(t.name) + "\t" + xb::hexDigits(t.ordner) + "\t" +
                  (t.gelesen ? "JJ" : t.da ? "J" : "N") + "\n";
        for (const Tabellenzeile& z : t.zeilen) inhalt += "ZEILE" + felderText(z.felder) + "\n";
        for (const Tabellenzeile& z : t.stammZeilen) inhalt += "STAMMZEILE" + felderText(z.felder) + "\n";
        for (const Tabellenzeile& z : t.kundenZeilen) inhalt += "KUNDENZEILE" + felderText(z.felder) + "\n";
        // Leaving out the mark is how the reader learns that the set's table was not read; an
        // empty one still gets its mark.
        if (!t.satz) continue;
        inhalt += "SATZTABELLE\n";
        for (const Tabellenzeile& z : *t.satz) inhalt += "SATZZEILE" + felderText(z.felder) + "\n";
    }
    for (const Zaehlerstand& z : vorher.zaehler)
        inhalt += "ZAEHLER\t" + xb::hexDigits(z.feld) + "\t" + xb::hexDigits(z.stand) + "\t" + xb::hexDigits(z.beginn) + "\n";
    // The right-hand side is evaluated before the text grows, so the checksum does not include its
    // own line.
    inhalt += "ENDE " + summenText(pruefsumme(inhalt)) + "\n";
    protokollSchreiben(protokollPfad(), protokollOrdner() + kRueckArbeit, protokollOrdner(), inhalt, true);
}

// A journal that is already gone is no error. One that cannot be removed throws, because leaving
// it would make the restore count as interrupted.
void ruecksicherungErledigt() {
    if (const os::Entry protokoll = os::lookAt(protokollPfad());
        protokoll.exists() && os::removeSeen(protokollPfad(), protokoll) != 0)
        throw dbf::Error(protokollPfad(), std::strerror(errno));
}

// True when nothing is left to do: no journal, an unreadable one put aside, or everything
// completed. False keeps the journal for another attempt.
bool ruecksicherungNachholen(const char* wnr) {
    const std::optional<std::string> text = protokollLesen(protokollPfad());
    // errno still comes from protokollLesen here; a call placed in between could change it and
    // turn "no journal" into "unreadable".
    if (!text && errno == ENOENT) return true;
    UebergabenVorher vorher;
    const std::string grund = !text ? (errno == ELOOP ? std::string("an seinem Platz steht ein Verweis oder keine Datei")
                                                      : std::string(std::strerror(errno)))
                                    : protokollEinlesen(*text, vorher);
    // `vorher` may be partly filled at this point, so nothing from it is applied.
    if (!grund.empty()) {
        const std::string daneben = protokollBeiseite();
        meldung(wnr, {"Eine Rücksicherung Stammdateien wurde vor ihrem Ende unterbrochen; ihr Protokoll",
                      os::systemName(protokollPfad()) + " ist nicht lesbar (" + grund + ") und liegt jetzt als " + daneben + " daneben.",
                      "Seit ihrer Sicherung übergebene Buchungen können wieder offen stehen:",
                      "bitte vor der nächsten Übergabe mit der Buchhaltung abgleichen"});
        return true;
    }
    const RuecksicherungsEnde behalten = ruecksicherungsEnde(vorher);
    std::vector<std::string> zeilen{"Eine Rücksicherung Stammdateien wurde vor ihrem Ende unterbrochen."};
    if (behalten.buchungen.empty())
        zeilen.push_back("Die seit ihrer Sicherung übergebenen Buchungen stehen als übergeben, wie sie gingen.");
    zeilen.insert(zeilen.end(), behalten.buchungen.begin(), behalten.buchungen.end());
    zeilen.insert(zeilen.end(), behalten.auftraege.begin(), behalten.auftraege.end());
    // No counter stays below where it stood before the restore: no number is drawn twice.
    for (const Zaehlerhebung& z : belegzaehlerHalten(vorher.zaehler, {})) zeilen.push_back(zaehlerGehaltenText(z));
    // Told before the journal goes: a kill between tells it again, never not at all.
    meldung(wnr, zeilen);
    // If a table or record was locked, the journal stays and the next call goes through the same
    // steps again.
    if (behalten.ganz) ruecksicherungErledigt();
    return behalten.ganz;
}

// Bookings and receivables come first, because auftragsbelegeBehalten reads the ledger afresh and
// gives jobs the numbers it finds there.
RuecksicherungsEnde ruecksicherungsEnde(const UebergabenVorher& vorher) {
    RuecksicherungsEnde ende;
    UebergabenBehalten b = uebergabenBehalten(vorher);
    ende.buchungen = std::move(b.zeilen);
    ende.ganz = b.ganz;
    // This call can only turn `ganz` to false, so a failure of the first step is not covered up by
    // success in the second.
    ende.auftraege = auftragsbelegeBehalten(vorher.auftraege, ende.ganz);
    return ende;
}

std::string zaehlerGehaltenText(const Zaehlerhebung& z) {
    return "Nummernzähler " + z.feld + " auf " + z.auf + " gehalten (Sicherung: " + z.von +
           "), damit keine Nummer zweimal vergeben wird";
}

void unterbrocheneRuecksicherungAbschliessen() {
    // Asked first, so that the usual case without a journal starts no run and opens no table.
    if (!ruecksicherungUnterbrochen()) return;
    UebergabeLauf lauf("Abschluss einer unterbrochenen Rücksicherung Stammdateien");
    if (!lauf.gehalten() || !buchungsdateiDa()) return;
    const KeepSelected keep;
    OpenedTables tables;
    // Noted only if DEBIT was not in use yet, so that a table the caller already had open is not
    // counted as opened here. It has to come before debitDa.
    if (!dbf::workspace().area(area::DEBIT).used()) tables.add(area::DEBIT);
    // Failing here changes nothing: the journal stays where it is and the user is told that the
    // next handover finishes the job.
    if (!debitDa()) {
        meldung("H3160", {"Die Buchungsdatei DEBIT.DBF fehlt oder ist gesperrt: eine unterbrochene Rücksicherung",
                          "Stammdateien schließt die nächste Übergabe ab"});
        return;
    }
    lauf.aufraeumen(dbf::workspace().area(area::DEBIT));
}

}  // namespace veq
