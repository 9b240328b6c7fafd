/*
 * Reads a fixed-width labour-time catalogue completely into memory and then writes its minutes
 * into the matching records of the article master. minuten() settles the file and the starting
 * block, either from the note of an interrupted run or from a dialog, and gives the bytes to
 * readCatalogue. Only a catalogue without a fault reaches writeMinutes, which works in parts and
 * reports each finished part to a callback that rewrites the run file. That file is the state
 * shared between calls: an exception leaves it in place for the next call, and a complete run
 * removes it.
 */
#include "jobtools/minuten.h"

#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/progress.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "jobtools/repricing.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 130, kEntries = 6, kNumber = 15, kTime = 5;
// A part spans 500 block numbers, so at most 3000 entries, and this is also the most that has to
// be repeated when a run breaks off between two notes.
constexpr std::uint64_t kBlocksAChange = 500;


// A working time: digits, blanks around them; all blank is 0. Empty when it is no number.
std::optional<double> tenths(std::string_view field) {
    const std::size_t first = field.find_first_not_of(' ');
    if (first == std::string_view::npos) return 0.0;
    const std::size_t last = field.find_last_not_of(' ');
    double v = 0;
    // The loop covers the stretch between the outer blanks, so a blank inside the number ("1 2")
    // is refused like a letter, and so are a sign or a decimal point.
    for (std::size_t i = first; i <= last; ++i) {
        if (field[i] < '0' || field[i] > '9') return std::nullopt;
        v = v * 10 + (field[i] - '0');
    }
    // The digits are gathered as a whole number and divided once at the end: "00125" becomes 125
    // and then 12.5 minutes.
    return v / 10;
}

}  // namespace

Catalogue readCatalogue(const std::string& bytes) {
    Catalogue c;
    for (std::uint64_t block = 0;; ++block) {
        const std::size_t start = static_cast<std::size_t>(block * kBlock);
        // Counted before its entries are read, so a block cut short counts too, and empty input
        // gives 1 block with no entries.
        c.blocks = block + 1;
        std::string_view sixth;
        for (std::size_t place = 0; place < kEntries; ++place) {
            // Entries lie 20 bytes apart within a block of 130. The second entry of the second
            // block starts at 130 + 20 = 150, with its number in bytes 150 to 164 and its time in
            // 165 to 169. The check below must come before the two views are made, since they
            // point straight into `bytes`.
            const std::size_t at = start + place * (kNumber + kTime);
            if (at + kNumber + kTime > bytes.size()) {
                sixth = {};
                break;  // the end of the file cuts the entry short: it and the rest are left out
            }
            const std::string_view number(bytes.data() + at, kNumber);
            const std::string_view time(bytes.data() + at + kNumber, kTime);
            const std::optional<double> minutes = tenths(time);
            if (!minutes) {
                c.fault = "Block " + std::to_string(block + 1) + ", Eintrag " + std::to_string(place + 1) +
                          ": die Arbeitszeit \"" + std::string(time) + "\" ist keine Zahl";
                // The entries read so far are dropped with the fault, so a bad time late in the
                // file can't lead to a half-written catalogue.
                c.entries.clear();
                return c;
            }
            c.entries.push_back({xb::upper(std::string(number)), *minutes, block});
            if (place + 1 == kEntries) sixth = time;
        }
        // `sixth` is empty when the file ended inside this block and blank when the block marks
        // the end of the catalogue. Input without such a mark ends the loop as well, because the
        // start of the next block sooner or later passes the size.
        if (sixth.empty() || xb::blank(sixth)) break;
    }
    return c;
}

