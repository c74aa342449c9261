// The keys Explorer reads for one file's menu, most specific first: the program the
// user chose or the extension names, the extension's own keys, its perceived type,
// every file and every file-system object; and the fixed arrays of folders and the
// desktop.
#include <gtest/gtest.h>

#include "platform/registry/MemoryStore.h"
#include "menu/FileAssociations.h"
#include "support/RegistryFixture.h"

namespace {

// The root below which the array looks for the user's choice. The path is empty because the hive
// itself is the user's root here; the next test passes a SID below Hive::Users in its place.
const KeyRef UserRoot{Hive::CurrentUser, u""};

// Takes a whole RegValue instead of text, so that a case can also store a ProgId of the wrong
// type, as the one with Dword(1) does.
FixtureKey UserChoice(StringView extension, RegValue progId)
{
    // This entry names its hive, so its path runs from the root of that hive and not from the
    // classes.
    return {String(FileExtsPath) + u"\\" + String(extension) + u"\\UserChoice", {{u"ProgId", std::move(progId)}},
            Hive::CurrentUser};
}

// The array as lines: "<its source line> | <its key>".
std::vector<String> Lines(const std::vector<AssociationKey>& array)
{
    std::vector<String> lines;
    // The source line carries the role, so comparing these lines checks role, key and order at
    // once. A choice and a ProgID that both name txtfile differ only in this first half.
    for (const AssociationKey& key : array) lines.push_back(AssociationSourceLine(key) + u" | " + key.key);
    return lines;
}

TEST(FileAssociations, AFilesArrayFollowsItsProgramThenItsExtensionItsTypeAndEveryFile)
{
    const String txtfile = u"Źródło: program typu pliku (txtfile) | txtfile";
    const String ext = u"Źródło: rozszerzenie pliku | SystemFileAssociations\\.kxt";
    const String text = u"Źródło: rodzaj pliku text | SystemFileAssociations\\text";
    const String all = u"Źródło: wszystkie pliki | *";
    const String objects = u"Źródło: wszystkie pliki i foldery | AllFilesystemObjects";
    // With no usable program, these two lines take the place of the program's line, and they come
    // before the keys of SystemFileAssociations.
    const String bare = u"Źródło: klucz rozszerzenia (brak typu pliku) | .kxt";
    const String unknown = u"Źródło: typ nieznany | Unknown";
    // Each array starts with its program, or with the bare and unknown lines when there is none,
    // and ends with all and objects. The text line appears only where PerceivedType is set. A
    // choice that cannot be used falls back to the extension's ProgID: with Brak.kxt chosen and no
    // such key, txtfile leads again.
    const struct {
        const char* label;
        std::vector<FixtureKey> keys;
        std::vector<String> lines;
    } cases[] = {
        {"the extension's ProgID and its perceived type",
         {{u".kxt", {{u"", Sz(u"txtfile")}, {u"PerceivedType", Sz(u"text")}}}, {u"txtfile", {}}},
         {txtfile, ext, text, all, objects}},
        {"no perceived type",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}},
         {txtfile, ext, all, objects}},
        {"the user's choice replaces the extension's ProgID",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}, {u"Edytor.kxt", {}}, UserChoice(u".kxt", Sz(u"Edytor.kxt"))},
         {u"Źródło: program wybrany przez użytkownika (Edytor.kxt) | Edytor.kxt", ext, all, objects}},
        {"a choice the same as the extension's ProgID is the user's",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}, UserChoice(u".kxt", Sz(u"txtfile"))},
         {u"Źródło: program wybrany przez użytkownika (txtfile) | txtfile", ext, all, objects}},
        {"a choice of a key the classes lack counts as none",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}, UserChoice(u".kxt", Sz(u"Brak.kxt"))},
         {txtfile, ext, all, objects}},
        {"a choice that holds no text counts as none",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}, UserChoice(u".kxt", Dword(1))},
         {txtfile, ext, all, objects}},
        {"a ProgID of the user's classes only",
         {{u".kxt", {{u"", Sz(u"txtfile")}}}, InUserClasses({u"txtfile", {}})},
         {txtfile, ext, all, objects}},
        {"the user's default value over the machine's",
         {{u".kxt", {{u"", Sz(u"brak")}}}, InUserClasses({u".kxt", {{u"", Sz(u"txtfile")}}}), {u"txtfile", {}}},
         {txtfile, ext, all, objects}},
        {"a ProgID the classes lack: the extension's key, then Unknown",
         {{u".kxt", {{u"", Sz(u"brakfile")}, {u"PerceivedType", Sz(u"text")}}}},
         {bare, unknown, ext, text, all, objects}},
        {"a ProgID that is a path counts as none",
         {{u".kxt", {{u"", Sz(u"Directory\\Background")}}}},
         {bare, unknown, ext, all, objects}},
        {"no extension key at all", {}, {bare, unknown, ext, all, objects}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new store for each case, so no keys of the case before can stand in for ones this case
        // leaves out.
        MemoryStore store;
        WriteFixture(store, c.keys);
        EXPECT_EQ(Lines(FileAssociationArray(store, ClassesRoots{}, UserRoot, u".kxt")), c.lines);
        // The array is plain data, so no handle may stay open once it has been built, including in
        // the cases where a key or value is missing.
        EXPECT_EQ(store.OpenHandleCount(), 0u);
    }
}

