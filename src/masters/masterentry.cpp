#include "masters/masterentry.h"

#include "common/dialogkit.h"
#include "common/newpersonnumber.h"
#include "common/numbercarriers.h"
#include "common/nbox.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/numberintable.h"
#include "data/readgui.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "tables/catalogue.h"
#include "lookup/kdsuchn.h"
#include "state/dialogstate.h"
#include "state/jobcontext.h"
#include "state/messages.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/dialog.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kLastNumber = 99999;

struct Claimed {
    NumberOnFile on = NumberOnFile::Free;  // the number as the table holds it
    CarriedBy beside;                      // Free on the table, what carries it beside: not given
    std::uint32_t recno = 0;               // the new record, locked; 0 when the table is held
    std::uint32_t found = 0;               // the record the look for an existing one found
};

using Existing = std::function<std::uint32_t(dbf::WorkArea&)>;

// The number looked up and, when free, its record appended, in one change of the table:
// its change lock lets one workstation at a time check and append, so two never claim
// one number, while nobody waits for the records others have open in their dialogs (a
// table lock would wait for a moment when no record at all is locked, which a busy
// office never has).
// A number `beside` names carried elsewhere (a customer's: the archive or a printout
// carries it; a supplier's: his notes or a printout) is not given, typed or proposed.
// With `movesOn` a number taken moves on, in the same change, to the next one free as
// `beside` says; the number moved from is asked too. A carrier table held alone elsewhere
// a moment ends the change there, nothing appended: it is waited for outside it.
// The number is looked for in the table itself where the index does not find it, and an
// index that holds it for another record is damaged (numberintable.h): a damaged index
// never makes a second record of one number. With `existing`, the record it finds in the
// same change is answered instead, and nothing is appended.
Claimed claimInOneChange(dbf::WorkArea& a, double& number, bool movesOn,
                         const std::function<void(dbf::WorkArea&)>& fill, const Existing& existing,
                         const CarriedBeside& beside) {
    Claimed c;
    dbf::TableChange change(a);
    if (existing && (c.found = existing(a)) != 0) return c;
    {
        const AllRecords all(a);
        for (c.on = numberOnFile(a, "PERSNR", number);; c.on = numberOnFile(a, "PERSNR", ++number)) {
            c.beside = c.on == NumberOnFile::Free && beside ? beside(number) : CarriedBy{};
            const bool given = c.on == NumberOnFile::Indexed || !c.beside.carrier.empty();
            if (!movesOn || !given || number >= kLastNumber) break;
        }
    }
    if (c.on != NumberOnFile::Free || !c.beside.nothing() || !a.appendBlank()) return c;
    a.fieldPut("PERSNR", xb::Value(numberField(number)));
    if (fill) fill(a);
    c.recno = static_cast<std::uint32_t>(a.recno());
    return c;
}

// A number the damaged index misses or holds for another record: told, and not given.
Claim refusedBesideIndex(dbf::WorkArea& a, double number, const std::string& noun, NumberOnFile how) {
    tellIndexMissesNumber(a, noun + " " + xb::alltrim(xb::str(number, 5, 0)), how, g<DialogState>().wnr);
    return Claim::Taken;
}

// claimNumber(), and with `existing` findOrClaim().
Claim claim(dbf::WorkArea& a, double& number, bool movesOn, const std::string& noun,
            const std::function<void(dbf::WorkArea&)>& fill, const Existing& existing,
            const CarriedBeside& beside) {
    dbf::workspace().select(a.number());
    for (;;) {
        const Claimed c = claimInOneChange(a, number, movesOn, fill, existing, beside);
        if (c.found) {
            a.goTo(c.found);
            return Claim::Found;
        }
        if (c.on == NumberOnFile::Indexed || !c.beside.carrier.empty()) {
            const std::string taken = noun + " " + xb::alltrim(xb::str(number, 5, 0)) + " ist bereits vergeben";
            if (c.beside.carrier.empty()) nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {taken});
            else nbox(g<Messages>().wz, g<DialogState>().wnr, 2, {taken, "Sie gehört " + c.beside.carrier});
            return Claim::Taken;
        }
        // A carrier table another workstation holds alone a moment: waited for outside the
        // change, and the number claimed again.
        if (!c.beside.held.empty()) {
            if (!heldCarrierWaitedFor(c.beside.held)) return Claim::Refused;
            continue;
        }
        if (c.on != NumberOnFile::Free) return refusedBesideIndex(a, number, noun, c.on);
        if (c.recno) {
            a.goTo(c.recno);
            return reclock() ? Claim::Appended : Claim::Refused;
        }
        // Another workstation holds the whole table (a run over all its records): waited
        // for as any table lock, with the question when it stays.
        if (!fillock()) return Claim::Refused;
        a.unlock();
    }
}

}  // namespace

std::string numberField(double n) { return xb::padr(xb::alltrim(xb::str(n, 5, 0)), 5); }

Claim openOrClaim(dbf::WorkArea& a, double& number, bool asProposed, const std::string& noun,
                  const std::function<void(dbf::WorkArea&)>& fill, const CarriedBeside& beside) {
    dbf::workspace().select(a.number());
    // The proposal names a new record: one another workstation took since it was made is
    // that workstation's, never opened here.
    if (!asProposed) {
        const NumberOnFile on = seekNumber(a, number);
        if (on == NumberOnFile::Indexed) return reclock() ? Claim::Opened : Claim::Refused;
        if (on == NumberOnFile::UnderOther) return refusedBesideIndex(a, number, noun, on);
    }
    return claimNumber(a, number, asProposed, noun, fill, beside);
}

