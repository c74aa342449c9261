// The plans of the editing operations, without the window: for a registry and what
// the controls hold, what each plan asks, how it ends (a box, a reload) or what it
// writes as which change, over the keys it read once. Each plan is told as lines of
// text, so a case reads as what the user would be asked and what the registry gets.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "menu/EntryFlags.h"
#include "menu/MenuNode.h"
#include "menu/ShellExtensions.h"
#include "menu/Views.h"
#include "ops/EditPlan.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/PlanLines.h"
#include "support/RegistryFixture.h"
#include "support/ShellExtensionFixture.h"

namespace {

using namespace Extensions;

const String Root = MainRoot;  // the main menu's entries, below the classes
const String MachineRoot = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot;
const String MachineList = u"HKEY_LOCAL_MACHINE\\" + String(BlockedListPath);
const String UserList = u"HKEY_CURRENT_USER\\" + String(BlockedListPath);

const std::string AskModify = "ask Potwierdź modyfikację, no: Informacja ....";
const std::string AskDelete = "ask Potwierdź usunięcie";
const std::string AskRename = "ask Potwierdź modyfikację";
const std::string NothingModified =
    "box Informacja ....: \nŻadna wartość nie została zmodyfikowana.\n\nEwentualne nazwy cmd i Powershell są "
    "zastrzeżone i nie mogą zostać zmodyfikowane !\n";

// "Brak dostępu !" for a key that could not be read.
std::string Unreadable(const std::string& key)
{
    return "box Brak dostępu !: \nNie można odczytać klucza rejestru:\n" + key + "\n\nNic nie zostało zmienione.\n";
}

// What a case does: the plan it makes of the store, the nodes loaded and the controls.
struct Setting {
    MemoryStore& store;
    PlanServices services;
    std::vector<MenuNode> nodes;
    PlanControls controls;
    // The node whose node path ends in "\<tail>" ("E", "E\command", a handler's name).
    const MenuNode* Node(StringView tail) const;
};

using MakePlan = std::function<EditPlan(Setting&)>;

struct PlanCase {
    const char* label;
    std::vector<FixtureKey> before;
    MakePlan plan;
    std::vector<std::string> lines;
    std::vector<std::pair<KeyRef, std::uint32_t>> denied = {};  // rights refused before the plan is made
    std::function<void(MemoryStore&)> behind = {};              // done behind the program's back once loaded
};

const MenuNode* Setting::Node(StringView tail) const
{
    const String end = u"\\" + String(tail);
    for (const MenuNode& node : nodes) {
        if (node.path.size() >= end.size() && node.path.ends_with(end)) return &node;
    }
    return nullptr;
}

class EditPlanTest : public ::testing::Test {
protected:
    void RunAll(const std::vector<PlanCase>& cases)
    {
        for (const PlanCase& c : cases) {
            SCOPED_TRACE(c.label);
            MemoryStore store;
            WriteFixture(store, c.before);
            for (const auto& [key, rights] : c.denied) store.DenyAccess(key, rights);
            Setting setting{store, {store, classes, blocked, *Services().knownFolders, *Services().programs}, {}, {}};
            setting.nodes = LoadMenuNodes(store, classes, Views::MainMenu, u"", {}, blocked).nodes;
            if (c.behind) c.behind(store);
            ExpectPlanLines(store, [&] { return c.plan(setting); }, c.lines);
        }
    }

