// What the controls show for the selected node.
#include <gtest/gtest.h>

#include "menu/EntryFlags.h"
#include "menu/TreeImages.h"
#include "ops/ClassicMenu.h"
#include "platform/ScopeExit.h"
#include "support/MainWindowFixture.h"

namespace {

// Ends with a backslash, and the tests add another before the entry's name, so an expected path
// holds two in a row: \Directory\Background\shell\\Entry. ClickNode takes that text and Label1 is
// compared with it exactly, so dropping either backslash breaks both.
const String R1 = u"\\Directory\\Background\\shell\\";

struct EntryCase {
    const char* label;
    std::vector<std::pair<String, RegValue>> values;  // of the entry key "Entry"
    // Edit1 expects MUIVerb when that is text and the default value otherwise: "Menu" beside a
    // MUIVerb of Dword(5) gives "Menu". Edit2 expects the icon value. Both are the stored text as
    // it stands, so %APP% and %SystemRoot% are not expanded.
    String edit1, edit2;
    std::string checks;  // the boxes checked (MainWindowTest::Checks)
};

// Values of one entry key, and the controls they fill.
const EntryCase kEntryCases[] = {
    {"nothing", {}, u"", u"", ""},
    {"default_and_icon",
     {{u"", Sz(u"Otwórz tutaj")}, {u"icon", ExpandSz(u"%SystemRoot%\\notepad.exe,0")}},
     u"Otwórz tutaj",
     u"%SystemRoot%\\notepad.exe,0",
     ""},
    {"presence_flags_any_type",
     {{u"separatorbefore", Sz(u"")}, {u"separatorafter", Dword(0)}, {u"subcommands", Sz(u"x")}, {u"Extended", Sz(u"")}},
     u"",
     u"",
     "CheckBox1 CheckBox2 CheckBox6 CheckBox7"},
    {"extended_lower_case", {{u"extended", Dword(0)}}, u"", u"", "CheckBox7"},
    {"position_top_capitals", {{u"position", Sz(u"TOP")}}, u"", u"", "CheckBox3"},
    {"position_middle", {{u"position", Sz(u"Middle")}}, u"", u"", "CheckBox4"},
    {"position_bottom", {{u"position", Sz(u"bottom")}}, u"", u"", "CheckBox5"},
    {"position_other", {{u"position", Sz(u"Top-Left")}}, u"", u"", ""},
    {"flags_32", {{u"CommandFlags", Dword(32)}}, u"", u"", "CheckBox8"},
    {"flags_64", {{u"CommandFlags", Dword(64)}}, u"", u"", "CheckBox9"},
    {"flags_96_checks_both", {{u"CommandFlags", Dword(96)}}, u"", u"", "CheckBox8 CheckBox9"},
    {"flags_other_bits_with_0x20", {{u"CommandFlags", Dword(0x121)}}, u"", u"", "CheckBox8"},
    {"flags_without_separator_bits", {{u"CommandFlags", Dword(0x9F)}}, u"", u"", ""},
    {"switched_off_any_case_and_type", {{u"legacydisable", Dword(1)}}, u"", u"", "CheckBox11"},
    {"switched_off_and_hidden",
     {{u"LegacyDisable", Sz(u"")}, {u"Extended", Sz(u"")}},
     u"",
     u"",
     "CheckBox7 CheckBox11"},
    {"muiverb_over_default", {{u"", Sz(u"Open w&ith Code")}, {u"MUIVerb", Sz(u"Otwórz w Code")}}, u"Otwórz w Code",
     u"", ""},
    {"muiverb_expand", {{u"MUIVerb", ExpandSz(u"%APP%")}}, u"%APP%", u"", ""},
    {"muiverb_indirect_as_it_stands", {{u"", Sz(u"x")}, {u"muiverb", Sz(u"@shell32.dll,-8506")}},
     u"@shell32.dll,-8506", u"", ""},
    {"muiverb_of_another_type_passed_over", {{u"", Sz(u"Menu")}, {u"MUIVerb", Dword(5)}}, u"Menu", u"", ""},
    {"everything",
     {{u"", Sz(u"Menu")},
      {u"icon", Sz(u"a.ico")},
      {u"separatorbefore", Sz(u"")},
      {u"position", Sz(u"middle")},
      {u"CommandFlags", Dword(64)}},
     u"Menu",
     u"a.ico",
     "CheckBox1 CheckBox4 CheckBox9"},
};

// Adds nothing to MainWindowTest; it gives these tests a suite name of their own, which the
// instantiation at the end refers to.
class EntryViewTest : public MainWindowTest {};

// Each case seeds the key anew, loads the tree, clicks the node and compares the controls with the
// row of the table. All cases share one form, so a control that is not reset between clicks shows
// up as a failure of the next case.
TEST_P(EntryViewTest, ClickShowsTheEntryBySchema)
{
    for (const EntryCase& c : kEntryCases) {
        SCOPED_TRACE(c.label);
        // Takes away what the case before has seeded. Otherwise the icon of default_and_icon could
        // still be there in the next case, which expects an empty Edit2.
        DeleteTree(*store, MainRoot + u"\\Entry");
        // The command key has a default value of its own, which must not leak into the entry: the
        // case "nothing" expects an empty Edit1 although run.exe is stored one level below.
        Seed({{MainRoot + u"\\Entry", c.values}, {MainRoot + u"\\Entry\\command", {{u"", Sz(u"run.exe")}}}});
        // Builds the tree from the store, so it has to come after Seed; a key seeded later would
        // have no node to click.
        form->Button1->Click();
        // A fatal failure inside a helper leaves just the helper. The macro makes it end this test
        // as well, so the checks below never judge a node that was not clicked.
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Entry"));
        EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Entry");
        EXPECT_EQ(form->Edit3->Text(), u"Entry");
        EXPECT_EQ(form->SelectedKeyName, u"Entry");
        EXPECT_EQ(form->SelectedIndex, 0);
        EXPECT_EQ(form->Edit1->Text(), c.edit1);
        EXPECT_EQ(form->Edit2->Text(), c.edit2);
        // The whole string is compared, so a box checked by mistake fails the case just as a
        // missing one does, and the names must stand in the order Checks() gives them.
        EXPECT_EQ(Checks(), c.checks);
        EXPECT_EQ(form->ShownView.controls, form->EntryControlsNow()) << "the view remembers what it showed";
        EXPECT_TRUE(system.boxes.empty());
        EXPECT_EQ(form->Store.OpenHandleCount(), 0u) << "the view closed every key it read";
    }
}

// The value that stands for one flag of the table alone, as other tools may store it.
std::pair<String, RegValue> ValueOfFlag(const EntryFlag& flag)
{
    switch (flag.kind) {
    case FlagKind::Presence: return {String(flag.value), Dword(7)};  // any type counts
    case FlagKind::Position: {
        String text(flag.text);
        // Raises the ASCII letters alone, so a flag text of "top" is stored as "TOP".
        for (char16_t& c : text) c = c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
        return {String(flag.value), Sz(text)};  // compared without letter case
    }
    // A flag whose bit is 0x20 is stored as 0x120, so a view comparing the whole number instead of
    // testing the bit would leave the box empty.
    case FlagKind::CommandFlags: return {String(flag.value), Dword(flag.bit | 0x100)};  // other bits do not count
    }
    // Reached just for a kind that none of the cases above handles; without it the function would
    // run off its end with no value to return.
    return {};
}

// Takes its cases from the table itself, so a flag added there is tested without a change here, as
// long as ValueOfFlag knows its kind.
TEST_P(EntryViewTest, EveryFlagOfTheTableShowsItsValueInItsBoxAlone)
{
    for (const EntryFlag& flag : EntryFlags()) {
        const std::string box = StringToUtf8(flag.box);
        SCOPED_TRACE(box);
        DeleteTree(*store, MainRoot + u"\\Entry");
        Seed({{MainRoot + u"\\Entry", {ValueOfFlag(flag)}}});
        form->Button1->Click();
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Entry"));
        EXPECT_EQ(Checks(), box);
        // A default TEntryControls has no box checked and no icon. Setting the one row that
        // EntryFlagRow finds for the box makes the comparison fail when the view remembers a
        // second flag or any other content for this key.
        TEntryControls shown;
        shown.checked[EntryFlagRow(flag.box)] = true;
        EXPECT_EQ(form->ShownView.controls, shown);
    }
}

TEST_P(EntryViewTest, CommandAndShellNodesLeaveEdit3Empty)
{
    // The names come close to the two special ones: SHELL2 begins with "shell", and x/shell ends
    // in it after a slash. The MUIVerb beside the command line is there to be ignored, since a
    // command node shows its default value where an entry would prefer MUIVerb.
    Seed({{MainRoot + u"\\cmd\\command", {{u"", Sz(u"cmd.exe /k")}, {u"MUIVerb", Sz(u"not a command")}}},
          {MainRoot + u"\\Sub\\shell", {{u"", Sz(u"")}}},
          {MainRoot + u"\\Sub\\shell\\Inner\\command", {}},
          {MainRoot + u"\\Sub\\SHELL2", {}},
          {MainRoot + u"\\Sub\\x/shell", {}}});
    form->Button1->Click();

    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\cmd\\command"));
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\cmd\\command");
    EXPECT_EQ(form->Edit3->Text(), u"");
    EXPECT_EQ(form->Edit1->Text(), u"cmd.exe /k");
    // A command node gives 1, where the entries clicked in the other tests give 0.
    EXPECT_EQ(form->SelectedIndex, 1);

    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Sub\\shell"));
    EXPECT_EQ(form->Edit3->Text(), u"");
    EXPECT_EQ(form->Edit1->Text(), u"");
    // Edit3 stays empty for this key, but the form still keeps its name, so the two cannot stand
    // in for each other.
    EXPECT_EQ(form->SelectedKeyName, u"shell");

    // The whole name has to match "shell"; one that merely begins with it is shown in Edit3 in its
    // own letter case.
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Sub\\SHELL2"));
    EXPECT_EQ(form->Edit3->Text(), u"SHELL2");

    // "/" is part of a key name: x/shell is no "shell" key but a part of Sub, named as any other.
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Sub\\x/shell"));
    EXPECT_EQ(form->Edit3->Text(), u"x/shell");
    EXPECT_EQ(form->SelectedKeyName, u"x/shell");
}

TEST_P(EntryViewTest, ClickWithNothingSelectedShowsTheFirstNode)
{
    Seed({{MainRoot + u"\\First\\command", {}}, {MainRoot + u"\\Second", {{u"icon", Sz(u"2.ico")}}}});
    form->Button1->Click();
    // Shows the second entry first, so that finding First in the controls later proves a new
    // choice and not something left over.
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Second"));
    form->ReloadTree(form->CurrentView);  // selects nothing
    ASSERT_EQ(form->TreeView1->Selected(), nullptr);
    // Calls the click handler without selecting a node beforehand, unlike ClickNode; the handler
    // has to pick the first node itself and select it.
    form->TreeView1->Click();
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\First");
    // Asserted rather than expected, because the next line dereferences the node.
    ASSERT_NE(form->SelectedNode(), nullptr);
    EXPECT_EQ(form->SelectedNode()->Key(form->Classes), Classes(MainRoot + u"\\First"));
    EXPECT_EQ(form->Edit3->Text(), u"First");
    EXPECT_EQ(form->SelectedIndex, 0);
    form->ReloadTree(form->CurrentView);
    EXPECT_EQ(form->SelectedNode(), nullptr) << "emptied with Label1";
}

TEST_P(EntryViewTest, EmptyTreeClearsTheControlsAndReadsNothing)
{
    // No button has been clicked, so the tree has no nodes. The stale texts and the check are put
    // in by hand, since a handler that merely returned on an empty tree would otherwise pass the
    // checks below.
    form->Edit1->SetText(u"stale");
    form->Label1->SetCaption(u"stale");
    form->CheckBox3->SetChecked(true);
    form->TreeView1->Click();
    EXPECT_EQ(form->Edit1->Text(), u"");
    EXPECT_EQ(form->Label1->Caption(), u"");
    EXPECT_EQ(Checks(), "");
    EXPECT_TRUE(form->CheckBox10->Checked());  // not touched
    EXPECT_TRUE(system.boxes.empty());
}

TEST_P(EntryViewTest, ReloadForgetsWhatWasShown)
{
    Seed({{MainRoot + u"\\A", {{u"icon", Sz(u"a.ico")}, {u"separatorafter", Sz(u"")}}}});
    form->Button1->Click();
    ClickNode(R1 + u"\\A");
    // Makes sure that something was remembered at all; without these two checks the comparison
    // after the reload would also hold for a view that never stored anything.
    EXPECT_EQ(form->ShownView.controls.icon, u"a.ico");
    EXPECT_TRUE(form->ShownView.controls.checked[EntryFlagRow(u"CheckBox2")]);
    form->ReloadTree(form->CurrentView);
    EXPECT_EQ(form->ShownView.controls, TEntryControls{});
}

TEST_P(EntryViewTest, VanishedKeyShowsOnlyItsPathAndName)
{
    Seed({{MainRoot + u"\\Gone", {{u"icon", Sz(u"g.ico")}}}});
    form->Button1->Click();
    // Deleted after the tree was loaded, so the node is still there while its key is not. The path
    // and the name can then come from the node alone, and what is read from the key stays empty.
    DeleteTree(*store, MainRoot + u"\\Gone");
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Gone"));
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Gone");
    EXPECT_EQ(form->Edit3->Text(), u"Gone");
    EXPECT_EQ(form->Edit2->Text(), u"");
    // A missing key is passed over in silence, unlike a value of the wrong type, which brings up a
    // message.
    EXPECT_TRUE(system.boxes.empty());
}

TEST_P(EntryViewTest, OnlyUpAndDownRefreshTheView)
{
    Seed({{MainRoot + u"\\A", {{u"icon", Sz(u"a.ico")}}}, {MainRoot + u"\\B", {{u"icon", Sz(u"b.ico")}}}});
    form->Button1->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\A"));
    // Moves the selection without refreshing the controls, which go on showing A. From here on, a
    // key that does refresh would bring up b.ico.
    form->TreeView1->SetSelected(NodeAt(R1 + u"\\B"));

    // Virtual-key codes. The selection is already on B, so the loop fails for the first of these
    // keys that makes the view read the selected node.
    for (std::uint16_t key : {0x25, 0x27, 0x24, 0x23, 0x21, 0x22, 0x0D}) {  // Left Right Home End PgUp PgDn Enter
        form->TreeView1->KeyUp(key, {});
        EXPECT_EQ(form->Label1->Caption(), R1 + u"\\A") << key;
        EXPECT_EQ(form->Edit2->Text(), u"a.ico") << key;
    }
    // Shift is held down here and not for the Up key below: the modifier makes no difference to
    // the refresh.
    form->TreeView1->KeyUp(Win::VkDown, {TShiftFlag::ssShift});
    EXPECT_EQ(form->Label1->Caption(), R1 + u"\\B");
    EXPECT_EQ(form->Edit2->Text(), u"b.ico");

    // Selects A while the view still shows B, so a.ico can return only through the Up key.
    form->TreeView1->SetSelected(NodeAt(R1 + u"\\A"));
    form->TreeView1->KeyUp(Win::VkUp, {});
    EXPECT_EQ(form->Edit2->Text(), u"a.ico");
}

// The names of the flag boxes that are enabled, as Checks() names the checked ones.
std::string EnabledBoxes(const TForm5& form)
{
    // Names stand in the order of the table with one space between them, the same form that
    // AllFlagBoxes gives, so the two results can be compared as plain strings.
    std::string names;
    for (const EntryFlag& flag : EntryFlags()) {
        if (!form.FlagBox(flag)->Enabled()) continue;
        if (!names.empty()) names += ' ';
        names += StringToUtf8(flag.box);
    }
    return names;
}

// What EnabledBoxes returns when no box is disabled. It is built from the table, so the
// expectation follows when a flag is added.
std::string AllFlagBoxes()
{
    std::string names;
    for (const EntryFlag& flag : EntryFlags()) {
        if (!names.empty()) names += ' ';
        names += StringToUtf8(flag.box);
    }
    return names;
}

struct BadValueCase {
    const char* label;
    std::vector<std::pair<String, RegValue>> values;  // beside the icon and every presence flag
    String message;                                   // the one box: the first read that failed
    String edit1;
    // True where the default value is not text: Edit1 then stays empty and takes no typing. A
    // position or CommandFlags of the wrong type leaves the line editable.
    bool edit1ReadOnly;
    // In position_not_text the presence flags give boxes 1, 2, 6, 7 and 11, the 64 in CommandFlags
    // adds box 9, and the unreadable position adds none.
    std::string checks;
};

// One unreadable value must not stop the others from being shown. The last case has two of them
// and expects the message about the default value, so that one is read before position.
TEST_P(EntryViewTest, UnreadableValuesAreReportedOnceAndEverythingElseIsShown)
{
    const BadValueCase cases[] = {
        {"position_not_text",
         {{u"", Sz(u"shown")}, {u"position", Dword(1)}, {u"CommandFlags", Dword(64)}},
         u"Invalid data type for 'position'.",
         u"shown",
         false,
         "CheckBox1 CheckBox2 CheckBox6 CheckBox7 CheckBox9 CheckBox11"},
        {"flags_not_dword",
         {{u"", Sz(u"shown")}, {u"position", Sz(u"top")}, {u"CommandFlags", Sz(u"32")}},
         u"Invalid data type for 'CommandFlags'.",
         u"shown",
         false,
         "CheckBox1 CheckBox2 CheckBox3 CheckBox6 CheckBox7 CheckBox11"},
        {"default_value_a_number",
         {{u"", Dword(1)}, {u"position", Sz(u"bottom")}, {u"CommandFlags", Dword(32)}},
         u"Invalid data type for ''.",
         u"",
         true,
         "CheckBox1 CheckBox2 CheckBox5 CheckBox6 CheckBox7 CheckBox8 CheckBox11"},
        {"default_value_binary_and_position_a_number: the first message only",
         {{u"", RegValue{RegType::Binary, {1, 2, 3}}}, {u"position", Dword(1)}, {u"CommandFlags", Dword(64)}},
         u"Invalid data type for ''.",
         u"",
         true,
         "CheckBox1 CheckBox2 CheckBox6 CheckBox7 CheckBox9 CheckBox11"},
    };
    for (const BadValueCase& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteTree(*store, MainRoot + u"\\Bad");
        // Common to all cases: an icon and the five presence flags, which account for CheckBox1,
        // 2, 6, 7 and 11 in each expected list. The rows of the table add the default value,
        // position and CommandFlags, so no name is stored twice.
        std::vector<std::pair<String, RegValue>> values = {
            {u"icon", Sz(u"bad.ico")},    {u"separatorbefore", Sz(u"")}, {u"separatorafter", Sz(u"")},
            {u"subcommands", Sz(u"")}, {u"extended", Sz(u"")},        {u"LegacyDisable", Sz(u"")},
        };
        values.insert(values.end(), c.values.begin(), c.values.end());
        Seed({{MainRoot + u"\\Bad", values}, {MainRoot + u"\\Fine", {{u"", Sz(u"fine")}}}});
        form->Button1->Click();
        // The list of boxes grows over the whole test, and the case before leaves two in it;
        // emptied here, the count below concerns this click alone.
        system.boxes.clear();
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Bad"));
        // Has to end the test on failure, since the next line reads the first box.
        ASSERT_EQ(system.boxes.size(), 1u);
        EXPECT_EQ(system.boxes[0].text, c.message);
        EXPECT_EQ(form->Label1->Caption(), R1 + u"\\Bad");
        EXPECT_EQ(form->Edit1->Text(), c.edit1);
        EXPECT_EQ(form->Edit1->ReadOnly(), c.edit1ReadOnly);
        EXPECT_TRUE(form->Edit1->Enabled()) << "a read-only line can still be selected and copied";
        EXPECT_EQ(form->Edit2->Text(), u"bad.ico");
        EXPECT_EQ(Checks(), c.checks);
        EXPECT_EQ(form->ShownView.controls, form->EntryControlsNow()) << "what could not be read counts as shown unset";
        EXPECT_EQ(form->Store.OpenHandleCount(), 0u) << "a failed read closes its key too";
        // The next entry can be typed into again, and the program goes on.
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Fine"));
        EXPECT_FALSE(form->Edit1->ReadOnly());
        EXPECT_EQ(form->Edit1->Text(), u"fine");
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Bad"));
        // Once means once for each showing: clicking the same node again reports the value again.
        EXPECT_EQ(system.boxes.size(), 2u);
        // The unreadable entry was the last one shown, so Edit1 is read-only at this point and the
        // reload has to lift that.
        form->ReloadTree(form->CurrentView);
        EXPECT_FALSE(form->Edit1->ReadOnly());
    }
}

TEST_P(EntryViewTest, TheFlagBoxesAreAnEntrysOnly)
{
    // The command and shell keys hold flag values too, as no tool writes them: the
    // boxes show nothing of them.
    Seed({{MainRoot + u"\\Sub", {{u"Extended", Sz(u"")}, {u"subcommands", Sz(u"")}}},
          {MainRoot + u"\\Sub\\command", {{u"", Sz(u"run.exe")}, {u"Extended", Sz(u"")}, {u"position", Sz(u"top")}}},
          {MainRoot + u"\\Sub\\shell", {{u"LegacyDisable", Sz(u"")}}}});
    form->Button1->Click();
    const std::string all = AllFlagBoxes();
    // The tree is loaded but no node has been clicked, and the boxes are all enabled in that state
    // too.
    EXPECT_EQ(EnabledBoxes(*form), all);

    struct Step {
        String node;
        std::string enabled, checks;
    };
    // Goes through the entry between the two other nodes, so the boxes are seen being disabled,
    // enabled again and given back their checks. Subcommands and Extended of Sub make boxes 6 and
    // 7.
    const Step steps[] = {
        {R1 + u"\\Sub\\command", "", ""},
        {R1 + u"\\Sub", all, "CheckBox6 CheckBox7"},
        {R1 + u"\\Sub\\shell", "", ""},
        {R1 + u"\\Sub", all, "CheckBox6 CheckBox7"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(StringToUtf8(step.node));
        ASSERT_NO_FATAL_FAILURE(ClickNode(step.node));
        EXPECT_EQ(EnabledBoxes(*form), step.enabled);
        EXPECT_EQ(Checks(), step.checks);
    }
    // Leaves the boxes disabled, so that the reload has something to undo.
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Sub\\command"));
    form->ReloadTree(form->CurrentView);
    EXPECT_EQ(EnabledBoxes(*form), all) << "nothing shown: the boxes are as at start";
}

// Label5 tells the text in the menu, Label6 when the entry is visible, and Label7 names the object
// that runs it, if there is one.
TEST_P(EntryViewTest, TheLinesSayWhatExplorerShowsOfAnEntry)
{
    // Follows the visibility on Windows 11 for an entry shown always or with Shift. An entry that
    // is never visible does not get it, as the two "nigdy" cases with windows11 set show.
    const String more = u"; w Windows 11 pod „Pokaż więcej opcji”";
    const String handler = u"{9F156763-7844-4DC4-B2B1-901F640F5155}";
    struct Case {
        const char* label;
        // The values of the entry key and of its command key. The command key is created even when
        // its list is empty.
        std::vector<std::pair<String, RegValue>> entry, command;
        bool windows11;
        String inMenu, visible, command7;
    };
    // Several rows fix which value wins: MUIVerb over the default value, LegacyDisable over
    // Extended, and ShowBasedOnVelocityId over Extended. The "&" of an access key is left out of
    // the line, and an indirect text that cannot be read gives the key's name with the reference
    // behind it in brackets.
    const Case cases[] = {
        {"plain text", {{u"", Sz(u"Otwórz &tutaj")}}, {}, false, u"W menu: Otwórz tutaj", u"Widoczne: zawsze", u""},
        {"no text: the key's name", {}, {{u"", Sz(u"run.exe")}}, false, u"W menu: Entry", u"Widoczne: zawsze", u""},
        {"MUIVerb indirect, read", {{u"", Sz(u"x")}, {u"MUIVerb", Sz(u"@shell32.dll,-8506")}}, {}, false,
         u"W menu: Otwórz", u"Widoczne: zawsze", u""},
        {"indirect, unreadable", {{u"", Sz(u"@nowhere.dll,-3")}}, {}, false,
         u"W menu: Entry (nie można odczytać tekstu @nowhere.dll,-3)", u"Widoczne: zawsze", u""},
        {"switched off and Shift: off wins", {{u"Extended", Sz(u"")}, {u"LegacyDisable", Dword(1)}}, {}, true,
         u"W menu: Entry", u"Widoczne: nigdy (wyłączone)", u""},
        {"for programs only", {{u"programmaticaccessonly", Sz(u"")}}, {}, true, u"W menu: Entry",
         u"Widoczne: nigdy (tylko dla programów)", u""},
        {"a feature of Windows", {{u"ShowBasedOnVelocityId", Dword(639)}, {u"Extended", Sz(u"")}}, {}, false,
         u"W menu: Entry", u"Widoczne: zależnie od funkcji Windows", u""},
        {"Shift on Windows 11", {{u"Extended", Sz(u"")}}, {}, true, u"W menu: Entry",
         u"Widoczne: tylko z klawiszem Shift" + more, u""},
        {"a condition", {{u"AppliesTo", Sz(u"System.FileExtension:=.log")}}, {}, false, u"W menu: Entry",
         u"Widoczne: tylko dla pasujących plików: System.FileExtension:=.log", u""},
        {"always on Windows 11", {}, {}, true, u"W menu: Entry", u"Widoczne: zawsze" + more, u""},
        {"an object runs the command", {}, {{u"DelegateExecute", Sz(handler)}}, false, u"W menu: Entry",
         u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + handler},
        {"an object runs the entry", {{u"ExplorerCommandHandler", Sz(handler)}}, {}, false, u"W menu: Entry",
         u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + handler},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        DeleteTree(*store, MainRoot + u"\\Entry");
        Seed({{MainRoot + u"\\Entry", c.entry}, {MainRoot + u"\\Entry\\command", c.command}});
        // Windows 11 also reports version 10.0, so the build number alone tells the two systems
        // apart: 22631 here against 19045 for Windows 10.
        system.version = c.windows11 ? SystemVersion{10, 0, 22631} : SystemVersion{10, 0, 19045};
        form->Button1->Click();
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Entry"));
        EXPECT_EQ(form->Label5->Caption(), c.inMenu);
        EXPECT_EQ(form->Label6->Caption(), c.visible);
        EXPECT_EQ(form->Label7->Caption(), c.command7);
        // The lines are an entry's: its command node shows none of them.
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Entry\\command"));
        // The three captions joined are empty exactly when each of them is.
        EXPECT_EQ(form->Label5->Caption() + form->Label6->Caption() + form->Label7->Caption(), u"");
    }
    // Covers the unreadable @nowhere.dll,-3 as well: that failure is told in Label5 and brings up
    // no message.
    EXPECT_TRUE(system.boxes.empty());
}

// The lines of entries named and run in other ways: canonical verbs without a text,
// printto, the limit of selected items, and an object named by a DropTarget key.
TEST_P(EntryViewTest, TheLinesOfCanonicalVerbsLimitsAndDropTargets)
{
    const String handler = u"{9F156763-7844-4DC4-B2B1-901F640F5155}";
    // Differs from the handler above, so in the case that has both a DelegateExecute and a
    // DropTarget, Label7 shows which of the two was taken.
    const String dropper = u"{60254CA5-953B-11CF-8C96-00AA00B8708C}";
    struct Case {
        const char* label;
        String name;  // the entry's key below the root
        std::vector<FixtureKey> keys;  // below the entry's key ("" is the key)
        String inMenu, visible, command7;
        // The image of the entry's node. Only printto departs from the default, since it is shown
        // as disabled without any LegacyDisable value.
        int image = TreeImages::Entry;
    };
    // An open or RunAs without a text, or with an empty one, gets the system's text, while a
    // MUIVerb replaces it. Single limits the entry to one item with or without an object. Player
    // means 100 items for a command line and no limit once DelegateExecute or a DropTarget's CLSID
    // names an object. Value and key names count in any letter case.
    const Case cases[] = {
        {"open without a text", u"open", {{u"command", {{u"", Sz(u"run.exe")}}}}, u"W menu: Otwórz (tekst systemu)",
         u"Widoczne: zawsze", u""},
        {"an empty default value; any letter case", u"RunAs", {{u"", {{u"", Sz(u"")}}}},
         u"W menu: Uruchom jako administrator (tekst systemu)", u"Widoczne: zawsze", u""},
        {"a text of its own", u"edit", {{u"", {{u"MUIVerb", Sz(u"Edytuj w Kx")}}}}, u"W menu: Edytuj w Kx",
         u"Widoczne: zawsze", u""},
        {"printto: for programs only, grey", u"printto", {{u"command", {{u"", Sz(u"print.exe \"%1\" \"%2\"")}}}},
         u"W menu: printto", u"Widoczne: nigdy (tylko dla programów)", u"", TreeImages::EntryDisabled},
        {"one item, run by its command line", u"Jeden",
         {{u"", {{u"MultiSelectModel", Sz(u"Single")}}}, {u"command", {{u"", Sz(u"run.exe \"%1\"")}}}},
         u"W menu: Jeden", u"Widoczne: zawsze; tylko dla jednego zaznaczonego elementu", u""},
        {"fifteen, with a condition", u"Dokument",
         {{u"", {{u"multiselectmodel", Sz(u"DOCUMENT")}, {u"AppliesTo", Sz(u"System.Size:>1")}}}},
         u"W menu: Dokument", u"Widoczne: tylko dla pasujących plików: System.Size:>1; do 15 zaznaczonych elementów",
         u""},
        {"a hundred, run by its command line", u"Gracz",
         {{u"", {{u"MultiSelectModel", Sz(u"Player")}}}, {u"command", {{u"", Sz(u"play.exe \"%1\"")}}}},
         u"W menu: Gracz", u"Widoczne: zawsze; do 100 zaznaczonych elementów", u""},
        {"Player with an object: no limit", u"Obiekt",
         {{u"", {{u"MultiSelectModel", Sz(u"Player")}}}, {u"command", {{u"DelegateExecute", Sz(handler)}}}},
         u"W menu: Obiekt", u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + handler},
        {"Single with an object", u"ObiektJeden",
         {{u"", {{u"MultiSelectModel", Sz(u"Single")}, {u"ExplorerCommandHandler", Sz(handler)}}}},
         u"W menu: ObiektJeden", u"Widoczne: zawsze; tylko dla jednego zaznaczonego elementu",
         u"Polecenie: obiekt systemowy " + handler},
        {"another model adds nothing", u"Inny", {{u"", {{u"MultiSelectModel", Sz(u"Many")}}}}, u"W menu: Inny",
         u"Widoczne: zawsze", u""},
        {"an object of a DropTarget key", u"Upuść",
         {{u"", {{u"", Sz(u"Upuść tutaj")}}}, {u"DropTarget", {{u"CLSID", Sz(dropper)}}}}, u"W menu: Upuść tutaj",
         u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + dropper},
        {"Player with a DropTarget: no limit", u"UpuśćGracz",
         {{u"", {{u"MultiSelectModel", Sz(u"Player")}}}, {u"command", {{u"", Sz(u"x.exe")}}},
          {u"droptarget", {{u"clsid", Sz(dropper)}}}},
         u"W menu: UpuśćGracz", u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + dropper},
        {"DelegateExecute comes before a DropTarget", u"Oba",
         {{u"command", {{u"DelegateExecute", Sz(handler)}}}, {u"DropTarget", {{u"CLSID", Sz(dropper)}}}},
         u"W menu: Oba", u"Widoczne: zawsze", u"Polecenie: obiekt systemowy " + handler},
        {"a DropTarget without a CLSID names no object", u"Pusty", {{u"DropTarget", {{u"", Sz(dropper)}}}},
         u"W menu: Pusty", u"Widoczne: zawsze", u""},
    };
    // Windows 10 for all the cases, so no line in Label6 ends with the addition about Windows 11.
    system.version = SystemVersion{10, 0, 19045};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Clears the whole root and not one key, because each case names its entry differently and
        // the earlier ones would stay in the tree.
        DeleteTree(*store, MainRoot);
        std::vector<FixtureKey> keys;
        for (const FixtureKey& key : c.keys) {
            // An empty path adds no backslash: for the entry open, "" gives the key open itself
            // and "command" gives open\command.
            keys.push_back({MainRoot + u"\\" + c.name + (key.path.empty() ? u"" : u"\\" + key.path), key.values});
        }
        Seed(keys);
        form->Button1->Click();
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\" + c.name));
        EXPECT_EQ(form->Label5->Caption(), c.inMenu);
        EXPECT_EQ(form->Label6->Caption(), c.visible);
        EXPECT_EQ(form->Label7->Caption(), c.command7);
        EXPECT_EQ(NodeAt(R1 + u"\\" + c.name)->ImageIndex(), c.image);
    }
    EXPECT_TRUE(system.boxes.empty());
}

// A part of what an entry runs ("ddeexec", "DropTarget", any key below an entry but
// "command" and "shell"): its default value and its name, no lines of an entry, the
// flag boxes disabled, the command key's image.
TEST_P(EntryViewTest, APartOfTheCommandShowsItsValueAndName)
{
    // The ddeexec key holds an icon and two flag values. The icon is expected in Edit2 like an
    // entry's, while the flags must leave the boxes unchecked.
    Seed({{MainRoot + u"\\Open", {{u"Extended", Sz(u"")}}},
          {MainRoot + u"\\Open\\command", {{u"", Sz(u"run.exe")}}},
          {MainRoot + u"\\Open\\ddeexec", {{u"", Sz(u"[ViewFolder(%l, %I, %S)]")}, {u"icon", Sz(u"d.ico")},
                                           {u"LegacyDisable", Sz(u"")}, {u"Extended", Sz(u"")}}},
          {MainRoot + u"\\Open\\ddeexec\\application", {{u"", Sz(u"Folders")}}},
          {MainRoot + u"\\Open\\command\\Extra", {}}});
    form->Button1->Click();
    struct Case {
        String below;
        String edit1, edit2;
    };
    // Depth does not matter: a key below ddeexec and one below command count as parts just as
    // ddeexec itself does.
    const Case cases[] = {
        {u"Open\\ddeexec", u"[ViewFolder(%l, %I, %S)]", u"d.ico"},
        {u"Open\\ddeexec\\application", u"Folders", u""},
        {u"Open\\command\\Extra", u"", u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(StringToUtf8(c.below));
        const String path = R1 + u"\\" + c.below;
        // Goes back to the entry before each part, so CheckBox7 is checked and the boxes are
        // enabled; the empty results below then prove that the click on the part cleared them.
        ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Open"));
        ASSERT_EQ(Checks(), "CheckBox7");
        ASSERT_NO_FATAL_FAILURE(ClickNode(path));
        EXPECT_EQ(form->Label1->Caption(), path);
        EXPECT_EQ(form->Edit1->Text(), c.edit1);
        EXPECT_FALSE(form->Edit1->ReadOnly());
        EXPECT_EQ(form->Edit2->Text(), c.edit2);
        // The text after the last backslash, so Open\ddeexec\application expects "application".
        EXPECT_EQ(form->Edit3->Text(), c.below.substr(c.below.rfind(u'\\') + 1));
        EXPECT_EQ(form->Label5->Caption() + form->Label6->Caption() + form->Label7->Caption(), u"");
        EXPECT_EQ(EnabledBoxes(*form), "");
        EXPECT_EQ(Checks(), "") << "a part's values are no flags";
        EXPECT_EQ(NodeAt(path)->ImageIndex(), TreeImages::Command);
        EXPECT_EQ(NodeAt(path)->SelectedIndex(), TreeImages::Command);
    }
    EXPECT_TRUE(system.boxes.empty());
}

TEST_P(EntryViewTest, WithTheClassicMenuOnWindows11ShowsTheEntriesAtOnce)
{
    // The switch goes into the user's classes, which the store in memory lacks until made.
    Seed({{MainRoot + u"\\Entry", {{u"Extended", Sz(u"")}}}, {u"Software\\Classes", {}, Hive::CurrentUser}});
    system.version = SystemVersion{10, 0, 22631};
    // Asserted, because the line checked at the end depends on the switch being on; if it failed,
    // the test would go on to judge the wrong menu.
    ASSERT_EQ(SwitchClassicMenu(*store, system.shellOwner, true).status, RegStatus::Ok);
    // Runs when the test is left by any path, including an assertion that returns early, so the
    // switch does not stay on in the store. The result has to be kept in a named variable: a
    // temporary would be destroyed at once and switch back before the checks.
    const auto switchBack = OnScopeExit([&] { (void)SwitchClassicMenu(*store, system.shellOwner, false); });
    form->Button1->Click();
    ASSERT_NO_FATAL_FAILURE(ClickNode(R1 + u"\\Entry"));
    // The test of the lines above expects the Windows 11 addition for the same Extended value and
    // the same build; with the classic menu switched on it is gone.
    EXPECT_EQ(form->Label6->Caption(), u"Widoczne: tylko z klawiszem Shift");
}

// TEST_P only describes the tests; without an instantiation none of them would run. It has to
// stand after the class it names.
INSTANTIATE_FOR_STORES(EntryViewTest);

}  // namespace
