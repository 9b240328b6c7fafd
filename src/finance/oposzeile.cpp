/*
 * Formats the text of the OPOS hand-over and checks the written file by its size. Amount and date
 * are turned into text before they are stored in OPOS1; the booking line later only trims and
 * joins those stored fields. The master-data line is built separately, straight from its row.
 */
#include "finance/oposzeile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/workareas.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

std::optional<std::string> oposBetrag(double umsatz, const std::string& utrenner) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", xb::round(umsatz, 2));
    std::string s = buf;
    // A negative zero would otherwise print with its sign.
    if (s == "-0.00") s = "0.00";
    // Sign and separator count towards the 13 places; callers must handle the empty result before
    // dereferencing it.
    if (s.size() > 13) return std::nullopt;
    const std::size_t punkt = s.find('.');
    s.replace(punkt, 1, utrenner.empty() ? std::string(",") : utrenner.substr(0, 1));
    // Right-aligned: -1234.5 with an empty `utrenner` becomes "-1234,50" behind five blanks.
    return std::string(13 - s.size(), ' ') + s;
}

std::string oposDatum(xb::Date rdat, int laenge) {
    if (rdat.empty()) return {};
    char buf[16];
    if (laenge == 8) std::snprintf(buf, sizeof buf, "%02d%02d%04d", rdat.day(), rdat.month(), rdat.year());
    else std::snprintf(buf, sizeof buf, "%02d%02d%02d", rdat.day(), rdat.month(), rdat.year() % 100);
    return buf;
}

std::string oposZeile(const dbf::WorkArea& a, char trenner, const std::string& kurzname) {
    const auto f = [&a](const char* name) { return xb::alltrim(fieldText(a, name)); };
    const std::string t(1, trenner);
    // The four separators after KONTO leave three empty fields before the name.
    return "EUR;" + f("UMSATZ") + t + f("GEGENKTO") + t + f("BELEG1") + t + f("DATUM") + t + f("KONTO") + t + t + t +
           t + xb::padr(kurzname, 15);
}

bool oposDateiVollstaendig(const std::string& path, std::uint64_t zeilen, std::size_t breite) {
    std::error_code fehler;
    const std::uintmax_t groesse = std::filesystem::file_size(os::native(path), fehler);
    // Each line carries two bytes of line end, the file one end mark: 3 lines of 100 give 307.
    return !fehler && groesse == zeilen * (breite + 2) + 1;
}

std::string oposstamZeile(const dbf::WorkArea& a) {
    // A missing field stays empty, so later fields keep their position; values are not trimmed.
    const auto f = [&a](const char* name) { return a.hasField(name) ? fieldText(a, name) : std::string(); };
    const std::string felder[] = {f("PERSNR"), f("ADR1"), f("ADR2"),   f("KURZNAME"), " ",
                                  f("ADR3"),   " ",       f("PLZ"),    f("ORT"),      " ",
                                  f("ANREDE"), " ",       f("PERSNR"), "",            f("TELEFON")};
    std::string line;
    for (std::size_t i = 0; i < std::size(felder); ++i) line += (i ? ";" : "") + felder[i];
    return line;
}

}  // namespace veq
