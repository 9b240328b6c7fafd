/*
 * Turns a computed cash sale into the two tables the report prints from, one header row and one
 * row per receipt line, and starts the printout. bvVorbereiten must run first: it empties both
 * tables and writes the header without totals. bv1 then appends the lines through pbvaus, adds the
 * totals to that header row and prints. The header table is closed between the two steps, so the
 * row passes from one to the other on disk.
 */
#include "sales/bvdruck.h"

#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "tables/saleslayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Fills the header row just added. The customer's work area must already stand on the buyer; at
// end of file the row gets no mail address.
void kopfSchreiben(dbf::WorkArea& h, const BvKopf& k) {
    h.fieldPut("LINK", xb::Value("1"));
    if (k.bvfiko1 == "J") h.fieldPut("FIKOPF1", xb::Value(g<FirmSettings>().firmtext));
    addressBlock(h);
    const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
    if (kunde.used() && !kunde.eof() && kunde.hasField("ADR4")) h.fieldPut("MAIL", xb::Value(fieldText(kunde, "ADR4")));
    letterheadLines(h);
    h.fieldPut("T_VORGANG", xb::Value("Barverkauf Nr.:"));
    h.fieldPut("T_AUFTRAG", xb::Value("BV-Auftrag:"));
    h.fieldPut("T_KUNDENNR", xb::Value("Kundennummer:"));
    h.fieldPut("T_DATUM", xb::Value("Datum:"));
    h.fieldPut("T_PROJEKT", xb::Value("Projekt:"));
    h.fieldPut("AUFTRAG", xb::Value(k.bvnr));
    h.fieldPut("KDNR", xb::Value(k.kdnr));
    h.fieldPut("DATUM", xb::Value(dtoc4(k.bvdatum)));
    h.fieldPut("PFORM", xb::Value("Barverkauf"));
    h.fieldPut("NACHTEXT", xb::Value(k.nachtex));
    for (std::size_t n = 0; n < 4; ++n) {
        h.fieldPut("NT" + std::to_string(n + 1), xb::Value(k.ntdf[n]));
        h.fieldPut("BL" + std::to_string(n + 1), xb::Value(k.bl[n]));
    }
    h.fieldPut("WAEHRUNG", xb::Value("EUR"));
    h.fieldPut("EURO", xb::Value(xb::left(g<FirmSettings>().valutadf, 2) == "EU"));
    const xb::Date heute = g<Session>().arbdatum;
    // These three dates take the working date, while DATUM above takes the date entered for the
    // sale, so the two can differ.
    for (const char* f : {"SKDAT1", "SKDAT2", "SKDAT3"}) h.fieldPut(f, xb::Value(heute));
}

}  // namespace

// The printout and the later search for its PDF both build the name here, so they agree: " 123 "
// gives "BV123".
std::string bvBelegname(const std::string& nummer) { return "BV" + xb::alltrim(nummer); }

bool bvBelegAlsPdf(const std::string& nummer) {
    const PrintOptions& o = g<PrintOptions>();
    // A blank folder is skipped, as the bare file name would be looked up in the current
    // directory. The folder is joined as it stands and must end with its separator.
    for (const std::string& ordner : {o.mailpfad, o.pdfpfad})
        if (!xb::alltrim(ordner).empty() && os::isFile(ordner + bvBelegname(nummer) + ".PDF")) return true;
    return false;
}

bool bvVorbereiten(const BvKopf& k) {
    const KeepSelected keep;
    if (!letterhead()) return false;
    // Closes the header and firm tables on every return below, failed ones included. The line
    // table stays open for bv1.
    struct Schliessen {
        ~Schliessen() { zuneu(area::PRINT_HEADER, area::PSFIRMA); }
    } schliessen;
    if (!openListTable(area::PRINT_LINES, "PBV", &pbvstruct)) return false;
    dbf::WorkArea& zeilen = dbf::workspace().area(area::PRINT_LINES);
    const std::string index = netpath("pbv", g<Folders>().alpfad) + ".ntx";
    if (os::isFile(index)) os::deleteFile(index);
    zeilen.zap();
    zeilen.createIndex(os::native(index), "link", false, false);
    if (!openListTable(area::PRINT_HEADER, "PSBV", &psbvstruct)) return false;
    dbf::WorkArea& kopf = dbf::workspace().area(area::PRINT_HEADER);
    kopf.zap();
    if (!addrec()) return false;
    kopfSchreiben(kopf, k);
    kopf.commit();
    return true;
}

void pbvaus(const BvZeile& z) {
    const KeepSelected keep;
    dbf::WorkArea& out = dbf::workspace().select(area::PRINT_LINES);
    out.appendBlank();
    out.fieldPut("LINK", xb::Value("1"));
    out.fieldPut("POS", xb::Value(z.artikel ? z.pos : std::string(" ")));
    out.fieldPut("MENGE", xb::Value(z.menge, 2));
    out.fieldPut("ME", xb::Value(z.me));
    out.fieldPut("ARTSCH", xb::Value(" "));
    out.fieldPut("ARTTEXT", xb::Value(z.arttext));
    out.fieldPut("ZWPREIS", xb::Value(0.0, 2));
    // A price of a price unit keeps four places, every other price two.
    const int stellen = z.pe > 1 ? 4 : 2;
    // With `pe` 100 a price of 12.3456 is kept; with `pe` 1 it becomes 12.35.
    out.fieldPut("EPREIS", xb::Value(xb::round(z.epreis, stellen), stellen));
    out.fieldPut("PE", xb::Value(z.pe, 2));
    out.fieldPut("GPREIS", xb::Value(z.gpreis, 2));
    out.fieldPut("VALUTA", xb::Value(z.artikel ? g<FirmSettings>().valuta : std::string(" ")));
    out.fieldPut("ALT", xb::Value(z.artikel ? "S" : "T"));
}

// Returns false when a table can't be opened or rrdruck reports failure; verbuchen then voids the
// turnover row and gives the number back.
bool bv1(const BvBeleg& b) {
    const KeepSelected keep;
    dbf::WorkArea& zeilen = dbf::workspace().area(area::PRINT_LINES);
    if (!zeilen.used() && !openListTable(area::PRINT_LINES, "PBV", &pbvstruct)) return false;
    for (const BvZeile& z : b.zeilen) pbvaus(z);
    zeilen.commit();
    zuneu(area::PRINT_LINES);
    if (!openListTable(area::PRINT_HEADER, "PSBV", &psbvstruct)) return false;
    dbf::WorkArea& kopf = dbf::workspace().area(area::PRINT_HEADER);
    // The header table was emptied before its row was added, so the first record is this sale's.
    kopf.goTop();
    kopf.fieldPut("SNETTO", xb::Value(b.netto, 2));
    kopf.fieldPut("SUST", xb::Value(b.ust, 2));
    kopf.fieldPut("MWST", xb::Value(b.mwst, 1));
    kopf.fieldPut("SBRUTTO", xb::Value(b.brutto, 2));
    kopf.fieldPut("SK1", xb::Value(0.0, 2));
    kopf.fieldPut("SK2", xb::Value(0.0, 2));
    kopf.commit();
    // Both tables are committed and closed before rrdruck starts.
    zuneu(area::PRINT_HEADER);
    g<PrintOptions>().rkopie = "N";
    g<DialogState>().wnr = "H9004";
    return rrdruck("BV", "M");
}

}  // namespace veq
