#pragma once
// The layout of the type window: its controls with their place, size, caption, font
// and tab order, in layout order. The form is built from this table; tests compare
// the window against it.
#include <span>

#include "app/FileTypeForm.h"
#include "app/layout/DialogLayout.h"

namespace FileTypeLayout {

using ControlEntry = DialogControlEntry<TFileTypeForm>;

inline constexpr StringView Caption = u"Menu typu pliku";
inline constexpr int ClientWidth = 420;
inline constexpr int ClientHeight = 150;

std::span<const ControlEntry> Controls();

}  // namespace FileTypeLayout
