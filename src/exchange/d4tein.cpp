/*
 * Runs the DATANORM import from the file dialog to the reopened shared tables. An entry function
 * builds one DatanormRun, which d4tein passes through the set-up and then through one pass per
 * file until the user wants no more. A pass asks for the file, reads its header, asks for options
 * and either hands the file over or reads it itself within a single change group, so that a
 * failure leaves the tables as they were. The written tables stay exclusively open between passes,
 * which is why the closing steps run however the run ended. Discount groups collected over the
 * passes are repriced last.
 */
#include "exchange/d4tein.h"

#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "common/progress.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/xfinder.h"
#include "dbf/changegroup.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "exchange/correctionrecords.h"
#include "exchange/d4teindialogs.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormfile.h"
#include "exchange/datanormrun.h"
#include "exchange/grouprecords.h"
#include "exchange/handover.h"
#include "masters/groupwrite.h"
#include "masters/netprices.h"
#include "os/filetools.h"
#include "os/mappedfile.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "ui/anchor.h"
#include "xb/codepage.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

// Resets what belongs to one file. The supplier code, the answer about a further file and the list
// of groups to reprice are left alone because they span passes. R4 and R5 must already have been
// read by setUp.
void startPass(DatanormRun& run) {
    run.counts = {};
    run.kgsatzdf = 0;
    run.spreisfrage = "N";
    run.lintervall = run.r4;
    run.lesepause = run.r5 / 100;
    run.kind = {};
    run.satzbem.clear();
    run.loeschtext.clear();
    run.wgLeftOut.clear();
    run.textsRemoved.clear();
    run.textsUnnamed.clear();
    run.textsCollected.clear();
    run.passGroups = {};
    run.productGroupsStored.clear();
    run.discountGroupsSeen.clear();
    run.unprocessed.clear();
    run.missingArticles.clear();
    run.notes.clear();
    run.fieldsNotStored.clear();
    run.textKeysLoaded = false;
    run.utf8 = false;
    run.fileende = false;
    run.umlauf = 0;
}

namespace {

namespace fs = std::filesystem;

// Opens a table of the catalogue into its fixed area (closed first) with its orders.
bool openTable(int area, std::string_view name, std::string_view mode, std::string_view folder, int order = 1) {
    // The area is closed first because the same table is opened exclusively for the run and shared
    // again afterwards.
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area).close();
    // A table the catalogue doesn't know is opened without indexes instead of being refused.
    const TableDef* def = findTable(name);
    const std::vector<std::string> indexes = def ? openIndexFiles(*def, name, g<Network>().match == "J")
                                                 : std::vector<std::string>{};
    if (!netopen(name, mode, static_cast<int>(indexes.size()), g<Network>().netdf, folder, indexes, "H")) return false;
    // Order 0 asks for no order to be set, and an order beyond the indexes opened is skipped
    // without failing the open.
    if (order && ws.area(area).orderCount() >= order) ws.area(area).setOrder(order);
    return true;
}

// A work table of the workstation, made from its layout when the list folder lacks it.
bool openWorkTable(int area, std::string_view name) {
    const std::string folder = g<Folders>().alpfad;
    const std::string file = os::native(netpath(name, folder) + ".DBF");
    const TableDef* def = findTable(name);
    if (!fs::exists(file) && def) {
        const auto layout = layoutStructure(def->layout, g<Network>().artlaenge);
        if (!layout) return false;
        dbf::Table::create(file, *layout);
    }
    dbf::Workspace& ws = dbf::workspace();
    ws.select(area).close();
    // Exclusive, since the table is emptied and indexed anew. Emptying comes first, so the indexes
    // are built over no records.
    if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) return false;
    ws.area(area).zap();
    if (def)
        for (const IndexDef& ix : def->indexes)
            ws.area(area).createIndex(os::native(netpath(ix.file, folder) + ".NTX"), std::string(ix.key));
    return true;
}

