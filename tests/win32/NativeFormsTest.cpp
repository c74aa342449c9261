// A small form shown with real windows: the windows mirror the model, follow its
// changes, and bring the user's input back to it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "app/layout/ResourceIds.h"
#include "platform/forms/Forms.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

// The pixel tests spell these values out again as RGB(195, 215, 235) and RGB(200, 0, 0), so a
// change here has to be made there too.
constexpr TColor kFormColor = RGBColor(195, 215, 235);
constexpr TColor kLabelColor = RGBColor(200, 0, 0);

// Takes the height as a positive number; a model height of 16 is expected to arrive in the native
// font as lfHeight -16. Without bold, the style stays at TFont's default.
TFont Face(int height, bool bold)
{
    TFont font;
    font.Height = height;
    if (bold) font.Style = {TFontStyle::fsBold};
    return font;
}

// Each test starts from a freshly built model whose form has not been shown. The handlers hooked
// up here only record what happened in the fixture's counters and vectors, and the tests compare
// those with the input they sent.
class NativeFormTest : public ::testing::Test {
protected:
    // Builds the model and stops short of showing it. Tests call Show() themselves, so they can
    // still change properties or attach handlers beforehand and see them applied when the windows
    // come up.
    void SetUp() override
    {
        form = std::make_unique<TForm>(u"TestForm");
        form->SetCaption(u"Próba okna");
        form->SetBorderStyle(TBorderStyle::bsSingle);
        form->SetMaximizeBox(false);
        form->SetClientWidth(420);
        form->SetClientHeight(300);
        form->SetPosition(40, 50);
        form->SetColor(kFormColor);

        label = form->Own<TLabel>(form.get(), u"Label1");
        label->SetBounds(8, 8, 150, 21);
        label->SetCaption(u"Etykieta");
        label->SetFont(Face(16, true));
        label->SetFontColor(kLabelColor);

        greyLabel = form->Own<TLabel>(form.get(), u"Label2");
        greyLabel->SetBounds(8, 34, 150, 21);
        greyLabel->SetCaption(u"Opcje menu ....");
        greyLabel->SetFont(Face(16, true));
        // Disabled before the form is shown, so the tests see whether a state set early reaches
        // the window and greys the text.
        greyLabel->SetEnabled(false);

        bevel = form->Own<TBevel>(form.get(), u"Bevel1");
        // Wide and only 2 high: the window for this shape is expected to be a horizontal etched
        // line.
        bevel->SetBounds(8, 60, 300, 2);

        edit = form->Own<TEdit>(form.get(), u"Edit1");
        edit->SetBounds(8, 180, 400, 29);
        edit->SetFont(Face(16, false));
        // Tab orders 0 to 3 follow the order of creation here, so only the later change of the
        // box's order tells the two apart.
        edit->SetTabOrder(0);
        edit->SetHint(u"Aplikacja uruchamiana lub inna akcja");
        edit->SetShowHint(true);

        box = form->Own<TCheckBox>(form.get(), u"CheckBox1");
        box->SetBounds(8, 80, 250, 25);
        box->SetCaption(u"Opcja");
        box->SetFont(Face(16, true));
        box->SetTabOrder(1);
        box->SetHint(u"Separator przed wybranym menu");
        box->SetShowHint(true);
        // Reads the model inside the handler, so a recorded value shows that the mark had already
        // been toggled when OnClick ran.
        box->OnClick = [this](TObject*) { boxClicks.push_back(box->Checked()); };

        // Neither button is given a font, so both show the default one, which the font test
        // expects at height -12 and normal weight.
        button = form->Own<TButton>(form.get(), u"Button1");
        button->SetBounds(8, 260, 75, 25);
        button->SetCaption(u"Pokaż");
        button->SetTabOrder(2);
        button->SetHint(u"Pokaż menu kontekstowe Windows");
        button->SetShowHint(false);  // a hint that is switched off
        button->OnClick = [this](TObject*) { ++buttonClicks; };
        // The coordinates are relative to the button, not to the form or the screen.
        button->OnMouseMove = [this](TObject*, TShiftState, int x, int y) { moves.push_back(POINT{x, y}); };
        button->OnMouseLeave = [this](TObject*) { ++leaves; };

        other = form->Own<TButton>(form.get(), u"Button2");
        other->SetBounds(100, 260, 75, 25);
        other->SetCaption(u"Usuń !");
        other->SetTabOrder(3);
    }

