// How a change of the journal ends for the user: the box that says so, and the
// reload that shows the registry as it is now. Every editing operation and the undo
// end here.
#include "app/Form5.h"
#include "ops/Change.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"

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
    case ChangeResult::Kind::Unreadable: ShowMessageBox(UnreadableKeyBox(result.unreadable)); return;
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
