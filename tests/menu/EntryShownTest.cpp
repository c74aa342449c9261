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
    // Both methods note the request before they answer it, so `asked` also holds the requests that
    // end in nullopt.
    std::optional<String> StringResource(StringView file, std::uint32_t id) override
    {
        asked.push_back(String(file) + u"," + Utf8ToString(std::to_string(id)));
        // The file is compared as written, with %SystemRoot% not expanded. A caller that expanded
        // it first would get nullopt and show the unreadable text's note instead.
        if (file == u"%SystemRoot%\\system32\\shell32.dll" && id == 8506) return u"&Otwórz za pomocą";
        // A resource that is there but empty differs from one that cannot be read: the first shows
        // the key's name alone, the second the name with a note.
        if (file == u"empty.dll" && id == 1) return u"";
        return std::nullopt;
    }
    std::optional<String> PackageText(StringView indirect) override
    {
        asked.push_back(String(indirect));
        if (indirect == u"@{App_1.0?ms-resource://App/Resources/Open}") return u"Otwórz &aplikację";
        return std::nullopt;
    }
    std::vector<String> asked;
};

TEST(EntryShown, IndirectTextsAreParsed)
{
    using Kind = IndirectText::Kind;
    struct Case {
        const char* text;
        // There are three outcomes: nullopt for plain text, a filled IndirectText for one that can
        // be looked up, and a default IndirectText{} for a text that starts with "@" but is
        // malformed.
        std::optional<IndirectText> parsed;
    };
    // A comma inside the path does not end the file: "@C:\a,b\x.dll,-12" gives the file
    // C:\a,b\x.dll and the id 12. What follows the semicolon, as in ";v2", is dropped. The id
    // needs its minus sign and digits only, so ",8506", ",-" and ",-12a" are malformed, as is
    // 99999999999, which is more than 32 bits hold.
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
        // Must be an ASSERT: the lines below dereference `c.parsed` whenever `parsed` has a value,
        // so a mismatch has to end the test here.
        ASSERT_EQ(parsed.has_value(), c.parsed.has_value());
        if (parsed) {
            // Cast to int so that a failure prints a number; GoogleTest has no readable form for a
            // scoped enum without a printer.
            EXPECT_EQ(static_cast<int>(parsed->kind), static_cast<int>(c.parsed->kind));
            EXPECT_EQ(parsed->file, c.parsed->file);
            EXPECT_EQ(parsed->id, c.parsed->id);
        }
    }
}

