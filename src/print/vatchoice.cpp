/*
 * Keeps "mit USt" and "Reverse Charge" consistent on a header page, judging by the current
 * customer in PERSDAT and the document in its work area. What noVatProposed or
 * noVatWithReverseCharge returns is the starting `mitustBefore` that the two field rules then
 * share. The rules hold references to the page's strings, which must outlive the dialog.
 */
#include "print/vatchoice.h"

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "common/vatcase.h"
#include "dbf/workspace.h"
#include "print/anmaske1.h"
#include "print/vatnote.h"
#include "print/walk.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "ui/dialog.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

// The document is read anew at each call, so the answer follows its lines as they stand.
bool documentBillsWork() {
    dbf::WorkArea& document = dbf::workspace().area(area::DOCUMENT);
    return document.used() && holdsWork(readDocument(document));
}

std::string proposedReverseCharge(const std::string& stated) {
    return reverseChargeProposal(stated, dbf::workspace().area(area::PERSDAT), documentBillsWork());
}

void vatIdHeaderLine(ui::GetList& gl) {
    const std::string note = vatIdAbroadNote(dbf::workspace().area(area::PERSDAT), documentBillsWork());
    if (!note.empty()) gl.text(6.5, 5, note).id = "ustidhinweis";
}

std::string noVatProposed(const std::string& revcharge, std::string& mitust) {
    // Asked before § 13b: the empty answer leaves no "J" to bring back, so a later change of § 13b
    // keeps the "N".
    if (noGermanVat(dbf::workspace().area(area::PERSDAT), documentBillsWork())) {
        mitust = "N";
        return {};
    }
    return noVatWithReverseCharge(revcharge, mitust);
}

std::string noVatWithReverseCharge(const std::string& revcharge, std::string& mitust) {
    if (!reverseChargeChosen(revcharge)) return {};
    // With § 13b "J", a "J" here is returned and becomes "N"; an "N" already there is returned as
    // "N".
    const std::string before = mitust;
    mitust = "N";
    return before;
}

ui::Rule reverseChargeRule(const std::string& revcharge, std::string& mitust, std::string& mitustBefore) {
    const ui::Rule letter = oneOf(revcharge, "JN");
    return [letter, &revcharge, &mitust, &mitustBefore] {
        if (!letter()) return false;
        const std::string was = mitust;
        if (reverseChargeChosen(revcharge)) {
            // Saved only once, since the rule can run again with "J" still standing: by then
            // `mitust` is "N" and would overwrite the saved "J".
            if (mitustBefore.empty()) mitustBefore = mitust;
            mitust = "N";
        } else if (!mitustBefore.empty()) {
            mitust = mitustBefore;
            // Forgotten once restored, or a later run with "N" would overwrite what the user has
            // typed into "mit USt" since.
            mitustBefore.clear();
        }
        if (mitust != was)
            if (ui::Dialog* d = ui::runningDialog()) d->refresh();
        return true;
    };
}

namespace {

// Whether the user typed into the field whose rule runs; a rule run outside a dialog
// counts as typed.
bool typedIntoTheFieldLeft() {
    ui::Dialog* d = ui::runningDialog();
    const ui::Item* f = d ? d->focus() : nullptr;
    return !f || f->typedWhenLeft;
}

}  // namespace

ui::Rule vatChargedRule(const std::string& mitust, const std::string& revcharge, std::string* mitustBefore) {
    const ui::Rule letter = oneOf(mitust, "JN");
    return [letter, &mitust, &revcharge, mitustBefore] {
        if (!letter()) return false;
        if (!reverseChargeChosen(revcharge)) return true;
        if (xb::alltrim(mitust) != "J") {
            // With nothing saved, reverseChargeRule finds no value to restore when § 13b goes back
            // to "N".
            if (mitustBefore && typedIntoTheFieldLeft()) mitustBefore->clear();
            return true;
        }
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Mit Reverse Charge (§ 13b) J schuldet der Kunde die Umsatzsteuer: die Rechnung weist keine aus.",
              "Für eine Rechnung mit Umsatzsteuer zuerst Reverse Charge auf N setzen."});
        return false;
    };
}

// True also for a customer the master does not hold, as vatIdFault finds no fault there. With VAT
// not charged, the check looks up `kdnr` itself and can move the customer master's current record.
bool vatIdPresent(bool charged, const std::string& kdnr, const std::string& revcharge) {
    const std::string fault = vatIdFault(charged, kdnr, revcharge, documentBillsWork());
    if (fault.empty()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {fault, "Der Beleg wird nicht gedruckt."});
    return false;
}

}  // namespace veq