// The tables a file writes, held exclusively from the set-up to the run's end.
const int kWritten[] = {area::ARTIKEL, area::ARTIKELB, area::LANGTEXT, area::DIMTEXT, area::XLANGTEXT,
                        area::WG,      area::RG,       area::KG,       area::DATPROT,  area::LTSCHL};

// The long-text keys, made from their layout in an installation older than the table.
bool openTextKeys(const std::string& folder) {
    const std::string file = os::native(netpath("LTSCHL", folder) + ".DBF");
    if (!fs::exists(file)) {
        const TableDef* def = findTable("LTSCHL");
        const auto layout = def ? layoutStructure(def->layout, g<Network>().artlaenge) : std::nullopt;
        if (!layout) return false;
        dbf::Table::create(file, *layout);
        // A workspace of its own keeps the new table out of the program's areas while its indexes
        // are made. It ends with this block, before the table is opened exclusively in its fixed
        // area below.
        dbf::Workspace made;
        dbf::WorkArea& a = made.select(1);
        if (!a.open(file, "LTSCHL", dbf::OpenMode::Exclusive)) return false;
        for (const IndexDef& ix : def->indexes) a.createIndex(os::native(netpath(ix.file, folder) + ".NTX"), std::string(ix.key));
    }
    return openTable(area::LTSCHL, "LTSCHL", "E", folder);
}

// Stops at the first table that can't be opened and answers false. Tables opened by then are not
// closed here; closingSteps does that for the ones a file writes.
bool setUp(DatanormRun& run) {
    dbf::Workspace& ws = dbf::workspace();
    const Folders& f = g<Folders>();
    if (!openTable(area::FIKONST1, "FIKONST1", "S", f.stpfad, 0)) return false;
    {
        dbf::WorkArea& k1 = ws.area(area::FIKONST1);
        k1.goTop();
        run.r4 = fieldNumber(k1, "R4");
        run.r5 = fieldNumber(k1, "R5");
        // Padded to 2 characters because the supplier code is the front part of the search keys: a
        // shorter code would shift the article number behind it.
        run.lkz = xb::padr(fieldText(k1, "LI"), 2);
        k1.close();
    }
    if (!openTable(area::DATPROT, "DATPROT", "E", f.veqpfad)) return false;
    for (auto [area, name] : {std::pair{area::WG, "WG"}, {area::RG, "RG"}, {area::KG, "KG"}})
        if (!openTable(area, name, "E", f.veqpfad)) return false;
    // A supplier table that is already open is used as it is; only its order is set.
    if (!ws.used(area::LIEFDAT) && !openTable(area::LIEFDAT, "LIEFDAT", "S", f.stpfad)) return false;
    ws.area(area::LIEFDAT).setOrder(4);
    if (!openExchangeTable()) return false;
    if (!openWorkTable(area::XLANGTEXT, "XLANGTEXT")) return false;
    if (!openTable(area::LANGTEXT, "LANGTEXT", "E", f.veqpfad)) return false;
    if (!openTable(area::DIMTEXT, "DIMTEXT", "E", f.veqpfad, 4)) return false;
    // Old relations are dropped before the new one is set, so DIMTEXT leads LANGTEXT by the text
    // number and nothing else. LANGTEXT has to be open by now.
    ws.area(area::DIMTEXT).clearRelations();
    ws.area(area::DIMTEXT).setRelation(ws.area(area::LANGTEXT), "LTNR");
    if (!openTable(area::ARTIKELB, "ARTIKELB", "E", f.veqpfad, g<Network>().match == "J" ? 4 : 2)) return false;
    if (!openTable(area::ARTIKEL, "ARTIKEL", "E", f.veqpfad, 4)) return false;
    return openTextKeys(f.veqpfad);
}

void frameTexts(DatanormRun& run, std::string& titel2) {
    Workstation& w = g<Workstation>();
    if (run.grundein) {
        w.w_rahmtext1 = "Einlesen von DATANORM-Dateien für vorgegebene Warengruppen";
        w.w_rahmtext2 = "Grundausstattung";
        titel2 = "DATANORM Grundausstattung";
    } else {
        w.w_rahmtext1 = "Einlesen von DATANORM-Dateien für";
        w.w_rahmtext2 = "vorgegebene Warengruppen";
        titel2.clear();
    }
}

