/*
 * Raises document numbers, finds the folder of a document kind and shows short messages on memory,
 * version and drives. Each message function puts its id into the shared wnr before it calls nbox,
 * so wnr keeps the id of the last message. uvsuch leaves its result in the Session's uverz, and
 * lwtest rests on isdrive, which already shows a message of its own when it refuses.
 */
#include "common/docnumbers.h"

#include <sstream>

#include "common/drives.h"
#include "common/format.h"
#include "common/nbox.h"
#include "os/filetools.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/session.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string rnwandel(std::string_view rechnummer) {
    // "RE-0099/b" loses "/b" and splits into "RE-" and "0099"; the nines turn to zeros, the digit
    // before them goes up, and "RE-0100" comes back.
    std::string s = xb::alltrim(rechnummer);
    while (!s.empty() && !isDigit(s.back())) s.pop_back();
    std::size_t start = s.size();
    while (start > 0 && isDigit(s[start - 1])) --start;
    std::string run = s.substr(start);
    // Adding one digit by digit keeps the run's width and any length of run exact.
    std::size_t k = run.size();
    while (k > 0 && run[k - 1] == '9') run[--k] = '0';
    // k is 0 when the run was all nines or empty: "99" has become "00" and grows to "100", an
    // empty run becomes "1".
    if (k == 0) run.insert(run.begin(), '1');
    else ++run[k - 1];
    return s.substr(0, start) + run;
}

bool uvsuch(std::string_view uv, bool* kop) {
    const bool exact = xb::exactSetting();
    if (xb::eq(uv, "V", exact)) g<Session>().uverz = g<Folders>().vorpfad;
    else if (xb::eq(uv, "A", exact)) g<Session>().uverz = g<Folders>().angpfad;
    else if (xb::eq(uv, "R", exact)) g<Session>().uverz = g<Folders>().recpfad;
    else if (xb::eq(uv, "L", exact)) g<Session>().uverz = g<Folders>().lvzpfad;
    else if (xb::eq(uv, "G", exact)) g<Session>().uverz = g<Folders>().gutpfad;
    else {
        g<Session>().uverz = g<Session>().exepfad;
        // Never set to true here, so the caller has to do that beforehand.
        if (kop) *kop = false;
    }
    return true;
}

double freeMemoryMB() {
    std::istringstream in(os::readWholeFile("/proc/meminfo").value_or(""));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string name;
        double kb = 0;
        // 2048000 kB give 2000 MB. An unreadable file or one without this entry ends in 0.
        if (fields >> name >> kb && name == "MemAvailable:") return kb / 1024.0;
    }
    return 0;
}

bool memzeige() {
    g<DialogState>().wnr = "H9xxx";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Hauptspeicher: " + xb::str(xb::intPart(freeMemoryMB()), 10) + " MB"});
    return true;
}

bool verzeige() {
    g<DialogState>().wnr = "H9000";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Version: " + g<Session>().version + " vom: " + g<Session>().stand});
    return true;
}

bool lwtest(std::string_view lwziel) {
    // Esc comes first, so a dialog can be left while its drive is missing.
    if (ui::lastKey() == ui::key::Esc) {
        g<DialogState>().esca = true;
        return true;
    }
    if (isdrive(lwziel)) return true;
    g<DialogState>().wnr = "H1086";
    nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Laufwerk " + std::string(lwziel) + " nicht vorhanden bzw. nicht aktiv"});
    return false;
}

bool fortkey(int) { return true; }

std::string jobDocumentNumber(std::string_view kept, std::string_view prefix, double job) {
    // Blanks are trimmed for the test only; the kept number comes back with them.
    if (!xb::alltrim(kept).empty()) return std::string(kept);
    return std::string(prefix) + wholeNumberRounded(job);
}

}  // namespace veq
