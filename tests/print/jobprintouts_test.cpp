// The names of the printouts named after their job, and the job each name carries.
#include <gtest/gtest.h>

#include <string>

#include "print/jobprintouts.h"

namespace {

using veq::JobPrintout;

TEST(JobPrintouts, EachKindIsNamedAfterItsJobAndReadBackToIt) {
    const struct {
        JobPrintout kind;
        const char* supplier;
        const char* name;
        std::size_t job;  // the job the name carries
    } cases[] = {
        {JobPrintout::JobListV, "", "V10007", 10007},
        {JobPrintout::JobListA, "", "A10007", 10007},
        {JobPrintout::JobListL, "", "L10007", 10007},
        // Shared with the invoice and the credit note printed under their own number 10007.
        {JobPrintout::JobListR, "", "R10007", 0},
        {JobPrintout::JobListG, "", "G10007", 0},
        {JobPrintout::Offer, "", "A10007", 10007},
        {JobPrintout::OfferCopy, "", "AK10007", 10007},
        {JobPrintout::BillOfQuantities, "", "LV10007", 10007},
        {JobPrintout::BillOfQuantitiesCopy, "", "LVK10007", 10007},
        {JobPrintout::Confirmation, "", "AB10007", 10007},
        {JobPrintout::ConfirmationCopy, "", "ABK10007", 10007},
        {JobPrintout::MeasurementList, "", "M10007", 10007},
        {JobPrintout::ServiceJob, "", "KD10007", 10007},
        {JobPrintout::PartsList, "", "S10007", 10007},
        {JobPrintout::MaterialOrder, "GR", "MB10007-GR", 10007},
        {JobPrintout::MaterialOrder, "", "MB10007", 10007},
        {JobPrintout::DeliveryNote, "", "LS-10007", 10007},
    };
    std::size_t kinds = 0;
    for (const JobPrintout kind : veq::kJobPrintouts) {
        bool listed = false;
        for (const auto& c : cases) listed = listed || c.kind == kind;
        kinds += listed;
    }
    EXPECT_EQ(kinds, std::size(veq::kJobPrintouts)) << "a kind of printout without its case";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = veq::jobPrintoutName(c.kind, "10007", c.supplier);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(veq::printedJob(name + ".PDF"), c.job);
        EXPECT_EQ(veq::printedJob(name + ".pdf"), c.job) << "the extension in small letters";
    }
    EXPECT_EQ(veq::jobListPrintout("V"), JobPrintout::JobListV);
    EXPECT_EQ(veq::jobListPrintout("R"), JobPrintout::JobListR);
}

// A delivery note is named by its own number as its dialog holds it: proposed as
// "LS-" and the job's number (blanks before a short one), or typed.
TEST(JobPrintouts, ADeliveryNoteIsNamedByItsNumberAsItsDialogHoldsIt) {
    const struct {
        const char* held;
        const char* name;
        std::size_t job;
    } cases[] = {
        {"LS-10000", "LS-10000", 10000}, {"LS-   42", "LS-42", 42},   {"-10000", "LS-10000", 10000},
        {"  LS-77 ", "LS-77", 77},       {"4711", "LS-4711", 4711},   {"LS10000", "LS-10000", 10000},
        {"LS-10000/2", "LS-10000/2", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        const std::string name = veq::jobPrintoutName(JobPrintout::DeliveryNote, c.held);
        EXPECT_EQ(name, c.name);
        EXPECT_EQ(veq::printedJob(name + ".PDF"), c.job);
    }
}

TEST(JobPrintouts, ANameOfNoJobCarriesNone) {
    for (const char* name : {"A10007.TXT", "A010007.PDF", "A100070.PDF", "A.PDF", "MB10007-.PDF", "MBX10007.PDF",
                             "M10007-GR.PDF", "X10007.PDF", "Bestellung_10007.PDF", "KA10007.PDF", "LS10007.PDF"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(veq::printedJob(name), 0u);
    }
}

}  // namespace
