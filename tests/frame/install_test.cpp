// A new installation made into an empty folder opens as the start opens it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "common/help.h"
#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "frame/helpdocs.h"
#include "frame/install.h"
#include "state/folders.h"
#include "state/printoptions.h"
#include "frame/pfadein.h"
#include "frame/programm.h"
#include "print/shippedforms.h"
#include "frame/varinit.h"
#include "frame_support.h"
#include "data/workstation.h"
#include "support/earlierforms.h"
#include "support/files.h"
#include "support/officeusers.h"
#include "support/seekpass.h"
#include "support/tempdir.h"
#include "os/filetools.h"
#include "os/launcher.h"
#include "os/path.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "tables/catalogue.h"
#include "tables/stamsatz.h"
#include "dbf/table.h"
#include "ui/headless/script.h"
#include "xb/text.h"
#include "support/fieldpass.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

TEST(Install, EmptyFolderThenTheMasterSetOpens) {
    FrameInstallation inst;  // made by createInstallation
    // The folders of the path table, as the start reads them.
    g<Network>().plwdf = "C";
    dbf::workspace().select(98);
    ASSERT_TRUE(pfadopen());
    pfadeinlese();
    ui::headless::Script s;
    const DatopenResult r = datopen("S");
    EXPECT_TRUE(r.ok) << r.failed;
    EXPECT_TRUE(s.record().empty()) << s.transcript();
    EXPECT_TRUE(fs::is_regular_file(os::native("C:\\VEQ\\STAMM\\FIKONST1.DBF")));
    EXPECT_TRUE(fs::is_regular_file(os::native("C:\\VEQ\\VEQ\\ARTMATCH.NTX")));
}

// The firm constants editor opens the currency table: without it the first call of
// "~Firmenkonstanten" on a new installation ended the program as a missing table.
TEST(Install, TheCurrencyTableTheFirmEditorNeedsIsThere) {
    FrameInstallation inst;
    dbf::WorkArea& a = dbf::workspace().area(250);
    ASSERT_TRUE(a.open(os::native("C:\\VEQ\\STAMM\\VALUTA.DBF"), "", dbf::OpenMode::ReadOnly));
    a.goTop();
    EXPECT_EQ(a.recCount(), 1u);
    EXPECT_EQ(xb::rtrim(a.fieldGet("VALUTA").text()), "EUR");
    a.close();
}

// The job master list finds its work table and its form in a new installation.
TEST(Install, BringsTheJobListTableAndItsForm) {
    FrameInstallation inst(false);
    const InstallResult r = createInstallation(inst.root().string());
    ASSERT_TRUE(r.ok) << r.message;
    EXPECT_TRUE(fs::is_regular_file(os::native(g<PrintOptions>().rrwpfad + "pvdatlis.rrw")));
    EXPECT_TRUE(fs::is_regular_file(os::native(g<Folders>().alpfad + "PVORDAT.DBF")));
}

TEST(Install, RefusesAnExistingInstallation) {
    FrameInstallation inst;
    const InstallResult again = createInstallation(inst.root().string());
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.message.find("bereits"), std::string::npos);
}

// The check a backup script runs first: every journal settled ends with 0; a table
// another workstation holds open with its journal in use is named, and the check fails,
// so that the script does not copy a table in the middle of a change.
TEST(Install, TheJournalCheckFailsWhereAWorkstationHoldsATableWithItsJournal) {
    FrameInstallation inst;
    const std::string table = os::native("C:\\VEQ\\STAMM\\PERSDAT.DBF");
    const std::string journal = table.substr(0, table.size() - 3) + "JNL";
    dbf::workspace().closeAll();
    const JournalReport quiet = checkJournals(inst.root().string());
    EXPECT_TRUE(quiet.ok);
    EXPECT_TRUE(quiet.unsettled.empty());
    {
        test::OtherWorkstation other([table] {
            static std::unique_ptr<dbf::Table> t;
            t = dbf::Table::tryOpen(table, dbf::OpenMode::Shared);
            if (!t) return false;
            std::string rec(t->recordLength(), ' ');
            t->blankRecord(rec.data());
            t->appendRecord(rec.data(), false);
            t->flush();
            return true;
        });
        ASSERT_TRUE(other.held());
        ASSERT_TRUE(fs::exists(journal)) << "the workstation's journal beside its table";
        const JournalReport held = checkJournals(inst.root().string());
        EXPECT_FALSE(held.ok);
        ASSERT_EQ(held.unsettled.size(), 1u);
        EXPECT_NE(held.unsettled[0].find("In Gebrauch"), std::string::npos) << held.unsettled[0];
        EXPECT_NE(held.unsettled[0].find(table), std::string::npos) << held.unsettled[0];
    }
    // The workstation gone, its journal is settled.
    const JournalReport after = checkJournals(inst.root().string());
    EXPECT_TRUE(after.ok);
    EXPECT_TRUE(after.unsettled.empty());
    EXPECT_FALSE(fs::exists(journal));
}

