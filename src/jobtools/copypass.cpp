/*
 * Gathers source lines as lists of field and value and appends them to the target in one
 * journalled change. take and takeCompared number a line, collect its fields and file it through
 * keep, which also notes the old and the new number. write then drops surcharge lines without
 * their range, checks the numbers, appends, and last reports implausible minute prices; each step
 * relies on the one before. Within a line the order of the entries counts: append writes them in
 * turn, so a later entry for a field replaces an earlier one.
 */
#include "jobtools/copypass.h"

#include <algorithm>
#include <utility>

#include "common/format.h"
#include "common/nbox.h"
#include "common/priceunit.h"
#include "dbf/error.h"
#include "dbf/journal.h"
#include "dbf/table.h"
#include "editor/linefields.h"
#include "editor/zeilenbereich.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/messages.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::copy {

namespace {

// The key word in ARTSCH: the stored text without its trailing blanks, letter case counting.
bool isWord(const std::string& artsch, std::string_view word) { return xb::rtrim(artsch) == word; }

// A text line, dimension text or overhead line keeps an empty supplier: the key words of
// the firm's exclusion list, each in a slot of 15 characters.
bool excluded(const std::string& artsch) {
    const std::string& list = g<DocumentContext>().m_ausschluss;
    const std::string word = xb::rtrim(artsch);
    // An unused slot of blanks trims to an empty word too, so a line without key word would match
    // it; it is ruled out first.
    if (word.empty()) return false;
    // Whole slots are compared, at 0, 15, 30 and so on, so a word that is merely part of a longer
    // one does not match. A last slot shorter than 15 characters is still read.
    for (std::size_t at = 0; at < list.size(); at += 15)
        if (xb::rtrim(list.substr(at, 15)) == word) return true;
    return false;
}

// Every line: the window pages.
void sayCopy(const std::vector<std::string>& lines) {
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
}

}  // namespace

std::string lineLabel(double apos, const std::string& artsch, const std::string& text1) {
    return "Zeile " + wholeNumberRounded(apos) + "  " + xb::rtrim(artsch) + "  " + xb::rtrim(text1);
}

Columns compareColumns(const dbf::WorkArea& source, const dbf::WorkArea& target) {
    auto both = [&](std::string_view f) { return source.hasField(f) && target.hasField(f); };
    Columns c;
    // Net price and factor go together: if either field is missing in either table, take carries
    // neither.
    c.netPrice = both("NPREIS") && both("KF");
    c.currency = both("WAEHRUNG");
    c.picture = both("BILD");
    c.supplier = both("LIEFERER");
    c.listPrice = source.hasField("LPREIS");
    c.minutePrice = source.hasField("PMIN");
    c.deliveryVat = source.hasField("LSDATUM") && source.hasField("LUSTZ");
    return c;
}

// The target is held by reference and must outlive the pass.
Pass::Pass(dbf::WorkArea& target, Numbering numbering, Columns columns, std::string lkz)
    : target_(target),
      numbering_(numbering),
      columns_(columns),
      lkz_(std::move(lkz)),
      targetSupplier_(target.hasField("LIEFERER")),
      targetListPrice_(target.hasField("LPREIS")),
      targetMinutePrice_(target.hasField("PMIN")),
      targetDeliveryVat_(target.hasField("LSDATUM")) {}

// The source's field positions, looked up once for each source (a pass reads thousands
// of lines of one layout).
int Pass::sourceField(const dbf::WorkArea& source, std::string_view name) {
    // The layout is recognised by the address of the work area, so the source area must keep the
    // same table open while lines are being taken from it.
    if (&source != layoutOf_) {
        layoutOf_ = &source;
        positions_.clear();
    }
    // The map keeps the view, not a copy of the name: callers must pass names that live as long as
    // the pass, such as string literals. A missing field is remembered as 0.
    auto [it, fresh] = positions_.try_emplace(name, 0);
    if (fresh) it->second = source.fieldPos(name);
    return it->second;
}

xb::Value Pass::valueIn(const dbf::WorkArea& source, std::string_view name) {
    const int at = sourceField(source, name);
    // A missing field and a source at its end both give an empty value, which numberIn turns into
    // 0 and textIn into an empty string.
    return at && !source.eof() ? source.fieldGet(at) : xb::Value();
}

double Pass::numberIn(const dbf::WorkArea& source, std::string_view name) {
    const xb::Value v = valueIn(source, name);
    return v.isNumber() ? v.number() : 0;
}

std::string Pass::textIn(const dbf::WorkArea& source, std::string_view name) {
    const xb::Value v = valueIn(source, name);
    return v.isText() ? v.text() : std::string();
}

