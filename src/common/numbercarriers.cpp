#include "common/numbercarriers.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "common/notefolders.h"
#include "common/ordercapturehold.h"
#include "common/orderlinenames.h"
#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/matchedindexes.h"
#include "dbf/recordscan.h"
#include "dbf/table.h"
#include "os/path.h"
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

double wholeNumberIn(std::string_view raw) {
    std::size_t i = raw.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    double n = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) n = n * 10 + (raw[i] - '0');
    if (raw.find_first_not_of(' ', i) == std::string_view::npos) return n;
    return xb::val(raw).value;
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

// A whole read kept, with the state of its table when the read began.
struct KeptRead {
    dbf::IndexState state;
    CarriedNumbers numbers;
};
std::map<std::string, KeptRead>& keptReads() {
    static std::map<std::string, KeptRead> kept;
    return kept;
}

}  // namespace

// Before the read the table's written pages are put out, so that every write from then on
// moves its change time, as the engine vouches for an index (dbf/matchedindexes.h); a
// table whose state can't vouch (one in memory alone, or changed within the file system's
// tick) is read anew at each question.
CarriedNumbers carriedNumbers(const std::string& path, const char* field, int objectPlaces) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return nullptr;
    const std::string key = path + '\n' + field + '\n' + std::to_string(objectPlaces);
    std::map<std::string, KeptRead>& kept = keptReads();
    const auto it = kept.find(key);
    if (it != kept.end()) {
        const std::optional<dbf::IndexState> now = dbf::stateOf(table->file(), table->recCount(), false);
        if (now && *now == it->second.state) return it->second.numbers;
        kept.erase(it);
    }
    const std::optional<dbf::IndexState> before = dbf::vouchable(dbf::stateOf(table->file(), table->recCount(), true));
    auto numbers = std::make_shared<NumberSet>();
    eachNumberIn(*table, field, objectPlaces, [&numbers](double n) { numbers->insert(n); });
    if (before) kept[key] = {*before, numbers};
    return numbers;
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

// Each carrier read whole at the first question into the numbers it carries; held alone
// by another program (a pack of the reorganisation), it carries every number, so that
// none is given meanwhile; a year's order lines that the order capture holds are passed
// over (common/ordercapturehold.h); not there (an installation without an archive), none. A
// whole read is asked once for each proposal or claim (the object lives as long as one;
// carriedNumbers keeps it past that while the table stays as it was): another
// workstation's write of the carrier meanwhile is the claim's to meet, which asks again
// under its own object.
struct PersonNumberCarriers::Tables {
    struct Read {
        const NumberCarrier* of;
        CarriedNumbers carried;  // nullptr: held alone elsewhere
    };
    std::vector<Read> read;

    explicit Tables(NumberKind kind) {
        for (const NumberCarrier& t : numberCarriers()) {
            if (t.kind != kind) continue;
            for (const std::string& name : carrierTables(t)) {
                const std::string table = os::native(name + ".DBF");
                if (!dbf::fileExists(table)) continue;
                CarriedNumbers carried = carriedNumbers(table, t.field, t.objectPlaces);
                if (!carried && heldByTheOrderCapture(table)) continue;
                read.push_back({&t, std::move(carried)});
            }
        }
    }
};

PersonNumberCarriers::PersonNumberCarriers(NumberKind kind) : kind_(kind) {}
PersonNumberCarriers::~PersonNumberCarriers() = default;

std::string PersonNumberCarriers::carrier(double number) {
    if (!tables_) tables_ = std::make_unique<Tables>(kind_);
    for (const Tables::Read& t : tables_->read)
        if (!t.carried || t.carried->count(number) != 0) return t.of->carrier;
    const std::string printout = kind_ == NumberKind::Supplier ? printoutOfSupplier(number) : printoutOfCustomer(number);
    if (!printout.empty()) return "dem gedruckten Beleg " + printout;
    if (kind_ == NumberKind::Customer)
        if (const std::string table = orderTableOfCustomer(number); !table.empty())
            return "der Kundendienstauftragstabelle " + table;
    return {};
}

}  // namespace veq
