// The wait pointer: shown while a view is read into the tree and while the search's
// index is built, and the pointer before back after, also when the reading throws.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

#include "app/Form5.h"
#include "app/SearchForm.h"
#include "platform/registry/MemoryStore.h"
#include "platform/registry/TRegistry.h"
#include "support/FakeSystem.h"
#include "support/ForwardingStore.h"
#include "support/RegistryFixture.h"
#include "support/ScopedApplication.h"

namespace {

// Notes the pointer Screen shows at every key opened while `watching`, and throws
// there when `throwing`.
class CursorWatchingStore final : public ForwardingStore {
public:
    using ForwardingStore::ForwardingStore;

    RegStatus OpenKey(Handle parent, StringView path, std::uint32_t access, bool create, Handle& out) override
    {
        // The pointer is noted before the throw, so a reading that breaks at its first key still
        // leaves a value in `seen` to compare.
        if (watching) {
            seen.insert(Screen->Cursor());
            if (throwing) throw std::runtime_error("the registry broke");
        }
        return ForwardingStore::OpenKey(parent, path, access, create, out);
    }

    bool watching = false;
    bool throwing = false;
    // A set, so equality with {crHourGlass} says two things at once: at least one key was opened
    // while watching, and none was opened under another pointer.
    std::set<TCursor> seen;
};

class WaitCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteFixture(memory, {{u"Directory\\Background\\shell\\Kxczekaj\\command", {{u"", Sz(u"kx.exe")}}}});
        form = std::make_unique<TForm5>(nullptr);
    }
    // Runs before the members below are destroyed, so the form goes while the store, its scope and
    // the application are still there.
    void TearDown() override { form.reset(); }

    // The order of these members matters: `store` forwards to `memory` and `storeScope` takes
    // `store`, so each must be built after the one it uses and is destroyed before it.
    FakeSystem system;
    MemoryStore memory;
    CursorWatchingStore store{memory};
    ScopedRegistryStore storeScope{store};
    ScopedApplication application;
    std::unique_ptr<TForm5> form;
};

TEST(ScopedCursor, ShowsItsPointerForItsScopeThenThePointerBefore)
{
    ASSERT_EQ(Screen->Cursor(), crDefault);
    {
        const ScopedCursor outer(crHourGlass);
        EXPECT_EQ(Screen->Cursor(), crHourGlass);
        {
            // The inner scope asks for crDefault on purpose. A scope that always put crDefault
            // back, not the pointer it found, would pass with one level but fail the crHourGlass
            // check after this block.
            const ScopedCursor inner(crDefault);
            EXPECT_EQ(Screen->Cursor(), crDefault);
        }
        EXPECT_EQ(Screen->Cursor(), crHourGlass) << "the inner scope gives back the outer one's";
    }
    EXPECT_EQ(Screen->Cursor(), crDefault);
    try {
        const ScopedCursor waiting(crHourGlass);
        throw std::runtime_error("broken");
    } catch (const std::runtime_error&) {
        // Unwinding has already destroyed `waiting` when the handler runs, so this sees the
        // pointer given back by the destructor.
        EXPECT_EQ(Screen->Cursor(), crDefault);
    }
}

TEST_F(WaitCursorTest, AReloadShowsTheWaitPointerAndGivesThePointerBackHoweverItEnds)
{
    const struct {
        const char* label;
        bool throwing;
        std::size_t lines;  // of the tree after
        // The case that reads comes first, so in the throwing one the tree starts with two lines
        // and must end with none.
        std::size_t boxes;  // the exception's
    } cases[] = {
        {"read", false, 2, 0},
        {"the registry throws", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        store.seen.clear();
        system.boxes.clear();
        store.watching = true;
        store.throwing = c.throwing;
        form->Button1->Click();
        // Switched off before the checks, so that a key opened later is neither noted nor made to
        // throw.
        store.watching = false;
        EXPECT_EQ(store.seen, std::set<TCursor>{crHourGlass}) << "every key is read under the wait pointer";
        EXPECT_EQ(Screen->Cursor(), crDefault);
        EXPECT_EQ(form->KeyPaths->Items().size(), c.lines);
        EXPECT_EQ(system.boxes.size(), c.boxes);
    }
}

TEST_F(WaitCursorTest, TheSearchsIndexIsBuiltUnderTheWaitPointerAndItsWindowShowsThePointerBefore)
{
    // Fills the tree while the store is not watching, so `seen` holds only what the search opens
    // later.
    form->Button1->Click();
    std::set<TCursor> inWindow;
    // Runs while the search window is up, and cancels it so that KeyDown can return. If no window
    // came up, `inWindow` would stay empty and its check below would fail.
    ScopedModalDriver driver([&](TForm& shown) {
        inWindow.insert(Screen->Cursor());
        shown.SetModalResult(mrCancel);
    });
    store.watching = true;
    std::uint16_t key = Win::VkF;
    form->TreeView1->KeyDown(key, {TShiftFlag::ssCtrl});
    store.watching = false;
    EXPECT_EQ(store.seen, std::set<TCursor>{crHourGlass});
    EXPECT_EQ(inWindow, std::set<TCursor>{crDefault});
    EXPECT_EQ(Screen->Cursor(), crDefault);
}

}  // namespace
