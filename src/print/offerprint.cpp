// The steps shared by the printouts of a job's offer document (offer, bill of quantities,
// order confirmation) on the document printout's road: settings once per call, then per
// job the job dialog, the header-page dialog, the print run through the print walk and
// the write-back into the job master.
#include "print/offerprint.h"

#include "common/firmsettings.h"
#include "common/computations.h"
#include "common/dialogkit.h"
#include "common/notemarker.h"
#include "common/docnumbers.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/detail.h"
#include "lookup/numsuch.h"
#include "print/anmaske1.h"
#include "print/anmaske30.h"
#include "print/aufbest.h"
#include "print/offerreadings.h"
#include "print/belegdruck.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "print/printoptions.h"
#include "print/vatchoice.h"
#include "print/vatnote.h"
#include "print/walk.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/jobcontext.h"
#include "state/labeltexts.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

const OfferKind kOffer = {
    {"A", "Ausdruck eines Angebots", " ", &Folders::angpfad, nullptr, false, 10002, "Noch ein Angebot J/N", "H2003",
     "Ausdruck Angebot", 28},
    "A", "Ausdruck Angebot", "Angebots-Nummer", "H2000", "H2001", "H2307", "H2002", nullptr,
    "A", "ANR", "ADAT", "Angebot", "euro1", "V710", true, JobPrintout::Offer, JobPrintout::OfferCopy, "A", "A-", "AN",
    &LabelTexts::masktex31, &LabelTexts::masktex31a, "Angebot",
    true, false, true, false, true, false};
const OfferKind kBillOfQuantities = {
    {"L", "Ausdruck eines Leistungsverzeichnisses", " ", &Folders::lvzpfad, nullptr, false, 0, "Noch ein LV J/N",
     "H2203", "Ausdruck LV", 28},
    "L", "Ausdruck LV", "LV-Nummer", "H2200", "H2201", "H2207", "H2202", nullptr,
    "L", "LNR", "LDAT", "LV", "euro9", "V720", false, JobPrintout::BillOfQuantities, JobPrintout::BillOfQuantitiesCopy, "L", "LV-", "LV",
    &LabelTexts::masktex39, &LabelTexts::masktex39a, "Leistungsverzeichnis",
    false, false, false, true, true, true};
const OfferKind kOrderConfirmation = {
    {"B", "Ausdruck einer Auftragsbestätigung", " ", &Folders::angpfad, nullptr, true, 0,
     "Noch eine Auftragsbestätigung J/N", "H2103", "Druck Auftragsbestätigung", 28},
    "A", "Ausdruck einer Auftragsbestätigung", "AB - Nummer", "H2100", "H2101", "H2107", "H2100", "H2102",
    "AB", "ABNR", "ABDAT", "Angebot", "euro1", "V711", true, JobPrintout::Confirmation, JobPrintout::ConfirmationCopy, "AB", "", "AB",
    &LabelTexts::masktex32, &LabelTexts::masktex32a, "Auftragsbestätigung",
    false, true, true, true, false, false};

std::string joinClosingLines(const std::array<std::string, 4>& lines) {
    std::string joined;
    for (std::size_t n = 0; n < lines.size(); ++n) joined += (n ? " " : "") + xb::alltrim(lines[n]);
    return xb::padr(joined, 254);
}

std::array<double, 3> printerColumns(const std::string& dauswahl, const std::string& dauswahl2,
                                     const std::string& dauswahl3, const std::array<double, 3>& places) {
    std::array<double, 3> at{};
    std::size_t next = 0;
    const std::string* shown[] = {&dauswahl, &dauswahl2, &dauswahl3};
    for (std::size_t n = 0; n < 3; ++n)
        if (*shown[n] == "J") at[n] = places[next++];
    return at;
}

