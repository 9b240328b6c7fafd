/*
 * Analyses the margins of a job's document on material and wage, and can print the result, try it
 * with other factors and write those into the prices. `analyse3` repeats `onePass`, which opens
 * the print table, asks for the job, sums the document with `anamask1` and derives the figures
 * with `analysisFigures`. The result is kept in a Pass that the later screens and the printout
 * only read. Cancelling at a step ends the whole analysis; answering "N" merely skips that step.
 * The table PANALYSE and the document have to be closed on each way out.
 */
#include "jobtools/analyse3.h"

#include <array>
#include <cmath>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/printoutnames.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "common/nbox.h"
#include "jobtools/analysisview.h"
#include "jobtools/pricechange.h"
#include "jobtools/repricing.h"
#include "lookup/numsuch.h"
#include "masters/groupwrite.h"
#include "masters/masterlist.h"
#include "print/pkorval.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The count in the type has to follow the list. If it is larger, the rest of the array is null
// pointers, which `analysisExclusions` would hand to `padr`. Words longer than 15 characters would
// not fit the slots used there; the longest now has 14.
constexpr std::array<const char*, 17> kExcluded = {
    "INSGEMEIN",   "ZULAGE",        "DIMTEXT",        "TEXTZEILE", "TITELANFANG", "PROJEKT",
    "KUPFERBASIS", "TITELENDE",     "RESTZAHLUNG",    "SEITENUMBRUCH", "GRUPPENARTIKEL", "NACHTEXT",
    "PROTEXT",     "INSTEXT",       "NACHLASS",       "LOHN",      "E"};

const char* const kAnalysisTitle = "Auftragsanalyse";

std::string percent(double v) { return zahlstr(xb::Value(v, 1), 1, zahlart::Percent, 6, g<Session>().dz); }
std::string jobNumber(double job) { return xb::str(job, 10, 0); }

// The job and the marked-lines switch; true with the job's document open in area 8.
bool analysedJobDialog(std::string& mfilter) {
    DialogState& ds = g<DialogState>();
    Session& s = g<Session>();
    ds.wnr = g<DocumentContext>().wnr0 + "   ";
    bool checked = false;
    ui::GetList gl;
    frameTop(gl);
    const double hz = g<Workstation>().hz;
    gl.text(8.5, 5, "Gewünschter Auftrag");
    gl.get(8.5 + hz, 30, ui::anchor(s.nummerdf, "nummerdf"), "99999").withValid([&checked] { return repricing::checkJobField(checked); });
    gl.text(10, 5, "nur markierte Sätze J/N");
    gl.get(10 + hz, 30, ui::anchor(mfilter, "mfilter"), "!").withValid(oneOf(mfilter, "JN"));
    frameButtons(gl);
    ds.esca = false;
    if (!ReadGui(gl, kAnalysisTitle) || ds.esca) return false;
    // A number confirmed before its check ran is checked now.
    if (checked && repricing::documentOfJob(s.nummerdf)) return true;
    return numsuch(s.nummerdf).picked() && repricing::documentOfJob(s.nummerdf);
}

// Filled once in `onePass` and passed on as const, so that screen, printout and recalculation show
// the same figures.
struct Pass {
    double job = 0;
    CostingSums sums;
    AnalysisFigures f;
    std::string persnr, kurzname, projekt;
    xb::Date datum;
};

