// Builds the main window's controls, menu and images from the layout table and
// wires their events.
#include <utility>

#include "app/Form5.h"
#include "app/layout/Layout.h"
#include "app/layout/ResourceIds.h"
#include "menu/TreeImages.h"
#include "menu/Views.h"

namespace {

// Calls the form's handler `handler` when the event fires; nothing when it is null.
template <class Event, class Handler>
void Wire(Event& event, TForm5& form, Handler handler)
{
    // An event left unset stays empty. Without this test a row such as Label1, whose events are
    // {}, would get a lambda that calls through a null member pointer.
    if (!handler) return;
    // The handler is copied but the form is held by reference, so the form must outlive the event.
    event = [&form, handler](auto&&... args) { (form.*handler)(std::forward<decltype(args)>(args)...); };
}

// Applies one table row to a control that already exists. CreateLayout calls it before wiring the
// events, so setting a tick here cannot reach a click handler of the form.
void Configure(TControl& control, const Layout::ControlEntry& entry)
{
    if (auto* captioned = dynamic_cast<TCaptionControl*>(&control)) captioned->SetCaption(String(entry.caption));
    if (auto* box = dynamic_cast<TCheckBox*>(&control)) box->SetChecked(entry.checked);
    control.SetBounds(entry.left, entry.top, entry.width, entry.height);
    control.SetFont(entry.font);
    control.SetEnabled(entry.enabled);
    control.SetTabOrder(entry.tabOrder);
    if (!entry.hint.empty()) {
        control.SetHint(String(entry.hint));
        control.SetShowHint(true);
    }
}

}  // namespace

void TForm5::CreateLayout()
{
    SetCaption(String(Layout::FormCaption));
    SetClientWidth(Layout::ClientWidth);
    SetClientHeight(Layout::ClientHeight);
    SetBorderStyle(TBorderStyle::bsSingle);
    SetMaximizeBox(false);
    SetColor(clBtnFace);
    SetFont(Layout::WindowFont());
    SetKeyPreview(true);
    SetIconResource(KX_IDI_MAIN);

    for (const Layout::ControlEntry& entry : Layout::Controls()) {
        TControl& control = *entry.member.create(*this, entry);
        Configure(control, entry);
        Wire(control.OnClick, *this, entry.events.click);
        Wire(control.OnKeyUp, *this, entry.events.keyUp);
        Wire(control.OnMouseMove, *this, entry.events.mouseMove);
        Wire(control.OnMouseLeave, *this, entry.events.mouseLeave);
    }

    // The list is filled before the tree receives it. ReloadTree later picks pictures by index
    // alone, without naming a size.
    ImageList1 = Own<TImageList>(TreeImages::Size, TreeImages::Size, TreeImages::Count);
    ImageList1->AddStrip(TreeImages::Size, KX_IDB_TREE_IMAGES);
    ImageList1->AddStrip(20, KX_IDB_TREE_IMAGES_20);
    ImageList1->AddStrip(24, KX_IDB_TREE_IMAGES_24);
    ImageList1->AddStrip(32, KX_IDB_TREE_IMAGES_32);
    ImageList1->SetTransparentColor(
        RGBColor(KX_TREE_IMAGE_MASK_RED, KX_TREE_IMAGE_MASK_GREEN, KX_TREE_IMAGE_MASK_BLUE));
    TreeView1->SetImages(ImageList1);
    TreeView1->SetIndent(Layout::TreeIndent);
    TreeView1->SetReadOnly(true);

    PopupMenu1 = Own<TPopupMenu>(u"PopupMenu1");
    for (const Layout::MenuItemEntry& entry : Layout::PopupItems()) {
        TMenuItem* item = entry.parent ? (this->*entry.parent)->Add(String(entry.name), String(entry.caption))
                                       : PopupMenu1->Add(String(entry.name), String(entry.caption));
        // Stored at once, because a later row may name this member as its parent and add itself to
        // the item found there.
        this->*entry.member = item;
        // A row with a view needs no handler of its own: view 3 gives a click that runs
        // SwitchView(3). The number is copied into the lambda.
        if (entry.view != Views::None) {
            item->OnClick = [this, view = entry.view](TObject*) { SwitchView(view); };
        } else {
            // Pokainnemenu1 has neither view nor click, so its OnClick stays empty and it only
            // holds the submenu.
            Wire(item->OnClick, *this, entry.click);
        }
        Wire(item->OnMeasureItem, *this, entry.measure);
        Wire(item->OnDrawItem, *this, entry.draw);
    }
    // The measure and draw handlers wired above take effect only in an owner-drawn menu.
    PopupMenu1->SetOwnerDraw(true);
    Wire(PopupMenu1->OnPopup, *this, &TForm5::PopupMenu1Popup);
    SetPopupMenu(PopupMenu1);

    // The form sees the keys first; its own handler is there for Ctrl+Z alone.
    Wire(OnKeyDown, *this, &TForm5::FormKeyDown);
    OnCreate = [this](TObject* s) { FormCreate(s); };
    // canClose is passed by reference so that the answer from FormCloseQuery gets back to whoever
    // raised the event.
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
}
