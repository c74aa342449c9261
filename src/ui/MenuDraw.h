#pragma once
// Painting the items of the owner-drawn context menu.
#include "platform/forms/Canvas.h"
#include "platform/forms/Menus.h"
#include "ui/MenuStyle.h"

// A command item: its tile in the normal or highlighted colours, framed when
// highlighted, and its caption ("&" marks the access key) at the style's offset,
// one pixel further right and down when highlighted.
void DrawMenuItem(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);

// A separator: the tile in the normal background, crossed by a line `lineOffset`
// pixels below its top, `leftMargin` and `rightMargin` short of its sides.
// `selected` makes no difference.
void DrawMenuSeparator(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected,
                       TColor lineColor, int leftMargin, int rightMargin, int lineOffset);
