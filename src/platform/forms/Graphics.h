#pragma once
// Colours, fonts and rectangles as the form library describes them.
#include <cstdint>

#include "platform/String.h"

// red + green * 256 + blue * 65536 (0x00BBGGRR).
using TColor = std::int32_t;

inline constexpr TColor RGBColor(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}
inline constexpr int RedOf(TColor c) { return c & 0xFF; }
inline constexpr int GreenOf(TColor c) { return (c >> 8) & 0xFF; }
inline constexpr int BlueOf(TColor c) { return (c >> 16) & 0xFF; }

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clWhite = 0xFFFFFF;
// System colours: the high byte marks the entry of the system's colour table.
inline constexpr TColor clSystemColor = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBtnFace = clSystemColor | 15;    // COLOR_BTNFACE
inline constexpr TColor clWindowText = clSystemColor | 8;  // COLOR_WINDOWTEXT
inline constexpr TColor clWindow = clSystemColor | 5;      // COLOR_WINDOW
inline constexpr TColor clInfoText = clSystemColor | 23;  // COLOR_INFOTEXT
inline constexpr TColor clInfoBk = clSystemColor | 24;    // COLOR_INFOBK
inline constexpr bool IsSystemColor(TColor c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) != 0; }

enum class TFontStyle : std::uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

// A set of font styles.
class TFontStyles {
public:
    constexpr TFontStyles() = default;
    constexpr TFontStyles(std::initializer_list<TFontStyle> styles)
    {
        for (TFontStyle s : styles) bits_ |= static_cast<std::uint8_t>(s);
    }
    constexpr bool Contains(TFontStyle s) const { return (bits_ & static_cast<std::uint8_t>(s)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr bool operator==(const TFontStyles&) const = default;

private:
    std::uint8_t bits_ = 0;
};

// A font: face, character height in pixels (the em height without internal leading),
// styles and colour.
struct TFont {
    String Name = u"Segoe UI";
    int Height = 12;
    TFontStyles Style;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;

    // The size in points, at the 96 pixels per inch the layout is drawn for.
    int Size() const noexcept { return (Height * 72 + 48) / 96; }
    void SetSize(int points) noexcept { Height = (points * 96 + 36) / 72; }
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};
