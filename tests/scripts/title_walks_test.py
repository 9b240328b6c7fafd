#!/usr/bin/env python3
"""scripts/check-title-walks.sh held against small sources of its own: each way of reading a
title's start, end or alternative mark outside the title model that its header says it
refuses is refused, and what it says it lets pass passes; the model's own files pass."""
import unittest

import planted

CHECK = planted.script("check-title-walks.sh")

# what, source, refused
CASES = [
    ("a start compared", 'if (word == "TITELANFANG") continue;\n', True),
    # Lines read as the compiler reads them.
    ("a start compared inside a macro", '#define OPENS(w) ((w) == "TITELANFANG")\n', True),
    ("a start compared after a text holding //", 'log("http://x"); if (word == "TITELANFANG") continue;\n', True),
    ("a start compared on a line that begins with *", 'bool b =\n    *word == "TITELANFANG";\n', True),
    ("a start compared in a comment over lines", '/* if (word == "TITELANFANG")\n   continue; */\n', False),
    ("an end compared the other way round", 'if ("TITELENDE" != word) return;\n', True),
    ("a padded end compared", 'if (artsch == "TITELENDE     ") return;\n', True),
    ("the title summary's line tested", 'if (startsWith(o.artsch, "XTITELENDE")) l.GPREIS = gp;\n', True),
    ("a start by the walk's key rule", 'if (isKey(l.ARTSCH, "TITELANFANG")) open.push_back(i);\n', True),
    ("an end by the editor's key rule", 'if (keyWord(doc, "TITELENDE")) return;\n', True),
    ("a start by a text comparison", 'found = xb::eq(xb::rtrim(artsch), "TITELANFANG");\n', True),
    ("a start by its leading characters", 'return artsch.starts_with("TITELANFANG");\n', True),
    ("a start by a call of its own", 'if (is(l, "TITELANFANG")) titles.push_back(l.epos);\n', True),
    ("an end line's alternative mark", 'const bool alternative = xb::upper(d.lines[m.end[i]].GA) == "A";\n', True),
    ("a title's alternative mark", 'const bool alternative = c.alttitel || xb::upper(l.GA) == "A";\n', True),
    ("the mark of a title's end line the other way round", 'if ("A" == ende.GA) return;\n', True),
    ("a start by a key rule of its own", 'if (keyIs(doc, "TITELANFANG")) ++depth;\n', True),
    ("an end by a word rule of its own", 'const bool closes = isWord(artsch, "TITELENDE");\n', True),
    ("a title by the prefix of the kind field", 'if (xb::left(l.ARTSCH, 5) == "TITEL") continue;\n', True),
    ("a start by the prefix of its word", 'if (xb::left(artsch, 6) != "TITELA") return;\n', True),
    ("an end found in the kind field", 'if (artsch.find("TITELENDE") == 0) close();\n', True),
    ("a title's words asked of a set",
     'if (std::set<std::string>{"TITELANFANG", "TITELENDE"}.count(xb::rtrim(artsch))) continue;\n', True),
    ("an end compared over two lines", 'if (xb::rtrim(l.ARTSCH) ==\n    "TITELENDE") close();\n', True),
    ("an end compared over two lines, the operator leading",
     'if (xb::rtrim(l.ARTSCH)\n    == "TITELENDE") close();\n', True),
    ("a start tested by a call over two lines", 'if (isKey(l.ARTSCH,\n          "TITELANFANG")) open();\n', True),
    ("an end line's mark by a kind accessor", 'if (kindEndsTitle(l.ARTSCH) && kindOf(doc) == "A") alt = true;\n', True),
    ("an end line's mark by its first character", "const bool alternative = ende.GA[0] == 'A';\n", True),
    ("an end line's mark by a prefix", 'if (xb::left(ende.GA, 1) == "A") alttitel = true;\n', True),
    ("an end line's mark found", 'if (ende.GA.find("A") != std::string::npos) alttitel = true;\n', True),
    ("an end line's mark asked of a set", 'if (std::set<std::string>{"A", "E"}.count(ende.GA)) alttitel = true;\n', True),
    ("an end line's mark over two lines",
     'const bool alternative = kindEndsTitle(l.ARTSCH) &&\n                         xb::upper(l.GA) == "A";\n', True),
    ("an end found by the xBase AT", 'if (xb::at("TITELENDE", l.ARTSCH) == 1) close();\n', True),
    ("a start by a comparing call of another name", 'if (equals(l.ARTSCH, "TITELANFANG")) open.push_back(i);\n', True),
    ("a start compared with a string made of it", 'if (xb::rtrim(word) == std::string("TITELANFANG")) ++depth;\n', True),
    ("an end compared by strncmp", 'if (std::strncmp(l.ARTSCH.c_str(), "TITELENDE", 9) == 0) close();\n', True),
    ("a closing line's alternative mark, the line named otherwise",
     'const bool alternative = xb::upper(d.lines[closer].GA) == "A";\n', True),
    ("an end found by a regular expression",
     'if (std::regex_search(l.ARTSCH, std::regex("TITELENDE"))) close();\n', True),
    ("an end compared with a string view of it", 'if (xb::rtrim(word) == std::string_view("TITELENDE")) close();\n', True),
    ("a start compared with a UTF-8 literal", 'if (word == u8"TITELANFANG") ++depth;\n', True),
    ("a start compared with a raw literal", 'if (word == R"(TITELANFANG)") ++depth;\n', True),
    ("a start by a call never heard of", 'if (matchesWord(l, "TITELANFANG")) ++depth;\n', True),
    ("an eventual mark read", 'const bool open = d.lines[k].GA == "E";\n', True),
    ("a mark read by the field's name", 'if (textIn(source, "GA") == "A") skip();\n', True),
    ("a title entry's number read for an alternative", "bool alternative(const TitleEntry& t) { return t.tl[0] == 'A'; }\n", True),
    ("a title's number tested for an alternative's prefix", 'const bool alternative = startsWith(e.tl, "A");\n', True),
    ("a title's number compared with the mark", 'if (l.TEIL == "A") return;\n', True),
    ("a title's number made an alternative's", 'e.tl = "A" + l.TEIL;\n', True),
    ("a title's number given to a line", 'e.tl = l.TEIL;\n', False),
    ("a kind written from an imported mark", 'set(line, "GA", xb::Value(kind == "A" || kind == "E" ? "A" : "N"));\n', False),
    ("an end line's kind given to the line", 'artsch_ = "TITELENDE";\n', False),
    ("a start line written by a call of the reader", 'Line& head = text(titles ? "TITELANFANG" : "TEXTZEILE", label, at);\n', False),
    ("the model asked over two lines", 'if (kindEndsTitle(l.ARTSCH) &&\n    titles.billed(rec)) close();\n', False),
    ("a kind set by a menu", 'add("anmenu3", [] { kind("A"); call("vornum"); });\n', False),
    ("the model's kind of a title summary", 'if (kindIsTitleSummary(o.artsch) && c.alter) l.GPREIS = 0;\n', False),
    ("a list of key words over two lines",
     'for (auto w : {"INSGEMEIN", "ZULAGE",\n               "TITELANFANG", "TITELENDE"}) l += w;\n', False),
    ("a field named TITEL written", 'putField(h, "TITELZEILE", xb::Value(titel));\n', False),
    ("a start line written", 'Line& head = append(50, "TITELANFANG");\n', False),
    ("an end line's field written", '{"ARTSCH", xb::Value("TITELENDE")},\n', False),
    ("a list of key words", 'for (auto w : {"INSGEMEIN", "TITELANFANG", "TITELENDE"}) l += w;\n', False),
    ("an alternative position's own mark", 'if (ga == "A" && !markiert(z)) continue;\n', False),
    ("the model asked", 'if (kindStartsTitle(word)) ziel.titelanfang(z);\n', False),
    ("a comment", '// a line == "TITELANFANG" starts a title\n', False),
    ("a lump sum priced with the walk's factors",
     'c.gpreis = grunde(l.MENGE * c.fdf1 * c.fdf2 * (runde(l.BPREIS, c.runddf) + runde(l.LOHN, c.runddf)));\n', True),
    ("a bid's price with the job's factors", 'p.ep = xb::round((l.bpreis + l.lohn) * job.faktor1, 2);\n', True),
    ("a wage read by its field's name with a factor", 'const double w = lineNumber(doc, "LOHN") * fdf2;\n', True),
    ("a price with the factors over two lines", 'const double u = runde(l.BPREIS,\n                      c.runddf) * c.fdf1;\n', True),
    ("a price with the job's factor by its field's name", 'sum += fieldNumber(v, "FAKTOR1") * fieldNumber(d, "BPREIS");\n', True),
    ("a wage written to a print line with the factors", 'l.LOHN = xb::round(c.lohnwert * c.fdf1 * c.fdf2, 2) * q;\n', False),
    ("a line's amount with the job's factors held in a variable the line before",
     'const double f = (in.faktor1 != 0 ? in.faktor1 : 1) * in.faktor2;\nreturn l.MENGE * (l.BPREIS * f + l.LOHN * f);\n', True),
    ("the factors without a line's price", 'const double f = (c.faktor1 != 0 ? c.faktor1 : 1) * c.faktor2;\n', False),
]


def check(source, name="snippet.cpp"):
    """The check's exit code and complaint over one source file `name` holding `source`."""
    return planted.outcome_over(CHECK, {name: source})


class TitleWalks(unittest.TestCase):
    def test_cases(self):
        for what, source, refused in CASES:
            with self.subTest(what):
                planted.expect_outcome(self, check(source), refused, "snippet.cpp:")

    def test_the_models_own_files_pass(self):
        code, told = planted.outcome(CHECK + ["src/print/walk.cpp", "src/print/walk.h"])
        self.assertEqual(code, 0, told)

    def test_a_read_beside_the_model_in_its_folder_fails(self):
        code, told = check('bool start(const DocLine& l) { return isKey(l.ARTSCH, "TITELANFANG"); }\n', "walk.cpp")
        self.assertEqual(code, 1, "only src/print/walk.* is the model: " + told)


if __name__ == "__main__":
    unittest.main()
