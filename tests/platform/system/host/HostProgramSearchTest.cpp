// The host's own answers to a program search: its files, its PATH and its
// environment; no Windows folder and nothing registered under App Paths.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ScopeExit.h"
#include "platform/system/System.h"

namespace {

namespace fs = std::filesystem;

// Sets an environment variable; the old value comes back when the result goes.
[[nodiscard]] auto SetVariable(const char* name, const char* value)
{
    std::optional<std::string> old;
    if (const char* current = std::getenv(name)) old = current;
    setenv(name, value, 1);
    return OnScopeExit([name, old] {
        if (old) {
            setenv(name, old->c_str(), 1);
        } else {
            unsetenv(name);
        }
    });
}

TEST(HostProgramSearch, FilesOfTheHostWithBackslashesAsSeparators)
{
    const fs::path folder = fs::temp_directory_path() / "kontekstor-host-program-search";
    fs::remove_all(folder);
    fs::create_directories(folder / "sub");
    std::ofstream(folder / "sub" / "tool.exe") << "x";
    String base = folder.u16string();
    struct Case {
        const char* what;
        String path;
        bool exists;
    };
    const Case cases[] = {
        {"a file", base + u"\\sub\\tool.exe", true},
        {"a folder", base + u"\\sub", false},
        {"missing", base + u"\\sub\\other.exe", false},
        {"empty", u"", false},
    };
    ProgramSearchService& programs = *PlatformServices().programs;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(programs.FileExists(c.path), c.exists);
    }
    fs::remove_all(folder);
}

TEST(HostProgramSearch, PathAndEnvironmentOfTheProcess)
{
    const auto path = SetVariable("PATH", "/usr/local/bin::/usr/bin:");
    const auto folder = SetVariable("KX_TEST_FOLDER", "/opt/kx tools");
    ProgramSearchService& programs = *PlatformServices().programs;
    EXPECT_EQ(programs.PathFolders(), (std::vector<String>{u"/usr/local/bin", u"/usr/bin"}));
    EXPECT_EQ(programs.ExpandVariables(u"%KX_TEST_FOLDER%\\a.exe \"%1\" %KX_NO_SUCH_VARIABLE% 50%"),
              u"/opt/kx tools\\a.exe \"%1\" %KX_NO_SUCH_VARIABLE% 50%");
    // "%1\" %" is taken for a name, as Windows takes it: the variable after it stays.
    EXPECT_EQ(programs.ExpandVariables(u"\"%1\" %KX_TEST_FOLDER%"), u"\"%1\" %KX_TEST_FOLDER%");
    EXPECT_EQ(programs.RegisteredAppPath(u"notepad.exe"), u"");
    EXPECT_EQ(PlatformServices().knownFolders->WindowsFolder(), u"");
    EXPECT_EQ(PlatformServices().knownFolders->SystemFolder(), u"");
}

}  // namespace