void printerFields(ui::GetList& gl, double row, const std::array<double, 3>& places, double offset, bool pdfRule) {
    PrintOptions& p = g<PrintOptions>();
    const std::array<double, 3> at = printerColumns(p.dauswahl, p.dauswahl2, p.dauswahl3, places);
    std::string* printers[] = {&p.drucker1, &p.drucker2, &p.drucker3};
    for (std::size_t n = 0; n < 3; ++n) {
        if (at[n] == 0) continue;
        gl.text(row, at[n], "Drucker " + std::to_string(n + 1));
        ui::Item& field = gl.get(row + g<Workstation>().hz, at[n] + offset,
                                 ui::anchor(*printers[n], "drucker" + std::to_string(n + 1)), "!!!!!!!!");
        if (n == 0 && pdfRule) field.withValid([] { return pdfdrucker(); });
    }
}

bool openSettingsShared(int no, const char* table) {
    dbf::WorkArea& a = dbf::workspace().select(no);
    a.close();
    g<Network>().netstatus = netopen(table, "S", 0, g<Network>().netdf, g<Folders>().stpfad);
    if (!g<Network>().netstatus || !a.used()) {
        a.close();
        return false;
    }
    a.goTop();
    return true;
}

std::string offerLayout(const dbf::WorkArea& fikonst3) { return fieldText(fikonst3, "AFIKO5"); }

std::string offerWageAnswer() { return g<PrintOptions>().alz; }

namespace {

// An answer the job's offer was printed with (its field in VORDAT), else `proposed`: a job
// whose offer was not printed since the job master keeps them, or a job master without
// the field.
std::string printedAnswer(const char* field, const std::string& proposed) {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (!job.used() || job.eof() || !job.hasField(field) || fieldNumber(job, "VORGANG") != g<Session>().nummerdf)
        return proposed;
    const std::string printed = xb::alltrim(fieldText(job, field));
    return printed.empty() ? proposed : printed;
}

// What the job's offer print read beside its answers (VORDAT's ARUND and AKUPFER), when
// its offer was printed since the job master keeps them: every such print writes the
// rounding it read. Its layout answer says nothing of it: the full layout is answered
// blank as often as "N".
std::optional<OfferReadings> printedReadings() {
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (!job.used() || job.eof() || !job.hasField("ARUND") || !job.hasField("AKUPFER") ||
        fieldNumber(job, "VORGANG") != g<Session>().nummerdf || xb::alltrim(fieldText(job, "ARUND")).empty())
        return std::nullopt;
    OfferReadings r;
    r.runddf = fieldText(job, "ARUND");
    r.copper = copperOfText(fieldText(job, "AKUPFER"));
    return r;
}

}  // namespace

std::optional<PassVars> offerWalkInput() {
    const KeepSelected keep;
    if (!openSettingsShared(area::FIKONST3, "FIKONST3")) return std::nullopt;
    PassVars c = jobWalkInput();
    c.kurz = printedAnswer("AKURZ", offerLayout(dbf::workspace().area(area::FIKONST3)));
    c.lz = printedAnswer("ALOHN", offerWageAnswer());
    if (const std::optional<OfferReadings> read = printedReadings()) priceAsRead(c, *read);
    dbf::workspace().area(area::FIKONST3).close();
    return c;
}

bool writeSettingsLocked(int no, const char* table, const std::function<void(dbf::WorkArea&)>& write) {
    const KeepSelected keep;
    if (!openSettingsShared(no, table)) return false;
    bool written = false;
    {
        const RecordLock lock;
        if (lock.held()) {
            write(dbf::workspace().area(no));
            dbf::workspace().area(no).commit();
            written = true;
        }
    }
    zuneu(no);
    return written;
}

bool numbered(const std::string& epos) { return !xb::alltrim(xb::left(epos, 7)).empty(); }

// The job's record in VORDAT, found again by its number: another workstation may have
// removed it since the dialog.
bool jobStillThere() {
    dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    if (job.used()) {
        job.setOrder(1);
        if (recordOfNumber(job, kJobNumber, g<Session>().nummerdf)) return true;
    }
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
         {"Auftrag " + wholeNumberRounded(g<Session>().nummerdf) + " ist nicht mehr in der Auftragsliste",
          "Der Ausdruck wird abgebrochen"});
    return false;
}

void positionCustomer() {
    dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    if (customer.used() && customer.orderCount() > 0) {
        customer.setOrder(1);
        recordOfNumber(customer, kCustomerNumber, g<Session>().persnrdf);
    }
}

