// The rules for a file type typed into the type window: which texts name a type,
// and the type they name as it is kept.
#include <gtest/gtest.h>

#include <optional>

#include "menu/FileType.h"

namespace {

// Used by the tests of accepted and of refused texts alike; "name" only labels a failure.
struct Case {
    const char* name;
    String typed;
    std::optional<String> type;  // nothing: refused
};

// Lower case is applied to ASCII letters alone: ".ĄbC" is kept as ".Ąbc".
TEST(FileTypeTest, ExtensionsAndTheSevenKindsAreAcceptedInLowerCase)
{
    // The dot counts towards the limit, so one character fewer than MaxLength follows it. This is
    // the longest text accepted; the refused one in the next test has one character more.
    const String longest = u"." + String(FileType::MaxLength - 1, u'a');
    // Lengths are in UTF-16 units. The character beyond the BMP takes two of them, a surrogate
    // pair, which is accepted as long as its halves are complete and in order.
    const Case cases[] = {
        {"an extension", u".txt", u".txt"},
        {"upper case", u".TXT", u".txt"},
        {"mixed case", u".Docx", u".docx"},
        {"one character", u".c", u".c"},
        {"digits and signs", u".7z-Old_2", u".7z-old_2"},
        {"non-ASCII letters keep their case", u".ŻÓŁ", u".ŻÓŁ"},
        {"non-ASCII next to ASCII", u".ĄbC", u".Ąbc"},
        {"a character beyond the BMP", u".\U0001F600", u".\U0001F600"},
        {"a brace and a comma", u".{x},y", u".{x},y"},
        {"an extension spelled like a kind", u".Image", u".image"},
        {"255 characters in all", longest, longest},
        {"text", u"text", u"text"},
        {"Image", u"Image", u"image"},
        {"AUDIO", u"AUDIO", u"audio"},
        {"video", u"video", u"video"},
        {"Document", u"Document", u"document"},
        {"compressed", u"compressed", u"compressed"},
        {"sYsTeM", u"sYsTeM", u"system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileType::Parse(c.typed), c.type);
    }
}

// Nothing is trimmed or repaired: a space before or after a valid type refuses the text instead of
// being cut off.
TEST(FileTypeTest, AnythingElseIsRefused)
{
    // The null character needs an explicit length of 4, as the literal would otherwise end at it
    // and be tested as ".t". The broken surrogates are put together unit by unit because a string
    // literal cannot portably spell a lone one.
    const Case cases[] = {
        {"empty", u"", std::nullopt},
        {"a dot alone", u".", std::nullopt},
        {"no dot", u"txt", std::nullopt},
        {"a space inside", u"a b", std::nullopt},
        {"a space in an extension", u".t xt", std::nullopt},
        {"a leading space", u" .txt", std::nullopt},
        {"a trailing space", u".txt ", std::nullopt},
        {"a kind with a space", u"image ", std::nullopt},
        {"another kind of the system", u"folder", std::nullopt},
        {"two dots", u"..txt", std::nullopt},
        {"a second dot", u".tar.gz", std::nullopt},
        {"a tab", u".t\txt", std::nullopt},
        {"a null character", String(u".t\0x", 4), std::nullopt},
        {"DEL", u".t\x7Fx", std::nullopt},
        {"a C1 control character", u".t\u0085x", std::nullopt},
        {"256 characters in all", u"." + String(FileType::MaxLength, u'a'), std::nullopt},
        {"a high surrogate at the end", String({u'.', u'a', u'\xD83D'}), std::nullopt},
        {"a low surrogate alone", String({u'.', u'\xDE00', u'a'}), std::nullopt},
        {"a pair's halves in the wrong order", String({u'.', u'\xDE00', u'\xD83D'}), std::nullopt},
        {"a high surrogate before a pair", String({u'.', u'\xD83D'}) + u"\U0001F600", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileType::Parse(c.typed), c.type);
    }
    // Characters that Windows does not allow in file names. Each is placed between two letters, as
    // in ".a:b", so that nothing but the character itself can cause the refusal.
    for (const char16_t forbidden : StringView(u"\\/:*?\"<>|")) {
        const String typed = String(u".a") + forbidden + u"b";
        SCOPED_TRACE(StringToUtf8(typed));
        EXPECT_EQ(FileType::Parse(typed), std::nullopt);
    }
}

}  // namespace
