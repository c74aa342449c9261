#pragma once
// The layout of the window "Import": its controls with their place, size, caption,
// font and tab order, in layout order.
#include <span>

#include "app/ImportForm.h"
#include "app/layout/DialogLayout.h"

namespace ImportLayout {

using ControlEntry = DialogControlEntry<TImportForm>;

inline constexpr StringView Caption = u"Import";
inline constexpr int ClientWidth = 640;
inline constexpr int ClientHeight = 420;

std::span<const ControlEntry> Controls();

}  // namespace ImportLayout
