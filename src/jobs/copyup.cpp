#include "jobs/copyup.h"

#include <filesystem>
#include <map>

#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "editor/lastchange.h"
#include "common/dialogkit.h"
#include "jobs/documentbuild.h"
#include "jobs/jobvalues.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/startup.h"
#include "ui/anchor.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kHelp = "H1999";

bool refuse(const std::vector<std::string>& lines) {
    nbox(g<Messages>().wz, kHelp, static_cast<double>(lines.size()), lines);
    g<DialogState>().esca = true;
    return false;
}

std::string kindText(const std::string& vor1) {
    static const std::map<std::string, std::string> texts = {
        {"A", "Ein Angebot"}, {"R", "Eine Rechnung"}, {"G", "Eine Gutschrift"}, {"L", "Ein Leistungsverzeichnis"}};
    auto it = texts.find(xb::alltrim(vor1));
    return it == texts.end() ? "Eine Datei" : it->second;
}

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    return std::filesystem::equivalent(a, b, ec);
}

// The question before an existing target is replaced; a printed one says so.
bool replaceConfirmed(const CopyRequest& r, bool printed) {
    DialogState& d = g<DialogState>();
    d.wnr = d.wnr9;
    std::string antwort2 = "N";
    ui::GetList gl;
    helpIdText(gl);
    gl.text(3, 5, kindText(r.vor1));
    gl.text(4, 5, "mit der Auftragsnummer " + r.dateiz + (printed ? " ist bereits gedruckt." : " ist bereits vorhanden."));
    const std::string question =
        printed ? "Soll die gedruckte Datei überschrieben werden J/N" : "Soll diese Datei überschrieben werden J/N";
    gl.text(6, 5, question);
    gl.get(6, 51 + (printed ? 6 : 0), ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    return ReadGui(gl, d.titelzeile) && !d.esca && antwort2 == "J";
}

}  // namespace

bool COPYUP(const CopyRequest& r) {
    DialogState& d = g<DialogState>();
    dbf::Workspace& ws = dbf::workspace();
    d.titelzeile = g<StartUp>().w_titel + "Einkopieren Datei";
    const std::string dateineuz = r.neupfad1 + r.dateiz;
    const std::string source = os::native(r.datei3 + ".dbf");
    const std::string target = os::native(dateineuz + ".DBF");
    const std::string job = wholeNumberRounded(r.job);

    if (r.job < 1 || r.job > 99999) return refuse({"Keine Auftragsnummer für die Dateierstellung angegeben"});
    dbf::WorkArea& vordat = ws.select(area::VORDAT);
    if (!vordat.used()) return refuse({"Die Auftragsliste ist nicht geöffnet"});
    vordat.setOrder(1);
    if (!recordOfNumber(vordat, kJobNumber, r.job)) return refuse({"Auftrag " + job + " nicht in Auftragsliste"});
    if (!os::isFile(source))
        return refuse({"Fehler bei der Dateierstellung der Datei(en)", xb::alltrim(r.datei3 + ".dbf")});
    const bool targetExists = os::isFile(target);
    if (targetExists && sameFile(source, target))
        return refuse({"Quelle und Ziel sind dieselbe Datei", xb::alltrim(r.datei3 + ".dbf")});

    if (targetExists) {
        const bool printed = xb::rtrim(fieldText(vordat, r.vor1)) == "D";
        if (!replaceConfirmed(r, printed)) {
            d.esca = true;
            return false;
        }
    }

    const JobLock lock;
    if (!lock.held()) {
        d.esca = true;
        return false;
    }

    if (!buildDocument(r.neupfad1, r.dateiz, r.datei3, kHelp)) {
        d.esca = true;
        return false;
    }
    vordat.fieldPut(r.vor1, xb::Value(std::string("J")));
    if (r.datesJob) putLastChange(vordat);
    vordat.commit();

    minutesRule(ws.select(area::DOCUMENT));
    return true;
}

}  // namespace veq
