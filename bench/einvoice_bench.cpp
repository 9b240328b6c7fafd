// The e-invoice of an invoice of 1000 priced lines: its XML built and written whole to a
// file, as after the printout: the checks of what the file needs, the XML, the file.
// Prints "xrechnung_1000_lines <ms> ms" (the best of five) and the syncs of one run.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "finance/ciiinvoice.h"
#include "os/filetools.h"
#include "syncs.h"

int main() {
    using namespace veq;
    CiiInvoice inv;
    inv.number = "10000";
    inv.date = inv.serviceDate = xb::Date::fromYmd(2026, 12, 19);
    inv.dueDate = xb::Date::fromYmd(2027, 1, 2);
    inv.seller.name = "Elektro Muster GmbH", inv.seller.street = "Hauptstraße 1", inv.seller.postcode = "12345";
    inv.seller.town = "Musterstadt", inv.seller.vatId = "DE123456789", inv.seller.contact = "Max Muster";
    inv.seller.phone = "0123 456789", inv.seller.mail = "info@elektro-muster.de";
    inv.paymentTerms = "zahlbar ohne Abzug bis 02.01.2027";
    inv.buyer.name = "Müller & Söhne", inv.buyer.street = "Bahnhofstraße 5", inv.buyer.postcode = "10115";
    inv.buyer.town = "Berlin", inv.buyer.mail = "einkauf@mueller-soehne.de";
    inv.buyerReference = "1";
    inv.iban = "DE02120300000000202051";
    inv.vatRate = 19;
    for (int i = 1; i <= 1000; ++i) {
        inv.lines.push_back({std::to_string(i), "KABEL" + std::to_string(i), "Mantelleitung NYM 3x1,5 Ring 100 m", "m",
                             10, 27.5, 275});
        inv.net += 275;
    }
    inv.vat = std::round(inv.net * 19) / 100, inv.gross = inv.net + inv.vat;
    const std::string file = (std::filesystem::temp_directory_path() / "veq_einvoice_bench.xml").string();
    double best = 1e9;
    std::uint64_t syncs = 0;
    for (int run = 0; run < 5; ++run) {
        const SyncsSince since;
        const auto t0 = std::chrono::steady_clock::now();
        if (!ciiMissing(inv).empty() || os::writeWholeSharedFileCode(file, ciiXml(inv)) != os::code::kOk) return 1;
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        syncs = since.count();
    }
    std::filesystem::remove(file);
    std::printf("xrechnung_1000_lines %.1f ms\n", best);
    std::printf("xrechnung_1000_lines_syncs %llu\n", static_cast<unsigned long long>(syncs));
    return 0;
}
