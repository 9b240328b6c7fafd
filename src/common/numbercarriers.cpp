#include "common/numbercarriers.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

#include "common/format.h"
#include "common/notefolders.h"
#include "common/ordercapturehold.h"
#include "common/orderlinenames.h"
#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "dbf/filelock.h"
#include "dbf/fileops.h"
#include "dbf/matchedindexes.h"
#include "dbf/provenindex.h"
#include "dbf/recordscan.h"
#include "dbf/table.h"
#include "os/path.h"
#include "tables/catalogue.h"
#include "xb/expr.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// The order lines: the order table and each year's table of the article folder.
std::vector<std::string> orderLineTables() {
    const std::string folder = folderOf("veqpfad");
    if (xb::alltrim(folder).empty()) return {};
    std::vector<std::string> out{netpath("BESTELL", folder)};
    for (const std::string& year : yearOrderLineTables()) out.push_back(netpath(year, folder));
    return out;
}

// The customer notes in every folder the notes entry keeps them.
std::vector<std::string> customerNoteTables() {
    std::vector<std::string> out;
    for (const std::string& folder : customerNoteFolders()) out.push_back(netpath("KDMEMO", folder));
    return out;
}

}  // namespace

const std::vector<NumberCarrier>& numberCarriers() {
    using K = NumberKind;
    static const std::vector<NumberCarrier> carriers = {
        {K::Customer, "VORDAT", "stpfad", "PERSNR", "Auftrag", "Aufträge", "einem Auftrag",
         "Korrektur/Erfassung Auftragsstamm"},
        {K::Customer, "FORD", "faktpfad", "PERSNR", "Forderung", "Forderungen", "einer Forderung"},
        {K::Customer, "FORDZAHL", "faktpfad", "PERSNR", "Zahlung", "Zahlungen", "einer Zahlung"},
        {K::Customer, "DEBIT", "faktpfad", "PERSNR", "Buchung", "Buchungen", "einer Buchung"},
        {K::Customer, "KDMEMO", "kdpfad", "PERSNR", "Kundennotiz", "Kundennotizen", "einer Kundennotiz", nullptr,
         customerNoteTables},
        {K::Customer, "AUFMEMO", "stpfad", "PERSNR", "Auftragsnotiz", "Auftragsnotizen", "einer Auftragsnotiz"},
        {K::Customer, "BVUMSATZ", "veqpfad", "PERSNR", "Barverkauf", "Barverkäufe", "einem Barverkauf"},
        {K::Customer, "BESTELL", "veqpfad", "PERSNR", "Bestellposition", "Bestellpositionen", "einer Bestellposition",
         nullptr, orderLineTables},
        {K::Customer, "KDOBJEKT", "kdpfad", "PERSNR", "Kundendienstobjekt", "Kundendienstobjekte",
         "einem Kundendienstobjekt"},
        {K::Customer, "PERSKD", "kdpfad", "PERSNR", "Kundendienstverweis", "Kundendienstverweise",
         "einem Kundendienstverweis"},
        {K::Customer, "OBMEMO", "kdpfad", "OBNR", "Objektnotiz", "Objektnotizen", "einer Objektnotiz", nullptr,
         nullptr, true, 3},
        // The customer orders of his objects, keyed by the object's key and "-" with the
        // order's three places ("124001-001"): read as the object's key, up to the dash.
        {K::Customer, "KDAUFDAT", "kdaufpfad", "OBAUF", "Kundendienstauftrag", "Kundendienstaufträge",
         "einem Kundendienstauftrag", nullptr, nullptr, true, 3},
        {K::Customer, "RAPPORT", "kdpfad", "PERSNR", "Rapport", "Rapporte", "einem Rapport"},
        {K::Customer, "APERSDAT", "avstammpfad", "PERSNR", "archivierter Kunde", "archivierte Kunden",
         "einem archivierten Kunden", nullptr, nullptr, false},
        {K::Customer, "AVORDAT", "avstammpfad", "PERSNR", "archivierter Auftrag", "archivierte Aufträge",
         "einem archivierten Auftrag", nullptr, nullptr, false},
        {K::Supplier, "LIMEMO", "stpfad", "PERSNR", "Lieferernotiz", "Lieferernotizen", "einer Lieferernotiz"},
        {K::Job, "AVORDAT", "avstammpfad", "VORGANG", "archivierter Auftrag", "archivierte Aufträge",
         "einem archivierten Auftrag", nullptr, nullptr, false},
        {K::Job, "TEILZAHL", "veqpfad", "VORGANG", "Anzahlung", "Anzahlungen", "einer Anzahlung"},
        {K::Job, "FORD", "faktpfad", "VORGANG", "Forderung", "Forderungen", "einer Forderung"},
        {K::Job, "FORDZAHL", "faktpfad", "VORGANG", "Zahlung", "Zahlungen", "einer Zahlung"},
        {K::Job, "DEBIT", "faktpfad", "VORGANG", "Buchung", "Buchungen", "einer Buchung"},
        {K::Job, "AUFMEMO", "stpfad", "AUFNR", "Auftragsnotiz", "Auftragsnotizen", "einer Auftragsnotiz"},
        // The fitters' hours, which the job's document reads in under its number.
        {K::Job, "MONTEUR", "montpfad", "VORGANG", "Monteurstundenbuchung", "Monteurstundenbuchungen",
         "einer Monteurstundenbuchung"},
    };
    return carriers;
}

