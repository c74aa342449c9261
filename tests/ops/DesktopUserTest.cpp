// Whose classes the program shows and the classic menu switches: the desktop shell's
// owner, as one service answers it.
#include <gtest/gtest.h>

#include "ops/DesktopUser.h"
#include "support/FakeSystem.h"
#include "support/MainWindowFixture.h"

namespace {

// Checks how the owner of the desktop shell turns into the account whose classes are read, the
// root of its settings and the name shown. A table feeds owners straight into the two functions,
// with a small service answering for names. A window test then sets the same kind of owner on the
// fake system and looks at what a new form picked up.
const String Sid = u"S-1-5-21-1004336348-1177238915-682003330-1001";

class NamedOwner final : public ShellOwnerService {
public:
    ShellOwner DesktopShellOwner() override { return {}; }
    // Knows one SID and answers with an empty name for others, which gives the last row its owner
    // without a readable name. "BIURO\jan" is cut to "jan" by the code under test.
    String AccountNameOf(StringView sid) override { return sid == Sid ? u"BIURO\\jan" : String(); }
    String OwnAccountName() override { return u"PC-1\\admin"; }
};

TEST(DesktopUser, TheShellsOwnerDecidesTheClassesTheRootAndTheName)
{
    // Without a usable SID the user falls back to HKEY_CURRENT_USER and the program's own account
    // name, "PC-1\admin" shown as "admin".
    NamedOwner service;
    const struct {
        const char* label;
        ShellOwner owner;
        DesktopUser user;
    } cases[] = {
        {"the program's own account", {ShellOwnerKind::ThisAccount, Sid},
         {Sid, u"jan", {Hive::CurrentUser, u"Software\\Classes"}, {Hive::CurrentUser, u""}}},
        {"elevated with another account", {ShellOwnerKind::OtherAccount, Sid},
         {Sid, u"jan", {Hive::Users, Sid + u"_Classes"}, {Hive::Users, Sid}}},
        {"no shell: the program's own account", {ShellOwnerKind::NoShell, {}},
         {{}, u"admin", {Hive::CurrentUser, u"Software\\Classes"}, {Hive::CurrentUser, u""}}},
        {"an account that cannot be read: the program's own", {ShellOwnerKind::Unreadable, {}},
         {{}, u"admin", {Hive::CurrentUser, u"Software\\Classes"}, {Hive::CurrentUser, u""}}},
        {"a name that cannot be read", {ShellOwnerKind::OtherAccount, u"S-1-5-21-9"},
         {u"S-1-5-21-9", {}, {Hive::Users, u"S-1-5-21-9_Classes"}, {Hive::Users, u"S-1-5-21-9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(DesktopUserOf(c.owner, service), c.user);
        // The shorter function needs no service and has to agree with the full one on every row.
        EXPECT_EQ(DesktopUserClasses(c.owner), c.user.classes);
    }
}

class DesktopUserWindowTest : public MainWindowTest {};

// The window reads the classes of the desktop's user, another account's included.
TEST_P(DesktopUserWindowTest, TheTreeShowsTheDesktopUsersClasses)
{
    system.shellOwner = {ShellOwnerKind::OtherAccount, Sid};
    system.shellAccount = u"PC-1\\jan";
    // The owner is set before the form is made, because the constructor already settles the
    // classes and the name.
    form = std::make_unique<TForm5>(nullptr);
    EXPECT_EQ(form->Classes.user, (KeyRef{Hive::Users, Sid + u"_Classes"}));
    EXPECT_EQ(form->Classes.machine, (KeyRef{Hive::LocalMachine, u"Software\\Classes"}));
    EXPECT_EQ(form->UserAccountName, u"jan");
}

INSTANTIATE_FOR_STORES(DesktopUserWindowTest);

}  // namespace
