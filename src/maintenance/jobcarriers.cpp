#include "maintenance/jobcarriers.h"

#include <map>
#include <vector>

#include "common/numbercarriers.h"
#include "data/netfunkt.h"
#include "dbf/error.h"
#include "dbf/fileops.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The catalogue's carriers of a job's number that a renumbering moves.
std::vector<const NumberCarrier*> jobCarrierTables() {
    std::vector<const NumberCarrier*> out;
    for (const NumberCarrier& c : numberCarriers())
        if (c.kind == NumberKind::Job && c.renumbered) out.push_back(&c);
    return out;
}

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
    if (!dbf::fileExists(path)) return out;
    dbf::Workspace ws;
    ws.setHideDeleted(true);
    dbf::WorkArea& a = ws.select(1);
    if (!a.open(path, "FORD", dbf::OpenMode::ReadOnly)) return out;
    for (a.goTop(); !a.eof(); a.skip(1)) out.emplace(heldText(a, "RNR"), heldText(a, "PERSNR"));
    return out;
}

struct Moved {
    long moved = 0, left = 0;
    std::string unread;  // the table, where it could not be changed
};

// In the table `name` (the system's form, with extension) of carrier `t`; adds to `m`.
void moveIn(const NumberCarrier& t, const std::string& name, const RenumberedJob& job,
            const std::map<std::string, std::string>& invoices, Moved& m) {
    const std::string path = os::native(name);
    if (!dbf::fileExists(path)) return;
    const bool told = job.customer != job.firstCustomer;  // else the two can't be told apart
    try {
        dbf::Workspace ws;
        ws.setHideDeleted(true);
        dbf::WorkArea& a = ws.select(1);
        if (!a.open(path, t.table, dbf::OpenMode::Exclusive)) {
            if (m.unread.empty()) m.unread = name;
            return;
        }
        // A record names its customer by PERSNR, or by its receivable's invoice number;
        // one with neither (a fitter's hours) names none.
        const bool byCustomer = a.hasField("PERSNR");
        const bool byInvoice = !byCustomer && a.hasField("RNR");
        const dbf::TableChange change(a);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (xb::val(heldText(a, t.field)).value != xb::val(job.was).value) continue;
            std::string customer;
            if (byCustomer) {
                customer = heldText(a, "PERSNR");
            } else if (byInvoice) {
                if (const auto at = invoices.find(heldText(a, "RNR")); at != invoices.end()) customer = at->second;
            }
            const double of = xb::val(customer).value;
            if (told && !customer.empty() && of == xb::val(job.customer).value) {
                const xb::Value now = a.fieldGet(t.field).isText() ? xb::Value(job.now) : xb::Value(xb::val(job.now).value, 0);
                a.fieldPut(t.field, now);
                ++m.moved;
            } else if (!told || customer.empty()) {
                ++m.left;  // another customer's stays with his job
            }
        }
    } catch (const dbf::Error&) {
        if (m.unread.empty()) m.unread = name;
    }
}

}  // namespace

std::string moveJobCarriers(const RenumberedJob& job) {
    const std::map<std::string, std::string> invoices = customersOfInvoices();
    std::vector<std::string> moved, left, unread;
    for (const NumberCarrier* t : jobCarrierTables()) {
        Moved m;
        for (const std::string& table : carrierTables(*t)) moveIn(*t, table + ".DBF", job, invoices, m);
        if (m.moved > 0) moved.push_back(countedAs(m.moved, *t));
        if (m.left > 0) left.push_back(countedAs(m.left, *t));
        if (!m.unread.empty()) unread.push_back(std::string(t->many) + " nicht umgestellt (" + m.unread + " nicht zu öffnen)");
    }
    std::vector<std::string> advice{"seine Positionen bitte mit Übernahme aus anderen Aufträgen aus Auftrag " + job.was +
                                    " holen"};
    if (!moved.empty()) advice.push_back("mit ihm auf " + job.now + " umgestellt: " + listed(moved));
    if (!left.empty())
        advice.push_back("unter Auftrag " + job.was + " geblieben, keinem der beiden Kunden zuzuordnen: " + listed(left));
    for (const std::string& u : unread) advice.push_back(u);
    return listed(advice);
}

}  // namespace veq
