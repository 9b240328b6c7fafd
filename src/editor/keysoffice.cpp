/*
 * Hands the address of a job, or of the person number in the session, to the outside office
 * program. office and voffice first load the program's settings with officeProgram, then put the
 * address area on the right record, check that no hand-over is running and call handOver. voffice
 * also lets the user pick a template through popfile3, whose file filter uses the ending
 * officeProgram has set. vflowahl is a separate choice from the template catalogue that leaves its
 * result in shared state.
 */
#include "editor/keysoffice.h"

#include <memory>

#include "common/drives.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "common/uebergabe.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/perssuches.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The office program of the outside-programs list: the last entry of kind "O1".
void officeProgram() {
    const PrintOptions& p = g<PrintOptions>();
    Session& s = g<Session>();
    // At most ten entries are looked at, and the loop runs on after a match: with O1 at entries 2
    // and 5, the values of 5 remain. A side list too short for the entry leaves the value set
    // before.
    const std::size_t n = std::min<std::size_t>(10, p.prtyp.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (xb::rtrim(p.prtyp[i]) != "O1") continue;
        s.progtyp = "O1";
        if (i < p.Prendung.size()) s.progendung = p.Prendung[i];
        if (i < p.pransi.size()) s.progansi = p.pransi[i];
        if (i < p.prpfad.size()) s.progpfad = p.prpfad[i];
    }
}

const char* const kNothingHandedOver = "Es wird keine Adresse an das Office-Programm übergeben.";

// The job's customer or supplier number; none when the job is not found (a job not on
// file is said).
std::optional<double> jobAddressNumber(double job) {
    dbf::WorkArea& vordat = dbf::workspace().select(area::VORDAT);
    // A closed job table ends the hand-over without a message from here, unlike a job that is not
    // on file.
    if (!vordat.used()) return std::nullopt;
    if (!recordOfNumber(vordat, kJobNumber, job)) {
        tellNotOnFile(vordat, kJobNumber, job, g<DialogState>().wnr, kNothingHandedOver);
        return std::nullopt;
    }
    return xb::val(fieldText(vordat, "PERSNR")).value;
}

// The address area selected and on the record of `persnrdf`: true. A number not on file
// is said and nothing is handed over (false); an area not open is left to the hand-over,
// which says there is no address.
bool seekAddress() {
    dbf::WorkArea& a = dbf::workspace().select(addressArea());
    if (!a.used()) return true;
    if (recordOfNumber(a, addressKind(), g<Session>().persnrdf)) return true;
    tellNotOnFile(a, addressKind(), g<Session>().persnrdf, g<DialogState>().wnr, kNothingHandedOver);
    return false;
}

// seekAddress() on the address of `job`, its number taken into `persnrdf`.
bool seekAddressOfJob(double job) {
    const std::optional<double> number = jobAddressNumber(job);
    if (!number) return false;
    g<Session>().persnrdf = *number;
    return seekAddress();
}

// A hand-over already running refuses the next one.
bool handOverPending() {
    // oende is true while no hand-over runs. The refusal sets it back to true, so the next attempt
    // is let through.
    if (g<Session>().oende) return false;
    g<Messages>().msg1 = "Übergabe Vorlage oder Office wurde bereits aufgerufen";
    nbox(5, "H9502", 1, {g<Messages>().msg1});
    g<Session>().oende = true;
    return true;
}

// The hand-over itself; whichever way it ends, the next one may start.
void handOver(const std::string& dokname) {
    Uebergabe u;
    u.dokdatei = "adresse";
    u.endung = g<Session>().progendung;
    // These values come from officeProgram, which therefore has to run before. oende is false just
    // for the length of the call, which is what handOverPending tests.
    g<Session>().ansi = g<Session>().progansi;
    g<Session>().oende = false;
    uebergabe(xb::alltrim(dokname), "E", g<DialogState>().wnr, u);
    g<Session>().oende = true;
}

}  // namespace

double jobFromAlias() {
    const dbf::WorkArea& a = dbf::workspace().current();
    // The number is taken from the second to the sixth character of the alias: "A12345" gives
    // 12345. With no table open the answer is 0, which voffice takes as having no job.
    return a.used() ? xb::val(xb::substr(a.alias(), 2, 5)).value : 0;
}

int addressArea() {
    // addressKind tests faktart in the same way; area and kind must change together, or a number
    // would be looked up in the wrong table.
    return g<Session>().faktart == "K" ? static_cast<int>(g<FrameState>().pselect) : area::LIEFDAT;
}

const NumberedKind& addressKind() { return personNumber(g<Session>().faktart != "K"); }

bool office() {
    officeProgram();
    g<DialogState>().wnr = g<DocumentContext>().vwnr[22] + "     ";
    // jobFromAlias is evaluated before seekAddressOfJob selects other areas, so it still sees the
    // table the user was in.
    if (!seekAddressOfJob(jobFromAlias())) {
        dbf::workspace().select(area::DOCUMENT);
        return true;
    }
    if (handOverPending()) return true;
    handOver("adresse");
    dbf::workspace().select(area::DOCUMENT);
    return true;
}

