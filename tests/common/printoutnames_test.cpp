// The names of the printouts named after their customer, job or supplier, and the job
// each name carries.
#include <gtest/gtest.h>

#include <string>

#include "common/printoutnames.h"

namespace {

using veq::CustomerPrintout;
using veq::JobPrintout;
using veq::SupplierPrintout;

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
        {JobPrintout::Analysis, "V", "Analyse_Auftrag_V10007", 10007},
        {JobPrintout::Analysis, "R", "Analyse_Auftrag_R10007", 10007},
        {JobPrintout::Note, "", "Auftragsmemo10007", 10007},
        {JobPrintout::DataSheet, "", "Kundenliste10007", 10007},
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
                             "M10007-GR.PDF", "X10007.PDF", "Bestellung_10007.PDF", "KA10007.PDF", "LS10007.PDF",
                             "Mahnung10007.PDF", "K10007-1.PDF", "Kundendaten10007.PDF", "MBL10007.PDF",
                             "Liefererdaten10007.PDF", "Analyse_Auftrag_10007.PDF", "Kundenmemo10007.PDF",
                             "Objektmemo10007-1.PDF", "Materialbestellung_10007.PDF"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(veq::printedJob(name), 0u);
    }
}

// A customer's or a supplier's printout carries his number, so that each one's paper has
// a name of its own.
TEST(CustomerPrintouts, EachKindIsNamedAfterItsCustomer) {
    const struct {
        CustomerPrintout kind;
        const char* number;  // as PERSNR holds it, or as a number's text
        const char* object;
        const char* name;
    } cases[] = {
        {CustomerPrintout::AccountStatement, "12   ", "", "KA12"},
        {CustomerPrintout::AccountStatement, "        12", "", "KA12"},
        {CustomerPrintout::AccountStatement, "99999", "", "KA99999"},
        {CustomerPrintout::DataProtection, "12   ", "", "DSGVO12"},
        {CustomerPrintout::DataProtection, "00012", "", "DSGVO12"},
        {CustomerPrintout::DunningLetter, "12   ", "", "Mahnung12"},
        {CustomerPrintout::CustomerData, "12   ", "", "Kundendaten12"},
        {CustomerPrintout::ServiceForm, "12   ", "", "K12"},
        {CustomerPrintout::ServiceForm, "12", "001", "K12-001"},
        {CustomerPrintout::ServiceForm, "120", "01", "K120-01"},
        {CustomerPrintout::Note, "12   ", "", "Kundenmemo12"},
        {CustomerPrintout::ObjectNote, "12   ", "001", "Objektmemo12-001"},
        {CustomerPrintout::NoteSheet, "00012", "", "Kundennotiz12"},
    };
    std::size_t kinds = 0;
    for (const CustomerPrintout kind : veq::kCustomerPrintouts) {
        bool listed = false;
        for (const auto& c : cases) listed = listed || c.kind == kind;
        kinds += listed;
    }
    EXPECT_EQ(kinds, std::size(veq::kCustomerPrintouts)) << "a kind of printout without its case";
    for (const auto& c : cases) EXPECT_EQ(veq::customerPrintoutName(c.kind, c.number, c.object), c.name) << c.number;
    EXPECT_EQ(veq::supplierPrintoutName(SupplierPrintout::SupplierData, "7    "), "Liefererdaten7");
    EXPECT_EQ(veq::supplierPrintoutName(SupplierPrintout::Order, "7    "), "MBL7");
    EXPECT_EQ(veq::supplierPrintoutName(SupplierPrintout::Note, "7    "), "Lieferermemo7");
    EXPECT_EQ(veq::supplierPrintoutName(SupplierPrintout::NoteSheet, "7    "), "Lieferernotiz7");
    EXPECT_EQ(veq::bidExchangeName("a10007 "), "A10007");
    EXPECT_EQ(veq::exchangedJob(veq::bidExchangeName("A10007") + ".d84"), 10007u);
    EXPECT_EQ(veq::exchangedJob("L10007.X82"), 10007u);
    for (const char* name : {"A10007.PDF", "A010007.D84", "A10007.D8", "10007.D84", "A100070.X84", "GAEB-Protokoll.PDF"})
        EXPECT_EQ(veq::exchangedJob(name), 0u) << name;
}

// Every name the namer makes for a customer or a supplier is read back to his number:
// with an object or without, in either case of the extension. A name of another's
// number, of another kind of record, or not made so, carries none.
TEST(CustomerPrintouts, EveryNameTheNamerMakesForACustomerOrSupplierIsReadBackToHim) {
    for (const CustomerPrintout kind : veq::kCustomerPrintouts)
        for (const char* object : {"", "001", "A-7", "Keller_links"}) {
            const std::string name = veq::customerPrintoutName(kind, "124  ", object);
            SCOPED_TRACE(name);
            EXPECT_EQ(veq::printedCustomer(name + ".PDF"), 124u);
            EXPECT_EQ(veq::printedCustomer(name + ".pdf"), 124u);
            EXPECT_EQ(veq::printedSupplier(name + ".PDF"), 0u);
            bool begun = false;
            for (const std::string& b : veq::customerPrintoutBeginnings(124)) begun = begun || name.rfind(b, 0) == 0;
            EXPECT_TRUE(begun) << "a name of customer 124 that no beginning of his finds";
        }
    for (const SupplierPrintout kind : veq::kSupplierPrintouts) {
        const std::string name = veq::supplierPrintoutName(kind, "7    ");
        SCOPED_TRACE(name);
        EXPECT_EQ(veq::printedSupplier(name + ".pdf"), 7u);
        EXPECT_EQ(veq::printedCustomer(name + ".PDF"), 0u);
        bool begun = false;
        for (const std::string& b : veq::supplierPrintoutBeginnings(7)) begun = begun || name.rfind(b, 0) == 0;
        EXPECT_TRUE(begun);
    }
    for (const char* name : {"K124-.PDF", "K0124.PDF", "K124.TXT", "KA124-001.PDF", "KD10007.PDF", "A124.PDF",
                             "Kundenliste124.PDF", "MB124.PDF", "Materialbestellung_124.PDF", "K124001.PDF"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(veq::printedCustomer(name), 124u);
        EXPECT_EQ(veq::printedSupplier(name), 0u);
    }
    EXPECT_EQ(veq::unaddressedOrderPrintoutName(" 12 "), "Materialbestellung_12");
}

// A customer order's own table, named by the customer service program after its object
// and order, is read back to the customer before the object's three places.
TEST(CustomerOrderTables, ATablesNameIsReadBackToItsCustomer) {
    const struct {
        const char* name;
        std::size_t customer;
    } cases[] = {
        {"124001-001.dbf", 124},  {"124001-001.NTX", 124}, {"1240001-017.DBF", 1240}, {"12345999-999.dbf", 12345},
        {"1001-001.dbf", 1},      {"124001-001.txt", 0},   {"124001.dbf", 0},         {"124001-01.dbf", 0},
        {"0124001-001.dbf", 0},   {"001-001.dbf", 0},      {"123456001-001.dbf", 0},  {"K124001-001.dbf", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(veq::customerOfOrderTable(c.name), c.customer) << c.name;
}

}  // namespace
