// What Explorer shows of an entry: the row's text, when the row shows, and the lines
// the entry view makes of them.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "menu/EntryShown.h"
#include "util/Text.h"

namespace {

// Resources that hold one string each; a package's text by its indirect text.
class TableTexts final : public ResourceTextService {
public:
    // The request is recorded before it is answered, so a lookup that fails is seen as well. The
    // id arrives without the minus sign of the text.
    std::optional<String> StringResource(StringView file, std::uint32_t id) override
    {
        asked.push_back(String(file) + u"," + Utf8ToString(std::to_string(id)));
        // The path is matched with its variable unexpanded, so this text is found only when the
        // caller hands the file over as it was written.
        if (file == u"%SystemRoot%\\system32\\shell32.dll" && id == 8506) return u"&Otwórz za pomocą";
        // An empty string that was read is a success, unlike the nullopt for a string that could
        // not be read.
        if (file == u"empty.dll" && id == 1) return u"";
        return std::nullopt;
    }
    std::optional<String> PackageText(StringView indirect) override
    {
        // Recorded without a file and id pair, which lets a test tell from the log which of the
        // two methods was asked.
        asked.push_back(String(indirect));
        if (indirect == u"@{App_1.0?ms-resource://App/Resources/Open}") return u"Otwórz &aplikację";
        return std::nullopt;
    }
    std::vector<String> asked;
};

TEST(EntryShown, IndirectTextsAreParsed)
{
    using Kind = IndirectText::Kind;
    // Three outcomes are told apart: nullopt is plain text, a default IndirectText is a text that
    // starts with "@" but is malformed, and anything else is a reference that can be looked up.
    struct Case {
        const char* text;
        std::optional<IndirectText> parsed;
    };
    // A comma within the path stays in the file, so "@C:\a,b\x.dll,-12" gives "C:\a,b\x.dll" and
    // 12, and a ";v2" after the id is dropped. The minus sign is required, and 99999999999 is
    // refused because it does not fit in 32 bits. A package reference leaves file and id empty.
    const Case cases[] = {
        {"Otwórz", std::nullopt},
        {"", std::nullopt},
        {"x@shell32.dll,-1", std::nullopt},
        {"@shell32.dll,-8506", IndirectText{Kind::Resource, u"shell32.dll", 8506}},
        {"@%SystemRoot%\\system32\\shell32.dll,-8506;v2",
         IndirectText{Kind::Resource, u"%SystemRoot%\\system32\\shell32.dll", 8506}},
        {"@C:\\a,b\\x.dll,-12", IndirectText{Kind::Resource, u"C:\\a,b\\x.dll", 12}},
        {"@{App_1.0?ms-resource://App/Resources/Open}", IndirectText{Kind::Package, {}, 0}},
        {"@shell32.dll,8506", IndirectText{}},
        {"@shell32.dll,-", IndirectText{}},
        {"@shell32.dll,-12a", IndirectText{}},
        {"@shell32.dll", IndirectText{}},
        {"@,-5", IndirectText{}},
        {"@{unclosed", IndirectText{}},
        {"@x.dll,-99999999999", IndirectText{}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<IndirectText> parsed = ParseIndirectText(Utf8ToString(c.text));
        // Fatal on a mismatch, so that below both optionals hold a value or neither does.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
        if (parsed) {
            EXPECT_EQ(static_cast<int>(parsed->kind), static_cast<int>(c.parsed->kind));
            EXPECT_EQ(parsed->file, c.parsed->file);
            EXPECT_EQ(parsed->id, c.parsed->id);
        }
    }
}

// Text that was looked up goes through the same accelerator rules as text typed in directly: the
// resource "&Otwórz za pomocą" loses its ampersand as well.
TEST(EntryShown, TheRowShowsTheTextReadWithoutItsAccelerator)
{
    struct Case {
        const char* label;
        String text;
        String shown;
    };
    // A single ampersand goes and a doubled one leaves one, so "&Zapisz && &zamknij" becomes
    // "Zapisz & zamknij". If nothing is left, the key's name stands in. A reference that is
    // malformed or cannot be read shows the key's name with the raw text after it, while a
    // resource that was read but is empty shows the name alone.
    const Case cases[] = {
        {"plain", u"Otwórz tutaj", u"Otwórz tutaj"},
        {"an accelerator", u"&Edytuj", u"Edytuj"},
        {"an accelerator inside", u"Ot&wórz", u"Otwórz"},
        {"a doubled ampersand is one", u"Kopiuj && wklej", u"Kopiuj & wklej"},
        {"both", u"&Zapisz && &zamknij", u"Zapisz & zamknij"},
        {"an ampersand at the end goes", u"Koniec&", u"Koniec"},
        {"empty: the key's name", u"", u"Entry"},
        {"only an accelerator: the key's name", u"&", u"Entry"},
        {"a string resource, the file as written", u"@%SystemRoot%\\system32\\shell32.dll,-8506;v2",
         u"Otwórz za pomocą"},
        {"a package's text", u"@{App_1.0?ms-resource://App/Resources/Open}", u"Otwórz aplikację"},
        {"an empty resource: the key's name", u"@empty.dll,-1", u"Entry"},
        {"a resource that cannot be read", u"@missing.dll,-5",
         u"Entry (nie można odczytać tekstu @missing.dll,-5)"},
        {"a package that cannot be read", u"@{Other?ms-resource://x}",
         u"Entry (nie można odczytać tekstu @{Other?ms-resource://x})"},
        {"malformed", u"@shell32.dll", u"Entry (nie można odczytać tekstu @shell32.dll)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TableTexts texts;
        EXPECT_EQ(ShownEntryText(u"Entry", c.text, texts), c.shown);
    }
}

// Three texts make two requests. The resource arrives split into file and id with ";v2" gone, the
// package reference arrives whole with its "@" and braces, and the plain text asks for nothing.
TEST(EntryShown, ThePackageGoesToTheSystemAndAResourceNeverDoes)
{
    TableTexts texts;
    (void)ShownEntryText(u"E", u"@x.dll,-7;v2", texts);
    (void)ShownEntryText(u"E", u"@{App_1.0?ms-resource://App/Resources/Open}", texts);
    (void)ShownEntryText(u"E", u"Zwykły", texts);
    EXPECT_EQ(texts.asked, (std::vector<String>{u"x.dll,7", u"@{App_1.0?ms-resource://App/Resources/Open}"}));
}

// The order of precedence is LegacyDisable, ProgrammaticAccessOnly, the two velocity values,
// Extended, then AppliesTo.
TEST(EntryShown, TheFirstStateThatAppliesWins)
{
    // "all" is the answer with every state considered, "drawn" the one for the tree's image, which
    // passes over the feature and file conditions.
    struct Case {
        const char* label;
        std::set<String> values;
        Visibility all, drawn;
    };
    // With "Extended" and "ShowBasedOnVelocityId" both present, the full answer is ByFeature, but
    // the drawn one skips that state and goes on to ShiftOnly. With "AppliesTo" alone the drawn
    // answer falls through to Always.
    const Case cases[] = {
        {"none", {}, Visibility::Always, Visibility::Always},
        {"LegacyDisable", {u"LegacyDisable"}, Visibility::Disabled, Visibility::Disabled},
        {"ProgrammaticAccessOnly", {u"ProgrammaticAccessOnly"}, Visibility::ProgrammaticOnly,
         Visibility::ProgrammaticOnly},
        {"HideBasedOnVelocityId", {u"HideBasedOnVelocityId"}, Visibility::ByFeature, Visibility::Always},
        {"ShowBasedOnVelocityId", {u"ShowBasedOnVelocityId"}, Visibility::ByFeature, Visibility::Always},
        {"Extended", {u"Extended"}, Visibility::ShiftOnly, Visibility::ShiftOnly},
        {"AppliesTo", {u"AppliesTo"}, Visibility::MatchingFiles, Visibility::Always},
        {"all: switched off first", {u"AppliesTo", u"Extended", u"HideBasedOnVelocityId", u"ProgrammaticAccessOnly",
                                     u"LegacyDisable"},
         Visibility::Disabled, Visibility::Disabled},
        {"for programs over Shift", {u"Extended", u"ProgrammaticAccessOnly"}, Visibility::ProgrammaticOnly,
         Visibility::ProgrammaticOnly},
        {"a feature over Shift; the tree draws Shift", {u"Extended", u"ShowBasedOnVelocityId"}, Visibility::ByFeature,
         Visibility::ShiftOnly},
        {"Shift over a condition", {u"AppliesTo", u"Extended"}, Visibility::ShiftOnly, Visibility::ShiftOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The set compares exact spelling, so a name is found only if FirstVisibility asks for it
        // in the letter case used above.
        const auto holds = [&c](StringView name) { return c.values.contains(String(name)); };
        EXPECT_EQ(static_cast<int>(FirstVisibility(holds, false)), static_cast<int>(c.all));
        EXPECT_EQ(static_cast<int>(FirstVisibility(holds, true)), static_cast<int>(c.drawn));
    }
}

TEST(EntryShown, TheLineSaysTheStateAndWhereWindows11HidesIt)
{
    // Added only when the second argument is true, and not to the two states that say "nigdy": an
    // entry that never shows is not under the further options either.
    const String more = u"; w Windows 11 pod „Pokaż więcej opcji”";
    struct Case {
        Visibility state;
        String caption;
        bool never;
    };
    const Case cases[] = {
        {Visibility::Disabled, u"Widoczne: nigdy (wyłączone)", true},
        {Visibility::ProgrammaticOnly, u"Widoczne: nigdy (tylko dla programów)", true},
        {Visibility::ByFeature, u"Widoczne: zależnie od funkcji Windows", false},
        {Visibility::ShiftOnly, u"Widoczne: tylko z klawiszem Shift", false},
        {Visibility::MatchingFiles, u"Widoczne: tylko dla pasujących plików: System.FileName:\"*.log\"", false},
        {Visibility::Always, u"Widoczne: zawsze", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.caption));
        // The condition is handed over in each state, which shows that only the caption for
        // MatchingFiles makes use of it.
        const EntryVisibility visibility{c.state, u"System.FileName:\"*.log\""};
        EXPECT_EQ(VisibilityCaption(visibility, false), c.caption);
        EXPECT_EQ(VisibilityCaption(visibility, true), c.never ? c.caption : c.caption + more);
    }
}

}  // namespace
