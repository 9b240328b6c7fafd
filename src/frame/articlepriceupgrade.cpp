#include "frame/articlepriceupgrade.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <map>

#include "common/nbox.h"
#include "common/priceunit.h"
#include "common/workareas.h"
#include "data/netfunkt.h"
#include "dbf/changegroup.h"
#include "dbf/workspace.h"
#include "os/error.h"
#include "os/filetools.h"
#include "os/path.h"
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

namespace {

// The mark's two texts: the prices are today's, or a conversion is under way, followed by
// the digest of the prices it stores.
constexpr std::string_view kToday = "Artikelpreise je Preiseinheit\n";
constexpr std::string_view kConverting = "Artikelpreise werden je Preiseinheit umgestellt: ";

void writeMark(const std::string& table, const std::string& text) {
    if (os::writeWholeSharedFileCode(markOf(table), text) != os::code::kOk)
        throw os::Error(markOf(table), "cannot write the mark of the article prices");
}

// The digest of what an article stores of its price (FNV-1a over its six fields' values),
// added to `digest`.
void addPricesOf(std::uint64_t& digest, const dbf::WorkArea& a) {
    const StoredArticlePrice s = fieldsOf(a);
    for (const double v : {s.pe, s.pe2, s.lpreis, s.npreis, s.lpreis2, s.npreis2})
        for (const char c : xb::str(v, 16, 4)) digest = (digest ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
}

bool wageArticle(const dbf::WorkArea& a) { return xb::rtrim(fieldText(a, "TKZ1")) == "L"; }

// The digest of the prices the open table stores, its wage articles apart.
std::uint64_t storedPricesDigest(dbf::WorkArea& a) {
    std::uint64_t digest = 14695981039346656037ULL;
    for (a.goTop(); !a.eof(); a.skip(1))
        if (!wageArticle(a)) addPricesOf(digest, a);
    return digest;
}

// What the mark says: nothing (no mark), today's prices, or a conversion under way with
// the digest of the prices it was to store.
struct MarkSays {
    bool today = false;
    std::optional<std::uint64_t> converting;
};
MarkSays markSays(const std::string& table) {
    const std::optional<std::string> text = os::readWholeFile(markOf(table));
    if (!text) return {};
    if (text->rfind(kConverting, 0) != 0) return {true, std::nullopt};
    return {false, std::strtoull(text->c_str() + kConverting.size(), nullptr, 16)};
}

std::string hex(std::uint64_t n) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(n));
    return buf;
}

}  // namespace

void markArticlePricesToday() {
    const std::string table = articleTable();
    if (table.empty() || markSays(table).today) return;
    writeMark(table, std::string(kToday));
}

std::string convertOlderArticlePrices() {
    const std::string table = articleTable();
    if (table.empty() || !os::isFile(table + ".DBF")) return {};
    const MarkSays mark = markSays(table);
    if (mark.today) return {};
    const std::map<std::string, double> factors = discountFactors();
    dbf::WorkArea& a = dbf::workspace().area(kUpgradeArea);
    if (!a.open(os::native(table + ".DBF"), "ARTIKEL", dbf::OpenMode::Exclusive))
        return "Die Tabelle " + table + ".DBF ist an einem anderen Arbeitsplatz geöffnet; ihre Preise bleiben, wie sie sind";
    // A conversion that ended before its mark said so: the open settled its change, and
    // the table holds either the prices it stored (converted) or the older ones.
    if (mark.converting && storedPricesDigest(a) == *mark.converting) {
        a.close();
        markArticlePricesToday();
        return {};
    }
    {
        // Every article in one change: a failure leaves the table as it was. The mark says
        // what the change stores before it counts, so that a kill at any point is told.
        dbf::ChangeGroup change({&a});
        std::uint64_t digest = 14695981039346656037ULL;
        for (a.goTop(); !a.eof(); a.skip(1)) {
            if (wageArticle(a)) continue;  // a wage article's price is its hourly rate
            const StoredArticlePrice s = fieldsOf(a);
            const auto f = factors.find(xb::alltrim(fieldText(a, "RG")));
            const ArticlePrice p = olderArticlePrice(s, f != factors.end() ? f->second : 0);
            putArticlePrice(a, p, p.per > 1 && secondPriceUnit(s));
            addPricesOf(digest, a);
        }
        writeMark(table, std::string(kConverting) + hex(digest) + "\n");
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
