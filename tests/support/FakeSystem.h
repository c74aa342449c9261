#pragma once
// Recording stand-ins for the operating-system services: message boxes answered as
// a script says, beeps, shell starts and mutexes recorded. Installed for the
// lifetime of the object.
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/system/System.h"

struct RecordedBox {
    String text;
    String caption;
    std::uint32_t flags = 0;
    bool operator==(const RecordedBox&) const = default;
};

struct RecordedShellStart {
    String verb;
    String file;
    std::optional<String> parameters;
    std::optional<String> directory;
    int show = 0;
    void* owner = nullptr;
};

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
    std::vector<String> writeAttempts;
    bool refuseFolders = false;  // no folder can be made
    bool refuseWrites = false;   // every write fails
    LocalTime now{2024, 5, 17, 14, 3, 9};

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;  // declared last: installed after the fields exist
};
