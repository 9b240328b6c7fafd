/*
 * Holds the fixed table of report forms with their group and German description, and fills the
 * form catalogue RRWFORM from it. The files in the forms folder decide which forms get a catalogue
 * row; the table only supplies the texts, looked up through shippedForm, which also derives
 * entries for the labour-cost variants. A file the table does not know is catalogued all the same,
 * under its own name.
 */
#include "print/shippedforms.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "os/path.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/text.h"

namespace veq {

namespace {

namespace fs = std::filesystem;

// Each row is name, group (ART in the catalogue) and description. Names are compared without
// regard to case and the first match wins, so a second row differing only in case would never be
// found. The labour-cost variants need no rows of their own, as shippedForm derives them.
constexpr ShippedForm kForms[] = {
    // Offers, order confirmations, delivery notes and measurements.
    {"angebot", "AT", "Angebot"},
    {"auftrag", "AT", "Auftragsbestätigung"},
    {"euro1", "AT", "Angebot als Geschäftsbrief"},
    {"LS", "AT", "Lieferschein mit Mengen ohne Preise"},
    {"aufmlist", "AT", "Aufmaßliste"},
    {"aufqlist", "AT", "Aufmaßliste kompakt"},
    {"stcklist", "AT", "Stückliste als leeres Aufmaßblatt"},
    // Bills of quantities.
    {"lv", "LV", "Leistungsverzeichnis"},
    {"euro9", "LV", "Leistungsverzeichnis zum Auspreisen"},
    // Invoices and credit notes ("Std.": the standard forms printed while the firm's own are unset).
    {"dokbasis", "FA", "Belegformular: Angebot, LV, Auftrag, Rechnung"},
    {"rechnung", "FA", "Rechnung"},
    {"rechsk", "FA", "Rechnung mit Skonto"},
    {"rest", "FA", "Restrechnung"},
    {"restsk", "FA", "Restrechnung mit Skonto"},
    {"rechou", "FA", "Rechnung ohne MwSt."},
    {"rechousk", "FA", "Rechnung ohne MwSt. mit Skonto"},
    {"restou", "FA", "Restrechnung ohne MwSt."},
    {"restousk", "FA", "Restrechnung ohne MwSt. mit Skonto"},
    {"euro2", "GU", "Gutschrift"},
    {"euro3", "FA", "Std.-Rechnung"},
    {"euro4", "FA", "Std.-Rechnung mit Skonto"},
    {"euro5", "FA", "Std.-Restrechnung"},
    {"euro6", "FA", "Std.-Restrechnung mit Skonto"},
    {"euro3v", "FA", "Std.-Rechnung ohne MwSt."},
    {"euro4v", "FA", "Std.-Rechnung ohne MwSt. mit Skonto"},
    {"euro5v", "FA", "Std.-Restrechnung ohne MwSt."},
    {"euro6v", "FA", "Std.-Restrechn. o. MwSt. mit Skonto"},
    // Article lists.
    {"artstamm", "AL", "Artikelstammblatt"},
    {"rgdru", "AL", "Liste der Rabatt- und Kalkulationsgruppen"},
    {"wgdru", "AL", "Liste der Warengruppen"},
    {"artlist", "AL", "Selektierte Artikelliste"},
    {"artvkls1", "AL", "Artikelpreisliste ohne Listenpreis"},
    {"artvkls2", "AL", "Artikelpreisliste mit Listenpreis"},
    {"ALILIST", "AL", "Übersicht der Artikeldatei"},
    {"lartlist", "AL", "Liste der Lohnartikel"},
    {"martlist", "AL", "Liste der Artikel mit Minuten"},
    {"lagerlst", "AL", "Bestandsliste Lagerartikel"},
    {"grliste", "AL", "Liste der Gruppenartikel"},
    // Other lists.
    {"perslist", "LI", "Kundenstammliste"},
    {"lieflist", "LI", "Lieferantenstammliste"},
    {"ppersdat", "LI", "Kundenstammblatt"},
    {"pliefdat", "LI", "Lieferantenstammblatt"},
    {"pdsgvo", "LI", "Datenschutzinformation an den Kunden"},
    {"persstamm", "LI", "Auftragskarte"},
    {"persstammav", "LI", "Auftragskarte eines archivierten Auftrags"},
    {"pvdatlis", "LI", "Auftragsstammliste"},
    {"Vorgang", "LI", "Positionsliste eines Auftrags"},
    {"neupreis", "LI", "Artikelschlüssel ohne Stammdaten"},
    {"analyse", "LI", "Auftragsanalyse (Deckungsbeitrag)"},
    {"formlist", "LI", "Formularliste"},
    {"BVUMSATZ", "LI", "Umsatzliste der Barverkäufe"},
    {"BV", "BV", "Barverkaufsbeleg (Rechnung über einen Barverkauf)"},
    {"KD-FORM1", "KD", "Kundendienstauftrag"},
    {"oposdruck", "LI", "Liste der DATEV-Übergabe"},
    {"oposstamm", "LI", "Protokoll der Stammdatenübergabe"},
    {"floskdru", "LI", "Liste der Textbausteine"},
    {"briefdru", "LI", "Liste der Briefbausteine"},
    {"debdru", "LI", "Liste der Debitorenkonten"},
    {"gaebliste84", "LI", "GAEB-Übergabeliste Angebot (D84)"},
    {"gaebliste82", "LI", "GAEB-Übergabeliste Kostenanschlag (D82)"},
    {"Mahnung1", "FA", "Einzelmahnung"},
    {"kauszug", "FA", "Kontoauszug der fälligen Posten"},
    {"kauszug1", "FA", "Kontoauszug aller offenen Posten"},
    {"r-umsatz", "LI", "Übersicht der Forderungen"},
    {"r-umsatz1", "LI", "Übersicht des Umsatzes"},
    {"rnrliste", "LI", "Rechnungsliste"},
    // Material orders.
    {"bestell", "BE", "Materialbestellung an den Lieferer"},
    {"bestella", "BE", "Materialbestellung mit Lieferadresse"},
    {"anfrage", "BE", "Preisanfrage an den Lieferer"},
    {"anfragea", "BE", "Preisanfrage mit Lieferadresse"},
    {"PLISTE", "BE", "Bestellliste mit Einkaufspreisen"},
    {"bestell1", "BE", "Einzelbestellung mit Einkaufspreisen"},
    // The job statistics of the archive menu, by spans of years, and its customers without jobs.
    {"AUF91-00", "AS", "Auftragsstatistik 1991 bis 2000"},
    {"AUF01-10", "AS", "Auftragsstatistik 2001 bis 2010"},
    {"AUF11-20", "AS", "Auftragsstatistik 2011 bis 2020"},
    {"AUF21-30", "AS", "Auftragsstatistik 2021 bis 2030"},
    {"AUF01-05", "AS", "Auftragsstatistik 2001 bis 2005"},
    {"AUF06-10", "AS", "Auftragsstatistik 2006 bis 2010"},
    {"AUF11-15", "AS", "Auftragsstatistik 2011 bis 2015"},
    {"AUF16-20", "AS", "Auftragsstatistik 2016 bis 2020"},
    {"AUF21-25", "AS", "Auftragsstatistik 2021 bis 2025"},
    {"AUF26-30", "AS", "Auftragsstatistik 2026 bis 2030"},
    {"AUF0", "AS", "Kunden ohne Aufträge im Zeitraum"},
    // Notes.
    {"kdmemo", "LI", "Notiz zum Kunden oder Lieferer"},
    {"aufmemo", "LI", "Notiz zum Auftrag"},
    {"obmemo", "KD", "Notiz zum Kundenobjekt"},
    {"KANFRAGE", "LI", "Notizzettel zu Kunde oder Lieferer"},
    // The article-data import.
    {"DATPROT", "LI", "Einleseprotokoll der Datanorm-Übernahme"},
    {"REORGPROT", "LI", "Protokoll der Reorganisation"},
};

// The invoice forms' variants that state the labour costs apart.
constexpr const char* kLabourText = ", Arbeitskosten";

// Answers a separate entry, not a reference into the table, so that shippedForm can extend the
// description.
std::optional<FormEntryText> row(const std::string& name) {
    for (const ShippedForm& f : kForms)
        if (xb::upper(f.name) == xb::upper(name)) return FormEntryText{f.art, f.beschreib};
    return std::nullopt;
}

}  // namespace

const std::vector<ShippedForm>& shippedForms() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<ShippedForm> rows(std::begin(kForms), std::end(kForms));
    return rows;
}

