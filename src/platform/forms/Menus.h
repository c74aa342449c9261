#pragma once
// Popup menus. An item may hold items of its own (a submenu, opened from it); items
// may be drawn by the program (OnMeasureItem / OnDrawItem), the items of submenus
// as well.
#include <memory>
#include <vector>

#include "platform/forms/Controls.h"

class TCanvas;
class TMenuItem;

using TMenuMeasureItemEvent = std::function<void(TObject* sender, TCanvas* canvas, int& width, int& height)>;
using TMenuDrawItemEvent = std::function<void(TObject* sender, TCanvas* canvas, const TRect& rect, bool selected)>;

class TMenuItem : public TObject {
public:
    explicit TMenuItem(String name, String caption, TMenuItem* parent = nullptr)
        : name_(std::move(name)), caption_(std::move(caption)), parent_(parent)
    {
    }

    const String& Name() const noexcept { return name_; }
    const String& Caption() const noexcept { return caption_; }
    bool IsSeparator() const noexcept { return caption_ == u"-"; }
    // The item that holds this one in its submenu; null for an item of the menu
    // itself.
    TMenuItem* Parent() const noexcept { return parent_; }

    // A check mark: the menu tells it to the system (and so to screen readers);
    // an owner-drawn item draws the mark itself, when its handler reads it here.
    bool Checked() const noexcept { return checked_; }
    void SetChecked(bool checked) noexcept { checked_ = checked; }
    // A hidden item is left out of the menu when it opens.
    bool Visible() const noexcept { return visible_; }
    void SetVisible(bool visible) noexcept { visible_ = visible; }

    // The items of the item's submenu, in order; an item with items opens them
    // instead of being chosen.
    TMenuItem* Add(String name, String caption);
    int Count() const noexcept { return static_cast<int>(items_.size()); }
    TMenuItem* Item(int i) const { return items_.at(static_cast<std::size_t>(i)).get(); }
    // The item of that name below this one, at any depth (depth first); null when
    // there is none.
    TMenuItem* Find(StringView name) const;

    TNotifyEvent OnClick;
    TMenuMeasureItemEvent OnMeasureItem;
    TMenuDrawItemEvent OnDrawItem;

    // The user chose the item: runs OnClick under the application's exception display.
    void Click();
    // The menu asks an owner-drawn item for its size and has it paint itself; each
    // runs its handler under the application's exception display.
    void MeasureItem(TCanvas& canvas, int& width, int& height);
    void DrawItem(TCanvas& canvas, const TRect& rect, bool selected);

private:
    friend class TPopupMenu;

    String name_;
    String caption_;
    TMenuItem* parent_;
    bool menuRoot_ = false;  // the menu's own list: its items have no parent item
    bool checked_ = false;
    bool visible_ = true;
    std::vector<std::unique_ptr<TMenuItem>> items_;
};

class TPopupMenu : public TObject {
public:
    explicit TPopupMenu(String name) : name_(std::move(name)), items_(u"", u"") { items_.menuRoot_ = true; }
    const String& Name() const noexcept { return name_; }

    // The menu's own items (those of submenus are in their items).
    TMenuItem* Add(String name, String caption) { return items_.Add(std::move(name), std::move(caption)); }
    int Count() const noexcept { return items_.Count(); }
    TMenuItem* Item(int i) const { return items_.Item(i); }
    // The item of that name anywhere in the menu, submenus included; null when
    // there is none.
    TMenuItem* Find(StringView name) const { return items_.Find(name); }
    // The menu as one item whose items are the menu's.
    const TMenuItem& Items() const noexcept { return items_; }
    bool OwnerDraw() const noexcept { return ownerDraw_; }
    void SetOwnerDraw(bool ownerDraw) noexcept { ownerDraw_ = ownerDraw; }

    // Runs before the menu opens, each time: what it changes (check marks, hidden
    // items) is what the menu shows.
    TNotifyEvent OnPopup;
    // The menu is about to open: runs OnPopup under the application's exception
    // display.
    void DoPopup();

private:
    String name_;
    TMenuItem items_;
    bool ownerDraw_ = false;
};
