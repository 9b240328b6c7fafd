#include "print/sofortdruck.h"

#include "common/computations.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "print/belegdruck.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/rechform.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/framestate.h"
#include "state/labeltexts.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

// The delivery note of the same lines, printed before the invoice under its own number.
// The invoice keeps its own layout and title whatever the delivery note set.
void deliveryNote(const SofortParameter& p) {
    if (p.lsdruck != "J" || !available("liefmask")) return;
    DocumentContext& d = g<DocumentContext>();
    PrintOptions& o = g<PrintOptions>();
    const std::string kurz = d.kurz;
    d.lsnummer = p.lsnummer;
    o.cbetreff = xb::alltrim(g<LabelTexts>().masktex35) + " " + p.lsnummer + "    vom: " + dtoc4(p.datumdf);
    o.dokname1 = "LS" + xb::alltrim(p.lsnummer);
    o.persnrdff = g<Session>().persnrdf;
    g<FrameState>().mfilter = "N";
    const KeepSelected keep;
    dbf::workspace().select(area::DOCUMENT).goTop();
    callAction("liefmask");
    d.kurz = kurz;
}

StandardForms firmForms() {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return {};
    const StandardForms st = readStandardForms(dbf::workspace().area(area::FIKONST7));
    zuneu(area::FIKONST7);
    return st;
}

}  // namespace

SofortErgebnis sofortDrucken(SofortParameter& p, const SofortBeleg& s) {
    SofortErgebnis r;
    PrintOptions& o = g<PrintOptions>();
    deliveryNote(p);
    g<DocumentContext>().vorselect = area::DOCUMENT;
    g<DocumentContext>().vor = s.vor;
    g<DocumentContext>().mitust = p.mitust;
    PassVars c = walkInput();
    c.kurz = p.kurz, c.lz = p.lz, c.oart = p.oart, c.mitlang = p.mitlang;
    c.mitust = p.mitust, c.ustzdf = p.ustzdf;
    c.skzeige = p.skzeige;
    c.sk1 = p.terms.sk1, c.sk2 = p.terms.sk2, c.skdat1 = p.terms.skdat1, c.skdat2 = p.terms.skdat2;
    c.fdat = p.terms.fdat;
    c.vor = s.vor;
    c.seite1 = s.seite1;
    c.pheader = true;
    kundeDesBelegs(s.kdnr);
    PassVars analysis = c;
    analysis.vvar = "ANA";
    PrintPass noJobFactors;
    noJobFactors.f8ok = false;
    anmaske1(analysis, noJobFactors);
    if (!betragUebergebbar(analysis.msumme)) return r;

    Beleg b;
    b.rkreis = p.rkreis;
    b.trnr = s.trnr;
    b.annummer = p.annummer;
    b.vorschlagBehalten = !p.vorschlag.empty() && xb::upper(xb::alltrim(p.annummer)) == xb::upper(p.vorschlag);
    b.vorgang = s.vorgang;
    b.datum = p.datumdf;
    b.al_adr1 = s.al_adr1;
    b.terms = p.terms;
    b.ustzdf = p.mitust == "J" ? p.ustzdf : 0;
    b.rechart = s.bestand ? "R" : nullptr;
    r.nummer = belegVorbereiten(b);
    if (!r.nummer.ok) return r;

    const std::string nr = ctargetpruef(r.nummer.nummer);
    PrintPass forms = sofortForms(firmForms(), p.mitust, p.formular);
    forms.f8ok = false;
    forms.rkopie = p.rkopie;
    forms.trnrdf = s.trnr;
    forms.annummer = r.nummer.nummer;
    forms.ctarget2 = (s.trnr == "TR" ? "TK" : "RK") + nr;
    o.ctarget = o.dokname1 = "R" + nr;
    o.cbetreff = xb::alltrim(g<LabelTexts>().masktex33) + " " + r.nummer.nummer + "    vom: " + dtoc4(p.datumdf);
    o.persnrdff = g<Session>().persnrdf;
    kundeDesBelegs(s.kdnr);
    DocumentHeader d;
    d.firmtext = g<FirmSettings>().firmtext;
    d.t_vorgang = g<LabelTexts>().masktex33;
    d.annummer = r.nummer.nummer;
    d.auftrag = s.vorgang;
    d.auftragText = s.auftragText;
    d.kdnr = s.kdnr;
    d.datum = p.datumdf;
    d.projekt = s.projekt;
    d.projekt2 = s.projekt2;
    d.pform = p.xpform;
    d.nachtext = s.nachtext;
    d.ntdf = p.ntdf;
    WalkOutcome out;
    if (belegKopf(d)) {
        g<Session>().drzahl = 1;
        firmpruef();
        dbf::workspace().select(area::DOCUMENT).goTop();
        c.vvar = "DR";
        out = anmaske1(c, forms);
    } else {
        r.weiter = false;
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    g<Session>().persnrdf = o.persnrdff;
    o.druckseite = o.druckseit2 = 0;
    if (!out.printed) {
        belegnummerZurueckgeben(r.nummer);
        return r;
    }
    belegZurueckschreiben(b, r.nummer, c);
    r.gedruckt = true;
    r.msumme = c.msumme;
    return r;
}

}  // namespace veq
