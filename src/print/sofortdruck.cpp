/*
 * Reads the firm settings for an immediate or partial invoice, then takes one such document from
 * the checks to the e-invoice. sofortEinstellungen fills the parameters first; sofortDrucken
 * relies on them and on the lines and the customer already standing in their work areas. Its
 * refusals come before belegVorbereiten draws the number, and the printout names, subject and copy
 * are built from that number afterwards. The delivery note goes out ahead of these checks and
 * shares the global print options with the invoice, which therefore sets its own names and subject
 * again.
 */
#include "print/sofortdruck.h"

#include <filesystem>

#include "common/firmsettings.h"
#include "common/computations.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "common/printoutnames.h"
#include "print/vatchoice.h"
#include "print/belegausdruck.h"
#include "print/belegdruck.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printedinvoice.h"
#include "print/printkit.h"
#include "print/rechform.h"
#include "print/auftragsabzuege.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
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
    // Without a "liefmask" action the request is passed over and the invoice is still printed.
    if (p.lsdruck != "J" || !available("liefmask")) return;
    DocumentContext& d = g<DocumentContext>();
    PrintOptions& o = g<PrintOptions>();
    const std::string kurz = d.kurz;
    d.lsnummer = p.lsnummer;
    o.cbetreff = xb::alltrim(g<LabelTexts>().masktex35) + " " + p.lsnummer + "    vom: " + dtoc4(p.datumdf);
    o.dokname1 = jobPrintoutName(JobPrintout::DeliveryNote, p.lsnummer);
    o.persnrdff = g<Session>().persnrdf;
    g<FrameState>().mfilter = "N";
    const KeepSelected keep;
    dbf::workspace().select(area::DOCUMENT).goTop();
    callAction("liefmask");
    d.kurz = kurz;
}

// A settings table that does not open gives an empty StandardForms, so the print run goes on
// without the firm's forms instead of stopping.
StandardForms firmForms() {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return {};
    const StandardForms st = readStandardForms(dbf::workspace().area(area::FIKONST7));
    zuneu(area::FIKONST7);
    return st;
}

}  // namespace

// The settings tables are opened and released one after the other, with the values copied out
// before zuneu. A false result can leave `p`, `s` and `start` partly filled, so the caller must
// not print with them.
bool sofortEinstellungen(SofortParameter& p, SofortBeleg& s, SofortStart& start, const char* seite1Blank) {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        p.oart = fieldText(k7, "V808");
        start.tztext = fieldText(k7, "V723");
        std::string lpvk = fieldText(k7, "V706");
        if (xb::alltrim(lpvk).empty()) {
            // A blank setting is stored as the "N" it stands for.
            lpvk = "N";
            // RecordLock is given no area, so FIKONST7 has to be the selected one. Without the
            // lock the stored field stays blank, yet this run still works with "N".
            ws.select(area::FIKONST7);
            const RecordLock lock;
            if (lock.held()) {
                k7.fieldPut("V706", xb::Value(lpvk));
                k7.commit();
            }
        }
        g<DocumentContext>().lpvkdf = lpvk;
    }
    zuneu(area::FIKONST7);
    if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
    {
        const dbf::WorkArea& k5 = ws.area(area::FIKONST5);
        start.kurz = fieldText(k5, "RFIKO6");
        s.seite1 = fieldText(k5, "RFIKO4");
        if (xb::alltrim(s.seite1).empty()) s.seite1 = seite1Blank;
        for (std::size_t n = 0; n < 4; ++n) p.ntdf[n] = fieldText(k5, "NT" + std::to_string(n + 1));
        s.nachtext = joinClosingLines(p.ntdf);
        if (k5.hasField("RFIKO1")) g<Session>().firma1 = fieldText(k5, "RFIKO1");
    }
    zuneu(area::FIKONST5);
    if (!openSettingsShared(area::FIKONST2, "FIKONST2")) return false;
    g<FirmSettings>().minschalter = fieldText(ws.area(area::FIKONST2), "FIKO9");
    zuneu(area::FIKONST2);
    p.skzeige = g<FirmSettings>().skzeige;
    const std::optional<FirmConstants> firm = storedFirmConstants();
    if (!firm) return false;
    const xb::Date today = g<Session>().arbdatum;
    start.terms.sk1 = firm->sz1;
    start.terms.sk2 = firm->sz2;
    // Whole days are added to the processing date and the cast drops a fraction: 10 days from 3
    // March give 13 March, and so would 10.5.
    start.terms.skdat1 = today + static_cast<int>(firm->sk1);
    start.terms.skdat2 = today + static_cast<int>(firm->sk2);
    p.ffz = firm->fz;
    start.terms.fdat = today + static_cast<int>(p.ffz);
    return forderungstabellen();
}