TEST(FileAssociations, AnotherUsersChoiceIsNotRead)
{
    // The store holds the same choice twice, for the user S-1-5-21-1 and for the current user. The
    // first load asks for S-1-5-21-2, who has none, so a result of Edytor.kxt would show that one
    // of the other two roots was read.
    MemoryStore store;
    WriteFixture(store, {{u".kxt", {{u"", Sz(u"txtfile")}}}, {u"txtfile", {}}, {u"Edytor.kxt", {}},
                         {u"S-1-5-21-1\\" + String(FileExtsPath) + u"\\.kxt\\UserChoice", {{u"ProgId", Sz(u"Edytor.kxt")}}, Hive::Users},
                         UserChoice(u".kxt", Sz(u"Edytor.kxt"))});
    const std::vector<AssociationKey> ofAnother =
        FileAssociationArray(store, ClassesRoots{}, KeyRef{Hive::Users, u"S-1-5-21-2"}, u".kxt");
    // Without a choice of this user's own the array starts with the ProgID of the extension,
    // txtfile.
    EXPECT_EQ(ofAnother.front().role, AssociationRole::ProgId) << "only the desktop user's root is read";
    const std::vector<AssociationKey> ofDesktopUser =
        FileAssociationArray(store, ClassesRoots{}, KeyRef{Hive::Users, u"S-1-5-21-1"}, u".kxt");
    // Compares the whole element, so the role must be UserChoice as well as both strings
    // Edytor.kxt.
    EXPECT_EQ(ofDesktopUser.front(), (AssociationKey{AssociationRole::UserChoice, u"Edytor.kxt", u"Edytor.kxt"}));
}

TEST(FileAssociations, FoldersAndTheDesktopHaveFixedArrays)
{
    // Neither function takes a store or a path: these arrays do not depend on what the registry
    // holds, and their order is part of what is checked.
    EXPECT_EQ(Lines(FolderAssociationArray()),
              (std::vector<String>{u"Źródło: foldery na dysku | Directory", u"Źródło: wszystkie foldery | Folder",
                                   u"Źródło: wszystkie pliki i foldery | AllFilesystemObjects"}));
    EXPECT_EQ(Lines(DesktopAssociationArray()),
              (std::vector<String>{u"Źródło: pulpit | DesktopBackground",
                                   u"Źródło: tło folderu | Directory\\Background"}));
}

}  // namespace
