#pragma once
// A DATANORM file as the import reads it: its lines (ended by CR LF, LF or CR, of any
// length, the last one with or without an end), the field split every record handler
// relies on, the code page of its text, the volume header of version 4 and 5, and the
// file's kind as its name tells it.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "xb/codepage.h"
#include "xb/date.h"

namespace veq {

// Calls `line` with each line's bytes, without its end, and its number (from 1); stops
// when it answers false. Answers the number of lines seen.
std::size_t eachLine(std::string_view file, const std::function<bool(std::string_view, std::size_t)>& line);

// Whether a line holds no record: nothing, or blanks and tabs alone (an editor's
// leftover behind the last line end). Such a line is passed over.
bool blankLine(std::string_view line);

// The first line of a file, without its end (empty for an empty file).
std::string_view firstLine(std::string_view file);

// The split of a record's field text: fields 1 to n into out[0] … out[n-1], what is left
// (the last field, or with n fields taken the rest with its separators) into out[n].
// Fields stand as written: nothing trimmed, nothing converted. `out` gets n + 1 elements.
void blocklese(std::string_view text, int n, std::vector<std::string_view>& out);
// The same as copies, into the strings `out` holds already (a reader of many records
// keeps their storage).
void blocklese(std::string_view text, int n, std::vector<std::string>& out);
std::vector<std::string> blocklese(std::string_view text, int n);

// The code page of the file's text: Windows (1252) with the ANSI option "J", else 850,
// for both versions.
xb::CodePage sourceCodePage(std::string_view cansi);

// Whether text read in `cp` (850 or 1252) reads far more plausibly in the other of the
// two: of the bytes that are umlauts or ß in one of them (ä ö ü ß read in 850 from a
// Windows file show as õ ÷ ³ ▀), more than four times as many, and at least three, are
// the other's. The import then notes the ANSI option that suits the file.
bool otherCodePageLikelier(std::string_view bytes, xb::CodePage cp);

// The bytes of a file up to its DOS end byte CHR(26), which many DOS-era and converted
// files end with; `ignored` is told how many bytes behind it are more than line ends and
// end bytes (0 for a file without one).
std::string_view beforeEndByte(std::string_view file, std::size_t& ignored);

// Whether `bytes` are UTF-8 text: more characters beyond ASCII written as UTF-8 than
// bytes that are none (a code page's umlauts are almost never valid UTF-8). Such a file is
// read as UTF-8, whatever code page the options name; a byte in it that is no UTF-8
// refuses it.
bool utf8Text(std::string_view bytes);
// The place of the first byte that is not valid UTF-8, npos when none.
std::size_t invalidUtf8At(std::string_view bytes);

// How the file's bytes become UTF-8: through its code page, or as they stand.
struct SourceText {
    xb::CodePage cp = xb::CodePage::CP850;
    bool utf8 = false;
    void into(std::string_view bytes, std::string& out) const;
    std::string operator()(std::string_view bytes) const;
    // How one line of the file becomes UTF-8: a line of a code-page file that is UTF-8
    // (characters beyond ASCII, every one written as UTF-8: a code page's umlauts almost
    // never are) as it stands, any other as the file.
    SourceText forLine(std::string_view line) const;
};
// Whether a line of a code-page file is written in UTF-8 (SourceText::forLine).
bool utf8Line(std::string_view line);

// Control characters (below CHR(32), the tab apart) inside a record's text: DOS code pages
// show them as glyphs, and suppliers use CHR(7), the bullet, as one. Each becomes the
// glyph a code page 850 table can hold (CHR(7) "·", CHR(20) "¶", CHR(21) "§", any other a
// blank); answers how many were mapped. `line` in UTF-8 (or ASCII-compatible bytes).
bool hasControls(std::string_view line);
std::size_t mapControls(std::string& line);
// The same with one byte per control character (a blank), so that widths stay as in the
// text: what the check pass sees.
std::size_t blankControls(std::string& line);

// A record's bytes as a message shows them: what is not printable as <XX> (hex), with
// `beyondAscii` every byte from 0x80 on too.
std::string visibleBytes(std::string_view bytes, bool beyondAscii = false);

// The kind of a file by its name: `datei` the base name in upper case (at most 50
// characters, no folder, no extension), `erw` the extension in upper case (at most
// three characters, three blanks without one).
struct FileKind {
    std::string datei;
    std::string erw = "   ";
    bool priceFile() const;     // DATPREIS*
    bool groupFile() const;     // .WRG
    bool discountFile() const;  // .RAB
    bool articleFile() const;   // everything else
};
FileKind fileKind(std::string_view datei3);

// The volume header, from the first line in UTF-8.
struct VolumeHeader {
    std::string line;          // the header line (UTF-8, without its end)
    char dataversion = ' ';    // '4' or '5'
    std::string datumdf;       // the date text: version 4 positions 3 to 8, version 5 field 4
    xb::Date datumneu;         // the date read from it, empty when not valid
    std::string currencyShown; // as written ("DEM")
    std::string waehrungdf;    // "DEM" read as "DM"
    std::string shown;         // version 4: positions 3 to 128, trimmed
    std::string proposal;      // positions 9 and 10 (the supplier proposal)
    // Version 5.
    std::string dateninhalt, rights;
    std::array<std::string, 7> hanschrift;
    bool ohnetrenn = false;    // the first line holds no carriage return
    bool showRights() const;   // the rights notice doesn't begin with "COPYRIGHT"
};
enum class HeaderVerdict {
    Ok,
    NotDatanorm,  // "Kein DATANORM Datenträger" (H4007)
    NotVersion5,  // "kein DATANORM 5 - Datenträger" (H4005)
};
// `rawFirstLine` as the file holds it (without its end), `endedByCr` when a CR ends it.
HeaderVerdict readHeader(std::string_view rawFirstLine, xb::CodePage cp, bool endedByCr, VolumeHeader& out);
HeaderVerdict readHeader(std::string_view rawFirstLine, const SourceText& text, bool endedByCr, VolumeHeader& out);

// The supplier code a header proposes: positions 9 and 10 in upper case when the first
// is a letter A to Z, else empty.
std::string supplierProposal(const VolumeHeader& h);

}  // namespace veq
