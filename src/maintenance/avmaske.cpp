#include "maintenance/avmaske.h"

#include <memory>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/entry.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "ui/workarea_source.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string pad(const std::string& s, int n) { return s + std::string(static_cast<std::size_t>(n), ' '); }

// A number as the card shows it: its field's decimals, a point, no leading blanks.
std::string numberText(double v, int dec) { return xb::alltrim(xb::str(v, 20, dec)); }

void damaged(const std::string& stem, const std::string& why) {
    nbox(g<Messages>().wz, "H30502", 2, {"Archivierte Datei " + stem + ".dbf ist beschädigt", why});
}

// The archived job's date as the titles show it.
std::string jobDateOf(double job) {
    dbf::WorkArea& jobs = dbf::workspace().area(area::AVORDAT);
    if (!jobs.used()) return xb::dtoc(xb::Date(), true);
    jobs.setOrder(1);
    if (!recordOfNumber(jobs, kJobNumber, job)) return xb::dtoc(xb::Date(), true);
    return xb::dtoc(jobs.fieldGet("DATUM").date(), true);
}

// The card of the line under the browse's cursor, the browse shown again behind it.
void lineCard(int docArea, double job, const std::string& jobDate, ui::Dialog& d) {
    dbf::workspace().select(docArea);
    detailanzeige(job, jobDate);
    dbf::workspace().select(docArea);
    d.redraw();
}

}  // namespace

bool avgart(const std::string& vor) { return vor.size() == 1 && xb::contains("ARVLG", vor); }

LineSalesValues lineSalesValues(double bpreis, double min, double pmin) {
    return {bpreis, xb::round(min * pmin, 2), xb::round(bpreis + min * pmin, 2)};
}

bool openArchivedDocument(const std::string& folder, const std::string& name, int areaNo) {
    Network& net = g<Network>();
    const std::string stem = netpath(name, folder);
    dbf::WorkArea& doc = dbf::workspace().select(areaNo);
    doc.close();
    auto buildIndex = [&]() {
        // Held exclusively only while the index is built: no other viewer is in then.
        net.netstatus = netopen(name, "E", 0, net.netdf, folder, {}, "A");
        if (!net.netstatus) return false;
        doc.createIndex(os::native(stem + ".NTX"), "apos");
        doc.close();
        return true;
    };
    try {
        if (!os::isFile(stem + ".NTX") && !buildIndex()) return false;
        try {
            net.netstatus = netopen(name, "R", 1, net.netdf, folder, {name}, "A");
        } catch (const dbf::Error&) {
            doc.close();  // the index is damaged: built anew
            if (!buildIndex()) return false;
            net.netstatus = netopen(name, "R", 1, net.netdf, folder, {name}, "A");
        }
        if (!net.netstatus) doc.close();
        return net.netstatus && doc.used();
    } catch (const dbf::Error& e) {
        doc.close();
        damaged(stem, e.what());
        return false;
    }
}

