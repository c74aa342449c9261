// The platform's own folders, files and clock (the host's on Linux, Win32's under
// Wine), in a scratch folder of the test's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/system/System.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder under the system's temporary folder, named after the test alone,
// without its suite. The service under test gets paths from PathOf, while Read and Listing look at
// the disk through the standard library, so a fault in the service can't hide itself in the check.
class FileServiceTest : public ::testing::Test {
protected:
    FileServiceTest()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root_ = fs::temp_directory_path() / (std::string("kontekstor-") + info->name());
        // A run that was cut off may have left its folder behind, and old files would upset
        // Listing and the tests that expect a new file. This overload throws, so a folder that
        // can't be cleared fails the test at once.
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    ~FileServiceTest() override
    {
        // The overload with an error code doesn't throw; an exception leaving a destructor would
        // end the whole test program.
        std::error_code error;
        fs::remove_all(root_, error);
    }

    // `relative` ("\" separated) below the scratch folder, as the program writes paths.
    String PathOf(StringView relative) const { return root_.u16string() + u"\\" + String(relative); }
    // The same file as PathOf names, built part by part because "\" is no separator on Linux:
    // "Kontekstor\Kopie" becomes root_ / "Kontekstor" / "Kopie". Empty parts are dropped, so an
    // empty `relative` gives the scratch folder itself.
    fs::path Native(StringView relative) const
    {
        fs::path path = root_;
        String part;
        // The added "\" closes the last part; without it "a.reg" would stay in `part` and never
        // reach the path.
        for (const char16_t c : String(relative) + u"\\") {
            if (c != u'\\') {
                part += c;
            } else if (!part.empty()) {
                path /= fs::path(part);
                part.clear();
            }
        }
        return path;
    }
    // A missing file reads as no bytes, just like an empty one, so a test that expects an empty
    // file needs Listing to show that it exists.
    std::vector<std::uint8_t> Read(StringView relative) const
    {
        std::ifstream in(Native(relative), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Names in the scratch folder (and below `relative`), sorted.
    std::vector<std::string> Listing(StringView relative = u"") const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Native(relative))) names.push_back(StringToUtf8(entry.path().filename().u16string()));
        // A directory iterator promises no order. The sort is by UTF-8 bytes, so digits come
        // before letters.
        std::sort(names.begin(), names.end());
        return names;
    }

    FileService& files = *PlatformServices().files;
    fs::path root_;
};

TEST_F(FileServiceTest, WritesANewFileWholeAndLeavesNothingElse)
{
    // The zero bytes would show a write that stops at a null, and the closing 0x0D 0x0A one that
    // translates line ends.
    const std::vector<std::uint8_t> bytes{0xFF, 0xFE, 0x41, 0x00, 0x00, 0x0D, 0x0A};
    const std::vector<std::uint8_t> big(3 << 20, 0x5A);
    const struct {
        const char* what;
        String name;
        const std::vector<std::uint8_t>* data;
    } cases[] = {
        {"a few bytes", u"2024-05-17_14-03-09_usuniecie_Otwórz.reg", &bytes},
        {"nothing", u"empty.reg", nullptr},
        {"several megabytes", u"big.reg", &big},
    };
    const std::vector<std::uint8_t> none;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Both branches are const vectors that outlive the loop, so the reference binds to one of
        // them without copying the 3 MiB case.
        const auto& data = c.data ? *c.data : none;
        EXPECT_EQ(files.WriteNewFile(PathOf(c.name), data), FileWriteResult::Written);
        EXPECT_EQ(Read(c.name), data);
    }
    // This also proves that "empty.reg" was really made, which Read can't tell, and that no
    // temporary file stayed beside the three.
    EXPECT_EQ(Listing(), (std::vector<std::string>{"2024-05-17_14-03-09_usuniecie_Otwórz.reg", "big.reg", "empty.reg"}));
}

