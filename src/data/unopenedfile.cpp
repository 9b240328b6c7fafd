#include "data/unopenedfile.h"

#include <cerrno>

#include "os/folderrights.h"
#include "os/path.h"
#include "os/sysinfo.h"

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

}  // namespace veq
