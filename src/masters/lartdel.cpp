#include "masters/lartdel.h"

#include <functional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/progress.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "masters/grartrows.h"
#include "masters/groupwrite.h"
#include "masters/masterentry.h"
#include "masters/masterkit.h"
#include "masters/reorge.h"
#include "masters/supplierrefs.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/lookup.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kSupplierRemoveTitle = "Herausnahme eines Lieferers";

void tellTimed(const char* helpId, double display, const std::vector<std::string>& lines) {
    g<DialogState>().wnr = helpId;
    nbox(display, helpId, static_cast<double>(lines.size()), lines);
}

// The tables the removal changes, dependents before what they hang on.
struct Held {
    const char* table;
    int area;
};
const Held kHeld[] = {{"DIMTEXT", area::DIMTEXT}, {"LANGTEXT", area::LANGTEXT}, {"ARTIKELB", area::ARTIKELB},
                      {"ARTIKEL", area::ARTIKEL},  {"KG", area::KG},             {"RG", area::RG},
                      {"WG", area::WG}};

std::vector<std::string> indexFiles(const char* table) {
    std::vector<std::string> files;
    const bool match = xb::upper(xb::alltrim(g<Network>().match)) == "J";
    for (const IndexDef& ix : findTable(table)->indexes)
        if (!ix.matchOnly || match) files.emplace_back(ix.file);
    return files;
}

// With several workstations: each table closed in its area and opened there exclusively.
// False when one is refused (the opener asked the user): the ones taken are closed again.
bool takeExclusively() {
    tellTimed("H0030", g<Messages>().wz,
              {"Während des längeren Löschvorgangs sind die Artikeldateien für andere",
               "Anwendungen im Netz gesperrt, die Anwender werden im Programm informiert"});
    std::vector<int> taken;
    for (const Held& h : kHeld) {
        dbf::WorkArea& a = dbf::workspace().select(h.area);
        a.close();
        const std::vector<std::string> files = indexFiles(h.table);
        if (!netopen(h.table, "E", static_cast<int>(files.size()), g<Network>().netdf, g<Folders>().pfad, files, "H") ||
            g<DialogState>().esca) {
            a.close();
            for (int t : taken) dbf::workspace().area(t).close();
            return false;
        }
        taken.push_back(h.area);
    }
    return true;
}

// Every record of `area` from the seek of `code` in `order` while `carries` says it is
// the supplier's, marked deleted under the table lock; `order` 0 reads the whole table.
// False when the lock was refused: the table keeps its records.
bool deleteAll(int areaNo, int order, const std::string& code, const std::function<bool(dbf::WorkArea&)>& carries) {
    dbf::WorkArea& a = dbf::workspace().select(areaNo);
    if (!a.used()) return true;
    a.setOrder(order);
    if (order > 0) {
        a.seek(xb::Value(code), true);
        if (a.eof() || !carries(a)) return true;
    }
    if (!fillock()) return false;
    if (order > 0) {
        for (; !a.eof() && carries(a); a.skip(1)) a.deleteRecord();
    } else {
        for (a.goTop(); !a.eof(); a.skip(1))
            if (carries(a)) a.deleteRecord();
    }
    a.unlock();
    return true;
}

bool walk(const std::string& lkz, bool groups) {
    auto ofSupplier = [&lkz](dbf::WorkArea& a) { return a.fieldGet("LIEFERER").text() == lkz; };
    auto codeBegins = [&lkz](const char* field) {
        return [&lkz, field](dbf::WorkArea& a) { return a.fieldGet(field).text().starts_with(lkz); };
    };
    const bool match = xb::upper(xb::alltrim(g<Network>().match)) == "J";
    struct Step {
        int area, order;
        std::function<bool(dbf::WorkArea&)> carries;
        const char* what;
    };
    std::vector<Step> steps = {{area::DIMTEXT, 4, ofSupplier, "Dimensionstexte"},
                               {area::LANGTEXT, 1, ofSupplier, "Langtexte"},
                               {area::ARTIKELB, match ? 4 : 2, ofSupplier, "Matchcodes"},
                               {area::ARTIKEL, 4, ofSupplier, "Artikel"}};
    if (groups) {
        steps.push_back({area::KG, 0, codeBegins("KG"), "Kalkulationsgruppen"});
        steps.push_back({area::RG, 0, codeBegins("RG"), "Rabattgruppen"});
        steps.push_back({area::WG, 1, ofSupplier, "Warengruppen"});
    }
    ProgressBar(0, 0, static_cast<double>(steps.size()), "Herausnahme der Artikel eines Lieferanten");
    for (std::size_t i = 0; i < steps.size(); ++i) {
        ProgressBar(1, static_cast<double>(i + 1), static_cast<double>(steps.size()),
                    "Herausnahme der Artikel eines Lieferanten");
        if (!deleteAll(steps[i].area, steps[i].order, lkz, steps[i].carries)) {
            ProgressBar(2);
            tellTimed("H0032", g<Messages>().wz,
                      {std::string("Die ") + steps[i].what + " des Lieferers " + lkz + " sind gesperrt und bleiben,",
                       "mit ihnen alles, was an ihnen hängt; bitte die Herausnahme wiederholen."});
            return false;
        }
    }
    ProgressBar(2);
    return true;
}

