#pragma once
// Deleting single articles one after another: the key typed or found by the article
// search, the supplier asked where several carry it, group articles refused, each after
// its confirmation. The article's dimension texts and match code go first, the article
// last, so that a run stopped between them is finished by deleting the article again.
namespace veq {

void artdel();

}  // namespace veq
