#pragma once
// The named variables of one material order list, owned by the order dialog and handed
// to what it calls: the field rules, the delivery-address dialog, the line builder, the
// UGL file and the order number. Values of the call keep what the user entered for the
// next list of the same call; the values of a list are proposed again before each.
#include <array>
#include <string>
#include <vector>

#include "purchasing/ugl.h"
#include "xb/date.h"

namespace veq {

struct BestellVars {
    // Where the lines come from: a job's document (the print menu and the editor) or the
    // order capture (its lines in work area 25 and its supplier list).
    bool matvor = true;       // the lines of a job's document named in the dialog
    bool bvor = false;        // the order capture: its order number and supplier stay
    bool vormbestell = false;  // the editor: its document stays open after each list
    int vorselect = 8;        // the work area of the line source
    // The lines are one order of the order table: each line's supplier is its own, and
    // a line of another supplier is on no list of this one.
    bool bestelltabelle = false;

    // The call.
    std::string uglart = "BE";  // kind of the UGL head: "BE" order, "AN" enquiry
    std::string uglversion = "04.00", uglwaehrung = "EUR";
    xb::Date gldatum;                    // wished delivery date
    std::string uglsach = std::string(40, ' ');  // the clerk
    std::string ugltext = "J";           // text lines J, N, or 1 (also no second text lines)
    std::string uglabfrage = "N";        // write a UGL file J/N
    std::string ladr = "N";              // delivery address B, K, O, S, L or N
    std::string ekaVorschlag = "A";      // the article set the order parameters offer
    std::string p_adresse = std::string(25, ' ');
    std::string knummer = std::string(10, ' ');  // our customer number at the supplier
    std::string bestnrdf;                // the order number
    bool bestnrVorschlag = true;         // the number is the counter's proposal, untouched
    std::array<std::string, 4> ntdf;     // closing lines NT1-NT4 (96 each)
    std::array<std::string, 4> ntdf1x;   // order closing lines NT11-NT14 (130 each)
    double kopiezahl = 1;
    // The firm's own address, the delivery address "B".
    std::string lnamedf, lname2df, lname3df, lstrassedf, llanddf, lplzdf, lortdf;
    std::string dtitel = "N";            // print title lines J/N
    std::string druckformular = "PLISTE";
    std::string antwort = "J";           // another list J/N

    // The list.
    std::string obnrdf = "   ";
    std::string druckformdf;             // the form of list kind "S"
    std::string mark = "N";              // only marked lines
    std::string eka = "A";               // article kind A, E, L
    std::string listenart = "Bestellung";
    std::string allart = "N";            // all articles on one list
    std::string lanfrage = "B";          // list kind B, A, S ("M" as B, "P" as A)
    std::string lanfragetyp = std::string(30, ' ');
    std::string lnummer = std::string(10, ' ');  // the supplier's number
    std::string lieferer = "99";         // the supplier code; "99" all of the document
    std::string alieferer;               // the capture's supplier
    std::string lieferliste;             // "|AB|CD|": the codes of the source's lines
    std::string kurznamedf;              // the display line beside the job number
    std::string lieferername = std::string(20, ' ');
    std::string komm = std::string(35, ' ');  // commission
    double nummerdf = 0;                 // the job
    std::string vor = "A";               // the job's document kind V, A, R
    double c1 = 30, c2 = 65, c3 = 90, c4 = 130, c5 = 150, c3a = 90;

    // The pass of one supplier.
    std::vector<std::string> xlieferer;  // the codes of the list, "--" as two blanks
    std::size_t cx = 0;                  // the pass, from 0
    std::string lkz = "  ";              // the supplier of the pass; blank: lines without one
    std::string bestlkz = "A";           // the article kind as confirmed
    std::string aufname;                 // "A10000": the job's document
    UglLauf ugl;                         // the position count of the pass's UGL file

    // The delivery-address dialog and its pickers.
    std::string adresstyp = " ";
    std::string persnrsuch = std::string(5, ' ');
    std::string kundenname = std::string(30, ' ');
    std::string obaufdf = "   ";

    // What the passes of a list left: a printout put out, the printout cancelled.
    bool ausgegeben = false;
};

}  // namespace veq
