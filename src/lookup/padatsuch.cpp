/*
 * Decides from the typed text whether the note gets a person from the master tables or just a
 * name, and writes the note record accordingly. A number is sought directly; if that fails, or
 * nothing was typed, `perssuch` offers the list and its pick is used the same way. The caller's
 * work area is selected again on each return, and the answer is `cpersnrdf` whatever happened.
 */
#include "lookup/padatsuch.h"

#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "lookup/fields.h"
#include "lookup/perssuch.h"
#include "state/areas.h"
#include "state/document.h"
#include "state/lookup.h"
#include "state/session.h"
#include "ui/entry.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const addressFields[] = {"ADR1", "ADR2", "ADR3", "ADR4", "ADR5", "PLZ", "IKZ", "ORT", "TELEFON", "FAX"};

// Note tables may differ in their fields, so a field the table lacks is skipped rather than
// written.
void put(dbf::WorkArea& note, const char* field, const xb::Value& v) {
    if (note.hasField(field)) note.fieldPut(field, v);
}

// The person's number, names and address into the note.
void takePerson(dbf::WorkArea& note, dbf::WorkArea& person) {
    put(note, "PERSNR", xb::Value(textOf(person, "PERSNR")));
    put(note, "KURZNAME", xb::Value(textOf(person, "KURZNAME")));
    if (note.hasField("NAME")) {
        put(note, "NAME", xb::Value(textOf(person, "NAME")));
        put(note, "VORNAME", xb::Value(textOf(person, "VORNAME")));
    }
    for (const char* f : addressFields) put(note, f, xb::Value(textOf(person, f)));
}

// A name of someone not in the masters: no number, no address of an earlier person.
void takeName(dbf::WorkArea& note, const std::string& name) {
    const xb::Value empty{std::string()};
    for (const char* f : {"PERSNR", "KURZNAME", "VORNAME"}) put(note, f, empty);
    for (const char* f : addressFields) put(note, f, empty);
    // Comes after the clearing, because ADR1 is among the cleared fields and takes the name when
    // the table has no NAME.
    put(note, note.hasField("NAME") ? "NAME" : "ADR1", xb::Value(name));
}

}  // namespace

std::string padatsuch(const std::string& p_persnrdf) {
    LookupState& L = g<LookupState>();
    auto& ws = dbf::workspace();
    const int selealt = ws.selected();
    const std::string trimmed = xb::alltrim(p_persnrdf);
    // An empty entry counts as a number so that it leads to the list; text that does not come out
    // above 0 is taken as a name.
    const bool byNumber = trimmed.empty() || ui::entry::typedWholeNumber(trimmed) > 0;
    dbf::WorkArea& note = ws.area(area::KANFRAGE);

    if (!byNumber) {
        if (note.used()) takeName(note, p_persnrdf);
        ws.select(selealt);
        return L.cpersnrdf;
    }

    const bool customers = L.cfaktart == "K";
    const int persselect = customers ? area::PERSDAT : area::LIEFDAT;
    dbf::WorkArea& person = ws.select(persselect);
    if (!person.used()) {
        ws.select(selealt);
        return L.cpersnrdf;
    }
    person.setOrder(1);
    // The empty entry skips the search and goes straight to the list.
    bool taken = !trimmed.empty() && recordOfNumber(person, customers ? kCustomerNumber : kSupplierNumber, ui::entry::typedWholeNumber(trimmed));
    if (!taken) {
        const std::string faktart = g<Session>().faktart;
        // Set to the kind of person wanted here just for the call of `perssuch`, and put back
        // right after it so the surrounding document keeps its own kind.
        g<Session>().faktart = customers ? "K" : "L";
        const xb::Value choice = perssuch("", 2, persselect);
        g<Session>().faktart = faktart;
        // A logical false means the list was left without a pick; any other answer counts if the
        // table also stands on a record.
        taken = !(choice.isLogical() && !choice.logical()) && !person.eof();
        if (taken) {
            // These two follow a pick from the list; a number found directly leaves them as they
            // were.
            g<Session>().persnrdf = valOf(person.fieldGet("PERSNR").text());
            g<DocumentContext>().text1 = person.fieldGet("KURZNAME").text() + std::string(30, ' ');
        }
    }
    if (taken && note.used()) takePerson(note, person);
    ws.select(selealt);
    return L.cpersnrdf;
}

}  // namespace veq