void warn() {
    // The advice concerns other users being locked out, so a single workstation isn't shown it.
    if (!g<Network>().netz) return;
    nbox(3, "H4000", 4,
         {"Bitte beachten: Vor dem Einlesen der Artikeldaten oder Preisdaten",
          "sollte eine aktuelle Rabattgruppendatei eingelesen werden",
          "Während des Einlesevorgangs sind die Artikeldateien für andere",
          "Anwendungen gesperrt, die Anwender werden im Programm informiert"});
}

void say(const std::string& helpId, const std::vector<std::string>& lines) {
    g<DialogState>().wnr = helpId;
    nbox(g<Messages>().wz, helpId, static_cast<double>(lines.size()), lines);
}

// The largest file taken: a dBASE table and its memo file end at 2 GB, which a file
// larger than that would fill past their end.
constexpr std::uintmax_t kLargestDatanorm = std::uintmax_t(2) << 30;

// Room for the journals of the change and the indexes it grows: twice the file at least.
bool enoughRoom(std::uint64_t fileSize) {
    const std::string folder = os::native(g<Folders>().veqpfad);
    const std::int64_t free = os::freeSpaceAt(folder);
    // Twice the file plus 8 MB: a file of 10 MB needs 28 MB free. A negative answer for the free
    // space means it is unknown, and the import goes ahead.
    const std::uint64_t need = 2 * fileSize + (8u << 20);
    if (free < 0 || static_cast<std::uint64_t>(free) >= need) return true;
    say("H4008", {"Zu wenig freier Speicherplatz im Ordner " + g<Folders>().veqpfad,
                  "frei: " + std::to_string(free / 1024) + " KB, nötig: " + std::to_string(need / 1024) + " KB",
                  "Die Datei wurde nicht eingelesen, es wurde nichts geändert"});
    return false;
}

// What the file brought that the pass read otherwise than it stood, or left out, into
// the protocol's notes.
void noteAdaptations(DatanormRun& run, const CheckedFile& checked, std::size_t behindEnd) {
    // The notes are gathered first and written in one go, the run's own ones last. The protocol
    // table belongs to the change group, so they are stored only if the file is.
    std::vector<std::string> notes;
    if (run.utf8) notes.push_back("Datei in UTF-8: Texte umgewandelt");
    if (behindEnd) notes.push_back("Hinter dem Dateiende <1A> ignoriert: " + std::to_string(behindEnd) + " Zeichen");
    if (checked.controls)
        notes.push_back(std::to_string(checked.controls) + " Steuerzeichen als Zeichen übernommen (<07> als ·)");
    for (std::size_t line : checked.utf8Lines)
        notes.push_back("Zeile " + std::to_string(line) + " in UTF-8 geschrieben: als UTF-8 gelesen");
    if (checked.otherCodePage)
        notes.push_back(sourceCodePage(run.cansi) == xb::CodePage::CP1252
                            ? "DOS-Zeichensatz 850: ANSI-Konvertierung \"N\" wählen"
                            : "Windows-Zeichensatz (ä ö ü ß als õ ÷ ³ ▀): ANSI \"J\" wählen");
    for (const auto& [field, n] : run.fieldsNotStored)
        notes.push_back("Feld " + field + " fehlt in ARTIKELB: " + std::to_string(n) + " Werte nicht gespeichert");
    notes.insert(notes.end(), run.notes.begin(), run.notes.end());
    for (const std::string& note : notes) protocolLine(run, "H", note, "H", false);
}

