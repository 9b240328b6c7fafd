#pragma once
// The articles of an installation whose prices are stored in the older unit, brought to
// today's once: earlier the net price NPREIS of an article priced per 10, 100 or 1000
// was that of one piece to the cent, and under the second price unit NPREIS2 that of
// one piece or of PE2 pieces as its writer had it. Each article is read as the older
// unit gives it (the net price of its unit to four places where its list price and
// discount group give it, else the stored one of one piece times the unit) and stored
// as today's writer stores it (common/priceunit.h), in its own form. A mark beside
// ARTIKEL says that its prices are today's; a new installation makes it with the table.
#include <string>

namespace veq {

struct StoredArticlePrice;
struct ArticlePrice;

// The price of its unit an article of the older unit states, by `discount` (the factor
// of its discount group).
ArticlePrice olderArticlePrice(const StoredArticlePrice& s, double discount);

// ARTIKEL of the installation's folders converted when it has no mark yet, then marked.
// Empty, or why nothing was done (another workstation holds the table).
std::string convertOlderArticlePrices();
// The mark of a table whose prices are today's, made where none is.
void markArticlePricesToday();
// The same at the program's start, for an office where nobody runs the installation
// tool after an update; what kept it from converting is said in the message window.
void articlePricesUpToDateAtStart();

}  // namespace veq
