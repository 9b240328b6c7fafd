#pragma once
// The address hand-over to the office program: the addresses go into a hand-over
// table in the workstation's folder (and, for one address, into a fixed-width and a
// delimited text file beside it), a dated copy of the letter template goes into the
// office folder, and the office program is started on it.
#include <string>
#include <string_view>

namespace veq {

// What the caller of uebergabe sets before the call.
struct Uebergabe {
    std::string dokdatei = "adresse";  // base name of the hand-over table
    std::string endung;                // extension added to a template name without one
    std::string skunden;               // mode "M": "J" hands over only serial-letter addresses
};

// The office program's settings (progtyp, progpfad, progendung, progansi) from the
// office row (type "O1") of the program table, whatever program was looked up last;
// false, the settings unchanged, when the table has no such row or cannot be read.
bool readOfficeRow();

// `dokein`: "E" the current record, "M" every record sorted by postcode and short name,
// "S" every record of the current table as it stands, "A" the hand-over table as it is.
// Messages carry the help id `p_wnr`. Always true; `oende` tells whether the office
// program was started (or the template was missing).
bool uebergabe(std::string_view dokuname, std::string_view dokein, std::string_view p_wnr, Uebergabe& v);

// The hand-over table of one hand-over: its folder and base name, and whether this
// hand-over wrote its fixed-width copy <tabelle>.txt and delimited copy <tabelle>1.txt.
struct UebergabeDateien {
    std::string ordner;
    std::string tabelle;
    bool textkopien = false;
};
// Converts every character field of the hand-over table from code page 850 to the
// Windows code page 1252, marks the table's header with that code page, and writes its
// text copies again from the converted table. False when the table is missing or cannot
// be taken exclusively.
bool ansiasci(const UebergabeDateien& dateien);

}  // namespace veq