bool voffice() {
    officeProgram();
    g<DialogState>().wnr = g<DocumentContext>().vwnr[20] + "     ";
    const double job = jobFromAlias();
    const int address = addressArea();
    // Without a job number the person number already in the session is used as it stands.
    if (!(job != 0 ? seekAddressOfJob(job) : seekAddress())) {
        dbf::workspace().select(address);
        return true;
    }
    const Folders& f = g<Folders>();
    // The template catalogue is optional: it is opened only if its file exists, and an area
    // already in use is left as it is.
    if (os::isFile(os::native(netpath("vorlagen", f.vorlagenpfad) + ".dbf"))) {
        dbf::WorkArea& catalogue = dbf::workspace().select(area::VORLAGEN);
        if (!catalogue.used() && !netopen("VORLAGEN", "S", 1, g<Network>().netdf, f.vorlagenpfad, {"vorlagen"}, "A"))
            return true;
    }
    const auto chosen = popfile3();
    dbf::workspace().select(address);
    if (!chosen) return true;
    // Only the part after the last backslash is handed on: "vorlagen\brief.doc" has it at position
    // 9 and gives "brief.doc". A name without a backslash is taken whole.
    const std::size_t slash = xb::rat("\\", *chosen);
    const std::string dokname = slash == 0 ? *chosen : xb::substr(*chosen, static_cast<long>(slash) + 1);
    if (handOverPending()) return true;
    handOver(dokname);
    dbf::workspace().select(address);
    return true;
}

std::optional<std::string> popfile3() {
    DialogState& d = g<DialogState>();
    const Folders& f = g<Folders>();
    const Workstation& w = g<Workstation>();
    chdir(f.vorlagenpfad);
    d.wnr = "H4001";
    d.titelzeile = "Auswahl Briefvorlage";
    std::string name(40, ' ');
    // With the ending ".doc" the choice shows "*.doc". The filter is copied into the popup action,
    // while the folders are shared state and are held by reference.
    const std::string filter = "*" + xb::alltrim(g<Session>().progendung);
    ui::GetList gl;
    gl.text(1, 2, "Auswahl der Datenquelle").withFont(w.textfont1);
    gl.text(1, 60, d.wnr).withFont(w.textfont1);
    gl.text(3, 2, "Dateiname eingeben oder auswählen").withFont(w.textfont);
    gl.get(4.5 + w.hz, 2, ui::anchor(name, "cFileName")).withPopupAction([&f, filter](ui::Dialog& dialog) {
        ui::Item* field = dialog.focus();
        if (!field) return;
        const xb::Value picked = DC_PopFile(xb::Value(field->buffer), xb::Value(f.vorlagenpfad), xb::Value(filter));
        // A result that is not text leaves the field as it was. A picked name is brought to the
        // field's 40 characters, and since the buffer is written directly, the change has to be
        // flagged by hand.
        if (!picked.isText()) return;
        field->buffer = xb::padr(picked.text(), 40);
        field->changed = true;
    });
    gl.button(6, 2, "OK", ui::ends(ui::Confirmed), 12, 1).withFont(w.textfont1);
    gl.button(6, 16, "Abbruch", ui::ends(ui::Cancelled), 12, 1).withFont(w.textfont1);
    const bool ok = ui::read(gl, d.titelzeile, dialogOptions());
    // The program folder is restored before the result is tested, so cancelling does not leave the
    // template folder current. A confirmed name still carries its padding, which handOver trims.
    chdir(f.veqpfad);
    if (!ok) return std::nullopt;
    return name;
}

bool vflowahl() {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    d.esca = false;
    d.titelzeile = "Auswahl Briefvorlage";
    d.wnr = g<DocumentContext>().vwnr[21] + "     ";
    g<Session>().browsetitel = "Auswahlanzeige der Briefvorlagen";
    dbf::WorkArea* catalogue = dbf::workspace().select("VORLAGEN");
    // With no catalogue open the choice counts as cancelled, and esca tells the caller so.
    if (!catalogue) {
        d.esca = true;
        return true;
    }
    ui::GetList list;
    list.text(1, 3, g<Session>().browsetitel).withFont(w.textfont1).withColours(w.color1, std::nullopt);
    list.text(1, 60, d.wnr);
    auto source = std::make_shared<ui::WorkAreaSource>(*catalogue);
    source->addField("Vorlagenkürzel", "VORLAGE", 15);
    source->addField("Beschreibung Vorlage", "BESCHREIB", 50);
    source->addField("Endung", "ENDUNG", 6);
    list.browse(3, 2, w.wcol * w.wx + w.wx1, (w.wrow - 6) * w.wy + w.wy1, source)
        .withId("oBrowse")
        .withFont(w.tabfont)
        .withColours(w.color7, w.color8);
    const double row = w.wrow - 2;
    list.button(row, 0, "OK", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    list.button(row, w.button1 + 3, "Abbruch", ui::ends(ui::Cancelled), w.button1, 1).withFont(w.textfont1);
    list.button(row, 2 * (w.button1 + 3), "S Suche", [](ui::Dialog& dialog) {
        perssuches();
        dialog.redraw();
    }, w.button1, 1).withFont(w.textfont1);
    list.button(row, 3 * (w.button1 + 3), "F1 Hilfe", [](ui::Dialog&) { helpme(); }, w.button1, 1).withFont(w.textfont1);
    ui::ReadOptions o = dialogOptions();
    o.reference = "oBrowse";
    o.handler = [](const ui::Event& e, ui::Dialog&, ui::Item* browse) {
        // Activating a row counts only when the event comes from the browse itself. Enter confirms
        // as well, while F1 shows the help and leaves the dialog open.
        const bool picked = e.kind == ui::ActivateEvent && browse && e.origin == browse;
        if (picked || (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::Enter)) return ui::Confirmed;
        if (e.kind == ui::KeyboardEvent && e.mp1 == ui::key::F1) helpme();
        return ui::Default;
    };
    const bool ok = ui::read(list, d.titelzeile, o);
    if (!ok || d.esca) d.esca = true;
    // The browse works on the catalogue's own area, so the fields come from the record it was left
    // on. They are filled after a cancel too, so a caller has to look at esca first.
    g<DocumentContext>().artschdf = fieldText(*catalogue, "VORLAGE");
    g<Session>().dokendung = fieldText(*catalogue, "ENDUNG");
    return true;
}

}  // namespace veq
