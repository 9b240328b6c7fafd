#include "lookup/arrsuche.h"

#include <string.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "lookup/hitpages.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/runstate.h"
#include "state/workstation.h"
#include "ui/anchor.h"
#include "ui/getlist.h"
#include "xb/codepage.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr const char* kTitle = "Suchbegriff Artikel eingeben     ";

std::string textFile() { return os::native(g<Folders>().veqpfad + "artikel.txt"); }


// Where `term` occurs from byte `from` on; npos when nowhere.
std::size_t find(std::string_view text, const std::string& term, std::size_t from) {
    if (from >= text.size() || term.empty()) return std::string_view::npos;
    const void* at = ::memmem(text.data() + from, text.size() - from, term.data(), term.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string_view::npos;
}

std::string_view record(std::string_view text, std::size_t start) { return text.substr(start, kTextRecord); }

// The records holding `term`, each once, from the first on: `take` gets the start of
// each and answers whether to go on.
void eachRecordWith(std::string_view text, const std::string& term, const std::function<bool(std::size_t)>& take) {
    std::size_t from = 0;
    while (true) {
        const std::size_t p = find(text, term, from);
        if (p == std::string_view::npos) return;
        const std::size_t start = p / kTextRecord * kTextRecord;
        if (!take(start)) return;
        from = start + kTextRecord;
    }
}

std::string upperTerm(const std::string& s) { return xb::fromUtf8(xb::upper(xb::alltrim(s)), xb::CodePage::CP850); }

struct Entry {
    std::string suche2 = std::string(15, ' '), suche3 = suche2, suche4 = suche2;
    std::string wahlver = "V";
    double suchmax = 200;
};

bool askTerms(std::string& suche1, Entry& e) {
    const double hz = g<Workstation>().hz;
    ui::GetList gl;
    gl.text(6, 5, "Bei verknüpfter Suche (V) eindeutigen Begriff als ersten Suchbegriff");
    const std::pair<const char*, std::string*> terms[] = {{"gewünschter Suchbegriff 1   ", &suche1},
                                                         {"gewünschter Suchbegriff 2   ", &e.suche2},
                                                         {"gewünschter Suchbegriff 3   ", &e.suche3},
                                                         {"gewünschter Suchbegriff 4   ", &e.suche4}};
    double row = 10;
    int n = 1;
    for (const auto& [label, var] : terms) {
        gl.text(row, 5, label);
        gl.get(row + hz, 31, ui::anchor(*var, "suche" + std::to_string(n++)));
        row += 1.5;
    }
    gl.text(16, 5, "wahlweise oder verknüpft W/V   ");
    gl.get(16 + hz, 31, ui::anchor(e.wahlver, "wahlver"), "!").withValid(oneOf(e.wahlver, "WV"));
    gl.text(17.5, 5, "Abbrechen nach Artikel Nr.   ");
    gl.get(17.5 + hz, 31, ui::anchor(e.suchmax, "suchmax"), "999").withValid(within(e.suchmax, 0, 200));
    frameButtons(gl);
    return ReadGui(gl, kTitle) && !g<DialogState>().esca;
}

std::string decoded(std::string_view bytes) { return xb::toUtf8(bytes, xb::CodePage::CP850); }

}  // namespace

ArtikelText::ArtikelText() : file_(textFile()) {}

std::string_view ArtikelText::records() const {
    const std::string_view all = file_.bytes();
    return all.substr(0, all.size() - all.size() % kTextRecord);
}

bool writeArtikelText() {
    dbf::WorkArea& art = dbf::workspace().area(area::ARTIKEL);
    if (!art.used()) return false;
    const int order = art.order();
    const auto recno = static_cast<std::uint32_t>(art.recno());
    art.setOrder(1);
    art.goTop();
    std::string content;
    std::string line;
    while (!art.eof()) {
        // Each field at its place in the record, whatever the table's widths.
        line = xb::upper(xb::padr(art.fieldGet("ARTSCH").text(), 15) + xb::padr(art.fieldGet("ARTTEXT1").text(), 40) +
                         xb::padr(art.fieldGet("ARTTEXT2").text(), 40));
        content += xb::fromUtf8(line, xb::CodePage::CP850);
        art.skip(1);
    }
    art.setOrder(order);
    art.goTo(recno);
    return os::writeWholeSharedFileCode(textFile(), content) == os::code::kOk;
}

