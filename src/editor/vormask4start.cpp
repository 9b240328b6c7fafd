// The set-up of the value mask: where each starting value of a line comes from.
#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "editor/calls.h"
#include "editor/maskrun.h"
#include "editor/preisregeln.h"
#include "os/filetools.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "tables/startvalues.h"
#include "xb/text.h"

namespace veq {

namespace {

bool openOptions(OpenedTables& opened) {
    const std::string stpfad = g<Folders>().stpfad;
    opened.add(area::FIKONST7);
    return netopen("FIKONST7", "S", 0, g<Network>().netdf, stpfad);
}

// The firm's option table serves as the gate of the mask; it is closed again at once,
// unless a caller pricing many lines holds it open for them (MaskOptionsHeld).
bool optionsOpen() {
    if (dbf::workspace().area(area::FIKONST7).used()) return true;
    const KeepSelected keep;
    const std::string stpfad = g<Folders>().stpfad;
    if (!os::isFile(netpath("FIKONST7", stpfad) + ".dbf")) {
        nbox(g<Messages>().wz, "H9006", 2,
             {"Datei " + netpath("FIKONST7", stpfad) + ".dbf existiert nicht",
              "Die Werte der Zeile bleiben unverändert"});
        return false;
    }
    OpenedTables opened;
    return openOptions(opened);
}

void jobCurrencyAndPictures(MaskRun& r) {
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used() && job.hasField("WAEHRUNG")) g<Session>().waehrungdf = fieldText(job, "WAEHRUNG");
    if (job.used() && job.hasField("MITBILD")) {
        const std::string mitbild = fieldText(job, "MITBILD");
        if (xb::eq(mitbild, "J") || xb::eq(mitbild, "N")) g<FirmSettings>().bildart = xb::rtrim(mitbild);
    }
    r.m.kfaktzeige = 0;
    r.m.kfaktzeigstr = std::string(15, ' ');
    r.m.artauswahl = false;
    r.line.put("WAEHRUNG", xb::Value(g<Session>().waehrungdf));
}

// Calls a function of the article search by name; answers whether one was there to
// call, and in `escaped` whether the user left it with Esc (it sets `esca` then).
bool callSearch(std::string_view name, bool& escaped) {
    DialogState& d = g<DialogState>();
    const bool before = d.esca;
    d.esca = false;
    const bool called = callAction(name);
    escaped = called && d.esca;
    if (!d.esca) d.esca = before;
    return called;
}

void freeLine(MaskRun& r) {
    Wertmaske& m = r.m;
    DocumentContext& doc = g<DocumentContext>();
    const FirmSettings& firm = g<FirmSettings>();
    doc.lpvkdf = "N";
    // No master article: nothing of the record the master happens to stand on counts.
    dbf::WorkArea& art = articleArea();
    if (art.used()) {
        art.goBottom();
        art.skip();
    }
    m.rg = m.kg = m.rgdf = m.kgdf = kOwnGroup;
    m.kf = 1;
    if (seekIn(area::KG, kOwnGroup)) {
        m.kf = fieldNumber(dbf::workspace().area(area::KG), "KGSATZ");
        if (m.kf == 0) m.kf = 1;
    } else {
        m.kf = firm.kgfiko;
    }
    if (doc.efdf) m.kf = doc.kg1df;
    m.lpreis = 0;
    m.tkz1 = "0";
    m.pe = m.pe2 = m.pedf1 = 1;
    m.wg = "   ";
    m.bpreisdf = 0;
    m.min = m.mindf = 0;
    MaskLine& l = r.line;
    l.put("ARTSCH", xb::Value(doc.artschdf));
    l.put("ME", xb::Value("Stck"));
    l.put("ARTTEXT1", xb::Value(""));
    l.put("ARTTEXT2", xb::Value(""));
    l.put("LIEFERER", xb::Value("EI"));
    for (const char* f : {"MIN", "NPREIS", "BPREIS", "SPREIS"}) l.put(f, xb::Value(0.0, 2));
    l.put("WAEHRUNG", xb::Value(firm.valuta));
    l.put("DATUM", xb::Value(g<Session>().arbdatum));
    l.put("SKMERKER", xb::Value("J"));
}

// The net price of one unit of the current article, as precise as the article keeps the
// price of its price unit, which becomes the line's.
void takeArticleNet(Wertmaske& m) {
    const ArticlePrice p = articleUnitPrice();
    m.preisje = p.per;
    m.npreis = p.net / p.per;
}

// The net price of one unit of a line that is corrected, as precise as the line keeps
// it; the line's price unit stays.
void takeLinePrices(Wertmaske& m, const MaskLine& l) {
    m.preisje = lineSalePrice(l).per;
    m.npreis = lineNetPrice(l).ofOne();
}

// What a new line takes from its article: texts, supplier and price units.
void articleIdentity(Wertmaske& m) {
    m.arttext1 = articleText("ARTTEXT1");
    m.arttext2 = articleText("ARTTEXT2");
    m.lieferer = articleText("LIEFERER");
    m.pe = articleNumber("PE");
    if (m.pe2ex) m.pe2 = articleNumber("PE2");
}

void foundArticle(MaskRun& r) {
    Wertmaske& m = r.m;
    DocumentContext& doc = g<DocumentContext>();
    MaskLine& l = r.line;
    const bool neu = !doc.voreinkor;
    m.gleichkor = true;
    bool escaped = false;
    callSearch(cmd::gleichli, escaped);
    if (escaped) r.choseNothing = true;
    m.me = xb::eq(articleText("ME"), "") ? "Stck" : articleText("ME");
    if (xb::eq(articleText("ARTSCH"), kFreeKey)) {
        m.kgdf = m.rgdf = m.kg = m.rg = kOwnGroup;
        m.wg = "   ";
    } else {
        m.kgdf = m.kg = articleText("KG");
        m.rgdf = m.rg = articleText("RG");
        m.wg = articleText("WG");
    }
    m.tkz1 = articleText("TKZ1");
    if (neu) {
        articleIdentity(m);
    } else {
        m.arttext1 = l.text("ARTTEXT1");
        m.arttext2 = l.text("ARTTEXT2");
        m.lieferer = l.text("LIEFERER");
    }
    if (!articleIsWage()) {
        m.lpreis = neu ? articleNumber("LPREIS") : (l.has("LPREIS") ? l.number("LPREIS") : m.lpreis);
        if (neu) takeArticleNet(m);
        else if (l.has("NPREIS")) takeLinePrices(m, l);
        if (seekIn(area::KG, m.kg)) {
            m.kgsatz = m.kgsatzdf = fieldNumber(dbf::workspace().area(area::KG), "KGSATZ");
            m.kf = m.kgsatzdf;
        } else {
            m.kgsatz = 1;
            m.kf = m.kgsatzdf;
        }
        m.rgsatz = seekIn(area::RG, m.rg) ? fieldNumber(dbf::workspace().area(area::RG), "RGSATZ")
                                          : divided(m.npreis, m.lpreis);
        m.bpreisdf = neu ? m.npreis * m.kf : lineSalePrice(l).ofOne();
    } else {
        m.npreis = 0;
        m.bpreisdf = 0;
    }
    if (doc.efdf) m.kf = doc.kg1df;
    const FirmSettings& firm = g<FirmSettings>();
    if (xb::eq(firm.minschalter, "J") || xb::eq(m.tkz1, "L")) {
        m.min = neu ? articleNumber("MIN") : l.number("MIN");
        m.mindf = m.min;
    } else if (neu) {
        m.min = m.mindf = 0;
    }
    if (!doc.bvt && !neu && l.text("ARTSCH") == doc.artschdf) {
        m.min = m.mindf = l.number("MIN");
        m.arttext1 = l.text("ARTTEXT1");
        m.arttext2 = l.text("ARTTEXT2");
    }
    m.pedf1 = neu ? repairedPriceUnit() : 1;
    if (m.pedf1 == 0) m.pedf1 = 1;
    m.rgsatz = m.lpreis == 0 || m.npreis == 0 ? 1 : m.npreis * m.pedf1 / m.lpreis;
    if (doc.efdf) m.kf = doc.kg1df;
}

void searchedArticle(MaskRun& r) {
    Wertmaske& m = r.m;
    DocumentContext& doc = g<DocumentContext>();
    MaskLine& l = r.line;
    const bool neu = !doc.voreinkor;
    m.gleichkor = false;
    bool escaped = false;
    const bool picked = callSearch(cmd::artsuch, escaped) && !escaped && articleArea().found();
    if (!picked) r.choseNothing = true;
    if (picked && neu) {
        articleIdentity(m);
        m.tkz1 = articleText("TKZ1");
    }
    if (!doc.bvt && l.text("ARTSCH") == doc.artschdf && !neu && !m.artschneuex) {
        m.min = m.mindf = l.number("MIN");
        m.arttext1 = l.text("ARTTEXT1");
        m.arttext2 = l.text("ARTTEXT2");
    } else if (picked) {
        m.min = m.mindf = articleNumber("MIN");
        m.arttext1 = articleText("ARTTEXT1");
        m.arttext2 = articleText("ARTTEXT2");
    }
    if (neu) {
        if (picked && !articleIsWage()) {
            m.lpreis = articleNumber("LPREIS");
            takeArticleNet(m);
        } else {
            m.lpreis = articleNumber("LPREIS");
            m.npreis = 0;
            m.bpreisdf = 0;
        }
    } else {
        if (l.has("LPREIS")) m.lpreis = l.number("LPREIS");
        if (l.has("NPREIS")) takeLinePrices(m, l);
    }
    // A customer-service article without groups of its own comes with this one.
    if (m.rg == "KD9999") m.rg = m.kg = "    ";
    const double groupRate = seekIn(area::RG, m.rg) ? fieldNumber(dbf::workspace().area(area::RG), "RGSATZ") : 0;
    if (groupRate != 0) m.rgsatz = groupRate;
    else if (m.npreis != 0 && m.lpreis != 0) m.rgsatz = m.npreis / m.lpreis;
    else m.rgsatz = 1;
    if (!xb::eq(l.text("GA"), "L")) {
        m.lpreis = divided(m.npreis, m.rgsatz);
    } else {
        m.lpreis = articleNumber("LPREIS");
        m.npreis = m.min * g<FirmSettings>().pmin;
    }
    m.pedf1 = 1;
    m.tkz1 = "0";
    m.pe = 1;
    l.put("LIEFERER", xb::Value(m.lieferer));
    l.put("MENGE", xb::Value(m.menge1df, 2));
    l.put("GA", xb::Value(articleIsWage() ? std::string("L") : m.ga1df));
    l.put("EPOS", xb::Value(m.epos1df));
    l.put("MIN", xb::Value(m.min, 3));
    l.put("ARTTEXT1", xb::Value(m.arttext1));
    l.put("ARTTEXT2", xb::Value(m.arttext2));
}

// A wage article, whichever way it came: minutes, minute price and wage of the line.
void wageArticle(MaskRun& r) {
    if (!articleIsWage()) return;
    Wertmaske& m = r.m;
    MaskLine& l = r.line;
    l.put("GA", xb::Value("L"));
    l.put("MIN", xb::Value(articleNumber("MIN"), 3));
    if (!g<DocumentContext>().voreinkor)
        m.pmindf = l.number("PMIN") != 0 && !g<DocumentContext>().issorech ? l.number("PMIN") : articleNumber("PMIN");
    l.put("LOHN", xb::Value(articleNumber("LPREIS"), 2));
}

}  // namespace