    // Takes the windows down while the whole fixture is still alive, because the handlers write to
    // its members. Pumping afterwards empties the queue, so leftover messages do not run into the
    // next test.
    void TearDown() override
    {
        form->DestroyPeers();
        PumpQueued();
    }

    // Shows the form and waits until it is up, in front and painted. Fails
    // fatally otherwise: call it in ASSERT_NO_FATAL_FAILURE.
    void Show()
    {
        form->Show();
        window = static_cast<HWND>(form->Handle());
        ASSERT_NE(window, nullptr);
        // Keyboard input goes to the foreground window, so tests that send real keys depend on
        // this step.
        SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(window); })) << "the window did not come up";
    }

    // Declared before the form, so it is constructed first and destroyed last; the form's whole
    // life lies inside the backend's.
    ScopedWin32Forms backend;
    std::unique_ptr<TForm> form;
    // These pointers come from the form's Own calls. The fixture only borrows them: it does not
    // delete them, and they must not be used once the form is gone.
    TLabel* label = nullptr;
    TLabel* greyLabel = nullptr;
    TBevel* bevel = nullptr;
    TEdit* edit = nullptr;
    TCheckBox* box = nullptr;
    TButton* button = nullptr;
    TButton* other = nullptr;
    // Set by Show() and not reset when the window is destroyed, which lets the close test ask
    // IsWindow about the old handle.
    HWND window = nullptr;

    std::vector<bool> boxClicks;  // the check mark each click left
    int buttonClicks = 0;
    std::vector<POINT> moves;
    int leaves = 0;
};

// ---------------------------------------------------------------------------- the form

TEST_F(NativeFormTest, WindowHasTheClientSizePositionCaptionAndBorderOfTheModel)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    RECT client{};
    GetClientRect(window, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height themselves.
    EXPECT_EQ(client.right, 420);
    EXPECT_EQ(client.bottom, 300);
    RECT outer{};
    GetWindowRect(window, &outer);
    // The model's position is that of the outer frame, while its width and height describe the
    // client area; hence the two different rectangles.
    EXPECT_EQ(outer.left, 40);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(TextOf(window), L"Próba okna");
    EXPECT_TRUE(IsWindowVisible(window));

    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    EXPECT_TRUE(style & WS_CAPTION);
    EXPECT_TRUE(style & WS_SYSMENU);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);  // not resizable
}

TEST_F(NativeFormTest, ClientHeightAndPositionChangedLaterMoveTheWindow)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // Only the height changes, from 300 to 339. The width and the top left corner must survive the
    // resize of the outer frame.
    form->SetClientHeight(339);
    RECT client{};
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 420);
    EXPECT_EQ(client.bottom, 339);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 40);  // grows downwards from where it was
    EXPECT_EQ(outer.top, 50);

    form->SetPosition(70, 90);
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 70);
    EXPECT_EQ(outer.top, 90);
    GetClientRect(window, &client);
    // Moving the form must not bring back the old height of 300.
    EXPECT_EQ(client.bottom, 339);

    form->SetCaption(u"Kontekstor");
    EXPECT_EQ(TextOf(window), L"Kontekstor");
}

