#pragma once
// The sort orders and the search box of the article browse.
namespace veq {

// Switches the current work area (the browse's table) to order `newindex`, puts the sort
// line `sortzeige` (and, for article text 2, the title line `browsetitel`) and goes to
// the first record of the new order. Answers `newindex`.
int a_order(int newindex);

// The search box of the article browse: asks a text suited to the current order and
// moves the current work area onto it (soft seek, the entry trimmed). A cancel leaves
// the table where it stood. Always true.
bool perssuches2();

}  // namespace veq
