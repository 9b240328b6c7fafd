#pragma once
// The folders of the firm and the workstation (each ends with a backslash).
#include <string>

#include "state/g.h"

namespace veq {

struct Folders {
    // Folders (each ends with a backslash)
    std::string stpfad, veqpfad, pfad, faktpfad, vorpfad, angpfad, recpfad, lvzpfad, gutpfad,
        masspfad, archpfad, alpfad, localpfad, vorlagenpfad, hilfenpfad, reportpfad, kdpfad,
        impfad, datanormpfad, druckpfad, fensterpfad, progpfad1, montpfad, avstammpfad, flpfad;

    // Folders of the path table
    std::string sichpfad, bildpfad, bildpfad2, expfad, buchexpfad, arrpfad, gispfad, uglpfad,
        gaebpfad, digispfad, badpfad, kdaufpfad, adresspfad, hilfepfad, lagerpfad, lptpfad,
        updatepfad, upzielpfad, kestpfad, briskalpfad,
        buchpfad;  // the accounting link: its settings and import table
    std::string idspfad;  // the shop export of marked document lines
    // The list folder shared by all workstations; `alpfad` is this program's own below it.
    std::string korvalpfad;

    // The scheme of the customers' own folders (kverzeichnis.xbm): main folder, subfolder,
    // the names of up to four customer fields, and the last folder path computed.
    std::string kfeldhverz = "VEQ  " + std::string(20, ' '), kfelduverz = "MAIL " + std::string(20, ' '),
                kfeld1 = "persnr  ", kfeld2 = "kurzname", kfeld3 = "adr3    ", kfeld4 = "Ort     ", kfeld,
                verzeichnis;
};

}  // namespace veq
