#pragma once
// The drawing surface over a GDI device context, and the system's fonts for menus
// and hints.
#include <windows.h>

#include <memory>

#include "platform/forms/Canvas.h"
#include "platform/win32/Handles.h"

namespace NativeForms {

class GdiSurface final : public DrawSurface {
public:
    // Draws on `dc`; what it changes in the context is undone when it goes.
    explicit GdiSurface(HDC dc) noexcept;
    ~GdiSurface() override = default;
    GdiSurface(const GdiSurface&) = delete;
    GdiSurface& operator=(const GdiSurface&) = delete;

    void FillRect(const TRect& rect, TColor color) override;
    void FrameRect(const TRect& rect, TColor color) override;
    void Line(TPoint from, TPoint to, const TPen& pen) override;
    void TextAt(TPoint origin, StringView text, const TextInk& ink) override;
    void DrawTextIn(const TRect& rect, StringView text, std::uint32_t format, const TextInk& ink) override;
    TSize TextExtent(StringView text, const TFont& font) override;

    HDC Dc() const noexcept { return dc_; }

private:
    // Selects the ink's font and colours into the context.
    void ApplyInk(const TextInk& ink);

    HDC dc_;
    // The font last selected: kept until the context has it no more (saved_ is
    // restored first, as it is declared after).
    std::shared_ptr<const UniqueFont> font_;
    SavedDC saved_;
};

// A surface on the screen's device context, for measuring text.
class ScreenSurface final : public DrawSurface {
public:
    ScreenSurface() noexcept : screen_(nullptr), surface_(screen_.Get()) {}
    void FillRect(const TRect&, TColor) override {}
    void FrameRect(const TRect&, TColor) override {}
    void Line(TPoint, TPoint, const TPen&) override {}
    void TextAt(TPoint, StringView, const TextInk&) override {}
    void DrawTextIn(const TRect&, StringView, std::uint32_t, const TextInk&) override {}
    TSize TextExtent(StringView text, const TFont& font) override { return surface_.TextExtent(text, font); }

private:
    WindowDC screen_;
    GdiSurface surface_;
};

// The fonts the system uses for menus and for hints (its status font), in the
// system's window-text colour, with their height for `dpi` dots per inch.
TFont SystemMenuFont(int dpi);
TFont SystemHintFont(int dpi);

}  // namespace NativeForms
