#pragma once
// The older reader of GAEB 90 bills of quantities (phase 83), reached by its name while a
// document is open in the editor: the file read in chunks of a record length the user
// gives, each record's first 74 characters converted by its kind into title, position and
// text lines behind the document's last line, all of them or none. Unlike the editor's
// "(4) Gaeb" it writes no contract texts and no title ends of the file's own; a title
// block is closed by the next title start.
#include <string>
#include <string_view>
#include <vector>

#include "exchange/d83.h"

namespace veq {

struct Vormaske;

namespace gaeb {

// The records of a file read in chunks of `laenge` bytes (the record with its line end):
// the first 74 characters of each. A chunk that does not end where the file's lines end
// (the first line feed tells the length to read with) refuses the file with the length
// to use; so does a chunk shorter than a record (the file cut inside it: only the last
// record may lack its line end), and a record of other than 80 characters (the line
// refused named). The end record "99" is the last one taken; a length of 0 reads nothing.
struct Chunks {
    std::vector<std::string> records;
    std::vector<std::string> refusal;  // the message lines; empty when read
};
Chunks loadChunks(std::string_view bytes, long laenge);

struct OlderOptions {
    bool longText = true;  // "26" long texts and "12" title texts as text lines
    bool titles = false;   // "11" title starts as title blocks
};

// The lines of the records behind the target's last line; records that do not end in the
// end record "99" (a file cut short) or a record that cannot become a line (a quantity or
// price that is no number, a quantity past 9999.99, numbers past 999999, an ordinal
// number the mask of record "00" can't read whole or one standing twice) refuse the file
// naming its record. Every ordinal number is read by that mask as the editor's reader
// reads it (exchange/gaebtext.h maskedParts). `artsch` and `teil` are the key word of
// the last position, long-text line or title start and the title last started, which
// the line entry goes on from.
struct OlderRead {
    D83Result read;
    std::string artsch, teil;
};
OlderRead readOlderD83(const std::vector<std::string>& records, const OlderOptions& options, const D83Target& target);

// The import with its file choice and option dialog, on the editor's document.
void gaeb(Vormaske& v);

}  // namespace gaeb

}  // namespace veq
