#include "ui/HintWindow.h"

#include "ui/HintStyle.h"

TMyHintWindow::TMyHintWindow() = default;

TMyHintWindow::~TMyHintWindow() = default;

TRect TMyHintWindow::CalcHintRect(int maxWidth, const String& hint, void* data)
{
    // HintStyle's sizes are pixels at 100 percent, shown at the window's scale.
    const TRect inherited = THintWindow::CalcHintRect(maxWidth, hint, data);
    const TCanvas& canvas = Canvas();
    TRect rect;
    rect.Left = inherited.Left + canvas.ScaleValue(HintStyle.OffsetX);
    rect.Top = inherited.Top + canvas.ScaleValue(HintStyle.OffsetY);
    rect.Right = rect.Left + canvas.ScaleValue(HintStyle.Width);
    rect.Bottom = rect.Top + canvas.ScaleValue(HintStyle.Height);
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
    canvas.TextAt(canvas.ScaleValue(HintStyle.TextX), canvas.ScaleValue(HintStyle.TextY), Caption());

    // Both calls make the window paint again when they change something, so they
    // are made only then: a plain rectangle, shown on top.
    if (HasWindowRgn()) SetWindowRgn(nullptr, true);
    if (!IsTopAndVisible()) {
        SetWindowPos(Win::HwndTop, 0, 0, 0, 0, Win::SwpNoSize | Win::SwpNoMove | Win::SwpShowWindow);
    }
}
