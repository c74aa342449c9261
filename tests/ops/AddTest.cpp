// "Dodaj": where a new entry goes, what it is made of, what an existing one keeps,
// and what happens when it cannot be made.
#include <gtest/gtest.h>

#include "support/EditingFixture.h"

namespace {

using namespace Boxes;

// These carry the values of the Win32 access rights KEY_SET_VALUE and KEY_CREATE_SUB_KEY. The
// cases below use them to say which right a key refuses.
constexpr std::uint32_t SetValue = 0x0002;
constexpr std::uint32_t CreateSubKey = 0x0004;

// An entry that no case adds to or changes. It is part of the registry before and of the expected
// state after, so an add that damages a neighbour fails the comparison.
const std::vector<FixtureKey> kSibling = {{u"Other", {{u"icon", Sz(u"o.ico")}}},
                                          {u"Other\\command", {{u"", Sz(u"other.exe")}}}};

// The first list is taken by value, so the shared constants stay as they are and only the copy
// grows. Keys are appended without merging: a path present in both lists would be listed twice.
std::vector<FixtureKey> And(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

// The user types `name` into "Nazwa klucza menu" and sets "Menu posiada Sub Menu".
std::function<void(TForm5&, RegistryStore&)> Typed(String name, bool submenu = false)
{
    // The closure owns its copy of the name because it runs after Typed has returned. It sets the
    // check box for false as well as for true, so the kind of entry never depends on the box's
    // earlier state.
    return [name = std::move(name), submenu](TForm5& f, RegistryStore&) {
        f.Edit3->SetText(name);
        f.CheckBox6->SetChecked(submenu);
    };
}

class AddTest : public EditingTest {
protected:
    void RunAll(const std::vector<EditingCase>& cases)
    {
        for (const EditingCase& c : cases) Run(c, &TForm5::Button4);
    }
};

// The shown key decides the parent. If its last component is "shell", the entry goes inside that
// submenu; the other keys shown here lead to the view root. With Tools\SHELL shown, "Notes"
// becomes Tools\SHELL\Notes, but with Tools\SHELL\Old shown it becomes a top-level Notes. A plain
// entry gets a command key, a submenu entry an empty "subcommands" text and a shell key.
TEST_P(AddTest, WhereTheNewEntryGoes)
{
    // SHELL is in capitals because registry key names ignore letter case, so the check for a
    // submenu key has to ignore it too.
    const auto tools = And({{u"Tools\\SHELL\\Old\\command", {}}}, kSibling);
    // A slash is an ordinary character in a key name, so "x/shell" is one component and must not
    // pass for a shell key. A backslash does separate: "A\B" makes A, B below it and the command
    // key below B.
    RunAll({
        {"nothing shown: view root", kSibling, u"", Typed(u"New"), {}, {}, And(kSibling, {{u"New\\command", {}}}), {}, 1},
        {"entry shown: view root", kSibling, u"Other", Typed(u"New"), {}, {}, And(kSibling, {{u"New\\command", {}}}),
         {}, 1},
        {"command key shown: view root", kSibling, u"Other\\command", Typed(u"New"), {}, {},
         And(kSibling, {{u"New\\command", {}}}), {}, 1},
        {"SHELL key shown: inside the submenu", tools, u"Tools\\SHELL", Typed(u"Notes"), {}, {},
         And(tools, {{u"Tools\\SHELL\\Notes\\command", {}}}), {}, 1},
        {"entry of a submenu shown: view root", tools, u"Tools\\SHELL\\Old", Typed(u"Notes"), {}, {},
         And(tools, {{u"Notes\\command", {}}}), {}, 1},
        {"an entry named x/shell shown: view root", And({{u"x/shell", {}}}, kSibling), u"x/shell", Typed(u"New"), {},
         {}, And({{u"x/shell", {}}}, And(kSibling, {{u"New\\command", {}}})), {}, 1},
        {"submenu entry", kSibling, u"", Typed(u"Sub", true), {}, {},
         And(kSibling, {{u"Sub", {{u"subcommands", Sz(u"")}}}, {u"Sub\\shell", {}}}), {}, 1},
        {"a separator makes a chain", kSibling, u"", Typed(u"A\\B"), {}, {}, And(kSibling, {{u"A\\B\\command", {}}}),
         {}, 1},
        {"a reserved name is no reason to refuse", kSibling, u"", Typed(u"cmd"), {}, {},
         And(kSibling, {{u"cmd\\command", {}}}), {}, 1},
        {"white space around a name stays", kSibling, u"", Typed(u" New "), {}, {},
         And(kSibling, {{u" New \\command", {}}}), {}, 1},
    });
}

TEST_P(AddTest, AnExistingEntryKeepsWhatItHas)
{
    // The flag holds a list of verbs instead of an empty text. Adding E again as a submenu must
    // not overwrite that list, nor the default value of its command key.
    const std::vector<FixtureKey> verbs = {
        {u"E", {{u"subcommands", Sz(u"Windows.copy;Windows.paste")}, {u"icon", ExpandSz(u"%x%.ico")}}},
        {u"E\\shell", {}},
        {u"E\\command", {{u"", Sz(u"e.exe")}, {u"x", Dword(7)}}}};
    // P has no flag and no shell key. Added again as a plain entry it stays the same; added as a
    // submenu it gains just those two and keeps its command key.
    const std::vector<FixtureKey> plain = {{u"P", {{u"icon", Sz(u"p.ico")}, {u"CommandFlags", Dword(0x20)}}},
                                           {u"P\\command", {{u"", Sz(u"p.exe")}}}};
    RunAll({
        {"submenu flag already there", verbs, u"", Typed(u"E", true), {}, {}, verbs, {}, 1},
        {"flag there in another case and type", {{u"E", {{u"SubCommands", Dword(0)}}}, {u"E\\shell", {}}}, u"",
         Typed(u"e", true), {}, {}, {{u"E", {{u"SubCommands", Dword(0)}}}, {u"E\\shell", {}}}, {}, 1},
        {"entry, as entry", plain, u"", Typed(u"P"), {}, {}, plain, {}, 1},
        {"entry becomes a submenu: flag and shell added", plain, u"", Typed(u"P", true), {}, {},
         {{u"P", {{u"icon", Sz(u"p.ico")}, {u"CommandFlags", Dword(0x20)}, {u"subcommands", Sz(u"")}}},
          {u"P\\command", {{u"", Sz(u"p.exe")}}},
          {u"P\\shell", {}}},
         {}, 1},
    });
}

// A name counts as nothing when no component holds more than white space, and the no-break space
// U+00A0 is white space here. The refusal comes before any write: the registry is unchanged, one
// box appears and nothing is reloaded.
TEST_P(AddTest, ANameOfNothingIsRefused)
{
    const auto inShell = And({{u"S\\shell", {}}}, kSibling);
    RunAll({
        {"empty", kSibling, u"", Typed(u""), {}, {}, kSibling, {NothingAdded}, 0},
        {"empty, submenu", kSibling, u"", Typed(u"", true), {}, {}, kSibling, {NothingAdded}, 0},
        {"spaces", kSibling, u"Other", Typed(u"   "), {}, {}, kSibling, {NothingAdded}, 0},
        {"separator", kSibling, u"", Typed(u"\\"), {}, {}, kSibling, {NothingAdded}, 0},
        {"separators and white space", kSibling, u"", Typed(u" \\ \t\\\\\u00A0"), {}, {}, kSibling, {NothingAdded}, 0},
        {"empty inside a shell key", inShell, u"S\\shell", Typed(u""), {}, {}, inShell, {NothingAdded}, 0},
        {"empty view", {{u"", {}}}, u"", Typed(u" \\ "), {}, {}, {{u"", {}}}, {NothingAdded}, 0},
    });
}

TEST_P(AddTest, TheFirstEntryOfAnEmptyView)
{
    // An empty fixture path stands for the view root itself. In the first case the root exists and
    // its own value must survive; in the second the root is absent and has to be made on the way
    // to the entry.
    RunAll({
        {"view root without entries", {{u"", {{u"keep", Sz(u"me")}}}}, u"", Typed(u"First"), {}, {},
         {{u"", {{u"keep", Sz(u"me")}}}, {u"First\\command", {}}}, {}, 1},
        {"view root missing", {}, u"", Typed(u"First", true), {}, {},
         {{u"First", {{u"subcommands", Sz(u"")}}}, {u"First\\shell", {}}}, {}, 1},
    });
}

TEST_P(AddTest, RefusedWritesLeaveTheRegistryAsItWas)
{
    // P exists already, so what fails is its change into a submenu. The expected state is the
    // starting one, with neither flag nor shell key left on P.
    const std::vector<FixtureKey> plain = {{u"P", {{u"icon", Sz(u"p.ico")}}}, {u"P\\command", {}}};
    // Wine makes the shell key all the same (it does not check the right to make keys
    // below P), so the flag is the first write that fails; what was made is taken back
    // and the reload shows the entry as it was. In memory nothing is made at all.
    const std::size_t reloads = GetParam().name == "Memory" ? 0 : 1;
    RunAll({
        {"flag cannot be written: new shell key taken back", plain, u"", Typed(u"P", true), {},
         {{u"P", SetValue | CreateSubKey}}, plain, {AccessDenied}, reloads},
    });
}

// Without administrator rights no key can be made below the view root. The real
// registry under Wine does not check the parent's security when a key is created, so
// these run on the registry in memory.
TEST_P(AddTest, WithoutRightsNothingIsCreated)
{
    if (GetParam().name != "Memory") GTEST_SKIP() << "creation below a refusing key is not refused by Wine";
    const auto inShell = And({{u"S\\shell", {}}}, kSibling);
    // A right can be refused on a key that does not exist yet, such as New: the entry is made, its
    // command key is refused, and the entry must go again. For "A\B\C" the refusal comes at the
    // last key, so C, B and A all have to be removed.
    RunAll({
        {"view root refuses new keys", kSibling, u"", Typed(u"New"), {}, {{u"", CreateSubKey}}, kSibling,
         {AccessDenied}, 0},
        {"view root refuses new keys, submenu", kSibling, u"", Typed(u"New", true), {}, {{u"", CreateSubKey}},
         kSibling, {AccessDenied}, 0},
        {"the new entry refuses its command key: entry taken back", kSibling, u"", Typed(u"New"), {},
         {{u"New", CreateSubKey}}, kSibling, {AccessDenied}, 0},
        {"a chain taken back whole", kSibling, u"", Typed(u"A\\B\\C"), {}, {{u"A\\B\\C", CreateSubKey}}, kSibling,
         {AccessDenied}, 0},
        {"submenu refuses new keys", inShell, u"S\\shell", Typed(u"New"), {}, {{u"S\\shell", CreateSubKey}}, inShell,
         {AccessDenied}, 0},
    });
}

TEST_P(AddTest, OtherViews)
{
    // Points to the form's menu item that shows the view, and refers to the root constant without
    // copying it.
    struct ViewCase {
        const char* label;
        TMenuItem* TForm5::*show;
        const String& root;
        bool submenu;
        std::vector<FixtureKey> after;  // below the view's root
    };
    const ViewCase cases[] = {
        {"files, submenu", &TForm5::Pokamenudlaplikw1, FileRoot, true,
         {{u"Test", {{u"subcommands", Sz(u"")}}}, {u"Test\\shell", {}}}},
        {"folders", &TForm5::Pokamenudlafolderw1, FolderRoot, false, {{u"Test\\command", {}}}},
    };
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the view's root first, so that the keys compared below can come from this add
        // alone.
        DeleteTree(*store, c.root);
        (form.get()->*c.show)->Click();
        form->Edit3->SetText(u"Test");
        form->CheckBox6->SetChecked(c.submenu);
        // Counted after the view is shown, so the check below measures the beep of the add and not
        // one from loading the view.
        const std::size_t beeps = system.beeps.size();
        form->Button4->Click();
        std::vector<FixtureKey> after;
        for (const FixtureKey& key : c.after) after.push_back({c.root + u"\\" + key.path, key.values});
        EXPECT_EQ(DumpKey(*store, c.root), DumpFixture(c.root, after));
        // The entry must land in the view that is shown; a main root appearing here would mean it
        // went to the wrong place.
        EXPECT_FALSE(KeyPresent(*store, MainRoot));
        EXPECT_EQ(system.beeps.size(), beeps + 1);
        // Both cases leave two keys below the root, the entry and its shell or command key, and
        // the tree has to list both after the add.
        EXPECT_EQ(form->TreeView1->Items().GetCount(), 2);
    }
    EXPECT_TRUE(system.boxes.empty());
}

// Without a loaded view there is no root to add to, so both kinds of entry are tried and the click
// must do nothing at all: no key, no box, no beep.
TEST_P(AddTest, NothingBeforeAViewIsLoaded)
{
    form->Edit3->SetText(u"New");
    form->Button4->Click();
    form->CheckBox6->SetChecked(true);
    form->Button4->Click();
    for (const String* root : {&MainRoot, &FileRoot, &FolderRoot}) EXPECT_FALSE(KeyPresent(*store, *root));
    EXPECT_TRUE(system.boxes.empty());
    EXPECT_TRUE(system.beeps.empty());
}

// Runs every TEST_P above once for each registry store; GetParam().name tells the tests which one
// they have.
INSTANTIATE_FOR_STORES(AddTest);

}  // namespace
