#include "finance/uebergabelauf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>

#include "common/workareas.h"
#include "data/arbeitsplatzkennung.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/gehaltenebuchungen.h"
#include "finance/protokolldatei.h"
#include "finance/ruecksicherungsprotokoll.h"
#include "os/filetools.h"
#include "os/folderrights.h"
#include "os/listing.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "os/workfile.h"
#include "state/folders.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kJournal = "datevlauf.txt";
constexpr const char* kSperre = "datevlauf.lck";
constexpr const char* kArbeit = "datevlauf.neu";
constexpr const char* kBeiseite = "datevlauf.beschaedigt";
// The end of the first line of a journal whose entries follow twice, each copy closed by
// "ENDE" and its check sum; an earlier version's journal has them once, closed by "ENDE".
constexpr const char* kZweifach = "\t2";


bool passt(const std::optional<std::string>& inhalt, const UebergabeLauf::Datei& d) {
    return inhalt && inhalt->size() == d.groesse && pruefsumme(*inhalt) == d.summe;
}

// A whole number of digits only, in `basis`.
bool zahl(std::string_view s, std::uint64_t& out, int basis = 10) {
    if (s.empty()) return false;
    const auto [ende, fehler] = std::from_chars(s.data(), s.data() + s.size(), out, basis);
    return fehler == std::errc() && ende == s.data() + s.size() && s.front() != '+' && s.front() != '-';
}

std::string hex(std::uint64_t n) {
    char buf[17];
    const auto [ende, fehler] = std::to_chars(buf, buf + sizeof buf, n, 16);
    return fehler == std::errc() ? std::string(buf, ende) : std::string();
}

using Eintraege = UebergabeLauf::Eintraege;

