#include "platform/registry/win32/Win32Store.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/WideText.h"

namespace {

using RegRenameKeyFn = LSTATUS(WINAPI*)(HKEY, LPCWSTR, LPCWSTR);

// RegRenameKey is looked up at run time: a system without it then only loses
// renaming (NotSupported) instead of refusing to start the program.
RegRenameKeyFn LoadRegRenameKey() noexcept
{
    // Finds the module only if it is already loaded and takes no reference to it, so there is
    // nothing to free.
    const HMODULE advapi = ::GetModuleHandleW(L"advapi32.dll");
    if (advapi == nullptr) return nullptr;
    const FARPROC proc = ::GetProcAddress(advapi, "RegRenameKey");
    // The step through a plain function pointer avoids compiler warnings about casting between
    // unlike function types.
    return reinterpret_cast<RegRenameKeyFn>(reinterpret_cast<void (*)()>(proc));
}

// Opens the key at `path` below `parent`; the error code of the attempt.
LSTATUS OpenNative(HKEY parent, const String& path, REGSAM access, UniqueHkey& key)
{
    return ::RegOpenKeyExW(parent, WidePtr(path), 0, access, key.Put());
}

// True unless the key at `path` below `parent` is known to be missing.
bool KeyMayExist(HKEY parent, const String& path)
{
    UniqueHkey key;
    const LSTATUS error = OpenNative(parent, path, KEY_QUERY_VALUE, key);
    // Other errors, such as a denied access, count as "may exist": the key can be there without
    // being readable.
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

bool CanOpen(HKEY parent, const String& path, REGSAM access)
{
    UniqueHkey key;
    return OpenNative(parent, path, access, key) == ERROR_SUCCESS;
}

bool HasSubkeys(HKEY parent, const String& path)
{
    UniqueHkey key;
    // When the key cannot be inspected the answer is false, so DeleteKey then keeps the plain
    // "access denied".
    if (OpenNative(parent, path, KEY_QUERY_VALUE, key) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    const LSTATUS error = ::RegQueryInfoKeyW(key.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr,
                                             nullptr, nullptr, nullptr, nullptr, nullptr);
    return error == ERROR_SUCCESS && subkeys > 0;
}

// The folded path of the sibling named `name` of the key at the folded `path`.
String SiblingPath(const String& path, StringView name)
{
    // For "Software\Foo\Bar" and "Baz", cut is 12 and the first 13 characters are kept, giving
    // "Software\Foo\Baz". A path without a separator gives just the new name, which is then
    // relative to the same parent.
    const std::size_t cut = path.rfind(u'\\');
    return (cut == String::npos ? String() : path.substr(0, cut + 1)) + String(name);
}

// The system's predefined key of each hive, in the order of Hive.
const HKEY HiveKeys[] = {HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS};
// Catches a hive added to only one of the lists; it compares the counts, not the order, which
// NativeKey relies on when it indexes by Hive.
static_assert(std::size(HiveKeys) == std::size(AllHives));

}  // namespace

Win32Store::Win32Store() = default;

Win32Store::~Win32Store() = default;

// Groups the system's codes into the store's statuses and keeps the original code beside each
// failure, so codes that share a status can still be told apart.
RegStatus Win32Store::StatusFromError(LSTATUS error) noexcept
{
    const auto code = static_cast<std::uint32_t>(error);
    switch (error) {
    case ERROR_SUCCESS: return RegStatus::Ok;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {RegStatus::NotFound, code};
    case ERROR_ACCESS_DENIED: return {RegStatus::AccessDenied, code};
    case ERROR_INVALID_HANDLE: return {RegStatus::InvalidHandle, code};
    case ERROR_KEY_DELETED: return {RegStatus::KeyDeleted, code};
    case ERROR_INVALID_PARAMETER:
    case ERROR_BAD_PATHNAME:
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE: return {RegStatus::InvalidName, code};
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return {RegStatus::AlreadyExists, code};
    case ERROR_CALL_NOT_IMPLEMENTED:
    case ERROR_PROC_NOT_FOUND:
    case ERROR_NOT_SUPPORTED: return {RegStatus::NotSupported, code};
    default: return {RegStatus::Failed, code};
    }
}

// The HKEY stays owned by keys_ and must not be used after CloseKey has erased its entry; null
// means an unknown handle.
HKEY Win32Store::OpenedKey(Handle key) const noexcept
{
    const auto it = keys_.find(key);
    return it == keys_.end() ? nullptr : it->second.Get();
}

HKEY Win32Store::NativeKey(Handle key) const noexcept
{
    return IsHiveRoot(key) ? HiveKeys[static_cast<std::size_t>(HiveOfRoot(key))] : OpenedKey(key);
}

RegStatus Win32Store::OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out)
{
    // Set first, so that each failure below leaves the caller with NoKey instead of an old handle.
    out = NoKey;
    const HKEY parentKey = NativeKey(parent);
    if (parentKey == nullptr) return RegStatus::InvalidHandle;
    const String folded = NormaliseRegistryPath(path);
    if (!IsValidKeyPath(folded)) return RegStatus::InvalidName;

    UniqueHkey key;
    // RegCreateKeyExW also opens a key that already exists, so `create` means "open or create",
    // missing parent keys included.
    const LSTATUS error = create ? ::RegCreateKeyExW(parentKey, WidePtr(folded), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                                     access, nullptr, key.Put(), nullptr)
                                 : ::RegOpenKeyExW(parentKey, WidePtr(folded), 0, access, key.Put());
    if (error != ERROR_SUCCESS) return StatusFromError(error);
    out = nextHandle_;
    nextHandle_ += 4;  // never reused: a stale handle stays invalid
    keys_.emplace(out, std::move(key));
    return RegStatus::Ok;
}

RegStatus Win32Store::CloseKey(Handle key)
{
    // Erasing the entry destroys the UniqueHkey it holds. A handle that was already closed is no
    // longer found and gives InvalidHandle.
    return keys_.erase(key) == 1 ? RegStatus::Ok : RegStatus::InvalidHandle;
}

RegStatus Win32Store::EnumKeyNames(Handle handle, std::vector<String>& names)
{
    names.clear();
    const HKEY key = OpenedKey(handle);
    if (key == nullptr) return RegStatus::InvalidHandle;

    // The extra unit is for the terminating null: the length passed in counts it, the length
    // returned does not.
    String buffer(MaxKeyNameLength + 1, u'\0');
    // The index advances only after a name was stored, so a retry with a larger buffer asks for
    // the same key again.
    for (DWORD index = 0;;) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS error = ::RegEnumKeyExW(key, index, reinterpret_cast<wchar_t*>(buffer.data()), &length, nullptr,
                                              nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS) return RegStatus::Ok;
        // Growth stops once the buffer holds 0x8000 units or more; "more data" is then treated as
        // an ordinary error, which bounds the retries.
        if (error == ERROR_MORE_DATA && buffer.size() < 0x8000) {
            buffer.resize(buffer.size() * 2);  // a name longer than the registry's own limit
            continue;
        }
        if (error != ERROR_SUCCESS) {
            // A listing that breaks off midway is dropped whole, so the caller does not take part
            // of the names for all of them.
            names.clear();
            return StatusFromError(error);
        }
        names.emplace_back(buffer.data(), length);
        ++index;
    }
}

