// The view table: the three views the window shows, and what a number that is no
// view gives.
#include <gtest/gtest.h>

#include <set>

#include "registry/Views.h"

namespace {

TEST(Views, TheThreeViewsAreTheFirstRows)
{
    struct Row {
        std::int32_t number;
        String root, title, itemCaption;
        MenuKind menu;
    };
    const Row expected[] = {
        {1, u"\\Directory\\Background\\shell\\", u"Menu główne ....", u"Pokaż menu główne", MenuKind::Background},
        {2, u"\\*\\shell\\", u"Menu pliku ....", u"Pokaż menu dla plików", MenuKind::Items},
        {3, u"\\Folder\\shell\\", u"Menu folderu ....", u"Pokaż menu dla folderów", MenuKind::Items},
    };
    // More rows may follow these; the check also keeps the index below within the table.
    ASSERT_GE(Views::All().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const Row& e = expected[i];
        SCOPED_TRACE(e.number);
        const View& view = Views::All()[i];
        EXPECT_EQ(view.number, e.number);
        EXPECT_EQ(view.root.Of({}), e.root);
        EXPECT_EQ(view.hive, Hive::ClassesRoot) << "the views of today lie below HKEY_CLASSES_ROOT";
        EXPECT_EQ(view.RootKey({}), (KeyRef{Hive::ClassesRoot, e.root}));
        EXPECT_EQ(view.title.Of({}), e.title);
        EXPECT_EQ(view.itemCaption, e.itemCaption);
        EXPECT_EQ(view.menu, e.menu);
        // Compared by address: Find must return the row of the table itself, not an equal copy.
        EXPECT_EQ(Views::Find(e.number), &view);
        EXPECT_EQ(Views::MenuOf(e.number), e.menu);
    }
    EXPECT_EQ(Views::MainMenu, 1);
}

TEST(Views, EveryRowHasItsOwnNumberAndARootBetweenSeparators)
{
    std::set<std::int32_t> numbers;
    for (const View& view : Views::All()) {
        SCOPED_TRACE(view.number);
        EXPECT_TRUE(numbers.insert(view.number).second) << "a number is one view";
        EXPECT_NE(view.number, Views::None);
        // A row may make its root from the parameter, so a sample file type is passed; a fixed
        // text ignores it.
        const String root = view.root.Of(u".txt");
        // In a root of one character, front and back would be the same separator and both checks
        // below would pass.
        ASSERT_GE(root.size(), 2u);
        EXPECT_EQ(root.front(), u'\\');
        EXPECT_EQ(root.back(), u'\\');
        EXPECT_FALSE(view.title.Of(u".txt").empty());
    }
}

TEST(Views, ANumberNotInTheTableIsNoView)
{
    // Find answers an unknown number with a null pointer and MenuOf with an empty optional, so a
    // caller must test either before using it.
    for (const std::int32_t number : {Views::None, -1, 1000}) {
        SCOPED_TRACE(number);
        EXPECT_EQ(Views::Find(number), nullptr);
        EXPECT_EQ(Views::MenuOf(number), std::nullopt);
    }
}

TEST(Views, ATextMadeFromTheParameter)
{
    const ViewText fixed{u"\\Fixed\\shell\\"};
    EXPECT_EQ(fixed.Of(u".txt"), u"\\Fixed\\shell\\");
    // With a function as the second member, Of calls it with the parameter and the fixed text
    // stays empty; ".txt" gives "\Types\.txt\shell\".
    const ViewText made{{}, [](StringView type) { return u"\\Types\\" + String(type) + u"\\shell\\"; }};
    EXPECT_EQ(made.Of(u".txt"), u"\\Types\\.txt\\shell\\");
    EXPECT_EQ(made.Of(u"image"), u"\\Types\\image\\shell\\");
}

}  // namespace
