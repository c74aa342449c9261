#pragma once
// The main window with shell extensions beside the main menu's entries: handler keys
// below Directory\Background\shellex\ContextMenuHandlers in either hive's classes,
// the classes they name (CLSID\{...}) and the Blocked lists, emptied before and
// after each test.
#include <string>
#include <vector>

#include "menu/Schema.h"
#include "support/MainWindowFixture.h"

namespace Extensions {
// The main menu's handlers key, below the classes.
inline const String Handlers = u"Directory\\Background\\shellex\\ContextMenuHandlers";
// Its node path, and a handler's.
inline const String GroupPath = Schema::ChildPath(u"", Handlers);
inline String HandlerPath(StringView name)
{
    return Schema::ChildPath(GroupPath, name);
}
// The node path of the blocks left behind.
inline const String LeftoverGroupPath = Schema::ChildPath(u"", BlockedListPath);
// The classes the tests register.
inline const String ClsidA = u"{4B0C0001-0000-4000-8000-00000000C0DE}";
inline const String ClsidB = u"{4B0C0002-0000-4000-8000-00000000C0DE}";
inline const String ClsidGone = u"{4B0C0003-0000-4000-8000-00000000C0DE}";

// A key below the main menu's handlers key, in the machine's classes or the user's.
FixtureKey MachineHandler(StringView name, std::vector<std::pair<String, RegValue>> values = {});
FixtureKey UserHandler(StringView name, std::vector<std::pair<String, RegValue>> values = {});
// A class's key (below = "" or "InprocServer32"), in the machine's classes or the user's.
FixtureKey MachineClass(StringView clsid, StringView below, std::vector<std::pair<String, RegValue>> values);
FixtureKey UserClass(StringView clsid, StringView below, std::vector<std::pair<String, RegValue>> values);
// A value of the machine's Blocked list, or of the user's.
FixtureKey MachineBlock(StringView clsid, StringView text = u"");
FixtureKey UserBlock(StringView clsid, StringView text = u"");
}  // namespace Extensions

class ShellExtensionTest : public MainWindowTest {
protected:
    void SetUp() override;
    void TearDown() override;
    void Wipe();
    // Every key the tests write: both hives' handlers, the classes and both lists.
    std::string State() const;
    static std::string StateOf(const std::vector<FixtureKey>& keys);
    // Loads the main menu and clicks a node (ASSERT_NO_FATAL_FAILURE).
    void Show(StringView path);
};
