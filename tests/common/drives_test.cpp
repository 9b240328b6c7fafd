#include <gtest/gtest.h>

#include "common/drives.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/messages.h"
#include "state/session.h"
#include "utility_support.h"

namespace veq {
namespace {

namespace fs = std::filesystem;

TEST(Chdir, EntersExistingFoldersOnly) {
    test::Installation inst;
    const auto daten = inst.folder("DATEN");
    EXPECT_TRUE(veq::chdir("F:\\DATEN\\"));
    // Both sides are made canonical, since the same folder can be spelled in different ways.
    EXPECT_EQ(fs::canonical(os::currentFolder()), fs::canonical(daten));
    EXPECT_FALSE(veq::chdir("F:\\FEHLT\\"));
    // A failed change leaves the process in the folder it was in.
    EXPECT_EQ(fs::canonical(os::currentFolder()), fs::canonical(daten));
}

TEST(Drives, KindsAndTheRefusalMessage) {
    test::Installation inst;
    ui::headless::Script script;
    EXPECT_TRUE(isdrive("F"));
    EXPECT_TRUE(isfixed("F:"));
    EXPECT_FALSE(isfloppy("F"));

    os::DriveMap map = os::drives();
    map.mapDrive('Q', (inst.root() / "missing").string());
    os::setDrives(map);
    // One message is scripted for three refusals, so the three calls together may show it only
    // once.
    script.message("H9201");
    EXPECT_FALSE(isdrive("Q"));
    EXPECT_FALSE(isfixed("Q"));
    EXPECT_FALSE(isfloppy("Q"));
    script.verify();
    EXPECT_EQ(test::messages(script)[0].lines, std::vector<std::string>{"Kein gültiges Laufwerk"});
    EXPECT_EQ(g<DialogState>().wnr, "H9201");
    EXPECT_EQ(g<Messages>().msg1, "Kein gültiges Laufwerk");
}

TEST(Isdir, TestsTheFolderForReal) {
    test::Installation inst;
    inst.folder("ARCHIV");
    EXPECT_TRUE(isdir("F:\\ARCHIV\\"));
    // Neither the missing backslash nor the small letters keep the folder from being found.
    EXPECT_TRUE(isdir("F:\\archiv"));
    EXPECT_FALSE(isdir("F:\\FEHLT\\"));
}

TEST(Buttons, CancelAndOkSetTheirFlags) {
    resetGlobals();
    g<DialogState>().lStatus = true;
    // abbruch() stores the opposite of lStatus. The flag starts as true so that the first call
    // visibly has to clear it.
    g<Session>().abbruch = true;
    EXPECT_TRUE(abbruch());
    EXPECT_FALSE(g<Session>().abbruch);
    g<DialogState>().lStatus = false;
    EXPECT_TRUE(abbruch());
    EXPECT_TRUE(g<Session>().abbruch);

    g<DialogState>().esca = true;
    EXPECT_TRUE(eingabe());
    EXPECT_FALSE(g<DialogState>().esca);
    // Set again because eingabe() has just cleared it; otherwise the check of weiter() would prove
    // nothing.
    g<DialogState>().esca = true;
    EXPECT_TRUE(weiter());
    EXPECT_FALSE(g<DialogState>().esca);
    resetGlobals();
}

TEST(InertHelpers, AnswerTrueAndDoNothing) {
    test::Installation inst;
    ui::headless::Script script;  // any message would fail the script
    // A marker: some calls below are given message numbers, box even "H9000", and none may replace
    // this one.
    g<DialogState>().wnr = "H0520";
    EXPECT_TRUE(fhelp());
    EXPECT_TRUE(fhelp("H0520"));
    EXPECT_TRUE(aus("T", 3, 4, "Summe"));
    EXPECT_TRUE(box(5, "H9000", 1, "Kein Listenpreis für Artikel"));
    EXPECT_TRUE(flen(3));
    EXPECT_TRUE(flocate(3, "x", true));
    EXPECT_TRUE(bliovlclr());
    EXPECT_TRUE(vorsch(1, 2));
    EXPECT_TRUE(rahmen());
    EXPECT_TRUE(prozab());
    EXPECT_TRUE(farbmenu());
    EXPECT_TRUE(umsatz());
    EXPECT_TRUE(blerrprg());
    EXPECT_TRUE(freadline());
    funkt2();
    EXPECT_TRUE(cur());  // the placeholder signal
    // Tones are kept apart from the record of windows, so six of them are expected while the
    // record stays empty.
    EXPECT_EQ(script.tones().size(), 6u);
    EXPECT_EQ(g<DialogState>().wnr, "H0520");
    EXPECT_TRUE(script.record().empty());
}

}  // namespace
}  // namespace veq