// The group articles one of whose rows names an article of the supplier: after the
// removal they would name articles that no longer exist. Read from the file, as no
// action keeps GRUPPART open; none where there is no such file.
std::vector<std::string> groupArticlesNaming(const std::string& lkz) {
    std::vector<std::string> out;
    const std::string file = os::native(netpath("GRUPPART", g<Folders>().veqpfad) + ".DBF");
    if (!os::isFile(file)) return out;
    dbf::Workspace reader;
    reader.setHideDeleted(true);
    dbf::WorkArea& a = reader.select(1);
    a.open(file, "GRUPPART", dbf::OpenMode::ReadOnly);
    for (a.goTop(); !a.eof(); a.skip(1)) {
        for (int n = 1; n <= kGroupSlots; ++n) {
            const std::string no = std::to_string(n);
            if (a.fieldGet("LI" + no).text() == lkz && !xb::alltrim(a.fieldGet("ART" + no).text()).empty()) {
                out.push_back(xb::alltrim(a.fieldGet("ARTSCH").text()));
                break;
            }
        }
    }
    return out;
}

// The count and the first names of the group articles concerned, for the question.
std::string groupArticlesLine(const std::vector<std::string>& names) {
    std::string line = std::to_string(names.size()) + " Gruppenartikel nennen Artikel dieses Lieferers: ";
    for (std::size_t k = 0; k < names.size() && k < 5; ++k) line += (k ? ", " : "") + names[k];
    return names.size() > 5 ? line + ", …" : line;
}

