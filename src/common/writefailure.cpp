/*
 * Turns an error code of the file tools into a German clause without a full stop; a missing path
 * and a missing file share one text.
 */
#include "common/writefailure.h"

#include "os/filetools.h"

namespace veq {

std::string writeFailure(int code) {
    switch (code) {
    case os::code::kDiskFull: return "Der Datenträger ist voll";
    case os::code::kAccessDenied: return "Der Ordner darf nicht beschrieben werden";
    case os::code::kPathNotFound:
    case os::code::kFileNotFound: return "Der Ordner existiert nicht";
    case os::code::kInUse: return "Die Datei wird von einem anderen Programm benutzt";
    default: return "Die Datei konnte nicht geschrieben werden";
    }
}

}  // namespace veq
