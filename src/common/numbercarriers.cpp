#include "common/numbercarriers.h"

#include "common/printoutnames.h"
#include "data/netfunkt.h"
#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/folders.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

// A table that names customers by PERSNR, sought through one of its indexes: keyed on
// the number (val(persnr)), or on PERSNR as the field holds it at its front
// ("persnr+strzero(99999-vorgang,5)").
struct CustomerCarrierTable {
    const char* table;
    std::string Folders::*folder;
    const char* index;
    bool byFieldText;
    const char* carrier;
};

constexpr CustomerCarrierTable kCustomerCarriers[] = {
    {"APERSDAT", &Folders::avstammpfad, "APERSDAT", false, "einem archivierten Kunden"},
    {"AVORDAT", &Folders::avstammpfad, "AVORDATK", true, "einem archivierten Auftrag"},
    {"VORDAT", &Folders::stpfad, "VORDATK", true, "einem Auftrag"},
};

// Whether a record of `t` carries customer `number`; false where the table or its index
// is not there (an installation without an archive).
bool carries(const CustomerCarrierTable& t, double number) {
    const std::string& folder = g<Folders>().*t.folder;
    if (xb::alltrim(folder).empty()) return false;
    const std::string table = os::native(netpath(t.table, folder) + ".DBF");
    const std::string index = os::native(netpath(t.index, folder) + ".NTX");
    if (!dbf::fileExists(table) || !dbf::fileExists(index)) return false;
    dbf::Workspace ws;
    dbf::WorkArea& a = ws.select(1);
    ws.setHideDeleted(true);
    // Held alone by another program (a pack of the reorganisation): its numbers stand as
    // they were, and the number is not given meanwhile.
    if (!a.open(table, t.table, dbf::OpenMode::ReadOnly)) return true;
    a.addIndex(index);
    a.setOrder(1);
    const std::string digits = xb::alltrim(xb::str(number, 5, 0));
    return t.byFieldText ? a.seek(xb::Value(xb::padr(digits, 5))) : a.seek(xb::Value(number, 0));
}

}  // namespace

std::string customerNumberCarrier(double number) {
    for (const CustomerCarrierTable& t : kCustomerCarriers)
        if (carries(t, number)) return t.carrier;
    if (const std::string printout = printoutOfCustomer(number); !printout.empty()) return "dem gedruckten Beleg " + printout;
    return {};
}

}  // namespace veq
