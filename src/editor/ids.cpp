/*
 * Exports marked document lines as XML for a shop, both as rows of a work table and as a text
 * file. The export checks the folder, takes and empties the work table, and only then collects the
 * lines. Collecting moves the document's record pointer to the end, so the export notes the
 * current record first and returns to it. The document area is selected again on the ways out that
 * follow the folder check.
 */
#include "editor/ids.h"

#include "common/nbox.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "tables/neudat.h"
#include "xb/text.h"

namespace veq {

namespace {

// A text as XML character data. Control characters have no place in a well-formed file
// and are left out.
std::string escaped(std::string_view text) {
    std::string out;
    // Each character is replaced once in a single pass, so the ampersands that the replacements
    // bring in aren't escaped again.
    for (char c : text) switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default:
                // The cast matters where `char` is signed: bytes from 0x80 up would be negative
                // there and be dropped as control characters.
                if (static_cast<unsigned char>(c) >= 0x20) out += c;
        }
    return out;
}

// The work table, emptied; false when it could not be taken (reported by the opener).
bool openWorkTable(const std::string& folder) {
    dbf::WorkArea& work = dbf::workspace().select(area::IDSDATA);
    work.close();
    // A missing table is created, and whether its area is in use afterwards tells if that worked.
    // An existing one is opened and emptied, so no rows of an earlier export remain.
    if (!os::isFile(os::native(netpath("idsdata", folder) + ".dbf"))) {
        neudat("IDSDATA", folder, "", "idsdatastruct");
        return work.used();
    }
    if (!netopen("IDSDATA", "E", 0, g<Network>().netdf, folder, {}, "A")) return false;
    work.zap();
    return true;
}

}  // namespace

std::vector<std::string> idsLines(dbf::WorkArea& doc) {
    const FirmSettings& f = g<FirmSettings>();
    std::vector<std::string> lines = {
        R"(<?xml version="1.0" encoding="UTF-8"?>)",
        R"(<Heatinglabel xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns="https://)" + escaped(f.idshost) +
            R"(/Shop-Anbindung/Heatinglabel/">)",
        "<Header>",
        "</Header>",
    };
    const int mark = doc.fieldPos("IDS");
    xb::Value marked;
    // Without a field IDS the position is 0 and the loop doesn't run; the result is then a file
    // with a header and no positions.
    for (; mark != 0 && !doc.eof(); doc.skip()) {
        doc.fieldGet(mark, marked);
        if (!marked.logical()) continue;
        lines.push_back("<Position>");
        lines.push_back("<SupplierID>" + escaped(f.idskennung) + "</SupplierID>");
        lines.push_back("<Productnumber>" + escaped(xb::alltrim(lineText(doc, "ARTSCH"))) + "</Productnumber>");
        lines.push_back("</Position>");
    }
    lines.push_back("</Heatinglabel>");
    return lines;
}

// The answer is true on every path, so a caller can't tell from it whether the export succeeded.
bool ids() {
    dbf::Workspace& ws = dbf::workspace();
    const std::string folder = g<Folders>().idspfad;
    if (!os::isFolder(os::native(folder))) {
        g<Messages>().msg1 = "Verzeichnis " + folder + " existiert nicht";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
        return true;
    }
    if (!openWorkTable(folder)) {
        ws.select(area::DOCUMENT);
        return true;
    }
    dbf::WorkArea& doc = ws.select(area::DOCUMENT);
    const auto here = static_cast<std::uint32_t>(doc.recno());
    byLineNumber(doc);
    // Sets the starting record again after the change of order, so the walk begins at the user's
    // line and follows the line numbers.
    doc.goTo(here);
    const std::vector<std::string> lines = idsLines(doc);
    doc.goTo(here);

    dbf::WorkArea& work = ws.area(area::IDSDATA);
    std::string text;
    for (const std::string& line : lines) {
        work.appendBlank();
        work.fieldPut("TEXT", xb::Value(line));
        text += line + "\r\n";
    }
    work.close();
    if (os::writeWholeSharedFileCode(os::native(netpath("IDSDATA", folder) + ".TXT"), text) != os::code::kOk) {
        g<Messages>().msg1 = "Datei IDSDATA.TXT konnte nicht geschrieben werden";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {g<Messages>().msg1});
    }
    const std::string sdf = os::native(netpath("idsdata", folder) + ".sdf");
    // A leftover .sdf file of the same name is removed even when the text file couldn't be
    // written.
    if (os::isFile(sdf)) os::deleteFile(sdf);
    ws.select(area::DOCUMENT);
    return true;
}

}  // namespace veq