namespace {

// The values one call carries from pass to pass, and those of the current pass.
struct OfferVars {
    // Once per call, then as the user left them.
    DocumentOptions o;
    std::string autopos = "J";
    std::array<std::string, 4> ntdf;
    std::string standardForm, euroForm;
    double skdf2 = 30, ffz = 0;
    xb::Date skdat2;
    // Per pass.
    std::string formular = std::string(8, ' '), druckformdf, xpform, annummer, kdnr;
    std::string projekt, projekt2;
    double vorgang = 0, sumsatz = 0;
    xb::Date datumdf;
};

class OfferSteps : public PrintoutSteps {
public:
    explicit OfferSteps(const OfferKind& kind) : kind_(kind) { v_.o.seite1 = "E"; v_.o.oart = "J"; }

    bool settings() override;
    bool dialogs() override { return jobDialog() && (takeJob(), headerDialog()); }
    bool print() override;

private:
    const OfferKind& kind_;
    OfferVars v_;
    // What the print run read beside the document, which its bids price by.
    std::shared_ptr<OfferReadings> read_ = std::make_shared<OfferReadings>();

    bool jobDialog();
    void takeJob();
    bool headerDialog();
    bool numberPositions();
    bool writeHeader();
    void writeBack();
};

// The firm settings of the printout, read once per call; each table opened shared: every
// workstation reads these switches at the same time. False when a table the printout
// needs could not be opened (the opener has said why).
bool OfferSteps::settings() {
    const KeepSelected keep;
    dbf::Workspace& ws = dbf::workspace();
    OfferVars& v = v_;
    if (!openSettingsShared(area::FIKONST7, "FIKONST7")) return false;
    {
        const dbf::WorkArea& k7 = ws.area(area::FIKONST7);
        printDefaults(k7);
        const std::string form = xb::alltrim(fieldText(k7, kind_.formSetting));
        v.standardForm = kind_.baseForm;
        v.euroForm = kind_.euroForm;
        if (!form.empty()) {
            v.euroForm = form;
            if (kind_.printsShownForm) v.standardForm = form;
        }
        if (kind_.autoposField) v.autopos = fieldText(k7, "V809");
        v.o.oart = fieldText(k7, "V807");
    }
    ws.area(area::FIKONST7).close();
    if (kind_.offer) {
        const std::optional<FirmConstants> firm = storedFirmConstants();
        v.skdf2 = firm ? firm->sk2 : 30;
        if (!openSettingsShared(area::FIKONST8, "FIKONST8")) return false;
        g<PrintOptions>().meldungdf = fieldNumber(ws.area(area::FIKONST8), "MELDUNG");
        ws.area(area::FIKONST8).close();
    }
    v.skdat2 = g<Session>().arbdatum + static_cast<int>(v.skdf2);
    if (kind_.confirmation) {
        // The payment terms are read as they stand: nothing here is written.
        const std::optional<FirmConstants> firm = storedFirmConstants();
        if (!firm) return false;
        v.ffz = firm->fz;
        v.o.skminddf = firm->skmind;
        if (!openSettingsShared(area::FIKONST5, "FIKONST5")) return false;
        v.o.kurz = fieldText(ws.area(area::FIKONST5), "RFIKO7");
        ws.area(area::FIKONST5).close();
    }
    if (!openSettingsShared(area::FIKONST3, "FIKONST3")) return false;
    const dbf::WorkArea& k3 = ws.area(area::FIKONST3);
    if (!kind_.confirmation) v.o.kurz = offerLayout(k3);
    v.o.seite1 = k3.hasField("AFIKO3") ? fieldText(k3, "AFIKO3") : "N";
    if (xb::alltrim(v.o.seite1).empty()) v.o.seite1 = "E";
    for (int n = 1; n <= 4; ++n) v.ntdf[static_cast<std::size_t>(n - 1)] = fieldText(k3, "NT" + std::to_string(n));
    if (k3.hasField("AFIKO1")) g<Session>().firma1 = fieldText(k3, "AFIKO1");
    if (k3.hasField("PRSP")) g<PrintOptions>().varprsp = fieldNumber(k3, "PRSP");
    ws.area(area::FIKONST3).close();
    v.o.mitlang = g<PrintOptions>().amitlang;
    return true;
}

// The job dialog: the job field runs the job picker, which opens the job's document in
// work area 8. Answers whether it was confirmed with that document open.
bool OfferSteps::jobDialog() {
    g<DialogState>().esca = false;
    g<DialogState>().wnr = kind_.jobHelp;
    g<DocumentContext>().wnr1 = kind_.browseHelp;
    g<DocumentContext>().wnr7 = kind_.noticeHelp;
    g<DocumentContext>().vor = kind_.document;
    g<DialogState>().titelzeile = kind_.title;
    g<JobContext>().kundenname = "Eingabe Auftragsnummer/Suchbegriff" + std::string(40, ' ');
    g<JobContext>().datumdf = g<Session>().arbdatum;
    dbf::workspace().select(area::VORDAT);
    if (dbf::workspace().area(area::VORDAT).used()) dbf::workspace().area(area::VORDAT).setOrder(1);
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kind_.road.frame1, " ", g<Workstation>().w_rahmtext3, 2);
    gl.text(8, 5, "Auftrags-Nummer");
    gl.get(8 + hz, 30, ui::anchor(g<Session>().nummerdf, "nummerdf"), "99999").withValid([] {
        return numsuch(g<Session>().nummerdf).fieldAccepts();
    });
    if (kind_.jobDate) {
        gl.text(9.5, 5, "Datum");
        gl.get(9.5 + hz, 30, ui::anchor(g<JobContext>().datumdf, "datumdf"));
    }
    frameButtons(gl);
    const bool confirmed = ReadGuiPGDN(gl, kind_.title);
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    // The picker may not have run for the number shown (confirmed from the field): the
    // document open must be this job's, or nothing is printed for it.
    const dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    return g<Session>().nummerdf != 0 && doc.used() &&
           xb::upper(doc.alias()) == kind_.document + wholeNumberRounded(g<Session>().nummerdf) && jobStillThere();
}

