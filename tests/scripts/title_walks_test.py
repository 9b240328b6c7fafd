#!/usr/bin/env python3
"""The title model's gates of scripts/gates.txt (title-words, title-prefixes, title-marks,
title-numbers, title-amounts) held against small translation units of their own, each
parsed by scripts/check-gates.py as the build compiles it: each way of reading a title's
start, end or alternative mark, or of computing a line's amount with the job's factors,
outside the title model is refused, however the code spells it; writing a title's lines
and asking the model pass, and so do the model's own files."""
import os
import unittest

import planted

GATES = ("title-words", "title-prefixes", "title-marks", "title-numbers", "title-amounts")

PRELUDE = """#include <cstring>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>
namespace xb {
struct Value {
    Value(const char*);
    Value(const std::string&);
    Value(double, int = 0);
};
std::string upper(const std::string&);
std::string rtrim(const std::string&);
std::string alltrim(const std::string&);
std::string left(const std::string&, int);
bool eq(const std::string&, const std::string&);
int at(const std::string&, const std::string&);
double round(double, int);
}
struct DocLine {
    std::string ARTSCH, GA, TEIL, EPOS;
    double BPREIS = 0, LOHN = 0, MENGE = 0, GPREIS = 0;
    double bpreis = 0, lohn = 0;
};
struct Doc {
    std::vector<DocLine> lines;
};
struct Marks {
    std::vector<std::size_t> end;
};
struct Out {
    std::string artsch;
    double gp = 0;
};
struct TitleEntry {
    std::string tl;
};
struct Costing {
    double fdf1 = 1, fdf2 = 1, runddf = 2, lohnwert = 0, gpreis = 0, faktor1 = 1, faktor2 = 1;
    bool alttitel = false, alter = false;
};
struct Job {
    double faktor1 = 1, faktor2 = 1;
};
struct Bid {
    double ep = 0;
};
struct Titles {
    bool billed(std::size_t) const;
};
using Dbf = Doc;
bool isKey(std::string_view, std::string_view);
bool keyIs(const Doc&, std::string_view);
bool keyWord(const Doc&, std::string_view);
bool isWord(const std::string&, std::string_view);
bool is(const DocLine&, std::string_view);
bool equals(const std::string&, const std::string&);
bool matchesWord(const DocLine&, std::string_view);
bool startsWith(std::string_view, std::string_view);
bool kindEndsTitle(std::string_view);
bool kindStartsTitle(std::string_view);
bool kindIsTitleSummary(std::string_view);
std::string kindOf(const Doc&);
std::string textIn(const Doc&, const std::string&);
double lineNumber(const Doc&, const std::string&);
double fieldNumber(const Doc&, const std::string&);
double runde(double, double);
double grunde(double);
bool markiert(int);
void close();
void open();
void skip();
void log(const char*);
void set(DocLine&, const char*, const xb::Value&);
void putField(Doc&, const char*, const xb::Value&);
DocLine& append(double, const std::string&);
DocLine& text(const std::string&, const std::string&, std::size_t);
void add(const char*, void (*)());
void kind(const char*);
void call(const char*);
std::string slots(std::initializer_list<const char*>);
"""

SIGNATURE = ("double planted(std::string word, std::string artsch, DocLine& l, Doc& d, Doc& doc, Out& o, Out& out,\n"
             "               DocLine& ende, Costing& c, Costing& in, TitleEntry& e, Job& job, Bid& p, Titles& titles,\n"
             "               Marks& m, std::vector<std::size_t>& opened, std::string ga, std::string kind,\n"
             "               std::string label, std::size_t closer, std::size_t k, std::size_t i, std::size_t rec,\n"
             "               std::size_t at, int z, int depth, double sum, double gp, double q, bool alternative,\n"
             "               bool found, bool alttitel, std::string titel, std::string lst) {\n")


def unit(source):
    """A case's source as a unit: the prelude and the source, a statement in a function
    given what it names where it is one."""
    if source.startswith(("bool alternative(", "//", "/*")):
        return PRELUDE + source
    return PRELUDE + SIGNATURE + source + "    return 0;\n}\n"


