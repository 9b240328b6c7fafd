#pragma once
// The titles of an open document by record, as the one title model (print/walk.h) nests
// them: where a title ends, whether a line lies in an alternative title. Every command
// on the document's lines that asks either asks this: the keys L and W, the title
// block, the partial sum, the costing walk and the material order.
#include <cstdint>
#include <optional>
#include <unordered_map>

#include "dbf/workspace.h"
#include "print/passvars.h"
#include "print/walk.h"

namespace veq {

struct DocumentTitles {
    Document lines;  // in line-number order
    TitleModel model;
    std::unordered_map<std::uint32_t, std::size_t> byRecord;  // a record's line index

    // The index of the line of `record`; none when the document has no such line.
    std::optional<std::size_t> indexOf(std::uint32_t record) const;
    // The record of the own end line of the title whose start line is `head`; none when
    // `head` starts no title or its title has no end line.
    std::optional<std::uint32_t> endOf(std::uint32_t head) const;
    // The record of the start line of the innermost title that holds the line of
    // `record`: for a title's end line the title it ends, for a line typed after a
    // closed sub-title the title around it; none outside every title.
    std::optional<std::uint32_t> headAround(std::uint32_t record) const;
    bool inAlternativeTitle(std::uint32_t record) const;
    // Whether the paper bills the line of `record` (TitleModel::billed); a record the
    // document has no line of is not billed.
    bool billed(std::uint32_t record) const;
    // Whether the line of `record` is one of the title's own whose start line is `head`:
    // between its start and its end, no sub-title's line.
    bool ownLine(std::uint32_t head, std::uint32_t record) const;
};

// The document's lines in line-number order and their titles; the area's record stays.
DocumentTitles documentTitles(dbf::WorkArea& doc);

}  // namespace veq
