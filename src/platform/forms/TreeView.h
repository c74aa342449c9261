#pragma once
// The tree view with its node collection. Nodes keep their absolute index (position
// in a depth-first, parent-before-children walk), so index look-ups are constant
// time while nodes are appended in that order, as a load does; any other insertion
// renumbers once, on the next look-up.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/forms/Controls.h"

class TTreeNodes;

class TTreeNode {
public:
    const String& Text() const noexcept { return text_; }
    TTreeNode* Parent() const noexcept { return parent_; }
    int Count() const noexcept { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int i) const { return children_.at(static_cast<std::size_t>(i)); }
    int Level() const noexcept;

    int ImageIndex() const noexcept { return imageIndex_; }
    int SelectedIndex() const noexcept { return selectedIndex_; }
    void SetImageIndex(int index);
    void SetSelectedIndex(int index);

    bool Expanded() const noexcept { return expanded_; }
    void PeerSetExpanded(bool expanded) noexcept { expanded_ = expanded; }

    int AbsoluteIndex() const;
    // The next node of the depth-first walk, or null after the last.
    TTreeNode* GetNext() const noexcept;

    // The native item (HTREEITEM) once the peer inserted this node.
    void* NativeItem() const noexcept { return nativeItem_; }
    void SetNativeItem(void* item) noexcept { nativeItem_ = item; }

private:
    friend class TTreeNodes;
    TTreeNodes* owner_ = nullptr;
    TTreeNode* parent_ = nullptr;
    TTreeNode* nextSibling_ = nullptr;
    std::vector<TTreeNode*> children_;
    String text_;
    int imageIndex_ = -1;
    int selectedIndex_ = -1;
    int absoluteIndex_ = 0;
    bool expanded_ = false;
    void* nativeItem_ = nullptr;
};

class TTreeView;

class TTreeNodes {
public:
    explicit TTreeNodes(TTreeView& view) : view_(view) {}

    int GetCount() const noexcept { return static_cast<int>(storage_.size()); }
    // Appends a node as the last child of `parent` (as the last first-level node when
    // parent is null) and returns it.
    TTreeNode* AddChild(TTreeNode* parent, String text);
    void Clear();
    // Throws Exception for an index outside 0..GetCount()-1.
    TTreeNode* GetNodeFromIndex(int index);
    TTreeNode* GetFirstNode() noexcept { return roots_.empty() ? nullptr : roots_.front(); }
    const std::vector<TTreeNode*>& Roots() const noexcept { return roots_; }

    // While an update is open the native tree is not redrawn, and the peer may defer
    // its work to EndUpdate.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const noexcept { return updateCount_ > 0; }

private:
    friend class TTreeNode;
    void Renumber() const;

    TTreeView& view_;
    std::deque<TTreeNode> storage_;  // stable addresses
    std::vector<TTreeNode*> roots_;
    mutable std::vector<TTreeNode*> order_;  // nodes by absolute index
    mutable bool numbered_ = true;
    mutable TTreeNode* lastInOrder_ = nullptr;
    int updateCount_ = 0;
};

class TTreeView : public TControl {
public:
    TTreeView(TControl* parent, String name);

    TTreeNodes& Items() noexcept { return items_; }
    const TTreeNodes& Items() const noexcept { return items_; }

    TImageList* Images() const noexcept { return images_; }
    void SetImages(TImageList* images) noexcept { images_ = images; }
    int Indent() const noexcept { return indent_; }
    void SetIndent(int indent) noexcept { indent_ = indent; }
    bool ReadOnly() const noexcept { return readOnly_; }
    void SetReadOnly(bool readOnly) noexcept { readOnly_ = readOnly; }

    TTreeNode* Selected() const noexcept { return selected_; }
    void SetSelected(TTreeNode* node);
    // The user moved the native selection.
    void PeerSetSelected(TTreeNode* node) noexcept { selected_ = node; }

private:
    friend class TTreeNodes;
    TTreeNodes items_;
    TImageList* images_ = nullptr;
    int indent_ = 19;
    bool readOnly_ = false;
    TTreeNode* selected_ = nullptr;
};
