#pragma once
// The store the Windows program works with, chosen once where it is made: the Win32
// registry (Win32Store), and under Wine that store wrapped in a CopyingRenameStore,
// whose header says why. PlatformRegistryStore makes the program's one; tests make
// stores of their own with it.
#include <memory>

#include "platform/registry/RegistryStore.h"

std::unique_ptr<RegistryStore> MakeSystemRegistryStore();
