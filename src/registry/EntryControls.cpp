/*
 * Translates the grouped check boxes of an entry into the registry data they stand for, and tells
 * whether such a group differs between two states. The functions keep no state; MergeCommandFlags
 * builds on CommandFlagsBits.
 */
#include "registry/EntryControls.h"

#include "registry/Schema.h"

namespace {
constexpr std::uint32_t SeparatorBits =
    static_cast<std::uint32_t>(Schema::SeparatorBeforeFlag | Schema::SeparatorAfterFlag);
}  // namespace

bool PositionBoxesDiffer(const TEntryControls& a, const TEntryControls& b) noexcept
{
    return a.positionTop != b.positionTop || a.positionMiddle != b.positionMiddle ||
           a.positionBottom != b.positionBottom;
}

bool CommandFlagsBoxesDiffer(const TEntryControls& a, const TEntryControls& b) noexcept
{
    return a.flagSeparatorBefore != b.flagSeparatorBefore || a.flagSeparatorAfter != b.flagSeparatorAfter;
}

StringView PositionText(const TEntryControls& controls) noexcept
{
    // Tested from bottom to top, so that the first match is the box that wins.
    if (controls.positionBottom) return Schema::PositionBottom;
    if (controls.positionMiddle) return Schema::PositionMiddle;
    if (controls.positionTop) return Schema::PositionTop;
    return {};
}

std::uint32_t CommandFlagsBits(const TEntryControls& controls) noexcept
{
    std::uint32_t bits = 0;
    if (controls.flagSeparatorBefore) bits |= static_cast<std::uint32_t>(Schema::SeparatorBeforeFlag);
    if (controls.flagSeparatorAfter) bits |= static_cast<std::uint32_t>(Schema::SeparatorAfterFlag);
    return bits;
}

std::uint32_t MergeCommandFlags(std::optional<std::uint32_t> stored, const TEntryControls& controls) noexcept
{
    // Clearing both bits first lets an unchecked box remove its bit, while the other bits survive:
    // stored 0x28 with only the second box checked gives 0x08, then 0x48.
    return (stored.value_or(0) & ~SeparatorBits) | CommandFlagsBits(controls);
}
