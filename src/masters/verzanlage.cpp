/*
 * Asks for the main folder, subfolder and up to four customer field names, then walks the customer
 * table and makes one folder for each marked customer. The scheme lives in the shared Folders
 * state: the dialog edits it in place, the helpers tidy it, and kverz1 is called for each record
 * before `kfeld` is used. The inputs are checked before the table is touched, and the scheme is
 * written to its settings file only after the walk. An early return therefore leaves the file as
 * it was, though the edited values stay in Folders.
 */
#include "masters/verzanlage.h"

#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/customerfolder.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

// The first line also goes into msg1, so `lines` must not be empty. The box uses the help id that
// is set in DialogState at that moment.
void tellUnderCurrentId(const std::vector<std::string>& lines) {
    g<Messages>().msg1 = lines.front();
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
}

// The scheme as the settings file holds it, else the defaults, each filled up to its
// field's width.
void loadScheme() {
    Folders& f = g<Folders>();
    const std::string file = folderSchemeFile();
    // The defaults apply when no reader is set, the file is missing or the reader reports failure.
    // All six values are then replaced, so nothing from a reader that gave up halfway is kept.
    if (!(folderSchemeReader() && os::isFile(file) && folderSchemeReader()(file))) {
        const Folders defaults;
        f.kfeldhverz = defaults.kfeldhverz;
        f.kfelduverz = defaults.kfelduverz;
        f.kfeld1 = defaults.kfeld1;
        f.kfeld2 = defaults.kfeld2;
        f.kfeld3 = defaults.kfeld3;
        f.kfeld4 = defaults.kfeld4;
    }
    // The larger of the two widths is used, so a stored name longer than 25 is not cut: 10
    // characters are padded to 25, 30 stay 30.
    f.kfeldhverz = xb::padr(f.kfeldhverz, std::max<long>(25, static_cast<long>(xb::len(f.kfeldhverz))));
    f.kfelduverz = xb::padr(f.kfelduverz, std::max<long>(25, static_cast<long>(xb::len(f.kfelduverz))));
    for (std::string* k : {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4})
        *k = xb::padr(*k, std::max<long>(8, static_cast<long>(xb::len(*k))));
}

bool schemeDialog(std::string& merker) {
    Folders& f = g<Folders>();
    const Workstation& w = g<Workstation>();
    const double hz = w.hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Hauptverzeichnis    ");
    gl.get(10 + hz, 25, ui::anchor(f.kfeldhverz, "kfeldhverz"));
    gl.text(11.5, 5, "Unterverzeichnis    ");
    gl.get(11.5 + hz, 25, ui::anchor(f.kfelduverz, "kfelduverz"));
    gl.text(13, 5, "Übergabe der Inhalte folgender Felder    ");
    gl.text(13, 80, "Erläuterung der Feldnamen   ");
    const char* explained[][3] = {{"14", "persnr   ", "= Kundennummer    "},
                                  {"15", "kurzname    ", "= Kurzname des Kunden   "},
                                  {"16", "adr1    ", "= Name des Kunden   "},
                                  {"17", "plz  ", "= Postleitzahl  "},
                                  {"18", "ort   ", "= Ort     "},
                                  {"19", "adr3      ", "= Straße   "}};
    for (const auto& e : explained) {
        gl.text(std::stod(e[0]), 80, e[1]);
        gl.text(std::stod(e[0]), 95, e[2]);
    }
    const double rows[] = {14.5, 16, 17.5, 19};
    // Pointers to the shared names, so the entry fields write straight into Folders and a cancel
    // does not undo what was typed.
    std::string* names[] = {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4};
    for (int n = 0; n < 4; ++n) {
        gl.text(rows[n], 5, "Feld " + std::to_string(n + 1) + "  ");
        gl.get(rows[n] + hz, 25, ui::anchor(*names[n], "kfeld" + std::to_string(n + 1)));
    }
    gl.text(22, 5, "Ein Kundenverzeichnis wird nur für Kunden mit dem Merkmal Kundenverzeichnis erstellt.    ");
    gl.text(23.5, 5, "Soll das Merkmal Kundenverzeichnis für alle Kunden auf J gesetzt werden J/N  ");
    gl.get(23.5 + hz, 81, ui::anchor(merker, "merker"), "!").withValid(oneOf(merker, "JN"));
    frameButtons(gl);
    // Both conditions are needed: the read can end normally while `esca` has been set.
    return ReadGuiPGDN(gl, g<DialogState>().titelzeile) && !g<DialogState>().esca;
}

// The names that were given first, in their order.
void closeUpNames() {
    Folders& f = g<Folders>();
    std::string* names[] = {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4};
    // Each pass moves a name up by at least one place past a blank one, so three passes bring a
    // name from the fourth field to the first. With only "ort" in field 4, it stands in field 3,
    // then 2, then 1.
    for (int pass = 0; pass < 3; ++pass)
        for (int n = 0; n < 3; ++n)
            if (xb::alltrim(*names[n]).empty()) {
                *names[n] = *names[n + 1];
                *names[n + 1] = std::string(8, ' ');
            }
}

// Makes the path start at a drive or at the root and end with a backslash: "kunden" becomes
// "\kunden\", "C:\kunden" becomes "C:\kunden\". A blank entry becomes "\".
std::string normalisedMain(std::string s) {
    s = xb::alltrim(s);
    if (xb::substr(s, 2, 1) != ":" && xb::left(s, 1) != "\\") s = "\\" + s;
    if (!s.ends_with('\\')) s += "\\";
    return s;
}