// The job's values for the header-page dialog and the header, from the records the
// picker left current.
void OfferSteps::takeJob() {
    OfferVars& v = v_;
    const dbf::WorkArea& job = dbf::workspace().area(area::VORDAT);
    const dbf::WorkArea& customer = dbf::workspace().area(area::PERSDAT);
    // The number field is as wide as the job master keeps it: what is printed is stored.
    const int width = job.structure()[static_cast<std::size_t>(job.fieldPos(kind_.numberField) - 1)].len;
    v.annummer = xb::padr(jobDocumentNumber(fieldText(job, kind_.numberField), kind_.numberPrefix,
                                            fieldNumber(job, "VORGANG")),
                          static_cast<std::size_t>(width));
    v.vorgang = fieldNumber(job, "VORGANG");
    v.projekt = fieldText(job, "PROJEKT");
    v.projekt2 = job.hasField("PROJEKT2") ? fieldText(job, "PROJEKT2") : "";
    v.sumsatz = job.hasField("SUMSATZ") ? fieldNumber(job, "SUMSATZ") : 0;
    v.o.ustzdf = kind_.prices ? fieldNumber(job, "USTZ") : 0;
    v.o.mitust = v.o.ustzdf != 0 ? "J" : "N";
    // As the invoice will: no German VAT where the supply is not taxed at home, nor for a
    // customer who owes it (§ 13b) by the job's invoice or his record.
    noVatProposed(proposedReverseCharge(jobReverseCharge(job)), v.o.mitust);
    v.kdnr = customer.used() && !customer.eof() ? fieldText(customer, "PERSNR") : "";
    g<Session>().persnrdf = xb::val(v.kdnr).value;
    g<FirmSettings>().valutadf = "EUR";
    v.o.lz = offerWageAnswer();
    v.datumdf = kind_.jobDate ? g<JobContext>().datumdf : g<Session>().arbdatum;
    v.formular = std::string(8, ' ');
    v.druckformdf = xb::padr(kind_.printsShownForm ? v.standardForm : std::string(kind_.baseForm), 8);
    if (kind_.confirmation) abskpruef(v.o.skzeige, v.standardForm, v.euroForm, v.druckformdf);
    const std::string& title = g<LabelTexts>().*kind_.formTitle;
    v.xpform = xb::alltrim(title).empty() ? xb::padr(kind_.defaultTitle, 30) : xb::padr(title, 30);
    mitbildwahl(false);
}