TEST_F(NativeFormTest, IconComesFromTheModulesResourceOrTheSystem)
{
    // A precondition for the rest: with a null module the search covers the running executable,
    // and without the icon there the checks below would say nothing about the form.
    ASSERT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(KX_IDI_MAIN), RT_GROUP_ICON), nullptr)
        << "the test program carries the program's resources";
    // A shared system icon: loading it again gives the same handle, so handles can be compared
    // directly, and it must not be destroyed.
    const auto systemIcon = reinterpret_cast<LRESULT>(LoadIconW(nullptr, IDI_APPLICATION));

    form->SetIconResource(KX_IDI_MAIN);
    ASSERT_NO_FATAL_FAILURE(Show());
    const LRESULT big = SendMessageW(window, WM_GETICON, ICON_BIG, 0);
    const LRESULT small = SendMessageW(window, WM_GETICON, ICON_SMALL, 0);
    EXPECT_NE(big, 0);
    EXPECT_NE(small, 0);
    EXPECT_NE(big, systemIcon);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(reinterpret_cast<HICON>(small), &info));
    BITMAP bits{};
    // A monochrome icon has no colour bitmap, so the mask is measured instead. Only the width is
    // compared, since such a mask is twice as high as the icon.
    GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bits), &bits);
    EXPECT_EQ(bits.bmWidth, GetSystemMetrics(SM_CXSMICON));
    // GetIconInfo creates new bitmaps that belong to the caller; the icon itself stays with the
    // form.
    if (info.hbmColor) DeleteObject(info.hbmColor);
    if (info.hbmMask) DeleteObject(info.hbmMask);

    TForm plain(u"Plain");
    plain.SetIconResource(4242);  // no such icon
    plain.SetClientWidth(100);
    plain.SetClientHeight(50);
    plain.Show();
    EXPECT_EQ(SendMessageW(static_cast<HWND>(plain.Handle()), WM_GETICON, ICON_BIG, 0), systemIcon);
}

TEST_F(NativeFormTest, CloseAsksTheCloseQueryAndDestroysTheWindowOnlyWhenAllowed)
{
    // The handler captures this by reference, so the same query refuses the first close and
    // permits the second.
    bool allow = false;
    int asked = 0;
    form->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++asked;
        canClose = allow;
    };
    ASSERT_NO_FATAL_FAILURE(Show());

    // SendMessageW returns after the window has handled the message, so the outcome can be checked
    // at once without pumping.
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_FALSE(form->Closed());

    allow = true;
    // Fetched before the close, because afterwards the handle is needed to show that the child
    // window went down with the form.
    HWND editWindow = NativeOf(*edit);
    SendMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(editWindow));
    EXPECT_TRUE(form->Closed());
    // The model has to drop its handle as well; a stale one would name a window that no longer
    // exists.
    EXPECT_EQ(form->Handle(), nullptr);
    // The model goes on without windows.
    edit->SetText(u"bez okna");
    EXPECT_EQ(edit->Text(), u"bez okna");
}

// ------------------------------------------------------------------------ the controls

struct ControlCase {
    const char* name;
    // Compared without regard to case, as Windows itself treats class names.
    const wchar_t* className;
    bool tabStop;
};

