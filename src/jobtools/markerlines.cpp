#include "jobtools/markerlines.h"

#include <algorithm>
#include <cmath>
#include <functional>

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

bool putBlock(dbf::WorkArea& doc, const std::vector<NewLine>& lines, const std::vector<std::uint32_t>& replaced) {
    std::uint32_t last = 0;
    for (const NewLine& line : lines) {
        if (!doc.appendBlank()) return false;
        last = static_cast<std::uint32_t>(doc.recno());
        for (const auto& [field, value] : line)
            if (doc.hasField(field)) doc.fieldPut(field, value);
    }
    for (std::uint32_t rec : replaced) {
        doc.goTo(rec);
        doc.deleteRecord();
    }
    if (last != 0) doc.goTo(last);
    return true;
}

void blockNotWritten(const std::string& why) {
    std::vector<std::string> text = {"Die Zeilen konnten nicht geschrieben werden,", "das Dokument bleibt unverändert"};
    if (!why.empty()) text.insert(text.begin() + 1, why);
    nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(text.size()), text);
}

bool writeBlock(dbf::WorkArea& doc, const std::vector<NewLine>& lines, const std::vector<std::uint32_t>& replaced,
                const std::function<void()>& first) {
    // The block is one change of the document: a crash or a failed write leaves it
    // without any of it.
    struct Refused {};
    std::uint32_t current = 0;
    try {
        const dbf::TableChange change(doc);
        if (first) first();
        if (!putBlock(doc, lines, replaced)) throw Refused{};
        current = static_cast<std::uint32_t>(doc.recno());
    } catch (const Refused&) {
        blockNotWritten();
        return false;
    } catch (const std::exception& e) {
        blockNotWritten(e.what());
        return false;
    }
    doc.goTo(current);
    return true;
}

}  // namespace veq::markers
