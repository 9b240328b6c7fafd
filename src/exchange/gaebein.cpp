/*
 * Imports a bill of quantities behind the lines of the open document: the user picks a file,
 * answers three J/N questions, and the content is parsed completely in memory before a line is
 * written. The content, not the file name, decides between the XML and the GAEB 90 reader, and
 * both give the same result type, so the checks after them are shared. A cancel, a refusal or an
 * empty result returns before the write. DialogState's `esca` carries a cancel out of the nested
 * calls.
 */
#include "exchange/gaebein.h"

#include <chrono>
#include <string>

#include "common/dialogkit.h"
#include "common/progress.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/importzeilen.h"
#include "exchange/d83.h"
#include "exchange/gaeboptions.h"
#include "exchange/gaebwrite.h"
#include "exchange/x83.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace testing {
int gaebProgressAfterMs = 1000;
}

namespace {

// The XML tender read; a read that is still going after its first second shows its
// progress in a window with "Abbruch" from then on, whatever the file's size. A cancel
// leaves the result cancelled.
gaeb::D83Result readXml(const std::string& bytes, const gaeb::D83Options& options, const gaeb::D83Target& target) {
    const char* title = "GAEB-Datei einlesen";
    const auto total = static_cast<double>(bytes.size());
    const auto start = std::chrono::steady_clock::now();
    bool open = false;
    // Closes the window on every way out of the function, an exception from the reader included.
    // It holds `open` by reference because the callback sets it only later.
    struct Close {
        bool& open;
        ~Close() {
            if (open) ProgressBar(2);
        }
    } close{open};
    std::size_t shown = 0;  // in hundredths of the file
    return gaeb::readX83(bytes, options, target, [&](std::size_t done, std::size_t all) {
        if (!open) {
            // True lets the read go on; until the delay is over there is no window and no cancel
            // is asked for.
            if (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(testing::gaebProgressAfterMs))
                return true;
            ProgressBar(0, 0, total, title, true);
            open = true;
        }
        // Redraws only when the whole percentage changes: 1000 of 40000 bytes gives 2, and the
        // next redraw comes at 1200 with 3.
        if (const std::size_t now = done * 100 / all; now != shown) {
            shown = now;
            ProgressBar(1, static_cast<double>(done), total, title);
        }
        return !ProgressCancelled();
    });
}

struct Answers {
    std::string vtj = "N", ltj = "N", ttj = "N";
};

bool optionsConfirmed(Answers& a) {
    DialogState& ds = g<DialogState>();
    ui::GetList gl;
    gaeb::optionsHeading(gl);
    gaeb::jnRow(gl, 4.5, "Mit Vertragstext", a.vtj, "vtj");
    gaeb::jnRow(gl, 6, "mit Langtext", a.ltj, "ltj");
    gaeb::jnRow(gl, 7.5, "mit Titeln", a.ttj, "ttj");
    okCancelButtons(gl, 10, 5);
    const bool confirmed = ReadGuiPGDN(gl, ds.titelzeile) && !ds.esca;
    // A dialog left without confirmation counts as a cancel even where `esca` was not set.
    if (!confirmed) ds.esca = true;
    return confirmed;
}

void read(Vormaske& v, const std::string& file, const Answers& a) {
    DialogState& ds = g<DialogState>();
    const auto bytes = importInhalt(file, gaeb::kLargestFile);
    if (!bytes) return;
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    const gaeb::D83Options options{a.vtj == "J", a.ltj == "J", a.ttj == "J"};
    const gaeb::D83Target target = gaeb::targetOf(doc, false);
    const gaeb::D83Result r = gaeb::looksLikeXml(*bytes) ? readXml(*bytes, options, target)
                                                         : gaeb::readD83(*bytes, options, target);
    // Tested before the refusal, so that a cancel ends without a message about the file.
    if (r.cancelled) {
        ds.esca = true;
        return;
    }
    if (!r.ok()) {
        gaeb::fileRefused(file, r.refusal);
        return;
    }
    if (r.lines.empty()) {
        importAbgelehnt("Die Datei enthält keine Positionen");
        return;
    }
    if (!gaeb::writeLines(doc, r.lines, {})) return;
    // Set only once the lines are written; a failed write leaves the flag as it was.
    v.satzneu = true;
    gaeb::reportRead(r);
}

}  // namespace

void gaebein(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    // Must come before the questions, whose heading shows this id; padded or cut to nine
    // characters.
    ds.wnr = xb::padr(g<DocumentContext>().vwnr[33], 9);
    const F10Frei f10;
    const auto file = importDatei(g<Folders>().gaebpfad, "*.?83", "GAEB-Importdatei auswählen");
    if (!file) return;
    Answers a;
    if (!optionsConfirmed(a)) return;
    ohneSpeicherNichts(*file, [&] { read(v, *file, a); });
}

}  // namespace veq
