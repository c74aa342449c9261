/*
 * Runs the handlers of menus through Application->HandleEvent, so an exception in one is shown and
 * does not reach the menu's caller. An event without a handler does nothing.
 */
#include "platform/forms/Menus.h"

#include "platform/forms/Forms.h"

void TMenuItem::Click()
{
    if (OnClick) Application->HandleEvent([this] { OnClick(this); });
}

void TMenuItem::MeasureItem(TCanvas& canvas, int& width, int& height)
{
    if (OnMeasureItem) Application->HandleEvent([&] { OnMeasureItem(this, &canvas, width, height); });
}

void TMenuItem::DrawItem(TCanvas& canvas, const TRect& rect, bool selected)
{
    if (OnDrawItem) Application->HandleEvent([&] { OnDrawItem(this, &canvas, rect, selected); });
}

TMenuItem* TMenuItem::Add(String name, String caption)
{
    // Items are held by pointer, so the address returned stays good when the vector grows.
    items_.push_back(std::make_unique<TMenuItem>(std::move(name), std::move(caption), menuRoot_ ? nullptr : this));
    return items_.back().get();
}

TMenuItem* TMenuItem::Find(StringView name) const
{
    for (const auto& item : items_) {
        // An item is tested before its submenu, and that before its next sibling; among duplicate
        // names the first in this order wins.
        if (item->Name() == name) return item.get();
        if (TMenuItem* below = item->Find(name)) return below;
    }
    return nullptr;
}

void TPopupMenu::DoPopup()
{
    if (OnPopup) Application->HandleEvent([this] { OnPopup(this); });
}
