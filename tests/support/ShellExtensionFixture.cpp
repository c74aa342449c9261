/*
 * Builds fixture keys for shell extension handlers, their classes and the blocked lists, and runs
 * main window tests on them. One list of keys drives both the cleaning and the state dump, so what
 * is compared is also what is wiped. A test seeds keys, acts on the form and compares State() with
 * StateOf() of the expected keys.
 */
#include "support/ShellExtensionFixture.h"

#include "platform/registry/MemoryStore.h"

namespace Extensions {

FixtureKey MachineHandler(StringView name, std::vector<std::pair<String, RegValue>> values)
{
    // No hive is named, so FixtureKey::Key adds the path of the machine's classes.
    return {Handlers + u"\\" + String(name), std::move(values)};
}

FixtureKey UserHandler(StringView name, std::vector<std::pair<String, RegValue>> values)
{
    // A named hive makes Key() take the path as it is, so Software\Classes must be spelled out.
    return {u"Software\\Classes\\" + Handlers + u"\\" + String(name), std::move(values), Hive::CurrentUser};
}

namespace {
String ClassPath(StringView clsid, StringView below)
{
    String path = u"CLSID\\" + String(clsid);
    // With an empty `below` the path is the class key itself; "A" and "B" give CLSID\A\B.
    if (!below.empty()) path.append(u"\\").append(below);
    return path;
}
}  // namespace

FixtureKey MachineClass(StringView clsid, StringView below, std::vector<std::pair<String, RegValue>> values)
{
    return {ClassPath(clsid, below), std::move(values)};
}

FixtureKey UserClass(StringView clsid, StringView below, std::vector<std::pair<String, RegValue>> values)
{
    return {u"Software\\Classes\\" + ClassPath(clsid, below), std::move(values), Hive::CurrentUser};
}

FixtureKey MachineBlock(StringView clsid, StringView text)
{
    // The class id is the value's name and the text its data, so blocks of several classes share
    // one key.
    return {BlockedLists{}.machine.path, {{String(clsid), Sz(text)}}, Hive::LocalMachine};
}

FixtureKey UserBlock(StringView clsid, StringView text)
{
    return {BlockedLists{}.user.path, {{String(clsid), Sz(text)}}, Hive::CurrentUser};
}

}  // namespace Extensions

namespace {

// A key written by a test outside these trees is neither wiped nor seen by State(), so extend this
// list along with the fixtures.
std::vector<KeyRef> WrittenKeys()
{
    using namespace Extensions;
    std::vector<KeyRef> keys;
    for (const auto classes : {&MachineClasses, &CurrentUserClasses}) {
        keys.push_back(classes(Handlers));
        for (const String* clsid : {&ClsidA, &ClsidB, &ClsidGone}) keys.push_back(classes(u"CLSID\\" + *clsid));
    }
    const BlockedLists lists;
    keys.push_back(lists.machine);
    keys.push_back(lists.user);
    return keys;
}

std::string StateIn(RegistryStore& store)
{
    std::string state;
    for (const KeyRef& key : WrittenKeys()) state += DumpKey(store, key);
    return state;
}

}  // namespace

void ShellExtensionTest::SetUp()
{
    // The base comes first because it creates the store that Wipe needs. The form is therefore
    // built before this wipe and before a test's own keys are written.
    MainWindowTest::SetUp();
    Wipe();
    // Every profile has its classes key.
    WriteFixture(*store, {{u"Software\\Classes", {}, Hive::CurrentUser}});
}

void ShellExtensionTest::TearDown()
{
    Wipe();
    MainWindowTest::TearDown();
}

void ShellExtensionTest::Wipe()
{
    for (const KeyRef& key : WrittenKeys()) DeleteTree(*store, key);
}

std::string ShellExtensionTest::State() const
{
    return StateIn(*store);
}

std::string ShellExtensionTest::StateOf(const std::vector<FixtureKey>& keys)
{
    MemoryStore expected;
    WriteFixture(expected, keys);
    return StateIn(expected);
}

void ShellExtensionTest::Show(StringView path)
{
    // The button is clicked first, so the path is looked up in the tree as that click leaves it.
    form->Button1->Click();
    ClickNode(path);
}
