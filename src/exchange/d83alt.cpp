/*
 * Turns a phase 83 file into document lines in two passes over memory before anything is written.
 * loadChunks cuts the bytes into records of 74 characters, and readOlderD83 walks them with one
 * index that its handlers move on when they take follow-up records. Problems met in the walk are
 * thrown as Refused and caught in readOlderD83, so a refused file yields a message and no lines.
 * The dialog side, gaeb and read, asks for file and options, selects the target document first
 * because its state sets the text width and starting line, and touches document and editor state
 * only once the lines are written.
 */
#include "exchange/d83alt.h"

#include <optional>

#include "common/dialogkit.h"
#include "common/nbox.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "editor/editorstate.h"
#include "editor/importzeilen.h"
#include "editor/linefields.h"
#include "exchange/gaeboptions.h"
#include "exchange/gaebtext.h"
#include "exchange/gaebwrite.h"
#include "exchange/linewriter.h"
#include "state/dialogstate.h"
#include "state/document.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/wertmaske.h"
#include "state/workstation.h"
#include "ui/getlist.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq::gaeb {

namespace {

// The characters of a record the reader keeps.
constexpr long kKept = 74;

class OlderWalk {
public:
    // The records are held by reference, so the vector must outlive the walk; options and width
    // are copied. Line numbering goes on from the target's last line.
    OlderWalk(const std::vector<std::string>& records, const OlderOptions& o, const D83Target& t)
        : r_(records), o_(o), width_(t.textWidth), out_(t.lastLine) {}

    OlderRead run() {
        // Each handler leaves i_ on the last record it took, and the loop's own step moves past
        // it. A "26", "11" or "12" whose option is off lands in the last branch, which also ends
        // the chance of a later long text to replace the short text.
        for (i_ = 0; i_ < r_.size(); ++i_) {
            const std::string k = kind();
            if (k == "00") mask_ = maskOf(col(63, 9));
            else if (k == "21") position();
            else if (k == "25") dimensionText();
            else if (k == "26" && o_.longText) longText();
            else if (k == "T1") continue;  // contract texts: passed over, the short text kept
            else if (k == "11" && o_.titles) titleStart();
            else if (k == "12" && o_.longText) titleText();
            else shortFirst_.reset();
        }
        OlderRead out;
        // The counts gathered in result_ are moved first; moved after the lines, they would
        // overwrite them.
        out.read = std::move(result_);
        out.read.lines = std::move(out_.lines());
        out.artsch = artsch_;
        out.teil = teildf_;
        return out;
    }

private:
    const std::vector<std::string>& r_;
    OlderOptions o_;
    long width_;
    LineWriter out_;
    std::size_t i_ = 0;
    std::optional<Mask> mask_;  // given by record "00"
    ItemNumbers numbers_;
    std::string teildf_;                     // TEIL of every new line: the title last started
    std::string titelname_;                  // name of the open title, for its end line
    bool titelex_ = false;                   // a title block is open
    std::optional<std::string> shortFirst_;  // first line of the short text just written
    std::string artsch_;
    D83Result result_;

    std::string record(std::size_t n) const { return xb::padr(r_[n], kKept); }
    std::string kind() const { return xb::left(r_[i_], 2); }
    // Past the last record this answers an empty kind, which matches none, so looking ahead needs
    // no bounds check.
    std::string kindAt(std::size_t n) const { return n < r_.size() ? xb::left(r_[n], 2) : std::string(); }
    std::string col(long from, long count) const { return xb::substr(record(i_), from, count); }
    std::string text() const { return xb::alltrim(col(3, 73)); }
    std::size_t where() const { return i_ + 1; }

    static void texts(Line& line, const Split& s) {
        set(line, "ARTTEXT1", xb::Value(s.first));
        set(line, "ARTTEXT2", xb::Value(xb::alltrim(s.rest)));
    }
    OrdinalParts ordinal() const { return maskedParts(col(3, 9), mask_, where()); }