// The header-page dialog. Answers whether it was confirmed.
bool OfferSteps::headerDialog() {
    OfferVars& v = v_;
    PrintOptions& p = g<PrintOptions>();
    g<DialogState>().wnr = kind_.paramHelp;
    if (kind_.paramBrowseHelp) g<DocumentContext>().wnr1 = kind_.paramBrowseHelp;
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    standardFrame(gl, kind_.road.frame1, " ", g<Workstation>().w_rahmtext3, 2);
    noteMarker(gl, 2, 100, true);
    vatIdHeaderLine(gl);
    // Four places a row: the caption at the first column, the field at the second.
    constexpr std::array<std::pair<double, double>, 4> at = {{{5, 30}, {38, 57}, {63, 90}, {100, 125}}};
    auto letters = [&](double row, std::size_t place, const char* caption, std::string& var, const char* name,
                       const char* allowed) -> ui::Item& {
        gl.text(row, at[place].first, caption);
        ui::Item& field = gl.get(row + hz, at[place].second, ui::anchor(var, name), "!");
        if (allowed) field.withValid(oneOf(var, allowed));
        return field;
    };
    gl.text(8, 5, "Auftrags-Nummer");
    gl.text(8, 30, wholeNumberRounded(g<Session>().nummerdf));
    gl.text(8, 57, g<JobContext>().kundenname);
    gl.text(9.5, 5, kind_.numberCaption);
    gl.get(9.5 + hz, 30, ui::anchor(v.annummer, "annummer"), "@K");
    if (!kind_.jobDate) {
        gl.text(9.5, 63, "Datum");
        gl.get(9.5 + hz, 75, ui::anchor(v.datumdf, "datumdf"));
    }
    gl.text(9.5, 100, "Formulartitel");
    if (g<FirmSettings>().isxpform)
        gl.get(9.5 + hz, 125, ui::anchor(v.xpform, "xpform"));
    else
        gl.text(9.5, 125, v.xpform);
    std::size_t place = 0;
    letters(11, place++, "verkürzte Ausgabe", v.o.kurz, "kurz", "JNE");
    if (kind_.confirmation) {
        // The form shown follows the cash discount: the cash-discount form with "J".
        letters(11, place++, "Skontobetrag", v.o.skzeige, "skzeige", nullptr).withValid([this] {
            return abskpruef(v_.o.skzeige, v_.standardForm, v_.euroForm, v_.druckformdf);
        });
    }
    letters(11, place++, "Lohn", v.o.lz, "lz", "JN");
    letters(11, place++, "mit Art.nummer", v.o.oart, "oart", "JN");
    if (kind_.autoposField) letters(11, place++, "automat. Pos.nummern", v.autopos, "autopos", "JN");
    gl.text(12.5, 5, "Druckanzahl");
    gl.get(12.5 + hz, 30, ui::anchor(p.kopiezahl, "kopiezahl"), "@U 99").withValid([] { return kopiezahlwahl(true); });
    gl.text(12.5, 38, "Schacht");
    gl.get(12.5 + hz, 57, ui::anchor(p.schacht, "schacht"), "!").withValid([] { return schachtwahl(true); });
    letters(12.5, 2, "mit Langtext", v.o.mitlang, "mitlang", "JN");
    if (kind_.offer) {
        letters(12.5, 3, "mit USt J/N", v.o.mitust, "mitust", "JN");
        gl.text(12.5, 140, "Ust-Satz");
        gl.get(12.5 + hz, 155, ui::anchor(v.o.ustzdf, "ustzdf", 1), "@U 99.9");
    }
    gl.text(14, 5, "Formular");
    gl.text(14, 20, v.druckformdf);
    gl.text(14, 38, kind_.offer ? "mit Kopfbild J/N/P" : "mit Kopfbild");
    gl.get(14 + hz, 57, ui::anchor(p.mitbild, "mitbild"), "!").withValid([] { return mitbildwahl(true); });
    v.o.mfilter = g<FrameState>().mfilter = "N";
    letters(14, 2, "nur markierte Sätze J/N", v.o.mfilter, "mfilter", "JN");
    gl.text(14, 100, "Sonderformular");
    gl.get(14 + hz, 125, ui::anchor(v.formular, "formular"));
    printerFields(gl, 15.5, {5, 63, 100}, 10, true);
    letters(17, 0, "zusätzlich in PDF J/N", p.pdfdrucken, "pdfdrucken", "JN");
    gl.text(20, 5, "Auf Wunsch Eingabe von max. vier Nachtextzeilen (max. je 96 Z.)");
    for (std::size_t n = 0; n < 4; ++n)
        gl.get(21.5 + 1.5 * static_cast<double>(n) + hz, 5, ui::anchor(v.ntdf[n], "ntdf" + std::to_string(n + 1)));
    if (kind_.offer) {
        gl.text(29, 5, "Angebotsbindung bis");
        gl.get(29 + hz, 30, ui::anchor(v.skdat2, "skdat2"));
    }
    const double row = g<Workstation>().wrow - 2 - g<Workstation>().vv;
    okCancelButtons(gl, row);
    if (kind_.detailButton)
        gl.button(row, 2 * (g<Workstation>().button1 + 3), "Detail", [](ui::Dialog&) { detail(); },
                  g<Workstation>().button1);
    closingText(gl);
    const bool confirmed = ReadGuiPGDNunfit(gl, kind_.title);
    p.sformular = v.formular;
    if (!confirmed || g<DialogState>().esca) {
        g<DialogState>().esca = true;
        return false;
    }
    return true;
}