MaskOptionsHeld::MaskOptionsHeld() {
    if (dbf::workspace().area(area::FIKONST7).used()) return;
    if (!os::isFile(netpath("FIKONST7", g<Folders>().stpfad) + ".dbf")) return;
    const KeepSelected keep;
    openOptions(opened_);
}

bool maskSetUp(MaskRun& r) {
    Wertmaske& m = r.m;
    DocumentContext& doc = g<DocumentContext>();
    m.bpreisdf = 0;
    m.preisje = 1;
    if (!optionsOpen()) return false;
    jobCurrencyAndPictures(r);

    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& match = ws.area(area::ARTIKELB);
    m.artbex = match.used() && match.orderCount() > 0 && seekIn(area::ARTIKELB, xb::upper(doc.artschdf));
    m.eartikel = xb::eq(articleText("ARTSCH"), kFreeKey);

    MaskLine& l = r.line;
    l.put("GA", xb::Value(m.ga1df));
    l.put("EPOS", xb::Value(m.epos1df));
    l.put("MENGE", xb::Value(m.menge1df, 2));
    m.pe2 = m.pe = 1;
    m.gleichkor = false;

    if (xb::eq(doc.artschdf, kFreeKey) && !doc.voreinkor && !m.eartikel) {
        freeLine(r);
    } else {
        dbf::WorkArea& art = articleArea();
        const std::string supplier = l.text("LIEFERER");
        const bool bySupplier = m.liefex && !xb::eq(supplier, "");
        if (art.used() && art.orderCount() >= (bySupplier ? 3 : 1)) art.setOrder(bySupplier ? 3 : 1);
        const std::string key = bySupplier ? xb::padr(supplier, 2) + doc.artschdf : doc.artschdf;
        if (seekIn(area::ARTIKEL, xb::upper(key))) foundArticle(r);
        else searchedArticle(r);
    }
    kfaktzeig(m);
    wageArticle(r);
    return true;
}

}  // namespace veq
