#include "masters/formerf.h"

#include <memory>
#include <string>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "masters/formkatalog.h"
#include "masters/formsuche.h"
#include "masters/sharedtable.h"
#include "os/error.h"
#include "os/filetools.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kFormEntryTitle = "Formularerfassung / Korrektur";

// What the record dialog edits: copies of the entry's fields, written on OK.
struct FormEntry {
    double nummer = 0;
    std::string artdf = "  ";
    std::string exefile = "    ";
    xb::Date datum;
    std::string beschreib = std::string(50, ' ');
    std::string kopie = std::string(10, ' ');  // a new entry's file: a copy of this form

    void load(const dbf::WorkArea& a) {
        nummer = fieldNumber(a, "NUMMER");
        artdf = xb::padr(fieldText(a, "ART"), 2);
        exefile = xb::padr(fieldText(a, "EXEFILE"), 4);
        datum = a.fieldGet("DATUM").date();
        beschreib = xb::padr(fieldText(a, "BESCHREIB"), 50);
    }
    void store(dbf::WorkArea& a) const {
        a.fieldPut("NUMMER", xb::Value(nummer, 0));
        a.fieldPut("ART", xb::Value(xb::left(artdf, 2)));
        a.fieldPut("EXEFILE", xb::Value(exefile));
        a.fieldPut("DATUM", xb::Value(datum));
        a.fieldPut("BESCHREIB", xb::Value(beschreib));
        std::string pfad = xb::alltrim(fieldText(a, "PFAD"));
        if (pfad.empty() || pfad.back() != '\\') pfad += '\\';
        a.fieldPut("PFAD", xb::Value(pfad));
    }
};

// Redraws the running dialog after a check changed what it shows.
void showAgain(const char* id, const std::string& caption) {
    if (ui::Dialog* dlg = ui::runningDialog()) {
        if (ui::Item* it = dlg->item(id)) it->caption = caption;
        dlg->refresh();
        dlg->redraw();
    }
}

// The key dialog; false when it was cancelled.
bool keyDialog(std::string& kd_formular, std::string& formexist) {
    const Workstation& w = g<Workstation>();
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Formular");
    list.get(10 + w.hz, 25, ui::anchor(kd_formular, "kd_formular"), "!!!!!!!!!!").withValid([&] {
        // Classified as it will be sought: without a typed ".RRW".
        const FormPick p = formsuche("noname", "X", formName(kd_formular), "X");
        if (p.outcome == FormPick::Outcome::Classified) formexist = p.status;
        if (p.outcome == FormPick::Outcome::Chosen) {
            kd_formular = xb::padr(p.name, 10);
            formexist = "Bearbeitung";
        }
        showAgain("formexist", formexist);
        return true;
    });
    list.text(10, 45, formexist).withId("formexist");
    frameButtons(list);
    return ReadGui(list, kFormEntryTitle) && !g<DialogState>().esca;
}

// The record dialog over the copies; false when it was cancelled.
bool recordDialog(const std::string& name, const std::string& formexist, FormEntry& e, bool offerCopy) {
    const Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    ds.wnr = "H0972";
    ds.esca = false;
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Formular");
    list.text(10, 25, name);
    list.text(10, 45, formexist);
    list.text(11.5, 5, "Nummer");
    list.get(11.5 + w.hz, 25, ui::anchor(e.nummer, "nummer"), "999").withValid(within(e.nummer, 0, 999));
    list.text(13, 5, "Art");
    // A cancelled legend puts back the list type the field held before.
    auto accepted = std::make_shared<std::string>(e.artdf);
    list.get(13 + w.hz, 25, ui::anchor(e.artdf, "artdf"), "!!").withValid([&e, accepted] {
        artzeige(e.artdf, *accepted);
        *accepted = e.artdf;
        refreshRunning();
        return true;
    });
    if (offerCopy) {
        list.text(14.5, 5, "Kopie von");
        list.get(14.5 + w.hz, 25, ui::anchor(e.kopie, "kopie"), "!!!!!!!!!!").withValid([&e] {
            if (xb::alltrim(e.kopie).empty()) return true;
            const FormPick p = formsuche("noname", "KOPIE", e.kopie, "X");
            if (p.outcome == FormPick::Outcome::Chosen) e.kopie = xb::padr(p.name, 10);
            if (p.outcome == FormPick::Outcome::Cancelled) e.kopie = std::string(10, ' ');
            g<DialogState>().esca = false;  // a cancelled pick leaves the entry, not the dialog
            refreshRunning();
            return true;
        });
    }
    list.text(16, 5, "Programm");
    list.get(16 + w.hz, 25, ui::anchor(e.exefile, "exefile"));
    list.text(17.5, 5, "Datum");
    list.get(17.5 + w.hz, 25, ui::anchor(e.datum, "datum"));
    list.text(19, 5, "Beschreibung");
    list.get(19 + w.hz, 25, ui::anchor(e.beschreib, "beschreib"));
    frameButtons(list);
    return ReadGuiPGDN(list, kFormEntryTitle) && !ds.esca;
}

