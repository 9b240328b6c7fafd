#pragma once
// Moving records between a work area and other tables or text files, and the
// structure-extended form of a table's structure.
#include <cstdint>
#include <string>

#include "dbf/structure.h"

namespace dbf {

class WorkArea;

// Text file formats of copy to / append from.
enum class TextFormat {
    Sdf,        // fixed width: each field at its width, code page 850, CR LF per record
    Delimited,  // comma-separated; texts in double quotes, dates JJJJMMTT, logicals T/F
};

// Writes the visible records of `area` in its current order, from the top, to a text
// file (written beside and renamed over `path`). Memo fields are left out. Answers the
// records written.
std::uint32_t copyToText(WorkArea& area, const std::string& path, TextFormat fmt);
// Appends one record per line of a text file to `area` (fields in stored order, memo
// fields skipped). Answers the records appended; throws dbf::Error when the file can't
// be read.
std::uint32_t appendFromText(WorkArea& area, const std::string& path, TextFormat fmt);

// The structure-extended layout: FIELD_NAME C10, FIELD_TYPE C1, FIELD_LEN N3, FIELD_DEC N3.
Structure structureExtendedLayout();
// Creates an empty structure-extended table.
void createStructureExtended(const std::string& path);
// Writes a structure as the rows of a new structure-extended table.
void writeStructureExtended(const std::string& path, const Structure& s);
// Reads the rows of a structure-extended table (C fields wider than 255 are given with
// their full width in FIELD_LEN).
Structure readStructureExtended(const std::string& path);
// Creates the table `path` from the rows of the structure-extended table `from`.
void createFromStructureExtended(const std::string& path, const std::string& from);

}  // namespace dbf
