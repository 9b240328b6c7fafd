#include "common/uebergabe.h"

#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/help.h"
#include "common/nbox.h"
#include "dbf/table.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/transfer.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/session.h"
#include "xb/codepage.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// Work areas of the hand-over.
constexpr int kHandOverArea = 97;
constexpr int kSortArea = 98;
constexpr int kCountArea = 99;

// The extension of the fixed-width and delimited text files.
constexpr const char* kTextEndung = ".txt";

const char* const kNoAddresses = "Keine Adressensätze in der Adressdatenbank";
const char* const kNotWritten = "Datei Adresse.dbf wurde nicht erzeugt";

// The fields a serial-letter record receives from its source, in this order.
constexpr std::array<const char*, 15> kSerialFields = {
    "PERSNR", "ANREDE", "KURZNAME", "ADR1", "ADR2", "ADR3", "ADR4", "ADR5",
    "PLZ", "ORT", "TEILORT", "TELEFON", "FUNKTEL", "FAX", "IKZ"};

// The mark of the table's code page in its header (the language driver byte) that the
// office program reads: Windows code page 1252.
constexpr std::size_t kLanguageDriverAt = 29;
constexpr char kWindows1252 = 0x03;

// Whether the closed table's header says code page 1252: converted already.
bool markedWindows1252(const std::string& table) {
    const auto head = os::readFileStart(table, kLanguageDriverAt + 1);
    return head && head->size() > kLanguageDriverAt && (*head)[kLanguageDriverAt] == kWindows1252;
}

void say(std::string_view wnr, std::string line) {
    g<Messages>().msg1 = std::move(line);
    nbox(g<Messages>().wz, wnr, 1, {g<Messages>().msg1});
}

std::string nativeFile(const std::string& folder, const std::string& name) {
    return os::native(netpath(name, folder));
}

// Takes the existing hand-over table exclusively into its area and empties it; it stays
// open there. False when another program holds it and the user gave up.
bool emptyHandOver(const UebergabeDateien& f) {
    dbf::Workspace& ws = dbf::workspace();
    ws.select(kHandOverArea).close();
    if (!netopen(f.tabelle, "E", 0, g<Network>().netdf, f.ordner)) return false;
    ws.current().zap();
    return true;
}

// The current record of `src` alone, as a new table of its structure.
void writeRecordTable(dbf::WorkArea& src, const std::string& path) {
    dbf::Table::create(path, src.structure());
    dbf::WorkArea& out = dbf::workspace().area(kHandOverArea);
    out.open(path, {}, dbf::OpenMode::Exclusive);
    out.appendBlank();
    for (int i = 1; i <= src.fieldCount(); ++i) out.fieldPut(i, src.fieldGet(i));
    out.close();
}

// The text copies of every record of the table open in `area`.
void writeTextCopies(dbf::WorkArea& area, const UebergabeDateien& f) {
    area.goTop();
    dbf::copyToText(area, nativeFile(f.ordner, f.tabelle + kTextEndung), dbf::TextFormat::Sdf);
    dbf::copyToText(area, nativeFile(f.ordner, f.tabelle + "1" + kTextEndung), dbf::TextFormat::Delimited);
}

// Mode "M": the caller's table sorted by postcode and short name into the emptied
// hand-over table. False when the hand-over ended early.
bool serialRecords(dbf::WorkArea& src, const UebergabeDateien& f, const Uebergabe& v) {
    dbf::Workspace& ws = dbf::workspace();
    const std::string sortCopy = nativeFile(f.ordner, "adresse0");
    src.goTop();
    src.copyTo(sortCopy + ".dbf");
    if (!os::isFile(nativeFile(f.ordner, f.tabelle + ".dbf"))) return true;  // reported below
    if (!emptyHandOver(f)) return false;
    dbf::WorkArea& out = ws.current();
    dbf::WorkArea& sorted = ws.area(kSortArea);
    sorted.close();
    sorted.open(sortCopy + ".dbf", "zieltemp", dbf::OpenMode::Exclusive);
    sorted.createIndex(sortCopy + ".ntx", "plz+kurzname");
    const bool onlySerial = xb::eq(v.skunden, "J");
    bool complete = true;
    // The hand-over table is held exclusively: its appends are one change, committed
    // when it is closed below.
    for (sorted.goTop(); !sorted.eof(); sorted.skip()) {
        if (onlySerial &&
            !(sorted.hasField("SERIEN") && xb::eq(sorted.fieldGet("SERIEN").text(), "J")))
            continue;
        ws.select(kHandOverArea);
        if (!addrec()) {
            complete = false;
            break;
        }
        for (const char* name : kSerialFields)
            if (out.hasField(name) && sorted.hasField(name)) out.fieldPut(name, sorted.fieldGet(name));
    }
    out.close();
    sorted.close();
    return complete;
}

