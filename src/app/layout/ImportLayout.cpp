// Builds the window "Import" from its layout table.
#include "app/layout/ImportLayout.h"

namespace ImportLayout {
namespace {

const ControlEntry kControls[] = {
    // name, the member it lives in, left, top, width, height, caption, font, tab order
    {u"ListBox1", CreateDialogControl<&TImportForm::ListBox1>, 12, 12, 616, 350, u"", DialogFont(12), 0},
    {u"Button1", CreateDialogControl<&TImportForm::Button1>, 458, 378, 75, 25, u"Zastosuj", DialogFont(12), 1},
    {u"Button2", CreateDialogControl<&TImportForm::Button2>, 553, 378, 75, 25, u"Anuluj", DialogFont(12), 2},
};

}  // namespace

std::span<const ControlEntry> Controls()
{
    return kControls;
}

}  // namespace ImportLayout

void TImportForm::CreateLayout()
{
    LayOutDialog<TImportForm>(*this, ImportLayout::Caption, ImportLayout::ClientWidth, ImportLayout::ClientHeight,
                              ImportLayout::Controls());
    Button1->SetModalResult(mrOk);
    Button2->SetDefault(true);
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
}
