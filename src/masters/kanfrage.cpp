// The note pad "Kunden-/Lieferernotiz".
#include "common/dialogkit.h"
#include "common/printoutnames.h"
#include "common/format.h"
#include "common/workareas.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/padatsuch.h"
#include "masters/memozeig.h"
#include "masters/notes.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/framestate.h"
#include "state/lookup.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/getlist.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kSearchCustomers = "Eingabe leer öffnet das Suchfenster Kunden";
constexpr const char* kSearchSuppliers = "Eingabe leer öffnet das Suchfenster Lieferer";

// The sheet's printout, named after the customer or supplier it is about ("Kundennotiz1",
// "Lieferernotiz7"), so that one's sheet never replaces another's; "Notiz" where it names
// no number.
std::string sheetTarget(const std::string& kind, const std::string& typed) {
    // The entry comes padded with blanks and may be a name, so only pure digits count as a number:
    // "123" gives a printout of its own, "Meier" or "12a" the common "Notiz".
    const std::string number = xb::alltrim(typed);
    if (number.empty() || number.find_first_not_of("0123456789") != std::string::npos) return "Notiz";
    return kind == "L" ? supplierPrintoutName(SupplierPrintout::NoteSheet, number)
                       : customerPrintoutName(CustomerPrintout::NoteSheet, number);
}

}  // namespace

// The print table gets its one record before the dialog opens, but the text stays in cmemo until
// the sheet is confirmed. Only then is it written, the table closed and the form printed.
void kanfrage() {
    dbf::Workspace& ws = dbf::workspace();
    const CallerPlace place;
    DialogState& ds = g<DialogState>();
    Workstation& w = g<Workstation>();
    LookupState& L = g<LookupState>();
    DocumentContext& doc = g<DocumentContext>();
    const Session& s = g<Session>();
    g<FrameState>().bridge2 = false;
    ds.wnr = "H9500";
    L.cfaktart = "K";
    if (!openPrintTable(area::KANFRAGE, "KANFRAGE")) return;
    dbf::WorkArea& note = ws.area(area::KANFRAGE);
    note.appendBlank();
    note.fieldPut("LINK", xb::Value(std::string("1")));
    // The preset: the current person with its kind, else the master the caller stands in.
    std::string cpersnrdf(20, ' ');
    // Number 123 is preset as "123" with ten blanks behind it, which leave room to type a name
    // instead.
    if (s.persnrdf != 0) {
        L.cfaktart = s.faktart == "L" ? "L" : "K";
        cpersnrdf = wholeNumberRounded(s.persnrdf) + std::string(10, ' ');
    } else if (place.area() == area::LIEFDAT || place.area() == area::PERSDAT) {
        // place.area() is the area the caller had selected, so a call from the supplier table
        // presets "L". A table that is closed or at its end leaves the number blank.
        const bool suppliers = place.area() == area::LIEFDAT;
        L.cfaktart = suppliers ? "L" : "K";
        const dbf::WorkArea& master = ws.area(place.area());
        if (master.used() && !master.eof()) cpersnrdf = fieldText(master, "PERSNR") + std::string(15, ' ');
        doc.text1 = suppliers ? kSearchSuppliers : kSearchCustomers;
    } else {
        doc.text1 = kSearchCustomers;
    }
    // Opened after the preset, which so reads only from a master the caller already had open. The
    // answers aren't looked at: a master that can't be opened doesn't stop the sheet.
    masterTableOpen(area::PERSDAT, "PERSDAT");
    masterTableOpen(area::LIEFDAT, "LIEFDAT");
    // Selected again, because opening the masters may have moved the selection.
    ws.select(area::KANFRAGE);
    w.w_rahmtext1 = "Kunden-/Lieferernotiz";
    w.w_rahmtext2 = "Die Informationen werden nicht gespeichert";
    ds.titelzeile = doc.rahmtext1;
    g<StartUp>().ovar = "ostatic1";

    std::string cmemo;
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, "Anfrage K/L");
    list.get(10 + w.hz, 18, ui::anchor(L.cfaktart, "cfaktart"), "!").withValid(oneOf(L.cfaktart, "KL"));
    // The id has to match the one the number field's check looks up below, or the hint would keep
    // its old text.
    list.text(11.5, 80, doc.text1).withFont(w.textfont1).withId("text1");
    list.text(11.5, 5, "Kundennummer/Name").withColours(w.color1, w.color2);
    // padatsuch gets the entry itself and can change it, so caption and fields are refreshed
    // afterwards. The check lets any entry pass, so a sheet can also be written about someone
    // without a number.
    list.get(11.5 + w.hz, 30, ui::anchor(cpersnrdf, "cpersnrdf")).withValid([&cpersnrdf, &doc] {
        padatsuch(cpersnrdf);
        if (ui::Dialog* d = ui::runningDialog()) {
            if (ui::Item* it = d->item("text1")) it->caption = doc.text1;
            d->refresh();
        }
        return true;
    });
    list.memo(13, 5, 100, 20, ui::anchor(cmemo, "CMEMO")).withFont(w.feldfont);
    frameButtons(list);
    const bool confirmed = ReadGui3(list, ds.titelzeile);
    dbf::WorkArea& sheet = ws.area(area::KANFRAGE);
    // Nothing of a cancelled sheet is kept, and the table is not left held.
    if (!confirmed) {
        sheet.close();
        return;
    }
    sheet.fieldPut("CMEMO", xb::Value(hardBreaks(cmemo)));
    // Closed before rrdruck, which is told only the form's name, so that the record is complete in
    // the table by then.
    sheet.close();
    PrintOptions& po = g<PrintOptions>();
    // Worked out only now, from the kind and number as the user left them, not from the preset.
    po.ctarget = sheetTarget(L.cfaktart, cpersnrdf);
    po.cbetreff = po.ctarget;
    rrdruck("KANFRAGE", "R");
}

}  // namespace veq
