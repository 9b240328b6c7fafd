#pragma once
// The dialog of a material article (every record type but "L"): the refusal of a group
// article, the fields, the save with its date stamps, the text and picture windows after
// it, and the copy step.
namespace veq {

struct ArticleValues;

bool artierfa(ArticleValues& m);

}  // namespace veq
