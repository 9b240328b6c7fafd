#pragma once
// What the notes windows share: the caller's place given back, the notes tables opened
// in their areas, the note of a key edited in the memo editor under its lock (a new
// note appended only when a text is saved, an emptied one deleted, the lock released on
// every way out) and the question "Memo ausdrucken J/N".
#include <functional>
#include <string>

namespace dbf {
class WorkArea;
}

namespace veq {

// The caller's work area with its order and record, selected again at scope end.
class CallerPlace {
public:
    CallerPlace();
    ~CallerPlace();
    CallerPlace(const CallerPlace&) = delete;
    CallerPlace& operator=(const CallerPlace&) = delete;
    int area() const { return area_; }

private:
    int area_, order_;
    double recno_;
};

// Whether `name`.DBF is in the folder.
bool tableThere(const std::string& name, const std::string& folder);

// Opens the notes table `name` (its index of the same name) shared into `area` unless the
// area holds one; false when it could not be opened: a missing file is reported
// ("Datei NAME.DBF existiert nicht") and ends the window, not the program.
bool openNotes(int area, const std::string& name, const std::string& folder);

// A master table a window needs (VORDAT, PERSDAT, LIEFDAT), opened shared into `area`
// with its catalogue orders when the area is empty; false when it is not there.
bool masterTableOpen(int area, const char* name);

// The print table `name` of the list folder, open exclusive and empty in `area`: made
// from its catalogue layout when missing. False when it cannot be taken.
bool openPrintTable(int area, const std::string& name);

// A text with only blanks and line ends is no note.
bool emptyNote(const std::string& text);
// Line ends as the notes store them: carriage return and line feed.
std::string hardBreaks(const std::string& text);

// Seeks the note under the whole key in order 1 of the table open in `area`.
bool seekNote(dbf::WorkArea& notes, const std::string& keyField, const std::string& key);

// The note of `key` (field `keyField`) in the notes table of `area`, edited. `newNote`
// fills the other fields of a note appended for the key.
enum class NoteEdit {
    Saved,      // saved (a new note appended, an emptied one deleted)
    Abandoned,  // the editor was left without saving: nothing changed
    Refused,    // the note is held by another workstation (the user was told)
};
struct NoteRequest {
    int area;
    std::string keyField, key, heading;
    std::function<void(dbf::WorkArea&)> newNote;
    bool saveAbandoned = false;  // an abandoned editor stores the text it was given
};
NoteEdit editNote(const NoteRequest& r);

// "Memo ausdrucken J/N" under `helpId`; true for "J".
bool printAsked(const std::string& helpId, const std::string& title);

}  // namespace veq
