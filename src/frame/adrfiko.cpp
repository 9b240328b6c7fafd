#include "frame/adrfiko.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/dialogkit.h"
#include "common/format.h"
#include "common/nbox.h"
#include "common/newpersonnumber.h"
#include "common/vatcase.h"
#include "common/workareas.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "dbf/workspace.h"
#include "frame/fikoerf.h"
#include "masters/masterentry.h"
#include "os/filetools.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/network.h"
#include "state/startup.h"
#include "state/workstation.h"
#include "tables/startvalues.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// An entry of the dialog: its label (none: a second line under the one above) at
// `labelCol`, the field's entry at `col` of `row`. An entry whose field the table
// lacks (tables of older installations) is not shown.
struct Entry {
    double row;
    double labelCol;
    const char* label;
    double col;
    const char* field;
};

constexpr Entry kEntries[] = {
    {10, 5, "Firma", 32, "FIRMA"},
    {11.5, 5, nullptr, 32, "FIRMA2"},
    {13, 5, "Name", 32, "NAME"},
    {13, 95, "Vorname", 110, "VORNAME"},
    {14.5, 5, "Land", 32, "LAND"},
    {14.5, 42, "PLZ", 48, "PLZ"},
    {14.5, 95, "Ort", 110, "ORT"},
    {16, 5, "Ortskürzel", 32, "KFZ"},
    {16, 95, "Strasse", 110, "STRASSE"},
    {17.5, 5, "Telefon", 32, "TELEFON"},
    {17.5, 95, "Telefax", 110, "TELEFAX"},
    {19, 5, "Mobil", 32, "MOBIL"},
    {19, 95, "Registereintrag", 110, "REGISTER"},
    {20.5, 5, "Mailadresse", 32, "MAIL"},
    {22, 5, "Internetseite", 32, "WWW"},
    {23.5, 5, "Gesch.führer", 32, "GF"},
    {25, 5, "IBAN", 32, "IBAN"},
    {25, 95, "Bank", 110, "BANKNAME"},
    {26.5, 5, "BIC", 32, "BIC"},
    {28, 5, "Ust.ID", 32, "USTID"},
    {28, 95, "Steuernummer", 110, "STEUERNR"},
    {29.5, 5, "Verantwortlicher DSGVO", 32, "VDSGVO"},
    {31, 5, "Zugang Shop", 32, "ITEKZUGANG"},
};

constexpr const char* kOwnSupplierName = "Eigene Artikel";  // as a new installation names it

// The route planner's map provider, refreshed from the firm's switches when they are
// not open on this workstation. Read and closed again: holding the switches open
// would keep every other workstation out of them.
void refreshMapProvider() {
    dbf::WorkArea& k7 = dbf::workspace().area(area::FIKONST7);
    if (k7.used()) return;
    const KeepSelected keep;
    OpenedTables tables;
    tables.add(area::FIKONST7);
    if (!netopen("FIKONST7", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !k7.used()) return;
    k7.goTop();
    if (!k7.eof() && k7.hasField("V820")) g<FirmSettings>().nvendor = fieldNumber(k7, "V820");
}

FirmData trimmed(const std::map<std::string, std::string>& values) {
    FirmData out;
    for (const auto& [field, value] : values) out[field] = xb::alltrim(value);
    return out;
}

std::string joined(const std::vector<std::string>& parts, const std::string& between) {
    std::string out;
    for (const auto& p : parts)
        if (!p.empty()) out += (out.empty() ? "" : between) + p;
    return out;
}

std::string labelled(const std::string& label, const std::string& value) {
    return value.empty() ? std::string() : label + value;
}

std::string value(const FirmData& f, const char* field) {
    const auto it = f.find(field);
    return it == f.end() ? std::string() : it->second;
}

// The firm's "Ust.ID" as typed: a VAT id beginning with "DE" that is no German one is
// refused with a message (a tax number, parted by "/", is taken as one).
bool firmVatIdFits(const FirmData& entries) {
    const std::string iso = isoCountry(value(entries, "LAND")).value_or("");
    const std::string fault = germanVatIdFault(vatIdIn(value(entries, "USTID"), iso), "der Firma");
    if (fault.empty()) return true;
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {fault});
    return false;
}

