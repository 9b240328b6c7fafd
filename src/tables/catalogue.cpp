#include "tables/catalogue.h"

#include <algorithm>
#include <cctype>

#include "dbf/fieldguard.h"
#include "dbf/numberseek.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

using enum KeyRule;

// The job-master date orders put the newest date first within one name or project.
constexpr std::string_view kByNameDate =
    "upper(kurzname)+ str(2099-year(datum))+str(12-month(datum))+str(31-day(datum))";
constexpr std::string_view kByNameUpdate =
    "upper(kurzname)+ str(2099-year(update))+str(12-month(update))+str(31-day(update))";
constexpr std::string_view kByProjectDate =
    "upper(projekt)+ str(2099-year(datum))+str(12-month(datum))+str(31-day(datum))";
constexpr std::string_view kByProjectUpdate =
    "upper(projekt)+ str(2099-year(update))+str(12-month(update))+str(31-day(update))";

std::vector<IndexDef> jobMasterIndexes(bool archive) {
    auto n = [archive](std::string_view plain, std::string_view archived) {
        return archive ? archived : plain;
    };
    return {
        {n("VORDAT", "AVORDAT"), "vorgang"},
        {n("VORDATA", "AVORDATA"), kByNameDate, JobDate, kByNameUpdate},
        {n("VORDATP", "AVORDATP"), kByProjectDate, JobDate, kByProjectUpdate},
        {n("VORDATD", "AVORDATD"), "datum", Fixed, {}, true},
        {n("VORDATK", "AVORDATK"), "persnr+strzero(99999-vorgang,5)"},
    };
}

std::vector<IndexDef> customerIndexes(bool archive) {
    auto n = [archive](std::string_view plain, std::string_view archived) {
        return archive ? archived : plain;
    };
    return {
        {n("PERSDAT", "APERSDAT"), "val(persnr)"},
        {n("PERSKURZ", "APERSKURZ"), "upper(kurzname)"},
        {n("PERSDAT2", "APERSDAT2"), "persnr"},
        {n("PERSPLZ", "APERSPLZ"), "plz+upper(ort)"},
        {n("PERSORT", "APERSORT"), "upper(ort+adr3)"},
        {n("PERSADR3", "APERSADR3"), "upper(adr3)"},
        {n("PERSTEL", "APERSTEL"), "upper(telefon)"},
        {n("PERSNAM", "APERSNAM"), "upper(name+vorname)", NameField, "upper(adr1)"},
        {n("PERSVOR", "APERSVOR"), "upper(vorname)", NameField, "upper(adr1)"},
        // Opened by no function on the live side; the archive keeps it current, its tenth
        // order, behind the nine that every user numbers alike.
        {n("PERSADR1", "APERSADR1"), "upper(adr1)", Fixed, {}, false, false, archive},
    };
}

// A position table: one index of the table's own name on the line number.
TableDef positions(std::string_view name, std::string_view folder, int area) {
    return {name, folder, "SATZAUF", area, {{name, "apos"}}, {}};
}

