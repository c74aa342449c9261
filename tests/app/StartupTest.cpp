// The main window as the constructor leaves it, the "i" switch, the single-instance
// rule and the close confirmation, headless.
#include <gtest/gtest.h>

#include <array>

#include "app/Form5.h"
#include "app/layout/Layout.h"
#include "platform/registry/MemoryStore.h"
#include "support/FakeSystem.h"
#include "support/ForwardingStore.h"
#include "support/ScopedApplication.h"
#include "ui/HintStyle.h"

namespace {

// Counts the keys opened through it.
class CountingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;
    // Counts before forwarding, so a failed open and one that creates the key are counted too.
    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        ++opened;
        return ForwardingStore::OpenKey(parent, path, access, create, out);
    }
    int opened = 0;
};

// The order of the members matters. The counting store refers to the memory store, and the scope
// puts the counting store in use, so each has to outlive the ones declared after it.
class StartupTest : public ::testing::Test {
protected:
    // Makes the form directly and gives the test ownership, so it is gone before any member of the
    // fixture. It is not created through Application, so tests that need a main form call
    // CreateForm instead.
    std::unique_ptr<TForm5> Create() { return std::make_unique<TForm5>(nullptr); }

    MemoryStore memory;
    CountingStore store{memory};
    ScopedRegistryStore storeScope{store};
    FakeSystem system;
    ScopedApplication application;  // last: its forms go before the store and the fakes
};

TEST_F(StartupTest, ConstructorLeavesAnEmptyWindowWithTheProgramsLook)
{
    auto form = Create();
    EXPECT_EQ(form->Caption(), u"Kontekstor");
    EXPECT_EQ(form->ClientWidth(), 689);
    EXPECT_EQ(form->ClientHeight(), 748);
    EXPECT_EQ(form->BorderStyle(), TBorderStyle::bsSingle);
    EXPECT_FALSE(form->MaximizeBox());
    EXPECT_TRUE(form->KeyPreview());
    EXPECT_EQ(form->Color(), 0xEBD7C3);
    EXPECT_EQ(form->Font().Name, u"Segoe UI");
    EXPECT_EQ(form->Font().Height, 12);
    EXPECT_EQ(form->PopupMenu(), form->PopupMenu1);

    EXPECT_EQ(form->Label1->Caption(), u"");
    EXPECT_EQ(form->Label3->Caption(), u"");
    EXPECT_EQ(form->Label1->Font().Color, 200);
    EXPECT_EQ(form->Label3->Font().Color, 200);
    EXPECT_FALSE(form->Label2->Enabled());
    // The lock is on at the start: CheckBox10 is ticked and Button2 is disabled with it.
    EXPECT_TRUE(form->CheckBox10->Checked());
    EXPECT_FALSE(form->Button2->Enabled());
    // All the check boxes except CheckBox10, which is the one that starts ticked.
    for (TCheckBox* box : {form->CheckBox1, form->CheckBox2, form->CheckBox3, form->CheckBox4, form->CheckBox5,
                           form->CheckBox6, form->CheckBox7, form->CheckBox8, form->CheckBox9, form->CheckBox11,
                           form->CheckBox12}) {
        EXPECT_FALSE(box->Checked()) << StringToUtf8(box->Name());
    }
    EXPECT_EQ(form->TreeView1->Items().GetCount(), 0);
    EXPECT_EQ(form->TreeView1->Images(), form->ImageList1);
    // Tree nodes refer to their pictures by index into this list, so adding or removing a picture
    // shifts the meaning of the indexes after it.
    EXPECT_EQ(form->ImageList1->Count(), 17);
    for (const TLabel* line : {form->Label4, form->Label5, form->Label6, form->Label7}) {
        SCOPED_TRACE(StringToUtf8(line->Name()));
        EXPECT_EQ(line->Caption(), u"");
        EXPECT_TRUE(line->WordWrap());
    }
    EXPECT_EQ(form->TreeView1->Indent(), 19);
    EXPECT_TRUE(form->TreeView1->ReadOnly());
}

