#pragma once
// The steps every document printout repeats around the print walk: the letterhead in
// the list folder, the emptied print work tables, the header's address and letterhead
// lines, the special form and the print options put back on every way out.
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "dbf/structure.h"
#include "print/anmaske1.h"
#include "print/vatnote.h"
#include "xb/date.h"

namespace dbf {
class WorkArea;
}
namespace xb {
class Value;
}

namespace veq {

// Writes a field of the current record when the table has it: the print work tables
// of older installations lack some of the fields.
void putField(dbf::WorkArea& a, std::string_view field, const xb::Value& v);

// A work table `name` of the list folder opened exclusive into area `no`, created from
// `layout` when missing. False, after the opener's message, when it is held elsewhere.
bool openListTable(int no, const char* name, dbf::Structure (*layout)());

// A work table `name` of the list folder made anew from `layout` (empty, in today's layout)
// and opened exclusive into area `no`. False, after the opener's message, when it is held
// elsewhere: then it is left as it was.
bool freshListTable(int no, const char* name, const dbf::Structure& layout);

// Makes the print work table `file` (system form) from `layout` when it is missing, or
// anew when it lacks a field of the layout (a table of an older version) or can't be
// read as it stands (left by a print that died while writing it): it holds only the
// printout under way. A table someone holds open is left for the open to tell.
void workTableOfLayout(const std::string& file, const dbf::Structure& layout);

// The folder of the letterhead table: the first of the local, templates and list
// folder that holds "PSFIRMA.DBF" (the list folder when none does).
std::string psfirmaOrdner();

// Opens the letterhead PSFIRMA (area 87) from the folder that holds it and copies it
// into the list folder, where the forms read it; it stays open for the header. False,
// after a message, when it cannot be opened or copied.
bool letterhead();

// Builds each index of the letterhead (as the catalogue names them) in `folder` over
// `a`, the letterhead table of that folder opened exclusive: every one, or only those
// already there. The letterhead is written and copied with no index open, so an index
// beside it is made again after each write and copy: one left from an earlier state
// would name none of its record.
void indexLetterhead(dbf::WorkArea& a, const std::string& folder);
void renewLetterheadIndexes(dbf::WorkArea& a, const std::string& folder);

// Empties the print work tables in the list folder, each created from its layout when
// missing: the instalment list PSMEMO, PDRUCK in area 111 with a fresh index on LINK, PSDRUCK in area 112 with its
// one header record (LINK "1"), which stays current. False, after the opener's
// message, when a table is held by someone else.
bool emptyPrintTables();

// The header's address block from the customer (area 9): with a blank second address
// line the salutation moves into NAME and the first address line into NAME2; the
// street, postcode, town, phones and district; the header picture, country and extra
// address lines and the full place line. The header area is current afterwards.
void addressBlock(dbf::WorkArea& header);

// TEXT1 to TEXT5 and the small sender line ABSKLEIN from the open letterhead.
void letterheadLines(dbf::WorkArea& header);

// The document's own part of the header record, as every document printout writes it.
struct DocumentHeader {
    std::string firmtext;   // FIKOPF1, only when the letterhead is printed (`firma1` "J")
    std::string t_vorgang;  // the document kind's label ("Gutschrift ", "Rechnung      " ...)
    std::string annummer;   // the document number
    double auftrag = 0;     // the job number
    std::string auftragText;  // the job as the user typed it, when the document has no job
    std::string kdnr;       // the customer number as stored
    xb::Date datum;
    std::string projekt, projekt2, pform, nachtext;
    std::array<std::string, 4> ntdf;  // the four closing lines
    std::string leistung;   // invoices: the service date line (serviceDateLine)
    std::string bezug;      // credit notes: the invoice they correct (correctedInvoiceLine)
    VatNote vat;            // invoices and credit notes without VAT: why, and the VAT ids
};
// Writes it: the labels "Auftrag:", "Kundennummer:", "Datum:", "Projekt:", the number
// trimmed, the date as dd.mm.yyyy, the closing lines NT1 to NT4 with their switches
// NT1VAR to NT4VAR (set for the lines that are not blank, where the table has them).
void documentHeader(dbf::WorkArea& header, const DocumentHeader& d);

// The service date an invoice of the job proposes: the date of the job's delivery note
// as dd.mm.yyyy, blank when it has none (the service was on the invoice date).
std::string serviceDateProposal(const dbf::WorkArea& job);
// The invoice's service date line: "Leistungsdatum: " and what was typed (a date or a
// period), or "Leistungsdatum entspricht Rechnungsdatum" when nothing was.
std::string serviceDateLine(std::string_view typed);
// The line of a credit note naming the invoice of the job it corrects, blank when the
// job has no invoice written back (its date) or booked: a number drawn whose hand-over
// did not come names no invoice.
std::string correctedInvoiceLine(const dbf::WorkArea& job);

// The firm's defaults of a document printout from FIKONST7: the additional PDF ("N"
// when V851 is blank) and the header picture (V705; "P" sends printers 1 and 2 to PDF).
void printDefaults(const dbf::WorkArea& fikonst7);

// A special form of the printout (`formular`, 8 characters) replaces the forms of the
// print pass when the form file exists; answers whether it did.
bool specialForm(const std::string& formular, PrintPass& forms);

// The print options as the printout found them: the printers (also saved as
// drucker1r .. drucker3r, which the option checks restore from), switching mode,
// copies, previews, header picture and additional PDF; put back when it ends.
class PrintOptionsGuard {
public:
    PrintOptionsGuard();
    ~PrintOptionsGuard();
    PrintOptionsGuard(const PrintOptionsGuard&) = delete;
    PrintOptionsGuard& operator=(const PrintOptionsGuard&) = delete;

private:
    std::string drucker1_, drucker2_, drucker3_, schacht_, vorschau1_, vorschau2_, vorschau3_, mitbild_,
        pdfdrucken_;
    double kopiezahl_;
};

// F9 opens the customer detail window while a printout's dialogs run; the dialog's
// help id, frame texts and work area are as before when it closes, and the key binding
// found is put back when the printout ends.
class DetailKey {
public:
    DetailKey();
    ~DetailKey();
    DetailKey(const DetailKey&) = delete;
    DetailKey& operator=(const DetailKey&) = delete;

private:
    std::function<bool(int)> previous_;
};

}  // namespace veq
