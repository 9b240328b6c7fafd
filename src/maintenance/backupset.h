#pragma once
// The manifest of a backup set: SICHINFO.TXT beside the copied tables names what the
// set is (kind, date and time, source, program version) and, per file, its records,
// bytes and SHA-256. A restore checks the set against it before it changes anything,
// so that a damaged, shortened or mixed set is named instead of restored.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace veq {

inline constexpr const char* kManifestName = "SICHINFO.TXT";

struct SetFile {
    std::string name;            // as written in the set ("PERSDAT.DBF")
    std::uint32_t records = 0;   // tables; 0 for memo files
    std::uint64_t bytes = 0;
    std::string sha256;          // lower-case hex
    // When the backup that wrote this copy ran, where that is not the set's own time: a
    // copy a later backup could not replace and kept. Empty: written with the set.
    std::string written;
};

// The time of a kept copy whose backup is not known (the set it was kept in had no
// manifest, or did not name it).
inline constexpr const char* kUnknownBackupTime = "unbekannt";

struct Manifest {
    std::string kind;     // "Stammdaten", "Auftragsdateien", ...
    std::string written;  // "19.12.2026 20:15:03"
    std::string source;   // the installation's data folder
    std::string version;
    std::vector<SetFile> files;
};

// Writes the manifest into the set's folder from the files as they are read back,
// beside and renamed over an older one; a file's own time is taken from `written`
// (by upper-case name) where it has one. Throws std::runtime_error when it cannot be
// written (a full disk): the set then keeps its older manifest, which no longer fits.
void writeManifest(const std::string& nativeFolder, Manifest m, const std::vector<std::string>& names,
                   const std::map<std::string, std::string>& written = {});

// Writes the manifest of the files the folder holds now, as a set this installation
// wrote at this moment (`kind`: "Stammdaten", "Lieferersicherung EI" ...): the set's
// files brought to the disk first, then the manifest, synced. Throws as writeManifest.
// `kept`: the files of the set this backup did not write ("PERSDAT.DBF", "PERSDAT.DBT"),
// an older copy left in place; each keeps the time of the backup that wrote it, from the
// set's manifest so far (kUnknownBackupTime where that names none).
// Answers a line for each table or memo file of the set that has come within 10 % of
// the limit of its format (nearLimitLines), for the backup's summary.
std::vector<std::string> sealSet(const std::string& nativeFolder, const std::string& kind,
                                 const std::vector<std::string>& kept);

// The files of a set that hold the table `name` ("PERSDAT": PERSDAT.DBF and its memo
// file PERSDAT.DBT): a backup that could not write a table of its own names them kept.
std::vector<std::string> setFilesOfTable(const std::string& name);

// When the set's copy of `name` was written: its own time where the set kept it from an
// earlier backup, else the set's (also for a name the manifest lacks).
std::string writtenOf(const Manifest& m, const std::string& name);
// Only the own time of a copy the set kept from an earlier backup; empty for one written
// with the set.
std::string keptCopyWritten(const Manifest& m, const std::string& name);

// The copies into a set are written under dbf::SyncsOff, without a sync each: the set
// reaches the disk as a whole when it is sealed. A set cut short by a crash does not
// fit its manifest and is refused on restore, as it would be with each copy synced.

// The manifest of a set; nullopt when the set has none (an older backup). Throws
// std::runtime_error for a manifest that cannot be read as one.
std::optional<Manifest> readManifest(const std::string& nativeFolder);

// What is wrong with a set against its manifest: each line names a file missing,
// changed (bytes or hash) or not in the manifest (a table or memo file added). Empty
// when the set is sound.
std::vector<std::string> setFaults(const std::string& nativeFolder, const Manifest& m);
// The same for the files named only, of a set that shares its folder with others (a
// supplier's files beside the master backup): a named file the manifest lacks counts
// as added.
std::vector<std::string> setFaultsOf(const std::string& nativeFolder, const Manifest& m,
                                     const std::vector<std::string>& names);

}  // namespace veq