TEST_F(StartupTest, ConstructorSetsUpTheFieldsAndReadsNoKey)
{
    auto form = Create();
    // No view yet: the main menu, files and folders views are 1, 2 and 3, as the test of the wired
    // events shows.
    EXPECT_EQ(form->CurrentView, 0);
    EXPECT_EQ(form->KeyPaths->Count(), 0);
    EXPECT_EQ(form->PositionValue, u"");
    EXPECT_EQ(form->SelectedKeyName, u"");
    EXPECT_EQ(form->SelectedIndex, 0);
    EXPECT_EQ(form->CommandFlagsValue, 0);
    // Asserted because the next two lines read through it.
    ASSERT_TRUE(form->Registry);
    EXPECT_EQ(form->Registry->Access(), 0x20019u);
    EXPECT_EQ(form->Registry->RootKey(), Hive::ClassesRoot);
    // The constructor prepares the registry object, with its access and root key, but opens
    // nothing through the store.
    EXPECT_EQ(store.opened, 0) << "no key is read before the user asks for a menu";
    // Set on the shared Application and not on the form, so it is read from there after the form
    // exists.
    EXPECT_EQ(Application->HintHidePause, 30000);
    EXPECT_TRUE(system.beeps.empty());
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(StartupTest, MenuStyleIsCompleteWhenTheConstructorEnds)
{
    auto form = Create();
    // Has to hold before the reference below is taken from it.
    ASSERT_TRUE(form->MenuStyle);
    const TMenuStyle& s = *form->MenuStyle;
    EXPECT_EQ(s.NormalBackColor, 0xF3ECE9);
    EXPECT_EQ(s.SelectedBackColor, 0xEBFBFA);
    EXPECT_EQ(s.NormalTextColor, 0x886644);
    EXPECT_EQ(s.SelectedTextColor, 0x323232);
    EXPECT_EQ(s.FrameColor, 0x88CFE6);
    EXPECT_EQ(s.TextX, 25);
    EXPECT_EQ(s.TextY, 6);
    EXPECT_EQ(s.FontSize, 12);
    EXPECT_TRUE(s.NormalStyle.Empty());
    EXPECT_TRUE(s.SelectedStyle.Empty());
}

// An item of the context menu as the layout makes it.
struct MenuRow {
    String name, caption;
    // A pointer to member, so a table of rows can name the form's fields before it is applied to a
    // particular form.
    TMenuItem* TForm5::*member;
};

// `item` is the row's item, in its member, measured and drawn by the program.
void ExpectItemOf(const TForm5& form, const TMenuItem* item, const MenuRow& row)
{
    SCOPED_TRACE(StringToUtf8(row.name));
    EXPECT_EQ(item->Name(), row.name);
    EXPECT_EQ(item->Caption(), row.caption);
    // Compares addresses: the form's field must hold this very item of the menu, not another one
    // with an equal name.
    EXPECT_EQ(item, form.*row.member);
    EXPECT_TRUE(item->OnMeasureItem);
    EXPECT_TRUE(item->OnDrawItem);
}

TEST_F(StartupTest, PopupMenuHasItsSixteenItemsInOrder)
{
    auto form = Create();
    // The position in this list is the expected position in the menu. A caption of "-" makes a
    // separator, and separators are counted like any other item.
    const std::vector<MenuRow> expected = {
        {u"InfooDodajmenu1", u"Podstawowe informacje", &TForm5::InfooDodajmenu1},
        {u"UruchomRegedit1", u"Uruchom Regedit", &TForm5::UruchomRegedit1},
        {u"N1", u"-", &TForm5::N1},
        {u"Pokamenugwne1", u"Pokaż menu główne", &TForm5::Pokamenugwne1},
        {u"Pokamenudlaplikw1", u"Pokaż menu dla plików", &TForm5::Pokamenudlaplikw1},
        {u"Pokamenudlafolderw1", u"Pokaż menu dla folderów", &TForm5::Pokamenudlafolderw1},
        {u"Pokainnemenu1", u"Pokaż inne menu", &TForm5::Pokainnemenu1},
        {u"Szukaj1", u"Szukaj ....", &TForm5::Szukaj1},
        {u"N2", u"-", &TForm5::N2},
        {u"Cofnijostatnizmian1", u"Cofnij ostatnią zmianę", &TForm5::Cofnijostatnizmian1},
        {u"Pokakopiezapasowe1", u"Pokaż kopie zapasowe", &TForm5::Pokakopiezapasowe1},
        {u"Eksportuj1", u"Eksportuj ....", &TForm5::Eksportuj1},
        {u"Importuj1", u"Importuj ....", &TForm5::Importuj1},
        {u"Zapiszzmianyztejsesji1", u"Zapisz zmiany z tej sesji ....", &TForm5::Zapiszzmianyztejsesji1},
        {u"N3", u"-", &TForm5::N3},
        {u"KlasycznemenuWindows111", u"Klasyczne menu Windows 11", &TForm5::KlasycznemenuWindows111},
    };
    // Asserted first, because the loop asks the menu for an item at each index of the expected
    // list.
    ASSERT_EQ(form->PopupMenu1->Count(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(StringToUtf8(expected[i].name));
        TMenuItem* item = form->PopupMenu1->Item(static_cast<int>(i));
        // Every item is measured and drawn by the program; the separators do nothing,
        // and the item of a submenu opens it instead.
        ExpectItemOf(*form, item, expected[i]);
        // Checks both directions. "Szukaj1" must have a click handler, while "N1" as a separator
        // and "Pokainnemenu1" as the parent of a submenu must have none.
        EXPECT_EQ(static_cast<bool>(item->OnClick), !item->IsSeparator() && item->Count() == 0);
    }
    EXPECT_TRUE(form->N1->IsSeparator());
    EXPECT_TRUE(form->N2->IsSeparator());
    EXPECT_TRUE(form->N3->IsSeparator());
    // What the menu shows of them is set each time it opens.
    EXPECT_TRUE(form->PopupMenu1->OnPopup);
}

TEST_F(StartupTest, ShowOtherMenusOpensItsItemsInOrder)
{
    auto form = Create();
    const std::vector<MenuRow> expected = {
        {u"Menupulpitu1", u"Menu pulpitu", &TForm5::Menupulpitu1},
        {u"Menufolderwnadysku1", u"Menu folderów na dysku", &TForm5::Menufolderwnadysku1},
        {u"Menudyskw1", u"Menu dysków", &TForm5::Menudyskw1},
        {u"Menuplikwifolderw1", u"Menu plików i folderów", &TForm5::Menuplikwifolderw1},
        {u"Menutabiblioteki1", u"Menu tła biblioteki", &TForm5::Menutabiblioteki1},
        {u"Menutypupliku1", u"Menu typu pliku ....", &TForm5::Menutypupliku1},
        {u"Caemenupliku1", u"Całe menu pliku ....", &TForm5::Caemenupliku1},
        {u"Caemenufolderu1", u"Całe menu folderu", &TForm5::Caemenufolderu1},
        {u"Caemenupulpitu1", u"Całe menu pulpitu", &TForm5::Caemenupulpitu1},
        {u"MenuNowy1", u"Menu Nowy", &TForm5::MenuNowy1},
    };
    TMenuItem* other = form->Pokainnemenu1;
    ASSERT_EQ(other->Count(), static_cast<int>(expected.size()));
    EXPECT_FALSE(other->OnClick);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(StringToUtf8(expected[i].name));
        TMenuItem* item = other->Item(static_cast<int>(i));
        ExpectItemOf(*form, item, expected[i]);
        EXPECT_EQ(item->Parent(), other);
        // Find is called on the whole popup menu, so this also shows that it reaches items inside
        // a submenu.
        EXPECT_EQ(form->PopupMenu1->Find(expected[i].name), item);
        EXPECT_TRUE(item->OnClick);
        // The submenu has no further level, so each of its items has to act by itself.
        EXPECT_EQ(item->Count(), 0);
    }
}

TEST_F(StartupTest, EveryLayoutRowFillsItsOwnMemberWithAControlOfItsKind)
{
    auto form = Create();
    const auto rows = Layout::Controls();
    // The loop uses one index for the rows and the form's controls, so their counts must agree
    // first.
    ASSERT_EQ(form->Controls().size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Layout::ControlEntry& row = rows[i];
        SCOPED_TRACE(StringToUtf8(row.name));
        TControl* control = row.member.get(*form);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control, form->Controls()[i]) << "controls are created in layout order";
        EXPECT_EQ(control->Name(), row.name) << "the row's member holds the row's control";
        EXPECT_EQ(control->Left(), row.left);
        EXPECT_EQ(control->Height(), row.height);
        // Comparing the two truth values catches a handler the row names but the control lacks,
        // and also one the control has although its row names none.
        EXPECT_EQ(static_cast<bool>(control->OnClick), row.events.click != nullptr);
        EXPECT_EQ(static_cast<bool>(control->OnKeyUp), row.events.keyUp != nullptr);
        EXPECT_EQ(static_cast<bool>(control->OnMouseMove), row.events.mouseMove != nullptr);
        EXPECT_EQ(static_cast<bool>(control->OnMouseLeave), row.events.mouseLeave != nullptr);
    }
    for (const Layout::MenuItemEntry& row : Layout::PopupItems()) {
        SCOPED_TRACE(StringToUtf8(row.name));
        TMenuItem* item = (*form).*row.member;
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->Name(), row.name);
        // A row can make its item clickable in two ways, with a click handler of its own or with a
        // view to show. A row with neither leaves the item without OnClick.
        EXPECT_EQ(static_cast<bool>(item->OnClick), row.click != nullptr || row.view != Views::None);
    }
}

