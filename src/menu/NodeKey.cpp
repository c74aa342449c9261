/*
 * Presents the user's and the machine's copy of one registry key as a single key. The opening
 * methods fill both handles and count as a success once either is open, and the reading methods
 * then ask the user's handle before the machine's. A key must be opened first: with both handles
 * closed, reads report NotFound, empty text or false.
 */
#include "menu/NodeKey.h"

RegStatus NodeKey::Open(RegistryStore& store, const ClassesRoots& classes, const MenuNode& node, std::uint32_t access,
                        NodeKey& out)
{
    NodeKey opened;
    const RegStatus user = node.InUser() ? RegKey::Open(store, node.UserKey(classes), access, opened.user_) : RegStatus::NotFound;
    const RegStatus machine =
        node.InMachine() ? RegKey::Open(store, node.MachineKey(classes), access, opened.machine_) : RegStatus::NotFound;
    // One open copy is enough, so a machine copy that fails to open is silently left out when the
    // user's opened. `out` is assigned only after this check, so a failed call leaves it as it
    // was.
    if (!opened.user_.IsOpen() && !opened.machine_.IsOpen()) return node.InUser() ? user : machine;
    out = std::move(opened);
    return RegStatus::Ok;
}

RegStatus NodeKey::OpenInClasses(RegistryStore& store, const ClassesRoots& classes, StringView path, NodeKey& out)
{
    MenuNode key;
    key.owner = NodeOwner::Both;
    key.path = String(path);
    return Open(store, classes, key, RegAccess::QueryValue, out);
}

RegStatus NodeKey::Read(StringView name, RegValue& out) const
{
    if (user_.IsOpen()) {
        const RegStatus status = user_.Read(name, out);
        // Only NotFound falls through to the machine's copy; any other failure of the user's read
        // is returned, not covered by the machine's value.
        if (status != RegStatus::NotFound || !machine_.IsOpen()) return status;
    }
    return machine_.IsOpen() ? machine_.Read(name, out) : RegStatus::NotFound;
}

String NodeKey::ReadText(StringView name) const
{
    RegValue value;
    if (Read(name, value) != RegStatus::Ok) return {};
    return value.AsText().value_or(String());
}

bool NodeKey::HasSubkey(StringView name, std::uint32_t access) const
{
    for (const RegKey* copy : {&user_, &machine_}) {
        RegKey sub;
        if (copy->IsOpen() && copy->OpenSubkey(name, access, sub) == RegStatus::Ok) return true;
    }
    return false;
}

bool NodeKey::Holds(StringView name) const
{
    RegValue ignored;
    // Unlike Read, any failure on the user's copy moves on to the machine's.
    for (const RegKey* copy : {&user_, &machine_}) {
        if (copy->IsOpen() && copy->Read(name, ignored) == RegStatus::Ok) return true;
    }
    return false;
}

RegStatus NodeKey::OpenSubkey(StringView name, std::uint32_t access, NodeKey& out) const
{
    NodeKey opened;
    const RegStatus user = user_.IsOpen() ? user_.OpenSubkey(name, access, opened.user_) : RegStatus::NotFound;
    const RegStatus machine = machine_.IsOpen() ? machine_.OpenSubkey(name, access, opened.machine_) : RegStatus::NotFound;
    if (!opened.user_.IsOpen() && !opened.machine_.IsOpen()) return user_.IsOpen() ? user : machine;
    out = std::move(opened);
    return RegStatus::Ok;
}
