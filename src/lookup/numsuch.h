#pragma once
// The job field of the document dialogs: the typed job number is looked up in the job
// master VORDAT (or chosen in the job browse), the job's document of the current kind
// `vor` is opened exclusive in work area 8 with its line index built, and the job's
// context is left in the job context for the dialog and the functions after it.
#include <string>
#include <string_view>

namespace veq {

// What a job pick came to.
struct JobPick {
    enum class Outcome {
        Picked,     // the document is open in area 8 on its first line
        Taken,      // the text job fields' shortcut: the job is chosen, no document opened
        Cancelled,  // the browse was left without a choice (`esca` set)
        Refused,    // the job is unknown, its document missing or not to be opened (`esca` set)
    };
    Outcome outcome = Outcome::Cancelled;
    double number = 0;  // the job picked (`vordf`)

    bool picked() const { return outcome == Outcome::Picked; }
    bool chosen() const { return outcome == Outcome::Picked || outcome == Outcome::Taken; }
    // The answer of the job field's validation: false keeps the focus in the field.
    bool fieldAccepts() const { return outcome != Outcome::Refused; }
};

// `p_nummerdf` is the typed number (0: the browse from the top of the short-name order).
// The caller's work area is selected again on every way out.
JobPick numsuch(double p_nummerdf);

// Opens the document named by `datei` and `uverz` of the last pick again, exclusive in
// work area 8 with its line index (built when missing); area 8 stays selected. False
// when the document could not be opened.
bool aopen();

// The steps of a pick after the job is found, shared by the job pickers: the measurement
// check, the job context, the job-master and document tests, the document opened with
// its index, the customer positioned. `cnumsuch` sets `minschalter` from AMINS along.
namespace jobpick {
// `textField`: the pickers of the text job fields, which take `minschalter` from the
// job's AMINS and leave `cnummerdf` (their own field) alone.
JobPick finish(bool textField);
// Selects work area 7 with VORDAT, opened shared with its five orders when the area is
// empty; false when it could not be opened (netopen has said why).
bool openJobMaster();
// The outcome, with the caller's work area selected again; `esca` set unless picked.
JobPick answer(JobPick::Outcome outcome, double number = 0);
// Whether the job picked has its customer on file, for a document made out to him (an
// invoice, a credit note): else it is said which customer the master lacks (or that
// its index misses him) and how to bring him back, the job's document is closed and
// false answered. A job without a customer passes.
bool customerOnFile();
}  // namespace jobpick

}  // namespace veq
