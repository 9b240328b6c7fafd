#include "finance/uebergabelauf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

// The run's lock, and the gate a holder keeps until its line is in the journal.
constexpr std::uint64_t kLauf = dbf::region::open;
constexpr std::uint64_t kTor = dbf::region::open + 1;

// The whole regular file at `pfad` (native), never read through a link; none when it
// can't be read, errno telling why (ELOOP also for anything but a regular file).
std::optional<std::string> lesen(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    const dbf::FileHandle f(fd);
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) {
        errno = ELOOP;
        return std::nullopt;
    }
    std::string inhalt(static_cast<std::size_t>(st.st_size), '\0');
    inhalt.resize(f.preadSome(inhalt.data(), inhalt.size(), 0, pfad));
    return inhalt;
}

// FNV-1a: tells a file from another of the same size.
std::uint64_t pruefsumme(std::string_view bytes) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
    return h;
}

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

// One entry line of the journal taken into `out`; `ende` set by its end. Answers why it
// can't be read, empty when it was.
std::string eintragLesen(std::string_view zeile, Eintraege& out, bool& ende) {
    const std::size_t blank = zeile.find(' ');
    const std::string_view art = zeile.substr(0, blank);
    const std::string_view wert = blank == std::string_view::npos ? std::string_view() : zeile.substr(blank + 1);
    if (art == "ENDE" && wert.empty()) {
        ende = true;
    } else if (art == "PLATZ" && !wert.empty()) {
        out.platz = std::string(wert);
    } else if (art == "KENNUNG" && !wert.empty()) {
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

// The lock file: opened where it is, made where missing, never replaced (a second opener
// must meet the same file's lock) and never reached through a link; with the folder's
// rights, whatever the umask (os::openSharedFile).
dbf::FileHandle sperrdatei(const std::string& pfad) {
    const int fd = os::openSharedFile(pfad, O_RDWR | O_CLOEXEC);
    return fd < 0 ? dbf::FileHandle() : dbf::FileHandle(fd);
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
    dbf::FileHandle f = sperrdatei(ordner_ + kSperre);
    if (!f) {
        meldung("H3160", {"Die Datei " + g<Folders>().faktpfad + kSperre + " lässt sich nicht anlegen",
                          "Die Übergabe wurde nicht begonnen"});
        return;
    }
    try {
        // Passed only while no holder is still writing its line: the line read is the holder's.
        f.waitLock(kTor, 1, true);
        if (!f.tryLock(kLauf, 1, true)) {
            std::string laeuft = lesen(pfad_).value_or("");
            laeuft = laeuft.substr(0, laeuft.find('\n'));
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
        sperre_.unlock(kTor, 1);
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
    sperre_.unlock(kLauf, 1);
}

void UebergabeLauf::einlesen() {
    const std::optional<std::string> text = lesen(pfad_);
    if (!text) {
        if (errno == ENOENT) return;
        if (errno != ELOOP) throw dbf::Error(pfad_, std::strerror(errno));
        beiseitelegen("an seinem Platz steht ein Verweis oder keine Datei", {});
        return;
    }
    Eintraege e;
    if (const std::string grund = eintraegeLesen(*text, e); !grund.empty()) {
        Eintraege geborgen;
        eintraegeLesen(*text, geborgen, true);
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
    // A journal of an earlier version names its workstation only; one whose line of the
    // workstation was lost names none.
    platz_ = platz.empty() ? std::string("unbekannt") : platz;
    kennung_ = kennung;
}

void UebergabeLauf::beiseitelegen(const std::string& grund, const Eintraege& geborgen) {
    std::string name;
    for (int n = 1; name.empty() || os::entryExists(ordner_ + name); ++n)
        name = std::string(kBeiseite) + (n == 1 ? "" : "." + std::to_string(n)) + ".txt";
    if (const std::optional<std::string> text = lesen(pfad_)) {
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
    std::string inhalt = was_ + " am Arbeitsplatz " + os::computerName() + " (" + os::userName() + "), seit " +
                         xb::dtoc(xb::Date::today(), true) + "\n";
    if (!dateien_.empty() || !zeilen_.empty()) {
        inhalt += "PLATZ " + platz_ + "\n";
        if (!kennung_.empty()) inhalt += "KENNUNG " + kennung_ + "\n";
        for (const Datei& d : dateien_)
            inhalt += "DATEI " + std::to_string(d.groesse) + " " + hex(d.summe) + " " + d.pfad + "\t" + d.ziel + "\n";
        for (std::uint32_t r : zeilen_) inhalt += "ZEILE " + std::to_string(r) + "\n";
        inhalt += "ENDE\n";
    }
    const std::string neu = ordner_ + kArbeit;
    const int fd = os::createWorkFile(neu, O_WRONLY | O_CLOEXEC);
    if (fd < 0) throw dbf::Error(neu, std::strerror(errno));
    const dbf::FileHandle f(fd);
    try {
        f.pwrite(inhalt.data(), inhalt.size(), 0, neu);
        if (sicher) f.syncIfDurable(neu);
        dbf::switchInFile(pfad_, neu, sicher ? dbf::NameSafe::Now : dbf::NameSafe::Never);
    } catch (const dbf::Error&) {
        os::removeEntry(neu);
        throw;
    }
    // The folder's rights, whatever the umask or an earlier journal gave.
    os::giveFolderRights(fd, ordner_);
}

bool UebergabeLauf::eigene() const {
    // Known by its id; a journal of an earlier version by the computer's name.
    if (kennung_.empty() ? platz_ != os::computerName() : kennung_ != eigeneKennung_) return false;
    try {
        for (const Datei& d : dateien_)
            if (os::native(d.ziel) != d.pfad) return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

bool UebergabeLauf::anSeinemPlatz(const Datei& d) {
    try {
        return passt(lesen(os::native(d.ziel)), d);
    } catch (const std::exception&) {
        return false;  // a drive this workstation does not have
    }
}

std::vector<std::string> UebergabeLauf::dateienEinsetzen(std::vector<std::string>& fehlen) {
    std::vector<std::string> da, eingesetzt;
    for (const Datei& d : dateien_) {
        const std::string neu = os::native(arbeitsname(d.ziel));
        const std::optional<std::string> arbeit = lesen(neu);
        if (passt(arbeit, d)) {
            dbf::switchInFile(d.pfad, neu, dbf::NameSafe::Never);
            eingesetzt.push_back(d.pfad);
            da.push_back(d.ziel);
        } else if (!arbeit && passt(lesen(d.pfad), d)) {
            da.push_back(d.ziel);  // put in place before the run was killed
        } else {
            fehlen.push_back(d.ziel);
        }
    }
    dbf::syncDisks(eingesetzt);  // every new name at once
    return da;
}

void UebergabeLauf::dateienEntfernen() {
    for (const Datei& d : dateien_) {
        const std::string neu = os::native(arbeitsname(d.ziel));
        if (os::entryExists(neu)) os::removeEntry(neu);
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
    const bool hier = eigene();
    std::vector<std::string> ziele;
    for (const Datei& d : dateien_) ziele.push_back(d.ziel);
    const std::string dort = hier ? "" : " am Arbeitsplatz " + platz_;
    if (offen) {
        if (hier) dateienEntfernen();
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
            const bool platz = anSeinemPlatz(d);
            (platz ? da : nicht).push_back(d.ziel);
            if (!platz) arbeit.push_back(arbeitsname(d.ziel));
        }
        if (!nicht.empty()) {
            std::vector<std::string> zeilen = {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen:"};
            if (!da.empty()) zeilen.push_back("ihre " + n + " Buchungen stehen in " + liste(da) + ";");
            zeilen.push_back("ihre " + n + " Buchungen stehen dort in " + liste(arbeit) + "; von hier aus ist " +
                             liste(nicht) + " nicht mit ihnen zu sehen.");
            zeilen.push_back("Bitte die Übergabe am Arbeitsplatz " + platz_ + " aufrufen: sie stellt die Datei an ihren Platz.");
            zeilen.push_back("Bis dahin geht hier keine Übergabe (ihr Protokoll: " + g<Folders>().faktpfad + kJournal + ")");
            meldung("H3160", zeilen);
            return false;
        }
        meldung("H3160", {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:",
                          "ihre " + n + " Buchungen stehen in " + liste(da)});
    } else {
        std::vector<std::string> fehlen;
        const std::vector<std::string> da = dateienEinsetzen(fehlen);
        std::vector<std::string> zeilen = {"Eine Übergabe wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:"};
        if (!da.empty()) zeilen.push_back("ihre " + n + " Buchungen stehen in " + liste(da));
        for (const std::string& z : fehlen)
            zeilen.push_back("die Datei " + z + " fehlt oder wurde verändert: ihre " + n + " Buchungen (" + belege(debit) +
                             ") stehen nicht darin; bitte mit der Buchhaltung abgleichen");
        meldung("H3160", zeilen);
    }
    geerbt_ = false;
    uebernehmen({}, {}, {}, {});
    schreiben();
    return true;
}

void UebergabeLauf::vormerken(const std::string& ziel, const std::vector<std::uint32_t>& recnos) {
    const std::string neu = os::native(arbeitsname(ziel));
    const std::optional<std::string> inhalt = lesen(neu);
    if (!inhalt) throw dbf::Error(neu, std::strerror(errno));
    platz_ = os::computerName();
    kennung_ = eigeneKennung_;
    dateien_.push_back({ziel, os::native(ziel), inhalt->size(), pruefsumme(*inhalt)});
    zeilen_ = recnos;
    schreiben();
}

void UebergabeLauf::abschliessen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                 const std::string& mark) {
    // On the disk before the marks count: a run killed after them finds its files here.
    schreiben(true);
    buchungenAusbuchen(debit, recnos, mark);
    markiert_ = true;
    std::vector<std::string> fehlen;
    dateienEinsetzen(fehlen);
    for (const std::string& z : fehlen)
        meldung("H3160", {"Die Datei " + arbeitsname(z) + " fehlt oder wurde verändert:",
                          "ihre Buchungen stehen nicht in " + z + "; bitte mit der Buchhaltung abgleichen"});
    dateien_.clear();
    zeilen_.clear();
    schreiben();
    markiert_ = false;
}

}  // namespace veq
