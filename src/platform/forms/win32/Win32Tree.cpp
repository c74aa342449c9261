// The native tree view. A load inserts many nodes between BeginUpdate and
// EndUpdate; they go into the native tree in one pass at the end, with redrawing
// off, so the tree is laid out and painted once.
#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <vector>

#include "platform/forms/win32/Win32Peers.h"
#include "platform/win32/WideText.h"

namespace NativeForms {

namespace {

HTREEITEM ItemOf(const TTreeNode* node) noexcept
{
    return node ? static_cast<HTREEITEM>(node->NativeItem()) : nullptr;
}

TTreeNode* NodeOf(const TVITEMW& item) noexcept
{
    return reinterpret_cast<TTreeNode*>(item.lParam);
}

// The model's "no image" (-1) would ask the native tree for the image by callback.
int NativeImage(int index) noexcept
{
    return index < 0 ? I_IMAGENONE : index;
}

// The images drawn for `dpi`, in a native list of their size; null when the
// list has no pixels of its own.
UniqueImageList CreateNativeImageList(const TImageList& images, int dpi)
{
    const TImageList::Strip* strip = images.StripFor(dpi);
    if (!strip) return UniqueImageList();
    UniqueImageList list(::ImageList_Create(strip->size, strip->size, ILC_COLOR24 | ILC_MASK, images.Count(), 4));
    if (!list) return list;
    UniqueBitmap pixels(static_cast<HBITMAP>(
        ::LoadImageW(ModuleInstance(), MAKEINTRESOURCEW(strip->resource), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (pixels) ::ImageList_AddMasked(list.Get(), pixels.Get(), ColorRef(images.TransparentColor()));
    return list;
}

class TreePeer final : public ChildPeer {
public:
    TreePeer(FormPeer& form, TTreeView& tree) noexcept : ChildPeer(form, tree), tree_(tree) {}

    void Create() override
    {
        DWORD style = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT;
        if (!tree_.ReadOnly()) style |= TVS_EDITLABELS;
        CreateNative(WC_TREEVIEWW, style, WS_EX_CLIENTEDGE, String());
        ApplyScale();

        // A new native tree holds none of the nodes the model has already.
        for (TTreeNode* node = tree_.Items().GetFirstNode(); node; node = node->GetNext()) {
            node->SetNativeItem(nullptr);
            pending_ = true;
        }
        if (tree_.Items().Updating()) {
            ::SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
        } else {
            InsertPending();
        }
        if (tree_.Selected()) TreeSelect(tree_.Selected());
    }

    void ApplyDpi() override
    {
        ChildPeer::ApplyDpi();
        ApplyScale();
    }

    void TreeCleared() override
    {
        HWND hwnd = Hwnd();
        if (!hwnd) return;
        // The model frees its nodes right after this: while the native items go,
        // their notifications must not look at the nodes.
        clearing_ = true;
        ::SendMessageW(hwnd, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
        clearing_ = false;
        pending_ = false;
    }

    void TreeNodeAdded(TTreeNode& node) override
    {
        if (!Hwnd()) return;
        if (tree_.Items().Updating() || pending_ || (node.Parent() && !node.Parent()->NativeItem())) {
            pending_ = true;
            if (!tree_.Items().Updating()) InsertPending();
            return;
        }
        Insert(node);
    }

    void TreeNodeChanged(TTreeNode& node) override
    {
        if (!Hwnd() || !node.NativeItem()) return;
        TVITEMW item{};
        item.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        item.hItem = ItemOf(&node);
        item.iImage = NativeImage(node.ImageIndex());
        item.iSelectedImage = NativeImage(node.SelectedIndex());
        ::SendMessageW(Hwnd(), TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }

    void TreeUpdateBegun() override
    {
        if (Hwnd()) ::SendMessageW(Hwnd(), WM_SETREDRAW, FALSE, 0);
    }

    void TreeUpdateEnded() override
    {
        HWND hwnd = Hwnd();
        if (!hwnd) return;
        InsertPending();
        ::SendMessageW(hwnd, WM_SETREDRAW, TRUE, 0);
        ::InvalidateRect(hwnd, nullptr, TRUE);
    }

    void TreeSelect(TTreeNode* node) override
    {
        if (!Hwnd()) return;
        if (node && !node->NativeItem()) InsertPending();
        ::SendMessageW(Hwnd(), TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(ItemOf(node)));
    }

    std::optional<LRESULT> OnNotify(const NMHDR& header) override
    {
        switch (header.code) {
        case TVN_SELCHANGEDW:
        case TVN_SELCHANGEDA:
            if (!clearing_) tree_.PeerSetSelected(NodeOf(reinterpret_cast<const NMTREEVIEWW&>(header).itemNew));
            return 0;
        case TVN_ITEMEXPANDEDW:
        case TVN_ITEMEXPANDEDA:
            if (!clearing_) {
                const TVITEMW& item = reinterpret_cast<const NMTREEVIEWW&>(header).itemNew;
                if (TTreeNode* node = NodeOf(item)) node->PeerSetExpanded((item.state & TVIS_EXPANDED) != 0);
            }
            return 0;
        case TVN_DELETEITEMW:
        case TVN_DELETEITEMA:
            // The model owns and frees its nodes itself.
            return 0;
        case NM_CLICK:
            // The tree moves its selection after this notice: the click event runs
            // once the tree is done, so its handler sees the clicked node selected.
            ::PostMessageW(Hwnd(), kDeferredClick, 0, 0);
            return 0;
        default: return std::nullopt;
        }
    }

protected:
    bool IsTabStop() const noexcept override { return true; }

    std::optional<LRESULT> OnOwnMessage(UINT message, WPARAM /*wParam*/, LPARAM /*lParam*/) override
    {
        if (message != kDeferredClick) return std::nullopt;
        tree_.Click();
        return 0;
    }

private:
    // The images and the indent for the window's scale.
    void ApplyScale()
    {
        if (const TImageList* images = tree_.Images()) {
            UniqueImageList list = CreateNativeImageList(*images, form_.Dpi());
            ::SendMessageW(Hwnd(), TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(list.Get()));
            // The tree does not own its list: the old one goes once it is replaced.
            images_ = std::move(list);
        }
        ::SendMessageW(Hwnd(), TVM_SETINDENT, static_cast<WPARAM>(ScaleForDpi(tree_.Indent(), form_.Dpi())), 0);
    }

    // Inserts every node that is not in the native tree yet, each as the last
    // child of its parent, level by level: parents come before their children and
    // siblings keep their order. Level by level rather than depth first because
    // Wine's tree checks a parent handle by searching its items from the oldest
    // one: with the parents inserted early that search stays short.
    void InsertPending()
    {
        if (!pending_) return;
        pending_ = false;
        std::vector<TTreeNode*> level(tree_.Items().Roots().begin(), tree_.Items().Roots().end());
        std::vector<TTreeNode*> next;
        while (!level.empty()) {
            next.clear();
            for (TTreeNode* node : level) {
                if (!node->NativeItem()) Insert(*node);
                for (int i = 0; i < node->Count(); ++i) next.push_back(node->Item(i));
            }
            level.swap(next);
        }
    }

    void Insert(TTreeNode& node)
    {
        TVINSERTSTRUCTW insert{};
        insert.hParent = node.Parent() ? ItemOf(node.Parent()) : TVI_ROOT;
        insert.hInsertAfter = TVI_LAST;
        insert.itemex.mask = TVIF_TEXT | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        insert.itemex.pszText = const_cast<wchar_t*>(WidePtr(node.Text()));
        insert.itemex.iImage = NativeImage(node.ImageIndex());
        insert.itemex.iSelectedImage = NativeImage(node.SelectedIndex());
        insert.itemex.lParam = reinterpret_cast<LPARAM>(&node);
        const LRESULT item = ::SendMessageW(Hwnd(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
        node.SetNativeItem(reinterpret_cast<void*>(item));
    }

    TTreeView& tree_;
    UniqueImageList images_;  // the native tree's images, which it does not own
    bool pending_ = false;    // nodes wait to be inserted
    bool clearing_ = false;  // the native items are being deleted
};

}  // namespace

std::unique_ptr<ChildPeer> MakeTreePeer(FormPeer& form, TTreeView& tree)
{
    return std::make_unique<TreePeer>(form, tree);
}

}  // namespace NativeForms