std::vector<TableDef> build() {
    std::vector<TableDef> t;
    // Articles, groups and texts (folder of the article data).
    t.push_back({"ARTIKEL", "veqpfad", "artikelstruct", area::ARTIKEL,
                 {{"ARTIKEL", "upper(artsch)+lieferer"},
                  {"ARTTEXT", "upper(left(arttext1,25))"},
                  {"ARTLIEF", "upper(lieferer + artsch)"},
                  {"ARTWG", "lieferer + wg + artsch"},
                  {"ARTTEXT2", "upper(left(arttext2,15))"},
                  {"ARTRG", "rg"}},
                 {{"KG", "KG"}, {"RG", "RG"}, {"ARTSCH", "ARTIKELB", true}}});
    t.push_back({"WG", "veqpfad", "wgstruct", area::WG, {{"WG", "wg"}}, {}});
    t.push_back({"GISART", "veqpfad", "gisartstruct", area::GISART, {{"GISART", "upper(artsch)"}}, {}});
    t.push_back({"GRUPPART", "veqpfad", "gruppartstruct", area::GRUPPART, {{"GRUPPART", "artsch"}}, {}});
    t.push_back({"KG", "veqpfad", "kgstruct", area::KG, {{"KG", "kg"}}, {}});
    t.push_back({"RG", "veqpfad", "rgstruct", area::RG, {{"RG", "rg"}}, {}});
    t.push_back({"LANGTEXT", "veqpfad", "langtextstruct", area::LANGTEXT, {{"LANGTEXT", "lieferer+ltnr+znr"}}, {}});
    t.push_back({"LTSCHL", "veqpfad", "ltschlstruct", area::LTSCHL, {{"LTSCHL", "lieferer+langnr"}}, {}});
    t.push_back({"DIMTEXT", "veqpfad", "dimtextstruct", area::DIMTEXT,
                 {{"DIMTEXT", "artsch"},
                  {"DIMTEXT2", "arttext1"},
                  {"DIMTEXT1", "ltnr"},
                  {"DIMTEXT3", "lieferer+artsch", LiefererField, "artsch"}},
                 {}});
    t.push_back({"ARTIKELB", "veqpfad", "artikelbstruct", area::ARTIKELB,
                 {{"ARTIKELB", "UPPER(artsch)+lieferer", LiefererField, "upper(artsch)"},
                  {"ARTMATCH", "match", Fixed, {}, false, true},
                  {"SHKMATCH", "artsch2", Fixed, {}, false, true},
                  {"ARTIKB", "lieferer + upper(artsch)", LiefererField, "upper(artsch)"}},
                 {}});
    // Text and letter blocks lie in the text-block folder (by default the article data folder).
    t.push_back({"FLOSKEL", "flpfad", "floskelstruct", area::FLOSKEL, {{"FLOSKEL", "upper(artsch)"}}, {}});
    t.push_back({"BAUST", "flpfad", "floskelstruct", area::FLOSKEL, {{"BAUST", "artsch"}}, {}});
    t.push_back({"ARTETI", "veqpfad", "", area::FREE, {{"ARTETI", "artsch"}}, {}});
    // The workstation's full-text result: copies of the articles found.
    t.push_back({"ARTTEMP", "alpfad", "arttempstruct", area::ARTTEMP,
                 {{"ARTTEMP", "artsch"},
                  {"ARTTEMP1", "upper(left(arttext1,25))"},
                  {"ARTTEMP2", "lieferer+artsch"},
                  {"ARTTEMP3", "lieferer + wg + artsch"},
                  {"ARTTEMP4", "upper(left(arttext2,25))"}},
                 {}});
    t.push_back({"TEILZAHL", "veqpfad", "teilzahlstruct", area::TEILZAHL,
                 {{"TEILZAHL", "vorgang + dtos(datum)"}, {"TEILZAHL2", "rnr"}}, {}});
    t.push_back({"DATPROT", "veqpfad", "datprotstruct", area::DATPROT, {{"DATPROT", "vorblock"}}, {}});
    // The import's long texts of one file, before they go into LANGTEXT.
    t.push_back({"XLANGTEXT", "alpfad", "langtextstruct", area::XLANGTEXT, {{"XLANGTEXT", "lieferer+ltnr+znr"}}, {}});
    t.push_back({"PDATPROT", "alpfad", "pdatprotstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PDIRLIST", "alpfad", "pdirliststruct", area::PRINT_LINES, {}, {}});
    t.push_back({"BVUMSATZ", "veqpfad", "bvumsatzstruct", area::BVUMSATZ,
                 {{"BVUMSATZ", "bvnr"}, {"BVUMSART", "art+dtos(datum)"}, {"BVUMSDAT", "datum"}},
                 {}});
    t.push_back({"FARBEN", "pfad", "st23", area::FARBEN, {}, {}});

    // Masters and settings.
    t.push_back({"PERSDAT", "stpfad", "st1", area::PERSDAT, customerIndexes(false), {}});
    t.push_back({"LIEFDAT", "stpfad", "st2", area::LIEFDAT,
                 {{"LIEFDAT", "val(persnr)"},
                  {"LIEFKURZ", "upper(kurzname)"},
                  {"LIEFDAT2", "persnr"},
                  {"LKZ", "li"},
                  {"LIEFORT", "upper(ort)"},
                  {"LIEFADR1", "upper(adr1)"},
                  {"LIEFTEL", "telefon"}},
                 {}});
    t.push_back({"VORDAT", "stpfad", "st3", area::VORDAT, jobMasterIndexes(false),
                 {{"PERSNR", "PERSDAT"}}});
    t.push_back({"FIKONST1", "stpfad", "st6", area::FIKONST1, {}, {}});
    t.push_back({"FAKTFIK1", "stpfad", "faktfik1struct", area::FAKTFIK1, {}, {}});
    t.push_back({"FIKONST2", "stpfad", "st7", area::FIKONST2, {}, {}});
    t.push_back({"FIKONST3", "stpfad", "st8", area::FIKONST3, {}, {}});
    t.push_back({"FIKONST4", "stpfad", "st9", area::FIKONST4, {}, {}});
    t.push_back({"FIKONST5", "stpfad", "st10", area::FIKONST5, {}, {}});
    t.push_back({"FIKONST6", "stpfad", "st11", area::FIKONST6, {}, {}});
    t.push_back({"FIKONST7", "stpfad", "st12", area::FIKONST7, {}, {}});
    t.push_back({"FIKONST8", "stpfad", "st13", area::FIKONST8, {}, {}});
    t.push_back({"FIKONST9", "stpfad", "st14", area::FIKONST9, {}, {}});
    t.push_back({"EFIRMA", "stpfad", "st36", area::EFIRMA, {}, {}});
    t.push_back({"VALUTA", "stpfad", "st22", area::VALUTA, {}, {}});
    t.push_back({"PLZ", "stpfad", "st21", area::PLZ, {{"PLZ", "plz"}, {"PLZORT", "upper(ort)"}}, {}});
    t.push_back({"BESTELLS", "stpfad", "st29", area::BESTELLS, {{"BESTELLS", "upper(bestnr)"}}, {}});
    // The order register has the fields of BESTELLS; the order lines of the newer set,
    // also named BESTELL, lie in the article data folder.
    t.push_back({"BESTELL", "stpfad", "st29", area::BESTELL, {{"BESTELL", "upper(bestnr)"}}, {}});
    t.push_back({"LIMEMO", "stpfad", "st31", area::LIMEMO, {{"LIMEMO", "persnr"}}, {}});
    t.push_back({"KDMEMO", "kdpfad", "st31", area::KDMEMO, {{"KDMEMO", "persnr"}}, {}});
    t.push_back({"OBMEMO", "kdpfad", "obmemostruct", area::OBMEMO, {{"OBMEMO", "obnr"}}, {}});
    // The customer-service data of the sibling product: read here, never made.
    t.push_back({"KDOBJEKT", "kdpfad", "", area::KDOBJEKT, {{"KDOBJEKT", "obnr"}}, {}});
    t.push_back({"PERSKD", "kdpfad", "", area::PERSKD, {{"PERSKD", "persnr"}}, {}});
    // The customer service's reports, into which the report entry writes single records.
    // Its index is the sibling product's, on a key of its own choosing: opened, never
    // checked against a key or built here.
    t.push_back({"RAPPORT", "kdpfad", "", area::RAPPORT, {}, {}});
    t.push_back({"KDAUFDAT", "kdaufpfad", "", area::KDAUFDAT, {{"KDAUFDAT", "obauf"}}, {}});
    t.push_back({"AUFMEMO", "stpfad", "st40", area::AUFMEMO, {{"AUFMEMO", "aufnr"}}, {}});
    t.push_back({"DRUCKTAB", "druckpfad", "st4", area::DRUCKTAB,
                 {{"DRUCKTAB", "upper(druckname)"}}, {}});

    // Receivables and bookings.
    t.push_back({"FORD", "faktpfad", "fordstruct", area::FORD,
                 {{"FORD", "persnr+rnr"},
                  {"FORDFA", "upper(fa)+dtos(rdat)"},
                  {"FORDFAL", "dtos(falldat)"},
                  {"FORDDAT", "rdat"},
                  {"FORDNR", "persnr+dtos(rdat)"},
                  {"FORDRNR", "rnr"},
                  {"FORDPNR", "val(persnr)"},
                  {"FORDVOR", "persnr+vorgang"},
                  {"FORDSORT", "upper(sortfeld)"}},
                 {}});
    // The invoicing program's payments: read only, never made or changed here.
    t.push_back({"FORDZAHL", "faktpfad", "", area::FORDZAHL, {{"FORDZAHL", "persnr+vorgang"}}, {}});
    t.push_back({"DEBIT", "faktpfad", "debitstruct", area::DEBIT,
                 {{"DEBITD", "rnr"}, {"DEBITZ", "rdat"}, {"DEBITA", "vorgang"}, {"DEBITK", "gegen"}},
                 {}});
    // The chart of debtor accounts exists only in a firm that keeps debtor accounts.
    t.push_back({"DEBKR", "faktpfad", "debkrstruct", area::DEBKR, {{"DEBKR", "konto"}, {"DEBKRN", "ktobez"}}, {}, true});
    t.push_back({"OPOS2", "faktpfad", "opos2struct", area::OPOS2, {{"OPOS2", "persnr"}}, {}});
    // The accounting export: its settings and the work tables of a DATEV run.
    t.push_back({"FAKTFIK3", "faktpfad", "faktfik3struct", area::FAKTFIK3, {}, {}});
    t.push_back({"DATEVFIK", "faktpfad", "datevfikstruct", area::DATEVFIK, {}, {}});
    t.push_back({"DATEV", "faktpfad", "datevstruct", area::DATEV, {}, {}});
    t.push_back({"OPOS", "faktpfad", "oposstruct", area::OPOS, {}, {}});
    t.push_back({"OPOS1", "faktpfad", "opos1struct", area::OPOS1, {}, {}});
    t.push_back({"OPOSSTAM", "faktpfad", "oposstamstruct", area::OPOSSTAM, {}, {}});
    t.push_back({"OPOSCONT", "faktpfad", "datevstruct", area::OPOSCONT, {}, {}});

    // Fitter files.
    t.push_back({"MONTEUR", "montpfad", "", area::MONTEUR,
                 {{"MONTEUR", "nr"},
                  {"MONTAUF", "val(vorgang)"},
                  {"MONTAZK", "vorgang+dtos(datum)"},
                  {"MONTVN", "vorgang+montname+dtos(datum)"},
                  {"MONTDAT", "dtos(datum)+montname"},
                  {"MONTMONT", "montname+dtos(datum)"}},
                 {}});
    t.push_back({"MONTNAME", "montpfad", "", area::MONTNAME, {{"MONTNAME", "montname"}}, {}});
    t.push_back({"MONTEXTE", "montpfad", "", area::MONTEXTE, {{"MONTEXTE", "mtnr"}}, {}});
    t.push_back({"MONTDAT", "montpfad", "", area::MONTDAT, {{"MONTDAT1", "vorgang"}}, {}});
    t.push_back({"MONTUR", "montpfad", "", area::MONTDAT,
                 {{"MONTUR", "montname+dtos(ubeginn)"}, {"MONTURD", "ubeginn"}}, {}});

    // Workstation, help and report tables.
    t.push_back({"USER", "localpfad", "st24", area::USER, {}, {}});
    t.push_back({"WFENSTER", "fensterpfad", "st25", area::WFENSTER, {{"WFENSTER", "app"}}, {}});
    t.push_back({"PROGRAMM", "progpfad1", "st20", area::PROGRAMM, {{"PROGRAMM", "lfd"}}, {}});
    t.push_back({"VORLAGEN", "vorlagenpfad", "st26", area::VORLAGEN, {{"VORLAGEN", "vorlage"}}, {}});
    t.push_back({"IDSDATA", "idspfad", "idsdatastruct", area::IDSDATA, {}, {}});
    t.push_back({"WHELP", "hilfenpfad", "st27", area::WHELP, {{"WHELP", "fenster"}}, {}});
    t.push_back({"RRWFORM", "reportpfad", "st35", area::RRWFORM,
                 {{"RRWFORM", "upper(formular)"}, {"RRWFORM1", "nummer"}}, {}});
    // The notes printouts and the note pad, one record each.
    t.push_back({"PKDMEMO", "alpfad", "pkdmemostruct", area::PKDMEMO, {}, {}});
    t.push_back({"POBMEMO", "alpfad", "pobmemostruct", area::POBMEMO, {}, {}});
    t.push_back({"KANFRAGE", "alpfad", "kanfragestruct", area::KANFRAGE, {}, {}});
    // The catalogue's printout reads a copy of the entries it prints.
    t.push_back({"PFORMLIST", "alpfad", "st35", area::PRINT_LINES, {}, {}});
    // The group article list reads one record per group with its components.
    t.push_back({"PGRUPPAR", "alpfad", "pgrupparstruct", area::PRINT_LINES, {}, {}});
    // The keys a repricing found no price data for.
    t.push_back({"PNEUPREI", "alpfad", "pneupreistruct", area::PRINT_LINES, {}, {}});
    // The letterhead's source carries no index; its copy in the list folder has one.
    t.push_back({"PSFIRMA", "alpfad", "st28", area::PSFIRMA, {{"PSFIRMA", "link"}}, {}});
    t.push_back({"PSMEMO", "alpfad", "psmemostruct", area::PSMEMO, {{"PSMEMO", "link"}}, {}});
    // The print work tables of documents: the lines relate to their header by LINK.
    t.push_back({"PDRUCK", "alpfad", "pdruckstruct", area::PRINT_LINES, {{"PDRUCK", "link"}}, {}});
    t.push_back({"PRG", "alpfad", "prgstruct", area::PRINT_LINES, {}, {}});
    // The receivables and turnover overview, and the invoice number list.
    t.push_back({"PSUMSATZ", "alpfad", "psumsatzstruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PUMSATZ", "alpfad", "pumsatzstruct", area::PRINT_LINES, {{"PUMSATZ", "link"}}, {}});
    t.push_back({"PDEBIT", "alpfad", "pdebitstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PBVUMS", "alpfad", "pbvumsstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PSBVUMS", "alpfad", "psbvumsstruct", area::PRINT_HEADER, {}, {}});
    // The cash-sale receipt: its lines relate to the one header record by LINK.
    t.push_back({"PSBV", "alpfad", "psbvstruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PBV", "alpfad", "pbvstruct", area::PRINT_LINES, {{"PBV", "link"}}, {}});
    t.push_back({"PWG", "alpfad", "pwgstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PARTVKLS", "alpfad", "partvklsstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PLAGERLST", "alpfad", "plagerlststruct", area::PRINT_LINES, {}, {}});
    t.push_back({"SARTLIST", "alpfad", "sartliststruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PARTLIST", "alpfad", "partliststruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PALILIST", "alpfad", "paliliststruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PSDRUCK", "alpfad", "psdruckstruct", area::PRINT_HEADER, {}, {}});
    // The material order lists: the print pair, and the line buffer of a UGL file.
    t.push_back({"PSBESTEL", "alpfad", "psbestelstruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PBESTELL", "alpfad", "pbestellstruct", area::PRINT_LINES, {{"PBESTELL", "link"}}, {}});
    t.push_back({"UGL", "alpfad", "uglstruct", area::UGL, {}, {}});
    // A GAEB 90 export: the document's lines as the file writers read them, the header
    // and the records of the transfer list, and the lines of the file.
    t.push_back({"GAEB9084", "alpfad", "gaeb9084struct", area::GAEB9084, {}, {}});
    t.push_back({"GAEB84S", "alpfad", "gaeb84sstruct", area::GAEB84S, {}, {}});
    t.push_back({"GAEB84", "alpfad", "gaeb84struct", area::GAEB84, {}, {}});
    t.push_back({"GAEB84V", "alpfad", "gaeb84vstruct", area::GAEB84V, {}, {}});
    t.push_back({"PSLIEFDR", "alpfad", "psliefdrstruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PLIEFDRU", "alpfad", "pliefdrustruct", area::PRINT_THIRD, {{"PLIEFDRU", "link"}}, {}});
    t.push_back({"PSAUFMLI", "alpfad", "psaufmlistruct", area::PRINT_HEADER, {}, {}});
    t.push_back({"PAUFMLIS", "alpfad", "paufmlisstruct", area::PRINT_LINES, {{"PAUFMLIS", "link"}}, {}});
    // The text-block lists: one record per print line.
    t.push_back({"PFLOSKEL", "alpfad", "pfloskelstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PBFLOSKL", "alpfad", "pfloskelstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PSTCKLIS", "alpfad", "pstcklisstruct", area::PRINT_LINES, {{"PSTCKLIS", "link"}}, {}});
    t.push_back({"PVORDAT", "alpfad", "pvordatstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"PVORGANG", "alpfad", "pvorgangstruct", area::PRINT_LINES, {}, {}});
    t.push_back({"DATWAHL", "impfad", "datwahlstruct", area::FREE, {{"DATWAHL", "datnamen"}}, {}});

    // Documents and position work tables.
    t.push_back(positions("V#", "vorpfad", area::DOCUMENT));
    t.push_back(positions("A#", "angpfad", area::DOCUMENT));
    t.push_back(positions("R#", "recpfad", area::DOCUMENT));
    t.push_back(positions("L#", "lvzpfad", area::DOCUMENT));
    t.push_back(positions("G#", "gutpfad", area::DOCUMENT));
    // A cash sale's lines: each running program sells in its own list folder.
    t.push_back(positions("BV", "alpfad", area::DOCUMENT));
    t.push_back(positions("SORECH", "veqpfad", area::SORECH));
    t.push_back(positions("TZRECH", "alpfad", area::TZRECH));
    t.push_back(positions("TZTEMP", "alpfad", area::FREE));
    t.push_back(positions("AVTEMP", "localpfad", area::COMPARISON));
    t.push_back({"M#", "masspfad", "MSATZAUF", area::MEASUREMENT,
                 {{"M#", "APOS+NR", Measurement, "APOS+LFDNR+NR"}}, {}});
    t.push_back({"BESTEL#", "veqpfad", "veq28", area::ORDER_LINES,
                 {{"BESTEL#", "apos"},
                  {"BESTEM#", "upper(bestnr)+str(apos)"},
                  {"BESTEN#", "upper(lkz)+upper(bestnr)+str(apos)"}},
                 {}});
    t.push_back({"BESTELL", "veqpfad", "veq28", area::ORDER_LINES,
                 {{"BESTELL", "LKZ+BESTNR+APOSSTR"},
                  {"BESTELL1", "bestnr+aposstr"},
                  {"BESTELL2", "lkz+bestnr+aposstr"}},
                 {}});

    // Archive and transfers. VORDATX and PERSDATX lie in the root of a transfer's target
    // drive, which no folder variable holds.
    t.push_back({"AVORDAT", "avstammpfad", "st3", area::AVORDAT, jobMasterIndexes(true), {}});
    t.push_back({"APERSDAT", "avstammpfad", "st1", area::APERSDAT, customerIndexes(true), {}});
    t.push_back({"VORDATX", "", "st3", area::VORDATX, {{"VORDATX", "vorgang"}}, {}});
    t.push_back({"PERSDATX", "", "st1", area::PERSDATX, {{"PERSDATX", "persnr"}}, {}});
    t.push_back({"FREIDAT", "archpfad", "st37", area::FREIDAT, {}, {}});
    t.push_back({"ARCHIVAN", "alpfad", "st38", area::ARCHIVAN, {{"ARCHIVAN", "persnr"}}, {}});
    t.push_back({"ARCHIVAN2", "alpfad", "st39", area::ARCHIVAN2, {}, {}});
    return t;
}

// '#' in a pattern stands for one or more digits.
bool matches(std::string_view pattern, std::string_view name) {
    const auto hash = pattern.find('#');
    if (hash == std::string_view::npos) return pattern == name;
    const auto prefix = pattern.substr(0, hash);
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) return false;
    const auto rest = name.substr(prefix.size());
    return std::all_of(rest.begin(), rest.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The work tables of the list folder (TableDef::workTable): the print work tables, the
// full-text result and the line buffers of the files written for other programs. Not
// the letterhead PSFIRMA (in the list folder it may be the firm's only one), nor the
// notes and the note pad, nor what an import or the archive carries from one run on.
constexpr std::string_view kWorkTables[] = {
    "ARTTEMP",  "PDATPROT", "PDIRLIST", "PFORMLIST", "PGRUPPAR", "PNEUPREI", "PSMEMO",   "PDRUCK",
    "PRG",      "PSUMSATZ", "PUMSATZ",  "PDEBIT",    "PBVUMS",   "PSBVUMS",  "PSBV",     "PBV",
    "PWG",      "PARTVKLS", "PLAGERLST", "SARTLIST", "PARTLIST", "PALILIST", "PSDRUCK",  "PSBESTEL",
    "PBESTELL", "UGL",      "GAEB9084", "GAEB84S",   "GAEB84",   "GAEB84V",  "PSLIEFDR", "PLIEFDRU",
    "PSAUFMLI", "PAUFMLIS", "PFLOSKEL", "PBFLOSKL",  "PSTCKLIS", "PVORDAT",  "PVORGANG"};

// The masters keyed by a number the program hands out (TableDef::numbered).
constexpr std::string_view kNumberedMasters[] = {"PERSDAT", "LIEFDAT", "VORDAT", "APERSDAT", "AVORDAT"};

// The article data: the master backup takes it on request, as it may be large.
constexpr std::string_view kArticleData[] = {"ARTIKEL", "ARTIKELB", "DIMTEXT", "LANGTEXT"};
// The folders of the job documents and measurements, one table per job.
constexpr std::string_view kJobFolders[] = {"vorpfad", "angpfad", "recpfad", "lvzpfad", "gutpfad", "masspfad"};

template <std::size_t N>
bool among(const std::string_view (&list)[N], std::string_view name) {
    return std::find(std::begin(list), std::end(list), name) != std::end(list);
}

Kept keptOf(const TableDef& def) {
    if (def.workTable) return Kept::WorkTable;
    if (def.folder.empty()) return Kept::Transfer;
    if (def.layout.empty()) return Kept::Elsewhere;
    if (def.folder == "alpfad" || def.folder == "localpfad") return Kept::Workstation;
    if (def.folder == "archpfad" || def.folder == "avstammpfad") return Kept::Archive;
    if (def.name.find('#') != std::string_view::npos && among(kJobFolders, def.folder)) return Kept::Jobs;
    if (among(kArticleData, def.name)) return Kept::Articles;
    return Kept::Masters;
}

std::vector<TableDef> classified(std::vector<TableDef> t) {
    for (TableDef& def : t) {
        def.workTable = def.folder == "alpfad" && among(kWorkTables, def.name);
        def.kept = keptOf(def);
        def.numbered = among(kNumberedMasters, def.name);
    }
    return t;
}

// The engine guards the number orders from the first table opened on.
[[maybe_unused]] const bool kNumberOrdersGuarded = (dbf::setNumberOrderRule(&isNumberOrder), true);

// The engine guards the fields a gate decides from the first table opened on.
[[maybe_unused]] const bool kGatedFieldsGuarded = (dbf::setGuardedFieldRule(&isGuardedField), true);

// The field a key orders by where it orders by one field alone, through the functions
// that keep a field's order or its value, or order by a part of it from its start
// ("val(persnr)", "str(vorgang,5)", "upper(alltrim(persnr))", "left(persnr,5)",
// "descend(vorgang)": the field, lower case, without an alias); empty where the key
// joins several fields or reckons with one ("persnr+strzero(99999-vorgang,5)").
std::string soleField(std::string_view key) {
    std::string k;
    for (const char c : xb::lower(std::string(key)))
        if (c != ' ') k += c;
    static constexpr std::string_view kKeeping[] = {"val(", "str(", "strzero(", "alltrim(", "trim(",
                                                    "ltrim(", "rtrim(", "upper(", "padl(", "padr(",
                                                    "left(", "substr(", "descend("};
    for (bool unwrapped = true; unwrapped;) {
        unwrapped = false;
        for (const std::string_view f : kKeeping) {
            if (k.rfind(f, 0) != 0 || k.back() != ')') continue;
            // The function's first argument: up to its first comma outside parentheses.
            std::string inner = k.substr(f.size(), k.size() - f.size() - 1);
            int depth = 0;
            for (std::size_t i = 0; i < inner.size(); ++i) {
                depth += inner[i] == '(' ? 1 : inner[i] == ')' ? -1 : 0;
                if (depth < 0) return {};
                if (depth == 0 && inner[i] == ',') {
                    inner.resize(i);
                    break;
                }
            }
            k = inner;
            unwrapped = true;
            break;
        }
    }
    if (const std::size_t arrow = k.rfind("->"); arrow != std::string::npos) k = k.substr(arrow + 2);
    const bool plain = !k.empty() && k.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
    return plain ? k : std::string();
}

// The field that holds a numbered master's number: the one its first order, its number
// order, is keyed by ("persnr", "vorgang").
std::string numberFieldOf(const TableDef& def) {
    return def.indexes.empty() ? std::string() : soleField(def.indexes.front().key);
}

}  // namespace

bool isNumberOrder(std::string_view tableFile, std::string_view keyExpr) {
    std::string_view name = tableFile.substr(tableFile.find_last_of("/\\") + 1);
    name = name.substr(0, name.rfind('.'));
    const std::string wanted = xb::upper(std::string(name));
    for (const TableDef& t : catalogue()) {
        if (!t.numbered || t.name != wanted) continue;
        const std::string field = numberFieldOf(t);
        return !field.empty() && soleField(keyExpr) == field;
    }
    return false;
}

bool isGuardedField(std::string_view tableFile, std::string_view field) {
    std::string_view name = tableFile.substr(tableFile.find_last_of("/\\") + 1);
    name = name.substr(0, name.rfind('.'));
    const std::string table = xb::upper(name);
    const std::string f = xb::upper(field);
    if (table == "VORDAT" || table == "AVORDAT") return f == "RNR" || f == "RDAT" || f == "GNR" || f == "GDAT";
    if (table == "FIKONST1") {
        // The counters of the invoice circles and the credit notes, whose ranges the
        // numbering decides, and beside each the field of where its drawing began (its
        // name and "AB"). The job, order and cash sale counters are set by hand as they
        // stand.
        static constexpr std::string_view kCounters[] = {"RNUMMER", "RNUMMER1", "RNUMMER2", "GNUMMER"};
        const std::string_view ofCounter = f.ends_with("AB") ? std::string_view(f).substr(0, f.size() - 2) : f;
        return among(kCounters, ofCounter);
    }
    if (table == "ARTIKEL") return f == "BESTAND";
    // A booking's mark (handed over, held by a run), a receivable's open sum and a
    // partial payment's amount.
    if (table == "DEBIT") return f == "ERL";
    if (table == "FORD") return f == "OPSUMME";
    if (table == "TEILZAHL") return f == "BETRAG";
    return false;
}

std::span<const TableDef> catalogue() {
    static const std::vector<TableDef> tables = classified(build());
    return tables;
}

const TableDef* findTable(std::string_view name) {
    const std::string wanted = xb::upper(xb::alltrim(name));
    for (const auto& t : catalogue())
        if (matches(t.name, wanted)) return &t;
    return nullptr;
}

const TableDef* findTable(std::string_view name, std::string_view folder) {
    const std::string wanted = xb::upper(xb::alltrim(name));
    const std::string wantedFolder = xb::lower(xb::alltrim(folder));
    for (const auto& t : catalogue())
        if (matches(t.name, wanted) && t.folder == wantedFolder) return &t;
    return nullptr;
}

std::string numberPart(const TableDef& def, std::string_view name) {
    const auto hash = def.name.find('#');
    if (hash == std::string_view::npos) return {};
    return std::string(xb::alltrim(name)).substr(hash);
}

std::string indexFileName(const IndexDef& index, std::string_view number) {
    std::string file(index.file);
    const auto hash = file.find('#');
    if (hash != std::string::npos) file.replace(hash, 1, number);
    return file;
}

std::string_view indexKey(const IndexDef& index, const KeyOptions& options) {
    switch (index.rule) {
    case JobDate: return options.byUpdate ? index.altKey : index.key;
    case NameField: return options.hasName ? index.key : index.altKey;
    case LiefererField: return options.hasLieferer ? index.key : index.altKey;
    case Measurement: return options.massneu ? index.altKey : index.key;
    case Fixed: break;
    }
    return index.key;
}

std::vector<std::string> openIndexFiles(const TableDef& def, std::string_view name, bool match) {
    std::vector<std::string> files;
    const std::string number = numberPart(def, name);
    for (const auto& ix : def.indexes) {
        if (!ix.opened || (ix.matchOnly && !match)) continue;
        files.push_back(indexFileName(ix, number));
    }
    return files;
}

}  // namespace veq