// The template file: a name without an extension gets `endung` (".doc" for four blanks).
std::string templatePath(std::string_view dokuname, const std::string& endung) {
    std::string name(dokuname);
    if (name == xb::space(10)) name = "adresse.doc";
    name = xb::alltrim(name);
    if (name.find('.') == std::string::npos) name += endung == "    " ? std::string(".doc") : xb::rtrim(endung);
    return netpath(name, g<Folders>().vorlagenpfad);
}

}  // namespace

bool readOfficeRow() {
    const Folders& f = g<Folders>();
    std::string folder;
    for (const std::string* candidate : {&f.localpfad, &f.stpfad})
        if (folder.empty() && os::isFile(xb::alltrim(*candidate) + "programm.dbf")) folder = xb::alltrim(*candidate);
    if (folder.empty()) return false;
    auto t = dbf::Table::tryOpen(os::native(folder + "programm.dbf"), dbf::OpenMode::ReadOnly);
    if (!t) return false;
    const int typ = t->fieldIndex("PROGTYP");
    if (typ < 0) return false;
    std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
    for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
        if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
        if (xb::rtrim(t->getField(rec.data(), typ).text()) != "O1") continue;
        Session& s = g<Session>();
        auto text = [&](const char* name) {
            const int i = t->fieldIndex(name);
            return i < 0 ? std::string() : t->getField(rec.data(), i).text();
        };
        s.progendung = text("PROGENDUNG");
        s.progansi = text("PROGANSI");
        s.progpfad = text("PROGPFAD");
        s.progtyp = "O1";
        return true;
    }
    return false;
}

bool ansiasci(const UebergabeDateien& f) {
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;
    if (!os::isFile(nativeFile(f.ordner, f.tabelle + ".dbf"))) {
        g<DialogState>().wnr = "H9013";
        say(g<DialogState>().wnr, "Datei adresse nicht vorhanden");
        return false;
    }
    if (markedWindows1252(nativeFile(f.ordner, f.tabelle + ".dbf"))) return true;
    dbf::WorkArea& a = ws.select(0);
    if (!netopen(f.tabelle, "E", 0, g<Network>().netdf, f.ordner)) {
        return false;
    }
    // The stored bytes of every character field change from code page 850 to 1252 (the
    // engine reads and writes code page 850 only): the whole table in one code page.
    dbf::Table& t = a.table();
    std::vector<int> fields;
    for (int i = 0; i < static_cast<int>(t.fields().size()); ++i)
        if (t.fields()[i].def.type == 'C') fields.push_back(i);
    std::vector<char> rec(static_cast<std::size_t>(t.recordLength()));
    for (std::uint32_t r = 1; r <= t.recCount(); ++r) {
        if (!t.readRecord(r, rec.data(), dbf::Table::Read::Sequential)) break;
        bool changed = false;
        for (int i : fields) {
            const dbf::Field& fd = t.fields()[i];
            const std::string stored(rec.data() + fd.offset, static_cast<std::size_t>(fd.def.len));
            const std::string text = xb::fromUtf8(xb::toUtf8(stored, xb::CodePage::CP850), xb::CodePage::CP1252);
            if (text != stored && text.size() == stored.size()) {
                std::memcpy(rec.data() + fd.offset, text.data(), text.size());
                changed = true;
            }
        }
        if (changed) t.writeRecord(r, rec.data());
    }
    // The text copies are written again from the converted table: the bytes pass
    // through code page 850 unchanged.
    if (f.textkopien) writeTextCopies(a, f);
    t.setLanguageDriver(kWindows1252);
    a.close();
    return true;
}

