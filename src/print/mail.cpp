// The mail offer after printing and the hand-over to the mail program.
#include <ctime>

#include "common/dialogkit.h"
#include "common/help.h"
#include "common/nbox.h"
#include "common/popfile.h"
#include "data/guards.h"
#include "data/netfunkt.h"
#include "data/readgui.h"
#include "data/recordofnumber.h"
#include "dbf/workspace.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "os/mailto.h"
#include "os/path.h"
#include "print/pkorval.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/firm.h"
#include "state/folders.h"
#include "state/messages.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "state/workstation.h"
#include "ui/keys.h"
#include "ui/read.h"
#include "xb/text.h"

namespace veq {

namespace {

constexpr std::size_t kProgramSlots = 10;

// The "M1" entry of the first ten outside programs (the last one wins) copied into
// the globals of the last looked-up program; false when there is none.
bool mailProgram(bool withKind) {
    bool found = false;
    // prtyp and prpfad are read without a further test below, so the shorter of them bounds the
    // loop. The other lists are tested one by one; where one is too short, the global keeps the
    // value it had.
    const std::size_t n = std::min({kProgramSlots, g<PrintOptions>().prtyp.size(), g<PrintOptions>().prpfad.size()});
    for (std::size_t i = 0; i < n; ++i) {
        // There is no break after a match, which is what lets a later "M1" entry overwrite an
        // earlier one.
        if (!beginsWith(g<PrintOptions>().prtyp[i], "M1")) continue;
        found = true;
        if (i < g<PrintOptions>().Prendung.size()) g<Session>().progendung = g<PrintOptions>().Prendung[i];
        if (i < g<PrintOptions>().pransi.size()) g<Session>().progansi = g<PrintOptions>().pransi[i];
        g<Session>().progpfad = g<PrintOptions>().prpfad[i];
        if (withKind && i < g<PrintOptions>().progkenne.size()) g<PrintOptions>().cprogkenne = g<PrintOptions>().progkenne[i];
    }
    // When no entry was found, the globals still hold the values of an earlier lookup.
    return found;
}

// The path of a file in the system's form on this machine.
std::string nativeFile(std::string_view name) {
    try {
        return os::native(xb::alltrim(name));
    } catch (const std::exception&) {
        // A name that cannot be converted is passed on as it was given, only trimmed, so the
        // hand-over goes on.
        return xb::alltrim(name);
    }
}

os::MailMessage message(std::string_view cTo, std::string_view cCC, std::string_view cSubject,
                        std::string_view cBody) {
    // Each address list gets one entry or none, and mailArguments tests for empty before it takes
    // the front. The subject loses only its trailing blanks, which come from the padded input
    // field; the body stays as it is.
    os::MailMessage m;
    if (!xb::alltrim(cTo).empty()) m.to.push_back(xb::alltrim(cTo));
    if (!xb::alltrim(cCC).empty()) m.cc.push_back(xb::alltrim(cCC));
    m.subject = xb::rtrim(cSubject);
    m.body = std::string(cBody);
    return m;
}

// A compose value of the "-compose" list: quoted, and encoded so that no apostrophe,
// comma or line break of the text can end it.
std::string composeValue(std::string_view key, std::string_view value, std::string_view keep = {}) {
    // Key subject with value LS12 gives subject='LS12'. The characters in `keep` are handed to the
    // encoder as the ones to leave as they are, such as the "@" of an address.
    return std::string(key) + "='" + os::percentEncode(value, keep) + "'";
}

// The diagnostic record of the last hand-over, written when the workstation holds a
// table "test.dbf".
void diagnosticRecord(const std::vector<std::string>& args, const std::string& program) {
    const std::string file = g<Folders>().localpfad + "test.dbf";
    if (!os::isFile(file)) return;
    dbf::Workspace& ws = dbf::workspace();
    // The select below changes the current work area, and callers go on working in theirs.
    const KeepSelected keep;
    dbf::WorkArea& a = ws.select(ws.lowestFree());
    // The zap below needs exclusive use. If the table is held elsewhere, no record is written and
    // the mail goes out all the same.
    if (a.open(nativeFile(file), "TESTDBF", dbf::OpenMode::Exclusive)) {
        std::string line;
        for (const auto& arg : args) line += (line.empty() ? "" : " ") + arg;
        a.zap();
        a.appendBlank();
        if (a.hasField("ZEILE")) a.fieldPut("ZEILE", xb::Value("Cparams= " + line));
        if (a.hasField("DATUM")) a.fieldPut("DATUM", xb::Value(xb::Date::today()));
        if (a.hasField("ZEIT")) {
            const std::time_t now = std::time(nullptr);
            // Eight characters for hours, minutes and seconds with their colons, and one for the
            // terminating zero.
            char buf[9];
            std::strftime(buf, sizeof buf, "%H:%M:%S", std::localtime(&now));
            a.fieldPut("ZEIT", xb::Value(std::string(buf)));
        }
        a.appendBlank();
        if (a.hasField("ZEILE")) a.fieldPut("ZEILE", xb::Value("progvar3= " + program));
        a.close();
    }
}

}  // namespace

std::vector<std::string> mailArguments(std::string_view kind, std::string_view cTo, std::string_view cCC,
                                       std::string_view cSubject, std::string_view cBody,
                                       std::string_view cAttach, const std::vector<std::string>& further) {
    // The first letter of `kind` picks the form of the command line: "M", "T", "W" or "X". Any
    // other kind, an empty one included, gives an empty list, which SMail takes as nothing to
    // start.
    const os::MailMessage m = message(cTo, cCC, cSubject, cBody);
    // The further files go with the attachment, never without it.
    std::vector<std::string> files;
    if (!xb::alltrim(cAttach).empty()) {
        files.push_back(nativeFile(cAttach));
        for (const std::string& f : further)
            if (!xb::alltrim(f).empty()) files.push_back(nativeFile(f));
    }
    std::vector<std::string> args;
    // The substr(7) cuts the seven characters of "mailto:" from the address.
    if (beginsWith(kind, "M")) {
        // The "/m" switch takes a mailto address without its scheme; "/a" one file.
        args = {"/c", "IPM.Note", "/m", os::mailtoUrl(m).substr(7)};
        // Only the first file fits this form. SMail names the others to the user, so the two
        // places must stay in step.
        if (!files.empty()) {
            args.push_back("/a");
            args.push_back(files.front());
        }
    } else if (beginsWith(kind, "T")) {
        std::vector<std::string> parts;
        if (!m.to.empty()) parts.push_back(composeValue("to", m.to.front(), "@"));
        if (!m.cc.empty()) parts.push_back(composeValue("cc", m.cc.front(), "@"));
        if (!m.subject.empty()) parts.push_back(composeValue("subject", m.subject));
        // The test looks at the trimmed body, but the text is passed with its own blanks and line
        // breaks.
        if (!xb::alltrim(cBody).empty()) parts.push_back(composeValue("body", cBody));
        // The files as one list of addresses, parted by commas the encoding leaves in none.
        std::string list;
        for (const std::string& f : files) list += (list.empty() ? "" : ",") + os::percentEncode("file://" + f, "/:");
        if (!files.empty()) parts.push_back("attachment='" + list + "'");
        std::string fields;
        // All fields form one single argument behind "-compose", parted by commas; the quotes
        // around each value keep the list of attachments together.
        for (const auto& p : parts) fields += (fields.empty() ? "" : ",") + p;
        args = {"-compose", fields};
    } else if (beginsWith(kind, "W")) {
        os::MailMessage w = m;
        w.cc.clear();  // this form carries no copy address
        std::string url = os::mailtoUrl(w);
        // The address is searched anew for each file: if it has no "?" yet, the first file is
        // joined with "?" and the second with "&".
        for (const std::string& f : files)
            url += std::string(url.find('?') == std::string::npos ? "?" : "&") + "attachment=" + os::percentEncode(f, "/");
        args = {"/mailurl:" + url};
    } else if (beginsWith(kind, "X")) {
        // The desktop's mail client: the files attached, the rest as a mailto address
        // with subject and body percent-encoded.
        for (const std::string& f : files) {
            // Every file gets a switch of its own, and the mailto address has to follow as the
            // last argument.
            args.push_back("--attach");
            args.push_back(f);
        }
        args.push_back(os::mailtoUrl(m));
    }
    return args;
}

namespace {

// Starts the mail program; a program that cannot be started is said, not passed over.
constexpr const char* kDesktopMail = "xdg-email";

// Answers whether the mail was handed over. The desktop's hand-over ends at once and
// says by its exit code whether a mail client took the mail; a mail program of the
// program list stays open with its window and is not waited for.
bool startMail(const std::string& program, const std::vector<std::string>& args) {
    // The program name alone decides whether the start is waited for, so the desktop's mailer must
    // be passed as this very constant.
    const bool desktop = program == kDesktopMail;
    const int answer = os::launcher().start(program, args, desktop);
    // A negative answer means that the program did not start. A positive one counts as a failure
    // only for the desktop's mailer, whose exit code was waited for.
    if (answer < 0) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Das Mailprogramm " + program + " konnte nicht gestartet werden"});
        return false;
    }
    if (desktop && answer != 0) {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 2,
             {"Die Mail wurde nicht übergeben: " + program + " endete mit Fehler " + std::to_string(answer),
              "Ist auf diesem Arbeitsplatz ein Mailprogramm eingerichtet?"});
        return false;
    }
    return true;
}

}  // namespace

