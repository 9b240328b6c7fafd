#pragma once
// The named variables of the job functions that the job browses, the job master entry
// and their range dialogs share: the job numbers of a range, the document file names of
// the chosen job and the customer it belongs to.
#include <string>

namespace veq {

struct JobState {
    double vordf = 0;              // the job number of the document functions
    double vordf1 = 0, vordf2 = 0;  // first and last job of a range dialog
    double vordf3 = 0;             // the lower end kept for the upper field's browse
    bool neusatz = false;          // the job master entry works on a new job
    std::string datei, datei2, datei3;  // document stem, its index file, its full path stem
    double al_persnr = 0;          // the chosen job's customer number
    double selealt = 0;            // the work area current when a browse started
    std::string text3;             // a heading line of lists and browses
    std::string cnummerdf;         // job number or search text of a dialog that picks a job

    // The job master entry
    double vordfneu = 0;           // the number it proposed
    double vnrdf = 0;              // the number chosen, kept through the dialog
    double reserved = 0;           // a new number whose record this entry appended and holds
    double vnrBefore = 0;          // the job counter before the reservation raised it
};

JobState& jobState();

}  // namespace veq
