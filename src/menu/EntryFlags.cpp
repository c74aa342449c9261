/*
 * Ties check boxes to registry values through one table, and turns box states into registry writes
 * and read values back into box states. Rows of one value form a span: EntryFlagValues cuts the
 * table into spans, EntryFlagValuesInReadOrder rearranges them for reading, and FlagWrites
 * compares two sets of boxes span by span, letting WriteOf build one write for each span that
 * differs. A row's index doubles as its bit in TEntryControls::checked, so table order and bit
 * order are the same thing. The writes are only described here; carrying them out is left to the
 * caller.
 */
#include "menu/EntryFlags.h"

#include "menu/Schema.h"
#include "util/Text.h"

namespace {

// clang-format off
constexpr EntryFlag kFlags[] = {
    // box, kind, value, text or bit
    {SubmenuFlagBox, FlagKind::Presence, Schema::SubcommandsValue},
    {u"CheckBox7", FlagKind::Presence, Schema::ExtendedValue},
    {u"CheckBox11", FlagKind::Presence, Schema::LegacyDisableValue, {}, 0, FlagRead::AfterOthers},
    {u"CheckBox1", FlagKind::Presence, Schema::SeparatorBeforeValue},
    {u"CheckBox2", FlagKind::Presence, Schema::SeparatorAfterValue},
    {u"CheckBox8", FlagKind::CommandFlags, Schema::CommandFlagsValue, {}, 0x20},  // ECF_SEPARATORBEFORE
    {u"CheckBox9", FlagKind::CommandFlags, Schema::CommandFlagsValue, {}, 0x40},  // ECF_SEPARATORAFTER
    {u"CheckBox3", FlagKind::Position, Schema::PositionValue, u"top"},
    {u"CheckBox4", FlagKind::Position, Schema::PositionValue, u"middle"},
    {u"CheckBox5", FlagKind::Position, Schema::PositionValue, u"bottom"},
};
// clang-format on
static_assert(std::size(kFlags) <= MaxEntryFlags);

// The subtraction works only for a reference into kFlags itself, not for a copied EntryFlag; the
// spans point into the table, so their rows qualify.
std::size_t RowOf(const EntryFlag& flag)
{
    return static_cast<std::size_t>(&flag - kFlags);
}

bool BoxesDiffer(std::span<const EntryFlag> rows, const TEntryControls& a, const TEntryControls& b)
{
    for (const EntryFlag& flag : rows) {
        if (a.checked[RowOf(flag)] != b.checked[RowOf(flag)]) return true;
    }
    return false;
}

// The write of one value whose boxes changed, as the boxes of `now` stand.
FlagWrite WriteOf(std::span<const EntryFlag> rows, const TEntryControls& now,
                  std::optional<std::uint32_t> storedCommandFlags)
{
    // The first row speaks for the whole span, so rows that share a value must also share a kind.
    const FlagWrite deletion{rows.front().value, FlagWrite::Action::Delete, {}, 0};
    switch (rows.front().kind) {
    case FlagKind::Presence:
        if (!now.checked[RowOf(rows.front())]) return deletion;
        return {rows.front().value, FlagWrite::Action::Text, {}, 0};
    case FlagKind::Position: {
        StringView text;
        for (const EntryFlag& flag : rows) {
            // There is no break, so a later checked row replaces an earlier one: with "top" and
            // "bottom" both checked, "bottom" is written.
            if (now.checked[RowOf(flag)]) text = flag.text;
        }
        if (text.empty()) return deletion;
        return {rows.front().value, FlagWrite::Action::Text, String(text), 0};
    }
    case FlagKind::CommandFlags: {
        std::uint32_t number = storedCommandFlags.value_or(0);
        for (const EntryFlag& flag : rows) {
            // Each box's own bit is cleared before it is set again, which leaves foreign bits
            // alone. A stored 0x21 with CheckBox8 off and CheckBox9 on goes to 0x01, then to 0x41.
            number &= ~flag.bit;
            if (now.checked[RowOf(flag)]) number |= flag.bit;
        }
        if (number == 0) return deletion;
        return {rows.front().value, FlagWrite::Action::Number, {}, number};
    }
    }
    return deletion;
}

}  // namespace

std::span<const EntryFlag> EntryFlags()
{
    return kFlags;
}

const std::vector<std::span<const EntryFlag>>& EntryFlagValues()
{
    static const std::vector<std::span<const EntryFlag>> values = [] {
        std::vector<std::span<const EntryFlag>> spans;
        const std::span<const EntryFlag> all = kFlags;
        std::size_t first = 0;
        while (first < all.size()) {
            // Only neighbouring rows are joined; rows of one value standing apart would become two
            // spans and yield two separate writes.
            std::size_t end = first + 1;
            while (end < all.size() && all[end].value == all[first].value) ++end;
            spans.push_back(all.subspan(first, end - first));
            first = end;
        }
        return spans;
    }();
    return values;
}

const std::vector<std::span<const EntryFlag>>& EntryFlagValuesInReadOrder()
{
    static const std::vector<std::span<const EntryFlag>> values = [] {
        std::vector<std::span<const EntryFlag>> ordered;
        // The read phase is the outer loop, so LegacyDisable, though of the first kind, comes
        // after the "CommandFlags" span.
        for (const FlagRead when : {FlagRead::WithKind, FlagRead::AfterOthers}) {
            for (const FlagKind kind : FlagReadOrder) {
                for (const std::span<const EntryFlag> rows : EntryFlagValues()) {
                    if (rows.front().kind == kind && rows.front().read == when) ordered.push_back(rows);
                }
            }
        }
        return ordered;
    }();
    return values;
}

std::size_t EntryFlagRow(StringView box)
{
    for (const EntryFlag& flag : kFlags) {
        if (flag.box == box) return RowOf(flag);
    }
    return std::size(kFlags);
}

bool ChecksBox(const EntryFlag& flag, const FlagValueRead& read)
{
    switch (flag.kind) {
    case FlagKind::Presence: return true;
    case FlagKind::Position: return AsciiLower(read.text) == flag.text;
    case FlagKind::CommandFlags: return (read.number & flag.bit) != 0;
    }
    return false;
}

std::vector<FlagWrite> FlagWrites(const TEntryControls& now, const TEntryControls& shown,
                                  std::optional<std::uint32_t> storedCommandFlags)
{
    std::vector<FlagWrite> writes;
    for (const std::span<const EntryFlag> rows : EntryFlagValues()) {
        // A value whose boxes did not change gets no write, so a stored position text that matches
        // no box survives until one of those boxes is changed.
        if (BoxesDiffer(rows, now, shown)) writes.push_back(WriteOf(rows, now, storedCommandFlags));
    }
    return writes;
}
