#include "ui/HintWindow.h"

#include "ui/HintStyle.h"

TMyHintWindow::TMyHintWindow() = default;

TMyHintWindow::~TMyHintWindow() = default;

TRect TMyHintWindow::CalcHintRect(int maxWidth, const String& hint, void* data)
{
    const TRect inherited = THintWindow::CalcHintRect(maxWidth, hint, data);
    TRect rect;
    rect.Left = inherited.Left + HintStyle.OffsetX;
    rect.Top = inherited.Top + HintStyle.OffsetY;
    rect.Right = rect.Left + HintStyle.Width;
    rect.Bottom = rect.Top + HintStyle.Height;
    return rect;
}

void TMyHintWindow::Paint()
{
    // The window's own background erase fills the client area in this colour.
    SetColor(HintStyle.BackColor);

    TCanvas& canvas = Canvas();
    canvas.Font.Color = HintStyle.TextColor;
    canvas.Font.Style = HintStyle.TextStyle;
    canvas.Font.SetSize(HintStyle.TextSize);
    canvas.Brush.Style = TBrushStyle::bsClear;
    canvas.TextAt(HintStyle.TextX, HintStyle.TextY, Caption());

    // Both calls make the window paint again when they change something, so they
    // are made only then: a plain rectangle, shown on top.
    if (HasWindowRgn()) SetWindowRgn(nullptr, true);
    if (!IsTopAndVisible()) {
        SetWindowPos(Win::HwndTop, 0, 0, 0, 0, Win::SwpNoSize | Win::SwpNoMove | Win::SwpShowWindow);
    }
}