// `antwort2` carries the answer to the print question back; false means that the analysis was left
// here.
bool resultScreen(const Pass& p, std::string& antwort2) {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr2 + "   ";
    ds.esca = false;
    const CostingSums& s = p.sums;
    const AnalysisFigures& f = p.f;
    const double hz = g<Workstation>().hz;
    const std::string rule(62, '_');
    ui::GetList gl;
    frameTop(gl);
    gl.text(8, 5, "Gewünschter Auftrag" + jobNumber(p.job));
    // Each figure under an id of its own, the percentage under the id with "p".
    auto row = [&gl](double r, const std::string& label, const char* id = nullptr, const std::string& value = {},
                     const std::string& pct = {}) {
        gl.text(r, 5, label);
        if (id) gl.text(r, 50, value).withId(id);
        // The percentage cell needs an `id`, since its own id is built from it; rows without an id
        // must not pass one.
        if (!pct.empty()) gl.text(r, 65, pct).withId(std::string(id) + "p");
    };
    row(9, "Materialsumme VK   (ohne Zulage)", "matsumme", analysisAmount(s.matsumme));
    row(10, "- Material EK", "matsumme1", analysisAmount(s.matsumme1));
    row(11, rule);
    row(12, "Deckungsbeitrag Material", "dbm", analysisAmount(f.dbm), percent(f.dbmp));
    row(14, "Lohnsumme VK       (ohne Zulage)", "lohnvk", analysisAmount(s.lohnsumme + s.slohnsumme));
    row(15, "Lohnselbstkosten", "lohnsumme1", analysisAmount(f.lohnsumme1));
    row(16, rule);
    row(17, "Deckungsbeitrag Lohn", "dbl", analysisAmount(f.dbl), percent(f.dblp));
    // The hours are whole numbers already; the minutes are cut, so 59.9 shows as 59 and not as a
    // 60th minute.
    row(18, "Montagezeit insgesamt in Stunden", "zeit",
        wholeNumberRounded(f.stunde) + " h   " + wholeNumberCut(f.minute1) + " min  ");
    gl.text(19, 4, "(Montagezeit Alternativartikel in Stunden");
    gl.text(19, 50, wholeNumberRounded(f.astunde) + " h   " + wholeNumberCut(f.aminute1) + " min )  ")
        .withId("azeit");
    row(21, "Deckungsbeitrag gesamt", "dbg", analysisAmount(f.dbg), percent(f.dbgp));
    gl.text(25, 5, "Analyse drucken");
    gl.get(25 + hz, 25, ui::anchor(antwort2, "antwort2"), "!").withValid(oneOf(antwort2, "JN"));
    frameButtons(gl);
    ui::ReadOptions o = dialogOptions();
    o.handler = jobNote(p.job);
    ds.wnr9 = ds.wnr;
    return ui::read(gl, kAnalysisTitle, std::move(o)) && !ds.esca;
}

// Writes the single record the report is printed from. If no record can be appended, nothing is
// written.
void panalyse(const Pass& p) {
    dbf::WorkArea& out = dbf::workspace().area(area::PRINT_LINES);
    const CostingSums& s = p.sums;
    const AnalysisFigures& f = p.f;
    const std::string& vor = g<DocumentContext>().vor;
    // Kinds other than offer and invoice are titled "Vorgang".
    const char* kind = vor == "A" ? "Angebot" : vor == "R" ? "Rechnung" : "Vorgang";
    if (!out.appendBlank()) return;
    out.fieldPut("KOPF", xb::Value(letterheadLine()));
    out.fieldPut("TITEL", xb::Value(std::string("Analyse ") + kind + " " + vor + xb::alltrim(jobNumber(p.job))));
    out.fieldPut("TEXT1", xb::Value("Projekt: " + xb::rtrim(p.projekt) + " vom: " + dtoc4(p.datum)));
    out.fieldPut("TEXT2", xb::Value(xb::alltrim(p.persnr) + "  " + xb::rtrim(p.kurzname)));
    // Comes to the same as `lohnsumme1` of the figures: 600 minutes at 45 an hour are 450, less
    // `sdbl` 50, plus `slohnsumme` 200, gives 600.
    const double own = f.minuten / 60 * s.lkfiko - s.sdbl + s.slohnsumme;
    // The position decides the field: the first value goes to ZAHL1, the last to ZAHL18. A value
    // inserted in between would move those after it to other fields, and more than 18 would have
    // no field in `panalysestruct`.
    const std::array<double, 18> zahl = {p.job,   s.matsumme, s.lohnsumme + s.slohnsumme,
                                         s.lohnsumme + s.matsumme + s.slohnsumme,
                                         s.matsumme1, own, s.matsumme1 + own, f.dbm, f.dbmp, f.dbl, f.dblp,
                                         s.lkfiko, f.stunde, std::trunc(f.minute1), f.dbl + f.dbm, f.dbgp,
                                         f.astunde, std::trunc(f.aminute1)};
    for (std::size_t i = 0; i < zahl.size(); ++i) {
        const std::string name = "ZAHL" + std::to_string(i + 1);
        out.fieldPut(name, xb::Value(xb::round(zahl[i], 2), 2));
    }
    out.commit();
}

