/*
 * Refuses chosen rights on a tree of registry keys and later lifts the refusal. DenyKeyRights
 * builds one security string, applies it from the deepest keys upwards and notes each changed key
 * in a list shared by the whole file. AllowDeniedKeys walks that list and empties it; until then,
 * further denials add to it. The list has no lock.
 */
#include "win32/support/KeySecurity.h"

#include <windows.h>

#include <sddl.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_changed;

// A backslash is only remembered, and written before the next other character. Runs shrink to one,
// and those at either end vanish: "\A\\B\" becomes "A\B".
std::wstring WidePath(StringView path)
{
    std::wstring out;
    bool pendingSeparator = false;
    for (const char16_t unit : path) {
        if (unit == u'\\') {
            pendingSeparator = !out.empty();
            continue;
        }
        if (pendingSeparator) out.push_back(L'\\');
        pendingSeparator = false;
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

struct LocalFreer {
    void operator()(void* memory) const noexcept { LocalFree(memory); }
};

bool SetDacl(const std::wstring& path, const std::wstring& sddl)
{
    PSECURITY_DESCRIPTOR raw = nullptr;
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &raw, nullptr)) {
        return false;
    }
    const std::unique_ptr<void, LocalFreer> descriptor(raw);
    HKEY key = nullptr;
    // Asks for WRITE_DAC alone, so a key that refuses other rights can still be opened to change
    // its security back.
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, WRITE_DAC, &key) != ERROR_SUCCESS) return false;
    const LSTATUS set = RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, descriptor.get());
    RegCloseKey(key);
    return set == ERROR_SUCCESS;
}

std::vector<std::wstring> SubkeysOf(const std::wstring& path)
{
    std::vector<std::wstring> names;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_ENUMERATE_SUB_KEYS, &key) != ERROR_SUCCESS) return names;
    wchar_t name[256];
    for (DWORD i = 0;; ++i) {
        // Set anew each round, because the call overwrites it with the length of the name. Key
        // names have at most 255 characters, so 256 leaves room for the terminator.
        DWORD length = 256;
        if (RegEnumKeyExW(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        names.emplace_back(name, length);
    }
    RegCloseKey(key);
    return names;
}

void DenyBelow(const std::wstring& path, const std::wstring& sddl)
{
    // Children first: the parent may refuse listing afterwards.
    for (const std::wstring& name : SubkeysOf(path)) DenyBelow(path + L"\\" + name, sddl);
    if (SetDacl(path, sddl)) g_changed.push_back(path);
}

}  // namespace

bool DenyKeyRights(StringView path, std::uint32_t rights)
{
    const std::wstring key = WidePath(path);
    // Protected: nothing inherited. Deny first, then everything else for everybody.
    wchar_t mask[16];
    swprintf(mask, 16, L"%lx", static_cast<unsigned long>(rights));
    // For DELETE (0x10000) this gives "D:P(D;;0x10000;;;WD)(A;;KA;;;WD)".
    DenyBelow(key, L"D:P(D;;0x" + std::wstring(mask) + L";;;WD)(A;;KA;;;WD)");
    HKEY probe = nullptr;
    const LSTATUS opened = RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, rights, &probe);
    if (opened == ERROR_SUCCESS) RegCloseKey(probe);
    return opened == ERROR_ACCESS_DENIED;
}

void AllowDeniedKeys()
{
    // Children were noted before their parents, so going backwards opens each parent first.
    for (auto it = g_changed.rbegin(); it != g_changed.rend(); ++it) SetDacl(*it, L"D:P(A;;KA;;;WD)");
    g_changed.clear();
}
