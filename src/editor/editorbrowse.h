#pragma once
// The line browse of the editor: the document of the work area whose alias `calias1`
// holds, deleted records hidden, up to fifteen columns.
#include <memory>
#include <string>
#include <vector>

#include "editor/editorstate.h"
#include "ui/browse.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The width of the column "Artikeltext 1" for the width of the field ARTTEXT1.
int artikeltextBreite(int arttext1);

// One column: its header, field, width and picture.
struct EditorColumn {
    std::string header;
    std::string field;
    int width = 0;
    std::string picture;
};

// The columns of the document open in `doc`: "M" and "LI" only where the table has
// those fields.
std::vector<EditorColumn> editorColumns(const Vormaske& v);

// The browse source over the document of `doc`, its columns reading (and writing only a
// changed value) through the alias in `calias1`.
std::shared_ptr<ui::BrowseSource> editorBrowseSource(Vormaske& v, dbf::WorkArea& doc);

}  // namespace veq
