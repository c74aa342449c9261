// The tree view with a real native tree: loads, changes, selection and the user's
// clicks and keys.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/layout/ResourceIds.h"
#include "platform/forms/Forms.h"
#include "menu/TreeImages.h"
#include "win32/support/NativeInput.h"

namespace {

using namespace NativeTest;

// One item of a tree, as the model has it or as the native tree shows it.
struct Item {
    std::wstring text;
    // Both sides hold `I_IMAGENONE` for "no image", so a node without one still compares equal.
    int image = 0;
    int selectedImage = 0;
    // Compared as an address and not followed: on the native side it is the item's `lParam`, so
    // equality also shows that each native item points back to its own model node.
    const void* node = nullptr;    // the model's node
    const void* parent = nullptr;  // the parent's node, null at the first level
    // All five fields count. Two "command" entries with the same text and images still differ by
    // `node` and `parent`, so a swapped or misplaced item is noticed.
    bool operator==(const Item&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails. The pointers are
// left out, so two items that differ in `node` or `parent` alone print alike.
void PrintTo(const Item& item, std::ostream* os)
{
    *os << "{" << StringToUtf8(String(item.text.begin(), item.text.end())) << ", " << item.image << "/"
        << item.selectedImage << "}";
}

// `SetUp` builds the form without showing it; `window` and `native` stay null until `Show`.
// `LoadSample` may run before or after `Show`, but whatever sends messages to `native` needs
// `Show` first.
class NativeTreeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>(u"TreeForm");
        form->SetCaption(u"Drzewo");
        form->SetBorderStyle(TBorderStyle::bsSingle);
        form->SetClientWidth(460);
        form->SetClientHeight(420);
        form->SetPosition(30, 30);
        images = form->Own<TImageList>(TreeImages::Size, TreeImages::Size, TreeImages::Count);
        images->AddStrip(TreeImages::Size, KX_IDB_TREE_IMAGES);
        images->SetTransparentColor(
            RGBColor(KX_TREE_IMAGE_MASK_RED, KX_TREE_IMAGE_MASK_GREEN, KX_TREE_IMAGE_MASK_BLUE));
        tree = form->Own<TTreeView>(form.get(), u"TreeView1");
        tree->SetBounds(8, 8, 425, 400);
        TFont font;
        font.Height = 16;
        font.Style = {TFontStyle::fsBold};
        tree->SetFont(font);
        tree->SetImages(images);
        tree->SetIndent(19);
        tree->SetReadOnly(true);
        tree->SetTabOrder(0);
        // Records the selection while the handler runs, so a test can tell whether the tree had
        // already moved it when the event came.
        tree->OnClick = [this](TObject*) { clickedSelection.push_back(tree->Selected()); };
        // Both vectors grow together: the same index in `keysUp` and `selectionAtKeyUp` belongs to
        // one event. The key is left unchanged.
        tree->OnKeyUp = [this](TObject*, std::uint16_t& key, TShiftState) {
            keysUp.push_back(key);
            selectionAtKeyUp.push_back(tree->Selected());
        };
    }

    void TearDown() override
    {
        // The windows go while the form and the backend still exist; the pump then handles what
        // their destruction left in the queue, so that nothing reaches the next test.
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
        // The native tree is looked up after the form is shown, since a control has no window to
        // find before that.
        native = NativeOf(*tree);
        ASSERT_NE(native, nullptr);
        // Simulated keys go to the foreground window's focus, so the form has to be in front
        // before a test sends any.
        SetForegroundWindow(window);
        ASSERT_TRUE(PumpUntil([&] { return ShownAndPainted(window); })) << "the window did not come up";
    }

    // Adds the nodes of a small registry view: entries with their command keys,
    // one with a submenu.
    void LoadSample()
    {
        // Leaves eight nodes, which the tests address by their depth-first index: 0 Alpha, 1 its
        // command, 2 Beta, 3 its command, 4 shell, 5 Podmenu, 6 its command, 7 Gamma. Adding a
        // node in the middle shifts these numbers in the tests.
        TTreeNodes& nodes = tree->Items();
        nodes.BeginUpdate();
        auto add = [&](TTreeNode* parent, const String& text) {
            TTreeNode* node = nodes.AddChild(parent, text);
            // "shell" gets 6 and "command" 5, both also when selected; any other text gets 3, and
            // 4 when selected. The differing pair shows whether the two indices are kept apart.
            const int image = text == u"shell" ? 6 : text == u"command" ? 5 : 3;
            node->SetImageIndex(image);
            node->SetSelectedIndex(image == 3 ? 4 : image);
            return node;
        };
        TTreeNode* alpha = add(nullptr, u"Alpha");
        add(alpha, u"command");
        TTreeNode* beta = add(nullptr, u"Beta ąę");
        add(beta, u"command");
        TTreeNode* shell = add(beta, u"shell");
        TTreeNode* sub = add(shell, u"Podmenu");
        add(sub, u"command");
        add(nullptr, u"Gamma");
        // Read before `EndUpdate`, to show what the native tree holds in mid-load. Without a prior
        // `Show` the handle is null and the number means nothing.
        countDuringUpdate = SendMessageW(native, TVM_GETCOUNT, 0, 0);
        nodes.EndUpdate();
    }