void print(const Pass& p) {
    const KeepSelected keep;
    // Has to come first: it writes to the print table, which is closed further down before the
    // report is started.
    panalyse(p);
    PrintOptions& po = g<PrintOptions>();
    const std::string vor = g<DocumentContext>().vor;
    const std::string name = vor + xb::alltrim(jobNumber(p.job));
    po.rkopie = "N";
    po.schacht = "N";
    po.vvar = "DR";
    g<DialogState>().wnr = g<DocumentContext>().wnr7;
    po.cbetreff = "Analyse Auftrag " + name;
    po.dokname1 = po.ctarget = jobPrintoutName(JobPrintout::Analysis, xb::alltrim(jobNumber(p.job)), vor);
    dbf::Workspace& ws = dbf::workspace();
    // The table stays closed for the rest of this pass; `onePass` opens it again for the next one.
    ws.area(area::PRINT_LINES).close();
    rrdruck("analyse", "R");
    ws.area(area::PSFIRMA).close();
}

// The windows write numbers with zahlstr; this module's `nwandel` is called by nobody.
std::string factor(double v) { return zahlstr(xb::Value(v, 3), 2, zahlart::Plain, 2, g<Session>().dz); }
std::string hoursAndMinutes(double h, double m) {
    return wholeNumberRounded(h) + " h      " + wholeNumberCut(m) + " min";
}

// Works on the caller's variables, so a second round begins with the factors entered before.
bool factorDialog(double& matfaktor, double& lohnfaktor) {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr3;
    const double hz = g<Workstation>().hz;
    // The inner function refers to the caller's factor itself, not to a copy, and so checks the
    // value as it stands after typing. Both limits, 0.5 and 2, are allowed.
    auto inRange = [](const double& v) { return [&v] { return v >= 0.5 && v <= 2; }; };
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Veränderungsfaktor Mat.");
    gl.get(3 + hz, 35, ui::anchor(matfaktor, "matfaktor", 3), "9.999").withValid(inRange(matfaktor));
    gl.text(4.5, 5, "Veränderungsfaktor Lohn");
    gl.get(4.5 + hz, 35, ui::anchor(lohnfaktor, "lohnfaktor", 3), "9.999").withValid(inRange(lohnfaktor));
    ds.esca = false;
    return ReadGui(gl, "Eingabe Veränderungsfaktor") && !ds.esca;
}