std::vector<std::string> carrierTables(const NumberCarrier& c) {
    if (c.namedBy) return c.namedBy();
    const std::string folder = folderOf(c.folder);
    if (xb::alltrim(folder).empty()) return {};
    return {netpath(c.table, folder)};
}

namespace {

// The place in NumberSet's bitmap of a whole number below kMarkedNumbers; none for any other.
std::optional<std::uint32_t> markOf(double number) {
    if (!(number >= 0 && number < NumberSet::kMarkedNumbers)) return std::nullopt;
    const auto whole = static_cast<std::uint32_t>(number);
    if (static_cast<double>(whole) != number) return std::nullopt;
    return whole;
}

}  // namespace

void NumberSet::insert(double number) {
    const std::optional<std::uint32_t> mark = markOf(number);
    if (!mark) {
        others_.insert(number);
        return;
    }
    const std::size_t word = *mark / 64;
    if (word >= marked_.size())
        marked_.resize(std::min<std::size_t>(NumberSet::kMarkedNumbers / 64, std::max(word + 1, 2 * marked_.size())));
    marked_[word] |= std::uint64_t(1) << (*mark % 64);
}

std::size_t NumberSet::count(double number) const {
    const std::optional<std::uint32_t> mark = markOf(number);
    if (!mark) return others_.count(number);
    const std::size_t word = *mark / 64;
    return word < marked_.size() && (marked_[word] >> (*mark % 64) & 1) != 0 ? 1 : 0;
}

namespace {

// The number of digits between blanks ("   12", "00012", "12   "); none for anything
// else, a blank field among them.
std::optional<double> digitsBetweenBlanks(std::string_view raw) {
    std::size_t i = raw.find_first_not_of(' ');
    if (i == std::string_view::npos) return std::nullopt;
    const std::size_t first = i;
    double n = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) n = n * 10 + (raw[i] - '0');
    if (i == first || raw.find_first_not_of(' ', i) != std::string_view::npos) return std::nullopt;
    return n;
}

}  // namespace

double wholeNumberIn(std::string_view raw) {
    if (const std::optional<double> n = digitsBetweenBlanks(raw)) return *n;
    return raw.find_first_not_of(' ') == std::string_view::npos ? 0 : xb::val(raw).value;
}

bool sameWholeNumber(std::string_view a, std::string_view b) {
    const std::optional<double> x = digitsBetweenBlanks(a), y = digitsBetweenBlanks(b);
    if (x && y) return *x == *y;
    return !x && !y && xb::alltrim(a) == xb::alltrim(b);
}

namespace {

// A stored number as the filter hands it over: a number field's whole number as digits.
std::string storedText(const xb::Value& v) { return v.isNumber() ? wholeNumberRounded(v.number()) : v.text(); }

}  // namespace

std::string sameWholeNumberFilter(std::string_view field, std::string_view number) {
    static std::once_flag once;
    std::call_once(once, [] {
        xb::FunctionRegistry::global().add("GLEICHENUMMER", 2, 2, [](const xb::FunctionCall& call) {
            return xb::Value(sameWholeNumber(storedText(call.args[0]), storedText(call.args[1])));
        });
    });
    // The number as a literal in the first quotes it holds none of; a text holding every
    // kind of quote is no number any record holds in that form but its own, which the
    // engine's quotes can't spell: no record passes.
    for (const auto& [open, close] : {std::pair('"', '"'), std::pair('\'', '\''), std::pair('[', ']')})
        if (number.find(open) == std::string_view::npos && number.find(close) == std::string_view::npos)
            return "gleichenummer(" + std::string(field) + ", " + open + std::string(number) + close + ")";
    return ".F.";
}

