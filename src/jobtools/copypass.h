#pragma once
// One pass of a copy into a document: the lines taken from a source (another job's
// document, an outside table, the comparison table) are gathered here first and reach
// the target together, as one change of its table, once the pass is complete. A pass
// given up on the way writes nothing; a pass whose numbers meet lines of the target or
// run past the highest line number is refused whole.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dbf/workspace.h"
#include "jobtools/markerlines.h"

namespace veq::copy {

// Which optional columns a line carries over: those both tables have (the first four),
// and those the source has, written where the target has them too (the other three).
struct Columns {
    bool netPrice = false;   // NPREIS and KF
    bool currency = false;   // WAEHRUNG
    bool picture = false;    // BILD and BILDTEXT
    bool supplier = false;   // LIEFERER
    bool listPrice = false;  // LPREIS
    bool minutePrice = false;  // PMIN
    bool deliveryVat = false;  // LSDATUM and LUSTZ
};
Columns compareColumns(const dbf::WorkArea& source, const dbf::WorkArea& target);

// How the new lines are numbered.
struct Numbering {
    double aposneu = 0;     // the running number: each line takes it + `step`
    double step = 100;
    bool keep = false;      // the lines keep the source's numbers (the running number moves all the same)
};

class Pass {
public:
    // `lkz`: the supplier code lines of a source without supplier column get.
    Pass(dbf::WorkArea& target, Numbering numbering, Columns columns, std::string lkz);

    // Takes the source's current line into the pass; the source stays where it stands
    // (`einfuegen`). A line of an alternative title (`alternative`), copied without its
    // title, stays an alternative: an alternative position, a group's member following
    // its head.
    void take(const dbf::WorkArea& source, bool alternative = false);
    // The same for a line of the comparison view: every field as it stands, under the
    // title `teil`, the optional fields where the target has them.
    void takeCompared(const dbf::WorkArea& source, const std::string& teil);
    // Whether the source's record is among the lines taken.
    bool taken(std::uint32_t sourceRecord) const { return records_.count(sourceRecord) != 0; }
    std::size_t size() const { return lines_.size(); }
    double aposneu() const { return numbering_.aposneu; }

    // Writes the lines at the end of the target, the surcharge lines following their
    // renumbered ranges; refuses (nothing written, the reason in the message window) a
    // pass whose numbers the target already holds or that runs past 999999. One list in
    // the message window names the lines whose wage and minutes give no plausible minute
    // price. Answers whether the lines stand; the last is current afterwards.
    bool write();
    // The record numbers the lines got, in their order (after write()).
    const std::vector<std::uint32_t>& written() const { return written_; }

private:
    struct Line {
        markers::NewLine fields;
        double apos = 0;
        double sourceApos = 0;
        bool surcharge = false;
        bool pastEnd = false;  // the step ran past the highest line number
        std::string label;     // "Zeile <n>  ARTSCH  ARTTEXT1"
    };
    int sourceField(const dbf::WorkArea& source, std::string_view name);
    xb::Value valueIn(const dbf::WorkArea& source, std::string_view name);
    double numberIn(const dbf::WorkArea& source, std::string_view name);
    std::string textIn(const dbf::WorkArea& source, std::string_view name);
    Line numbered(const dbf::WorkArea& source);
    void keep(Line line, const dbf::WorkArea& source);
    void carryPrices(Line& line, const dbf::WorkArea& source, bool net) const;
    bool numbersFree();
    void dropOrphanSurcharges();
    void reportImplausible() const;
    bool append();

    dbf::WorkArea& target_;
    Numbering numbering_;
    Columns columns_;
    std::string lkz_;
    bool targetSupplier_, targetListPrice_, targetMinutePrice_, targetDeliveryVat_;
    std::vector<Line> lines_;
    std::set<std::uint32_t> records_;
    std::map<double, double> renumbered_;  // source number -> new number, the first line of each
    std::vector<std::string> implausible_;
    std::vector<std::uint32_t> written_;
    const dbf::WorkArea* layoutOf_ = nullptr;
    std::map<std::string_view, int> positions_;
};

// "Zeile 1200  ARTSCH  ARTTEXT1" of a line as the messages name it.
std::string lineLabel(double apos, const std::string& artsch, const std::string& text1);

// The check that stands beside the copy of a line: it asks nothing of the source or the
// target, changes nothing and answers true. No copy calls it.
bool verzpruef();

}  // namespace veq::copy
