#include "jobtools/anzahl.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/numbercarriers.h"
#include "common/numberrecords.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "editor/linefields.h"
#include "jobtools/barverkaufzeilen.h"
#include "jobtools/markerlines.h"
#include "os/filetools.h"
#include "print/belegdruck.h"
#include "print/auftragsabzuege.h"
#include "print/restzahlung.h"
#include "print/sorech3.h"
#include "print/teilzahl.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/date.h"
#include "xb/number.h"
#include "xb/text.h"

// The payments on account typed for a job: their pass of the guarded amount (its key:
// dbf/fieldguard.h), made here alone.
auto dbf::gate::Payments::pass() { return FieldWritePass(); }

namespace veq {

namespace {

constexpr std::size_t kRowsPerPage = 20;
const char* const kInstalmentsTitle = " Anzeige Teilzahlungen    ";

void sayInstalments(std::initializer_list<std::string> lines) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<int>(lines.size()), lines);
}

// One row of the list: a partial payment of the job, or an empty row to type one into.
struct Entry {
    xb::Date datum;
    double ust = 0, betrag = 0;
    std::string text = std::string(50, ' ');
    bool operator==(const Entry&) const = default;
};
struct Row : Entry {
    std::uint32_t record = 0;  // the TEILZAHL record behind the row; 0: none
    Entry loaded;              // the record as the list read it
    std::string rnr;           // a partial invoice booked without its record: its number
};

Entry entryOf(dbf::WorkArea& t) {
    return {t.fieldGet("DATUM").date(), fieldNumber(t, "UST"), fieldNumber(t, "BETRAG"),
            xb::padr(fieldText(t, "BEMERKUNG"), 50)};
}

// A row gives a line when it has a date (not the old placeholder 01.01.2001) and an amount.
bool givesLine(const Row& r) { return zahlungMitZeile(r.datum, r.betrag); }
// A row typed into an empty row is a new partial payment.
bool typedPayment(const Row& r) { return r.record == 0 && !r.datum.empty() && r.betrag != 0; }
// A row of a record whose values the user changed: only these are written, so that what
// another workstation wrote into a record meanwhile is not overwritten by an old copy.
bool changedPayment(const Row& r) { return r.record != 0 && static_cast<const Entry&>(r) != r.loaded; }

// The number the job's next invoice print takes again: its invoice booked or drawn as the
// job's own (print/belegdruck.h); blank where the job's next invoice takes a new one. The job
// master's record stays.
std::string rechnungZumNachdruck(const std::string& job) {
    dbf::WorkArea& vordat = dbf::workspace().area(area::VORDAT);
    if (!vordat.used()) return {};
    const auto satz = vordat.recno();
    const int order = vordat.order();
    vordat.setOrder(1);
    std::string nummer;
    if (recordOfNumber(vordat, kJobNumber, xb::val(job).value)) nummer = auftragsnummerZumNachdruck(vordat, "RNR", "RDAT");
    vordat.setOrder(order);
    vordat.goTo(satz);
    return nummer;
}

// What the list is made for: the deductions of the job's invoice under `nummer`
// (print/auftragsabzuege.h), each partial invoice with its booking's date and rate.
struct ListFor {
    bool booked = false;  // the invoicing folder keeps bookings: the gate has answered
    bool typed = true;    // the typed payments on account go with the invoice
    std::vector<Row> partials;
    std::set<std::string> named;  // the partial invoices it deducts (upper case)
};

// DEBIT opened for `f` where the invoicing folder keeps bookings; false where it does not.
bool withBookings(const std::function<void(dbf::WorkArea&)>& f) {
    if (!buchungsdateiDa()) return false;
    const KeepSelected keep;
    const LockGivesUp givesUp;
    OpenedTables tables;
    if (!dbf::workspace().area(area::DEBIT).used()) tables.add(area::DEBIT);
    if (!debitDa()) return false;
    f(dbf::workspace().area(area::DEBIT));
    return true;
}

