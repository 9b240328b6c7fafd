#pragma once
// The path table PFADE: its keys with their default folders, locating the table at
// start, seeding missing keys (and creating their folders), and reading every row
// into its folder variable.
#include <span>
#include <string>
#include <string_view>

#include "dbf/structure.h"

namespace veq {

struct PfadKey {
    std::string_view key;          // ANWENDUNG
    std::string_view defaultPfad;  // PFAD as seeded
};

// The keys in seeding order ("SERVICE" stands twice, as it always was seeded).
std::span<const PfadKey> pfadKeys();

// Fields of the path table and its "xpfade" copy.
dbf::Structure pfadestruct();

// Locates the path table in the fixed search order and opens it shared with its index
// in the current work area; sets `uverz`. A missing table ends the program (the
// message "Datei PFADE.DBF weder im aktuellen Verzeichnis noch in \VEQ vorhanden").
// False when the open was given up after a lock conflict.
bool pfadopen();

// Seeds every key, switches exact comparison on, reads every folder variable and closes
// the table's work area. Expects the table open and current.
bool pfadeinlese();

// Makes sure the key has a row (appending it with `pf`, or filling a blank folder) and
// that its folder exists; answers true. Never changes the current folder.
bool pfadsuch(std::string_view anwend, std::string_view pf);

// The folder of a key in the form of cdslash, or `uverz` for a key without a row.
std::string pfade(std::string_view suchpfad);

// The switched-off folder creation entry: a message, then the end of the program.
[[noreturn]] void mkdir(std::string_view x = {});

// The folder of the system's form that the seeding tests for a stored folder: the
// program drive in front of a folder without one, the share's prefix in UNC mode.
std::string pfadpruef(std::string_view folder);

}  // namespace veq
