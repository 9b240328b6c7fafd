// Damaged form files: the shipped forms, mutated at random, either still read or are
// refused with a form error that names the form, never a crash or undefined behaviour.
// Seeded, so a failure repeats; inputs that once failed are kept as named cases.
#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "report/error.h"
#include "report/form.h"

namespace report {
namespace {

std::string shipped(const std::string& name) {
    std::ifstream in(std::string(VEQ_SOURCE_DIR) + "/reports/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Reads `xml`; fails the test unless it reads or gives a FormError naming the form.
void exercise(const std::string& xml) {
    try {
        (void)parseForm(xml, "kaputt.rrw");
    } catch (const FormError& e) {
        EXPECT_EQ(e.form(), "kaputt.rrw");
        EXPECT_EQ(std::string(e.what()).rfind("kaputt.rrw: ", 0), 0u) << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << "unexpected " << e.what() << "\n" << xml;
    }
}

const std::vector<std::string> kPieces{
    "<", ">", "/>", "</", "\"", "=", " ", "&", "&amp;", "&#0;", "<!--", "]]>", "<![CDATA[",
    "<report>", "</report>", "<detail>", "</detail>", "<group name=\"g\" on=\"NAME\">", "</group>",
    "<font id=\"x\" size=\"0\"/>", "<field/>", "<image/>", "<box w=\"-1\"/>", "<sum name=\"s\"/>",
    " x=\"nan\"", " w=\"inf\"", " height=\"1e400\"", " size=\"LETTER\"", " font=\"fehlt\"",
    " align=\"mitte\"", " keep=\"vielleicht\"", " reset=\"keine\"", "\xff", "ü", "\n", "0", "-",
};

std::string mutated(std::mt19937& rng, std::string s) {
    for (int n = std::uniform_int_distribution<int>(1, 6)(rng); n > 0; --n) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(0, s.size())(rng);
        const std::string& piece = kPieces[std::uniform_int_distribution<std::size_t>(0, kPieces.size() - 1)(rng)];
        switch (rng() % 5) {
            case 0: s.insert(at, piece); break;
            case 1: if (at < s.size()) s.erase(at, 1 + rng() % 40); break;
            case 2: if (at < s.size()) s[at] = static_cast<char>(rng()); break;
            case 3: s = s.substr(0, at); break;
            default: {  // a copy of some stretch of the form elsewhere
                const std::size_t from = std::uniform_int_distribution<std::size_t>(0, s.size())(rng);
                s.insert(at, s.substr(from, rng() % 200));
                break;
            }
        }
    }
    return s;
}

TEST(FormFuzz, MutatedShippedFormsReadOrFailNamingTheForm) {
    std::mt19937 rng(4711);
    for (const char* name : {"LS.rrw", "aufmlist.rrw", "dokbasis.rrw", "stcklist.rrw"}) {
        SCOPED_TRACE(name);
        const std::string form = shipped(name);
        ASSERT_FALSE(form.empty());
        EXPECT_NO_THROW((void)parseForm(form, name));
        for (int i = 0; i < 400; ++i) exercise(mutated(rng, form));
    }
}

TEST(FormFuzz, KeptInputs) {
    // Lengths that are not finite once read as lengths.
    const std::vector<std::pair<const char*, std::string>> refused{
        {"not a number", "<report><page left=\"nan\"/></report>"},
        {"infinite height", "<report><pageheader height=\"inf\"/></report>"},
        {"infinite font size", "<report><font id=\"f\" size=\"infinity\"/></report>"},
        {"beyond double", "<report><pagefooter height=\"1e400\"/></report>"},
        {"empty text", ""},
        {"deeply nested", std::string(20000, '<')},
    };
    for (const auto& [name, xml] : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW((void)parseForm(xml, "kaputt.rrw"), FormError);
        exercise(xml);
    }
    std::string deep = "<report>";
    for (int i = 0; i < 20000; ++i) deep += "<a>";
    exercise(deep);
}

}  // namespace
}  // namespace report
