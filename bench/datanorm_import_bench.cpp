// The DATANORM import through "~Datanorm einlesen" on a new installation: ARTICLES
// version 4 articles (1,000,000 when not given) with two long-text lines each in 200
// product groups, read into the empty article master (`datanorm_import_N_new s`), read
// again with changed prices over the stored articles (`datanorm_import_N_update s`), a
// price file of every article (`datpreis_N s`), and a file of 500 articles into them
// (`datanorm_import_500_into_N ms`).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "syncs.h"
#include "data/netfunkt.h"
#include "exchange/d4tein.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "state/folders.h"
#include "ui/headless/script.h"

namespace {

using namespace veq;

std::string header() {
    std::string h = "V 010224EI Elektro Testdaten";
    h.resize(123, ' ');
    return h + "04EUR\r\n";
}

void put(const std::string& name, const std::string& bytes) {
    std::ofstream(os::native(g<Folders>().datanormpfad) + name, std::ios::binary) << bytes;
}

std::string articles(long from, long count, long price) {
    std::string f = header();
    f.reserve(std::size_t(count) * 250 + 200);
    const std::string p = std::to_string(price);
    for (long i = from; i < from + count; ++i) {
        const std::string n = std::to_string(i);
        f += "A;N;ART" + n + ";00;Installationskabel NYM-J 3x1,5 " + n + ";Ring 100 m;1;0;M;" + p + ";RG1;" +
             std::to_string(100 + i % 200) + ";L" + n + ";\r\n";
        f += "T;N;L" + n + ";;1;;Mantelleitung fuer feste Verlegung;2;;in trockenen Raeumen;\r\n";
    }
    return f;
}

std::string prices(long count) {
    std::string f = header();
    f.reserve(std::size_t(count) * 30 + 200);
    for (long i = 1; i <= count; i += 3) {
        f += "P;A";
        for (long k = i; k < i + 3; ++k)
            f += k <= count ? ";ART" + std::to_string(k) + ";1;130000;0;RG1;;;;" : ";;;;;;;;;";
        f += ";\r\n";
    }
    return f;
}

// The seconds and the syncs of one file read.
struct Measured {
    double seconds = 0;
    std::uint64_t syncs = 0;
};

// Reads one file through the menu function (an article file with its long texts).
Measured import(const std::string& name, bool texts) {
    ui::headless::Script script;
    script.message("H4000");
    script.dialog("H4001").type("cFileName", name).press("OK");
    script.dialog("H4003").press("OK");
    auto& options = script.dialog("H4005").type("lkz", "EI").type("lintervall", "0");
    if (texts) options.type("dt", "J");
    options.press("OK");
    script.window();  // the progress of the reading
    script.dialog("H4009").type("antwort", "N").press("OK");
    const SyncsSince syncs;
    const auto t0 = std::chrono::steady_clock::now();
    d4tein2();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    if (!script.done()) throw std::runtime_error(script.transcript());
    return {s, syncs.count()};
}

void print(const std::string& name, const Measured& m, bool millis) {
    if (millis) std::printf("%s %.0f ms\n", name.c_str(), 1000 * m.seconds);
    else std::printf("%s %.3f s\n", name.c_str(), m.seconds);
    std::printf("%s_syncs %llu\n", name.c_str(), static_cast<unsigned long long>(m.syncs));
}

int run(long n) {
    test::FrameInstallation inst;
    actionTable() = programActions();
    varinit();
    if (!datopen("S")) return 1;
    put("DATANORM.001", articles(1, n, 125000));
    const std::string count = std::to_string(n);
    print("datanorm_import_" + count + "_new", import("DATANORM.001", true), false);
    put("DATANORM.002", articles(1, n, 126000));
    print("datanorm_import_" + count + "_update", import("DATANORM.002", true), false);
    put("DATPREIS.001", prices(n));
    print("datpreis_" + count, import("DATPREIS.001", false), false);
    put("DATANORM.003", articles(n / 2, 500, 127000));
    print("datanorm_import_500_into_" + count, import("DATANORM.003", true), true);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return run(argc > 1 ? std::atol(argv[1]) : 1000000);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
