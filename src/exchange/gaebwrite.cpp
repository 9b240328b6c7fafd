/*
 * Connects a GAEB file that has been read with the open document. targetOf supplies the end of the
 * document and its field widths, which the new lines have to fit. writeLines passes the finished
 * lines and the records to replace to the marker block writer in one call. The user hears of the
 * outcome through fileRefused, which gives the reason, or reportRead, which gives the counts.
 */
#include "exchange/gaebwrite.h"

#include <string>

#include "common/nbox.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "editor/importzeilen.h"
#include "editor/linefields.h"
#include "jobtools/markerlines.h"
#include "state/dialogstate.h"
#include "state/messages.h"

namespace veq::gaeb {

D83Target targetOf(dbf::WorkArea& doc, bool emptied) {
    D83Target t;
    byLineNumber(doc);
    doc.goBottom();
    // In line number order the last record carries the end of the document; an empty table is at
    // eof instead. There, or with `emptied`, lastLine and lastTeil keep their initial values.
    if (!doc.eof() && !emptied) {
        t.lastLine = lineNumber(doc, "APOS");
        t.lastTeil = lineText(doc, "TEIL");
    }
    // Widths belong to the table, not to its lines, so an emptied document needs them too. A
    // missing field leaves the initial width.
    if (doc.hasField("ARTTEXT1")) t.textWidth = fieldWidth(doc, "ARTTEXT1");
    if (doc.hasField("ARTTEXT2")) t.textWidth2 = fieldWidth(doc, "ARTTEXT2");
    if (doc.hasField("EPOS")) t.numberWidth = fieldWidth(doc, "EPOS");
    if (doc.hasField("ME")) t.unitWidth = fieldWidth(doc, "ME");
    if (doc.hasField("ARTSCH")) t.keyWidth = fieldWidth(doc, "ARTSCH");
    return t;
}

bool writeLines(dbf::WorkArea& doc, const std::vector<Line>& lines, const std::vector<std::uint32_t>& replaced) {
    // One change of the document: a failed write takes every line of it back, and the
    // block's writer says so.
    return markers::writeBlock(doc, lines, replaced);
}

std::string fileName(const std::string& path) {
    // A path without a separator is returned whole; one ending in a separator gives an empty name.
    const std::size_t folder = path.find_last_of("\\/");
    return path.substr(folder == std::string::npos ? 0 : folder + 1);
}

void fileRefused(const std::string& path, const std::string& why) { importAbgelehnt("Datei " + fileName(path) + ", " + why); }

void reportRead(const D83Result& r) {
    std::vector<std::string> lines = {"GAEB-Datei eingelesen: " + std::to_string(r.lines.size()) + " Zeilen, davon " +
                                      std::to_string(r.positions) + " Positionen"};
    if (r.roundedQuantities > 0)
        lines.push_back("Mengen mit drei Nachkommastellen auf zwei gerundet: " + std::to_string(r.roundedQuantities) +
                        " Positionen");
    if (r.continuedShortTexts > 0)
        lines.push_back("Kurztexte länger als ihre zwei Zeilen in Textzeilen fortgesetzt: " +
                        std::to_string(r.continuedShortTexts) + " Positionen");
    if (r.behindTheEnd)
        lines.push_back("Was in der Datei hinter ihrem Ende steht, wurde übergangen");
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
}

}  // namespace veq::gaeb
