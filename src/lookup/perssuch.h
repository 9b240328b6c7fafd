#pragma once
// The list in which the user picks a customer, an archived customer or a supplier,
// and its companions.
#include <string>

#include "xb/value.h"

namespace veq {

// Runs the list over the customers (`faktart` "K", work area `pselect`: 9 PERSDAT or
// 161 APERSDAT) or the suppliers (work area 10, any other `faktart`), opened at the
// first key at or after `p_persnrsuch` in order `indexord`. Answers
//  - with `bridge3` set (an entry dialog opened from the list searches): no window,
//    the number `persnrdf`, the table on the soft seek's record;
//  - confirmed on a record: its PERSNR; the table stands on it in order `indexord`,
//    `persnrdf`, `cpersnrdf`, `p_persnr`, `al_persnr` name it, `capp` is "N";
//  - otherwise (cancelled, nothing under the cursor, a new record not saved) false:
//    the table stands where it stood before the call, nothing handed back; Esc,
//    "Abbruch" and A set `esca`.
// The list's table stays selected; `mitname` is as before the call.
//
// What the list asks of the functions it calls by name: the entry dialogs ("pdaterf",
// "ldaterf") leave the number they saved in `persnrdf`; the full-text search
// ("pvollsuch(\"K\")", "pvollsuch(\"L\")") leaves PTEMP selected on the person picked, or
// sets `esca` when it found nothing or was left; the office, letter, mail and web
// hand-overs ("poffice", "voffice", "pmail", "purl") act on the current record of the
// customer area `pselect` (the archive while it is 161) or of the suppliers.
xb::Value perssuch(const std::string& p_persnrsuch, int indexord, int pselect);

// Switches the current table to sort order `newindex` at its first record; sets
// `suchorder`, `stype` "C" and the caption `ctitle`; answers `newindex`.
int w_order(int newindex);
// The search box of the list: of the suppliers when `faktart` is "L", else of the
// customers. True.
bool perssuchesx();
// `persnrdf` := the number of the current record. True.
bool ispersnr();
// A new customer (supplier) from the list: proposes the highest number plus one in
// `persnrdf` and runs the entry dialog, during which `bridge3` is set. True when the
// entry saved a record: the table then stands on it in order 1.
bool pdatneu();
bool ldatneu();

}  // namespace veq
