#include "maintenance/repeatednumbers.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "common/newpersonnumber.h"
#include "data/numberintable.h"
#include "dbf/changegroup.h"
#include "dbf/tablechange.h"
#include "dbf/workspace.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr double kLastNumber = 99999;

// "Satz 13 (SCHULZ)": the record and, where the table has one, its short name.
std::string recordNamed(dbf::WorkArea& a) {
    std::string s = "Satz " + std::to_string(static_cast<std::uint32_t>(a.recno()));
    if (a.hasField("KURZNAME")) s += " (" + xb::alltrim(a.fieldGet("KURZNAME").text()) + ")";
    return s;
}

std::string digits(double number) { return xb::alltrim(xb::str(number, 5, 0)); }

double numberIn(dbf::WorkArea& a, const std::string& field) {
    const xb::Value v = a.fieldGet(field);
    return v.isText() ? xb::val(v.text()).value : v.number();
}

struct Repeated {
    std::uint32_t recno;
    double number;
    std::string first;           // the earlier record that carries it
    std::string firstCustomer;   // its PERSNR, where the number is another field's
};

// The customer a record names beside its number `field`; empty where it is the number.
std::string customerBeside(dbf::WorkArea& a, const std::string& field) {
    return field != "PERSNR" && a.hasField("PERSNR") ? xb::alltrim(a.fieldGet("PERSNR").text()) : std::string();
}

// The numbers a renumbering passed over because something beside the table carries
// them: so many named with their carrier, the rest counted.
struct Passed {
    static constexpr std::size_t kNamed = 5;
    std::vector<std::string> named;
    std::size_t more = 0;

    void add(double number, const std::string& carrier) {
        if (named.size() < kNamed) named.push_back(digits(number) + " " + carrier);
        else ++more;
    }
    // "; übergangen: 10011 (gehört einer Anzahlung), …"; empty where none was passed.
    std::string told() const {
        if (named.empty()) return {};
        std::string out = "; übergangen: ";
        for (std::size_t i = 0; i < named.size(); ++i) out += (i > 0 ? ", " : "") + named[i];
        if (more > 0) out += " und " + std::to_string(more) + " weitere";
        return out;
    }
};

// The first number from `from` on that a new record of the table open in `a` may take
// (isFreeForNew), or one past kLastNumber; each passed over because something beside
// the table carries it noted in `passed`. nullopt where the user stopped waiting for a
// carrier table another workstation holds (told).
std::optional<double> nextFree(dbf::WorkArea& a, const RepeatedNumbers& r, double from, Passed& passed) {
    double next = from;
    for (; next <= kLastNumber; ++next) {
        const NumberOnFile on = numberOnFile(a, r.field, next);
        const std::optional<bool> free = isFreeForNew(r.freeForNew, on, next);
        if (!free) return std::nullopt;
        if (*free) break;
        if (on == NumberOnFile::Free) passed.add(next, "(gehört " + r.freeForNew(next).carrier + ")");
    }
    return next;
}

}  // namespace

std::function<void(dbf::WorkArea&, TableReport&)> renumberRepeatedNumbers(RepeatedNumbers r) {
    return [r](dbf::WorkArea& a, TableReport& rep) {
        // Each number with the record that carries it first, and that one's customer.
        std::map<double, std::pair<std::string, std::string>> first;
        std::vector<Repeated> repeated;
        double highest = r.givenBeside ? r.givenBeside() : 0;
        a.setOrder(0);
        for (a.goTop(); !a.eof(); a.skip(1)) {
            const double number = numberIn(a, r.field);
            highest = std::max(highest, number);
            const auto [at, isFirst] = first.emplace(number, std::pair(recordNamed(a), customerBeside(a, r.field)));
            if (!isFirst)
                repeated.push_back({static_cast<std::uint32_t>(a.recno()), number, at->second.first, at->second.second});
        }
        if (repeated.empty()) return;
        if (r.keepsNumbers) {
            for (const Repeated& p : repeated) {
                a.goTo(p.recno);
                rep.listed.push_back(r.noun + " " + digits(p.number) + ": " + recordNamed(a) + " wie " + p.first);
            }
            rep.repairs.emplace_back(r.noun + "n doppelt vergeben, beide Sätze behalten", static_cast<long>(repeated.size()));
            return;
        }
        const bool text = a.fieldGet(r.field).isText();
        long renumbered = 0;
        // The number the record at `p` gets, with the line that names it; nullopt where
        // none is left (named in `rep`).
        struct Chosen {
            double next;
            std::string line, named;
            Passed passed;
        };
        const auto choose = [&](const Repeated& p) -> std::optional<Chosen> {
            Passed passed;
            const std::optional<double> next = nextFree(a, r, highest + 1, passed);
            a.setOrder(0);
            a.goTo(p.recno);
            const std::string named = recordNamed(a);
            const std::string line = r.noun + " " + digits(p.number) + ": " + named + " wie " + p.first;
            if (!next) {
                rep.listed.push_back(line + ", " + named + " behält die " + r.noun + " " + digits(p.number) +
                                     ", nicht geprüft: eine Tabelle, die Nummern trägt, war an einem anderen "
                                     "Arbeitsplatz allein geöffnet");
                return std::nullopt;
            }
            if (*next > kLastNumber) {
                rep.listed.push_back(line + ", keine freie Nummer mehr für " + named + passed.told());
                return std::nullopt;
            }
            return Chosen{*next, line, named, passed};
        };
        // Writes it, and what moves along with it into `along`'s areas.
        const auto give = [&](const Repeated& p, const Chosen& c, MovedAlong* along) {
            a.setOrder(0);
            a.goTo(p.recno);
            a.fieldPut(r.field, text ? xb::Value(digits(c.next)) : xb::Value(c.next, 0));
            if (r.renumbered) r.renumbered(a);
            highest = c.next;
            ++renumbered;
            const Renumbering what{digits(p.number), digits(c.next), customerBeside(a, r.field), p.firstCustomer};
            const std::string advice = along ? along->move(what) : r.advice ? r.advice(what) : std::string();
            rep.listed.push_back(c.line + ", " + c.named + " hat jetzt die " + r.noun + " " + digits(c.next) +
                                 c.passed.told() + (advice.empty() ? "" : ": " + advice));
        };
        if (r.movedAlong) {
            // Each record with what moves along as one change of all their tables; the
            // number chosen before they are opened alone, as their readers find them.
            for (const Repeated& p : repeated) {
                const std::optional<Chosen> c = choose(p);
                if (!c) continue;
                const std::unique_ptr<MovedAlong> along = r.movedAlong();
                if (!along->refused().empty()) {
                    rep.listed.push_back(c->line + ", " + c->named + " behält die " + r.noun + " " + digits(p.number) +
                                         ", nichts umgestellt: " + along->refused());
                    continue;
                }
                std::vector<dbf::WorkArea*> areas{&a};
                for (dbf::WorkArea* moved : along->areas()) areas.push_back(moved);
                dbf::ChangeGroup change(areas);
                give(p, *c, along.get());
                change.commit();
            }
        } else {
            const dbf::TableChange change(a);
            for (const Repeated& p : repeated)
                if (const std::optional<Chosen> c = choose(p)) give(p, *c, nullptr);
        }
        if (renumbered > 0)
            rep.repairs.emplace_back(r.noun + "n doppelt vergeben, spätere Sätze umnummeriert", renumbered);
        rep.leftToUser = static_cast<bool>(r.advice) || static_cast<bool>(r.movedAlong) ||
                         renumbered < static_cast<long>(repeated.size());
    };
}

}  // namespace veq
