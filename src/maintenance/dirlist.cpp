/*
 * Lists the job files of a drive on the screen, one kind after the other, and prints a list on
 * request. dirlist asks for the drive, for a folder if it isn't the program's drive, and then a
 * J/N question per kind. For each "J", datzeige collects the files with jobFiles, shows them
 * through askJN and passes them to printList if wanted. An "N" skips just that kind or printout,
 * while a cancel, handed up as an empty answer or false, ends the whole run.
 */
#include "maintenance/dirlist.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <utility>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "maintenance/backuptarget.h"
#include "masters/masterlist.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/workstation.h"
#include "tables/listlayouts.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// One row ties a kind together: the first letter of its file names, the question, the setting that
// folderOf looks up and the word on the printout.
struct ListedKind {
    const char* letter;
    const char* question;
    const char* folder;
    const char* text;  // in the printout
};
constexpr ListedKind kListedKinds[] = {{"V", "Anzeige der Vorgangsdateien", "vorpfad", "Vorgang"},
                                       {"A", "Anzeige der Angebotsdateien", "angpfad", "Angebot"},
                                       {"R", "Anzeige der Rechnungssdateien", "recpfad", "Rechnung"},
                                       {"L", "Anzeige der LVZ-Dateien", "lvzpfad", "LV"},
                                       {"G", "Anzeige der Gutschriftsdat.", "gutpfad", "Gutschrift"}};

// Matches DirEntry::line: the name takes 10 places, the size ends at place 17 and the date begins
// at 21.
constexpr const char* kHeader = "Datei       Größe      Datum";
constexpr int kRows = 16;

std::string kindText(const std::string& kind) {
    for (const ListedKind& k : kListedKinds)
        if (kind == k.letter) return k.text;
    return {};
}

// The day in local time. Ten blanks on failure keep the width of a date.
std::string dayOf(std::time_t t) {
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::string(10, ' ');
    char buf[16];
    std::strftime(buf, sizeof buf, "%d.%m.%Y", &tm);
    return buf;
}

// A J/N answer in a dialog of its own; "" when cancelled.
std::string askJN(const std::string& helpId, const std::vector<std::string>& above, const std::string& prompt,
                  const std::string& name, const std::vector<std::string>& list = {}) {
    DialogState& d = g<DialogState>();
    d.wnr = helpId;
    // Cleared first, so that an earlier cancel isn't taken for one of this dialog.
    d.esca = false;
    std::string answer = "J", chosen;
    ui::GetList gl;
    frameTop(gl);
    double row = 7;
    for (const std::string& l : above) {
        gl.text(row, 5, l);
        row += 1;
    }
    // Without lines above there is no list box, and the question stands at row 7. With two lines
    // the box starts at row 9 and the question at 25.5.
    if (!above.empty()) {
        gl.listBox(row, 5, 80, kRows, list, ui::anchor(chosen, "dateien"));
        row += kRows + 0.5;
    }
    gl.text(row, 5, prompt);
    gl.get(row, 45, ui::anchor(answer, name), "!").withValid(oneOf(answer, "JN"));
    frameButtons(gl);
    if (!ReadGui(gl, d.titelzeile) || d.esca) {
        d.esca = true;
        return {};
    }
    return answer;
}

// The entries in two columns, the first one filled top down before the second.
std::vector<std::string> columns(const std::vector<DirEntry>& entries) {
    // The first column takes at least kRows entries: 20 entries give 16 lines, four of them with a
    // second entry. 40 entries give 20 full lines, and an odd count is rounded up, so 33 give 17.
    const std::size_t rows = std::max<std::size_t>(kRows, (entries.size() + 1) / 2);
    std::vector<std::string> lines;
    for (std::size_t r = 0; r < rows && r < entries.size(); ++r) {
        std::string line = xb::padr(entries[r].line(), 34);
        if (r + rows < entries.size()) line += entries[r + rows].line();
        lines.push_back(xb::rtrim(line));
    }
    return lines;
}

void printList(const std::vector<DirEntry>& entries, const std::string& shown, const std::string& kind,
               const std::string& lwziel) {
    dbf::Workspace& ws = dbf::workspace();
    const int selected = ws.selected();
    // Closes the print table on every way out, the early returns included.
    struct Close {
        ~Close() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } close;
    ws.area(area::PRINT_LINES).close();
    if (!openListTable(area::PRINT_LINES, "PDIRLIST", &pdirliststruct)) return;
    dbf::WorkArea& out = ws.area(area::PRINT_LINES);
    out.zap();
    const std::string kopf = letterheadLine();
    // Seven entries make three records; the last one has a single entry, and its other two places
    // are filled with a blank. The heading fields are repeated in each record.
    for (std::size_t n = 0; n < entries.size(); n += 3) {  // a line of three (`p_dirlist`)
        out.appendBlank();
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string no = std::to_string(i + 1);
            const bool present = n + i < entries.size();
            out.fieldPut("DIR" + no + "N", xb::Value(present ? entries[n + i].name : " "));
            out.fieldPut("DIR" + no + "G", xb::Value(present ? std::to_string(entries[n + i].bytes) : " "));
            out.fieldPut("DIR" + no + "D", xb::Value(present ? entries[n + i].date : " "));
        }
        out.fieldPut("ART", xb::Value(kindText(kind)));
        out.fieldPut("LW", xb::Value(lwziel));
        out.fieldPut("VERZ", xb::Value(shown));
        out.fieldPut("KOPF", xb::Value(kopf));
        out.unlock();
    }
    // leerpruefe takes no area, so the print table is selected for it and the caller's area is
    // restored afterwards.
    ws.select(area::PRINT_LINES);
    const bool filled = leerpruefe();
    ws.select(selected);
    if (!filled) return;
    // The table is closed before rrdruck starts the printout.
    out.close();
    PrintOptions& po = g<PrintOptions>();
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = "Anzeige Auftragsdateien";
    po.cbetreff = po.ctarget;
    rrdruck("dirlist", "R");
    ws.select(selected);
}

}  // namespace

