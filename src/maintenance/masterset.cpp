#include "maintenance/masterset.h"

#include <algorithm>
#include <exception>
#include <filesystem>

#include "data/netfunkt.h"
#include "data/unopenedfile.h"
#include "dbf/error.h"
#include "dbf/fieldguard.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "finance/restoredhandovers.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/sofortnummer.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "xb/text.h"

// This gate's pass of guarded fields (its key: dbf/fieldguard.h), made here alone.
auto dbf::gate::Backup::pass() { return FieldWritePass(); }

namespace veq {

namespace fs = std::filesystem;

namespace {

// The master and settings tables in the order the office has long known them.
const std::vector<MasterTable>& knownTables() {
    static const std::vector<MasterTable> tables{
        {"WG", "Warengruppen", "veqpfad", false, true, "wg", ""},
        {"RG", "Rabattgruppen", "veqpfad", false, true, "rg", ""},
        {"KG", "Kalkulationsgruppen", "veqpfad", false, true, "kg", ""},
        {"VORDAT", "Vorgangsstammdatei", "stpfad", false, true, "vorgang", ""},
        {"PERSDAT", "Kundenstamm", "stpfad", false, true, "val(persnr)", ""},
        {"LIEFDAT", "Liefererstamm", "stpfad", false, true, "val(persnr)", ""},
        {"GRUPPART", "Gruppenartikel", "veqpfad", false, true, "", ""},
        {"FIKONST1", "Firmenkonstanten 1", "stpfad", false, false, "", ""},
        {"FIKONST2", "Firmenkonstanten 2", "stpfad", false, false, "", ""},
        {"FIKONST3", "Firmenkonstanten 3", "stpfad", false, false, "", ""},
        {"FIKONST4", "Firmenkonstanten 4", "stpfad", false, false, "", ""},
        {"FIKONST5", "Firmenkonstanten 5", "stpfad", false, false, "", ""},
        {"FIKONST6", "Firmenkonstanten 6", "stpfad", false, false, "", ""},
        {"FIKONST7", "Firmenkonstanten 7", "stpfad", false, false, "", ""},
        {"FIKONST8", "Firmenkonstanten 8", "stpfad", false, false, "", ""},
        {"FLOSKEL", "Textbausteine", "flpfad", false, true, "artsch", ""},
        {"SUCHART", "Suchwörter", "arrpfad", false, false, "", ""},
        {"PLZ", "Postleitzahlen", "stpfad", false, false, "", ""},
        {"ARTIKEL", "Artikeldatei", "veqpfad", true, true, "lieferer+artsch", ""},
        {"ARTIKELB", "Artikeldatei 2", "veqpfad", true, true, "lieferer+artsch", ""},
        {"DIMTEXT", "Dimensionstext", "veqpfad", true, true, "lieferer+artsch+znr", ""},
        {"LANGTEXT", "Langtext", "veqpfad", true, true, "lieferer+ltnr+znr", ""},
    };
    return tables;
}

// What the user reads for a table of the catalogue beyond the known ones; a table
// without a title here is named by its file name.
std::string titleOf(std::string_view name, std::string_view folder) {
    static const struct {
        std::string_view name, folder, title;
    } titles[] = {
        {"FORD", "faktpfad", "Forderungen"},
        {"DEBIT", "faktpfad", "Buchungen"},
        {"DEBKR", "faktpfad", "Debitorenkonten"},
        {"OPOS2", "faktpfad", "Offene Posten"},
        {"FAKTFIK3", "faktpfad", "Buchhaltungsübergabe"},
        {"DATEVFIK", "faktpfad", "DATEV-Einstellungen"},
        {"DATEV", "faktpfad", "DATEV-Übergabe"},
        {"TEILZAHL", "veqpfad", "Teilzahlungen"},
        {"BVUMSATZ", "veqpfad", "Barverkaufsumsätze"},
        {"SORECH", "veqpfad", "Sofortrechnung"},
        {"BESTELLS", "stpfad", "Bestellungen"},
        {"BESTELL", "stpfad", "Bestellregister"},
        {"BESTELL", "veqpfad", "Materialbestellungen"},
        {"BESTEL#", "veqpfad", "Bestellpositionen"},
        {"FIKONST9", "stpfad", "Firmenkonstanten 9 (Bestellnummer)"},
        {"FAKTFIK1", "stpfad", "Rechnungseinstellungen"},
        {"EFIRMA", "stpfad", "Firmenanschrift"},
        {"VALUTA", "stpfad", "Zahlungsbedingungen"},
        {"LIMEMO", "stpfad", "Notizen Lieferer"},
        {"KDMEMO", "kdpfad", "Notizen Kunden"},
        {"OBMEMO", "kdpfad", "Notizen Objekte"},
        {"AUFMEMO", "stpfad", "Notizen Aufträge"},
        {"DRUCKTAB", "druckpfad", "Druckerstamm"},
        {"RRWFORM", "reportpfad", "Formularkatalog"},
        {"PROGRAMM", "progpfad1", "Programme"},
        {"VORLAGEN", "vorlagenpfad", "Vorlagen"},
        {"WFENSTER", "fensterpfad", "Fenstereinstellungen"},
        {"BAUST", "flpfad", "Briefbausteine"},
        {"LTSCHL", "veqpfad", "Langtextschlüssel"},
        {"GISART", "veqpfad", "GIS-Artikel"},
        {"DATPROT", "veqpfad", "DATANORM-Protokoll"},
    };
    for (const auto& t : titles)
        if (t.name == name && t.folder == folder) return std::string(t.title);
    return std::string(name);
}

bool isPattern(const std::string& name) { return name.find('#') != std::string::npos; }

}  // namespace

std::string groupOf(const MasterTable& t) {
    static const struct {
        std::string_view group;
        std::vector<std::string_view> names;
    } groups[] = {
        {"Stammdaten", {"WG", "RG", "KG", "VORDAT", "PERSDAT", "LIEFDAT", "GRUPPART", "FLOSKEL", "BAUST", "SUCHART",
                        "PLZ", "LTSCHL", "GISART"}},
        {"Firmenkonstanten mit allen Nummern",
         {"FIKONST1", "FIKONST2", "FIKONST3", "FIKONST4", "FIKONST5", "FIKONST6", "FIKONST7", "FIKONST8", "FIKONST9",
          "FAKTFIK1", "EFIRMA", "VALUTA"}},
        {"Forderungen und Buchungen", {"FORD", "DEBIT", "DEBKR", "OPOS2"}},
        {"Buchhaltungsübergabe", {"FAKTFIK3", "DATEVFIK", "DATEV", "OPOS", "OPOS1", "OPOSSTAM", "OPOSCONT"}},
        {"Teilzahlungen", {"TEILZAHL"}},
        {"Barverkäufe", {"BVUMSATZ"}},
        {"Sofortrechnung", {"SORECH"}},
        {"Bestellungen", {"BESTELLS", "BESTELL", "BESTEL#"}},
        {"Notizen", {"LIMEMO", "KDMEMO", "OBMEMO", "AUFMEMO"}},
        {"Einstellungen", {"DRUCKTAB", "RRWFORM", "PROGRAMM", "VORLAGEN", "WFENSTER", "FARBEN", "WHELP", "IDSDATA",
                           "DATWAHL", "DATPROT"}},
    };
    if (t.article) return "Artikeldaten";
    const TableDef* def = findTable(t.name, t.folder);
    const std::string_view name = def ? def->name : std::string_view(t.name);
    for (const auto& g : groups)
        if (std::find(g.names.begin(), g.names.end(), name) != g.names.end()) return std::string(g.group);
    return t.title;
}

std::vector<std::string> groupsOf(const std::vector<MasterTable>& tables) {
    std::vector<std::string> out;
    for (const MasterTable& t : tables) {
        const std::string g = groupOf(t);
        if (std::find(out.begin(), out.end(), g) == out.end()) out.push_back(g);
    }
    return out;
}

const std::vector<MasterTable>& masterTables() {
    static const std::vector<MasterTable> tables = [] {
        std::vector<MasterTable> out;
        const auto known = [](std::string_view name, std::string_view folder) {
            for (const MasterTable& k : knownTables())
                if (k.name == name && k.folder == folder) return true;
            return false;
        };
        for (const MasterTable& k : knownTables())
            if (!k.article) out.push_back(k);
        for (const TableDef& def : catalogue()) {
            if (def.kept != Kept::Masters || known(def.name, def.folder)) continue;
            out.push_back({std::string(def.name), titleOf(def.name, def.folder), std::string(def.folder), false, false, "", ""});
        }
        for (const TableDef& def : catalogue()) {
            if (def.kept != Kept::Articles || known(def.name, def.folder)) continue;
            out.push_back({std::string(def.name), titleOf(def.name, def.folder), std::string(def.folder), true, false, "", ""});
        }
        for (const MasterTable& k : knownTables())
            if (k.article) out.push_back(k);
        // A name that two folders share (the order register and the order lines).
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i].setName = out[i].name;
            for (std::size_t j = 0; j < i; ++j)
                if (out[j].name == out[i].name) {
                    std::string folder = xb::upper(out[i].folder);
                    if (folder.size() > 4 && folder.ends_with("PFAD")) folder.resize(folder.size() - 4);
                    out[i].setName = out[i].name + "_" + folder;
                }
        }
        return out;
    }();
    return tables;
}