// The whole file in one change of every table it writes; answers whether it was written.
bool readOwn(DatanormRun& run, const std::string& file) {
    // Size, structure and the user's answers are settled before the change group opens, so each
    // refusal up to there leaves the tables untouched.
    if (!enoughRoom(static_cast<std::uint64_t>(run.filelaenge))) return false;
    if (static_cast<std::uintmax_t>(run.filelaenge) > kLargestDatanorm) {
        say("H4008", {"Die Datei " + run.datei3 + " ist größer als " + std::to_string(kLargestDatanorm >> 30) + " GB (" +
                          std::to_string(kLargestDatanorm) + " Bytes), mehr fassen die Artikeldateien nicht",
                      "Die Datei wurde nicht eingelesen, es wurde nichts geändert"});
        return false;
    }
    // The text views below point into this mapping, so it has to live until the records are read.
    const os::MappedFile mapped(file);
    std::size_t behindEnd = 0;
    const std::string_view bytes = beforeEndByte(xb::withoutBom(mapped.bytes()), behindEnd);
    // Decided again over the whole content, since the pass judged only the start of the file. It
    // has to be set before checkFile, which receives the run.
    run.utf8 = utf8Text(bytes);
    const CheckedFile checked = checkFile(bytes, run);
    run.controls = checked.controls > 0;
    if (checked.fault) {
        say("H4008", malformedMessage(checked.fault, std::filesystem::path(file).filename().string()));
        return false;
    }
    if (checked.discountRecords && !run.rablese && !askFactor(run)) {
        // A cancelled question marks the run as escaped, and the false answer ends it, not only
        // this file.
        g<DialogState>().esca = true;
        return false;
    }
    if (checked.groupRecords && !askNewGroups(bytes, run)) {
        g<DialogState>().esca = true;
        return false;
    }
    dbf::Workspace& ws = dbf::workspace();
    std::vector<dbf::WorkArea*> areas;
    for (int a : kWritten) areas.push_back(&ws.area(a));
    ProgressBar(0, 0, static_cast<double>(checked.lines), "Verarbeitung DATANORM");
    // Closes the progress bar on each way out, also when an exception leaves the function.
    struct Close {
        ~Close() { ProgressBar(2); }
    } close;
    try {
        // The guards below are destroyed in reverse order: the change group ends first, then the
        // run's article keys are cleared, and notices resume last. An unfinished change is thus
        // undone while notices are still held back.
        for (dbf::WorkArea* a : areas) a->suspendNotices();
        struct Resume {
            std::vector<dbf::WorkArea*>& areas;
            ~Resume() {
                for (dbf::WorkArea* a : areas)
                    if (a->used()) a->resumeNotices();
            }
        } resume{areas};
        // The flag and the keys hold only while the article index lags behind the table. Left set,
        // they would make the next pass skip a valid index.
        struct Unkeyed {
            DatanormRun& run;
            ~Unkeyed() {
                run.articlesIndexedAtCommit = false;
                run.articlesKeyed.clear();
            }
        } unkeyed{run};
        dbf::ChangeGroup change(areas);
        // With many new articles, one index build at the commit replaces an update per record.
        // Until then the index can't find the new ones, so the flag tells other code, such as
        // removeUnnamedTexts, not to rely on it.
        if (growsByAQuarter(ws.area(area::ARTIKEL), articlesAdded(run, checked))) {
            change.buildIndexesAtCommit(ws.area(area::ARTIKEL));
            run.articlesIndexedAtCommit = true;
            run.articlesKeyed.reserve(checked.articleRecords);
        }
        // The collected lines are found by their index only by writers that look for
        // lines collected before; for the others it is built once at the commit.
        if (!checked.collectedTextsSought && growsByAQuarter(ws.area(area::XLANGTEXT), checked.textRecords))
            change.buildIndexesAtCommit(ws.area(area::XLANGTEXT));
        run.textsCollected.reserve(checked.textRecords);
        // The reader reports its progress in lines; an empty caption falls back to the general
        // one.
        dataeinlese(bytes, run, [&](const std::string& caption, std::size_t done) {
            ProgressBar(1, static_cast<double>(done), static_cast<double>(checked.lines),
                        caption.empty() ? "Verarbeitung DATANORM" : caption);
        });
        transferLongTexts(run, change);
        // Only now are the file's records in: an article deleted early may have shared its text
        // with one that came later.
        removeUnnamedTexts(run);
        noteAdaptations(run, checked, behindEnd);
        // Written before the commit, so protocol and articles are stored together or not at all.
        protocolHeader(run);
        change.commit();
    } catch (const dbf::Error& e) {
        // When this message appears, leaving the try block has already ended the change group,
        // which is why it can say that nothing changed. A memory failure is not caught here but in
        // entry.
        say("H4008", {"Einlesen abgebrochen: " + std::string(e.what()),
                      "Alle Artikeldateien sind unverändert"});
        return false;
    }
    return true;
}

