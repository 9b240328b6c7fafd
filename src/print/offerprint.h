#pragma once
// The printouts of a job's offer document (the offer, the bill of quantities and the
// order confirmation): the steps of the document printout's road, shaped by the kind of
// document they print.
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "print/dokdruck.h"
#include "common/printoutnames.h"
#include "state/labeltexts.h"
#include "xb/date.h"

namespace dbf {
class WorkArea;
}
namespace ui {
class GetList;
}

namespace veq {

// What tells the printouts of a job's offer document apart: the offer, the bill of
// quantities and the order confirmation (the offer printed as confirmation of the order).
struct OfferKind {
    PrintoutKind road;          // frame, folder and closing question
    const char* document;       // letter of the job's document printed: "A" offer, "L" bill of quantities
    const char* title;          // window title
    const char* numberCaption;  // caption of the document number
    const char* jobHelp, *browseHelp, *noticeHelp, *paramHelp;
    const char* paramBrowseHelp;  // the pickers' help id in the header-page dialog; nullptr: as left
    const char* statusField, *numberField, *dateField;  // written back into VORDAT
    const char* baseForm, *euroForm, *formSetting;       // standard forms and their FIKONST7 field
    bool printsShownForm;       // the form shown (the setting's, else the standard) prints in every case;
                                // otherwise the standard form prints in euro as the euro form
    JobPrintout printout, copy;  // the output and its copy, named by the job (or the document number)
    const char* subject;        // the mail subject's stem before the job number
    const char* numberPrefix;   // of the number proposed where the job keeps none
    const char* trnr;           // the print pass's document type
    std::string LabelTexts::*label;      // the document's label in the header
    std::string LabelTexts::*formTitle;  // the form title proposed ...
    const char* defaultTitle;            // ... or this, when the firm left it blank
    bool offer;                 // VAT fields, validity date, the offer's settings
    bool confirmation;          // cash discount asked, the output named by the number, short output of FIKONST5
    bool prices;                // false: blanks for the customer's prices, and no VAT
    bool jobDate;               // the document's date is asked in the job dialog
    bool autoposField;          // the automatic numbering is asked (else always on)
    bool detailButton;          // the header-page dialog offers "Detail"
};
extern const OfferKind kOffer;
extern const OfferKind kBillOfQuantities;
extern const OfferKind kOrderConfirmation;

// The closing lines joined for the header's closing text: each trimmed, one blank
// between, cut and padded to 254 characters.
std::string joinClosingLines(const std::array<std::string, 4>& lines);

// The columns of the printer fields offered by the switches "J" of printers 1 to 3
// (0: not shown): side by side from the left at `places` (5, 63 and 100 by default).
std::array<double, 3> printerColumns(const std::string& dauswahl, const std::string& dauswahl2,
                                     const std::string& dauswahl3,
                                     const std::array<double, 3>& places = {5, 63, 100});

// The printer fields of a printout dialog on `row`: each printer offered with its label at
// its place and its field `offset` columns right; printer 1 with the PDF rule when asked.
void printerFields(ui::GetList& gl, double row, const std::array<double, 3>& places, double offset, bool pdfRule);

// True when a line's printed position number holds something in its first seven
// characters.
bool numbered(const std::string& epos);

// The layout ("verkürzte Ausgabe") and the wage answer an offer's paper proposes: the
// firm's offer layout (AFIKO5 of the settings record in `fikonst3`) and the offer wage
// setting (V750). The offer print's dialog starts from them.
std::string offerLayout(const dbf::WorkArea& fikonst3);
std::string offerWageAnswer();
// The inputs the offer paper of the open job's document walks with: the job's
// (jobWalkInput) with the layout and wage answer its offer was printed with (VORDAT's
// AKURZ and ALOHN, which the offer print writes back), as its dialog proposes them for a
// job whose offer is not printed yet; priced as that print read (its rounding and copper
// surcharges, ARUND and AKUPFER: print/offerreadings.h). A bid of the offer prices its
// lines with these.
// None when the firm's settings could not be read.
std::optional<PassVars> offerWalkInput();

// Opens a settings table of the settings folder shared into work area `area`, on its
// one record. False, with the area free, when it could not be opened.
bool openSettingsShared(int area, const char* table);

// Writes the one record of a settings table under its lock; false when the table could
// not be opened or the lock was refused (nothing written then).
bool writeSettingsLocked(int area, const char* table, const std::function<void(dbf::WorkArea&)>& write);

// The job `nummerdf` found again in VORDAT (another workstation may have removed it
// since the dialog); false after a message when it is gone.
bool jobStillThere();

// PERSDAT on the customer `persnrdf`.
void positionCustomer();

// Runs the printout of `kind` until the user declines another.
void printOffers(const OfferKind& kind);

// The menu items "~Angebot" and "~Leistungsverzeichnis (LV)", and the header constants
// of offers and bills of quantities ("~Angebot/ AB/ LVZ - Formular").
void angebot();
void lv();
void anfikon();

}  // namespace veq
