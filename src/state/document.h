#pragma once
// The document context: what the submenu dispatchers set for the action (the action values
// among them are put back when the dispatcher returns) and the state of the open document.
#include <string>
#include <vector>

#include "state/g.h"

namespace veq {

struct DocumentContext {
    // Document context set by the submenu dispatchers (the action values among them are
    // put back when the dispatcher returns)
    std::string vor;                          // kind of the document the action works on
    std::string vor1, feld;                   // kind a copy creates, its status field in VORDAT
    bool vtor = false;                        // the editor asked for an invoice
    double aufnummer = 0;                     // job of an editor conversion
    bool isaufcopy = false;                   // a document copy runs
    std::string mark2 = "N";                  // start answer of "Nur Sätze mit Aufmaß J/N"
    std::string text1, rahmtext1;             // document name in the editor, frame text of the action
    std::string mvor;                         // stem of the measurement table's name
    bool auto_ = false;                       // `auto`: numbering without its dialog
    std::string art;                          // output kind of text printing ("ANA")
    std::string wiedertxt1, wiedertxt2, suchpfad;  // texts and folder of the re-creation
    bool num = false;                         // the printouts' job field starts with numdf
    double numdf = 0;
    double pminfiko = 0, pmin1df = 0;         // the firm's minute rate
    std::string wnr0 = "WNR", wnr1 = "H9999  ", wnr2 = "WNR", wnr3 = "WNR", wnr4 = "WNR", wnr5 = "WNR",
                wnr6 = "WNR", wnr7 = "WNR", wnr8 = "WNR", wnr10 = "WNR";  // help ids of the called function
    std::vector<std::string> vwnr = std::vector<std::string>(37, "VWNR");  // vwnr0 .. vwnr36 of the editor
    bool adruck = false;                      // the editor was left with its print key
    bool posana = false;                      // the parts list runs as position analysis
    bool vormbestell = false, bvor = false, matvor = false;  // modes of the order-list printouts
    std::string lieferer;                     // supplier field of the order-list printout
    std::string baudatei, w_text;             // text-block table and its word ("Text", "Brief")

    // Document context and document state
    std::string lpvkdf = " ", mitust = "J", usteuer = "J", lwdf, kurz = "N", welief, gruppsa = "N",
        al_artsch, leistdat = "N", liefer, lieferart, lsnummer = std::string(20, ' '),
        skmerkkenn = "   ", artschdf = std::string(15, ' ');
    bool aktauf = true, dateialt = false, vdaterf = false, lskexist = false, issorech = false,
         bvt = false, sof = false, voreinkor = false, ueberartsuch = false, neuein = false,
         grzeige = false, f8ok = true, f6ok = false, f7gr = false, antorech = false,
         vortorech = false, dimtextja = false, rzahlung = false, efdf = false, ancop = false,
         rechcop = false, lvzcop = false, anproc = false, vorproc = false, rechproc = false,
         matbestellung = false, stammerf = false;
    double vorselect = 8, mindf = 0, einkopnr = 1, aposmax = 0, tzminus = 0, lohnwert = 0,
           f7grlohn = 0, sksumme = 0, xsksumme = 0, sdopp = 2, netto19 = 0, netto16 = 0, cx1 = 0,
           umsatz = 0, sumsatz = 0, rustdf = 0, altzeile = -1;
    std::vector<double> copymark = std::vector<double>(100, 0.0);  // marked lines of a copy
    std::string m_ausschluss;                 // 17 key words of non-article lines (varinit)
    std::string ausschluss;                   // 18 key words of non-article lines (vorgaben)
    std::string fartliste = "A /AB/AT/AV/G /KD/KR/R /L /LI/LV/RP/SR";
    std::string zeilentext = std::string(120, '_');
    std::string summtext1;                    // caption of the totals window for the current run

    // What the document functions prepare for the editor, the line entry and the printouts
    bool fcopy = false;                       // the document opener takes the job from numdf, no dialog
    std::string antwort = "J";                // "J" the job dialog ran, "N" it was skipped
    double pmindf = 0, kg1df = 0;             // minute price of new lines, the job's uniform factor
    double fdf1 = 1, fdf2 = 1;                // the job's material and wage factors
    double aposdf = 0;                        // line number the line entry proposes (0: none yet)
    bool kor = false;                         // the line entry corrects instead of appending
    std::string teildf = "1  ";               // title number the line entry starts with
    std::string hproc;                        // action code of the running document action
    std::string artbild = "N";                // the editor shows article pictures
};

}  // namespace veq
