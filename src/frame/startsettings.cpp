// The second half of the defaults step: the firm's option flags, printers, switches,
// label texts, constants, the match index and the base tables.
#include <filesystem>

#include "common/nbox.h"
#include "common/workareas.h"
#include "data/areas.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/globals.h"
#include "frame/savedvars.h"
#include "frame/vorgaben.h"
#include "os/filetools.h"
#include "os/path.h"
#include "tables/catalogue.h"
#include "ui/getlist.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::start {

namespace {

std::string upperTrim(std::string_view s) { return xb::upper(xb::alltrim(s)); }
dbf::WorkArea& select(int area) { return dbf::workspace().select(area); }
double number(dbf::WorkArea& a, std::string_view f) { return a.fieldGet(f).number(); }
// A one-letter flag compared as exact comparison does: the letter, then blanks only.
bool is(dbf::WorkArea& a, std::string_view f, std::string_view letter) {
    return a.hasField(f) && xb::rtrim(fieldText(a, f)) == letter;
}
std::string textOr(dbf::WorkArea& a, std::string_view f, std::string_view fallback) {
    return a.hasField(f) ? fieldText(a, f) : std::string(fallback);
}

// Builds the missing index files of a catalogue table under an exclusive open, so that
// two workstations never build one file at once. The table is then open shared with
// its orders. False when the table could not be had exclusively or shared.
bool buildIndexesExclusive(int areaNo, std::string_view table, const std::string& folder, bool match,
                           bool force) {
    Globals& G = g();
    const TableDef* def = findTable(table);
    if (!def) return false;
    const std::vector<std::string> files = openIndexFiles(*def, table, match);
    bool missing = force;
    for (const auto& f : files)
        if (!os::isFile(netpath(f, folder) + ".ntx")) missing = true;
    dbf::WorkArea& a = select(areaNo);
    if (missing) {
        a.close();
        if (netopen(table, "E", 0, 0, folder)) {
            for (const auto& ix : def->indexes) {
                if (ix.matchOnly && !match) continue;
                if (!ix.opened) continue;
                a.createIndex(os::native(netpath(indexFileName(ix, ""), folder) + ".ntx"),
                              indexKey(ix, KeyOptions{}), false, ix.descending);
            }
            a.close();
        }
        // Another workstation holds the table: it builds, or has built, the files.
    }
    if (a.used()) return true;
    return netopen(table, "S", static_cast<int>(files.size()), G.netdf, folder, files);
}

}  // namespace

bool optionFlags() {
    Globals& G = g();
    dbf::WorkArea& a = select(area::FIKONST7);
    if (!os::isFile(G.stpfad + "fikonst7.dbf")) return true;
    // Read shared: an exclusive open here would end a second workstation starting at once.
    if (!netopen("fikonst7", "R", 0, G.netdf, G.stpfad)) {
        G.ispe2 = G.ispe2 && !xb::eq(G.v832, "N");
        G.titelzeile = " Programmabbruch    ";
        nbox(G.wz, G.wnr, 1, {"Datei fikonst7 von anderem Nutzer gesperrt - Programm wird beendet"});
        dbf::workspace().commitAll();
        dbf::workspace().closeAll();
        throw ProgramEnd("fikonst7 gesperrt");
    }
    G.ispe2 = G.ispe2 && !(a.hasField("V832") ? is(a, "V832", "N") : xb::eq(G.v832, "N"));
    G.eurofaktor = 1;
    G.eurosumme = fieldText(a, "V701");
    G.mitname = G.nameex ? fieldText(a, "V806") : "N";
    G.chrex = fieldText(a, "V810");
    G.docvor = fieldText(a, "V754");
    G.bs1280 = is(a, "V801", "J") || is(a, "V801", "X");
    if (a.hasField("V801")) G.nvendor = number(a, "V820");
    G.ttrennen = is(a, "V812", "J");
    if (is(a, "V813", "N")) G.auffiltern = "N";
    if (fieldText(a, "V722") != " ") G.markzeichen = xb::alltrim(fieldText(a, "V722"));
    G.massneu = is(a, "V707", "J");
    G.massneu1 = G.massneu;
    G.v802 = is(a, "V802", "J") ? "J" : "X";
    if (is(a, "V803", "N")) G.v803 = "N";
    if (a.hasField("V834")) G.leistdat = xb::upper(xb::rtrim(fieldText(a, "V834"))) == "J" ? "J" : "N";
    if (a.hasField("V835") && fieldText(a, "V835") == "J") G.debkrex = "J";
    if (a.hasField("V833")) G.xbestand = fieldText(a, "V833");
    if (a.hasField("V814")) G.aufstart = xb::val(fieldText(a, "V814")).value;
    G.schleifenzahl = 3;
    G.lskexist = fieldText(a, "V844") != "   ";
    G.bildart = fieldText(a, "V704");
    if (xb::alltrim(G.bildart).empty()) G.bildart = "N";
    G.skmerkkenn = fieldText(a, "V844");
    G.alz = fieldText(a, "V750");
    G.rlz = fieldText(a, "V751");
    G.amitlang = fieldText(a, "V752");
    G.rmitlang = fieldText(a, "V753");
    G.v811 = fieldText(a, "V811");
    G.artt2les = is(a, "V811", "J");
    G.isxpform = is(a, "V831", "J");
    a.close();
    return true;
}

