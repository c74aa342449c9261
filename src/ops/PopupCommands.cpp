// The commands of the window's context menu: help, the registry editor and the three
// views.
#include "app/Form5.h"
#include "ops/HelpText.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"
#include "registry/Schema.h"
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
    const String windows = Services().knownFolders->WindowsFolder();
    if (windows.empty()) return;
    ShellOpen(Handle(), windows + u"\\regedit.exe", nullptr);
}

void TForm5::Pokamenugwne1Click(TObject* /*sender*/)
{
    SwitchView(Schema::MainMenuView, Schema::MainMenuTitle);
}

void TForm5::Pokamenudlaplikw1Click(TObject* /*sender*/)
{
    SwitchView(Schema::FileMenuView, Schema::FileMenuTitle);
}

void TForm5::Pokamenudlafolderw1Click(TObject* /*sender*/)
{
    SwitchView(Schema::FolderMenuView, Schema::FolderMenuTitle);
}
