#include "finance/uebergabelauf.h"

#include <fcntl.h>

#include <sstream>

#include "common/workareas.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "finance/datevrun.h"
#include "finance/gehaltenebuchungen.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/sysinfo.h"
#include "state/folders.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kDatei = "DATEI ";
constexpr const char* kZeile = "ZEILE ";

std::string lesen(const dbf::FileHandle& f, const std::string& pfad) {
    std::string inhalt(static_cast<std::size_t>(f.size(pfad)), '\0');
    inhalt.resize(f.preadSome(inhalt.data(), inhalt.size(), 0, pfad));
    return inhalt;
}

}  // namespace

UebergabeLauf::UebergabeLauf(const std::string& was)
    : pfad_(os::native(g<Folders>().faktpfad + "datevlauf.txt")), was_(was) {
    // Made where missing, never replaced: a second opener must meet the same file's lock.
    const int fd = ::open(pfad_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        meldung("H3160", {"Die Datei " + pfad_ + " lässt sich nicht anlegen", "Die Übergabe wurde nicht begonnen"});
        return;
    }
    dbf::FileHandle f(fd);
    if (!f.tryLock(dbf::region::open, 1, true)) {
        std::string laeuft = lesen(f, pfad_);
        laeuft = laeuft.substr(0, laeuft.find('\n'));
        meldung("H3160", {"Es läuft schon eine Übergabe an die Buchhaltung:",
                          laeuft.empty() ? "an einem anderen Arbeitsplatz" : laeuft,
                          "Bitte nach ihrem Ende erneut aufrufen"});
        return;
    }
    sperre_ = std::move(f);
    // What a run killed on the way left, kept until aufraeumen() settles it.
    std::istringstream in(lesen(sperre_, pfad_));
    std::string zeile;
    std::getline(in, zeile);  // what ran
    while (std::getline(in, zeile)) {
        if (zeile.rfind(kDatei, 0) == 0) ziele_.push_back(zeile.substr(6));
        if (zeile.rfind(kZeile, 0) == 0) zeilen_.push_back(static_cast<std::uint32_t>(std::stoul(zeile.substr(6))));
    }
    geerbt_ = true;
    schreiben();
}

UebergabeLauf::~UebergabeLauf() {
    if (!sperre_) return;
    try {
        if (!markiert_ && !geerbt_) {
            dateienEntfernen();
            ziele_.clear();
            zeilen_.clear();
            schreiben();
        }
    } catch (const std::exception&) {
        // The journal stays: the next run settles it.
    }
    sperre_.unlock(dbf::region::open, 1);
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
    for (const std::string& z : ziele_) inhalt += kDatei + z + "\n";
    for (std::uint32_t r : zeilen_) inhalt += kZeile + std::to_string(r) + "\n";
    sperre_.pwrite(inhalt.data(), inhalt.size(), 0, pfad_);
    sperre_.truncate(inhalt.size(), pfad_);
    if (sicher) sperre_.syncIfDurable(pfad_);
}

void UebergabeLauf::dateienEinsetzen() {
    std::vector<std::string> eingesetzt;
    for (const std::string& ziel : ziele_) {
        const std::string neu = arbeitsname(ziel);
        if (!os::isFile(neu)) continue;
        dbf::switchInFile(os::native(ziel), os::native(neu), dbf::NameSafe::Never);
        eingesetzt.push_back(os::native(ziel));
    }
    dbf::syncDisks(eingesetzt);  // every new name at once
}

void UebergabeLauf::dateienEntfernen() {
    for (const std::string& ziel : ziele_)
        if (os::isFile(arbeitsname(ziel))) os::deleteFile(arbeitsname(ziel));
}

void UebergabeLauf::aufraeumen(dbf::WorkArea& debit) {
    geerbt_ = false;
    if (ziele_.empty()) {
        zeilen_.clear();
        schreiben();
        return;
    }
    // The marks are set as one change: one row still "X" tells that it did not count.
    bool offen = false;
    for (std::uint32_t r : zeilen_) {
        debit.goTo(r);
        if (!debit.eof() && xb::alltrim(fieldText(debit, "ERL")) == "X") offen = true;
    }
    const std::string n = std::to_string(zeilen_.size());
    if (offen) {
        dateienEntfernen();
        meldung("H3160", {"Eine Übergabe wurde vor ihrem Ende unterbrochen und ist verworfen:",
                          "ihre Datei " + ziele_.front() + " blieb, wie sie war;",
                          "ihre " + n + " Buchungen werden erneut angeboten"});
    } else {
        dateienEinsetzen();
        meldung("H3160", {"Eine Übergabe wurde nach dem Ausbuchen unterbrochen und ist jetzt abgeschlossen:",
                          "ihre " + n + " Buchungen stehen in " + ziele_.front()});
    }
    ziele_.clear();
    zeilen_.clear();
    schreiben();
}

void UebergabeLauf::vormerken(const std::string& ziel, const std::vector<std::uint32_t>& recnos) {
    ziele_.push_back(ziel);
    zeilen_ = recnos;
    schreiben();
}

void UebergabeLauf::abschliessen(dbf::WorkArea& debit, const std::vector<std::uint32_t>& recnos,
                                 const std::string& mark) {
    // On the disk before the marks count: a run killed after them finds its files here.
    schreiben(true);
    buchungenAusbuchen(debit, recnos, mark);
    markiert_ = true;
    dateienEinsetzen();
    ziele_.clear();
    zeilen_.clear();
    schreiben();
    markiert_ = false;
}

}  // namespace veq