    double quantity() {
        const std::optional<Quantity> q = d83Quantity(col(24, 11));
        if (!q) throw Refused{lineOf(where()) + "die Menge \"" + col(23, 12) + "\" ist keine Zahl"};
        if (q->finer) ++result_.roundedQuantities;
        // Rounded before the limit is tested, so a value just above 9999.99 that rounds down to it
        // still passes. The sign stands in its own column, 23, and is applied last: the limit is
        // tested on the amount alone.
        const double menge = xb::round(q->value, 2);
        if (menge > kLargestQuantity)
            throw Refused{lineOf(where()) + "die Menge " + xb::alltrim(col(24, 11)) + " ist größer als 9999,99"};
        return col(23, 1) == "-" ? -menge : menge;
    }

    // Reads ten columns as whole hundredths: "0000012345" becomes 12345 and then 123.45. Blanks
    // are skipped wherever they stand, so an empty field is a price of 0; any other character
    // refuses the file.
    double price() const {
        const std::string digits = col(13, 10);
        double v = 0;
        for (char c : digits) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') throw Refused{lineOf(where()) + "der Preis \"" + digits + "\" ist keine Zahl"};
            v = v * 10 + (c - '0');
        }
        return v / 100;
    }

    void position() {
        shortFirst_.reset();
        Line& line = out_.append(20, "GAEB", where());
        ++result_.positions;
        const std::string number = positionForm(ordinal());
        numbers_.take(number, where());
        set(line, "EPOS", xb::Value(number));
        set(line, "TEIL", xb::Value(teildf_));
        set(line, "MENGE", xb::Value(quantity(), 2));
        set(line, "ME", xb::Value(xb::upper(col(35, 2))));
        const std::string ga = xb::upper(col(12, 1));
        set(line, "GA", xb::Value(ga == "A" || ga == "E" ? "A" : "N"));
        artsch_ = "GAEB";
        const std::size_t at = out_.lines().size() - 1;
        // The followers are taken in a fixed order: price "23", then "27", which is passed over
        // unread, then short text "25". Each counts only when it stands directly behind the one
        // before; anything else stays for the main loop, where a later "25" becomes a dimension
        // line.
        if (kindAt(i_ + 1) == "23") {
            ++i_;
            set(out_.lines()[at], "NPREIS", xb::Value(price(), 2));
        }
        if (kindAt(i_ + 1) == "27") ++i_;
        if (kindAt(i_ + 1) != "25") return;
        ++i_;
        const std::string shortText = text();
        // An empty short text is used up, but the line number does not advance and APOS stays
        // unset.
        if (shortText.empty()) return;
        // The position takes its short text and the number of the line it would have been.
        out_.advance(20, where());
        Line& pos = out_.lines()[at];
        set(pos, "APOS", xb::Value(out_.counter(), 0));
        const Split s = artteile(shortText, width_);
        texts(pos, s);
        shortFirst_ = s.first;
        secondShortText(pos);
    }

    // A "25" record right behind a short text is the rest of it.
    void secondShortText(Line& line) {
        if (kindAt(i_ + 1) != "25") return;
        ++i_;
        set(line, "ARTTEXT2", xb::Value(text()));
    }

    // Reached only by a "25" that no position or earlier text line has taken. A blank one writes
    // nothing and leaves the remembered short text in place; artsch_ keeps its value either way.
    void dimensionText() {
        const std::string t = text();
        if (t.empty()) return;
        Line& line = out_.append(20, "DIMTEXT", where());
        set(line, "GA", xb::Value("N"));
        const Split s = artteile(t, width_);
        texts(line, s);
        set(line, "TEIL", xb::Value(teildf_));
        shortFirst_ = s.first;
        secondShortText(out_.lines().back());
    }

    // The first long-text record behind a short text that repeats it gives that line its
    // whole text; every other one is a text line of its own.
    void longText() {
        const Split s = artteile(text(), width_);
        // With "Rohr DN 50" as short text, a long text whose first part is "Rohr DN 50 verzinkt"
        // contains it and replaces both text fields of the last line. A blank short text would be
        // contained in anything, so it is ruled out.
        const bool repeats = shortFirst_ && !xb::rtrim(*shortFirst_).empty() && !out_.lines().empty() &&
                             xb::contains(s.first, xb::rtrim(*shortFirst_));
        // Cleared whatever the outcome: only the first long-text record may replace the short
        // text.
        shortFirst_.reset();
        if (repeats) {
            texts(out_.lines().back(), s);
            return;
        }
        Line& line = out_.append(20, "TEXTZEILE", where());
        set(line, "GA", xb::Value("N"));
        texts(line, s);
        set(line, "TEIL", xb::Value(teildf_));
        artsch_ = "TEXTZEILE";
    }

