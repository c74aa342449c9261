/*
 * Answers operating-system calls from the public fields of a FakeSystem and writes what was asked
 * back into other fields of it. A single Impl object implements all the service interfaces and
 * works through a reference to its owner, so it keeps no state of its own: a field changed in the
 * middle of a test counts from the next call on. A test therefore sets the answers first, runs the
 * code and reads the records afterwards.
 */
#include "support/FakeSystem.h"

#include <algorithm>
#include <memory>

#include "util/Text.h"

namespace {
// Lowers both sides first, so "SHELL32.dll" matches "shell32.dll". The maps and sets of FakeSystem
// compare exactly, which is why the lookups below walk through them with this instead of calling
// find.
bool SameName(StringView a, StringView b)
{
    return AsciiLower(a) == AsciiLower(b);
}
}  // namespace

struct FakeSystem::Impl final : MutexService, BeepService, ShellService, MessageBoxService, ScreenService,
                                CommandLineService, KnownFolderService, FileService, ClockService,
                                ProgramSearchService, VersionService, ShellOwnerService, ShellRestartService,
                                ResourceTextService {
    // The same object is passed once for each of the fourteen base interfaces. `fake` is declared
    // before `scope`, so the reference is bound before the services are installed and outlives
    // their removal.
    explicit Impl(FakeSystem& owner)
        : fake(owner),
          scope(SystemServices{this, this, this, this, this, this, this, this, this, this, this, this, this, this})
    {
    }

    std::uint32_t CreateNamedMutex(StringView name, bool initialOwner) override
    {
        fake.createdMutexes.emplace_back(name);
        fake.mutexInitialOwners.push_back(initialOwner);
        // insert reports false when the name was already there. A name that is not in
        // existingMutexes succeeds the first time and is added by that call, so creating it again
        // gives ErrorAlreadyExists. Names are compared with regard to case here.
        const bool existed = !fake.existingMutexes.insert(String(name)).second;
        return existed ? Win::ErrorAlreadyExists : Win::ErrorSuccess;
    }
    bool MessageBeep(std::uint32_t type) override
    {
        fake.beeps.push_back(type);
        return true;
    }
    std::intptr_t Execute(void* owner, StringView verb, StringView file, const String* parameters,
                               const String* directory, int show) override
    {
        // Parameters and directory start as nullopt and are filled only from non-null pointers, so
        // a test can tell an argument that was not passed from an empty string.
        RecordedShellStart start{String(verb), String(file), std::nullopt, std::nullopt, show, owner};
        if (parameters) start.parameters = *parameters;
        if (directory) start.directory = *directory;
        fake.shellStarts.push_back(std::move(start));
        return fake.shellResult;
    }
    void AnnounceAssociationsChanged() override { ++fake.associationAnnouncements; }
    int Show(void*, StringView text, StringView caption, std::uint32_t flags) override
    {
        fake.boxes.push_back({String(text), String(caption), flags});
        if (!fake.answers.empty()) {
            const int answer = fake.answers.front();
            fake.answers.pop_front();
            return answer;
        }
        // The low four bits of the flags hold the button set and the icon lies above them. A
        // Yes/No box with a question icon has flags 0x24; 0x24 & 0xF is 4, MB_YESNO, so the answer
        // is IdYes.
        return (flags & 0xF) == Win::MbYesNo ? Win::IdYes : Win::IdOk;
    }
    int GetSystemMetrics(int index) override
    {
        return index == Win::SmCxScreen ? fake.screenWidth : index == Win::SmCyScreen ? fake.screenHeight : 0;
    }
    int SystemDpi() override { return fake.dpi; }
    std::vector<String> Arguments() override { return fake.arguments; }
    String LocalAppData() override { return fake.localAppData; }
    String WindowsFolder() override { return fake.windowsFolder; }
    String SystemFolder() override { return fake.systemFolder; }
    bool CreateFolders(StringView path) override
    {
        // A refused folder is not recorded. On success only the path itself is added, not its
        // parents.
        if (fake.refuseFolders) return false;
        fake.folders.emplace(path);
        return true;
    }
    FileWriteResult WriteNewFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        // The attempt is recorded before the refusal is checked, so failed writes appear in
        // writeAttempts too. An existing entry in `files` keeps its old bytes, because emplace
        // does not overwrite.
        fake.writeAttempts.emplace_back(path);
        if (fake.refuseWrites) return FileWriteResult::Failed;
        return fake.files.emplace(String(path), bytes).second ? FileWriteResult::Written
                                                              : FileWriteResult::AlreadyExists;
    }
    LocalTime Now() override { return fake.now; }
    bool FileExists(StringView path) override
    {
        // Looks in existingFiles only; a file written through WriteNewFile lands in `files` and is
        // not found here.
        return std::any_of(fake.existingFiles.begin(), fake.existingFiles.end(),
                           [&](const String& file) { return SameName(file, path); });
    }
    std::vector<String> PathFolders() override { return fake.pathFolders; }
    String RegisteredAppPath(StringView name) override
    {
        for (const auto& [registered, path] : fake.appPaths) {
            if (SameName(registered, name)) return path;
        }
        return {};
    }
    String ExpandVariables(StringView text) override
    {
        return ExpandPercentNames(text, [this](StringView name) -> std::optional<String> {
            for (const auto& [variable, value] : fake.environment) {
                if (SameName(variable, name)) return value;
            }
            return std::nullopt;
        });
    }
    SystemVersion RealVersion() override { return fake.version; }
    std::optional<String> StringResource(StringView file, std::uint32_t id) override
    {
        for (const auto& [key, text] : fake.stringResources) {
            if (key.second == id && SameName(key.first, file)) return text;
        }
        return std::nullopt;
    }
    std::optional<String> PackageText(StringView indirect) override
    {
        const auto found = fake.packageTexts.find(String(indirect));
        if (found == fake.packageTexts.end()) return std::nullopt;
        return found->second;
    }
    ShellOwner DesktopShellOwner() override { return fake.shellOwner; }
    // Just the shell owner's sid has a name; another sid gives an empty string.
    String AccountNameOf(StringView sid) override { return sid == fake.shellOwner.sid ? fake.shellAccount : String(); }
    String OwnAccountName() override { return fake.ownAccount; }
    std::unique_ptr<PreparedShellRestart> PrepareRestart() override
    {
        if (!fake.shellToken) return nullptr;
        // The token is copied now, so a later change of shellToken does not alter a prepared
        // restart. The result is read from the fake only when Run is called.
        return std::make_unique<Restart>(fake, *fake.shellToken);
    }

    // A restart holding the token it was prepared with, as the real one holds the
    // shell's.
    class Restart final : public PreparedShellRestart {
    public:
        Restart(FakeSystem& fake, String token) : fake_(fake), token_(std::move(token)) {}
        ShellRestartResult Run() override
        {
            fake_.shellRestarts.push_back(token_);
            return fake_.shellRestartResult;
        }

    private:
        // Not owned: a prepared restart must not be run after its FakeSystem is gone.
        FakeSystem& fake_;
        String token_;
    };

    FakeSystem& fake;
    ScopedServices scope;
};

FakeSystem::FakeSystem() : impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to destroy it. impl_ is the last member
// and so goes first, while the fields it refers to still exist.
FakeSystem::~FakeSystem() = default;
