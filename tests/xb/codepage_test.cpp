/*
 * Checks the conversions between single-byte code pages and UTF-8 in both directions: byte by
 * byte, with known texts, with characters that a page lacks, and through the variants that write
 * into a caller's string. Bytes go in as plain std::string and come back as UTF-8 text, or the
 * reverse. A character without a counterpart becomes a question mark and raises the count in
 * ConversionStats, which the caller may leave out.
 */
#include "xb/codepage.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "xb/text.h"

namespace {

struct PageCase {
    xb::CodePage cp;
    const char* name;
    // These bytes must read as "?" with one replacement. They are left out of the way back,
    // because "?" would return as 0x3F and not as the byte it came from.
    std::set<int> undefined;  // bytes without a character
};

const PageCase kPages[] = {
    {xb::CodePage::CP850, "850", {}},
    {xb::CodePage::CP437, "437", {}},
    {xb::CodePage::CP1252, "1252", {0x81, 0x8D, 0x8F, 0x90, 0x9D}},
    {xb::CodePage::ISO8859_1, "8859-1", {}},
    {xb::CodePage::ISO8859_15, "8859-15", {}},
};

TEST(CodePage, EveryDefinedByteRoundTrips) {
    for (const auto& page : kPages) {
        // One set per page: if two bytes read as the same text, only one of them could be
        // restored. Undefined bytes leave the loop body before the insert, so their "?" does not
        // clash with the real one at 0x3F.
        std::set<std::string> seen;
        for (int b = 0; b < 256; ++b) {
            // The count-and-character constructor keeps byte 0 as a string of length 1; a C string
            // would end there and be empty.
            const std::string byte(1, static_cast<char>(b));
            // Counts add up over calls, so a fresh object is needed for an exact 0 or 1 per byte.
            xb::ConversionStats in;
            const std::string text = xb::toUtf8(byte, page.cp, &in);
            EXPECT_EQ(xb::len(text), 1u) << page.name << " byte " << b;
            if (page.undefined.count(b)) {
                EXPECT_EQ(text, "?") << page.name << " byte " << b;
                EXPECT_EQ(in.replaced, 1u);
                continue;
            }
            EXPECT_EQ(in.replaced, 0u) << page.name << " byte " << b;
            EXPECT_TRUE(seen.insert(text).second) << page.name << ": two bytes read as " << text;
            xb::ConversionStats out;
            EXPECT_EQ(xb::fromUtf8(text, page.cp, &out), byte) << page.name << " byte " << b;
            EXPECT_EQ(out.replaced, 0u);
        }
        // All bytes at once, the way a record is converted.
        std::string all;
        for (int b = 0; b < 256; ++b)
            if (!page.undefined.count(b)) all.push_back(static_cast<char>(b));
        EXPECT_EQ(xb::fromUtf8(xb::toUtf8(all, page.cp), page.cp), all) << page.name;
    }
}

TEST(CodePage, KnownCharacters) {
    struct Case {
        xb::CodePage cp;
        std::string bytes, text;
    } cases[] = {
        {xb::CodePage::CP850, "\x84\x94\x81\x8E\x99\x9A\xE1", "äöüÄÖÜß"},
        {xb::CodePage::CP850, "\xD5", "€"},
        {xb::CodePage::CP850, "5 \xD5", "5 €"},
        {xb::CodePage::CP437, "\x84\x94\x81\x8E\x99\x9A\xE1", "äöüÄÖÜß"},
        {xb::CodePage::CP437, "\xC4\xB3", "─│"},
        {xb::CodePage::CP1252, "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\x80", "äöüÄÖÜß€"},
        {xb::CodePage::ISO8859_1, "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xA4", "äöüÄÖÜß¤"},
        {xb::CodePage::ISO8859_15, "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xA4", "äöüÄÖÜß€"},
        {xb::CodePage::CP850, "M\x81ller   ", "Müller   "},
        {xb::CodePage::CP850, "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(xb::toUtf8(c.bytes, c.cp), c.text);
        EXPECT_EQ(xb::fromUtf8(c.text, c.cp), c.bytes);
    }
}

TEST(CodePage, MissingCharactersBecomeQuestionMarksAndAreCounted) {
    struct Case {
        xb::CodePage cp;
        // A hex escape takes in as many hex digits as follow it. The literals are therefore split
        // before a "b" or "e", as in "a\xD5" "b?c", where "\xD5b" would be read as one escape.
        std::string text, bytes;
        std::size_t replaced;
    } cases[] = {
        {xb::CodePage::CP850, "ı", "?", 1},               // 850's own 0xD5 gave way to the euro
        {xb::CodePage::CP850, "a€b😀c", "a\xD5" "b?c", 1},
        {xb::CodePage::CP437, "5 €", "5 ?", 1},
        {xb::CodePage::ISO8859_1, "€ und €", "? und ?", 2},
        {xb::CodePage::CP1252, "─", "?", 1},
        {xb::CodePage::CP850, "a\xFF" "b", "a?b", 1},     // an invalid UTF-8 byte
        {xb::CodePage::CP850, "Grüße", "Gr\x81\xE1" "e", 0},
    };
    for (const auto& c : cases) {
        xb::ConversionStats stats;
        EXPECT_EQ(xb::fromUtf8(c.text, c.cp, &stats), c.bytes) << c.text;
        EXPECT_EQ(stats.replaced, c.replaced) << c.text;
    }
}

TEST(CodePage, IntoVariantsReplaceAndAddUp) {
    // The starting text is longer than the results, so a conversion that appended or left a tail
    // behind would show.
    std::string out = "old content that is longer";
    xb::ConversionStats stats;
    xb::toUtf8Into("\x81\x90", xb::CodePage::CP1252, out, &stats);
    EXPECT_EQ(out, "??");
    xb::fromUtf8Into("€x", xb::CodePage::CP437, out, &stats);
    EXPECT_EQ(out, "?x");
    // Bytes 0x81 and 0x90 have no character in CP1252 and count 2; the euro missing from CP437
    // adds 1. The calls share one stats object and do not reset it.
    EXPECT_EQ(stats.replaced, 3u);
    xb::toUtf8Into("plain", xb::CodePage::CP850, out, &stats);
    EXPECT_EQ(out, "plain");
}

}  // namespace
