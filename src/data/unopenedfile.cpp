#include "data/unopenedfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/nbox.h"
#include "dbf/error.h"
#include "os/enteredfolder.h"
#include "os/folderrights.h"
#include "os/officegroup.h"
#include "os/path.h"
#include "os/workfile.h"
#include "os/sysinfo.h"
#include "state/messages.h"

namespace veq {

namespace {

std::string reason(int error) {
    switch (error) {
    case EACCES:
    case EPERM: return "keine Berechtigung";
    case EROFS: return "der Ordner ist nur lesbar eingebunden";
    case ENOSPC:
    case EDQUOT: return "kein Platz mehr auf dem Laufwerk";
    case ENOENT: return "der Ordner fehlt";
    default: return "Systemfehler " + std::to_string(error);
    }
}

// The lines for a file at `nativePath` (anybody's, this user's too) whose rights go past
// those its folder's rule gives (os::kPastFolderRule): which rights it has and the command
// with which its owner gives it those the folder allows. Empty where the file there is
// none such.
std::vector<std::string> pastFolderRuleLines(const std::string& nativePath, const std::string& name) {
    struct stat file {}, folder {};
    if (::lstat(nativePath.c_str(), &file) != 0 || !S_ISREG(file.st_mode) ||
        ::stat(os::folderOf(nativePath).c_str(), &folder) != 0)
        return {};
    const mode_t past = os::rightsPastFolderRule(file, folder);
    if (past == 0) return {};
    const std::string owner = os::ownerName(nativePath);
    return {"Die Datei " + name + " lässt sich nicht öffnen: sie ist weiter freigegeben (" +
                os::rightsText(file.st_mode) + "), als ihr Ordner erlaubt",
            "Sie gehört dem Benutzer " + (owner.empty() ? std::string("?") : owner) +
                ", der sie so einstellen kann: chmod " +
                os::rightsText(file.st_mode & ~(file.st_mode & 0666 & ~os::folderRightsFor(folder.st_mode, false, 0))) +
                " " + nativePath};
}

// What stands at a file's place that is no file: a link, a fifo, a device, a folder.
std::string plantKind(mode_t mode) {
    if (S_ISLNK(mode)) return "ein Verweis";
    if (S_ISFIFO(mode)) return "eine Fifo";
    if (S_ISDIR(mode)) return "ein Ordner";
    if (S_ISSOCK(mode)) return "ein Socket";
    return "eine Gerätedatei";
}

// The lines for `nativePath` where something other than a file stands at its place, which
// the program neither opens nor removes; empty where a regular file or nothing stands
// there.
std::vector<std::string> plantLines(const std::string& nativePath, const std::string& name) {
    struct stat st {};
    if (::lstat(nativePath.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return {};
    const std::string owner = os::ownerName(nativePath);
    return {"Die Datei " + name + " lässt sich nicht öffnen: an ihrem Platz steht " + plantKind(st.st_mode) +
                " des Benutzers " + (owner.empty() ? std::string("?") : owner),
            "Erst wenn sie entfernt ist, legt das Programm dort seine Datei an"};
}

// The lines for `nativePath` where a file with a second name stands at its place, which
// the program neither reads nor writes: the other name where it lies beside it, and whose
// the file is; empty where no such file stands there.
std::vector<std::string> secondNameLines(const std::string& nativePath, const std::string& name) {
    struct stat st {};
    if (::lstat(nativePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_nlink < 2) return {};
    const std::string other = os::otherNameBeside(nativePath, os::Entry::of(st));
    const std::string owner = os::ownerName(nativePath);
    return {"Die Datei " + name + " lässt sich nicht öffnen: sie hat einen zweiten Namen (eine harte Verknüpfung), " +
                (other.empty() ? std::string("außerhalb ihres Ordners") : os::systemName(other)),
            "Sie gehört dem Benutzer " + (owner.empty() ? std::string("?") : owner) +
                " und wurde weder gelesen noch beschrieben; erst wenn der zweite Name entfernt ist, öffnet das "
                "Programm sie"};
}

}  // namespace

std::vector<std::string> standingLines(const std::string& nativePath) {
    const std::string name = os::systemName(nativePath);
    if (std::vector<std::string> lines = plantLines(nativePath, name); !lines.empty()) return lines;
    return secondNameLines(nativePath, name);
}

std::vector<std::string> standingRefusalLines(const dbf::Error& e) {
    if (std::vector<std::string> lines = standingLines(e.file()); !lines.empty()) return lines;
    const std::string what = e.what();
    return {"Die Datei " + os::systemName(e.file()) +
            " lässt sich nicht öffnen: " + what.substr(std::min(what.size(), e.file().size() + 2))};
}

std::vector<std::string> unenteredFolderLines(const std::string& nativePath) {
    const std::string folder = os::folderNotEntered(nativePath);
    struct stat st {};
    if (folder.empty() || ::stat(folder.c_str(), &st) != 0) return {};
    const std::string owner = os::ownerName(folder), group = os::groupName(st.st_gid);
    std::string user = os::userName();
    if (user.empty()) user = std::to_string(::geteuid());
    const std::string where = "In den Ordner " + os::systemName(folder) + " (" + folder + ") darf der Benutzer " +
                              user + " nicht hinein: er gehört " + (owner.empty() ? std::string("?") : owner) +
                              " und der Gruppe " + group + " (Rechte " + os::rightsText(st.st_mode) + ")";
    // A member of its group whom its rights keep out, or one of another group.
    if (os::memberOfGroup(st.st_gid))
        return {where + ", deren Rechte keinen Zutritt geben",
                "Abhilfe durch den Verwalter oder " + (owner.empty() ? std::string("?") : owner) +
                    ": chmod -R g+rwX " + folder};
    return {where + ", der " + user + " nicht angehört",
            "Abhilfe durch den Verwalter: usermod -a -G " + group + " " + user +
                " (danach neu anmelden), oder der Ordner wird der Gruppe des Büros gegeben: chgrp -R GRUPPE " +
                folder};
}

std::vector<std::string> unopenedFileLines(const std::string& nativePath, int error) {
    const std::string name = os::systemName(nativePath);
    if (error == os::kPastFolderRule)
        if (std::vector<std::string> lines = pastFolderRuleLines(nativePath, name); !lines.empty()) return lines;
    if (error == ELOOP)
        if (std::vector<std::string> lines = plantLines(nativePath, name); !lines.empty()) return lines;
    if (error == EBUSY)
        if (std::vector<std::string> lines = secondNameLines(nativePath, name); !lines.empty()) return lines;
    if (const std::string owner = os::ownerName(nativePath); !owner.empty())
        return {"Die Datei " + name + " lässt sich nicht öffnen: " + reason(error),
                "Sie gehört dem Benutzer " + owner + ", der sie der Gruppe freigeben kann"};
    const std::string folderOwner = os::ownerName(os::folderOf(nativePath));
    return {"Die Datei " + name + " lässt sich nicht anlegen: " + reason(error),
            "Der Ordner gehört dem Benutzer " + (folderOwner.empty() ? std::string("?") : folderOwner)};
}

void tellUnopenedFile(const std::string& helpId, const std::string& nativePath, int error,
                      const std::string& consequence) {
    std::vector<std::string> lines = unopenedFileLines(nativePath, error);
    lines.push_back(consequence);
    nbox(g<Messages>().wz, helpId, static_cast<int>(lines.size()), lines);
}

}  // namespace veq
