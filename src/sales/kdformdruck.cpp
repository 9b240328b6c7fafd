#include "sales/kdformdruck.h"

#include <vector>

#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/pickers.h"
#include "state/printoptions.h"
#include "tables/saleslayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

void kopieren(dbf::WorkArea& h, const dbf::WorkArea& von, std::string_view feld) {
    h.fieldPut(feld, xb::Value(fieldText(von, feld)));
}

// The salutation stands above the name when the customer has no second name line.
// A job's form carries the customer's country code too, where its header table has it.
void adresse(dbf::WorkArea& h, const dbf::WorkArea& kunde, bool mitLand) {
    const bool zweiteZeile = kunde.used() && !kunde.eof() && !xb::alltrim(fieldText(kunde, "ADR2")).empty();
    if (zweiteZeile) {
        for (const char* f : {"ANREDE", "ADR1", "ADR2"}) kopieren(h, kunde, f);
    } else {
        h.fieldPut("ANREDE", xb::Value(std::string()));
        h.fieldPut("ADR1", xb::Value(fieldText(kunde, "ANREDE")));
        h.fieldPut("ADR2", xb::Value(fieldText(kunde, "ADR1")));
    }
    for (const char* f : {"PERSNR", "ADR3", "PLZ"}) kopieren(h, kunde, f);
    if (mitLand && h.hasField("IKZ")) kopieren(h, kunde, "IKZ");
    kopieren(h, kunde, "ORT");
    ganzortpaste();
    dbf::workspace().select(area::PRINT_HEADER);
    for (const char* f : {"TELEFON", "FUNKTEL", "FAX"}) kopieren(h, kunde, f);
}

// The whole object goes onto the form, its heating plant too: the fitter needs it
// whichever way the form was reached.
std::vector<std::string> objektfelder() {
    std::vector<std::string> f = {"OBBEZ", "OBADR1", "OBADR2", "OBADR3", "OBPLZ", "OBORT",
                                  "OBTEL", "OBFAX",  "OBFUNK", "OBORT2"};
    for (const char* b : {"KESSEL", "KETYP", "KEFABR", "KEBJ", "KENR", "KEKW", "BRENNER", "BRTYP",
                          "BRFABR", "BRBJ", "BRNR", "BRKW", "BOILER", "BOTYP", "BOFABR", "BOBJ",
                          "BONR", "BOKW", "PUMPE", "PUTYP", "PUFABR", "PUBJ", "PUNR", "PUKW"})
        f.push_back(b);
    return f;
}

}  // namespace

bool kdformTabellen(const char* index) {
    const KeepSelected keep;
    if (!openListTable(area::PRINT_HEADER, "PSKDFORM", &pskdformstruct)) return false;
    dbf::workspace().area(area::PRINT_HEADER).zap();
    if (!openListTable(area::PRINT_LINES, "PBRIEF", &pbriefstruct)) {
        zuneu(area::PRINT_HEADER);
        return false;
    }
    dbf::WorkArea& zeilen = dbf::workspace().area(area::PRINT_LINES);
    const std::string datei = netpath(index, g<Folders>().alpfad) + ".ntx";
    if (os::isFile(datei)) os::deleteFile(datei);
    zeilen.zap();
    zeilen.createIndex(os::native(datei), "link", false, false);
    return true;
}

namespace {

// The header record from the customer, the object (when one was found) and the
// dialog's values, then the report over the pair. `nummer` is the job's number, 0 for a
// form by customer; a job's form names the job as its order.
bool kopfDrucken(const KdFormWerte& w, double nummer) {
    const KeepSelected keep;
    if (!letterhead()) return false;
    zuneu(area::PSFIRMA);
    dbf::WorkArea& h = dbf::workspace().select(area::PRINT_HEADER);
    const dbf::WorkArea& kunde = dbf::workspace().area(area::PERSDAT);
    const dbf::WorkArea& objekt = dbf::workspace().area(area::KDOBJEKT);
    h.appendBlank();
    h.fieldPut("LINK", xb::Value("1"));
    h.fieldPut("NUMMER", xb::Value(nummer, 0));
    adresse(h, kunde, nummer != 0);
    if (w.obexist) {
        h.fieldPut("OBNR", xb::Value(xb::right(xb::rtrim(fieldText(objekt, "OBNR")), 3)));
        for (const std::string& f : objektfelder())
            if (objekt.hasField(f)) kopieren(h, objekt, f);
    }
    h.fieldPut("DATUM", xb::Value(w.kdaufdatum));
    h.fieldPut("MONTEUR", xb::Value(w.monteur.montnamedf));
    h.fieldPut("KDAUFTRAG", xb::Value(nummer != 0 ? wholeNumberRounded(nummer) : w.kdaufdf));
    for (std::size_t n = 0; n < w.texte.size(); ++n) h.fieldPut("TEXT" + std::to_string(n + 1), xb::Value(w.texte[n]));
    h.commit();
    zuneu(area::PRINT_HEADER);
    g<PrintOptions>().rkopie = "N";
    g<PrintOptions>().schacht = "N";
    const bool ausgegeben = rrdruck(w.rrformname, "R");
    zuneu(area::PRINT_HEADER);
    return ausgegeben;
}

}  // namespace

bool clvmask41(const KdFormWerte& w) {
    const bool ausgegeben = kopfDrucken(w, 0);
    // The dialog's next pass shows the object's own number again, not its key.
    if (w.obexist) g<PickerState>().obnrdf = xb::right(xb::rtrim(w.kdaufdf), 3);
    return ausgegeben;
}

bool clvmask1(const KdFormWerte& w, double nummerdf) { return kopfDrucken(w, nummerdf); }

}  // namespace veq
