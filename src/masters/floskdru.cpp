#include "masters/floskdru.h"

#include "common/memolines.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/blocktable.h"
#include "masters/masterlist.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "tables/listlayouts.h"
#include "xb/text.h"

namespace veq {

namespace {

struct ListKind {
    const char* table;
    const char* form;
    const char* target;
};
constexpr ListKind kTextBlocks{"PFLOSKEL", "floskdru", "Floskeln"};
constexpr ListKind kLetterBlocks{"PBFLOSKL", "briefdru", "Brieffloskeln"};

}  // namespace

bool pfloskdru(const std::string& p_artsch, const std::string& p_zeile, const std::string& p_merker,
               const std::string& p_arttext1, const std::string& p_kopf) {
    const KeepSelected keep;
    dbf::WorkArea& list = dbf::workspace().select(area::PRINT_LINES);
    list.appendBlank();
    list.fieldPut("ARTSCH", xb::Value(p_artsch));
    list.fieldPut("ARTTEXT1", xb::Value(p_arttext1));
    list.fieldPut("ZEILE", xb::Value(p_zeile));
    list.fieldPut("MERKER", xb::Value(p_merker));
    list.fieldPut("KOPF", xb::Value(p_kopf));
    return true;
}

long fillBlockList(dbf::WorkArea& blocks, dbf::WorkArea& list) {
    const int xweite = fieldWidth(list, "ZEILE");
    const std::string kopf = letterheadLine();
    const long before = static_cast<long>(list.recCount());
    for (blocks.goTop(); !blocks.eof(); blocks.skip(1)) {
        std::vector<std::string> lines = memoLines(fieldText(blocks, "BAUSTEIN"), xweite, 4);
        if (lines.empty()) lines.emplace_back();  // its key is listed all the same
        pfloskdru(" ", " ", ".", {}, kopf);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            if (n == 0) pfloskdru(fieldText(blocks, "ARTSCH"), lines[n], " ", fieldText(blocks, "ARTTEXT1"), kopf);
            else pfloskdru(" ", lines[n], " ", {}, kopf);
        }
    }
    return static_cast<long>(list.recCount()) - before;
}

void floskdru() {
    const BlockTable table;
    if (!table.area()) return;
    const ListKind& kind = table.name() == "BAUST" ? kLetterBlocks : kTextBlocks;
    struct CloseList {
        ~CloseList() { dbf::workspace().area(area::PRINT_LINES).close(); }
    } closeList;
    if (!openListTable(kind.table, pfloskelstruct(g<Network>().artlaenge))) return;
    dbf::WorkArea& list = dbf::workspace().area(area::PRINT_LINES);
    fillBlockList(*table.area(), list);
    dbf::workspace().select(area::PRINT_LINES);
    if (!leerpruefe()) return;
    list.close();
    PrintOptions& po = g<PrintOptions>();
    g<DialogState>().wnr = "H0804";
    po.rkopie = "N";
    po.schacht = "N";
    po.ctarget = kind.target;
    po.cbetreff = po.ctarget;
    rrdruck(kind.form, "R");
    dbf::workspace().select(area::FLOSKEL);
}

}  // namespace veq
