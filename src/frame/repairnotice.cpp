#include "frame/repairnotice.h"

#include <filesystem>
#include <string>

#include "common/nbox.h"
#include "dbf/workspace.h"
#include "state/messages.h"

namespace veq {

void tellIndexRepairs() {
    dbf::workspace().setRepairReporter([](const std::string& file, const std::string&) {
        // The work goes on with the rebuilt index; the user learns that one was damaged,
        // in the words of the screen (the engine's own are for its log).
        nbox(g<Messages>().wz, "H9999", 2,
             {"Indexdatei " + std::filesystem::path(file).filename().string() + " neu aufgebaut",
              "Sie nannte nicht jeden Satz der Tabelle genau einmal unter seinem Schlüssel und wurde aus der Tabelle neu erstellt."});
    });
}

}  // namespace veq