// The start of a file, where its header line is: at most 1 MB, empty when unreadable.
std::string fileStart(const std::string& file) {
    return os::readFileStart(file, std::size_t{1} << 20).value_or("");
}

// One pass; false ends the run.
bool pass(DatanormRun& run) {
    // False comes back for errors and for a cancelled dialog alike, and d4tein then stops without
    // finish().
    if (!reopenExchangeTable()) return false;
    startPass(run);
    warn();
    run.datei3 = popfile1();
    if (!g<DialogState>().lStatus) return false;
    // Opening the work table also empties it, so lines collected from the previous file don't get
    // into this one.
    if (!openWorkTable(area::XLANGTEXT, "XLANGTEXT")) return false;
    run.kind = fileKind(run.datei3);
    std::string titel2;
    frameTexts(run, titel2);

    const std::string file = os::native(run.datei3);
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    // A size that can't be read counts as 0; the header check then decides whether the file is
    // usable.
    run.filelaenge = ec ? 0 : static_cast<long>(size);
    const std::string fileHead = fileStart(file);
    const std::string_view head = xb::withoutBom(fileHead);
    const std::string_view first = firstLine(head);
    // The character right behind the first line tells how it was ended; a file that stops there
    // counts as not ended by a carriage return.
    const bool endedByCr = first.size() < head.size() && head[first.size()] == '\r';
    run.utf8 = utf8Text(head);
    switch (readHeader(first, sourceText(run), endedByCr, run.header)) {
    case HeaderVerdict::NotDatanorm: say("H4007", {"Kein DATANORM Datenträger"}); return false;
    case HeaderVerdict::NotVersion5: say("H4005", {"kein DATANORM 5 - Datenträger"}); return false;
    case HeaderVerdict::Ok: break;
    }
    if (!confirmHeader(run, titel2)) return false;
    run.datei3 = xb::alltrim(run.datei3);
    // The header's proposal fills only a blank supplier code, so the stored one, or the one kept
    // from an earlier pass, goes first.
    if (xb::alltrim(run.lkz).empty()) {
        const std::string p = supplierProposal(run.header);
        if (!p.empty()) run.lkz = p;
    }
    if (!askOptions(run)) {
        g<DialogState>().esca = true;
        return false;
    }
    // The options chose the code page: the header is read again in it.
    readHeader(first, sourceText(run), endedByCr, run.header);

    // Only the basic set-up can be handed over, and only where the receiving side is installed.
    // The protocol header is then written in a change of its own, because readOwn, which otherwise
    // writes it, is not run.
    if (run.grundein && handOverInstalled()) {
        if (!handOver(run)) return false;
        if (!openTable(area::DATPROT, "DATPROT", "E", g<Folders>().veqpfad)) return false;
        dbf::ChangeGroup change({&dbf::workspace().area(area::DATPROT)});
        protocolHeader(run);
        change.commit();
    } else if (!readOwn(run, file)) {
        return false;
    }
    // Replaced articles are what remains after the new ones are taken off: 100 counted with 30 new
    // leave 70. This has to happen before the summary shows the figures.
    run.counts.artersatz -= run.counts.artneu;
    run.counts.artbersatz -= run.counts.artbneu;
    if (!showSummary(run)) return false;
    // An empty list is "$", so the pass's list loses its first character before it is appended; a
    // pass without groups adds nothing. A run that ends at the summary doesn't reach this line.
    if (run.passGroups.npantwort == "J") run.repricing.rgliste += run.passGroups.rgliste.substr(1);
    return true;
}

