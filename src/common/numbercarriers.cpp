#include "common/numbercarriers.h"

#include <map>
#include <memory>
#include <optional>
#include <unordered_set>

#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/fileops.h"
#include "dbf/matchedindexes.h"
#include "dbf/recordscan.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

const std::vector<NumberCarrier>& numberCarriers() {
    using K = NumberKind;
    static const std::vector<NumberCarrier> carriers = {
        {K::Customer, "VORDAT", "stpfad", "PERSNR", "Auftrag", "Aufträge", "einem Auftrag",
         "Korrektur/Erfassung Auftragsstamm", false, true, "VORDATK"},
        {K::Customer, "FORD", "faktpfad", "PERSNR", "Forderung", "Forderungen", "einer Forderung", nullptr, false, true,
         "FORD"},
        {K::Customer, "FORDZAHL", "faktpfad", "PERSNR", "Zahlung", "Zahlungen", "einer Zahlung", nullptr, false, true,
         "FORDZAHL"},
        {K::Customer, "DEBIT", "faktpfad", "PERSNR", "Buchung", "Buchungen", "einer Buchung"},
        {K::Customer, "KDMEMO", "kdpfad", "PERSNR", "Kundennotiz", "Kundennotizen", "einer Kundennotiz", nullptr, false,
         true, "KDMEMO"},
        {K::Customer, "AUFMEMO", "stpfad", "PERSNR", "Auftragsnotiz", "Auftragsnotizen", "einer Auftragsnotiz"},
        {K::Customer, "BVUMSATZ", "veqpfad", "PERSNR", "Barverkauf", "Barverkäufe", "einem Barverkauf"},
        {K::Customer, "BESTELL", "veqpfad", "PERSNR", "Bestellposition", "Bestellpositionen", "einer Bestellposition",
         nullptr, true},
        {K::Customer, "KDOBJEKT", "kdpfad", "PERSNR", "Kundendienstobjekt", "Kundendienstobjekte",
         "einem Kundendienstobjekt"},
        {K::Customer, "PERSKD", "kdpfad", "PERSNR", "Kundendienstverweis", "Kundendienstverweise",
         "einem Kundendienstverweis", nullptr, false, true, "PERSKD"},
        {K::Customer, "APERSDAT", "avstammpfad", "PERSNR", "archivierter Kunde", "archivierte Kunden",
         "einem archivierten Kunden", nullptr, false, false, "APERSDAT", true},
        {K::Customer, "AVORDAT", "avstammpfad", "PERSNR", "archivierter Auftrag", "archivierte Aufträge",
         "einem archivierten Auftrag", nullptr, false, false, "AVORDATK"},
        {K::Supplier, "LIMEMO", "stpfad", "PERSNR", "Lieferernotiz", "Lieferernotizen", "einer Lieferernotiz",
         nullptr, false, true, "LIMEMO"},
        {K::Job, "AVORDAT", "avstammpfad", "VORGANG", "archivierter Auftrag", "archivierte Aufträge",
         "einem archivierten Auftrag", nullptr, false, false, "AVORDAT", true},
        {K::Job, "TEILZAHL", "veqpfad", "VORGANG", "Anzahlung", "Anzahlungen", "einer Anzahlung", nullptr, false, true,
         "TEILZAHL"},
        {K::Job, "FORD", "faktpfad", "VORGANG", "Forderung", "Forderungen", "einer Forderung"},
        {K::Job, "DEBIT", "faktpfad", "VORGANG", "Buchung", "Buchungen", "einer Buchung", nullptr, false, true, "DEBITA"},
        {K::Job, "AUFMEMO", "stpfad", "AUFNR", "Auftragsnotiz", "Auftragsnotizen", "einer Auftragsnotiz", nullptr, false,
         true, "AUFMEMO"},
    };
    return carriers;
}

namespace {

// The number a field's stored bytes hold: its digits between blanks read at once, which
// is what a customer's number looks like; anything else as the value rule reads it.
double wholeNumberIn(std::string_view raw) {
    std::size_t i = raw.find_first_not_of(' ');
    if (i == std::string_view::npos) return 0;
    double n = 0;
    for (; i < raw.size() && raw[i] >= '0' && raw[i] <= '9'; ++i) n = n * 10 + (raw[i] - '0');
    if (raw.find_first_not_of(' ', i) == std::string_view::npos) return n;
    return xb::val(raw).value;
}

void eachNumberIn(dbf::Table& table, const char* field, const std::function<void(double)>& each) {
    const int at = table.fieldIndex(field);
    if (at < 0) return;
    dbf::RecordScan scan(table);
    for (const char* rec; (rec = scan.next());) {
        if (dbf::Table::isDeleted(rec)) continue;
        // A number field and a text field alike hold the number's digits between blanks.
        const double n = wholeNumberIn(table.rawField(rec, at));
        if (n != 0) each(n);
    }
}

using CarriedSet = std::shared_ptr<const std::unordered_set<double>>;

// A whole read kept, with the state of its table when the read began.
struct KeptRead {
    dbf::IndexState state;
    CarriedSet numbers;
};
std::map<std::string, KeptRead>& keptReads() {
    static std::map<std::string, KeptRead> kept;
    return kept;
}

// The numbers the live records of the table at `path` carry in `field`, read whole; none
// (nullptr) where another program holds it alone. A read is kept for the next question
// while the table's state (its file, size, change time and record count) is what it was
// when the read began. Before the read the table's written pages are put out, so that
// every write from then on moves its change time, as the engine vouches for an index
// (dbf/matchedindexes.h); a table whose state can't vouch (one in memory alone, or
// changed within the file system's tick) is read anew at each question. So a whole read
// costs once while nobody writes the table, and another workstation's write is met at
// the next question.
CarriedSet carriedNumbers(const std::string& path, const char* field) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return nullptr;
    const std::string key = path + '\n' + field;
    std::map<std::string, KeptRead>& kept = keptReads();
    const auto it = kept.find(key);
    if (it != kept.end()) {
        const std::optional<dbf::IndexState> now = dbf::stateOf(table->file(), table->recCount(), false);
        if (now && *now == it->second.state) return it->second.numbers;
        kept.erase(it);
    }
    const std::optional<dbf::IndexState> before = dbf::vouchable(dbf::stateOf(table->file(), table->recCount(), true));
    auto numbers = std::make_shared<std::unordered_set<double>>();
    eachNumberIn(*table, field, [&numbers](double n) { numbers->insert(n); });
    if (before) kept[key] = {*before, numbers};
    return numbers;
}

}  // namespace

