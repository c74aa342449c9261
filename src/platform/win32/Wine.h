#pragma once
// Whether the program runs under Wine rather than on Windows, asked the way
// applications ask it: Wine's ntdll exports wine_get_version, Windows' does not. The
// answer only selects work-arounds for faults of Wine that could cost the user data.
#include <windows.h>

inline bool RunningUnderWine() noexcept
{
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}
