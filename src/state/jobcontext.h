#pragma once
// The job context: the named variables that the job browses, the job master entry, its
// range dialogs and the job pickers share: the job numbers of a range, the document file
// names of the chosen job and the customer it belongs to.
#include <string>

#include "state/g.h"
#include "xb/date.h"

namespace veq {

struct JobContext {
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

    // What the job pickers leave for the dialog that called them and the functions after it
    std::string kundenname;        // short name, three blanks, project of the job
    std::string kurznamedf;        // short name of the job's customer
    std::string projektdf;         // project of the job
    xb::Date datumdf;              // date the document functions work with (the processing date)
    double bsp = 0;                // column step of the document functions
    bool suche = false, gefunden = false;  // a job was picked and its document opened
    std::string vorstr;            // the job field's entry as text
    std::string lfdnrdf;           // "99": the job's measurement table has no running numbers
    std::string cnummer1df;        // the second job field of the range dialogs
    std::string cauftrag, cauftrag1;  // short names shown beside the two job fields
    std::string kurznamealt;       // short name at which the name search stopped
};

}  // namespace veq