# what, source, refused
CASES = [
    ("a start compared", 'if (word == "TITELANFANG") return 1;\n', True),
    ("a start compared inside a macro", '#define OPENS(w) ((w) == "TITELANFANG")\n', True),
    ("a start compared after a text holding //", 'log("http://x"); if (word == "TITELANFANG") return 1;\n', True),
    ("a start compared on a line that begins with *", 'const char* w = "";\nbool b =\n    *w == *"TITELANFANG";\n',
     True),
    ("a start compared in a comment over lines", '/* if (word == "TITELANFANG")\n   continue; */\n', False),
    ("an end compared the other way round", 'if ("TITELENDE" != word) return 1;\n', True),
    ("a padded end compared", 'if (artsch == "TITELENDE     ") return 1;\n', True),
    ("the title summary's line tested", 'if (startsWith(o.artsch, "XTITELENDE")) l.GPREIS = gp;\n', True),
    ("a start by the walk's key rule", 'if (isKey(l.ARTSCH, "TITELANFANG")) opened.push_back(i);\n', True),
    ("an end by the editor's key rule", 'if (keyWord(doc, "TITELENDE")) return 1;\n', True),
    ("a start by a text comparison", 'found = xb::eq(xb::rtrim(artsch), "TITELANFANG");\n', True),
    ("a start by its leading characters", 'return artsch.starts_with("TITELANFANG");\n', True),
    ("a start by a call of its own", 'if (is(l, "TITELANFANG")) opened.push_back(i);\n', True),
    ("an end line's alternative mark", 'alternative = xb::upper(d.lines[m.end[i]].GA) == "A";\n', True),
    ("a title's alternative mark", 'alternative = c.alttitel || xb::upper(l.GA) == "A";\n', True),
    ("the mark of a title's end line the other way round", 'if ("A" == ende.GA) return 1;\n', True),
    ("a start by a key rule of its own", 'if (keyIs(doc, "TITELANFANG")) ++depth;\n', True),
    ("an end by a word rule of its own", 'const bool closes = isWord(artsch, "TITELENDE");\n', True),
    ("a title by the prefix of the kind field", 'if (xb::left(l.ARTSCH, 5) == "TITEL") return 1;\n', True),
    ("a start by the prefix of its word", 'if (xb::left(artsch, 6) != "TITELA") return 1;\n', True),
    ("a title told by a prefix made a string", 'if (artsch.starts_with(std::string("TITEL"))) return 1;\n', True),
    ("an end found in the kind field", 'if (artsch.find("TITELENDE") == 0) close();\n', True),
    ("a title's words asked of a set",
     'if (std::set<std::string>{"TITELANFANG", "TITELENDE"}.count(xb::rtrim(artsch))) return 1;\n', True),
    ("an end compared over two lines", 'if (xb::rtrim(l.ARTSCH) ==\n    "TITELENDE") close();\n', True),
    ("an end compared over two lines, the operator leading",
     'if (xb::rtrim(l.ARTSCH)\n    == "TITELENDE") close();\n', True),
    ("a start tested by a call over two lines", 'if (isKey(l.ARTSCH,\n          "TITELANFANG")) open();\n', True),
    ("an end line's mark by a kind accessor",
     'if (kindEndsTitle(l.ARTSCH) && kindOf(doc) == "A") alternative = true;\n', True),
    ("an end line's mark by its first character", "alternative = ende.GA[0] == 'A';\n", True),
    ("an end line's mark by a prefix", 'if (xb::left(ende.GA, 1) == "A") alttitel = true;\n', True),
    ("an end line's mark found", 'if (ende.GA.find("A") != std::string::npos) alttitel = true;\n', True),
    ("an end line's mark asked of a set", 'if (std::set<std::string>{"A", "E"}.count(ende.GA)) alttitel = true;\n',
     True),
    ("an end line's mark over two lines",
     'alternative = kindEndsTitle(l.ARTSCH) &&\n              xb::upper(l.GA) == "A";\n', True),
    ("an end found by the xBase AT", 'if (xb::at("TITELENDE", l.ARTSCH) == 1) close();\n', True),
    ("a start by a comparing call of another name", 'if (equals(l.ARTSCH, "TITELANFANG")) opened.push_back(i);\n', True),
    ("a start compared with a string made of it", 'if (xb::rtrim(word) == std::string("TITELANFANG")) ++depth;\n', True),
    ("an end compared by strncmp", 'if (std::strncmp(l.ARTSCH.c_str(), "TITELENDE", 9) == 0) close();\n', True),
    ("a closing line's alternative mark, the line named otherwise",
     'alternative = xb::upper(d.lines[closer].GA) == "A";\n', True),
    ("an end found by a regular expression",
     'if (std::regex_search(l.ARTSCH, std::regex("TITELENDE"))) close();\n', True),
    ("an end compared with a string view of it", 'if (xb::rtrim(word) == std::string_view("TITELENDE")) close();\n',
     True),
    ("a start compared with a UTF-8 literal", 'if (word == reinterpret_cast<const char*>(u8"TITELANFANG")) ++depth;\n',
     True),
    ("a start compared with a raw literal", 'if (word == R"(TITELANFANG)") ++depth;\n', True),
    ("a start by a call never heard of", 'if (matchesWord(l, "TITELANFANG")) ++depth;\n', True),
    ("an eventual mark read", 'const bool opens = d.lines[k].GA == "E";\n', True),
    ("a mark read by the field's name", 'if (textIn(doc, "GA") == "A") skip();\n', True),
    ("a title entry's number read for an alternative",
     "bool alternative(const TitleEntry& t) { return t.tl[0] == 'A'; }\n", True),
    ("a title's number tested for an alternative's prefix", 'alternative = startsWith(e.tl, "A");\n', True),
    ("a title's number compared with the mark", 'if (l.TEIL == "A") return 1;\n', True),
    ("a title's number made an alternative's", 'e.tl = "A" + l.TEIL;\n', True),
    ("a title's number given to a line", "e.tl = l.TEIL;\n", False),
    ("a kind written from an imported mark",
     'set(l, "GA", xb::Value(kind == "A" || kind == "E" ? "A" : "N"));\n', False),
    ("an end line's kind given to the line", 'artsch = "TITELENDE";\n', False),
    ("a start line written by a call of the reader",
     'DocLine& head = text(titles.billed(rec) ? "TITELANFANG" : "TEXTZEILE", label, at);\n', False),
    ("the model asked over two lines", "if (kindEndsTitle(l.ARTSCH) &&\n    titles.billed(rec)) close();\n", False),
    ("a kind set by a menu", 'add("anmenu3", [] { ::kind("A"); call("vornum"); });\n', False),
    ("the model's kind of a title summary", "if (kindIsTitleSummary(o.artsch) && c.alter) l.GPREIS = 0;\n", False),
    ("a list of key words over two lines",
     'for (auto w : {"INSGEMEIN", "ZULAGE",\n               "TITELANFANG", "TITELENDE"}) lst += w;\n', False),
    ("a field named TITEL written", 'putField(d, "TITELZEILE", xb::Value(titel));\n', False),
    ("a start line written", 'DocLine& head = append(50, "TITELANFANG");\n', False),
    ("an end line's field written", 'set(l, "ARTSCH", xb::Value("TITELENDE"));\n', False),
    ("a list of key words", 'for (auto w : {"INSGEMEIN", "TITELANFANG", "TITELENDE"}) lst += w;\n', False),
    ("an alternative position's own mark", 'if (ga == "A" && !markiert(z)) return 1;\n', False),
    ("the model asked", "if (kindStartsTitle(word)) ++depth;\n", False),
    ("a comment", '// a line == "TITELANFANG" starts a title\n', False),
    ("a lump sum priced with the walk's factors",
     "c.gpreis = grunde(l.MENGE * c.fdf1 * c.fdf2 * (runde(l.BPREIS, c.runddf) + runde(l.LOHN, c.runddf)));\n", True),
    ("a bid's price with the job's factors", "p.ep = xb::round((l.bpreis + l.lohn) * job.faktor1, 2);\n", True),
    ("a wage read by its field's name with a factor", 'const double w = lineNumber(doc, "LOHN") * c.fdf2;\n', True),
    ("a price with the factors over two lines", "const double u = runde(l.BPREIS,\n                      c.runddf) * c.fdf1;\n",
     True),
    ("a price with the job's factor by its field's name",
     'sum += fieldNumber(doc, "FAKTOR1") * fieldNumber(d, "BPREIS");\n', True),
    ("a wage written to a print line with the factors", "l.LOHN = xb::round(c.lohnwert * c.fdf1 * c.fdf2, 2) * q;\n",
     False),
    ("a line's amount with the job's factors held in a variable the line before",
     "const double f = (in.faktor1 != 0 ? in.faktor1 : 1) * in.faktor2;\nreturn l.MENGE * (l.BPREIS * f + l.LOHN * f);\n",
     True),
    ("the factors without a line's price", "const double f = (c.faktor1 != 0 ? c.faktor1 : 1) * c.faktor2;\n", False),
]

