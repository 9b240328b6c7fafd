// The customers' own folders: the cleaning of a folder name, the folder path of a
// customer and the run that makes the folders after the firm's scheme.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "dbf/workspace.h"
#include "frame/stickyordner.h"
#include "masters/customerfolder.h"
#include "masters/verzanlage.h"
#include "registration.h"
#include "state/actions.h"
#include "state/areas.h"
#include "state/dialogstate.h"
#include "state/folders.h"
#include "state/network.h"
#include "state/session.h"
#include "support/catalogue_tables.h"
#include "support/installation.h"
#include "ui/headless/script.h"
#include "xb/text.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::Row;

Row customer(const char* nr, const char* kurz, const std::string& adr3, const std::string& ort, const char* kverz) {
    return {{"PERSNR", xb::Value(nr)},
            {"KURZNAME", xb::Value(kurz)},
            {"ADR3", xb::Value(adr3)},
            {"ORT", xb::Value(ort)},
            {"KVERZ", xb::Value(kverz)}};
}

TEST(FolderName, EveryCharacterAFolderNameCannotHoldGoes) {
    struct Case {
        const char* value;
        const char* name;
    };
    const Case cases[] = {
        {"SCHULZ/BAU/GMBH", "SCHULZ-BAU-GMBH"},
        {"A\\B\\C", "A-B-C"},
        {"..\\..\\etc", "-.-etc"},
        {"..", ""},
        {"Meier... & Co.", "Meier. & Co"},
        {"C:Laufwerk", "CLaufwerk"},
        {"<a>\"b\"|c?[d]=e%f$g+h,i;j*k**", "abcdefghijk"},
        {"Zeile\tmit\nSteuerzeichen", "ZeilemitSteuerzeichen"},
        {"Müller Straße", "Müller Straße"},
    };
    for (const Case& c : cases) EXPECT_EQ(folderNamePart(c.value), c.name) << c.value;
}

class CustomerFolders : public ::testing::Test {
protected:
    test::Installation inst;
    ui::headless::Script script;
    dbf::Workspace& ws = dbf::workspace();
    fs::path stamm = inst.folder("STAMM");
    fs::path prog = inst.folder("PROG");
    ActionTable saved = actionTable();

    void SetUp() override {
        actionTable() = programActions();  // the frame puts in the scheme's file reader and writer
        g<Folders>().stpfad = "F:\\STAMM\\";
        g<Session>().exepfad = "F:\\PROG\\";
        g<Network>().netdf = 1;
    }
    void TearDown() override { actionTable() = saved; }
    void customers(const std::vector<Row>& rows) {
        test::makeCatalogueTable(stamm, "PERSDAT", rows);
        ws.select(area::PERSDAT).open((stamm / "persdat.dbf").string(), "PERSDAT");
        ws.area(area::PERSDAT).addIndex((stamm / "persdat.ntx").string());
    }
    fs::path onF(const std::string& path) const { return inst.root() / "f" / path; }
};

TEST_F(CustomerFolders, TheFolderPathStaysInTheMainFolder) {
    customers({customer("1", "A/B", "..\\..\\..\\tmp", "Köln", "J")});
    dbf::WorkArea& pers = ws.area(area::PERSDAT);
    pers.goTop();
    Folders& f = g<Folders>();
    f.kfeldhverz = "\\VEQ\\";
    f.kfelduverz = "MAIL\\";
    f.kfeld1 = "persnr";
    f.kfeld2 = "kurzname";
    f.kfeld3 = "adr3";
    f.kfeld4 = "ort";
    kverz1(pers);
    EXPECT_EQ(f.kfeld, "\\VEQ\\MAIL\\1 A-B .-.-.-tmp Köln");
    // A name that is no text field of the customers gives no value.
    f.kfeld2 = "sksatz1";
    f.kfeld3 = "xyz";
    f.kfeld4 = "";
    kverz1(pers);
    EXPECT_EQ(f.kfeld, "\\VEQ\\MAIL\\1");
}

TEST_F(CustomerFolders, AFirstRunWithTheDefaultsMarksAndMakesEveryFolder) {
    customers({customer("1", "MEIER", "Bahnhofstraße 5", "Köln", "N"), customer("2", "SCHULZ/BAU", "Ring 2", "Bonn", "N")});
    script.dialog("H0530").type("merker", "J").press("OK");
    auto& done = script.message("H0530");
    verzanlage();
    script.verify();
    EXPECT_EQ(done.lines().at(1), "Die Verzeichnisse wurden im Verzeichnis \\VEQ\\MAIL\\ erstellt. ");
    EXPECT_TRUE(fs::is_directory(onF("VEQ/MAIL/1 MEIER Bahnhofstraße 5 Köln")));
    EXPECT_TRUE(fs::is_directory(onF("VEQ/MAIL/2 SCHULZ-BAU Ring 2 Bonn")));
    dbf::WorkArea& pers = ws.area(area::PERSDAT);
    for (pers.goTop(); !pers.eof(); pers.skip(1)) EXPECT_EQ(xb::rtrim(pers.fieldGet("KVERZ").text()), "J");
    ASSERT_TRUE(fs::exists(prog / "kverzeichnis.xbm"));

    // The next run shows the scheme saved; a field that is no text field is refused.
    script.dialog("H0530").check([](ui::Dialog& d) {
        EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kfeldhverz")->buffer), "\\VEQ\\");
        EXPECT_EQ(xb::rtrim(ui::headless::findItem(d, "kfelduverz")->buffer), "MAIL\\");
    }).type("kfeld2", "sksatz1").press("OK");
    auto& refused = script.message("H0530");
    verzanlage();
    script.verify();
    EXPECT_EQ(refused.lines().at(1), "Das Feld sksatz1 ist kein Textfeld der Kundenstammdaten");
}

