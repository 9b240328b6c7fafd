#pragma once
// What the entries of the product, discount and calculation groups share: the search for
// a group by its whole code, a new group appended only once its dialog was confirmed (so
// that a cancel leaves no trace), the J/N questions without frame, and the tables of
// the groups opened shared in their work areas.
#include <functional>
#include <string>

#include "dbf/workspace.h"

namespace veq {

// The group whose stored code is `code` (blank-padded to the field), the table standing
// on it; false (the table at its end) when there is none.
bool seekGroup(dbf::WorkArea& groups, const char* keyField, const std::string& code);

// Appends a group of `code` to the table of `area` under the table lock, after a search
// there found none: `fill` writes its fields. Taken: another workstation made it
// meanwhile (the user is told, nothing appended); Refused: the lock or the append was
// given up. Every lock is released when it returns.
enum class Appended { Yes, Taken, Refused };
Appended appendGroup(int area, const char* keyField, const std::string& code,
                     const std::function<void(dbf::WorkArea&)>& fill, const std::string& what);

// A J/N question without frame and buttons: the help id at (1, helpCol), the question at
// row 3, its field (bound as "antwort" unless named) at column `col`. True when confirmed.
bool jnQuestion(std::string& answer, const std::string& question, double col, double helpCol,
                const std::string& title, const char* name = "antwort");

// The records a long run writes per change: a change waits for the disk a few times, so
// many records share one, and few enough that a change's originals stay small.
constexpr int kRecordsPerChange = 5000;

// While it lives, a lock the user gives up at the conflict question gives up that record
// or action (the abort letter "H"), never the program.
class RefusalGivesUp {
public:
    RefusalGivesUp();
    ~RefusalGivesUp();
    RefusalGivesUp(const RefusalGivesUp&) = delete;
    RefusalGivesUp& operator=(const RefusalGivesUp&) = delete;

private:
    std::string saved_;
};

// The window a runner kept on screen as the notice of a long run (`odialog`), closed at
// scope end on every way out.
class KeptWindow {
public:
    KeptWindow() = default;
    ~KeptWindow();
    KeptWindow(const KeptWindow&) = delete;
    KeptWindow& operator=(const KeptWindow&) = delete;
};

// KG in work area 4 and RG in work area 5, opened shared with their indexes where the
// areas are free; false when one can't be opened (the opener told the user).
bool openGroupTables();

}  // namespace veq
