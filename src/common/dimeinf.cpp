/*
 * Gathers the text lines of an article from its DIMTEXT records. By its code a record gives its
 * own text, a long text of the supplier, or values for the $ places of such a long text. Reading
 * starts where DIMTEXT stands, and the supplier comes from the current ARTIKEL record, so both
 * must be placed on the article before the call. The selected work area is put back at the end,
 * but DIMTEXT and LANGTEXT are not moved back.
 */
#include "common/dimeinf.h"

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "state/areas.h"
#include "xb/text.h"

namespace veq {

namespace {

// Caps the whole result: the loops that add lines test the size reached so far.
constexpr std::size_t kMaxLines = 99;
// Only memory set aside ahead; the limit on the values is kLastValue.
constexpr std::size_t kValueSlots = 40;
constexpr std::size_t kLastValue = 19;

bool sameText(const dbf::WorkArea& a, const char* field, const std::string& want) {
    return xb::rtrim(fieldText(a, field)) == xb::rtrim(want);
}

// The lines of long text `ltnr` of supplier `lieferer`, each through `take`.
template <typename Take>
void longText(const std::string& lieferer, const std::string& ltnr, std::vector<std::string>& out, Take take) {
    dbf::WorkArea& lt = dbf::workspace().area(area::LANGTEXT);
    if (!lt.used()) return;
    lt.setOrder(1);
    // The first order must have the supplier followed by the text number as its key. Without a
    // match no line is added.
    if (!lt.seek(xb::Value(lieferer + ltnr))) return;
    const std::string first = fieldText(lt, "LTNR");
    for (; !lt.eof() && out.size() < kMaxLines && sameText(lt, "LTNR", first) && sameText(lt, "LIEFERER", lieferer);
         lt.skip())
        out.push_back(take(fieldText(lt, "LTEXT")));
}

}  // namespace

// "a$b$$c" gives a, b, an empty value and c; "a$" gives a alone. Values are added behind those
// already held, and reading stops once there are 19.
void splitInsertions(const std::string& text, std::vector<std::string>& values) {
    const std::string t = xb::rtrim(text);
    std::size_t from = 0;
    while (from < t.size() && values.size() < kLastValue) {
        const std::size_t dollar = t.find('$', from);
        values.push_back(t.substr(from, dollar == std::string::npos ? std::string::npos : dollar - from));
        if (dollar == std::string::npos) break;
        from = dollar + 1;
    }
}

std::string fillInsertions(const std::string& line, const std::vector<std::string>& values, int& placeholder) {
    if (line.find('$') == std::string::npos) return line;
    std::string result;
    const long width = static_cast<long>(xb::len(line));
    for (long pos = 1; pos <= width;) {
        const std::string c = xb::substr(line, pos, 1);
        if (c != "$") {
            result += c;
            ++pos;
            continue;
        }
        // A run of $ is one place, and the count belongs to the caller, so it goes on over the
        // lines of a text. With "L: $$$ mm" and the value 250 the result is "L: 250 mm"; a place
        // without a value gets 20 blanks.
        ++placeholder;
        const std::size_t n = static_cast<std::size_t>(placeholder);
        result += n >= 1 && n <= values.size() ? values[n - 1] : std::string(20, ' ');
        pos = static_cast<long>(xb::len(result)) + 1;
        while (pos <= width && xb::substr(line, pos, 1) == "$") ++pos;
    }
    return result;
}

std::vector<std::string> dimeinf(const std::string& artschdf) {
    dbf::Workspace& ws = dbf::workspace();
    const int selected = ws.selected();
    std::vector<std::string> lines;
    const std::string lieferer = fieldText(ws.area(area::ARTIKEL), "LIEFERER");
    dbf::WorkArea& dim = ws.area(area::DIMTEXT);
    while (dim.used() && !dim.eof() && sameText(dim, "ARTSCH", artschdf) && lines.size() < kMaxLines) {
        const std::string code = fieldText(dim, "UKZ");
        if (code == "F") {
            lines.push_back(fieldText(dim, "ARTTEXT1"));
        } else if (code == "T") {
            longText(lieferer, fieldText(dim, "LTNR"), lines, [](const std::string& l) { return l; });
        } else if (code == "E") {
            std::vector<std::string> values;
            values.reserve(kValueSlots);
            const std::string ltnr = fieldText(dim, "LTNR");
            // Successive E records of one text number share a list: "a$b" and then "c" fill three
            // places.
            while (!dim.eof() && sameText(dim, "LIEFERER", lieferer) && sameText(dim, "ARTSCH", artschdf) &&
                   fieldText(dim, "UKZ") == "E" && fieldText(dim, "LTNR") == ltnr && lines.size() < kMaxLines) {
                splitInsertions(fieldText(dim, "ARTTEXT1"), values);
                dim.skip();
            }
            dim.skip(-1);
            int placeholder = 0;
            longText(lieferer, ltnr, lines,
                     [&](const std::string& l) { return fillInsertions(l, values, placeholder); });
        }
        dim.skip();
    }
    ws.select(selected);
    return lines;
}

}  // namespace veq
