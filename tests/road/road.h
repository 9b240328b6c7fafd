#pragma once
// The road tests: journeys a new office takes, from a fresh installation made by the
// installation tool's own function, through the program's menu, to the printed PDF.
// A journey uses what a user uses: menu items chosen by their captions, answers typed
// into the dialogs (the headless front end's script, addressed by bound names or help
// ids), printouts read back with pdftotext. Internal functions are not called; the
// tables are only read, to check what a journey left behind.
//
//   class InvoiceRoad : public veq::road::Road {};
//   TEST_F(InvoiceRoad, ACustomerIsEntered) {
//       drive([&] {
//           user.dialog("H0500").type("persnrsuch", "1").press("OK");   // what comes next
//           user.dialog("H0501").type("KURZNAME", "MEIER").press("OK");
//           user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
//           choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
//       });
//       EXPECT_EQ(rows("PERSDAT").at(0).at("KURZNAME"), "MEIER");
//   }
//
// drive() starts the program on the installation (a first start: the start page is
// confirmed and the firm's data typed as `firm` holds them), runs the journey inside
// the program's event loop and ends the program through "~Ende > ~Beenden". Each
// choose() fails the test when the item is missing or disabled, or when an expected
// dialog or message did not come while the item ran; drive() fails it when an action
// wrote the error log. A second drive() is the next
// start of the program on the same installation.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "data/listfolder.h"
#include "data/netfunkt.h"
#include "dbf/table.h"
#include "frame/frame_support.h"
#include "frame/menuframe.h"
#include "frame/veqmenu.h"
#include "os/path.h"
#include "registration.h"
#include "state/actions.h"
#include "support/pdftext.h"
#include "tables/catalogue.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "ui/mainwindow.h"
#include "xb/date.h"
#include "xb/text.h"

namespace veq::road {

namespace fs = std::filesystem;

// A record as its fields' text, trimmed ("275.00", "20261219", "J", "Hauptstraße 1").
using Record = std::map<std::string, std::string>;

// The firm a journey's office is: typed into the firm's data at the first start.
struct Firm {
    std::string name = "Elektro Muster GmbH";
    std::string street = "Hauptstraße 1";
    std::string postcode = "12345";
    std::string town = "Musterstadt";
    std::string phone = "0123 456789";
    std::string mail = "info@elektro-muster.de";
    std::string web = "www.elektro-muster.de";
    std::string taxNumber = "12/345/67890";
    std::string vatId = "DE123456789";
    std::string iban = "DE02120300000000202051";
    std::string bic = "BYLADEM1001";
    std::string bank = "Musterbank";
    std::string director = "Max Muster";
    std::string registry = "Amtsgericht Musterstadt HRB 1234";
};

class Road : public ::testing::Test {
protected:
    test::FrameInstallation inst{true, false};  // veq-install's installation in a temporary folder
    ui::headless::Script user;     // the user: what comes, what is typed
    Firm firm;

    // The title of the job editor, which many journeys pass through.
    static constexpr const char* kEditor = "Bearbeitung des gewünschten Auftrags";

    // R on a job that a booked invoice billed asks which invoice its list is for, where a
    // further one would deduct otherwise: the journeys print that invoice again, unless they
    // answer the question themselves.
    Road() : saved_(actionTable()) { user.tolerate("H10-09").type("antwort", "J").press("OK"); }
    ~Road() override {
        actionTable() = saved_;
        resetMainWindow();
    }

    // One run of the program with `journey` as what the user does at the menu. With
    // `besideAnother`, another workstation runs the program already: the start asks
    // whether to start once more, and the user says yes.
    void drive(const std::function<void()>& journey, bool besideAnother = false) {
        if (runs_ > 0) at_->startHere();
        actionTable() = programActions();
        resetMainWindow();
        if (besideAnother) user.dialog("Mehrfachaufruf des Programms").type("userantwort", "J").key(ui::key::Enter);
        user.dialog("VEQ Auftragsbearbeitung - Startseite").key(ui::key::Enter);
        if (runs_ == 0) firmData();
        Shell shell(*this, journey);
        EXPECT_EQ(MAIN("", shell), 0);
        EXPECT_TRUE(shell.ended) << "the program ends through its menu";
        listenordnerFreigeben();  // an ended program holds no list folder of its own
        ++runs_;
        if (!user.done()) ADD_FAILURE() << "expected, never shown:\n" << user.transcript();
        const std::string log = os::native(errorLogName());
        const std::string logged = fs::exists(log) ? testsupport::capture("cat '" + log + "'") : std::string();
        if (!loggedExpected_.empty()) {
            EXPECT_NE(logged.find(loggedExpected_), std::string::npos) << "the error log lacks " << loggedExpected_;
            fs::remove(log);
        } else if (fs::exists(log)) {
            ADD_FAILURE() << "an action failed:\n" << logged;
        }
        loggedExpected_.clear();
    }
    // The next drive() ends an action on a damaged file, which the error log names with
    // `text`: the log is read and taken away then, not taken for a failure.
    void expectLogged(std::string text) { loggedExpected_ = std::move(text); }