std::string DirEntry::line() const {
    const std::string size = std::to_string(bytes);
    // A name over 10 or a size over 7 characters widens its column instead of being cut, at the
    // cost of alignment.
    return xb::padr(name, std::max<long>(10, static_cast<long>(name.size()))) +
           xb::padl(size, std::max<long>(7, static_cast<long>(size.size()))) + "   " + date;
}

std::vector<DirEntry> jobFiles(const std::string& folder, const std::string& kind) {
    // Each entry with its line, the order of the list, made once.
    std::vector<std::pair<std::string, DirEntry>> found;
    std::error_code ec;
    // A folder that can't be opened gives an empty list, not an exception: the iterator then
    // starts at its end.
    for (const auto& e : fs::directory_iterator(folder, ec)) {
        const std::string file = xb::upper(e.path().filename().string());
        // Six characters are the least a job file can have: kind letter, one digit and ".DBF", as
        // in "V1.DBF".
        if (file.size() < 6 || file.compare(file.size() - 4, 4, ".DBF") != 0 || file.compare(0, 1, kind) != 0) continue;
        // The kind letter and the job number: VORDAT beside the job lists is no job file.
        if (static_cast<unsigned char>(file[1]) > '9') continue;
        // One look at the file for its kind, size and date.
        struct stat st {};
        // Passes over folders with a matching name, and files that vanished since the folder was
        // read.
        if (::stat(e.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        DirEntry d;
        d.name = file.substr(0, file.size() - 4);
        d.bytes = static_cast<std::uintmax_t>(st.st_size);
        d.date = dayOf(st.st_mtime);
        std::string line = d.line();
        found.emplace_back(std::move(line), std::move(d));
    }
    // The line begins with the name, so this sorts by name as text: "V10" comes before "V9".
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<DirEntry> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(std::move(f.second));
    return out;
}

bool datzeige(const std::string& folder, const std::string& shown, const std::string& kind,
              const std::string& lwziel) {
    const std::vector<DirEntry> entries = jobFiles(folder, kind);
    const std::string answer = askJN("H3302", {shown + "   " + std::to_string(entries.size()) + " Dateien",
                                               xb::padr(kHeader, 34) + kHeader},
                                     "Ausdruck auf Drucker", "ausdruck", columns(entries));
    // False only for a cancel; an "N" to the printout still lets dirlist go on to the next kind.
    if (answer.empty()) return false;
    if (answer == "J") printList(entries, shown, kind, lwziel);
    return true;
}

void dirlist() {
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    w.w_rahmtext1 = "Anzeige der Auftragsdateien des aktuellen Laufwerks";
    w.w_rahmtext2.clear();
    d.titelzeile = w.w_rahmtext1;
    d.esca = false;
    const std::string plwdf = xb::upper(g<Network>().plwdf);
    std::string lwziel = plwdf;
    std::string sichneu(30, ' ');
    {
        d.wnr = "H3300";
        ui::GetList gl;
        frameTop(gl);
        gl.text(9, 5, "Gewünschtes Laufwerk");
        gl.get(9, 35, ui::anchor(lwziel, "lwziel"), "!").withValid([&lwziel] {
            return lwziel.size() == 1 && lwziel[0] >= 'A' && lwziel[0] <= 'Z';
        });
        frameButtons(gl);
        if (!ReadGui(gl, d.titelzeile) || d.esca) {
            d.esca = true;
            return;
        }
    }
    // On the program's drive each kind is read from its own configured folder. On another drive
    // one typed folder serves all kinds, and the first letter of the files tells them apart.
    const bool programDrive = lwziel == plwdf;
    if (!programDrive) {
        d.wnr = "H3301";
        ui::GetList gl;
        frameTop(gl);
        gl.text(9, 5, "Laufwerk");
        gl.text(9, 35, lwziel);
        gl.text(10.5, 5, "Pfad");
        gl.get(10.5, 35, ui::anchor(sichneu, "sichneu"), std::string(30, 'X')).withValid([&] {
            // The entry is judged in the same form in which it is used below, and a refused one
            // keeps the user in the field.
            const std::string why = targetRefusal(backupFolderName(lwziel, sichneu));
            if (!why.empty()) tell("H3115", {why});
            return why.empty();
        });
        frameButtons(gl);
        if (!ReadGui(gl, d.titelzeile) || d.esca) {
            d.esca = true;
            return;
        }
    }
    for (const ListedKind& k : kListedKinds) {
        const std::string shown =
            programDrive ? netpath("", folderOf(k.folder)) : backupFolderName(lwziel, sichneu) + "\\";
        const std::string answer = askJN("H3302", {}, k.question, "antwort");
        if (answer.empty()) return;
        if (answer != "J") continue;
        // Stays empty when the name can't be turned into a native path; the kind is then shown
        // with 0 files.
        std::string native;
        try {
            native = os::native(shown);
        } catch (const std::exception&) {
        }
        if (!datzeige(native, shown, k.letter, lwziel)) return;
    }
}

}  // namespace veq
