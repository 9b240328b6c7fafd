// The form catalogue's entry and deletion: new entries, corrections that keep their list
// type, cancels, a typed ".RRW", copies that never overwrite a file, names that are no
// file names, entries held or made by another workstation, and the deletion of an entry
// with and without its file.
#include "masters/formcat_fixture.h"

#include "data/workstation.h"
#include "masters/formdel.h"
#include "masters/formerf.h"
#include "os/path.h"
#include "os/workfile.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "ui/keys.h"
#include "support/scopedhook.h"

namespace veq {
namespace {

// A test queues the whole conversation first, then calls formerf() and reads the results after
// script.verify(). The queue must follow the order in which formerf() opens its windows: H0970 for
// the name, H0972 for the fields, H0973 for the question about another entry.
class Entry : public test::FormCatalogue {
protected:
    void key(const std::string& name) { script.dialog("H0970").type("kd_formular", name).press("OK"); }
    // J brings up H0970 again within the same formerf() call, N ends the call.
    void another(const char* answer) { script.dialog("H0973").type("antwort", answer).key(ui::key::Enter); }
    // Reads the file raw, under the name in the case given. A file that cannot be opened reads as
    // an empty string, so a comparison of two texts does not prove by itself that either file
    // exists.
    std::string text(const std::string& name) {
        std::ifstream in(forms / (name + ".rrw"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(Entry, ANewFormAndACorrectionThatKeepsItsListType) {
    key("neu.rrw");  // upper case, the ending dropped
    script.dialog("H0972")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Neuerfassung"), std::string::npos); })
        .type("nummer", "4")
        .type("artdf", "kd")
        .type("exefile", "VEQ")
        .type("beschreib", "Neues Formular")
        .press("OK");
    another("J");
    key("auf01.rrw");  // the catalogued name, although typed with the ending
    script.dialog("H0972")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Bearbeitung"), std::string::npos); })
        .type("beschreib", "Auftragsbestätigung neu")
        .press("OK");
    another("N");
    formerf();
    script.verify();
    const auto e = entries();
    // ASSERT rather than EXPECT, because the at() calls below would throw if NEU were missing.
    ASSERT_TRUE(e.count("NEU"));
    EXPECT_EQ(e.at("NEU").art, "KD");
    EXPECT_EQ(e.at("NEU").nummer, 4);
    EXPECT_EQ(e.at("NEU").exefile, "VEQ");
    EXPECT_EQ(e.at("NEU").beschreib, "Neues Formular");
    EXPECT_EQ(e.at("NEU").datum, g<Session>().arbdatum);
    // The entry stores the folder in its drive notation with the closing backslash, not the host
    // directory held in forms.
    EXPECT_EQ(xb::rtrim(e.at("NEU").pfad), "F:\\FORMS\\");
    // No source was typed for a copy, so NEU is catalogued without a file and marked N.
    EXPECT_EQ(e.at("NEU").dateiex, "N");
    EXPECT_EQ(e.at("AUF01").art, "AT");  // kept: the field started from the entry
    EXPECT_EQ(e.at("AUF01").beschreib, "Auftragsbestätigung neu");
    // Just one row more than at the start: NEU was appended, while the correction of AUF01 rewrote
    // its record instead of adding a second.
    EXPECT_EQ(e.size(), test::catalogueRows().size() + 1);
    EXPECT_FALSE(dbf::workspace().area(area::RRWFORM).table().recordLocked(1));
}

// A cancel ends formerf() without the H0973 question, so the button and the Esc key need a call of
// their own and another() is not queued.
TEST_F(Entry, ACancelWritesNothingAndReleasesTheEntry) {
    const auto before = entries();
    key("NEU");
    script.dialog("H0972").type("beschreib", "nie").press("Abbruch");
    formerf();
    key("RECHNUNG");
    script.dialog("H0972").type("beschreib", "geändert").type("artdf", "GU").key(ui::key::Esc);
    formerf();
    script.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    const auto after = entries();
    // The unchanged count shows that no record was appended for NEU, not even a blank one.
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.at("RECHNUNG").beschreib, "Rechnung");
    EXPECT_EQ(after.at("RECHNUNG").art, "FA");
    // Record 2 is RECHNUNG's. The other workstation gets its lock only if formerf() let go of the
    // record on the Esc path.
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord((report / "rrwform.dbf").string(), 2));
    EXPECT_TRUE(other.held());
}

// The three names run through one formerf() call: a copy that works, one whose target turns up
// late, and one whose source has no file.
TEST_F(Entry, ANewFormStartsAsACopyButNeverOverwritesAFile) {
    // The source gets a text of its own, so that the comparison with KOPIE1 recognises a true
    // copy.
    formFile("kdform1", "<report><!-- Serviceformular --></report>\n");
    key("KOPIE1");
    script.dialog("H0972").type("kopie", "kdform1").type("artdf", "KD").press("OK");
    another("J");
    // A file that turns up while the dialog is open stays as it is.
    key("KOPIE2");
    // The callback creates the target after the source is typed and before OK. It is therefore
    // missing when the name KOPIE2 is entered and present when the copy is due, which is the
    // moment the test is about.
    script.dialog("H0972")
        .type("kopie", "KDFORM1")
        .check([this](ui::Dialog&) { formFile("kopie2", "mein eigenes"); })
        .press("OK");
    // The reference is taken while the message is merely expected; its lines are there to read
    // after formerf() has run.
    const auto& refused = script.message("H0972");
    another("J");
    // A form without its file is no source.
    key("KOPIE3");
    // KDFORM2 is catalogued but has no file, so OK leads to the picker H0971 before the entry is
    // written.
    script.dialog("H0972").type("kopie", "KDFORM2").press("OK");
    script.dialog("H0971").key(ui::key::Esc);  // the list offered for it: nothing taken
    another("N");
    formerf();
    script.verify();
    EXPECT_EQ(text("KOPIE1"), text("kdform1"));
    EXPECT_EQ(text("kopie2"), "mein eigenes");
    EXPECT_NE(refused.lines().at(1).find("besteht bereits"), std::string::npos);
    const auto e = entries();
    EXPECT_EQ(e.at("KOPIE1").dateiex, "J");
    EXPECT_EQ(e.at("KOPIE2").dateiex, "N");  // its text is no form: nothing can be printed from it
    EXPECT_EQ(e.at("KOPIE3").dateiex, "N");
    EXPECT_FALSE(hasFormFile("KOPIE3"));
}

// A directory occupies the name of the work file, so creating that file fails without a full disk.
// The name and the ending .veqtmp must stay those the copy itself uses; otherwise the copy would
// succeed and the message expected below would not come.
TEST_F(Entry, ACopyThatCannotBeWrittenLeavesNoHalfForm) {
    // The copy's work file beside the target cannot be made (as on a full disk).
    std::filesystem::create_directories(os::workNameBeside((forms / "VOLL.rrw").string(), ".veqtmp"));
    key("VOLL");
    script.dialog("H0972").type("kopie", "kdform1").press("OK");
    const auto& failed = script.message("H0972");
    another("N");
    formerf();
    script.verify();
    EXPECT_NE(failed.lines().at(1).find("konnte nicht"), std::string::npos);
    EXPECT_FALSE(hasFormFile("VOLL"));
    // The failed copy costs the file, not the entry: VOLL is still catalogued, with the mark N.
    EXPECT_EQ(entries().at("VOLL").dateiex, "N");
    EXPECT_TRUE(hasFormFile("kdform1"));
}

TEST_F(Entry, ANameIsAPlainFileNameAndEnteredOnce) {
    // The refusal comes as a message of H0970 and the key dialog opens again, which is why another
    // key() follows without an another().
    key("../x");
    const auto& refused = script.message("H0970");
    // Another workstation enters the same name while the dialog is open.
    key("DOPPELT");
    script.dialog("H0972")
        .check([this](ui::Dialog&) {
            // A workspace of its own stands for the other workstation and leaves the work areas
            // formerf() has open untouched.
            dbf::Workspace w;
            dbf::WorkArea& a = w.select(1);
            ASSERT_TRUE(a.open((report / "rrwform.dbf").string(), "RRWFORM"));
            // Both indexes are attached before the append so that the new record gets its keys in
            // them. Without the keys a search by name would not find the row.
            a.addIndex((report / "rrwform.ntx").string());
            a.addIndex((report / "rrwform1.ntx").string());
            ASSERT_TRUE(a.appendBlank());
            a.fieldPut("FORMULAR", xb::Value(std::string("DOPPELT")));
            a.fieldPut("BESCHREIB", xb::Value(std::string("vom anderen Platz")));
            a.close();
        })
        .type("beschreib", "von hier")
        .press("OK");
    const auto& taken = script.message("H0972");
    another("N");
    formerf();
    script.verify();
    EXPECT_NE(refused.lines().at(1).find("kein Formularname"), std::string::npos);
    EXPECT_NE(taken.lines().at(1).find("inzwischen"), std::string::npos);
    EXPECT_EQ(entries().at("DOPPELT").beschreib, "vom anderen Platz");
    // entries() is looked up by name and could not show two records of the same name, so the table
    // itself is walked and its DOPPELT records counted.
    std::size_t doppelt = 0;
    dbf::WorkArea& cat = dbf::workspace().area(area::RRWFORM);
    for (cat.goTop(); !cat.eof(); cat.skip(1)) doppelt += xb::rtrim(cat.fieldGet("FORMULAR").text()) == "DOPPELT";
    EXPECT_EQ(doppelt, 1u);
}

TEST_F(Entry, AnEntryAnotherWorkstationHoldsIsLeftAlone) {
    // Shortens the wait for a lock, so that the refused attempt does not hold up the test run.
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord((report / "rrwform.dbf").string(), 2));
    // Without the foreign lock in place the rest would prove nothing.
    ASSERT_TRUE(other.held());
    key("RECHNUNG");
    // N declines another attempt. The call then ends after H9010, with neither H0972 nor H0973
    // opened.
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    formerf();
    script.verify();
    shortWait.restore();
    EXPECT_EQ(entries().at("RECHNUNG").beschreib, "Rechnung");
}

// H0990 takes the name together with the J or N for the file, and H0992 asks for another deletion.
// As with the entry tests, the conversation is queued before formdel() runs.
class Deletion : public test::FormCatalogue {
protected:
    void ask(const std::string& name, const char* withFile) {
        script.dialog("H0990").type("kd_formular", name).type("antwort2", withFile).press("OK");
    }
    void another(const char* answer) { script.dialog("H0992").type("antwort", answer).key(ui::key::Enter); }
    // Needs a message that has been shown, since back() on an empty list of lines is undefined.
    std::string told(const ui::headless::MessageExpectation& m) { return m.lines().back(); }
};

TEST_F(Deletion, TheEntryGoesAndItsFileOnlyWhenAsked) {
    ask("kdform1", "J");
    const auto& gone = script.message("H0993");
    another("J");
    ask("ARCHIV1", "N");
    another("J");
    ask("kdform2", "J");  // catalogued, but its file never existed
    const auto& missing = script.message("H0993");
    another("J");
    ask("KDFORM", "J");  // only the beginning of a catalogued name
    // A refused name returns to H0990 without the H0992 question, so no another() is queued here
    // or after the path below.
    const auto& unknown = script.message("H0990");
    ask("..\\..\\x", "J");
    const auto& path = script.message("H0990");
    ask("AUF01", "N");
    another("N");
    formdel();
    script.verify();
    EXPECT_EQ(told(gone), "das Formular KDFORM1 wurde gelöscht");
    // The missing file is reported, yet the entry of KDFORM2 goes all the same, as the loop below
    // checks.
    EXPECT_EQ(told(missing), "das Formular KDFORM2 ist nicht vorhanden");
    EXPECT_EQ(told(unknown), "das Formular KDFORM ist nicht in der Formularliste");
    EXPECT_NE(told(path).find("kein Formularname"), std::string::npos);
    EXPECT_FALSE(hasFormFile("kdform1"));
    EXPECT_TRUE(hasFormFile("archiv1"));
    EXPECT_TRUE(hasFormFile("auf01"));
    const auto e = entries();
    for (const char* name : {"KDFORM1", "ARCHIV1", "KDFORM2", "AUF01"}) EXPECT_FALSE(e.count(name)) << name;
    EXPECT_TRUE(e.count("kdform3"));
    EXPECT_TRUE(e.count("RECHNUNG"));
}

// J is answered for the file on purpose: the file has to survive because its entry could not be
// locked, although its removal was asked for.
TEST_F(Deletion, AHeldEntryKeepsEntryAndFile) {
    const testsupport::ScopedHook shortWait(testing::lockWaitMillis, 1);
    test::OtherWorkstation other(test::OtherWorkstation::locksRecord((report / "rrwform.dbf").string(), 2));
    ASSERT_TRUE(other.held());
    ask("RECHNUNG", "J");
    script.dialog("Netzzugriff gesperrt").type("zugriff", "N").key(ui::key::Enter);
    script.message("H9010");
    const auto& held = script.message("H0990");
    another("N");
    formdel();
    script.verify();
    shortWait.restore();
    EXPECT_NE(told(held).find("anderen Arbeitsplatz"), std::string::npos);
    EXPECT_TRUE(entries().count("RECHNUNG"));
    EXPECT_TRUE(hasFormFile("rechnung"));
}

TEST_F(Deletion, APickedFormIsShownWithItsDescription) {
    // Leaving the blank name opens the picker while H0990 is still up. The check after the move to
    // antwort2 therefore sees the description of the form picked in H0971, which is queued second.
    script.dialog("H0990")
        .type("kd_formular", "")
        .focus("antwort2")
        .check([](ui::Dialog& d) { EXPECT_NE(d.dump().find("Rechnung"), std::string::npos) << d.dump(); })
        .type("antwort2", "N")
        .press("OK");
    // In name order the list holds ARCHIV1, AUF01, KDFORM1, KDFORM2, kdform3 and RECHNUNG, so row
    // 6 is RECHNUNG.
    script.dialog("H0971").chooseRow("oBrowse", 6).press("OK");
    another("N");
    formdel();
    script.verify();
    EXPECT_FALSE(entries().count("RECHNUNG"));
    EXPECT_TRUE(hasFormFile("rechnung"));
}

}  // namespace
}  // namespace veq
