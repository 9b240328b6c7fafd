#!/usr/bin/env python3
"""scripts/gatecheck.py, the reader every check shares, held against small texts: each
comment says nothing, what only looks like one is code, and every line keeps its number."""
import os
import re
import sys
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "scripts"))
from gatecheck import code_text, field_name, texts_emptied  # noqa: E402

# what, source, as the compiler reads it
CASES = [
    ("a line's comment", "a(); // b();\n", "a();  \n"),
    ("a comment over lines keeps their breaks", "a(); /* b();\n c(); */ d();\n", "a();  \n d();\n"),
    ("a // inside a text", 'say("http://x"); b();\n', 'say("http://x"); b();\n'),
    ("a /* inside a text", 'say("*/*"); b(); /* c */\n', 'say("*/*"); b();  \n'),
    ("a text with an escaped quote", 'say("a\\"//"); b();\n', 'say("a\\"//"); b();\n'),
    ("a raw text", 'say(R"x(// ")x"); b(); // c\n', 'say(R"x(// ")x"); b();  \n'),
    ("a character of a quote", "c = '\"'; b(); // \"\n", "c = '\"'; b();  \n"),
    ("a number with digit separators", "n = 1'000; b(); // c'\n", "n = 1'000; b();  \n"),
    ("a preprocessor line", "#define X dbf::gate::Stock // c\n", "#define X dbf::gate::Stock  \n"),
    ("a line's comment going on past a backslash", "a(); // b \\\nc();\nd();\n", "a();  \n\nd();\n"),
    ("a comment never closed", "a(); /* b\nc();\n", "a();  \n\n"),
]


class Reader(unittest.TestCase):
    def test_code_text(self):
        for what, source, code in CASES:
            with self.subTest(what):
                self.assertEqual(code_text(source), code)
                self.assertEqual(code_text(source).count("\n"), source.count("\n"))

    def test_a_field_name_as_the_engine_takes_it(self):
        name = re.compile(field_name("PERSNR", "KDNR"))
        for text, named in [('"PERSNR"', True), ('"persnr"', True), ('" PersNr  "', True), ('"KdNr"', True),
                            ('"PERSNR2"', False), ('"XPERSNR"', False), ('"PERS NR"', False)]:
            with self.subTest(text):
                self.assertEqual(bool(name.fullmatch(text)), named)

    def test_texts_emptied_but_those_kept(self):
        kept = re.compile(field_name("BESTAND"))
        self.assertEqual(texts_emptied('put(" Bestand", "x//y", R"(z)")', kept), 'put(" Bestand", "", "")')


if __name__ == "__main__":
    unittest.main()