// The job's figures beside those at the factors; true when confirmed.
bool comparison(const Pass& p, const WhatIf& w, double matfaktor, double lohnfaktor, std::string& antwort3) {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().wnr4;
    ds.esca = false;
    const CostingSums& s = p.sums;
    const AnalysisFigures& f = p.f;
    const double hz = g<Workstation>().hz;
    const std::string rule(102, '_');
    ui::GetList gl;
    frameTop(gl);
    gl.text(7, 5, "Gewünschter Auftrag " + jobNumber(p.job));
    gl.text(7, 50, "Auftragsdaten");
    gl.text(7, 80, "Neuberechnung");
    auto row = [&gl](double r, const std::string& label, const char* id, const std::string& own,
                     const std::string& ownPct, const std::string& neu, const std::string& neuPct) {
        // Empty texts leave their cell out. The ids end in "0" for the job's figures and "3" for
        // the new ones, with "p" for a percentage, such as "dbm0p" and "dbm3p".
        gl.text(r, 5, label);
        if (!own.empty()) gl.text(r, 50, own).withId(std::string(id) + "0");
        if (!ownPct.empty()) gl.text(r, 65, ownPct).withId(std::string(id) + "0p");
        if (!neu.empty()) gl.text(r, 80, neu).withId(std::string(id) + "3");
        if (!neuPct.empty()) gl.text(r, 95, neuPct).withId(std::string(id) + "3p");
    };
    row(9, "Materialsumme VK   (ohne Zulage)", "mat", analysisAmount(s.matsumme), {}, analysisAmount(w.matsumme3), {});
    gl.text(9, 98, "Faktor " + factor(matfaktor));
    row(10, "- Material EK", "ek", analysisAmount(s.matsumme1), {}, analysisAmount(s.matsumme1), {});
    gl.text(11, 5, rule);
    row(12, "Deckungsbeitrag Material", "dbm", analysisAmount(f.dbm), percent(f.dbmp), analysisAmount(w.dbm3), percent(w.dbmp3));
    row(14, "Lohnsumme VK       (ohne Zulage)", "lohn", analysisAmount(s.lohnsumme + s.slohnsumme), {},
        analysisAmount(w.lohnsumme2 + w.slohnsumm2), {});
    gl.text(14, 98, "Faktor " + factor(lohnfaktor));
    row(15, "- Lohnselbstkosten", "lsk", analysisAmount(f.lohnsumme1), {}, analysisAmount(f.lohnsumme1), {});
    gl.text(16, 5, rule);
    row(17, "Deckungsbeitrag Lohn", "dbl", analysisAmount(f.dbl), percent(f.dblp), analysisAmount(w.dbl3), percent(w.dblp3));
    row(18, "Montagezeit insgesamt in Stunden", "zeit", hoursAndMinutes(f.stunde, f.minute1), {},
        hoursAndMinutes(w.stunde3, w.minute3), {});
    row(20, "Deckungsbeitrag gesamt", "dbg", analysisAmount(f.dbg), {}, analysisAmount(w.dbg3), percent(w.dbgp3));
    gl.text(25, 5, "Neuberechnung  J/N");
    gl.get(25 + hz, 30, ui::anchor(antwort3, "antwort3"), "!").withValid(oneOf(antwort3, "JN"));
    ds.esca = false;
    return ReadGui(gl, "Auftragsanalyse Vergleich") && !ds.esca;
}

// The recalculation with factors, as often as asked; false when the user ended the analysis.
bool recalculation(const Pass& p, double& matfaktor, double& lohnfaktor) {
    DialogState& ds = g<DialogState>();
    std::string antwort3 = "N";
    // The result screen's help, also after a printout's dialogs.
    ds.wnr = g<DocumentContext>().wnr2;
    if (!jnQuestion(antwort3, "Neuberechnung  J/N", 30, 60, kAnalysisTitle, "antwort3") || ds.esca) return false;
    ds.esca = false;
    while (antwort3 == "J") {
        if (!factorDialog(matfaktor, lohnfaktor)) return false;
        // Starts from the job's own sums in each round, so factors do not build up: 1.1 followed
        // by 1.2 means 1.2.
        const WhatIf w = whatIf(p.sums, p.f, matfaktor, lohnfaktor);
        if (!comparison(p, w, matfaktor, lohnfaktor, antwort3)) return false;
    }
    return true;
}

// "Preise Auftrag ändern": the factors into the counted lines' prices, all or none.
bool changePrices(const Pass& p, double matfaktor, double lohnfaktor) {
    // With both factors at 1 no price would change, so the question is not asked. True lets the
    // analysis go on, here as after an "N"; false ends it.
    if (matfaktor == 1 && lohnfaktor == 1) return true;
    DialogState& ds = g<DialogState>();
    const DocumentContext& dc = g<DocumentContext>();
    ds.wnr = dc.wnr5;
    std::string antwort4 = "N";
    if (!jnQuestion(antwort4, "Preise Auftrag ändern", 35, 60, "Änderung Preise", "antwort4") || ds.esca) return false;
    if (antwort4 != "J") return true;
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    // Only worked out here, from the lines the costing counted; nothing is written until it is
    // known that no line refuses its new price.
    const PriceChange change = priceChanges(doc, p.sums.counted, matfaktor, lohnfaktor);
    if (!change.refused.empty()) {
        nbox(g<Messages>().wz, dc.wnr5, 2, {change.refused, "Die Preise bleiben unverändert"});
        return true;
    }
    // The job is marked as changed only when the write succeeded and there was at least one price
    // to change.
    if (repricing::writeChanges(doc, change.changes, dc.wnr5) && !change.changes.empty())
        repricing::jobChanged(p.job);
    return true;
}

