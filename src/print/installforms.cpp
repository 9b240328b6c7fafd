// The forms and the PDF printer of a new installation, so that its first printout
// prints without a setting touched.
#include "print/installforms.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "data/netfunkt.h"
#include "state/areas.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/path.h"
#include "print/printerf.h"
#include "print/shippedforms.h"
#include "xb/text.h"
#include "state/folders.h"
#include "state/printoptions.h"

#ifndef VEQ_REPORTS_DIR
#define VEQ_REPORTS_DIR "reports"
#endif

namespace veq {

namespace fs = std::filesystem;

namespace {

// The form-name settings of the document printouts and the names they get: each a
// copy of a shipped form (the document form unless another is named), which a firm
// then changes to its own.
constexpr const char* kDocumentForm = "dokbasis.rrw";
struct DocumentForm {
    const char* field;
    const char* name;
    const char* source = kDocumentForm;  // the shipped form it is a copy of
};
constexpr DocumentForm kDocumentForms[] = {
    {"V710", "angebot", "euro1.rrw"}, {"V711", "auftrag"}, {"V720", "lv", "euro9.rrw"},
    {"V712", "rechnung"}, {"V713", "rechsk"},   {"V715", "rest"},     {"V714", "restsk"},   {"V716", "rechou"},
    {"V718", "rechousk"}, {"V717", "restou"},   {"V719", "restousk"},
};

// The forms the invoice-type printouts name while the firm's standard forms are unset:
// the credit note's and, per case of cash discount and remaining payment, the invoice's,
// each also without VAT ("v").
constexpr const char* kInvoiceForms[] = {"euro2", "euro3", "euro4", "euro5", "euro6",
                                         "euro3v", "euro4v", "euro5v", "euro6v"};
// The invoice forms whose labour-cost variant ("l") states the labour costs apart.
constexpr const char* kLabourForms[] = {"euro3", "euro4", "euro5", "euro6", "euro3v", "euro4v", "euro5v",
                                        "euro6v", "rechnung", "rechsk", "rest", "restsk", "rechou",
                                        "rechousk", "restou", "restousk"};
// Where the labour-cost statement goes in the document form: before the payment terms.
constexpr const char* kLabourPart = "arbeitskosten.part";
constexpr const char* kLabourPlace = "  <!-- Payment terms";

std::string readWhole(const fs::path& file) {
    std::optional<std::string> text = os::readWholeFile(file.string());
    if (!text) throw std::runtime_error("Formular " + file.string() + " nicht lesbar");
    return std::move(*text);
}

void putForm(const std::string& name, const std::string& content) {
    if (os::writeWholeSharedFileCode(g<PrintOptions>().rrwpfad + name, content) != os::code::kOk)
        throw std::runtime_error("Formular " + g<PrintOptions>().rrwpfad + name + " nicht schreibbar");
}

// Changes the one record of a settings table of the settings folder.
template <typename Change>
void changeSettings(const char* table, Change change) {
    dbf::WorkArea& a = dbf::workspace().area(250);
    if (!a.open(os::native(g<Folders>().stpfad + table + ".DBF"), table, dbf::OpenMode::Exclusive))
        throw std::runtime_error(std::string(table) + " nicht zu öffnen");
    a.goTop();
    change(a);
    a.commit();
    a.close();
}

// The section of the document form that gives the reason of an invoice without VAT and
// the VAT ids, with the comment before it, and the place of a form where it goes: after
// the section of the totals.
constexpr const char* kNoteSection = "<section table=\"PSDRUCK\" alias=\"USTFREI\"";
constexpr const char* kNoteField = "USTHINWEIS";
constexpr const char* kTotalsSection = "<section table=\"PSDRUCK\" alias=\"SUMMEN\"";
constexpr const char* kSectionEnd = "</section>";

// The note section of the shipped document form, from the line of its comment to the
// line break after its end.
std::string noteSection(const std::string& document) {
    const std::size_t section = document.find(kNoteSection);
    const std::size_t comment = document.rfind("<!--", section);
    const std::size_t end = document.find(kSectionEnd, section);
    if (section == std::string::npos || comment == std::string::npos || end == std::string::npos)
        throw std::runtime_error("Formular " + std::string(kDocumentForm) + " ohne Abschnitt USTFREI");
    const std::size_t from = document.rfind('\n', comment) + 1;
    return document.substr(from, end + std::string(kSectionEnd).size() - from) + "\n";
}

// The kinds of the form catalogue whose forms print invoices and credit notes.
constexpr const char* kInvoiceKinds[] = {"FA", "GU"};
// What makes a form of such a kind a document's: it prints the header of the print
// work tables (a dunning letter or an account statement of the same kind does not).
constexpr const char* kDocumentTable = "table=\"PSDRUCK\"";

// The forms the form catalogue RRWFORM (in `reportpfad`) lists as invoices or credit
// notes, by their names in upper case. Throws std::runtime_error naming the catalogue
// when it can't be read.
std::set<std::string> invoiceFormNames() {
    const std::string file = os::native(netpath("RRWFORM", g<Folders>().reportpfad) + ".DBF");
    dbf::WorkArea& a = dbf::workspace().area(250);
    if (!a.open(file, "RRWFORM", dbf::OpenMode::Shared))
        throw std::runtime_error("Formularkatalog " + file + " nicht lesbar");
    std::set<std::string> names;
    for (a.goTop(); !a.eof(); a.skip()) {
        const std::string kind = xb::upper(xb::alltrim(a.fieldGet("ART").text()));
        for (const char* k : kInvoiceKinds)
            if (kind == k) names.insert(xb::upper(xb::alltrim(a.fieldGet("FORMULAR").text())));
    }
    a.close();
    return names;
}

// The invoice form with the note after its totals; unchanged when it has the note,
// none when it has no totals to put it after (the caller names it).
std::optional<std::string> withNote(const std::string& form, const std::string& note) {
    if (form.find(kNoteField) != std::string::npos) return form;
    const std::size_t totals = form.find(kTotalsSection);
    if (totals == std::string::npos) return std::nullopt;
    const std::size_t end = form.find(kSectionEnd, totals);
    if (end == std::string::npos) return std::nullopt;
    std::size_t after = form.find('\n', end);
    after = after == std::string::npos ? form.size() : after + 1;
    return form.substr(0, after) + "\n" + note + form.substr(after);
}

// Lines of the earlier forms that today's forms print otherwise: in the forms holding
// `within`, each `earlier` becomes `today`. The address window of a document form over
// PSDRUCK ends abroad with the country's name (LAND), where the earlier forms printed
// the customer's mark as it stood ("AUT"); its carried total ("Übertrag") sums what the
// walk has each line carry (UEBPREIS), where the earlier forms summed every total
// outside a title line, the lines of an alternative title too; the measurement list's heading of the
// article column shrinks to its column instead of losing its end ("Artikel/Datu"); the
// receivables overview sums the open amounts' net and VAT over the lines whose gross it
// sums, the partial invoices' among them, where the earlier form left those out of net
// and VAT.
constexpr const char* kOpenNet = "<sum name=\"SONETTO\" value=\"POS->NOBETRAG\"";  // the receivables overview
// The documents' and the cash receipt's unit prices with as many places as they hold (a
// price per 100 m keeps four), where the earlier forms cut them to the cent.
constexpr const char* kCashReceipt = "<header table=\"PSBV\"";
// The field `field` at `x`, `w` wide, printed to the cent by `picture` where it holds no
// more (`when` before that), else with three or four places.
std::string withItsPlaces(const std::string& field, const std::string& x, const std::string& w,
                          const std::string& picture, const std::string& when) {
    const std::string at = "<field name=\"" + field + "\" x=\"" + x + "\" y=\"0\" w=\"" + w + "\" align=\"right\"";
    const std::string cents = "ABS(" + field + " - ROUND(" + field + ", 2)) &lt; 0.00005";
    const std::string mills = "ABS(" + field + " - ROUND(" + field + ", 3)) &lt; 0.00005";
    return at + " picture=\"@E " + picture + "\" when=\"" + when + cents + "\"/>\n    " + at +
           " picture=\"@E 999,999.999\" when=\".NOT. " + cents + " .AND. " + mills + "\"/>\n    " + at +
           " picture=\"@E 999,999.9999\" when=\".NOT. " + mills + "\"/>";
}
struct LineUpdate {
    std::string within;
    std::string earlier;
    std::string today;
};
const LineUpdate kLineUpdates[] = {
    {"<header table=\"PSDRUCK\"", "<expr value=\"IIF(ALLTRIM(IKZ) == 'D', '', ALLTRIM(IKZ))\"/>",
     "<field name=\"LAND\"/>"},
    {"<header table=\"PSDRUCK\"", "<sum name=\"UEBERTRAG\" value=\"GPREIS\" when=\"EMPTY(TITEL)\"/>",
     "<sum name=\"UEBERTRAG\" value=\"UEBPREIS\"/>"},
    {"<text x=\"0\" y=\"8\" w=\"100\" font=\"titel\">Aufmaßliste</text>",
     "<text x=\"28\" y=\"33\" w=\"25\" font=\"fett\">Artikel/Datum</text>",
     "<text x=\"28\" y=\"33\" w=\"25\" font=\"fett\" overflow=\"shrink\" minsize=\"6\">Artikel/Datum</text>"},
    {kOpenNet, "<sum name=\"SONETTO\" value=\"POS->NOBETRAG\" when=\"POS->TZ &lt;&gt; '*'\"/>",
     "<sum name=\"SONETTO\" value=\"POS->NOBETRAG\"/>"},
    {kOpenNet, "<sum name=\"SOUST\" value=\"POS->OUST\" when=\"POS->TZ &lt;&gt; '*'\"/>",
     "<sum name=\"SOUST\" value=\"POS->OUST\"/>"},
    {kOpenNet, ">Summen ohne Teilrechnungen (*)</text>", ">Summen ohne Teilrechnungen (*), offen mit ihnen</text>"},
    {"<header table=\"PSDRUCK\"",
     "<field name=\"ZWPREIS\" x=\"106\" y=\"0\" w=\"20\" align=\"right\" picture=\"@E 999,999.99\" when=\"ZWPREIS &lt;&gt; 0\"/>",
     withItsPlaces("ZWPREIS", "106", "20", "999,999.99", "ZWPREIS &lt;&gt; 0 .AND. ")},
    {"<header table=\"PSDRUCK\"",
     "<field name=\"EPREIS\" x=\"128\" y=\"0\" w=\"22\" align=\"right\" picture=\"@E 999,999.99\" when=\"EPREIS &lt;&gt; 0\"/>",
     withItsPlaces("EPREIS", "128", "22", "999,999.99", "EPREIS &lt;&gt; 0 .AND. ")},
    {kCashReceipt, "<field name=\"EPREIS\" x=\"126\" y=\"0\" w=\"24\" align=\"right\" picture=\"@E 999,999,999.99\"/>",
     withItsPlaces("EPREIS", "126", "24", "999,999,999.99", "")},
};

std::string withTodaysLines(std::string form) {
    for (const LineUpdate& u : kLineUpdates) {
        if (form.find(u.within) == std::string::npos) continue;
        const std::string earlier = u.earlier;
        for (std::size_t at; (at = form.find(earlier)) != std::string::npos;) form.replace(at, earlier.size(), u.today);
    }
    return form;
}

}  // namespace

FormsUpgrade upgradeInstalledForms() {
    const std::string note = noteSection(readWhole(fs::path(shippedFormsFolder()) / kDocumentForm));
    const fs::path folder = os::native(g<PrintOptions>().rrwpfad);
    std::vector<fs::path> forms;
    std::error_code ec;
    if (!fs::exists(folder, ec)) return {};
    const std::set<std::string> invoices = invoiceFormNames();
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".rrw") forms.push_back(entry.path());
    if (ec) throw std::runtime_error("Formularordner " + folder.string() + " nicht lesbar");
    std::sort(forms.begin(), forms.end());
    FormsUpgrade out;
    for (const fs::path& form : forms) {
        const std::string installed = readWhole(form);
        std::string upgraded = installed;
        if (invoices.count(xb::upper(form.stem().string())) && installed.find(kDocumentTable) != std::string::npos) {
            const std::optional<std::string> noted = withNote(installed, note);
            if (noted) upgraded = *noted;
            else out.withoutNote.push_back(g<PrintOptions>().rrwpfad + form.filename().string());
        }
        upgraded = withTodaysLines(upgraded);
        if (upgraded == installed) continue;
        // Written beside and renamed over it, synced: a workstation printing meanwhile
        // reads the old form or the new one whole; each workstation bringing the forms
        // up to date at the same start writes its own work file.
        const std::string name = g<PrintOptions>().rrwpfad + form.filename().string();
        if (os::writeWholeSharedFileCode(name, upgraded) != os::code::kOk)
            throw std::runtime_error("Formularordner " + folder.string() + " nicht beschreibbar: Formular " +
                                     form.filename().string() + " bleibt auf dem alten Stand");
        out.changed.push_back(name);
    }
    return out;
}

