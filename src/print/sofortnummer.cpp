/*
 * Keeps a small checksummed list of invoice numbers that were drawn but not yet booked, and
 * answers which of them a customer may be offered again. Changes read the whole list, alter it in
 * memory and write the whole file back, so two writers at once would lose one another's entries.
 * An absent file counts as an empty list, while an unreadable one is a separate result that the
 * public functions handle differently. The backup and restore functions use the same reader and
 * writer on other paths, so a copy is checked before it is passed on.
 */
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
#include "common/numbercarriers.h"
#include "data/guards.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "print/belegbuch.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq {

namespace {

// The header of the file as written, and of the first version, whose entries keep no
// customer's name (read as kept for the customer's number alone).
const char* const kKopf = "VEQ SORECH.NR 2\n";
const char* const kKopfErste = "VEQ SORECH.NR 1\n";

using Vorgemerkt = SofortrechnungBehalten;

// Numbers are compared in this form, so " r4711 " and "R4711" are the same entry. Stored numbers
// pass through it as well, in sofortrechnungVormerken.
std::string schluessel(const std::string& nummer) { return xb::upper(xb::alltrim(nummer)); }

// A name as a line of the file carries it: no tab, no line break.
std::string alsFeld(std::string text) {
    // Tab separates the fields and a line break ends the entry, so either one inside a name would
    // make the list unreadable: "Meier<tab>Bau" becomes "Meier Bau".
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r') c = ' ';
    return xb::alltrim(text);
}

// FNV-1a over the file's text before its check line.
std::string pruefsumme(std::string_view text) {
    std::uint64_t h = 14695981039346656037ULL;
    // The bytes are taken as unsigned; with a signed char, letters above 127 would be
    // sign-extended and give another sum.
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    // 16 digits and the closing zero byte; the padding with zeros keeps the check line the same
    // length for small sums.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}

// Only the name is cleaned here: `nummer` and `kunde` are written as they stand and must hold no
// tab or line break. The sum covers the header and the entries, but not the "S " in front of it.
std::string inhalt(const std::vector<Vorgemerkt>& liste) {
    std::string text = kKopf;
    for (const Vorgemerkt& v : liste) text += "N\t" + v.nummer + "\t" + v.kunde + "\t" + alsFeld(v.kundenname) + "\n";
    return text + "S " + pruefsumme(text) + "\n";
}

// The entries of `text`, none when it is not a whole file of ours.
std::optional<std::vector<Vorgemerkt>> eintraege(const std::string& text) {
    // The last "S " is the one wanted, since a customer's name may contain the same two characters
    // while the hex digits after the check mark cannot.
    const std::size_t pruef = text.rfind("S ");
    const bool zweite = text.rfind(kKopf, 0) == 0, erste = text.rfind(kKopfErste, 0) == 0;
    // The header test comes first, so an empty text is rejected before back() is called on it.
    if ((!zweite && !erste) || pruef == std::string::npos || text.back() != '\n' ||
        text.substr(pruef) != "S " + pruefsumme(std::string_view(text).substr(0, pruef)) + "\n")
        return std::nullopt;
    // Both headers are 16 characters long and differ in one digit, so the size of the newer one
    // cuts off either. A header of another length would need its own size here.
    const std::size_t kopf = std::string_view(kKopf).size();
    std::vector<Vorgemerkt> liste;
    std::istringstream zeilen(text.substr(kopf, pruef - kopf));
    for (std::string z; std::getline(zeilen, z);) {
        if (z.rfind("N\t", 0) != 0) return std::nullopt;
        std::vector<std::string> felder;
        // Starts behind "N<tab>". For "N<tab>4711<tab>120<tab>" it yields "4711", "120" and an
        // empty third field, because the part after the last tab is stored before the loop ends;
        // an empty name thus keeps the count at three.
        for (std::size_t von = 2;;) {
            const std::size_t tab = z.find('\t', von);
            felder.push_back(z.substr(von, tab == std::string::npos ? std::string::npos : tab - von));
            if (tab == std::string::npos) break;
            von = tab + 1;
        }
        if (felder.size() != (zweite ? 3u : 2u) || felder[0].empty()) return std::nullopt;
        liste.push_back({felder[0], felder[1], zweite ? felder[2] : std::string()});
    }
    return liste;
}

// The file at the native path `pfad` read: its entries, none where nothing is at its
// name; nullopt where anything but a whole file of ours stands there (a link, a folder,
// damaged or cut content).
std::optional<std::vector<Vorgemerkt>> lesen(const std::string& pfad) {
    // O_NOFOLLOW refuses a link at the name, and O_NONBLOCK keeps the open from waiting if a pipe
    // stands there.
    const int fd = ::open(pfad.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? std::optional(std::vector<Vorgemerkt>{}) : std::nullopt;
    struct stat st;
    std::string text;
    // The check is made on the open descriptor, so it concerns the very file that is read next.
    bool datei = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    char puffer[4096];
    for (ssize_t n; datei && (n = ::read(fd, puffer, sizeof puffer)) != 0;) {
        // A read error ends the loop and makes the result unreadable, so a part of the list is not
        // taken for the whole.
        if (n < 0) datei = false;
        else text.append(puffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    if (!datei) return std::nullopt;
    return eintraege(text);
}

std::optional<std::vector<Vorgemerkt>> lesen() { return lesen(os::native(sofortnummerndatei())); }

// The file written whole at the native path `pfad`, and its name made safe from a
// power failure with it.
bool schreiben(const std::string& pfad, const std::vector<Vorgemerkt>& liste) {
    // False can also mean that the new content is in place and just the folder sync failed;
    // callers treat both as not written.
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

std::string offeneSofortrechnung(const std::string& kunde, const std::string& kundenname) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die vorgemerkten Nummern der Sofortrechnungen in " + sofortnummerndatei() + " sind nicht lesbar",
              "Keine wird vorgeschlagen; nicht gebuchte Nummern nennt die Rechnungsliste"});
        return {};
    }
    const KeepSelected keep;
    // New numbers are appended, so walking backwards offers the latest draw first. With 4711 and
    // 4712 both unbooked for one customer, 4712 is proposed, and 4711 once 4712 is booked.
    for (auto v = liste->rbegin(); v != liste->rend(); ++v)
        if (sameWholeNumber(v->kunde, kunde) &&
            (v->kundenname.empty() || xb::upper(v->kundenname) == xb::upper(alsFeld(kundenname))) &&
            !belegVerbucht(v->nummer))
            return v->nummer;
    return {};
}

std::optional<SofortrechnungBehalten> sofortrechnungBehalten(const std::string& nummer) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) return std::nullopt;
    for (const Vorgemerkt& v : *liste)
        if (v.nummer == schluessel(nummer)) return v;
    return std::nullopt;
}