// An exact row goes first; only then is a trailing "l" read as the mark of a labour-cost variant.
// "rechskl" has no row, its base "rechsk" is in group FA, and the answer is "Rechnung mit Skonto,
// Arbeitskosten".
std::optional<FormEntryText> shippedForm(const std::string& name) {
    if (auto r = row(name)) return r;
    // The length test has to come first: on an empty name size() - 1 would wrap around and substr
    // would throw. It also turns away a lone "l", which would leave no base name.
    if (name.size() < 2 || xb::lower(name.substr(name.size() - 1)) != "l") return std::nullopt;
    auto base = row(name.substr(0, name.size() - 1));
    // Only group FA has such variants: "euro2l" finds the base "euro2", but that is GU, so there
    // is no entry. dokbasis is in FA too and is excepted by name.
    if (!base || base->art != "FA" || xb::lower(name) == "dokbasisl") return std::nullopt;
    base->beschreib += kLabourText;
    return base;
}

// Appends one row per form file and does not look at rows already there, so a second call on the
// same catalogue adds the forms again, numbered from 1. It needs the folders, the print options
// and the working date set beforehand.
void catalogueShippedForms() {
    const std::string folder = g<Folders>().reportpfad;
    std::vector<std::string> files;
    // The folder is read before the catalogue is opened; if it cannot be read, the iterator throws
    // and RRWFORM stays untouched. The extension must be ".rrw" in lower case, and stem() drops it
    // from the name.
    for (const auto& entry : fs::directory_iterator(os::native(g<PrintOptions>().rrwpfad)))
        if (entry.path().extension() == ".rrw") files.push_back(entry.path().stem().string());
    // A directory is listed in no fixed order, and the order here becomes NUMMER. Comparing in
    // upper case keeps "BV" after "bestell"; a plain comparison would put every capitalised name
    // first.
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) { return xb::upper(a) < xb::upper(b); });

    dbf::WorkArea& a = dbf::workspace().area(250);
    // Exclusive use keeps other stations out while the rows are written; if the file cannot be had
    // that way, the call ends here with an exception and nothing is added.
    if (!a.open(os::native(netpath("RRWFORM", folder) + ".DBF"), "RRWFORM", dbf::OpenMode::Exclusive))
        throw std::runtime_error("RRWFORM nicht zu öffnen");
    // Both indexes are attached before the first append, because an xBase index follows only the
    // changes made while it is open.
    a.addIndex(os::native(netpath("RRWFORM", folder) + ".NTX"));
    a.addIndex(os::native(netpath("RRWFORM1", folder) + ".NTX"));
    double nummer = 0;
    for (const std::string& name : files) {
        const std::optional<FormEntryText> f = shippedForm(name);
        a.appendBlank();
        a.fieldPut("FORMULAR", xb::Value(name));
        // Counted up before use, so the first form in sorted order gets 1.
        a.fieldPut("NUMMER", xb::Value(++nummer, 0));
        // For a file without an entry the bare file name serves as the description, and the next
        // line puts it in group LI, among the other lists.
        a.fieldPut("BESCHREIB", xb::Value(f ? f->beschreib : name));
        a.fieldPut("ART", xb::Value(f ? f->art : std::string("LI")));
        a.fieldPut("DATUM", xb::Value(g<Session>().arbdatum));
        // The forms folder is stored as configured, not in this machine's form, and cut to 30
        // characters.
        a.fieldPut("PFAD", xb::Value(xb::left(g<PrintOptions>().rrwpfad, 30)));
        a.fieldPut("DATEIEX", xb::Value(std::string("J")));
    }
    a.commit();
    a.close();
}

}  // namespace veq