TEST(EntryShown, TheRowShowsTheTextReadWithoutItsAccelerator)
{
    struct Case {
        const char* label;
        String text;
        String shown;
    };
    // A single ampersand is dropped and a doubled one becomes one, so "&Zapisz && &zamknij" shows
    // "Zapisz & zamknij". The same holds for a text that came from a package: "Otwórz &aplikację"
    // loses its ampersand after the lookup. When nothing is left, the key's name stands in. When a
    // lookup fails or the text is malformed, the name is followed by the text exactly as it was
    // written, so the reader can see what could not be read.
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

TEST(EntryShown, ACanonicalVerbWithoutATextShowsTheSystemsText)
{
    struct Case {
        const char* label;
        String name, text, shown;
    };
    // The system's text is used only when the entry's own text is empty as stored, not when it
    // merely shows as nothing. So "print" with "&" shows the key's name, and "edit" with an
    // indirect text that reads empty shows "edit", neither of them the system's text. The name is
    // matched whole and without regard to letter case: "OpEn" is found, while "opens" and "open "
    // with its space are not.
    const Case cases[] = {
        {"open", u"open", u"", u"Otwórz (tekst systemu)"},
        {"opennew", u"opennew", u"", u"Otwórz w nowym oknie (tekst systemu)"},
        {"edit", u"edit", u"", u"Edytuj (tekst systemu)"},
        {"print", u"print", u"", u"Drukuj (tekst systemu)"},
        {"explore", u"explore", u"", u"Eksploruj (tekst systemu)"},
        {"openas", u"openas", u"", u"Otwórz za pomocą... (tekst systemu)"},
        {"properties", u"properties", u"", u"Właściwości (tekst systemu)"},
        {"runas", u"runas", u"", u"Uruchom jako administrator (tekst systemu)"},
        {"runasuser", u"runasuser", u"", u"Uruchom jako inny użytkownik (tekst systemu)"},
        {"any letter case", u"OpEn", u"", u"Otwórz (tekst systemu)"},
        {"a text of its own wins", u"open", u"Otwórz w &Kx", u"Otwórz w Kx"},
        {"an indirect text of its own wins, read empty: the key's name", u"edit", u"@empty.dll,-1", u"edit"},
        {"only an accelerator is a text: the key's name", u"print", u"&", u"print"},
        {"no canonical verb", u"opens", u"", u"opens"},
        {"printto has no text of the system", u"printto", u"", u"printto"},
        {"a space is part of the name", u"open ", u"", u"open "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TableTexts texts;
        EXPECT_EQ(ShownEntryText(c.name, c.text, texts), c.shown);
    }
    // The lookup gives the bare text and ignores letter case by itself; the ending "(tekst
    // systemu)" is added by ShownEntryText.
    EXPECT_EQ(CanonicalVerbText(u"RUNAS"), std::optional<StringView>(u"Uruchom jako administrator"));
    EXPECT_EQ(CanonicalVerbText(u"Named"), std::nullopt);
}

TEST(EntryShown, ThePackageGoesToTheSystemAndAResourceNeverDoes)
{
    // One table serves all three calls, so `asked` keeps every request in the order it was made.
    TableTexts texts;
    (void)ShownEntryText(u"E", u"@x.dll,-7;v2", texts);
    (void)ShownEntryText(u"E", u"@{App_1.0?ms-resource://App/Resources/Open}", texts);
    (void)ShownEntryText(u"E", u"Zwykły", texts);
    // The resource arrives already split, as the file x.dll and the id 7 without ";v2", while the
    // package's text arrives whole. The plain text asks for nothing, which is why three calls
    // leave two requests.
    EXPECT_EQ(texts.asked, (std::vector<String>{u"x.dll,7", u"@{App_1.0?ms-resource://App/Resources/Open}"}));
}

TEST(EntryShown, TheFirstStateThatAppliesWins)
{
    struct Case {
        const char* label;
        std::set<String> values;
        // `all` is the answer when every state counts, `drawn` the one for the tree's drawing. The
        // drawing passes over ByFeature and MatchingFiles and goes on to the next state that
        // applies, so an entry with only AppliesTo is drawn as Always.
        Visibility all, drawn;
    };
    // The order of precedence is Disabled, ProgrammaticOnly, ByFeature, ShiftOnly, MatchingFiles,
    // and Always when nothing applies. With Extended and ShowBasedOnVelocityId together the full
    // answer is ByFeature, but the drawing skips that and gives ShiftOnly. The values are listed
    // in another order than the precedence, and must not influence it.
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
        // Tells only whether a value of that name is there, since its data plays no part in the
        // state. The set compares letter case exactly, so FirstVisibility has to ask with the
        // spelling used in the cases.
        const auto holds = [&c](StringView name) { return c.values.contains(String(name)); };
        EXPECT_EQ(static_cast<int>(FirstVisibility(holds, false)), static_cast<int>(c.all));
        EXPECT_EQ(static_cast<int>(FirstVisibility(holds, true)), static_cast<int>(c.drawn));
    }
}

TEST(EntryShown, PrinttoIsForProgramsOnlyWhateverItsValues)
{
    struct Case {
        const char* label;
        String name;
        std::set<String> values;
        Visibility state;
    };
    // The name printto counts as if the entry had ProgrammaticAccessOnly, and takes that state's
    // place in the order: LegacyDisable still comes before it, and Extended after it. The whole
    // name has to match in any letter case, so "printto2" with Extended stays ShiftOnly.
    const Case cases[] = {
        {"printto", u"printto", {}, Visibility::ProgrammaticOnly},
        {"in any letter case", u"PrintTo", {}, Visibility::ProgrammaticOnly},
        {"over Shift", u"printto", {u"Extended"}, Visibility::ProgrammaticOnly},
        {"switched off comes first", u"printto", {u"LegacyDisable"}, Visibility::Disabled},
        {"print is shown", u"print", {}, Visibility::Always},
        {"another name", u"printto2", {u"Extended"}, Visibility::ShiftOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto holds = [&c](StringView name) { return c.values.contains(String(name)); };
        // The tree draws it grey as it draws every entry never shown.
        for (const bool drawn : {false, true}) {
            // The name is an argument of its own; the calls in the test before leave it out and
            // judge by the values alone.
            EXPECT_EQ(static_cast<int>(FirstVisibility(holds, drawn, c.name)), static_cast<int>(c.state));
        }
    }
}

TEST(EntryShown, TheModelOfSelectedItemsAndWhatRunsTheEntry)
{
    struct Case {
        const char* label;
        String model;
        // The same model can give two limits, depending on whether a command line or an object
        // runs the entry. Only Player differs: a limit for a command line, none for an object.
        SelectedItems byCommandLine, byObject;
    };
    // Letter case is ignored but spaces are not trimmed, so "sINGLE" is Single while " Single" is
    // an unknown text. Unknown and empty texts both mean Any.
    const Case cases[] = {
        {"Single", u"Single", SelectedItems::Single, SelectedItems::Single},
        {"Document", u"Document", SelectedItems::Document, SelectedItems::Document},
        {"Player: no limit for an object", u"Player", SelectedItems::Player, SelectedItems::Any},
        {"any letter case", u"sINGLE", SelectedItems::Single, SelectedItems::Single},
        {"PLAYER", u"PLAYER", SelectedItems::Player, SelectedItems::Any},
        {"another text", u"Multiple", SelectedItems::Any, SelectedItems::Any},
        {"a space around it", u" Single", SelectedItems::Any, SelectedItems::Any},
        {"empty", u"", SelectedItems::Any, SelectedItems::Any},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(static_cast<int>(SelectedItemsOf(c.model, false)), static_cast<int>(c.byCommandLine));
        // The second argument is true when an object runs the entry.
        EXPECT_EQ(static_cast<int>(SelectedItemsOf(c.model, true)), static_cast<int>(c.byObject));
    }
}

TEST(EntryShown, TheLineSaysTheStateAndWhereWindows11HidesIt)
{
    const String more = u"; w Windows 11 pod „Pokaż więcej opcji”";
    struct Case {
        Visibility state;
        String caption;
        // Set for the states whose caption says the entry never shows. Those get no Windows 11
        // ending, since an entry that is never shown is not under "Pokaż więcej opcji" either.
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
        // The condition is given for every state, though only MatchingFiles may print it, so the
        // other rows also show that it is left out there.
        const EntryVisibility visibility{c.state, u"System.FileName:\"*.log\"", SelectedItems::Any, {}, false};
        EXPECT_EQ(VisibilityCaption(visibility, false), c.caption);
        EXPECT_EQ(VisibilityCaption(visibility, true), c.never ? c.caption : c.caption + more);
    }
}

TEST(EntryShown, TheLimitOfSelectedItemsFollowsTheStateAndComesBeforeWindows11)
{
    const String more = u"; w Windows 11 pod „Pokaż więcej opcji”";
    struct Case {
        const char* label;
        Visibility state;
        const char16_t* condition;
        SelectedItems items;
        bool windows11;
        String caption;
    };
    // The parts of the line keep a fixed order, joined by semicolons: the state with its
    // condition, the limit of items, then Windows 11. So MatchingFiles with System.Size:>1, Player
    // and Windows 11 gives the condition first, then "do 100 zaznaczonych elementów", then the
    // ending. Any adds no part, and a state that is never shown drops both the limit and the
    // ending.
    const Case cases[] = {
        {"one item", Visibility::Always, u"", SelectedItems::Single, false,
         u"Widoczne: zawsze; tylko dla jednego zaznaczonego elementu"},
        {"fifteen, on Windows 11", Visibility::Always, u"", SelectedItems::Document, true,
         u"Widoczne: zawsze; do 15 zaznaczonych elementów" + more},
        {"a hundred after a condition", Visibility::MatchingFiles, u"System.Size:>1", SelectedItems::Player, true,
         u"Widoczne: tylko dla pasujących plików: System.Size:>1; do 100 zaznaczonych elementów" + more},
        {"after Shift", Visibility::ShiftOnly, u"", SelectedItems::Single, false,
         u"Widoczne: tylko z klawiszem Shift; tylko dla jednego zaznaczonego elementu"},
        {"no limit", Visibility::Always, u"", SelectedItems::Any, true, u"Widoczne: zawsze" + more},
        {"never shown: no limit to say", Visibility::Disabled, u"", SelectedItems::Single, true,
         u"Widoczne: nigdy (wyłączone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // `overriddenBy` and `defaultItem` keep their defaults here, so neither adds to the
        // caption.
        EntryVisibility visibility;
        visibility.state = c.state;
        visibility.condition = c.condition;
        visibility.items = c.items;
        EXPECT_EQ(VisibilityCaption(visibility, c.windows11), c.caption);
    }
}

// A whole menu's entry: the default item says so after the limit of items and before
// Windows 11; one replaced by a group above is never shown, whatever else it says.
TEST(EntryShown, TheDefaultItemAndAReplacedEntrySayItOnTheLine)
{
    const String more = u"; w Windows 11 pod „Pokaż więcej opcji”";
    struct Case {
        const char* label;
        Visibility state;
        SelectedItems items;
        // Empty when nothing replaces the entry. Otherwise the name goes into the caption in place
        // of the state's own words.
        String overriddenBy;
        bool defaultItem;
        String caption;
    };
    // With ShiftOnly, Document and the default item, the line runs through Shift, "do 15
    // zaznaczonych elementów", "domyślne" and the Windows 11 ending, in that order. Being replaced
    // outweighs all of it: neither the Single limit, nor Shift, nor the default mark of such an
    // entry reaches the line.
    const Case cases[] = {
        {"the default item", Visibility::Always, SelectedItems::Any, u"", true, u"Widoczne: zawsze; domyślne" + more},
        {"after the limit of items", Visibility::ShiftOnly, SelectedItems::Document, u"", true,
         u"Widoczne: tylko z klawiszem Shift; do 15 zaznaczonych elementów; domyślne" + more},
        {"replaced by a group above", Visibility::Always, SelectedItems::Single, u"txtfile", false,
         u"Widoczne: nigdy (zastąpione przez txtfile)"},
        {"replaced, though its own copy would be the default", Visibility::ShiftOnly, SelectedItems::Any,
         u"SystemFileAssociations\\.kxt", true, u"Widoczne: nigdy (zastąpione przez SystemFileAssociations\\.kxt)"},
        {"never shown says no default", Visibility::Disabled, SelectedItems::Any, u"", true, u"Widoczne: nigdy (wyłączone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EntryVisibility visibility;
        visibility.state = c.state;
        visibility.items = c.items;
        visibility.overriddenBy = c.overriddenBy;
        visibility.defaultItem = c.defaultItem;
        // Windows 11 is on in each row, so the rows with "nigdy" also show that its ending is left
        // out.
        EXPECT_EQ(VisibilityCaption(visibility, true), c.caption);
    }
}

}  // namespace