namespace {

template <typename Each>
void eachNumberIn(dbf::Table& table, const char* field, int objectPlaces, Each&& each) {
    const int at = table.fieldIndex(field);
    if (at < 0) return;
    const double objects = std::pow(10.0, objectPlaces);
    dbf::RecordScan scan(table);
    for (const char* rec; (rec = scan.next());) {
        if (dbf::Table::isDeleted(rec)) continue;
        // A number field and a text field alike hold the number's digits between blanks.
        // The object's places cut off; a number without them is taken as it stands.
        const double stored = wholeNumberIn(table.rawField(rec, at));
        const double n = objectPlaces > 0 ? std::floor(stored / objects) : stored;
        if (n != 0) each(n);
    }
}

// What a question of a carrier table kept for the next, with the table's state when it
// began: the numbers its whole read found, or the answers its proven index gave (a
// number carried or not: a fact of the table as it was, whatever becomes of the index).
struct KeptRead {
    dbf::IndexState state;
    CarriedNumbers numbers;  // the whole read; nullptr: the index's answers
    std::string index;       // the proven index's file
    std::shared_ptr<std::map<double, bool>> answers;
};
std::string keptKey(const std::string& path, const char* field, int objectPlaces) {
    return path + '\n' + field + '\n' + std::to_string(objectPlaces);
}
std::map<std::string, KeptRead>& keptReads() {
    static std::map<std::string, KeptRead> kept;
    return kept;
}

// Before the read the table's written pages are put out, so that every write from then on
// moves its change time, as the engine vouches for an index (dbf/matchedindexes.h); a
// table whose state can't vouch (one in memory alone, or changed within the file system's
// tick) is read anew at each question.
CarriedNumbers carriedNumbersOf(dbf::Table& table, const char* field, int objectPlaces) {
    const std::string key = keptKey(table.path(), field, objectPlaces);
    std::map<std::string, KeptRead>& kept = keptReads();
    const auto it = kept.find(key);
    if (it != kept.end()) {
        const std::optional<dbf::IndexState> now = dbf::stateOf(table.file(), table.recCount(), false);
        if (now && *now == it->second.state && it->second.numbers) return it->second.numbers;
        kept.erase(it);
    }
    const std::optional<dbf::IndexState> before = dbf::vouchable(dbf::stateOf(table.file(), table.recCount(), true));
    auto numbers = std::make_shared<NumberSet>();
    eachNumberIn(table, field, objectPlaces, [&numbers](double n) { numbers->insert(n); });
    if (before) kept[key] = {*before, numbers, {}, nullptr};
    return numbers;
}

}  // namespace

CarriedNumbers carriedNumbers(const std::string& path, const char* field, int objectPlaces) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return nullptr;
    return carriedNumbersOf(*table, field, objectPlaces);
}

bool eachCarriedNumber(const std::string& path, const char* field, const std::function<void(double)>& each,
                       int objectPlaces) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return false;
    eachNumberIn(*table, field, objectPlaces, each);
    return true;
}

std::optional<long> recordsCarryingCode(const std::string& path, const char* field, const std::string& code) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return std::nullopt;
    const int at = table->fieldIndex(field);
    if (at < 0) return 0;
    long n = 0;
    dbf::RecordScan scan(*table);
    for (const char* rec; (rec = scan.next());)
        if (!dbf::Table::isDeleted(rec)) n += xb::upper(table->getField(rec, at).text()).starts_with(code);
    return n;
}

std::string indexMissTold(const std::string& under) {
    return "Der Index findet sie nicht unter " + under +
           ": er ist beschädigt, Dienstprogramme - Reorganisation Dateien baut ihn neu auf";
}

