/*
 * Answers system-service calls from plain fields that a test sets, and records what was asked for
 * in other fields of the same FakeSystem. One Impl object stands behind all the services and is
 * installed through its ScopedServices member, so calls reach the fake while the FakeSystem lives.
 * Some answers are queues that each call uses up from the front, while the rest are read afresh at
 * each call, so a test may change them midway. XML files are held as text and go through
 * ParseXmlText, which checks the size and then makes one forward pass with XmlTextReader.
 */
#include "support/FakeSystem.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "util/Text.h"

namespace {
// The upper half of Windows-1250, the ANSI code page of a Polish Windows (the bytes it
// leaves undefined become the control characters of the same number, as the system
// makes them).
constexpr char16_t Windows1250[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164,
    0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x0098, 0x2122, 0x0161, 0x203A,
    0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9,
    0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, 0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139,
    0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1,
    0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD,
    0x0163, 0x02D9};

// Used for file paths, program names, variables and resource files. The lookups that use a map's
// own find (files, package texts, package folders) compare exactly instead, so there a difference
// in case is a miss.
bool SameName(StringView a, StringView b)
{
    return AsciiLower(a) == AsciiLower(b);
}
}  // namespace

struct FakeSystem::Impl final : MutexService, BeepService, ShellService, MessageBoxService, ScreenService,
                                CommandLineService, KnownFolderService, FileService, ClockService,
                                ProgramSearchService, VersionService, ShellOwnerService, ShellRestartService,
                                ResourceTextService, AnsiCodePageService, FileDialogService,
                                PackageService {
    // Each `this` converts to the interface expected at its position, seventeen for the seventeen
    // bases. A new service needs both a base and a pointer here, in the order SystemServices
    // expects.
    explicit Impl(FakeSystem& owner)
        : fake(owner),
          scope(SystemServices{this, this, this, this, this, this, this, this, this, this, this, this, this, this,
                               this, this, this})
    {
    }

    std::uint32_t CreateNamedMutex(StringView name, bool initialOwner) override
    {
        fake.createdMutexes.emplace_back(name);
        fake.mutexInitialOwners.push_back(initialOwner);
        // The insert fails when the name is already there, whether the test put it there or an
        // earlier call did. Creating a new name twice thus gives ErrorSuccess, then
        // ErrorAlreadyExists.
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
        // Null parameters or directory stay nullopt, so a test can tell "not given" from an empty
        // string.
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
        // A scripted answer is returned as it stands, without a check that the box has such a
        // button. The box is recorded first, so its position in `boxes` matches the answer's
        // position in the script.
        if (!fake.answers.empty()) {
            const int answer = fake.answers.front();
            fake.answers.pop_front();
            return answer;
        }
        // The low four bits hold the button set; icon and default-button flags lie above them. A
        // Yes/No box with a question icon, 0x24, masks to 4 and answers IdYes; other button sets
        // answer IdOk.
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
    String Templates() override { return fake.templatesFolder; }
    String SystemFolder() override { return fake.systemFolder; }
    bool CreateFolders(StringView path) override
    {
        // A refused folder is not recorded, unlike a refused write. Only the path asked for is
        // added, not its parents.
        if (fake.refuseFolders) return false;
        fake.folders.emplace(path);
        return true;
    }
    FileWriteResult WriteNewFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        // Recorded before the refusal, so a test can count attempts that failed or met an existing
        // file.
        fake.writeAttempts.emplace_back(path);
        if (fake.refuseWrites) return FileWriteResult::Failed;
        // emplace leaves an existing entry alone, so the earlier file keeps its bytes when the
        // answer is AlreadyExists.
        return fake.files.emplace(String(path), bytes).second ? FileWriteResult::Written
                                                              : FileWriteResult::AlreadyExists;
    }
    bool WriteReplacingFile(StringView path, const std::vector<std::uint8_t>& bytes) override
    {
        fake.writeAttempts.emplace_back(path);
        if (fake.refuseWrites) return false;
        fake.files[String(path)] = bytes;
        return true;
    }
    bool ReadWholeFile(StringView path, std::size_t limit, std::vector<std::uint8_t>& out) override
    {
        const auto found = fake.files.find(String(path));
        // A file of exactly `limit` bytes is still read. On failure `out` is left as the caller
        // passed it.
        if (found == fake.files.end() || found->second.size() > limit) return false;
        out = found->second;
        return true;
    }
    std::optional<String> ChooseFileToSave(void*, StringView title, StringView defaultName) override
    {
        fake.dialogs.push_back({true, String(title), String(defaultName)});
        return NextDialogAnswer();
    }
    std::optional<String> ChooseFileToOpen(void*, StringView title) override
    {
        fake.dialogs.push_back({false, String(title), {}});
        return NextDialogAnswer();
    }
    std::optional<String> NextDialogAnswer()
    {
        // An empty queue and a queued nullopt give the caller the same answer, a cancelled dialog.
        if (fake.dialogAnswers.empty()) return std::nullopt;
        std::optional<String> answer = std::move(fake.dialogAnswers.front());
        fake.dialogAnswers.pop_front();
        return answer;
    }
    LocalTime Now() override { return fake.now; }
    bool FileExists(StringView path) override
    {
        // Looks only at `existingFiles`; a file written through the file service lands in `files`
        // and is not found here.
        return std::any_of(fake.existingFiles.begin(), fake.existingFiles.end(),
                           [&](const String& file) { return SameName(file, path); });
    }
    std::vector<String> PathFolders() override { return fake.pathFolders; }
    String RegisteredAppPath(StringView name) override
    {
        // Scanned rather than looked up, because the map orders its keys with case. If two keys
        // differ only in case, the first in map order wins.
        for (const auto& [registered, path] : fake.appPaths) {
            if (SameName(registered, name)) return path;
        }
        return {};
    }
    String ExpandVariables(StringView text) override
    {
        // The callback only supplies values; nullopt marks a name the environment does not have,
        // which is not the same as a variable set to an empty text.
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
    String DecodeAnsi(std::span<const std::uint8_t> bytes) override
    {
        // Counts calls, not bytes, so decoding an empty span counts too.
        ++fake.ansiDecodes;
        String text;
        text.reserve(bytes.size());
        // Bytes below 0x80 are ASCII and stand for themselves. The table covers the rest: 0x80
        // reads index 0 and 0xFF reads index 127, so no byte falls outside it.
        for (const std::uint8_t byte : bytes) text += byte < 0x80 ? char16_t{byte} : Windows1250[byte - 0x80];
        return text;
    }
    std::optional<String> PackageFolder(StringView fullName) override
    {
        const auto found = fake.packageFolders.find(String(fullName));
        if (found == fake.packageFolders.end()) return std::nullopt;
        return found->second;
    }
    XmlDocument ReadXmlFile(StringView path) override
    {
        // The path is recorded before the search, so reads of files that do not exist show up as
        // well. Those are answered with a default-constructed document.
        fake.xmlReads.emplace_back(path);
        for (const auto& [file, text] : fake.xmlFiles) {
            if (SameName(file, path)) return ParseXmlText(text);
        }
        return {};
    }
    ShellOwner DesktopShellOwner() override { return fake.shellOwner; }
    String AccountNameOf(StringView sid) override { return sid == fake.shellOwner.sid ? fake.shellAccount : String(); }
    String OwnAccountName() override { return fake.ownAccount; }
    std::unique_ptr<PreparedShellRestart> PrepareRestart() override
    {
        if (!fake.shellToken) return nullptr;
        // The token is copied now, so a later change to `shellToken` does not reach a restart
        // already prepared. The result is read only when Run is called, so it can still be changed
        // in between.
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
        FakeSystem& fake_;
        String token_;
    };

    FakeSystem& fake;
    // Declared after `fake`, so the reference is set before the services are installed, and it is
    // destroyed first.
    ScopedServices scope;
};

FakeSystem::FakeSystem() : impl_(std::make_unique<Impl>(*this)) {}

// Defined here because unique_ptr needs the complete Impl to delete it. Being the last member,
// `impl_` goes first, so the services are withdrawn while the recorded fields still exist.
FakeSystem::~FakeSystem() = default;

namespace {

// A small reader of the XML the tests write, shaped as the system's reader answers.
class XmlTextReader {
public:
    // Keeps a reference, so the text must outlive the reader. The position only moves forward,
    // which makes a reader good for one Read.
    explicit XmlTextReader(const std::string& text) : text_(text) {}

    XmlDocument Read()
    {
        XmlDocument document;
        // Indices of the elements not yet closed, innermost last. Indices stay valid when the
        // element vector grows, where pointers would not.
        std::vector<std::size_t> open;
        while (at_ < text_.size()) {
            if (text_[at_] != '<') {
                const std::size_t end = text_.find('<', at_);
                const std::string piece = text_.substr(at_, end == std::string::npos ? std::string::npos : end - at_);
                // Text goes to the innermost open element and is joined across children: in
                // <a>x<b>y</b>z</a>, a gets "xz" and b gets "y". Text outside the root, such as
                // the newline after a declaration, is dropped. Cutting at '<' cannot split a UTF-8
                // character, since its bytes are never ASCII.
                if (!open.empty()) document.elements[open.back()].text += Utf8ToString(Unescaped(piece));
                Advance(piece.size());
                continue;
            }
            if (Starts("<?")) {
                if (!SkipPast("?>")) return Malformed();
            } else if (Starts("<!--")) {
                // Must be tested before the plain "<!" case, which would end a comment at the
                // first '>' inside it.
                if (!SkipPast("-->")) return Malformed();
            } else if (Starts("<!")) {
                if (!SkipPast(">")) return Malformed();
            } else if (Starts("</")) {
                Advance(2);
                const std::string name = Name();
                SkipSpaces();
                // The empty check comes before open.back(), which needs an element. An end tag
                // with no open element is therefore Malformed.
                if (!Starts(">") || open.empty() || document.elements[open.back()].name != Utf8ToString(name)) {
                    return Malformed();
                }
                Advance(1);
                open.pop_back();
            } else {
                Advance(1);
                XmlElement element;
                element.name = Utf8ToString(Name());
                if (element.name.empty()) return Malformed();
                element.parent = open.empty() ? XmlElement::NoParent : open.back();
                bool empty = false;
                // Reads attributes until the tag closes. At the end of the text Name returns
                // nothing, so an unfinished tag leaves through Malformed instead of looping.
                for (;;) {
                    SkipSpaces();
                    if (Starts("/>")) {
                        Advance(2);
                        empty = true;
                        break;
                    }
                    if (Starts(">")) {
                        Advance(1);
                        break;
                    }
                    const std::string name = Name();
                    SkipSpaces();
                    if (name.empty() || !Starts("=")) return Malformed();
                    Advance(1);
                    SkipSpaces();
                    if (at_ >= text_.size() || (text_[at_] != '"' && text_[at_] != '\'')) return Malformed();
                    const char quote = text_[at_];
                    // Only the same kind of quote ends the value, so "it's" may hold an
                    // apostrophe.
                    const std::size_t end = text_.find(quote, at_ + 1);
                    if (end == std::string::npos) return Malformed();
                    const std::string value = text_.substr(at_ + 1, end - at_ - 1);
                    // Passes the value and both quotes: with quotes at 10 and 14 the value is the
                    // 3 characters from 11, and the position moves 5 on to 15. Going through
                    // Advance counts line breaks inside the value.
                    Advance(end + 1 - at_);
                    element.attributes.emplace_back(Utf8ToString(name), Utf8ToString(Unescaped(value)));
                }
                if (open.empty() && !document.elements.empty()) return Malformed();  // a second root
                document.elements.push_back(std::move(element));
                // A self-closed element is not pushed, so what follows it belongs to the same
                // parent.
                if (!empty) open.push_back(document.elements.size() - 1);
            }
        }
        // A text without any element, even one with only a comment, is Malformed too.
        if (!open.empty() || document.elements.empty()) return Malformed();
        document.status = XmlDocument::Status::Read;
        return document;
    }

private:
    // Builds a new document, so elements gathered before the error are not handed out; only the
    // current line is kept.
    XmlDocument Malformed() const
    {
        XmlDocument document;
        document.status = XmlDocument::Status::Malformed;
        document.line = line_;
        return document;
    }
    // compare throws when the position is beyond the end, so `at_` must never exceed the size; at
    // the end itself the answer is false.
    bool Starts(std::string_view prefix) const { return text_.compare(at_, prefix.size(), prefix) == 0; }
    // Stops at the end of the text whatever the count, and keeps `line_` in step. Code that may
    // pass a line break has to move through here.
    void Advance(std::size_t count)
    {
        for (std::size_t i = 0; i < count && at_ < text_.size(); ++i) {
            if (text_[at_++] == '\n') ++line_;
        }
    }
    bool SkipPast(std::string_view end)
    {
        const std::size_t found = text_.find(end, at_);
        if (found == std::string::npos) {
            // Moves to the end on failure, so an unclosed comment is reported at the last line,
            // not where it began.
            Advance(text_.size() - at_);
            return false;
        }
        Advance(found + end.size() - at_);
        return true;
    }
    void SkipSpaces()
    {
        while (at_ < text_.size() && std::string_view(" \t\r\n").find(text_[at_]) != std::string_view::npos) Advance(1);
    }
    // Returns an empty string when a delimiter or the end comes first, and callers rely on that to
    // detect errors. It may step `at_` directly because a line break is a delimiter and is never
    // passed.
    std::string Name()
    {
        const std::size_t start = at_;
        while (at_ < text_.size() && std::string_view(" \t\r\n=/>\"'<").find(text_[at_]) == std::string_view::npos) {
            ++at_;
        }
        return text_.substr(start, at_ - start);
    }
    static std::string Unescaped(const std::string& text)
    {
        static const std::pair<std::string_view, std::string_view> named[] = {
            {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}, {"&quot;", "\""}, {"&apos;", "'"}};
        std::string out;
        // One pass, and replaced characters are not looked at again: "&amp;lt;" becomes "&lt;",
        // not "<". Any other '&' sequence is copied unchanged.
        for (std::size_t i = 0; i < text.size();) {
            bool replaced = false;
            for (const auto& [entity, character] : named) {
                if (text.compare(i, entity.size(), entity) == 0) {
                    out += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
            if (!replaced) out += text[i++];
        }
        return out;
    }

    const std::string& text_;
    std::size_t at_ = 0;
    std::uint32_t line_ = 1;
};

}  // namespace

XmlDocument ParseXmlText(const std::string& text)
{
    // Measured in bytes of UTF-8 before any parsing, so an oversized text is TooLarge even if it
    // is also malformed. A text of exactly the limit is parsed.
    if (text.size() > XmlFileLimit) {
        XmlDocument document;
        document.status = XmlDocument::Status::TooLarge;
        return document;
    }
    return XmlTextReader(text).Read();
}
