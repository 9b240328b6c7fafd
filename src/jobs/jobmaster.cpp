#include "jobs/jobmaster.h"

#include "common/nbox.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "jobs/jobdialogs.h"

namespace veq {

const std::vector<std::string>& jobIndexes() {
    static const std::vector<std::string> names = {"VORDAT", "VORDATA", "VORDATP", "VORDATD", "VORDATK"};
    return names;
}

bool jobMasterOpen(const char* abbart) {
    Globals& G = g();
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    if (!jobs.used() && !netopen("VORDAT", "S", 5, G.netdf, G.stpfad, jobIndexes(), abbart)) return false;
    jobs.setOrder(1);
    return true;
}

void setJobCounter(double vnr) {
    Globals& G = g();
    dbf::Workspace& ws = dbf::workspace();
    const int selealt = ws.selected();
    dbf::WorkArea& fiko = ws.select(area::FIKONST1);
    fiko.close();
    if (netopen("FIKONST1", "S", 0, G.netdf, G.stpfad, {}, "A")) {
        fiko.goTop();
        if (!fiko.eof() && reclockOrSkip()) fiko.fieldPut("VNR", xb::Value(vnr, 0));
        fiko.close();
    }
    ws.select(selealt);
}

bool packJobMaster() {
    Globals& G = g();
    dbf::WorkArea& jobs = dbf::workspace().select(area::VORDAT);
    if (!fillockOrSkip()) return true;
    jobs.close();
    if (!netopen("VORDAT", "E", 5, G.netdf, G.stpfad, jobIndexes(), "A")) return false;
    jobs.pack();
    jobs.close();
    return jobMasterOpen();
}

void reportKept(const std::vector<std::string>& kept) {
    if (kept.empty()) return;
    Globals& G = g();
    std::vector<std::string> lines = {"Diese Auftragsdateien sind von einer anderen Anwendung geöffnet",
                                      "und wurden mit ihren Aufträgen nicht gelöscht:"};
    for (std::size_t n = 0; n < kept.size() && lines.size() < 7; ++n)
        lines.push_back(lines.size() == 6 && n + 1 < kept.size() ? "… und " + std::to_string(kept.size() - n) + " weitere"
                                                                  : kept[n]);
    G.wnr = "H0726";
    nbox(G.wz, G.wnr, static_cast<double>(lines.size()), lines);
}

}  // namespace veq
