#include "exchange/gaebaus.h"

#include <optional>
#include <string_view>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/printoutnames.h"
#include "common/workareas.h"
#include "common/writefailure.h"
#include "data/guards.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/linefields.h"
#include "exchange/bidendblock.h"
#include "exchange/gaeb90writer.h"
#include "exchange/gaebxml.h"
#include "masters/sharedtable.h"
#include "os/filetools.h"
#include "print/anmaske1.h"
#include "print/documentamounts.h"
#include "print/offerprint.h"
#include "print/pkorval.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "tables/gaeblayouts.h"
#include "ui/getlist.h"
#include "xb/text.h"

namespace veq {

namespace {

using gaeb::ExportRow;
using gaeb::FileHead;
using gaeb::Written;

// The exchange phase an export writes: its number (in the files' extensions) and its list.
struct Phase {
    const char* number;    // "84" or "82"
    const char* form;      // the transfer list
};
constexpr Phase kOfferPhase{"84", "gaebliste84"};
constexpr Phase kEstimatePhase{"82", "gaebliste82"};

dbf::Structure exportLayout() { return gaeb9084struct(g<Network>().artlaenge); }
dbf::Structure listLayout() { return gaeb84struct(g<Network>().artlaenge); }

void failed(const std::vector<std::string>& why) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-34    ";
    std::vector<std::string> lines = {"Ausgabe GAEB-Datei nicht erfolgreich"};
    lines.insert(lines.end(), why.begin(), why.end());
    nbox(g<Messages>().wz, ds.wnr, static_cast<double>(lines.size()), lines);
}

// "Preise in der Übergabeliste J/N": whether the transfer list shows the prices (the file
// carries them in any case). None when the dialog was cancelled.
std::optional<bool> listPrices() {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H9054     ";
    std::string preisex = "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Preise in der Übergabeliste J/N");
    gl.get(3 + g<Workstation>().hz, 41, ui::anchor(preisex, "preisex"), "!").withValid(oneOf(preisex, "JN"));
    okCancelButtons(gl, 5, 5);
    if (!ReadGui(gl, ds.titelzeile) || ds.esca) {
        ds.esca = true;
        return std::nullopt;
    }
    return preisex == "J";
}

// The success message with "Übergabeliste drucken J/N"; answers the choice.
bool printList(const std::string& gdatei) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-34    ";
    std::string ldruck = "J";
    ui::GetList gl;
    gl.text(1, 60, ds.wnr);
    gl.text(3, 5, "Ausgabe GAEB-Datei " + gdatei + "  erfolgreich");
    gl.text(4.5, 5, "Übergabeliste drucken J/N");
    gl.get(4.5 + g<Workstation>().hz, 32, ui::anchor(ldruck, "ldruck"), "!").withValid(oneOf(ldruck, "JN"));
    gl.button(6, 5, "OK", ui::ends(ui::Confirmed), g<Workstation>().button1, 1).withFont(g<Workstation>().textfont1);
    ReadGui(gl, ds.titelzeile);
    return ldruck == "J";
}

std::string trimmedField(const dbf::WorkArea& a, const char* field) {
    return a.hasField(field) ? xb::alltrim(fieldText(a, field)) : std::string();
}

// The firm's own address (EFIRMA, read without a lock); empty when it has none.
gaeb::PostalAddress firmAddress() {
    gaeb::PostalAddress a;
    if (dbf::WorkArea* e = sharedTable(area::EFIRMA, "efirma", g<Folders>().stpfad, {}, "H")) {
        e->goTop();
        if (!e->eof())
            a = {trimmedField(*e, "FIRMA"), trimmedField(*e, "STRASSE"), trimmedField(*e, "PLZ"), trimmedField(*e, "ORT")};
    }
    return a;
}

// The head of the file: job, customer, letterhead (copied into the list folder, where
// the list reads it), the addresses of customer and firm, processing date and VAT rate.
// None when the letterhead is missing.
std::optional<FileHead> fileHead() {
    FileHead h;
    h.date = g<Session>().arbdatum;
    h.vat = g<FirmSettings>().ustzdf;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& job = ws.area(area::VORDAT);
    if (job.used()) {
        job.setOrder(1);
        if (recordOfNumber(job, kJobNumber, g<Session>().nummerdf)) h.project = xb::rtrim(fieldText(job, "PROJEKT"));
    }
    dbf::WorkArea& customer = ws.area(area::PERSDAT);
    if (customer.used()) {
        customer.setOrder(1);
        if (recordOfNumber(customer, kCustomerNumber, g<Session>().persnrdf)) {
            h.client = xb::rtrim(fieldText(customer, "ADR1"));
            h.clientAddress = {xb::alltrim(h.client), trimmedField(customer, "ADR3"), trimmedField(customer, "PLZ"),
                               trimmedField(customer, "ORT")};
        }
    }
    h.firmAddress = firmAddress();
    if (!letterhead()) return std::nullopt;
    dbf::WorkArea& firm = ws.area(area::PSFIRMA);
    firm.goTop();
    if (!firm.eof()) h.bidder = fieldText(firm, "FIKOPF1");
    return h;
}

