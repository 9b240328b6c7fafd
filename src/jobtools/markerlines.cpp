#include "jobtools/markerlines.h"

#include <algorithm>
#include <cmath>

#include "common/nbox.h"
#include "common/workareas.h"
#include "dbf/tablechange.h"
#include "editor/linefields.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "xb/text.h"

namespace veq::markers {

bool isKeyWord(const dbf::WorkArea& doc, std::string_view word) {
    return xb::upper(xb::alltrim(lineText(doc, "ARTSCH"))) == xb::upper(word);
}

std::vector<std::uint32_t> firstRun(dbf::WorkArea& doc, std::string_view word) {
    std::vector<std::uint32_t> run;
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        if (isKeyWord(doc, word)) run.push_back(static_cast<std::uint32_t>(doc.recno()));
        else if (!run.empty()) break;
    }
    return run;
}

std::vector<std::uint32_t> everyLine(dbf::WorkArea& doc, std::string_view word) {
    std::vector<std::uint32_t> lines;
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip())
        if (isKeyWord(doc, word)) lines.push_back(static_cast<std::uint32_t>(doc.recno()));
    return lines;
}

LastLine lastLineBesides(dbf::WorkArea& doc, const std::vector<std::uint32_t>& left) {
    LastLine last;
    byLineNumber(doc);
    for (doc.goTop(); !doc.eof(); doc.skip()) {
        if (std::find(left.begin(), left.end(), static_cast<std::uint32_t>(doc.recno())) != left.end()) continue;
        last = {lineNumber(doc, "APOS"), lineText(doc, "TEIL")};
    }
    return last;
}

double blockStart(double last) {
    double h = std::floor(last / 100) * 100 + 100;
    if (h - last < 20) h += 100;
    return h;
}

std::vector<Wording> wordingsOf(std::string_view word, std::size_t count) {
    std::vector<Wording> found;
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used() || xb::alltrim(word).empty()) return found;
    const auto kept = art.recno();
    const int order = art.order();
    art.setOrder(1);
    const std::string prefix = xb::upper(word);
    for (art.seek(xb::Value(prefix), true); !art.eof() && found.size() < count; art.skip()) {
        if (!xb::upper(fieldText(art, "ARTSCH")).starts_with(prefix)) break;
        found.push_back({fieldText(art, "ARTTEXT1"), fieldText(art, "ARTTEXT2")});
    }
    art.setOrder(order);
    art.goTo(static_cast<std::uint32_t>(kept));
    return found;
}

std::optional<Wording> wordingOf(std::string_view word) {
    auto w = wordingsOf(word, 1);
    if (w.empty()) return std::nullopt;
    return w.front();
}

bool writeBlock(dbf::WorkArea& doc, const std::vector<NewLine>& lines, const std::vector<std::uint32_t>& replaced) {
    // The block is one change of the document: a crash leaves it without any of it.
    const dbf::TableChange change(doc);
    std::vector<std::uint32_t> written;
    for (const NewLine& line : lines) {
        if (!doc.appendBlank()) {
            for (std::uint32_t rec : written) {
                doc.goTo(rec);
                doc.deleteRecord();
            }
            doc.commit();
            nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
                 {"Die Zeilen konnten nicht geschrieben werden,", "das Dokument bleibt unverändert"});
            return false;
        }
        written.push_back(static_cast<std::uint32_t>(doc.recno()));
        for (const auto& [field, value] : line)
            if (doc.hasField(field)) doc.fieldPut(field, value);
    }
    for (std::uint32_t rec : replaced) {
        doc.goTo(rec);
        doc.deleteRecord();
    }
    doc.commit();
    if (!written.empty()) doc.goTo(written.back());
    return true;
}

}  // namespace veq::markers
