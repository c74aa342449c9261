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
// Label1's caption: what the window takes (FileTypeAsked), any type or only an extension.
inline constexpr StringView AnyTypeLabel =
    u"Rozszerzenie z kropką (np. .txt) albo rodzaj pliku: text, image, audio, video, document, compressed, system";
inline constexpr StringView ExtensionOnlyLabel = u"Rozszerzenie pliku z kropką (np. .txt)";

std::span<const ControlEntry> Controls();

}  // namespace FileTypeLayout