void debtorAccounts() {
    Globals& G = g();
    dbf::WorkArea& a = select(area::DEBIT);
    if (!a.used() && os::isFile(G.faktpfad + "debit.dbf"))
        netopen("debit", "S", 4, G.netdf, G.faktpfad, {"debitd", "debitz", "debita", "debitk"});
    if (!a.used() || !a.hasField("PERSNR")) G.debkrex = "N";
}

bool printerSettings() {
    Globals& G = g();
    dbf::WorkArea& a = select(area::FIKONST8);
    if (!netopen("fikonst8", "S", 0, G.netdf, G.stpfad)) return false;
    G.testf = textOr(a, "TEST", "N");
    G.fieldtest = xb::rtrim(G.testf) == "J";
    G.schacht = G.schachtdf = fieldText(a, "SCHACHT");
    G.drucker1 = G.rdrucker1 = fieldText(a, "DRUCKER1");
    G.drucker2 = G.rdrucker2 = fieldText(a, "DRUCKER2");
    G.drucker3 = G.rdrucker3 = fieldText(a, "DRUCKER3");
    G.kopiezahl = number(a, "KOPIEZAHL");
    G.vorschau1 = fieldText(a, "VORSCHAU1");
    G.vorschau2 = fieldText(a, "VORSCHAU2");
    G.vorschau3 = fieldText(a, "VORSCHAU3");
    G.dauswahl = fieldText(a, "DAUSWAHL");
    G.dauswahl2 = fieldText(a, "DAUSWAHL2");
    G.dauswahl3 = fieldText(a, "DAUSWAHL3");
    G.druck = G.kopiezahl;
    G.meldungdf = number(a, "MELDUNG");
    a.close();
    if (G.kopiezahl == 0) G.kopiezahl = 1;
    for (std::string* v : {&G.vorschau1, &G.vorschau2, &G.vorschau3})
        if (xb::alltrim(*v).empty()) *v = "J";
    return true;
}

bool testSwitches() {
    Globals& G = g();
    dbf::WorkArea& a = select(area::FIKONST2);
    G.istest = G.istest1 = G.istest2 = G.istest3 = G.istest4 = false;
    if (!netopen("fikonst2", "S", 0, G.netdf, G.stpfad)) {
        zuneu(16, 31);
        return false;
    }
    const std::string fiko6 = textOr(a, "FIKO6", "N");
    if (a.hasField("TEST")) {
        const std::string t = upperTrim(fieldText(a, "TEST"));
        if (t == "X") G.istest = G.istest1 = G.istest2 = G.istest3 = G.istest4 = true;
        else if (t == "1") G.istest1 = true;
        else if (t == "2") G.istest2 = true;
        else if (t == "3") G.istest3 = true;
        else if (t == "4") G.istest4 = true;
    }
    const std::string f6 = upperTrim(fiko6);
    G.prozfarbe = (f6.empty() || f6 == "N") ? 7 : xb::val(fiko6).value;
    return true;
}

