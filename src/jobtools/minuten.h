#pragma once
// The labour-time catalogue read into the minutes of the article master: blocks of 130
// bytes, each with six entries of an article number (15 characters) and a working time
// in tenths of a minute (5 digits) in its first 120 bytes; a blank sixth time ends the
// catalogue. The whole file is checked before anything is written; the run writes a
// few hundred blocks at a time, each as one change of the article master, and notes the
// last block written in a run file beside the article master, so that a run cut short
// is continued where it stopped.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace veq {

struct CatalogueEntry {
    std::string artsch;    // upper case, 15 characters
    double minutes = 0;
    std::uint64_t block = 0;  // from 0
};

// The entries of a catalogue's bytes, in file order. An entry the end of the file cuts
// short is left out; `fault` names the first entry whose time is no number ("Block 3,
// Eintrag 2: ..."), and then no entry counts.
struct Catalogue {
    std::vector<CatalogueEntry> entries;
    std::uint64_t blocks = 0;
    std::string fault;
};
Catalogue readCatalogue(const std::string& bytes);

struct MinutesRun {
    long xmin = 0;    // article records written
    long ymin = 0;    // entries no article carries
    long locked = 0;  // article records another workstation held
};

// Writes the minutes of the entries from block `fromBlock` on into the article master
// (work area 1); `done` is told the last block of each part written.
MinutesRun writeMinutes(const Catalogue& c, std::uint64_t fromBlock,
                        const std::function<void(std::uint64_t lastBlock)>& done);

// The run file beside the article master, and what a run cut short notes in it: the
// catalogue (system form), its size and time of change, and its last block written. A
// later run continues after that block only when the file is still the same.
std::string minutesRunFile();
void noteMinutesRun(const std::string& path, std::uint64_t lastBlock);

// The menu action "~Zeitkatalog - Arbeitszeiten".
void minuten();

}  // namespace veq