    FakeSystem system;
    ClassesRoots classes;
    BlockedLists blocked;
};

FixtureKey Entry(StringView below, std::vector<std::pair<String, RegValue>> values = {})
{
    return {Root + u"\\" + String(below), std::move(values)};
}

// The row of a flag box in the controls.
std::size_t Row(StringView box)
{
    return EntryFlagRow(box);
}

// Modify on the node `tail`, the controls changed by `change` from what the view showed.
MakePlan Modify(StringView tail, std::function<void(PlanControls&)> change = {})
{
    return [tail = String(tail), change](Setting& s) {
        const MenuNode* node = s.Node(tail);
        const MenuNode* parent = node && node->parent < s.nodes.size() ? &s.nodes[node->parent] : nullptr;
        if (change) change(s.controls);
        return PlanModify(node, parent, s.controls, s.services);
    };
}

TEST_F(EditPlanTest, Modify)
{
    const auto icon = [](PlanControls& c) { c.now.icon = u"b.ico"; };
    const auto line = [](String text) { return [text](PlanControls& c) { c.now.text = text; }; };
    const String e = MachineRoot + u"\\E";
    RunAll({
        {"no node", {}, Modify(u"E"), {NothingModified}},
        {"the icon changed: set where the entry is, read once as its backup",
         {Entry(u"E", {{u"icon", Sz(u"a.ico")}})}, Modify(u"E", icon),
         {AskModify, "change Modify " + Text(e), "read " + Text(e), "backup",
          "set " + Text(e) + " [icon] = \"b.ico\""}},
        {"the icon emptied: deleted", {Entry(u"E", {{u"icon", Sz(u"a.ico")}})},
         Modify(u"E", [](PlanControls& c) { c.shown.controls.icon = u"a.ico"; }),
         {AskModify, "change Modify " + Text(e), "read " + Text(e), "backup", "delete " + Text(e) + " [icon]"}},
        {"an expanding icon stays expanding", {Entry(u"E", {{u"icon", ExpandSz(u"%x%")}})}, Modify(u"E", icon),
         {AskModify, "change Modify " + Text(e), "read " + Text(e), "backup",
          "set " + Text(e) + " [icon] = expand \"b.ico\""}},
        {"a submenu gets its shell key", {Entry(u"E")},
         Modify(u"E", [](PlanControls& c) { c.now.checked.set(Row(SubmenuFlagBox)); }),
         {AskModify, "change Modify " + Text(e), "read " + Text(e), "backup",
          "set " + Text(e) + " [subcommands] = \"\"", "make " + Text(e) + "\\shell"}},
        {"nothing changed", {Entry(u"E")}, Modify(u"E"), {AskModify, "reload"}},
        {"a reserved name", {Entry(u"cmd")}, Modify(u"cmd", icon), {AskModify, NothingModified}},
        {"the command line, unchanged", {Entry(u"E\\command", {{u"", Sz(u"notepad.exe")}})},
         Modify(u"E\\command", [](PlanControls& c) { c.now.text = c.shown.controls.text = u"notepad.exe"; }),
         {AskModify, "reload"}},
        {"a command line that will not run is asked about", {Entry(u"E\\command", {{u"", Sz(u"notepad.exe")}})},
         Modify(u"E\\command", line(u"b.exe")),
         {AskModify, "ask Sprawdź polecenie", "change Modify " + Text(e) + "\\command", "read " + Text(e) + "\\command",
          "backup", "set " + Text(e) + "\\command [] = \"b.exe\""}},
        {"a part of the command: its default value, with no check of a command line",
         {Entry(u"E\\ddeexec", {{u"", Sz(u"[x]")}})}, Modify(u"E\\ddeexec", line(u"b.exe")),
         {AskModify, "change Modify " + Text(e) + "\\ddeexec", "read " + Text(e) + "\\ddeexec", "backup",
          "set " + Text(e) + "\\ddeexec [] = \"b.exe\""}},
        {"a part of the command, unchanged", {Entry(u"E\\ddeexec", {{u"", Sz(u"[x]")}})},
         Modify(u"E\\ddeexec", [](PlanControls& c) { c.now.text = c.shown.controls.text = u"[x]"; }), {AskModify, "reload"}},
        {"the key gone since it was shown", {Entry(u"E")}, Modify(u"E", icon), {AskModify, NothingModified}, {},
         [](MemoryStore& store) { DeleteTree(store, Classes(Root + u"\\E")); }},
        {"the key cannot be read", {Entry(u"E")}, Modify(u"E", icon), {AskModify, Unreadable(Text(e))},
         {{Classes(Root + u"\\E"), RegAccess::QueryValue}}},
        {"a key below it cannot be read: that key is named", {Entry(u"E"), Entry(u"E\\command")}, Modify(u"E", icon),
         {AskModify, Unreadable(Text(e) + "\\command")}, {{Classes(Root + u"\\E\\command"), RegAccess::QueryValue}}},
        {"the key cannot be written", {Entry(u"E")}, Modify(u"E", icon),
         {AskModify,
          "box Brak dostępu !: \nNie można zapisać zmian w kluczu rejestru. Nic nie zostało zmienione.\n\nPamiętaj, "
          "program musi być uruchomiony jako administrator ! Klucze systemowe mogą być chronione nawet przed "
          "administratorem.\n"},
         {{Classes(Root + u"\\E"), RegAccess::SetValue}}},
    });
}

MakePlan Delete(StringView tail)
{
    return [tail = String(tail)](Setting& s) { return PlanDelete(s.Node(tail), s.services); };
}

TEST_F(EditPlanTest, Delete)
{
    const String e = MachineRoot + u"\\E";
    const String user = u"HKEY_CURRENT_USER\\Software\\Classes\\" + Root + u"\\E";
    RunAll({
        {"no node", {}, Delete(u"E"), {"nothing"}},
        {"an entry with its command and shell keys, deepest first",
         {Entry(u"E\\command"), Entry(u"E\\shell")}, Delete(u"E"),
         {AskDelete, "change Delete " + Text(e), "read " + Text(e), "backup", "delete key " + Text(e) + "\\command",
          "delete key " + Text(e) + "\\shell", "delete key " + Text(e)}},
        {"both hives' copies, the machine's first", {Entry(u"E"), InUserClasses(Entry(u"E"))}, Delete(u"E"),
         {AskDelete, "change Delete " + Text(user), "read " + Text(e), "read " + Text(user), "backup",
          "delete key " + Text(e), "delete key " + Text(user)}},
        {"another key below it", {Entry(u"E\\DropTarget")}, Delete(u"E"),
         {AskDelete, "box Informacja ....: \nŻadna wartość nie została usunięta.\n\nTo menu zawiera pozycje Sub Menu "
                     "lub inne klucze. Usuń je najpierw !\n"}},
        {"a handler goes whole", {MachineHandler(u"Named\\Inner")}, Delete(u"Named"),
         {AskDelete, "change Delete " + Text(u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Named"),
          "read " + Text(u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Named"), "backup",
          "delete tree " + Text(u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Named")}},
        {"a part of the command goes whole", {Entry(u"E\\ddeexec\\topic")}, Delete(u"E\\ddeexec"),
         {AskDelete, "change Delete " + Text(e) + "\\ddeexec", "read " + Text(e) + "\\ddeexec", "backup",
          "delete tree " + Text(e) + "\\ddeexec"}},
        {"the key cannot be read", {Entry(u"E\\command")}, Delete(u"E"), {AskDelete, Unreadable(Text(e) + "\\command")},
         {{Classes(Root + u"\\E\\command"), RegAccess::EnumerateSubKeys}}},
    });
}

MakePlan Add(StringView name, bool submenu = false, StringView selected = {})
{
    return [name = String(name), submenu, selected = String(selected)](Setting& s) {
        s.controls.name = name;
        s.controls.now.checked.set(Row(SubmenuFlagBox), submenu);
        return PlanAdd(selected.empty() ? nullptr : s.Node(selected), Views::MainMenu, u"", s.controls, s.services);
    };
}

TEST_F(EditPlanTest, Add)
{
    const String n = MachineRoot + u"\\N";
    RunAll({
        {"an entry with its command key, the new key read as missing", {Entry(u"E")}, Add(u"N"),
         {"change Add " + Text(n), "read " + Text(n) + " (none)", "make " + Text(n) + "\\command"}},
        {"a submenu gets its flag", {Entry(u"E")}, Add(u"N", true),
         {"change Add " + Text(n), "read " + Text(n) + " (none)", "make " + Text(n) + "\\shell",
          "set " + Text(n) + " [subcommands] = \"\""}},
        {"an entry that has the flag keeps it", {Entry(u"N", {{u"SubCommands", Sz(u"x")}})}, Add(u"N", true),
         {"change Add " + Text(n), "read " + Text(n), "make " + Text(n) + "\\shell"}},
        {"into the submenu shown", {Entry(u"S\\shell")}, Add(u"N", false, u"S\\shell"),
         {"change Add " + Text(MachineRoot + u"\\S\\shell\\N"), "read " + Text(MachineRoot + u"\\S\\shell\\N") + " (none)",
          "make " + Text(MachineRoot + u"\\S\\shell\\N") + "\\command"}},
        {"a blank name", {}, Add(u" \\ "),
         {"box Informacja ....: \nŻadne menu nie zostało dodane.\n\nWpisz nazwę nowego menu w polu nad przyciskami !\n"}},
        {"an existing entry that cannot be read", {Entry(u"N")}, Add(u"N"), {Unreadable(Text(n))},
         {{Classes(Root + u"\\N"), RegAccess::QueryValue}}},
    });
}

MakePlan Rename(StringView tail, StringView name)
{
    return [tail = String(tail), name = String(name)](Setting& s) {
        s.controls.name = name;
        return PlanRename(s.Node(tail), s.controls, s.services);
    };
}

TEST_F(EditPlanTest, Rename)
{
    const String e = MachineRoot + u"\\E";
    const std::string failed = "box Błąd zmiany nazwy !: \nŻadna nazwa nie została zmieniona ! Może ona być zastrzeżona, "
                          "bądź klucz który próbujesz zmienić, jest kluczem systemowym.\n\nSpróbuj zmieniać nazwy "
                          "wyłącznie na kluczach przez siebie utworzonych !\n, reload";
    RunAll({
        {"a new name: the key and its new place are read", {Entry(u"E")}, Rename(u"E", u"F"),
         {AskRename, "change Rename " + Text(e), "read " + Text(e), "read " + Text(MachineRoot + u"\\F") + " (none)",
          "backup", "rename " + Text(e) + " to F"}},
        {"only the letter case: the key alone", {Entry(u"E")}, Rename(u"E", u"e"),
         {AskRename, "change Rename " + Text(e), "read " + Text(e), "backup", "rename " + Text(e) + " to e"}},
        {"a name taken beside it", {Entry(u"E"), Entry(u"F")}, Rename(u"E", u"f"), {AskRename, failed}},
        {"no key name", {Entry(u"E")}, Rename(u"E", u"a\\b"), {AskRename, failed}},
        {"a part of the command", {Entry(u"E\\ddeexec")}, Rename(u"E\\ddeexec", u"x"),
         {"box Informacja ....: \nTej operacji nie można wykonać na części polecenia.\n\nNic nie zostało "
          "zmienione.\n"}},
        {"the new place cannot be read", {Entry(u"E"), Entry(u"F")}, Rename(u"E", u"F"),
         {AskRename, Unreadable(Text(MachineRoot + u"\\F"))}, {{Classes(Root + u"\\F"), RegAccess::QueryValue}}},
    });
}

// The switch of a handler (or a block left behind) over each combination of the two
// lists, the box left as the view showed it (checked when either list blocks it) or
// turned: left as shown nothing is written; checked, the machine's list alone is
// read and written; unchecked, both lists are read and the block goes from each that
// holds it.
TEST_F(EditPlanTest, TheSwitchOverBothLists)
{
    const std::size_t box = Row(u"CheckBox11");
    const String handler = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Named";
    struct Lists {
        const char* label;
        bool machine;
        bool user;
    };
    const Lists lists[] = {{"in neither list", false, false},
                           {"in the machine's", true, false},
                           {"in the user's", false, true},
                           {"in both", true, true}};
    std::vector<PlanCase> cases;
    std::deque<std::string> labels;
    for (const bool leftover : {false, true}) {
        for (const Lists& in : lists) {
            if (leftover && !in.machine && !in.user) continue;  // no block, nothing left behind
            std::vector<FixtureKey> before;
            if (!leftover) before = {MachineHandler(u"Named", {{u"", Sz(ClsidA)}}), MachineClass(ClsidA, u"", {{u"", Sz(u"A")}})};
            const String clsid = leftover ? ClsidGone : ClsidA;
            if (in.machine) before.push_back(MachineBlock(clsid, u"x"));
            if (in.user) before.push_back(UserBlock(clsid));
            const bool shown = in.machine || in.user;
            const String tail = leftover ? clsid : String(u"Named");
            const auto make = [tail, box, shown](bool turned) -> MakePlan {
                return [=](Setting& s) {
                    s.controls.shown.controls.checked.set(box, shown);
                    s.controls.now.checked.set(box, turned ? !shown : shown);
                    return Modify(tail)(s);
                };
            };
            const std::string key = Text(leftover ? MachineList + u"\\" + clsid : handler);
            std::vector<std::string> turned = {AskModify};
            if (!shown) {
                turned.insert(turned.end(), {"change Block " + key, "read " + Text(MachineList) + " (none)", "backup",
                                             "set " + Text(MachineList) + " [" + Text(clsid) + "] = \"A\""});
            } else {
                turned.insert(turned.end(), {"change Unblock " + key, "read " + Text(MachineList) + (in.machine ? "" : " (none)"),
                                             "read " + Text(UserList) + (in.user ? "" : " (none)"), "backup"});
                if (in.machine) turned.push_back("delete " + Text(MachineList) + " [" + Text(clsid) + "]");
                if (in.user) turned.push_back("delete " + Text(UserList) + " [" + Text(clsid) + "]");
            }
            const std::string label = std::string(leftover ? "a block left behind " : "a handler ") + in.label;
            labels.push_back(label + ", left as shown");
            cases.push_back({labels.back().c_str(), before, make(false), {AskModify, "reload"}});
            labels.push_back(label + ", turned");
            cases.push_back({labels.back().c_str(), before, make(true), turned});
        }
    }
    RunAll(cases);
}

// A block needs only the list it writes; an unblock reads both, and a user's list
// that cannot be read refuses it, naming the list.
TEST_F(EditPlanTest, AnUnreadableUsersListRefusesOnlyTheUnblock)
{
    const std::size_t box = Row(u"CheckBox11");
    const auto turn = [box](bool from) -> MakePlan {
        return [=](Setting& s) {
            s.controls.shown.controls.checked.set(box, from);
            s.controls.now.checked.set(box, !from);
            return Modify(u"Named")(s);
        };
    };
    const String handler = u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + Handlers + u"\\Named";
    const FixtureKey named = MachineHandler(u"Named", {{u"", Sz(ClsidA)}});
    const KeyRef userList{Hive::CurrentUser, String(BlockedListPath)};
    RunAll({
        {"block", {named, UserBlock(ClsidB)}, turn(false),
         {AskModify, "change Block " + Text(handler), "read " + Text(MachineList) + " (none)", "backup",
          "set " + Text(MachineList) + " [" + Text(ClsidA) + "] = \"Named\""},
         {{userList, RegAccess::QueryValue}}},
        {"unblock", {named, MachineBlock(ClsidA), UserBlock(ClsidB)}, turn(true), {AskModify, Unreadable(Text(UserList))},
         {{userList, RegAccess::QueryValue}}},
    });
}

}  // namespace