void layoutConstants() {
    Globals& G = g();
    G.sp = 45;
    G.meldezeile = xb::space(static_cast<long>(G.wcol) - 3);
}

void labelTexts() {
    Globals& G = g();
    const Globals defaults;
    for (auto p : {&Globals::masktext1, &Globals::masktext2, &Globals::masktex11, &Globals::masktex12,
                   &Globals::masktex21, &Globals::masktex22, &Globals::masktex23, &Globals::masktex24,
                   &Globals::masktex25, &Globals::masktex26, &Globals::masktex27, &Globals::masktex31,
                   &Globals::masktex32, &Globals::masktex33, &Globals::masktex34, &Globals::masktex35,
                   &Globals::masktex36, &Globals::masktex37, &Globals::masktex38, &Globals::masktex39,
                   &Globals::masktex31a, &Globals::masktex32a, &Globals::masktex33a, &Globals::masktex34a,
                   &Globals::masktex35a, &Globals::masktex36a, &Globals::masktex37a, &Globals::masktex38a,
                   &Globals::masktex39a, &Globals::masktex40})
        G.*p = defaults.*p;
    G.maskpfad = G.stpfad + "MASKTEXT.XBM";
    G.listpfad = G.veqpfad + "LISTE.XBM";
    if (os::isFile(G.maskpfad)) restoreVariables(G.maskpfad, masktextName);
    // The shared list file restores its own setting and nothing else.
    if (!(os::isFile(G.listpfad) && restoreVariables(G.listpfad, listeName).read)) G.sliste = " -,.$%&()#";
    G.ausschluss = ausschlussListe();
}

bool firmConstants() {
    Globals& G = g();
    dbf::WorkArea& a = select(area::FIKONST1);
    if (!a.used() && !netopen("fikonst1", "S", 0, G.netdf, G.stpfad)) return false;
    G.kgfiko = number(a, "KG");
    G.zufiko = number(a, "ZU");
    G.pminfiko = G.minfaktor = G.pmin = number(a, "PMIN");
    G.ustzdf = G.mustz = number(a, "USTZ");
    G.insdf = number(a, "INS");
    G.dlwdf = xb::upper(fieldText(a, "DLW"));
    G.plwdf = xb::upper(fieldText(a, "PLW"));
    const std::string var02 = fieldText(a, "VAR02");
    G.xlwdf = var02 == "  " ? G.plwdf : xb::upper(xb::alltrim(var02));
    G.cupreis = number(a, "CUPREIS");
    if (G.cupreis < 100) G.cupreis = 0;
    const double width = xb::val(textOr(a, "VAR04", "40")).value;
    G.artlaenge = width > 40 ? static_cast<int>(width) : 40;
    G.lwdf = G.plwdf;
    G.num = false;
    G.numdf = 0;
    G.rand = number(a, "LRAND");
    G.zpzdf = fieldText(a, "ZPZ");
    G.lpzdf = textOr(a, "LPZ", "6");
    G.drucker = fieldText(a, "DRUCKER");
    G.lesepause = number(a, "R5") / 100;
    G.r3 = number(a, "R3");
    G.lkfiko = number(a, "R2");
    G.var_03 = textOr(a, "VAR03", "N");
    G.schnitt = "N";
    G.ausgabe = xb::padr(fieldText(a, "SCHNITT"), 8);
    a.close();
    return true;
}

