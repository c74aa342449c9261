// "Cofnij ostatnią zmianę": puts the registry back as it was before the newest change
// of this run, and how every change ends for the user.
#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"

void TForm5::UndoLastChange()
{
    if (Changes.Empty()) {
        ShowMessageBox(u"Informacja ....", u"\nNie ma zmian do cofnięcia.\n", Win::MbIconInformation);
        return;
    }
    if (!ConfirmYesNo(u"Potwierdź cofnięcie",
                      u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\n" + ChangeDescription(Changes.Last()) + u"\n",
                      Win::MbIconWarning)) {
        return;
    }
    ShowChangeResult(Changes.UndoLast());
}

void TForm5::ShowChangeResult(const ChangeResult& result)
{
    switch (result.kind) {
    case ChangeResult::Kind::BackupFailed: ShowBackupFailure(result.backup); return;
    case ChangeResult::Kind::ParentGone:
        ShowMessageBox(u"Informacja ....",
                       u"\nTej zmiany nie można cofnąć: klucz nadrzędny został w międzyczasie usunięty.\n\nPrzywróć "
                       u"kopię zapasową !\n",
                       Win::MbIconInformation);
        return;
    case ChangeResult::Kind::Failed:
        if (result.restored) {
            ShowAccessDenied();
        } else {
            ShowPartlyChanged();
        }
        // What was written had been put back: the reload shows the registry as it is.
        if (result.touched) ReloadTree(CurrentView);
        return;
    case ChangeResult::Kind::Changed:
    case ChangeResult::Kind::Unchanged: ReloadTree(CurrentView); return;
    }
}