// The new entry's file as a copy of a catalogued form; never over a file that is there.
void copyForm(const std::string& name, const std::string& source) {
    const std::string from = formFile(source), to = formFile(name);
    if (!formFilePresent(source)) {
        tell("H0972", {"Das Formular " + source + " ist nicht vorhanden", "Es wurde nichts kopiert"});
        return;
    }
    if (os::isFile(to)) {
        tell("H0972", {"Die Formulardatei " + to + " besteht bereits", "Sie wird nicht überschrieben"});
        return;
    }
    try {
        os::copyFileUnsynced(from, to);
    } catch (const os::Error&) {
        tell("H0972", {"Das Formular " + source + " konnte nicht nach " + to + " kopiert werden",
                       "Der Datenträger ist voll oder nicht beschreibbar"});
    }
}

enum class Saved { Written, Taken, Refused };

// A new entry, appended under the table's lock after the name was sought once more:
// another workstation may have entered it since.
Saved appendEntry(dbf::WorkArea& cat, const std::string& name, const FormEntry& e) {
    if (!lockEntry(true)) return Saved::Refused;
    if (seekForm(cat, name)) {
        unlocke();
        tell("H0972", {"Das Formular " + name + " wurde inzwischen an einem anderen Arbeitsplatz erfasst",
                       "Es wurde nicht noch einmal angelegt"});
        return Saved::Taken;
    }
    if (!cat.appendBlank()) {
        unlocke();
        return Saved::Refused;
    }
    cat.fieldPut("FORMULAR", xb::Value(name));
    cat.fieldPut("PFAD", xb::Value(g<PrintOptions>().rrwpfad));
    cat.fieldPut("DATEIEX", xb::Value(std::string(formFileUsable(name) ? "J" : "N")));
    e.store(cat);
    unlocke();
    return Saved::Written;
}

}  // namespace

void formerf() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    w.w_rahmtext1 = "Erfassung oder Korrektur eines Formular in der Formularliste";
    w.w_rahmtext2.clear();
    std::string antwort = "J";
    if (!openFormCatalogue()) return;
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    while (xb::alltrim(antwort) == "J") {
        ds.esca = false;
        ds.wnr = "H0970";
        std::string kd_formular(10, ' ');
        std::string formexist = xb::padr("Bearbeitung", 17);
        if (!keyDialog(kd_formular, formexist)) {
            ds.esca = true;
            return;
        }
        const std::string name = formName(kd_formular);
        if (name.empty()) continue;
        if (!plainFormName(name)) {
            tell("H0970", {"Der Name " + name + " ist kein Formularname", "Er darf kein /, \\ oder .. enthalten"});
            continue;
        }
        dbf::workspace().select(area::RRWFORM);
        const bool found = seekForm(cat, name);
        FormEntry e;
        e.datum = g<Session>().arbdatum;
        if (found) {
            if (!lockEntry()) return;
            e.load(cat);
        }
        const bool confirmed = recordDialog(name, found ? "Bearbeitung" : "Neuerfassung", e,
                                            !found && !formFilePresent(name));
        dbf::workspace().select(area::RRWFORM);
        if (!confirmed) {
            unlocke();
            ds.esca = true;
            return;
        }
        if (found) {
            e.store(cat);
            unlocke();
        } else {
            const Saved saved = appendEntry(cat, name, e);
            if (saved == Saved::Refused) return;
            if (saved == Saved::Written && !xb::alltrim(e.kopie).empty()) {
                copyForm(name, formName(e.kopie));
                // The entry marks its file once the copy is there.
                if (formFilePresent(name) && seekForm(cat, name) && lockEntry()) {
                    cat.fieldPut("DATEIEX", xb::Value(std::string("J")));
                    unlocke();
                }
            }
        }
        ds.wnr = "H0973";
        if (!askAgain(antwort, "Noch eine Eingabe J/N", 3 + w.hz, 28, kFormEntryTitle) || ds.esca) {
            ds.esca = true;
            return;
        }
    }
}

}  // namespace veq
