/*
 * Carries the colours, fonts and caption offset from the two setters to the menu drawing code,
 * which reads them at each paint.
 */
#pragma once
// The look of the window's owner-drawn context menu.
#include "platform/forms/Graphics.h"

struct TMenuStyle {
    TFontStyles NormalStyle;
    TFontStyles SelectedStyle;
    TColor NormalBackColor = 0;
    TColor SelectedBackColor = 0;
    TColor NormalTextColor = 0;
    TColor SelectedTextColor = 0;
    TColor FrameColor = 0;
    // Unscaled pixels from the tile's top left corner; drawing scales them, so scaling here too
    // would count twice.
    int TextX = 0, TextY = 0;
    int FontSize = 0;  // points
};

void SetMenuStyle(TMenuStyle& style, TColor normalBackColor, TColor selectedBackColor, TColor normalTextColor,
                  TColor selectedTextColor, int textX, int textY, int fontSize, TFontStyles normalStyle,
                  TFontStyles selectedStyle);
void SetMenuFrame(TMenuStyle& style, TColor frameColor);
