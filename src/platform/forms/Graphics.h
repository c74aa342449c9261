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

// value x numerator / denominator, rounded to the nearest whole number with halves
// away from zero, as the system's MulDiv rounds.
constexpr int MulDivRounded(int value, int numerator, int denominator)
{
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator : -((-product + half) / denominator));
}

// The dots per inch the layout is drawn for: 100 percent.
inline constexpr int kDesignDpi = 96;

// A size or position given in pixels at 96 DPI (100 percent), for a display of
// `dpi` dots per inch: each value rounded on its own.
constexpr int ScaleForDpi(int value, int dpi)
{
    return MulDivRounded(value, dpi, kDesignDpi);
}

// A font: face, character height in pixels (the em height without internal leading)
// at PixelsPerInch, styles and colour. The fonts of controls are given at 96 pixels
// per inch and scaled with their window; a canvas's font is in the canvas's pixels.
struct TFont {
    String Name = u"Segoe UI";
    int Height = 12;
    TFontStyles Style;
    TColor Color = clWindowText;
    int PixelsPerInch = kDesignDpi;
    bool operator==(const TFont&) const = default;

    // The size in points: the height converted with PixelsPerInch, once.
    int Size() const noexcept { return MulDivRounded(Height, 72, PixelsPerInch); }
    void SetSize(int points) noexcept { Height = MulDivRounded(points, PixelsPerInch, 72); }
    // The same font with its height for `dpi` pixels per inch.
    TFont ForDpi(int dpi) const
    {
        TFont scaled = *this;
        scaled.Height = MulDivRounded(Height, dpi, PixelsPerInch);
        scaled.PixelsPerInch = dpi;
        return scaled;
    }
};

struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

// `window` kept where it is on each axis on which it fits in `workArea`; on an axis
// on which it is larger, moved to start at the work area's edge (its caption bar
// then stays within reach).
constexpr TRect FitOnWorkArea(TRect window, const TRect& workArea)
{
    if (window.Width() > workArea.Width()) {
        window.Right = workArea.Left + window.Width();
        window.Left = workArea.Left;
    }
    if (window.Height() > workArea.Height()) {
        window.Bottom = workArea.Top + window.Height();
        window.Top = workArea.Top;
    }
    return window;
}

struct TPoint {
    int X = 0, Y = 0;
    bool operator==(const TPoint&) const = default;
};
