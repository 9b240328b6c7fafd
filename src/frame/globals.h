#pragma once
// The program-wide variables, created at start and living until the end. Each
// member is named as the rest of the system names it; the groups follow concern.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "xb/date.h"
#include "xb/value.h"

namespace ui {
class Dialog;
}

namespace veq {

struct Globals {
    // Dialog state
    bool esca = false;        // the last dialog was cancelled
    std::string wnr;          // help id of the current window

    // Dialog runners and key handlers
    std::string wnr9;                     // help id of the last dialog run by ReadGui and three others
    bool lStatus = false;                 // answer of the last runner
    std::string titelzeile;               // title of the next dialog window
    std::shared_ptr<ui::Dialog> odialog;  // window kept by ReadGuiNoDestroy, ReadGuiNoDestroy1
    std::string oBrowse;                  // id of the browse ReadGui3/ReadGui4 hand to their handler
    std::string oVBrowse;                 // id of the browse ReadGuiBrowseE focuses, MyHandlerEPfu refreshes
    std::string odcradio;                 // id of the radio group ReadGuiRadio focuses
    double auswahl = 1;                   // the choice a dialog offers
    double auswahl1 = 0;                  // the option chosen in a choice dialog
    double a = 0;                         // added to auswahl1 by MyHandlerRadio for other events
    xb::Value persnrsuch;                 // customer number of the job under the cursor (MyHandler4)
    std::string artsuchdf;                // article key chosen in the article search (MyHandlerEPfu)

    // Message window
    double wz = 1;                        // display time of messages
    double wz1 = 0;                       // the longer display time (wz + 3 once the settings are read)
    double pwz = 1;                       // display time of print messages
    std::string pmsg = "Das Dokument wird für den Druck vorbereitet";  // the print hint
    std::string v803 = "N";               // firm switch "Beepton einschalten J/N"
    std::string msg1, msg2, msg3, msg4, msg5, msg6, msg7;  // message lines

    // Report runs
    double meldung = 0;                   // "Dauer Anzeige Druckermeldung": above 20 report messages show
    double errorcount = 0;                // report messages shown since the start
    bool bs = false;                      // the user cancelled a report run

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
    std::string zielpfad, ctargetfile;    // folder and form copy of the last PDF run
    // The outside-program list (PROGRAMM in table order): type, path, extension, ANSI
    // switch and command kind of each entry; the mail program's kind ("X": default client).
    std::vector<std::string> prtyp, prpfad, Prendung, pransi, progkenne;
    std::string cprogkenne = "X";

    // Window size and standard dialog frame of the workstation
    double winx = 1440, winy = 800;       // dialog window in pixels
    double wrow = 40, wcol = 200;         // frame in rows and columns
    double wx = 1, wy = 1;                // scale factors of the frame
    double wx1 = 0, wy1 = 0;              // shifts of the frame
    double frow = 2, fcol = 150;          // position of the help id
    double hz = -0.15;                    // row correction of entry fields
    double vv = 0, hv = 0;                // raise of the button row, gap between buttons
    double button1 = 16, button2 = 20;    // widths of the standard and the wider buttons
    double fa1 = 0, fa = 0;
    std::string w_rahmtext1, w_rahmtext2;
    std::string w_rahmtext3 = std::string(197, '_') + " ";  // rule line: wcol - 2.5 underscores

    // Fonts of the workstation (point size, full stop, face)
    std::string textfont = "10.Arial";    // labels
    std::string textfont1 = "10.Arial fett";  // frame texts, buttons, messages
    std::string feldfont = "10.Arial";    // entry fields
    std::string memofont = "10.Tahoma";
    std::string tabfont = "10.Tahoma";    // browses

    // Colours of the workstation (numbers of the colour list)
    int color1 = 1, color2 = 0, color3 = 2, color4 = 1, color5 = 7, color6 = 0, color7 = 1, color8 = 15,
        color9 = 1, color10 = 3, color11 = 3, color12 = 0, color13 = 0, color14 = 0, color15 = 0, color16 = 0,
        color17 = 1, color18 = 15, color19 = 0, color20 = 0;

    // Progress window of ProgressBar and the step counter of _Progress
    std::shared_ptr<ui::Dialog> oDialog;  // the open progress window, or none
    std::string oProgress;                // id of its bar, empty when none
    double nCount = 0;                    // steps of _Progress in this run

    // Network, locking and table opening
    bool netz = true;          // several workstations: the lock functions lock
    bool netstatus = false;    // answer of the last open, stored by the callers
    int netdf = 2;             // retry budget every caller of netopen passes
    int locktime = 10;         // bound of the lock retry loops (at least 9)
    std::string abbart = "X";  // abort letter of the lock functions: "A", "H", "" give up, others end
    std::string dalias;        // alias carried into an open
    std::string plwdf;         // program drive letter, or "+" for the server share
    bool unc = false;          // the share is named by its UNC prefix
    std::string uncs;          // UNC prefix of the share
    int artlaenge = 40;        // width of an article text line
    bool massneu = false;      // numbered measurement tables
    std::string match = "J";   // match-code indexes of ARTIKELB in use
    double artzahl = 0;        // records of ARTIKEL when the master set opened it
    bool ispe2 = false;        // ARTIKEL has the field PE2
    bool gesamtplz = false;    // PLZ holds the complete postcode list

    // Folders (each ends with a backslash)
    std::string stpfad, veqpfad, pfad, faktpfad, vorpfad, angpfad, recpfad, lvzpfad, gutpfad,
        masspfad, archpfad, alpfad, localpfad, vorlagenpfad, hilfenpfad, reportpfad, kdpfad,
        impfad, datanormpfad, druckpfad, fensterpfad, progpfad1, montpfad, avstammpfad, flpfad;

    // Shared helpers: formatting, document folders, office hand-over, letterhead, copper
    std::string dz = ".";                     // decimal separator handed to zahlstr
    std::string waehrungdf = "EUR";           // currency text of zahlstr
    std::string cAnd = ",";                   // separator of mail command lines
    std::string version = "8.0.720";          // program version
    std::string stand = "08.05.24";           // date of the program version
    std::string exepfad, officepfad, uverz;   // program folder, office copies, folder of a kind
    std::string vorart = "A";                 // sort letter of the job list
    bool abbruch = false;                     // cancel flag of the job browse and article deletion
    xb::Date arbdatum = xb::Date::today();    // processing date
    std::string faktart = "K";                // "K" customer, "L" supplier
    double persnrdf = 0;                      // number of the customer or supplier
    double nummerdf = 0;                      // job or address number of the current action
    std::string ansi = "N";                   // the office program wants code page 1252
    std::string progtyp = "OO", progpfad, progendung, progansi;  // the office program ("O1")
    bool oende = false;                       // the last office hand-over started the program
    std::string cu = "N";                     // copper surcharge switch
    double cupreis = 0;                       // copper quotation
    std::string firma, firma1;                // letterhead switch, and its decision per copy
    int drzahl = 0;                           // the copy being printed, from 1
    std::string stype = "C";                  // kind of the sort key of the current browse
    xb::Value suchstring = std::string();     // the value the browse search asked for
    std::string browsetitel;                  // window title of the browse search
    std::string lkz;                          // supplier short code of the current context
    double c1 = 26;                           // column of the browse search's entry field
};

// The one instance. Tests start from a fresh one through resetGlobals().
Globals& g();
void resetGlobals();

}  // namespace veq
