#pragma once
// The program information dialog: product, version and date stamp, the maker.
namespace veq {

// Sets `esca` to true when the dialog was cancelled, false when it was confirmed.
void info();

}  // namespace veq
