#include "exchange/dataeinlese.h"

#include <chrono>
#include <thread>
#include <vector>

#include "dbf/changegroup.h"
#include "dbf/workspace.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/fieldplaces.h"
#include "state/areas.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

char markOf(std::string_view line) { return line.size() > 2 ? line[2] : ' '; }

// What no record of any kind may hold: a kind without its separator, control characters.
std::string frameFault(std::string_view line) {
    if (line.size() >= 2 && line[1] != ';') return "Satzart ohne folgendes Semikolon";
    for (unsigned char c : line)
        if (c < 0x20 && c != '\t') return "Steuerzeichen im Satz";
    return {};
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }


// Marks deleted the supplier's stored lines of a text; answers whether it had any.
bool deleteStoredText(dbf::WorkArea& texts, const std::string& lkz, const std::string& ltnr) {
    if (!texts.seek(xb::Value(lkz + ltnr))) return false;
    while (!texts.eof() && texts.fieldGet("LIEFERER").text() == lkz && texts.fieldGet("LTNR").text() == ltnr) {
        texts.deleteRecord();
        texts.skip(1);
    }
    return true;
}

// The same for many texts at once, in one pass over the table in its record order;
// answers how many of them had lines.
long deleteStoredTexts(dbf::WorkArea& texts, const std::string& lkz, const TextNumbers& ltnrs) {
    const TextFields f = textFields(texts);
    const std::string supplier = xb::fromUtf8(lkz, xb::CodePage::CP850);
    std::vector<bool> met(ltnrs.size());
    long count = 0;
    const int order = texts.order();
    texts.setOrder(0);
    for (texts.goTop(); !texts.eof(); texts.skip(1)) {
        if (texts.fieldView(f.lieferer).raw() != supplier) continue;
        const std::size_t place = ltnrs.find(texts.fieldView(f.ltnr).raw());
        if (place == TextNumbers::npos) continue;
        texts.deleteRecord();
        if (!met[place]) {
            met[place] = true;
            ++count;
        }
    }
    texts.setOrder(order);
    return count;
}

// Whether the work table's lines go into LANGTEXT as they are stored: the same fields
// in the same order, each a text or a date, whose bytes a copy of their values would
// write again.
bool sameTextLayout(const dbf::WorkArea& work, const dbf::WorkArea& texts) {
    const dbf::Structure from = work.structure(), to = texts.structure();
    if (from.size() != to.size()) return false;
    for (std::size_t i = 0; i < from.size(); ++i) {
        const dbf::FieldDef& a = from[i];
        if (!(a == to[i]) || (a.type != 'C' && !(a.type == 'D' && a.len == 8))) return false;
    }
    return true;
}

}  // namespace

bool growsByAQuarter(dbf::WorkArea& table, std::uint64_t added) { return added * 4 > table.recCount() + added; }

CheckedFile checkFile(std::string_view bytes, const DatanormRun& run) {
    CheckedFile out;
    const char version = run.header.dataversion;
    const bool dt = run.dt == "J";
    const xb::CodePage cp = sourceCodePage(run.cansi);
    std::vector<std::string_view> block;
    out.lines = eachLine(bytes, [&](std::string_view line, std::size_t number) {
        if (number == 1 || line.empty()) return true;  // the header was read; empty lines are skipped
        std::string why = frameFault(line);
        const Route r = route(version, line[0], markOf(line), dt);
        if (why.empty() && !r.handler.empty()) {
            if (const RecordHandler* h = recordHandler(r.handler)) {
                if (h->check) {
                    blocklese(fieldText(line, r), h->fields, block);
                    why = h->check(block);
                }
                if (h->addsArticles) ++out.articleRecords;
                if (r.area == area::XLANGTEXT) ++out.textRecords;
                out.collectedTextsSought |= h->seeksCollectedTexts;
            }
        }
        if (!why.empty()) {
            out.fault = {number, xb::left(xb::toUtf8(line, cp), 60), why};
            return false;
        }
        out.discountRecords |= r.factor;
        out.groupRecords |= r.area == area::WG;
        return !r.end;
    });
    return out;
}

std::vector<std::string> malformedMessage(const Malformed& m) {
    return {"Fehlerhafter Satz in Zeile " + std::to_string(m.line), m.start, m.why,
            "Die Datei wurde nicht eingelesen, es wurde nichts geändert"};
}