void listTables(const Written& w, const FileHead& h, const std::string& gaufnr, bool prices) {
    dbf::WorkArea& head = dbf::workspace().area(area::GAEB84S);
    head.zap();
    head.appendBlank();
    head.fieldPut("LINK", xb::Value("1"));
    head.fieldPut("DATUM", xb::Value(h.date));
    head.fieldPut("PROJEKT", xb::Value(h.project));
    head.fieldPut("PERSNR", xb::Value(g<Session>().persnrdf, 0));
    head.fieldPut("AUFTRAG", xb::Value(gaufnr));
    head.fieldPut("KUNDE", xb::Value(h.client));
    head.fieldPut("PREISE", xb::Value(prices ? "J" : "N"));
    head.commit();
    dbf::WorkArea& rows = dbf::workspace().area(area::GAEB84);
    rows.zap();
    const bool hasArt = rows.hasField("ART");
    for (const gaeb::ListRow& r : w.rows) {
        rows.appendBlank();
        rows.fieldPut("GAEB", xb::Value(r.gaeb));
        rows.fieldPut("P", xb::Value(r.p));
        rows.fieldPut("LINK", xb::Value(r.link));
        rows.fieldPut("LFD", xb::Value(r.lfd, 0));
        rows.fieldPut("OZ", xb::Value(r.values.oz));
        rows.fieldPut("EPOS", xb::Value(r.values.epos));
        rows.fieldPut("KURZTEXT", xb::Value(r.values.kurztext));
        rows.fieldPut("MENGE", xb::Value(r.values.menge, 2));
        rows.fieldPut("EINHEIT", xb::Value(r.values.einheit));
        rows.fieldPut("EP", xb::Value(r.values.ep, 2));
        rows.fieldPut("GB", xb::Value(r.values.gb, 2));
        if (hasArt) rows.fieldPut("ART", xb::Value(r.values.art));
    }
    rows.commit();
    zuneu(area::GAEB84);
    // The line table is the file's text, one record a line.
    if (!openListTable(area::GAEB84V, "GAEB84V", &gaeb84vstruct)) throw dbf::Error("GAEB84V", "nicht geöffnet");
    dbf::WorkArea& lines = dbf::workspace().area(area::GAEB84V);
    lines.zap();
    for (const gaeb::ListRow& r : w.rows) {
        lines.appendBlank();
        lines.fieldPut("GAEB", xb::Value(r.gaeb));
    }
    lines.commit();
}

// The twin of the GAEB 90 file, or why it can't be written.
struct Twin {
    std::string xml;
    std::string refused;
};
Twin twinOf(const std::vector<ExportRow>& rows, const FileHead& head, const gaeb::Scheme& scheme, const Phase& phase,
            const std::string& name, double discount) {
    try {
        return {gaeb::xmlTwin(rows, head, scheme, phase.number, name, discount), {}};
    } catch (const gaeb::NotWritable& e) {
        return {{}, e.why};
    }
}

// The export's files written beside and renamed; the failure's lines, empty when written.
// A twin that can't be written leaves the GAEB 90 file written alone, and an older twin,
// which would no longer answer to it, removed.
std::vector<std::string> writeFiles(const std::string& gdatei, const std::string& bytes, const std::string& xdatei,
                                    const Twin& twin) {
    if (const int code = os::writeWholeSharedFileCode(gdatei, bytes); code != os::code::kOk)
        return {gdatei + ": " + writeFailure(code), "eine vorhandene Datei bleibt unverändert"};
    if (!twin.refused.empty()) {
        os::deleteFile(xdatei);
        return {};
    }
    if (const int code = os::writeWholeSharedFileCode(xdatei, twin.xml); code != os::code::kOk)
        return {xdatei + ": " + writeFailure(code), "die GAEB-90-Datei " + gdatei + " ist geschrieben"};
    return {};
}

// The GAEB 90 file went out without its twin: the user learns why, and that an older
// twin is gone.
void twinRefused(const std::string& gdatei, const std::string& xdatei, const std::string& why, bool olderRemoved) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-34    ";
    std::vector<std::string> lines = {"Die GAEB-Datei " + gdatei + " ist geschrieben,",
                                      "die GAEB-XML-Datei " + xdatei + " nicht:", why};
    if (olderRemoved) lines.push_back("Die ältere GAEB-XML-Datei " + xdatei + " ist entfernt");
    nbox(g<Messages>().wz, ds.wnr, static_cast<double>(lines.size()), lines);
}