TEST_F(NativeFormTest, EveryControlHasAWindowWithTheModelsPlaceTextAndState)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const std::vector<std::pair<TControl*, ControlCase>> cases = {
        {label, {"Label1", L"Static", false}},   {greyLabel, {"Label2", L"Static", false}},
        {bevel, {"Bevel1", L"Static", false}},   {edit, {"Edit1", L"Edit", true}},
        {box, {"CheckBox1", L"Button", true}},   {button, {"Button1", L"Button", true}},
        {other, {"Button2", L"Button", true}},
    };
    for (const auto& [control, c] : cases) {
        SCOPED_TRACE(c.name);
        HWND hwnd = NativeOf(*control);
        // Fatal, because the remaining checks of this round would be meaningless without a window.
        ASSERT_NE(hwnd, nullptr);
        EXPECT_EQ(GetParent(hwnd), window);
        EXPECT_EQ(_wcsicmp(ClassOf(hwnd).c_str(), c.className), 0) << ClassOf(hwnd).c_str();
        const RECT r = BoundsInParent(hwnd);
        EXPECT_EQ(r.left, control->Left());
        EXPECT_EQ(r.top, control->Top());
        if (dynamic_cast<TLabel*>(control)) {
            // Labels grow to show their caption on one line.
            EXPECT_GE(r.right - r.left, control->Width());
            EXPECT_GE(r.bottom - r.top, control->Height());
        } else {
            EXPECT_EQ(r.right - r.left, control->Width());
            EXPECT_EQ(r.bottom - r.top, control->Height());
        }
        EXPECT_EQ(IsWindowEnabled(hwnd) != FALSE, control->Enabled());
        EXPECT_TRUE(IsWindowVisible(hwnd));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
        // Labels and the bevel must stay out of the Tab sequence; the edit, the check box and both
        // buttons take part in it.
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabStop);
        if (auto* captioned = dynamic_cast<TCaptionControl*>(control)) {
            EXPECT_EQ(TextOf(hwnd), ToWide(captioned->Caption()));
        }
    }
    // Check boxes are not automatic: the model does the toggling.
    EXPECT_EQ(GetWindowLongPtrW(NativeOf(*box), GWL_STYLE) & BS_TYPEMASK, BS_CHECKBOX);
    EXPECT_EQ(GetWindowLongPtrW(NativeOf(*bevel), GWL_STYLE) & SS_TYPEMASK, SS_ETCHEDHORZ);
    // An edit control takes about 32,000 typed characters by default. The raised limit is what
    // leaves room for very long text.
    EXPECT_EQ(SendMessageW(NativeOf(*edit), EM_GETLIMITTEXT, 0, 0), 0x7FFFFFFE);
}

TEST_F(NativeFormTest, WindowsFollowTheModelsChanges)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // The window is read straight after each setter below, with no pumping between, so a setter
    // has to update its window before it returns.
    HWND hwnd = NativeOf(*button);

    button->SetBounds(20, 250, 90, 30);
    RECT r = BoundsInParent(hwnd);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 250);
    EXPECT_EQ(r.right - r.left, 90);
    EXPECT_EQ(r.bottom - r.top, 30);

    button->SetCaption(u"Zmień nazwę");
    EXPECT_EQ(TextOf(hwnd), L"Zmień nazwę");
    button->SetEnabled(false);
    EXPECT_FALSE(IsWindowEnabled(hwnd));
    button->SetEnabled(true);
    EXPECT_TRUE(IsWindowEnabled(hwnd));
    button->SetVisible(false);
    EXPECT_FALSE(IsWindowVisible(hwnd));
    button->SetVisible(true);
    EXPECT_TRUE(IsWindowVisible(hwnd));

    box->SetChecked(true);
    EXPECT_EQ(SendMessageW(NativeOf(*box), BM_GETCHECK, 0, 0), BST_CHECKED);
    box->SetChecked(false);
    EXPECT_EQ(SendMessageW(NativeOf(*box), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_TRUE(boxClicks.empty());  // setting the mark is not a click

    label->SetCaption(u"Menu główne ....");
    EXPECT_EQ(TextOf(NativeOf(*label)), L"Menu główne ....");
    edit->SetText(u"C:\\Windows\\notepad.exe \"%1\"");
    EXPECT_EQ(TextOf(NativeOf(*edit)), L"C:\\Windows\\notepad.exe \"%1\"");
}

TEST_F(NativeFormTest, ALabelIsWideEnoughForItsCaption)
{
    // Starts narrow, so that the later caption cannot fit unless the window grows.
    label->SetBounds(8, 8, 50, 21);  // the layout's size for the caption "Label1"
    ASSERT_NO_FATAL_FAILURE(Show());
    label->SetCaption(u"Menu pliku .... i jeszcze dłuższy opis");
    HWND hwnd = NativeOf(*label);
    RECT r = BoundsInParent(hwnd);
    HDC dc = GetDC(hwnd);
    // A fresh device context holds the system font. Measuring with the label's own font is what
    // makes the width comparable with the window.
    auto previous = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0)));
    SIZE text{};
    const std::wstring caption = TextOf(hwnd);
    GetTextExtentPoint32W(dc, caption.c_str(), static_cast<int>(caption.size()), &text);
    // The label's font must be out of the device context before that is released, as the font
    // belongs to the control.
    SelectObject(dc, previous);
    ReleaseDC(hwnd, dc);
    // Guards the test itself: if the caption fitted into 50 pixels, the next check would pass
    // without any growth.
    EXPECT_GT(text.cx, 50);
    EXPECT_GE(r.right - r.left, text.cx);
    // The label grows to the right; its left edge stays put.
    EXPECT_EQ(r.left, 8);
}

