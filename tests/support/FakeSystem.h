#pragma once
// Recording stand-ins for the operating-system services: message boxes answered as
// a script says, beeps, shell starts and mutexes recorded. Installed for the
// lifetime of the object.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/system/System.h"

struct RecordedBox {
    String text;
    String caption;
    std::uint32_t flags = 0;
    bool operator==(const RecordedBox&) const = default;
};

struct RecordedDialog {
    bool save = false;  // the Save dialog; else the Open dialog
    String title;
    String defaultName;  // Save: the name filled in
    bool operator==(const RecordedDialog&) const = default;
};

struct RecordedShellStart {
    String verb;
    String file;
    std::optional<String> parameters;
    std::optional<String> directory;
    int show = 0;
    void* owner = nullptr;
};

// An XML text (UTF-8) read as the system's reader reads it: elements, attributes
// ('"' or "'" quoted, the five named entities), the text inside
// each element; declarations, comments and processing instructions skipped. Text
// larger than XmlFileLimit is TooLarge; a tag that does not close, an end tag that
// does not match or an unclosed element is Malformed, at the line it is found on.
XmlDocument ParseXmlText(const std::string& text);

class FakeSystem {
public:
    FakeSystem();
    ~FakeSystem();
    FakeSystem(const FakeSystem&) = delete;
    FakeSystem& operator=(const FakeSystem&) = delete;

    // Answers for the next boxes, in order; when none is left a box answers IDOK
    // (or IDYES for a Yes/No box).
    std::deque<int> answers;
    std::vector<RecordedBox> boxes;
    std::vector<std::uint32_t> beeps;
    std::vector<RecordedShellStart> shellStarts;
    std::intptr_t shellResult = 42;
    int associationAnnouncements = 0;  // SHChangeNotify(SHCNE_ASSOCCHANGED, ...) calls
    std::set<String> existingMutexes;  // names that exist before the program starts
    std::vector<String> createdMutexes;
    std::vector<bool> mutexInitialOwners;  // per created mutex
    int screenWidth = 1920;
    int screenHeight = 1080;
    int dpi = 96;
    std::vector<String> arguments;
    // Folders and files: the folder the system names, the folders made, the files
    // written (path -> bytes) and every write asked for, in order.
    String localAppData = u"C:\\Users\\Tester\\AppData\\Local";
    std::set<String> folders;
    std::map<String, std::vector<std::uint8_t>> files;
    std::vector<String> writeAttempts;  // new files and files replaced
    // The Save and Open dialogs: each shown is recorded and answered with the next
    // path (nothing: cancelled); cancelled once none is left. A file read is one of
    // `files`.
    std::deque<std::optional<String>> dialogAnswers;
    std::vector<RecordedDialog> dialogs;
    bool refuseFolders = false;  // no folder can be made
    bool refuseWrites = false;   // every write fails
    LocalTime now{2024, 5, 17, 14, 3, 9};
    // Finding programs: a small Windows of fixed files (names compare without regard
    // to case, as Windows compares them), this program's PATH, the names registered
    // under App Paths (name -> the value found first, HKCU before HKLM) and the
    // environment (names without regard to case).
    String windowsFolder = u"C:\\Windows";
    String systemFolder = u"C:\\Windows\\System32";
    String templatesFolder = u"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Templates";
    std::vector<String> existingFiles = {
        u"C:\\Windows\\explorer.exe",           u"C:\\Windows\\notepad.exe",
        u"C:\\Windows\\regedit.exe",            u"C:\\Windows\\System32\\cmd.exe",
        u"C:\\Windows\\System32\\notepad.exe", u"C:\\Windows\\System32\\rundll32.exe",
        u"C:\\Windows\\System32\\shell32.dll",
    };
    std::vector<String> pathFolders = {u"C:\\Windows\\system32", u"C:\\Windows",
                                       u"C:\\Windows\\System32\\WindowsPowerShell\\v1.0\\"};
    std::map<String, String> appPaths;
    std::map<String, String> environment = {
        {u"SystemRoot", u"C:\\Windows"}, {u"windir", u"C:\\Windows"}, {u"ProgramFiles", u"C:\\Program Files"}};
    // The system and its desktop shell: the version it really runs (Windows 10
    // unless a test says otherwise), whose the shell is, the token a restart takes
    // from the shell's process (a name of the fake's; none: it cannot be had), and
    // the restarts run, each recorded with the token the shell was started again
    // under and answered with `shellRestartResult`.
    SystemVersion version{10, 0, 19045};
    ShellOwner shellOwner{ShellOwnerKind::ThisAccount, u"S-1-5-21-1004336348-1177238915-682003330-1001"};
    String shellAccount = u"tester";  // the user name of the shell's account
    String ownAccount = u"tester";    // the user name of the program's own account
    std::optional<String> shellToken = u"the shell's own token";
    ShellRestartResult shellRestartResult = ShellRestartResult::Restarted;
    std::vector<String> shellRestarts;
    // Texts in files' resources: the string resources by file (as the registry names
    // it, compared without regard to case) and id, and the packages' texts by their
    // indirect text. Anything else cannot be read.
    std::map<std::pair<String, std::uint32_t>, String> stringResources = {
        {{u"shell32.dll", 8506}, u"&Otwórz"}};
    std::map<String, String> packageTexts;
    // The ANSI code page is that of a Polish Windows, Windows-1250; every text decoded
    // through it is counted.
    int ansiDecodes = 0;
    // Installed packages: the folder the system's package query answers for a full
    // name (none: it answers nothing), and the XML files by path (compared without
    // regard to case), read as the system's reader reads them (ParseXmlText); every
    // path read, in order.
    std::map<String, String> packageFolders;
    std::map<String, std::string> xmlFiles;
    std::vector<String> xmlReads;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // declared last: installed after the fields exist
};
