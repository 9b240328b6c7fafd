#include "editor/importzeilen.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <new>

#include "common/nbox.h"
#include "common/popfile.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/editorstate.h"
#include "editor/keyactions.h"
#include "editor/linefields.h"
#include "editor/maskrun.h"
#include "editor/requests.h"
#include "editor/vorein.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/wertmaske.h"
#include "ui/keys.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace testing {
std::function<void()> afterImportRead;
}

std::optional<double> ziffern(const std::string& field) {
    const std::string t = xb::alltrim(field);
    double value = 0;
    for (char c : t) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

std::optional<std::vector<double>> zeilennummern(double last, std::size_t count) {
    std::vector<double> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        last = naechsteHundert(last);
        if (last > 999999) return std::nullopt;
        out.push_back(last);
    }
    return out;
}

namespace {

const std::string kNichtsEingelesen = "Es wurde nichts eingelesen   ";

// Thrown inside the import's change when a line can't be appended: the change rolls back.
struct AppendRefused {};

// Runs `fn` as one change of `area` (none: as it comes).
template <typename Fn>
void asOneChange(dbf::WorkArea* area, Fn fn) {
    if (!area) {
        fn();
        return;
    }
    const dbf::TableChange change(*area);
    fn();
}

// The value mask completes the line just written, without its dialog.
void wertmaske(Vormaske& v, const Importzeile& z, double apos, const std::string& teil) {
    DocumentContext& dc = g<DocumentContext>();
    Wertmaske& m = g<Wertmaske>();
    dc.artschdf = xb::padr(z.artsch, 15);
    aposSetzen(v, apos);
    v.teildf = teil;
    m.menge1df = z.menge;
    m.ga1df = "N";
    m.epos1df = std::string(15, ' ');
    m.wahllese = m.wahlf7 = true;
    artikelPositionieren(dc.artschdf);
    wertmaskeRufen(v);
}

}  // namespace

// The lines go into the document as one change, and the price units the value mask
// repairs in the article master as one change of it: one journal cycle each, not one per
// line, and a kill or a failure half way leaves neither table touched. An append refused
// inside the change rolls it back before the user is asked: nobody waits for our change
// lock while the question is on screen. (The change lock held, no other workstation
// appends meanwhile: one try tells.)
bool zeilenSchreiben(Vormaske& v, const std::vector<Importzeile>& zeilen, bool teil) {
    if (zeilen.empty()) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {kNichtsEingelesen});
        return false;
    }
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    byLineNumber(doc);
    doc.goBottom();
    const double last = lineNumber(doc, "APOS");
    const std::string titel = lineText(doc, "TEIL");
    const auto numbers = zeilennummern(last, zeilen.size());
    if (!numbers) {
        importAbgelehnt("Die Zeilennummern der eingelesenen Zeilen gingen über 999999 hinaus");
        return false;
    }
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    dbf::WorkArea* articles = art.used() && !art.table().readOnly() ? &art : nullptr;
    const MaskOptionsHeld options;
    for (;;) {
        try {
            const dbf::TableChange change(doc);
            asOneChange(articles, [&] {
                for (std::size_t i = 0; i < zeilen.size(); ++i) {
                    const Importzeile& z = zeilen[i];
                    dbf::workspace().select(v.vorselect);
                    if (!doc.appendBlank()) throw AppendRefused{};
                    doc.fieldPut("APOS", xb::Value((*numbers)[i], 0));
                    if (teil) doc.fieldPut("TEIL", xb::Value(titel));
                    for (const auto& [field, value] : z.felder)
                        if (doc.hasField(field)) doc.fieldPut(field, value);
                    doc.unlock();
                    if (z.wertmaske) wertmaske(v, z, (*numbers)[i], titel);
                }
            });
            v.satzneu = true;
            return true;
        } catch (const AppendRefused&) {
            dbf::workspace().select(v.vorselect);
            if (!netmelde("J", "Neuer Satz in " + doc.alias(), doc.alias(), g<Network>().abbart)) break;
        }
    }
    g<DialogState>().wnr = g<DocumentContext>().vwnr[31] + "     ";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Satz kann nicht angelegt werden       "});
    return false;
}

F10Frei::F10Frei() { clearKeyAction(ui::key::fn(10)); }
F10Frei::~F10Frei() {
    setKeyAction(ui::key::fn(10), [] { vorhelp(); });
}

std::optional<std::string> importDatei(const std::string& folder, const std::string& filter, const std::string& title) {
    if (!g<DialogState>().lStatus) return std::nullopt;
    const xb::Value chosen = DC_PopFile(xb::Value(""), xb::Value(folder), xb::Value(filter), xb::Value(title));
    const std::string name = chosen.isText() ? xb::alltrim(chosen.text()) : std::string();
    if (name.empty() || xb::upper(name).ends_with(xb::upper(filter))) return std::nullopt;
    return name;
}

std::optional<std::string> importInhalt(const std::string& path, std::uintmax_t grenze) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(os::native(path), ec);
    const std::string name = "Die Datei " + path;
    if (ec) {
        importAbgelehnt(name + " kann nicht gelesen werden");
        return std::nullopt;
    }
    if (size > grenze) {
        importAbgelehnt(name + " ist größer als " + std::to_string(grenze >> 20) + " MB (" + std::to_string(grenze) +
                        " Bytes), mehr nimmt das Einlesen nicht an");
        return std::nullopt;
    }
    // A file that grew meanwhile is read no further than the size it was asked at; one
    // that shrank is read as far as it goes.
    std::optional<std::string> read = os::readFileStart(os::native(path), static_cast<std::size_t>(size));
    if (!read) {
        importAbgelehnt(name + " kann nicht gelesen werden");
        return std::nullopt;
    }
    std::string bytes = std::move(*read);
    if (testing::afterImportRead) testing::afterImportRead();
    if (xb::withoutBom(bytes).size() != bytes.size()) bytes.erase(0, 3);
    return bytes;
}

void ohneSpeicherNichts(const std::string& path, const std::function<void()>& einlesen) {
    try {
        einlesen();
    } catch (const std::bad_alloc&) {
        importAbgelehnt("Für die Datei " + path + " reicht der freie Arbeitsspeicher nicht");
    }
}

void importAbgelehnt(const std::string& grund) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {grund, kNichtsEingelesen});
}

}  // namespace veq