std::vector<std::string> textHits(std::string_view text, const std::vector<std::string>& terms, bool linked,
                                  long suchmax, const std::function<bool(long)>& stop) {
    std::vector<std::string> hits;
    const auto full = [&] { return static_cast<long>(hits.size()) >= suchmax; };
    if (suchmax <= 0 || terms.empty()) return hits;
    if (linked) {
        if (terms[0].empty()) return hits;
        eachRecordWith(text, terms[0], [&](std::size_t start) {
            const std::string_view rec = record(text, start);
            const bool all = std::all_of(terms.begin() + 1, terms.end(), [rec](const std::string& t) {
                return t.empty() || rec.find(t) != std::string_view::npos;
            });
            if (all) hits.emplace_back(rec.substr(0, 15));
            return !full() && !stop(static_cast<long>(hits.size()));
        });
        return hits;
    }
    std::string artschalt;
    bool offsuche = true;
    for (const std::string& term : terms) {
        if (term.empty() || !offsuche || full()) continue;
        eachRecordWith(text, term, [&](std::size_t start) {
            const std::string key(record(text, start).substr(0, 15));
            if (key != artschalt) {
                hits.push_back(key);
                artschalt = key;
            }
            if (stop(static_cast<long>(hits.size()))) offsuche = false;
            return offsuche && !full();
        });
    }
    return hits;
}

bool arrsuche(std::string& suche1) {
    DialogState& d = g<DialogState>();
    if (xb::len(suche1) < 15) suche1 = xb::padr(suche1, 15);
    Entry e;
    if (!askTerms(suche1, e)) {
        d.esca = true;
        return true;
    }
    for (std::string* t : {&suche1, &e.suche2, &e.suche3, &e.suche4}) *t = xb::upper(*t);

    const std::string path = textFile();
    // A missing text file is written from the article master first.
    if (!os::isFile(path) && !writeArtikelText()) {
        nbox(g<Messages>().wz, "H9008", 1, {"Die Artikeltextdatei " + path + " kann nicht geschrieben werden"});
        return true;
    }
    dbf::WorkArea& art = dbf::workspace().select(area::ARTIKEL);
    d.wnr = "H9008";
    const std::vector<std::string> terms = {upperTerm(suche1), upperTerm(e.suche2), upperTerm(e.suche3),
                                            upperTerm(e.suche4)};
    std::vector<std::string> hits;
    {
        const ArtikelText file;
        const std::string_view text = file.records();
        ScanWindow window(kTitle, {{3, 5, "Bitte etwas Geduld, ich durchsuche " + std::to_string(art.recCount()) + " Sätze."},
                                   {5, 5, ""}});
        window.show(true);
        EscWatch esc;
        hits = textHits(text, terms, e.wahlver == "V", static_cast<long>(e.suchmax), [&](long found) {
            if (found > 0 && window.due()) {
                window.set(1, "Gefunden Sätze: " + std::to_string(found));
                window.show(true);
            }
            return esc.pressed();
        });
    }
    art.setOrder(1);

    HitList list;
    list.title = kTitle;
    auto filter = [](const std::string& t) { return "[" + xb::alltrim(t) + "]"; };
    list.header = " Filter 1:" + filter(suche1) + "  Filter 2:" + filter(e.suche2) + " Filter 3:" + filter(e.suche3) +
                  "  Filter 4:" + filter(e.suche4) + " ";
    list.count = static_cast<long>(hits.size());
    list.draw = [&hits, &art](ui::GetList& gl, long n, double row) {
        const std::string key = decoded(hits[static_cast<std::size_t>(n - 1)]);
        art.seek(xb::Value(key));
        gl.text(row, 2, std::to_string(n));
        gl.text(row, 6, key);
        gl.text(row, 25, art.eof() ? std::string() : art.fieldGet("ARTTEXT1").text());
        gl.text(row + 1, 25, art.eof() ? std::string() : art.fieldGet("ARTTEXT2").text());
    };
    pickArticle(list, [&hits](long n) { return decoded(hits[static_cast<std::size_t>(n - 1)]); });
    return true;
}

}  // namespace veq