TEST_F(StartupTest, WiredEventsReachTheFormsHandlers)
{
    auto form = Create();
    form->Button1->Click();  // "Pokaż": the main menu view
    EXPECT_EQ(form->CurrentView, 1);
    // Goes through the item's click and not straight to a handler, so a missing connection would
    // leave CurrentView at 1. The store is empty here, and the view changes all the same.
    form->Pokamenudlaplikw1->Click();
    EXPECT_EQ(form->CurrentView, 2);
    form->Pokamenudlafolderw1->Click();
    EXPECT_EQ(form->CurrentView, 3);
}

TEST_F(StartupTest, EveryEditCheckBoxAndButtonHasItsHintSwitchedOn)
{
    auto form = Create();
    int hinted = 0;
    for (TControl* control : form->Controls()) {
        // A pointer cast gives null for a control of another kind, so the three casts together ask
        // whether it is an edit line, a check box or a button.
        const bool wantsHint = dynamic_cast<TEdit*>(control) || dynamic_cast<TCheckBox*>(control) ||
                               dynamic_cast<TButton*>(control);
        // Works in both directions: the kinds named above must show a hint, and the other controls
        // must neither show nor hold one.
        EXPECT_EQ(control->ShowHint(), wantsHint) << StringToUtf8(control->Name());
        EXPECT_EQ(!control->Hint().empty(), wantsHint) << StringToUtf8(control->Name());
        hinted += wantsHint ? 1 : 0;
    }
    // 3 edit lines + 12 check boxes + 5 buttons. A new control of these kinds changes the sum.
    EXPECT_EQ(hinted, 20);
    EXPECT_EQ(form->CheckBox12->Caption(), u"Dodaj tylko dla mnie");
    EXPECT_EQ(form->CheckBox12->Hint(), u"Dodaj nowe menu tylko dla bieżącego użytkownika");
    EXPECT_EQ(form->CheckBox10->Hint(), u"Blokada przycisku usuń. Chroni przed przypadkowym usunięciem klucza.");
    EXPECT_EQ(form->CheckBox10->Caption(), u"Zablokuj\\Odblokuj Usuń");
}

