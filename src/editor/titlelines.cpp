#include "editor/titlelines.h"

#include "editor/linefields.h"
#include "print/anmaske1.h"

namespace veq {

std::optional<std::size_t> DocumentTitles::indexOf(std::uint32_t record) const {
    const auto i = byRecord.find(record);
    if (i == byRecord.end()) return std::nullopt;
    return i->second;
}

std::optional<std::uint32_t> DocumentTitles::endOf(std::uint32_t head) const {
    const auto i = indexOf(head);
    if (!i || model.end[*i] >= lines.lines.size()) return std::nullopt;
    return lines.lines[model.end[*i]].recno;
}

bool DocumentTitles::inAlternativeTitle(std::uint32_t record) const {
    const auto i = indexOf(record);
    return i && model.alternative[*i];
}

bool DocumentTitles::ownLine(std::uint32_t head, std::uint32_t record) const {
    const auto h = indexOf(head), i = indexOf(record);
    return h && i && *i > *h && *i <= model.end[*h] && model.end[*h] < lines.lines.size() &&
           model.depth[*i] == model.depth[*h];
}

DocumentTitles documentTitles(dbf::WorkArea& doc) {
    byLineNumber(doc);
    DocumentTitles t;
    t.lines = readDocument(doc);
    t.model = titleModel(t.lines);
    for (std::size_t i = 0; i < t.lines.lines.size(); ++i) t.byRecord[t.lines.lines[i].recno] = i;
    return t;
}

}  // namespace veq