    // Drive `letter` of the installation at `root` is the folder `folder`, made when
    // missing: the program sees it from its next start on.
    static void mapDrive(const fs::path& root, char letter, const fs::path& folder) {
        fs::create_directories(folder);
        std::ofstream(root / "laufwerke.conf", std::ios::app) << letter << " = " << folder.string() << "\n";
    }

    // The journeys from here on run on `other`, an installation made after the earlier
    // journeys (whose making left the program on it): the next drive() is its first start.
    void moveTo(test::FrameInstallation& other) {
        at_ = &other;
        runs_ = 0;
    }

    // Customer 1 "MEIER", Hans Meier, entered through the menu; `withAddress`: at
    // Bahnhofstraße 5, 10115 Berlin.
    void customerMeier(bool withAddress = true) {
        user.dialog("H0500").type("persnrsuch", "1").press("OK");
        auto& master = user.dialog("H0501").type("KURZNAME", "MEIER").type("ADR1", "Hans Meier");
        if (withAddress) master.type("ADR3", "Bahnhofstraße 5").type("plzdf", "10115").type("ortdf", "Berlin");
        master.press("OK");
        user.dialog("H0503").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Kundenstammdaten", "~Korrektur/Erfassung Kunden"});
    }
    // An own article entered through the menu, supplier and groups as proposed: `price`
    // its list and its net price.
    void ownArticle(const std::string& key, const std::string& text, const std::string& price) {
        user.dialog("Artikelschlüssel eingeben").type("artschdf", key).press("OK");
        user.dialog("Bearbeitung eines Artikeldatensatzes").type("ARTTEXT1", text).type("LPREIS", price)
            .type("npreisdf", price).press("OK");
        user.dialog("Erfassung Stammdaten Auftrag").type("antwort", "N").key(ui::key::Enter);
        choose({"~Stammdaten", "~Artikel", "~Artikelerfassung/ Korrektur"});
    }

    // `quantity` of the article `article` sold over the counter to customer 1, the receipt
    // put out under the number its header dialog proposes; `proposed`, where given, is
    // what that number must be.
    void cashSale(const std::string& quantity = "2", const std::string& proposed = "",
                  const std::string& article = "KABEL1") {
        user.dialog("H1600").type("persnrsuch", "1").press("OK");
        user.dialog(kEditor).key('n').press("OK");
        user.dialog("H1005").type("menge1df", quantity).type("artschdf", article).key(ui::key::Enter);
        user.dialog("H1005").press("OK");  // the value mask of the line
        user.dialog("H1008").type("antwort", "N").key(ui::key::Enter);
        user.dialog("H1601").check([proposed](ui::Dialog& d) {
            if (!proposed.empty()) {
                EXPECT_EQ(xb::alltrim(ui::headless::findItem(d, "bvnr")->buffer), proposed) << "the sale's number";
            }
        }).press("OK");
        user.message("H9001");
        user.preview().close();
        user.dialog("H9111").type("mailversand", "N").press("OK");
        user.dialog("H1603").type("antwort", "N").key(ui::key::Enter);
        choose({"~Bearbeitung", "~Direktverkauf (Barverkauf)"});
    }

    // Chooses a menu item by the captions that lead to it; what it shows must be what
    // the journey expected before.
    void choose(const std::vector<std::string>& path) {
        const std::string id = findItem(path);
        ASSERT_FALSE(id.empty()) << "no menu item " << joined(path);
        ASSERT_TRUE(mainWindow().enabled(id)) << joined(path) << " is disabled";
        const std::size_t before = user.record().size();
        try {
            EXPECT_TRUE(mainWindow().invoke(id)) << joined(path);
        } catch (const ui::headless::Failure& f) {
            ADD_FAILURE() << joined(path) << ": " << withoutHistory(f.what());
        }
        if (!user.done())
            ADD_FAILURE() << joined(path) << ": an expected dialog never came; shown:\n" << withoutHistory(shownSince(before));
    }

