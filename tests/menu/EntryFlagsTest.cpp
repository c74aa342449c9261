// The flag table: which boxes are flags, and the writes Modify makes for them, in
// their fixed order.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>

#include "app/layout/Layout.h"
#include "menu/EntryFlags.h"
#include "util/Text.h"

// Names a write in test output.
void PrintTo(const FlagWrite& write, std::ostream* out)
{
    // Indexed by the numeric value of the action, so the names must stand in the order in which
    // FlagWrite::Action declares its members.
    static const char* const actions[] = {"delete", "text", "number"};
    *out << StringToUtf8(write.value) << ": " << actions[static_cast<int>(write.action)] << " \""
         << StringToUtf8(write.text) << "\" 0x" << std::hex << write.number << std::dec;
}

namespace {

using Box = StringView;

// Checks the table from both sides: each box finds its own row, and the rows grouped by value add
// up to the whole table again.
TEST(EntryFlags, TheTenFlagBoxesEachOnceTheRowsOfAValueTogether)
{
    const std::vector<Box> boxes = {u"CheckBox1", u"CheckBox2", u"CheckBox3",
                                    u"CheckBox4", u"CheckBox5", u"CheckBox6",
                                    u"CheckBox7", u"CheckBox8", u"CheckBox9",
                                    u"CheckBox11"};
    // With equal sizes, and each of ten different names found at a row that carries it, no row can
    // be left over or repeated.
    ASSERT_EQ(EntryFlags().size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The trace is the place in this list, not the box's number: CheckBox11 is reported as 10.
        SCOPED_TRACE(i + 1);
        const std::size_t row = EntryFlagRow(boxes[i]);
        // EntryFlagRow answers the table's size for a box it does not know, so this must stop the
        // test before that answer is used as an index.
        ASSERT_LT(row, EntryFlags().size());
        EXPECT_EQ(EntryFlags()[row].box, boxes[i]);
    }
    EXPECT_EQ(EntryFlagRow(u"CheckBox10"), EntryFlags().size()) << "the delete lock is no flag";
    // Each names a check box of the window's layout.
    for (const EntryFlag& flag : EntryFlags()) {
        const auto row = std::ranges::find(Layout::Controls(), flag.box, &Layout::ControlEntry::name);
        // Fatal, because the next check reads through the iterator that was found.
        ASSERT_NE(row, Layout::Controls().end()) << StringToUtf8(flag.box);
        EXPECT_EQ(row->member.kind, Layout::Kind::CheckBox) << StringToUtf8(flag.box);
    }

    // Each value is one run of rows of one kind.
    std::set<String> values;
    std::size_t rows = 0;
    for (const std::span<const EntryFlag> value : EntryFlagValues()) {
        SCOPED_TRACE(StringToUtf8(value.front().value));
        // Registry value names ignore letter case, so they are compared in lower case. A failed
        // insert means that the rows of one value are split into two runs.
        EXPECT_TRUE(values.insert(AsciiLower(value.front().value)).second);
        for (const EntryFlag& flag : value) {
            EXPECT_EQ(flag.value, value.front().value);
            EXPECT_EQ(flag.kind, value.front().kind);
        }
        rows += value.size();
    }
    // The spans must cover the table: a row that no span holds would never be read or written.
    EXPECT_EQ(rows, EntryFlags().size());
}

// Ten boxes make seven writes, because two boxes share "CommandFlags" and three share "position".
TEST(EntryFlags, ChangedValuesAreWrittenInTheFixedOrder)
{
    TEntryControls none, all;
    for (std::size_t row = 0; row < EntryFlags().size(); ++row) all.checked[row] = true;
    using Action = FlagWrite::Action;
    // Nothing is stored, so the number is built from the two boxes alone: 0x20 | 0x40 = 0x60. Of
    // the three checked positions the bottom one is written.
    EXPECT_EQ(FlagWrites(all, none, std::nullopt), (std::vector<FlagWrite>{
                                                       {u"subcommands", Action::Text, u"", 0},
                                                       {u"Extended", Action::Text, u"", 0},
                                                       {u"LegacyDisable", Action::Text, u"", 0},
                                                       {u"separatorbefore", Action::Text, u"", 0},
                                                       {u"separatorafter", Action::Text, u"", 0},
                                                       {u"CommandFlags", Action::Number, u"", 0x60},
                                                       {u"position", Action::Text, u"bottom", 0},
                                                   }));
    // Clearing both bits of 0x60 leaves 0, and the value is then deleted rather than written as
    // zero.
    EXPECT_EQ(FlagWrites(none, all, 0x60), (std::vector<FlagWrite>{
                                               {u"subcommands", Action::Delete, u"", 0},
                                               {u"Extended", Action::Delete, u"", 0},
                                               {u"LegacyDisable", Action::Delete, u"", 0},
                                               {u"separatorbefore", Action::Delete, u"", 0},
                                               {u"separatorafter", Action::Delete, u"", 0},
                                               {u"CommandFlags", Action::Delete, u"", 0},
                                               {u"position", Action::Delete, u"", 0},
                                           }));
    EXPECT_TRUE(FlagWrites(all, all, std::nullopt).empty());
}

TEST(EntryFlags, AValueIsWrittenWhenAnyOfItsBoxesChanged)
{
    // Starts from controls with nothing checked. The names must be flag boxes, as the row found is
    // used as an index without a check.
    const auto with = [](std::initializer_list<Box> boxes) {
        TEntryControls controls;
        for (const Box box : boxes) controls.checked[EntryFlagRow(box)] = true;
        return controls;
    };
    using Action = FlagWrite::Action;
    // "now" is the boxes at the time of the write and "shown" the boxes as they were filled in;
    // the difference between them selects the values to write. "stored" is the number already in
    // "CommandFlags", or nothing.
    struct Case {
        const char* label;
        TEntryControls now, shown;
        std::optional<std::uint32_t> stored;
        std::vector<FlagWrite> writes;
    };
    // The number is rebuilt from both of its boxes, not only from the changed one: 0x121 loses
    // 0x20, whose box is unchecked, and gains 0x40, giving 0x141. In the next case 0x120 becomes
    // 0x100, which is not zero, so it is written and not deleted.
    const Case cases[] = {
        {"top and bottom: bottom wins", with({u"CheckBox3", u"CheckBox5"}), with({}), std::nullopt,
         {{u"position", Action::Text, u"bottom", 0}}},
        {"middle unchecked, top stays", with({u"CheckBox3"}), with({u"CheckBox3", u"CheckBox4"}),
         std::nullopt, {{u"position", Action::Text, u"top", 0}}},
        {"the bits as the boxes stand, the others kept", with({u"CheckBox9"}), with({}), 0x121,
         {{u"CommandFlags", Action::Number, u"", 0x141}}},
        {"the last bit cleared, other bits kept", with({}), with({u"CheckBox8"}), 0x120,
         {{u"CommandFlags", Action::Number, u"", 0x100}}},
        {"one presence flag", with({u"CheckBox2"}), with({}), 0x20,
         {{u"separatorafter", Action::Text, u"", 0}}},
        {"switched off", with({u"CheckBox11", u"CheckBox7"}), with({u"CheckBox7"}), std::nullopt,
         {{u"LegacyDisable", Action::Text, u"", 0}}},
        {"switched on again", with({}), with({u"CheckBox11"}), std::nullopt,
         {{u"LegacyDisable", Action::Delete, u"", 0}}},
        {"switched off, untouched", with({u"CheckBox11", u"CheckBox1"}), with({u"CheckBox11"}),
         std::nullopt, {{u"separatorbefore", Action::Text, u"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Whole lists are compared, so a write for an untouched value fails the case too, such as
        // "LegacyDisable" in the last one.
        EXPECT_EQ(FlagWrites(c.now, c.shown, c.stored), c.writes);
    }
}

// The read order is not the write order: here "position" comes before "CommandFlags", and
// "LegacyDisable" moves from third place to the end.
TEST(EntryFlags, TheViewReadsEachValueOnceByKindAndTheSwitchLast)
{
    std::vector<String> order;
    // The first row is enough to name the span, since the rows of a span share one value.
    for (const std::span<const EntryFlag> rows : EntryFlagValuesInReadOrder()) {
        order.push_back(String(rows.front().value));
    }
    EXPECT_EQ(order, (std::vector<String>{u"subcommands", u"Extended", u"separatorbefore", u"separatorafter",
                                          u"position", u"CommandFlags", u"LegacyDisable"}));
}

}  // namespace
