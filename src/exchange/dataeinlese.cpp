#include "exchange/dataeinlese.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "dbf/changegroup.h"
#include "dbf/workspace.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/fieldplaces.h"
#include "exchange/recordfields.h"
#include "state/areas.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

char markOf(std::string_view line) { return line.size() > 2 ? line[2] : ' '; }

// What no record of any kind may hold: a kind without its separator.
std::string frameFault(std::string_view line) {
    if (line.size() >= 2 && line[1] != ';') return "Satzart ohne folgendes Semikolon";
    return {};
}

// The start of a malformed record as the message shows it (bytes that are no UTF-8 in a
// UTF-8 file as <XX> too).
std::string shownStart(std::string_view raw, const SourceText& text) {
    if (text.utf8 && invalidUtf8At(raw) != std::string_view::npos) return visibleBytes(raw.substr(0, 60), true);
    return xb::left(visibleBytes(text(raw)), 60);
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The fields of a record's field text that their separator ends: a field behind the last
// separator may have been cut anywhere, even where what is left still reads as a value.
std::size_t endedFields(std::string_view text) {
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), ';'));
}

// A record too short to name its kind and mark ("A", "A;", "A;N"): at the file's end
// without its line end, the rest of a record cut there, not one of a kind nobody reads.
bool cutBeforeItsMark(std::string_view line) { return line.size() < 4; }

// The column of a field in its line (from 1), 0 when the field is not within it.
std::size_t columnOf(std::string_view field, std::string_view line) {
    if (field.data() < line.data() || field.data() > line.data() + line.size()) return 0;
    return static_cast<std::size_t>(field.data() - line.data()) + 1;
}

// Keeps one article number more; a full sample keeps every other one, and the stride
// doubles, so that it spreads evenly over the file however long.
void sampleArticle(std::vector<std::string>& sample, std::string number, std::size_t& stride) {
    sample.push_back(std::move(number));
    if (sample.size() < 2 * kArticleSample) return;
    for (std::size_t i = 0; i < kArticleSample; ++i) sample[i] = std::move(sample[2 * i]);
    sample.resize(kArticleSample);
    stride *= 2;
}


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

std::uint64_t articlesAdded(const DatanormRun& run, const CheckedFile& checked) {
    const std::vector<std::string>& sample = checked.sampledArticles;
    if (sample.empty()) return checked.articleRecords;
    const auto missing = static_cast<std::uint64_t>(
        std::count_if(sample.begin(), sample.end(), [&](const std::string& n) { return !seekArticle(run, n); }));
    return (checked.articleRecords * missing + sample.size() - 1) / sample.size();
}

CheckedFile checkFile(std::string_view bytes, const DatanormRun& run) {
    CheckedFile out;
    const char version = run.header.dataversion;
    const bool dt = run.dt == "J";
    const SourceText text = sourceText(run);
    std::vector<std::string_view> block;
    std::string cleaned, stored;
    const SourceText storedText{xb::CodePage::CP850, false};
    std::size_t sampleStride = 1;  // every how many article records one is sampled
    const bool lineEnded = !bytes.empty() && (bytes.back() == '\n' || bytes.back() == '\r');
    auto refuse = [&](std::size_t number, std::string_view raw, std::size_t column, std::string why) {
        out.fault = {number, column, shownStart(raw, text.forLine(raw)), std::move(why)};
    };
    out.otherCodePage = !text.utf8 && otherCodePageLikelier(bytes, text.cp);
    out.lines = eachLine(bytes, [&](std::string_view raw, std::size_t number) {
        if (number == 1 || blankLine(raw)) return true;  // the header was read; empty lines are skipped
        const SourceText lineText = text.forLine(raw);
        if (lineText.utf8 && !text.utf8) out.utf8Lines.push_back(number);
        if (text.utf8) {
            if (const std::size_t at = invalidUtf8At(raw); at != std::string_view::npos) {
                refuse(number, raw, at + 1, "Zeichen, das kein UTF-8 ist");
                return false;
            }
        }
        std::string_view line = raw;
        // A line in UTF-8 checked as the tables store it, a byte a character, so that a
        // width counts characters, however many bytes they take in the file.
        const SourceText& fieldsText = lineText.utf8 ? storedText : lineText;
        if (lineText.utf8) {
            stored = xb::fromUtf8(raw, xb::CodePage::CP850);
            line = stored;
        }
        if (hasControls(line)) {
            // Shown by the code page as glyphs: the writer takes them as such.
            cleaned.assign(line);
            out.controls += blankControls(cleaned);
            line = cleaned;
        }
        std::string why = frameFault(line);
        std::size_t column = why.empty() ? 0 : 2;
        const Route r = route(version, line[0], markOf(line), dt);
        // The last line without its end: a record that does not end every field its kind
        // carries was cut off there.
        const bool unended = !lineEnded && raw.data() + raw.size() == bytes.data() + bytes.size();
        auto cut = [&](const std::string& held) {
            why = "Satz ohne Zeilenende " + held + ": die Datei endet mitten im Satz (abgeschnitten?)";
            column = line.size() + 1;
        };
        if (why.empty() && unended && r.handler.empty() && !r.end && cutBeforeItsMark(line))
            cut("vor seinem Verarbeitungskennzeichen");
        if (why.empty() && !r.handler.empty()) {
            if (const RecordHandler* h = recordHandler(r.handler)) {
                const std::size_t fields = unended ? endedFields(fieldText(line, r)) : 0;
                if (unended && fields < static_cast<std::size_t>(h->wholeFields)) {
                    cut("mit " + std::to_string(fields) + " von " + std::to_string(h->wholeFields) + " Feldern");
                } else if (h->check) {
                    blocklese(fieldText(line, r), h->fields, block);
                    const FieldFault fault = h->check(block);
                    why = fault.why;
                    if (fault) column = columnOf(fault.field, line);
                    if (!fault && h->articleNumber >= 0 && out.articleRecords % sampleStride == 0)
                        sampleArticle(out.sampledArticles, fieldsText(block.at(std::size_t(h->articleNumber))),
                                      sampleStride);
                }
                if (h->addsArticles) ++out.articleRecords;
                if (r.area == area::XLANGTEXT) ++out.textRecords;
                out.collectedTextsSought |= h->seeksCollectedTexts;
            }
        }
        if (!why.empty()) {
            refuse(number, raw, column, why);
            return false;
        }
        out.discountRecords |= r.factor;
        out.groupRecords |= r.area == area::WG;
        return !r.end;
    });
    return out;
}

