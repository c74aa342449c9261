/*
 * Serves the program's requests for folders, files, program search and the clock from the C++
 * standard library and the process environment. Paths come in with "\" and pass through one
 * conversion before they reach the file system, while texts from the environment are turned from
 * UTF-8 into the program's String. File writes go to a ".tmp" neighbour first and reach the target
 * name only once the bytes are written. The services hold no state of their own, and the accessors
 * at the end hand out one shared instance of each.
 */
#include "platform/system/host/HostFiles.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A path written with "\" as the program writes it, in the host's own form.
fs::path HostPath(StringView path)
{
    String own(path);
    // Each backslash becomes a slash, so "a\b.reg" is opened as "a/b.reg".
    for (char16_t& c : own) {
        if (c == u'\\') c = u'/';
    }
    return fs::path(StringToUtf8(own));
}

class HostKnownFolderService final : public KnownFolderService {
public:
    // The XDG data folder is the host's nearest match.
    String LocalAppData() override
    {
        // A variable that is set but empty counts as unset, so the search goes on to HOME and then
        // to the empty answer.
        if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) return Utf8ToString(data);
        if (const char* home = std::getenv("HOME"); home && *home) return Utf8ToString(home) + u"/.local/share";
        return {};
    }
    // A build without Windows has neither folder.
    String WindowsFolder() override { return {}; }
    String Templates() override { return {}; }
    String SystemFolder() override { return {}; }
};

// The host's own files, PATH and environment; nothing is registered under App Paths.
class HostProgramSearchService final : public ProgramSearchService {
public:
    bool FileExists(StringView path) override
    {
        std::error_code error;
        // The overload with an error code answers false for a path that cannot be examined, where
        // the other would throw.
        return !path.empty() && fs::is_regular_file(HostPath(path), error);
    }

    std::vector<String> PathFolders() override
    {
        std::vector<String> folders;
        const char* path = std::getenv("PATH");
        std::string_view rest = path ? path : "";
        // Empty items are dropped: "/bin::/opt" gives "/bin" and "/opt". Without a further colon
        // the item is the whole rest, and the loop ends.
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            const std::string_view item = rest.substr(0, colon);
            if (!item.empty()) folders.push_back(Utf8ToString(item));
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return folders;
    }

    String RegisteredAppPath(StringView) override { return {}; }

    String ExpandVariables(StringView text) override
    {
        return ExpandPercentNames(text, [](StringView name) -> std::optional<String> {
            // An empty name, from "%%", is never looked up and so stays in the text. A variable
            // defined as empty is still replaced, by nothing.
            const char* value = name.empty() ? nullptr : std::getenv(StringToUtf8(name).c_str());
            if (!value) return std::nullopt;
            return Utf8ToString(value);
        });
    }
};

class HostFileService final : public FileService {
    // Writes `bytes` into the file `temporary`, made anew; a file that could not be
    // written whole is removed.
    static bool WriteTemporary(const fs::path& temporary, const std::vector<std::uint8_t>& bytes)
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushed before the test, because a full disk may show only when the buffered bytes are
        // written out.
        out.flush();
        if (out) return true;
        out.close();
        std::error_code error;
        fs::remove(temporary, error);
        return false;
    }

public:
    bool CreateFolders(StringView path) override
    {
        const fs::path folder = HostPath(path);
        std::error_code error;
        fs::create_directories(folder, error);
        // The folder's existence decides the result, not the error of the call before; a plain
        // file at that path gives false.
        return fs::is_directory(folder, error);
    }

    FileWriteResult WriteNewFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        const fs::path target = HostPath(path);
        fs::path temporary = target;
        temporary += ".tmp";
        std::error_code error;
        // Spares the write when the name is already taken; a file that appears later is caught by
        // the link below.
        if (fs::exists(target, error)) return FileWriteResult::AlreadyExists;
        if (!WriteTemporary(temporary, bytes)) return FileWriteResult::Failed;
        // A hard link is made only when no file of that name exists: the rename
        // that never replaces.
        fs::create_hard_link(temporary, target, error);
        // Both outcomes are taken now, since the removal below overwrites `error`.
        const bool existed = error == std::errc::file_exists;
        const bool linked = !error;
        fs::remove(temporary, error);
        if (linked) return FileWriteResult::Written;
        return existed ? FileWriteResult::AlreadyExists : FileWriteResult::Failed;
    }

    bool WriteReplacingFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        const fs::path target = HostPath(path);
        fs::path temporary = target;
        temporary += ".tmp";
        if (!WriteTemporary(temporary, bytes)) return false;
        std::error_code error;
        // The temporary file lies in the target's folder, so this is a rename within one folder,
        // which replaces an existing file in one step.
        fs::rename(temporary, target, error);
        if (!error) return true;
        fs::remove(temporary, error);
        return false;
    }

    bool ReadWholeFile(StringView path, std::size_t limit, std::vector<std::uint8_t>& out) override
    {
        std::ifstream in(HostPath(path), std::ios::binary);
        if (!in) return false;
        std::vector<std::uint8_t> bytes;
        char buffer[1 << 16];
        // The last read usually comes up short and fails, yet its bytes count: 70000 bytes arrive
        // as 65536 and then 4464.
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.insert(bytes.end(), buffer, buffer + in.gcount());
            // Checked after each block, so a file of exactly `limit` bytes passes and an oversized
            // one is given up early. `out` is assigned only at the end and keeps its content on
            // failure.
            if (bytes.size() > limit) return false;
        }
        if (in.bad()) return false;
        out = std::move(bytes);
        return true;
    }
};

class HostClockService final : public ClockService {
public:
    LocalTime Now() override
    {
        const std::time_t now = std::time(nullptr);
        const std::tm* local = std::localtime(&now);  // one thread calls it
        if (!local) return {};
        // The C library counts years from 1900 and months from 0: 124 and 2 stand for March 2024.
        return {local->tm_year + 1900, local->tm_mon + 1, local->tm_mday,
                local->tm_hour, local->tm_min, local->tm_sec};
    }
};

}  // namespace

KnownFolderService& HostKnownFolders()
{
    static HostKnownFolderService service;
    return service;
}

FileService& HostFiles()
{
    static HostFileService service;
    return service;
}

ProgramSearchService& HostProgramSearch()
{
    static HostProgramSearchService service;
    return service;
}

ClockService& HostClock()
{
    static HostClockService service;
    return service;
}