// A member of a group of his own (the office's group one of his others) installs in a
// folder everybody writes of root's (1777, as /tmp): a tree made there would get his own
// group, which no other member enters. The installation refuses it, naming the folder and
// the command that gives the installation's folder to the office's group; once the
// administrator has done so, it is made and the second member starts. A tree an earlier
// version made so is named at the second member's start as the folder he may not enter,
// with the command that lets him in, not as a path table missing.
TEST(Install, AFolderEverybodyWritesOfRootsIsRefusedAndTheStartNamesAFolderTheMemberMayNotEnter) {
    testsupport::TempDir d;
    if (const std::string why = testsupport::whyNoOfficeUsers(d.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(d.path().c_str(), 0711);
    const fs::path everybodys = d.path() / "tmp", dir = everybodys / "veq";
    fs::create_directories(everybodys);
    ASSERT_EQ(::chown(everybodys.c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(everybodys.c_str(), 01777), 0);
    const testsupport::OfficeUser maker = testsupport::kUserAOfOwnGroup;
    const auto install = [&] {
        const InstallResult r = createInstallation(dir.string());
        return r.ok ? std::string("made") : r.message;
    };
    // The second member's start as far as the path table.
    const auto start = [&] {
        os::setDrives(installationDrives(dir.string()));
        os::drives().setCurrentDrive('C');
        ui::headless::Script s;
        s.tolerateMessages("H0000");
        dbf::workspace().select(area::XPFADE);
        try {
            if (!pfadopen()) return std::string("not opened");
        } catch (const ProgramEnd&) {
            return "ended: " + s.transcript();
        }
        dbf::workspace().closeAll();
        return std::string("opened");
    };
    const std::string refused = testsupport::runAs(maker, install);
    EXPECT_NE(refused.find("wird nicht angelegt"), std::string::npos) << refused;
    EXPECT_NE(refused.find(everybodys.string() + " ist für alle beschreibbar (Rechte 1777)"), std::string::npos)
        << refused;
    EXPECT_NE(refused.find("chgrp GRUPPE " + dir.string()), std::string::npos) << refused;
    EXPECT_FALSE(fs::exists(dir)) << "a tree no other member enters was made";

    // The tree as an earlier version made it there: the maker's own group.
    fs::create_directories(dir / "VEQ");
    testsupport::writeFile(dir / "VEQ" / "PFADE.DBF", "");
    for (const fs::path& p : {dir, dir / "VEQ", dir / "VEQ" / "PFADE.DBF"}) {
        ASSERT_EQ(::chown(p.c_str(), maker.uid, maker.own), 0);
        ASSERT_EQ(::chmod(p.c_str(), fs::is_directory(p) ? 02770 : 0660), 0);
    }
    const std::string told = testsupport::runAs(testsupport::kUserB, start);
    EXPECT_NE(told.find("(" + dir.string() + ") darf der Benutzer " + std::to_string(testsupport::kUserB.uid)),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("usermod -a -G " + std::to_string(maker.own)), std::string::npos) << told;
    EXPECT_EQ(told.find("weder im aktuellen Verzeichnis"), std::string::npos) << told;

    // The administrator gives the folder to the office's group: made, and the second starts.
    fs::remove_all(dir);
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 02770), 0);
    ASSERT_EQ(testsupport::runAs(maker, install), "made");
    EXPECT_EQ(testsupport::runAs(testsupport::kUserB, start), "opened");
}

// A member of a group of his own installs in a folder others write in that the refusal
// of a folder of root's does not meet: one everybody writes not sticky (0777 of root's or
// of his own group), a sticky one of his own group (1777 of the maker's own group, which
// no other member of the office is in), one of a group he is not of (0770, his own), one
// of the office's group it may not list (0730), a set-group one of his own group (2770, made
// without giving it the office's group) or one not set-group (0770). The tree made there
// gets his own group as well. Either the installation refuses, saying what stands in the
// way and what mends it, or the second member of the office enters the tree and writes in
// its master folder, under umask 022 and 077 alike; in a folder of the office's group
// (2770, 0770) it is made.
TEST(Install, AFolderEverybodyWritesGivesATreeTheSecondMemberWritesInOrIsRefused) {
    const testsupport::OfficeUser maker = testsupport::kUserAOfOwnGroup;
    const struct {
        const char* what;
        mode_t mode;
        uid_t owner;
        gid_t group;
        bool made;  // in a folder of the office's group
    } cases[] = {
        {"0777 of root's", 0777, 0, 0, false},
        {"1777 of the maker's own group", 01777, 0, maker.own, false},
        {"0777 of the maker's own group", 0777, 0, maker.own, false},
        {"0770 of a group the maker is not of, his own", 0770, maker.uid, testsupport::kStranger.group, false},
        {"0730 of the office's group, which it may not list", 0730, 0, testsupport::kOfficeGroup, false},
        {"2770 of the maker's own group (made without chgrp)", 02770, maker.uid, maker.own, false},
        {"0770 of the maker's own group", 0770, maker.uid, maker.own, false},
        {"2770 of the office's group", 02770, 0, testsupport::kOfficeGroup, true},
        {"0770 of the office's group, the maker's own", 0770, maker.uid, testsupport::kOfficeGroup, true},
    };
    for (const auto& c : cases) {
        for (const mode_t umask : {mode_t(022), mode_t(077)}) {
            SCOPED_TRACE(std::string(c.what) + ", umask " + std::to_string(umask));
            testsupport::TempDir d;
            if (const std::string why = testsupport::whyNoOfficeUsers(d.path()); !why.empty()) GTEST_SKIP() << why;
            ::chmod(d.path().c_str(), 0711);
            const fs::path everybodys = d.path() / "tmp", dir = everybodys / "veq";
            fs::create_directories(everybodys);
            ASSERT_EQ(::chown(everybodys.c_str(), c.owner, c.group), 0);
            ASSERT_EQ(::chmod(everybodys.c_str(), c.mode), 0);
            const std::string made = testsupport::runAs(maker, [&] {
                const InstallResult r = createInstallation(dir.string());
                return r.ok ? std::string("made") : r.message;
            }, umask);
            if (c.made) {
                EXPECT_EQ(made, "made");
            }
            if (made != "made") {  // refused: said why
                EXPECT_NE(made.find("wird nicht angelegt: " + everybodys.string()), std::string::npos) << made;
                EXPECT_NE(made.find("veq-install erneut aufrufen"), std::string::npos) << made;
                EXPECT_FALSE(fs::exists(dir)) << "a tree no other member enters was made";
                continue;
            }
            const std::string second = testsupport::runAs(testsupport::kUserB, [&] {
                const std::string master = (dir / "VEQ").string();
                if (::access(master.c_str(), X_OK) != 0) return std::string("may not enter ") + master;
                if (::access(master.c_str(), W_OK) != 0) return std::string("may not write in ") + master;
                if (::access(master.c_str(), R_OK) != 0) return std::string("may not list ") + master;
                return std::string("writes");
            });
            EXPECT_EQ(second, "writes") << "the tree was made and the second member can't work in it";
        }
    }
}

// An installation in a folder of the office's group whose master data folder another
// member (or an earlier version) made of his own group: the second member's start opens
// the path table, then the master data. It names the folder he may not enter, with the
// command that lets him in, not a table that does not exist.
TEST(Install, TheStartNamesTheMasterFolderTheMemberMayNotEnter) {
    testsupport::TempDir d;
    if (const std::string why = testsupport::whyNoOfficeUsers(d.path()); !why.empty()) GTEST_SKIP() << why;
    ::chmod(d.path().c_str(), 0711);
    const fs::path dir = d.path() / "veq";
    fs::create_directory(dir);
    ASSERT_EQ(::chown(dir.c_str(), 0, testsupport::kOfficeGroup), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 02770), 0);
    const testsupport::OfficeUser maker = testsupport::kUserAOfOwnGroup;
    ASSERT_EQ(testsupport::runAs(maker, [&] {
        const InstallResult r = createInstallation(dir.string());
        return r.ok ? std::string("made") : r.message;
    }), "made");
    const fs::path stamm = dir / "VEQ" / "STAMM";
    ASSERT_TRUE(fs::is_directory(stamm));
    ASSERT_EQ(::chown(stamm.c_str(), maker.uid, maker.own), 0);
    ASSERT_EQ(::chmod(stamm.c_str(), 02770), 0);
    const std::string told = testsupport::runAs(testsupport::kUserB, [&] {
        os::setDrives(installationDrives(dir.string()));
        os::drives().setCurrentDrive('C');
        ui::headless::Script s;
        for (const char* id : {"H0000", "H9006", "H9010", "H0001"}) s.tolerateMessages(id);
        dbf::workspace().select(area::XPFADE);
        try {
            if (!pfadopen()) return std::string("path table not opened");
            pfadeinlese();
            datopen("S");
        } catch (const ProgramEnd&) {
            return "ended: " + s.transcript();
        } catch (const std::exception& e) {
            return std::string("failed: ") + e.what() + "\n" + s.transcript();
        }
        dbf::workspace().closeAll();
        return "opened: " + s.transcript();
    });
    EXPECT_NE(told.find(stamm.string()), std::string::npos) << told;
    EXPECT_NE(told.find("usermod -a -G"), std::string::npos) << told;
    EXPECT_EQ(told.find("existiert nicht"), std::string::npos) << told;
}

