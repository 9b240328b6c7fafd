#pragma once
// The printouts named after their job: each kind's name made here, and a printout's file
// name read back to the job it carries by the same parts, so that every printout named
// after a job keeps its number from being given to a new job ("MB10000-GR.PDF" holds
// job 10000).
#include <cstddef>
#include <string>
#include <string_view>

namespace veq {

enum class JobPrintout {
    JobListV,  // the job list of each kind of document, named by the kind's letter
    JobListA,
    JobListL,
    JobListR,
    JobListG,
    Offer,
    OfferCopy,
    BillOfQuantities,
    BillOfQuantitiesCopy,
    Confirmation,  // named by its own number, which is proposed as the job's
    ConfirmationCopy,
    MeasurementList,
    ServiceJob,
    PartsList,
    MaterialOrder,  // "-" and the supplier's code after the job, where the order names one
    DeliveryNote,   // "LS-" and its own number, which is proposed as the job's
};

// Every kind, for the readers of the names.
inline constexpr JobPrintout kJobPrintouts[] = {
    JobPrintout::JobListV,     JobPrintout::JobListA,         JobPrintout::JobListL,
    JobPrintout::JobListR,     JobPrintout::JobListG,         JobPrintout::Offer,
    JobPrintout::OfferCopy,    JobPrintout::BillOfQuantities, JobPrintout::BillOfQuantitiesCopy,
    JobPrintout::Confirmation, JobPrintout::ConfirmationCopy, JobPrintout::MeasurementList,
    JobPrintout::ServiceJob,   JobPrintout::PartsList,        JobPrintout::MaterialOrder,
    JobPrintout::DeliveryNote,
};

// The base name of the printout of `kind` for the job (or confirmation) `number`, with the
// supplier's code for a material order ("MB10000-GR"; none: "MB10000"). A delivery note's
// number is taken as its dialog holds it, the letters and the dash it is proposed with
// and blanks around dropped ("LS-   42", "-42" and "42": "LS-42").
std::string jobPrintoutName(JobPrintout kind, const std::string& number, const std::string& supplier = "");

// The job list of a document kind ("V", "A", "L", "R", "G").
JobPrintout jobListPrintout(std::string_view kind);

// The job number a printout's file name ("A10000.PDF", "MB10000-GR.pdf") carries; 0 when
// it names none. The job lists of invoices and credit notes share their names with the
// invoices and credit notes printed under their own numbers ("R10007.PDF"): such a name
// carries no job, or every invoice's number would be held back from the jobs.
std::size_t printedJob(const std::string& fileName);

}  // namespace veq
