// The program's entry point (a GUI-subsystem executable).
#include "app/Form5.h"
#include "ops/RegImport.h"
#include "platform/forms/win32/Win32Forms.h"
#include "platform/system/System.h"

int main()
{
    // "/importuj <file>" applies a .reg file without the window and its single-instance rule.
    if (const std::optional<int> exitCode = ImportFromCommandLine(DefaultRegistryStore(), Services())) return *exitCode;
    UseWin32Forms();
    Application->SetSystemServices(Services());
    try {
        Application->Initialize();
        Application->MainFormOnTaskBar = true;
        Application->CreateForm(Form5);
        Application->Run();
    } catch (const Exception& e) {
        Application->ShowException(e);
    } catch (...) {
        Application->ShowException(Exception(u""));
    }
    Application->DestroyForms();
    Form5 = nullptr;
    return 0;
}
