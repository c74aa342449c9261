#include "ops/DesktopUser.h"

KeyRef DesktopUserClasses(const ShellOwner& owner)
{
    if (owner.kind == ShellOwnerKind::OtherAccount) return {Hive::Users, owner.sid + u"_Classes"};
    return {Hive::CurrentUser, u"Software\\Classes"};
}

KeyRef DesktopUserRoot(const ShellOwner& owner)
{
    if (owner.kind == ShellOwnerKind::OtherAccount) return {Hive::Users, owner.sid};
    return {Hive::CurrentUser, u""};
}

DesktopUser DesktopUserOf(const ShellOwner& owner, ShellOwnerService& service)
{
    DesktopUser user;
    user.sid = owner.sid;
    // Without a shell whose owner can be named, the classes are the program's own
    // account's, and so is the name.
    const String name = owner.sid.empty() ? service.OwnAccountName() : service.AccountNameOf(owner.sid);
    user.account = name.substr(name.rfind(u'\\') + 1);
    user.classes = DesktopUserClasses(owner);
    user.root = DesktopUserRoot(owner);
    return user;
}