TEST_F(StartupTest, TheSwitchBoxStandsBelowTheSubmenuSeparators)
{
    auto form = Create();
    const TCheckBox* box = form->CheckBox11;
    EXPECT_EQ(box->Caption(), u"Wyłącz to menu");
    EXPECT_EQ(box->Hint(), u"Wyłącz wybrane menu bez usuwania go");
    EXPECT_TRUE(box->ShowHint());
    // Left, top, width and height in one comparison.
    EXPECT_EQ((std::array{box->Left(), box->Top(), box->Width(), box->Height()}), (std::array{448, 531, 161, 17}));
    EXPECT_EQ(box->Font().Height, 16);
    EXPECT_EQ(box->Font().Style, TFontStyles{TFontStyle::fsBold});
    EXPECT_FALSE(box->Checked());
    // Follows CheckBox9 directly: in the full order checked by the next test they stand at 12 and
    // 13.
    EXPECT_EQ(box->TabOrder(), form->CheckBox9->TabOrder() + 1);
    ASSERT_TRUE(box->OnMouseMove);
    ASSERT_TRUE(box->OnMouseLeave);
}

TEST_F(StartupTest, TabOrderFollowsTheLayout)
{
    auto form = Create();
    // The index in this list is the expected tab order. It does not follow the control names:
    // CheckBox11 and CheckBox12 come before Edit3, and CheckBox10 stands at 17, after Button2.
    const std::vector<TControl*> order = {form->Button1,   form->TreeView1, form->Edit1,      form->Edit2,
                                          form->CheckBox1, form->CheckBox2, form->CheckBox3,  form->CheckBox4,
                                          form->CheckBox5, form->CheckBox6, form->CheckBox7,  form->CheckBox8,
                                          form->CheckBox9, form->CheckBox11, form->CheckBox12, form->Edit3,
                                          form->Button2,
                                          form->CheckBox10, form->Button3,  form->Button4,    form->Button5};
    for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i]->TabOrder(), static_cast<int>(i));
}