TEST_F(NativeFormTest, FontsHaveTheModelsCharacterHeightWeightAndFaceAndAreShared)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    auto fontOf = [](const TControl& control) {
        return reinterpret_cast<HFONT>(SendMessageW(NativeOf(control), WM_GETFONT, 0, 0));
    };
    struct FontCase {
        const TControl* control;
        LONG height;
        LONG weight;
    };
    // A negative lfHeight asks for a character height rather than a cell height, so a model height
    // of 16 has to show up as -16.
    for (const FontCase& c : {FontCase{label, -16, FW_BOLD}, FontCase{edit, -16, FW_NORMAL},
                              FontCase{box, -16, FW_BOLD}, FontCase{button, -12, FW_NORMAL}}) {
        SCOPED_TRACE(StringToUtf8(c.control->Name()));
        HFONT font = fontOf(*c.control);
        ASSERT_NE(font, nullptr);
        LOGFONTW logical{};
        ASSERT_TRUE(GetObjectW(font, sizeof(logical), &logical));
        EXPECT_EQ(logical.lfHeight, c.height);
        EXPECT_EQ(logical.lfWeight, c.weight);
        EXPECT_STREQ(logical.lfFaceName, L"Segoe UI");
    }
    // Equal fonts share one handle; a different one has its own.
    EXPECT_EQ(fontOf(*label), fontOf(*box));
    // The second label is disabled but has the same font, so greying must not lead to a separate
    // handle.
    EXPECT_EQ(fontOf(*label), fontOf(*greyLabel));
    EXPECT_EQ(fontOf(*button), fontOf(*other));
    EXPECT_NE(fontOf(*label), fontOf(*edit));

    // Sharing also holds for a font assigned after the windows exist: the button leaves the
    // default font and joins the label's handle.
    button->SetFont(Face(16, true));
    EXPECT_EQ(fontOf(*button), fontOf(*label));
}

TEST_F(NativeFormTest, TabGoesThroughTheControlsInTheirTabOrder)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    // Walks the dialog's tab stops as Windows sees them. A null start gives the first item, and
    // the search wraps round at the end, so the walk stops on meeting the first item again.
    auto tabOrder = [&] {
        std::vector<HWND> order;
        HWND first = GetNextDlgTabItem(window, nullptr, FALSE);
        for (HWND h = first; h; h = GetNextDlgTabItem(window, h, FALSE)) {
            // The first pass has h equal to first as well; the check for an empty list lets it
            // through.
            if (!order.empty() && h == first) break;
            order.push_back(h);
            // Ends the walk if the sequence circles without coming back to its first item.
            if (order.size() > 10) break;
        }
        return order;
    };
    EXPECT_EQ(tabOrder(), (std::vector<HWND>{NativeOf(*edit), NativeOf(*box), NativeOf(*button), NativeOf(*other)}));

    // Moves the box behind orders 0, 2 and 3 without renumbering the others, so gaps in the order
    // must be accepted.
    box->SetTabOrder(7);
    EXPECT_EQ(tabOrder(), (std::vector<HWND>{NativeOf(*edit), NativeOf(*button), NativeOf(*other), NativeOf(*box)}));

    // The Tab key itself, through the message loop's dialog keys.
    SetFocus(NativeOf(*edit));
    // The box is last by now, so one Tab from the edit has to land on the button.
    SendKey(VK_TAB);
    EXPECT_TRUE(PumpUntil([&] { return GetFocus() == NativeOf(*button); }));
}