std::string shippedFormsFolder() {
    if (fs::is_directory(VEQ_REPORTS_DIR)) return VEQ_REPORTS_DIR;
    // An installed program keeps them beside itself.
    std::error_code ec;
    const fs::path beside = fs::read_symlink("/proc/self/exe", ec).parent_path() / "reports";
    return beside.string();
}

void installForms() {
    const fs::path shipped = shippedFormsFolder();
    if (!fs::is_regular_file(shipped / kDocumentForm))
        throw std::runtime_error("Formulare nicht gefunden in " + shipped.string());
    const std::string forms = os::native(g<PrintOptions>().rrwpfad);
    if (const int err = os::makeFolderPath(forms))
        throw std::runtime_error("Formularordner " + forms + " nicht angelegt: " + std::strerror(err));
    for (const auto& entry : fs::directory_iterator(shipped))
        if (entry.path().extension() == ".rrw") putForm(entry.path().filename().string(), readWhole(entry.path()));
    for (const DocumentForm& f : kDocumentForms) putForm(std::string(f.name) + ".rrw", readWhole(shipped / f.source));
    const std::string document = readWhole(shipped / kDocumentForm);
    for (const char* name : kInvoiceForms) putForm(std::string(name) + ".rrw", document);
    const std::size_t place = document.find(kLabourPlace);
    if (place == std::string::npos) throw std::runtime_error("Formular " + std::string(kDocumentForm) + " ohne Zahlungsbedingungen");
    const std::string labour =
        document.substr(0, place) + readWhole(shipped / kLabourPart) + document.substr(place);
    for (const char* name : kLabourForms) putForm(std::string(name) + "l.rrw", labour);
    catalogueShippedForms();
    changeSettings("FIKONST7", [](dbf::WorkArea& a) {
        for (const DocumentForm& f : kDocumentForms) a.fieldPut(f.field, xb::Value(xb::padr(f.name, 10)));
    });
    changeSettings("FIKONST8", [](dbf::WorkArea& a) {
        a.fieldPut("DRUCKER1", xb::Value(xb::padr("PDF", 8)));
        a.fieldPut("DRUCKER2", xb::Value(xb::padr("---", 8)));
        a.fieldPut("DRUCKER3", xb::Value(xb::padr("---", 8)));
    });
    if (!openDrucktab()) throw std::runtime_error("DRUCKTAB nicht zu öffnen");
    dbf::WorkArea& drucktab = dbf::workspace().area(area::DRUCKTAB);
    drucktab.appendBlank();
    drucktab.fieldPut("DRUCKNAME", xb::Value(xb::padr("PDF", 8)));
    drucktab.fieldPut("EDR", xb::Value(std::string("PDF")));
    drucktab.fieldPut("KOMPAT", xb::Value(std::string("PDF-Datei")));
    drucktab.fieldPut("PDFMAIL", xb::Value(std::string("J")));
    drucktab.commit();
    drucktab.close();
}

}  // namespace veq