namespace {

// The index of the table open in `table` (the catalogue's `def`) by the text of `field`
// alone or first ("persnr", "persnr+rnr"), as its file names its key, where the engine
// proves it to match the table; its file in `file`. None where the field keys an object
// or holds a number (its keys then are not its stored bytes).
std::unique_ptr<dbf::ProvenIndex> provenNumberIndex(const TableDef& def, const char* fieldName, int objectPlaces,
                                                    const dbf::Table& table, std::string& file) {
    const int at = table.fieldIndex(fieldName);
    if (at < 0 || objectPlaces != 0 || table.fields()[std::size_t(at)].def.type != 'C') return nullptr;
    const std::string folder = table.path().substr(0, table.path().find_last_of('/') + 1);
    const std::string field = xb::lower(fieldName);
    const auto keyedByField = [&field](std::string_view expr) {
        std::string key = xb::lower(std::string(expr));
        std::erase(key, ' ');
        return key == field || key.starts_with(field + '+');
    };
    for (const IndexDef& ix : def.indexes) {
        // The catalogue's key picks the file; its own header decides.
        if (ix.file.find('#') != std::string_view::npos || !keyedByField(indexKey(ix, KeyOptions{}))) continue;
        const std::string path = dbf::findFile(folder + indexFileName(ix, "") + ".NTX");
        if (!dbf::fileExists(path)) continue;
        std::unique_ptr<dbf::ProvenIndex> index = dbf::ProvenIndex::of(table, path);
        if (index && keyedByField(index->header().keyExpr) &&
            index->header().keyLen >= table.fields()[std::size_t(at)].def.len) {
            file = path;
            return index;
        }
    }
    return nullptr;
}

// Whether a live record of `table` holds the whole number `number` in its text field
// `at`, asked of `index`, proven to match it and keyed by the field's bytes first. Read
// as the whole read reads them (wholeNumberIn), only bytes that begin below "1" (blanks,
// a sign, leading zeros, a point) or with the number's digits followed by no digit can
// hold it: those keys alone are looked at, each field of another number passed at once,
// and a key that holds it confirmed by its record, live. nullopt for a number no key of
// the field can be sought by (a fraction, one of more digits than the field holds).
std::optional<bool> provenCarries(dbf::ProvenIndex& index, dbf::Table& table, int at, double number) {
    const auto width = static_cast<std::size_t>(table.fields()[std::size_t(at)].def.len);
    if (!(number >= 1 && number < 1e15) || std::floor(number) != number) return std::nullopt;
    const std::string digits = std::to_string(static_cast<long long>(number));
    if (digits.size() > width) return std::nullopt;
    std::vector<char> rec(std::size_t(table.recordLength()));
    const auto holds = [number](std::string_view field) { return wholeNumberIn(field) == number; };
    const auto byte = [](std::string_view field, std::size_t i) { return static_cast<unsigned char>(field[i]); };
    // The first key past every key that begins with `field`; empty where none is.
    const auto past = [](std::string_view field) {
        std::string next(field);
        while (!next.empty() && static_cast<unsigned char>(next.back()) == 0xFF) next.pop_back();
        if (!next.empty()) next.back() = static_cast<char>(static_cast<unsigned char>(next.back()) + 1);
        return next;
    };
    // The entries from `lo` on while their field is `within`.
    const auto heldFrom = [&](const std::string& lo, const auto& within) {
        for (bool on = index.from(lo); on;) {
            const std::string_view field = std::string_view(index.key()).substr(0, width);
            if (!within(field)) return false;
            if (holds(field)) {
                if (table.readRecord(index.recno(), rec.data()) && !dbf::Table::isDeleted(rec.data()) &&
                    holds(table.rawField(rec.data(), at)))
                    return true;
                on = index.next();
                continue;
            }
            const std::string next = past(field);
            on = !next.empty() && index.from(next);
        }
        return false;
    };
    const auto startsWithDigits = [&digits](std::string_view field) { return field.starts_with(digits); };
    if (heldFrom("", [&](std::string_view field) { return byte(field, 0) < '1'; })) return true;
    if (digits.size() == width) return heldFrom(digits, startsWithDigits);
    const std::size_t after = digits.size();
    return heldFrom(digits, [&](std::string_view field) { return startsWithDigits(field) && byte(field, after) < '0'; }) ||
           heldFrom(digits + char('9' + 1), startsWithDigits);
}

}  // namespace

TableNumbers::TableNumbers(const std::string& path, const TableDef* def, const char* field, int objectPlaces)
    : path_(path), def_(def), field_(field), objectPlaces_(objectPlaces) {
    if (!keptFor()) open();
}

TableNumbers::~TableNumbers() = default;

bool TableNumbers::keptFor() {
    const std::map<std::string, KeptRead>& kept = keptReads();
    const auto it = kept.find(keptKey(path_, field_, objectPlaces_));
    if (it == kept.end()) return false;
    const std::optional<dbf::IndexState> now = dbf::tableStateAt(path_);
    if (!now || *now != it->second.state) return false;
    carried_ = it->second.numbers;
    indexFile_ = it->second.index;
    answers_ = it->second.answers;
    return true;
}

