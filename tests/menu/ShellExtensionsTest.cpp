// The shell extensions' names: where a view's handlers live, what a CLSID looks like
// and which CLSID a handler key names.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/ShellExtensions.h"
#include "menu/Views.h"

namespace {

// Picks the Handlers source out of each view's row and builds its path in two steps, with no
// registry store: KeyPath gives the key, ReadPath appends the handlers' subkey.
TEST(ShellExtensions, EachViewsHandlersLiveBesideItsShellKey)
{
    const struct {
        std::int32_t view;
        // For Views::FileTypeMenu and ".txt", KeyPath gives "\SystemFileAssociations\.txt" and
        // ReadPath adds "\shellex\ContextMenuHandlers", with no separator at the end, unlike a
        // view's root.
        String path;
    } cases[] = {
        {1, u"\\Directory\\Background\\shellex\\ContextMenuHandlers"},
        {2, u"\\*\\shellex\\ContextMenuHandlers"},
        {4, u"\\DesktopBackground\\shellex\\ContextMenuHandlers"},
        {8, u"\\LibraryFolder\\background\\shellex\\ContextMenuHandlers"},
        {Views::FileTypeMenu, u"\\SystemFileAssociations\\.txt\\shellex\\ContextMenuHandlers"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.view);
        const std::span<const MenuSource> sources = Views::Find(c.view)->sources;
        const auto handlers = std::find_if(sources.begin(), sources.end(),
                                           [](const MenuSource& source) { return source.kind == SourceKind::Handlers; });
        // Stops the test here, since the next line would dereference the end iterator.
        ASSERT_NE(handlers, sources.end());
        EXPECT_EQ(handlers->ReadPath(handlers->KeyPath(u".txt").value()), c.path);
    }
}

TEST(ShellExtensions, AHandlerKeyNamesItsClassByItsNameOrElseByItsValue)
{
    // Two different classes, so the result tells whether the name or the value was used; the
    // capital C shows whose spelling is returned.
    const String a = u"{00021401-0000-0000-C000-000000000046}";
    const String b = u"{b41db860-64e4-11d2-9906-e49fadc173ca}";
    // The misplaced dash and the "G" keep the braced text at its 38 characters, so a check of
    // length and braces alone would accept them.
    const struct {
        const char* label;
        String name;
        std::optional<String> value;
        // Empty when neither the name nor the value is a CLSID.
        String clsid;
    } cases[] = {
        {"the value", u"Named", a, a},
        {"the name over a value that names another class", b, a, b},
        {"the name, the same class as the value in other letter case", a, u"{00021401-0000-0000-c000-000000000046}", a},
        {"the name, the value no CLSID", b, u"nic", b},
        {"the name, the value empty", b, u"", b},
        {"the name, no value", b, std::nullopt, b},
        {"neither", u"Named", u"nic", u""},
        {"no braces", u"Named", u"00021401-0000-0000-C000-000000000046", u""},
        {"a digit that is no hexadecimal one", u"{00021401-0000-0000-C000-00000000004G}", std::nullopt, u""},
        {"a dash out of place", u"{000214010-000-0000-C000-000000000046}", std::nullopt, u""},
        {"a space around it", u"Named", u" " + a, u""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(HandlerClsid(c.name, c.value), c.clsid);
    }
}

}  // namespace
