// Importing an export gives back what was exported, key by key, on every store: keys
// with every type of value and odd data are written to a .reg file, removed or
// changed, and the file read back and applied puts them back byte for byte.
#include <gtest/gtest.h>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegFile.h"
#include "platform/registry/RegFileReader.h"
#include "platform/registry/StoreTraits.h"
#include "platform/system/System.h"
#include "support/RegistryFixture.h"

namespace {

// Every type of value with odd data and odd names, and keys whose names the file
// must carry exactly.
const std::vector<FixtureKey> kKeys = {
    {u"E",
     {{u"", Sz(u"Wpis")},
      {u"quote\"d", Sz(u"say \"hi\"")},
      {u"back\\slash\\", Sz(u"C:\\Program Files\\")},
      {u"]", Sz(u"[x]")},
      {u"[-]", Sz(u"-")},
      {u"@", Sz(u"@")},
      {u";", Sz(u";")},
      {u"a\r\nb", Sz(u"name with line breaks")},
      {u"Zażółć", Sz(u"gęślą jaźń 😀")},
      {String(300, u'n'), Sz(u"a long name")},
      {u"empty text", Sz(u"")},
      {u"text of no bytes", RegValue{RegType::Sz, {}}},
      {u"odd length", RegValue{RegType::Sz, {'a', 0, 'b'}}},
      {u"no terminator", RegValue{RegType::Sz, {'a', 0, 'b', 0}}},
      {u"one byte", RegValue{RegType::Sz, {'x'}}},
      {u"null inside", RegValue{RegType::Sz, Utf16(StringView(u"a\0b\0", 4))}},
      {u"line break inside", Sz(u"one\r\ntwo")},
      {u"Icon", ExpandSz(u"%SystemRoot%\\system32\\shell32.dll,3")},
      {u"expandable without its null", RegValue{RegType::ExpandSz, Utf16(u"%x%")}},
      {u"multi", RegValue{RegType::MultiSz, Utf16(StringView(u"a\0b\0\0", 5))}},
      {u"multi without its last null", RegValue{RegType::MultiSz, Utf16(StringView(u"a\0b", 3))}},
      {u"CommandFlags", Dword(0x60)},
      {u"dword of 3 bytes", RegValue{RegType::Dword, {1, 2, 3}}},
      {u"qword", RegValue{RegType::Qword, {1, 2, 3, 4, 5, 6, 7, 8}}},
      {u"empty binary", RegValue{RegType::Binary, {}}},
      {u"3000 bytes", RegValue{RegType::Binary, Pattern(3000)}},
      {u"none", RegValue{RegType::None, {9}}},
      {u"unknown type", RegValue{0x4711, {1, 2, 3}}},
      {u"100000 characters", Sz(String(100000, u'ł'))}}},
    {u"E\\command", {{u"", Sz(u"e.exe \"%1\"")}}},
    {u"E\\key]with]brackets]", {{u"", Sz(u"]")}}},
    {u"E\\[bracket", {}},
    {u"E\\\"quoted\" key", {{u"v", Dword(1)}}},
    {u"E\\;semicolon", {}},
    {u"E\\-dash", {{u"-", Sz(u"-")}}},
    {u"E\\Zażółć jaźń", {}},
    {u"E\\shell\\Inner\\shell\\Deeper\\shell\\Deepest\\command", {{u"", ExpandSz(u"%windir%\\d.exe")}}},
    {u"E\\empty", {}},
};

template <class Traits>
class RegFileRoundTrip : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!Traits::Available()) {
            GTEST_SKIP() << "the real registry is written only in a throwaway prefix (KX_THROWAWAY_REGISTRY=1)";
        }
        scratch = u"KontekstorRegFileTest\\" + CurrentTestKeyName();
        Traits::Wipe(scratch);
        store = Traits::Make();
        std::vector<FixtureKey> keys;
        for (const FixtureKey& key : kKeys) keys.push_back({scratch + u"\\" + key.path, key.values, Hive::ClassesRoot});
        WriteFixture(*store, keys);
    }

    void TearDown() override
    {
        if (store) {
            EXPECT_EQ(store->OpenHandleCount(), 0u) << "a handle was left open";
            store.reset();
        }
        if (!scratch.empty()) Traits::Wipe(scratch);
    }

    KeyRef Key(StringView below) const { return ClassesRootKey(scratch + u"\\" + String(below)); }

    // Reads the file's bytes and applies them to the store.
    void Import(const String& text)
    {
        RegFileDocument document;
        ASSERT_EQ(ReadRegFile(RegFileBytes(text), *Services().ansiCodePage, document), std::nullopt);
        std::size_t failedAt = 0;
        const RegStatus status = ApplyRegFile(*store, document, &failedAt);
        ASSERT_EQ(status, RegStatus::Ok) << RegStatusName(status) << " at line " << document.operations[failedAt].line;
    }

    std::unique_ptr<typename Traits::Store> store;
    String scratch;
};