void detailanzeige(double job, const std::string& jobDate) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    Session& ses = g<Session>();
    const dbf::WorkArea& line = dbf::workspace().current();
    const double hz = w.hz;
    auto f = [&line](const char* field) { return fieldText(line, field); };
    auto num = [&line](const char* field, int dec) { return numberText(fieldNumber(line, field), dec); };

    const std::string titel = pad("Auftragsbearbeitung", 5);
    ds.wnr = "H31526";
    ui::GetList gl;
    frameTop(gl);
    gl.text(3, 5, "Ansicht Auftragspostitionen in Auftrag " + numberText(job, 0) + pad("", 20) + "vom " + jobDate)
        .withFont(w.textfont1);
    struct Pair {
        double row, col;
        std::string label;
        double valueCol;
        std::string value, id;
    };
    std::vector<Pair> pairs = {
        {8, 5, "Zeilennummer", 23, num("APOS", 0), "APOS"},
        {9.5, 5, "Pos-Nr.", 23, f("EPOS"), "EPOS"},
        {9.5, 50, "Satzart", 68, f("GA"), "GA"},
        {9.5, 90, "Menge", 110, num("MENGE", 2), "MENGE"},
        {11, 5, "Artikelnummer", 23, f("ARTSCH"), "ARTSCH"},
    };
    if (line.hasField("LIEFERER")) pairs.push_back({11, 50, "Lieferer", 68, f("LIEFERER"), "LIEFERER"});
    pairs.push_back({12.5, 5, "Liefereinheit", 23, f("ME"), "ME"});
    pairs.push_back({12.5, 50, "Montage in min", 68, num("MIN", 3), "MIN"});
    pairs.push_back({12.5, 90, "Minutenpreis", 110, num("PMIN", 4), "PMIN"});
    // The price pair: a wage line's hourly rate is its own list price (the archived
    // document stands alone: the article may be gone); the article key "E" has none.
    if (xb::rtrim(f("ARTSCH")) != "E") {
        if (xb::upper(f("GA")) == "L")
            pairs.push_back({16, 5, "Stundenlohnsatz", 24,
                             xb::rtrim(zahlstr(xb::Value(fieldNumber(line, "LPREIS"), 2), 2, 0, 4, ses.dz)) + " " +
                                 ses.waehrungdf,
                             "PREIS"});
        else pairs.push_back({16, 5, "Listenpreis", 23, num("LPREIS", 2), "PREIS"});
    }
    pairs.push_back({16, 50, "Nettopreis/St", 68, num("NPREIS", 2), "NPREIS"});
    pairs.push_back({17.5, 5, "Kalk.faktor", 23, num("KF", 4), "KF"});
    pairs.push_back({20, 5, "Artikeltext 1", 23, f("ARTTEXT1"), "ARTTEXT1"});
    pairs.push_back({21.5, 5, "Artikeltext 2", 23, f("ARTTEXT2"), "ARTTEXT2"});
    const LineSalesValues vk =
        lineSalesValues(fieldNumber(line, "BPREIS"), fieldNumber(line, "MIN"), fieldNumber(line, "PMIN"));
    pairs.push_back({23, 5, "Material-VK", 23, numberText(vk.material, 2), "MATERIALVK"});
    pairs.push_back({23, 50, "Montage-VK", 68, numberText(vk.montage, 2), "MONTAGEVK"});
    pairs.push_back({23, 90, "Gesamt-VK", 110, numberText(vk.gesamt, 2), "GESAMTVK"});
    for (const Pair& p : pairs) {
        gl.text(p.row, p.col, p.label);
        gl.text(p.row + hz, p.valueCol, p.value).withFont(w.textfont1).withId(p.id);
    }
    std::string antwort = "J";
    gl.text(32, 5, "Ansicht beenden");
    gl.get(32 + hz, 30, ui::anchor(antwort, "antwort"), "!");
    ReadGuiPGDN(gl, titel);
    ds.wnr = "H31523";
}

ui::KeyHandler AVRHandler(int docArea, double job, std::string jobDate) {
    return [docArea, job, jobDate = std::move(jobDate)](const ui::Event& e, ui::Dialog& d, ui::Item*) {
        if (e.kind == ui::KeyboardEvent && (e.mp1 == 'D' || e.mp1 == 'd')) lineCard(docArea, job, jobDate, d);
        return ui::Default;
    };
}