# The spellings the compiler sees that a reading of the text did not: a comparing call
# reached through a pointer, a reference, a template argument or a lambda, a macro's
# expansion (its name pasted), a kind word split into literals, held in a constant, in
# lower case (the model compares the words in any case), built at run time from
# literals; and the mark compared in lower case.
MISSED = [
    ("a start by a key rule through a pointer",
     'bool (*rule)(std::string_view, std::string_view) = isKey;\nif (rule(l.ARTSCH, "TITELANFANG")) ++depth;\n'),
    ("a start by a key rule through a reference",
     'bool (&rule)(std::string_view, std::string_view) = isKey;\nif (rule(l.ARTSCH, "TITELANFANG")) ++depth;\n'),
    ("a start compared in a lambda", 'auto opens = [](const std::string& w) { return w == "TITELANFANG"; };\n'
     "if (opens(artsch)) ++depth;\n"),
    ("a start compared through a macro's expansion", '#define OPENS(w) ((w) == "TITELANFANG")\nif (OPENS(artsch)) ++depth;\n'),
    ("a start compared, its word's name pasted in a macro",
     '#define WORD(a, b) a##b\nconstexpr const char* TITELANFANG = "TITELANFANG";\nif (artsch == WORD(TITEL, ANFANG)) ++depth;\n'),
    ("a start compared with split literals", 'if (artsch == "TITEL" "ANFANG") ++depth;\n'),
    ("a start compared with a constant", 'constexpr const char* kStart = "TITELANFANG";\nif (artsch == kStart) ++depth;\n'),
    ("a start compared with a string constant", 'const std::string kStart = "TITELANFANG";\nif (artsch == kStart) ++depth;\n'),
    ("a start compared in lower case", 'if (xb::rtrim(artsch) == "titelanfang") ++depth;\n'),
    ("a start compared with a text built at run time", 'if (artsch == std::string("TITEL") + "ANFANG") ++depth;\n'),
    ("an end found by a comparing call given as a template argument",
     'auto by = [](auto f, const std::string& a) { return f(a, "TITELENDE"); };\nif (by(equals, artsch)) close();\n'),
    ("an alternative's mark compared in lower case", 'alternative = l.GA == "a";\n'),
    ("an alternative's mark compared with a constant", 'constexpr char kAlt = \'A\';\nalternative = l.GA[0] == kAlt;\n'),
    ("a price with the factors through a local copy of the price",
     "const double preis = l.BPREIS;\nsum += preis * c.fdf1;\n"),
]