// The footer's first line after the firm's ids (`ids`): the managing director and the
// register entry.
std::string idsLine(const std::string& ids, const FirmData& f) {
    return joined({ids, labelled("Geschäftsführer: ", value(f, "GF")), value(f, "REGISTER")}, " · ");
}

// The footer's first line as earlier versions made it, the "Ust.ID" labelled a VAT id
// as typed whatever it held: a letterhead they made is still the firm data's own.
std::string earlierIdsLine(const FirmData& f) {
    return idsLine(joined({labelled("Steuernummer: ", value(f, "STEUERNR")), labelled("USt-IdNr.: ", value(f, "USTID"))},
                          " · "),
                   f);
}

// The letterhead a firm typed itself is kept: a line is replaced only while it is blank
// or still what the firm's data made of it before (now or in an earlier version).
std::map<int, std::string> changedLines(const FirmData& before, const FirmData& after,
                                        const std::array<std::string, 21>& stored) {
    const std::map<int, std::string> old = firmLetterhead(before), made = firmLetterhead(after);
    std::map<int, std::string> lines;
    for (const auto& [n, line] : made) {
        const std::string& kept = stored[static_cast<std::size_t>(n)];
        if (kept.empty() || kept == old.at(n) || (n == 7 && kept == earlierIdsLine(before))) lines[n] = line;
    }
    return lines;
}

// The record of the supplier of the firm's own articles among those the area shows; 0
// when none is.
std::uint32_t ownSupplier(dbf::WorkArea& lief) {
    lief.setOrder(0);
    for (lief.goTop(); !lief.eof(); lief.skip())
        if (xb::alltrim(fieldText(lief, "LI")) == kOwnSupplier) return static_cast<std::uint32_t>(lief.recno());
    return 0;
}

// The supplier of the firm's own articles carries the firm's name; an installation
// without it gets it. The look for it and its append are one change of the table, so
// that two workstations saving the firm's data at one moment add it once.
void nameOwnSupplier(const FirmData& before, const FirmData& after) {
    const std::string name = after.at("FIRMA");
    if (name.empty()) return;
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& lief = dbf::workspace().area(area::LIEFDAT);
    if (!lief.used()) {
        tables.add(area::LIEFDAT);
        if (!netopen("LIEFDAT", "S", 7, g<Network>().netdf, g<Folders>().stpfad,
                     {"LIEFDAT", "LIEFKURZ", "LIEFDAT2", "LKZ", "LIEFORT", "LIEFADR1", "LIEFTEL"}) ||
            !lief.used())
            return;
    }
    dbf::workspace().select(area::LIEFDAT);
    const int order = lief.order();
    const auto named = [&name](dbf::WorkArea& a) {
        a.fieldPut("ADR1", xb::Value(name));
        a.fieldPut("KURZNAME", xb::Value(xb::upper(xb::left(name, 15))));
    };
    // Under the next free number, claimed as the supplier entry claims one (from the
    // first on where the last is taken).
    const CarriedBeside beside = freeForNewSupplier();
    const std::optional<double> next = nextFreeNumber(lief, beside);
    if (!next) return;  // the user stopped waiting for a carrier table: added at the next save
    double number = std::max(1.0, *next);
    const Claim claim = findOrClaim(
        lief, ownSupplier, number, "Lieferernummer",
        [&named](dbf::WorkArea& a) {
            a.fieldPut("LI", xb::Value(std::string(kOwnSupplier)));
            named(a);
        },
        beside);
    if (claim == Claim::Appended) lief.unlock();
    if (claim == Claim::Found) {
        // A name of the firm's own choosing stays; the name is read under the lock.
        const RecordLock lock(RecordLock::CurrentRecord);
        const std::string current = xb::alltrim(fieldText(lief, "ADR1"));
        if (lock.held() && (current.empty() || current == kOwnSupplierName || current == before.at("FIRMA"))) {
            named(lief);
            lief.commit();
        }
    }
    lief.setOrder(order);
}

}  // namespace

