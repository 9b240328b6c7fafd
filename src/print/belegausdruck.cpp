/*
 * Translates between document numbers and the file names of their printouts, in both directions.
 * belegausdruckName builds a name from a stem and a number, and alsBeleg takes one apart again;
 * both get the stem from stammDes, so a change there reaches writing and finding alike. One search
 * probes the few names a single number can have, the other lists the folders and parses what it
 * meets. A folder that can't be read adds no finds.
 */
#include "print/belegausdruck.h"

#include <exception>
#include <stdexcept>

#include "dbf/fileops.h"
#include "dbf/workspace.h"
#include "data/netfunkt.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "xb/text.h"

namespace veq {

namespace {

std::string stammDes(Belegausdruck kind, std::string_view dateitext) {
    const std::string text = xb::alltrim(dateitext);
    switch (kind) {
    case Belegausdruck::Rechnung: return text.empty() ? "R" : text;
    case Belegausdruck::Rechnungskopie: return text.empty() ? "RK" : text;
    case Belegausdruck::Teilrechnungskopie: return "TK";
    case Belegausdruck::Gutschrift: return "G";
    }
    // Reached only by a value outside the enumeration, as each of its four kinds returns above.
    throw std::logic_error("unknown document printout");
}

// The PDF and the mail folder as this machine names them; none where a folder is unset.
std::vector<std::filesystem::path> ausdruckordner() {
    const PrintOptions& o = g<PrintOptions>();
    std::vector<std::filesystem::path> out;
    for (const std::string* folder : {&o.pdfpfad, &o.mailpfad}) {
        if (xb::alltrim(*folder).empty()) continue;
        // A folder name that can't be turned into a path is passed over, and the other folder is
        // still searched.
        try {
            std::filesystem::path p = os::native(xb::alltrim(*folder));
            bool schon = false;
            for (const auto& q : out) schon = schon || q == p;
            // Where both settings name the same folder it is taken once, or each printout in it
            // would be reported twice.
            if (!schon) out.push_back(std::move(p));
        } catch (const std::exception&) {
        }
    }
    return out;
}

bool pdfEndung(std::string_view name) {
    // Asks for at least one character before the ending; a mixed spelling such as ".Pdf" doesn't
    // count.
    return name.size() > 4 && (name.substr(name.size() - 4) == ".PDF" || name.substr(name.size() - 4) == ".pdf");
}

// The document a printout's file name carries, by the longest stem it begins with; none
// where the rest holds no digit.
bool alsBeleg(const std::string& datei, std::string_view dateitext, Belegausdruckfund& f) {
    if (!pdfEndung(datei)) return false;
    const std::string basis = datei.substr(0, datei.size() - 4);
    std::string bester;
    Belegausdruck art = Belegausdruck::Rechnung;
    for (const Belegausdruck kind : kBelegausdrucke) {
        const std::string stamm = stammDes(kind, dateitext);
        // "RK10000" begins with "R" and with "RK": the longer stem wins and leaves 10000, not
        // K10000. The name must be longer than the stem, so the number is never empty. Between
        // equal stems the earlier kind stays, as for invoice and copy under the firm's file text.
        if (stamm.size() > bester.size() && basis.size() > stamm.size() && basis.rfind(stamm, 0) == 0) {
            bester = stamm;
            art = kind;
        }
    }
    if (bester.empty()) return false;
    const std::string nummer = basis.substr(bester.size());
    // "Rechnung.PDF" also begins with "R", but its rest "echnung" holds no digit, so it is no
    // document's printout.
    if (nummer.find_first_of("0123456789") == std::string::npos) return false;
    f.datei = datei;
    f.gutschrift = art == Belegausdruck::Gutschrift;
    f.nummer = xb::upper(nummer);
    return true;
}

}  // namespace

std::string belegausdruckName(Belegausdruck kind, std::string_view nummer, std::string_view dateitext) {
    return stammDes(kind, dateitext) + ctargetpruef(xb::alltrim(nummer));
}

std::string belegDateitext() {
    const std::string pfad = dbf::findFile(os::native(netpath("FIKONST8", g<Folders>().stpfad) + ".DBF"));
    if (!dbf::fileExists(pfad)) return {};
    try {
        dbf::Workspace eigener;
        dbf::WorkArea& k8 = eigener.select(1);
        if (!k8.open(pfad, "FIKONST8", dbf::OpenMode::ReadOnly) || !k8.hasField("DTEXT")) return {};
        k8.goTop();
        return k8.eof() ? std::string() : xb::alltrim(k8.fieldGet("DTEXT").text());
    } catch (const std::exception&) {
        // A read that fails counts as no text set, so the names fall back to "R" and "RK".
        return {};
    }
}

std::vector<Belegausdruckfund> belegausdrucke(std::string_view nummer, std::string_view dateitext) {
    std::vector<Belegausdruckfund> out;
    for (const std::filesystem::path& ordner : ausdruckordner())
        for (const Belegausdruck kind : kBelegausdrucke) {
            // The firm's file text names the copy as the invoice: one look for both.
            if (kind == Belegausdruck::Rechnungskopie && !xb::alltrim(dateitext).empty()) continue;
            for (const char* endung : {".PDF", ".pdf"}) {
                const std::string datei = belegausdruckName(kind, nummer, dateitext) + endung;
                std::error_code ec;
                // The link itself is looked at, not its target, so a link whose target is gone
                // still counts as a printout.
                const auto status = std::filesystem::symlink_status(ordner / datei, ec);
                if (ec || !std::filesystem::exists(status)) continue;
                Belegausdruckfund f;
                f.datei = datei;
                f.gutschrift = kind == Belegausdruck::Gutschrift;
                f.nummer = xb::upper(xb::alltrim(nummer));
                // A time that can't be read doesn't drop the find; the printout is reported all
                // the same.
                f.geschrieben = std::filesystem::last_write_time(ordner / datei, ec);
                out.push_back(std::move(f));
            }
        }
    return out;
}

std::vector<Belegausdruckfund> alleBelegausdrucke(std::string_view dateitext) {
    std::vector<Belegausdruckfund> out;
    for (const std::filesystem::path& ordner : ausdruckordner()) {
        std::error_code ec;
        // An error on opening the folder or on stepping ends the listing of this folder only, and
        // what was found up to then is kept.
        for (std::filesystem::directory_iterator it(ordner, ec), ende; !ec && it != ende; it.increment(ec)) {
            Belegausdruckfund f;
            if (!alsBeleg(it->path().filename().string(), dateitext, f)) continue;
            // Has its own error code: in the loop's ec, one unreadable time would end the whole
            // listing.
            std::error_code zeit;
            f.geschrieben = it->last_write_time(zeit);
            out.push_back(std::move(f));
        }
    }
    return out;
}

}  // namespace veq
