/*
 * Turns the text typed in a job field into a job, trying it as a number first, then as a short
 * name, and opening the browse last. Both entry points run through one function and differ only in
 * the job context fields that receive the result. VORDAT is used in order 1 for numbers and in
 * order 2 for short names.
 */
#include "lookup/cnumsuch.h"

#include <string>

#include "common/docnumbers.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/pickerservices.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/jobcontext.h"
#include "state/session.h"
#include "ui/entry.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

using Outcome = JobPick::Outcome;
enum class Field { First, Second };

// A table without the AMINS field leaves `minschalter` as it was.
void takeMinutes(const dbf::WorkArea& vordat) {
    if (vordat.hasField("AMINS")) g<FirmSettings>().minschalter = fieldText(vordat, "AMINS");
}

// The job VORDAT stands on is taken without its document: area 7 stays selected.
JobPick shortcut(const dbf::WorkArea& vordat, Field field, bool byNumber) {
    // In the first field only a hit by number writes the job context; a hit by short name is
    // reported through `nummerdf` and the returned pick.
    JobContext& job = g<JobContext>();
    g<Session>().nummerdf = fieldNumber(vordat, "VORGANG");
    if (byNumber) takeMinutes(vordat);
    if (field == Field::Second) job.cauftrag1 = fieldText(vordat, "KURZNAME");
    else if (byNumber) {
        job.cnummerdf = wholeNumberCut(g<Session>().nummerdf);
        job.cauftrag = fieldText(vordat, "KURZNAME");
    }
    return {Outcome::Taken, g<Session>().nummerdf};
}

// Whether the short name the search stopped at is the typed one and belongs to one job
// alone; VORDAT is left on the matching record.
bool onlyJobOfTheName(dbf::WorkArea& vordat, const std::string& typed) {
    // Only the stored name is raised to upper case, so the typed text must already be in upper
    // case to match. A short name of "0" counts as no name.
    const std::string name = xb::upper(xb::alltrim(fieldText(vordat, "KURZNAME")));
    if (vordat.eof() || typed != name || name == "0") return false;
    g<JobContext>().kurznamealt = fieldText(vordat, "KURZNAME");
    // Order 2 puts equal names next to each other, so one step shows whether the name repeats:
    // with "ABC" stored twice the answer is false and the browse opens.
    vordat.skip(1);
    const bool alone = vordat.eof() || !xb::eq(fieldText(vordat, "KURZNAME"), g<JobContext>().kurznamealt);
    vordat.skip(-1);
    return alone;
}

JobPick pickByText(std::string_view p_nummerdf, Field field) {
    DialogState& d = g<DialogState>();
    JobContext& job = g<JobContext>();
    d.esca = false;
    // Noted before anything below selects another area.
    job.selealt = dbf::workspace().selected();
    uvsuch(g<DocumentContext>().vor);
    if (!jobpick::openJobMaster()) return jobpick::answer(Outcome::Refused);

    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    vordat.setOrder(1);
    const std::string text(p_nummerdf);
    const double number = ui::entry::typedWholeNumber(text);
    // 0 stands for "no number". A number without a job keeps order 1 for the browse, since the
    // switch to order 2 below needs a blank or a 0.
    if (number != 0 && positionBrowse(vordat, xb::Value(number, 0))) return shortcut(vordat, field, true);
    const bool blank = xb::alltrim(text).empty();
    if (blank || number == 0) {
        vordat.setOrder(2);
        positionBrowse(vordat, xb::Value(blank ? std::string("A") : xb::alltrim(text)));
    }
    if (!blank && onlyJobOfTheName(vordat, xb::alltrim(text))) return shortcut(vordat, field, false);

    // Without a registered browse the pick counts as cancelled.
    if (const auto& browse = pickerServices().caufsuch) browse(number);
    else d.esca = true;
    selectArea(area::VORDAT);
    // Follows the record the browse left, even after a cancel; `vordf` is set only for a choice.
    g<Session>().nummerdf = fieldNumber(vordat, "VORGANG");
    if (d.esca) return jobpick::answer(Outcome::Cancelled);
    job.vordf = g<Session>().nummerdf;

    JobPick pick = jobpick::finish(true);
    if (pick.picked()) {
        const std::string shown = wholeNumberCut(pick.number);
        (field == Field::First ? job.cnummerdf : job.cnummer1df) = shown;
    }
    return pick;
}

}  // namespace

JobPick cnumsuch(std::string_view p_nummerdf) { return pickByText(p_nummerdf, Field::First); }
JobPick cnumsuch1(std::string_view p_nummerdf) { return pickByText(p_nummerdf, Field::Second); }

}  // namespace veq