bool SMail(std::string_view cTo, std::string_view cCC, std::string_view cSubject, std::string_view cBody,
           std::string_view cAttach, const std::vector<std::string>& further) {
    // The answer is not used: without an "M1" entry the kind and path of the last lookup remain in
    // force.
    mailProgram(true);
    const std::string& kind = g<PrintOptions>().cprogkenne;
    const std::vector<std::string> args = mailArguments(kind, cTo, cCC, cSubject, cBody, cAttach, further);
    // True here means that nothing failed, not that a mail program was started.
    if (args.empty()) return true;
    // The box comes before the start, so the user knows which files to add by hand once the mail
    // window is open. With two further files it has three lines, the request and two names.
    if (beginsWith(kind, "M") && !xb::alltrim(cAttach).empty()) {
        std::vector<std::string> lines;
        for (const std::string& f : further)
            if (!xb::alltrim(f).empty()) lines.push_back(nativeFile(f));
        if (!lines.empty()) {
            lines.insert(lines.begin(), "Das Mailprogramm nimmt nur einen Anhang; bitte hängen Sie von Hand an:");
            nbox(g<Messages>().wz, g<DialogState>().wnr, static_cast<double>(lines.size()), lines);
        }
    }
    // For kind "X" the path in the program list is ignored and the desktop's mailer is started
    // instead.
    const bool desktop = beginsWith(g<PrintOptions>().cprogkenne, "X");
    diagnosticRecord(args, desktop ? kDesktopMail : g<Session>().progpfad);
    return startMail(desktop ? kDesktopMail : programPath(g<Session>().progpfad), args);
}

