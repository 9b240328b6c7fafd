#pragma once

namespace veq {

// "Lieferersicherung Artikeldatei": the articles, match codes, dimension texts and long
// texts of one supplier copied into the supplier's backup set, with the folder's
// manifest.
void wgartsic();

}  // namespace veq
