#pragma once
// How the next hint box looks: its size (set per control while the mouse is over it),
// colours, text origin, font size and style. One program-wide record, HintStyle.
#include "platform/forms/Graphics.h"

struct THintStyle {
    TFontStyles TextStyle;
    TColor TextColor = 0;
    TColor BackColor = 0;
    int TextX = 0, TextY = 0;
    int TextSize = 0;  // points
    int Width = 0, Height = 0;
    int OffsetX = 0, OffsetY = 0;
};

void SetHintStyle(THintStyle& style, int width, int height, TColor backColor, int textX, int textY, int textSize,
                  TColor textColor, TFontStyles textStyle);
void SetHintOffset(THintStyle& style, int x, int y);
// Clears the size and the offset; the look stays.
void ResetHintSize(THintStyle& style);

extern THintStyle HintStyle;
