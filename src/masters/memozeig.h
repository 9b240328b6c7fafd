#pragma once
// The notes windows: a customer's or supplier's note ("Anzeige Memodatei", Alt+F2), a
// job's (Alt+F6), a customer object's (Alt+F3), the note markers of the screens and the
// note pad ("Kunden-/Lieferernotiz", Alt+F10).
#include <optional>
#include <string>

namespace veq {

// The customer and supplier notes window and its two further entry points, which
// differ only in what makes the notes available, in the number given back and, for
// `memozeiga`, in what follows a cancel.
enum class NotesEntry {
    Memozeig,   // KDMEMO (or LIMEMO for suppliers) decides; "An dieser Stelle Aufruf nicht möglich" without customers
    Memozeig3,  // VMEMO.DBF decides and chooses the customer notes' folder
    Memozeiga,  // KDMEMO.DBF decides; an abandoned editor still saves and asks; help id H9106
};
// The customer (or, from the supplier master's area, the supplier) by number or search
// term, 99999 switching between them, the note under the master's PERSNR edited and
// printed on request. The caller's area, order and record, `faktart` and `persnrdf` are
// given back.
void memozeig(NotesEntry entry = NotesEntry::Memozeig);

// The note of the job `cvar` (a number as text in any of its callers' forms), or of the
// job asked for when none is given: kept under the number right-aligned in five places.
void memozeig4(std::optional<std::string> cvar = std::nullopt);
// The job key of a job number text: right-aligned in five places ("123" -> "  123").
std::string jobKey(const std::string& job);

// The note of the customer object `obnrdf` of the customer `persnrdf`.
void memozeig1();

// The marker of the notes of the current customer or supplier, its object (`obnrex`)
// and, when `aufnrex`, its job, in `mzeigfeld`: "K"/"-", "O"/"-", "A"/"-" and six blanks.
bool kmemopruef(bool aufnrex);

// The note pad: a person by number, search window or a typed name, a one-off note printed
// with "KANFRAGE" and not kept.
void kanfrage();

}  // namespace veq
