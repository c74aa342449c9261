#pragma once
// Key security for tests that play a user without administrator rights on the real
// registry (Windows only; the keys are below HKEY_CLASSES_ROOT).
#include <cstdint>

#include "platform/String.h"

// Gives the key at `path` and every key below it a security that refuses `rights` to
// everybody (RegSetKeySecurity) and allows the rest. True when an open of the key
// asking for `rights` is then refused, that is when the system enforces the refusal
// (Wine, for one, lets DELETE through).
bool DenyKeyRights(StringView path, std::uint32_t rights);
// Gives every key that DenyKeyRights changed back full access for everybody, so the
// test can clean up.
void AllowDeniedKeys();