ListFor listFor(dbf::WorkArea& debit, const std::string& job, const std::string& nummer) {
    ListFor l;
    l.booked = true;
    const Abzuege abzuege = abzuegeDerRechnung(debit, job, nummer);
    l.typed = abzuege.anzahlungen;
    for (const Abschlag& a : abzuege.teilrechnungen) {
        debit.goTo(a.satz);
        Row r;
        r.datum = debit.fieldGet("RDAT").date();
        r.ust = debit.hasField("USTZ") ? fieldNumber(debit, "USTZ") : 0;
        r.betrag = a.betrag;
        r.rnr = xb::upper(a.rnr);
        r.text = xb::padr("Teilrechnung " + r.rnr, 50);
        l.named.insert(r.rnr);
        l.partials.push_back(std::move(r));
    }
    debit.setOrder(1);
    return l;
}

// Whether the job's invoice `nummer` and a further one would deduct otherwise.
bool deductOtherwise(const ListFor& reprint, const ListFor& further, bool anyTyped) {
    return reprint.named != further.named || (anyTyped && reprint.typed != further.typed);
}

// "Teilzahlungen für den Nachdruck der Rechnung 10001 übernehmen?" where the job is billed by
// a booked invoice that the next print takes again and a further invoice would deduct
// otherwise: J (proposed) lists for the reprint, N for a further invoice under a new
// number. False on ESC.
bool askWhichInvoice(const std::string& job, const std::string& nummer, const std::vector<Abgerechnet>& billed,
                     bool& reprint) {
    DialogState& ds = g<DialogState>();
    ds.wnr = "H10-09";
    const std::string question = "Teilzahlungen für den Nachdruck der Rechnung " + nummer + " übernehmen?";
    std::string answer = "J";
    ui::GetList gl;
    frameTop(gl);
    gl.text(4, 5, abgerechnetText(job, billed) + ".");
    gl.text(6, 5, question);
    gl.get(6 + g<Workstation>().hz, 5 + static_cast<double>(xb::len(question)) + 2, ui::anchor(answer, "antwort"), "!")
        .withValid(oneOf(answer, "JN"));
    gl.text(8, 5, "N: für eine weitere Rechnung des Auftrags unter neuer Nummer");
    frameButtons(gl);
    if (!ReadGui(gl, " Teilzahlungen übernehmen ") || ds.esca) return false;
    reprint = answer == "J";
    return true;
}

// The list R's next invoice print deducts: the one of the number the print takes again,
// or, where the office says so, of a further invoice. Nothing on ESC.
std::optional<ListFor> chosenList(const std::string& job, bool anyTyped) {
    const std::string nummer = rechnungZumNachdruck(job);
    ListFor reprint, further;
    std::vector<Abgerechnet> billed;
    withBookings([&](dbf::WorkArea& debit) {
        billed = rechnungenDesAuftrags(debit, job);
        reprint = listFor(debit, job, nummer);
        further = listFor(debit, job, "");
    });
    if (!eineDerRechnungen(billed, nummer) || !deductOtherwise(reprint, further, anyTyped)) return reprint;
    bool again = true;
    if (!askWhichInvoice(job, nummer, billed, again)) return std::nullopt;
    return again ? reprint : further;
}

bool anyTypedPayment(dbf::WorkArea& t, const std::string& job) {
    t.setOrder(1);
    for (t.seek(xb::Value(job), true); !t.eof() && xb::alltrim(fieldText(t, "VORGANG")) == job; t.skip())
        if (getippteAnzahlung(t) && zahlungMitZeile(t.fieldGet("DATUM").date(), fieldNumber(t, "BETRAG"))) return true;
    return false;
}

// The rows of the list: the job's payments TEILZAHL keeps that the invoice deducts (a
// partial invoice's record where the gate names it, a typed payment where it goes with
// the invoice), and each partial invoice it deducts that no record carries, at what its
// bookings hold together (its latest paper's amount: a correction of a partial invoice is
// no payment of its own), typed rows recorded in TEILZAHL with the list's OK. Without
// bookings every payment of the job is listed.
std::vector<Row> paymentsOf(dbf::WorkArea& t, const std::string& job, const ListFor& list) {
    std::vector<Row> rows;
    std::set<std::string> recorded;
    std::map<std::string, std::uint32_t> reserved;  // the records reserving a number
    t.setOrder(1);
    for (t.seek(xb::Value(job), true); !t.eof() && xb::alltrim(fieldText(t, "VORGANG")) == job; t.skip()) {
        const std::string rnr = xb::upper(xb::alltrim(fieldText(t, "RNR")));
        // A partial invoice drawn and not handed over has no amount yet: no payment. Its
        // record never hides a booking under its number: the booking's row takes it up.
        if (!rnr.empty() && fieldNumber(t, "BETRAG") == 0) {
            reserved.emplace(rnr, static_cast<std::uint32_t>(t.recno()));
            continue;
        }
        if (list.booked && (rnr.empty() ? !list.typed : !list.named.count(rnr))) continue;
        if (!rnr.empty()) recorded.insert(rnr);
        const Entry e = entryOf(t);
        rows.push_back({e, static_cast<std::uint32_t>(t.recno()), e, {}});
    }
    for (Row r : list.partials) {
        if (recorded.count(r.rnr)) continue;
        if (const auto it = reserved.find(r.rnr); it != reserved.end()) {
            t.goTo(it->second);
            r.record = it->second;
            r.loaded = entryOf(t);
        }
        rows.push_back(std::move(r));
    }
    // Every payment gets its row, and one empty row at least is left to type a new one.
    const std::size_t pages = rows.size() / kRowsPerPage + 1;
    rows.resize(pages * kRowsPerPage);
    return rows;
}