// The subfolder is appended to the main folder, so it must not begin with a backslash: "\akten"
// becomes "akten\". Blank or a lone backslash gives an empty string, which means no subfolder.
std::string normalisedSub(std::string s) {
    s = xb::alltrim(s);
    if (xb::left(s, 1) == "\\") s = xb::left(xb::substr(s, 2), 20);
    if (!s.ends_with('\\')) s += "\\";
    return s == "\\" ? std::string() : s;
}

// Marks every customer that can be locked; one held elsewhere keeps its mark.
void markAll(dbf::WorkArea& pers) {
    if (!pers.hasField("KVERZ")) return;
    for (pers.goTop(); !pers.eof(); pers.skip(1)) {
        // A record that cannot be locked is passed over, and the walk goes on with the next
        // customer.
        if (!lockEntry()) continue;
        pers.fieldPut("KVERZ", xb::Value("J"));
        pers.unlock();
    }
}

}  // namespace

void verzanlage() {
    const LockGivesUp givingUp;
    Workstation& w = g<Workstation>();
    DialogState& d = g<DialogState>();
    Folders& f = g<Folders>();
    w.w_rahmtext1 = "Anlage von Ordnern für Kunden";
    w.w_rahmtext2.clear();
    d.wnr = "H0530     ";
    d.esca = false;
    f.verzeichnis.clear();
    loadScheme();
    // Starts at "N" on each call, so marking all customers has to be asked for anew.
    std::string merker = "N";
    d.titelzeile = "Anlage der Verzeichnisse aus Kundenstammdaten    ";
    if (!schemeDialog(merker)) return;

    closeUpNames();
    f.kfeldhverz = normalisedMain(f.kfeldhverz);
    f.kfelduverz = normalisedSub(f.kfelduverz);
    // Stands before the first makeFolder, so a refusal leaves no folder behind.
    if (const std::string why = customersFolderNotHere(); !why.empty()) {
        tellUnderCurrentId({why, "Von diesem Arbeitsplatz aus werden dort keine Ordner angelegt."});
        return;
    }
    os::makeFolder(f.kfeldhverz);
    if (!f.kfelduverz.empty()) os::makeFolder(f.kfeldhverz + f.kfelduverz);
    // The names are still padded with blanks here; without the trim the empty() tests below would
    // take a blank field for a name.
    for (std::string* k : {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4}) *k = xb::alltrim(*k);
    if ((f.kfeld1 + f.kfeld2 + f.kfeld3 + f.kfeld4).empty()) {
        tellUnderCurrentId({"Kein Feldname eingetragen "});
        return;
    }

    dbf::Workspace& ws = dbf::workspace();
    if (!sharedTable(area::PERSDAT, "PERSDAT", f.stpfad,
                     {"PERSDAT", "PERSKURZ", "PERSDAT2", "PERSPLZ", "PERSORT", "PERSADR3", "PERSTEL", "PERSNAM",
                      "PERSVOR"},
                     "H"))
        return;
    dbf::WorkArea& pers = ws.select(area::PERSDAT);
    // Checked before markAll, so a wrong field name ends the run before any customer's mark is
    // changed.
    for (const std::string* k : {&f.kfeld1, &f.kfeld2, &f.kfeld3, &f.kfeld4})
        if (!k->empty() && !isFolderField(pers, *k)) {
            tellUnderCurrentId({"Das Feld " + *k + " ist kein Textfeld der Kundenstammdaten",
                                "Ordnernamen werden nur aus Textfeldern der Kunden gebildet"});
            return;
        }
    pers.setOrder(1);
    if (merker == "J") markAll(pers);

    // A table without KVERZ has no marks to go by, and every customer then gets a folder.
    const bool marked = pers.hasField("KVERZ");
    std::vector<std::string> failed;
    for (pers.goTop(); !pers.eof(); pers.skip(1)) {
        if (marked && !xb::eq(fieldText(pers, "KVERZ"), "J")) continue;
        kverz1(pers);
        // An empty path makes no call and counts as failed with -1; the list of failures then
        // shows `verzeichnis` in its place.
        const int made = f.kfeld.empty() ? -1 : os::makeFolder(f.kfeld);
        // A path that is not found ends the whole run, while other errors are collected and the
        // walk goes on.
        if (made == os::code::kPathNotFound) {
            tellUnderCurrentId({"Verzeichnis " + f.kfeld + " konnte nicht angelegt werden      "});
            return;
        }
        // A folder that already exists counts as success, so the run can be repeated over the same
        // customers.
        if (made != 0 && made != os::code::kAlreadyExists) failed.push_back(f.kfeld.empty() ? f.verzeichnis : f.kfeld);
    }
    // A missing writer is reported like a failed one. The folders made above remain in either
    // case.
    if (!folderSchemeWriter() || !folderSchemeWriter()(folderSchemeFile())) {
        tellUnderCurrentId({"Die Einstellungen konnten nicht in " + folderSchemeFile() + " gespeichert werden"});
        return;
    }
    std::vector<std::string> lines = {"Die Verzeichnisse wurden im Verzeichnis " + f.kfeldhverz + f.kfelduverz +
                                      " erstellt. "};
    if (!failed.empty()) {
        lines.push_back(std::to_string(failed.size()) + " Verzeichnis(se) konnten nicht angelegt werden:");
        lines.insert(lines.end(), failed.begin(), failed.end());  // every one: the window pages
    }
    tellUnderCurrentId(lines);
}

}  // namespace veq
