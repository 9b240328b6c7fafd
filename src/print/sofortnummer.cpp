#include "print/sofortnummer.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fcntl.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/nbox.h"
#include "data/guards.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sorech3.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kKopf = "VEQ SORECH.NR 1\n";

struct Vorgemerkt {
    std::string nummer, kunde;
};

std::string schluessel(const std::string& nummer) { return xb::upper(xb::alltrim(nummer)); }

// FNV-1a over the file's text before its check line.
std::string pruefsumme(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

std::string inhalt(const std::vector<Vorgemerkt>& liste) {
    std::string text = kKopf;
    for (const Vorgemerkt& v : liste) text += "N\t" + v.nummer + "\t" + v.kunde + "\n";
    return text + "S " + pruefsumme(text) + "\n";
}

// The entries of `text`, none when it is not a whole file of ours.
std::optional<std::vector<Vorgemerkt>> eintraege(const std::string& text) {
    const std::size_t pruef = text.rfind("S ");
    if (text.rfind(kKopf, 0) != 0 || pruef == std::string::npos || text.back() != '\n' ||
        text.substr(pruef) != "S " + pruefsumme(std::string_view(text).substr(0, pruef)) + "\n")
        return std::nullopt;
    std::vector<Vorgemerkt> liste;
    std::istringstream zeilen(text.substr(std::string_view(kKopf).size(), pruef - std::string_view(kKopf).size()));
    for (std::string z; std::getline(zeilen, z);) {
        const std::size_t tab = z.rfind('\t');
        if (z.rfind("N\t", 0) != 0 || tab < 2) return std::nullopt;
        liste.push_back({z.substr(2, tab - 2), z.substr(tab + 1)});
    }
    return liste;
}

// The file at the native path `pfad` read: its entries, none where nothing is at its
// name; nullopt where anything but a whole file of ours stands there (a link, a folder,
// damaged or cut content).
std::optional<std::vector<Vorgemerkt>> lesen(const std::string& pfad) {
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional(std::vector<Vorgemerkt>{}) : std::nullopt;
    struct stat st;
    std::string text;
    bool datei = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char puffer[4096];
    for (ssize_t n; datei && (n = ::read(fd, puffer, sizeof puffer)) != 0;) {
        if (n < 0) datei = false;
        else text.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!datei) return std::nullopt;
    return eintraege(text);
}

std::optional<std::vector<Vorgemerkt>> lesen() { return lesen(os::native(sofortnummerndatei())); }

// Whether a receivable or a booking carries `nummer` (FORD and DEBIT where they are
// open); their order and record stay.
bool gebucht(const std::string& nummer) {
    dbf::Workspace& ws = dbf::workspace();
    bool ja = false;
    for (const int area : {area::FORD, area::DEBIT}) {
        dbf::WorkArea& a = ws.area(area);
        if (!a.used() || ja) continue;
        const int order = a.order();
        const auto recno = a.recno();
        ja = area == area::FORD ? forderungVorhanden(nummer) : buchungVorhanden(nummer);
        a.setOrder(order);
        a.goTo(recno);
    }
    return ja;
}

// The file written whole at the native path `pfad`, and its name made safe from a
// power failure with it.
bool schreiben(const std::string& pfad, const std::vector<Vorgemerkt>& liste) {
    if (os::writeWholeSharedFileCode(pfad, inhalt(liste)) != os::code::kOk) return false;
    try {
        dbf::syncFolderOf(pfad);
    } catch (const dbf::Error&) {
        return false;
    }
    return true;
}

bool schreiben(const std::vector<Vorgemerkt>& liste) { return schreiben(os::native(sofortnummerndatei()), liste); }

std::string kopieInSicherung(const std::string& sicherung) {
    return (std::filesystem::path(sicherung) / kSofortnummernName).string();
}

}  // namespace

std::string sofortnummerndatei() { return g<Folders>().veqpfad + kSofortnummernName; }

std::string offeneSofortrechnung(const std::string& kunde) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die vorgemerkten Nummern der Sofortrechnungen in " + sofortnummerndatei() + " sind nicht lesbar",
              "Keine wird vorgeschlagen; nicht gebuchte Nummern nennt die Rechnungsliste"});
        return {};
    }
    const KeepSelected keep;
    for (auto v = liste->rbegin(); v != liste->rend(); ++v)
        if (v->kunde == xb::alltrim(kunde) && !gebucht(v->nummer)) return v->nummer;
    return {};
}

std::optional<std::string> sofortrechnungskunde(const std::string& nummer) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) return std::nullopt;
    for (const Vorgemerkt& v : *liste)
        if (v.nummer == schluessel(nummer)) return v.kunde;
    return std::nullopt;
}

bool sofortrechnungVormerken(const std::string& nummer, const std::string& kunde, bool& vorgemerkt) {
    vorgemerkt = false;
    std::vector<Vorgemerkt> liste = lesen().value_or(std::vector<Vorgemerkt>{});
    const std::string nr = schluessel(nummer);
    if (std::any_of(liste.begin(), liste.end(), [&](const Vorgemerkt& v) { return v.nummer == nr; })) return true;
    const KeepSelected keep;
    std::erase_if(liste, [](const Vorgemerkt& v) { return gebucht(v.nummer); });
    liste.push_back({nr, xb::alltrim(kunde)});
    if (!schreiben(liste)) return false;
    vorgemerkt = true;
    return true;
}

bool sofortrechnungFreigeben(const std::string& nummer) {
    std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) return schreiben({});  // nothing of it is to be read: none is kept
    const std::string nr = schluessel(nummer);
    if (std::erase_if(*liste, [&](const Vorgemerkt& v) { return v.nummer == nr; }) == 0) return true;
    return schreiben(*liste);
}

std::string sofortnummernSichern(const std::string& sicherung) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    const std::string warum = !liste ? "in " + sofortnummerndatei() + " nicht lesbar"
                              : !schreiben(kopieInSicherung(sicherung), *liste) ? "nicht geschrieben"
                                                                                : std::string();
    if (warum.empty()) return {};
    // The set holds no list older than the SORECH beside it: a restore would bring that
    // list back with the newer table.
    std::error_code fehler;
    std::filesystem::remove(kopieInSicherung(sicherung), fehler);
    if (fehler) return warum + ", die ältere Kopie in der Sicherung nicht entfernt";
    return warum;
}

std::string sofortnummernZuruecksichern(const std::string& sicherung, bool& inSicherung) {
    inSicherung = std::filesystem::exists(std::filesystem::symlink_status(kopieInSicherung(sicherung)));
    if (!inSicherung) return {};
    const std::optional<std::vector<Vorgemerkt>> liste = lesen(kopieInSicherung(sicherung));
    if (!liste) return "in der Sicherung nicht lesbar";
    if (!schreiben(*liste)) return "nicht geschrieben";
    return {};
}

}  // namespace veq
