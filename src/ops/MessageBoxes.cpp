#include "ops/MessageBoxes.h"

#include "platform/forms/Forms.h"
#include "platform/system/System.h"
#include "menu/Schema.h"
#include "util/Text.h"

void ShowMessageBox(StringView caption, StringView message, std::uint32_t flags)
{
    // The button set is OR-ed in here, so callers pass just an icon flag; a second button set
    // would mix with this one.
    Application->MessageDialog(message, caption, static_cast<int>(flags | Win::MbOk));
}

void ShowMessageBox(const BoxText& box)
{
    ShowMessageBox(box.caption, box.message, box.flags);
}

bool ConfirmYesNo(StringView caption, StringView message, std::uint32_t flags)
{
    return Application->MessageDialog(message, caption, static_cast<int>(flags | Win::MbYesNo)) == Win::IdYes;
}

bool ConfirmYesNo(const BoxText& question)
{
    return ConfirmYesNo(question.caption, question.message, question.flags);
}

BoxText AccessDeniedBox()
{
    return {u"Brak dostępu !",
            u"\nNie można zapisać zmian w kluczu rejestru. Nic nie zostało zmienione.\n\nPamiętaj, program "
            u"musi być uruchomiony jako administrator ! Klucze systemowe mogą być chronione nawet przed "
            u"administratorem.\n",
            Win::MbIconWarning};
}

void ShowAccessDenied()
{
    ShowMessageBox(AccessDeniedBox());
}

BoxText UnreadableKeyBox(const KeyRef& key)
{
    return {u"Brak dostępu !",
            u"\nNie można odczytać klucza rejestru:\n" + RegistryEditorPath(key) + u"\n\nNic nie zostało zmienione.\n",
            Win::MbIconWarning};
}

void ShowPartlyChanged()
{
    ShowMessageBox(u"Brak dostępu !",
                   u"\nNie można zapisać zmian w kluczu rejestru, a tego, co zostało już zmienione, nie udało się "
                   u"w całości przywrócić.\n\nGdy klucz będzie dostępny, wybierz \"Cofnij ostatnią zmianę\" albo "
                   u"przywróć kopię zapasową !\n",
                   Win::MbIconWarning);
}

bool IsReservedName(StringView nodePath, GuardedOperation operation)
{
    // Parents are ignored: an entry under a "shell" key is not refused for that. "CMD" becomes
    // "cmd" and is refused for every operation.
    const String name = AsciiLower(LastPathComponent(nodePath));
    if (name == Schema::ReservedShell) return true;
    // "Command" gives false for Modify, true for Delete and Rename.
    if (name == Schema::ReservedCommand) return operation != GuardedOperation::Modify;
    return name == Schema::ReservedPowershell || name == Schema::ReservedCmd;
}
