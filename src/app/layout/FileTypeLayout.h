#pragma once
// The layout of the type window: its controls with their place, size, caption, font
// and tab order, in layout order. The form is built from this table; tests compare
// the window against it.
#include <span>

#include "app/FileTypeForm.h"
#include "platform/String.h"
#include "platform/forms/Graphics.h"

namespace FileTypeLayout {

struct ControlEntry {
    StringView name;
    // Creates the control (owned by the form) and stores it in its member.
    TControl* (*create)(TFileTypeForm& form, StringView name);
    int left, top, width, height;
    StringView caption;  // labels and buttons
    TFont font;
    int tabOrder;  // -1: not a tab stop
};

inline constexpr StringView Caption = u"Menu typu pliku";
inline constexpr int ClientWidth = 420;
inline constexpr int ClientHeight = 150;

std::span<const ControlEntry> Controls();

}  // namespace FileTypeLayout
