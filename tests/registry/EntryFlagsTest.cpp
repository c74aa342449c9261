// The flag table: which boxes are flags, and the writes Modify makes for them, in
// their fixed order.
#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "registry/EntryFlags.h"
#include "util/Text.h"

// Names a write in test output.
void PrintTo(const FlagWrite& write, std::ostream* out)
{
    // Looked up by the action's numeric value, so the names must stand in the order of the
    // enumerators, and a new action needs a name here.
    static const char* const actions[] = {"delete", "text", "number"};
    *out << StringToUtf8(write.value) << ": " << actions[static_cast<int>(write.action)] << " \""
         << StringToUtf8(write.text) << "\" 0x" << std::hex << write.number << std::dec;
}

namespace {

using Box = TCheckBox* TForm5::*;

TEST(EntryFlags, TheNineFlagBoxesEachOnceTheRowsOfAValueTogether)
{
    const std::vector<Box> boxes = {&TForm5::CheckBox1, &TForm5::CheckBox2, &TForm5::CheckBox3,
                                    &TForm5::CheckBox4, &TForm5::CheckBox5, &TForm5::CheckBox6,
                                    &TForm5::CheckBox7, &TForm5::CheckBox8, &TForm5::CheckBox9};
    ASSERT_EQ(EntryFlags().size(), boxes.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        SCOPED_TRACE(i + 1);
        // A box is found by its pointer to member, so no form is needed. For a box that is no flag
        // the row equals the table's size, hence the check before the row serves as an index.
        const std::size_t row = EntryFlagRow(boxes[i]);
        ASSERT_LT(row, EntryFlags().size());
        EXPECT_EQ(EntryFlags()[row].box, boxes[i]);
    }
    EXPECT_EQ(EntryFlagRow(&TForm5::CheckBox10), EntryFlags().size()) << "the delete lock is no flag";

    // Each value is one run of rows of one kind.
    std::set<String> values;
    std::size_t rows = 0;
    for (const std::span<const EntryFlag> value : EntryFlagValues()) {
        SCOPED_TRACE(StringToUtf8(value.front().value));
        // Registry value names ignore case, so they are compared in lower case; a failed insert
        // means the rows of one value are split over two runs.
        EXPECT_TRUE(values.insert(AsciiLower(value.front().value)).second);
        for (const EntryFlag& flag : value) {
            EXPECT_EQ(flag.value, value.front().value);
            EXPECT_EQ(flag.kind, value.front().kind);
        }
        rows += value.size();
    }
    // With no value repeated, an equal sum means the runs leave no row of the table out.
    EXPECT_EQ(rows, EntryFlags().size());
}

TEST(EntryFlags, ChangedValuesAreWrittenInTheFixedOrder)
{
    TEntryControls none, all;
    for (std::size_t row = 0; row < EntryFlags().size(); ++row) all.checked[row] = true;
    using Action = FlagWrite::Action;
    // Nine checked boxes give six writes: the two CommandFlags bits join as 0x20 | 0x40 = 0x60,
    // and of the three position boxes only bottom is written.
    EXPECT_EQ(FlagWrites(all, none, std::nullopt), (std::vector<FlagWrite>{
                                                       {u"subcommands", Action::Text, u"", 0},
                                                       {u"Extended", Action::Text, u"", 0},
                                                       {u"separatorbefore", Action::Text, u"", 0},
                                                       {u"separatorafter", Action::Text, u"", 0},
                                                       {u"CommandFlags", Action::Number, u"", 0x60},
                                                       {u"position", Action::Text, u"bottom", 0},
                                                   }));
    // Taking both bits from 0x60 leaves 0, and then the value is deleted instead of being written
    // as 0.
    EXPECT_EQ(FlagWrites(none, all, 0x60), (std::vector<FlagWrite>{
                                               {u"subcommands", Action::Delete, u"", 0},
                                               {u"Extended", Action::Delete, u"", 0},
                                               {u"separatorbefore", Action::Delete, u"", 0},
                                               {u"separatorafter", Action::Delete, u"", 0},
                                               {u"CommandFlags", Action::Delete, u"", 0},
                                               {u"position", Action::Delete, u"", 0},
                                           }));
    // Writes follow from the difference between the boxes now and as first shown, so checked boxes
    // that did not change write nothing.
    EXPECT_TRUE(FlagWrites(all, all, std::nullopt).empty());
}

TEST(EntryFlags, AValueIsWrittenWhenAnyOfItsBoxesChanged)
{
    // Takes flag boxes only: for another box EntryFlagRow gives the table's size, which is no row
    // to check.
    const auto with = [](std::initializer_list<Box> boxes) {
        TEntryControls controls;
        for (const Box box : boxes) controls.checked[EntryFlagRow(box)] = true;
        return controls;
    };
    using Action = FlagWrite::Action;
    struct Case {
        const char* label;
        TEntryControls now, shown;
        std::optional<std::uint32_t> stored;
        std::vector<FlagWrite> writes;
    };
    // The stored number keeps its other bits, and the two flag bits are set from the boxes. 0x121
    // without 0x60 is 0x101, and CheckBox9 adds 0x40 to make 0x141; 0x20 goes because CheckBox8 is
    // clear. 0x120 without 0x60 is 0x100, not 0, so it is written and not deleted. In the last
    // case 0x20 is stored while CheckBox8 is clear, yet CommandFlags is not written, since neither
    // of its boxes changed.
    const Case cases[] = {
        {"top and bottom: bottom wins", with({&TForm5::CheckBox3, &TForm5::CheckBox5}), with({}), std::nullopt,
         {{u"position", Action::Text, u"bottom", 0}}},
        {"middle unchecked, top stays", with({&TForm5::CheckBox3}), with({&TForm5::CheckBox3, &TForm5::CheckBox4}),
         std::nullopt, {{u"position", Action::Text, u"top", 0}}},
        {"the bits as the boxes stand, the others kept", with({&TForm5::CheckBox9}), with({}), 0x121,
         {{u"CommandFlags", Action::Number, u"", 0x141}}},
        {"the last bit cleared, other bits kept", with({}), with({&TForm5::CheckBox8}), 0x120,
         {{u"CommandFlags", Action::Number, u"", 0x100}}},
        {"one presence flag", with({&TForm5::CheckBox2}), with({}), 0x20,
         {{u"separatorafter", Action::Text, u"", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(FlagWrites(c.now, c.shown, c.stored), c.writes);
    }
}

}  // namespace