// ------------------------------------------------------------------------- user input

TEST_F(NativeFormTest, AHundredThousandCharacterTextGoesIntoTheEditAndComesBackUnchanged)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    String text;
    text.reserve(100000);
    const String pieces[] = {u"C:\\Program Files\\", u"zażółć gęślą jaźń ", u"\U0001F600", u" \"%1\" ", u"ĄĆĘŁŃÓŚŹŻ"};
    // Appends whole pieces in rotation until the length is reached or passed; the resize then cuts
    // to exactly 100000 UTF-16 units, possibly in the middle of a piece.
    for (std::size_t i = 0; text.size() < 100000; ++i) text += pieces[i % std::size(pieces)];
    text.resize(100000);
    // The mask keeps the top six bits, which are 0xD800 for the first half of a surrogate pair.
    // U+1F600 is D83D DE00: if the cut falls after D83D, that unit gives 0xD800 and is replaced by
    // x, leaving the length unchanged.
    if ((text.back() & 0xFC00) == 0xD800) text.back() = u'x';  // no half of a pair at the end

    edit->SetText(text);
    HWND hwnd = NativeOf(*edit);
    EXPECT_EQ(GetWindowTextLengthW(hwnd), 100000);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both long strings.
    EXPECT_TRUE(TextOf(hwnd) == ToWide(text));
    EXPECT_EQ(edit->Text(), text);  // no echo changed the model

    // The same text typed in (here: set on the window) reaches the model.
    const String typed = text.substr(1) + u"!";
    // The temporary wide string lives until the end of this statement, and SendMessageW does not
    // return before the text is taken over, so the pointer stays valid.
    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(ToWide(typed).c_str()));
    // One character was dropped and one added, so the length is again 100000; it takes the next
    // line to show that the content is the new one.
    EXPECT_EQ(edit->Text().size(), typed.size());
    EXPECT_TRUE(edit->Text() == typed);
}

TEST_F(NativeFormTest, TextTypedIntoTheEditReachesTheModel)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    HWND hwnd = NativeOf(*edit);
    edit->SetText(u"notepad.exe");

    SendMessageW(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"regedit.exe"));
    EXPECT_EQ(edit->Text(), u"regedit.exe");

    // "regedit.exe" has 11 characters, so this puts the caret at the end with nothing selected,
    // and the replacement below becomes an insertion.
    SendMessageW(hwnd, EM_SETSEL, 11, 11);
    SendMessageW(hwnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L" /m \"%1\""));
    EXPECT_EQ(edit->Text(), u"regedit.exe /m \"%1\"");

    // Keys typed with the keyboard.
    SetFocus(hwnd);
    // 0 to -1 selects everything, so the first key replaces the old text instead of adding to it.
    SendMessageW(hwnd, EM_SETSEL, 0, -1);
    // Letters are given as virtual key codes; with no Shift held they arrive in lower case, hence
    // "ab".
    SendKey('A');
    SendKey('B');
    EXPECT_TRUE(PumpUntil([&] { return edit->Text() == u"ab"; })) << StringToUtf8(edit->Text());
}

