/*
 * Passes arguments, results and statuses through unchanged, so a handle opened here is the inner
 * store's own handle and works on either object. A derived class overrides one call and reaches
 * the plain behaviour through Inner() or the base method. Calls the inner store makes on itself do
 * not come back through the override.
 */
#pragma once
// A store that hands every call to another one; tests derive from it and change the
// one call they are about (a deletion refused, a rename made another way).
#include "platform/registry/RegistryStore.h"

class ForwardingStore : public RegistryStore {
public:
    // Keeps a reference and takes no ownership: the inner store must outlive this one.
    explicit ForwardingStore(RegistryStore& inner) : inner_(inner) {}

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        return inner_.OpenKey(parent, path, access, create, out);
    }
    RegStatus CloseKey(Handle key) override { return inner_.CloseKey(key); }
    RegStatus EnumKeyNames(Handle key, std::vector<String>& names) override { return inner_.EnumKeyNames(key, names); }
    RegStatus EnumValueNames(Handle key, std::vector<String>& names) override
    {
        return inner_.EnumValueNames(key, names);
    }
    RegStatus QueryValue(Handle key, StringView name, RegValue& out) override
    {
        return inner_.QueryValue(key, name, out);
    }
    RegStatus SetValue(Handle key, StringView name, const RegValue& value) override
    {
        return inner_.SetValue(key, name, value);
    }
    RegStatus DeleteValue(Handle key, StringView name) override { return inner_.DeleteValue(key, name); }
    RegStatus DeleteKey(Handle parent, StringView path) override { return inner_.DeleteKey(parent, path); }
    RegStatus RenameKey(Handle parent, StringView path, StringView newName) override
    {
        return inner_.RenameKey(parent, path, newName);
    }
    // Counts the inner store's handles, including those opened on it directly.
    std::size_t OpenHandleCount() const noexcept override { return inner_.OpenHandleCount(); }

protected:
    // Const, yet gives a mutable store, since constness does not reach through a reference member.
    RegistryStore& Inner() const noexcept { return inner_; }

private:
    RegistryStore& inner_;
};
