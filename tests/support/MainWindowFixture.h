#pragma once
// A main window over a chosen registry store, with the system services faked.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/Form5.h"
#include "support/FakeSystem.h"
#include "support/RegistryFixture.h"
#include "support/ScopedApplication.h"

// The three view roots, below the hive root, for fixtures.
inline const String MainRoot = u"Directory\\Background\\shell";
inline const String FileRoot = u"*\\shell";
inline const String FolderRoot = u"Folder\\shell";
// The keys of the other views the tests write below, emptied with the three: the
// fixed roots, and the keys of the file types the tests use.
inline const String OtherViewKeys[] = {
    u"DesktopBackground\\Shell",           u"Directory\\shell",
    u"Drive\\shell",                       u"AllFilesystemObjects\\shell",
    u"LibraryFolder\\background\\shell",   u"SystemFileAssociations\\.txt",
    u"SystemFileAssociations\\image",      u"SystemFileAssociations\\.kxnew",
    // a whole file's menu: the extension, its program types and its perceived type
    u".kxt", u"kxtfile", u"kxtinny", u"SystemFileAssociations\\.kxt", u"SystemFileAssociations\\text",
    // the shell extensions' keys of the main and the file menu
    u"Directory\\Background\\shellex",       u"*\\shellex",
};

class MainWindowTest : public ::testing::TestWithParam<StoreKind> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes a fixture (after the view roots were emptied by SetUp).
    void Seed(const std::vector<FixtureKey>& keys) { WriteFixture(*store, keys); }

    // The tree as lines, two spaces of indent per level: "cmd", "  command".
    std::vector<String> TreeLines() const;
    std::vector<String> Paths() const { return form->KeyPaths->Items(); }
    // The node whose node path is `path`, or null.
    TTreeNode* NodeAt(StringView path) const;
    // Selects the node of `path` and clicks the tree, as the user does. Fails
    // fatally when there is no such node: call it in ASSERT_NO_FATAL_FAILURE.
    void ClickNode(StringView path);
    // The boxes of the flag table that are checked, by name in the order of their
    // numbers: "CheckBox1 CheckBox7"; empty when none is.
    std::string Checks() const;

    std::unique_ptr<RegistryStore> store;
    FakeSystem system;
    std::optional<ScopedRegistryStore> storeScope;
    std::unique_ptr<TForm5> form;
    ScopedApplication application;  // the form's constructor sets the hint pause
};

// Names the parameter in test output: ...Memory, ...Win32.
inline std::string StoreName(const ::testing::TestParamInfo<StoreKind>& info)
{
    return info.param.name;
}

#define INSTANTIATE_FOR_STORES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Stores, Suite, ::testing::ValuesIn(ScenarioStores()), StoreName)
