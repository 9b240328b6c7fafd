// The user password: its one-way form, the screen with its three tries, and the plain
// value of older files.
#include <gtest/gtest.h>

#include <filesystem>

#include "frame/passwerf.h"
#include "frame_support.h"
#include "os/path.h"
#include "state/dialogstate.h"
#include "state/network.h"
#include "support/files.h"
#include "ui/headless/script.h"

namespace veq {
namespace {

namespace fs = std::filesystem;
using test::FrameInstallation;

std::string fileText() { return testsupport::readFile(os::native(passwortDatei())); }

struct PasswordInstallation {
    FrameInstallation inst{false};
    PasswordInstallation() {
        fs::create_directories(inst.root() / "VEQ" / "VEQ");
        g<Network>().plwdf = "C";
    }
};

TEST(Password, OneWayFormIsSaltedAndNormalised) {
    const std::string a = pwForm("  geheim "), b = pwForm("GEHEIM");
    EXPECT_NE(a, b);  // a salt of its own each time
    EXPECT_TRUE(pwEinweg(a));
    EXPECT_EQ(a.find("GEHEIM"), std::string::npos);
    EXPECT_TRUE(pwGleich("Geheim", a));
    EXPECT_TRUE(pwGleich(" GEHEIM  ", b));
    EXPECT_FALSE(pwGleich("geheim2", a));
    EXPECT_FALSE(pwGleich("x", "pbkdf2-sha256$1$zz$00"));  // a damaged value matches nothing
    EXPECT_TRUE(pwGleich("alt", "ALT            "));      // the older plain form
}

TEST(Password, NewPasswordWithoutFile) {
    PasswordInstallation p;
    EXPECT_FALSE(pwLesen().present);
    ui::headless::Script s;
    s.dialog("H3700")
        .check([](ui::Dialog& d) {
            EXPECT_EQ(ui::headless::findItem(d, "apw"), nullptr);
            std::string all;
            for (const auto& it : d.items()) all += it.caption + "|";
            EXPECT_NE(all.find("Passwortdatei ist nicht vorhanden"), std::string::npos);
        })
        .type("npw", "Meister")
        .press("OK");
    passwerf();
    s.verify();
    EXPECT_FALSE(g<DialogState>().esca);
    const Passwort pw = pwLesen();
    EXPECT_TRUE(pw.present && pw.set());
    EXPECT_TRUE(pwEinweg(pw.pw));
    EXPECT_EQ(fileText().find("MEISTER"), std::string::npos);
    EXPECT_TRUE(pwPruefen("meister"));
    EXPECT_FALSE(pwPruefen("gesell"));
}

TEST(Password, ThreeWrongTriesLeaveThePassword) {
    PasswordInstallation p;
    ASSERT_TRUE(pwSchreiben(pwForm("alt")));
    const std::string before = fileText();
    ui::headless::Script s;
    for (int n = 1; n <= 3; ++n) {
        s.dialog("H3700")
            .check([n](ui::Dialog& d) {
                bool shown = false;
                for (const auto& it : d.items()) shown |= it.caption == "Versuch " + std::string(9, ' ') + std::to_string(n);
                EXPECT_TRUE(shown) << n;
            })
            .type("apw", "falsch")
            .type("npw", "neu")
            .press("OK");
        s.message("H3701");
    }
    passwerf();
    s.verify();
    EXPECT_EQ(fileText(), before);
    EXPECT_FALSE(g<DialogState>().esca);
}

TEST(Password, CancelOnSecondTryWritesNothing) {
    PasswordInstallation p;
    ASSERT_TRUE(pwSchreiben(pwForm("alt")));
    const std::string before = fileText();
    ui::headless::Script s;
    s.dialog("H3700").type("apw", "falsch").press("OK");
    s.message("H3701");
    s.dialog("H3700").press("Abbruch");
    passwerf();
    s.verify();
    EXPECT_TRUE(g<DialogState>().esca);
    EXPECT_EQ(fileText(), before);
}

TEST(Password, RightOldPasswordAndBlankNewRemovesIt) {
    PasswordInstallation p;
    ASSERT_TRUE(pwSchreiben(pwForm("alt")));
    ui::headless::Script s;
    s.dialog("H3700").type("apw", " ALT ").press("OK");
    passwerf();
    s.verify();
    EXPECT_FALSE(pwLesen().set());
    EXPECT_TRUE(pwPruefen("irgendwas"));
}

TEST(Password, PlainLegacyValueIsReplacedByItsHash) {
    PasswordInstallation p;
    testsupport::writeFile(os::native(passwortDatei()), "VEQ saved variables 1\npw\tC\tMEISTER        \n");
    EXPECT_FALSE(pwPruefen("gesell"));
    EXPECT_FALSE(pwEinweg(pwLesen().pw));  // a failed check changes nothing
    EXPECT_TRUE(pwPruefen("meister"));
    const Passwort after = pwLesen();
    EXPECT_TRUE(pwEinweg(after.pw));
    EXPECT_EQ(fileText().find("MEISTER"), std::string::npos);
    EXPECT_TRUE(pwPruefen("Meister"));

    // The screen takes the plain value as the old password as well, and writes the hash.
    testsupport::writeFile(os::native(passwortDatei()), "ALT\n");
    ui::headless::Script s;
    s.dialog("H3700").type("apw", "alt").type("npw", "neu").press("OK");
    passwerf();
    s.verify();
    EXPECT_TRUE(pwEinweg(pwLesen().pw));
    EXPECT_TRUE(pwPruefen("NEU"));
}

TEST(Password, FileLiesInTheInstallationWhateverTheStartFolder) {
    PasswordInstallation p;
    const std::string here = os::native(passwortDatei());
    fs::create_directories(p.inst.root() / "elsewhere");
    fs::current_path(p.inst.root() / "elsewhere");
    EXPECT_EQ(os::native(passwortDatei()), here);
    EXPECT_EQ(passwortDatei(), "C:\\VEQ\\VEQ\\VEQ.XPF");
}

}  // namespace
}  // namespace veq