std::optional<SinceTheSet> sinceTheSet(const MasterTable& t) {
    using enum SinceTheSet;
    if (zeilenBehalten(t.name, t.folder)) return Kept;
    static const struct {
        SinceTheSet kind;
        std::vector<std::string_view> names;
    } classes[] = {
        // The invoice, credit-note and cash-sale counters a customer holds numbers of.
        // The job counter comes back as the set has it: a job number something still
        // carries is given to no new job (common/numbercarriers.h).
        {CountersKept, {"FIKONST1"}},
        // The work tables of the accounting hand-over runs, written afresh by each.
        {MadeAfresh, {"DATEV", "OPOS", "OPOS1", "OPOS2", "OPOSSTAM", "OPOSCONT", "IDSDATA"}},
        // What the restore is asked for: the masters, groups, texts, settings and notes
        // as the set holds them. The job masters with them, each job given back the
        // invoice a receivable or booking carries for it (finance/restoredjobnumbers.h).
        // The order counter (FIKONST9) too: the order register, kept, refuses a number
        // it holds. The immediate invoice's table with the numbers its invoices keep for
        // their reprint: both as the set holds them.
        {Replaced,
         {"WG", "RG", "KG", "VORDAT", "PERSDAT", "LIEFDAT", "GRUPPART", "FIKONST2", "FIKONST3", "FIKONST4",
          "FIKONST5", "FIKONST6", "FIKONST7", "FIKONST8", "FIKONST9", "FAKTFIK1", "EFIRMA", "VALUTA", "FLOSKEL",
          "BAUST", "SUCHART", "PLZ", "LTSCHL", "GISART", "ARTIKEL", "ARTIKELB", "DIMTEXT", "LANGTEXT", "DATPROT",
          "LIMEMO", "KDMEMO", "OBMEMO", "AUFMEMO", "DEBKR", "FAKTFIK3", "DATEVFIK", "DRUCKTAB", "RRWFORM",
          "PROGRAMM", "VORLAGEN", "WFENSTER", "FARBEN", "WHELP", "DATWAHL", "SORECH"}},
    };
    const TableDef* def = findTable(t.name, t.folder);
    const std::string_view name = def ? def->name : std::string_view(t.name);
    for (const auto& c : classes)
        if (std::find(c.names.begin(), c.names.end(), name) != c.names.end()) return c.kind;
    return std::nullopt;
}