Pass::Line Pass::numbered(const dbf::WorkArea& source) {
    Line line;
    line.sourceApos = numberIn(source, "APOS");
    const double next = numbering_.aposneu + numbering_.step;
    // With the running number at 999950 and a step of 100, next is 1000050: the line is flagged
    // and its number held at 999999. The flag, not the number, makes numbersFree refuse the pass.
    line.pastEnd = !numbering_.keep && next > markers::kLastLineNumber;
    numbering_.aposneu = std::min(next, markers::kLastLineNumber);
    line.apos = numbering_.keep ? line.sourceApos : numbering_.aposneu;
    const std::string artsch = textIn(source, "ARTSCH");
    line.surcharge = isWord(artsch, "ZULAGE");
    line.label = lineLabel(line.apos, artsch, textIn(source, "ARTTEXT1"));
    line.fields.emplace_back("APOS", xb::Value(line.apos, 0));
    return line;
}

void Pass::keep(Line line, const dbf::WorkArea& source) {
    // The numbers are read here because the line is moved away below.
    renumbered_.emplace(line.sourceApos, line.apos);
    records_.insert(static_cast<std::uint32_t>(source.recno()));
    lines_.push_back(std::move(line));
}

// The line's sales price with its price unit, and its net price where `net` (a source
// without the net price and its factor leaves the target's blank).
void Pass::carryPrices(Line& line, const dbf::WorkArea& source, bool net) const {
    for (auto& [field, value] : copiedLinePrices(source, target_)) {
        if (!net && field.starts_with("NPREIS")) continue;
        line.fields.emplace_back(std::move(field), std::move(value));
    }
}

void Pass::takeCompared(const dbf::WorkArea& source, const std::string& teil) {
    Line line = numbered(source);
    markers::NewLine& f = line.fields;
    // Fields the source lacks are left out here, those the target lacks in append. No minute price
    // is worked out and no supplier filled in, unlike in take.
    for (const char* name : {"EPOS", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "GA", "MENGE", "ME", "MIN", "MIN2", "LOHN",
                             "KF", "BILD", "BILDTEXT", "SPREIS", "WAEHRUNG", "LIEFERER", "LPREIS", "PMIN", "LSDATUM",
                             "LUSTZ"})
        if (sourceField(source, name)) f.emplace_back(name, valueIn(source, name));
    carryPrices(line, source, true);
    f.emplace_back("TEIL", xb::Value(teil));
    keep(std::move(line), source);
}

void Pass::take(const dbf::WorkArea& source, bool alternative) {
    auto from = [&](std::string_view f) { return valueIn(source, f); };
    Line line = numbered(source);
    const std::string artsch = textIn(source, "ARTSCH");
    markers::NewLine& f = line.fields;
    for (const char* name : {"EPOS", "TEIL", "ARTSCH", "ARTTEXT1", "ARTTEXT2", "GA", "MENGE", "MIN", "MIN2", "LOHN"})
        if (sourceField(source, name)) f.emplace_back(name, valueIn(source, name));
    // A second entry for GA, which replaces the copied one when the line is written. A J in either
    // letter case keeps its value.
    if (alternative && xb::upper(xb::rtrim(textIn(source, "GA"))) != "J") f.emplace_back("GA", xb::Value("A"));

    // A surcharge line holds line numbers in LOHN and BPREIS, not a wage.
    const double minutes = numberIn(source, "MIN"), wage = numberIn(source, "LOHN");
    if (!line.surcharge && minutes != 0) {
        // LOHN 4.50 with MIN 6 gives a PMIN of 0.75. LOHN -10 with MIN 5 gives -2, which goes on
        // the list of implausible lines and adds no PMIN.
        const double ratio = wage / minutes;
        if (ratio < 0) implausible_.push_back(line.label + ": " + xb::alltrim(xb::str(ratio, 12, 2)));
        else if (wage != 0 && ratio < 10) f.emplace_back("PMIN", xb::Value(xb::round(ratio, 4), 4));
    }
    if (sourceField(source, "ME")) f.emplace_back("ME", valueIn(source, "ME"));
    carryPrices(line, source, columns_.netPrice);

    if (columns_.supplier) {
        f.emplace_back("LIEFERER", from("LIEFERER"));
    } else if (targetSupplier_) {
        // lkz_ is entered first and EI after it, so a line with key word E or GA L ends up with EI
        // even where lkz_ was given.
        if (!excluded(artsch)) f.emplace_back("LIEFERER", xb::Value(lkz_));
        if (isWord(artsch, "E") || xb::rtrim(textIn(source, "GA")) == "L") f.emplace_back("LIEFERER", xb::Value("EI"));
    }
    if (columns_.netPrice) f.emplace_back("KF", from("KF"));
    if (columns_.listPrice && targetListPrice_) f.emplace_back("LPREIS", from("LPREIS"));
    // Comes after the computed minute price, so the source's own PMIN wins where both exist.
    if (columns_.minutePrice && targetMinutePrice_) f.emplace_back("PMIN", from("PMIN"));
    if (columns_.deliveryVat && targetDeliveryVat_)
        for (const char* name : {"LSDATUM", "LUSTZ"}) f.emplace_back(name, from(name));
    if (columns_.picture)
        for (const char* name : {"BILD", "BILDTEXT"}) f.emplace_back(name, from(name));
    if (columns_.currency) f.emplace_back("WAEHRUNG", from("WAEHRUNG"));
    keep(std::move(line), source);
}