// Walks the entries once with a single index `n` that runs on across the parts. Each part is
// written, unlocked and then reported through `done`; an exception from `done` leaves the parts
// already written in place and ends the run.
MinutesRun writeMinutes(const Catalogue& c, std::uint64_t fromBlock,
                        const std::function<void(std::uint64_t lastBlock)>& done) {
    MinutesRun r;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    const repricing::ArticleOrderKept kept;
    art.setOrder(1);
    const double total = static_cast<double>(c.entries.size());
    // The entries stand in rising block order, so skipping from the front finds the first one to
    // write. A `fromBlock` behind the last entry leaves nothing to do: the counts stay 0 and
    // `done` isn't called.
    std::size_t n = 0;
    while (n < c.entries.size() && c.entries[n].block < fromBlock) ++n;
    while (n < c.entries.size()) {
        // The limit counts from the block of the part's first entry: a run continued at block 500
        // takes blocks 500 to 999. It lies above that block, so the inner loop takes at least one
        // entry and the outer loop comes to an end.
        const std::uint64_t partEnd = c.entries[n].block + kBlocksAChange;
        std::uint64_t last = c.entries[n].block;
        {
            // A part of the catalogue is one change: a run cut short keeps whole parts.
            const dbf::TableChange change(art);
            for (; n < c.entries.size() && c.entries[n].block < partEnd; ++n) {
                const CatalogueEntry& e = c.entries[n];
                last = e.block;
                const std::string key = xb::rtrim(e.artsch);
                if (!art.seek(xb::Value(e.artsch))) {
                    ++r.ymin;
                    continue;
                }
                // Several records can carry the same article number, and order 1 keeps them
                // together, so the walk goes on until the number changes. One entry can therefore
                // add more than 1 to `xmin`, whereas `ymin` counts entries.
                for (; !art.eof() && xb::upper(xb::rtrim(fieldText(art, "ARTSCH"))) == key; art.skip()) {
                    if (!art.lockAlso()) {
                        ++r.locked;
                        // In this loop `continue` still runs art.skip(), so a locked record is
                        // passed over and the next one of the same number gets its turn.
                        continue;
                    }
                    art.fieldPut("MIN", xb::Value(e.minutes, 3));
                    ++r.xmin;
                }
            }
        }
        // The change has ended with the scope above before the locks are released, and `done`
        // comes last. The note thus never names a block that isn't written yet; if noting fails,
        // the next run writes that part's minutes a second time with the same values.
        art.unlock();
        done(last);
        ProgressBar(1, static_cast<double>(n), total, "Die Arbeitszeiten werden eingelesen");
    }
    return r;
}

// The file name is joined on directly, so `pfad` has to end with a path separator.
std::string minutesRunFile() { return os::native(g<Folders>().pfad + "MINUTEN.LAUF"); }

namespace {

// A run cut short: the catalogue, its size and time of change, the last block written.
struct RunNote {
    std::string path;
    std::uintmax_t size = 0;
    // Counted from 0 here and in the file; the question to the user shows it plus 1.
    std::uint64_t lastBlock = 0;
    // Raw ticks of the file system clock, used only to compare for equality and not as a date.
    std::int64_t changed = 0;
};

// The catalogue's time of its last change; 0 when it can't be read.
std::int64_t changedAt(const std::string& path) {
    // With the error code given, a missing file yields 0 instead of an exception.
    std::error_code ec;
    const auto t = fs::last_write_time(os::native(path), ec);
    return ec ? 0 : static_cast<std::int64_t>(t.time_since_epoch().count());
}

// The note of a run cut short, and in `read` the file it was read from.
std::optional<RunNote> runNote(os::Entry& read) {
    const std::optional<std::string> text = os::readWholeFile(minutesRunFile(), &read);
    if (!text) return std::nullopt;
    std::istringstream in(*text);
    RunNote n;
    // The path is read as a whole line because it may hold blanks; the numbers follow in the order
    // in which noteRun writes them. A note without a readable path, size or block counts as no
    // note.
    if (!std::getline(in, n.path) || !(in >> n.size >> n.lastBlock)) return std::nullopt;
    if (!(in >> n.changed)) n.changed = 0;  // a note that can't say: the file counts as changed
    return n;
}

// `placed`, where given, takes the note written.
void noteRun(const RunNote& n, os::Entry* placed = nullptr) {
    const std::string file = minutesRunFile();
    const std::string text = n.path + '\n' + std::to_string(n.size) + '\n' + std::to_string(n.lastBlock) + '\n' +
                             std::to_string(n.changed) + '\n';
    // Inside a run this exception passes through writeMinutes into the catch of minuten(), so no
    // further part is written once the progress can't be noted.
    if (os::writeWholeSharedFileCode(file, text, placed) != os::code::kOk)
        throw std::runtime_error("Die Lauf-Datei " + file + " kann nicht geschrieben werden");
}

}  // namespace