RegStatus Win32Store::EnumValueNames(Handle handle, std::vector<String>& names)
{
    names.clear();
    const HKEY key = OpenedKey(handle);
    if (key == nullptr) return RegStatus::InvalidHandle;

    // Sized for the longest value name from the start, so unlike EnumKeyNames this loop does not
    // grow the buffer and treats "more data" as a failure.
    String buffer(MaxValueNameLength + 1, u'\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(buffer.size());
        const LSTATUS error = ::RegEnumValueW(key, index, reinterpret_cast<wchar_t*>(buffer.data()), &length, nullptr,
                                              nullptr, nullptr, nullptr);
        if (error == ERROR_NO_MORE_ITEMS) return RegStatus::Ok;
        if (error != ERROR_SUCCESS) {
            names.clear();
            return StatusFromError(error);
        }
        names.emplace_back(buffer.data(), length);
    }
}

RegStatus Win32Store::QueryValue(Handle handle, StringView name, RegValue& out)
{
    out = RegValue{};
    const HKEY key = OpenedKey(handle);
    if (key == nullptr) return RegStatus::InvalidHandle;
    if (!IsValidValueName(name)) return RegStatus::InvalidName;
    const String valueName(name);

    // Most values are short: one call reads them into a buffer on the stack, and only a
    // longer one takes more calls, each with the room the last one said it needs.
    std::array<std::uint8_t, 256> first;
    DWORD type = REG_NONE;
    DWORD size = static_cast<DWORD>(first.size());
    LSTATUS error = ::RegQueryValueExW(key, WidePtr(valueName), nullptr, &type, first.data(), &size);
    std::vector<std::uint8_t> data;
    if (error == ERROR_SUCCESS) data.assign(first.begin(), first.begin() + size);
    while (error == ERROR_MORE_DATA) {  // longer than the buffer, or grown since the last call
        data.resize(size > data.size() ? size : std::max(data.size(), first.size()) * 2);
        size = static_cast<DWORD>(data.size());
        error = ::RegQueryValueExW(key, WidePtr(valueName), nullptr, &type, data.data(), &size);
        if (error == ERROR_SUCCESS) data.resize(size);
    }
    if (error != ERROR_SUCCESS) return StatusFromError(error);
    out.type = type;
    out.data = std::move(data);
    return RegStatus::Ok;
}