    // The model's side of the comparison. `GetNext` has to go depth first, parents before
    // children, because `NativeItems` lists in that order and the vectors are compared place by
    // place.
    std::vector<Item> ModelItems() const
    {
        std::vector<Item> items;
        for (TTreeNode* n = tree->Items().GetFirstNode(); n; n = n->GetNext()) {
            // The model's "no image" (-1) is the native tree's I_IMAGENONE.
            auto image = [](int index) { return index < 0 ? I_IMAGENONE : index; };
            items.push_back(Item{ToWide(n->Text()), image(n->ImageIndex()), image(n->SelectedIndex()), n, n->Parent()});
        }
        return items;
    }

    // The native tree, depth first, parents before children.
    std::vector<Item> NativeItems() const
    {
        std::vector<Item> items;
        auto next = [&](HTREEITEM item, UINT how) {
            return reinterpret_cast<HTREEITEM>(SendMessageW(native, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
        };
        // A lambda cannot name itself, so it receives itself as `self`; the written return type is
        // needed because the recursive call comes before a type could be deduced.
        auto walk = [&](auto&& self, HTREEITEM item) -> void {
            // The loop goes along siblings and the recursion goes down, so an item's whole subtree
            // is listed before its next sibling: Beta, its command, shell, Podmenu, command, then
            // Gamma. A leaf's child is null, which ends the inner loop at once.
            for (; item; item = next(item, TVGN_NEXT)) {
                wchar_t text[260] = {};
                TVITEMW data{};
                data.mask = TVIF_HANDLE | TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM;
                data.hItem = item;
                data.pszText = text;
                data.cchTextMax = 260;
                SendMessageW(native, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&data));
                const void* parent = nullptr;
                // The parent is identified by its `lParam`, not its handle, to be comparable with
                // the model's pointer. At the first level there is no parent item and the null
                // stays, as in the model.
                if (HTREEITEM p = next(item, TVGN_PARENT)) {
                    TVITEMW parentData{};
                    parentData.mask = TVIF_HANDLE | TVIF_PARAM;
                    parentData.hItem = p;
                    SendMessageW(native, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&parentData));
                    parent = reinterpret_cast<const void*>(parentData.lParam);
                }
                items.push_back(Item{text, data.iImage, data.iSelectedImage, reinterpret_cast<const void*>(data.lParam),
                                     parent});
                self(self, next(item, TVGN_CHILD));
            }
        };
        walk(walk, next(nullptr, TVGN_ROOT));
        return items;
    }

    // The selected item's handle, null when nothing is selected; comparable with a node's
    // `NativeItem()`.
    HTREEITEM Caret() const
    {
        return reinterpret_cast<HTREEITEM>(SendMessageW(native, TVM_GETNEXTITEM, TVGN_CARET, 0));
    }

