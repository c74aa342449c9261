/*
 * Keeps a tree's nodes, their links and their depth-first numbering in step, and tells the native
 * peer of changes when there is one. Adding at the end of the walk extends the numbering at once;
 * any other insertion marks it stale, and the next index look-up rebuilds it from the links. An
 * added node is fully linked before the peer hears of it, while clearing tells the peer before the
 * nodes are destroyed.
 */
#include "platform/forms/TreeView.h"

#include <string>

#include "platform/forms/Exception.h"

int TTreeNode::Level() const noexcept
{
    int level = 0;
    for (const TTreeNode* p = parent_; p; p = p->parent_) ++level;
    return level;
}

void TTreeNode::SetImageIndex(int index)
{
    imageIndex_ = index;
    if (auto* peer = owner_->view_.Peer()) peer->TreeNodeChanged(*this);
}

void TTreeNode::SetSelectedIndex(int index)
{
    selectedIndex_ = index;
    if (auto* peer = owner_->view_.Peer()) peer->TreeNodeChanged(*this);
}

int TTreeNode::AbsoluteIndex() const
{
    if (!owner_->numbered_) owner_->Renumber();
    return absoluteIndex_;
}

TTreeNode* TTreeNode::GetNext() const noexcept
{
    if (!children_.empty()) return children_.front();
    // Without children the walk goes on at the nearest following sibling, first this node's own,
    // then an ancestor's.
    for (const TTreeNode* n = this; n; n = n->parent_) {
        if (n->nextSibling_) return n->nextSibling_;
    }
    return nullptr;
}

// With root A (0), its child B (1) and root C (2), a child added to C gets index 3 at once, as the
// climb from the last node starts at C. One added to A belongs between B and C: the climb misses A
// and the numbering goes stale.
TTreeNode* TTreeNodes::AddChild(TTreeNode* parent, String text)
{
    std::vector<TTreeNode*>& siblings = parent ? parent->children_ : roots_;
    // The new node is last in depth-first order when its parent is on the path from
    // the root to the node that is last now (or when it is a new last root).
    bool appendsInOrder = numbered_;
    if (appendsInOrder && parent) {
        appendsInOrder = false;
        for (TTreeNode* n = lastInOrder_; n; n = n->parent_) {
            if (n == parent) {
                appendsInOrder = true;
                break;
            }
        }
    }

    TTreeNode& node = storage_.emplace_back();
    node.owner_ = this;
    node.parent_ = parent;
    node.text_ = std::move(text);
    if (!siblings.empty()) siblings.back()->nextSibling_ = &node;
    siblings.push_back(&node);
    lastInOrder_ = &node;  // only meaningful while numbered_
    if (appendsInOrder) {
        node.absoluteIndex_ = static_cast<int>(order_.size());
        order_.push_back(&node);
    } else {
        numbered_ = false;
    }
    if (auto* peer = view_.Peer()) peer->TreeNodeAdded(node);
    return &node;
}

void TTreeNodes::Clear()
{
    // The selection points into storage_, so it is dropped before the nodes are.
    view_.selected_ = nullptr;
    if (auto* peer = view_.Peer()) peer->TreeCleared();
    roots_.clear();
    order_.clear();
    storage_.clear();
    numbered_ = true;
    lastInOrder_ = nullptr;
}

void TTreeNodes::Renumber() const
{
    order_.clear();
    order_.reserve(storage_.size());
    for (TTreeNode* n = roots_.empty() ? nullptr : roots_.front(); n; n = n->GetNext()) {
        n->absoluteIndex_ = static_cast<int>(order_.size());
        order_.push_back(n);
    }
    numbered_ = true;
    lastInOrder_ = order_.empty() ? nullptr : order_.back();
}

TTreeNode* TTreeNodes::GetNodeFromIndex(int index)
{
    if (!numbered_) Renumber();
    if (index < 0 || static_cast<std::size_t>(index) >= order_.size()) {
        const std::string n = std::to_string(index);
        throw Exception(u"Tree node index out of range (" + String(n.begin(), n.end()) + u")");
    }
    return order_[static_cast<std::size_t>(index)];
}

void TTreeNodes::BeginUpdate()
{
    if (updateCount_++ == 0) {
        if (auto* peer = view_.Peer()) peer->TreeUpdateBegun();
    }
}

void TTreeNodes::EndUpdate()
{
    // Calls nest and the outermost pair reaches the peer; an EndUpdate without its BeginUpdate is
    // ignored.
    if (updateCount_ > 0 && --updateCount_ == 0) {
        if (auto* peer = view_.Peer()) peer->TreeUpdateEnded();
    }
}

TTreeView::TTreeView(TControl* parent, String name) : TControl(parent, std::move(name)), items_(*this) {}

void TTreeView::SetSelected(TTreeNode* node)
{
    selected_ = node;
    if (auto* peer = Peer()) peer->TreeSelect(node);
}
