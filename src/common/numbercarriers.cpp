#include "common/numbercarriers.h"

#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/fileops.h"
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
        {K::Customer, "FORD", "faktpfad", "PERSNR", "Forderung", "Forderungen", "einer Forderung"},
        {K::Customer, "FORDZAHL", "faktpfad", "PERSNR", "Zahlung", "Zahlungen", "einer Zahlung"},
        {K::Customer, "DEBIT", "faktpfad", "PERSNR", "Buchung", "Buchungen", "einer Buchung"},
        {K::Customer, "KDMEMO", "kdpfad", "PERSNR", "Kundennotiz", "Kundennotizen", "einer Kundennotiz"},
        {K::Customer, "AUFMEMO", "stpfad", "PERSNR", "Auftragsnotiz", "Auftragsnotizen", "einer Auftragsnotiz"},
        {K::Customer, "BVUMSATZ", "veqpfad", "PERSNR", "Barverkauf", "Barverkäufe", "einem Barverkauf"},
        {K::Customer, "BESTELL", "veqpfad", "PERSNR", "Bestellposition", "Bestellpositionen", "einer Bestellposition",
         nullptr, true},
        {K::Customer, "KDOBJEKT", "kdpfad", "PERSNR", "Kundendienstobjekt", "Kundendienstobjekte",
         "einem Kundendienstobjekt"},
        {K::Customer, "PERSKD", "kdpfad", "PERSNR", "Kundendienstverweis", "Kundendienstverweise",
         "einem Kundendienstverweis"},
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

// Each carrier with an index in an area of its own, opened at the first question: held
// alone by another program (a pack of the reorganisation), it carries every number, so
// that none is given meanwhile; not there (an installation without an archive), none.
struct PersonNumberCarriers::Tables {
    struct Opened {
        const NumberCarrier* of;
        int area;       // 0: not there
        bool held;      // held alone elsewhere
    };
    dbf::Workspace ws;
    std::vector<Opened> opened;

    explicit Tables(NumberKind kind) {
        ws.setHideDeleted(true);
        int next = 1;
        for (const NumberCarrier& t : numberCarriers()) {
            if (t.kind != kind || !t.index) continue;
            opened.push_back({&t, 0, false});
            const std::string folder = folderOf(t.folder);
            if (xb::alltrim(folder).empty()) continue;
            const std::string table = os::native(netpath(t.table, folder) + ".DBF");
            const std::string index = os::native(netpath(t.index, folder) + ".NTX");
            if (!dbf::fileExists(table) || !dbf::fileExists(index)) continue;
            dbf::WorkArea& a = ws.select(next);
            if (!a.open(table, t.table, dbf::OpenMode::ReadOnly)) {
                opened.back().held = true;
                continue;
            }
            a.addIndex(index);
            a.setOrder(1);
            opened.back().area = next++;
        }
    }
};

PersonNumberCarriers::PersonNumberCarriers(NumberKind kind) : kind_(kind) {}
PersonNumberCarriers::~PersonNumberCarriers() = default;

std::string PersonNumberCarriers::carrier(double number) {
    if (!tables_) tables_ = std::make_unique<Tables>(kind_);
    // A text key as the masters write it (left-aligned) and as older notes hold it too
    // (right-aligned, as the note marker looks for it).
    const std::string right = xb::str(number, 5, 0), left = xb::padr(xb::alltrim(right), 5);
    for (const Tables::Opened& o : tables_->opened) {
        if (o.held) return o.of->carrier;
        if (o.area == 0) continue;
        dbf::WorkArea& a = tables_->ws.area(o.area);
        // A customers' table (the archive's) is asked for the record of the number.
        const bool found = o.of->numericKey ? recordOfNumber(a, kCustomerNumber, number)
                                            : a.seek(xb::Value(left)) || a.seek(xb::Value(right));
        if (found) return o.of->carrier;
    }
    const std::string printout = kind_ == NumberKind::Supplier ? printoutOfSupplier(number) : printoutOfCustomer(number);
    if (!printout.empty()) return "dem gedruckten Beleg " + printout;
    return {};
}

}  // namespace veq
