// The e-invoice of an invoice of 1000 priced lines: its XML built and written whole to a
// file, as after the printout. Prints "xrechnung_1000_lines <ms> ms" (the best of five).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "finance/ciiinvoice.h"
#include "os/filetools.h"

int main() {
    using namespace veq;
    CiiInvoice inv;
    inv.number = "10000";
    inv.date = inv.serviceDate = xb::Date::fromYmd(2026, 12, 19);
    inv.dueDate = xb::Date::fromYmd(2027, 1, 2);
    inv.seller = {.name = "Elektro Muster GmbH", .street = "Hauptstraße 1", .postcode = "12345", .town = "Musterstadt",
                  .vatId = "DE123456789"};
    inv.buyer = {.name = "Müller & Söhne", .street = "Bahnhofstraße 5", .postcode = "10115", .town = "Berlin"};
    inv.iban = "DE02120300000000202051";
    inv.vatRate = 19;
    for (int i = 1; i <= 1000; ++i) {
        inv.lines.push_back({std::to_string(i), "KABEL" + std::to_string(i), "Mantelleitung NYM 3x1,5 Ring 100 m", "m",
                             10, 27.5, 275});
        inv.net += 275;
    }
    inv.vat = inv.net * 0.19, inv.gross = inv.net + inv.vat;
    const std::string file = (std::filesystem::temp_directory_path() / "veq_einvoice_bench.xml").string();
    double best = 1e9;
    for (int run = 0; run < 5; ++run) {
        const auto t0 = std::chrono::steady_clock::now();
        if (!os::replaceFile(file, ciiXml(inv))) return 1;
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::filesystem::remove(file);
    std::printf("xrechnung_1000_lines %.1f ms\n", best);
    return 0;
}
