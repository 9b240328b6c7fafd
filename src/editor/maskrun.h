#pragma once
// One run of the value mask of a document line, shared by its stages: the set-up, the
// values computed while its fields are built, the fields, and the closing.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/maskline.h"
#include "common/priceunit.h"
#include "data/guards.h"
#include "state/wertmaske.h"
#include "ui/getlist.h"

namespace dbf {
class WorkArea;
}

namespace veq {

// The article key of a free line, which no article master record stands behind.
inline const std::string kFreeKey = "E";

// a / b, and 0 where b is 0.
inline double divided(double a, double b) { return b != 0 ? a / b : 0; }

// A field the older layout lacks reads the variable of the same name.
inline double lineOr(const MaskLine& l, std::string_view field, double variable) {
    return l.has(field) ? l.number(field) : variable;
}

// The article master's current record, read without regard to fields an older table
// lacks (blank or 0 then, as at the end of the table).
dbf::WorkArea& articleArea();
std::string articleText(std::string_view field);
double articleNumber(std::string_view field);
bool articleIsWage();  // its TKZ1 is "L"
// The current article's list and net price of its price unit (articlePrice), the net
// price by the factor of the article's discount group.
ArticlePrice articleUnitPrice();

// A factor 0 of the calculation group the table stands on becomes 1 (under a record
// lock released right after the write); answers the factor as it then stands.
double repairedGroupFactor();
// The article's price unit; a unit 0 is stored as 1 in the master when its record can
// be locked at the first try. Answers the unit to price with (never 0).
double repairedPriceUnit();
// The factor stored with a line: sales price / net price when that lies between 0 and
// 9.99, else 1 (also without a net price).
double storedFactor(double bpreis, double npreis);
// The document was changed: its job's update date is written when the editor ends.
void documentChanged();
// Keeps the firm's option table, the mask's gate, open while a caller prices many lines
// unattended, so each line does not open and close it again; a missing table is left
// for the mask to report.
class MaskOptionsHeld {
public:
    MaskOptionsHeld();

private:
    OpenedTables opened_;
};
// Seeks `key` in the controlling order of `area`; the area stays selected as before.
bool seekIn(int area, std::string_view key);

struct MaskRun {
    MaskRun(Wertmaske& w, dbf::WorkArea& doc) : m(w), line(doc) {}
    Wertmaske& m;
    MaskLine line;
    bool choseNothing = false;      // the supplier choice or the article search chose nothing
    double mengeAsCome = 0;         // the quantity as the line came, shown as it was
    std::optional<double> stock;    // the stock of the line's supplier and key
    bool showHourlyRate = false;
    bool kalkBlankDue = false;      // the factor rule asked for its blank text
    double formerMin = 0;           // the line's minutes before the storing
};

// The set-up: starting values from the line, the article, its groups, the job and the
// firm. False when the firm options could not be opened (the mask ends cancelled).
bool maskSetUp(MaskRun& r);
// The values the fields show and edit, computed in their order.
void maskValues(MaskRun& r);
// What the mask leaves in the dialog state whether its dialog is shown or not: its help
// number and the row of its closing text.
void maskDialogState();
// The entry list of the dialog "Eingabe / Korrektur der Werte" (after maskDialogState()).
ui::GetList maskEntries(MaskRun& r);

}  // namespace veq