TEST(Install, DriveMapOfTheInstallation) {
    FrameInstallation inst(false);
    const fs::path share = inst.root() / "share";
    fs::create_directories(share);
    os::DriveMap plain = installationDrives(inst.root().string());
    EXPECT_EQ(fs::path(plain.folder('F')), inst.root());
    EXPECT_EQ(fs::path(plain.folder('+')), inst.root());
    std::ofstream(inst.root() / kDriveSettingsFile) << "# Laufwerke\nF = " << share.string() << "\n+ = share\n";
    os::DriveMap set = installationDrives(inst.root().string());
    EXPECT_EQ(fs::path(set.folder('F')), share);
    EXPECT_EQ(fs::path(set.folder('+')), share);
    EXPECT_EQ(fs::path(set.folder('C')), inst.root());
}

TEST(Install, DefaultFolderFollowsXdgDataHome) {
    const char* old = std::getenv("XDG_DATA_HOME");
    const std::string keep = old ? old : "";
    ::setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(defaultInstallationDir(), "/tmp/xdg-test/veq");
    ::unsetenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (home) {
        EXPECT_EQ(defaultInstallationDir(), std::string(home) + "/.local/share/veq");
    }
    if (old) ::setenv("XDG_DATA_HOME", keep.c_str(), 1);
}


