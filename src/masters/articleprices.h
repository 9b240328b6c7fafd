#pragma once
// The price rules of the article dialogs: list price, price unit, discount and
// calculation groups, net price, minute price and the sales values at the dialog's
// foot, kept consistent as the user leaves a field. They work on the dialog's values
// and its record buffer, and read the groups (RG in work area 5, KG in work area 4).
#include <optional>
#include <string>

namespace veq {

struct ArticleValues;
class RecordBuffer;

// The factor of a discount group or a calculation group whose code is exactly `code`;
// none for a blank code or one that no group has.
std::optional<double> discountFactor(const std::string& code);
std::optional<double> calculationFactor(const std::string& code);
// The calculation factor of a group: its own when it has one, else the firm's.
double calculationFactorInForce(const std::string& kgdf);

// The number of pieces the dialog's list and net price are for (at least 1), and its
// words after "Listenpreis/" and "Nettopreis/": "St." or the number.
double priceUnitShown(const ArticleValues& m);
std::string priceUnitWords(const ArticleValues& m);
// The dialog's price values from the article's stored prices, and the stored prices
// from what the dialog shows (common/priceunit.h), into the record buffer.
void showArticlePrice(ArticleValues& m);
void storeArticlePrice(const ArticleValues& m, RecordBuffer& s);

// The computed net price of the price unit from list price and discount factor; an
// article without a net price of its own takes it. Then the sales values.
bool npneu(ArticleValues& m);
// "Rabattgruppe" left: false (the field holds) for a group that does not exist.
bool suchrabatt(ArticleValues& m);
// "Kalk.gruppe" left.
bool suchkalk(ArticleValues& m);
// The price unit or the list price left: a list price changed (or an article without a
// net price) takes the net price by its discount group.
bool suchnpreis(ArticleValues& m);
// The hourly rate of a wage article left.
bool lsuchnpreis(ArticleValues& m);
// The net price left, and once as the dialog is built: the factors and sales values
// from the entered net price.
bool npreisn(ArticleValues& m);
// The minute price of a wage article left.
bool pminpruef1(ArticleValues& m);
// The computed net price again, when the article has a list price.
bool rfaktneu(ArticleValues& m);
// "Teilung Stückzahl" left: a changed division makes the prices those of so many pieces
// (the second price unit: an article of one unit takes the second prices it holds, none
// are taken from blank ones); an unchanged one changes no price.
bool teilpe2(ArticleValues& m);
// The wage per unit, minutes times minute price to the cent, as "Montage-VK" shows it.
bool minneu(ArticleValues& m);

// The minute price of an hourly rate, to four decimals.
double minutePrice(double stundensatz);

}  // namespace veq
