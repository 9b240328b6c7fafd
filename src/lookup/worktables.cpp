#include "lookup/worktables.h"

#include <algorithm>

#include "common/vatcase.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/stamsatz.h"
#include "xb/text.h"

namespace veq {

namespace {

// The fields `names` of a layout, in that order; LINK first when `link`.
WorkTable from(const char* name, const dbf::Structure& source, std::vector<std::string> names, bool link) {
    WorkTable t{name, {}, names};
    if (link) t.layout.push_back({"LINK", 'C', 1, 0});
    for (const auto& n : names)
        for (const auto& f : source)
            if (f.name == n) t.layout.push_back(f);
    return t;
}

const std::vector<std::string> personFields = {
    "PERSNR", "KURZNAME", "ANREDE", "ADR1", "ADR2", "ADR3", "ADR4", "ADR5", "IKZ", "PLZ", "ORT", "TEILORT", "LI",
    "TELEFON", "FAX", "FUNKTEL", "FALLZEIT", "SKZEIT1", "SKSATZ1", "SKZEIT2", "SKSATZ2", "BANKNAME", "IBAN", "BIC",
    "MKZ", "LNR", "USTZ", "SK", "KFZ", "SERIEN", "PMIN"};

std::vector<std::string> without(std::vector<std::string> v, const std::vector<std::string>& drop) {
    v.erase(std::remove_if(v.begin(), v.end(), [&](const std::string& s) {
                return std::find(drop.begin(), drop.end(), s) != drop.end();
            }),
            v.end());
    return v;
}

bool hasLayoutFields(dbf::WorkArea& a, const WorkTable& t) {
    for (const auto& f : t.layout)
        if (!a.hasField(f.name)) return false;
    return true;
}

std::string listTable(const char* name) { return netpath(name, g<Folders>().alpfad); }

}  // namespace

const WorkTable& psstamm() {
    static const WorkTable t = from(
        "PSSTAMM", st3(),
        {"VORGANG", "PERSNR",   "KURZNAME", "PROJEKT", "PROJEKT2", "DATUM",  "KG",     "V",       "VNR",
         "A",       "ANR",      "L",        "LNR",     "LDAT",     "R",      "RNR",    "G",       "GNR",
         "AB",      "ABNR",     "LS",       "LSNR",    "ABSCHLAG", "ABPROZ", "ABUST",  "FAKTOR1", "FAKTOR2",
         "UMSATZ",  "SUMSATZ",  "OUMSATZ",  "LKFIKO",  "PMIN",     "UPDATE", "WAEHRUNG", "PNAME", "PPLZ",
         "PORT",    "PSTRASSE", "PTEL",     "PFAX",    "PMOBIL",   "PMAIL",  "BNAME",  "BPLZ",    "BORT",
         "BSTRASSE", "BTEL",    "BFAX",     "BMOBIL",  "BMAIL",    "BSACHBEARB", "BSACHTEL", "BSACHMAIL", "USTZ",
         "SK",      "LPVK"},
        false);
    return t;
}

const WorkTable& ppersdat() {
    static const WorkTable t = from("PPERSDAT", st1(), without(personFields, {"LI", "LNR"}), true);
    return t;
}

const WorkTable& pliefdat() {
    static const WorkTable t = from("PLIEFDAT", st2(), without(personFields, {"TEILORT", "PMIN"}), true);
    return t;
}

bool openWorkTable(const WorkTable& t) {
    auto& ws = dbf::workspace();
    dbf::WorkArea& a = ws.select(area::PRINT_THIRD);
    a.close();
    const std::string path = listTable(t.name);
    if (os::isFile(path + ".dbf")) {
        if (!netopen(t.name, "E", 0, g<Network>().netdf, g<Folders>().alpfad)) return false;
        if (hasLayoutFields(a, t)) {
            a.zap();
            return a.appendBlank();
        }
        a.close();
    }
    dbf::Table::create(os::native(path + ".DBF"), t.layout);
    if (!netopen(t.name, "E", 0, g<Network>().netdf, g<Folders>().alpfad)) return false;
    return a.appendBlank();
}

void copyFields(const WorkTable& t, dbf::WorkArea& source) {
    dbf::WorkArea& target = dbf::workspace().area(area::PRINT_THIRD);
    const bool atEnd = source.eof();
    for (const auto& f : t.copied)
        if (target.hasField(f) && source.hasField(f) && !atEnd) target.fieldPut(f, source.fieldGet(f));
}

bool firmBeside() {
    auto& ws = dbf::workspace();
    const int selected = ws.selected();
    dbf::WorkArea& firm = ws.area(area::EFIRMA);
    const bool opened = !firm.used() && os::isFile(netpath("EFIRMA", g<Folders>().stpfad) + ".dbf");
    if (opened) {
        ws.select(area::EFIRMA);
        netopen("EFIRMA", "S", 0, g<Network>().netdf, g<Folders>().stpfad);
    }
    if (firm.used()) firm.goTop();

    // Opened under an alias of its own: the firm's table may be open as EFIRMA.
    dbf::WorkArea& copy = ws.select(area::PRINT_THIRD);
    copy.close();
    const std::string path = os::native(listTable("EFIRMA") + ".DBF");
    dbf::Table::create(path, st36());
    const bool ok = copy.open(path, "FIRMKOPIE", dbf::OpenMode::Exclusive) && copy.appendBlank();
    if (ok) {
        if (firm.used() && !firm.eof()) {
            for (int i = 1; i <= firm.fieldCount(); ++i) {
                const std::string f = firm.fieldName(i);
                if (copy.hasField(f)) copy.fieldPut(f, firm.fieldGet(i));
            }
            // The firm's ids as every paper names them (firmTaxIds of common/vatcase.h): a
            // form's USTID is never a tax number, its STEUERNR the one typed into either.
            const auto typed = [&firm](const char* f) {
                return firm.hasField(f) ? xb::alltrim(firm.fieldGet(f).text()) : std::string();
            };
            const TaxIds ids = firmTaxIds(typed("USTID"), typed("STEUERNR"), isoCountry(typed("LAND")).value_or(""));
            copy.fieldPut("USTID", xb::Value(ids.vatId));
            copy.fieldPut("STEUERNR", xb::Value(ids.taxNumber));
        }
        copy.fieldPut("LINK", xb::Value(std::string("1")));
    }
    copy.close();
    if (opened) firm.close();
    ws.select(selected);
    return ok;
}

}  // namespace veq
