#include "ui/MenuDraw.h"

#include "app/Form5.h"

void DrawMenuItem(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected)
{
    TRect text{rect.Left + style.TextX, rect.Top + style.TextY, rect.Right, rect.Bottom};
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
    canvas.SetBkMode(TBkMode::Transparent);
    canvas.DrawTextIn(item.Caption(), text, TextFormat::LeftTop);
}

void DrawMenuSeparator(const TMenuStyle& style, TMenuItem& /*item*/, TCanvas& canvas, const TRect& rect,
                       bool /*selected*/, TColor lineColor, int leftMargin, int rightMargin, int lineOffset)
{
    canvas.Brush.Color = style.NormalBackColor;
    canvas.FillRect(rect);
    canvas.Pen.Color = lineColor;
    canvas.MoveTo(rect.Left + leftMargin, rect.Top + lineOffset);
    canvas.LineTo(rect.Right - rightMargin, rect.Top + lineOffset);
}

// ------------------------------------------------------------ the menu's handlers

void TForm5::Pokamenudlafolderw1MeasureItem(TObject* /*sender*/, TCanvas* /*canvas*/, int& width, int& height)
{
    width = 210;
    height = 35;
}

void TForm5::N1MeasureItem(TObject* /*sender*/, TCanvas* /*canvas*/, int& width, int& height)
{
    width = 210;
    height = 5;
}

void TForm5::Pokamenudlafolderw1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)
{
    DrawMenuItem(*MenuStyle, dynamic_cast<TMenuItem&>(*sender), *canvas, rect, selected);
}

void TForm5::N1DrawItem(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)
{
    DrawMenuSeparator(*MenuStyle, dynamic_cast<TMenuItem&>(*sender), *canvas, rect, selected, clBlack, 10, 10, 2);
}
