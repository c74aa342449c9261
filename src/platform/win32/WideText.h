#pragma once
// String <-> the wide text of the Win32 API. Both are UTF-16 on Windows, so the
// conversion is a copy (or no copy at all for a null-terminated String).
#include <windows.h>

#include <cwchar>
#include <string>

#include "platform/String.h"

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Win32 wide text is UTF-16");

// The text of `s` as a null-terminated wide string, valid while `s` lives unchanged.
inline const wchar_t* WidePtr(const String& s) noexcept
{
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

inline std::wstring ToWide(StringView s)
{
    return std::wstring(s.begin(), s.end());
}

inline String FromWide(const wchar_t* text, std::size_t length)
{
    return String(reinterpret_cast<const char16_t*>(text), length);
}

inline String FromWide(const wchar_t* text)
{
    return text ? FromWide(text, std::wcslen(text)) : String();
}

// The whole text of a window (caption, or the contents of an edit box).
inline String WindowText(HWND window)
{
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0) return String();
    std::wstring buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, buffer.data(), length + 1);
    return FromWide(buffer.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}
