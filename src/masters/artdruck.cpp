#include "masters/artdruck.h"

#include <vector>

#include "common/recordbuffer.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "common/priceunit.h"
#include "dbf/workspace.h"
#include "lookup/worktables.h"
#include "masters/articlefields.h"
#include "masters/articleprices.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "tables/artikellayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const std::vector<std::string> kListed = {"ARTSCH", "GA",     "LIEFERER", "TKZ1",   "TKZ2",     "ARTTEXT1", "ARTTEXT2",
                                          "PKZ",    "PE",     "ME",       "LPREIS", "SPREIS",   "NPREIS",   "SPREISDAT",
                                          "USTZ",   "RG",     "WG",       "KG",     "MIN",      "DATUM",    "LTNR",
                                          "LSATZ",  "WAEHRUNG", "BILD",   "BILDTEXT"};

// PARTIKEL: the copied fields of the article, the supplier's name, whether the article
// names a picture file, that file as this machine finds it (for the form's picture),
// and the discount and calculation factors in force.
const WorkTable& partikel() {
    static const WorkTable t = [] {
        WorkTable w{"PARTIKEL", {}, kListed};
        const dbf::Structure article = artikelstruct(g<Network>().artlaenge);
        for (const std::string& name : kListed)
            for (const auto& f : article)
                if (f.name == name) w.layout.push_back(f);
        w.layout.push_back({"LIEFNAME", 'C', 56, 0});
        w.layout.push_back({"BILDEX", 'L', 1, 0});
        w.layout.push_back({"BILDDATEI", 'C', 254, 0});
        w.layout.push_back({"RGSATZ", 'N', 9, 4});
        w.layout.push_back({"KGSATZ", 'N', 9, 4});
        return w;
    }();
    return t;
}

}  // namespace

bool artdruck(const RecordBuffer& satz) {
    const KeepSelected keep;
    RecordBuffer source = satz;
    if (!openWorkTable(partikel())) return true;
    dbf::WorkArea& sheet = dbf::workspace().area(area::PRINT_THIRD);
    for (const std::string& f : kListed)
        if (sheet.hasField(f) && source.has(f)) sheet.fieldPut(f, source[f]);
    sheet.fieldPut("LIEFNAME", xb::Value(supplierName(source.text("LIEFERER"))));
    // Only a picture file counts: "---" marks an article whose picture was declined.
    const std::string bild = xb::alltrim(source.text("BILD"));
    const bool picture = !bild.empty() && os::isFile(bild);
    sheet.fieldPut("BILDEX", xb::Value(picture));
    sheet.fieldPut("BILDDATEI", xb::Value(picture ? xb::left(os::native(bild), 254) : std::string()));
    // The list price of the article's price unit, the net price of one piece as the sheet
    // states it; the factors in force: the discount group's, else the net price's share
    // of the list price; the calculation group's, else the firm's.
    const std::optional<double> rg = discountFactor(source.text("RG"));
    const ArticlePrice p = articlePrice(source, rg ? *rg : 0);
    if (xb::rtrim(source.text("TKZ1")) != "L") {
        sheet.fieldPut("PE", xb::Value(p.per, 0));
        sheet.fieldPut("LPREIS", xb::Value(p.list, 2));
        sheet.fieldPut("NPREIS", xb::Value(xb::round(p.net / p.per, 2), 2));
    }
    const double rgsatz = rg && *rg != 0 ? *rg : p.list != 0 ? xb::round(p.net / p.list, 4) : 1;
    sheet.fieldPut("RGSATZ", xb::Value(rgsatz, 4));
    sheet.fieldPut("KGSATZ", xb::Value(calculationFactorInForce(source.text("KG")), 4));
    sheet.close();
    PrintOptions& po = g<PrintOptions>();
    po.ctarget = "Artikel";
    po.cbetreff = "Artikelstamm";
    rrdruck1("artstamm", std::string("R"));
    return true;
}

bool artdruck() {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return true;
    RecordBuffer satz;
    satz.load(art);
    return artdruck(satz);
}

}  // namespace veq
