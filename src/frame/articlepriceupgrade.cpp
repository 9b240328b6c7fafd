#include "frame/articlepriceupgrade.h"

#include <cmath>
#include <fcntl.h>
#include <map>
#include <unistd.h>

#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/changegroup.h"
#include "dbf/workspace.h"
#include "os/error.h"
#include "os/filetools.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/messages.h"
#include "tables/catalogue.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr int kUpgradeArea = 251;

bool roundsTo(double per, double precise, double ofOne) {
    return std::abs(xb::round(precise / per, 2) - ofOne) < 0.001;
}

// A master's name without extension in its folder, empty where the catalogue has none.
std::string masterTable(const char* name) {
    const TableDef* def = findTable(name);
    return def ? netpath(name, folderOf(def->folder)) : std::string();
}
std::string articleTable() { return masterTable("ARTIKEL"); }

std::string markOf(const std::string& table) { return os::native(table + ".PE"); }

// The discount factors of RG, by group.
std::map<std::string, double> discountFactors() {
    std::map<std::string, double> out;
    const std::string rg = masterTable("RG");
    if (rg.empty() || !os::isFile(rg + ".DBF")) return out;
    dbf::WorkArea& a = dbf::workspace().area(kUpgradeArea);
    if (!a.open(os::native(rg + ".DBF"), "RG", dbf::OpenMode::ReadOnly)) return out;
    for (a.goTop(); !a.eof(); a.skip(1))
        if (!a.deleted()) out[xb::alltrim(fieldText(a, "RG"))] = fieldNumber(a, "RGSATZ");
    a.close();
    return out;
}

StoredArticlePrice fieldsOf(const dbf::WorkArea& a) {
    auto n = [&a](const char* f) { return a.hasField(f) ? fieldNumber(a, f) : 0; };
    return {n("PE"), n("PE2"), n("LPREIS"), n("NPREIS"), n("LPREIS2"), n("NPREIS2")};
}

}  // namespace

ArticlePrice olderArticlePrice(const StoredArticlePrice& s, double discount) {
    const bool pieces = s.pe2 > 1 && s.pe <= 1 && roundsTo(s.pe2, s.lpreis2, s.lpreis);
    ArticlePrice p;
    p.per = pieces ? s.pe2 : (s.pe > 1 ? s.pe : 1);
    p.list = pieces ? s.lpreis2 : s.lpreis;
    const double byDiscount = xb::round(p.list * discount, 4);
    if (p.per > 1 && p.list != 0 && roundsTo(p.per, byDiscount, s.npreis)) p.net = byDiscount;
    else if (pieces && roundsTo(s.pe2, s.npreis2, s.npreis)) p.net = s.npreis2;
    else p.net = s.npreis * p.per;
    return p;
}

void markArticlePricesToday() {
    const std::string table = articleTable();
    if (table.empty() || os::isFile(markOf(table))) return;
    static constexpr char kText[] = "Artikelpreise je Preiseinheit\n";
    const int fd = os::createNewFile(markOf(table), O_WRONLY);
    const bool written = fd >= 0 && ::write(fd, kText, sizeof kText - 1) == static_cast<ssize_t>(sizeof kText - 1);
    if (fd >= 0 && ::close(fd) != 0) throw os::Error(markOf(table), "cannot write the mark of the article prices");
    if (!written) throw os::Error(markOf(table), "cannot write the mark of the article prices");
}

std::string convertOlderArticlePrices() {
    const std::string table = articleTable();
    if (table.empty() || !os::isFile(table + ".DBF") || os::isFile(markOf(table))) return {};
    const std::map<std::string, double> factors = discountFactors();
    dbf::WorkArea& a = dbf::workspace().area(kUpgradeArea);
    if (!a.open(os::native(table + ".DBF"), "ARTIKEL", dbf::OpenMode::Exclusive))
        return "Die Tabelle " + table + ".DBF ist an einem anderen Arbeitsplatz geöffnet; ihre Preise bleiben, wie sie sind";
    {
        // Every article in one change: a failure leaves the table as it was.
        dbf::ChangeGroup change({&a});
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (xb::rtrim(fieldText(a, "TKZ1")) == "L") continue;  // a wage article's price is its hourly rate
            const StoredArticlePrice s = fieldsOf(a);
            const auto f = factors.find(xb::alltrim(fieldText(a, "RG")));
            const ArticlePrice p = olderArticlePrice(s, f != factors.end() ? f->second : 0);
            putArticlePrice(a, p, p.per > 1 && secondPriceUnit(s));
        }
        change.commit();
    }
    a.close();
    markArticlePricesToday();
    return {};
}

void articlePricesUpToDateAtStart() {
    std::string why;
    try {
        why = convertOlderArticlePrices();
    } catch (const std::exception& e) {
        why = e.what();
    }
    if (why.empty()) return;
    nbox(g<Messages>().wz1, "H9999", 3,
         {"Artikelpreise nicht auf den neuen Stand gebracht", why,
          "Bitte an allen Arbeitsplätzen beenden und das Programm erneut starten."});
}

}  // namespace veq