// The supplier's line and the two questions; false when cancelled. The group articles
// that name its articles are told before the user decides.
bool confirm(const dbf::WorkArea& lief, std::string& antwort2, std::string& rgdel,
             const std::vector<std::string>& groupArticles) {
    DialogState& ds = g<DialogState>();
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Lieferernummer   ");
    gl.text(10, 20, xb::alltrim(lief.fieldGet("PERSNR").text()) + "     " + xb::alltrim(lief.fieldGet("ADR1").text()) +
                        " " + xb::alltrim(lief.fieldGet("ORT").text()));
    gl.text(12, 5, "Soll dieser Lieferer ganz gelöscht werden J/N");
    gl.get(12 + hz, 52, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    gl.text(13.5, 5, "Auch Rabattgruppen/Kalk.gruppen löschen");
    gl.get(13.5 + hz, 52, ui::anchor(rgdel, "rgdel"), "!").withValid(oneOf(rgdel, "JN"));
    gl.text(15, 5, "Bitte etwas Geduld, die Dateien werden nach der Löschung physikalisch verkleinert");
    if (!groupArticles.empty()) {
        gl.text(17, 5, groupArticlesLine(groupArticles)).withId("gruppart");
        gl.text(18.5, 5, "Sie nennen diese Artikel nach der Löschung weiter, die Artikel fehlen dann.");
    }
    frameButtons(gl);
    return ReadGui(gl, ds.titelzeile) && !ds.esca;
}

struct Run {
    std::string antwort = "J", antwort2 = "N";
    bool deleted = false, groupsDeleted = false;
    bool exclusive = false;  // the tables are held exclusively, for the rest of the run
};

Step onePass(Run& run) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    ds.wnr = "H0031";
    g<DocumentContext>().wnr1 = "H0036";
    g<LookupState>().foart = "L";
    ds.titelzeile = kSupplierRemoveTitle;
    s.persnrdf = 0;
    std::string persnrsuch(5, ' '), rgdel = "N";
    if (keyEntry(persnrsuch, {"Eingabe Lieferernummer", "Eingabe Kundennummer/Suchbegriff", 10, false}) !=
        KeyEntry::Confirmed)
        return Step::End;
    dbf::WorkArea& lief = dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(1);
    if (s.persnrdf == 0 || !recordOfNumber(lief, kSupplierNumber, s.persnrdf)) return Step::Next;
    const std::string lkz = xb::padr(lief.fieldGet("LI").text(), 2);
    // Everything the supplier's code keys counts: a run broken off after the articles
    // has left texts or groups, and running it again finishes it.
    const SupplierReferences refs = supplierReferences(lkz);
    if (!refs.unreadable.empty()) {
        tellTimed("H0034", g<Messages>().wz + 2, {"Keine Herausnahme: " + refs.reason()});
        return Step::Next;
    }
    if (xb::alltrim(lkz).empty() || !refs.any()) {
        tellTimed("H0034", g<Messages>().wz + 2,
                  {"Keine Artikelsätze des Lieferers " + xb::alltrim(lief.fieldGet("KURZNAME").text()) +
                   " in der Artikeldatei"});
        return Step::Next;
    }
    dbf::workspace().select(area::LIEFDAT);
    lief.setOrder(1);
    recordOfNumber(lief, kSupplierNumber, s.persnrdf);
    ds.wnr = "H0032";
    ds.titelzeile = kSupplierRemoveTitle;
    if (!confirm(lief, run.antwort2, rgdel, groupArticlesNaming(lkz))) return Step::End;
    if (run.antwort2 != "J") return Step::Next;
    // Only a removal that will delete takes the tables from the other workstations: a
    // supplier without records leaves them shared.
    if (g<Network>().netz && !run.exclusive) {
        if (!takeExclusively()) {
            datopen("S");
            return Step::End;
        }
        run.exclusive = true;
        ds.wnr = "H0032";
    }
    const bool groups = rgdel == "J";
    // Whatever the walk marked is packed at the end, also when it stopped half way.
    run.deleted = true;
    run.groupsDeleted = run.groupsDeleted || groups;
    walk(lkz, groups);
    return Step::Next;
}

void pack(const Run& run) {
    if (!run.deleted) return;
    tellTimed(g<DialogState>().wnr.c_str(), 1, {"Die Artikeldateien werden reorganisiert", "Bitte etwas Geduld"});
    artbreorge();
    dimreorge();
    langreorge();
    artreorge();
    if (run.groupsDeleted) {
        rgreorge();
        kgreorge();
    }
}

}  // namespace

void lartdel() {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    w.w_rahmtext1 = "Löschen der Artikelstammdaten eines Lieferers";
    w.w_rahmtext2 = "Dieser Programmpunkt kann erhebliche Zeit in Anspruch nehmen";
    g<Session>().faktart = "L";
    for (const Held& h : kHeld)
        if (!dbf::workspace().area(h.area).used()) {
            tellTimed("H0030", g<Messages>().wz,
                      {"Die Artikeldateien sind nicht geöffnet - keine Herausnahme möglich"});
            return;
        }
    Run run;
    bool cancelled = false;
    {
        const RefusalGivesUp givesUp;
        while (run.antwort == "J" && !cancelled) {
            cancelled = onePass(run) == Step::End;
            if (cancelled) break;
            ds.esca = false;
            ds.titelzeile = kSupplierRemoveTitle;
            cancelled = !jnQuestion(run.antwort, "Noch eine Löschung J/N", 29, 50, kSupplierRemoveTitle) || ds.esca;
        }
    }
    // A cancel after a deleting pass packs too: the suppliers removed before it are not
    // left marked.
    pack(run);
    // What was taken exclusively goes back to the shared master set.
    if (run.exclusive) {
        for (const Held& h : kHeld) dbf::workspace().area(h.area).close();
        datopen("S");
    }
    if (!cancelled || run.deleted) tellTimed(ds.wnr.c_str(), 1, {"Herausnahme Liefersortiment beendet"});
}

}  // namespace veq