    void titleStart() {
        // The end line must be written before the name and TEIL are overwritten below, since it
        // carries those of the title being closed.
        if (titelex_) {
            Line& end = out_.append(40, "TITELENDE", where());
            set(end, "TEIL", xb::Value(teildf_));
            set(end, "ARTTEXT1", xb::Value(titelname_));
        }
        // The name is only looked at, not taken: the "12" record comes round again in the main
        // loop and becomes a text line there if long texts are wanted.
        titelname_ = kindAt(i_ + 1) == "12" ? xb::alltrim(xb::substr(record(i_ + 1), 3, 73)) : std::string();
        Line& head = out_.append(20, "TITELANFANG", where());
        set(head, "ARTTEXT1", xb::Value(titelname_));
        set(head, "GA", xb::Value("N"));
        titelex_ = true;
        artsch_ = "TITELANFANG";
        teildf_ = xb::left(xb::alltrim(col(3, 9)), 4);
        set(head, "TEIL", xb::Value(teildf_));
        set(head, "EPOS", xb::Value(titleForm(ordinal())));
    }

    // Title texts as they stand, cut into the two text fields.
    void titleText() {
        for (;; ++i_) {
            const std::string whole = col(3, 75);
            Line& line = out_.append(20, "TEXTZEILE", where());
            set(line, "GA", xb::Value("N"));
            set(line, "TEIL", xb::Value(teildf_));
            set(line, "ARTTEXT1", xb::Value(xb::left(whole, width_)));
            set(line, "ARTTEXT2", xb::Value(xb::substr(whole, width_ + 1, 40)));
            // Stops on the last "12" of the run, so that the main loop steps to the record behind
            // it.
            if (kindAt(i_ + 1) != "12") break;
        }
    }
};

struct Answers {
    std::string ltj = "J", ttj = "N";
    // 82 fits a record of 80 characters with carriage return and line feed. With a line feed alone
    // the length is 81, without line ends 80.
    double laenge = 82;
};

// The answers are edited in place. Leaving the dialog by either way of cancelling sets esca and
// answers false.
bool optionsConfirmed(Answers& a) {
    DialogState& ds = g<DialogState>();
    ui::GetList gl;
    optionsHeading(gl);
    jnRow(gl, 4.5, "mit Langtext", a.ltj, "ltj");
    jnRow(gl, 6, "mit Titeln", a.ttj, "ttj");
    gl.text(7.5, 5, "Satzlänge");
    gl.get(7.5 + g<Workstation>().hz, 22, ui::anchor(a.laenge, "laenge", 0), "99");
    okCancelButtons(gl, 10, 5);
    const bool confirmed = ReadGui(gl, ds.titelzeile) && !ds.esca;
    if (!confirmed) ds.esca = true;
    return confirmed;
}

void read(Vormaske& v, const std::string& file, const Answers& a) {
    DialogState& ds = g<DialogState>();
    const auto bytes = importInhalt(file, kLargestFile);
    if (!bytes) return;
    const Chunks chunks = loadChunks(*bytes, static_cast<long>(a.laenge));
    if (!chunks.refusal.empty()) {
        std::vector<std::string> said = chunks.refusal;
        said.insert(said.begin(), "Datei " + fileName(file));
        nbox(g<Messages>().wz, ds.wnr, static_cast<double>(said.size()), said);
        return;
    }
    dbf::WorkArea& doc = dbf::workspace().select(v.vorselect);
    const OlderRead r = readOlderD83(chunks.records, {a.ltj == "J", a.ttj == "J"}, targetOf(doc, false));
    if (!r.read.ok()) {
        fileRefused(file, r.read.refusal);
        return;
    }
    // Nothing to write or a failed write ends here, before any editor state below is changed.
    if (r.read.lines.empty() || !writeLines(doc, r.read.lines, {})) return;
    v.satzneu = true;
    g<Wertmaske>().wahllese = g<Wertmaske>().wahlf7 = true;
    DocumentContext& dc = g<DocumentContext>();
    // Without a new key word the editor keeps its old one, while TEIL is taken over even when
    // empty.
    if (!r.artsch.empty()) dc.artschdf = xb::padr(r.artsch, 15);
    dc.teildf = r.teil;
    // The first line read is current.
    byLineNumber(doc);
    doc.seek(r.read.lines.front().front().second);
}

}  // namespace