void TableNumbers::open() {
    table_ = dbf::Table::tryOpen(path_, dbf::OpenMode::ReadOnly);
    held_ = !table_;
    if (held_) return;
    // Taken before the index is asked: a write from then on moves it.
    const std::optional<dbf::IndexState> before = dbf::vouchable(dbf::stateOf(table_->file(), table_->recCount(), true));
    if (def_) index_ = provenNumberIndex(*def_, field_, objectPlaces_, *table_, indexFile_);
    if (!index_) {
        carried_ = carriedNumbersOf(*table_, field_, objectPlaces_);
        table_.reset();
        return;
    }
    if (before) {
        answers_ = std::make_shared<std::map<double, bool>>();
        keptReads()[keptKey(path_, field_, objectPlaces_)] = {*before, nullptr, indexFile_, answers_};
    }
}

std::optional<bool> TableNumbers::carries(double number) {
    if (held_) {
        // Held alone at the open or at the last question: opened again, as it is now.
        open();
        if (held_) return std::nullopt;
    }
    if (answers_)
        if (const auto kept = answers_->find(number); kept != answers_->end()) return kept->second;
    if (answers_ && !table_) {
        // Kept answers, and a number they lack: the table opened as it is now and its
        // index proven again. (Written since, the table's state drops every kept answer
        // at the next look.)
        table_ = dbf::Table::tryOpen(path_, dbf::OpenMode::ReadOnly);
        if (!table_) return std::nullopt;
        index_ = dbf::ProvenIndex::of(*table_, indexFile_);
    }
    if (index_)
        if (const std::optional<bool> proven = provenCarries(*index_, *table_, table_->fieldIndex(field_), number)) {
            if (answers_) answers_->emplace(number, *proven);
            return *proven;
        }
    if (!carried_) {
        carried_ = carriedNumbers(path_, field_, objectPlaces_);
        if (!carried_) return std::nullopt;
    }
    return carried_->count(number) != 0;
}

// Each carrier asked as TableNumbers asks it; a year's order lines that the order
// capture holds are passed over (common/ordercapturehold.h); held alone by anything else
// (a colleague's open of it alone, a pack of the reorganisation), it is named held, so
// that nothing is given meanwhile and the asker waits for it; not there (an installation
// without an archive), none. The object lives as long as one proposal or claim: another
// workstation's write of the carrier meanwhile is the claim's to meet, which asks again
// under its own object.
struct PersonNumberCarriers::Tables {
    struct Read {
        const NumberCarrier* of;
        std::string path;
        std::unique_ptr<TableNumbers> numbers;  // none: passed over, the order capture holds it
    };
    std::vector<Read> read;

    explicit Tables(NumberKind kind) {
        for (const NumberCarrier& t : numberCarriers()) {
            if (t.kind != kind) continue;
            for (const std::string& name : carrierTables(t)) {
                const std::string path = os::native(name + ".DBF");
                if (!dbf::fileExists(path)) continue;
                auto numbers = std::make_unique<TableNumbers>(path, findTable(t.table, t.folder), t.field, t.objectPlaces);
                if (numbers->held() && heldByTheOrderCapture(path)) continue;
                read.push_back({&t, path, std::move(numbers)});
            }
        }
    }
};

PersonNumberCarriers::PersonNumberCarriers(NumberKind kind) : kind_(kind) {}
PersonNumberCarriers::~PersonNumberCarriers() = default;

CarriedBy PersonNumberCarriers::carrier(double number) {
    if (!tables_) tables_ = std::make_unique<Tables>(kind_);
    for (Tables::Read& t : tables_->read) {
        if (!t.numbers) continue;
        const std::optional<bool> carries = t.numbers->carries(number);
        if (!carries) {
            // Held alone since its open: a capture's hold is passed over from now on.
            if (!heldByTheOrderCapture(t.path)) return {{}, t.path};
            t.numbers.reset();
            continue;
        }
        if (*carries) return {t.of->carrier, {}};
    }
    const std::string printout = kind_ == NumberKind::Supplier ? printoutOfSupplier(number) : printoutOfCustomer(number);
    if (!printout.empty()) return {"dem gedruckten Beleg " + printout, {}};
    if (kind_ == NumberKind::Customer)
        if (const std::string table = orderTableOfCustomer(number); !table.empty())
            return {"der Kundendienstauftragstabelle " + table, {}};
    return {};
}

bool heldCarrierWaitedFor(const std::string& table) {
    const auto free = [&table] {
        return !dbf::fileExists(table) || dbf::OpenClaim::tryClaim(table, false) || heldByTheOrderCapture(table);
    };
    return heldTableWaitedFor(free, xb::upper(std::filesystem::path(table).stem().string()));
}

}  // namespace veq
