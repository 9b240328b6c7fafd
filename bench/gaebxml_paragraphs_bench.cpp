// GAEB DA XML tenders of 1 MB whose detail text nests its paragraphs in each other, read as
// the import reads them, each in a child process that measures its own peak memory: one
// word in the innermost of some 150,000 paragraphs (read: the word once), and a word in
// every one of some 100,000 (refused at the document's last line number). Each is read or
// refused within 1 s.
//   gaebxml_paragraphs_bench
// Prints `gaeb_x83_nested_p_1mb` and `gaeb_x83_nested_p_words_1mb`, each `<value> ms`, and
// their peaks `..._peak <value> MB`.
#include <cstdio>
#include <string>

#include "exchange/x83.h"
#include "support/childpeak.h"

namespace {

void measure(const char* name, const std::string& file) {
    const testsupport::ChildRun run = testsupport::inChild([&] {
        const veq::gaeb::D83Result r = veq::gaeb::readX83(file, {true, true, true}, {0, "", 40});
        std::printf("%s: %s, %zu lines\n", name, r.ok() ? "read" : r.refusal.c_str(), r.lines.size());
        std::fflush(stdout);
    });
    std::printf("%s %.1f ms (%s)\n", name, run.ms, run.finished ? "finished" : "failed");
    std::printf("%s_peak %.1f MB\n", name, run.peakMb);
}

// A tender of one item whose detail text is `text`.
std::string tender(const std::string& text) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<GAEB><Award><BoQ><BoQBody><Itemlist><Item RNoPart=\"0010\">"
           "<Qty>1</Qty><Description><CompleteText><DetailTxt><Text>" +
           text + "</Text></DetailTxt></CompleteText></Description></Item></Itemlist></BoQBody></BoQ></Award></GAEB>\n";
}

// Paragraphs nested in each other up to `bytes`, each opened with `inside` behind its tag.
std::string nested(std::size_t bytes, const std::string& inside, const std::string& innermost) {
    const std::size_t each = 7 + inside.size();  // "<p>" + inside + "</p>"
    const std::size_t depth = bytes / each;
    std::string text;
    text.reserve(bytes + innermost.size());
    for (std::size_t i = 0; i < depth; ++i) text += "<p>" + inside;
    text += innermost;
    for (std::size_t i = 0; i < depth; ++i) text += "</p>";
    return text;
}

}  // namespace

int main() {
    constexpr std::size_t kMb = std::size_t(1) << 20;
    measure("gaeb_x83_nested_p_1mb", tender(nested(kMb, "", "x")));
    measure("gaeb_x83_nested_p_words_1mb", tender(nested(kMb, "Wort ", "x")));
    return 0;
}
