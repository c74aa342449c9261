#pragma once
// A node's key as Explorer reads it: where the machine's and the user's classes both
// hold the key, the user's values come over the machine's, value by value. The entry
// view and Modify read a node through it, so they show what Explorer shows.
#include <cstdint>
#include <utility>

#include "platform/registry/RegKey.h"
#include "menu/MenuNode.h"

class NodeKey {
public:
    NodeKey() = default;
    // The copies given, each open or not (a loader opens each key below its parent's).
    NodeKey(RegKey machine, RegKey user) noexcept : user_(std::move(user)), machine_(std::move(machine)) {}

    // Opens every copy of `node` in `classes` with `access` into `out`. Ok when one of them opened;
    // else the status of the copy an edit would write into.
    [[nodiscard]] static RegStatus Open(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node,
                                        std::uint32_t access, NodeKey& out);
    // The key at node path `path` below the classes (a class, an extension, a program
    // type: not a node of the tree), both hives' copies merged, opened to read values.
    [[nodiscard]] static RegStatus OpenInClasses(RegistryStore& store, const ClassesRoots& classes, StringView path,
                                                 NodeKey& out);

    // A value: the user's copy's when it holds one, else the machine's.
    [[nodiscard]] RegStatus Read(StringView name, RegValue& out) const;
    // The text of the value `name` read as Read reads it; empty when it holds no text
    // (another type) or there is none.
    String ReadText(StringView name) const;
    // The subkey `name` of each copy that has it, opened with `access`, into `out`: Ok
    // when one of them opened, else the status of the user's copy (or the machine's
    // when the user has none).
    [[nodiscard]] RegStatus OpenSubkey(StringView name, std::uint32_t access, NodeKey& out) const;
    // Whether either copy has the subkey `name` that can be opened with `access`.
    [[nodiscard]] bool HasSubkey(StringView name, std::uint32_t access) const;
    // Whether either copy holds the value `name`, of any type: Explorer sees a value
    // that one of them holds.
    [[nodiscard]] bool Holds(StringView name) const;

    const RegKey& Machine() const noexcept { return machine_; }
    const RegKey& User() const noexcept { return user_; }
    bool IsOpen() const noexcept { return user_.IsOpen() || machine_.IsOpen(); }

private:
    RegKey user_;
    RegKey machine_;
};
