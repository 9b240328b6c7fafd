#pragma once
// The manifest of a backup set: SICHINFO.TXT beside the copied tables names what the
// set is (kind, date and time, source, program version) and, per file, its records,
// bytes and SHA-256. A restore checks the set against it before it changes anything,
// so that a damaged, shortened or mixed set is named instead of restored.
#include <cstdint>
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
};

struct Manifest {
    std::string kind;     // "Stammdaten", "Auftragsdateien", ...
    std::string written;  // "19.12.2026 20:15:03"
    std::string source;   // the installation's data folder
    std::string version;
    std::vector<SetFile> files;
};

// Writes the manifest into the set's folder from the files as they are read back,
// beside and renamed over an older one. Throws std::runtime_error when it cannot be
// written (a full disk): the set then keeps its older manifest, which no longer fits.
void writeManifest(const std::string& nativeFolder, Manifest m, const std::vector<std::string>& names);

// Writes the manifest of the files the folder holds now, as a set this installation
// wrote at this moment (`kind`: "Stammdaten", "Lieferersicherung EI" ...): the set's
// files brought to the disk first, then the manifest, synced. Throws as writeManifest.
// Answers a line for each table or memo file of the set that has come within 10 % of
// the limit of its format (nearLimitLines), for the backup's summary.
std::vector<std::string> sealSet(const std::string& nativeFolder, const std::string& kind);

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
