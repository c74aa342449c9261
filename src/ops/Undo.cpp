// "Cofnij ostatnią zmianę": puts the registry back as it was before the newest change
// of this run.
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
