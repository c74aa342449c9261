/*
 * Makes a new font per call, so static layout tables can use it during start-up.
 */
#include "app/layout/DialogLayout.h"

TFont DialogFont(int height)
{
    TFont font;
    font.Name = u"Segoe UI";
    font.Height = height;
    font.Color = clWindowText;
    return font;
}
