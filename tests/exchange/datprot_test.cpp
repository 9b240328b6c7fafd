// The protocol printout: each run not yet printed with its header lines and four lists,
// in the order the runs were read; the reorganisation's list of every line; and the
// lines of kind "D" removed only once the printout exists.
#include <gtest/gtest.h>

#include <filesystem>

#include "data/netfunkt.h"
#include "dbf/workspace.h"
#include "exchange/dataeinlese.h"
#include "exchange/datanormrun.h"
#include "exchange/datprot.h"
#include "frame/frame_support.h"
#include "frame/varinit.h"
#include "os/path.h"
#include "os/filetools.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/printoptions.h"
#include "state/session.h"
#include "ui/headless/script.h"
#include "ui/keys.h"
#include "xb/text.h"

namespace veq::test {
namespace {

namespace fs = std::filesystem;

// Each test starts from the same thirteen stored lines: twelve belong to the two runs and one to
// the reorganisation. The counts 13 and 12 further down rest on this list, so a line added here
// changes them too.
class Protocol : public ::testing::Test {
protected:
    FrameInstallation inst;
    // Copied before the constructor body puts the program's actions into the global table; the
    // destructor puts this copy back, so tests run later in the same process find the table as it
    // was.
    ActionTable saved = actionTable();
    ui::headless::Script script;

    Protocol() {
        actionTable() = programActions();
        varinit();
        // The printout's heading takes its date from here: 28 May 2024 is expected as "28.05.24"
        // on the page.
        g<Session>().arbdatum = xb::Date::fromYmd(2024, 5, 28);
        EXPECT_TRUE(datopen("S"));
        // Two runs not printed, in the order they wrote their lines, and a line of the
        // reorganisation between them.
        write({{"WWG2010224", "WG: EIWG2 fehlt - Einlesen abgewiesen"},
               {"WWG1010224", "WG: EIWG1 fehlt - Einlesen abgewiesen"},
               {"REIRG9010224", "RG - EIRG9 fehlt "},
               {"L010224", "Gelöschter Artikelschlüssel: EIA1"},
               {"L010224", "Gelöschter Artikelschlüssel: EIA2"},
               {"V010224", "V 010224 Erster Lauf"},
               {"VA010224", "zweiter Teil"},
               {"VB010224", "dritter Teil"},
               {"RG-Prüfung", "RG - EIRG7 fehlt - Rabattgruppendatei einlesen"},
               {"X20240301", "Art.nummer alt: A3              - neu: A4"},
               {"V20240301", "V;050;A;20240301"},
               {"VA20240301", ""},
               {"VB20240301", ""}});
    }
    ~Protocol() override { actionTable() = saved; }