std::map<int, std::string> firmLetterhead(const FirmData& f) {
    auto v = [&f](const char* field) { return value(f, field); };
    const std::string name = joined({v("FIRMA"), v("FIRMA2")}, " ");
    const std::string town = joined({v("PLZ"), v("ORT")}, " ");
    return {
        {1, name},
        {2, v("STRASSE")},
        {3, town},
        {4, joined({labelled("Telefon ", v("TELEFON")), labelled("Fax ", v("TELEFAX"))}, " · ")},
        {5, joined({v("MAIL"), v("WWW")}, " · ")},
        {6, joined({name, v("STRASSE"), town}, " · ")},
        {7, idsLine(labelledTaxIds(firmTaxIds(v("USTID"), v("STEUERNR"), isoCountry(v("LAND")).value_or("")), ""), f)},
        {8, joined({v("BANKNAME"), labelled("IBAN ", v("IBAN")), labelled("BIC ", v("BIC"))}, " · ")},
    };
}

bool adrfiko() {
    refreshMapProvider();
    if (!os::isFile(g<Folders>().stpfad + "efirma.dbf")) return false;
    const KeepSelected keep;
    OpenedTables tables;
    dbf::WorkArea& a = dbf::workspace().area(area::EFIRMA);
    if (!a.used()) {
        tables.add(area::EFIRMA);
        if (!netopen("EFIRMA", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return false;
    }
    dbf::workspace().select(area::EFIRMA);
    a.goTop();
    // A table without its record gets it: the firm's data are entered here first.
    const RecordLock lock(a.eof() ? RecordLock::NewRecord : RecordLock::CurrentRecord);
    if (!lock.held()) return false;

    std::map<std::string, std::string> values;  // the entries, each as wide as its field
    for (const auto& f : a.structure())
        for (const Entry& e : kEntries)
            if (f.name == e.field) values[e.field] = xb::padr(fieldText(a, e.field), static_cast<std::size_t>(f.len));
    const FirmData before = trimmed(values);

    DialogState& ds = g<DialogState>();
    g<Workstation>().w_rahmtext1 = "Eingabe von Unternehmensdaten";
    g<Workstation>().w_rahmtext2 = " ";
    ds.wnr = "H0455";
    ds.titelzeile = "Eingabe von Unternehmensdaten";
    g<StartUp>().ovar = "ostatic1";
    ui::GetList gl;
    frameTop(gl);
    for (const Entry& e : kEntries) {
        if (!values.contains(e.field)) continue;
        if (e.label) gl.text(e.row, e.labelCol, e.label);
        ui::Item& entry = gl.get(e.row + g<Workstation>().hz, e.col, ui::anchor(values[e.field], e.field));
        // The shop access is a secret: not shown to whoever looks at the screen.
        if (std::string_view(e.field) == "ITEKZUGANG") entry.withMasked();
        if (std::string_view(e.field) == "USTID") entry.withValid([&values] { return firmVatIdFits(values); });
    }
    if (values.contains("VDSGVO")) gl.text(29.5, 77, "(DSGVO=Datenschutzgrundverordnung)");
    frameButtons(gl);
    ds.lStatus = ReadGuiPGDNunfit(gl, ds.titelzeile);
    if (!ds.lStatus) return false;

    for (const auto& [field, value] : values) a.fieldPut(field, xb::Value(value));
    a.commit();
    const FirmData after = trimmed(values);
    nameOwnSupplier(before, after);
    const std::string folder = psfirmaOrdner();
    const std::map<int, std::string> lines = changedLines(before, after, letterheadLines(folder));
    if (!lines.empty()) writeLetterhead(folder, lines);
    return true;
}

void firmDataAtFirstStart() {
    if (!os::isFile(g<Folders>().stpfad + "efirma.dbf")) return;
    bool named = false;
    {
        const KeepSelected keep;
        OpenedTables tables;
        dbf::WorkArea& a = dbf::workspace().area(area::EFIRMA);
        if (!a.used()) {
            tables.add(area::EFIRMA);
            if (!netopen("EFIRMA", "S", 0, g<Network>().netdf, g<Folders>().stpfad) || !a.used()) return;
        }
        a.goTop();
        named = !a.eof() && !xb::alltrim(fieldText(a, "FIRMA")).empty();
    }
    if (!named) adrfiko();
}

}  // namespace veq