bool runList(std::vector<Row>& rows) {
    const double hz = g<Workstation>().hz;
    const std::size_t pages = rows.size() / kRowsPerPage;
    ui::GetList gl;
    gl.text(1, 120, g<DialogState>().wnr);
    gl.text(3, 5, "Bisherige Teilzahlungen");
    gl.text(3, 50, "Teilzahlungen mit Betrag 0 werden gelöscht    ");
    for (std::size_t page = 0; page < pages; ++page) {
        std::string parent;
        if (pages > 1) {
            parent = "seite" + std::to_string(page + 1);
            gl.tabPage(4, 3, 120, 32, "Seite " + std::to_string(page + 1)).withId(parent);
        }
        auto put = [&](ui::Item& it) -> ui::Item& { return parent.empty() ? it : it.withParent(parent); };
        put(gl.text(4.5, 10, "Datum    "));
        put(gl.text(4.5, 25, "Ust   "));
        put(gl.text(4.5, 33, "Rechnungsbetrag   "));
        put(gl.text(4.5, 50, "Bemerkungstext "));
        for (std::size_t i = 1; i <= kRowsPerPage; ++i) {
            Row& r = rows[page * kRowsPerPage + i - 1];
            const std::string n = std::to_string(page * kRowsPerPage + i);
            const double row = 5 + 1.5 * static_cast<double>(i) + hz;
            put(gl.get(row, 5, ui::anchor(r.datum, "tdatum" + n)));
            put(gl.get(row, 25, ui::anchor(r.ust, "tust" + n, 1), "99.9"));
            put(gl.get(row, 33, ui::anchor(r.betrag, "tbetrag" + n, 2), "999999.99"));
            put(gl.get(row, 50, ui::anchor(r.text, "ttext" + n)));
        }
    }
    gl.button(36.6, 0, "OK", ui::ends(ui::Confirmed), g<Workstation>().button1, 1);
    gl.text(37.5, 0, "");
    return ReadGuiPGDN(gl, kInstalmentsTitle);
}

// The payments as confirmed: the changed records (locked already) and new ones, as one
// change of the table.
void putPayments(dbf::WorkArea& t, const std::vector<Row>& rows, const std::string& job) {
    struct AppendRefused : std::runtime_error {
        AppendRefused() : std::runtime_error("kein neuer Satz in TEILZAHL möglich") {}
    };
    const dbf::TableChange change(t);
    auto put = [&t](const Row& r) {
        t.fieldPut("UST", xb::Value(r.ust, 1));
        teilzahlungsbetragSetzen(dbf::gate::Payments::pass(), t, r.betrag);
        t.fieldPut("DATUM", xb::Value(r.datum));
        t.fieldPut("BEMERKUNG", xb::Value(r.text));
    };
    for (const Row& r : rows) {
        if (!changedPayment(r)) continue;
        t.goTo(r.record);
        if (r.betrag == 0) t.deleteRecord();
        else put(r);
    }
    for (const Row& r : rows) {
        if (!typedPayment(r)) continue;
        if (!t.appendBlank()) throw AppendRefused();
        t.fieldPut("VORGANG", xb::Value(job));
        if (!r.rnr.empty()) t.fieldPut("RNR", xb::Value(r.rnr));
        put(r);
    }
}

