#include "common/funktzeile.h"

#include "xb/text.h"

namespace veq {

bool funktzeile(ui::GetList& GetList, double zeile, double spalte, int laenge, int n,
                const std::vector<std::string>& labels) {
    GetList.text(zeile, 0, xb::space(101));
    double col = spalte;
    for (int k = 0; k < n && k < 10 && k < static_cast<int>(labels.size()); ++k) {
        GetList.text(zeile, col, xb::padr(labels[static_cast<std::size_t>(k)], laenge));
        col += laenge + 1;
    }
    return true;
}

}  // namespace veq
