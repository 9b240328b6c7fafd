#pragma once
// The one namer of every file a print or an export writes for a customer, a job or a
// supplier: each kind's name made here, with the number of the customer, job or
// supplier it belongs to in it, so that no print replaces another's paper; and a
// printout's file name read back to the number it carries by the same parts, so that
// every such printout keeps its number from being given to a new record
// ("MB10000-GR.PDF" holds job 10000, "KA12.PDF" customer 12). What carries a number
// besides the printouts: common/numbercarriers.h, jobs/jobnumbercarriers.h.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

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
    Analysis,       // "Analyse_Auftrag_", the document kind's letter and the job
    Note,           // "Auftragsmemo": the job's note
    DataSheet,      // "Kundenliste": the data sheet of a job with its customer
};

// Every kind, for the readers of the names.
inline constexpr JobPrintout kJobPrintouts[] = {
    JobPrintout::JobListV,     JobPrintout::JobListA,         JobPrintout::JobListL,
    JobPrintout::JobListR,     JobPrintout::JobListG,         JobPrintout::Offer,
    JobPrintout::OfferCopy,    JobPrintout::BillOfQuantities, JobPrintout::BillOfQuantitiesCopy,
    JobPrintout::Confirmation, JobPrintout::ConfirmationCopy, JobPrintout::MeasurementList,
    JobPrintout::ServiceJob,   JobPrintout::PartsList,        JobPrintout::MaterialOrder,
    JobPrintout::DeliveryNote, JobPrintout::Analysis,         JobPrintout::Note,
    JobPrintout::DataSheet,
};

// The base name of the printout of `kind` for the job (or confirmation) `number`; `tail`
// the supplier's code of a material order ("MB10000-GR"; none: "MB10000") or the document
// kind's letter of an analysis ("Analyse_Auftrag_V10000"). A delivery note's number is
// taken as its dialog holds it, the letters and the dash it is proposed with and blanks
// around dropped ("LS-   42", "-42" and "42": "LS-42").
std::string jobPrintoutName(JobPrintout kind, const std::string& number, const std::string& tail = "");

// The job list of a document kind ("V", "A", "L", "R", "G").
JobPrintout jobListPrintout(std::string_view kind);

// The job number a printout's file name ("A10000.PDF", "MB10000-GR.pdf") carries; 0 when
// it names none. The job lists of invoices and credit notes share their names with the
// invoices and credit notes printed under their own numbers ("R10007.PDF"): such a name
// carries no job, or every invoice's number would be held back from the jobs.
std::size_t printedJob(const std::string& fileName);

// The beginnings of every printout name the namer makes for job `job` that printedJob
// reads back as `job` ("A10000", "MB10000" for "MB10000-GR.PDF" too,
// "Analyse_Auftrag_V10000" with each document kind's letter): a look at these names
// finds the job's printouts without reading every name of the folder.
std::vector<std::string> jobPrintoutBeginnings(std::size_t job);

// The base name of the GAEB files of a job's document, named as its table is (its kind's
// letter and the job, "A10000"), to which the exchange adds ".d84"/".x84" (".d82"/".x82").
std::string bidExchangeName(const std::string& document);

// The job number a GAEB file's name ("A10000.D84", "L10000.x82") carries; 0 when it
// names none.
std::size_t exchangedJob(const std::string& fileName);

// The beginnings of every name that exchangedJob reads as `job`: a letter, the job and
// the dot ("A10000.").
std::vector<std::string> exchangeBeginnings(std::size_t job);

enum class CustomerPrintout {
    AccountStatement,  // "KA"
    DataProtection,    // "DSGVO"
    DunningLetter,     // "Mahnung"
    CustomerData,      // "Kundendaten"
    ServiceForm,       // "K", and "-" with the customer's object where the form names one
    Note,              // "Kundenmemo": the customer's note
    ObjectNote,        // "Objektmemo", and "-" with the object: the note of a customer's object
    NoteSheet,         // "Kundennotiz": a note-pad sheet of the customer, kept nowhere else
};

