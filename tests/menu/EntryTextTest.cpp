// The entry's text: which value Edit1 shows and which value Modify writes it into.
#include <gtest/gtest.h>

#include <ostream>

#include "menu/EntryText.h"
#include "util/Text.h"

// Names a write in test output.
void PrintTo(const EntryTextWrite& write, std::ostream* out)
{
    *out << "\"" << StringToUtf8(write.value) << "\" " << (write.remove ? "deleted" : "written") << " \""
         << StringToUtf8(write.text) << "\"" << (write.expands ? " REG_EXPAND_SZ" : "");
}

namespace {

using From = EntryTextSource::From;

// A value that is not there: the counterpart of Of, which marks a value as present with a given
// type.
constexpr TextValueRead Missing{};
constexpr TextValueRead Of(std::uint32_t type)
{
    // No text is needed, because the choice of the source rests on presence and type alone.
    return {true, type};
}

// A MUIVerb of a text type wins whatever the default value holds; one of another type is passed
// over, but the source remembers that it is there.
TEST(EntryText, TheSourceIsMUIVerbWhenItHoldsTextElseTheDefaultValue)
{
    struct Case {
        const char* label;
        TextValueRead muiVerb, defaultValue;
        EntryTextSource source;
    };
    // In the expected source the second field marks REG_EXPAND_SZ and the third a MUIVerb of a
    // type that is not text. A REG_DWORD MUIVerb above a REG_SZ default value thus gives Default,
    // false, true. FixedDefault differs from Neither in that a default value exists whose type is
    // not text.
    const Case cases[] = {
        {"MUIVerb over a default value", Of(RegType::Sz), Of(RegType::Sz), {From::MUIVerb, false, false}},
        {"MUIVerb alone", Of(RegType::Sz), Missing, {From::MUIVerb, false, false}},
        {"MUIVerb REG_EXPAND_SZ", Of(RegType::ExpandSz), Missing, {From::MUIVerb, true, false}},
        {"default value", Missing, Of(RegType::Sz), {From::Default, false, false}},
        {"default value REG_EXPAND_SZ", Missing, Of(RegType::ExpandSz), {From::Default, true, false}},
        {"neither", Missing, Missing, {From::Neither, false, false}},
        {"MUIVerb REG_DWORD passed over", Of(RegType::Dword), Of(RegType::Sz), {From::Default, false, true}},
        {"MUIVerb REG_MULTI_SZ passed over", Of(RegType::MultiSz), Missing, {From::Neither, false, true}},
        {"default value REG_DWORD", Missing, Of(RegType::Dword), {From::FixedDefault, false, false}},
        {"default value REG_BINARY under a binary MUIVerb", Of(RegType::Binary), Of(RegType::Binary),
         {From::FixedDefault, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(ChooseEntryText(c.muiVerb, c.defaultValue), c.source);
    }
}

TEST(EntryText, ModifyWritesTheTextIntoTheValueItWasReadFrom)
{
    // The sources are written out by hand, so this test of the write does not depend on
    // ChooseEntryText being right.
    const EntryTextSource muiVerb{From::MUIVerb, false, false};
    const EntryTextSource expandMUIVerb{From::MUIVerb, true, false};
    const EntryTextSource defaultValue{From::Default, false, false};
    const EntryTextSource expandDefault{From::Default, true, false};
    const EntryTextSource neither{From::Neither, false, false};
    const EntryTextSource neitherOverOtherMUIVerb{From::Neither, false, true};
    const EntryTextSource fixedDefault{From::FixedDefault, false, false};
    const EntryTextSource defaultOverOtherMUIVerb{From::Default, false, true};
    // The first field says whether the entry was a submenu when it was shown, the second whether
    // it is one now. Only the change from false to true can call for a write when the text is
    // unchanged.
    constexpr SubmenuState already{true, true};
    constexpr SubmenuState made{false, true};
    // "shown" is the text as the window was filled, "now" the text at Modify. A write with an
    // empty value name goes to the key's default value, and nullopt means that nothing is written.
    struct Case {
        const char* label;
        EntryTextSource source;
        String shown, now;
        SubmenuState submenu;
        std::optional<EntryTextWrite> write;
    };
    // Type and target are decided apart. An unchanged "%N%" copied from a REG_EXPAND_SZ default
    // value stays REG_EXPAND_SZ, so its variable is still expanded; once edited to "Nowy" it goes
    // into a new MUIVerb as REG_SZ. A MUIVerb of another type outranks the submenu rule: the text
    // then goes to the default value, or nowhere if it is unchanged. An emptied text deletes the
    // value it came from, but a default value stays when the entry has just become a submenu.
    const Case cases[] = {
        {"MUIVerb", muiVerb, u"Stary", u"Nowy", {}, EntryTextWrite{u"MUIVerb", false, u"Nowy", false}},
        {"MUIVerb unchanged", muiVerb, u"Stary", u"Stary", already, std::nullopt},
        {"MUIVerb emptied", muiVerb, u"Stary", u"", {}, EntryTextWrite{u"MUIVerb", true, u"", false}},
        {"MUIVerb REG_EXPAND_SZ stays", expandMUIVerb, u"%X%", u"%Y%", {},
         EntryTextWrite{u"MUIVerb", false, u"%Y%", true}},
        {"indirect text as it stands", muiVerb, u"@shell32.dll,-8506", u"@shell32.dll,-8510", {},
         EntryTextWrite{u"MUIVerb", false, u"@shell32.dll,-8510", false}},
        {"default value", defaultValue, u"Open w&ith Code", u"Otwórz w Code", {},
         EntryTextWrite{u"", false, u"Otwórz w Code", false}},
        {"default value emptied", defaultValue, u"Stary", u"", {}, EntryTextWrite{u"", true, u"", false}},
        {"default value REG_EXPAND_SZ stays", expandDefault, u"a", u"b", {}, EntryTextWrite{u"", false, u"b", true}},
        {"neither: a default value", neither, u"", u"Nowy", {}, EntryTextWrite{u"", false, u"Nowy", false}},
        {"neither, a submenu: MUIVerb", neither, u"", u"Nowy", already,
         EntryTextWrite{u"MUIVerb", false, u"Nowy", false}},
        {"neither and still empty", neither, u"", u"", already, std::nullopt},
        {"a MUIVerb of another type is never written", neitherOverOtherMUIVerb, u"", u"Nowy", already,
         EntryTextWrite{u"", false, u"Nowy", false}},
        {"a default value of another type is never written", fixedDefault, u"", u"Nowy", {}, std::nullopt},
        {"nor emptied", fixedDefault, u"1", u"", {}, std::nullopt},
        // A submenu shows its "MUIVerb": its text goes there, the default value stays.
        {"a submenu's text from the default value: into MUIVerb", defaultValue, u"Stary", u"Nowy", already,
         EntryTextWrite{u"MUIVerb", false, u"Nowy", false}},
        {"made a submenu with its text edited", defaultValue, u"Stary", u"Nowy", made,
         EntryTextWrite{u"MUIVerb", false, u"Nowy", false}},
        {"made a submenu: the name it showed is copied", defaultValue, u"Stary", u"Stary", made,
         EntryTextWrite{u"MUIVerb", false, u"Stary", false}},
        {"copied from a REG_EXPAND_SZ: means the same", expandDefault, u"%N%", u"%N%", made,
         EntryTextWrite{u"MUIVerb", false, u"%N%", true}},
        {"edited from a REG_EXPAND_SZ: REG_SZ", expandDefault, u"%N%", u"Nowy", made,
         EntryTextWrite{u"MUIVerb", false, u"Nowy", false}},
        {"a submenu already, text unchanged", defaultValue, u"Stary", u"Stary", already, std::nullopt},
        {"made a submenu with the text emptied: nothing", defaultValue, u"Stary", u"", made, std::nullopt},
        {"a submenu's MUIVerb keeps its type", expandMUIVerb, u"%X%", u"%Y%", made,
         EntryTextWrite{u"MUIVerb", false, u"%Y%", true}},
        {"made a submenu over a MUIVerb of another type: the default value", defaultOverOtherMUIVerb, u"Stary",
         u"Nowy", made, EntryTextWrite{u"", false, u"Nowy", false}},
        {"made a submenu over a MUIVerb of another type, unchanged: nothing", defaultOverOtherMUIVerb, u"Stary",
         u"Stary", made, std::nullopt},
        {"no longer a submenu: the default value", defaultValue, u"Stary", u"Nowy", SubmenuState{true, false},
         EntryTextWrite{u"", false, u"Nowy", false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The optional is compared as a whole, so value name, removal, text and type must all
        // agree, and a write where none is expected fails.
        EXPECT_EQ(EntryTextWriteOf(c.source, c.shown, c.now, c.submenu), c.write);
    }
}

}  // namespace
