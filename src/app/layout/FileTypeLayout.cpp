// Builds the type window's controls from its layout table.
#include "app/layout/FileTypeLayout.h"

#include <type_traits>

#include "app/layout/Layout.h"

namespace FileTypeLayout {
namespace {

// Creates a control of the member's type, owned by the form, in that member.
template <auto Field>
TControl* Create(TFileTypeForm& form, StringView name)
{
    using T = std::remove_pointer_t<std::remove_reference_t<decltype(form.*Field)>>;
    T* control = form.Own<T>(&form, String(name));
    form.*Field = control;
    return control;
}

// "Segoe UI", regular, in the window text colour, as the main window's fonts.
TFont Regular(int height)
{
    TFont font;
    font.Name = u"Segoe UI";
    font.Height = height;
    font.Color = clWindowText;
    return font;
}

const ControlEntry kControls[] = {
    // name, the member it lives in, left, top, width, height, caption, font, tab order
    {u"Label1", Create<&TFileTypeForm::Label1>, 12, 12, 396, 32,
     u"Rozszerzenie z kropką (np. .txt) albo rodzaj pliku: text, image, audio, video, document, compressed, system",
     Regular(12), -1},
    {u"Edit1", Create<&TFileTypeForm::Edit1>, 12, 52, 396, 29, u"", Regular(16), 0},
    {u"Button1", Create<&TFileTypeForm::Button1>, 238, 104, 75, 25, u"Pokaż", Regular(12), 1},
    {u"Button2", Create<&TFileTypeForm::Button2>, 333, 104, 75, 25, u"Anuluj", Regular(12), 2},
};

}  // namespace

std::span<const ControlEntry> Controls()
{
    return kControls;
}

}  // namespace FileTypeLayout

void TFileTypeForm::CreateLayout()
{
    SetCaption(String(FileTypeLayout::Caption));
    SetClientWidth(FileTypeLayout::ClientWidth);
    SetClientHeight(FileTypeLayout::ClientHeight);
    SetBorderStyle(TBorderStyle::bsDialog);
    SetPosition(TPosition::poOwnerFormCenter);
    SetColor(Layout::FormColor);
    SetFont(Layout::WindowFont());
    for (const FileTypeLayout::ControlEntry& entry : FileTypeLayout::Controls()) {
        TControl& control = *entry.create(*this, entry.name);
        if (auto* captioned = dynamic_cast<TCaptionControl*>(&control)) captioned->SetCaption(String(entry.caption));
        control.SetBounds(entry.left, entry.top, entry.width, entry.height);
        control.SetFont(entry.font);
        control.SetTabOrder(entry.tabOrder);
    }
    Label1->SetWordWrap(true);
    Button1->SetDefault(true);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
}