// Every table of the catalogue that lies in a folder of the path table is there with
// each index file its openers pass, whichever subsystem put it into the catalogue.
TEST(Install, EveryCatalogueTableOfTheFoldersWithItsIndexes) {
    FrameInstallation inst(false);
    const InstallResult r = createInstallation(inst.root().string());
    ASSERT_TRUE(r.ok) << r.message;
    int tables = 0;
    for (const TableDef& def : catalogue()) {
        const std::string folder = xb::alltrim(folderOf(def.folder));
        if (def.layout.empty() || def.onRequest || def.name.find('#') != std::string_view::npos || folder.empty()) continue;
        ++tables;
        EXPECT_TRUE(os::isFile(netpath(std::string(def.name), folder) + ".DBF")) << def.name << " in " << def.folder;
        for (const std::string& ix : openIndexFiles(def, def.name))
            EXPECT_TRUE(os::isFile(netpath(ix, folder) + ".NTX")) << ix << " of " << def.name;
    }
    EXPECT_EQ(r.tables.size(), static_cast<std::size_t>(tables) + 1);  // and the path table
    // The letterhead the firm constants' second page edits lies in the list folder.
    EXPECT_TRUE(os::isFile(netpath("PSFIRMA", g<Folders>().alpfad) + ".DBF"));
}