void noteMinutesRun(const std::string& path, std::uint64_t lastBlock) {
    std::error_code ec;
    // Takes the size from the disk at the time of the call, while minuten() notes the size of the
    // bytes it has read. An unreadable file is noted with size 0.
    const std::uintmax_t size = fs::file_size(os::native(path), ec);
    noteRun({path, ec ? 0 : size, lastBlock, changedAt(path)});
}

namespace {

bool fileDialog(std::string& datei) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    FirmSettings& firm = g<FirmSettings>();
    ds.wnr = "H4800";
    ds.titelzeile = "Einlesen der Arbeitszeiten aus dem Zeitkatalog";
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Laufwerk der Quelldatei  ");
    // The drive is bound to the firm settings themselves, so what is typed here stays there after
    // the dialog; minuten() reads it from there to build the path.
    gl.get(10 + w.hz, 28, ui::anchor(firm.dlwdf, "dlwdf"), "!");
    gl.text(11.5, 5, "Name der Quelldatei     ");
    gl.get(11.5 + w.hz, 28, ui::anchor(datei, "datei"), "!!!!!!!!");
    frameButtons(gl);
    ds.esca = false;
    return ReadGui(gl, ds.titelzeile) && !ds.esca;
}

void summary(const MinutesRun& r) {
    std::vector<std::string> lines = {std::to_string(r.xmin) + " Minuten eingelesen    ",
                                      std::to_string(r.ymin) + " Minuten nicht eingelesen    "};
    if (r.locked > 0)
        lines.push_back(std::to_string(r.locked) + " Artikel von einem anderen Arbeitsplatz gesperrt, nicht eingelesen");
    nbox(g<Messages>().wz, "H4801", static_cast<int>(lines.size()), lines);
}

}  // namespace

