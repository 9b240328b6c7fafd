#pragma once
// The window the job browses share: the fourteen columns over VORDAT (work area 7), the
// ten buttons, the hidden keys F1 to F6 and F10, and the key handler MyHandler4.
#include <functional>
#include <string>

#include "state/areas.h"

namespace veq {

// What sets the window of the all-jobs browse apart from that of the document browses.
struct JobBrowseLook {
    std::string titel;       // window title and title text
    std::string helpId;      // `wnr` while the window is open
    double helpRow, helpCol; // where the help id stands
    bool colouredHelp;       // the help id in `color1`
    std::string browseId;    // the browse's name, also `ovar`
    bool searchLast;         // "S Suche" after "F10 Detail" instead of after "F1 Hilfe"
    bool widerButtons;       // buttons `button1` + `df` wide
    bool pageKeys;           // PgUp, PgDn, Ctrl+PgUp and Ctrl+PgDn move the browse
    bool detailButton = true;  // "F10 Detail" among the buttons (the key works in any case)
};

// The document browses (aufsuch, caufsuch) and the all-jobs browse (aufsuch1).
const JobBrowseLook& documentBrowseLook();
const JobBrowseLook& allJobsLook();

// The archive's browse over AVORDAT.
const JobBrowseLook& archiveBrowseLook();

// Runs the window over the current record and order of the job table in `jobsArea`
// (VORDAT, or the archive's AVORDAT); sets `wnr`, `browsetitel`, `titelzeile` and
// `esca` (false) first. F10 shows the job's detail window (`detail`, else vdetail).
// Answers whether it was confirmed.
bool runJobBrowse(const JobBrowseLook& look, int jobsArea = area::VORDAT, std::function<void()> detail = {});

}  // namespace veq
