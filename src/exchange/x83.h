#pragma once
// A GAEB DA XML bill of quantities (X83, versions 3.1 to 3.3) read into the lines a GAEB 90
// file gives: the nested categories as title heads and title ends, the items as positions
// with ordinal number, quantity, unit and outline text (what its two lines can't hold
// going on, whole, in text lines behind it), the detail text as text lines. A file that
// is not well-formed, holds what XML forbids (a character outside its range, an entity
// nobody declared), or an item whose number or unit the document cannot hold, refuses
// the file naming its line. A memory failure, the parser's own included, is thrown as
// std::bad_alloc, for the import to say it with nothing stored.
#include <cstddef>
#include <functional>
#include <string_view>

#include "exchange/d83.h"

namespace veq::gaeb {

// Whether the file's first bytes (past a byte-order mark and white space, in UTF-8, UTF-16
// or UTF-32) open XML.
bool looksLikeXml(std::string_view bytes);

// Told before each item how far the reading has come (the bytes of the file before it, of
// all); answers false to stop: the result is then cancelled, with no lines.
using XmlProgress = std::function<bool(std::size_t done, std::size_t total)>;

D83Result readX83(std::string_view bytes, const D83Options& options, const D83Target& target,
                  const XmlProgress& progress = {});

}  // namespace veq::gaeb