// The refusals before the print pass return with `gedruckt` false and `weiter` still true, so the
// caller goes on to offer another invoice. `p` is changed here too: a reprinted partial invoice
// brings its own date.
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
    // The amount is worked out with f8ok off, as the print pass below is, so that the checked sum
    // and the printed one rest on the same switch.
    PrintPass noJobFactors;
    noJobFactors.f8ok = false;
    const std::optional<double> brutto = betragUebergebbar(c, noJobFactors);
    if (!brutto) return r;
    if (!vatIdPresent(p.mitust == "J" && p.ustzdf != 0, s.kdnr, p.revchargedf)) return r;

    Beleg b;
    b.rkreis = p.rkreis;
    b.trnr = s.trnr;
    b.annummer = p.annummer;
    b.vorschlagBehalten = vorschlagBehalten(p.annummer, p.vorschlag);
    b.eigeneNummerBehalten = vorschlagBehalten(p.annummer, p.eigeneNummer);
    b.vorgang = s.vorgang;
    b.datum = p.datumdf;
    b.al_adr1 = s.al_adr1;
    b.terms = p.terms;
    // A rate left in the parameters does not count once VAT is off: mitust "N" with ustzdf 19
    // gives 0.
    b.ustzdf = p.mitust == "J" ? p.ustzdf : 0;
    b.rechart = s.bestand ? "R" : nullptr;
    b.reverseCharge = p.revchargedf;
    b.teilzahlungstext = s.teilzahlungstext;
    b.kunde = s.kdnr;
    // A typed number of a booked partial invoice of the job: that one printed again, as
    // asked, with its own text and date; answered N, nothing is drawn, printed or written.
    // A new one of a job its booked invoice billed goes out only where the office says so.
    if (s.trnr == "TR") {
        std::optional<Teilzahlung> t;
        // The booked partial invoice is looked up only when neither proposal was kept. The key is
        // trimmed and in capitals, so " tr12 " is looked up as "TR12".
        if (!b.vorschlagBehalten && !b.eigeneNummerBehalten)
            t = gebuchteTeilrechnung(xb::upper(xb::alltrim(p.annummer)), s.vorgang);
        if (t) {
            if (!teilrechnungErneutDrucken(*t)) return r;
            if (!t->bemerkung.empty()) b.teilzahlungstext = t->bemerkung;
            // Both dates change together, because the booking takes `b.datum` while the subject
            // line and the e-invoice take `p.datumdf`.
            if (!t->datum.empty()) b.datum = p.datumdf = t->datum;
        } else if (!weiterAbrechnen(s.vorgang, p.annummer, true)) {
            return r;
        }
    } else if (s.vorgang != 0 && !weiterAbrechnen(s.vorgang, p.annummer, false)) {
        return r;
    }
    // The number is drawn after the last question that can refuse the document; moving this up
    // would use a number for an invoice that is then declined.
    r.nummer = belegVorbereiten(b, *brutto);
    if (!r.nummer.ok) return r;

    PrintPass forms = sofortForms(firmForms(), p.mitust, p.formular);
    forms.f8ok = false;
    forms.rkopie = p.rkopie;
    forms.trnrdf = s.trnr;
    forms.annummer = r.nummer.nummer;
    forms.ctarget2 = belegausdruckName(s.trnr == "TR" ? Belegausdruck::Teilrechnungskopie : Belegausdruck::Rechnungskopie,
                                       r.nummer.nummer);
    // Set after the draw because the names contain the number, and after the delivery note because
    // that has put its own name into `dokname1`.
    o.ctarget = o.dokname1 = belegausdruckName(Belegausdruck::Rechnung, r.nummer.nummer);
    o.cbetreff = xb::alltrim(g<LabelTexts>().masktex33) + " " + r.nummer.nummer + "    vom: " + dtoc4(p.datumdf);
    o.persnrdff = g<Session>().persnrdf;
    DocumentHeader d;
    d.t_vorgang = g<LabelTexts>().masktex33;
    d.auftragText = s.auftragText;
    d.kdnr = s.kdnr;
    d.projekt = s.projekt;
    d.projekt2 = s.projekt2;
    d.pform = p.xpform;
    d.nachtext = s.nachtext;
    d.ntdf = p.ntdf;
    d.leistung = serviceDateLine({});  // delivered as it is invoiced
    const bool work = documentBillsWork();
    d.vat = vatNote(p.mitust == "J" && p.ustzdf != 0, s.kdnr, p.revchargedf, work);
    // Taken before the pass, so that it is not later than anything the pass writes;
    // einvoiceAfterPrinting gets it as the start of this run.
    const auto printStart = std::filesystem::file_time_type::clock::now();
    WalkOutcome out;
    MailAfterEInvoice mail;
    {
        // The inner block ends the archival setting right after the print pass, before the
        // e-invoice step, while `mail` lives on until the function returns.
        const ArchivalForEInvoice archival;
        out = belegDrucken(b, r.nummer, d, nullptr, c, forms);
    }
    // Copied before the test for output, so that a walk broken off ends the caller's loop even
    // when nothing was printed.
    r.weiter = out.walked;
    if (!out.printed) return r;
    r.gedruckt = true;
    PrintedInvoice e;
    e.kind = s.trnr == "TR" ? PrintedInvoice::Kind::PartialInvoice : PrintedInvoice::Kind::Invoice;
    e.number = r.nummer.nummer;
    e.date = p.datumdf;
    e.kdnr = s.kdnr;
    e.reverseCharge = p.revchargedf;
    e.work = work;
    e.walk = c;
    einvoiceAfterPrinting(std::move(e), printStart, mail);
    return r;
}

}  // namespace veq
