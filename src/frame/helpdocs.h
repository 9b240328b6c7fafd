#pragma once
// The help documents an installation brings: short German texts, one per menu area,
// kept as text files in help/ and built into the program, written as PDF files into
// the help folder; and the table of the help ids that each of them explains.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

// A text file of help/ by its base name: "STAMM", "H9999", the id table "hilfen".
struct HelpFile {
    std::string_view name;
    std::string_view text;
};
std::span<const HelpFile> helpFiles();

// One row of the help table: a help id and the document (base name) that explains it.
struct HelpEntry {
    std::string id;
    std::string document;
};
// The rows of the id table, in its order; a range "H1000..H1099" gives each id of it.
// Throws std::runtime_error for a line naming a document that help/ does not hold.
std::vector<HelpEntry> helpEntries();

// The title of a help document: its first line.
std::string helpTitle(std::string_view text);

// A PDF of a text (UTF-8): the first line as the heading, the others below it, on as
// many A4 pages as it needs, in the reader's own Helvetica.
std::string textPdf(std::string_view text);

// Writes every help document as <name>.pdf into the native folder `dir`.
void writeHelpDocuments(const std::string& dir);

}  // namespace veq
