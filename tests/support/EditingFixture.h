#pragma once
// Scenario tables for the editing operations: a registry fixture below the main-menu
// root, what the user does, and the registry (the whole view root, every byte), the
// boxes and the beeps that follow. Runs against every scenario store.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/registry/MemoryStore.h"
#include "support/MainWindowFixture.h"

// The boxes the editing operations show, spelled out here on their own.
namespace Boxes {
extern const RecordedBox ConfirmModify;
extern const RecordedBox NothingModified;
extern const RecordedBox ConfirmDelete;
extern const RecordedBox ReservedNotDeleted;
extern const RecordedBox OtherKeysNotDeleted;
extern const RecordedBox AccessDenied;
extern const RecordedBox PartlyChanged;
extern const RecordedBox BackupFailed;  // with the fake system's backup folder
extern const RecordedBox NothingAdded;
extern const RecordedBox ConfirmRename;
extern const RecordedBox ReservedNotRenamed;
extern const RecordedBox RenameFailed;
extern const RecordedBox NotForCommandPart;  // "Zmień nazwę" on a part of what an entry runs
extern const RecordedBox NameTakenInOtherHive;  // a rename to a name the hive without a copy holds
// After a change Explorer reads only when it starts.
extern const RecordedBox AskRestart;
}  // namespace Boxes

// A refusal of rights on a key below the main-menu root, as for a user without
// administrator rights.
struct Denial {
    String key;
    std::uint32_t rights;
};

struct EditingCase {
    const char* label;
    std::vector<FixtureKey> before;  // paths below the main-menu root
    String shown;                    // the node the user clicks, below the root; empty: none
    // What the user does between the click and the button (changes controls, moves
    // the selection); the store is there for changes made behind the program's back.
    std::function<void(TForm5&, RegistryStore&)> act;
    std::deque<int> answers;       // answers to the boxes the operation shows
    std::vector<Denial> denied;    // refused before the button is pressed
    std::vector<FixtureKey> after; // the whole view root afterwards, below the root
    std::vector<RecordedBox> boxes;
    std::size_t beeps = 0;  // information beeps of the operation (one per reload)
    String backup = {};     // the name of the one backup file written; empty: none
};

// The fake system's backup folder, and the name of a backup written in its second.
inline const String FakeBackupFolder = u"C:\\Users\\Tester\\AppData\\Local\\Kontekstor\\Kopie";
String FakeBackupName(StringView operation, StringView entry);

class EditingTest : public MainWindowTest {
protected:
    void TearDown() override;
    // Runs one case: seeds it, loads the main menu, clicks the node, lets the user
    // act, presses `button`, and checks registry, boxes, beeps and backups. A case
    // whose refusals of rights this registry does not enforce is not run, and the
    // test reports itself skipped with the reason.
    void Run(const EditingCase& c, TButton* TForm5::*button);
    // Node path of a key below the main-menu root, as the tree holds it.
    static String NodePath(StringView below);
};

// No change by the user.
void Untouched(TForm5&, RegistryStore&);

// Runs `prepare`, then `act` with a fault at the store's first change from its start;
// again with the fault at its second change, and so on, until `act` ends before its
// fault; `reached` checks each time `act` got as far as its fault (lifted by then).
void ForEachFault(MemoryStore& store, const std::function<void()>& prepare, const std::function<void()>& act,
                  const std::function<void()>& reached);