TEST_F(NativeFormTest, ACheckBoxClickTogglesTheModelOnceAndRunsOnClickOnce)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    HWND hwnd = NativeOf(*box);

    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_TRUE(box->Checked());
    // Exactly one entry: a toggle by the control on top of the model's own, or a second OnClick,
    // would show here or in the mark read next.
    EXPECT_EQ(boxClicks, std::vector<bool>{true});
    EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);

    SendMessageW(hwnd, BM_CLICK, 0, 0);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(boxClicks, (std::vector<bool>{true, false}));
    EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // The space key on the focused box is a click too.
    SetFocus(hwnd);
    SendKey(VK_SPACE);
    // Waits for the third entry, since two clicks have been recorded already. The key arrives
    // through the message queue, unlike BM_CLICK, which is handled before the call returns.
    EXPECT_TRUE(PumpUntil([&] { return boxClicks.size() == 3; }));
    EXPECT_TRUE(box->Checked());
    EXPECT_EQ(SendMessageW(hwnd, BM_GETCHECK, 0, 0), BST_CHECKED);
}

TEST_F(NativeFormTest, AButtonClickRunsOnClickOnce)
{
    int otherClicks = 0;
    other->OnClick = [&](TObject*) { ++otherClicks; };
    ASSERT_NO_FATAL_FAILURE(Show());
    SendMessageW(NativeOf(*button), BM_CLICK, 0, 0);
    EXPECT_EQ(buttonClicks, 1);

    // A real mouse click.
    auto centre = [](HWND hwnd) {
        RECT r{};
        GetClientRect(hwnd, &r);
        return ScreenPoint(hwnd, r.right / 2, r.bottom / 2);
    };
    SendClickAt(centre(NativeOf(*button)));
    EXPECT_TRUE(PumpUntil([&] { return buttonClicks == 2; }));
    // A click on the other button lands after anything the first one still causes.
    SendClickAt(centre(NativeOf(*other)));
    // Fatal, because the count below proves something only after this later click has been
    // handled.
    ASSERT_TRUE(PumpUntil([&] { return otherClicks == 1; }));
    EXPECT_EQ(buttonClicks, 2);
}

TEST_F(NativeFormTest, MouseMovesOverAControlAndLeavingItReachTheModel)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    HWND hwnd = NativeOf(*button);
    // Well inside the button, which is 75 by 25.
    SendMouseMoveTo(ScreenPoint(hwnd, 30, 12));
    ASSERT_TRUE(PumpUntil([&] { return !moves.empty(); }));
    // Looks at the last entry only, as more than one move may have been reported on the way.
    EXPECT_EQ(moves.back().x, 30);
    EXPECT_EQ(moves.back().y, 12);
    EXPECT_EQ(leaves, 0);

    // At y 150 the point lies between the check box, which ends at 105, and the edit, which starts
    // at 180.
    SendMouseMoveTo(ScreenPoint(window, 300, 150));  // the bare form
    EXPECT_TRUE(PumpUntil([&] { return leaves == 1; }));
}

TEST_F(NativeFormTest, PopupMenuRunsTheChosenItem)
{
    TPopupMenu menu(u"PopupMenu1");
    std::vector<String> chosen;
    // The caption "-" makes N1 a separator, which the keyboard selection must pass over.
    for (const auto& [name, caption] : std::vector<std::pair<String, String>>{
             {u"A1", u"Podstawowe informacje"}, {u"N1", u"-"}, {u"B1", u"Pokaż menu główne"}, {u"C1", u"Pokaż menu dla plików"}}) {
        TMenuItem* item = menu.Add(name, caption);
        // The item pointer is captured by value because the loop variable is gone when the handler
        // runs; the result list is captured by reference.
        item->OnClick = [&chosen, item](TObject*) { chosen.push_back(item->Name()); };
    }
    form->SetPopupMenu(&menu);
    ASSERT_NO_FATAL_FAILURE(Show());

    // The menu's own loop reads the keys waiting in the queue: Down selects the
    // first item, the next Down skips the separator, Enter chooses.
    auto openWithKeys = [&](std::initializer_list<WPARAM> keys) {
        for (WPARAM key : keys) {
            // Posted before the menu opens, because the WM_CONTEXTMENU call below does not return
            // until the menu has closed.
            PostMessageW(window, WM_KEYDOWN, key, 0);
            // The two top bits mark a key that was down and is now being released, as in a real
            // WM_KEYUP.
            PostMessageW(window, WM_KEYUP, key, 0xC0000000);
        }
        // Never hang the tests on an open menu.
        const UINT_PTR guard = SetTimer(nullptr, 0, 5000, [](HWND, UINT, UINT_PTR, DWORD) { EndMenu(); });
        const POINT at = ScreenPoint(window, 200, 100);
        SendMessageW(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(at.x, at.y));
        KillTimer(nullptr, guard);
        PumpQueued();  // what the menu left of the keys
    };
    openWithKeys({VK_DOWN, VK_DOWN, VK_RETURN});
    EXPECT_EQ(chosen, std::vector<String>{u"B1"});
    openWithKeys({VK_DOWN, VK_RETURN});
    EXPECT_EQ(chosen, (std::vector<String>{u"B1", u"A1"}));
    // Escape leaves with A1 selected but not chosen, so the list must stay as it was.
    openWithKeys({VK_DOWN, VK_ESCAPE});
    EXPECT_EQ(chosen, (std::vector<String>{u"B1", u"A1"}));
    // The form outlives this test's body but the menu does not, so the form has to let go of it
    // here.
    form->SetPopupMenu(nullptr);
}

