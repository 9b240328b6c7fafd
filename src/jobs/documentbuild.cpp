#include "jobs/documentbuild.h"

#include <exception>

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "jobs/jobdialogs.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/stamsatz.h"

namespace veq {

namespace {

void failed(const std::string& helpId, const std::string& file, const std::string& why) {
    nbox(g<Messages>().wz, helpId, 2, {"Fehler bei der Dateierstellung der Datei " + file, why});
}

}  // namespace

JobLock::JobLock() {
    dbf::workspace().select(area::VORDAT);
    held_ = reclockOrSkip();
}

JobLock::~JobLock() {
    if (held_) dbf::workspace().area(area::VORDAT).unlock();
}

bool buildDocument(const std::string& folder, const std::string& stem, const std::string& source,
                   const std::string& helpId) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    doc.close();
    const std::string name = netpath(stem, folder);
    const std::string target = dbf::findFile(os::native(name + ".DBF"));
    const std::string fresh = dbf::siblingTemp(target);
    try {
        dbf::Table::create(fresh, *layoutStructure("SATZAUF", g<Network>().artlaenge));
        if (!doc.open(fresh, stem, dbf::OpenMode::Exclusive)) throw dbf::Error(fresh, "nicht zu öffnen");
        if (!source.empty()) doc.appendFrom(dbf::findFile(os::native(source + ".dbf")));
        doc.close();
        if (dbf::fileExists(target)) dbf::switchInFile(target, fresh);
        else dbf::renameFile(fresh, target);
    } catch (const std::exception& e) {
        doc.close();
        if (dbf::fileExists(fresh)) dbf::eraseFile(fresh);
        failed(helpId, name + ".DBF", e.what());
        return false;
    }
    g<Network>().netstatus = netopen(stem, "E", 0, g<Network>().netdf, folder, {}, "H");
    if (!g<Network>().netstatus) return false;
    dbf::WorkArea& built = ws.select(area::DOCUMENT);
    built.createIndex(dbf::findFile(os::native(name + ".NTX")), "APOS");
    built.goTop();
    return true;
}

}  // namespace veq
