#pragma once
// The fitter hours of the open job as wage lines of the document: gathered per fitter
// from the bookings, shown with hours, rate and wage, and on confirmation written as one
// line per fitter or one per booking in place of the document's earlier ones.
#include <string>
#include <vector>

#include "editor/editorstate.h"

namespace veq {

// One fitter's bookings on the job.
struct FitterHours {
    std::string monteur;   // fitter code
    double msumme = 0;     // hours
    double mstdsatz = 0;   // rate of the fitter's wage group
    double montlohn = 0;   // the fitter's own rate, 0 when none
    double mlohn = 0;      // wage
    std::string montschl;  // article number of the fitter's wage article
    int mgrkz = 0;         // wage group, 0 when none
    std::string ganztext;  // line of the overview
    double rate() const { return montlohn != 0 ? montlohn : mstdsatz; }
};

struct Montlese {
    std::vector<FitterHours> fitters;
    double msummes = 0, mlohns = 0;
    std::string sganztext;
    std::string meinzel = "N";  // "J": one line per booking
    std::string arttext1df, arttext2df;
};

// The job's fitters in order of their code, with the overview texts.
Montlese gatherFitterHours(double job);
// The overview; false when it was not confirmed.
bool montanzeige(Montlese& m);
void MONTLESE(Vormaske& v);

}  // namespace veq