RegStatus Win32Store::SetValue(Handle handle, StringView name, const RegValue& value)
{
    const HKEY key = OpenedKey(handle);
    if (key == nullptr) return RegStatus::InvalidHandle;
    if (!IsValidValueName(name)) return RegStatus::InvalidName;
    // Keeps the size, even with the four framing bytes added, well within a DWORD, so the cast
    // below cannot cut it.
    if (value.data.size() > 0x7FFFFFF0u) return RegStatus::Failed;
    const String valueName(name);

    // RegSetValueExW counts a terminating null it finds right behind string data even
    // when the size leaves it out, and for a one-byte string it looks at the code unit
    // before the data. Framing the data with a null before and a non-null behind keeps
    // the stored bytes exactly the bytes given.
    std::vector<std::uint8_t> framed(value.data.size() + 4, 0);
    // The data bytes 41 00 become 00 00 41 00 FF FF; the API gets the address of the 41 and the
    // size 2. The check for empty data avoids handing memcpy a pointer that may be null.
    if (!value.data.empty()) std::memcpy(framed.data() + 2, value.data.data(), value.data.size());
    framed[framed.size() - 2] = 0xFF;
    framed[framed.size() - 1] = 0xFF;
    const LSTATUS error = ::RegSetValueExW(key, WidePtr(valueName), 0, value.type, framed.data() + 2,
                                           static_cast<DWORD>(value.data.size()));
    return StatusFromError(error);
}

RegStatus Win32Store::DeleteValue(Handle handle, StringView name)
{
    const HKEY key = OpenedKey(handle);
    if (key == nullptr) return RegStatus::InvalidHandle;
    if (!IsValidValueName(name)) return RegStatus::InvalidName;
    const String valueName(name);
    return StatusFromError(::RegDeleteValueW(key, WidePtr(valueName)));
}

// Removes a single key without its subkeys; a caller that wants the whole branch gone has to
// delete from the bottom up, as TRegistry::DeleteSubkeys does.
RegStatus Win32Store::DeleteKey(Handle parent, StringView path)
{
    const HKEY parentKey = NativeKey(parent);
    if (parentKey == nullptr) return RegStatus::InvalidHandle;
    const String folded = NormaliseRegistryPath(path);
    if (!IsValidKeyPath(folded)) return RegStatus::InvalidName;
    if (IsHiveRoot(parent) && folded.empty()) return RegStatus::AccessDenied;  // the hive itself

    const LSTATUS error = ::RegDeleteKeyW(parentKey, WidePtr(folded));
    // The registry refuses a key with subkeys as "access denied"; tell the two apart.
    if (error == ERROR_ACCESS_DENIED && HasSubkeys(parentKey, folded)) {
        return {RegStatus::HasSubkeys, static_cast<std::uint32_t>(error)};
    }
    return StatusFromError(error);
}

RegStatus Win32Store::RenameKey(Handle parent, StringView path, StringView newName)
{
    const HKEY parentKey = NativeKey(parent);
    if (parentKey == nullptr) return RegStatus::InvalidHandle;
    if (!IsValidKeyName(newName)) return RegStatus::InvalidName;
    const String folded = NormaliseRegistryPath(path);
    if (!IsValidKeyPath(folded)) return RegStatus::InvalidName;
    if (IsHiveRoot(parent) && folded.empty()) return RegStatus::AccessDenied;  // the hive itself

    // Looked up at the first rename that gets this far and then kept, a null result included.
    static const RegRenameKeyFn renameKey = LoadRegRenameKey();
    if (renameKey == nullptr) return RegStatus::NotSupported;

    const String target(newName);
    // With an empty path the null name makes the call rename the parent key itself.
    const LSTATUS error = renameKey(parentKey, folded.empty() ? nullptr : WidePtr(folded), WidePtr(target));
    // A name already taken also comes back as "access denied"; the rights are checked
    // first, as the registry does.
    if (error == ERROR_ACCESS_DENIED && !folded.empty() && CanOpen(parentKey, folded, KEY_WRITE)) {
        // Renaming A\B to C looks for A\C. A sibling that exists but cannot be read also counts as
        // taken; without write access to A\B this check is skipped and "access denied" stands.
        if (KeyMayExist(parentKey, SiblingPath(folded, target))) {
            return {RegStatus::AlreadyExists, static_cast<std::uint32_t>(error)};
        }
    }
    return StatusFromError(error);
}
