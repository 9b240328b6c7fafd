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

struct Eintraege {
    std::string platz;
    std::vector<UebergabeLauf::Datei> dateien;
    std::vector<std::uint32_t> zeilen;
};

// The journal's entries after its first line (what ran): the workstation, the files,
// the rows, and its end. Answers why it can't be read, empty when it was.
std::string eintraegeLesen(std::string_view text, Eintraege& out) {
    if (text.empty()) return {};
    if (text.back() != '\n') return "die letzte Zeile ist abgeschnitten";
    bool ende = false;
    std::size_t nr = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t eol = text.find('\n', pos);
        const std::string_view zeile = text.substr(pos, eol - pos);
        pos = eol + 1;
        if (++nr == 1) continue;
        const std::string wo = "Zeile " + std::to_string(nr) + " \"" + std::string(zeile) + "\"";
        if (ende) return wo + " nach dem Ende";
        const std::size_t blank = zeile.find(' ');
        const std::string_view art = zeile.substr(0, blank);
        const std::string_view wert = blank == std::string_view::npos ? std::string_view() : zeile.substr(blank + 1);
        if (art == "ENDE" && wert.empty()) {
            ende = true;
        } else if (art == "PLATZ" && !wert.empty()) {
            out.platz = std::string(wert);
        } else if (art == "ZEILE") {
            std::uint64_t n = 0;
            if (!zahl(wert, n) || n == 0 || n > std::numeric_limits<std::uint32_t>::max())
                return wo + ": keine Satznummer";
            out.zeilen.push_back(static_cast<std::uint32_t>(n));
        } else if (art == "DATEI") {
            // DATEI <size> <check sum> <path here>\t<system name>
            UebergabeLauf::Datei d;
            const std::size_t b1 = wert.find(' '), b2 = b1 == std::string_view::npos ? b1 : wert.find(' ', b1 + 1);
            const std::size_t tab = b2 == std::string_view::npos ? b2 : wert.find('\t', b2 + 1);
            if (tab == std::string_view::npos || !zahl(wert.substr(0, b1), d.groesse) ||
                !zahl(wert.substr(b1 + 1, b2 - b1 - 1), d.summe, 16) || tab == b2 + 1 || tab + 1 == wert.size())
                return wo + ": keine Datei";
            d.pfad = std::string(wert.substr(b2 + 1, tab - b2 - 1));
            d.ziel = std::string(wert.substr(tab + 1));
            out.dateien.push_back(std::move(d));
        } else {
            return wo + " unbekannt";
        }
    }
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
        // What a run killed on the way left, kept until aufraeumen() settles it.
        einlesen();
        geerbt_ = true;
        schreiben();
        sperre_.unlock(kTor, 1);
    } catch (const dbf::Error& e) {
        sperre_.close();
        meldung("H3160", {"Das Protokoll " + g<Folders>().faktpfad + kJournal + " lässt sich nicht schreiben:",
                          e.what(), "Die Übergabe wurde nicht begonnen"});
    }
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
        beiseitelegen("an seinem Platz steht ein Verweis oder keine Datei");
        return;
    }
    Eintraege e;
    if (const std::string grund = eintraegeLesen(*text, e); !grund.empty()) {
        beiseitelegen(grund);
        return;
    }
    if (!e.platz.empty()) platz_ = e.platz;
    dateien_ = std::move(e.dateien);
    zeilen_ = std::move(e.zeilen);
}

void UebergabeLauf::beiseitelegen(const std::string& grund) {
    std::string name;
    for (int n = 1; name.empty() || os::entryExists(ordner_ + name); ++n)
        name = std::string(kBeiseite) + (n == 1 ? "" : "." + std::to_string(n)) + ".txt";
    if (os::renameEntry(pfad_, ordner_ + name) != 0) throw dbf::Error(pfad_, std::strerror(errno));
    const std::string& fakt = g<Folders>().faktpfad;
    schaden_ = {"Das Protokoll der letzten Übergabe " + fakt + kJournal + " ist beschädigt (" + grund + ")",
                "und liegt jetzt als " + fakt + name + " daneben; keine Datei, die es nennt, wurde an ihren Platz gestellt.",
                "Die Übergabe geht weiter: Buchungen, die nicht ausgebucht sind, werden erneut angeboten"};
    dateien_.clear();
    zeilen_.clear();
    platz_ = os::computerName();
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
    if (platz_ != os::computerName()) return false;
    try {
        for (const Datei& d : dateien_)
            if (os::native(d.ziel) != d.pfad) return false;
    } catch (const std::exception&) {
        return false;
    }
    return true;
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

bool UebergabeLauf::aufraeumen(dbf::WorkArea& debit) {
    if (!schaden_.empty()) {
        meldung("H3160", schaden_);
        schaden_.clear();
    }
    if (dateien_.empty() && zeilen_.empty()) {
        geerbt_ = false;
        return true;
    }
    const std::uint32_t saetze = debit.recCount();
    for (std::uint32_t r : zeilen_)
        if (r > saetze) {
            beiseitelegen("Satz " + std::to_string(r) + " jenseits der " + std::to_string(saetze) + " Sätze von DEBIT");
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
    std::vector<std::string> arbeit;
    for (const std::string& z : ziele) arbeit.push_back(arbeitsname(z));
    if (offen) {
        if (hier) dateienEntfernen();
        meldung("H3160", {"Eine Übergabe" + dort + " wurde vor ihrem Ende unterbrochen und ist verworfen:",
                          "ihre Datei " + liste(ziele) + " blieb, wie sie war;",
                          "ihre " + n + " Buchungen werden erneut angeboten"});
    } else if (!hier) {
        // Its files lie on that workstation's drives: only there can they be put in place.
        meldung("H3160", {"Eine Übergabe" + dort + " wurde nach dem Ausbuchen unterbrochen:",
                          "ihre " + n + " Buchungen stehen dort in " + liste(arbeit) + ", noch nicht in " + liste(ziele) + ".",
                          "Bitte die Übergabe am Arbeitsplatz " + platz_ + " aufrufen: sie stellt die Datei an ihren Platz.",
                          "Bis dahin geht hier keine Übergabe (ihr Protokoll: " + g<Folders>().faktpfad + kJournal + ")"});
        return false;
    } else {
        std::vector<std::string> fehlen;
        const std::vector<std::string> da = dateienEinsetzen(fehlen);
        std::vector<std::string> zeilen = {"Eine Übergabe wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:"};
        if (!da.empty()) zeilen.push_back("ihre " + n + " Buchungen stehen in " + liste(da));
        for (const std::string& z : fehlen)
            zeilen.push_back("die Datei " + z + " fehlt oder wurde verändert: ihre " + n +
                             " Buchungen stehen nicht darin; bitte mit der Buchhaltung abgleichen");
        meldung("H3160", zeilen);
    }
    geerbt_ = false;
    dateien_.clear();
    zeilen_.clear();
    platz_ = os::computerName();
    schreiben();
    return true;
}

void UebergabeLauf::vormerken(const std::string& ziel, const std::vector<std::uint32_t>& recnos) {
    const std::string neu = os::native(arbeitsname(ziel));
    const std::optional<std::string> inhalt = lesen(neu);
    if (!inhalt) throw dbf::Error(neu, std::strerror(errno));
    platz_ = os::computerName();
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
