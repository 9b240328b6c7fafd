#pragma once
// The program-wide variables, created at start and living until the end. Each
// member is named as the rest of the system names it; the groups follow concern.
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

    // Application frame: firm switch, test switches, start state, menu frame flags
    std::string kundenfirma = "KEINE";        // the firm switch of the command line
    bool istest = false, istest1 = false, istest2 = false, istest3 = false, istest4 = false;
    std::string multical = "N";               // "Multiple Module" of the workstation
    std::string v802 = "N";                   // "N": work areas saved around the hot-key reorganisation
    std::string vschalter = "N";              // resolution switch of the workstation (VRES)
    std::string vres1, vres2;                 // command lines of the resolution tool, start and end
    std::string userantwort = "N";            // answer of the multiple-start question
    bool xdoppel = false;                     // the multiple-start question is switched on
    bool passwok = false;                     // the start password was passed
    double passz = 0;                         // attempts at the start password
    double satznummer = 0;                    // positions of the program list (menu "~Programme")
    std::vector<std::string> programm, lfde;  // captions ("~" + name) and running numbers of the list
    bool openfehl = false;                    // the master set could not be opened whole
    std::string capp = "N";                   // party of the notes windows: "K", "L", "N"
    std::string rechart = "X";                // document kind of the stock update after a printout
    bool bridge2 = false, bridge3 = false;    // hand-over flags between pickers and callers
    double pselect = 9;                       // work area of the customer browse (161: archive)
    std::string mfilter = "N";                // printouts: "nur markierte Sätze J/N"
    bool xcopex = true, xdurchlauf = false;   // copy request of the editor, repeat flag of the copy
    std::string newsurl = "https://www.veq.example/neuigkeiten";  // the maker's news page
    std::string homeurl = "https://www.veq.example/";             // the maker's home page
    std::string ctitle;                       // title of the next message or dialog window
    double wrow1 = 0, platte = 0;             // the start page: its lower row, free space in MB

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

    // --- Start-up state: identity, dates, layout ------------------------------------
    std::string w_titel = "VEQ-Auftragsbearbeitung - ";  // title prefix of the windows
    xb::Date datumdf;                         // date entry value of dialogs
    xb::Date al_skdat2;                       // the empty date
    xb::Date nulldat;                         // the empty date
    double wrowpopup = 40, wcolpopup = 200;   // position values of the detail pop-ups
    double wrowmsg = 40, wcolmsg = 200;
    double left = 8, left1 = 0, left2 = 0, left3 = 0, left4 = 0;  // column offsets
    double df = 0;                            // test-page value of the settings
    double wlang = 8;                         // read by the workstation settings dialog
    double vwz = 0, kwz = 0;                  // further display times
    double sh1 = 18;                          // height of search windows
    double bsp = 0, sp = 0;                   // column widths of browses and layouts
    std::string meldezeile;                   // wcol - 3 blanks
    std::string bsfont;                       // font of the start page caption
    double bsfarbe = 0;                       // colour of the start page caption
    std::string rahmtext2;                    // second frame text set by the dispatchers
    std::string farbe1 = "W/B,R/W,N,N,N/W", farbe3, farbe4, farbe5, farbe6, farbe7, farbe8, farbe11,
        farbe111;                             // text-mode colour strings
    std::string ovar, ostatic1, s1, s2, r4;
    std::vector<std::string> mtext = std::vector<std::string>(20);  // key-help texts
    bool leersuch = true, peer = false;

    // --- Run state between actions --------------------------------------------------
    double i = 0, f1 = 0, parentproc = 0, lesepause = 0;
    std::string leertext = " ", mitname, kvar = "#", chrex = "J", test = "N";
    bool escdel = false, escende = false, voresc = false, cases = true, bridge = false, pass = true;
    std::vector<std::string> wahlarr = std::vector<std::string>(30, std::string(15, ' '));
    std::vector<double> wahlmenge = std::vector<double>(30, 0.0);
    bool artstamm = false, isartierf = false, xfleer = true, pe2ex = false, istestvar = false,
         xftest = false, lockerr = false, nameex = true;

    // --- Document context and document state ----------------------------------------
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

    // --- Print options and printers of the firm ------------------------------------
    std::string ausgabe = "PRN     ", geraet, druckname = std::string(8, ' '), drucker1r, pdrucker1a,
        pdrucker2a, rdrucker2, rdrucker3, drucker, testf = "N";
    double druckseite = 0, druckseit2 = 0, zeile = 10, hzeil = 7, meldungdf = 0, varprsp = 0;
    bool fieldtest = false, druck5 = false;
    std::string skzeigep = "N", skschalt = "J", skgesamt = "J";

    // --- Firm constants (FIKONST1) ----------------------------------------------------
    double mustz = 0, ustzdf = 0, kgfiko = 0, zufiko = 0, pmin = 0, minfaktor = 0, rand = 0, insdf = 0,
           lkfiko = 0, r3 = 0;
    std::string lpzdf, zpzdf, dlwdf, xlwdf, var_03, schnitt;

    // --- Firm switches (FIKONST2) -----------------------------------------------------
    std::string firmtext, lqdf, rn, bn, gn, skzeige, dt, res, hilftext, minart, lohnmit, pman = "N",
        uebrech, uebweis, minschalter, rrkopie, runddf, adrfont, fiko10df, anrep;
    double fiko11df = 0, prozfarbe = 7;

    // --- Option flags (FIKONST7) ------------------------------------------------------
    bool bs1280 = false, massneu1 = false, artt2les = false, isxpform = false, ttrennen = false;
    std::string v811 = "N", v814 = "10000", v832 = "N", xbestand = "N", debkrex = "N", docvor = "N",
        markzeichen = "\x11", bildart, auffiltern = "J", eurosumme = "N";
    double nvendor = 1, eurofaktor = 1, aufstart = 0, schleifenzahl = 0;

    // --- Currency, search settings, sibling programs ----------------------------------
    std::string valuta, valuta1, valutadf, suchfolg;
    xb::Value kdnum;
    bool waehrungex = false, faktexe = false, isxrechnung = false;

    // --- Drives, UNC prefix and the workstation's application number ----------------
    std::string uncl = std::string(40, ' ');  // the local drive that belongs to the share
    double mapp = 1;

    // --- Folders of the path table ----------------------------------------------------
    std::string sichpfad, bildpfad, bildpfad2, expfad, buchexpfad, arrpfad, gispfad, uglpfad,
        gaebpfad, digispfad, badpfad, kdaufpfad, adresspfad, hilfepfad, lagerpfad, lptpfad,
        updatepfad, upzielpfad, kestpfad, briskalpfad;

    // --- Label texts of the printouts (MASKTEXT.XBM) and the list settings ------------
    std::string masktext1 = "Lieferung    ", masktext2 = "Montage      ",
        masktex11 = "Materialpreis  ", masktex12 = "Montagepreis   ",
        masktex21 = "Insgemeinkosten", masktex22 = "Insgemeinabschlag",
        masktex23 = "Projektkosten", masktex24 = "Projektabschlag", masktex25 = " für",
        masktex26 = "Nachlass", masktex27 = "Zuschlag", masktex31 = "Angebot                 ",
        masktex32 = "Auftragsbestätigung ", masktex33 = "Rechnung      ",
        masktex34 = "Rechnungskopie von", masktex35 = "Lieferschein  ",
        masktex36 = "Teilrechnung  ", masktex37 = "Teilrechnungskopie", masktex38 = "Gutschrift ",
        masktex39 = "Leistungsverzeichnis ", masktex31a = "Angebot",
        masktex32a = "Auftragsbestätigung", masktex33a = "Rechnung",
        masktex34a = "Rechnungskopie     ", masktex35a = "Lieferschein",
        masktex36a = "Teilrechnung ", masktex37a = "Teilrechnungskopie ", masktex38a = "Gutschrift",
        masktex39a = "Leistungsverzeichnis ", masktex40 = "Zahlung bis: ";
    std::string maskpfad, listpfad, sliste;
};

// The one instance. Tests start from a fresh one through resetGlobals().
Globals& g();
void resetGlobals();

}  // namespace veq