// The started program finds the desktop's programs: the office hand-over and the PDF
// viewer through xdg-open, the mail hand-over through xdg-email (kind "X").
TEST(Install, TheOutsideProgramsAreTheDesktops) {
    FrameInstallation inst;
    ui::headless::Script s;
    varinit();
    ASSERT_TRUE(programmlesen());
    EXPECT_EQ(xb::rtrim(g<Session>().progtyp), "O1");
    EXPECT_EQ(xb::rtrim(g<Session>().progpfad), "xdg-open");
    EXPECT_EQ(xb::rtrim(g<Session>().progendung), ".doc");
    EXPECT_EQ(xb::rtrim(g<PrintOptions>().cprogkenne), "X");
}

// F1 opens the help document of the window's help id with the desktop's PDF viewer;
// an id the installation has no row for opens the general help.
TEST(Install, HelpOpensTheDocumentOfTheHelpId) {
    FrameInstallation inst;
    ui::headless::Script s;
    varinit();
    ASSERT_TRUE(programmlesen());
    struct Case {
        const char* wnr;
        const char* document;
    };
    for (const Case c : {Case{"H0470     ", "STAMM.pdf"}, Case{"H3800", "DIENST.pdf"}, Case{"H10-05", "BEARB.pdf"},
                         Case{"H9006", "H9999.pdf"}, Case{"H7777", "H9999.pdf"}}) {
        os::ScopedRecordingLauncher launcher;
        g<DialogState>().wnr = c.wnr;
        EXPECT_TRUE(helpme());
        ASSERT_EQ(launcher->calls().size(), 1u) << c.wnr;
        EXPECT_EQ(launcher->calls()[0].program, "xdg-open");
        ASSERT_EQ(launcher->calls()[0].args.size(), 1u);
        const fs::path pdf = launcher->calls()[0].args[0];
        EXPECT_EQ(pdf.filename(), c.document) << c.wnr;
        EXPECT_TRUE(fs::is_regular_file(pdf)) << pdf;
    }
    EXPECT_TRUE(s.record().empty()) << s.transcript();
}

// Each help id a window or message of the program shows has its row in the help table.
TEST(Install, EveryHelpIdOfTheProgramHasAHelpRow) {
    std::set<std::string> rows;
    for (const HelpEntry& e : helpEntries()) rows.insert(e.id);
    // A help id in a source text: "H" and four or five digits, or "H10-05", quoted.
    auto helpIdAt = [](const std::string& text, std::size_t at) -> std::string {
        auto digit = [&](std::size_t i) { return i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); };
        std::size_t end = at + 1;
        while (digit(end) && end - at <= 5) ++end;
        if (end - at == 3 && end < text.size() && text[end] == '-' && digit(end + 1) && digit(end + 2)) end += 3;
        const std::size_t len = end - at;
        const bool plain = len == 5 || len == 6, series = len == 6 && text[at + 3] == '-';
        if (!(plain || series) || end >= text.size() || (text[end] != '"' && text[end] != ' ')) return {};
        return text.substr(at, len);
    };
    int seen = 0;
    for (const auto& f : fs::recursive_directory_iterator(fs::path(VEQ_SOURCE_DIR) / "src")) {
        if (f.path().extension() != ".cpp" && f.path().extension() != ".h") continue;
        std::ifstream in(f.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (std::size_t q = text.find("\"H"); q != std::string::npos; q = text.find("\"H", q + 1)) {
            const std::string id = helpIdAt(text, q + 1);
            if (id.empty()) continue;
            ++seen;
            EXPECT_TRUE(rows.contains(id)) << id << " in " << f.path().filename();
        }
    }
    EXPECT_GT(seen, 50);
}

