// The plans of the New menu's items, without the window: for a registry and what the
// controls hold, what Modyfikuj, Usuń !, Dodaj and Zmień nazwę ask, how they end or
// what they write as which change, over the keys read once, and that each change
// empties Explorer's cache of the items.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menu/EntryFlags.h"
#include "menu/EntryViewRead.h"
#include "menu/MenuNode.h"
#include "menu/NewMenu.h"
#include "menu/Views.h"
#include "ops/EditPlan.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/PlanLines.h"
#include "support/RegistryFixture.h"

namespace {

// The full paths the plan lines name, one for each hive. A fixture key without a hive, such as
// `.kxa`, comes back in the lines below the machine's path.
const std::string Machine = "HKEY_LOCAL_MACHINE\\Software\\Classes\\";
const std::string User = "HKEY_CURRENT_USER\\Software\\Classes\\";
const std::string EmptyCache = "empty HKEY_CURRENT_USER\\" + Text(NewMenu::CachePath);
// Opens the expected lines of every Modify case, also of those that end in a box or a reload: the
// question comes before the item's keys are read.
const std::string AskModify = "ask Potwierdź modyfikację, no: Informacja ....";
const std::string AskDelete = "ask Potwierdź usunięcie";
// The box that ends a switch when the other name is taken. No change line follows it, so nothing
// may be written.
const std::string BothKeys = "box Informacja ....: \nTen typ ma już klucz ShellNew i _ShellNew.\n\nNic nie zostało zmienione.\n";

// The extension .kxa of the program id kxafile, which exists.
const FixtureKey ExtA{u".kxa", {{u"", Sz(u"kxafile")}}};
const FixtureKey TypeA{u"kxafile", {{u"", Sz(u"Typ A")}}};

// With the default values this is the smallest item that makes something: NullFile alone, an empty
// file. The path is relative to the machine's classes; InUserClasses turns the same key into the
// user's copy.
FixtureKey Item(StringView below, std::vector<std::pair<String, RegValue>> values = {{u"NullFile", Sz(u"")}})
{
    return {String(below), std::move(values)};
}

// What a plan is made from, gathered as the window would hold it. It refers to the store of its
// case and must not outlive it.
struct Setting {
    MemoryStore& store;
    PlanServices services;
    // Shown returns pointers into this vector, so it must not change between Shown and the use of
    // the node.
    std::vector<MenuNode> nodes;
    PlanControls controls;
    // The node at node path `path`, its view read into the controls as the form shows
    // it; null when the view has none.
    const MenuNode* Shown(StringView path);
};

const MenuNode* Setting::Shown(StringView path)
{
    for (const MenuNode& node : nodes) {
        // Paths are compared whole, so `\.kxa\ShellNew` never finds `\.kxa\_ShellNew`.
        if (node.path != path) continue;
        const EntryViewServices read{*Services().resourceTexts, {*Services().programs, *Services().knownFolders},
                                     [] { return false; }, *Services().packages};
        controls.shown = ReadEntryView(store, services.classes, services.blocked, node, u"tester", read).view;
        // What is shown and what is entered start out equal, so a plan sees as changed only what
        // the case alters afterwards. The case "nothing changed" rests on this: it must end in a
        // reload without a write.
        controls.now = controls.shown.controls;
        controls.name = controls.shown.name;
        return &node;
    }
    return nullptr;
}

using MakePlan = std::function<EditPlan(Setting&)>;

// One row of a table: the registry before, how the plan is made and the lines it must give, in
// order. The last two members put a failure in place at different moments, before the nodes are
// loaded or after.
struct PlanCase {
    const char* label;
    std::vector<FixtureKey> before;
    MakePlan plan;
    std::vector<std::string> lines;
    std::vector<std::pair<KeyRef, std::uint32_t>> denied = {};  // rights refused before the plan is made
    std::function<void(MemoryStore&)> behind = {};              // done behind the program's back once loaded
};

class NewMenuPlanTest : public ::testing::Test {
protected:
    // Runs each case on a store of its own, so neither keys nor refused rights pass from one case
    // to the next.
    void RunAll(const std::vector<PlanCase>& cases)
    {
        for (const PlanCase& c : cases) {
            SCOPED_TRACE(c.label);
            MemoryStore store;
            WriteFixture(store, c.before);
            // The cache holds a value in each case, so there is something to empty when a change
            // is planned.
            WriteFixture(store, {{String(NewMenu::CachePath), {{u"Classes", Sz(u".kxa")}}, Hive::CurrentUser}});
            // Refused after the fixture is written and before the nodes are loaded, so the loading
            // meets the refusal as well.
            for (const auto& [key, rights] : c.denied) store.DenyAccess(key, rights);
            Setting setting{store, {store, classes, blocked, *Services().knownFolders, *Services().programs}, {}, {}};
            // The nodes are loaded once, here. What `behind` does next leaves them describing a
            // registry that is no longer there, as when another program deletes the key while the
            // window shows it.
            setting.nodes = LoadMenuNodes(store, classes, Views::NewMenu, u"", {}, blocked).nodes;
            if (c.behind) c.behind(store);
            // The plan is passed as a function and not as a result, so it is made inside the
            // check, after all the preparation above.
            ExpectPlanLines(store, [&] { return c.plan(setting); }, c.lines);
        }
    }

