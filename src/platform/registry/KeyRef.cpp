/*
 * Builds keys and their names by string work alone, without asking the registry. Paths are folded
 * before they are taken apart or shown, while Child only appends and leaves folding to whoever
 * uses the path.
 */
#include "platform/registry/KeyRef.h"

#include "platform/registry/RegistryStore.h"

StringView HiveName(Hive hive) noexcept
{
    switch (hive) {
    case Hive::ClassesRoot: return u"HKEY_CLASSES_ROOT";
    case Hive::CurrentUser: return u"HKEY_CURRENT_USER";
    case Hive::LocalMachine: return u"HKEY_LOCAL_MACHINE";
    case Hive::Users: return u"HKEY_USERS";
    }
    return u"HKEY_CLASSES_ROOT";
}

KeyRef KeyRef::Child(StringView name) const
{
    KeyRef child{hive, path};
    child.path.append(1, u'\\').append(name);
    return child;
}

KeyRef KeyRef::Folded() const
{
    return {hive, NormaliseRegistryPath(path)};
}

String RegistryEditorPath(const KeyRef& key)
{
    String full(HiveName(key.hive));
    const String folded = NormaliseRegistryPath(key.path);
    if (!folded.empty()) full.append(1, u'\\').append(folded);
    return full;
}

String KeyName(const KeyRef& key)
{
    const String folded = NormaliseRegistryPath(key.path);
    // Without a separator rfind gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    return folded.substr(folded.rfind(u'\\') + 1);
}

KeyRef SiblingKey(const KeyRef& key, StringView newName)
{
    const String folded = NormaliseRegistryPath(key.path);
    const std::size_t cut = folded.rfind(u'\\');
    // The cut keeps the separator: "a\b" gives "a\" plus newName.
    return {key.hive, (cut == String::npos ? String() : folded.substr(0, cut + 1)) + String(newName)};
}