// The help documents read back as their text in an independent PDF reader, umlauts too,
// and a text longer than a page runs on to further pages.
TEST(Install, HelpDocumentsAreReadableText) {
    testsupport::TempDir dir;
    std::string longText = "Lange Hilfe\n";
    for (int i = 1; i <= 130; ++i) longText += "Zeile " + std::to_string(i) + " (mit Klammern) \\ Größe\n";
    const fs::path file = dir.path() / "lang.pdf";
    std::ofstream(file, std::ios::binary) << textPdf(longText);
    auto reader = [](const std::string& args) {
        std::string out;
        FILE* p = ::popen(args.c_str(), "r");
        if (!p) return out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
        ::pclose(p);
        return out;
    };
    const std::string text = reader("pdftotext -layout '" + file.string() + "' - 2>&1");
    EXPECT_NE(text.find("Lange Hilfe"), std::string::npos) << text.substr(0, 400);
    EXPECT_NE(text.find("Zeile 130 (mit Klammern) \\ Größe"), std::string::npos);
    const std::string info = reader("pdfinfo '" + file.string() + "' 2>&1");
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages:\\s+3\\s"))) << info;

    writeHelpDocuments(dir.path().string());
    for (const HelpFile& f : helpFiles()) {
        if (f.name == "hilfen") continue;
        const std::string shown = reader("pdftotext '" + (dir.path() / (std::string(f.name) + ".pdf")).string() + "' - 2>&1");
        EXPECT_NE(shown.find(helpTitle(f.text)), std::string::npos) << f.name << ": " << shown.substr(0, 200);
    }
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// A customer master of an older layout, without the customer's VAT id, gets the field
// from the installation tool; its customers and its indexes stay as they were. A table
// from before the VAT id, one from before the Leitweg-ID and one from before the
// reverse-charge switch each get what they lack.
TEST(Install, TheUpgradeGivesTheCustomerMasterTheVatIdAndTheLeitwegId) {
    struct Older {
        std::size_t dropped;
        const char* last;
    };
    for (const Older& o : {Older{3, "DEBKTO"}, Older{2, "USTID"}, Older{1, "LEITWEGID"}}) {
        SCOPED_TRACE(o.last);
        FrameInstallation inst;
        fs::path table;
        for (const auto& e : fs::recursive_directory_iterator(inst.root()))
            if (xb::upper(e.path().filename().string()) == "PERSDAT.DBF") table = e.path();
        ASSERT_FALSE(table.empty());
        dbf::Structure older = st1();
        older.resize(older.size() - o.dropped);
        ASSERT_EQ(older.back().name, o.last);
        {
            dbf::workspace().closeAll();
            fs::remove(table);
            dbf::Table::create(table.string(), older);
            dbf::Workspace w;
            dbf::WorkArea& a = w.select(1);
            ASSERT_TRUE(a.open(table.string(), "PERSDAT", dbf::OpenMode::Exclusive));
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("PERSNR", xb::Value(std::string("42")));
            a.fieldPut("ADR1", xb::Value(std::string("Huber Bau GmbH")));
            a.commit();
            a.createIndex((table.parent_path() / "PERSDAT.NTX").string(), "val(persnr)");
        }
        const InstallResult r = upgradeInstallation(inst.root().string());
        EXPECT_TRUE(r.ok) << r.message;
        ASSERT_EQ(r.tables.size(), 1u);
        EXPECT_NE(xb::upper(r.tables[0]).find("PERSDAT.DBF"), std::string::npos) << r.tables[0];
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(table.string(), "PERSDAT", dbf::OpenMode::Shared));
        a.addIndex((table.parent_path() / "PERSDAT.NTX").string());
        EXPECT_TRUE(a.hasField("USTID"));
        EXPECT_TRUE(a.hasField("LEITWEGID"));
        EXPECT_TRUE(a.hasField("REVCHARGE"));
        ASSERT_TRUE(a.seek(testsupport::seekPass(), xb::Value(42.0, 0)));
        EXPECT_EQ(xb::alltrim(a.fieldGet("ADR1").text()), "Huber Bau GmbH");
        a.close();
        EXPECT_TRUE(upgradeInstallation(inst.root().string()).tables.empty()) << "today's layout is left alone";
    }
}

// Whether the form catalogue lists the form as an invoice or credit note and it prints
// a document.
bool invoiceForm(const fs::path& form) {
    const std::optional<FormEntryText> entry = shippedForm(form.stem().string());
    return entry && (entry->art == "FA" || entry->art == "GU") &&
           testsupport::readFile(form).find("table=\"PSDRUCK\"") != std::string::npos;
}