    FakeSystem system;
    ClassesRoots classes;
    BlockedLists blocked;
};

// Modify on the item at `path`, the controls changed by `change` from what its view showed.
MakePlan Modify(StringView path, std::function<void(PlanControls&)> change = {})
{
    // The path is copied into the lambda because the plan is made later, in RunAll, when the text
    // behind the view might be gone.
    return [path = String(path), change](Setting& s) {
        const MenuNode* node = s.Shown(path);
        // This must come after Shown, which overwrites the controls with what the view read.
        if (change) change(s.controls);
        return PlanModify(node, nullptr, s.controls, s.services);
    };
}

// Flips the box rather than setting it, so one helper serves both ways: on a ShellNew item it asks
// for switching off, on a _ShellNew item for switching on.
void Switch(PlanControls& c)
{
    c.now.checked.flip(EntryFlagRow(SwitchedOffFlagBox));
}

// A change that goes through gives its lines in a fixed order: question, change, the keys read,
// backup, the cache emptied, the writes. With copies in both hives the change line names the
// user's key, yet the machine's key is read and written first.
TEST_F(NewMenuPlanTest, Modify)
{
    const std::string a = Machine + ".kxa\\ShellNew";
    // The name a switched-off item gets. It has to be read as "(none)" first, since a key already
    // there would stand in the way of the rename.
    const std::string off = Machine + ".kxa\\_ShellNew";
    const auto text = [](PlanControls& c) { c.now.text = u"Inny"; };
    // When text and switch change together, the value is set before the rename, because the set
    // line still names the key as ShellNew. A MenuText written as REG_EXPAND_SZ gives `expand
    // "Inny"`, a newly made one plain `"Inny"`.
    RunAll({
        {"the text into MenuText, its REG_EXPAND_SZ kept, every other value as it is",
         {ExtA, TypeA, Item(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"MenuText", ExpandSz(u"A")}, {u"ItemName", Sz(u"N")}})},
         Modify(u"\\.kxa\\ShellNew", text),
         {AskModify, "change Modify " + a + " for .kxa", "read " + a, "backup", EmptyCache,
          "set " + a + " [MenuText] = expand \"Inny\""}},
        {"a text the program id gave is written into MenuText, never into ItemName",
         {ExtA, TypeA, Item(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"ItemName", Sz(u"N")}})},
         Modify(u"\\.kxa\\ShellNew", text),
         {AskModify, "change Modify " + a + " for .kxa", "read " + a, "backup", EmptyCache,
          "set " + a + " [MenuText] = \"Inny\""}},
        {"the icon into IconPath", {ExtA, TypeA, Item(u".kxa\\ShellNew")},
         Modify(u"\\.kxa\\ShellNew", [](PlanControls& c) { c.now.icon = u"a.ico"; }),
         {AskModify, "change Modify " + a + " for .kxa", "read " + a, "backup", EmptyCache,
          "set " + a + " [IconPath] = \"a.ico\""}},
        {"the icon emptied: deleted from both hives' copies",
         {ExtA, TypeA, Item(u".kxa\\ShellNew", {{u"NullFile", Sz(u"")}, {u"IconPath", Sz(u"m.ico")}}),
          InUserClasses(Item(u".kxa\\ShellNew", {{u"IconPath", Sz(u"u.ico")}}))},
         Modify(u"\\.kxa\\ShellNew", [](PlanControls& c) { c.now.icon.clear(); }),
         {AskModify, "change Modify " + User + ".kxa\\ShellNew for .kxa", "read " + a, "read " + User + ".kxa\\ShellNew",
          "backup", EmptyCache, "delete " + a + " [IconPath]", "delete " + User + ".kxa\\ShellNew [IconPath]"}},
        {"switched off: the key renamed, its new name read as missing", {ExtA, TypeA, Item(u".kxa\\ShellNew")},
         Modify(u"\\.kxa\\ShellNew", Switch),
         {AskModify, "change NewItemOff " + a + " for .kxa", "read " + a, "read " + off + " (none)", "backup", EmptyCache,
          "rename " + a + " to _ShellNew"}},
        {"switched on in both hives, below the program id",
         {ExtA, TypeA, Item(u".kxa\\kxafile\\_ShellNew"), InUserClasses(Item(u".kxa\\kxafile\\_ShellNew"))},
         Modify(u"\\.kxa\\kxafile\\_ShellNew", Switch),
         {AskModify, "change NewItemOn " + User + ".kxa\\kxafile\\_ShellNew for .kxa",
          "read " + Machine + ".kxa\\kxafile\\_ShellNew", "read " + User + ".kxa\\kxafile\\_ShellNew",
          "read " + Machine + ".kxa\\kxafile\\ShellNew (none)", "read " + User + ".kxa\\kxafile\\ShellNew (none)", "backup",
          EmptyCache, "rename " + Machine + ".kxa\\kxafile\\_ShellNew to ShellNew",
          "rename " + User + ".kxa\\kxafile\\_ShellNew to ShellNew"}},
        {"the text and the switch in one change", {ExtA, TypeA, Item(u".kxa\\ShellNew")},
         Modify(u"\\.kxa\\ShellNew", [&](PlanControls& c) { text(c); Switch(c); }),
         {AskModify, "change NewItemOff " + a + " for .kxa", "read " + a, "read " + off + " (none)", "backup", EmptyCache,
          "set " + a + " [MenuText] = \"Inny\"", "rename " + a + " to _ShellNew"}},
        {"switched off beside a _ShellNew of its own hive", {ExtA, TypeA, Item(u".kxa\\ShellNew"), Item(u".kxa\\_ShellNew")},
         Modify(u"\\.kxa\\ShellNew", Switch), {AskModify, BothKeys}},
        {"switched off beside a _ShellNew of the other hive",
         {ExtA, TypeA, Item(u".kxa\\ShellNew"), InUserClasses(Item(u".kxa\\_ShellNew"))},
         Modify(u"\\.kxa\\ShellNew", Switch), {AskModify, BothKeys}},
        {"nothing changed", {ExtA, TypeA, Item(u".kxa\\ShellNew")}, Modify(u"\\.kxa\\ShellNew"), {AskModify, "reload"}},
        {"the key gone since it was shown", {ExtA, TypeA, Item(u".kxa\\ShellNew")}, Modify(u"\\.kxa\\ShellNew", text),
         {AskModify, "reload"}, {}, [](MemoryStore& store) { DeleteTree(store, Classes(u".kxa\\ShellNew")); }},
        {"the key cannot be read", {ExtA, TypeA, Item(u".kxa\\ShellNew")}, Modify(u"\\.kxa\\ShellNew", text),
         {AskModify, "box Brak dostępu !: \nNie można odczytać klucza rejestru:\n" + a + "\n\nNic nie zostało zmienione.\n"},
         {}, [](MemoryStore& store) { store.DenyAccess(Classes(u".kxa\\ShellNew"), RegAccess::QueryValue); }},
    });
}