Chunks loadChunks(std::string_view bytes, long laenge) {
    Chunks c;
    // A length of 0 would never move the loop on. The result has neither records nor refusal;
    // readOlderD83 then refuses the empty list for its missing end record.
    if (laenge <= 0) return c;
    bytes = xb::withoutBom(bytes);
    const auto n = static_cast<std::size_t>(laenge);
    // With line ends every chunk is one record and its line end.
    const std::size_t lf = bytes.find('\n');
    const bool lineEnds = lf != std::string_view::npos;
    // Position plus one is the length of the first record with its line end: with the line feed at
    // index 80 and 82 given, the message asks for 81.
    if (lineEnds && lf + 1 != n) {
        c.refusal = {"Bitte mit " + std::to_string(lf + 1) + " Zeichen einlesen", "Einlesen wird beendet"};
        return c;
    }
    // The last record may lack its line end, nothing more.
    const std::size_t lineEnd = !lineEnds ? 0 : lf > 0 && bytes[lf - 1] == '\r' ? 2 : 1;
    std::size_t k = 1;
    for (std::size_t at = 0; at < bytes.size(); at += n, ++k) {
        std::string_view chunk = bytes.substr(at, n);
        const std::string_view record = chunk.substr(0, chunk.find_first_of("\r\n"));
        // Records already taken are dropped, so a refusal never comes with part of a file.
        auto refuse = [&](const std::string& why) {
            c.records.clear();
            c.refusal = {"Zeile " + std::to_string(k) + " " + why, "Einlesen wird beendet"};
            return c;
        };
        if (lineEnds && (chunk.front() == '\n' || (chunk.size() == n && chunk.back() != '\n')))
            return refuse("hat nicht die Satzlänge " + std::to_string(laenge));
        // With 82 given and two bytes of line end, a last record of 80 characters without its end
        // passes, and one of 79 counts as cut off.
        if (record.size() < n - lineEnd)
            return refuse("ist kürzer als die Satzlänge " + std::to_string(laenge) +
                          ": die Datei endet mitten im Satz (abgeschnitten?)");
        if (record.size() != kRecordLength) {
            c.records.clear();
            c.refusal = {wrongLength(k, record.size()).why, "Einlesen wird beendet"};
            return c;
        }
        // Cut before the conversion, while one byte is one character: "ü" is a single byte in
        // CP850 but two in UTF-8.
        c.records.push_back(xb::toUtf8(record.substr(0, static_cast<std::size_t>(kKept)), xb::CodePage::CP850));
        if (record.starts_with("99")) break;  // the end record: what follows is no record of the bill
    }
    return c;
}

OlderRead readOlderD83(const std::vector<std::string>& records, const OlderOptions& options, const D83Target& target) {
    try {
        // loadChunks stops at the end record, so it must be the last one here; otherwise the
        // refusal goes through the same catch as those of the walk.
        if (records.empty() || !records.back().starts_with("99")) throw withoutEndRecord(records.size());
        return OlderWalk(records, options, target).run();
    } catch (const Refused& r) {
        OlderRead refused;
        refused.read.refusal = r.why;
        return refused;
    }
}

// Cancelling the file choice or the options returns before the file is read.
void gaeb(Vormaske& v) {
    DialogState& ds = g<DialogState>();
    ds.wnr = g<DocumentContext>().vwnr[33] + "     ";
    const auto file = importDatei(g<Folders>().gaebpfad, "*.d83", "GAEB-Importdatei auswählen");
    if (!file) return;
    Answers a;
    if (!optionsConfirmed(a)) return;
    const F10Frei f10;
    ohneSpeicherNichts(*file, [&] { read(v, *file, a); });
}

}  // namespace veq::gaeb