    // The table is reopened and filled in the order of the list, and the commit lets keysLeft see
    // the lines through its own workspace. A failed ASSERT leaves just this function, but as a
    // fatal failure raised during construction it also keeps the test body from running.
    static void write(const std::vector<std::pair<std::string, std::string>>& lines) {
        dbf::Workspace& ws = dbf::workspace();
        ws.select(area::DATPROT).close();
        ASSERT_TRUE(netopen("DATPROT", "E", 1, 0, g<Folders>().veqpfad, {"DATPROT"}, "H"));
        dbf::WorkArea& p = ws.area(area::DATPROT);
        for (const auto& [key, block] : lines) {
            p.appendBlank();
            p.fieldPut("VORBLOCK", xb::Value(key));
            p.fieldPut("BLOCK", xb::Value(block));
        }
        p.commit();
    }
    // Reads the stored table through a separate read-only workspace, so it does not depend on the
    // record position or the open areas of the program. Records marked as deleted count as gone,
    // and the padding of the key field is cut off.
    static std::vector<std::string> keysLeft() {
        dbf::Workspace reader;
        dbf::WorkArea& a = reader.select(1);
        EXPECT_TRUE(a.open(os::native(netpath("DATPROT", g<Folders>().veqpfad) + ".DBF"), "P", dbf::OpenMode::ReadOnly));
        std::vector<std::string> out;
        for (a.goTop(); !a.eof(); a.skip(1))
            if (!a.deleted()) out.push_back(xb::rtrim(a.fieldGet("VORBLOCK").text()));
        return out;
    }
    // The answers have to be queued before datprot runs, as it meets them while running; verify
    // then fails if one was left unused. The title of the preview depends on the kind chosen in
    // the dialog.
    void print(const std::string& kind) {
        script.dialog("H4200").type("protform", kind).press("OK");
        script.message("H9001");
        script.preview(kind == "D" ? "Datanormprotokoll" : "Reorganisationsprotokoll").close();
        datprot();
        script.verify();
    }
};

TEST_F(Protocol, EachRunInTheOrderItWasRead) {
    dbf::workspace().select(area::DATPROT);
    const ProtocolPage page = datanormProtocol();
    // Each run opens with its V, VA and VB lines, though they were stored behind its details. WG1
    // comes before WG2, against the order of writing, so a list follows its keys. The second run
    // has just an X line: its other lists keep their headings, and its empty VA and VB still take
    // a row each.
    const std::vector<std::string> want = {
        "Einleseprotokoll vom:  28.05.24", " ", " ",
        "V 010224 Erster Lauf", "zweiter Teil", "dritter Teil",
        " ", " ", "Liste der nicht übernommenen Warengruppen ",
        "WG: EIWG1 fehlt - Einlesen abgewiesen", "WG: EIWG2 fehlt - Einlesen abgewiesen",
        " ", " ", " ", " ", "Liste der nicht gefundenen Rabattgruppen ", "RG - EIRG9 fehlt",
        " ", " ", " ", " ", "Liste der geänderten Artikelnummern",
        " ", " ", " ", " ", "Liste der gelöschten Artikelnummern",
        "Gelöschter Artikelschlüssel: EIA1", "Gelöschter Artikelschlüssel: EIA2",
        " ", " ",
        "V;050;A;20240301", "", "",
        " ", " ", "Liste der nicht übernommenen Warengruppen ",
        " ", " ", " ", " ", "Liste der nicht gefundenen Rabattgruppen ",
        " ", " ", " ", " ", "Liste der geänderten Artikelnummern", "Art.nummer alt: A3              - neu: A4",
        " ", " ", " ", " ", "Liste der gelöschten Artikelnummern"};
    EXPECT_EQ(page.lines, want);
    EXPECT_EQ(page.printed.size(), 13u - 1u);  // every line but the reorganisation's
}

// A refused group is reported once per key, and a key is matched whole.
TEST_F(Protocol, OnceForAKeyMatchedWhole) {
    // "WA01022400" begins with "WA010224" and is written first, so a search by prefix would take
    // the shorter key for reported and drop its line. With true as the last argument a repeated
    // key adds nothing, with false it does: five calls leave four lines.
    DatanormRun five, four;
    five.header.datumdf = "01022400";
    four.header.datumdf = "010224";
    protocolLine(five, "WA", "WG: EIA fehlt", "W", true);
    protocolLine(four, "WA", "WG: EIA fehlt", "W", true);  // a longer key begins with it: another line
    protocolLine(four, "WA", "WG: EIA fehlt", "W", true);
    protocolLine(four, "X", "Art.nummer", "X", false);
    protocolLine(four, "X", "Art.nummer", "X", false);
    dbf::workspace().area(area::DATPROT).close();
    std::vector<std::string> keys = keysLeft();
    // Drops the thirteen lines the fixture wrote, which leaves those of this test.
    keys.erase(keys.begin(), keys.begin() + 13);
    EXPECT_EQ(keys, (std::vector<std::string>{"WA01022400", "WA010224", "X010224", "X010224"}));
}

TEST_F(Protocol, PrintedLinesLeaveOnlyWithTheOutput) {
    // Without its form nothing is printed, and every line stays.
    const std::string form = os::native(xb::alltrim(g<PrintOptions>().rrwpfad)) + "DATPROT.rrw";
    const std::string kept = form + ".kept";
    fs::rename(form, kept);
    // The listing of the folder may be remembered from before the rename, so it is forgotten after
    // each change of name; otherwise the form could still seem present, or still missing once it
    // is back.
    os::forgetListings();
    script.dialog("H4200").type("protform", "D").press("OK");
    script.message("H9001");
    script.message("H9001");  // the form is missing
    datprot();
    script.verify();
    EXPECT_EQ(keysLeft().size(), 13u);
    fs::rename(kept, form);
    os::forgetListings();

    // With the form back in place the twelve lines of both runs go, and the reorganisation's line
    // is the one left of thirteen.
    print("D");
    EXPECT_EQ(keysLeft(), std::vector<std::string>{"RG-Prüfung"});
    print("R");  // the reorganisation's printout removes nothing
    EXPECT_EQ(keysLeft(), std::vector<std::string>{"RG-Prüfung"});
}

}  // namespace
}  // namespace veq::test
