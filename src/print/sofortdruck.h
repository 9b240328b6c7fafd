#pragma once
// The print run that the immediate and the partial invoice share, once their print
// parameters stand: the delivery note when asked, the amount checked and the number
// drawn, the header, the print pass with its copy, and with output the hand-over (and
// for the immediate invoice the stock); without output the number goes back.
#include <array>
#include <optional>
#include <string>

#include "print/belegnummer.h"
#include "print/sorech1.h"

namespace veq {

struct SofortBeleg {
    std::string trnr = "SR";        // "SR" immediate, "TR" partial invoice
    std::string vor = "S";          // the document kind the walk prints
    double vorgang = 0;             // the job; 0 when the invoice has none
    std::string auftragText;        // the header's job field as typed (immediate invoice)
    std::string kdnr;               // the customer number as stored
    std::string projekt, projekt2, al_adr1;
    std::string nachtext = std::string(254, ' ');
    std::string seite1 = "J";       // the print form of the first page
    bool bestand = true;            // the quantities leave the stock
    std::optional<std::string> teilzahlungstext;  // a partial invoice: its payment record's text
};

// What the start of either invoice kind reads beside the parameters and the document.
struct SofortStart {
    CashDiscount terms;   // the firm's cash-discount terms from the processing date
    std::string tztext;   // the proposed text of a partial payment
    std::string kurz;     // the immediate invoice's short-output letter
};

// The firm settings of an immediate or partial invoice (`seite1Blank`: the print form
// when the firm left it blank), the receivables and bookings opened. False when a table
// could not be opened (the opener has said why).
bool sofortEinstellungen(SofortParameter& p, SofortBeleg& s, SofortStart& start, const char* seite1Blank);

struct SofortErgebnis {
    bool gedruckt = false;          // printed (or a PDF written) and handed over
    bool weiter = true;             // false: the action is to end
    GezogeneNummer nummer;
};

// The lines are the table open in work area 8, the customer the current record of area 9.
SofortErgebnis sofortDrucken(SofortParameter& p, const SofortBeleg& s);

}  // namespace veq