    // Clicks the middle of the node's label. The node must have a native item and no collapsed
    // parent, or the rectangle request fails. That failure is fatal only in this method, so
    // callers wrap it in `ASSERT_NO_FATAL_FAILURE`.
    void ClickNode(const TTreeNode* node)
    {
        // TVM_GETITEMRECT takes the item in the rectangle's place.
        RECT r{};
        const auto item = static_cast<HTREEITEM>(node->NativeItem());
        std::memcpy(&r, &item, sizeof(item));
        // `TRUE` asks for the rectangle of the text alone; the middle of the full row could lie
        // right of a short label, where a click does not select the node. The result is in the
        // tree's client coordinates.
        ASSERT_TRUE(SendMessageW(native, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        SetForegroundWindow(window);
        SendClickAt(ScreenPoint(native, (r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    // Declared before `form`, so it is destroyed after it: the form's destructor still finds the
    // backend in place.
    ScopedWin32Forms backend;
    std::unique_ptr<TForm> form;
    TImageList* images = nullptr;
    TTreeView* tree = nullptr;
    HWND window = nullptr;
    HWND native = nullptr;
    // Starts at -1, so that a 0 can only come from a count taken during a load.
    LRESULT countDuringUpdate = -1;
    std::vector<TTreeNode*> clickedSelection;  // Selected() as each click saw it
    std::vector<std::uint16_t> keysUp;
    std::vector<TTreeNode*> selectionAtKeyUp;
};

TEST_F(NativeTreeTest, NativeTreeHasTheModelsStyleIndentAndImages)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(native, GWL_STYLE));
    EXPECT_TRUE(style & TVS_HASLINES);
    EXPECT_TRUE(style & TVS_HASBUTTONS);
    EXPECT_TRUE(style & TVS_LINESATROOT);
    EXPECT_FALSE(style & TVS_EDITLABELS);  // read-only labels
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(SendMessageW(native, TVM_GETINDENT, 0, 0), 19);
    auto list = reinterpret_cast<HIMAGELIST>(SendMessageW(native, TVM_GETIMAGELIST, TVSIL_NORMAL, 0));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(list), TreeImages::Count);
    int cx = 0, cy = 0;
    ImageList_GetIconSize(list, &cx, &cy);
    EXPECT_EQ(cx, 16);
    EXPECT_EQ(cy, 16);
}

TEST_F(NativeTreeTest, ALoadInsideAnUpdateAppearsAtItsEndWithParentsOrderTextsAndImages)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    EXPECT_EQ(countDuringUpdate, 0);  // nothing is inserted while the load runs
    EXPECT_EQ(SendMessageW(native, TVM_GETCOUNT, 0, 0), 8);
    // Compares order, texts, images, node pointers and parents in one go; the lines below pin a
    // few values, in case both sides were wrong alike.
    EXPECT_EQ(NativeItems(), ModelItems());
    EXPECT_EQ(NativeItems()[1].text, L"command");
    EXPECT_EQ(NativeItems()[2].text, L"Beta ąę");
    EXPECT_EQ(NativeItems()[2].image, 3);
    EXPECT_EQ(NativeItems()[2].selectedImage, 4);
    EXPECT_EQ(Caret(), nullptr);  // nothing selected
}

TEST_F(NativeTreeTest, NodesAddedOrChangedOutsideAnUpdateShowAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    TTreeNode* gamma = tree->Items().GetNodeFromIndex(7);
    TTreeNode* child = tree->Items().AddChild(gamma, u"command");
    EXPECT_NE(child->NativeItem(), nullptr);
    child->SetImageIndex(5);
    child->SetSelectedIndex(5);
    tree->Items().AddChild(nullptr, u"Delta");
    // The eight sample nodes, the new child of Gamma and Delta.
    EXPECT_EQ(SendMessageW(native, TVM_GETCOUNT, 0, 0), 10);
    EXPECT_EQ(NativeItems(), ModelItems());

    tree->Items().GetNodeFromIndex(0)->SetImageIndex(6);
    EXPECT_EQ(NativeItems()[0].image, 6);
}

TEST_F(NativeTreeTest, NodesLoadedBeforeTheWindowExistsAreInsertedWhenItIsMade)
{
    // `native` is still null here, so the nodes exist in the model alone until `Show` makes the
    // window.
    LoadSample();  // headless still
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(NativeItems(), ModelItems());
}

TEST_F(NativeTreeTest, ClearEmptiesTheNativeTreeAndAReloadFillsItAgain)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    TTreeNode* beta = tree->Items().GetNodeFromIndex(2);
    tree->SetSelected(beta);
    EXPECT_EQ(Caret(), beta->NativeItem());

    // Clearing with a node selected is the harder case: the selection must go too. `beta` is not
    // to be used after this.
    tree->Items().Clear();
    EXPECT_EQ(SendMessageW(native, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(tree->Selected(), nullptr);
    PumpQueued();

    LoadSample();
    LoadSample();  // a second load appends after the first
    // Twice eight. Both halves have the same texts, so the comparison below relies on the node
    // pointers to tell them apart.
    EXPECT_EQ(SendMessageW(native, TVM_GETCOUNT, 0, 0), 16);
    EXPECT_EQ(NativeItems(), ModelItems());
    EXPECT_EQ(tree->Selected(), nullptr);
}

TEST_F(NativeTreeTest, ALargeLoadArrivesWhole)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    TTreeNodes& nodes = tree->Items();
    nodes.BeginUpdate();
    for (int i = 0; i < 400; ++i) {
        const std::string name = "Klucz " + std::to_string(i);
        TTreeNode* entry = nodes.AddChild(nullptr, String(name.begin(), name.end()));
        entry->SetImageIndex(3);
        entry->SetSelectedIndex(4);
        // Alternates shell (j = 0, 2) and command (j = 1, 3), and the first shell gets a child:
        // six nodes per entry, 2400 in all, on three levels.
        for (int j = 0; j < 4; ++j) {
            TTreeNode* sub = nodes.AddChild(entry, j % 2 ? u"command" : u"shell");
            sub->SetImageIndex(j % 2 ? 5 : 6);
            sub->SetSelectedIndex(j % 2 ? 5 : 6);
            if (j == 0) nodes.AddChild(sub, u"Podmenu")->SetImageIndex(3);
        }
    }
    nodes.EndUpdate();
    EXPECT_EQ(SendMessageW(native, TVM_GETCOUNT, 0, 0), nodes.GetCount());
    EXPECT_EQ(NativeItems(), ModelItems());
}

TEST_F(NativeTreeTest, SelectionAndExpansionGoBothWays)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    TTreeNode* gamma = tree->Items().GetNodeFromIndex(7);
    tree->SetSelected(gamma);
    EXPECT_EQ(Caret(), gamma->NativeItem());

    TTreeNode* alpha = tree->Items().GetNodeFromIndex(0);
    // The selection is changed from the native side this time. `SendMessageW` returns after the
    // tree has notified its parent, so the model is checked without pumping.
    SendMessageW(native, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(alpha->NativeItem()));
    EXPECT_EQ(tree->Selected(), alpha);

    // The user opens and closes a node with the keyboard.
    EXPECT_FALSE(alpha->Expanded());
    // Keys go to the focused window. Right opens the selected Alpha, which has a child to show,
    // and Left closes it; both arrive through the queue, hence the waits.
    SetFocus(native);
    SendKey(VK_RIGHT);
    EXPECT_TRUE(PumpUntil([&] { return alpha->Expanded(); }));
    SendKey(VK_LEFT);
    EXPECT_TRUE(PumpUntil([&] { return !alpha->Expanded(); }));
    EXPECT_EQ(tree->Selected(), alpha);

    tree->SetSelected(nullptr);
    EXPECT_EQ(Caret(), nullptr);
}

TEST_F(NativeTreeTest, AMouseClickOnANodeRunsOnClickWithThatNodeSelected)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    TTreeNode* beta = tree->Items().GetNodeFromIndex(2);
    TTreeNode* gamma = tree->Items().GetNodeFromIndex(7);

