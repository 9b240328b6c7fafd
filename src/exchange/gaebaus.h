#pragma once
// The editor's "(5) Export GAEB D84" and "(8) Export GAEB D82": the open document written
// as a GAEB 90 offer (phase 84) or cost estimate (phase 82) into the GAEB folder, named by
// the document (A1234.d84), with its GAEB DA XML twin beside it (A1234.x84), and the
// transfer list printed on request. A file is written beside the old one and renamed
// over it: a failure names the file and its cause and leaves the old file as it was.
namespace veq {

struct Vormaske;

void gaebaus84(Vormaske& v);
void gaebaus82(Vormaske& v);

}  // namespace veq
