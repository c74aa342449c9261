#include "ops/CommandLineCheck.h"

#include <algorithm>
#include <optional>

#include "ops/MessageBoxes.h"
#include "platform/system/System.h"

namespace {

// The longest name of one file, and the longest path the system takes.
constexpr std::size_t MaxFileName = 255;
constexpr std::size_t MaxPath = 32767;
// The longest program the system reads from the front of an unquoted command line
// (MAX_PATH with its terminating null), which bounds the parts tried.
constexpr std::size_t MaxUnquotedProgram = 259;

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

char16_t AsciiLowerChar(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + (u'a' - u'A')) : c;
}

bool HasFolder(StringView name)
{
    return name.find_first_of(u"\\/:") != StringView::npos;
}

bool HasExtension(StringView name)
{
    const std::size_t separator = name.find_last_of(u"\\/:");
    return name.substr(separator == StringView::npos ? 0 : separator + 1).find(u'.') != StringView::npos;
}

String InFolder(StringView folder, StringView name)
{
    String path(folder);
    if (!path.empty() && path.back() != u'\\' && path.back() != u'/') path += u'\\';
    path.append(name);
    return path;
}

// A text without the blanks around it and without the double quotes that enclose it.
StringView Unquoted(StringView text)
{
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    if (text.size() >= 2 && text.front() == u'"' && text.back() == u'"') text = text.substr(1, text.size() - 2);
    return text;
}

// Where the system looks for a program the line names.
class ProgramFinder {
public:
    ProgramFinder(KnownFolderService& folders, ProgramSearchService& programs) : programs_(programs)
    {
        folders_.push_back(folders.SystemFolder());
        folders_.push_back(folders.WindowsFolder());
        for (String& folder : programs.PathFolders()) folders_.push_back(std::move(folder));
        std::erase_if(folders_, [](const String& folder) { return folder.empty(); });
    }

    // True when `name` names an existing file: as a path when it has a folder;
    // otherwise in the system folder, the Windows folder, the folders of PATH, then
    // by its App Paths registration.
    bool Finds(StringView name)
    {
        if (name.empty()) return false;
        if (HasFolder(name)) return Exists(name);
        if (name.size() > MaxFileName) return false;
        for (const String& folder : folders_) {
            if (Exists(InFolder(folder, name))) return true;
        }
        if (Registered(name)) return true;
        return !HasExtension(name) && Registered(String(name) + u".exe");
    }

private:
    // The file itself, or with ".exe" when it has no extension.
    bool Exists(StringView path)
    {
        if (path.size() > MaxPath) return false;
        if (programs_.FileExists(path)) return true;
        return !HasExtension(path) && programs_.FileExists(String(path) + u".exe");
    }

    bool Registered(StringView name)
    {
        const String registered = programs_.RegisteredAppPath(name);
        return !registered.empty() && Exists(Unquoted(registered));
    }

    ProgramSearchService& programs_;
    std::vector<String> folders_;
};

// "%1", "%L" or "%V", in any letter case.
bool IsPlaceholder(StringView text)
{
    if (text.size() != 2 || text[0] != u'%') return false;
    const char16_t kind = AsciiLowerChar(text[1]);
    return kind == u'1' || kind == u'l' || kind == u'v';
}

// The first item of the line, without the double quotes around it.
StringView FirstItem(StringView line)
{
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == u'"') {
        line.remove_prefix(1);
        return line.substr(0, line.find(u'"'));
    }
    return line.substr(0, static_cast<std::size_t>(std::find_if(line.begin(), line.end(), IsBlank) - line.begin()));
}

struct Program {
    String name;  // as the line names it
    bool found = false;
    bool quoted = false;
};

// The program named when none was found: up to and including the first ".exe" that
// ends an item, else the first item.
String NamedProgram(StringView line)
{
    for (std::size_t at = 0; at + 4 <= line.size(); ++at) {
        const bool exe = line[at] == u'.' && AsciiLowerChar(line[at + 1]) == u'e' &&
                         AsciiLowerChar(line[at + 2]) == u'x' && AsciiLowerChar(line[at + 3]) == u'e';
        if (exe && (at + 4 == line.size() || IsBlank(line[at + 4]))) return String(line.substr(0, at + 4));
    }
    const auto blank = std::find_if(line.begin(), line.end(), IsBlank);
    return String(line.begin(), blank);
}

// The first item of the line: a quoted one as it stands; an unquoted one as the
// system reads a path with spaces, the shortest part (of MAX_PATH at most) that ends
// at a blank or at the end of the line and names an existing file.
Program FindProgram(StringView line, ProgramFinder& finder)
{
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (!line.empty() && line.front() == u'"') {
        String name(FirstItem(line));
        const bool found = finder.Finds(name);
        return {std::move(name), found, true};
    }
    for (std::size_t end = 1; end <= line.size() && end <= MaxUnquotedProgram; ++end) {
        if (end < line.size() && !IsBlank(line[end])) continue;
        if (IsBlank(line[end - 1])) continue;  // a run of blanks: that part was tried
        if (finder.Finds(line.substr(0, end))) return {String(line.substr(0, end)), true, false};
    }
    return {NamedProgram(line), false, false};
}

