#pragma once
// The dialog of a wage article (record type "L"): hourly rate and minute price, the
// save, the picture window after it, and the copy step.
namespace veq {

struct ArticleValues;

bool artierfL(ArticleValues& m);

}  // namespace veq