    // A script failure without the record of everything before it.
    static std::string withoutHistory(std::string text) {
        for (std::size_t at; (at = text.find("--- shown so far ---")) != std::string::npos;) {
            const std::size_t end = text.find("\n|", at);
            text.erase(at, end == std::string::npos ? std::string::npos : end - at);
        }
        return text;
    }
    // What the front end showed from the `from`th thing on, dialogs with their entries.
    std::string shownSince(std::size_t from) const {
        std::string out;
        for (std::size_t n = from; n < user.record().size(); ++n) {
            const auto& s = user.record()[n];
            out += s.dump.empty() ? s.title + " (" + s.helpId + ")\n" : s.finalDump.empty() ? s.dump : s.finalDump;
            for (const auto& l : s.lines) out += "  | " + l + "\n";
        }
        return out;
    }

    // The lines of every page of the messages `helpId` shown from the `from`th thing on,
    // without the pages' heads: a message too long for one window, read as one.
    std::vector<std::string> messageLinesSince(std::size_t from, std::string_view helpId) const {
        std::vector<std::string> said;
        for (std::size_t n = from; n < user.record().size(); ++n)
            if (const ui::headless::Seen& seen = user.record()[n];
                seen.kind == ui::headless::SeenKind::Message && seen.helpId == helpId)
                for (const std::string& l : seen.lines)
                    if (!l.starts_with("Seite ") && xb::alltrim(l) != helpId) said.push_back(l);
        return said;
    }

    // The records of a table of the catalogue ("PERSDAT"), or of a table by its name in
    // the system's form ("C:\VEQ\VORGANG\V10000"), deleted ones left out.
    std::vector<Record> rows(const std::string& table) const {
        std::string name = table;
        if (table.find('\\') == std::string::npos) {
            const TableDef* def = findTable(table);
            if (!def) ADD_FAILURE() << "no table " << table;
            if (!def) return {};
            name = folderOf(def->folder) + table;
        }
        std::vector<Record> out;
        auto t = dbf::Table::tryOpen(os::native(name + ".DBF"), dbf::OpenMode::ReadOnly);
        if (!t) ADD_FAILURE() << "cannot open " << name;
        if (!t) return out;
        std::vector<char> rec(static_cast<std::size_t>(t->recordLength()));
        for (std::uint32_t r = 1; r <= t->recCount(); ++r) {
            if (!t->readRecord(r, rec.data()) || dbf::Table::isDeleted(rec.data())) continue;
            Record row;
            for (int f = 0; f < t->fieldCount(); ++f) {
                const auto& def = t->fields()[static_cast<std::size_t>(f)].def;
                // Texts as the program reads them (the table's code page), others as stored.
                row[def.name] = xb::alltrim(def.type == 'C' ? t->getField(rec.data(), f).text()
                                                            : std::string(t->rawField(rec.data(), f)));
            }
            out.push_back(row);
        }
        return out;
    }

    // The text of the PDF a printout wrote, line by line as printed, by its file name
    // without ".PDF" ("R10000"),
    // found anywhere in the installation; empty (and a failure) when there is none.
    std::string pdf(const std::string& name) const {
        const fs::path file = pdfFile(name);
        if (file.empty()) ADD_FAILURE() << "no PDF " << name << " (there are: " << pdfNames() << ")";
        return file.empty() ? std::string() : testsupport::pdfLayoutText(file.string());
    }
    fs::path pdfFile(const std::string& name) const {
        for (const auto& e : fs::recursive_directory_iterator(at_->root()))
            if (e.is_regular_file() && xb::upper(e.path().filename().string()) == xb::upper(name + ".PDF")) return e.path();
        return {};
    }
    // Where `word` first stands on page 1 of a printout: its left and top edge in mm
    // from the page's; none when it is not there.
    std::optional<std::pair<double, double>> wordAt(const std::string& name, const std::string& word) const {
        const fs::path file = pdfFile(name);
        if (file.empty()) return std::nullopt;
        const std::string boxes = testsupport::capture("pdftotext -bbox -f 1 -l 1 -enc UTF-8 '" + file.string() + "' -");
        const std::string end = ">" + word + "</word>";
        const std::size_t at = boxes.find(end);
        if (at == std::string::npos) return std::nullopt;
        const std::size_t start = boxes.rfind("<word", at);
        auto attribute = [&](const char* key) {
            const std::size_t k = boxes.find(std::string(key) + "=\"", start);
            return std::stod(boxes.substr(k + std::string(key).size() + 2)) * 25.4 / 72;
        };
        return std::make_pair(attribute("xMin"), attribute("yMin"));
    }
    // The file names of every PDF in the installation, in the order of their names
    // (whatever order the folders are walked in), each followed by a blank.
    std::string pdfNames() const {
        std::vector<std::string> found;
        for (const auto& e : fs::recursive_directory_iterator(at_->root()))
            if (e.is_regular_file() && xb::upper(e.path().extension().string()) == ".PDF")
                found.push_back(e.path().filename().string());
        std::sort(found.begin(), found.end());
        std::string names;
        for (const std::string& name : found) names += name + " ";
        return names;
    }

