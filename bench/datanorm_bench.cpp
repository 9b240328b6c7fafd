// The DATANORM check pass: 1,000,000 version 4 articles with two long-text lines each,
// framed, split and checked by the article and long-text writers' declared checks (the
// whole file before any write). Prints `datanorm_check_1000000 s`.
#include <chrono>
#include <cstdio>
#include <string>

#include "syncs.h"
#include "exchange/articlerecords.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "exchange/datein.h"
#include "exchange/textrecords.h"

int main() {
    using namespace veq;
    std::string file;
    {
        std::string h = "V 010224EI Elektro Testdaten";
        h.resize(123, ' ');
        file = h + "04EUR\r\n";
    }
    file.reserve(400u << 20);
    for (int i = 1; i <= 1000000; ++i) {
        const std::string n = std::to_string(i);
        file += "A;N;ART" + n + ";00;Installationskabel NYM-J 3x1,5 " + n +
                ";Ring 100 m;1;0;M;125000;RG1;WG1;L" + n + ";\r\n";
        file += "T;N;L" + n + ";;01;;Mantelleitung fuer feste Verlegung;02;;in trockenen Raeumen;\r\n";
        file += "T;N;L" + n + ";;03;;Aderzahl und Querschnitt wie angegeben;04;;;\r\n";
    }
    registerArticleRecords();
    registerTextRecords();
    DatanormRun run;
    run.dt = "J";
    run.header.dataversion = '4';
    const SyncsSince syncs;
    const auto start = std::chrono::steady_clock::now();
    const CheckedFile checked = checkFile(file, run);
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (checked.fault || checked.lines != 3000001) {
        std::fprintf(stderr, "unexpected: line %zu lines %zu\n", checked.fault.line, checked.lines);
        return 1;
    }
    std::printf("datanorm_check_1000000 %.3f s\n", s);
    syncs.print("datanorm_check_1000000");
    return 0;
}
