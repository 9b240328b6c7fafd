/*
 * Gathers a job's pricing values from its record and its customer's, then copies them into the
 * document context; separately, it zeroes the minutes and wages of a document's lines under the
 * firm's minutes rule. Gathering changes no record, but it can switch the customer table's order
 * and move its position.
 */
#include "jobs/jobvalues.h"

#include "common/workareas.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/firm.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

double optionalNumber(const dbf::WorkArea& a, const char* field, double missing) {
    return a.hasField(field) ? fieldNumber(a, field) : missing;
}

// A missing field and a stored 0 both give 1, so a multiplication by the factor never wipes out a
// price.
double factor(const dbf::WorkArea& a, const char* field) {
    const double f = optionalNumber(a, field, 1);
    return f == 0 ? 1 : f;
}

bool keepsMinutes(const dbf::WorkArea& line) {
    if (xb::rtrim(fieldText(line, "GA")) == "L") return true;
    const std::string artsch = fieldText(line, "ARTSCH");
    return xb::left(artsch, 6) == "ZULAGE" || xb::left(artsch, 11) == "RESTZAHLUNG";
}

}  // namespace

JobValues jobValues(double firmPrice, bool withCustomer, bool uniformFactorAllowed) {
    dbf::Workspace& ws = dbf::workspace();
    const dbf::WorkArea& job = ws.area(area::VORDAT);
    JobValues v;
    v.pmindf = firmPrice;
    // Without a current job the caller gets the firm's price and the defaults.
    if (!job.used() || job.eof()) return v;
    if (withCustomer) {
        dbf::WorkArea& customer = ws.area(area::PERSDAT);
        if (customer.used() && customer.hasField("PMIN")) {
            customer.setOrder(1);
            if (recordOfNumber(customer, kCustomerNumber, xb::val(fieldText(job, "PERSNR")).value)) {
                const double own = fieldNumber(customer, "PMIN");
                if (own != 0) v.pmindf = own;
            }
        }
    }
    // Checked last, so the job's price wins: firm 0.80, customer 0.90 and job 0 give 0.90; with
    // job 1.00 it is 1.00.
    const double jobPrice = optionalNumber(job, "PMIN", 0);
    if (jobPrice != 0) v.pmindf = jobPrice;
    if (uniformFactorAllowed && xb::rtrim(fieldText(job, "EF")) == "J") {
        v.kg1df = fieldNumber(job, "KG");
        // Set even when KG is 0, so the flag, not the factor, tells whether the uniform
        // calculation applies.
        v.efdf = true;
    }
    v.fdf1 = factor(job, "FAKTOR1");
    v.fdf2 = factor(job, "FAKTOR2");
    v.sumsatz = optionalNumber(job, "SUMSATZ", 0);
    return v;
}

void takeJobValues(const JobValues& v) {
    DocumentContext& d = g<DocumentContext>();
    d.pmindf = d.pmin1df = v.pmindf;
    d.kg1df = v.kg1df;
    d.efdf = v.efdf;
    d.fdf1 = v.fdf1;
    d.fdf2 = v.fdf2;
    d.sumsatz = v.sumsatz;
}

void minutesRule(dbf::WorkArea& doc) {
    if (xb::rtrim(g<FirmSettings>().minschalter) == "L") {
        for (doc.goTop(); !doc.eof(); doc.skip()) {
            if (keepsMinutes(doc)) continue;
            doc.fieldPut("MIN", xb::Value(0.0, 3));
            doc.fieldPut("LOHN", xb::Value(0.0, 2));
        }
        doc.commit();
    }
    // Runs under every rule, so the caller finds the first line current either way.
    doc.goTop();
}

}  // namespace veq
