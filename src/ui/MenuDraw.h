#pragma once
// Painting the items of the owner-drawn context menu.
#include "platform/forms/Canvas.h"
#include "platform/forms/Menus.h"
#include "ui/MenuStyle.h"

// A command item: its tile in the normal or highlighted colours, framed when
// highlighted, and its caption ("&" marks the access key) at the style's offset,
// one pixel further right and down when highlighted. A checked item has a check mark
// in the text colour in the tile's left 20 pixels, and its caption stays where it is.
void DrawMenuItem(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected);

// The width a command item's tile needs: `tileWidth` (pixels at 100 percent), or more
// when its caption, at the style's size and offset (and the highlight's shift), would
// reach within 10 pixels of the tile's right edge.
int MenuItemWidth(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, int tileWidth);

// The check mark of a command item in the canvas's font colour, left of the caption.
void DrawMenuCheckMark(TCanvas& canvas, const TRect& rect, bool selected);

// A separator: the tile in the normal background, crossed by a line `lineOffset`
// pixels below its top, `leftMargin` and `rightMargin` short of its sides.
// `selected` makes no difference.
void DrawMenuSeparator(const TMenuStyle& style, TMenuItem& item, TCanvas& canvas, const TRect& rect, bool selected,
                       TColor lineColor, int leftMargin, int rightMargin, int lineOffset);
