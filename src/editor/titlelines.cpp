/*
 * Answers questions about titles by record number. documentTitles reads the lines once, has
 * titleModel nest them and indexes them by record; the lookups turn a record into its line index
 * and consult the model there. The result is a snapshot, so it has to be built again after the
 * document's lines change.
 */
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
    // An end index at or past the line count stands for a title without an end line.
    if (!i || model.end[*i] >= lines.lines.size()) return std::nullopt;
    return lines.lines[model.end[*i]].recno;
}

// The search starts above the line itself, so a title's start line yields the title around it, not
// its own.
std::optional<std::uint32_t> DocumentTitles::headAround(std::uint32_t record) const {
    const auto at = indexOf(record);
    if (!at) return std::nullopt;
    // Backwards, the first start line whose title reaches the line is the innermost:
    // a sub-title closed above it ends before it.
    for (std::size_t i = *at; i-- > 0;) {
        const DocLine& l = lines.lines[i];
        if (l.APOS != 0 && kindStartsTitle(l.ARTSCH) && model.end[i] >= *at) return l.recno;
    }
    return std::nullopt;
}

bool DocumentTitles::inAlternativeTitle(std::uint32_t record) const {
    const auto i = indexOf(record);
    return i && model.alternative[*i];
}

bool DocumentTitles::billed(std::uint32_t record) const {
    const auto i = indexOf(record);
    return i && model.billed[*i];
}

// Equal depth shuts out the lines of sub-titles. The end line counts as own, the start line does
// not, and a title without an end line has no own lines.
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
