/*
 * Builds the main form over an emptied registry store and reads its tree and check boxes back as
 * plain text for comparison. SetUp must run before the other methods, which use the form and store
 * it creates.
 */
#include "support/MainWindowFixture.h"

#include <algorithm>

#include "menu/EntryFlags.h"

namespace {
// Empties the view roots in the machine's classes and in the user's.
void EmptyViewRoots(RegistryStore& store)
{
    // Iterates over two function pointers, so each root is deleted once below the machine's
    // classes and once below the user's.
    for (const auto classes : {&MachineClasses, &CurrentUserClasses}) {
        for (const String* root : {&MainRoot, &FileRoot, &FolderRoot}) DeleteTree(store, classes(*root));
        for (const String& key : OtherViewKeys) DeleteTree(store, classes(key));
    }
}
}  // namespace

void MainWindowTest::SetUp()
{
    store = GetParam().make();
    // The roots are emptied and the store installed before the form is built, so its constructor
    // already runs against the clean store.
    EmptyViewRoots(*store);
    storeScope.emplace(*store);
    form = std::make_unique<TForm5>(nullptr);
}

void MainWindowTest::TearDown()
{
    // The reverse of SetUp: the form goes while its store is still installed. The roots are
    // emptied again because a real registry keeps its keys after the test.
    form.reset();
    storeScope.reset();
    EmptyViewRoots(*store);
}

std::vector<String> MainWindowTest::TreeLines() const
{
    std::vector<String> lines;
    for (TTreeNode* n = form->TreeView1->Items().GetFirstNode(); n; n = n->GetNext()) {
        lines.push_back(String(static_cast<std::size_t>(2 * n->Level()), u' ') + n->Text());
    }
    return lines;
}

TTreeNode* MainWindowTest::NodeAt(StringView path) const
{
    // Relies on KeyPaths and the tree having the same order: the path at index i belongs to the
    // node with absolute index i.
    const auto& paths = form->KeyPaths->Items();
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (paths[i] == path) return form->TreeView1->Items().GetNodeFromIndex(static_cast<int>(i));
    }
    return nullptr;
}

void MainWindowTest::ClickNode(StringView path)
{
    TTreeNode* node = NodeAt(path);
    ASSERT_NE(node, nullptr) << StringToUtf8(path);
    form->TreeView1->SetSelected(node);
    form->TreeView1->Click();
}

std::string MainWindowTest::Checks() const
{
    std::vector<std::string> names;
    for (const EntryFlag& flag : EntryFlags()) {
        const TCheckBox* box = form->FlagBox(flag);
        if (box->Checked()) names.push_back(StringToUtf8(box->Name()));
    }
    // CheckBox2 before CheckBox10: shorter names first.
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    std::string marks;
    for (const std::string& name : names) marks += (marks.empty() ? "" : " ") + name;
    return marks;
}