// Every kind, for the look and its tests.
inline constexpr CustomerPrintout kCustomerPrintouts[] = {
    CustomerPrintout::AccountStatement, CustomerPrintout::DataProtection, CustomerPrintout::DunningLetter,
    CustomerPrintout::CustomerData,     CustomerPrintout::ServiceForm,    CustomerPrintout::Note,
    CustomerPrintout::ObjectNote,       CustomerPrintout::NoteSheet,
};

// The base name of the printout of `kind` for the customer `number` as PERSNR holds it
// (or as a number's text), its blanks and leading zeros dropped ("KA12", "DSGVO12",
// "Mahnung12"), with the object of a service form or an object's note ("K12-001",
// "Objektmemo12-001"; none: "K12").
std::string customerPrintoutName(CustomerPrintout kind, const std::string& number, const std::string& object = "");

// The customer number a printout's file name ("KA12.PDF", "K12-001.pdf",
// "Objektmemo12-001.PDF") carries; 0 when it names none.
std::size_t printedCustomer(const std::string& fileName);

// The beginnings of every name the namer makes for customer `number` that
// printedCustomer reads back as his: each kind's name without an object ("KA12", "K12"),
// with which the name of his object's paper begins too ("K12-001").
std::vector<std::string> customerPrintoutBeginnings(std::size_t number);

// The file name of a printout of customer `number` of any kind, with an object or
// without, that lies in the PDF or the mail folder under a name the namer makes for him
// ("KA12.PDF", "K12-001.pdf"); empty when none does. Looked up among the names of the
// folder's kept listing that begin as his (os/listing.h), and by each name without an
// object where a folder can't be listed: asked for each number a proposal passes.
std::string printoutOfCustomer(double number);

// The customer number the name of a customer order's own table carries, as the customer
// service program keeps it in the service orders' folder: the object's key (the
// customer's number and the object's three places), "-" and the order's three places,
// the table or its index ("124001-001.dbf", "124001-001.ntx": customer 124); 0 when it
// names none.
std::size_t customerOfOrderTable(const std::string& fileName);

// The file name of a customer order's table (or its index) of customer `number` that
// lies in the service orders' folder; empty when none does. Looked up among the names
// of the folder's kept listing that begin with his number, read back by
// customerOfOrderTable (customer 1240's "1240001-001.dbf" is not 124's).
std::string orderTableOfCustomer(double number);

enum class SupplierPrintout {
    SupplierData,  // "Liefererdaten"
    Order,         // "MBL": a material order named after its supplier
    Note,          // "Lieferermemo": the supplier's note
    NoteSheet,     // "Lieferernotiz": a note-pad sheet of the supplier
};

// Every kind, for the look and its tests.
inline constexpr SupplierPrintout kSupplierPrintouts[] = {
    SupplierPrintout::SupplierData, SupplierPrintout::Order, SupplierPrintout::Note, SupplierPrintout::NoteSheet};

// The base name of the printout of `kind` for the supplier `number` as PERSNR holds it
// ("Liefererdaten7", "MBL7", "Lieferermemo7", "Lieferernotiz7").
std::string supplierPrintoutName(SupplierPrintout kind, const std::string& number);

// The supplier number a printout's file name ("MBL7.PDF", "Lieferermemo7.pdf") carries;
// 0 when it names none.
std::size_t printedSupplier(const std::string& fileName);

// The beginnings of every name the namer makes for supplier `number` ("MBL7").
std::vector<std::string> supplierPrintoutBeginnings(std::size_t number);

// The file name of a printout of supplier `number` of any kind that lies in the PDF or
// the mail folder under the name the program writes it ("MBL7.PDF", or with the
// extension in small letters); empty when none does. A supplier's papers end with his
// number (none names an object): each name is looked at by itself, without the
// folder's listing, so that a proposal over a folder of every paper of the office
// costs a few looks.
std::string printoutOfSupplier(double number);

// The base name of a material order that names no supplier, by the order's own number
// ("Materialbestellung_12"): a name no reader of the namer takes for a job's, a
// customer's or a supplier's.
std::string unaddressedOrderPrintoutName(const std::string& orderNumber);

}  // namespace veq