void dataeinlese(std::string_view bytes, DatanormRun& run, const ReadProgress& shown) {
    dbf::Workspace& ws = dbf::workspace();
    const char version = run.header.dataversion;
    const bool dt = run.dt == "J";
    const xb::CodePage cp = sourceCodePage(run.cansi);
    const long interval = static_cast<long>(run.lintervall);
    long sinceShown = 0;
    std::string utf8;
    std::vector<std::string> block;
    run.umlauf = 0;
    run.fileende = false;
    run.articleFields = articleFields(ws.area(area::ARTIKEL));
    run.collectedFields = textFields(ws.area(area::XLANGTEXT));
    run.collectedLine.clear();
    eachLine(bytes, [&](std::string_view line, std::size_t number) {
        ++run.umlauf;
        if (number > 1 && !line.empty()) {
            const Route r = route(version, line[0], markOf(line), dt);
            xb::toUtf8Into(line, cp, utf8);
            if (r.end) {
                blocklese(fieldText(utf8, r), 3, block);
                run.satzbem = block[1];
                run.fileende = true;
            } else if (!r.handler.empty()) {
                if (const RecordHandler* h = recordHandler(r.handler); h && h->write) {
                    if (r.area) ws.select(r.area);
                    blocklese(fieldText(utf8, r), h->fields, block);
                    h->write(run, block);
                }
            } else if (route(version, line[0], markOf(line), true).handler.empty()) {
                ++run.unprocessed[xb::left(utf8, 3)];  // none takes it, texts or not
            }
        }
        if (interval > 0 && ++sinceShown == interval) {
            std::string caption;
            if (!blank(run.dispzeile1)) caption = run.dispzeile1 + " - ";
            if (!blank(run.dispzeile2)) caption += run.dispzeile2 + " - ";
            if (!blank(run.dispzeile3)) caption += run.dispzeile3 + std::string(9, ' ');
            if (shown) shown(xb::alltrim(caption), number);
            if (run.lesepause > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<long>(run.lesepause * 1000)));
            sinceShown = 0;
        }
        return !run.fileende;
    });
}

void transferLongTexts(DatanormRun& run, dbf::ChangeGroup& change) {
    dbf::Workspace& ws = dbf::workspace();
    dbf::WorkArea& work = ws.area(area::XLANGTEXT);
    dbf::WorkArea& texts = ws.area(area::LANGTEXT);
    if (!work.used() || !texts.used()) return;
    texts.setOrder(1);
    run.counts.langakt = 0;
    // Each text number that is stored for the supplier already loses its stored lines.
    if (growsByAQuarter(texts, run.textsCollected.size())) {
        run.counts.langakt = deleteStoredTexts(texts, run.lkz, run.textsCollected);
    } else {
        for (std::size_t i = 0; i < run.textsCollected.size(); ++i)
            if (deleteStoredText(texts, run.lkz, xb::toUtf8(run.textsCollected.at(i), xb::CodePage::CP850)))
                ++run.counts.langakt;
    }
    run.counts.langneu -= run.counts.langakt;
    // The texts a deletion record named; one the file brings again was replaced above.
    for (const std::string& ltnr : run.textsRemoved) deleteStoredText(texts, run.lkz, ltnr);
    // Many lines: their keys go into the indexes by one build at the commit, not line by
    // line. The file's last seeks of the texts are made (the texts of deleted articles
    // are looked for after the transfer: then the lines go in one by one).
    if (run.textsUnnamed.empty() && growsByAQuarter(texts, work.recCount())) change.buildIndexesAtCommit(texts);
    const bool asStored = sameTextLayout(work, texts);
    std::vector<std::pair<int, int>> places;  // work table field, LANGTEXT field
    for (int f = 1; f <= work.fieldCount(); ++f)
        if (const int to = texts.fieldPos(work.fieldName(f))) places.emplace_back(f, to);
    xb::Value v;
    work.setOrder(0);
    for (work.goTop(); !work.eof(); work.skip(1)) {
        if (work.deleted()) continue;
        if (asStored) {
            texts.appendRecord(work.record());
            continue;
        }
        texts.appendBlank();
        for (const auto& [from, to] : places) {
            work.fieldGet(from, v);
            texts.fieldPut(to, v);
        }
    }
    texts.commit();
}

void protocolLine(const DatanormRun& run, const std::string& vorblock, const std::string& block,
                  const std::string& protart, bool oncePerKey) {
    dbf::WorkArea& prot = dbf::workspace().area(area::DATPROT);
    if (!prot.used()) return;
    const std::string key = vorblock + run.header.datumdf;
    if (oncePerKey) {
        prot.setOrder(1);
        // A whole key: a line of a longer key that begins with this one is another line.
        if (prot.seek(xb::Value(key)) && xb::rtrim(prot.fieldGet("VORBLOCK").text()) == key) return;
    }
    prot.appendBlank();
    prot.fieldPut("BLOCK", xb::Value(block));
    prot.fieldPut("VORBLOCK", xb::Value(key));
    prot.fieldPut("DATUM", xb::Value(run.header.datumneu));
    prot.fieldPut("PROTART", xb::Value(protart));
}

void protocolHeader(const DatanormRun& run) {
    const char* const kinds[] = {"V", "VA", "VB"};
    for (int i = 0; i < 3; ++i) protocolLine(run, kinds[i], xb::substr(run.header.line, 1 + 40 * i, 40), "V", false);
    dbf::WorkArea& prot = dbf::workspace().area(area::DATPROT);
    if (prot.used()) prot.commit();
}

}  // namespace veq