// The forms an earlier version installed, one of them changed by the office, get from
// the installation tool what today's printouts fill in: the invoice forms the note of an
// invoice without VAT right after their totals, the document forms' address windows the
// country's name in place of the mark, the measurement list a heading that fits, the
// receivables overview a sums row that adds up; the office's change kept; a second run
// and a new installation's forms are left alone.
TEST(Install, TheUpgradeBringsTheFormsOfAnEarlierVersionUpToDate) {
    FrameInstallation fresh;
    EXPECT_TRUE(upgradeInstallation(fresh.root().string()).forms.empty()) << "today's forms need nothing";

    FrameInstallation inst;
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_GE(earlier.size(), 29u) << "the document form's copies and their labour-cost variants, offer, measurements";
    const fs::path folder = earlier.front().parent_path();
    const fs::path invoice = folder / "rechnung.rrw", offer = folder / "angebot.rrw", measured = folder / "aufmlist.rrw";
    for (const fs::path& f : {invoice, offer, measured})
        EXPECT_NE(std::find(earlier.begin(), earlier.end(), f), earlier.end()) << f;
    std::string office = testsupport::readFile(invoice);
    const std::size_t net = office.find(">Nettobetrag<");
    ASSERT_NE(net, std::string::npos);
    office.replace(net, 13, ">Summe ohne Steuer<");
    testsupport::writeFile(invoice, office);

    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_EQ(r.forms.size(), earlier.size());
    for (const fs::path& f : earlier) {
        SCOPED_TRACE(f.filename().string());
        const std::string form = testsupport::readFile(f);
        if (form.find("<header table=\"PSDRUCK\"") != std::string::npos) {
            EXPECT_EQ(form.find("ALLTRIM(IKZ)"), std::string::npos) << "no window line of the mark";
            EXPECT_NE(form.find("<field name=\"LAND\"/>"), std::string::npos);
            // A unit price per 100 m printed with its four places, not cut to the cent.
            EXPECT_EQ(form.find("picture=\"@E 999,999.99\" when=\"EPREIS &lt;&gt; 0\"/>"), std::string::npos);
            EXPECT_NE(form.find("picture=\"@E 999,999.9999\" when=\".NOT. ABS(EPREIS - ROUND(EPREIS, 3))"),
                      std::string::npos);
        }
        if (!invoiceForm(f)) {
            EXPECT_EQ(form.find("USTHINWEIS"), std::string::npos) << "no note on an offer or a list";
            continue;
        }
        const std::size_t totals = form.find("alias=\"SUMMEN\"");
        const std::size_t note = form.find("<field name=\"USTHINWEIS\"");
        const std::size_t instalments = form.find("alias=\"RATEN\"");
        ASSERT_NE(note, std::string::npos);
        EXPECT_NE(form.find("<field name=\"USTIDS\""), std::string::npos);
        EXPECT_LT(form.find("</section>", totals), note) << "after the totals' section, not inside it";
        EXPECT_LT(note, instalments);
        EXPECT_EQ(form.find("alias=\"USTFREI\"", form.find("alias=\"USTFREI\"") + 1), std::string::npos) << "once";
    }
    EXPECT_NE(testsupport::readFile(invoice).find(">Summe ohne Steuer<"), std::string::npos) << "the office's change kept";
    EXPECT_NE(testsupport::readFile(measured).find("overflow=\"shrink\" minsize=\"6\">Artikel/Datum<"), std::string::npos);
    // The receivables overview's open net and VAT over the lines of its open gross, the
    // partial invoices' with them, as its sums row now says.
    const std::string overview = testsupport::readFile(folder / "r-umsatz.rrw");
    EXPECT_NE(overview.find("<sum name=\"SONETTO\" value=\"POS->NOBETRAG\"/>"), std::string::npos) << overview;
    EXPECT_NE(overview.find("<sum name=\"SOUST\" value=\"POS->OUST\"/>"), std::string::npos) << overview;
    EXPECT_NE(overview.find(">Summen ohne Teilrechnungen (*), offen mit ihnen<"), std::string::npos) << overview;
    // The cash receipt's unit price, too: the receipt is today's form again.
    EXPECT_EQ(testsupport::readFile(folder / "BV.rrw"), testsupport::readFile(fs::path(VEQ_SOURCE_DIR) / "reports/BV.rrw"));
    EXPECT_TRUE(upgradeInstallation(inst.root().string()).forms.empty()) << "once brought up to date, left alone";
}

