// A part of what an entry runs ("ddeexec" and its keys, "DropTarget", any key below
// an entry but "command" and "shell", every key below a "command" key): each
// operation on it, with the registry, boxes, beeps and backups that follow.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/EditingFixture.h"

namespace {

using namespace Boxes;

constexpr std::uint32_t SetValue = 0x0002;

// An entry that Explorer runs through DDE, with a DropTarget and a subkey of its command.
const std::vector<FixtureKey> kDde = {
    {u"E", {{u"", Sz(u"Wpis")}}},
    {u"E\\command", {{u"", Sz(u"e.exe \"%1\"")}}},
    {u"E\\command\\Extra", {{u"v", Dword(1)}}},
    {u"E\\ddeexec", {{u"", Sz(u"[ViewFolder(%l, %I, %S)]")}, {u"NoActivateHandler", Sz(u"")}}},
    {u"E\\ddeexec\\application", {{u"", Sz(u"Folders")}}},
    {u"E\\ddeexec\\topic", {{u"", ExpandSz(u"%Temat%")}}},
    {u"E\\DropTarget", {{u"CLSID", Sz(u"{60254CA5-953B-11CF-8C96-00AA00B8708C}")}}},
};

// `keys` with the key `path` (and everything below it) left out.
std::vector<FixtureKey> Without(std::vector<FixtureKey> keys, StringView path)
{
    std::erase_if(keys, [&](const FixtureKey& key) {
        return key.path == path || key.path.starts_with(String(path) + u"\\");
    });
    return keys;
}

// `keys` with the default value of the key `path` set to `value`.
std::vector<FixtureKey> WithDefault(std::vector<FixtureKey> keys, StringView path, RegValue value)
{
    for (FixtureKey& key : keys) {
        if (key.path != path) continue;
        const auto held = std::find_if(key.values.begin(), key.values.end(), [](const auto& v) { return v.first.empty(); });
        if (held != key.values.end()) {
            held->second = value;
        } else {
            key.values.emplace_back(u"", value);
        }
    }
    return keys;
}

std::vector<FixtureKey> And(std::vector<FixtureKey> keys, const std::vector<FixtureKey>& more)
{
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::function<void(TForm5&, RegistryStore&)> TypedLine(String text)
{
    return [text = std::move(text)](TForm5& f, RegistryStore&) {
        f.Edit1->SetText(text);
        f.Edit2->SetText(u"ignored.ico");
    };
}

std::function<void(TForm5&, RegistryStore&)> TypedName(String name)
{
    return [name = std::move(name)](TForm5& f, RegistryStore&) { f.Edit3->SetText(name); };
}

// The delete lock opened, or left closed, whatever the case before left it.
void OpenLock(TForm5& f, RegistryStore&)
{
    if (f.CheckBox10->Checked()) f.CheckBox10->Click();
}
void KeepLocked(TForm5& f, RegistryStore&)
{
    if (!f.CheckBox10->Checked()) f.CheckBox10->Click();
}

class CommandPartTest : public EditingTest {};

// "Modyfikuj" writes the part's default value, keeping its type, with no check of a
// command line (a DDE message names no program); unchanged over a value that exists,
// it writes nothing.
TEST_P(CommandPartTest, ModifyWritesTheDefaultValueWithoutTheCommandLineCheck)
{
    const auto run = [&](const EditingCase& c) { Run(c, &TForm5::Button3); };
    for (const EditingCase& c : std::vector<EditingCase>{
             {"ddeexec: a message that names no program", kDde, u"E\\ddeexec", TypedLine(u"[Otwórz(\"%1\")]"), {}, {},
              WithDefault(kDde, u"E\\ddeexec", Sz(u"[Otwórz(\"%1\")]")), {ConfirmModify}, 1,
              FakeBackupName(u"modyfikacja", u"ddeexec")},
             {"a part of a part, its REG_EXPAND_SZ kept", kDde, u"E\\ddeexec\\topic", TypedLine(u"%Inny% %1"), {}, {},
              WithDefault(kDde, u"E\\ddeexec\\topic", ExpandSz(u"%Inny% %1")), {ConfirmModify}, 1,
              FakeBackupName(u"modyfikacja", u"topic")},
             {"a key below the command key", kDde, u"E\\command\\Extra", TypedLine(u"brak.exe %1"), {}, {},
              WithDefault(kDde, u"E\\command\\Extra", Sz(u"brak.exe %1")), {ConfirmModify}, 1,
              FakeBackupName(u"modyfikacja", u"Extra")},
             {"DropTarget without a default value gets one", kDde, u"E\\DropTarget", TypedLine(u"x"), {}, {},
              WithDefault(kDde, u"E\\DropTarget", Sz(u"x")), {ConfirmModify}, 1,
              FakeBackupName(u"modyfikacja", u"DropTarget")},
             {"unchanged over a value that exists: only a reload", kDde, u"E\\ddeexec\\application", Untouched, {}, {},
              kDde, {ConfirmModify}, 1},
             {"unchanged and empty where there is no value: written, as on a command key", kDde, u"E\\DropTarget",
              Untouched, {}, {}, WithDefault(kDde, u"E\\DropTarget", Sz(u"")), {ConfirmModify}, 1,
              FakeBackupName(u"modyfikacja", u"DropTarget")},
             {"answer no", kDde, u"E\\ddeexec", TypedLine(u"[x]"), {Win::IdNo}, {}, kDde,
              {ConfirmModify, NothingModified}, 0},
             {"a part that cannot be written", kDde, u"E\\ddeexec", TypedLine(u"[x]"), {}, {{u"E\\ddeexec", SetValue}},
              kDde, {ConfirmModify, AccessDenied}, 0},
         }) {
        run(c);
    }
}

// "Usuń !" takes the part with every key below it, once the lock is open and the
// question answered; the rest of the entry stays.
TEST_P(CommandPartTest, DeleteTakesThePartWithItsKeys)
{
    const auto run = [&](const EditingCase& c) { Run(c, &TForm5::Button2); };
    for (const EditingCase& c : std::vector<EditingCase>{
             {"ddeexec with its keys", kDde, u"E\\ddeexec", OpenLock, {}, {}, Without(kDde, u"E\\ddeexec"),
              {ConfirmDelete}, 1, FakeBackupName(u"usuniecie", u"ddeexec")},
             {"a part of a part", kDde, u"E\\ddeexec\\application", OpenLock, {}, {},
              Without(kDde, u"E\\ddeexec\\application"), {ConfirmDelete}, 1,
              FakeBackupName(u"usuniecie", u"application")},
             {"a key below the command key", kDde, u"E\\command\\Extra", OpenLock, {}, {},
              Without(kDde, u"E\\command\\Extra"), {ConfirmDelete}, 1, FakeBackupName(u"usuniecie", u"Extra")},
             {"locked: nothing asked", kDde, u"E\\DropTarget", KeepLocked, {}, {}, kDde, {}, 0},
             {"answer no", kDde, u"E\\DropTarget", OpenLock, {Win::IdNo}, {}, kDde, {ConfirmDelete}, 0},
             {"a reserved name below the command key is kept as any reserved name",
              And(kDde, {{u"E\\command\\cmd", {}}}), u"E\\command\\cmd", OpenLock, {}, {},
              And(kDde, {{u"E\\command\\cmd", {}}}), {ConfirmDelete, ReservedNotDeleted}, 0},
         }) {
        run(c);
    }
}

// The entry holding a part is deleted only once its parts are gone, as today.
TEST_P(CommandPartTest, AnEntryWithPartsIsNotDeletedWhole)
{
    Run({"the entry", kDde, u"E", OpenLock, {}, {}, kDde, {ConfirmDelete, OtherKeysNotDeleted}, 0}, &TForm5::Button2);
}

// "Zmień nazwę" ends in its box: Explorer knows a part by its name alone.
TEST_P(CommandPartTest, RenameEndsInItsBox)
{
    for (const String shown : {u"E\\ddeexec", u"E\\ddeexec\\topic", u"E\\DropTarget", u"E\\command\\Extra"}) {
        Run({"a part", kDde, shown, TypedName(u"Nowa"), {}, {}, kDde, {NotForCommandPart}, 0}, &TForm5::Button5);
    }
}

// "Dodaj" with a part shown adds into the view's root, as with a command key shown.
TEST_P(CommandPartTest, AddGoesIntoTheRootAsWithACommandKey)
{
    for (const String shown : {u"E\\ddeexec\\application", u"E\\command"}) {
        Run({"a part or a command key shown", kDde, shown, TypedName(u"Nowy"), {}, {},
             And(kDde, {{u"Nowy\\command", {}}}), {}, 1},
            &TForm5::Button4);
    }
}

// A part's deletion is one change of the journal: undone, every key below it is back.
TEST_P(CommandPartTest, ADeletedPartIsUndoneWithItsKeys)
{
    std::vector<FixtureKey> seeded;
    for (const FixtureKey& key : kDde) seeded.push_back({MainRoot + u"\\" + key.path, key.values});
    Seed(seeded);
    const std::string before = DumpKey(*store, MainRoot);
    Run({"ddeexec", kDde, u"E\\ddeexec", OpenLock, {}, {}, Without(kDde, u"E\\ddeexec"), {ConfirmDelete}, 1,
         FakeBackupName(u"usuniecie", u"ddeexec")},
        &TForm5::Button2);
    ASSERT_FALSE(form->Changes.Empty());
    system.boxes.clear();
    system.answers = {Win::IdYes};
    form->UndoLastChange();
    ASSERT_EQ(system.boxes.size(), 1u);
    EXPECT_EQ(system.boxes[0].text, u"\nNa pewno chcesz cofnąć ostatnią zmianę ?\n\nUsunięcie: "
                                    u"HKEY_LOCAL_MACHINE\\Software\\Classes\\" + MainRoot + u"\\E\\ddeexec\n");
    EXPECT_EQ(DumpKey(*store, MainRoot), before);
    EXPECT_TRUE(form->Changes.Empty());
}

INSTANTIATE_FOR_STORES(CommandPartTest);

}  // namespace