std::optional<double> nextFreeNumber(dbf::WorkArea& a, const CarriedBeside& beside) {
    const AllRecords all(a);
    a.setOrder(1);
    a.goBottom();
    double next = (a.eof() ? 0 : xb::val(a.fieldGet("PERSNR").text()).value) + 1;
    // Above the highest number the index holds, a record it files under another key may
    // still carry one: the table's numbers asked as a carrier's are (through its index by
    // the number where the engine proves it, else read whole; kept while it stays as it
    // was, so that the next proposal costs no read), or, where another program holds it
    // alone, each number asked of it as the claim asks it.
    TableNumbers inTable(a.path(), findTable(a.alias()), "PERSNR", 0);
    for (; next <= kLastNumber; ++next) {
        const std::optional<bool> carried = inTable.held() ? std::nullopt : inTable.carries(next);
        const NumberOnFile on = !carried ? numberOnFile(a, "PERSNR", next)
                                : *carried ? NumberOnFile::BesideIndex
                                           : NumberOnFile::Free;
        const std::optional<bool> free = isFreeForNew(beside, on, next);
        if (!free) return std::nullopt;
        if (*free) return next;
    }
    return 0;
}

Claim claimNumber(dbf::WorkArea& a, double& number, bool movesOn, const std::string& noun,
                  const std::function<void(dbf::WorkArea&)>& fill, const CarriedBeside& beside) {
    return claim(a, number, movesOn, noun, fill, {}, beside);
}

Claim findOrClaim(dbf::WorkArea& a, const std::function<std::uint32_t(dbf::WorkArea&)>& existing, double& number,
                  const std::string& noun, const std::function<void(dbf::WorkArea&)>& fill,
                  const CarriedBeside& beside) {
    return claim(a, number, true, noun, fill, existing, beside);
}

bool confirmedAsProposed(const std::string& typed, const std::string& proposal) {
    return !xb::alltrim(proposal).empty() && xb::alltrim(typed) == xb::alltrim(proposal);
}

KeyEntry keyEntry(std::string& persnrsuch, const KeyEntryTexts& texts, std::string* typed) {
    Workstation& w = g<Workstation>();
    DialogState& ds = g<DialogState>();
    JobContext& js = g<JobContext>();
    js.kundenname = texts.namePrompt + std::string(40, ' ');
    // Only an Esc in this entry, or in the list its lookup opens, ends it.
    ds.esca = false;
    bool noChoice = false;
    // What the lookup last put into the field: a check run again over it is no typing.
    std::string resolved;
    if (typed) *typed = persnrsuch;
    ui::GetList list;
    frameTop(list);
    list.text(texts.row, 5, texts.prompt).withColours(w.color1, w.color2);
    list.get(texts.row + w.hz, 30, ui::anchor(persnrsuch, "persnrsuch"), "@K !!!!!").withValid([&] {
        if (typed && (resolved.empty() || xb::rtrim(persnrsuch) != xb::rtrim(resolved))) *typed = persnrsuch;
        const Lookup found = kdsuche(persnrsuch, texts.newNumbers);
        const xb::Value& taken = g<DialogState>().persnrsuch;
        if (taken.isText()) persnrsuch = xb::padr(taken.text(), 5);
        resolved = persnrsuch;
        ui::Dialog* dlg = ui::runningDialog();
        if (found == Lookup::NotPicked || found == Lookup::NotOpened) {
            noChoice = true;
            if (dlg) dlg->end(5);
            return true;
        }
        if (dlg) {
            if (ui::Item* name = dlg->item("kundenname")) name->caption = g<JobContext>().kundenname;
            dlg->refresh();
            dlg->redraw();
        }
        return true;
    });
    list.text(texts.row, 50, js.kundenname).withFont(w.textfont1).withColours(w.color1, w.color2).withId("kundenname");
    frameButtons(list);
    const bool confirmed = ReadGui3(list, ds.titelzeile);
    return confirmed && !ds.esca && !noChoice ? KeyEntry::Confirmed : KeyEntry::Cancelled;
}

bool deletionConfirmed(const std::string& prompt, const std::string& number, const std::string& ganzzeile,
                       const std::string& question, std::string& antwort2) {
    ui::GetList list;
    frameTop(list);
    list.text(10, 5, prompt);
    list.text(10, 20, number);
    list.text(10, 45, ganzzeile);
    list.text(11.5, 5, question);
    list.get(11.5 + g<Workstation>().hz, static_cast<double>(xb::len(question)) + 4, ui::anchor(antwort2, "antwort2"), "!")
        .withValid(oneOf(antwort2, "JN"));
    frameButtons(list);
    return ReadGui(list, g<DialogState>().titelzeile);
}

RecordSnapshot::RecordSnapshot(const dbf::WorkArea& a) {
    for (int i = 1; i <= a.fieldCount(); ++i) fields_.push_back(a.fieldGet(i));
}

void RecordSnapshot::restore(dbf::WorkArea& a) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) a.fieldPut(static_cast<int>(i + 1), fields_[i]);
}

void paymentTerms(dbf::WorkArea& a) {
    const double net = a.fieldGet("FALLZEIT").number();
    if (a.fieldGet("SKZEIT1").number() > net) {
        a.fieldPut("SKZEIT1", xb::Value(net, 0));
        a.fieldPut("SKSATZ1", xb::Value(0.0, 1));
    }
    const double first = a.fieldGet("SKZEIT1").number();
    if (a.hasField("SKZEIT2") && a.fieldGet("SKZEIT2").number() < first) a.fieldPut("SKZEIT2", xb::Value(first, 0));
}

Released::~Released() { a.unlock(); }

}  // namespace veq
