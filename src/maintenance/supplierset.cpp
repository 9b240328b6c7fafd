/*
 * Copies one supplier's article data out of four live tables into files of a backup set, and holds
 * the dialog and the file names that go with it. Each row of supplierTables ties a file prefix to
 * its live table, index, work area and reorganising function. copySupplier takes one row, opens
 * the table in that index, copies the supplier's run of records to a work file and switches it in
 * at the end. A failed write comes back as text in `skipped`, so the caller can go on with the
 * next row.
 */
#include "maintenance/supplierset.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>

#include "common/dialogkit.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/fileops.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "lookup/liefsuch.h"
#include "maintenance/backuptarget.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace fs = std::filesystem;

namespace {

// The order of `a` whose index file is `name`; 0 when it is not open there.
int orderOf(dbf::WorkArea& a, const std::string& name) {
    // Orders count from 1, which leaves 0 free for "not open". Folder, extension and case are
    // ignored in the comparison.
    for (int n = 1; n <= a.orderCount(); ++n)
        if (xb::upper(fs::path(a.orderInfo(n).path).stem().string()) == xb::upper(name)) return n;
    return 0;
}

// The live table in its area with the supplier order controlling; false when it is not
// to be opened (netopen has said why).
bool openInOrder(const SupplierTable& t) {
    dbf::WorkArea& a = dbf::workspace().select(t.area);
    // A table open without the wanted index is closed and opened again with it; one that has it
    // stays open with its other orders. The number is looked up afterwards, as it depends on what
    // is open.
    if (a.used() && orderOf(a, t.order) == 0) a.close();
    if (!a.used() && !netopen(t.table, "E", 1, g<Network>().netdf, folderOf("veqpfad"), {t.order}, "H")) return false;
    a.setOrder(orderOf(a, t.order));
    return true;
}

}  // namespace

bool askSupplierSet(const std::string& helpId, const std::string& title, std::string& lkz, std::string& sichneu) {
    DialogState& d = g<DialogState>();
    d.wnr = helpId;
    d.esca = false;
    lkz = "  ";
    sichneu = xb::padr(g<Folders>().sichpfad, 65);
    ui::GetList gl;
    frameTop(gl);
    gl.text(9, 5, "Liefererkürzel");
    // The lookup may replace the typed code; a blank result keeps the user in the field. `esca` is
    // cleared because, left set, it would make the test after ReadGui take the dialog as
    // cancelled.
    gl.get(9, 30, ui::anchor(lkz, "lkz"), "!!").withValid([&lkz] {
        SupplierFields supplier;
        supplier.lkz = lkz;
        lkzsuch(supplier);
        if (xb::alltrim(supplier.lkz).empty()) return false;
        lkz = xb::padr(xb::upper(supplier.lkz), 2);
        g<DialogState>().esca = false;
        refreshRunning();
        return true;
    });
    gl.text(10.5, 5, "Pfad");
    gl.get(10.5, 30, ui::anchor(sichneu, "sichneu"), std::string(65, 'X'))
        .withPopupAction(folderPopup())
        .withMessage("Zur Ansicht Dateien Button drücken");
    frameButtons(gl);
    if (!ReadGui(gl, title) || d.esca || xb::alltrim(lkz).empty()) {
        d.esca = true;
        return false;
    }
    // The field holds two padded characters, the caller gets the bare code: "A " becomes "A".
    lkz = xb::upper(xb::alltrim(lkz));
    return true;
}

const std::vector<SupplierTable>& supplierTables() {
    static const std::vector<SupplierTable> tables{
        {"ART_", "ARTIKEL", "ARTLIEF", area::ARTIKEL, &artreorge},
        {"ARTB_", "ARTIKELB", "ARTIKB", area::ARTIKELB, &artbreorge},
        {"ARTD_", "DIMTEXT", "DIMTEXT3", area::DIMTEXT, &dimreorge},
        {"ARTL_", "LANGTEXT", "LANGTEXT", area::LANGTEXT, &langreorge},
    };
    return tables;
}

