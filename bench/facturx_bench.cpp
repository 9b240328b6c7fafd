// The Factur-X PDF of a three-page invoice: its archive PDF rewritten with an e-invoice
// of 1000 lines embedded. Prints "facturx_embed <ms> ms" (the best of five, the archive
// PDF written anew before each) and the syncs of one embedding.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "report/facturx.h"
#include "report/form.h"
#include "report/layout.h"
#include "report/output.h"
#include "sample_data.h"
#include "syncs.h"

int main() {
    try {
        // Loading the form, filling the data and the layout happen once, outside the measured
        // time; the runs below share the one laid-out document.
        report::Form form = report::loadForm(std::string(VEQ_SOURCE_DIR) + "/reports/dokbasis.rrw");
        report::DataSet data = report::sample::document(100);
        report::sample::sectionRows(data, form);
        report::Document doc = report::layout(form, data);
        // Has to be set before writePdf, which gets the document in each run.
        doc.archival = true;
        std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<rsm:CrossIndustryInvoice>";
        // Line IDs run from 0 to 999; the text only gives the embedding a realistic bulk.
        for (int i = 0; i < 1000; ++i)
            xml += "<ram:IncludedSupplyChainTradeLineItem><ram:LineID>" + std::to_string(i) +
                   "</ram:LineID><ram:Name>Mantelleitung NYM 3x1,5</ram:Name></ram:IncludedSupplyChainTradeLineItem>";
        xml += "</rsm:CrossIndustryInvoice>\n";
        const std::string file = (std::filesystem::temp_directory_path() / "veq_facturx_bench.pdf").string();
        // Higher than any expected time, so the first run replaces it.
        double best = 1e9;
        std::uint64_t syncs = 0;
        for (int run = 0; run < 5; ++run) {
            // embedFacturX changes this file in place, so without a new PDF the second run would
            // start from one that already has an invoice embedded. Writing it before `since` and
            // `t0` keeps its time and syncs out of the figures.
            report::writePdf(doc, file);
            const SyncsSince since;
            const auto t0 = std::chrono::steady_clock::now();
            report::embedFacturX(file, xml, "XRECHNUNG");
            best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            // Overwritten in each run: the printed count is the last run's, not necessarily that
            // of the fastest.
            syncs = since.count();
        }
        std::filesystem::remove(file);
        std::printf("facturx_embed %.1f ms (%zu pages)\n", best, doc.pages.size());
        std::printf("facturx_embed_syncs %llu\n", static_cast<unsigned long long>(syncs));
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "facturx_bench: %s\n", e.what());
        return 1;
    }
}
