#pragma once
// The boxes the editing operations show, and the reserved-name guard.
#include <cstdint>

#include "platform/String.h"
#include "platform/registry/KeyRef.h"
#include "platform/system/BoxText.h"

// A modal box with an OK button; the answer is ignored.
void ShowMessageBox(StringView caption, StringView message, std::uint32_t flags);
void ShowMessageBox(const BoxText& box);
// A modal box with Yes and No; true only when the answer is Yes. A box the system
// could not show (answer 0) confirms nothing.
bool ConfirmYesNo(StringView caption, StringView message, std::uint32_t flags);
bool ConfirmYesNo(const BoxText& question);

// The box shown when the key an operation would change cannot be opened for writing
// or deletion, so that nothing was changed.
BoxText AccessDeniedBox();
void ShowAccessDenied();

// The box shown when a key could not be read before a change because access to it
// was refused, naming the key as the registry editor does: nothing was changed.
BoxText UnreadableKeyBox(const KeyRef& key);

// The box shown when a change failed part-way and what it had written could not all
// be put back: the registry is partly changed, and the change can still be undone.
void ShowPartlyChanged();

// The operations that guard their entry against reserved key names, each with its list.
enum class GuardedOperation {
    Modify,  // "shell", "powershell", "cmd": "command" leads to the command-line write
    Delete,  // "shell", "command", "powershell", "cmd"
    Rename,  // as Delete
};

// True when the last component of `nodePath`, ASCII lower-cased, is one of the names
// the operation refuses.
bool IsReservedName(StringView nodePath, GuardedOperation operation);