std::vector<std::string> replacedLines(const std::vector<MasterTable>& done) {
    std::vector<std::string> replaced;
    for (const MasterTable& t : done)
        if (sinceTheSet(t) == SinceTheSet::Replaced && std::find(replaced.begin(), replaced.end(), t.title) == replaced.end())
            replaced.push_back(t.title);
    if (replaced.empty()) return {};
    std::vector<std::string> lines{"Wie in der Sicherung, was seither darin erfasst oder geändert wurde, ist ersetzt:"};
    for (std::string& l : contentLines("  ", replaced)) lines.push_back(std::move(l));
    return lines;
}

bool keepsImmediateNumbers(const MasterTable& t) { return t.name == "SORECH" && t.folder == "veqpfad"; }

std::string immediateNumbersLine(const std::string& why) {
    return "Vorgemerkte Nummern der Sofortrechnungen (" + std::string(kSofortnummernName) + "): " + why;
}

std::vector<MasterTable> tablesOf(const MasterTable& t, const std::string& nativeFolder) {
    if (!isPattern(t.name)) return {t};
    std::vector<MasterTable> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(nativeFolder, ec)) {
        if (!e.is_regular_file(ec) || xb::upper(e.path().extension().string()) != ".DBF") continue;
        const std::string base = xb::upper(e.path().stem().string());
        const TableDef* def = findTable(base, t.folder);
        if (!def || def->name != t.name) continue;
        MasterTable one = t;
        one.name = base;
        one.setName = base;
        out.push_back(one);
    }
    std::sort(out.begin(), out.end(), [](const MasterTable& a, const MasterTable& b) { return a.name < b.name; });
    return out;
}

