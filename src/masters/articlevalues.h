#pragma once
// The named values of the article entry and of its material and wage dialogs, which
// their field rules and price rules read and set: the article as a record buffer (the
// table sees nothing of it before the dialog is confirmed), the values of the entry
// fields and displays, and what the entry read of the firm settings.
#include <cstdint>
#include <string>

#include "common/recordbuffer.h"

namespace veq {

struct ArticleValues {
    RecordBuffer satz;             // the article being edited
    bool neusatz = false;          // a new article: appended when the dialog is confirmed
    bool voreinkor = false;        // the article existed before this pass
    bool artbex = false;           // ARTIKELB holds a match-code record for it
    std::uint32_t recno = 0;       // its record in ARTIKEL; 0 while it is new

    // What the entry read of the firm settings.
    std::string bildart;           // picture option: "J" offers the picture question
    std::string artikelkop = "J";  // the copy is offered after a save
    double pmindfx = 0;            // the firm's minute price

    // Entry fields and displays of the dialogs.
    std::string lieferdf = "  ";   // supplier code entered
    std::string lieferer = "  ";   // the article's supplier code as the dialog started
    std::string liefname, wgdf = "   ", wgbezdf, ltnr = std::string(8, ' ');
    std::string rgdf = std::string(6, ' '), kgdf = std::string(6, ' ');
    double lpreisdf = 0, npreisdf = 0, npreisneu = 0, pedf = 0;
    // The list and net price shown (LPREIS of the buffer, `npreisdf`) are those of the
    // article's price unit: `pedf` units, or, where `zweitpreis`, PE2 pieces, as the
    // article stores them (common/priceunit.h). `teilung` is "Teilung Stückzahl" as last
    // taken.
    bool zweitpreis = false;
    double teilung = 0;
    double rgsatzdf = 1, kgsatzdf = 0;
    bool rgstern = false, kgstern = false;  // the factor is no group's: marked "*"
    double mindf = 0, pmindf = 0, pmin1df = 0;
    double nprodukt1 = 0, nprodukt2 = 0;    // material and total sales value of one piece
    std::string minneudf;                   // the wage per unit as shown
    std::string preisname, minname;         // prompts of the price line
    std::string dtanz = "N", ltanz = "N", bildanz = "N";
    std::string antwort = "N";              // the dialogs' own questions
};

}  // namespace veq
