#include "data/unopenedfile.h"

#include <cerrno>

#include "common/nbox.h"
#include "os/path.h"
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

}  // namespace

std::vector<std::string> unopenedFileLines(const std::string& nativePath, int error) {
    const std::string name = os::systemName(nativePath);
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
