// Rewriting a block of 49 text lines in a large document: reading the block at the
// cursor and writing it back through the text-line writer, old lines out only after the
// new stand; then an article's long text of 145 lines taken over after the last line.
//   vortext_bench [LINES]
// Prints `text_block_rewrite_ms <value> ms` and `long_text_takeover_ms <value> ms`.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/support/installation.h"
#include "../tests/support/tables.h"
#include "dbf/workspace.h"
#include "common/leinl.h"
#include "editor/vortext.h"
#include "editor/vortext2.h"
#include "editor/vortext3.h"
#include "state/areas.h"
#include "tables/artikellayouts.h"
#include "tables/stamsatz.h"
#include "syncs.h"

// Builds a document with a text block in its middle, times reading and rewriting that block, then
// adds a long text and an article and times taking the text over at the document's end. Both steps
// work on the same open document, the second on what the first has written. Each depends on where
// the cursor stands beforehand: on the line before the block, then on the last line. The result of
// each step is checked after its clock has stopped, and a wrong one ends the run with 1 before its
// figure is printed.
int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::atoi(argv[1]) : 20000;
    veq::test::Installation inst;
    std::vector<testsupport::NamedRow> rows;
    const int blockAt = lines / 2;
    for (int i = 1; i <= lines; ++i) {
        const bool text = i > blockAt && i <= blockAt + veq::kBlockLines;
        rows.push_back({{"APOS", xb::Value(i * 10.0, 0)},
                        {"ARTSCH", xb::Value(text ? std::string("TEXTZEILE") : "ART" + std::to_string(i))},
                        {"ARTTEXT1", xb::Value("Text der Zeile " + std::to_string(i))}});
    }
    const auto file = inst.folder("ANG") / "a1234.dbf";
    testsupport::makeTableByName(file, veq::SATZAUF(40), rows, {{"a1234.ntx", "APOS"}});
    dbf::WorkArea& a = dbf::workspace().select(veq::area::DOCUMENT);
    if (!a.open(file.string(), "A1234", dbf::OpenMode::Exclusive)) return 1;
    a.addIndex((inst.folder("ANG") / "a1234.ntx").string());
    a.setOrder(1);
    // The position line before the block; the block spans numbers 10 apart.
    if (!a.seek(xb::Value(blockAt * 10.0, 0))) return 1;
    const auto t0 = std::chrono::steady_clock::now();
    restartStepSyncs();
    // The block carries what the writer needs: the texts, the position, the records they came from
    // and the record number, so b has to come from the document as it stands now.
    veq::TextBlock b = veq::readTextBlock(a, veq::textkey::TEXTZEILE);
    const bool ok = veq::sepschreibe(a, {veq::textkey::TEXTZEILE, veq::gridRows(b.texts), b.actapos, b.records,
                                         b.actrecno, {}});
    const auto t1 = std::chrono::steady_clock::now();
    // Exactly the block's lines must have been read: fewer means it was cut short, more that
    // neighbouring lines were taken in.
    if (!ok || b.records.size() != static_cast<std::size_t>(veq::kBlockLines)) return 1;
    std::printf("text_block_rewrite_ms %.1f ms\n", std::chrono::duration<double, std::milli>(t1 - t0).count());
    stepSyncs().print("text_block_rewrite_ms");

    std::vector<testsupport::NamedRow> longText;
    for (int i = 1; i <= 145; ++i)
        longText.push_back({{"LIEFERER", xb::Value("01")}, {"LTNR", xb::Value("L1")},
                            {"ZNR", xb::Value(std::to_string(1000 + i).substr(1))},
                            {"LTEXT", xb::Value("Langtextzeile " + std::to_string(i))}});
    const auto ltFile = inst.folder("VEQ") / "langtext.dbf";
    testsupport::makeTableByName(ltFile, veq::langtextstruct(), longText, {{"langtext.ntx", "lieferer+ltnr+znr"}});
    const auto artFile = inst.folder("VEQ") / "artikel.dbf";
    // LIEFERER 01 and LTNR L1 are those of the long text lines above; through them the article
    // leads to its text.
    testsupport::makeTableByName(artFile,
                                 {{"ARTSCH", 'C', 15, 0}, {"LIEFERER", 'C', 2, 0}, {"TKZ1", 'C', 1, 0},
                                  {"TKZ2", 'C', 1, 0}, {"LTNR", 'C', 8, 0}, {"ARTTEXT2", 'C', 40, 0}},
                                 {{{"ARTSCH", xb::Value("KABEL")}, {"LIEFERER", xb::Value("01")},
                                   {"TKZ1", xb::Value("A")}, {"LTNR", xb::Value("L1")}}},
                                 {});
    dbf::WorkArea& lt = dbf::workspace().area(veq::area::LANGTEXT);
    if (!lt.open(ltFile.string(), "LANGTEXT", dbf::OpenMode::Shared)) return 1;
    lt.addIndex((inst.folder("VEQ") / "langtext.ntx").string());
    dbf::WorkArea& art = dbf::workspace().area(veq::area::ARTIKEL);
    if (!art.open(artFile.string(), "ARTIKEL", dbf::OpenMode::Shared)) return 1;
    // leinl is given neither article nor text, so the article's area must already stand on its
    // record.
    art.goTop();
    dbf::workspace().select(veq::area::DOCUMENT);
    a.goBottom();
    // Starts at the last line's number, 200000 for 20,000 lines. leinl moves it on through t, and
    // the check below reads the result.
    double aposdf = a.fieldGet("APOS").number();
    veq::TextTakeOver t{a, aposdf, "1"};
    const auto t2 = std::chrono::steady_clock::now();
    restartStepSyncs();
    veq::leinl(t, "A");
    const auto t3 = std::chrono::steady_clock::now();
    // The text must have raised the number by 73 steps of 2, 73 being half of 145 rounded up:
    // 200000 becomes 200146.
    if (aposdf != lines * 10.0 + 2 * 73) return 1;
    std::printf("long_text_takeover_ms %.1f ms\n", std::chrono::duration<double, std::milli>(t3 - t2).count());
    stepSyncs().print("long_text_takeover_ms");
    return 0;
}
