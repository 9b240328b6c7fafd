#pragma once
// "~Ausdruck Auftragsstammdaten": the job master list of a range of jobs in one of four
// orders, through the print work table PVORDAT and the report form "pvdatlis".
#include <string>

#include "xb/date.h"

namespace veq {

void vdatlist();

// One line of the list: the job's fields as the list prints them.
struct JobListLine {
    double vorgang = 0;
    std::string persnr, kurzname;
    xb::Date datum;
    std::string v, vnr, r, rnr;
    double kg = 0;
    std::string l, lnr, a, anr, gl, gnr, projekt;
};

// Appends one line to PVORDAT (open exclusive in work area 111) with the list's heading
// texts; the selected work area stays. Always true.
bool pvdatlist(const JobListLine& line);

}  // namespace veq
