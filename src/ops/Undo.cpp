// "Cofnij ostatnią zmianę": the undo of the changes made in this run.
#include "app/Form5.h"
#include "ops/MessageBoxes.h"
#include "platform/system/System.h"

// No change is recorded yet, so there is never anything to undo.
void TForm5::UndoLastChange()
{
    ShowMessageBox(u"Informacja ....", u"\nNie ma zmian do cofnięcia.\n", Win::MbIconInformation);
}