std::string liveFolder(const std::string& folderVar) {
    try {
        return os::native(folderOf(folderVar));
    } catch (const std::exception&) {
        return {};
    }
}

std::vector<std::string> contentLines(const std::string& lead, const std::vector<std::string>& titles) {
    constexpr std::size_t kWidth = 80;
    std::vector<std::string> out;
    std::string line = lead;
    bool blank = true;  // nothing on the line beyond its lead
    for (std::size_t i = 0; i < titles.size(); ++i) {
        const std::string piece = titles[i] + (i + 1 < titles.size() ? "," : "");
        if (!blank && xb::len(line) + 1 + xb::len(piece) > kWidth) {
            out.push_back(line);
            line = std::string(xb::len(lead), ' ');
            blank = true;
        }
        if (!blank) line += ' ';
        line += piece;
        blank = false;
    }
    if (!titles.empty()) out.push_back(line);
    return out;
}

CopyOutcome copyIntoSet(const std::string& name, const std::string& folderVar, const std::string& target,
                        const std::string& setName) {
    CopyOutcome out;
    const std::string folder = folderOf(folderVar);
    const std::string source = dbf::findFile(os::native(netpath(name, folder) + ".dbf"));
    if (!dbf::fileExists(source)) {
        out.present = false;
        return out;
    }
    // In the table's own work area, where the master set holds it shared: closed first,
    // so that the exclusive open sees no opener of this workstation.
    const TableDef* def = findTable(name, folderVar);
    dbf::WorkArea& a = dbf::workspace().select(def && def->area > 0 ? def->area : 0);
    a.close();
    try {
        if (!netopen(name, "E", 0, g<Network>().netdf, folder, {}, "H")) {
            a.close();
            out.skipped = "von einer anderen Anwendung im Netz gesperrt";
            return out;
        }
    } catch (const dbf::Error& e) {
        // What stands at a file's name of the table (a second name, a link) is named; the
        // table is not read, and an older copy in the set stays.
        if (!dbf::refusedForWhatStandsThere(e)) throw;
        a.close();
        out.skipped = standingRefusalLines(e).front();
        return out;
    }
    try {
        const std::int64_t needed = static_cast<std::int64_t>(32 + 32 * a.table().fieldCount() + 1) +
                                    static_cast<std::int64_t>(a.recCount()) * a.table().recordLength();
        const std::int64_t free = os::freeSpaceAt(target);
        if (free >= 0 && free <= needed) {
            out.skipped = "zu wenig Speicherplatz auf dem Ziel (" + std::to_string(needed / 1000) + " KB benötigt)";
            a.close();
            return out;
        }
        a.setOrder(0);
        a.goTop();
        // The table's records as it holds them, in the place of an older copy in the set
        // (or on the transfer drive): the fields a gate decides keep the table's values.
        out.records =
            a.copyTo(dbf::gate::Backup::pass(), (fs::path(target) / (xb::upper(setName.empty() ? name : setName) + ".DBF")).string());
    } catch (const std::exception& e) {
        // A full disk or an unwritable target: the copy's work file is gone, an older
        // copy stays.
        out.skipped = std::string("nicht geschrieben (") + e.what() + ")";
    }
    a.close();
    return out;
}

}  // namespace veq