bool DC_SendMailToDefault(std::string_view cTo, std::string_view cCC, std::string_view cSubject,
                          std::string_view cBody, std::string_view cAttach) {
    // Goes past the program list altogether: the kind is fixed to "X", and no further files are
    // attached.
    return startMail(kDesktopMail, mailArguments("X", cTo, cCC, cSubject, cBody, cAttach));
}

// The return value is true in every case; the verdict is in m.weiter, which the input field's
// check tests as well. Besides judging the address, it saves an accepted one with the person.
bool mailpruef(MailState& m) {
    if (!xb::alltrim(m.persmail1).empty()) {
        m.klammeraffe = static_cast<double>(xb::at("@", m.persmail1));
        m.dot = static_cast<double>(xb::at(".", m.persmail1));
        if (m.klammeraffe > 0 && m.dot > 0 && os::isMailAddress(xb::alltrim(m.persmail1))) {
            // The write goes to the record that offerMail has left current in addressArea, so that
            // area must not be moved while the dialog is open.
            if (g<PrintOptions>().persnrdff != 0 && m.addressArea != 0) {
                dbf::Workspace& ws = dbf::workspace();
                const KeepSelected keep;
                dbf::WorkArea& a = ws.select(m.addressArea);
                // If the record cannot be locked, the address is not saved but still used for this
                // mail.
                if (a.used() && !a.eof() && reclock()) {
                    a.fieldPut("ADR4", xb::Value(xb::alltrim(m.persmail1)));
                    a.commit();
                }
            }
            m.mailversand = "J";
            m.weiter = true;
        } else {
            nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {xb::alltrim(m.persmail1) + " ist keine Mailadresse"});
            m.mailversand = "N";
            m.weiter = false;
            m.mailadresse = "unkorrekte Mailadresse";
        }
    } else {
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Ohne Mailadresse ist ein Aufruf des Mailprogramms nicht möglich"});
        m.mailversand = "N";
        m.weiter = false;
        m.mailadresse = "fehlende Mailadresse";
    }
    // Esc must be able to leave the field, even with an empty or rejected address in it.
    if (ui::lastKey() == ui::key::Esc) m.weiter = true;
    // The input field takes its width from the text, so a short address is filled up to 35
    // characters. A longer one keeps its full length.
    m.persmail1 = xb::padr(m.persmail1, std::max<std::size_t>(35, xb::len(m.persmail1)));
    return true;
}