std::string describe(const Row& r) {
    return "Die Teilzahlung vom " + xb::dtoc(r.loaded.datum, true) + " über " + xb::alltrim(xb::str(r.loaded.betrag, 12, 2));
}

// Locks the record of every changed row, each with the lock functions' tries (a record
// another workstation writes at that moment is waited for); false, with every lock given
// back and the user told which payment and what to do, when one is refused or was changed
// at another workstation since the list read it. Such a row then shows what is stored,
// the user's values kept beside it in the list.
bool lockChanged(dbf::WorkArea& t, std::vector<Row>& rows) {
    const LockGivesUp givesUp;
    const KeepSelected keep;
    dbf::workspace().select(area::TEILZAHL);
    const std::string whatToDo = "Ihre Eingaben stehen weiter in der Liste: OK speichert sie erneut, ESC verwirft sie";
    for (Row& r : rows) {
        if (!changedPayment(r)) continue;
        t.goTo(r.record);
        if (!reclockAlso()) {
            t.unlock();
            sayInstalments({describe(r) + " wird an einem anderen Arbeitsplatz bearbeitet (Satz gesperrt),",
                            "es wurde nichts gespeichert.", whatToDo});
            return false;
        }
        if (t.deleted() || entryOf(t) != r.loaded) {
            const std::string what = describe(r);
            if (t.deleted()) r.record = 0;
            else r.loaded = entryOf(t);
            t.unlock();
            sayInstalments({what + " wurde inzwischen an einem anderen Arbeitsplatz " +
                                (r.record == 0 ? "gelöscht," : "geändert,"),
                            "es wurde nichts gespeichert.", whatToDo});
            return false;
        }
    }
    return true;
}

enum class Stored { Yes, Kept, No };

// The payments as confirmed, under their record locks, and the document's block of
// remaining payments. The block waits in the document's change until the payments have
// committed: a failure before leaves both as they were; only the document's own commit
// failing after it leaves the payments stored without their lines, which R writes again.
Stored storeWithBlock(dbf::WorkArea& t, std::vector<Row>& rows, const std::string& job, dbf::WorkArea& doc,
                      const std::vector<markers::NewLine>& lines, const std::vector<std::uint32_t>& old) {
    bool any = false;
    for (const Row& r : rows) any = any || changedPayment(r) || typedPayment(r);
    if (!any) return markers::writeBlock(doc, lines, old) ? Stored::Yes : Stored::No;
    if (!lockChanged(t, rows)) return Stored::Kept;
    struct Refused {};
    bool payments = false;
    std::uint32_t current = 0;
    try {
        const dbf::TableChange change(doc);
        if (!markers::putBlock(doc, lines, old)) throw Refused{};
        current = static_cast<std::uint32_t>(doc.recno());
        putPayments(t, rows, job);
        payments = true;
    } catch (const Refused&) {
        t.unlock();
        markers::blockNotWritten("die Teilzahlungen sind nicht gespeichert");
        return Stored::No;
    } catch (const std::exception& e) {
        t.unlock();
        if (payments) {
            sayInstalments({"Die Teilzahlungen sind gespeichert, die Zeilen im Dokument nicht:", e.what(),
                            "R schreibt sie erneut"});
            return Stored::No;
        }
        markers::blockNotWritten(std::string(e.what()) + "; die Teilzahlungen sind nicht gespeichert");
        return Stored::No;
    }
    t.unlock();
    doc.goTo(current);
    return Stored::Yes;
}

// The row's line: its gross deducted to the cent as it was typed or booked (print/restzahlung.h).
// A payment's line of `brutto` gross at `satz` %, with its texts: its net to the cent and,
// where the document has the fields, to four places, so the paper deducts the gross whole.
markers::NewLine deductionLine(const dbf::WorkArea& doc, double brutto, double satz, const std::string& text1,
                               const std::string& text2) {
    const Restzahlungsnetto netto = restzahlungsnetto(brutto, satz);
    markers::NewLine l = {{"ARTSCH", xb::Value("RESTZAHLUNG")}, {"TEIL", xb::Value("A")},
                          {"GA", xb::Value("N")},               {"ARTTEXT1", xb::Value(text1)},
                          {"ARTTEXT2", xb::Value(text2)},       {"BPREIS", xb::Value(netto.netto, 2)},
                          {"LOHN", xb::Value(satz, 2)}};
    if (doc.hasField("PE2") && doc.hasField("BPREIS2")) {
        l.push_back({"PE2", xb::Value(1.0, 2)});
        l.push_back({"BPREIS2", xb::Value(netto.netto4, 4)});
    }
    return l;
}

