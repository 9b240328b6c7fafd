#pragma once
// The layouts: the stored structure of every table whose fields the system defines,
// each stated field by field in stored order. Existing installations' tables have
// exactly these structures, so a layout changes only together with a structure upgrade.
#include <optional>
#include <span>
#include <string_view>

#include "dbf/structure.h"

namespace veq {

// Appends one field row; the name is kept in capitals, decimals 99 mean "not given" (0).
void satz(dbf::Structure& rows, std::string_view f_name, char f_type, int f_len, int f_dec);

// Position, measurement and order-line tables: their text fields take the article text
// width `artlaenge` at the moment of creation.
dbf::Structure SATZAUF(int artlaenge);
dbf::Structure MSATZAUF(int artlaenge);
dbf::Structure veq28(int artlaenge);
dbf::Structure datwahlstruct();
dbf::Structure pvordatstruct();
dbf::Structure pvorgangstruct(int artlaenge);
dbf::Structure idsdatastruct();  // IDSDATA, the lines of the shop export

dbf::Structure st1();   // PERSDAT, APERSDAT, PERSDATX, serial-letter addresses
dbf::Structure st2();   // LIEFDAT
dbf::Structure st3();   // VORDAT, AVORDAT, VORDATX
dbf::Structure st4();   // DRUCKTAB
dbf::Structure st5();   // firm header lines (no table)
dbf::Structure st6();   // FIKONST1
dbf::Structure st7();   // FIKONST2
dbf::Structure st8();   // FIKONST3
dbf::Structure st9();   // FIKONST4
dbf::Structure st10();  // FIKONST5
dbf::Structure st11();  // FIKONST6
dbf::Structure st12();  // FIKONST7
dbf::Structure st13();  // FIKONST8
dbf::Structure st14();  // FIKONST9
dbf::Structure st20();  // PROGRAMM
dbf::Structure st21();  // PLZ
dbf::Structure st22();  // VALUTA
dbf::Structure st23();  // FARBEN
dbf::Structure st24();  // USER
dbf::Structure st25();  // WFENSTER
dbf::Structure st26();  // VORLAGEN
dbf::Structure st27();  // WHELP
dbf::Structure st28();  // PSFIRMA
dbf::Structure st29();  // BESTELLS
dbf::Structure st30();  // PROGRAMM, older variant
dbf::Structure st31();  // KDMEMO, LIMEMO
dbf::Structure st32();  // VALUTA, second variant
dbf::Structure st33();  // WHELP, older variant
dbf::Structure st34();  // VORLAGEN, second variant
dbf::Structure st35();  // RRWFORM
dbf::Structure st36();  // EFIRMA
dbf::Structure st37();  // FREIDAT
dbf::Structure st38();  // ARCHIVAN
dbf::Structure st39();  // ARCHIVAN2
dbf::Structure st40();  // AUFMEMO

// The registry of layout names. Callers name a layout as text, in any case.
using LayoutFunction = dbf::Structure (*)(int artlaenge);
struct LayoutEntry {
    std::string_view name;
    LayoutFunction make;
};
std::span<const LayoutEntry> layouts();
const LayoutEntry* findLayout(std::string_view name);
// The structure of the named layout at the given article text width; nullopt for a
// name that names no layout.
std::optional<dbf::Structure> layoutStructure(std::string_view name, int artlaenge);

}  // namespace veq
