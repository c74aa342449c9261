// The commands of the window's context menu: help, the registry editor, the undo of
// the last change (also on Ctrl+Z), the folder of the backups, the view of a file
// type's menu and the search across every menu (also on Ctrl+F). Its view items show their view of the view table (SwitchView,
// app/KeyTree.cpp).
#include "app/FileTypeForm.h"
#include "app/Form5.h"
#include "app/SearchForm.h"
#include "ops/Backup.h"
#include "ops/HelpText.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "menu/Views.h"
#include "util/Shell.h"

void TForm5::InfooDodajmenu1Click(TObject* /*sender*/)
{
    ShowMessageBox(u"Podstawowe informacje o programie ....", HelpText, Win::MbIconInformation);
}

void TForm5::UruchomRegedit1Click(TObject* /*sender*/)
{
    // By its full path: the shell looks for a bare name in the current folder and the
    // program's own first, where any "regedit.exe" would run with our rights. A
    // failure is not reported; the shell may show its own message.
    const String windows = System.knownFolders->WindowsFolder();
    if (windows.empty()) return;
    ShellOpen(*System.shell, Handle(), windows + u"\\regedit.exe", nullptr);
}

void TForm5::Cofnijostatnizmian1Click(TObject* /*sender*/)
{
    UndoLastChange();
}

void TForm5::Pokakopiezapasowe1Click(TObject* /*sender*/)
{
    // Made first, so that there is a folder to show before the first backup. A
    // failure of either step is not reported, as with the registry editor.
    const String folder = BackupFolder(*System.knownFolders);
    System.files->CreateFolders(folder);
    ShellOpen(*System.shell, Handle(), folder, nullptr);
}

void TForm5::Menutypupliku1Click(TObject* /*sender*/)
{
    // The window starts with the type last shown; a cancelled one changes nothing.
    std::optional<String> type = AskFileType(CurrentFileType);
    if (!type) return;
    CurrentFileType = std::move(*type);
    SwitchView(Views::FileTypeMenu);
}

void TForm5::Caemenupliku1Click(TObject* /*sender*/)
{
    // The same window, which here takes only an extension.
    std::optional<String> extension = AskFileType(CurrentFileType, FileTypeAsked::ExtensionOnly);
    if (!extension) return;
    CurrentFileType = std::move(*extension);
    SwitchView(Views::WholeFileMenu);
}

void TForm5::Szukaj1Click(TObject* /*sender*/)
{
    // The window reads the registry as it is now; closed without a choice, it changes nothing.
    const std::optional<SearchHit> hit = AskSearch(Store, Classes, *System.resourceTexts, *System.programs, *System.packages);
    if (hit) ShowNodeIn(hit->view, hit->parameter, hit->path);
}

void TForm5::FormKeyDown(TObject* /*sender*/, std::uint16_t& key, TShiftState shift)
{
    // Ctrl+Z or Ctrl+F and nothing more: Ctrl+Alt is also AltGr, which types letters ("ż").
    if ((key != Win::VkZ && key != Win::VkF) || !shift.Contains(TShiftFlag::ssCtrl) ||
        shift.Contains(TShiftFlag::ssAlt) || shift.Contains(TShiftFlag::ssShift)) {
        return;
    }
    // In an edit line the keys are the line's own (Ctrl+Z undoes what was typed).
    const TControl* focus = ActiveControl();
    if (focus == Edit1 || focus == Edit2 || focus == Edit3) return;
    const std::uint16_t pressed = key;
    key = 0;
    if (pressed == Win::VkZ) {
        UndoLastChange();
    } else {
        Szukaj1Click(this);
    }
}