std::vector<std::string> malformedMessage(const Malformed& m, const std::string& name) {
    std::string where = "Fehlerhafter Satz in Zeile " + std::to_string(m.line);
    if (m.column) where += ", Spalte " + std::to_string(m.column);
    where += " der Datei " + name;
    return {where, m.start, m.why, "Die Datei wurde nicht eingelesen, es wurde nichts geändert"};
}

void dataeinlese(std::string_view bytes, DatanormRun& run, const ReadProgress& shown) {
    dbf::Workspace& ws = dbf::workspace();
    const char version = run.header.dataversion;
    const bool dt = run.dt == "J";
    const SourceText text = sourceText(run);
    const long interval = static_cast<long>(run.lintervall);
    long sinceShown = 0;
    std::string utf8;
    std::vector<std::string> block;
    // The records whose article comes later in the file: their lines with the articles
    // missing, taken again at the end.
    std::vector<std::pair<std::string, std::vector<std::string>>> deferred;
    run.umlauf = 0;
    run.fileende = false;
    run.missingArticles.clear();
    run.articleFields = articleFields(ws.area(area::ARTIKEL));
    run.collectedFields = textFields(ws.area(area::XLANGTEXT));
    run.collectedLine.clear();
    auto write = [&](const std::string& line) {
        const Route r = route(version, line[0], markOf(line), dt);
        if (r.end) {
            blocklese(fieldText(line, r), 3, block);
            run.satzbem = block[1];
            run.fileende = true;
        } else if (!r.handler.empty()) {
            if (const RecordHandler* h = recordHandler(r.handler); h && h->write) {
                if (r.area) ws.select(r.area);
                blocklese(fieldText(line, r), h->fields, block);
                h->write(run, block);
            }
        } else if (route(version, line[0], markOf(line), true).handler.empty()) {
            ++run.unprocessed[xb::left(line, 3)];  // none takes it, texts or not
        }
    };
    eachLine(bytes, [&](std::string_view line, std::size_t number) {
        ++run.umlauf;
        if (number > 1 && !blankLine(line)) {
            text.forLine(line).into(line, utf8);
            if (run.controls) mapControls(utf8);
            write(utf8);
            if (!run.missingArticles.empty()) deferred.emplace_back(utf8, std::move(run.missingArticles));
            run.missingArticles.clear();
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
    std::map<std::string, long> without;  // kind and mark -> records without their article
    std::string named;                   // the first article numbers of them
    for (const auto& [line, articles] : deferred) {
        run.retakeOnly = &articles;
        write(line);
        run.retakeOnly = nullptr;
        for (const std::string& number : run.missingArticles) {
            if (without[xb::left(line, 3)]++ < 5) named += (named.empty() ? "" : ", ") + xb::alltrim(number);
            ++run.unprocessed[xb::left(line, 3) + " ohne Artikel"];
        }
        run.missingArticles.clear();
    }
    for (const auto& [kind, n] : without)
        run.notes.push_back(std::to_string(n) + " Sätze " + kind + " ohne Artikel in Datei und Artikelstamm");
    if (!named.empty()) run.notes.push_back("  z.B. Artikel " + named);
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
