#pragma once
// The copy of a saved article to a new article number of the same supplier, offered
// after the save of either dialog: appended under a new key, or written over an
// existing article after a question. A copy written opens next in the entry.
namespace veq {

struct ArticleValues;

enum class CopyKind { Material, Wage };

void copyArticle(ArticleValues& m, CopyKind art);

}  // namespace veq