namespace {

// What the offer of one printout reads, as the print pass left it.
struct HeldOffer {
    // Copies of the globals: a further printout may overwrite them before the held offer is made.
    std::string pdfmaildf, ctarget, dokname1, cbetreff, faktart;
    double persnrdff = 0;
};

struct MailHold {
    bool holding = false;
    std::vector<HeldOffer> offers;
};

MailHold& mailHold() {
    // One hold for the whole program: mailaufruf fills it, and MailAfterEInvoice switches and
    // empties it.
    static MailHold h;
    return h;
}

// The offer itself: the question, the address, the hand-over.
bool offerMail(const std::vector<std::string>& further);

}  // namespace

bool mailaufruf() {
    MailState m;
    // The mail question needs both a mail program in the list and rcopie. The lookup sets path,
    // ending and character set here, but leaves cprogkenne alone until SMail.
    if (mailProgram(false) && g<PrintOptions>().rcopie) m.mailschalter = "J";
    if (beginsWith(g<PrintOptions>().pdfmaildf, "J")) {
        g<PrintOptions>().ctarget = ctargetpruef(g<PrintOptions>().ctarget);
        // A copy of the same name from an earlier run is removed even if no mail will be offered,
        // as the test of the mail switch comes only afterwards.
        const std::string copy = g<PrintOptions>().mailpfad + g<PrintOptions>().ctarget + ".rrw";
        if (os::isFile(copy)) os::deleteFile(copy);
    }
    if (!beginsWith(g<PrintOptions>().pdfmaildf, "J") || m.mailschalter != "J") return true;
    // While an e-invoice is pending, the offer is only noted. Its files do not have to exist yet;
    // offer() brings them along later.
    if (mailHold().holding) {
        const PrintOptions& o = g<PrintOptions>();
        mailHold().offers.push_back({o.pdfmaildf, o.ctarget, o.dokname1, o.cbetreff, g<Session>().faktart, o.persnrdff});
        return true;
    }
    return offerMail({});
}

// The former state is read before the body overwrites it, so an object inside the life of another
// gives back what it found.
MailAfterEInvoice::MailAfterEInvoice() : before_(mailHold().holding) {
    mailHold().holding = g<FirmSettings>().isxrechnung && available("xrechnung");
}

MailAfterEInvoice::~MailAfterEInvoice() {
    mailHold().holding = before_;
    // Offers not fetched by then are dropped without a question, so offer() has to be called while
    // the object still lives.
    mailHold().offers.clear();
}

void MailAfterEInvoice::offer(const std::vector<std::string>& further) {
    std::vector<HeldOffer> offers;
    // The list is taken out and the former state set back before the first dialog, so a printout
    // ending from here on is not caught by this hold.
    offers.swap(mailHold().offers);
    mailHold().holding = before_;
    PrintOptions& o = g<PrintOptions>();
    for (std::size_t i = 0; i < offers.size(); ++i) {
        const HeldOffer& h = offers[i];
        // offerMail reads the globals, so each held set is put back first. Afterwards the values
        // of the last offer remain in them.
        o.pdfmaildf = h.pdfmaildf, o.ctarget = h.ctarget, o.dokname1 = h.dokname1, o.cbetreff = h.cbetreff;
        o.persnrdff = h.persnrdff;
        g<Session>().faktart = h.faktart;
        // With two held offers the further files go with the first mail alone, and the second gets
        // an empty list.
        offerMail(i == 0 ? further : std::vector<std::string>{});
    }
}

