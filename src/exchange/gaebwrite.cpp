#include "exchange/gaebwrite.h"

#include <string>

#include "common/nbox.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "jobtools/markerlines.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq::gaeb {

namespace {

// The document is open exclusive, so a failed write is not rolled back by the engine: the
// lines that reached the file are marked deleted again and the old ones recalled, the
// document keeps none of the change. Answers whether that was written.
bool takeBack(dbf::WorkArea& doc, std::uint32_t before, const std::vector<std::uint32_t>& replaced) {
    doc.discardChanges();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            for (std::uint32_t rec = doc.recCount(); rec > before; --rec) {
                doc.goTo(rec);
                if (!doc.deleted()) doc.deleteRecord();
            }
            for (std::uint32_t rec : replaced) {
                doc.goTo(rec);
                if (doc.deleted()) doc.recall();
            }
            doc.commit();
            return true;
        } catch (const dbf::Error&) {
            doc.discardChanges();  // tried once more: the space a failed write took may be free again
        }
    }
    return false;
}

}  // namespace

D83Target targetOf(dbf::WorkArea& doc, bool emptied) {
    D83Target t;
    byLineNumber(doc);
    doc.goBottom();
    if (!doc.eof() && !emptied) {
        t.lastLine = lineNumber(doc, "APOS");
        t.lastTeil = lineText(doc, "TEIL");
    }
    if (doc.hasField("ARTTEXT1")) t.textWidth = fieldWidth(doc, "ARTTEXT1");
    if (doc.hasField("ARTTEXT2")) t.textWidth2 = fieldWidth(doc, "ARTTEXT2");
    return t;
}

bool writeLines(dbf::WorkArea& doc, const std::vector<Line>& lines, const std::vector<std::uint32_t>& replaced) {
    const std::uint32_t before = doc.recCount();
    try {
        return markers::writeBlock(doc, lines, replaced);
    } catch (const dbf::Error& e) {
        const bool undone = takeBack(doc, before, replaced);
        nbox(g<Messages>().wz, g<DialogState>().wnr, 3,
             {"Die Zeilen konnten nicht geschrieben werden:", e.what(),
              undone ? "das Dokument bleibt unverändert" : "bitte die eingelesenen Zeilen prüfen"});
        return false;
    }
}

void reportRead(const D83Result& r) {
    std::vector<std::string> lines = {"GAEB-Datei eingelesen: " + std::to_string(r.lines.size()) + " Zeilen, davon " +
                                      std::to_string(r.positions) + " Positionen"};
    if (r.roundedQuantities > 0)
        lines.push_back("Mengen mit drei Nachkommastellen auf zwei gerundet: " + std::to_string(r.roundedQuantities) +
                        " Positionen");
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
}

}  // namespace veq::gaeb