// A screen with its scale, and the window position expected on it; 96 DPI is the unscaled size.
struct CentreCase {
    int screenWidth, screenHeight, dpi;
    int left, top;
};

// StartupTest already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CentreOnScreenTest : public StartupTest, public ::testing::WithParamInterface<CentreCase> {};

// The 1920 wide screen at 96 DPI tells the two roundings apart: 960 - 344 is 616, while (1920 -
// 689) / 2 would give 615. The 640 x 480 screen gives -24 and -134, so a window larger than the
// screen keeps its negative position and is not moved back to 0.
TEST_P(CentreOnScreenTest, DividesEachTermBeforeSubtracting)
{
    // The screen has to be set before Create, because the position is worked out while the form is
    // constructed.
    system.screenWidth = GetParam().screenWidth;
    system.screenHeight = GetParam().screenHeight;
    system.dpi = GetParam().dpi;
    auto form = Create();
    EXPECT_EQ(form->Left(), GetParam().left);
    EXPECT_EQ(form->Top(), GetParam().top);
}

// 689 / 2 = 344 and 748 / 2 = 374, remainders dropped before the subtraction. At
// another scale the client size is scaled first: 689 x 748 is 861 x 935 at 120 DPI,
// 1034 x 1122 at 144 and 1378 x 1496 at 192.
INSTANTIATE_TEST_SUITE_P(Screens, CentreOnScreenTest,
                         ::testing::Values(CentreCase{1920, 1080, 96, 960 - 344, 540 - 374},
                                           CentreCase{1281, 1023, 96, 640 - 344, 511 - 374},
                                           CentreCase{640, 480, 96, 320 - 344, 240 - 374},
                                           CentreCase{1920, 1080, 120, 960 - 430, 540 - 467},
                                           CentreCase{1920, 1080, 144, 960 - 517, 540 - 561},
                                           CentreCase{2560, 1440, 192, 1280 - 689, 720 - 748}),
                         [](const auto& param) {
                             // Test names may hold just letters, digits and underscores and must
                             // be unique. The scale is part of the name because 1920 x 1080
                             // appears three times.
                             return std::to_string(param.param.screenWidth) + "x" +
                                    std::to_string(param.param.screenHeight) + "_" +
                                    std::to_string(param.param.dpi) + "dpi";
                         });

struct SwitchCase {
    std::vector<String> arguments;
    // 748 is the normal height; the switch adds 39 and makes it 787.
    int clientHeight;
    // Becomes the test's name, so it has to be unique and spell out signs, as in "dash_i" for
    // "-i".
    const char* label;
};

class TallSwitchTest : public StartupTest, public ::testing::WithParamInterface<SwitchCase> {};

// The position must not follow the greater height: Top stays at 540 - 374 = 166, while centring
// 787 would give 540 - 393 = 147.
TEST_P(TallSwitchTest, OnlyExactlyIAsFirstArgumentShowsLabel1)
{
    // Set before Create, because the constructor decides the height.
    system.arguments = GetParam().arguments;
    auto form = Create();
    EXPECT_EQ(form->ClientHeight(), GetParam().clientHeight);
    // The window was centred for the normal height and grows downwards.
    EXPECT_EQ(form->Top(), 1080 / 2 - 748 / 2);
}

// The match is exact: a capital, a prefix or a doubled letter keeps the normal height, and so does
// "i" in second place. Further arguments after a first "i" do no harm. No arguments and one empty
// argument are separate cases.
INSTANTIATE_TEST_SUITE_P(Arguments, TallSwitchTest,
                         ::testing::Values(SwitchCase{{}, 748, "none"}, SwitchCase{{u"i"}, 787, "i"},
                                           SwitchCase{{u"i", u"x"}, 787, "i_then_x"},
                                           SwitchCase{{u"I"}, 748, "capital_I"}, SwitchCase{{u"-i"}, 748, "dash_i"},
                                           SwitchCase{{u"/i"}, 748, "slash_i"}, SwitchCase{{u"ii"}, 748, "ii"},
                                           SwitchCase{{u"x", u"i"}, 748, "i_second"},
                                           SwitchCase{{u""}, 748, "empty"}),
                         [](const auto& param) { return std::string(param.param.label); });

