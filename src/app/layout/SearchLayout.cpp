// Builds the search window's controls from its layout table.
#include "app/layout/SearchLayout.h"

namespace SearchLayout {
namespace {

const ControlEntry kControls[] = {
    // name, the member it lives in, left, top, width, height, caption, font, tab order
    {u"Edit1", CreateDialogControl<&TSearchForm::Edit1>, 12, 12, 616, 29, u"", DialogFont(16), 0},
    {u"ListBox1", CreateDialogControl<&TSearchForm::ListBox1>, 12, 52, 616, 310, u"", DialogFont(12), 1},
    {u"Button1", CreateDialogControl<&TSearchForm::Button1>, 458, 378, 75, 25, u"Pokaż", DialogFont(12), 2},
    {u"Button2", CreateDialogControl<&TSearchForm::Button2>, 553, 378, 75, 25, u"Zamknij", DialogFont(12), 3},
};

}  // namespace

std::span<const ControlEntry> Controls()
{
    return kControls;
}

}  // namespace SearchLayout

void TSearchForm::CreateLayout()
{
    LayOutDialog<TSearchForm>(*this, SearchLayout::Caption, SearchLayout::ClientWidth, SearchLayout::ClientHeight,
                              SearchLayout::Controls());
    Edit1->OnChange = [this](TObject* sender) { Edit1Change(sender); };
    ListBox1->OnDblClick = [this](TObject* sender) { Button1Click(sender); };
    Button1->SetDefault(true);
    Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
}