// Numbers the positions when asked and none is numbered yet: an offer numbered before
// keeps its numbers. The numbering closes the document, which is opened again. False
// when it cannot be opened again.
bool OfferSteps::numberPositions() {
    if (v_.autopos != "J") return true;
    dbf::WorkArea& doc = dbf::workspace().area(area::DOCUMENT);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (numbered(fieldText(doc, "EPOS"))) return true;
    doc.goTop();
    g<DocumentContext>().auto_ = true;
    const double job = g<Session>().nummerdf;
    g<DialogState>().esca = false;
    callAction("vornum");
    g<DocumentContext>().auto_ = false;
    g<Session>().nummerdf = job;
    if (!dbf::workspace().area(area::DOCUMENT).used() && !aopen()) return false;
    dbf::workspace().area(area::DOCUMENT).goTop();
    return true;
}

// The header record from the customer, the letterhead and the dialog's answers.
bool OfferSteps::writeHeader() {
    const OfferVars& v = v_;
    DocumentHeader d;
    d.firmtext = g<FirmSettings>().firmtext;
    d.t_vorgang = g<LabelTexts>().*kind_.label;
    d.annummer = v.annummer;
    d.auftrag = v.vorgang;
    d.kdnr = v.kdnr;
    d.datum = v.datumdf;
    d.projekt = v.projekt;
    d.projekt2 = v.projekt2;
    d.pform = v.xpform;
    // The closing lines as confirmed: the joined text never says other than NT1 to NT4.
    d.nachtext = joinClosingLines(v.ntdf);
    d.ntdf = v.ntdf;
    return belegKopf(d, nullptr, [&](dbf::WorkArea& h) {
        if (kind_.offer) putField(h, "SKDAT2", xb::Value(v.skdat2));
        // The blanks a bill of quantities leaves for the customer's prices.
        if (!kind_.prices) putField(h, "LVTEXT", xb::Value(std::string("_________.___")));
    });
}

