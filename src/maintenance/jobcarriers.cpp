/*
 * Gives a renumbered job's records in other tables its new number and words the message about
 * them. Construction reads which customer the invoices belong to, then opens the carrying tables
 * exclusively and keeps them in one workspace; move() later walks those same open tables and sums
 * the results per carrier. A refusal during construction leaves a text in refused_ and a list that
 * may be only partly filled, so refused() has to be asked before move() is called.
 */
#include "maintenance/jobcarriers.h"

#include "common/numbercarriers.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "os/path.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Brings text and numeric fields to one comparable form: a numeric 1234 is written ten wide
// without decimals, then trimmed to "1234".
std::string heldText(const dbf::WorkArea& a, const char* field) {
    const xb::Value v = a.fieldGet(field);
    return xb::alltrim(v.isText() ? v.text() : xb::str(v.number(), 10, 0));
}

std::string countedAs(long n, const NumberCarrier& t) { return std::to_string(n) + " " + (n == 1 ? t.one : t.many); }

std::string listed(const std::vector<std::string>& parts) {
    std::string out;
    for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
    return out;
}

// The customer of each receivable's invoice number, for the partial invoices.
std::map<std::string, std::string> customersOfInvoices() {
    std::map<std::string, std::string> out;
    const std::string path = os::native(netpath("FORD", folderOf("faktpfad")) + ".DBF");
    // Without FORD the map stays empty, so a record that names its customer through an invoice
    // number finds none and is counted as left.
    if (!dbf::fileExists(path)) return out;
    dbf::Workspace ws;
    ws.setHideDeleted(true);
    dbf::WorkArea& a = ws.select(1);
    if (!a.open(path, "FORD", dbf::OpenMode::ReadOnly)) return out;
    // emplace keeps the first customer where an invoice number is repeated.
    for (a.goTop(); !a.eof(); a.skip(1)) out.emplace(heldText(a, "RNR"), heldText(a, "PERSNR"));
    return out;
}

// `left` counts the records whose owner can't be told, not those that belong to another customer.
struct Moved {
    long moved = 0, left = 0;
};

// In the carrier's table open in `a`; adds to `m`.
void moveIn(const NumberCarrier& t, dbf::WorkArea& a, const Renumbering& job,
            const std::map<std::string, std::string>& invoices, Moved& m) {
    // One customer's two jobs can't be told apart, whatever form each master writes his number in.
    const bool told = !sameWholeNumber(job.customer, job.firstCustomer);
    // A record names its customer by PERSNR, or by its receivable's invoice number;
    // one with neither (a fitter's hours) names none.
    const bool byCustomer = a.hasField("PERSNR");
    const bool byInvoice = !byCustomer && a.hasField("RNR");
    for (a.goTop(); !a.eof(); a.skip(1)) {
        // Compared as numbers, so leading zeros in a text field don't hide a record of the job.
        if (xb::val(heldText(a, t.field)).value != xb::val(job.was).value) continue;
        std::string customer;
        if (byCustomer) {
            customer = heldText(a, "PERSNR");
        } else if (byInvoice) {
            if (const auto at = invoices.find(heldText(a, "RNR")); at != invoices.end()) customer = at->second;
        }
        // Say job 500 of customer 17 becomes 900 and customer 42 keeps 500: a record of 17 moves,
        // one of 42 meets neither branch and goes uncounted, one without a customer is left. If
        // both jobs are 17's, every record numbered 500 is left.
        if (told && !customer.empty() && sameWholeNumber(customer, job.customer)) {
            // The new number is written in the field's own type, as text or as a number without
            // decimals.
            const xb::Value now = a.fieldGet(t.field).isText() ? xb::Value(job.now) : xb::Value(xb::val(job.now).value, 0);
            a.fieldPut(t.field, now);
            ++m.moved;
        } else if (!told || customer.empty()) {
            ++m.left;  // another customer's stays with his job
        }
    }
}

}  // namespace

// The invoice map is read before the body runs, because FORD can itself be among the tables opened
// exclusively there.
JobCarrierMove::JobCarrierMove() : invoices_(customersOfInvoices()) {
    ws_.setHideDeleted(true);
    int next = 1;
    for (const NumberCarrier& c : numberCarriers()) {
        if (c.kind != NumberKind::Job || !c.renumbered) continue;
        for (const std::string& table : carrierTables(c)) {
            const std::string path = os::native(table + ".DBF");
            // "TEILZAHL.DBF", as the message names it (npos + 1: the whole name).
            const std::string name = table.substr(table.find_last_of('\\') + 1) + ".DBF";
            if (!dbf::fileExists(path)) continue;
            dbf::WorkArea& a = ws_.select(next++);
            // A plain false is reported as a table in use elsewhere, an exception as a damaged
            // one.
            try {
                if (!a.open(path, c.table, dbf::OpenMode::Exclusive)) {
                    refused_ = name + " an einem anderen Arbeitsplatz geöffnet";
                    return;
                }
            } catch (const dbf::Error&) {
                refused_ = name + " beschädigt";
                return;
            }
            opened_.push_back({&c, &a});
        }
    }
}

std::vector<dbf::WorkArea*> JobCarrierMove::areas() {
    std::vector<dbf::WorkArea*> out;
    for (const Opened& o : opened_) out.push_back(o.area);
    return out;
}

std::string JobCarrierMove::move(const Renumbering& job) {
    // Counted by carrier, over each of its tables.
    std::map<const NumberCarrier*, Moved> counts;
    // The map sorts by pointer address, so this list keeps the carriers in the order they were
    // opened, for the message.
    std::vector<const NumberCarrier*> order;
    for (const Opened& o : opened_) {
        // Asked before counts[...] creates the entry on the next line, so a carrier with several
        // tables is listed once.
        if (!counts.contains(o.carrier)) order.push_back(o.carrier);
        moveIn(*o.carrier, *o.area, job, invoices_, counts[o.carrier]);
    }
    std::vector<std::string> moved, left;
    for (const NumberCarrier* t : order) {
        if (counts[t].moved > 0) moved.push_back(countedAs(counts[t].moved, *t));
        if (counts[t].left > 0) left.push_back(countedAs(counts[t].left, *t));
    }
    std::vector<std::string> advice{"seine Positionen bitte mit Übernahme aus anderen Aufträgen aus Auftrag " + job.was +
                                    " holen"};
    if (!moved.empty()) advice.push_back("mit ihm auf " + job.now + " umgestellt: " + listed(moved));
    if (!left.empty())
        advice.push_back("unter Auftrag " + job.was + " geblieben, keinem der beiden Kunden zuzuordnen: " + listed(left));
    return listed(advice);
}

}  // namespace veq