TYPED_TEST_SUITE(RegFileRoundTrip, StoreTypes, StoreTypeNames);

TYPED_TEST(RegFileRoundTrip, AnExportImportedAfterTheKeyIsGoneGivesItBack)
{
    auto& registry = *this->store;
    const KeyRef entry = this->Key(u"E");
    const std::string before = DumpKey(registry, entry);
    ASSERT_NE(before, "");
    String text;
    ASSERT_EQ(ExportRegKey(registry, entry, {}, text), RegStatus::Ok);
    DeleteTree(registry, entry);
    ASSERT_FALSE(KeyPresent(registry, entry));

    this->Import(text);
    EXPECT_EQ(DumpKey(registry, entry), before);
}

TYPED_TEST(RegFileRoundTrip, AnExportImportedOverChangesPutsTheKeysBackAsTheyWere)
{
    auto& registry = *this->store;
    const KeyRef entry = this->Key(u"E");
    const std::string before = DumpKey(registry, entry);
    String text;
    ASSERT_EQ(ExportRegKey(registry, entry, {this->Key(u"Renamed")}, text), RegStatus::Ok);
    // Since the export: values changed, added and deleted, a key added, a key
    // deleted, and the entry under another name beside it.
    WriteFixture(registry, {{this->scratch + u"\\E", {{u"", Sz(u"changed")}, {u"added", Dword(2)}}, Hive::ClassesRoot},
                         {this->scratch + u"\\E\\new\\deeper", {{u"x", Sz(u"x")}}, Hive::ClassesRoot},
                         {this->scratch + u"\\Renamed\\command", {}, Hive::ClassesRoot}});
    DeleteTree(registry, this->Key(u"E\\command"));
    {
        const ScopedKey key(registry, entry, RegAccess::AllAccess, false);
        ASSERT_EQ(registry.DeleteValue(key, u"multi"), RegStatus::Ok);
    }
    ASSERT_NE(DumpKey(registry, entry), before);

    this->Import(text);
    EXPECT_EQ(DumpKey(registry, entry), before);
    EXPECT_FALSE(KeyPresent(registry, this->Key(u"Renamed")));
}

TYPED_TEST(RegFileRoundTrip, AFileOfSeveralKeysGivesEachItsState)
{
    auto& registry = *this->store;
    std::vector<KeyAtPath> keys;
    std::vector<std::string> dumps;
    for (const StringView below : {u"E\\command", u"E\\key]with]brackets]", u"E\\shell"}) {
        KeyAtPath key{this->Key(below), std::nullopt};
        ASSERT_EQ(ReadKeyState(registry, key.key, key.state), RegStatus::Ok);
        keys.push_back(std::move(key));
        dumps.push_back(DumpKey(registry, this->Key(below)));
    }
    // A key without a state is one the file deletes.
    keys.push_back({this->Key(u"E\\empty"), std::nullopt});
    const String text = RegFileText(keys);
    DeleteTree(registry, this->Key(u"E"));

    this->Import(text);
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        SCOPED_TRACE(StringToUtf8(keys[i].key.path));
        EXPECT_EQ(DumpKey(registry, keys[i].key), dumps[i]);
    }
    EXPECT_FALSE(KeyPresent(registry, this->Key(u"E\\empty")));
    EXPECT_FALSE(KeyPresent(registry, this->Key(u"E\\-dash"))) << "a key the file does not name is not made";
}

}  // namespace