# Honest lines a reading of the text refused: a line's kind named beside a comparison of
# something else with "A", a line's price and the job's factor on one line, not multiplied,
# a kind word written as a string made of it.
HONEST = [
    ("a menu's answer compared beside a line's kind", 'if (l.GA.empty() && kind == "A") skip();\n'),
    ("a line's price and the job's factor taken side by side", "sum = l.BPREIS; q = c.fdf1;\n"),
    ("a start line written with a string made of its word", 'set(l, "ARTSCH", std::string("TITELANFANG"));\n'),
]


def run(source, relative="src/print/planted.cpp"):
    return planted.gates_outcome(relative, unit(source), gates=GATES)


class TitleWalks(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), refused, "src/print/planted.cpp:")

    def test_the_spellings_a_reading_of_the_text_missed(self):
        for what, source in MISSED:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), True, "src/print/planted.cpp:")

    def test_what_a_reading_of_the_text_refused_wrongly(self):
        for what, source in HONEST:
            with self.subTest(what):
                planted.expect_outcome(self, run(source), False, "")

    def test_the_models_own_files_pass(self):
        for name in ("src/print/walk.cpp", "src/print/walk.h"):
            with self.subTest(name):
                with open(os.path.join(planted.ROOT, name), encoding="utf-8") as f:
                    code, told = planted.gates_outcome(name, f.read(), gates=GATES)
                self.assertEqual(code, 0, told)

    def test_the_models_source_elsewhere_is_refused(self):
        with open(os.path.join(planted.ROOT, "src/print/walk.cpp"), encoding="utf-8") as f:
            code, told = planted.gates_outcome("src/sales/planted.cpp", f.read(), gates=GATES)
        self.assertEqual(code, 1, told)
        for gate in ("title-words", "title-prefixes", "title-marks"):
            self.assertIn(f"[{gate}]", told)

    def test_a_read_beside_the_model_in_its_folder_fails(self):
        code, told = run('if (isKey(l.ARTSCH, "TITELANFANG")) ++depth;\n', "src/print/walker.cpp")
        self.assertEqual(code, 1, "only src/print/walk.* is the model: " + told)

    def test_the_costing_may_price_a_line_with_the_factors(self):
        code, told = run("sum += l.BPREIS * c.fdf1;\n", "src/jobtools/anamask.cpp")
        self.assertEqual(code, 0, told)


if __name__ == "__main__":
    unittest.main()
