#include "app/FileTypeForm.h"

#include "app/layout/FileTypeLayout.h"

#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "menu/FileType.h"

TFileTypeForm::TFileTypeForm(TObject* /*owner*/) : TForm(u"FileTypeForm")
{
    CreateLayout();
}

void TFileTypeForm::Button1Click(TObject* /*sender*/)
{
    const String typed = Edit1->Text();
    std::optional<String> type = FileType::Parse(typed);
    const bool extensionOnly = asked_ == FileTypeAsked::ExtensionOnly;
    if (type && (!extensionOnly || FileType::IsExtension(*type))) {
        FileType = std::move(*type);
        SetModalResult(mrOk);
        return;
    }
    const StringView what = extensionOnly ? u"rozszerzenie pliku" : u"typ pliku";
    const StringView kinds =
        extensionOnly ? u"" : u" albo jeden z rodzajów: text, image, audio, video, document, compressed, system";
    ShowMessageBox(u"Nieznany typ pliku !",
                   u"\nTo nie jest " + String(what) + u": \"" + typed + u"\"\n\nPodaj rozszerzenie z kropką (np. .txt)" +
                       String(kinds) + u".\n",
                   Win::MbIconWarning);
    Edit1->SelectAll();
    SetActiveControl(Edit1);
}

void TFileTypeForm::SetAsked(FileTypeAsked asked)
{
    asked_ = asked;
    Label1->SetCaption(String(asked == FileTypeAsked::ExtensionOnly ? FileTypeLayout::ExtensionOnlyLabel
                                                                     : FileTypeLayout::AnyTypeLabel));
}

void TFileTypeForm::StartWith(StringView current)
{
    Edit1->SetText(String(current));
    Edit1->SelectAll();
    SetActiveControl(Edit1);
}

std::optional<String> AskFileType(StringView current, FileTypeAsked asked)
{
    TFileTypeForm form(nullptr);
    form.SetAsked(asked);
    form.StartWith(current);
    if (form.ShowModal() != mrOk) return std::nullopt;
    return form.FileType;
}