    // A printed document carries the firm: the block, the sender line and the footer
    // with tax number, VAT id and bank.
    void expectFirm(const std::string& text) const {
        expectIn(text, {firm.name, firm.street, firm.postcode + " " + firm.town, firm.phone, firm.mail,
                        firm.name + " · " + firm.street + " · " + firm.postcode + " " + firm.town,
                        "Steuernummer: " + firm.taxNumber, "USt-IdNr.: " + firm.vatId, "IBAN " + firm.iban,
                        "BIC " + firm.bic, firm.bank});
    }
    // Every date of a document has its century: no "18.01.27" beside "19.12.2026".
    static void expectOneDateFormat(const std::string& text) {
        EXPECT_EQ(testsupport::shortDate(text), "") << "a date without its century\n" << text;
    }
    // What every printed document keeps to: each amount with the decimal comma, the
    // titles recapped at most once, and no carry-over ("Übertrag") after the totals.
    static void expectSoundPrint(const std::string& text) {
        EXPECT_EQ(testsupport::pointAmount(text), "") << "an amount with a decimal point\n" << text;
        const std::size_t recap = text.find("Zusammenstellung");
        EXPECT_TRUE(recap == std::string::npos || text.find("Zusammenstellung", recap + 1) == std::string::npos)
            << "the titles recapped twice\n" << text;
        const std::size_t totals = text.rfind("Nettobetrag");
        if (totals != std::string::npos) {
            EXPECT_EQ(text.find("Übertrag", totals), std::string::npos) << "a carry-over after the totals\n" << text;
        }
    }
    // Each of `parts` in the text, whatever the white space between its words (pdftotext
    // breaks a line where the form's fields meet).
    static void expectIn(const std::string& text, const std::vector<std::string>& parts) {
        const std::string flatText = flat(text);
        for (const auto& part : parts)
            EXPECT_NE(flatText.find(flat(part)), std::string::npos) << "missing: " << part << "\n" << text;
    }
    static std::string flat(const std::string& text) {
        std::string out;
        for (char c : text) {
            const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f';
            if (!space) out += c;
            else if (!out.empty() && out.back() != ' ') out += ' ';
        }
        return out;
    }
    // Today as the documents write it.
    static std::string today() { return xb::dtoc(xb::Date::today(), true); }

private:
    class Shell : public veq::Shell {
    public:
        Shell(Road& road, const std::function<void()>& journey) : road_(road), journey_(journey) {}
        bool ended = false;
        void openMainWindow(ui::MainWindow&, int, int) override {}
        void loop() override {
            journey_();
            if (!ended && !programEndRequested()) road_.choose({"~Ende", "~Beenden"});
        }
        void end() override { ended = true; }

    private:
        Road& road_;
        const std::function<void()>& journey_;
    };

    // The firm's data asked at the first start.
    void firmData() {
        user.dialog("H0455").type("FIRMA", firm.name).type("STRASSE", firm.street).type("PLZ", firm.postcode)
            .type("ORT", firm.town).type("TELEFON", firm.phone).type("MAIL", firm.mail).type("WWW", firm.web)
            .type("STEUERNR", firm.taxNumber).type("USTID", firm.vatId).type("IBAN", firm.iban).type("BIC", firm.bic)
            .type("BANKNAME", firm.bank).type("GF", firm.director).type("REGISTER", firm.registry).press("OK");
    }

    static std::string findItem(const std::vector<std::string>& path) {
        for (const auto& m : mainWindow().menus()) {
            if (m.caption != path.at(0)) continue;
            const std::vector<ui::MenuItem>* items = &m.items;
            for (std::size_t i = 1; i < path.size(); ++i) {
                auto it = std::find_if(items->begin(), items->end(), [&](const ui::MenuItem& e) { return e.caption == path[i]; });
                if (it == items->end()) return {};
                if (i + 1 == path.size()) return it->id;
                items = &it->items;
            }
        }
        return {};
    }
    static std::string joined(const std::vector<std::string>& path) {
        std::string s;
        for (const auto& p : path) s += (s.empty() ? "" : " > ") + p;
        return s;
    }

    ActionTable saved_;
    int runs_ = 0;
    std::string loggedExpected_;
    test::FrameInstallation* at_ = &inst;  // the installation the journeys run on
};

}  // namespace veq::road