// The machine's fixture names only the subkey Config, which brings ShellNew into being as its
// parent; the user's copy has values and no subkey. Both must go as whole trees. The rename gives
// its box at once, without a question or a read.
TEST_F(NewMenuPlanTest, DeleteTakesTheKeyWholeAndRenameIsRefused)
{
    const std::string a = Machine + ".kxa\\ShellNew";
    RunAll({
        {"the key with its values and subkeys, in both hives",
         {ExtA, TypeA, Item(u".kxa\\ShellNew\\Config"), InUserClasses(Item(u".kxa\\ShellNew"))},
         [](Setting& s) { return PlanDelete(s.Shown(u"\\.kxa\\ShellNew"), s.services); },
         {AskDelete, "change Delete " + User + ".kxa\\ShellNew", "read " + a, "read " + User + ".kxa\\ShellNew", "backup",
          EmptyCache, "delete tree " + a, "delete tree " + User + ".kxa\\ShellNew"}},
        {"rename", {ExtA, TypeA, Item(u".kxa\\ShellNew")},
         [](Setting& s) {
             const MenuNode* node = s.Shown(u"\\.kxa\\ShellNew");
             // The new name is entered after Shown, which would otherwise put the item's own name
             // back.
             s.controls.name = u".kxb";
             return PlanRename(node, s.controls, s.services);
         },
         {"box Informacja ....: \nNazwy pozycji menu Nowy nie można zmienić.\n\nNic nie zostało zmienione.\n"}},
    });
}

