#pragma once
// The price records (kind "P"): new prices for stored articles, three a record in
// version 4 (`d4tpreis`), one in version 5 (`datpreis`); the net price by the record's
// discount (a group, a percentage, a multiplier, a surcharge in version 5), a net price
// as a special price when the run asks so. An article not stored, or dated later than
// the data, keeps its prices.
namespace veq {

void registerPriceRecords();

}  // namespace veq