std::vector<SofortrechnungBehalten> sofortrechnungenBehalten() { return lesen().value_or(std::vector<Vorgemerkt>{}); }

bool sofortrechnungVormerken(const std::string& nummer, const std::string& kunde, const std::string& kundenname,
                             bool& vorgemerkt) {
    vorgemerkt = false;
    // An unreadable file starts as an empty list here and is replaced by the write below, so the
    // new number can be kept.
    std::vector<Vorgemerkt> liste = lesen().value_or(std::vector<Vorgemerkt>{});
    const std::string nr = schluessel(nummer);
    // A number already in the list stays with its entry, whatever customer is given now;
    // `vorgemerkt` stays false, which tells the caller that this call did not add it.
    if (std::any_of(liste.begin(), liste.end(), [&](const Vorgemerkt& v) { return v.nummer == nr; })) return true;
    const KeepSelected keep;
    std::erase_if(liste, [](const Vorgemerkt& v) { return belegVerbucht(v.nummer); });
    liste.push_back({nr, xb::alltrim(kunde), alsFeld(kundenname)});
    if (!schreiben(liste)) return false;
    vorgemerkt = true;
    return true;
}

bool sofortrechnungFreigeben(const std::string& nummer) {
    std::optional<std::vector<Vorgemerkt>> liste = lesen();
    if (!liste) return schreiben({});  // nothing of it is to be read: none is kept
    const std::string nr = schluessel(nummer);
    // When the number is not in the list the file is left untouched and the call still succeeds.
    if (std::erase_if(*liste, [&](const Vorgemerkt& v) { return v.nummer == nr; }) == 0) return true;
    return schreiben(*liste);
}

std::string sofortnummernSichern(const std::string& sicherung) {
    const std::optional<std::vector<Vorgemerkt>> liste = lesen();
    // The copy is attempted only after a good read, so a damaged live list yields a reason and not
    // an empty copy.
    const std::string warum = !liste ? "in " + sofortnummerndatei() + " nicht lesbar"
                              : !schreiben(kopieInSicherung(sicherung), *liste) ? "nicht geschrieben"
                                                                                : std::string();
    if (warum.empty()) return {};
    // The set holds no list older than the SORECH beside it: a restore would bring that
    // list back with the newer table.
    const std::string kopie = kopieInSicherung(sicherung);
    if (const os::Entry alt = os::lookAt(kopie); alt.exists() && os::removeSeen(kopie, alt) != 0)
        return warum + ", die ältere Kopie in der Sicherung nicht entfernt";
    return warum;
}

std::optional<std::pair<std::string, std::string>> sofortnummernVorbereiten(const std::string& sicherung,
                                                                          bool& inSicherung, std::string& warum) {
    warum.clear();
    // symlink_status does not follow links, so even a link leading nowhere counts as present; the
    // reader then refuses it and `warum` is set.
    inSicherung = std::filesystem::exists(std::filesystem::symlink_status(kopieInSicherung(sicherung)));
    if (!inSicherung) return std::nullopt;
    const std::optional<std::vector<Vorgemerkt>> liste = lesen(kopieInSicherung(sicherung));
    // The work file lies in the live file's folder, where it can take over the name later; the
    // live file itself is not changed here.
    const std::string live = os::native(sofortnummerndatei()), arbeit = dbf::siblingTemp(live);
    if (!liste) warum = "in der Sicherung nicht lesbar";
    else if (!schreiben(arbeit, *liste)) warum = "nicht geschrieben";
    if (!warum.empty()) return std::nullopt;
    return std::pair{arbeit, live};
}

}  // namespace veq
