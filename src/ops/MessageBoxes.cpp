#include "ops/MessageBoxes.h"

#include "platform/forms/Forms.h"
#include "platform/system/System.h"

void ShowMessageBox(StringView caption, StringView message, std::uint32_t flags)
{
    Application->MessageDialog(message, caption, static_cast<int>(flags | Win::MbOk));
}

bool ConfirmYesNo(StringView caption, StringView message, std::uint32_t flags)
{
    return Application->MessageDialog(message, caption, static_cast<int>(flags | Win::MbYesNo)) != Win::IdNo;
}
