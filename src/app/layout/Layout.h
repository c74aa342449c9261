#pragma once
// The main window's layout: every control with its place, size, caption, hint, font
// and tab order, in layout order. The constructor builds the window from this table;
// tests compare the window against it.
#include <span>

#include "platform/String.h"
#include "platform/forms/Graphics.h"

namespace Layout {

enum class Kind { Label, Bevel, Button, TreeView, Edit, CheckBox };

struct ControlSpec {
    StringView name;
    Kind kind;
    int left, top, width, height;
    StringView caption;  // design-time caption (labels, buttons, check boxes)
    StringView hint;     // empty: no hint
    TFont font;
    int tabOrder;  // -1: not a tab stop
    bool enabled;
    bool checked;
};

struct MenuItemSpec {
    StringView name;
    StringView caption;
};

inline constexpr StringView FormCaption = u"Kontekstor";
inline constexpr int ClientWidth = 689;
inline constexpr int ClientHeight = 748;
inline constexpr int TallClientHeight = 787;  // with the "i" switch: Label1 shows
inline constexpr TColor FormColor = RGBColor(195, 215, 235);
inline constexpr TColor LabelColor = RGBColor(200, 0, 0);
inline constexpr int TreeIndent = 19;
inline constexpr int ImageSize = 16;
inline constexpr int ImageCount = 7;

// Tree images.
inline constexpr int EntryImage = 3;          // blue cog: an entry key
inline constexpr int EntrySelectedImage = 4;  // red cog: an entry key, selected
inline constexpr int CommandImage = 5;        // two blue arrows: a "command" key
inline constexpr int ShellImage = 6;          // blue stack of bars: a "shell" key

// The window font: "Segoe UI", 12 pixels, regular, window-text colour.
TFont WindowFont();

std::span<const ControlSpec> Controls();
std::span<const MenuItemSpec> PopupItems();

}  // namespace Layout