markers::NewLine paymentLine(const dbf::WorkArea& doc, const Row& r) {
    markers::NewLine l = deductionLine(doc, r.betrag, r.ust, r.text, xb::dtoc(r.datum, true));
    if (doc.hasField("DATUM")) l.push_back({"DATUM", xb::Value(r.datum)});
    return l;
}

// The block's lines numbered from its start; none when the numbers would pass the last.
bool numbered(std::vector<markers::NewLine>& lines, const std::vector<double>& offsets, double start) {
    if (!offsets.empty() && start + offsets.back() > markers::kLastLineNumber) {
        sayInstalments({"Am Ende des Dokuments ist keine Zeilennummer mehr frei,", "es wurde nichts geschrieben"});
        return false;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].push_back({"APOS", xb::Value(start + offsets[i], 0)});
    return true;
}

// Opens a table the command reads beside the document; a damaged one ends the command
// with its name, the editor goes on.
bool opened(const std::function<bool()>& open, const char* what) {
    try {
        return open();
    } catch (const dbf::Error& e) {
        sayInstalments({std::string(what) + " können nicht gelesen werden:", e.what(), "das Dokument bleibt unverändert"});
        return false;
    }
}

bool partialPayments(dbf::WorkArea& doc, const std::string& job) {
    OpenedTables tables;
    dbf::WorkArea& t = tables.add(area::TEILZAHL);
    const bool open = opened([] {
        return netopen("teilzahl", "S", 2, g<Network>().netdf, g<Folders>().veqpfad, {"teilzahl", "teilzahl2"});
    }, "Die Teilzahlungen");
    if (!open || !t.used()) return false;
    const std::optional<ListFor> list = chosenList(job, anyTypedPayment(t, job));
    if (!list) {
        g<DialogState>().esca = true;
        return false;
    }
    std::vector<Row> rows = paymentsOf(t, job, *list);
    // A payment another workstation holds sends the user back to the list as typed.
    for (;;) {
        dbf::workspace().select(area::DOCUMENT);
        if (!runList(rows)) {
            g<DialogState>().esca = true;
            return false;
        }
        const std::vector<std::uint32_t> old = markers::firstRun(doc, "RESTZAHLUNG");
        std::vector<markers::NewLine> lines;
        std::vector<double> offsets;
        for (const Row& r : rows)
            if (givesLine(r)) {
                offsets.push_back(2 * static_cast<double>(lines.size()));
                lines.push_back(paymentLine(doc, r));
            }
        if (!numbered(lines, offsets, markers::blockStart(markers::lastLineBesides(doc, old).apos))) return false;
        const Stored stored = storeWithBlock(t, rows, job, doc, lines, old);
        dbf::workspace().select(area::DOCUMENT);
        if (stored != Stored::Kept) return stored == Stored::Yes;
    }
}

// The down payments of the job in the invoicing program's payments, when it keeps them.
double downPaymentProposal(const std::string& job) {
    const std::string& folder = g<Folders>().faktpfad;
    if (!os::isFile(folder + "FORDZAHL.DBF") || !os::isFile(folder + "FORDZAHL.NTX")) return 0;
    const std::string customer = xb::alltrim(fieldText(dbf::workspace().area(area::VORDAT), "PERSNR"));
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& f = tables.add(area::FORDZAHL);
    const bool open = opened([&] { return netopen("FORDZAHL", "S", 1, g<Network>().netdf, folder, {"FORDZAHL"}); },
                             "Die Zahlungen der Fakturierung");
    if (!open || !f.used()) return -1;
    // The customer's payments through their order by his number; the job's number in any
    // form the invoicing program wrote it.
    double sum = 0;
    eachRecordOfNumber(f, 1, "PERSNR", customer, [&f, &job, &sum] {
        if (sameWholeNumber(f.fieldGet("VORGANG").text(), job) && xb::alltrim(fieldText(f, "ZAHLART")) == "AZ")
            sum += fieldNumber(f, "BETRAG");
        return true;
    });
    return sum;
}

double netOf(double gross, double rate) { return restzahlungsnetto(gross, rate).netto; }

struct DownPayment {
    double inssatz = 0, lohndf = 0;
    std::string text[4];
};