// A document holding numbers its tender lacks (exchange/gaebrows.h) writes no file: the
// user learns which numbers, and that the tender is to be read into it again.
void readAgain(const std::string& gaufnr, const std::vector<std::string>& numbers) {
    constexpr std::size_t kNamed = 5;
    std::string named;
    for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) named += (i ? ", " : "") + numbers[i];
    if (numbers.size() > kNamed) named += " und " + std::to_string(numbers.size() - kNamed) + " weitere";
    failed({"Das Dokument " + gaufnr + " hält Ordnungszahlen, die die Ausschreibung so nicht hat",
            "(Position und Index zusammengeschrieben): " + named,
            "Lesen Sie die Ausschreibung erneut in das Dokument " + gaufnr + " ein;",
            "es wird keine Datei geschrieben"});
}

// Why the numbers don't fit GAEB 90's nine characters.
std::vector<std::string> tooWide(const gaeb::Scheme& scheme, bool index) {
    return {"Die Ordnungszahlen (" + gaeb::widthsText(scheme, index) + ", " +
            std::to_string(gaeb::ordinalWidth(scheme, index)) + " Stellen) passen nicht in eine GAEB-90-Datei (" +
            std::to_string(gaeb::kGaeb90Ordinal) + " Stellen, bis zu vier Titelebenen)"};
}

// Why GAEB 90 can't state the paper's total: the end block's lines named.
std::vector<std::string> endBlockNamed(const gaeb::BidEndBlock& end) {
    std::vector<std::string> why = {"Die GAEB-90-Datei hat keinen Platz für den Abschluss des Angebots, der seine Summe ändert:"};
    why.insert(why.end(), end.lines.begin(), end.lines.end());
    return why;
}

// A document GAEB 90 can't carry (`why`: numbers wider than its nine characters, an end
// block that changes the total): the twin goes out alone, the GAEB 90 file not (an older
// one, which no longer answers to the document, removed), and the user learns which file
// to send. A twin that can't be written either leaves every file as it was.
void twinOnly(const std::string& gdatei, const std::string& xdatei, const Twin& twin, std::vector<std::string> why) {
    if (!twin.refused.empty()) {
        why.insert(why.end(), {"und die GAEB-XML-Datei " + xdatei + " geht nicht:", twin.refused,
                               "es wird keine Datei geschrieben"});
        failed(why);
        return;
    }
    if (const int code = os::writeWholeSharedFileCode(xdatei, twin.xml); code != os::code::kOk) {
        failed({xdatei + ": " + writeFailure(code), "eine vorhandene Datei bleibt unverändert"});
        return;
    }
    const bool olderFile = os::isFile(gdatei);
    if (olderFile) os::deleteFile(gdatei);
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-34    ";
    std::vector<std::string> lines = why;
    // A reason of one line leads into what follows; a list of lines stands as it is.
    if (lines.size() == 1) lines.back() += ":";
    lines.insert(lines.end(), {"die GAEB-90-Datei " + gdatei + " ist nicht geschrieben.",
                               "Senden Sie die GAEB-XML-Datei " + xdatei + ", sie ist geschrieben."});
    if (olderFile) lines.push_back("Die ältere GAEB-90-Datei " + gdatei + " ist entfernt");
    nbox(g<Messages>().wz, ds.wnr, static_cast<double>(lines.size()), lines);
}