// Whether `s` can be a name the journal keeps (a computer's, a path): no control
// character in it.
bool lesbar(std::string_view s) {
    return !s.empty() && std::none_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// A workstation's id as arbeitsplatzKennung() makes it: 32 hexadecimal digits.
bool kennungLesbar(std::string_view s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// One entry line of the journal taken into `out`; `ende` set by its end. Answers why it
// can't be read, empty when it was.
std::string eintragLesen(std::string_view zeile, Eintraege& out, bool& ende) {
    const std::size_t blank = zeile.find(' ');
    const std::string_view art = zeile.substr(0, blank);
    const std::string_view wert = blank == std::string_view::npos ? std::string_view() : zeile.substr(blank + 1);
    if (art == "ENDE") {
        // A copy's end carries its check sum (zweifachLesen): in a journal kept once it is
        // what that journal can't be.
        ende = true;
        if (!wert.empty()) return " unbekannt";
    } else if (art == "PLATZ" && lesbar(wert)) {
        out.platz = std::string(wert);
    } else if (art == "KENNUNG") {
        if (!kennungLesbar(wert)) return ": keine Kennung eines Arbeitsplatzes";
        out.kennung = std::string(wert);
    } else if (art == "ZEILE") {
        std::uint64_t n = 0;
        if (!zahl(wert, n) || n == 0 || n > std::numeric_limits<std::uint32_t>::max()) return ": keine Satznummer";
        out.zeilen.push_back(static_cast<std::uint32_t>(n));
    } else if (art == "DATEI") {
        // DATEI <size> <check sum> <path here>\t<system name>
        UebergabeLauf::Datei d;
        const std::size_t b1 = wert.find(' '), b2 = b1 == std::string_view::npos ? b1 : wert.find(' ', b1 + 1);
        const std::size_t tab = b2 == std::string_view::npos ? b2 : wert.find('\t', b2 + 1);
        if (tab == std::string_view::npos || !zahl(wert.substr(0, b1), d.groesse) ||
            !zahl(wert.substr(b1 + 1, b2 - b1 - 1), d.summe, 16) || tab == b2 + 1 || tab + 1 == wert.size())
            return ": keine Datei";
        d.pfad = std::string(wert.substr(b2 + 1, tab - b2 - 1));
        d.ziel = std::string(wert.substr(tab + 1));
        if (d.pfad.front() != '/' || !lesbar(d.pfad) || !lesbar(d.ziel)) return ": kein Pfad einer Datei";
        out.dateien.push_back(std::move(d));
    } else {
        return " unbekannt";
    }
    return {};
}

// The journal's entries after its first line (what ran): the workstation, the files,
// the rows, and its end. Answers why it can't be read, empty when it was. `bergen`: what
// can be read of a damaged one, every whole entry line before its end; the rest is left.
std::string eintraegeLesen(std::string_view text, Eintraege& out, bool bergen = false) {
    if (text.empty()) return {};
    if (text.back() != '\n') {
        if (!bergen) return "die letzte Zeile ist abgeschnitten";
        text = text.substr(0, text.rfind('\n') + 1);
    }
    bool ende = false;
    std::size_t nr = 0;
    for (std::size_t pos = 0; pos < text.size() && !(bergen && ende);) {
        const std::size_t eol = text.find('\n', pos);
        const std::string_view zeile = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (++nr == 1) continue;
        const std::string wo = "Zeile " + std::to_string(nr) + " \"" + std::string(zeile) + "\"";
        if (ende) return wo + " nach dem Ende";
        if (const std::string fehler = eintragLesen(zeile, out, ende); !fehler.empty() && !bergen) return wo + fehler;
    }
    if (bergen) return {};
    const bool eintraege = !out.dateien.empty() || !out.zeilen.empty();
    if (eintraege && !ende) return "das Ende fehlt";
    if (!out.dateien.empty() && out.platz.empty()) return "der Arbeitsplatz fehlt";
    return {};
}

// One copy of the entries of a journal kept twice: its entry lines, `erste` the number
// of its first line in the journal, `text` their bytes, `ende` the check sum its end
// line gives (none: the copy is cut before its end).
struct Abschrift {
    std::size_t erste = 0;
    std::vector<std::string_view> zeilen;
    std::string_view text;
    std::optional<std::string_view> ende;
};

// The copies in `text` after its first line, in their order; a line cut at the end of
// `text` is left out.
std::vector<Abschrift> abschriften(std::string_view text) {
    std::vector<Abschrift> out;
    std::size_t pos = text.find('\n'), nr = 1;
    if (pos == std::string_view::npos) return out;
    ++pos;
    bool neu = true;
    while (pos < text.size()) {
        const std::size_t eol = text.find('\n', pos);
        if (eol == std::string_view::npos) break;
        const std::string_view zeile = text.substr(pos, eol - pos);
        ++nr;
        if (neu) {
            out.push_back({nr, {}, text.substr(pos, 0), std::nullopt});
            neu = false;
        }
        Abschrift& a = out.back();
        if (zeile == "ENDE" || zeile.rfind("ENDE ", 0) == 0) {
            a.ende = zeile.size() > 5 ? zeile.substr(5) : std::string_view();
            neu = true;
        } else {
            a.zeilen.push_back(zeile);
            a.text = std::string_view(a.text.data(), static_cast<std::size_t>(text.data() + eol + 1 - a.text.data()));
        }
        pos = eol + 1;
    }
    return out;
}

// The entries of one copy into `out`: why it can't be taken, empty when it can (each
// line read, its check sum right).
std::string abschriftLesen(const Abschrift& a, Eintraege& out) {
    if (!a.ende) return "sie ist abgeschnitten";
    if (*a.ende != hex(pruefsumme(a.text))) return "ihre Prüfsumme stimmt nicht";
    bool ende = false;
    for (std::size_t i = 0; i < a.zeilen.size(); ++i)
        if (const std::string fehler = eintragLesen(a.zeilen[i], out, ende); !fehler.empty())
            return "Zeile " + std::to_string(a.erste + i) + " \"" + std::string(a.zeilen[i]) + "\"" + fehler;
    return {};
}

// A journal kept twice: its entries into `out`. Answers why it can't be read, empty
// when it was: both copies whole and alike, nothing after them. `bergen`: what can be
// read of a damaged one: a copy that is whole; where neither is, the rows and files
// of every line still read (whose workstation can't be told then).
std::string zweifachLesen(std::string_view text, Eintraege& out, bool bergen = false) {
    const std::vector<Abschrift> teile = abschriften(text);
    if (bergen) {
        for (const Abschrift& a : teile) {
            Eintraege e;
            if (abschriftLesen(a, e).empty()) {
                out = std::move(e);
                return {};
            }
        }
        for (const Abschrift& a : teile)
            for (std::string_view zeile : a.zeilen) {
                Eintraege e;
                bool ende = false;
                if (!eintragLesen(zeile, e, ende).empty()) continue;
                for (std::uint32_t r : e.zeilen)
                    if (std::find(out.zeilen.begin(), out.zeilen.end(), r) == out.zeilen.end()) out.zeilen.push_back(r);
                for (UebergabeLauf::Datei& d : e.dateien)
                    if (std::none_of(out.dateien.begin(), out.dateien.end(), [&](const UebergabeLauf::Datei& x) {
                            return x.ziel == d.ziel && x.pfad == d.pfad && x.groesse == d.groesse && x.summe == d.summe;
                        }))
                        out.dateien.push_back(std::move(d));
            }
        return {};
    }
    if (text.back() != '\n') return "die letzte Zeile ist abgeschnitten";
    if (teile.empty() || !teile.front().ende) return "das Ende fehlt";
    if (teile.size() < 2) return "die zweite Abschrift fehlt";
    if (teile.size() > 2) {
        const Abschrift& mehr = teile[2];
        const std::string_view z = mehr.zeilen.empty() ? std::string_view("ENDE") : mehr.zeilen.front();
        return "Zeile " + std::to_string(mehr.erste) + " \"" + std::string(z) + "\" nach dem Ende";
    }
    Eintraege zweite;
    for (std::size_t i = 0; i < 2; ++i)
        if (const std::string fehler = abschriftLesen(teile[i], i == 0 ? out : zweite); !fehler.empty())
            return std::string(i == 0 ? "die erste" : "die zweite") + " Abschrift: " + fehler;
    if (teile[0].text != teile[1].text) return "die Abschriften weichen voneinander ab";
    return {};
}

// Whether the journal `text` keeps its entries twice: its first line says so, or a
// copy's end with its check sum stands in it (the first line damaged).
bool zweifach(std::string_view text) {
    const std::string_view kopf = text.substr(0, text.find('\n'));
    const std::size_t mark = std::char_traits<char>::length(kZweifach);
    return (kopf.size() >= mark && kopf.substr(kopf.size() - mark) == kZweifach) ||
           text.find("\nENDE ") != std::string_view::npos;
}

std::string liste(const std::vector<std::string>& namen) {
    std::string s;
    for (const std::string& n : namen) s += (s.empty() ? "" : " und ") + n;
    return s;
}

}  // namespace

UebergabeLauf::UebergabeLauf(const std::string& was)
    : ordner_(os::native(g<Folders>().faktpfad)), pfad_(ordner_ + kJournal), was_(was), platz_(os::computerName()) {
    try {
        eigeneKennung_ = kennung_ = arbeitsplatzKennung();
    } catch (const std::exception& e) {
        meldung("H3160", {"Die Kennung dieses Arbeitsplatzes lässt sich nicht lesen oder anlegen:", e.what(),
                          "Die Übergabe wurde nicht begonnen"});
        return;
    }
    try {
        dbf::RunLock f = dbf::RunLock::atGate(ordner_ + kSperre);
        if (!f) {
            meldung("H3160", {"Die Datei " + g<Folders>().faktpfad + kSperre + " lässt sich nicht anlegen",
                              "Die Übergabe wurde nicht begonnen"});
            return;
        }
        if (!f.take()) {
            std::string laeuft = protokollLesen(pfad_).value_or("");
            laeuft = laeuft.substr(0, laeuft.find_first_of("\t\n"));
            f.close();
            meldung("H3160", {"Es läuft schon eine Übergabe an die Buchhaltung:",
                              laeuft.empty() ? "an einem anderen Arbeitsplatz" : laeuft,
                              "Bitte nach ihrem Ende erneut aufrufen"});
            return;
        }
        sperre_ = std::move(f);
        // What a run killed on the way left, kept until aufraeumen() settles it; what a
        // damaged journal still names, too.
        einlesen();
        geerbt_ = true;
        schreiben();
        sperre_.passGate();
    } catch (const dbf::Error& e) {
        sperre_.close();
        meldung("H3160", {"Das Protokoll " + g<Folders>().faktpfad + kJournal + " lässt sich nicht schreiben:",
                          e.what(), "Die Übergabe wurde nicht begonnen"});
        return;
    }
    // Told at once, whether or not the run reaches its selection.
    schadenMelden();
}

UebergabeLauf::~UebergabeLauf() {
    if (!sperre_) return;
    try {
        if (!markiert_ && !geerbt_) {
            dateienEntfernen();
            dateien_.clear();
            zeilen_.clear();
            schreiben();
        }
    } catch (const std::exception&) {
        // The journal stays: the next run settles it.
    }
    sperre_.end();
}

void UebergabeLauf::einlesen() {
    const std::optional<std::string> text = protokollLesen(pfad_);
    if (!text) {
        if (errno == ENOENT) return;
        if (errno != ELOOP) throw dbf::Error(pfad_, std::strerror(errno));
        beiseitelegen("an seinem Platz steht ein Verweis oder keine Datei", {});
        return;
    }
    const bool doppelt = zweifach(*text);
    const auto lesen = doppelt ? zweifachLesen : eintraegeLesen;
    Eintraege e;
    if (const std::string grund = lesen(*text, e, false); !grund.empty()) {
        Eintraege geborgen;
        lesen(*text, geborgen, true);
        beiseitelegen(grund, geborgen);
        return;
    }
    uebernehmen(e.platz, e.kennung, std::move(e.dateien), std::move(e.zeilen));
}

void UebergabeLauf::uebernehmen(const std::string& platz, const std::string& kennung, std::vector<Datei> dateien,
                                std::vector<std::uint32_t> zeilen) {
    dateien_ = std::move(dateien);
    zeilen_ = std::move(zeilen);
    if (dateien_.empty() && zeilen_.empty()) {
        platz_ = os::computerName();
        kennung_ = eigeneKennung_;
        return;
    }
    // A journal of an earlier version names its workstation only; one whose workstation
    // can't be told (a damaged one) names none.
    platz_ = platz;
    kennung_ = kennung;
}

void UebergabeLauf::beiseitelegen(const std::string& grund, const Eintraege& geborgen) {
    std::string name;
    for (int n = 1; name.empty() || os::entryExists(ordner_ + name); ++n)
        name = std::string(kBeiseite) + (n == 1 ? "" : "." + std::to_string(n)) + ".txt";
    if (const std::optional<std::string> text = protokollLesen(pfad_)) {
        // A copy beside it: the journal stays until the one that replaces it is written,
        // so a run killed in between loses nothing it named.
        const int fd = os::createNewFile(ordner_ + name, O_WRONLY | O_CLOEXEC);
        if (fd < 0) throw dbf::Error(ordner_ + name, std::strerror(errno));
        const dbf::FileHandle f(fd);
        os::giveFolderRights(fd, ordner_);
        f.pwrite(text->data(), text->size(), 0, ordner_ + name);
    } else if (os::renameEntry(pfad_, ordner_ + name) != 0) {
        throw dbf::Error(pfad_, std::strerror(errno));
    }
    const std::string& fakt = g<Folders>().faktpfad;
    schaden_ = {"Das Protokoll der letzten Übergabe " + fakt + kJournal + " ist beschädigt (" + grund + ")",
                "und liegt jetzt als " + fakt + name + " daneben.",
                geborgen.dateien.empty() && geborgen.zeilen.empty()
                    ? "Es nennt keine Buchung mehr; Buchungen, die nicht ausgebucht sind, werden erneut angeboten"
                    : "Was es noch nennt, wird vor der Auswahl abgeschlossen: jede seiner Buchungen steht danach in "
                      "ihrer Datei, wird erneut angeboten oder wird mit ihrem Beleg genannt"};
    uebernehmen(geborgen.platz, geborgen.kennung, geborgen.dateien, geborgen.zeilen);
}

void UebergabeLauf::schadenMelden() {
    if (schaden_.empty()) return;
    meldung("H3160", schaden_);
    schaden_.clear();
}

std::string UebergabeLauf::arbeitsname(const std::string& ziel) {
    const std::size_t punkt = ziel.find_last_of('.');
    const std::size_t trenner = ziel.find_last_of("\\/");
    const bool endung = punkt != std::string::npos && (trenner == std::string::npos || punkt > trenner);
    return (endung ? ziel.substr(0, punkt) : ziel) + ".neu";
}

void UebergabeLauf::schreiben(bool sicher) {
    // The rows first, then the files and the workstation; the whole twice, each copy
    // closed by its check sum: one line damaged anywhere leaves a copy whole, and a cut
    // keeps the rows before it.
    std::string abschrift;
    for (std::uint32_t r : zeilen_) abschrift += "ZEILE " + std::to_string(r) + "\n";
    for (const Datei& d : dateien_)
        abschrift += "DATEI " + std::to_string(d.groesse) + " " + hex(d.summe) + " " + d.pfad + "\t" + d.ziel + "\n";
    if ((!dateien_.empty() || !zeilen_.empty()) && !platz_.empty()) abschrift += "PLATZ " + platz_ + "\n";
    if ((!dateien_.empty() || !zeilen_.empty()) && !kennung_.empty()) abschrift += "KENNUNG " + kennung_ + "\n";
    abschrift += "ENDE " + hex(pruefsumme(abschrift)) + "\n";
    const std::string inhalt = was_ + " am Arbeitsplatz " + os::computerName() + " (" + os::userName() + "), seit " +
                               xb::dtoc(xb::Date::today(), true) + kZweifach + "\n" + abschrift + abschrift;
    protokollSchreiben(pfad_, ordner_ + kArbeit, ordner_, inhalt, sicher);
}

bool UebergabeLauf::eigene() const {
    // Known by its id and its name (a workstation cloned with its id has another name);
    // a journal of an earlier version by the computer's name alone.
    if (platz_ != os::computerName() || (!kennung_.empty() && kennung_ != eigeneKennung_)) return false;
    try {
        for (const Datei& d : dateien_)
            if (os::native(d.ziel) != d.pfad) return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool UebergabeLauf::hierAbzuschliessen() const {
    if (eigene()) return true;
    // A journal that names no workstation any more (damaged) belongs to nobody who could
    // settle it better: settled here, never left to block every run.
    if (platz_.empty() && kennung_.empty()) return true;
    // This id under another name: this workstation renamed, or a clone of it. Its own
    // run only where it sees that run's files whole, beside their places or in them.
    if (kennung_ != eigeneKennung_) return false;
    return std::all_of(dateien_.begin(), dateien_.end(),
                       [](const Datei& d) { return anSeinemPlatz(d) || passt(lesenHier(arbeitsname(d.ziel)), d); });
}

std::optional<std::string> UebergabeLauf::lesenHier(const std::string& ziel) {
    try {
        return protokollLesen(os::native(ziel));
    } catch (const std::exception&) {
        return std::nullopt;  // a drive this workstation does not have
    }
}

bool UebergabeLauf::anSeinemPlatz(const Datei& d) { return passt(lesenHier(d.ziel), d); }

std::vector<std::string> UebergabeLauf::dateienEinsetzen(std::vector<std::string>& fehlen,
                                                         std::vector<std::string>& verweigert) {
    std::vector<std::string> da, eingesetzt;
    for (const Datei& d : dateien_) {
        const std::optional<std::string> arbeit = lesenHier(arbeitsname(d.ziel));
        if (passt(arbeit, d)) {
            const std::string ziel = os::native(d.ziel), neu = os::native(arbeitsname(d.ziel));
            if (const std::string warum = einsetzenVerweigert(d.ziel); !warum.empty()) {
                verweigert.push_back(warum);
                continue;
            }
            try {
                dbf::switchInFile(ziel, neu, dbf::NameSafe::Never);
            } catch (const dbf::Error& e) {
                verweigert.push_back("Die Datei " + d.ziel + " lässt sich nicht ersetzen: " + e.what());
                continue;
            }
            eingesetzt.push_back(ziel);
            da.push_back(d.ziel);
        } else if (!arbeit && anSeinemPlatz(d)) {
            da.push_back(d.ziel);  // put in place before the run was killed
        } else {
            fehlen.push_back(d.ziel);
        }
    }
    dbf::syncDisks(eingesetzt);  // every new name at once
    return da;
}

std::string UebergabeLauf::einsetzenVerweigert(const std::string& ziel) {
    std::string pfad;
    try {
        pfad = os::native(ziel);
    } catch (const std::exception& e) {
        return "Die Datei " + ziel + " lässt sich nicht ersetzen: " + e.what();
    }
    const std::string wer = os::userName(), besitzer = os::ownerName(pfad);
    std::string warum;
    switch (dbf::switchInRefusal(pfad)) {
    case dbf::SwitchInRefusal::None:
        return {};
    case dbf::SwitchInRefusal::FolderNotWritable:
        warum = "in ihr Verzeichnis darf der Benutzer " + wer + " nicht schreiben";
        break;
    case dbf::SwitchInRefusal::NotAFile:
        warum = "an ihrem Platz steht ein Verzeichnis des Benutzers " + besitzer;
        break;
    case dbf::SwitchInRefusal::NotWritable:
        warum = "sie gehört dem Benutzer " + besitzer + " und ist für den Benutzer " + wer + " schreibgeschützt";
        break;
    case dbf::SwitchInRefusal::InUse:
        warum = "sie ist an einem anderen Arbeitsplatz geöffnet";
        break;
    }
    return "Die Datei " + ziel + " lässt sich nicht ersetzen: " + warum;
}

void UebergabeLauf::dateienEntfernen() {
    // Only the file read, where it holds what this run wrote there: another file a
    // colleague put at the name stays.
    for (const Datei& d : dateien_) {
        const std::string neu = os::native(arbeitsname(d.ziel));
        os::Entry gelesen;
        if (passt(os::readWholeFile(neu, &gelesen), d)) os::removeSeen(neu, gelesen);
    }
}

std::string UebergabeLauf::belege(dbf::WorkArea& debit) const {
    std::string s;
    for (std::uint32_t r : zeilen_) {
        debit.goTo(r);
        if (!debit.eof()) s += (s.empty() ? "Beleg " : ", ") + xb::alltrim(fieldText(debit, "RNR"));
    }
    return s;
}

bool UebergabeLauf::aufraeumen(dbf::WorkArea& debit) {
    schadenMelden();
    // A master restore killed on the way left the set's marks: set again before anything
    // reads DEBIT.
    if (!ruecksicherungNachholen("H3160")) return false;
    if (dateien_.empty() && zeilen_.empty()) {
        geerbt_ = false;
        return true;
    }
    const std::uint32_t saetze = debit.recCount();
    for (std::uint32_t r : zeilen_)
        if (r > saetze) {
            Eintraege geborgen{platz_, kennung_, dateien_, {}};
            for (std::uint32_t z : zeilen_)
                if (z <= saetze) geborgen.zeilen.push_back(z);
            beiseitelegen("Satz " + std::to_string(r) + " jenseits der " + std::to_string(saetze) + " Sätze von DEBIT",
                          geborgen);
            schreiben();
            return aufraeumen(debit);
        }
    // The marks are set as one change: one row still "X" tells that it did not count.
    bool offen = false;
    for (std::uint32_t r : zeilen_) {
        debit.goTo(r);
        if (!debit.eof() && xb::alltrim(fieldText(debit, "ERL")) == "X") offen = true;
    }
    const std::string n = std::to_string(zeilen_.size());
    const bool hier = hierAbzuschliessen();
    std::vector<std::string> ziele;
    for (const Datei& d : dateien_) ziele.push_back(d.ziel);
    const std::string platz = platz_.empty() ? std::string("unbekannt") : platz_;
    const std::string dort = hier ? "" : " am Arbeitsplatz " + platz;
    // Files in place with the run's rows: this run writes none of its own over them.
    const auto abliefern = [&](const std::vector<std::string>& da) {
        const std::string buchungen = n + " Buchungen (" + belege(debit) + ")";
        for (const std::string& z : da) abgeliefert_.push_back({z, buchungen});
    };
    if (offen) {
        if (eigene()) dateienEntfernen();
        meldung("H3160", {"Eine Übergabe" + dort + " wurde vor ihrem Ende unterbrochen und ist verworfen:",
                          ziele.empty() ? "sie hatte noch keine Datei geschrieben;"
                                        : "ihre Datei " + liste(ziele) + " blieb, wie sie war;",
                          "ihre " + n + " Buchungen werden erneut angeboten"});
    } else if (ziele.empty()) {
        // Booked off, and no file named: where they went can't be told from here.
        meldung("H3160", {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen; ihr Protokoll nennt keine Datei:",
                          "ihre " + n + " Buchungen sind ausgebucht (" + belege(debit) + ");",
                          "bitte mit der Buchhaltung abgleichen"});
    } else if (!hier) {
        // Its work files lie on that workstation's drives: only there can they be put in
        // place. What this one sees in place is done.
        std::vector<std::string> da, nicht, arbeit;
        for (const Datei& d : dateien_) {
            const bool amPlatz = anSeinemPlatz(d);
            (amPlatz ? da : nicht).push_back(d.ziel);
            if (!amPlatz) arbeit.push_back(arbeitsname(d.ziel));
        }
        if (!nicht.empty()) {
            std::vector<std::string> zeilen = {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen:"};
            if (!da.empty()) zeilen.push_back("ihre " + n + " Buchungen stehen in " + liste(da) + ";");
            zeilen.push_back("ihre " + n + " Buchungen stehen dort in " + liste(arbeit) + "; von hier aus ist " +
                             liste(nicht) + " nicht mit ihnen zu sehen.");
            zeilen.push_back("Bitte die Übergabe am Arbeitsplatz " + platz + " aufrufen: sie stellt die Datei an ihren Platz.");
            zeilen.push_back("Bis dahin geht hier keine Übergabe (ihr Protokoll: " + g<Folders>().faktpfad + kJournal + ")");
            meldung("H3160", zeilen);
            return false;
        }
        meldung("H3160", {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:",
                          "ihre " + n + " Buchungen stehen in " + liste(da)});
        abliefern(da);
    } else {
        std::vector<std::string> fehlen, verweigert;
        const std::vector<std::string> da = dateienEinsetzen(fehlen, verweigert);
        if (!verweigert.empty()) {
            // Its files wait beside their places: a new run would write over them.
            std::vector<std::string> zeilen = {"Eine Übergabe wurde nach dem Ausbuchen unterbrochen; ihre " + n +
                                               " Buchungen sind ausgebucht (" + belege(debit) + "):"};
            zeilen.insert(zeilen.end(), verweigert.begin(), verweigert.end());
            zeilen.push_back("Bitte die Datei freigeben oder entfernen lassen und die Übergabe erneut aufrufen:");
            zeilen.push_back("sie stellt die Datei dann an ihren Platz; bis dahin geht keine Übergabe");
            meldung("H3160", zeilen);
            if (!da.empty()) {
                std::vector<Datei> bleiben;
                for (const Datei& d : dateien_)
                    if (std::find(da.begin(), da.end(), d.ziel) == da.end()) bleiben.push_back(d);
                dateien_ = std::move(bleiben);
                schreiben();
            }
            return false;
        }
        std::vector<std::string> zeilen = {"Eine Übergabe wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:"};
        if (!da.empty()) zeilen.push_back("ihre " + n + " Buchungen stehen in " + liste(da));
        for (const std::string& z : fehlen)
            zeilen.push_back("die Datei " + z + " fehlt oder wurde verändert: ihre " + n + " Buchungen (" + belege(debit) +
                             ") stehen nicht darin; bitte mit der Buchhaltung abgleichen");
        meldung("H3160", zeilen);
        abliefern(da);
    }
    geerbt_ = false;
    uebernehmen({}, {}, {}, {});
    schreiben();
    return true;
}

const UebergabeLauf::Abgeliefert* UebergabeLauf::abgeliefertUnter(const std::string& ziel) const {
    const auto pfad = [](const std::string& name) {
        try {
            return os::native(name);
        } catch (const std::exception&) {
            return xb::upper(name);  // a drive this workstation does not have: by its name
        }
    };
    const std::string hier = pfad(ziel);
    for (const Abgeliefert& a : abgeliefert_)
        if (pfad(a.ziel) == hier) return &a;
    return nullptr;
}

bool UebergabeLauf::zieleFrei(const std::vector<std::string>& ziele) const {
    for (const std::string& ziel : ziele)
        if (const Abgeliefert* a = abgeliefertUnter(ziel)) {
            meldung("H3160", {"Die Datei " + a->ziel + " hält die " + a->buchungen + " der unterbrochenen Übergabe;",
                              "die Buchhaltung hat sie vielleicht noch nicht, und die Datei dieser Übergabe ersetzte sie.",
                              "Bitte die Datei zuerst an die Buchhaltung geben und die Übergabe dann erneut aufrufen:",
                              "es wurde nichts markiert, die offenen Buchungen werden dann übergeben"});
            return false;
        }
    return true;
}

void UebergabeLauf::vormerken(const std::string& ziel, const std::vector<std::uint32_t>& recnos) {
    if (abgeliefertUnter(ziel))
        throw dbf::Error(ziel, "sie hält die Buchungen einer unterbrochenen Übergabe, die die Buchhaltung noch nicht hat");
    const std::string neu = os::native(arbeitsname(ziel));
    const std::optional<std::string> inhalt = protokollLesen(neu);
    if (!inhalt) throw dbf::Error(neu, std::strerror(errno));
    platz_ = os::computerName();
    kennung_ = eigeneKennung_;
    dateien_.push_back({ziel, os::native(ziel), inhalt->size(), pruefsumme(*inhalt)});
    zeilen_ = recnos;
    schreiben();
}

void UebergabeLauf::abschliessen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                 const std::string& mark) {
    // Each file can be put in its place, or nothing is marked.
    std::vector<std::string> verweigert;
    for (const Datei& d : dateien_)
        if (std::string warum = einsetzenVerweigert(d.ziel); !warum.empty()) verweigert.push_back(std::move(warum));
    if (!verweigert.empty()) {
        verweigert.push_back("Es wurde nichts ausgebucht; die Buchungen werden beim nächsten Aufruf erneut angeboten.");
        verweigert.push_back("Bitte die Datei freigeben oder entfernen lassen oder ein anderes Verzeichnis wählen");
        meldung("H3160", verweigert);
        return;
    }
    // On the disk before the marks count: a run killed after them finds its files here.
    schreiben(true);
    buchungenAusbuchen(debit, recnos, mark);
    markiert_ = true;
    std::vector<std::string> fehlen;
    verweigert.clear();
    dateienEinsetzen(fehlen, verweigert);
    for (const std::string& z : fehlen)
        meldung("H3160", {"Die Datei " + arbeitsname(z) + " fehlt oder wurde verändert:",
                          "ihre Buchungen stehen nicht in " + z + "; bitte mit der Buchhaltung abgleichen"});
    if (!verweigert.empty()) {
        // Taken by someone else since the look before the marks: the journal keeps the
        // files for the next run, which puts them in place.
        verweigert.push_back("Die Buchungen sind ausgebucht; ihre Datei wartet daneben unter ihrem Arbeitsnamen.");
        verweigert.push_back("Bitte die Datei freigeben oder entfernen lassen: die nächste Übergabe stellt sie an ihren Platz");
        meldung("H3160", verweigert);
        return;
    }
    dateien_.clear();
    zeilen_.clear();
    schreiben();
    markiert_ = false;
}

}  // namespace veq
