/*
 * Checks the text helpers on UTF-16 strings: taking the last part of a path, reversing, lowering
 * capitals, cutting to a number of characters and finding surrogate halves without a partner. The
 * path cases run as separate parameterized tests, while the tables for cutting and for halves are
 * loops inside one test, where SCOPED_TRACE names the row that failed. Broken text for both tables
 * is built from the shared constants LoneHigh and LoneLow.
 */
#include <gtest/gtest.h>

#include "util/Text.h"

namespace {

struct PathCase {
    // Becomes part of the test's name through the lambda below, so it has to be unique and made of
    // ASCII letters, digits and underscores.
    const char* label;
    String path;
    String expected;
};

class LastPathComponentTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(LastPathComponentTest, TakesTheTextAfterTheLastSeparator)
{
    // Only the backslash separates: a\b/c gives b/c, and a path that ends in a backslash gives an
    // empty text, not the part before it.
    EXPECT_EQ(LastPathComponent(GetParam().path), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastPathComponentTest,
    ::testing::Values(PathCase{"empty", u"", u""},
                      PathCase{"first_level_node", u"\\Directory\\Background\\shell\\\\cmd", u"cmd"},
                      PathCase{"command_subkey", u"\\Directory\\Background\\shell\\\\cmd\\command", u"command"},
                      PathCase{"trailing_separator", u"\\Folder\\shell\\", u""},
                      PathCase{"no_separator", u"command", u"command"},
                      PathCase{"slash_is_part_of_the_name", u"a\\b/c", u"b/c"},
                      PathCase{"backslash_after_slash", u"a/b\\c", u"c"},
                      PathCase{"slash_without_backslash", u"Run/command", u"Run/command"},
                      PathCase{"trailing_slash", u"\\*\\shell\\\\x/", u"x/"},
                      PathCase{"only_separators", u"\\/\\", u""},
                      PathCase{"surrogate_pair_kept_whole", u"x\\\U0001F600y", u"\U0001F600y"},
                      PathCase{"polish_letters", u"\\*\\shell\\\\Otwórz źródło", u"Otwórz źródło"}),
    [](const auto& param) { return std::string(param.param.label); });

TEST(ReverseTextTest, ReversesByCodeUnit)
{
    String empty;
    ReverseText(empty);
    EXPECT_EQ(empty, u"");

    String one = u"x";
    ReverseText(one);
    EXPECT_EQ(one, u"x");

    String word = u"abc";
    ReverseText(word);
    EXPECT_EQ(word, u"cba");

    // A character outside the Basic Multilingual Plane has its halves swapped...
    String pair = u"\U0001F600";
    ReverseText(pair);
    EXPECT_EQ(pair, String({u'\xDE00', u'\xD83D'}));
    // ...and a second reversal restores it.
    ReverseText(pair);
    EXPECT_EQ(pair, u"\U0001F600");
}

TEST(AsciiLowerTest, ChangesOnlyAsciiCapitals)
{
    EXPECT_EQ(AsciiLower(u"PowerShell"), u"powershell");
    EXPECT_EQ(AsciiLower(u"CMD"), u"cmd");
    EXPECT_EQ(AsciiLower(u"ŻÓŁW Shell"), u"ŻÓŁw shell");
    // These are the neighbours of the two letter ranges: @ and [ stand just outside A to Z, the
    // backquote and { just outside a to z. A range one too wide would change one of them.
    EXPECT_EQ(AsciiLower(u"@[`{"), u"@[`{");
}

// Half of a pair, standing alone.
const String LoneHigh(1, u'\xD83D');
const String LoneLow(1, u'\xDE00');

TEST(FirstCharactersTest, CountsAPairAsOneCharacterAndNeverCutsIt)
{
    const struct {
        const char* label;
        String text;
        // Counted in characters, not in UTF-16 units.
        std::size_t count;
        String expected;
    } cases[] = {
        {"empty", u"", 3, u""},
        {"none taken", u"abc", 0, u""},
        {"shorter than the count", u"ab", 3, u"ab"},
        {"exactly the count", u"abc", 3, u"abc"},
        {"cut", u"abcd", 3, u"abc"},
        {"pairs count one each", u".\U0001F600\U0001F600\U0001F600", 3, u".\U0001F600\U0001F600"},
        {"a pair ends the text", u"ab\U0001F600", 3, u"ab\U0001F600"},
        {"a pair at the cut stays out whole", u"abc\U0001F600", 3, u"abc"},
        {"Polish letters are one unit each", u"żółć", 2, u"żó"},
        {"a lone high half counts one", LoneHigh + u"ab", 2, LoneHigh + u"a"},
        {"a lone low half counts one", String(u"a") + LoneLow + u"b", 2, String(u"a") + LoneLow},
        {"a high half before a pair", LoneHigh + u"\U0001F600x", 2, LoneHigh + u"\U0001F600"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A dot and three pairs are 7 units but 4 characters, so a count of 3 gives 5 units. A
        // high half followed by a whole pair counts one by itself, so a count of 2 takes 3 units
        // there.
        EXPECT_EQ(FirstCharacters(c.text, c.count), c.expected);
    }
}

TEST(HasLoneSurrogateTest, FindsAHalfWithoutItsPartner)
{
    const struct {
        const char* label;
        String text;
        bool lone;
    } cases[] = {
        {"empty", u"", false},
        {"ASCII and Polish letters", u".żółć", false},
        {"whole pairs", u".\U0001F600\U0001F600", false},
        {"a high half at the end", String(u".a") + LoneHigh, true},
        {"a low half at the start", LoneLow + u"a", true},
        {"a low half after a pair", String(u"\U0001F600") + LoneLow, true},
        {"two high halves", LoneHigh + LoneHigh, true},
        {"halves in the wrong order", LoneLow + LoneHigh, true},
        {"a high half before a pair", LoneHigh + u"\U0001F600", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A high half is whole only with a low half right after it, so in a high half before a
        // pair the first unit is the lone one.
        EXPECT_EQ(HasLoneSurrogate(c.text), c.lone);
    }
}

}  // namespace