void rebuildWordIndex() {
    dbf::Workspace& ws = dbf::workspace();
    if (!ws.used(area::ARTIKEL)) return;
    // The selected area is remembered and restored at the end, since the index build needs the
    // article area selected.
    const int selected = ws.selected();
    ws.select(area::ARTIKEL);
    {
        // The wait window stays on screen while the index is built.
        const Workstation& w = g<Workstation>();
        g<DialogState>().wnr = "H4013";
        std::string antwort1;
        ui::GetList gl;
        gl.text(1, 50, "H4013");
        gl.text(3, 5, "Der Suchindex wird neu aufgebaut");
        gl.text(4, 5, "Bitte etwas Geduld");
        gl.get(3 + w.hz, 39, ui::anchor(antwort1, "antwort1"));
        const KeptWindow waiting;
        ReadGuiNoDestroy1(gl, g<DialogState>().titelzeile);
        XFinder finder(g<Folders>().veqpfad + "artikel", {{"ARTSCH", "ARTTEXT1", "ARTTEXT2"}});
        finder.setCallback("PrintItNow(dwRecords)", xb::Value(0));
        finder.createindex();
    }
    ws.select(selected);
    say("H4013", {"Neuaufbau der Indexdatei abgeschlossen"});
}

// After the last pass: the search index on request, the article tables shared again.
void finish() {
    dbf::Workspace& ws = dbf::workspace();
    if (ws.used(40)) ws.area(40).close();
    // The rebuild is offered only where this file exists beside the article table.
    if (os::isFile(g<Folders>().veqpfad + "artikel.wrt")) {
        std::string antwort;
        // Leaving the question ends the function with the tables still exclusive; closingSteps
        // closes them in any case.
        if (!askIndexRebuild(antwort)) return;
        if (antwort == "J") rebuildWordIndex();
    }
    const Folders& f = g<Folders>();
    ws.area(area::LTSCHL).close();
    // LANGTEXT is opened before DIMTEXT because the relation set below needs it as its target.
    if (!openTable(area::LANGTEXT, "LANGTEXT", "S", f.veqpfad)) return;
    if (!openTable(area::DIMTEXT, "DIMTEXT", "S", f.veqpfad)) return;
    ws.area(area::DIMTEXT).clearRelations();
    ws.area(area::DIMTEXT).setRelation(ws.area(area::LANGTEXT), "LTNR");
    if (!openTable(area::ARTIKELB, "ARTIKELB", "S", f.veqpfad)) return;
    openTable(area::ARTIKEL, "ARTIKEL", "S", f.veqpfad);
}

// Runs after success, cancellation and memory failure alike, so it can't assume that setUp opened
// each table.
void closingSteps() {
    dbf::Workspace& ws = dbf::workspace();
    // Stays "N" when the constants can't be opened, so the reorganisation runs only on an explicit
    // "J".
    std::string v755 = "N";
    if (openTable(area::FIKONST7, "FIKONST7", "S", g<Folders>().stpfad, 0)) {
        ws.area(area::FIKONST7).goTop();
        v755 = xb::alltrim(fieldText(ws.area(area::FIKONST7), "V755"));
        ws.area(area::FIKONST7).close();
    }
    // The run's exclusive tables go before anything else opens them.
    for (int a : kWritten) ws.area(a).close();
    // The exchange table is closed too before the reorganisation, and only after that does datopen
    // open the tables shared.
    closeExchangeTable();
    if (v755 == "J") callAction("reorg(.T.)");
    datopen("S");
    restoreArticleRelations();
}

