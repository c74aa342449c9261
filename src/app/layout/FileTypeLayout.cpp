// Builds the type window's controls from its layout table.
#include "app/layout/FileTypeLayout.h"

namespace FileTypeLayout {
namespace {

const ControlEntry kControls[] = {
    // name, the member it lives in, left, top, width, height, caption, font, tab order
    {u"Label1", CreateDialogControl<&TFileTypeForm::Label1>, 12, 12, 396, 32,
     AnyTypeLabel, DialogFont(12), -1},
    {u"Edit1", CreateDialogControl<&TFileTypeForm::Edit1>, 12, 52, 396, 29, u"", DialogFont(16), 0},
    {u"Button1", CreateDialogControl<&TFileTypeForm::Button1>, 238, 104, 75, 25, u"Pokaż", DialogFont(12), 1},
    {u"Button2", CreateDialogControl<&TFileTypeForm::Button2>, 333, 104, 75, 25, u"Anuluj", DialogFont(12), 2},
};

}  // namespace

std::span<const ControlEntry> Controls()
{
    return kControls;
}

}  // namespace FileTypeLayout

void TFileTypeForm::CreateLayout()
{
    LayOutDialog<TFileTypeForm>(*this, FileTypeLayout::Caption, FileTypeLayout::ClientWidth,
                                FileTypeLayout::ClientHeight, FileTypeLayout::Controls());
    Label1->SetWordWrap(true);
    Button1->SetDefault(true);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
}
