#pragma once
// "Übersicht Aufträge": the job document tables of the live folders, or of one folder
// of another drive, kind by kind, each file with its size and date, printed on request
// over the form "dirlist".
#include <cstdint>
#include <string>
#include <vector>

namespace veq {

void dirlist();

// One file of the list.
struct DirEntry {
    std::string name;  // base name, upper case ("V10")
    std::uintmax_t bytes = 0;
    std::string date;  // "03.03.2024"
    // As the list shows it: the name in ten characters, the size in seven (wider, never
    // cut, when it has more digits), three blanks, the date.
    std::string line() const;
};

// The job tables of kind `kind` ("V", "A" ...) in the native folder `folder`: the .DBF
// files whose name begins with the kind letter followed by a digit (the job number),
// in the order of their names.
std::vector<DirEntry> jobFiles(const std::string& folder, const std::string& kind);

// Shows the job tables of one kind of `folder` (the drive `lwziel`, the folder as the
// user reads it in `shown`), and prints them when the user asks. False when the list
// was cancelled (`esca` set).
bool datzeige(const std::string& folder, const std::string& shown, const std::string& kind,
              const std::string& lwziel);

}  // namespace veq
