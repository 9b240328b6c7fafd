#include "jobs/vordele.h"

#include <array>
#include <string>
#include <vector>

#include "common/docnumbers.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/standardframe.h"
#include "jobs/jobdialogs.h"
#include "jobs/jobdocuments.h"
#include "jobs/jobmaster.h"
#include "jobs/jobstate.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The named variables of one run of vordele that delproc and diff read.
struct VordeleState {
    double x = 0;
    std::array<std::string, 5> kop = {"N", "N", "N", "N", "N"};  // vkop, akop, rkop, lkop, gkop
    std::vector<std::string> kept;
};

VordeleState& state() {
    static VordeleState s;
    return s;
}

const char* kTitle = "Löschung von Auftragsvordfen";
const char* kPrompts[] = {"Vorgang", "Angebot", "Rechnung", "LVZ", "Gutschrift"};

bool dialogConfirmed() {
    Globals& G = g();
    JobState& js = jobState();
    VordeleState& st = state();
    G.wnr = "H3200";
    G.titelzeile = kTitle;
    st.kop.fill("N");
    G.esca = false;
    ui::GetList list;
    standardFrame(list, G.w_rahmtext1, G.w_rahmtext2, G.w_rahmtext3, 2);
    list.text(6, 5, "Achtung! Die gewählten Dateien werden unwiderruflich gelöscht werden");
    list.text(8, 5, "Dateien von Auftrag Nr.");
    rangeField(list, 8 + G.hz, 32, js.vordf1, "1");
    list.text(8, 45, "bis Auftrag Nr.");
    rangeField(list, 8 + G.hz, 62, js.vordf2, "2", [] { diff(); });
    list.text(10, 5, "Welche Dateienarten sollen gelöscht werden:");
    for (std::size_t k = 0; k < st.kop.size(); ++k) {
        const double row = 11 + static_cast<double>(k);
        list.text(row, 5, kPrompts[k]);
        list.get(row + G.hz, 32, ui::anchor(st.kop[k], std::string(1, "varlg"[k]) + "kop"), "!").withValid(jaNein(st.kop[k]));
    }
    standardButtons(list);
    list.text(G.wrow + G.fa1 - 1, 0, "");
    return ReadGui(list, G.titelzeile) && !G.esca;
}

void resetKind(dbf::WorkArea& jobs, const DocumentKind& k) {
    jobs.fieldPut(k.letter, xb::Value("N"));
    jobs.fieldPut(k.numberField, xb::Value(std::string(5, ' ')));
    jobs.fieldPut(k.dateField, xb::Value(xb::Date()));
}

bool allNone(const dbf::WorkArea& jobs) {
    for (const DocumentKind& k : documentKinds())
        if (xb::rtrim(jobs.fieldGet(k.letter).text()) != "N") return false;
    return true;
}

std::string jobText(double x) { return xb::alltrim(xb::str(x, 10, 0)); }

// The master-data question for a job left without documents; its record is deleted on "J".
void offerMasterDeletion(dbf::WorkArea& jobs, double x) {
    Globals& G = g();
    jobs.setOrder(1);
    if (!jobs.seek(xb::Value(x, 0)) || !allNone(jobs)) return;
    std::string cfrage = "N";
    G.wnr = "H3202";
    if (!askJN({"Sollen auch die Stammdaten von Auftrag " + jobText(x) + " gelöscht werden J/N"}, cfrage, G.titelzeile))
        return;
    if (cfrage == "J" && reclockOrSkip()) {
        jobs.deleteRecord();
        jobs.unlock();
    }
}

}  // namespace

bool delproc() {
    Globals& G = g();
    VordeleState& st = state();
    dbf::WorkArea& jobs = dbf::workspace().area(area::VORDAT);
    const auto& kinds = documentKinds();
    for (std::size_t n = 0; n < kinds.size(); ++n) {
        if (st.kop[n] != "J") continue;
        const DocumentKind& k = kinds[n];
        uvsuch(k.letter);
        const std::string stem = documentStem(G.uverz, k, st.x);
        jobs.setOrder(1);
        dbf::workspace().select(area::VORDAT);
        const bool hasRecord = jobs.seek(xb::Value(st.x, 0));
        if (hasRecord && !reclockOrSkip()) continue;  // nothing erased for a job being edited
        if (!eraseDocument(stem)) {
            st.kept.push_back(stem + ".DBF");
        } else if (hasRecord) {
            resetKind(jobs, k);
        }
        if (hasRecord) jobs.unlock();
    }
    return true;
}

bool diff() {
    Globals& G = g();
    const JobState& js = jobState();
    if (js.vordf2 - js.vordf1 <= 50) return true;
    std::string lantwort = "J";
    G.wnr = "H3201";
    const bool ok = askJN({"Löschung nimmt bei dieser Zahl von Dateien einige Zeit in Anspruch",
                           "Soll trotzdem gelöscht werden J/N"},
                          lantwort, G.titelzeile);
    if (!ok || G.esca || lantwort == "N") G.esca = true;
    return true;
}

void vordele() {
    Globals& G = g();
    JobState& js = jobState();
    VordeleState& st = state();
    st = VordeleState{};
    G.bsp = 45;
    G.nummerdf = 0;
    G.uverz.clear();
    G.w_rahmtext1 = "Löschung von Auftragsdateien - Die Dateien sollten vorher auf Diskette";
    G.w_rahmtext2 = "gesichert werden (Sicherung Auftragsdateien)";
    js.vordf1 = js.vordf2 = js.vordf3 = 0;
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area::PERSDAT);
    if (!netopen("PERSDAT", "S", 9, G.netdf, G.stpfad,
                 {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM", "PERSVOR"}))
        return;
    if (!jobMasterOpen()) return;
    dbf::WorkArea& jobs = ws.area(area::VORDAT);
    jobs.clearRelations();
    jobs.setRelation(ws.area(area::PERSDAT), "PERSNR");
    for (;;) {
        if (!dialogConfirmed()) {
            G.esca = true;
            return;
        }
        st.kept.clear();
        for (st.x = js.vordf1; st.x <= js.vordf2; ++st.x) {
            delproc();
            offerMasterDeletion(jobs, st.x);
        }
        reportKept(st.kept);
        std::string antwort = "N";
        G.wnr = "H3202";
        if (!askJN({"Noch eine Löschung J/N"}, antwort, G.titelzeile)) {
            G.esca = true;
            return;
        }
        if (antwort != "J") return;
    }
}

}  // namespace veq