bool anotherAnalysis(std::string& antwort) {
    g<DialogState>().wnr = g<DocumentContext>().wnr6;
    return jnQuestion(antwort, "Noch eine Analyse J/N", 28, 60, kAnalysisTitle) && !g<DialogState>().esca;
}

// One pass: false when the user ended the analysis.
bool onePass(std::string& antwort) {
    dbf::Workspace& ws = dbf::workspace();
    DialogState& ds = g<DialogState>();
    {
        const KeepSelected keep;
        // Opened before the dialog, whether or not something is printed later. From here on each
        // early return has to close PRINT_LINES, while a completed pass leaves that to the next
        // pass or to `analyse3`.
        if (!openListTable("PANALYSE", panalysestruct())) return false;
    }
    std::string mfilter = "N";
    if (!analysedJobDialog(mfilter)) {
        ws.area(area::PRINT_LINES).close();
        ds.esca = true;
        return false;
    }
    Pass p;
    p.job = g<Session>().nummerdf;
    // No search is made here: number and name come from the record on which PERSDAT stands after
    // the job dialog.
    const dbf::WorkArea& pers = ws.area(area::PERSDAT);
    p.persnr = lineText(pers, "PERSNR");
    p.kurzname = lineText(pers, "KURZNAME");
    dbf::WorkArea& job = ws.area(area::VORDAT);
    job.setOrder(1);
    // If the job is not found, project and date stay empty and the currency is left alone.
    if (recordOfNumber(job, kJobNumber, p.job)) {
        p.projekt = lineText(job, "PROJEKT");
        if (job.hasField("DATUM")) p.datum = job.fieldGet("DATUM").date();
        const std::string waehrung = xb::alltrim(lineText(job, "WAEHRUNG"));
        if (!waehrung.empty()) g<Session>().waehrungdf = waehrung;
    }
    // The analysis's own wage cost per hour: the job's, where it has one, for this pass
    // only; the firm's setting stays.
    CostingRules rules;
    rules.ausschluss = analysisExclusions();
    rules.markedOnly = mfilter == "J";
    rules.markzeichen = g<FirmSettings>().markzeichen;
    // The firm's rate is what the costing starts with. The figures are worked out with the
    // `lkfiko` in the returned sums, not with this field.
    rules.lkfiko = g<FirmSettings>().lkfiko;
    g<DocumentContext>().ausschluss = rules.ausschluss;
    p.sums = anamask1(ws.select(area::DOCUMENT), rules);
    p.f = analysisFigures(p.sums);
    std::string antwort2 = "N";
    if (!resultScreen(p, antwort2)) {
        ws.area(area::PRINT_LINES).close();
        aufzu(area::DOCUMENT);
        ds.esca = true;
        return false;
    }
    if (antwort2 == "J") print(p);
    // The printout worked with other areas; the steps below go on with the document.
    ws.select(area::DOCUMENT);
    // Each pass starts at 1, so factors tried on one job do not reach the prices of the next.
    double matfaktor = 1, lohnfaktor = 1;
    // The order matters: the recalculation sets the factors, the price change uses them, and only
    // then is another job offered. The first step to answer false skips the rest.
    if (!recalculation(p, matfaktor, lohnfaktor) || !changePrices(p, matfaktor, lohnfaktor) ||
        !anotherAnalysis(antwort)) {
        ws.area(area::PRINT_LINES).close();
        aufzu(area::DOCUMENT);
        ds.esca = true;
        return false;
    }
    return true;
}

}  // namespace

