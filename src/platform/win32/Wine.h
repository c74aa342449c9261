#pragma once
// Whether the program runs under Wine rather than on Windows, asked the way
// applications ask it: Wine's ntdll exports wine_get_version, Windows' does not. The
// answer only selects work-arounds for faults of Wine that could cost the user data,
// each in a layer of its own chosen where the program starts: today the rename of a
// registry key, which Wine's RegRenameKey can make at a neighbour's cost
// (platform/registry/CopyingRenameStore.h, chosen in registry/win32/PlatformStore.cpp).
#include <windows.h>

inline bool RunningUnderWine() noexcept
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
