#pragma once
// The boxes the editing operations show, and the reserved-name guard.
#include <cstdint>

#include "platform/String.h"

// A modal box with an OK button; the answer is ignored.
void ShowMessageBox(StringView caption, StringView message, std::uint32_t flags);
// A modal box with Yes and No; false only when the answer is No.
bool ConfirmYesNo(StringView caption, StringView message, std::uint32_t flags);
