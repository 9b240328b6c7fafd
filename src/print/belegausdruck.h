#pragma once
// The printouts named after their document number: each kind's name made here, and the
// one look whether a document's printout lies in the PDF or the mail folder (PrintOptions
// pdfpfad, mailpfad), for the ledger of document numbers (print/belegbuch.h).
//
// The printouts so named, each through belegausdruckName:
//   the invoice and its copy (rechnung.cpp: "R10000", "RK10000"; the firm's file text in
//   place of "R" where FIKONST8 sets one),
//   the immediate and the partial invoice and their copies (sofortdruck.cpp: "R10000",
//   "RK10000", "TK10000"),
//   the credit note (gut.cpp: "G10000").
// The job lists of invoices and credit notes share these names ("R10007.PDF" lists the
// invoices of job 10007, print/jobprintouts.h): a name alone never tells which it is.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace veq {

enum class Belegausdruck {
    Rechnung,            // an invoice, immediate or partial invoice: "R", or the firm's file text
    Rechnungskopie,      // its copy: "RK"; the firm's file text names the copy as the invoice
    Teilrechnungskopie,  // a partial invoice's copy: "TK"
    Gutschrift,          // a credit note and its copy: "G"
};

inline constexpr Belegausdruck kBelegausdrucke[] = {Belegausdruck::Rechnung, Belegausdruck::Rechnungskopie,
                                                    Belegausdruck::Teilrechnungskopie, Belegausdruck::Gutschrift};

// The base name of the printout of `kind` for document `nummer`, its characters a file
// name can't carry replaced (ctargetpruef). `dateitext`: the firm's file text for
// invoices (FIKONST8 DTEXT), blanks around it dropped; empty: "R".
std::string belegausdruckName(Belegausdruck kind, std::string_view nummer, std::string_view dateitext = {});

// The firm's file text for invoices as FIKONST8 holds it (trimmed), read without
// disturbing the open tables; empty where none is set or the table can't be read.
std::string belegDateitext();

// A printout of a document found in the PDF or the mail folder.
struct Belegausdruckfund {
    std::string datei;   // its file name ("R10000.PDF")
    bool gutschrift = false;
    std::string nummer;  // the number its name carries (a name's replaced characters stay replaced)
    std::filesystem::file_time_type geschrieben;
};

// The printouts of document `nummer` of any kind that lie in the PDF or the mail folder
// under a name the program writes them (".PDF" or ".pdf"). One look at each such name,
// no listing of the folders.
std::vector<Belegausdruckfund> belegausdrucke(std::string_view nummer, std::string_view dateitext);

// Every printout of a document in the PDF and the mail folder: one listing of each.
std::vector<Belegausdruckfund> alleBelegausdrucke(std::string_view dateitext);

}  // namespace veq