TEST_F(FileServiceTest, AnExistingFileIsNeverReplaced)
{
    ASSERT_EQ(files.WriteNewFile(PathOf(u"a.reg"), {1, 2, 3}), FileWriteResult::Written);
    EXPECT_EQ(files.WriteNewFile(PathOf(u"a.reg"), {4, 5}), FileWriteResult::AlreadyExists);
    EXPECT_EQ(Read(u"a.reg"), (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(Listing(), std::vector<std::string>{"a.reg"}) << "the temporary file is gone";
}

TEST_F(FileServiceTest, NoFolderNoFile)
{
    // The parent folder is not made on the way; callers have to call CreateFolders first.
    EXPECT_EQ(files.WriteNewFile(PathOf(u"missing\\a.reg"), {1}), FileWriteResult::Failed);
    EXPECT_TRUE(Listing().empty());
}

TEST_F(FileServiceTest, FoldersAreMadeWithTheirParents)
{
    EXPECT_TRUE(files.CreateFolders(PathOf(u"Kontekstor\\Kopie")));
    EXPECT_TRUE(files.CreateFolders(PathOf(u"Kontekstor\\Kopie"))) << "an existing folder is fine";
    EXPECT_TRUE(fs::is_directory(Native(u"Kontekstor\\Kopie")));
    EXPECT_EQ(files.WriteNewFile(PathOf(u"Kontekstor\\Kopie\\x.reg"), {7}), FileWriteResult::Written);
    EXPECT_EQ(Read(u"Kontekstor\\Kopie\\x.reg"), std::vector<std::uint8_t>{7});

    ASSERT_EQ(files.WriteNewFile(PathOf(u"plain"), {1}), FileWriteResult::Written);
    EXPECT_FALSE(files.CreateFolders(PathOf(u"plain\\below"))) << "a file stands in the way";
}

TEST(KnownFolderService, LocalApplicationDataIsAFullPath)
{
    const String folder = PlatformServices().knownFolders->LocalAppData();
    ASSERT_FALSE(folder.empty());
    // Without a closing "\" a caller can add "\" and a name without doubling the separator.
    EXPECT_NE(folder.back(), u'\\');
    EXPECT_TRUE(fs::path(folder).is_absolute()) << StringToUtf8(folder);
}

TEST(ClockService, LocalTimeIsADate)
{
    const LocalTime now = PlatformServices().clock->Now();
    EXPECT_GE(now.year, 2024);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    EXPECT_GE(now.day, 1);
    EXPECT_LE(now.day, 31);
    EXPECT_LE(now.hour, 23);
    EXPECT_LE(now.minute, 59);
    // 60 leaves room for a leap second.
    EXPECT_LE(now.second, 60);
}

}  // namespace

namespace {

TEST_F(FileServiceTest, AChosenFileIsReplacedWholeAndReadBack)
{
    const std::vector<std::uint8_t> big(3 << 20, 0x5A);
    ASSERT_TRUE(files.WriteReplacingFile(PathOf(u"menu.reg"), {1, 2, 3})) << "a new file";
    // Three bytes give way to 3,145,728 here, so the comparison below fails if any of the old
    // content stays or the new content is cut short.
    ASSERT_TRUE(files.WriteReplacingFile(PathOf(u"menu.reg"), big)) << "replacing it";
    EXPECT_EQ(Read(u"menu.reg"), big);
    EXPECT_EQ(Listing(), std::vector<std::string>{"menu.reg"}) << "the temporary file is gone";
    EXPECT_FALSE(files.WriteReplacingFile(PathOf(u"missing\\a.reg"), {1}));

    // The buffer starts with a byte of its own, to show that a successful read replaces what it
    // holds instead of adding to it.
    std::vector<std::uint8_t> read{9};
    ASSERT_TRUE(files.ReadWholeFile(PathOf(u"menu.reg"), big.size(), read));
    EXPECT_EQ(read, big);
    read = {9};
    // The limit is inclusive: the file of 3,145,728 bytes was read with exactly that limit above
    // and is refused with one byte less.
    EXPECT_FALSE(files.ReadWholeFile(PathOf(u"menu.reg"), big.size() - 1, read)) << "larger than the limit";
    EXPECT_FALSE(files.ReadWholeFile(PathOf(u"none.reg"), big.size(), read));
    EXPECT_EQ(read, std::vector<std::uint8_t>{9}) << "left as it was";
    ASSERT_TRUE(files.WriteReplacingFile(PathOf(u"empty.reg"), {}));
    // `read` still holds the 9 here, so an empty result means that reading an empty file succeeds
    // and clears the buffer.
    ASSERT_TRUE(files.ReadWholeFile(PathOf(u"empty.reg"), 10, read));
    EXPECT_TRUE(read.empty());
}

}  // namespace
