#include "tables/notelayouts.h"

#include <string>

#include "tables/stamsatz.h"

namespace veq {

namespace {

// The definition of a field of the customer master (st1) or the job master (st3).
dbf::FieldDef masterField(const dbf::Structure& master, const char* name) {
    for (const dbf::FieldDef& f : master)
        if (f.name == name) return f;
    return {name, 'C', 10, 0};
}

}  // namespace

// An object key is the customer number as text (five places at most) and the
// three-character object number.
dbf::Structure obmemostruct() { return {{"OBNR", 'C', 8, 0}, {"PAPER", 'M', 10, 0}}; }

dbf::Structure pkdmemostruct() {
    const dbf::Structure persdat = st1(), vordat = st3();
    return {{"PAPER", 'M', 10, 0}, masterField(persdat, "PERSNR"), masterField(persdat, "KURZNAME"),
            {"AUFNR", 'C', 5, 0},  masterField(vordat, "PROJEKT"),         {"TITEL", 'C', 30, 0}};
}

dbf::Structure pobmemostruct() {
    const dbf::Structure persdat = st1();
    return {{"PAPER", 'M', 10, 0}, masterField(persdat, "PERSNR"), {"OBNR", 'C', 3, 0}, {"OBBEZ", 'C', 40, 0},
            masterField(persdat, "KURZNAME")};
}

dbf::Structure kanfragestruct() {
    const dbf::Structure persdat = st1();
    dbf::Structure s = {{"LINK", 'C', 1, 0}, {"CMEMO", 'M', 10, 0}};
    for (const char* f : {"PERSNR", "KURZNAME", "NAME", "VORNAME", "ADR1", "ADR2", "ADR3", "ADR4", "ADR5", "IKZ", "PLZ",
                          "ORT", "TELEFON", "FAX"})
        s.push_back(masterField(persdat, f));
    return s;
}

}  // namespace veq