void showNet(const DownPayment& d) {
    ui::Dialog* dialog = ui::runningDialog();
    if (!dialog) return;
    if (ui::Item* t = dialog->item("nettobetrag")) {
        t->caption = "Nettobetrag ohne Ust:" + xb::str(netOf(d.inssatz, d.lohndf), 9, 2) + " " + g<Session>().waehrungdf;
        dialog->refresh(*t);
    }
}

bool downPayment(dbf::WorkArea& doc, const std::string& job) {
    DownPayment d;
    d.inssatz = downPaymentProposal(job);
    if (d.inssatz < 0) return false;
    for (auto& t : d.text) t = std::string(40, ' ');
    for (int n = 0; n < 2; ++n)
        if (auto w = markers::wordingOf("RESTZAHLUNG" + std::to_string(n + 1))) {
            d.text[2 * n] = w->text1;
            d.text[2 * n + 1] = w->text2;
        }
    dbf::workspace().select(area::DOCUMENT);
    // A down payment is taxed at the rate of the supply whatever its amount: the firm's
    // rate is proposed always, a rate the user types is kept.
    const double ust = g<FirmSettings>().ustzdf, rust = g<DocumentContext>().rustdf;
    d.lohndf = ust;
    if (d.inssatz > rust && d.inssatz / (1 + ust / 100) < rust) {
        g<DialogState>().wnr = "H10-08    ";
        sayInstalments({"Betrag prüfen!"});
    }
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    frameTop(gl);
    gl.text(10, 5, "Anzahlungsbetrag incl. Ust   ");
    gl.get(10 + hz, 33, ui::anchor(d.inssatz, "inssatz", 2), "999999.99").withValid([&d] {  // `lopruef`
        showNet(d);
        return true;
    });
    gl.text(10, 44, "Nettobetrag ohne Ust:" + xb::str(netOf(d.inssatz, d.lohndf), 9, 2) + " " + g<Session>().waehrungdf)
        .withId("nettobetrag");
    gl.text(12, 5, "Ust.-Satz                ");
    gl.get(12.5 + hz, 33, ui::anchor(d.lohndf, "lohndf", 1), "99.9").withValid([&d] {  // `nettozeig`
        showNet(d);
        return true;
    });
    for (int n = 0; n < 4; ++n) {
        gl.text(25 + n, 5, "Restzahlungstext " + std::to_string(n + 1));
        gl.get(25 + n + (n ? 0.5 : 0) + hz, 33, ui::anchor(d.text[n], "arttext" + std::to_string(n + 1) + "df"));
    }
    frameButtons(gl);
    if (!ReadGui(gl, kInstalmentsTitle)) {
        g<DialogState>().esca = true;
        return false;
    }
    const std::vector<std::uint32_t> old = markers::firstRun(doc, "RESTZAHLUNG");
    std::vector<markers::NewLine> lines = {
        deductionLine(doc, d.inssatz, d.lohndf, d.text[0], d.text[1]),
        {{"ARTSCH", xb::Value("RESTZAHLUNG")}, {"TEIL", xb::Value("A")}, {"GA", xb::Value("N")},
         {"ARTTEXT1", xb::Value(d.text[2])}, {"ARTTEXT2", xb::Value(d.text[3])}}};
    if (!numbered(lines, {0, 5}, markers::blockStart(markers::lastLineBesides(doc, old).apos))) return false;
    return markers::writeBlock(doc, lines, old);
}

}  // namespace

bool anzahl() {
    dbf::WorkArea& doc = dbf::workspace().select(area::DOCUMENT);
    if (!doc.used() || !imBarverkaufErlaubt("keine Restzahlung")) return false;
    g<DialogState>().esca = false;
    g<Workstation>().w_rahmtext1 = "Angabe eines Restzahlungstextes mit";
    g<Workstation>().w_rahmtext2 = "maximal vier Textzzeilen";
    const std::string job = wholeNumberRounded(g<JobContext>().vordf);
    const bool partial = os::isFile(g<Folders>().veqpfad + "teilzahl.dbf");
    const bool wrote = partial ? partialPayments(doc, job) : downPayment(doc, job);
    dbf::workspace().select(area::DOCUMENT);
    if (!wrote) {
        byLineNumber(doc);
        doc.goTop();
    }
    return wrote;
}

}  // namespace veq
