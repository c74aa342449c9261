/*
 * Fills a caller's TMenuStyle field by field, with the frame colour set apart from the rest, so
 * the two setters can run in either order.
 */
#include "ui/MenuStyle.h"

void SetMenuStyle(TMenuStyle& style, TColor normalBackColor, TColor selectedBackColor, TColor normalTextColor,
                  TColor selectedTextColor, int textX, int textY, int fontSize, TFontStyles normalStyle,
                  TFontStyles selectedStyle)
{
    style.NormalBackColor = normalBackColor;
    style.SelectedBackColor = selectedBackColor;
    style.NormalTextColor = normalTextColor;
    style.SelectedTextColor = selectedTextColor;
    style.TextX = textX;
    style.TextY = textY;
    style.FontSize = fontSize;
    style.NormalStyle = normalStyle;
    style.SelectedStyle = selectedStyle;
}

// SetMenuStyle leaves this colour alone, so a restyled menu keeps its old frame.
void SetMenuFrame(TMenuStyle& style, TColor frameColor)
{
    style.FrameColor = frameColor;
}
