/*
 * Hands one customer or supplier to the browser, the office program or a mail. purl, poffice and
 * pmail take the record from party(), which picks the table by faktart, so faktart and, for
 * customers, pselect have to be set beforehand. purl and npurl bring the address into shape with
 * webAddress and go on to urluebergabe, which finds and starts the browser. poffice takes a detour
 * over a reduced copy when the table has access fields.
 */
#include "masters/handovers.h"

#include <algorithm>

#include "common/nbox.h"
#include "common/uebergabe.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "dbf/workspace.h"
#include "masters/sharedtable.h"
#include "os/launcher.h"
#include "os/path.h"
#include "os/workfile.h"
#include "print/pkorval.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/framestate.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "xb/number.h"
#include "xb/text.h"

namespace veq {

namespace {

const char* const kAccessFields[] = {"ZUGANG", "BENUTZER", "PASSWORT"};

// The customer table of the list that runs (the archive's while archived customers are
// listed) or the suppliers.
dbf::WorkArea& party() {
    return dbf::workspace().area(g<Session>().faktart == "K" ? static_cast<int>(g<FrameState>().pselect)
                                                              : area::LIEFDAT);
}

void tellLine(std::string_view helpId, std::string line) {
    g<Messages>().msg1 = std::move(line);
    nbox(g<Messages>().wz, helpId, 1, {g<Messages>().msg1});
}

// One quote is taken off each end because the launcher gets the path apart from the arguments,
// where quotes would count as part of the name. The second trim removes blanks that stood inside
// the quotes.
std::string browserPath(const dbf::WorkArea& row) {
    std::string path = xb::alltrim(row.fieldGet("PROGPFAD").text());
    if (!path.empty() && path.front() == '"') path.erase(0, 1);
    if (!path.empty() && path.back() == '"') path.pop_back();
    return xb::alltrim(path);
}

bool hasAccessData(const dbf::WorkArea& a) {
    for (const char* f : kAccessFields)
        if (a.hasField(f)) return true;
    return false;
}

// The office gets a copy of the record without the portal access, made and removed in
// the workstation's folder.
void handOverWithoutAccess(dbf::WorkArea& from, Uebergabe& v) {
    // This reduced layout also drives the copying below, so the access fields are neither created
    // in the copy nor read from the record.
    dbf::Structure layout;
    for (const dbf::FieldDef& f : from.structure())
        if (std::find(std::begin(kAccessFields), std::end(kAccessFields), f.name) == std::end(kAccessFields))
            layout.push_back(f);
    const std::string path = os::native(netpath("ADRKOPIE", g<Folders>().localpfad) + ".DBF");
    os::Entry made;
    dbf::Table::create(path, layout, &made);
    {
        // The block ends before the file is removed, so that the copy is no longer open by then;
        // Windows normally refuses to delete an open file.
        OpenedTables opened;
        dbf::WorkArea& copy = opened.add(area::FREE);
        // When the copy can't be opened or filled there is no hand-over at all, rather than one
        // with the full record. The file is removed either way.
        if (copy.open(path, "ADRKOPIE", dbf::OpenMode::Exclusive) && copy.appendBlank()) {
            for (const dbf::FieldDef& f : layout) copy.fieldPut(f.name, from.fieldGet(f.name));
            uebergabe("adresse", "E", g<DialogState>().wnr, v);
        }
    }
    os::removeSeen(path, made);
}

}  // namespace

std::string webAddress(std::string_view address) {
    const std::string a = xb::alltrim(address);
    if (a.empty()) return a;
    // Only the comparison uses lower case; the address goes back with its own capitals, since the
    // path of a web address may depend on them. An empty one got no scheme above, so the browser
    // starts without an argument.
    const std::string lower = xb::lower(a);
    if (lower.starts_with("http://") || lower.starts_with("https://")) return a;
    return "http://" + a;
}

bool urluebergabe(std::string_view dokuname) {
    const KeepSelected keep;
    dbf::WorkArea* programs = sharedTable(area::PROGRAMM, "PROGRAMM", g<Folders>().progpfad1, {"programm"}, "H");
    if (!programs) return true;
    for (programs->goTop(); !programs->eof(); programs->skip(1)) {
        // The first row of this type wins. The trim is needed because the stored text may be
        // padded with blanks.
        if (xb::rtrim(programs->fieldGet("PROGTYP").text()) != "I1") continue;
        const std::string url = xb::alltrim(dokuname);
        os::launcher().start(browserPath(*programs), url.empty() ? std::vector<std::string>{}
                                                                 : std::vector<std::string>{url});
        return true;
    }
    g<DialogState>().wnr = "H2938";
    tellLine("H2938", "Internet-Browser mit der Kennung I1 nicht vorhanden");
    return true;
}

bool purl() {
    g<DialogState>().wnr = "H0506";
    dbf::WorkArea& p = party();
    // Without a current record nothing is started and nothing is said.
    if (!p.used() || p.eof()) return true;
    return urluebergabe(webAddress(p.fieldGet("ADR5").text()));
}

bool npurl(std::string_view urlseite) {
    g<DialogState>().wnr = "H0506";
    return urluebergabe(webAddress(urlseite));
}

bool poffice() {
    Session& ses = g<Session>();
    g<DialogState>().wnr = "H2938";
    Uebergabe v;
    v.dokdatei = "adresse";
    v.endung = ses.progendung;
    ses.ansi = ses.progansi;
    dbf::WorkArea& p = dbf::workspace().select(party().number());
    if (p.used() && !p.eof()) ses.persnrdf = xb::val(p.fieldGet("PERSNR").text()).value;
    // The table's fields decide here, not their contents: a record whose access fields are blank
    // goes through the copy too.
    if (p.used() && hasAccessData(p)) handOverWithoutAccess(p, v);
    else uebergabe("adresse", "E", "H2938", v);
    // The hand-over works with other areas, so the party's own is selected again.
    dbf::workspace().select(p.number());
    return true;
}

bool pmail() {
    const bool customer = g<Session>().faktart == "K";
    dbf::WorkArea& p = dbf::workspace().select(party().number());
    if (!p.used() || p.eof()) return true;
    // No-break spaces are taken out wherever they stand, before the trim. An address field filled
    // only with them so becomes empty and gets the message below.
    const std::string address = xb::alltrim(xb::strtran(p.fieldGet("ADR4").text(), "\u00A0", ""));
    if (address.empty()) {
        tellLine(g<DialogState>().wnr, "Keine Email-Adresse erfasst");
        return true;
    }
    const std::string subject = customer ? "KD-Nummer: " + p.fieldGet("PERSNR").text()
                                         : "Ihre Kundennummer: " + p.fieldGet("LNR").text();
    if (g<PrintOptions>().cprogkenne == "X") DC_SendMailToDefault(address, "", subject, "");
    else SMail(address, "", subject, "", "");
    dbf::workspace().select(p.number());
    return true;
}

}  // namespace veq
