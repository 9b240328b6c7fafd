#include "masters/dimtanz.h"

#include <vector>

#include "common/dimeinf.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "masters/textwindow.h"
#include "state/areas.h"
#include "state/document.h"
#include "xb/text.h"

namespace veq {

namespace {

// DIMTEXT's order by supplier code and article number.
constexpr int kDimTextsBySupplier = 4;
const std::string kNbsp3 = "\u00A0\u00A0\u00A0";

}  // namespace

bool findDimensionText(const std::string& lieferer, const std::string& artsch) {
    const KeepSelected keep;
    dbf::WorkArea& dim = dbf::workspace().select(area::DIMTEXT);
    if (!dim.used() || dim.orderCount() < kDimTextsBySupplier) return false;
    dim.setOrder(kDimTextsBySupplier);
    const std::string key = xb::padr(lieferer, 2) + xb::padr(artsch, 15);
    return dim.seek(xb::Value(key)) && fieldText(dim, "LIEFERER") + fieldText(dim, "ARTSCH") == key;
}

void dimtanz() {
    const std::string artsch = g<DocumentContext>().artschdf;
    std::vector<std::string> lines = dimeinf(artsch);
    // The window shows the free slot after the lines too.
    lines.push_back(std::string(20, ' '));
    const double sx = static_cast<double>(lines.size());
    TextWindow f;
    f.title = "Anzeige Dimensionstext für " + artsch;
    f.helpId = "H0006";
    f.heading = "Dimensionstext für Artikel " + artsch;
    f.rule = std::string(45, '_');
    f.endings[0] = f.endings[1] = f.endings[2] = kNbsp3;
    f.okRow = sx + 10 > 42 ? 50 : sx + 10;
    showTextWindow(f, lines);
}

}  // namespace veq
