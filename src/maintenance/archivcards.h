#pragma once
// The read-only cards of the archive: an archived customer ("~Kundenstamm im Archiv ")
// and an archived job master ("~Aufträge im Archiv "), each printable.
namespace veq {

void archivpers();
void archivauf();

}  // namespace veq
