#pragma once
// The print options of the workstation and the firm, and the values of the printout that
// is being made.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct PrintOptions {
    // Print options and the values of the current printout (defaults from FIKONST8)
    std::string drucker1, drucker2, drucker3;  // program printer names; "PDF", "---"/"LEER" none
    std::string schacht = "N";            // printer switching mode N, 1, D, J, K; "P" PDF only
    double kopiezahl = 1;                 // copies, the first one included
    std::string vorschau1 = "N", vorschau2 = "N", vorschau3 = "N";  // screen preview J/N
    std::string dauswahl = "N", dauswahl2 = "N", dauswahl3 = "N";   // always offer the choice
    std::string pdfdrucken = "N";         // an additional PDF of every printout
    std::string rdrucker1, schachtdf = "N";  // printer 1 and mode as stored, put back after actions
    double druck = 1;                     // copies as stored
    std::string alz = "N", rlz = "N", amitlang = "N", rmitlang = "N";  // wage and long-text defaults
    std::string mitbild = "N";            // picture option of documents; "P"/"O" print to PDF
    std::string ctarget;                  // target name of the PDF
    std::string cbetreff, dokname1;       // mail subject and attachment name
    double persnrdff = 0;                 // customer or supplier the printout is addressed to
    std::string rkopie = "N";             // "J": the document is printed in two passes
    bool rcopie = true;                   // the mail may still be offered for this printout
    double durchlauf = 1;                 // pass of a two-pass printout
    std::string sformular = "        ";   // special form of the printout, blanks for none
    std::string vvar = "XX";              // pass marker; "ANA" computes totals only
    std::string pdfmaildf = "N";          // mail switch of the printer used
    bool ruebergabe = true;               // false: the form was missing, no invoice hand-over
    std::string datapfad, rrwpfad, pdfpfad, mailpfad;  // report data, forms, PDFs, mail folder
    std::string erechpfad;                             // the e-invoices' XML files
    bool archivpdf = false;  // the PDFs of the printout under way are archive PDFs (Factur-X)
    std::string zielpfad, ctargetfile;    // folder and form copy of the last PDF run
    // The outside-program list (PROGRAMM in table order): type, path, extension, ANSI
    // switch and command kind of each entry; the mail program's kind ("X": default client).
    std::vector<std::string> prtyp, prpfad, Prendung, pransi, progkenne;
    std::string cprogkenne = "X";

    // Print options and printers of the firm
    std::string ausgabe = "PRN     ", geraet, druckname = std::string(8, ' '), drucker1r, pdrucker1a,
        pdrucker2a, rdrucker2, rdrucker3, drucker, testf = "N";
    double druckseite = 0, druckseit2 = 0, zeile = 10, hzeil = 7, meldungdf = 0, varprsp = 0;
    bool fieldtest = false, druck5 = false;
    std::string skzeigep = "N", skschalt = "J", skgesamt = "J";
    std::string drucker2r, drucker3r;    // printers 2 and 3 saved before a printout dialog (1: drucker1r)
    std::string kopfbildmeldung = std::string(25, ' ');  // hint beside the header-picture field
};

}  // namespace veq