bool eachCarriedNumber(const std::string& path, const char* field, const std::function<void(double)>& each) {
    const std::unique_ptr<dbf::Table> table = dbf::Table::tryOpen(path, dbf::OpenMode::ReadOnly);
    if (!table) return false;
    eachNumberIn(*table, field, each);
    return true;
}

// Each carrier in an area of its own where the table has an index on the number (one
// seek a question), else read whole at the first question into the numbers it carries;
// held alone by another program (a pack of the reorganisation), it carries every number,
// so that none is given meanwhile; not there (an installation without an archive), none.
// A whole read is asked once for each proposal or claim (the object lives as long as one;
// carriedNumbers keeps it past that while the table stays as it was): another
// workstation's write of the carrier meanwhile is the claim's to meet, which asks again
// under its own object.
struct PersonNumberCarriers::Tables {
    struct Opened {
        const NumberCarrier* of;
        int area;       // 0: read whole (or not there)
        bool held;      // held alone elsewhere
        std::shared_ptr<const std::unordered_set<double>> carried;  // read whole: the numbers it carries
    };
    dbf::Workspace ws;
    std::vector<Opened> opened;

    explicit Tables(NumberKind kind) {
        ws.setHideDeleted(true);
        int next = 1;
        for (const NumberCarrier& t : numberCarriers()) {
            if (t.kind != kind) continue;
            const std::string folder = folderOf(t.folder);
            if (xb::alltrim(folder).empty()) continue;
            const std::string table = os::native(netpath(t.table, folder) + ".DBF");
            if (!dbf::fileExists(table)) continue;
            opened.push_back({&t, 0, false, nullptr});
            Opened& o = opened.back();
            const std::string index = t.index ? os::native(netpath(t.index, folder) + ".NTX") : std::string();
            if (index.empty() || !dbf::fileExists(index)) {
                o.carried = carriedNumbers(table, t.field);
                o.held = !o.carried;
                continue;
            }
            dbf::WorkArea& a = ws.select(next);
            if (!a.open(table, t.table, dbf::OpenMode::ReadOnly)) {
                o.held = true;
                continue;
            }
            a.addIndex(index);
            a.setOrder(1);
            o.area = next++;
        }
    }
};

PersonNumberCarriers::PersonNumberCarriers(NumberKind kind) : kind_(kind) {}
PersonNumberCarriers::~PersonNumberCarriers() = default;

namespace {

// The area on a record whose field carries `number`: an index whose key begins with the
// number (FORD's "persnr+rnr") meets a record by its first places, which the field confirms.
bool carriesHere(const dbf::WorkArea& a, const char* field, double number) {
    const xb::Value v = a.fieldGet(field);
    return (v.isText() ? xb::val(v.text()).value : v.number()) == number;
}

}  // namespace

std::string PersonNumberCarriers::carrier(double number) {
    if (!tables_) tables_ = std::make_unique<Tables>(kind_);
    // A text key as the masters write it (left-aligned) and as older notes hold it too
    // (right-aligned, as the note marker looks for it).
    const std::string right = xb::str(number, 5, 0), left = xb::padr(xb::alltrim(right), 5);
    for (const Tables::Opened& o : tables_->opened) {
        if (o.held) return o.of->carrier;
        if (o.area == 0) {
            if (o.carried->count(number) != 0) return o.of->carrier;
            continue;
        }
        dbf::WorkArea& a = tables_->ws.area(o.area);
        // A customers' table (the archive's) is asked for the record of the number.
        const bool found = o.of->numericKey ? recordOfNumber(a, kCustomerNumber, number)
                                            : (a.seek(xb::Value(left)) && carriesHere(a, o.of->field, number)) ||
                                                  (a.seek(xb::Value(right)) && carriesHere(a, o.of->field, number));
        if (found) return o.of->carrier;
    }
    const std::string printout = kind_ == NumberKind::Supplier ? printoutOfSupplier(number) : printoutOfCustomer(number);
    if (!printout.empty()) return "dem gedruckten Beleg " + printout;
    return {};
}

}  // namespace veq