void gaebaus(Vormaske& v, const Phase& phase) {
    DialogState& ds = g<DialogState>();
    ds.titelzeile = xb::padr("Ausgabe GAEB84 Datei", 24);
    const bool offer = std::string_view(phase.number) == kOfferPhase.number;
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& doc = ws.select(v.vorselect);
    byLineNumber(doc);
    const std::string gaufnr = xb::alltrim(doc.alias());
    const gaeb::JoinedNumbers answered = gaeb::answeredNumbers(gaeb::numbered(gaeb::docLines(doc)));
    doc.goTop();
    if (!answered.unanswerable.empty()) {
        readAgain(gaufnr, answered.unanswerable);
        return;
    }
    const std::vector<gaeb::DocLine>& lines = answered.lines;
    // A position the paper neither prints nor sums is no position of the bid either: the
    // user hears which and whether the files go out without them, as before a print.
    if (!outsideTitlesAccepted(gaeb::documentOf(lines), "Ausgabe GAEB-Datei", "Die Datei ohne sie ausgeben ?")) return;
    bool prices = true;
    if (offer) {
        const auto answer = listPrices();
        if (!answer) return;
        prices = *answer;
    }
    OpenedTables opened;
    opened.add(area::PSFIRMA);
    opened.add(area::GAEB84S);
    opened.add(area::GAEB84);
    opened.add(area::GAEB9084);
    const gaeb::Scheme scheme = offer ? gaeb::scheme84(lines) : gaeb::scheme82(lines);
    // The mask has an index column where the tender's items carry an index.
    const bool indexColumn = scheme.index;
    const std::string gdatei = g<Folders>().gaebpfad + bidExchangeName(gaufnr) + ".d" + phase.number;
    const std::string xdatei = g<Folders>().gaebpfad + bidExchangeName(gaufnr) + ".x" + phase.number;
    const std::optional<PassVars> answers = offerWalkInput();
    if (!answers) return;
    // Every amount as the paper states it: the target sum balanced, the end block's lines.
    const Document document = gaeb::documentOf(lines);
    const DocumentAmounts amounts = documentAmounts(document, *answers);
    if (!amounts.balanced()) {
        failed({"Es sind " + std::to_string(amounts.balancingLines) + " Sätze mit Ausgleichssatzart \"R\" vorhanden:",
                "die Zielsumme ist nicht zu erreichen, es wird keine Datei geschrieben"});
        return;
    }
    const bool billOfQuantities = xb::left(gaufnr, 1) == "L";
    const gaeb::BidEndBlock end =
        billOfQuantities ? gaeb::BidEndBlock{} : gaeb::bidEndBlock(document, amounts, *answers);
    if (end.surcharge) {
        std::vector<std::string> why = {"Keine GAEB-Datei trägt einen Zuschlag auf die Summe der Positionen:"};
        why.insert(why.end(), end.lines.begin(), end.lines.end());
        why.push_back("es wird keine Datei geschrieben");
        failed(why);
        return;
    }
    try {
        // The document's lines into the export table, the file written from the table.
        if (!openListTable(area::GAEB9084, "GAEB9084", &exportLayout)) return;
        dbf::WorkArea& table = ws.area(area::GAEB9084);
        table.zap();
        const std::vector<ExportRow> made = offer ? gaeb::rows84(lines, amounts.pricing)
                                                  : gaeb::rows82(lines, billOfQuantities, amounts.pricing);
        gaeb::putRows(table, made);
        std::vector<ExportRow> rows = gaeb::readRows(table);
        // The table keeps a unit price to the cent; each file states it to the places its
        // layout has, rounded once from the price the paper bills.
        for (std::size_t i = 0; i < rows.size() && i < made.size(); ++i) rows[i].ep = made[i].ep;
        const auto head = fileHead();
        if (!head) return;
        const bool fits = gaeb::fitsGaeb90(scheme, indexColumn);
        if (!fits || end.changesTotal()) {
            twinOnly(gdatei, xdatei, twinOf(rows, *head, scheme, phase, gaufnr, end.discount),
                     fits ? endBlockNamed(end) : tooWide(scheme, indexColumn));
            ws.select(v.vorselect);
            return;
        }
        if (!openListTable(area::GAEB84S, "GAEB84S", &gaeb84sstruct)) return;
        if (!openListTable(area::GAEB84, "GAEB84", &listLayout)) return;
        const Written w = offer ? gaeb::writeD84(rows, *head, scheme, prices) : gaeb::writeD82(rows, *head, scheme);
        listTables(w, *head, xb::padr(gaufnr, xb::len(gaufnr) + 10), prices);
        zuneu(area::GAEB84S, area::GAEB84V, area::GAEB9084, area::PSFIRMA);
        const Twin twin = twinOf(rows, *head, scheme, phase, gaufnr, end.discount);
        const bool olderTwin = !twin.refused.empty() && os::isFile(xdatei);
        const auto why = writeFiles(gdatei, gaeb::fileBytes(w), xdatei, twin);
        if (!why.empty()) {
            failed(why);
            return;
        }
        if (!twin.refused.empty()) twinRefused(gdatei, xdatei, twin.refused, olderTwin);
    } catch (const gaeb::NotWritable& e) {
        failed({e.why, "die Datei " + gdatei + " wird nicht geschrieben"});
        return;
    } catch (const dbf::Error& e) {
        failed({e.what(), "die Datei " + gdatei + " wird nicht geschrieben"});
        return;
    }
    ws.select(v.vorselect);
    if (!printList(gdatei)) return;
    PrintOptions& po = g<PrintOptions>();
    po.persnrdff = g<Session>().persnrdf;
    po.ctarget = "GAEB-Protokoll";
    po.cbetreff = po.ctarget;
    rrdruck(phase.form, "M");
    ws.select(v.vorselect);
}

}  // namespace

void gaebaus84(Vormaske& v) { gaebaus(v, kOfferPhase); }
void gaebaus82(Vormaske& v) { gaebaus(v, kEstimatePhase); }

}  // namespace veq
