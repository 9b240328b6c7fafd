#include "finance/dunningtables.h"

#include "common/numbercarriers.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "finance/dunningmoney.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printkit.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "tables/catalogue.h"
#include "tables/debtorlayouts.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string textIfPresent(const dbf::WorkArea& a, const char* field) {
    return a.hasField(field) ? a.fieldGet(field).text() : std::string();
}

}  // namespace

bool openReceivables() {
    const KeepSelected keep;
    dbf::WorkArea& ford = dbf::workspace().select(area::FORD);
    if (ford.used()) return true;
    std::vector<std::string> indexes;
    for (const auto& ix : findTable("FORD")->indexes) indexes.emplace_back(ix.file);
    return netopen("FORD", "S", static_cast<int>(indexes.size()), g<Network>().netdf, g<Folders>().faktpfad, indexes,
                   "H") &&
           ford.used();
}

bool seekOpenInvoice(const std::string& rnr) {
    const std::string wanted = xb::alltrim(rnr);
    if (wanted.empty()) return false;
    dbf::WorkArea& ford = dbf::workspace().area(area::FORD);
    const int order = ford.order();
    const std::string filter = ford.filterText();
    ford.clearFilter();
    ford.setOrder(6);
    bool found = false;
    for (ford.seek(xb::Value(wanted)); !ford.eof() && xb::alltrim(ford.fieldGet("RNR").text()) == wanted; ford.skip(1))
        if (ford.fieldGet("OPSUMME").number() > 0) {
            found = true;
            break;
        }
    const std::uint32_t at = static_cast<std::uint32_t>(ford.recno());
    ford.setFilter(filter);
    ford.setOrder(order);
    if (found) ford.goTo(at);
    return found;
}

bool seekCustomer(const std::string& persnr) {
    dbf::WorkArea& pers = dbf::workspace().area(area::PERSDAT);
    if (!pers.used()) return false;
    const double wanted = xb::val(persnr).value;
    const int order = pers.order();
    pers.setOrder(1);
    const bool found = recordOfNumber(pers, kCustomerNumber, wanted) && wholeNumberIn(pers.fieldGet("PERSNR").text()) == wanted;
    const std::uint32_t at = static_cast<std::uint32_t>(pers.recno());
    pers.setOrder(order);
    if (found) pers.goTo(at);
    return found;
}

bool emptyDunningTables() {
    if (!openListTable(area::PRINT_LINES, "PFORD", &pfordstruct)) return false;
    dbf::WorkArea& lines = dbf::workspace().area(area::PRINT_LINES);
    const std::string index = netpath("pford", g<Folders>().alpfad) + ".ntx";
    if (os::isFile(index)) os::deleteFile(index);
    lines.zap();
    lines.createIndex(os::native(index), "link", false, false);
    if (!openListTable(area::PRINT_HEADER, "PSMAHN", &psmahnstruct)) return false;
    dbf::workspace().area(area::PRINT_HEADER).zap();
    return true;
}

void addReceivableLine(const dbf::WorkArea& ford, xb::Date on, double rate) {
    dbf::WorkArea& line = dbf::workspace().area(area::PRINT_LINES);
    line.appendBlank();
    line.fieldPut("LINK", xb::Value("1"));
    for (const char* field : {"PERSNR", "VORGANG", "RNR", "FA", "TRNR", "RBETRAG", "RDAT", "REINDAT", "OPSUMME",
                              "ZAHLUNG", "GUTSCHRIFT", "SKONTO", "FALLDAT", "VERMERK"})
        if (ford.hasField(field)) putField(line, field, ford.fieldGet(field));
    const xb::Date due = ford.fieldGet("FALLDAT").date();
    const double open = ford.fieldGet("OPSUMME").number();
    const int days = daysOverdue(due, on);
    line.fieldPut("TAGE", xb::Value(static_cast<double>(days), 0));
    line.fieldPut("ZINSEN", xb::Value(fromCents(interestCents(toCents(open), rate, days)), 2));
    line.fieldPut("FAELLIG", xb::Value(open > 0 && !due.empty() && due <= on));
}

dbf::WorkArea& customerHeader(const dbf::WorkArea& pers) {
    dbf::WorkArea& header = dbf::workspace().area(area::PRINT_HEADER);
    header.appendBlank();
    header.fieldPut("LINK", xb::Value("1"));
    for (const char* field : {"PERSNR", "KURZNAME", "ADR3", "PLZ", "ORT", "FALLZEIT", "SKZEIT1", "SKSATZ1", "SKZEIT2"})
        if (pers.hasField(field)) putField(header, field, pers.fieldGet(field));
    const std::string anrede = textIfPresent(pers, "ANREDE"), adr1 = textIfPresent(pers, "ADR1"), adr2 = textIfPresent(pers, "ADR2");
    const bool shift = xb::alltrim(adr2).empty();
    header.fieldPut("ANREDE", xb::Value(shift ? std::string() : anrede));
    header.fieldPut("ADR1", xb::Value(shift ? anrede : adr1));
    header.fieldPut("ADR2", xb::Value(shift ? adr1 : adr2));
    return header;
}

std::string plainNumber(const std::string& persnr) {
    const std::string digits = xb::alltrim(persnr);
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? (digits.empty() ? digits : "0") : digits.substr(first);
}

}  // namespace veq
