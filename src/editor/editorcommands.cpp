/*
 * Maps each button or hot key of the editor window to its calls and decides whether the window
 * stays open. Commands that end the window return straight from the switch with their result; the
 * others break out of it and share one tail that redraws the window and sends it an event. The
 * conversion commands pass on the caller's EditorRequests, which outlive the window. Some commands
 * set `satzneu` to record that the document was changed.
 */
#include "editor/editorcommands.h"

#include "common/help.h"
#include "dbf/workspace.h"
#include "editor/actalto.h"
#include "editor/aufmass.h"
#include "editor/calls.h"
#include "editor/detailansicht.h"
#include "editor/requests.h"
#include "state/actions.h"
#include "state/document.h"
#include "state/session.h"
#include "ui/browse.h"

namespace veq {

namespace {

using C = EditorCommand;

void focus(ui::Dialog& d, ui::Item* browse) {
    if (browse) d.setFocus(*browse);
}

// The material order list leaves the document context of its own dialog behind; the
// editor's later commands must still address the job's customer and document.
void materialOrder(Vormaske& v) {
    // These are copies, not references, because the action called next may overwrite the same
    // globals.
    const std::string vor = g<DocumentContext>().vor, faktart = g<Session>().faktart, uverz = g<Session>().uverz;
    const double nummerdf = g<Session>().nummerdf;
    callAction(cmd::bestell);
    g<DocumentContext>().vor = vor;
    g<Session>().faktart = faktart;
    g<Session>().uverz = uverz;
    g<Session>().nummerdf = nummerdf;
    selecte(v.vorselect);
}

void page(ui::Item* browse, C c) {
    if (!browse || !browse->source) return;
    ui::BrowseSource& s = *browse->source;
    // A page is one row less than the browse is high: height 20 moves 19 lines. A height of 1 or
    // less falls back to 10.
    const long rows = browse->height > 1 ? static_cast<long>(browse->height) - 1 : 10;
    switch (c) {
        case C::PageUp: s.skip(-rows); break;
        case C::PageDown: s.skip(rows); break;
        case C::FirstLine: s.goTop(); break;
        // Stands for LastLine: the caller sends only the four paging commands here.
        default: s.goBottom(); break;
    }
}

}  // namespace

void runEditorCommand(EditorCommand c, Vormaske& v, ui::Dialog& d, ui::Item* browse) {
    EditorRequests& r = v.requests;
    switch (c) {
        case C::Confirm: d.end(ui::Confirmed); return;
        case C::Cancel: d.end(ui::Cancelled); return;
        case C::ToOffer: xcop(); vtoa(r); d.end(ui::Confirmed); return;
        case C::ToInvoice: xcop(); vtor(r); d.end(ui::Confirmed); return;
        case C::ToBillOfQuantities: xcop(); vtol(r); d.end(ui::Confirmed); return;
        case C::Print: vdruck(); d.end(ui::Confirmed); return;
        case C::Help: helpme(); break;
        case C::Total: vsumme(v); break;
        case C::PartialSum: vteilsumme(r); break;
        case C::TargetSum: vzielsumme(r); break;
        case C::FlatSurcharge:
            // Here the change mark depends on the action's answer; the measurement and empty line
            // commands set it unconditionally.
            if (callAction(cmd::pauschaufschlag)) v.satzneu = true;
            break;
        case C::KeyOverview: detailansicht(); break;
        case C::Interface: vueber(r); break;
        case C::MaterialOrder: materialOrder(v); break;
        case C::Comparison:
            callAction(cmd::avergleich);
            // The browse takes the focus back between the two actions, before the second one runs.
            focus(d, browse);
            callAction(cmd::ausgangapos);
            break;
        case C::Measurements:
            actaltm();
            v.satzneu = true;
            focus(d, browse);
            break;
        case C::MeasurementList:
            actaltz();
            v.satzneu = true;
            break;
        case C::Letter: actaltO(); break;
        case C::EmptyLine:
            actaltL(v);
            v.satzneu = true;
            break;
        case C::PageUp:
        case C::PageDown:
        case C::FirstLine:
        case C::LastLine: page(browse, c); break;
        default:
            // The commands of other subsystems that need nothing but a redraw afterwards.
            callAction(commandNeeds(c));
            break;
    }
    d.redraw();
    d.event(ui::ActivateEvent);
}

}  // namespace veq