struct Placeholder {
    String text;  // as the line has it: "%1", "%l", "%V", ...
    bool quoted = false;
    bool beforeClosingQuote = false;  // the next character is the quote that ends `quoted`
};

// The placeholders %1, %L and %V of the line, in any letter case, each with whether
// it stands inside double quotes and whether it ends them.
std::vector<Placeholder> Placeholders(StringView line)
{
    std::vector<Placeholder> found;
    bool quoted = false;
    for (std::size_t at = 0; at < line.size(); ++at) {
        if (line[at] == u'"') quoted = !quoted;
        if (!IsPlaceholder(line.substr(at, 2))) continue;
        const bool closes = quoted && at + 2 < line.size() && line[at + 2] == u'"';
        found.push_back({String(line.substr(at, 2)), quoted, closes});
    }
    return found;
}

// What a kind of menu fills its placeholders with decides which of them is a
// problem there: the first such one is named by the kind's line.
struct PlaceholderRule {
    MenuKind menu;
    bool (*fires)(const Placeholder&);
    String (*line)(const String& placeholder);
};

const PlaceholderRule kPlaceholderRules[] = {
    // The background menu has no file: "%1" and "%L" stay empty. Its "%V" is the
    // drive's root, "C:\", at the top of a drive too, but Windows' own entries put it
    // in quotes for programs that read their command line themselves: not reported.
    {MenuKind::Background, [](const Placeholder& p) { return AsciiLowerChar(p.text[1]) != u'v'; },
     [](const String& p) { return u"W menu tła folderu zamiast " + p + u" użyj %V (bieżący folder)."; }},
    // A file's or a folder's name may hold spaces: outside quotes it is split in parts.
    {MenuKind::Items, [](const Placeholder& p) { return !p.quoted; },
     [](const String& p) {
         return u"Parametr " + p + u" powinien być w cudzysłowie (\"" + p +
                u"\"), inaczej nazwy ze spacjami zostaną podzielone.";
     }},
    // A drive's root ("C:\") holds no space, but it ends in a backslash, which the usual
    // reading of a command line (CommandLineToArgvW, the C runtime) takes together with
    // a closing quote right after it as a quote inside the argument.
    {MenuKind::Drive, [](const Placeholder& p) { return p.beforeClosingQuote; },
     [](const String& p) {
         return u"W menu dysku \"" + p +
                u"\" staje się \"C:\\\": wiele programów czyta ukośnik przed cudzysłowem jako cudzysłów. "
                u"Napisz \"" + p + u".\" (\"C:\\.\").";
     }},
};

std::optional<String> FirstOf(const std::vector<Placeholder>& placeholders, bool (*fires)(const Placeholder&))
{
    const auto it = std::find_if(placeholders.begin(), placeholders.end(), fires);
    if (it == placeholders.end()) return std::nullopt;
    return it->text;
}

}  // namespace

std::vector<String> ExamineCommandLine(StringView text, bool expands, std::optional<MenuKind> menu,
                                       KnownFolderService& folders, ProgramSearchService& programs)
{
    std::vector<String> lines;
    if (std::all_of(text.begin(), text.end(), IsBlank)) return lines;
    const String line = expands ? programs.ExpandVariables(text) : String(text);

    // A line that starts with the file itself (`"%1" %*`) is how a program that runs on
    // its own is registered: there is no program to look for.
    if (!IsPlaceholder(FirstItem(line))) {
        ProgramFinder finder(folders, programs);
        const Program program = FindProgram(line, finder);
        if (!program.found) {
            lines.push_back(u"Nie znaleziono programu: " + program.name);
        } else if (!program.quoted && std::any_of(program.name.begin(), program.name.end(), IsBlank)) {
            lines.push_back(u"Ścieżka programu ze spacją powinna być w cudzysłowie.");
        }
    }

    const std::vector<Placeholder> placeholders = Placeholders(line);
    for (const PlaceholderRule& rule : kPlaceholderRules) {
        if (menu != rule.menu) continue;
        if (const auto found = FirstOf(placeholders, rule.fires)) lines.push_back(rule.line(*found));
    }
    return lines;
}

String CommandLineQuestion(const std::vector<String>& lines)
{
    String text = u"\nTo polecenie może nie działać:\n\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += u'\n';
        text += lines[i];
    }
    return text + u"\n\nZapisać mimo to ?\n";
}

std::optional<BoxText> CommandLineCheckQuestion(StringView text, bool expands, std::optional<MenuKind> menu,
                                                KnownFolderService& folders, ProgramSearchService& programs)
{
    const std::vector<String> lines = ExamineCommandLine(text, expands, menu, folders, programs);
    if (lines.empty()) return std::nullopt;
    return BoxText{u"Sprawdź polecenie", CommandLineQuestion(lines), Win::MbIconWarning};
}

bool ConfirmCommandLine(StringView text, bool expands, std::optional<MenuKind> menu, KnownFolderService& folders,
                        ProgramSearchService& programs)
{
    const std::optional<BoxText> question = CommandLineCheckQuestion(text, expands, menu, folders, programs);
    return !question || ConfirmYesNo(*question);
}