// A surcharge line names the first and last line of its range; renumbered, it follows
// them only when both came along. One whose lines stayed behind would name others.
void Pass::dropOrphanSurcharges() {
    // With kept numbers a range reads as it did in the source, so no surcharge line is dropped.
    if (numbering_.keep) return;
    std::vector<std::string> dropped;
    auto value = [](const Line& l, const char* name) {
        for (const auto& [field, v] : l.fields)
            if (field == name) return v.number();
        return 0.0;
    };
    std::erase_if(lines_, [&](const Line& l) {
        if (!l.surcharge) return false;
        const double first = value(l, "BPREIS"), last = value(l, "LOHN");
        // A surcharge over 1200 to 1400 stays if both 1200 and 1400 were taken; without 1400 it is
        // dropped and named in the message. Lines between the two ends are not asked for.
        if (renumbered_.count(first) && renumbered_.count(last)) return false;
        dropped.push_back("Zulage aus Zeile " + wholeNumberRounded(l.sourceApos) + " (Zeilen " + wholeNumberRounded(first) + " bis " +
                          wholeNumberRounded(last) + ")");
        return true;
    });
    if (dropped.empty()) return;
    dropped.insert(dropped.begin(), "Ohne ihre Zeilen nicht eingelesen:");
    sayCopy(dropped);
}

bool Pass::numbersFree() {
    // Comes before the search for doubles: two lines past the end both hold 999999 and would
    // otherwise be reported as a number already taken.
    for (const Line& l : lines_)
        if (l.pastEnd) {
            sayCopy({"Zeilennummern über 999999 - nichts eingelesen",
                 "Bitte eine kleinere Startzeile oder Schrittweite angeben"});
            return false;
        }
    // The seeks below move the target, so its place is noted here and restored whether or not a
    // number is taken.
    const auto here = target_.recno();
    byLineNumber(target_);
    std::set<double> seen;
    std::optional<double> taken;
    for (const Line& l : lines_) {
        // The set finds a number that occurs twice within the pass, as kept numbers may; the seek
        // finds one the target already holds.
        if (!seen.insert(l.apos).second || target_.seek(xb::Value(l.apos, 0))) {
            taken = l.apos;
            break;
        }
    }
    target_.goTo(static_cast<std::uint32_t>(here));
    if (!taken) return true;
    sayCopy({"Die Zeile " + wholeNumberRounded(*taken) + " gibt es im Dokument schon - nichts eingelesen"});
    return false;
}

void Pass::reportImplausible() const {
    if (implausible_.empty()) return;
    std::vector<std::string> lines{"Kein plausibler Wert für Minutenpreis, Minutenpreis auf 0 gesetzt:"};
    lines.insert(lines.end(), implausible_.begin(), implausible_.end());
    sayCopy(lines);
}

// All lines as one change of the target's table: a process killed on the way leaves
// the journal, and the next opener puts the table back as it was.
bool Pass::append() {
    written_.clear();
    bool stands = true;
    std::string reason;
    try {
        dbf::Journal::Scope change(target_.table().journal());
        for (const Line& l : lines_) {
            if (!target_.appendBlank()) {
                stands = false;
                break;
            }
            // Noted before the fields are written, so that a record whose fieldPut throws is also
            // among those removed below.
            written_.push_back(static_cast<std::uint32_t>(target_.recno()));
            for (const auto& [field, value] : l.fields)
                if (target_.hasField(field)) target_.fieldPut(field, value);
        }
        if (stands && !numbering_.keep)
            for (std::size_t n = 0; n < lines_.size(); ++n)
                if (lines_[n].surcharge) followSurcharge(target_, written_[n], renumbered_);
        if (stands) target_.commit();
    } catch (const dbf::Error& e) {
        stands = false;
        reason = e.what();
    }
    if (stands) {
        if (!written_.empty()) target_.goTo(written_.back());
        return true;
    }
    try {
        for (std::uint32_t rec : written_) {
            target_.goTo(rec);
            // A record number that no longer exists leaves the target at its end, where there is
            // nothing to delete.
            if (!target_.eof()) target_.deleteRecord();
        }
        target_.commit();
    } catch (const dbf::Error&) {
        // the message below names the first failure
    }
    // After a failure the caller must not find record numbers of lines that do not stand.
    written_.clear();
    std::vector<std::string> lines{"Die Zeilen konnten nicht geschrieben werden,", "das Dokument bleibt unverändert"};
    if (!reason.empty()) lines.push_back(reason);
    sayCopy(lines);
    return false;
}

bool Pass::write() {
    dropOrphanSurcharges();
    // Nothing left to write counts as success; written() stays empty, by which a caller can tell.
    if (lines_.empty()) return true;
    if (!numbersFree()) return false;
    if (!append()) return false;
    // Only after the append, so a refused pass shows its refusal alone and no list about lines
    // that were not written.
    reportImplausible();
    return true;
}

bool verzpruef() { return true; }

}  // namespace veq::copy
