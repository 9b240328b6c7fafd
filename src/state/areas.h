#pragma once
// The fixed work areas: every table is opened into the same numbered area on every
// workstation, and code reaches a table by its number. A number belongs to one table, or
// to a few tables that are never open at the same time; such numbers carry one name per
// table here.

namespace veq::area {

// The engine picks the lowest free area; for tables opened for one short step.
inline constexpr int FREE = 0;

// Masters, articles and settings
inline constexpr int ARTIKEL = 1;
inline constexpr int WG = 2;
inline constexpr int GRUPPART = 3;
inline constexpr int KG = 4;
inline constexpr int RG = 5;
inline constexpr int FIKONST1 = 6;
inline constexpr int VORDAT = 7;
inline constexpr int DOCUMENT = 8;  // the open document; also the cash-sale lines "BV" and the
                                    // immediate and partial invoice work tables while filled
inline constexpr int PERSDAT = 9;
inline constexpr int LIEFDAT = 10;
inline constexpr int LANGTEXT = 11;
inline constexpr int DIMTEXT = 12;
inline constexpr int ARTIKELB = 13;
inline constexpr int FORD = 14;
inline constexpr int DRUCKTAB = 15;
inline constexpr int FLOSKEL = 17;  // or the alternative text-block table of the text blocks
inline constexpr int SORECH = 18;   // in the reorganisation
inline constexpr int PARTIAL_INVOICE_TARGET = 18;
inline constexpr int VALUTA_START = 20;
inline constexpr int ARTFIKO1 = 20;
inline constexpr int FARBEN = 20;
inline constexpr int KDBAUST = 20;
inline constexpr int FORDZAHL = 22;
inline constexpr int GISART = 23;
inline constexpr int REORG_DOCUMENT = 24;
inline constexpr int ORDER_LINES = 25;  // BESTEL + year, or BESTELL of the newer order set
inline constexpr int BESTELLS = 26;
inline constexpr int MEASUREMENT = 27;  // the job's measurement table (`mvor`)
inline constexpr int DATPROT = 28;
inline constexpr int KDOBJEKT = 29;
inline constexpr int BVUMSATZ = 30;
inline constexpr int FIKONST = 31;
inline constexpr int FIKONST2 = 32;
inline constexpr int KDSTAMM = 33;
inline constexpr int KDFIKO1 = 34;
inline constexpr int KDFIKO2 = 35;
inline constexpr int KDFIKO4 = 37;
inline constexpr int PERSKD = 40;
inline constexpr int EFIRMA = 42;
inline constexpr int VEQBLZ = 45;  // also the settings table of the accounting link
inline constexpr int FIKONST3 = 46;
inline constexpr int FIKONST5 = 47;
inline constexpr int FIKONST6 = 48;
inline constexpr int FIKONST9 = 49;
inline constexpr int VORLAGEN = 50;
inline constexpr int FIKONST4 = 52;
inline constexpr int FAKTFIK1 = 53;
inline constexpr int KDAUFDAT = 54;
inline constexpr int FAKTFIK3 = 55;
inline constexpr int DATEVFIK = 56;

// Fitters, exchange and bookings
inline constexpr int MONTEUR = 60;
inline constexpr int MONTFIK1 = 61;
inline constexpr int MONTNAME = 62;
inline constexpr int MONTEXTE = 63;
inline constexpr int MONTDAT = 64;
inline constexpr int FIKONST8 = 65;
inline constexpr int FIKONST7 = 66;
inline constexpr int VALUTA = 67;  // in the dialogs
inline constexpr int GAEB = 68;
inline constexpr int BESTELL = 69;  // the order register in `stpfad`
inline constexpr int DEBIT = 70;
inline constexpr int RRWFORM = 71;
inline constexpr int TEMP = 72;        // form search
inline constexpr int COMPARISON = 73;  // the comparison view's copy of a document
inline constexpr int OBMEMO = 74;
inline constexpr int LIMEMO = 76;
inline constexpr int KDMEMO = 77;
inline constexpr int KANFRAGE = 78;
inline constexpr int USER = 80;
inline constexpr int AUFMEMO = 81;
inline constexpr int GAEB84S = 82;
inline constexpr int GAEB84 = 83;
inline constexpr int GAEB84V = 83;
inline constexpr int GAEB9084 = 84;
inline constexpr int PICKED_DOCUMENT = 85;  // a document of a kind chosen in a picker
inline constexpr int PSFIRMA = 87;
inline constexpr int PLZ = 88;
inline constexpr int IDSDATA = 89;
inline constexpr int RAPPORT = 89;
inline constexpr int WFENSTER_START = 91;
inline constexpr int TZRECH = 91;  // in the reorganisation
inline constexpr int WHELP = 92;
inline constexpr int OPOSSTAM = 96;
inline constexpr int DATEV = 98;
inline constexpr int OPOS1 = 98;
inline constexpr int OPOS2 = 98;
inline constexpr int XPFADE = 98;
inline constexpr int UGL = 100;
inline constexpr int WFENSTER = 104;  // screen settings and reorganisation
inline constexpr int PROGRAMM = 105;
inline constexpr int OPOS = 106;  // with OPOSSTAM
inline constexpr int VORDATX = 107;
inline constexpr int PERSDATX = 109;
inline constexpr int OPOSCONT = 110;

// Printouts and work tables
inline constexpr int PRINT_LINES = 111;   // PDRUCK, PBESTELL, PARTLIST, PBRIEF, PBV, PFORD ...
inline constexpr int PRINT_HEADER = 112;  // PSDRUCK, PSBESTEL, PSKDFORM, PSAUFMLI, PSBV ...
inline constexpr int PRINT_THIRD = 113;   // PPERSDAT, PLIEFDAT, PARTIKEL, PSSTAMM, PLIEFDRU
inline constexpr int SERIAL_ADDRESSES = 114;
inline constexpr int TEILZAHL = 115;
inline constexpr int POBMEMO = 115;
inline constexpr int PKDMEMO = 116;
inline constexpr int PSMEMO = 118;
inline constexpr int DEBKR = 139;

// Archive and transfers
inline constexpr int AVORDAT = 160;
inline constexpr int APERSDAT = 161;
inline constexpr int ARCHIVE_DOCUMENT = 163;  // also the source table of a copy
inline constexpr int COPY_FIRST = 164;
inline constexpr int ARCHIVAN2 = 165;
inline constexpr int ARCHIVAN = 166;
inline constexpr int ARCHIVE_STAGE = 167;   // a table's copy while its index is built
inline constexpr int ARCHIVE_MOVING = 170;  // 170 to 175: a job's tables while they move
inline constexpr int XLANGTEXT = 191;
inline constexpr int LTSCHL = 193;  // the long long-text keys and their text numbers
inline constexpr int TELVIRA = 192;
inline constexpr int COPY_SECOND = 198;
inline constexpr int VORTEMP = 199;
inline constexpr int PTEMP = 200;
inline constexpr int ARTTEMP = 200;
inline constexpr int FREIDAT = 201;
inline constexpr int PVORDAT = 202;
inline constexpr int PANALYSE4 = 203;
inline constexpr int ANALYSIS_JOBS = 204;  // the job table read by the multi-job analysis

}  // namespace veq::area
