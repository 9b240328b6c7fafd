#pragma once
// The article lines of the order being captured (the order lines current in area
// `mselect`): a new line in two dialogs, the article's group expanded into its
// components, and the correction mask of a line.
namespace veq {

// With `neuein`: appends a line at the order's last line number plus 100, asks line,
// quantity and article, takes the article over (a group article becomes its head line
// and one line per component, without the second dialog), then asks supplier, texts,
// prices, unit and customer. A cancelled dialog removes the new line. Without `neuein`:
// the current line in `bmaske4`. False only when no line could be appended.
bool beingabe();

// The correction mask of the current line; its entries are written on OK only
// (Abbruch leaves the line as it was, but for a line number 0 made 100 and a quantity
// 0 made 1 before the mask). False when the line cannot be locked.
bool bmaske4();

}  // namespace veq
