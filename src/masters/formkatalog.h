#pragma once
// The report form catalogue RRWFORM (work area 71): what an entry means, the list types
// its forms carry, and the rules every catalogue function shares: the name of a form
// (the whole name, case and trailing blanks ignored), the form file it stands for, the
// file-present mark and the release of the catalogue's locks.
#include <string>
#include <string_view>
#include <vector>

namespace dbf {
class WorkArea;
}

namespace veq {

// One list type: its two-character code and its line in the legend.
struct ListType {
    const char* code;
    const char* legend;
};
// The fifteen list types, in the order of the legend.
const std::vector<ListType>& listTypes();
// Whether `code` (its first two characters, the rest blanks) is a list type; "A" alone
// is "A" and a blank.
bool isListType(std::string_view code);

// The list-type check of an entry field bound to `artdf`: a list type passes at once;
// any other entry opens the legend, where only a list type can be confirmed. A
// cancelled legend puts `before` (the field's value before this entry) back into
// `artdf`. Blank passes when `blankOk` (the list printout's "all lists"). Always true:
// the field can be left.
bool artzeige(std::string& artdf, const std::string& before, bool blankOk = false);

// The catalogue open shared in work area 71 (when the area is empty) and selected;
// false when it could not be opened: a missing file is reported here ("Datei ... ist
// nicht vorhanden") and ends the action, not the program.
bool openFormCatalogue();

// Releases every lock of the table in the current work area; true.
bool unlocke();

// A typed form name as the catalogue keeps it: trimmed, upper case, without a final
// ".RRW".
std::string formName(std::string_view typed);
// Whether a name can name a form file: not blank, no folder in it ("/", "\" or "..").
bool plainFormName(std::string_view name);
// The form file of a name in the system's form: `rrwpfad` + trimmed name + ".rrw".
std::string formFile(std::string_view name);
// Whether the form file of the name exists (any case of its name); a blank name has none.
bool formFilePresent(std::string_view name);

// Seeks the entry of exactly this name (case and trailing blanks ignored) in the name
// order of `catalogue`; true when it is the current record.
bool seekForm(dbf::WorkArea& catalogue, std::string_view name);

// Whether a form can be printed from: its file present and readable as a form (a
// damaged file counts as none).
bool formFileUsable(std::string_view name);

// Writes "J" (usable) or "N" into DATEIEX of every entry the area shows whose mark
// changes, under its lock (an entry whose lock is refused keeps its mark), and stands on
// the first entry in its order.
void markPresentForms(dbf::WorkArea& listed);

}  // namespace veq
