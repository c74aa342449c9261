// Start-up and shutdown rules of the main window: one instance at a time, and a
// question before the program closes.
#include "app/Form5.h"
#include "platform/system/System.h"

void EnsureSingleInstance(MutexService& mutex, StringView mutexName)
{
    // The handle is never closed: the mutex lives as long as this process, so a
    // second start sees it. Only its existence matters; nobody waits on it.
    const std::uint32_t lastError = mutex.CreateNamedMutex(mutexName, true);
    if (lastError == Win::ErrorAlreadyExists) Application->Terminate();
}

bool ConfirmClose()
{
    const int answer = Application->MessageDialog(u"Na pewno chcesz zamknąć program ?", u"Potwierdź zamknięcie programu",
                                               static_cast<int>(Win::MbIconInformation | Win::MbYesNo));
    return answer != Win::IdNo;
}

void TForm5::FormCreate(TObject* /*sender*/)
{
    EnsureSingleInstance(*System.mutex, SingleInstanceMutexName);
}

void TForm5::FormCloseQuery(TObject* /*sender*/, bool& canClose)
{
    canClose = ConfirmClose();
}