// The code is not trimmed here: a padded one would carry its blank into the file name. "ART_" and
// "ei" give "ART_EI".
std::string supplierTable(const SupplierTable& t, const std::string& lkz) { return t.prefix + xb::upper(lkz); }

std::string supplierFile(const SupplierTable& t, const std::string& lkz) { return supplierTable(t, lkz) + ".DBF"; }

// The first three checks leave the target folder untouched. Afterwards the live table stays open
// in its area, its record pointer moved.
SupplierCopy copySupplier(const SupplierTable& t, const std::string& lkz, const std::string& target) {
    SupplierCopy out;
    if (!dbf::fileExists(dbf::findFile(os::native(netpath(t.table, folderOf("veqpfad")) + ".dbf")))) {
        out.skipped = "Datei " + t.table + " nicht vorhanden";
        return out;
    }
    if (!openInOrder(t)) {
        out.skipped = "von einer anderen Anwendung im Netz gesperrt";
        return out;
    }
    dbf::WorkArea& a = dbf::workspace().area(t.area);
    if (!a.hasField("LIEFERER")) {
        out.skipped = "Datei " + t.table + " ohne Feld LIEFERER";
        return out;
    }
    const std::string file = (fs::path(target) / supplierFile(t, lkz)).string();
    const std::string work = dbf::siblingTemp(file);
    dbf::Table& source = a.table();
    try {
        // Created with the source's structure, so a field position found in one table holds for
        // the other.
        dbf::Table::create(work, source.structure());
        std::unique_ptr<dbf::Table> copy = dbf::Table::tryOpen(work, dbf::OpenMode::Exclusive);
        if (!copy) throw std::runtime_error("Arbeitsdatei in Gebrauch");
        std::vector<char> rec(static_cast<std::size_t>(source.recordLength()));
        const int lieferer = a.fieldPos("LIEFERER");
        std::vector<int> memos;
        for (int i = 0; i < source.fieldCount(); ++i)
            if (source.fields()[static_cast<std::size_t>(i)].def.type == 'M') memos.push_back(i);
        // The supplier's records follow one another in this order, from the first one on.
        for (a.seek(xb::Value(xb::upper(lkz))); !a.eof(); a.skip(1)) {
            // Ends at the first other supplier, which is right only while the index keeps a
            // supplier's records together. A code without records still yields a file, with none
            // in it.
            if (xb::rtrim(a.fieldGet(lieferer).text()) != xb::upper(lkz)) break;
            source.readRecord(static_cast<std::uint32_t>(a.recno()), rec.data());
            std::vector<char> written = rec;
            // A memo field holds only a reference into the source's memo file; the text is read
            // through it and stored anew in the copy's own.
            for (int m : memos) copy->putField(written.data(), m, source.getField(rec.data(), m));
            copy->appendRecord(written.data(), false);
            ++out.records;
        }
        copy->flush();
        // Read before the reset, which closes the copy so that its files can be renamed.
        const std::string workMemo = copy->memoPath();
        copy.reset();
        // Memo file first: the new table takes its final name only when its texts are in place.
        if (!workMemo.empty()) dbf::switchInFile(dbf::memoPathFor(file), workMemo);
        dbf::switchInFile(file, work);
    } catch (const std::exception& e) {
        // `copy` was declared inside the try block, so it is already closed when its files are
        // removed.
        os::removeOwnWork(work);
        os::removeOwnWork(dbf::memoPathFor(work));
        const std::int64_t free = os::freeSpaceAt(target);
        // Blames space when less than two records would fit: at 400 bytes a record, below 800
        // free. Otherwise, or with the space unknown, the exception's text is given.
        out.skipped = free >= 0 && free < source.recordLength() * 2 ? std::string("zu wenig Speicherplatz auf dem Ziel")
                                                                     : std::string("nicht geschrieben (") + e.what() + ")";
        out.records = 0;
    }
    return out;
}

}  // namespace veq