// Add in the New menu's view with the extension typed, for everyone or for me.
MakePlan Add(StringView typed, bool forMe = false)
{
    // No node is passed and Shown is not called: the plan rests on the view, the name typed and
    // the "for me" choice alone.
    return [typed = String(typed), forMe](Setting& s) {
        s.controls.name = typed;
        s.controls.forMe = forMe;
        return PlanAdd(nullptr, Views::NewMenu, u"", s.controls, s.services);
    };
}

// An Add asks nothing and has no backup line, as the key it makes was not there before. The key
// read as missing is the topmost one to be made: for everyone `.kxa` exists, so it is
// `.kxa\ShellNew`; for me the user's classes hold no `.kxa`, so it is `.kxa` itself.
TEST_F(NewMenuPlanTest, Add)
{
    const std::string a = Machine + ".kxa\\ShellNew";
    const std::string made = "set " + a + " [NullFile] = \"\"";
    // The box repeats the extension as typed, and the same box answers three cases: no program id,
    // a program id without a key, and a name with a backslash in it.
    const auto noFileType = [](const std::string& ext) {
        return "box Informacja ....: \nRozszerzenie " + ext +
               " nie ma typu pliku, więc Windows nie pokaże go w menu Nowy.\n\nNic nie zostało zmienione.\n";
    };
    RunAll({
        {"an extension with a program id: an empty file, the new key read as missing", {ExtA, TypeA}, Add(u".kxa"),
         {"change Add " + a, "read " + a + " (none)", EmptyCache, "make " + a, made}},
        {"typed without its dot", {ExtA, TypeA}, Add(u"kxa"),
         {"change Add " + a, "read " + a + " (none)", EmptyCache, "make " + a, made}},
        {"for me: the user's extension key is made with it", {ExtA, TypeA, {u"Software\\Classes", {}, Hive::CurrentUser}},
         Add(u".kxa", true),
         {"change Add " + User + ".kxa\\ShellNew", "read " + User + ".kxa (none)", EmptyCache,
          "make " + User + ".kxa\\ShellNew", "set " + User + ".kxa\\ShellNew [NullFile] = \"\""}},
        {"an item there already keeps what it holds", {ExtA, TypeA, Item(u".kxa\\ShellNew", {{u"Data", Sz(u"x")}})},
         Add(u".kxa"), {"reload"}},
        {"an extension without a program id", {{u".kxz", {}}}, Add(u".kxz"), {noFileType(".kxz")}},
        {"a program id that names no key", {ExtA}, Add(u".kxa"), {noFileType(".kxa")}},
        {"no extension at all", {}, Add(u".kx\\y"), {noFileType(".kx\\y")}},
        {"a blank name",
         {},
         Add(u" "),
         {"box Informacja ....: \nŻadne menu nie zostało dodane.\n\nWpisz nazwę nowego menu w polu nad przyciskami !\n"}},
        {"the item's key cannot be read", {ExtA, TypeA, Item(u".kxa\\ShellNew")}, Add(u".kxa"),
         {"box Brak dostępu !: \nNie można odczytać klucza rejestru:\n" + a + "\n\nNic nie zostało zmienione.\n"},
         {{Classes(u".kxa\\ShellNew"), RegAccess::QueryValue}}},
    });
}

}  // namespace
