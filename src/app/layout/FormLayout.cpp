// Builds the main window's controls, menu and images from the layout table and
// wires their events.
#include <stdexcept>
#include <utility>

#include "app/Form5.h"
#include "app/layout/Layout.h"
#include "app/layout/ResourceIds.h"

namespace {

template <class T>
T* Named(TForm& form, StringView name)
{
    auto* control = dynamic_cast<T*>(form.FindControl(name));
    if (!control) throw std::logic_error("layout lacks control " + StringToUtf8(name));
    return control;
}

TControl* CreateControl(TForm& form, const Layout::ControlSpec& entry)
{
    const String name(entry.name);
    switch (entry.kind) {
    case Layout::Kind::Label: {
        auto* label = form.Own<TLabel>(&form, name);
        label->SetCaption(String(entry.caption));
        return label;
    }
    case Layout::Kind::Bevel: return form.Own<TBevel>(&form, name);
    case Layout::Kind::Button: {
        auto* button = form.Own<TButton>(&form, name);
        button->SetCaption(String(entry.caption));
        return button;
    }
    case Layout::Kind::TreeView: return form.Own<TTreeView>(&form, name);
    case Layout::Kind::Edit: return form.Own<TEdit>(&form, name);
    case Layout::Kind::CheckBox: {
        auto* box = form.Own<TCheckBox>(&form, name);
        box->SetCaption(String(entry.caption));
        box->SetChecked(entry.checked);
        return box;
    }
    }
    throw std::logic_error("unknown control kind");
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

    for (const Layout::ControlSpec& entry : Layout::Controls()) {
        TControl* control = CreateControl(*this, entry);
        control->SetBounds(entry.left, entry.top, entry.width, entry.height);
        control->SetFont(entry.font);
        control->SetEnabled(entry.enabled);
        control->SetTabOrder(entry.tabOrder);
        if (!entry.hint.empty()) {
            control->SetHint(String(entry.hint));
            control->SetShowHint(true);
        }
    }

    Label1 = Named<TLabel>(*this, u"Label1");
    Label2 = Named<TLabel>(*this, u"Label2");
    Bevel1 = Named<TBevel>(*this, u"Bevel1");
    Label3 = Named<TLabel>(*this, u"Label3");
    Bevel2 = Named<TBevel>(*this, u"Bevel2");
    Button1 = Named<TButton>(*this, u"Button1");
    TreeView1 = Named<TTreeView>(*this, u"TreeView1");
    Edit1 = Named<TEdit>(*this, u"Edit1");
    Edit2 = Named<TEdit>(*this, u"Edit2");
    CheckBox1 = Named<TCheckBox>(*this, u"CheckBox1");
    CheckBox2 = Named<TCheckBox>(*this, u"CheckBox2");
    CheckBox3 = Named<TCheckBox>(*this, u"CheckBox3");
    CheckBox4 = Named<TCheckBox>(*this, u"CheckBox4");
    CheckBox5 = Named<TCheckBox>(*this, u"CheckBox5");
    CheckBox6 = Named<TCheckBox>(*this, u"CheckBox6");
    CheckBox7 = Named<TCheckBox>(*this, u"CheckBox7");
    CheckBox8 = Named<TCheckBox>(*this, u"CheckBox8");
    CheckBox9 = Named<TCheckBox>(*this, u"CheckBox9");
    Edit3 = Named<TEdit>(*this, u"Edit3");
    Button2 = Named<TButton>(*this, u"Button2");
    CheckBox10 = Named<TCheckBox>(*this, u"CheckBox10");
    Button3 = Named<TButton>(*this, u"Button3");
    Button4 = Named<TButton>(*this, u"Button4");
    Button5 = Named<TButton>(*this, u"Button5");

    ImageList1 = Own<TImageList>(Layout::ImageSize, Layout::ImageSize, Layout::ImageCount);
    ImageList1->SetBitmapResource(KX_IDB_TREE_IMAGES,
                                  RGBColor(KX_TREE_IMAGE_MASK_RED, KX_TREE_IMAGE_MASK_GREEN, KX_TREE_IMAGE_MASK_BLUE));
    TreeView1->SetImages(ImageList1);
    TreeView1->SetIndent(Layout::TreeIndent);
    TreeView1->SetReadOnly(true);

    PopupMenu1 = Own<TPopupMenu>(u"PopupMenu1");
    for (const Layout::MenuItemSpec& item : Layout::PopupItems()) {
        PopupMenu1->Add(String(item.name), String(item.caption));
    }
    InfooDodajmenu1 = PopupMenu1->Find(u"InfooDodajmenu1");
    UruchomRegedit1 = PopupMenu1->Find(u"UruchomRegedit1");
    N1 = PopupMenu1->Find(u"N1");
    Pokamenugwne1 = PopupMenu1->Find(u"Pokamenugwne1");
    Pokamenudlaplikw1 = PopupMenu1->Find(u"Pokamenudlaplikw1");
    Pokamenudlafolderw1 = PopupMenu1->Find(u"Pokamenudlafolderw1");
    SetPopupMenu(PopupMenu1);

    // Events.
    OnCreate = [this](TObject* s) { FormCreate(s); };
    OnCloseQuery = [this](TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    Button1->OnClick = [this](TObject* s) { Button1Click(s); };
    TreeView1->OnClick = [this](TObject* s) { TreeView1Click(s); };
    TreeView1->OnKeyUp = [this](TObject* s, std::uint16_t& key, TShiftState shift) { TreeView1KeyUp(s, key, shift); };
    InfooDodajmenu1->OnClick = [this](TObject* s) { InfooDodajmenu1Click(s); };
    UruchomRegedit1->OnClick = [this](TObject* s) { UruchomRegedit1Click(s); };
    Pokamenugwne1->OnClick = [this](TObject* s) { Pokamenugwne1Click(s); };
    Pokamenudlaplikw1->OnClick = [this](TObject* s) { Pokamenudlaplikw1Click(s); };
    Pokamenudlafolderw1->OnClick = [this](TObject* s) { Pokamenudlafolderw1Click(s); };

    const std::pair<TControl*, void (TForm5::*)(TObject*, TShiftState, int, int)> hinted[] = {
        {Button1, &TForm5::Button1MouseMove},     {Edit1, &TForm5::Edit1MouseMove},
        {Edit2, &TForm5::Edit2MouseMove},         {CheckBox1, &TForm5::CheckBox1MouseMove},
        {CheckBox2, &TForm5::CheckBox2MouseMove}, {CheckBox3, &TForm5::CheckBox3MouseMove},
        {CheckBox4, &TForm5::CheckBox4MouseMove}, {CheckBox5, &TForm5::CheckBox5MouseMove},
        {CheckBox6, &TForm5::CheckBox6MouseMove}, {CheckBox7, &TForm5::CheckBox7MouseMove},
        {CheckBox8, &TForm5::CheckBox8MouseMove}, {CheckBox9, &TForm5::CheckBox9MouseMove},
        {Edit3, &TForm5::Edit3MouseMove},         {Button2, &TForm5::Button2MouseMove},
        {CheckBox10, &TForm5::CheckBox10MouseMove}, {Button3, &TForm5::Button3MouseMove},
        {Button4, &TForm5::Button4MouseMove},     {Button5, &TForm5::Button5MouseMove},
    };
    for (const auto& [control, handler] : hinted) {
        control->OnMouseMove = [this, handler](TObject* s, TShiftState shift, int x, int y) {
            (this->*handler)(s, shift, x, y);
        };
        control->OnMouseLeave = [this](TObject* s) { Edit1MouseLeave(s); };
    }

    PopupMenu1->SetOwnerDraw(true);
    for (TMenuItem* item : {InfooDodajmenu1, UruchomRegedit1, Pokamenugwne1, Pokamenudlaplikw1, Pokamenudlafolderw1}) {
        item->OnMeasureItem = [this](TObject* s, TCanvas* c, int& w, int& h) { Pokamenudlafolderw1MeasureItem(s, c, w, h); };
        item->OnDrawItem = [this](TObject* s, TCanvas* c, const TRect& r, bool sel) {
            Pokamenudlafolderw1DrawItem(s, c, r, sel);
        };
    }
    N1->OnMeasureItem = [this](TObject* s, TCanvas* c, int& w, int& h) { N1MeasureItem(s, c, w, h); };
    N1->OnDrawItem = [this](TObject* s, TCanvas* c, const TRect& r, bool sel) { N1DrawItem(s, c, r, sel); };
}