// Status, number and date of the printed document in the job's record.
void OfferSteps::writeBack() {
    if (!jobStillThere()) return;
    const KeepSelected keep;
    dbf::WorkArea& job = dbf::workspace().select(area::VORDAT);
    const RecordLock lock;
    if (!lock.held()) return;
    job.fieldPut(kind_.statusField, xb::Value(std::string("D")));
    job.fieldPut(kind_.dateField, xb::Value(v_.datumdf));
    job.fieldPut(kind_.numberField, xb::Value(v_.annummer));
    // The offer's bids price by the answers its paper was printed with.
    if (kind_.offer && job.hasField("AKURZ") && job.hasField("ALOHN")) {
        job.fieldPut("AKURZ", xb::Value(xb::upper(xb::left(v_.o.kurz, 1))));
        job.fieldPut("ALOHN", xb::Value(xb::upper(xb::left(v_.o.lz, 1))));
        if (job.hasField("ARUND") && job.hasField("AKUPFER")) {
            job.fieldPut("ARUND", xb::Value(xb::left(read_->runddf, 1)));
            job.fieldPut("AKUPFER", xb::Value(copperText(read_->copper)));
        }
    }
    job.commit();
}

// The print run of one document. False when the printout is to end at once.
bool OfferSteps::print() {
    OfferVars& v = v_;
    PrintPass forms;
    const std::string shown = xb::alltrim(v.druckformdf);
    forms.druckformular = forms.druckformular0 = forms.druckformular1 = forms.druckformular2 =
        kind_.printsShownForm ? shown : std::string(kind_.baseForm);
    forms.druckformular5 = forms.druckformular6 = forms.druckformular7 = forms.druckformular8 =
        kind_.printsShownForm ? shown : v.euroForm;
    specialForm(v.formular, forms);
    // The output is named by the job, an order confirmation by its own number.
    const std::string named = kind_.confirmation ? xb::alltrim(v.annummer) : wholeNumberRounded(g<Session>().nummerdf);
    forms.trnrdf = kind_.trnr;
    forms.annummer = v.annummer;
    forms.ctarget2 = jobPrintoutName(kind_.copy, named);

    v.o.terms = {};
    v.o.validity = kind_.offer ? v.skdat2 : xb::Date();
    if (kind_.confirmation) {
        // The invoice's terms run from its own date, unknown yet: the confirmation names
        // no due date ("Zahlbar bis" its own date), only the terms the cash-discount
        // dialog settles when it is to show them.
        v.o.terms.skdat1 = v.o.terms.skdat2 = g<Session>().arbdatum;
        if (v.o.skzeige == "J" && !skonto("Ausdruck AB", v.o.terms, v.datumdf, v.ffz, v.o.skzeige)) return false;
    }
    if (!jobStillThere() || !numberPositions() || !jobStillThere()) return false;
    positionCustomer();
    dbf::workspace().select(area::DOCUMENT).goTop();

    PrintOptions& p = g<PrintOptions>();
    p.ctarget = p.dokname1 = jobPrintoutName(kind_.printout, named);
    p.cbetreff = xb::alltrim(g<LabelTexts>().*kind_.label) + " " + kind_.subject + wholeNumberRounded(g<Session>().nummerdf) +
                 " vom: " + dtoc4(v.datumdf);
    p.persnrdff = g<Session>().persnrdf;
    p.rkopie = "N";
    g<DocumentContext>().vorselect = area::DOCUMENT;
    g<DocumentContext>().vor = kind_.road.vor;
    g<DocumentContext>().mitust = v.o.mitust;

    PassVars c = documentPass(kind_.road.vor, v.o);
    noteReadings(c, read_);
    if (!balanceToTarget(v.sumsatz, c)) return false;
    positionCustomer();
    if (!writeHeader()) return false;
    g<Session>().drzahl = 1;
    firmpruef();
    WalkOutcome out;
    if (p.kopiezahl >= 1) {
        dbf::workspace().select(area::DOCUMENT).goTop();
        out = anmaske1(c, forms);
    }
    zuneu(area::PRINT_LINES, area::PRINT_HEADER);
    g<Session>().persnrdf = p.persnrdff;
    if (out.printed) writeBack();
    p.druckseite = p.druckseit2 = 0;
    return true;
}

}  // namespace

void printOffers(const OfferKind& kind) {
    OfferSteps steps(kind);
    printDocuments(kind.road, steps);
}

}  // namespace veq
