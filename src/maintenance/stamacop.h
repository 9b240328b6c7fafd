#pragma once

namespace veq {

// "Stammdateien Sicherung": the master and settings tables, on request the articles
// too, copied into a backup folder with its manifest.
void stamacop();

}  // namespace veq
