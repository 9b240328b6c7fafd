#pragma once
// The job master dialog "Erfassung Auftragsstammdaten": the customer of the job, its
// data and calculation values, its document register, planner and engineering office.
#include <string>

#include "jobs/jobrecord.h"
#include "ui/getlist.h"
#include "xb/date.h"

namespace veq {

// The named variables of one run of the dialog that its checks and buttons read.
struct JobDialog {
    JobRecord rec;                 // the locked job record as edited
    double persnrdf = 0;           // the customer assigned
    std::string persnrsuch;        // the customer field's entry
    std::string kundenname;        // the customer's first address line, shown beside it
    std::string al_kurz;           // the customer's short name
    std::string lpvkdf = " ";      // list price as sales price
    double ustzdf = 0;             // VAT rate
    double kgvordf = 0;            // uniform calculation factor
    double lkfikodf = 0;           // wage cost per hour
    double pminfidf = 0;           // minute price
    xb::Date datumdf;              // job date
    std::string pplzdf, bplzdf;    // postcodes of planner and engineering office
    std::string projekt2 = "Feld nicht angelegt ";  // second project line of a table without it
    double f1alt = 0, f2alt = 0;   // the last accepted job factors
    double umszeige = 0;           // volume with both factors
};

JobDialog& jobDialog();

// The dialog for job `vordf`, whose record the entry found or claimed for a new job (one
// gone meanwhile is said, and `esca` set); `esca` tells a cancel. A cancelled new job's
// record is left to the entry to remove.
void vdaterf1();

// The items of the main dialog: job data and calculation fields, document register,
// planner and engineering office.
void jobDataItems(ui::GetList& list, JobDialog& d);
void documentRegisterItems(ui::GetList& list, JobDialog& d);
void addressItems(ui::GetList& list, JobDialog& d);

// The checks of the factor and target fields, the customer's job list.
bool faktpr1();
bool faktpr2();
bool sollzeige();
bool vauftraege();
// The minute price from the wage cost per hour.
bool pminneu();
// The window of the job's uniform calculation factor (when EF is "J").
bool einfaktor();

}  // namespace veq
