#pragma once

namespace veq {

// "Auftragsdateien Sicherung": the document tables of a range of jobs copied into a
// backup folder, with the folder's manifest.
void aufsich();

}  // namespace veq