namespace {

bool offerMail(const std::vector<std::string>& further) {
    MailState m;
    dbf::Workspace& ws = dbf::workspace();
    const KeepSelected keep;

    g<PrintOptions>().dokname1 = ctargetpruef(g<PrintOptions>().dokname1);
    if (g<PrintOptions>().persnrdff != 0) {
        // The type of document decides the address table: a faktart beginning with "L" looks in
        // LIEFDAT, any other in PERSDAT.
        const int number = beginsWith(g<Session>().faktart, "L") ? area::LIEFDAT : area::PERSDAT;
        dbf::WorkArea& a = ws.select(number);
        if (a.used()) {
            if (a.orderCount() > 0) a.setOrder(1);
            if (recordOfNumber(a, personNumber(number == area::LIEFDAT), g<PrintOptions>().persnrdff)) {
                m.persmail1 = a.fieldGet("ADR4").text();
                // Remembered only when the person was found; mailpruef writes a corrected address
                // back to this record.
                m.addressArea = number;
            } else {
                // Blanks give the address field of the second dialog a width to type in.
                m.persmail1 = std::string(50, ' ');
            }
        }
    }
    g<DialogState>().wnr = "H9111";
    // Padded for the input fields only: the document name is trimmed again after the dialog, the
    // subject in message().
    g<PrintOptions>().dokname1 = xb::padr(g<PrintOptions>().dokname1, std::max<std::size_t>(30, xb::len(g<PrintOptions>().dokname1)));
    g<PrintOptions>().cbetreff = xb::padr(g<PrintOptions>().cbetreff, std::max<std::size_t>(40, xb::len(g<PrintOptions>().cbetreff)));
    const double hz = g<Workstation>().hz;
    {
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "Versand per Mail J/N");
        gl.get(3 + hz, 35, ui::anchor(m.mailversand, "mailversand"), "!").withValid(startsWithOneOf(m.mailversand, "JN"));
        gl.text(4.5, 5, "Betreff");
        gl.get(4.5 + hz, 35, ui::anchor(g<PrintOptions>().cbetreff, "cbetreff"));
        gl.text(6, 5, "Dokumentname (Anhang)");
        gl.get(6 + hz, 35, ui::anchor(g<PrintOptions>().dokname1, "dokname1"));
        okCancelButtons(gl, 8);
        // Cancelling, like answering "N", is no failure, so the answer is true.
        if (!ReadGui(gl, "Abfrage Mailversand")) return true;
    }
    g<PrintOptions>().dokname1 = xb::alltrim(g<PrintOptions>().dokname1);
    // The name LS12 becomes LS12.PDF, while a name already ending in .PDF stays as it is.
    if (xb::right(g<PrintOptions>().dokname1, 4) != ".PDF") g<PrintOptions>().dokname1 += ".PDF";
    m.cattach = g<PrintOptions>().dokname1;
    if (m.mailversand != "J") return true;

    m.mailadresse = xb::alltrim(m.persmail1).empty() ? "fehlende Mailadresse" : "Mailadresse";
    // An address on file with both "@" and "." goes straight to the hand-over. Without one of them
    // the second dialog asks for it, and only there does mailpruef run.
    if (xb::at("@", m.persmail1) > 0 && xb::at(".", m.persmail1) > 0) {
        m.weiter = true;
    } else {
        m.weiter = false;
        g<DialogState>().wnr = "9xxxx";
        ui::GetList gl;
        gl.text(1, 60, g<DialogState>().wnr);
        gl.text(3, 5, "Versand per Mail");
        gl.text(3, 35, m.mailversand);
        gl.text(4.5, 5, "Betreff");
        gl.text(4.5, 35, g<PrintOptions>().cbetreff);
        gl.text(6, 5, "Dokumentname");
        gl.text(6, 35, g<PrintOptions>().dokname1);
        gl.text(7.5, 5, m.mailadresse);
        // mailpruef has to stand first, since it sets the m.weiter tested behind it.
        gl.get(9 + hz, 5, ui::anchor(m.persmail1, "persmail1")).withValid([&m] { return mailpruef(m) && m.weiter; });
        if (!ReadGui(gl, "Abfrage Mailversand")) {
            // Unlike the first dialog, leaving this one also raises esca.
            g<DialogState>().esca = true;
            return true;
        }
    }
    m.persmail1 = xb::alltrim(m.persmail1);
    // From here on dokname1 carries the full path, so the name must be complete with its ending
    // before this.
    g<PrintOptions>().dokname1 = g<PrintOptions>().mailpfad + g<PrintOptions>().dokname1;
    m.cattach = g<PrintOptions>().dokname1;
    if (!os::isFile(m.cattach)) {
        g<DialogState>().wnr = "H9112";
        nbox(g<Messages>().wz, g<DialogState>().wnr, 1, {"Datei " + m.cattach + " nicht am angegebenen Ort"});
        const xb::Value picked = DC_PopFile(xb::Value(""), xb::Value(xb::alltrim(g<PrintOptions>().mailpfad)), xb::Value("*.pdf"),
                                            xb::Value("Auswahl der PDF-Datei"));
        // An answer that is no text leaves the attachment empty; mailArguments then leaves out the
        // further files too, and the mail goes without any.
        m.cattach = picked.isText() ? picked.text() : std::string();
        // A cancelled picker answers its start pattern: nothing was chosen.
        if (m.cattach.find('*') != std::string::npos) return true;
    }
    // The result is not passed on: startMail has already told the user of a failure.
    SMail(m.persmail1, m.cc, g<PrintOptions>().cbetreff, m.cbody, m.cattach, further);
    return true;
}

}  // namespace

}  // namespace veq