bool avrvormaske(const std::string& rvordf, double job, const std::string& jobDate) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    dbf::WorkArea& doc = dbf::workspace().current();
    const int docArea = doc.number();
    ds.esca = false;
    const std::string titel = "Ansicht des Auftrags " + rvordf + " vom " + jobDate + std::string(12, ' ');
    ds.wnr = "H31523";
    g<FrameState>().wrow1 = w.wrow - 6.5;

    ui::GetList gl;
    gl.text(1, 2, titel).withFont(w.textfont1).withColours(w.color11, std::nullopt);
    gl.text(1, 150, ds.wnr).withFont(w.textfont1).withColours(w.color11, std::nullopt);
    auto rows = std::make_shared<ui::WorkAreaSource>(doc);
    if (doc.hasField("M")) rows->addField("M", "M", 1);
    const struct {
        const char* header;
        const char* field;
        int width;
    } columns[] = {{"Zeile", "APOS", 5},         {"TL", "TEIL", 4},          {"GA", "GA", 1},
                   {"Art.schlüssel", "ARTSCH", 15}, {"Menge", "MENGE", 8},    {"Artikeltext 1", "ARTTEXT1", 27},
                   {"Artikeltext 2", "ARTTEXT2", 17}, {"Pos-Nr", "EPOS", 5}, {"Min", "MIN", 4},
                   {"Lohn", "LOHN", 8},           {"Preis", "BPREIS", 8}};
    for (const auto& c : columns) rows->addField(c.header, c.field, c.width);
    rows->setRowColours(w.color17, w.color18);
    g<StartUp>().ovar = "rbrowse";
    gl.browse(3, 2, w.wcol * w.wx + w.wx1, g<FrameState>().wrow1 * w.wy + w.wy1, rows)
        .withId("rbrowse")
        .withFont(w.tabfont);
    auto showLine = [docArea, job, jobDate](ui::Dialog& d) { lineCard(docArea, job, jobDate, d); };
    gl.button(w.wrow - 1, 0, "Ende", ui::ends(ui::Confirmed), w.button1, 1).withFont(w.textfont1);
    gl.button(w.wrow - 1, w.button1 + w.hv, "Anzeige", showLine, w.button1, 1).withFont(w.textfont1);

    ui::ReadOptions o = dialogOptions();
    o.colours = ui::Colours{};  // the window in the kit's own colours
    o.reference = "rbrowse";
    o.handler = [docArea, showLine](const ui::Event& e, ui::Dialog& d, ui::Item*) {
        dbf::workspace().select(docArea);
        if (e.kind != ui::KeyboardEvent) return ui::Default;
        if (e.mp1 == ui::key::Enter || e.mp1 == 'E' || e.mp1 == 'e') {
            showLine(d);
            return ui::Swallow;
        }
        if (e.mp1 == ui::key::Esc) return ui::Cancelled;
        return ui::Default;
    };
    o.start = [](ui::Dialog& d) {
        if (ui::Item* b = d.reference()) d.setFocus(*b);
        d.redraw();
    };
    const bool ended = ui::read(gl, titel, std::move(o));
    if (!ended) ds.esca = true;
    return ended;
}

void avmaske() {
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    if (!archivstart()) return;
    OpenedTables opened;  // the document's area is closed on every way out
    opened.add(area::ARCHIVE_DOCUMENT);
    ArchivePick pick;
    pick.cnummerdf = "     ";
    ds.wnr = "H31521";
    g<StartUp>().ovar = "ostatic1";
    ds.titelzeile = "Ansicht eines Archivauftrages";
    const double c1 = 30;

    ui::GetList gl;
    standardFrame(gl, "Ansicht eines Archivauftrages", "", "", 2);
    gl.text(10, 5, "Auftrag aus V/A/R/G/L");
    gl.get(10 + w.hz, c1, ui::anchor(pick.vor, "vor"), "!").withValid([&pick] { return avgart(pick.vor); });
    gl.text(11.5, 5, "Auftrag");
    gl.get(11.5 + w.hz, c1, ui::anchor(pick.cnummerdf, "cnummerdf"), "!!!!!").withValid([&pick] {
        return archivedJobField(pick);
    });
    gl.text(10, 45, "Suche mit Auftragsnummer oder Kurzname").withFont(w.textfont1);
    frameButtons(gl);
    if (!ReadGui(gl, ds.titelzeile)) return;

    // Always the document the dialog names, whatever the browse looked at before.
    const std::string folder = pick.folders.ofKind(pick.vor);
    const std::string rvordf = pick.vor + xb::alltrim(pick.cnummerdf);
    if (!os::isFile(folder + rvordf + ".DBF")) {
        nbox(g<Messages>().wz, "H30502", 1, {"Auftrag " + folder + rvordf + ".dbf nicht im Archiv vorhanden"});
        return;
    }
    if (pick.abbruch) return;
    if (!openArchivedDocument(folder, rvordf, area::ARCHIVE_DOCUMENT)) return;
    const double job = ui::entry::typedWholeNumber(pick.cnummerdf);
    const std::string jobDate = jobDateOf(job);
    dbf::workspace().select(area::ARCHIVE_DOCUMENT);
    try {
        avrvormaske(rvordf, job, jobDate);
    } catch (const dbf::Error& e) {
        damaged(folder + rvordf, e.what());
    }
}

void archivsuche() {
    g<DialogState>().esca = false;
    avmaske();
}

}  // namespace veq