void minuten() {
    Workstation& w = g<Workstation>();
    const Folders& dirs = g<Folders>();
    const Messages& m = g<Messages>();
    const int netdf = g<Network>().netdf;
    w.w_rahmtext1 = "Einlesen von Arbeitzeiten nach    ";
    w.w_rahmtext2 = "dem Zeitkatalog in die Artikeldatei";
    dbf::Workspace& ws = dbf::workspace();
    // The article import holds the protocol exclusive: while it runs, this one waits.
    if (os::isFile(netpath("datprot", dirs.pfad) + ".dbf")) {
        ws.select(area::DATPROT);
        if (!netopen("datprot", "S", 1, netdf, dirs.pfad, {"datprot"})) return;
    }
    ws.select(area::ARTIKEL);
    if (!ws.area(area::ARTIKEL).used() &&
        !netopen("artikel", "S", 6, netdf, dirs.pfad, {"artikel", "arttext", "artlief", "artwg", "arttext2", "artrg"}))
        return;

    std::string path;
    // 0 means from the start. A continued run is always at 1 or more, as it begins one behind the
    // noted block, so the value also tells the two cases apart.
    std::uint64_t fromBlock = 0;
    // The note this run read or wrote last: only that one goes at its end.
    os::Entry noted;
    std::optional<RunNote> note = runNote(noted);
    if (note) {
        std::string antwort = "J";
        ui::GetList gl;
        frameTop(gl);
        gl.text(10, 5, "Das Einlesen von " + note->path + " wurde nach Block " + std::to_string(note->lastBlock + 1));
        gl.text(11.5, 5, "unterbrochen. Soll es dort fortgesetzt werden J/N");
        gl.get(11.5 + w.hz, 60, ui::anchor(antwort, "antwort"), "!").withValid(oneOf(antwort, "JN"));
        frameButtons(gl);
        g<DialogState>().wnr = "H4803";
        if (!ReadGui(gl, "Einlesen der Arbeitszeiten fortsetzen")) {
            g<DialogState>().esca = true;
            return;
        }
        // With "J" a noted block 499 continues at 500. With "N" the path stays empty, the dialog
        // below asks for a file, and the old note stays until the first finished part overwrites
        // it.
        if (antwort == "J") {
            path = note->path;
            fromBlock = note->lastBlock + 1;
        }
    }
    if (path.empty()) {
        std::string datei = "MINUTEN";
        if (!fileDialog(datei)) {
            g<DialogState>().esca = true;
            return;
        }
        // The catalogue lies in the root folder of the drive; the name is a plain file name.
        const std::string name = xb::alltrim(datei);
        if (name.empty() || name.find_first_of("\\/:") != std::string::npos || name == "." || name == "..") {
            nbox(m.wz, "H4801", 1, {"Kein gültiger Dateiname: " + name});
            return;
        }
        // Only the first character of the drive setting counts: "C" and the name ZEIT give
        // C:\ZEIT.
        path = xb::left(g<FirmSettings>().dlwdf, 1) + ":\\" + name;
    }
    const std::string file = os::native(path);
    if (!os::isFile(file)) {
        nbox(m.wz, "H4801", 1, {"Datei " + path + " nicht vorhanden "});
        return;
    }
    const std::optional<std::string> bytes = os::readWholeFile(file);
    if (!bytes) {
        nbox(m.wz, "H4801", 1, {"Datei " + path + " kann nicht gelesen werden "});
        return;
    }
    const Catalogue c = readCatalogue(*bytes);
    if (!c.fault.empty()) {
        nbox(m.wz, "H4802", 2, {"Datei " + path + " ist beschädigt, es wurde nichts eingelesen:", c.fault});
        return;
    }
    // Continued only on the very file it was cut short on: its blocks count from its start.
    if (fromBlock > 0 && (bytes->size() != note->size || changedAt(path) != note->changed)) {
        nbox(m.wz, "H4803", 2, {"Die Datei " + path + " hat sich seit dem Abbruch geändert",
                                "Das Einlesen beginnt von vorn"});
        fromBlock = 0;
    }
    // The 0 is a placeholder: the callback copies `run` for each part and puts in the part's real
    // last block.
    const RunNote run{path, bytes->size(), 0, changedAt(path)};
    ProgressBar(0, 0, static_cast<double>(c.entries.size()));
    MinutesRun r;
    try {
        // noteRun also refreshes `noted`, so the removal at the end refers to the note written
        // last and not to the one read at the start.
        r = writeMinutes(c, fromBlock, [&run, &noted](std::uint64_t last) {
            RunNote n = run;
            n.lastBlock = last;
            noteRun(n, &noted);
        });
    } catch (const std::exception& e) {
        ProgressBar(2);
        nbox(m.wz, "H4802", 3, {"Das Einlesen wurde unterbrochen:", e.what(),
                                "beim nächsten Aufruf wird es nach dem letzten geschriebenen Block fortgesetzt"});
        // Leaving here skips the removal of the run file, and that is what lets the next call
        // offer to continue.
        return;
    }
    ProgressBar(2);
    // Nothing is removed when no note was read or written, as with a catalogue that has no
    // entries.
    if (noted.exists()) os::removeSeen(minutesRunFile(), noted);
    summary(r);
}

}  // namespace veq