// ------------------------------------------------------------------------------ pixels

TEST_F(NativeFormTest, BackgroundShowsTheFormColourAlsoBehindLabelsAndCheckBoxes)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const COLORREF expected = RGB(195, 215, 235);
    // Inside the 420 by 300 client area, in the empty band between the check box and the edit.
    const POINT bare = ScreenPoint(window, 380, 130);
    EXPECT_EQ(PixelOnceItIs(bare, expected), expected);
    // Inside the label's window, right of its text; inside the check box, right
    // of its caption: the form shows through.
    HWND labelWindow = NativeOf(*label);
    RECT r{};
    GetClientRect(labelWindow, &r);
    // The label is at least 150 wide, more than its short caption needs, so two pixels from the
    // right edge there is only background.
    EXPECT_EQ(PixelOnceItIs(ScreenPoint(labelWindow, r.right - 2, r.bottom / 2), expected), expected);
    HWND boxWindow = NativeOf(*box);
    GetClientRect(boxWindow, &r);
    const POINT besideCaption = ScreenPoint(boxWindow, r.right - 3, r.bottom / 2);
    EXPECT_EQ(PixelOnceItIs(besideCaption, expected), expected);

    // The change must repaint the children as well: besideCaption lies within the check box's
    // window, not on the form's own surface.
    form->SetColor(RGBColor(10, 120, 30));
    EXPECT_EQ(PixelOnceItIs(bare, RGB(10, 120, 30)), RGB(10, 120, 30));
    EXPECT_EQ(PixelOnceItIs(besideCaption, RGB(10, 120, 30)), RGB(10, 120, 30));
}

TEST_F(NativeFormTest, LabelTextIsDrawnInTheFontColourAndGreyedWhenDisabled)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    auto has = [](const std::vector<COLORREF>& seen, COLORREF c) {
        return std::find(seen.begin(), seen.end(), c) != seen.end();
    };
    // Each read once the text is on the screen.
    EXPECT_TRUE(PumpUntil([&] { return has(ClientPixels(NativeOf(*label)), RGB(200, 0, 0)); }));
    std::vector<COLORREF> grey;
    const COLORREF greyText = GetSysColor(COLOR_GRAYTEXT);
    // The assignment inside the condition keeps the last set of pixels read, so the check below
    // looks at the same picture that contained the grey.
    EXPECT_TRUE(PumpUntil([&] { return has(grey = ClientPixels(NativeOf(*greyLabel)), greyText); }));
    // Grey alone would not prove enough; no pixel may still have the normal text colour.
    EXPECT_FALSE(has(grey, GetSysColor(COLOR_WINDOWTEXT)));
}

}  // namespace
