/*
 * Decides whether a backup set may be read back, and names the reason when it may not. A set with
 * a manifest is judged by its fault list alone, without a question. Without one, each listed table
 * that is present is opened read-only and counted, and the user must answer J to those counts.
 * Both overloads run this one check and differ in what they hand back.
 */
#include "maintenance/setcheck.h"

#include <filesystem>
#include <optional>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "maintenance/backupset.h"
#include "state/dialogstate.h"
#include "ui/getlist.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// Shows five faults at most, as the loop ends at six lines with the headline: of eight faults the
// last three go unnamed.
void refuse(const SetCheck& c, const std::vector<std::string>& faults) {
    std::vector<std::string> lines{"Sicherung " + c.name + " ist nicht vollständig oder verändert:"};
    for (std::size_t i = 0; i < faults.size() && lines.size() < 6; ++i) lines.push_back(faults[i]);
    lines.push_back("Es wurde nichts zurückgesichert.");
    tell("H3121", lines);
}

// True only for a confirmed J; leaving the proposed N or cancelling refuses.
bool askWithoutChecksums(const SetCheck& c, const std::string& counts) {
    DialogState& d = g<DialogState>();
    std::string answer = "N";
    d.wnr = "H3121";
    d.esca = false;
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Sicherung " + c.name + " ohne Prüfsummen (ältere Sicherung)");
    gl.text(9, 5, counts.empty() ? "keine Dateien" : counts.substr(0, 150));
    gl.text(10.5, 5, "Sicherung ohne Prüfsummen zurücksichern J/N");
    gl.get(10.5, 60, ui::anchor(answer, "pruefantw"), "!").withValid(oneOf(answer, "JN"));
    frameButtons(gl);
    return ReadGui(gl, c.title) && !d.esca && answer == "J";
}

}  // namespace

bool setAccepted(const SetCheck& c, std::string& written) {
    std::optional<Manifest> m;
    if (!setAccepted(c, m)) return false;
    written = m ? m->written : std::string();
    return true;
}

// `accepted` is assigned only for a manifest without faults, so a caller passes it in empty.
bool setAccepted(const SetCheck& c, std::optional<Manifest>& accepted) {
    std::optional<Manifest> m;
    try {
        // An exception here ends the check: an unreadable manifest must not pass for a missing
        // one, which a J could let through.
        m = readManifest(c.native);
    } catch (const std::exception& e) {
        tell("H3121", {"Sicherung " + c.name + " nicht lesbar:", e.what(), "Es wurde nichts zurückgesichert."});
        return false;
    }
    if (m) {
        // Memo files found beside the tables join the list, so a set that shares its folder is
        // checked with them.
        std::vector<std::string> names = c.files;
        for (const std::string& f : c.files) {
            const std::string memo = dbf::findFile(dbf::memoPathFor((fs::path(c.native) / f).string()));
            if (dbf::fileExists(memo)) names.push_back(fs::path(memo).filename().string());
        }
        const std::vector<std::string> faults = c.wholeFolder ? setFaults(c.native, *m) : setFaultsOf(c.native, *m, names);
        if (faults.empty()) {
            accepted = std::move(m);
            return true;
        }
        refuse(c, faults);
        return false;
    }
    std::string counts;
    for (const std::string& f : c.files) {
        const std::string path = dbf::findFile((fs::path(c.native) / f).string());
        // A missing table is no fault here; it is just absent from the counts.
        if (!dbf::fileExists(path)) continue;
        try {
            auto table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
            if (!table) throw dbf::Error(path, "in Gebrauch");
            counts += (counts.empty() ? "" : ", ") + fs::path(f).stem().string() + ": " + saetze(table->recCount());
        } catch (const dbf::Error& e) {
            tell("H3121", {"Sicherung " + c.name + ": Datei " + f + " beschädigt", e.what(),
                           "Es wurde nichts zurückgesichert."});
            return false;
        }
    }
    return askWithoutChecksums(c, counts);
}

}  // namespace veq
