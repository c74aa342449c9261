#pragma once
// A canvas as the form library has it (font, brush, pen, and drawing calls that use
// them), over a small drawing surface: GDI on Windows, a recording surface in tests.
#include <cstdint>

#include "platform/String.h"
#include "platform/forms/Graphics.h"

enum class TBrushStyle { bsSolid, bsClear };

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = TBrushStyle::bsSolid;
    bool operator==(const TBrush&) const = default;
};

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    bool operator==(const TPen&) const = default;
};

// The background mode of the device context: text cells filled or not.
enum class TBkMode { Transparent = 1, Opaque = 2 };

// Format flags of DrawTextIn, with the values of the system's DT_ flags.
namespace TextFormat {
inline constexpr std::uint32_t LeftTop = 0x0;  // left- and top-aligned, "&" marks an access key
inline constexpr std::uint32_t WordBreak = 0x10;
inline constexpr std::uint32_t SingleLine = 0x20;
inline constexpr std::uint32_t NoClip = 0x100;
inline constexpr std::uint32_t NoPrefix = 0x800;
}  // namespace TextFormat

// How text is put down: its font (with its colour) and what goes behind the glyphs.
struct TextInk {
    TFont font;
    TBkMode mode = TBkMode::Opaque;
    TColor background = clWhite;  // behind the glyphs when opaque
    bool operator==(const TextInk&) const = default;
};

struct TSize {
    int cx = 0, cy = 0;
    bool operator==(const TSize&) const = default;
};

// Where a canvas draws. Coordinates are pixels of the surface; rectangles include
// their left and top edges and exclude their right and bottom ones.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;
    virtual void FillRect(const TRect& rect, TColor color) = 0;
    // A one-pixel border along the inside of `rect`.
    virtual void FrameRect(const TRect& rect, TColor color) = 0;
    // A line from `from` to `to`, the end point excluded.
    virtual void Line(TPoint from, TPoint to, const TPen& pen) = 0;
    // One line of text with its top-left corner at `origin`; no wrapping, no prefix.
    virtual void TextAt(TPoint origin, StringView text, const TextInk& ink) = 0;
    // Text laid out in `rect` as the format says (the system's DrawText).
    virtual void DrawTextIn(const TRect& rect, StringView text, std::uint32_t format, const TextInk& ink) = 0;
    virtual TSize TextExtent(StringView text, const TFont& font) = 0;
};

class TCanvas {
public:
    // A canvas that draws on `surface` (none: it keeps its settings and draws
    // nothing) with `pixelsPerInch` dots per inch, starting with `font` (its height
    // converted to the canvas's pixels).
    explicit TCanvas(DrawSurface* surface = nullptr, TFont font = TFont(), int pixelsPerInch = kDesignDpi);

    TFont Font;
    TBrush Brush;
    TPen Pen;

    DrawSurface* Surface() const noexcept { return surface_; }
    // The dots per inch of what the canvas draws on (96: 100 percent), which the
    // font's size in points is converted with. A size laid out at 96 DPI is
    // ScaleValue(size) pixels of this canvas.
    int PixelsPerInch() const noexcept { return pixelsPerInch_; }
    void SetPixelsPerInch(int pixelsPerInch);
    int ScaleValue(int value) const noexcept { return ScaleForDpi(value, pixelsPerInch_); }
    void SetSurface(DrawSurface* surface) noexcept { surface_ = surface; }

    // Fills with the brush colour (nothing for a clear brush).
    void FillRect(const TRect& rect);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& rect);
    void MoveTo(int x, int y) noexcept;
    void LineTo(int x, int y);
    TPoint PenPos() const noexcept { return penPos_; }
    // The form library's TextOut: one line in the font, its cells filled with the
    // brush unless the brush is clear.
    void TextAt(int x, int y, StringView text);
    TSize TextExtent(StringView text);

    // The device context underneath, as the system calls reach it: its background
    // mode (SetBkMode) and text laid out by DrawTextW. A brush used afterwards sets
    // the mode again from its style, as selecting it into the context does.
    void SetBkMode(TBkMode mode) noexcept { bkMode_ = mode; }
    TBkMode BkMode() const noexcept { return bkMode_; }
    void DrawTextIn(StringView text, const TRect& rect, std::uint32_t format);

private:
    void RealizeBrush() noexcept;
    TextInk Ink() const;

    DrawSurface* surface_;
    int pixelsPerInch_;
    TPoint penPos_;
    TBkMode bkMode_ = TBkMode::Opaque;
    TBrush realizedBrush_;
    bool brushRealized_ = false;
};
