#pragma once
// The editor's "(5) Export GAEB D84" and "(8) Export GAEB D82": the open document written
// as a GAEB 90 offer (phase 84) or cost estimate (phase 82) into the GAEB folder, named by
// the document (A1234.d84), with its GAEB DA XML twin beside it (A1234.x84), and the
// transfer list printed on request. Positions without an ordinal number are numbered in
// their title, so that the files carry every priced line. A file is written beside the
// old one and renamed over it: a failure names the file and its cause and leaves the old
// file as it was. A twin the schema would refuse (a position beside a title, a firm
// without its full address) is not written, an older one removed, and the user told why:
// the GAEB 90 file goes out alone. All four files (D84, X84, D82, X82) answer the items
// under the numbers `answeredNumbers` gives (exchange/gaebrows.h), each level as wide as
// its widest part; numbers GAEB 90's nine characters can't hold get no D84 or D82 (an
// older one removed), the twin goes out alone and the message names it; a document
// holding numbers its tender lacks writes no file and names the numbers. Every file
// states the paper's total as print/documentamounts.h answers it, priced by the answers
// the offer was printed with: a target sum's difference in its balancing line, a discount
// of the end block in the twin's totals (no D84 or D82 then, which have no place for it:
// the message names the line), and a surcharge on the whole, which no file carries,
// named with nothing written; a document of two balancing lines writes no file.
namespace veq {

struct Vormaske;

void gaebaus84(Vormaske& v);
void gaebaus82(Vormaske& v);

}  // namespace veq
