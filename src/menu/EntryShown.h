#pragma once
// What Explorer shows of an entry: the text of its row (indirect texts read, the
// accelerator's "&" taken out), when the row is shown at all, and the object of the
// system that runs it in place of a command line. The entry view's lines, the
// tree's images and the search read an entry through these.
#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "platform/String.h"
#include "platform/system/System.h"

class NodeKey;

// ---------------------------------------------------------------- the row's text

// An indirect text: "@file,-id" (a tail after ";", such as ";v2", is ignored) names
// the string resource id of a file; "@{...}" a package's resource.
struct IndirectText {
    enum class Kind : std::uint8_t {
        Resource,   // read by the program: the file loaded as data
        Package,    // read by the system
        Malformed,  // begins with "@" but is neither: it cannot be read
    };
    Kind kind = Kind::Malformed;
    String file;           // Resource: the file, its environment variables not expanded
    std::uint32_t id = 0;  // Resource: the string's id
    bool operator==(const IndirectText&) const = default;
};
// Nothing when `text` is no indirect text (it does not begin with "@").
std::optional<IndirectText> ParseIndirectText(StringView text);

// `text` as the menu shows it: each "&" that marks the accelerator taken out, "&&"
// left as one "&".
String WithoutAccelerator(StringView text);

// `text` with an indirect text read through `texts`: the text itself when it is no
// indirect text, nothing when it is one that cannot be read.
std::optional<String> ResolvedText(StringView text, ResourceTextService& texts);

// The text an entry's row shows, when its key is named `keyName` and its text value
// (MUIVerb, else the default value, as Edit1 shows it) holds `text`: an indirect
// text read through `texts`, the accelerator taken out; the key's name when the
// text is empty; "<key name> (nie można odczytać tekstu <text>)" when an indirect
// text cannot be read. An entry without a text (`text` empty) whose key is one of
// Explorer's canonical verbs shows the text Explorer gives it, followed by " (tekst
// systemu)".
String ShownEntryText(StringView keyName, StringView text, ResourceTextService& texts);

// The text Explorer gives a canonical verb ("open": "Otwórz"), its key's name compared
// as the registry compares names; nothing for any other name.
std::optional<StringView> CanonicalVerbText(StringView keyName);

// The text value of an entry key opened to read values (both copies merged), as Edit1
// shows it: a "MUIVerb" that holds text, else the default value's text; empty when
// neither holds text.
String EntryTextValueOf(const NodeKey& entry);
// The text the row of that key shows (ShownEntryText of EntryTextValueOf).
String ShownEntryTextOf(const NodeKey& entry, StringView keyName, ResourceTextService& texts);

// ------------------------------------------------------------ when it is shown

// When Explorer shows an entry's row, the first state that applies.
enum class Visibility : std::uint8_t {
    Disabled,          // LegacyDisable: never
    ProgrammaticOnly,  // ProgrammaticAccessOnly: never (only programs that ask for it by name)
    ByFeature,         // HideBasedOnVelocityId or ShowBasedOnVelocityId: a feature of Windows decides
    ShiftOnly,         // Extended: only while Shift is held
    MatchingFiles,     // AppliesTo: only for the files its condition takes
    Always,
};

struct VisibilityRow {
    Visibility state;
    std::array<StringView, 2> values;  // the values (either of them, any type) that bring it
    StringView caption;                // what "Widoczne: " is followed by
    bool never = false;                // never in any menu: the new menu of Windows 11 changes nothing
    bool drawn = false;                // the tree draws it with an image of its own, so the tree reads it
    bool condition = false;            // the value's text follows the caption after ": "
    StringView verb = {};              // the key name (any letter case) that brings it, whatever the values
};
// The states in the order they apply, Always last (no value).
std::span<const VisibilityRow> VisibilityRows();
const VisibilityRow& VisibilityRowOf(Visibility state);

// Whether `keyName` is the verb of `row`, compared as the registry compares names.
bool IsVerbOf(const VisibilityRow& row, StringView keyName);

// The first state whose value `holds(name)` finds, or whose verb the entry key
// `keyName` is (Always when none), of the rows the tree draws only when `drawnOnly`.
template <class Holds>
Visibility FirstVisibility(Holds&& holds, bool drawnOnly, StringView keyName = {})
{
    for (const VisibilityRow& row : VisibilityRows()) {
        if (drawnOnly && !row.drawn) continue;
        if (IsVerbOf(row, keyName)) return row.state;
        for (const StringView value : row.values) {
            if (!value.empty() && holds(value)) return row.state;
        }
    }
    return Visibility::Always;
}

// How many selected items the entry takes ("MultiSelectModel", its text compared
// ignoring letter case): Explorer leaves it out when more are selected.
enum class SelectedItems : std::uint8_t {
    Any,       // no model, or one Explorer sets no limit by
    Single,    // "Single": one
    Document,  // "Document": up to 15
    Player,    // "Player": up to 100, for an entry run by its command line
};
// The limit of the model `model` for an entry run by an object of the system when
// `runByObject` (which "Player" does not limit).
SelectedItems SelectedItemsOf(StringView model, bool runByObject);

// What an entry's row is shown as: its state and, for a condition, the text of it,
// and how many selected items it takes.
struct EntryVisibility {
    Visibility state = Visibility::Always;
    String condition;
    SelectedItems items = SelectedItems::Any;
    // In a whole menu: the group whose entry of the same verb Explorer shows instead
    // (empty when none), and whether it is the menu's default item.
    String overriddenBy;
    bool defaultItem = false;
    bool operator==(const EntryVisibility&) const = default;
};
// The row of the entry key `entry` named `keyName`.
EntryVisibility ReadEntryVisibility(const NodeKey& entry, StringView keyName);

// "Widoczne: <state>", its condition after ": ", for a row that is ever shown the
// limit of selected items ("; tylko dla jednego zaznaczonego elementu", "; do 15
// zaznaczonych elementów", "; do 100 zaznaczonych elementów"), for the default item
// "; domyślne" and, where the new menu of Windows 11 is on (`newMenu`), "; w Windows
// 11 pod „Pokaż więcej opcji”". An entry another group's replaces is "Widoczne: nigdy
// (zastąpione przez <that group>)".
String VisibilityCaption(const EntryVisibility& visibility, bool newMenu);

// ----------------------------------------------------------- what runs it

// The class of the object of the system that runs the entry in place of a command
// line: the entry key's ExplorerCommandHandler, else its "command" key's
// DelegateExecute, else its "DropTarget" key's CLSID; nothing when none holds text.
std::optional<String> CommandObjectOf(const NodeKey& entry);
// "Polecenie: obiekt systemowy <CLSID>".
String CommandObjectCaption(StringView clsid);
