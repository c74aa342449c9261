#pragma once
// The layout of the search window: its controls with their place, size, caption,
// font and tab order, in layout order.
#include <span>

#include "app/SearchForm.h"
#include "app/layout/DialogLayout.h"

namespace SearchLayout {

using ControlEntry = DialogControlEntry<TSearchForm>;

inline constexpr StringView Caption = u"Szukaj";
inline constexpr int ClientWidth = 640;
inline constexpr int ClientHeight = 420;

std::span<const ControlEntry> Controls();

}  // namespace SearchLayout