bool uebergabe(std::string_view dokuname, std::string_view dokein, std::string_view p_wnr, Uebergabe& v) {
    dbf::Workspace& ws = dbf::workspace();
    const int caller = ws.selected();
    dbf::WorkArea& src = ws.current();
    const std::string mode = xb::upper(xb::alltrim(dokein));

    UebergabeDateien files{g<Folders>().localpfad, xb::alltrim(v.dokdatei), false};
    if (mode == "S") files.tabelle = "adresse";
    const std::string handOver = nativeFile(files.ordner, files.tabelle + ".dbf");

    if (mode == "E") {
        // The record the caller stands on, or none: an area at eof stands on no address
        // (a number not on file), and no other record is taken in its place.
        if (!src.used() || src.eof()) {
            say(p_wnr, kNoAddresses);
            return true;
        }
        if (os::isFile(handOver)) {
            const bool taken = emptyHandOver(files);
            ws.area(kHandOverArea).close();
            ws.select(caller);
            if (!taken) return true;
        }
        writeRecordTable(src, handOver);
        dbf::WorkArea& out = ws.area(kHandOverArea);
        out.open(handOver, {}, dbf::OpenMode::Exclusive);
        writeTextCopies(out, files);
        out.close();
        files.textkopien = true;
    } else if (mode == "M") {
        const bool complete = src.used() && serialRecords(src, files, v);
        ws.select(caller);
        if (!complete) return true;
    } else if (mode == "S") {
        if (src.used()) {
            src.goTop();
            src.copyTo(handOver);
        }
    }
    ws.select(caller);

    if (xb::rtrim(g<Session>().progtyp) != "O1") {
        g<DialogState>().wnr = "H9012";
        g<Messages>().msg1 = "Im Programmeditor wurde kein Office-Satz mit O1 eingetragen";
        nbox(g<Messages>().wz + 2, g<DialogState>().wnr, 1, {g<Messages>().msg1});
        return true;
    }
    // A caller's "J" converts whatever the office program's own switch says; the office
    // program's own "J" converts on the first hand-over of a run too.
    if (xb::eq(g<Session>().ansi, "J") || xb::eq(g<Session>().progansi, "J")) ansiasci(files);

    const std::string vorlage = templatePath(dokuname, v.endung);
    if (!os::isFile(os::native(vorlage))) {
        say(p_wnr, "Datei " + vorlage + " existiert nicht im Zielverzeichnis " + g<Folders>().vorlagenpfad);
        g<Session>().oende = true;
        return true;
    }
    if (!os::isFile(handOver)) {
        say(p_wnr, kNotWritten);
        return true;
    }
    dbf::WorkArea& count = ws.select(kCountArea);
    count.close();
    if (!netopen(files.tabelle, "S", 0, g<Network>().netdf, files.ordner)) {
        ws.select(caller);
        return true;
    }
    const std::uint32_t n = count.recCount();
    count.close();
    ws.select(caller);
    if (n == 0) {
        say(p_wnr, kNoAddresses);
        return true;
    }
    say(p_wnr, std::to_string(n) + " Adresse(n) übergeben");

    v.endung = g<Session>().progendung;
    g<Session>().ansi = g<Session>().progansi;
    const std::string date = xb::dtos(g<Session>().arbdatum);
    const std::string endung = xb::alltrim(g<Session>().progendung);
    std::string kopie = xb::rtrim(g<Session>().officepfad) +
                        (mode == "A" || mode == "S"
                             ? "Serien-" + date + endung
                             : g<Session>().faktart + wholeNumberRounded(g<Session>().persnrdf) + "-" + date + endung);
    if (xb::substr(kopie, 2, 1) != ":" && !xb::alltrim(g<Network>().plwdf).empty()) kopie = xb::alltrim(g<Network>().plwdf) + ":" + kopie;
    os::copyFileUnsynced(vorlage, kopie);

    g<Messages>().msg1 = "Übergabe der Datei: " + kopie;
    g<Messages>().msg2 = "in das Programm " + xb::alltrim(g<Session>().progpfad);
    nbox(g<Messages>().wz, p_wnr, 2, {g<Messages>().msg1, g<Messages>().msg2});
    os::launcher().start(programPath(g<Session>().progpfad), {os::native(kopie)});
    g<Session>().oende = true;
    return true;
}

}  // namespace veq