TEST_F(CustomerFolders, FailuresAreToldAndCounted) {
    customers({customer("1", "MEIER", "Weg 1", "Köln", "J"), customer("2", "LANG", xb::replicate("ä", 35), "Bonn", "J"),
               customer("3", "OHNE", "Weg 3", "Bonn", "N")});
    // A folder name longer than the file system takes (280 bytes): told by name, the others made.
    script.dialog("H0530").type("kfeld1", "adr3").type("kfeld2", "adr3").type("kfeld3", "adr3").type("kfeld4", "adr3")
        .type("kfelduverz", "").press("OK");
    auto& told = script.message("H0530");
    ws.area(area::PERSDAT).goTop();
    verzanlage();
    script.verify();
    const std::string x35 = xb::replicate("ä", 35);
    EXPECT_EQ(told.lines().at(2), "1 Verzeichnis(se) konnten nicht angelegt werden:");
    EXPECT_EQ(told.lines().at(3), "\\VEQ\\" + x35 + " " + x35 + " " + x35 + " " + x35);
    EXPECT_TRUE(fs::is_directory(onF("VEQ/Weg 1 Weg 1 Weg 1 Weg 1")));
    EXPECT_FALSE(fs::exists(onF("VEQ/Weg 3 Weg 3 Weg 3 Weg 3"))) << "not marked";

    // A main folder whose parent is missing: the first customer's folder is told, the run stops.
    fs::remove(prog / "kverzeichnis.xbm");
    script.dialog("H0530").type("kfeldhverz", "\\FEHLT\\TIEF").press("OK");
    auto& stopped = script.message("H0530");
    verzanlage();
    script.verify();
    EXPECT_EQ(stopped.lines().at(1), "Verzeichnis \\FEHLT\\TIEF\\MAIL\\1 MEIER Weg 1 Köln konnte nicht angelegt werden      ");
    EXPECT_FALSE(fs::exists(prog / "kverzeichnis.xbm")) << "nothing saved";

    // A main folder saved under a network name none of this workstation's drives leads
    // to: told, nothing made, nothing saved.
    script.dialog("H0530").type("kfeldhverz", "\\\\NAS\\KUNDEN").press("OK");
    auto& notHere = script.message("H0530");
    verzanlage();
    script.verify();
    EXPECT_EQ(notHere.lines().at(1), "Der Kundenordner \\\\NAS\\KUNDEN\\MAIL\\ ist von diesem Arbeitsplatz aus nicht "
                                     "zu erreichen (kein Laufwerk dieses Arbeitsplatzes führt zu seinem Netzwerknamen)");
    EXPECT_EQ(notHere.lines().at(2), "Von diesem Arbeitsplatz aus werden dort keine Ordner angelegt.");
    EXPECT_FALSE(fs::exists(prog / "kverzeichnis.xbm")) << "nothing saved";

    script.dialog("H0530").type("kfeld1", "").type("kfeld2", "").type("kfeld3", "").type("kfeld4", "").press("OK");
    auto& none = script.message("H0530");
    verzanlage();
    script.verify();
    EXPECT_EQ(none.lines().at(1), "Kein Feldname eingetragen ");
}

// A customer's folder the run made is one the start looks at, wherever the scheme's
// main folder lies: made by hand one everybody writes (1777), it is told at the next
// start, naming it and the command that makes it the office's; the start goes on.
TEST_F(CustomerFolders, AFolderTheRunMadeIsOneTheStartLooksAt) {
    customers({customer("1", "MEIER", "Weg 1", "Köln", "J")});
    script.dialog("H0530").press("OK");
    script.message("H0530");
    verzanlage();
    script.verify();
    const fs::path made = onF("VEQ/MAIL/1 MEIER Weg 1 Köln");
    ASSERT_TRUE(fs::is_directory(made));
    ASSERT_EQ(::chmod(made.c_str(), 01777), 0);
    g<DialogState>().wnr = "H9999";
    auto& told = script.message("H9999");
    EXPECT_TRUE(ordnerOhneStickyBit());
    script.verify();
    std::string shown;
    for (const std::string& line : told.lines()) shown += line + "\n";
    EXPECT_NE(shown.find("\nIm Ordner " + made.string() + " darf jeder schreiben (Sticky-Bit, wie /tmp):\n"),
              std::string::npos)
        << shown;
    EXPECT_NE(shown.find("\nFür mehrere Benutzer so einstellen (mit der Gruppe des Büros, chgrp): chmod 2770 " +
                         made.string() + "\n"),
              std::string::npos)
        << shown;
}

}  // namespace
}  // namespace veq