void entry(bool grundein) {
    DatanormRun run;
    run.grundein = grundein;
    // Any setting other than "J" counts as "N".
    run.dt = g<FirmSettings>().dt == "J" ? "J" : "N";
    g<DialogState>().esca = false;
    // A memory failure anywhere in the run is said; the file's change rolled back with it,
    // nothing of the file is stored.
    try {
        d4tein(run);
    } catch (const std::bad_alloc&) {
        say("H4008", {"Für die Datei " + (xb::alltrim(run.datei3).empty() ? std::string("DATANORM") : xb::alltrim(run.datei3)) +
                          " reicht der freie Arbeitsspeicher nicht",
                      "Alle Artikeldateien sind unverändert"});
    }
    // Stands behind the try block so that a memory failure also releases the exclusive tables. A
    // list still equal to "$" holds no group, and the repricing is left out.
    closingSteps();
    // The net prices of the discount groups the files changed, over the shared masters.
    if (run.repricing.rgliste != "$") updaten(run.repricing);
}

}  // namespace

void d4tein(DatanormRun& run) {
    if (!setUp(run)) return;
    do {
        // The answer is preset before each pass, because the pass may change it. With a hand-over
        // the loop ends after one file unless the pass asks for another.
        run.antwort = run.grundein && handOverInstalled() ? "N" : "J";
        if (!pass(run)) return;
    } while (run.antwort == "J");
    finish();
}

void d4tein1() { entry(true); }
void d4tein2() { entry(false); }

// Returns the path to read, or an empty string with lStatus false; callers test lStatus.
std::string popfile1() {
    DialogState& d = g<DialogState>();
    const Workstation& w = g<Workstation>();
    const std::string cdirectory = g<Folders>().datanormpfad;
    d.wnr = "H4001";
    d.titelzeile = "Einlesen Datanorm";
    std::string cFileName(50, ' ');
    std::string picked;  // the path the popup chose, taken as it stands
    ui::GetList gl;
    gl.text(1, 2, "Auswahl der Datenquelle").withFont(w.textfont1);
    gl.text(1, 60, d.wnr).withFont(w.textfont1);
    gl.text(3, 2, "Dateiname eingeben");
    gl.get(3 + w.hz, 25, ui::anchor(cFileName, "cFileName"))
        .withMessage("eingeben oder auswählen")
        .withPopupAction([&](ui::Dialog& dlg) {
            ui::Item* field = dlg.focus();
            if (!field) return;
            const xb::Value chosen = DC_PopFile(xb::Value(field->buffer), xb::Value(cdirectory), xb::Value(""));
            // A popup closed without a choice gives no text, and the field keeps what was typed.
            if (!chosen.isText()) return;
            picked = xb::alltrim(chosen.text());
            field->buffer = xb::padr(picked, 50);
            field->changed = true;
        });
    gl.button(6, 2, "OK", ui::ends(ui::Confirmed), 12, 1).withFont(w.textfont1);
    gl.button(6, 16, "Abbruch", ui::ends(ui::Cancelled), 12, 1).withFont(w.textfont1);
    const bool ok = ui::read(gl, d.titelzeile, dialogOptions());
    const std::string entry = xb::alltrim(cFileName);
    d.lStatus = ok && !entry.empty();
    if (!d.lStatus) return {};
    // The chosen path is used in full only while the field still holds it unchanged; once edited,
    // it is treated like a typed name.
    if (!picked.empty() && entry == picked) return entry;
    // A typed name is a file of the DATANORM folder: whatever folder or drive it names
    // is not followed.
    const std::size_t cut = entry.find_last_of("\\/:");
    // "C:\temp\DATANORM.001" is reduced to "DATANORM.001" and looked for in the DATANORM folder.
    const std::string plain = cut == std::string::npos ? entry : entry.substr(cut + 1);
    // An entry ending in a separator leaves no name, and "." or ".." would name a folder; these
    // are treated like a cancelled dialog.
    if (plain.empty() || plain == "." || plain == "..") {
        d.lStatus = false;
        return {};
    }
    // Joined without a separator, so the configured folder has to end with one.
    return cdirectory + plain;
}

}  // namespace veq