// The office's invoice form is an invoice form by its kind in the form catalogue, not by
// a line it may have removed: the invoice without its service-date line gets the note,
// the order confirmation (a document form printing that line) gets none; an invoice form
// whose totals the office took out has no place for it and is named.
TEST(Install, TheUpgradeKnowsAnInvoiceFormByItsKindInTheCatalogue) {
    FrameInstallation inst;
    const std::vector<fs::path> earlier = testsupport::installEarlierForms(inst.root());
    ASSERT_FALSE(earlier.empty());
    const fs::path folder = earlier.front().parent_path();
    const fs::path invoice = folder / "rechnung.rrw", order = folder / "auftrag.rrw", rest = folder / "rest.rrw";
    for (const fs::path& f : {invoice, order, rest})
        ASSERT_NE(std::find(earlier.begin(), earlier.end(), f), earlier.end()) << f;
    testsupport::writeFile(invoice, testsupport::withoutServiceDateLine(testsupport::readFile(invoice)));
    std::string noTotals = testsupport::readFile(rest);
    const std::size_t totals = noTotals.find("alias=\"SUMMEN\"");
    ASSERT_NE(totals, std::string::npos);
    noTotals.replace(totals, 15, "alias=\"BETRAG\"");
    testsupport::writeFile(rest, noTotals);
    EXPECT_NE(testsupport::readFile(order).find("LEISTUNG"), std::string::npos) << "the order prints the line";

    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    EXPECT_NE(testsupport::readFile(invoice).find("<field name=\"USTHINWEIS\""), std::string::npos);
    EXPECT_EQ(testsupport::readFile(order).find("USTHINWEIS"), std::string::npos);
    EXPECT_EQ(testsupport::readFile(rest).find("USTHINWEIS"), std::string::npos);
    ASSERT_EQ(r.formsWithoutNote.size(), 1u) << ::testing::PrintToString(r.formsWithoutNote);
    EXPECT_NE(r.formsWithoutNote.front().find("rest.rrw"), std::string::npos) << r.formsWithoutNote.front();
}

}  // namespace
}  // namespace veq

namespace veq {
namespace {

// A new installation keeps where each invoice circle's and the credit notes' drawing
// begins: at its start number. A settings record from before that was kept gets the
// fields from the upgrade, its counters as they were and no beginning (nobody knows it).
TEST(Install, TheCountersBeginAtTheirStartNumbersAndAnOlderRecordGetsTheFields) {
    FrameInstallation inst;
    fs::path table;
    for (const auto& e : fs::recursive_directory_iterator(inst.root()))
        if (xb::upper(e.path().filename().string()) == "FIKONST1.DBF") table = e.path();
    ASSERT_FALSE(table.empty());
    const auto record = [&table] {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        EXPECT_TRUE(a.open(table.string(), "FIKONST1", dbf::OpenMode::Shared));
        a.goTop();
        std::map<std::string, std::string> out;
        for (const char* f : {"RNUMMER", "RNUMMERAB", "RNUMMER1AB", "RNUMMER2AB", "GNUMMER", "GNUMMERAB"})
            out[f] = a.hasField(f) ? xb::alltrim(a.fieldGet(f).text()) : "(none)";
        return out;
    };
    std::map<std::string, std::string> fresh = record();
    EXPECT_EQ(fresh["RNUMMERAB"] + " " + fresh["RNUMMER1AB"] + " " + fresh["RNUMMER2AB"] + " " + fresh["GNUMMERAB"],
              "10000 20000 30000 90000");

    dbf::workspace().closeAll();
    dbf::Structure older = st6();
    older.resize(older.size() - 4);
    ASSERT_EQ(older.back().name, "VAR05");
    fs::remove(table);
    dbf::Table::create(table.string(), older);
    {
        dbf::Workspace w;
        dbf::WorkArea& a = w.select(1);
        ASSERT_TRUE(a.open(table.string(), "FIKONST1", dbf::OpenMode::Exclusive));
        ASSERT_TRUE(a.appendBlank());
        a.fieldPut(testsupport::fieldPass(), "RNUMMER", xb::Value(std::string("R-4711")));
        a.fieldPut(testsupport::fieldPass(), "GNUMMER", xb::Value(std::string("G-12")));
        a.commit();
    }
    const InstallResult r = upgradeInstallation(inst.root().string());
    EXPECT_TRUE(r.ok) << r.message;
    ASSERT_EQ(r.tables.size(), 1u);
    EXPECT_NE(xb::upper(r.tables[0]).find("FIKONST1.DBF"), std::string::npos) << r.tables[0];
    std::map<std::string, std::string> upgraded = record();
    EXPECT_EQ(upgraded["RNUMMER"] + " " + upgraded["GNUMMER"], "R-4711 G-12");
    EXPECT_EQ(upgraded["RNUMMERAB"] + upgraded["GNUMMERAB"], "");
}

}  // namespace
}  // namespace veq
