// The table engine's reasons on screen in German: every reason the engine's sources can
// give has its German text (read from the sources, so that a new one cannot reach the
// screen in English), the quoted file names and numbers stay, and the message window
// shows them so.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "common/enginetext.h"
#include "common/nbox.h"
#include "ui/headless/script.h"

namespace {

using namespace veq;
namespace fs = std::filesystem;

// A string literal at `i` (its opening quote): its text, and `i` moved past it.
std::string literal(const std::string& s, std::size_t& i) {
    std::string out;
    for (++i; i < s.size() && s[i] != '"'; ++i) out += s[i] == '\\' ? s[++i] : s[i];
    ++i;
    return out;
}

// The arguments of the call whose "(" stands at `i`, split at its top-level commas.
std::vector<std::string> argumente(const std::string& s, std::size_t i) {
    std::vector<std::string> out(1);
    int tiefe = 0;
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"') {
            const std::size_t von = i;
            literal(s, i);
            out.back() += s.substr(von, i - von);
            continue;
        }
        if (c == '\'') {
            const std::size_t bis = s[i + 1] == '\\' ? i + 4 : i + 3;
            out.back() += s.substr(i, bis - i);
            i = bis;
            continue;
        }
        if (c == '(' || c == '[' || c == '{') {
            if (tiefe++ > 0) out.back() += c;
        } else if (c == ')' || c == ']' || c == '}') {
            if (--tiefe == 0) return out;
            out.back() += c;
        } else if (c == ',' && tiefe == 1) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
        ++i;
    }
    return out;
}

// The reason an expression builds: its texts, "{}" where it puts in something else.
std::string muster(std::string ausdruck) {
    // The system's cause follows a colon.
    ausdruck = std::regex_replace(ausdruck, std::regex(R"(sysError\(\s*("(?:[^"\\]|\\.)*")\s*\))"), "$1 + \": \" + errno");
    const auto etwas = [](std::string rest) {
        for (const char* huelle : {"std::string(", "std::string"})
            for (std::size_t p; (p = rest.find(huelle)) != std::string::npos;) rest.erase(p, std::strlen(huelle));
        return rest.find_first_not_of(" \t\n+()") != std::string::npos;
    };
    std::string out, rest;
    for (std::size_t i = 0; i < ausdruck.size();) {
        if (ausdruck[i] != '"') {
            rest += ausdruck[i++];
            continue;
        }
        if (etwas(rest)) out += "{}";
        rest.clear();
        out += literal(ausdruck, i);
    }
    if (etwas(rest)) out += "{}";
    return out;
}

// Every reason a dbf::Error of the engine's sources is made with, and an os::Error of the
// conversion of the system's paths (a network name no drive of the workstation leads
// to), which reaches the screen at the start.
std::set<std::string> gruendeDerQuellen() {
    std::set<std::string> out;
    std::vector<fs::path> quellen = {fs::path(VEQ_SOURCE_DIR) / "src" / "os" / "path.cpp"};
    for (const auto& e : fs::directory_iterator(fs::path(VEQ_SOURCE_DIR) / "src" / "dbf")) {
        const std::string name = e.path().filename().string();
        if (name != "error.h" && (e.path().extension() == ".cpp" || e.path().extension() == ".h"))
            quellen.push_back(e.path());
    }
    for (const fs::path& quelle : quellen) {
        std::ifstream in(quelle);
        std::stringstream text;
        text << in.rdbuf();
        const std::string s = std::regex_replace(text.str(), std::regex("//[^\n]*"), "");
        for (std::size_t p = 0; (p = s.find("Error(", p)) != std::string::npos; p += 6) {
            if (p > 0 && (std::isalnum(static_cast<unsigned char>(s[p - 1])) || s[p - 1] == '_')) continue;
            const std::vector<std::string> a = argumente(s, p + 5);
            if (a.size() >= 2) out.insert(muster(a.back()));
        }
    }
    return out;
}

std::string beispiel(std::string muster) {
    for (std::size_t p; (p = muster.find("{}")) != std::string::npos;) muster.replace(p, 2, "7");
    return "/daten/VEQ/X.DBF: " + muster;
}

TEST(EngineText, EveryReasonTheEngineCanGiveHasItsGermanTextAndNoOtherIsKept) {
    const std::set<std::string> quellen = gruendeDerQuellen();
    ASSERT_FALSE(quellen.empty()) << "the reasons are read from " << VEQ_SOURCE_DIR;
    for (const std::string& g : quellen) {
        const std::string englisch = beispiel(g);
        const std::string deutsch = germanEngineText(englisch);
        EXPECT_NE(deutsch, englisch) << "no German text for the engine's reason \"" << g << "\"";
        EXPECT_EQ(deutsch.rfind("/daten/VEQ/X.DBF: ", 0), 0u) << deutsch;
    }
    for (const std::string& g : englishEngineReasons())
        EXPECT_TRUE(quellen.count(g)) << "\"" << g << "\" is no longer a reason of the engine";
}

TEST(EngineText, TheReasonInGermanTheFileAndWhatItQuotesAsTheyStand) {
    const std::pair<std::string, std::string> faelle[] = {
        {"Die Tabelle ist beschädigt: /d/LANGTEXT.DBF: the table header is truncated or its length is wrong",
         "Die Tabelle ist beschädigt: /d/LANGTEXT.DBF: der Tabellenkopf ist abgeschnitten oder seine Länge stimmt nicht"},
        {"/d/A.DBF: the table header is truncated", "/d/A.DBF: der Tabellenkopf ist abgeschnitten"},
        {"/d/A.DBF: write failed: " + std::string(std::strerror(ENOSPC)),
         "/d/A.DBF: Schreiben misslang: kein Platz mehr auf dem Datenträger"},
        {"/d/A.NTX: damaged index: the page links form a loop", "/d/A.NTX: der Index ist beschädigt"},
        {"/d/A.DBF: record 12 doesn't exist", "/d/A.DBF: den Satz 12 gibt es nicht"},
        {"/d/A.DBF: pack needs the table opened exclusive", "/d/A.DBF: diese Änderung braucht die Tabelle exklusiv"},
        {"/d/A.NTX: index file not found", "/d/A.NTX: die Indexdatei fehlt"},
        {"Die Bestellnummer 1: ist schon vergeben", "Die Bestellnummer 1: ist schon vergeben"},
    };
    for (const auto& [englisch, deutsch] : faelle) EXPECT_EQ(germanEngineText(englisch), deutsch);
}

TEST(EngineText, TheMessageWindowShowsItInGerman) {
    ui::headless::Script s;
    s.message("H1");
    nbox(0, "H1", 2, {"Fehler: /d/LANGTEXT.DBF: the table header is truncated or its length is wrong", "weiter"});
    EXPECT_TRUE(s.done());
    EXPECT_NE(s.transcript().find("/d/LANGTEXT.DBF: der Tabellenkopf ist abgeschnitten"), std::string::npos)
        << s.transcript();
    EXPECT_EQ(s.transcript().find("truncated"), std::string::npos);
}

}  // namespace