bool firmSwitches() {
    Globals& G = g();
    bool complete = true;
    G.vor = "N";
    dbf::WorkArea& a = select(area::FIKONST2);
    if (a.used()) {
        G.cu = fieldText(a, "CU");
        G.res = fieldText(a, "SICHCOPY");
        G.hilftext = fieldText(a, "HILFEN");
        G.dt = fieldText(a, "DT");
        G.firma = fieldText(a, "FDRUCK");
        G.firma1 = G.firma;
        G.minschalter = textOr(a, "FIKO9", "J");
        G.firmtext = fieldText(a, "FITEXT");
        G.runddf = textOr(a, "RUND", "N");
        G.minart = textOr(a, "FIKO1", "N");
        if (xb::alltrim(G.minart).empty()) G.minart = "N";
        G.lohnmit = fieldText(a, "FIKO2");
        G.adrfont = "1" + fieldText(a, "FIKO3");
        G.pman = textOr(a, "FIKO4", "N");
        G.rrkopie = fieldText(a, "FIKO8");
        if (xb::alltrim(G.rrkopie).empty()) G.rrkopie = "J";
        G.uebrech = textOr(a, "FIKO6", "N");
        G.anrep = xb::upper(textOr(a, "FIKO7", "N"));
        G.uebweis = "N";
        G.lqdf = fieldText(a, "LQ");
        G.match = fieldText(a, "MATCH");
        G.vorart = textOr(a, "VOR", G.vor);
        G.skzeige = xb::upper(fieldText(a, "SK"));
        G.rn = xb::upper(fieldText(a, "RN"));
        G.bn = xb::upper(fieldText(a, "BN"));
        G.gn = xb::upper(fieldText(a, "GN"));
        G.fiko11df = xb::val(fieldText(a, "FIKO11")).value;
        G.fiko10df = fieldText(a, "FIKO10");
        a.close();
    } else {
        complete = false;
    }

    // Match-code index files: built when both match files are missing.
    if (xb::rtrim(G.match) == "J" && !os::isFile(G.pfad + "artmatch.ntx") && !os::isFile(G.pfad + "shkmatch.ntx"))
        complete = buildIndexesExclusive(area::ARTIKELB, "ARTIKELB", G.pfad, true, true) && complete;

    // Currency.
    double rust = 0;
    select(area::VALUTA_START);
    if (os::isFile(G.stpfad + "VALUTA.DBF")) {
        if (netopen("VALUTA", "S", 0, G.netdf, G.stpfad)) {
            dbf::WorkArea& v = dbf::workspace().current();
            rust = v.hasField("RUST") ? number(v, "RUST") : rust;
            G.rustdf = rust;
            v.close();
        } else {
            complete = false;
        }
    }
    G.valuta = G.valuta1 = "EUR";
    G.valutadf = G.valuta;

    // Article search settings.
    select(area::ARTFIKO1);
    if (os::isFile(G.stpfad + "ARTFIKO1.DBF")) {
        if (netopen("ARTFIKO1", "S", 0, G.netdf, G.stpfad)) {
            dbf::WorkArea& s = dbf::workspace().current();
            G.suchfolg = xb::left(xb::alltrim(fieldText(s, "SUCHWAHL")), 1);
            G.kdnum = s.fieldGet("KDNUM");
            s.close();
        } else {
            complete = false;
        }
    }

    // Colour table: only opened, as a test that it is there.
    select(area::FARBEN);
    if (netopen("FARBEN", "S", 0, G.netdf, G.pfad)) dbf::workspace().area(area::FARBEN).close();
    else complete = false;
    G.bsp = 45;

    // Printer table, its index built under an exclusive open when it is missing.
    G.druckpfad = os::isFile(G.localpfad + "drucktab.dbf") ? G.localpfad : G.stpfad;
    if (buildIndexesExclusive(area::DRUCKTAB, "DRUCKTAB", G.druckpfad, true, false)) {
        dbf::WorkArea& d = dbf::workspace().area(area::DRUCKTAB);
        d.seek(xb::Value(G.drucker));
    } else {
        complete = false;
    }
    G.num = false;
    G.numdf = 0;
    return complete;
}

}  // namespace veq::start
