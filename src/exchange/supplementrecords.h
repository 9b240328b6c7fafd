#pragma once
// The version 4 records beside an article: its supplement (kind "B", `d4tbnorm`) into
// ARTIKELB, and its dimension-text lines (kind "D", `d4tandim`) into DIMTEXT, the first
// record of an article in a file replacing its stored lines. Neither is written for an
// article the article master lacks or whose stored lines are dated later than the data.
namespace veq {

void registerSupplementRecords();

}  // namespace veq
