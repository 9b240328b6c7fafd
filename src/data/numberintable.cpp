#include "data/numberintable.h"

#include <filesystem>

#include "common/nbox.h"
#include "dbf/workspace.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string fileName(const std::string& path) { return xb::upper(std::filesystem::path(path).filename().string()); }

}  // namespace

std::uint32_t recordWithNumber(dbf::WorkArea& a, const std::string& field, double number) {
    const int order = a.order();
    const auto recno = static_cast<std::uint32_t>(a.recno());
    const int pos = a.fieldPos(field);
    std::uint32_t found = 0;
    xb::Value v;
    a.setOrder(0);
    for (a.goTop(); !a.eof() && found == 0; a.skip(1)) {
        a.fieldGet(pos, v);
        if ((v.isText() ? xb::val(v.text()).value : v.number()) == number) found = static_cast<std::uint32_t>(a.recno());
    }
    a.setOrder(order);
    a.goTo(recno);
    return found;
}

void tellIndexLacksNumber(dbf::WorkArea& a, const std::string& what, const std::string& helpId) {
    const std::string table = fileName(a.path());
    const std::string index = fileName(a.orderInfo(1).path);
    nbox(g<Messages>().wz, helpId, 3,
         {what + " steht in " + table + ", der Index " + index + " findet sie nicht: der Index ist beschädigt",
          "Die Nummer wird nicht noch einmal vergeben.",
          "Abhilfe: Dienstprogramme - Reorganistaion Dateien baut die Indexdateien neu auf"});
}

}  // namespace veq
