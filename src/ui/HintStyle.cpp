#include "ui/HintStyle.h"

// Constant-initialised, so it exists before any dynamic initialisation of the
// program (the help text among them) and is released after it.
THintStyle HintStyle;

void SetHintStyle(THintStyle& style, int width, int height, TColor backColor, int textX, int textY, int textSize,
                  TColor textColor, TFontStyles textStyle)
{
    style.Width = width;
    style.Height = height;
    style.BackColor = backColor;
    style.TextX = textX;
    style.TextY = textY;
    style.TextSize = textSize;
    style.TextColor = textColor;
    style.TextStyle = textStyle;
}

void SetHintOffset(THintStyle& style, int x, int y)
{
    style.OffsetX = x;
    style.OffsetY = y;
}

void ResetHintSize(THintStyle& style)
{
    style.Width = 0;
    style.Height = 0;
    style.OffsetX = 0;
    style.OffsetY = 0;
}