TEST_F(StartupTest, FirstInstanceCreatesTheOwnedMutexAndRuns)
{
    // Run before the form is created, in the order of a normal start. The mutex that marks the
    // running program is asked for once, and as initially owned.
    Application->Initialize();
    TForm5* form = nullptr;
    Application->CreateForm(form);
    ASSERT_NE(form, nullptr);
    // The form made through CreateForm becomes the main form without a separate call.
    EXPECT_EQ(Application->MainForm(), form);
    EXPECT_EQ(system.createdMutexes, std::vector<String>{u"KOLVEX10_22023"});
    EXPECT_EQ(system.mutexInitialOwners, std::vector<bool>{true});
    EXPECT_FALSE(Application->Terminated());
    EXPECT_TRUE(system.boxes.empty());
}

TEST_F(StartupTest, SecondInstanceTerminatesSilently)
{
    // Makes the fake report the mutex as already there, as if another copy of the program were
    // running.
    system.existingMutexes.insert(u"KOLVEX10_22023");
    Application->Initialize();
    TForm5* form = nullptr;
    // The form is still created after the program has been told to terminate, which is why the
    // lines below can use it.
    Application->CreateForm(form);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_TRUE(system.boxes.empty());
    // Run returns at once: the window is never shown.
    form->SetVisible(false);
    // The form was hidden just before, so a Run that showed it would be noticed by the check
    // below.
    Application->Run();
    EXPECT_FALSE(form->Visible());
}

TEST_F(StartupTest, CloseAsksAndOnlyNoKeepsTheWindow)
{
    Application->Initialize();
    TForm5* form = nullptr;
    // Created through Application so that it is the main form, whose closing ends the program; a
    // form from Create would not be.
    Application->CreateForm(form);
    const RecordedBox question{u"Na pewno chcesz zamknąć program ?", u"Potwierdź zamknięcie programu", 0x44};

    // The answer the fake gives to the next box; it is set again before the second attempt.
    system.answers = {Win::IdNo};
    // Close returns whether the window really closed. After "No" it returns false, and the program
    // must not be terminated either.
    EXPECT_FALSE(form->Close());
    EXPECT_FALSE(Application->Terminated());
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0], question);

    system.answers = {Win::IdYes};
    EXPECT_TRUE(form->Close());
    EXPECT_TRUE(Application->Terminated());
    // The boxes add up over the test, so the second question is at index 1. It must be the same as
    // the first, since refusing once changes nothing.
    ASSERT_EQ(system.boxes.size(), 2u);
    EXPECT_EQ(system.boxes[1], question);
}

TEST_F(StartupTest, AnExceptionInAHandlerIsShownAndTheProgramGoesOn)
{
    auto form = Create();
    // Replaces the handler that the layout connected, so the click does nothing but throw.
    form->Button3->OnClick = [](TObject*) { throw Exception(u"Failed to set data for 'icon'"); };
    // If the exception left Click, the test would end here; instead it is turned into a box.
    form->Button3->Click();
    ASSERT_EQ(system.boxes.size(), 1u);
    // The message was thrown without a full stop, and the box adds one.
    EXPECT_EQ(system.boxes[0].text, u"Failed to set data for 'icon'.");
    EXPECT_EQ(system.boxes[0].flags, Win::MbIconError);
    // The second click shows a second box, so the first exception did not disconnect the handler
    // or stop the program.
    form->Button3->Click();
    EXPECT_EQ(system.boxes.size(), 2u);
}

// A plain TEST, because a hint style needs neither a form nor the fakes.
TEST(HintStyleTest, StartsEmptyAndResetKeepsTheLook)
{
    THintStyle style;
    EXPECT_EQ(style.Width, 0);
    EXPECT_TRUE(style.TextStyle.Empty());
    SetHintStyle(style, 340, 40, 0xF3ECE9, 20, 10, 12, 0x886644, {TFontStyle::fsBold});
    // Gives OffsetX a value other than 0, so the 0 expected below proves that the reset cleared
    // it.
    SetHintOffset(style, -200, 0);
    // Clears the size and the offset and leaves the colours, text position, text size and bold as
    // they were. A style can so be used for the next hint without setting its look again.
    ResetHintSize(style);
    EXPECT_EQ(style.Width, 0);
    EXPECT_EQ(style.Height, 0);
    EXPECT_EQ(style.OffsetX, 0);
    EXPECT_EQ(style.BackColor, 0xF3ECE9);
    EXPECT_EQ(style.TextColor, 0x886644);
    EXPECT_EQ(style.TextX, 20);
    EXPECT_EQ(style.TextSize, 12);
    EXPECT_TRUE(style.TextStyle.Contains(TFontStyle::fsBold));
}

}  // namespace
