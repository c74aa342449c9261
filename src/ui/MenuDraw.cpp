#include "ui/MenuDraw.h"

#include <algorithm>

#include "app/Form5.h"

void DrawMenuItem(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected)
{
    // The style's offsets are pixels at 100 percent; the frame and the shift of a
    // highlighted caption stay one pixel at every scale.
    TRect text{rect.Left + canvas.ScaleValue(style.TextX), rect.Top + canvas.ScaleValue(style.TextY), rect.Right,
               rect.Bottom};
    canvas.Font.SetSize(style.FontSize);
    canvas.Font.Style = style.NormalStyle;
    if (selected) {
        canvas.Font.Style = style.SelectedStyle;
        canvas.Brush.Color = style.SelectedBackColor;
        canvas.Font.Color = style.SelectedTextColor;
        canvas.FillRect(rect);
        canvas.Brush.Color = style.FrameColor;
        canvas.FrameRect(rect);
        text.Left += 1;
        text.Top += 1;
    } else {
        canvas.Brush.Color = style.NormalBackColor;
        canvas.FillRect(rect);
        canvas.Font.Color = style.NormalTextColor;
    }
    if (item.Checked()) DrawMenuCheckMark(canvas, rect, selected);
    canvas.SetBkMode(TBkMode::Transparent);
    canvas.DrawTextIn(item.Caption(), text, TextFormat::LeftTop);
}

int MenuItemWidth(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, int tileWidth)
{
    canvas.Font.SetSize(style.FontSize);
    int widest = 0;
    for (const TFontStyles fontStyle : {style.NormalStyle, style.SelectedStyle}) {
        canvas.Font.Style = fontStyle;
        widest = std::max(widest, canvas.TextExtent(item.Caption()).cx);
    }
    return std::max(canvas.ScaleValue(tileWidth), canvas.ScaleValue(style.TextX) + 1 + widest + canvas.ScaleValue(10));
}

void DrawMenuCheckMark(TCanvas& canvas, const TRect& rect, bool selected)
{
    // A tick of two strokes, at 100 percent from (5, 17) down to (8, 20) and up to
    // (15, 13) below the tile's top left corner, two pixels thick; every size scales,
    // and it moves with a highlighted caption.
    const int shift = selected ? 1 : 0;
    const int left = rect.Left + shift, top = rect.Top + shift;
    const TPoint start{left + canvas.ScaleValue(5), top + canvas.ScaleValue(17)};
    const TPoint bend{left + canvas.ScaleValue(8), top + canvas.ScaleValue(20)};
    const TPoint end{left + canvas.ScaleValue(15), top + canvas.ScaleValue(13)};
    canvas.Pen.Color = canvas.Font.Color;
    canvas.Pen.Width = 1;
    for (int row = 0; row < canvas.ScaleValue(2); ++row) {
        canvas.MoveTo(start.X, start.Y + row);
        canvas.LineTo(bend.X, bend.Y + row);
        // The line leaves out its end point: one step further draws the last pixel.
        canvas.LineTo(end.X + 1, end.Y + row - 1);
    }
}

void DrawMenuSeparator(const TMenuStyle& style, TMenuItem& /*item*/, TCanvas& canvas, const TRect& rect,
                       bool /*selected*/, TColor lineColor, int leftMargin, int rightMargin, int lineOffset)
{
    canvas.Brush.Color = style.NormalBackColor;
    canvas.FillRect(rect);
    // Margins and offset scale with the canvas; the line stays one pixel thick.
    canvas.Pen.Color = lineColor;
    canvas.Pen.Width = 1;
    const int y = rect.Top + canvas.ScaleValue(lineOffset);
    canvas.MoveTo(rect.Left + canvas.ScaleValue(leftMargin), y);
    canvas.LineTo(rect.Right - canvas.ScaleValue(rightMargin), y);
}

// ------------------------------------------------------------ the menu's handlers

// The tiles are pixels at 100 percent, measured at the menu's scale.
void TForm5::Pokamenudlafolderw1MeasureItem(TObject* /*sender*/, TCanvas* canvas, int& width, int& height)
{
    width = canvas->ScaleValue(210);
    height = canvas->ScaleValue(35);
}

// The classic menu's caption is longer than the others' tiles are wide: its tile
// grows to hold it (and the menu with it, as the system makes every tile as wide as
// the widest).
void TForm5::KlasycznemenuWindows111MeasureItem(TObject* sender, TCanvas* canvas, int& width, int& height)
{
    width = MenuItemWidth(*MenuStyle, dynamic_cast<TMenuItem&>(*sender), *canvas, 210);
    height = canvas->ScaleValue(35);
}

void TForm5::N1MeasureItem(TObject* /*sender*/, TCanvas* canvas, int& width, int& height)
{
    width = canvas->ScaleValue(210);
    height = canvas->ScaleValue(5);
}

void TForm5::Pokamenudlafolderw1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)
{
    DrawMenuItem(*MenuStyle, dynamic_cast<TMenuItem&>(*sender), *canvas, rect, selected);
}

void TForm5::N1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)
{
    DrawMenuSeparator(*MenuStyle, dynamic_cast<TMenuItem&>(*sender), *canvas, rect, selected, clBlack, 10, 10, 2);
}
