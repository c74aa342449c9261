#pragma once
// The window a hint opens in, and the class of it the application uses.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/forms/Canvas.h"
#include "platform/forms/Controls.h"

// Win32 numbers a hint window passes to its peer.
namespace Win {
inline constexpr std::uint32_t SwpNoSize = 0x1;
inline constexpr std::uint32_t SwpNoMove = 0x2;
inline constexpr std::uint32_t SwpShowWindow = 0x40;
inline void* const HwndTop = nullptr;
inline constexpr int SmCyCursor = 14;
}  // namespace Win

// A top-level window without a caption that shows one hint text. The application's
// hint machinery creates it (of the class HintWindowClass names), asks CalcHintRect
// for its size, places it at the pointer and shows it without activating it.
class THintWindow : public TCaptionControl {
public:
    THintWindow();
    ~THintWindow() override;

    // The rectangle the hint needs, at (0, 0): the text measured in the canvas font,
    // wrapped at maxWidth, with a margin. The application moves it to the pointer.
    virtual TRect CalcHintRect(int maxWidth, const String& hint, void* data);
    // Draws the client area on Canvas(): the text on the hint colour.
    virtual void Paint();

    // Puts the window at `rect` (screen) with the text `hint`, and shows it on top
    // without taking the focus.
    void ActivateHint(const TRect& rect, const String& hint);
    // Hides the window.
    void ReleaseHandle();

    TCanvas& Canvas() noexcept { return canvas_; }
    // The native window (HWND), or null headless.
    void* Handle() const noexcept { return Peer() ? Peer()->NativeHandle() : nullptr; }

    // Paints the window on `surface` (the platform, on each paint request).
    void PaintOn(DrawSurface& surface);

    // The window's shape and place in the Z order (SetWindowRgn and SetWindowPos on
    // Windows). Headless the window has no region and is on top while it is visible.
    bool HasWindowRgn() const;
    void SetWindowRgn(void* region, bool redraw);
    bool IsTopAndVisible() const;
    void SetWindowPos(void* insertAfter, int x, int y, int cx, int cy, std::uint32_t flags);

    // What measures the text before the window paints (the peer puts in the
    // screen's; headless an estimate).
    void SetMeasureSurface(std::unique_ptr<DrawSurface> surface);

private:
    TCanvas canvas_;
    std::unique_ptr<DrawSurface> measure_;
};

// The class of the hint windows the application opens: a factory, so a program can
// put its own class in.
struct THintWindowClass {
    std::function<std::unique_ptr<THintWindow>()> Create;
};

template <class T>
THintWindowClass HintClassOf()
{
    return THintWindowClass{[] { return std::unique_ptr<THintWindow>(std::make_unique<T>()); }};
}

// The hint window class of the application; THintWindow until the program sets it.
extern THintWindowClass HintWindowClass;

// The time the hint machinery goes by, in milliseconds from any fixed start.
class HintClock {
public:
    virtual ~HintClock() = default;
    virtual std::int64_t NowMs() = 0;
};