// A margin of 150 on a cost of 600 gives 25.0. The base is the cost, not the sale; a cost of 0
// gives 0 percent.
double marginPercent(double margin, double base) { return base == 0 ? 0 : xb::round(margin * 100 / base, 1); }

// 135.5 minutes become 2 h and 15.5 min. Hours are cut towards zero, so -90 becomes -1 h and -30
// min, with the sign on both parts.
void splitMinutes(double minutes, double& hours, double& rest) {
    // Rounded before it is cut: summed hours and minutes carry binary error, and 0.8 h
    // would otherwise show 47 minutes.
    const double m = xb::round(minutes, 6);
    hours = std::trunc(m / 60);
    rest = xb::round(m - hours * 60, 6);
}

// Example: sale 1200 and purchase 1000 give `dbm` 200, 20.0 %. With 600 minutes at 45,
// `slohnsumme` 200 and `sdbl` 50, the wage cost is 450 + 150 = 600; `lohnsumme` 550 then gives
// `dbl` 550 + 200 - 600 = 150, 25.0 %. Together that is 350 on 1600, 21.9 %.
AnalysisFigures analysisFigures(const CostingSums& s) {
    AnalysisFigures f;
    f.minuten = s.minsumme;
    // The time shown comes from `fittingMinutes()`, while the cost below uses `minsumme` alone;
    // the cost of the separate wage enters through `snetto`.
    splitMinutes(s.fittingMinutes(), f.stunde, f.minute1);
    f.dbm = s.matsumme - s.matsumme1;
    f.dbmp = marginPercent(f.dbm, s.matsumme1);
    f.snetto = s.slohnsumme - s.sdbl;
    const double positionCost = f.minuten / 60 * s.lkfiko;
    f.lohnsumme1 = positionCost + f.snetto;
    f.dbl = s.lohnsumme + s.slohnsumme - f.lohnsumme1;
    f.dblp = marginPercent(f.dbl, f.lohnsumme1);
    f.dbg = f.dbm + f.dbl;
    f.dbgp = marginPercent(f.dbg, s.matsumme1 + f.lohnsumme1);
    splitMinutes(s.alterminsumme, f.astunde, f.aminute1);
    return f;
}

std::string analysisExclusions() {
    std::string list;
    // Puts the words one after another in slots of 15 characters, without separators: 17 words
    // make 255.
    for (const char* word : kExcluded) list += xb::padr(word, 15);
    return list;
}

dbf::Structure panalysestruct() {
    dbf::Structure s = {{"KOPF", 'C', 150, 0}, {"TITEL", 'C', 60, 0}, {"TEXT1", 'C', 80, 0}, {"TEXT2", 'C', 60, 0}};
    // Makes ZAHL1 to ZAHL18, the names `panalyse` builds in its loop; the number of fields must
    // cover its array.
    for (int i = 1; i <= 18; ++i) s.push_back({"ZAHL" + std::to_string(i), 'N', 15, 2});
    return s;
}

void analyse3() {
    DocumentContext& dc = g<DocumentContext>();
    Workstation& w = g<Workstation>();
    Session& s = g<Session>();
    PrintOptions& po = g<PrintOptions>();
    // The print target name is the analysis's own.
    const std::string ctarget = po.ctarget;
    w.w_rahmtext1 = "Auftragsanalyse ohne Kupferanteil und Zuschlag/Abschlag auf Lohn und";
    w.w_rahmtext2 = "Material und ohne Insgemeinkosten und Projektkosten";
    s.nummerdf = dc.num ? dc.numdf : 0;
    std::string antwort = "J";
    bool ended = false;
    while (antwort == "J") {
        if (!onePass(antwort)) {
            ended = true;
            break;
        }
    }
    po.ctarget = ctarget;
    // A cancelled run keeps the earlier job proposal. Its tables were closed in `onePass` already;
    // the lines below do this for a run that ended with "N".
    if (ended) return;
    dc.numdf = s.nummerdf;
    dc.num = true;
    dbf::workspace().area(area::PRINT_LINES).close();
    aufzu(area::DOCUMENT);
}

}  // namespace veq
