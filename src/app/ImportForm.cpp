#include "app/ImportForm.h"

TImportForm::TImportForm(TObject* /*owner*/, std::vector<String> lines) : TForm(u"ImportForm")
{
    CreateLayout();
    ListBox1->SetItems(std::move(lines));
    SetActiveControl(Button2);
}

bool AskImport(std::vector<String> lines)
{
    TImportForm form(nullptr, std::move(lines));
    return form.ShowModal() == mrOk;
}