    ASSERT_NO_FATAL_FAILURE(ClickNode(beta));
    // Input is queued, so the handler runs while pumping; the assertion also guards the index
    // below.
    ASSERT_TRUE(PumpUntil([&] { return clickedSelection.size() == 1; }));
    EXPECT_EQ(clickedSelection[0], beta);
    EXPECT_EQ(Caret(), beta->NativeItem());

    ASSERT_NO_FATAL_FAILURE(ClickNode(gamma));
    ASSERT_TRUE(PumpUntil([&] { return clickedSelection.size() == 2; }));
    EXPECT_EQ(clickedSelection[1], gamma);
    // A key lands after anything the clicks still cause: one click, one event.
    SendKey(VK_END);
    ASSERT_TRUE(PumpUntil([&] { return !keysUp.empty(); }));
    EXPECT_EQ(clickedSelection.size(), 2u);
}

TEST_F(NativeTreeTest, TheDownKeyMovesTheSelectionAndRunsOnKeyUpWithTheKey)
{
    ASSERT_NO_FATAL_FAILURE(Show());
    LoadSample();
    TTreeNode* alpha = tree->Items().GetNodeFromIndex(0);
    TTreeNode* beta = tree->Items().GetNodeFromIndex(2);
    ASSERT_NO_FATAL_FAILURE(ClickNode(alpha));
    ASSERT_TRUE(PumpUntil([&] { return clickedSelection.size() == 1; }));
    // The click must have given the tree the focus, or the keys below would go elsewhere.
    ASSERT_EQ(GetFocus(), native);

    SendKey(VK_DOWN);
    ASSERT_TRUE(PumpUntil([&] { return !keysUp.empty(); }));
    EXPECT_EQ(keysUp.back(), VK_DOWN);
    EXPECT_EQ(selectionAtKeyUp.back(), beta);  // Alpha is collapsed: Beta is next
    EXPECT_EQ(tree->Selected(), beta);
    EXPECT_EQ(Caret(), beta->NativeItem());

    SendKey(VK_UP);
    // Exactly two: one release for Down and one for Up. A doubled event would make the wait fail
    // or leave the wrong key last.
    ASSERT_TRUE(PumpUntil([&] { return keysUp.size() == 2; }));
    EXPECT_EQ(keysUp.back(), VK_UP);
    EXPECT_EQ(tree->Selected(), alpha);
}

}  // namespace
