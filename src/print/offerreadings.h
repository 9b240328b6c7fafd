#pragma once
// What an offer's print read beside its document and its answers: the firm's rounding and
// each article's copper surcharge per unit (the copper price, the article's copper weight
// and the firm's copper switch in one figure). The job master keeps them with the answers
// (VORDAT's ARUND and AKUPFER) and the offer's bids price by them, so that a bid states the
// paper the customer holds whatever changed in the firm constants or the articles since.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "print/passvars.h"

namespace veq {

struct OfferReadings {
    std::string runddf = "N";
    std::map<std::string, double> copper;  // by article number (upper case, no trailing blanks)
};

// The key an article's reading is kept under: its number in upper case without its padding.
std::string readingKey(std::string_view artsch);

// Makes `c` note what it reads into `into`: its rounding, and each article's copper
// surcharge as its copper reading answers it the first time.
void noteReadings(PassVars& c, const std::shared_ptr<OfferReadings>& into);

// `c` prices as `r` read: its rounding, the copper surcharge of each article read; an
// article the print did not read (a line added since) is read as `c` reads it.
void priceAsRead(PassVars& c, const OfferReadings& r);

// The copper readings as the job master's memo holds them: one article a line, its number
// and its surcharge apart by a tab, the surcharge in the shortest form that reads back to
// the same figure. copperOfText reads them back; a line it cannot read is no reading.
std::string copperText(const std::map<std::string, double>& copper);
std::map<std::string, double> copperOfText(std::string_view text);

}  // namespace veq
