/*
 * Brings a .reg file into the registry in steps, writing in the last one. The file is parsed,
 * PlaceFinder finds where each operation lands, and operations outside the menus, the classic
 * menu's key and the Blocked lists are set aside. The rest are compared with the registry to give
 * preview lines, and a plan names the keys the journal is to back up before the operations are
 * applied. The lists of operations, menus and floors in ImportCheck share one index, on which the
 * preview and the plan rely. The window and the command line take the same steps, but the command
 * line asks no confirmation.
 */
#include "ops/RegImport.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "menu/NewMenu.h"
#include "menu/NodeKey.h"
#include "menu/Schema.h"
#include "menu/ShellExtensions.h"
#include "ops/ClassicMenu.h"
#include "ops/CommandLineCheck.h"
#include "platform/registry/RegKey.h"

namespace {

using Components = std::vector<String>;

// The components of a path as written: a doubled, leading or trailing separator
// gives an empty component.
Components Split(StringView path)
{
    Components parts;
    std::size_t start = 0;
    // The loop body runs at least once, so an empty path gives one empty component, which
    // MalformedPath then refuses.
    while (true) {
        const std::size_t cut = path.find(Schema::Separator, start);
        parts.emplace_back(path.substr(start, cut == StringView::npos ? StringView::npos : cut - start));
        if (cut == StringView::npos) break;
        start = cut + 1;
    }
    return parts;
}

// Whether the `count` components of `a` starting at `from` are exactly those of `b`, by the
// registry's rule for names. Both lengths are checked first, so the loop cannot run past either
// list.
bool SameNames(const Components& a, std::size_t from, std::size_t count, const Components& b)
{
    if (b.size() != count || a.size() < from + count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!SameRegistryName(a[from + i], b[i])) return false;
    }
    return true;
}

// A path equal to the prefix also passes; a caller that wants a key strictly below it compares the
// sizes too, as Find does for the classes.
bool StartsWith(const Components& path, const Components& prefix)
{
    return SameNames(path, 0, prefix.size(), prefix);
}

// One such component is enough to put the whole key outside, since Find returns an empty Landing
// for it.
bool MalformedPath(const Components& parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [](const String& part) { return part.empty() || part == u"." || part == u".."; });
}

// A key of the registry as a set member: its hive and its path folded and upper-cased.
String FoldedName(const KeyRef& key)
{
    // The hive becomes one leading character, so the same path in two hives gives two names: in a
    // hive numbered 1, `Software\Classes` becomes `1\SOFTWARE\CLASSES`. AtOrBelow relies on this
    // form when it cuts names at separators.
    String name(1, static_cast<char16_t>(u'0' + static_cast<int>(key.hive)));
    name += u'\\';
    for (const char16_t unit : NormaliseRegistryPath(key.path)) name += FoldRegistryCase(unit);
    return name;
}

// `from + count` must not exceed the number of parts; a count of 0 gives an empty string.
String Join(const Components& parts, std::size_t from, std::size_t count)
{
    String joined;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i > from) joined += Schema::Separator;
        joined += parts[i];
    }
    return joined;
}

// Extensions whose files run as programs: a ProgID they name is never written.
constexpr StringView ExecutableExtensions[] = {u".exe", u".com", u".bat", u".cmd", u".pif", u".scr", u".msi",
                                               u".msc", u".vbs", u".vbe", u".js",  u".jse", u".wsf", u".wsh",
                                               u".ps1", u".hta", u".cpl", u".reg", u".lnk", u".url"};

// The extension is compared with its dot and without regard to case, so `.BAT` matches `.bat`.
bool IsExecutableExtension(StringView extension)
{
    return std::any_of(std::begin(ExecutableExtensions), std::end(ExecutableExtensions),
                       [&](StringView e) { return SameRegistryName(e, extension); });
}

// Classify takes a shellex key as the start of a menu when this key comes directly below it; other
// shellex handlers are no place for an import.
constexpr StringView HandlersKey = u"ContextMenuHandlers";
// Windows marks a class that handles a URL scheme with this value, and Classify refuses the menus
// of such classes.
constexpr StringView UrlProtocolValue = u"URL Protocol";

// What a key of the file is once its place is known.
enum class Area : std::uint8_t { Outside, Menu, ClassicMenu, BlockedList };

// The answer of PlaceFinder for one key. A default one is Outside. `floor` is the height at which
// PlanImport stops climbing: for classes at `Software\Classes` it is 16, the length of that path.
struct Landing {
    Area area = Area::Outside;
    KeyRef key;                     // where it is written, folded
    std::optional<MenuKind> menu;  // Menu: the kind of menu its entries are in, when known
    std::size_t floor = 0;         // the length of the key's path above its place
};

// Maps a key named in the file to the key to be written and the kind of place it is; what it does
// not recognise stays Outside. It holds references to the store, the classes and the Blocked
// lists, which must outlive it. What it learns about ProgIDs and URL protocols is remembered, so
// an object serves one check and does not notice later changes.
class PlaceFinder {
public:
    PlaceFinder(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked)
        : store_(store), classes_(classes), blocked_(blocked)
    {
        // The classes whose menus the views read at fixed keys (a file type's and a
        // program's keys are found below).
        for (const View& view : Views::All()) {
            for (const MenuSource& source : view.sources) {
                // A source of packaged apps' commands names a type of their manifests, no key;
                // the New menu's items lie below every extension, and Classify knows them.
                if (source.kind == SourceKind::PackagedCommands || source.kind == SourceKind::NewItems ||
                    source.key.made || source.found) {
                    continue;
                }
                // Kept as components so that MenuOfClass compares whole names with the part of a
                // path above its menu key.
                viewBases_.push_back({Split(NormaliseRegistryPath(source.key.fixed)), view.menu});
            }
        }
    }

    // Tries the Blocked lists first, then the three names of the classes, then HKEY_CLASSES_ROOT.
    // The key in the result may be in another hive than the one the file names.
    Landing Find(const KeyRef& fileKey)
    {
        const Components parts = Split(fileKey.path);
        if (MalformedPath(parts)) return {};
        for (const KeyRef* list : {&blocked_.machine, &blocked_.user}) {
            // All the components must match, so the list's own key is a place and a key below it
            // is not.
            if (fileKey.hive == list->hive && SameNames(parts, 0, parts.size(), Split(list->path))) {
                // The floor is the length of the path above the list, so PlanImport can name the
                // list itself when it is missing but climbs no higher.
                return {Area::BlockedList, *list, std::nullopt, list->path.rfind(Schema::Separator)};
            }
        }
        // A file names the user's keys below HKEY_CURRENT_USER, whoever the desktop user is.
        const KeyRef currentUserBlocked = BlockedLists{}.user;
        if (fileKey.hive == Hive::CurrentUser && SameNames(parts, 0, parts.size(), Split(currentUserBlocked.path))) {
            return {Area::BlockedList, blocked_.user, std::nullopt, blocked_.user.path.rfind(Schema::Separator)};
        }

        std::optional<Components> relative;
        const KeyRef* classes = nullptr;
        const KeyRef currentUserClasses = ClassesRoots{}.user;
        // Each pair is a root as the file may name it and the root to write into. The third takes
        // a key below the current user's classes to the desktop user's, which may be under
        // HKEY_USERS.
        const std::pair<const KeyRef*, const KeyRef*> roots[] = {
            {&classes_.machine, &classes_.machine}, {&classes_.user, &classes_.user}, {&currentUserClasses, &classes_.user}};
        for (const auto& [named, written] : roots) {
            const Components root = Split(NormaliseRegistryPath(named->path));
            // The path must be longer than the root: the classes key itself is no place, as an
            // operation on it would reach every class at once.
            if (fileKey.hive == named->hive && parts.size() > root.size() && StartsWith(parts, root)) {
                relative = Components(parts.begin() + static_cast<std::ptrdiff_t>(root.size()), parts.end());
                classes = written;
                break;
            }
        }
        // These paths have no root to cut off: the whole of one is already relative to the
        // classes. What is left to find out is which classes to write into.
        if (fileKey.hive == Hive::ClassesRoot) {
            relative = parts;
            classes = MergedClassesOf(parts);
        }
        if (!relative) return {};

        Landing landing = Classify(*relative);
        // Key and floor are filled in even when Classify answers Outside; callers go by the area.
        landing.key = classes->Child(Join(*relative, 0, relative->size())).Folded();
        landing.floor = NormaliseRegistryPath(classes->path).size();
        return landing;
    }

private:
    // The classes a key of HKEY_CLASSES_ROOT is written into: the user's when they hold
    // it, else the machine's when they do; a key neither holds goes where the nearest
    // key above it is found, the user's first.
    const KeyRef* MergedClassesOf(const Components& parts)
    {
        // Depth counts before hive. If `.abc\ShellNew` exists in the machine's classes and the
        // user's hold no more than `.abc`, the first round finds the machine's key and the user's
        // shorter match is not reached. A key that cannot be opened counts as not held.
        for (std::size_t count = parts.size(); count > 0; --count) {
            const String path = Join(parts, 0, count);
            if (RegKey::Exists(store_, classes_.user.Child(path)) == RegStatus::Ok) return &classes_.user;
            if (RegKey::Exists(store_, classes_.machine.Child(path)) == RegStatus::Ok) return &classes_.machine;
        }
        return &classes_.machine;
    }

    // The place of a key by its path below the classes.
    Landing Classify(const Components& rel)
    {
        const std::size_t n = rel.size();
        // An extension's item under either of its names, with anything below it. The kind of menu
        // is left unset, as these keys are not entries of a class's menu.
        if (n >= 2 && rel[0].starts_with(u'.') &&
            (SameRegistryName(rel[1], NewMenu::KeyName) || SameRegistryName(rel[1], NewMenu::OffKeyName))) {
            return {Area::Menu, {}, std::nullopt};
        }
        // Limited to the class key and its one named subkey; a deeper or differently named key
        // goes on to the tests below.
        if ((n == 2 || n == 3) && SameRegistryName(rel[0], ShellExtensions::ClassesKey) &&
            SameRegistryName(rel[1], ClassicMenuClsid) && (n == 2 || SameRegistryName(rel[2], ShellExtensions::ServerKey))) {
            return {Area::ClassicMenu, {}, std::nullopt};
        }
        // `base` becomes the number of components above the first menu key: a class name followed
        // by ShellKey and an entry gives 1. The first match counts, so a ShellKey nested in a
        // submenu does not move it.
        std::size_t base = 0;
        while (base < n && !SameRegistryName(rel[base], Schema::ShellKey) &&
               !(SameRegistryName(rel[base], Schema::ShellexKey) && base + 1 < n && SameRegistryName(rel[base + 1], HandlersKey))) {
            ++base;
        }
        // With 0 there is no class above the menu key, and with `n` there is no menu key at all: a
        // class's own key, its default value included, is not a place.
        if (base == 0 || base == n) return {};
        const std::optional<std::optional<MenuKind>> menu = MenuOfClass(rel, base);
        // The registry is asked about the protocol last, after the class has passed as a place.
        if (!menu || IsUrlProtocol(Join(rel, 0, base))) return {};
        return {Area::Menu, {}, *menu};
    }

    // The kind of menu of the class made of the first `count` components, when its
    // menu is a place (an outer nothing when it is not).
    std::optional<std::optional<MenuKind>> MenuOfClass(const Components& rel, std::size_t count)
    {
        // The views' fixed classes are tested first and need no registry read; they match at
        // whatever depth the view names them.
        for (const auto& [base, menu] : viewBases_) {
            if (SameNames(rel, 0, count, base)) return std::optional<MenuKind>(menu);
        }
        if (count == 2 && SameRegistryName(rel[0], Schema::FileTypesKey)) {
            return std::optional<MenuKind>(MenuKind::Items);
        }
        if (count == 1) {
            const auto named = ProgIds().find(FoldedName({Hive::ClassesRoot, String(rel[0])}));
            // A single name passes when some extension points to it and no executable one does. A
            // class that no extension names is refused as well, even if it exists.
            if (named != ProgIds().end() && !named->second) return std::optional<MenuKind>(MenuKind::Items);
        }
        return std::nullopt;
    }

    // ProgID (FoldedName) -> whether an executable extension names it; read once, from
    // the default values of the extensions of both classes.
    const std::map<String, bool>& ProgIds()
    {
        if (progIds_) return *progIds_;
        // Set before the reads, so a classes key that cannot be opened is not tried again for the
        // next path; the map then holds what the other classes gave.
        progIds_.emplace();
        for (const KeyRef* classes : {&classes_.machine, &classes_.user}) {
            RegKey root;
            std::vector<String> names;
            if (RegKey::Open(store_, *classes, RegAccess::Read, root) != RegStatus::Ok ||
                root.SubkeyNames(names) != RegStatus::Ok) {
                continue;
            }
            for (const String& name : names) {
                if (!name.starts_with(u'.')) continue;
                RegKey extension;
                RegValue value;
                if (root.OpenSubkey(name, RegAccess::QueryValue, extension) != RegStatus::Ok ||
                    extension.Read(Schema::DefaultValue, value) != RegStatus::Ok) {
                    continue;
                }
                const std::optional<String> progId = value.AsText();
                if (!progId || progId->empty()) continue;
                // Both classes feed one map. Hive::ClassesRoot serves here as a common label, so
                // that a ProgID has the same folded name wherever it was found and when
                // MenuOfClass looks it up.
                bool& executable = (*progIds_)[FoldedName({Hive::ClassesRoot, *progId})];
                // Once true it stays true: a ProgID named by both `.txt` and `.bat` counts as
                // executable in whichever order the two are read.
                executable = executable || IsExecutableExtension(name);
            }
        }
        return *progIds_;
    }

    // Whether either classes' key of the class at `path` holds a "URL Protocol" value.
    bool IsUrlProtocol(const String& path)
    {
        // The folded path is the memo's key, so another spelling of the same class finds the first
        // answer.
        const String folded = FoldedName({Hive::ClassesRoot, path});
        if (const auto known = urlProtocols_.find(folded); known != urlProtocols_.end()) return known->second;
        NodeKey key;
        const bool protocol =
            NodeKey::OpenInClasses(store_, classes_, path, key) == RegStatus::Ok && key.Holds(UrlProtocolValue);
        urlProtocols_.emplace(folded, protocol);
        return protocol;
    }

    RegistryStore& store_;
    const ClassesRoots& classes_;
    const BlockedLists& blocked_;
    std::vector<std::pair<Components, MenuKind>> viewBases_;
    std::optional<std::map<String, bool>> progIds_;
    std::map<String, bool> urlProtocols_;
};

bool IsEmptyText(const RegValue& value)
{
    if (value.type != RegType::Sz) return false;
    // An empty REG_SZ is stored either as no bytes or as its two-byte terminator. Longer runs of
    // zeros are not taken as empty.
    return std::all_of(value.data.begin(), value.data.end(), [](std::uint8_t b) { return b == 0; }) &&
           value.data.size() <= 2;
}

// Whether an operation may be done in the place it lands in.
bool OperationAllowed(const RegFileOperation& operation, Area area)
{
    using Kind = RegFileOperation::Kind;
    // A menu takes any operation. The classic menu's keys may be made and deleted, but of their
    // values just the default one may be touched, and set to nothing but empty text. In a Blocked
    // list values come and go freely, but the key may not be deleted, since that would drop all
    // its blocks at once.
    switch (area) {
    case Area::Outside: return false;
    case Area::Menu: return true;
    case Area::ClassicMenu:
        if (operation.kind == Kind::SetValue) return operation.name.empty() && IsEmptyText(operation.value);
        if (operation.kind == Kind::DeleteValue) return operation.name.empty();
        return true;
    case Area::BlockedList: return operation.kind != Kind::DeleteKey;
    }
    return false;
}

// Whether `key` (a FoldedName) is one of `keys` or lies below one of them.
bool AtOrBelow(const std::set<String>& keys, const String& key)
{
    if (keys.empty()) return false;
    // Tests the key, then each shorter name that ends before a separator. For `1\A\B` the cuts are
    // 5, 3 and 1, testing `1\A\B`, `1\A` and `1`; cutting at separators keeps `1\AB` from counting
    // as below `1\A`.
    for (std::size_t cut = key.size(); cut != String::npos && cut > 0; cut = key.rfind(u'\\', cut - 1)) {
        if (keys.contains(key.substr(0, cut))) return true;
    }
    return false;
}

// The text in the default value of a key named CommandKey, of either string type.
// ImportPreviewLines shows such values in full, where other changed values appear by name alone.
bool IsCommandLine(const RegFileOperation& operation)
{
    return operation.kind == RegFileOperation::Kind::SetValue && operation.name.empty() &&
           (operation.value.type == RegType::Sz || operation.value.type == RegType::ExpandSz) &&
           SameRegistryName(KeyName(operation.key), Schema::CommandKey);
}

String NumberText(std::size_t number)
{
    const std::string digits = std::to_string(number);
    // The digits are ASCII, so widening them one by one gives the same text in UTF-16.
    return String(digits.begin(), digits.end());
}

String ValueCaption(StringView name)
{
    // A key's default value has an empty name, which would leave a gap in the list shown to the
    // user.
    return name.empty() ? String(u"(domyślna)") : String(name);
}

}  // namespace

// Sorts the operations into those with a place, rewritten to the key they land in, and the keys
// outside. Works in file order, which is kept, because a deletion followed by new values means
// something else than the reverse.
ImportCheck CheckImportPlaces(RegistryStore& store, const ClassesRoots& classes, const BlockedLists& blocked,
                              const RegFileDocument& document)
{
    ImportCheck check;
    check.resolved.format = document.format;
    check.resolved.operations.reserve(document.operations.size());
    PlaceFinder places(store, classes, blocked);
    std::set<String> outside;
    // Points into `document`, whose operations do not change during the loop, and spares a second
    // search for the values of one key.
    const KeyRef* lastKey = nullptr;
    Landing landing;
    for (const RegFileOperation& operation : document.operations) {
        // The values of a block follow its key line, which has just been placed.
        if (lastKey == nullptr || !(operation.key == *lastKey) || operation.kind == RegFileOperation::Kind::Key ||
            operation.kind == RegFileOperation::Kind::DeleteKey) {
            landing = places.Find(operation.key);
        }
        lastKey = &operation.key;
        // Asked for each operation, not once for a key: in the classic menu's key one value may
        // pass while the next is refused.
        if (!OperationAllowed(operation, landing.area)) {
            // A key is listed once however many of its operations are refused, under the name the
            // file gives it, so that the user can find it there.
            if (outside.insert(FoldedName(operation.key)).second) check.outside.push_back(operation.key);
            continue;
        }
        RegFileOperation& placed = check.resolved.operations.emplace_back(operation);
        placed.key = landing.key;
        // Pushed together with the operation and for kept ones alone, so index `i` means the same
        // operation in all three lists.
        check.menus.push_back(landing.menu);
        check.floors.push_back(landing.floor);
    }
    return check;
}

// Describes what the import would change: `-` a key deleted, `+` a key made, `~` the changed
// values of an existing key, `!` a command line with what ExamineCommandLine says of it.
// ReadImport takes an empty result as nothing to change, so an operation that has an effect must
// show up in some line.
std::vector<String> ImportPreviewLines(RegistryStore& store, const ImportCheck& check,
                                       const CommandLineServices& services)
{
    using Kind = RegFileOperation::Kind;
    std::vector<String> lines;
    std::set<String> deleted;  // keys the file deletes before they are written again
    std::set<String> made;     // keys a line "+" already names
    const auto& operations = check.resolved.operations;
    for (std::size_t i = 0; i < operations.size();) {
        const RegFileOperation& head = operations[i];
        const String folded = FoldedName(head.key);
        RegKey key;
        // Nothing is written yet, so the registry still holds keys that earlier lines of the file
        // delete. Those, and the keys below them, are treated as gone.
        const bool exists = !AtOrBelow(deleted, folded) &&
                            RegKey::Open(store, head.key, RegAccess::QueryValue, key) == RegStatus::Ok;
        if (head.kind == Kind::DeleteKey) {
            if (exists) lines.push_back(u"- " + RegistryEditorPath(head.key));
            // Noted even when the key is absent and gives no line.
            deleted.insert(folded);
            ++i;
            continue;
        }
        const bool isNew = !exists && !made.contains(folded);
        if (!exists) made.insert(folded);
        // A second block for the same new key gives no second line.
        if (isNew) lines.push_back(u"+ " + RegistryEditorPath(head.key));
        std::vector<String> commands;
        String changed;
        // The block: the key line (when it heads it) and the values that follow for the same key.
        for (; i < operations.size() && operations[i].key == head.key &&
               (&operations[i] == &head || (operations[i].kind != Kind::Key && operations[i].kind != Kind::DeleteKey));
             ++i) {
            const RegFileOperation& operation = operations[i];
            if (operation.kind == Kind::Key) continue;
            RegValue now;
            const bool has = exists && key.Read(operation.name, now) == RegStatus::Ok;
            // Setting a value changes something when it is missing or differs; deleting one does
            // so when it is there.
            const bool differs = operation.kind == Kind::SetValue ? !has || !(now == operation.value) : has;
            if (!differs) continue;
            // The values of a new key are not listed, as its `+` line stands for them; its command
            // lines are still shown.
            if (exists) {
                if (!changed.empty()) changed += u", ";
                changed += ValueCaption(operation.name);
            }
            if (IsCommandLine(operation)) {
                const String text = operation.value.AsText().value_or(String());
                String line = u"! polecenie: " + text;
                const std::vector<String> reasons =
                    ExamineCommandLine(text, operation.value.type == RegType::ExpandSz, check.menus[i],
                                       services.folders, services.programs);
                // With reasons `a` and `b` the line ends in ` (a; b)`; with none it ends after the
                // command.
                for (std::size_t r = 0; r < reasons.size(); ++r) line += (r == 0 ? u" (" : u"; ") + reasons[r];
                if (!reasons.empty()) line += u')';
                commands.push_back(std::move(line));
            }
        }
        if (!changed.empty()) lines.push_back(u"~ " + RegistryEditorPath(head.key) + u": " + changed);
        // Held back until now so that the commands follow the line of the key they belong to.
        for (String& line : commands) lines.push_back(std::move(line));
    }
    return lines;
}

// Chooses the keys whose states the journal saves before the import. For a key to be made, that is
// the topmost missing one, so that putting back its absence also removes the parents made on the
// way.
ImportPlan PlanImport(RegistryStore& store, const ImportCheck& check, StringView fileName)
{
    ImportPlan plan;
    plan.document = check.resolved;
    plan.record.kind = ChangeKind::Import;
    plan.record.newName = String(fileName);

    // The highest key each operation makes (itself when it exists), at most up to the
    // key just below the classes or the Blocked list itself.
    std::map<String, bool> exists;
    const auto Exists = [&](const KeyRef& key) {
        // try_emplace adds an entry for a key not asked about before, so the store is asked once
        // for each, however many operations share a parent.
        const auto [at, added] = exists.try_emplace(FoldedName(key), false);
        if (added) at->second = RegKey::Exists(store, key) == RegStatus::Ok;
        return at->second;
    };
    std::vector<KeyRef> touched;
    std::set<String> seen;
    for (std::size_t i = 0; i < check.resolved.operations.size(); ++i) {
        const RegFileOperation& operation = check.resolved.operations[i];
        // Values bring no key of their own here; the key line that heads their block stands for
        // them.
        if (operation.kind != RegFileOperation::Kind::Key && operation.kind != RegFileOperation::Kind::DeleteKey) {
            continue;
        }
        KeyRef top = operation.key;
        // With a floor of 16 and `.abc` missing, `Software\Classes\.abc\ShellNew` is cut at 21 to
        // `Software\Classes\.abc`; the next cut is 16, not above the floor, so the climb ends
        // there. A key to be deleted is taken as it is.
        while (operation.kind == RegFileOperation::Kind::Key && !Exists(top)) {
            const std::size_t cut = top.path.rfind(Schema::Separator);
            if (cut == String::npos || cut <= check.floors[i]) break;
            const KeyRef parent{top.hive, top.path.substr(0, cut)};
            // The parent is there, so `top` is the highest key the import will make.
            if (Exists(parent)) break;
            top = parent;
        }
        if (seen.insert(FoldedName(top)).second) touched.push_back(top);
    }
    // None below another.
    std::set<String> all(seen);
    for (const KeyRef& key : touched) {
        const String folded = FoldedName(key);
        const std::size_t cut = folded.rfind(u'\\');
        // The search starts from the parent's name, since the full name is in `all` and would find
        // itself. Given `1\A` and `1\A\B`, the second is dropped because the snapshot of the first
        // contains it.
        if (cut != String::npos && AtOrBelow(all, folded.substr(0, cut))) continue;
        plan.keys.push_back(key);
    }
    // The record has room for one key; the first in the file's order stands for the import.
    if (!plan.keys.empty()) plan.record.key = plan.keys.front();
    return plan;
}

ChangeResult RunImport(ChangeJournal& journal, const ImportPlan& plan)
{
    const RegFileDocument& document = plan.document;
    // The function given to the journal refers to the plan's document, so the plan has to live
    // until Run returns.
    return journal.Run(plan.record, plan.keys, BackupOperation::Import,
                       [&document](RegistryStore& store) { return ApplyRegFile(store, document); });
}

String FileNameOf(StringView path)
{
    // Either kind of slash ends the folder part; a path without one is returned whole.
    const std::size_t cut = path.find_last_of(u"\\/");
    return String(cut == StringView::npos ? path : path.substr(cut + 1));
}

ImportServices ImportServicesOf(const SystemServices& services, const ClassesRoots& classes,
                                const BlockedLists& blocked)
{
    return {classes, blocked, *services.files, *services.ansiCodePage, {*services.knownFolders, *services.programs}};
}

ImportReading ReadImport(RegistryStore& store, const ImportServices& services, StringView path)
{
    ImportReading reading;
    std::vector<std::uint8_t> bytes;
    if (!services.files.ReadWholeFile(path, MaxRegFileBytes, bytes)) {
        reading.error = {0, u"Nie można odczytać pliku."};
        return reading;
    }
    RegFileDocument document;
    if (const std::optional<RegFileError> error = ReadRegFile(bytes, services.ansi, document)) {
        reading.error = *error;
        return reading;
    }
    reading.check = CheckImportPlaces(store, services.classes, services.blocked, document);
    // A file with a key out of place is refused as a whole, before a preview is made, so the
    // permitted part is not imported by itself.
    if (!reading.check.Allowed()) {
        reading.kind = ImportReading::Kind::Outside;
        return reading;
    }
    reading.lines = ImportPreviewLines(store, reading.check, services.commandLines);
    reading.kind = reading.lines.empty() ? ImportReading::Kind::NothingToChange : ImportReading::Kind::Ready;
    return reading;
}

// The box for a reading that did not end in Ready. The Outside case takes the first key of the
// list, so that list must not be empty; the user sees this key and the total.
BoxText ImportRefusalBox(const ImportReading& reading, StringView path)
{
    constexpr StringView nothingChanged = u"\nNic nie zostało zmienione.\n";
    switch (reading.kind) {
    case ImportReading::Kind::NotRegFile: {
        String text = u"\nTo nie jest poprawny plik rejestru:\n" + String(path) + u"\n\n";
        if (reading.error.line > 0) text += u"Wiersz " + NumberText(reading.error.line) + u": ";
        text += reading.error.what + u"\n" + String(nothingChanged);
        return {u"Błędny plik ....", std::move(text), Win::MbIconError};
    }
    case ImportReading::Kind::Outside:
        return {u"Niedozwolony klucz ....",
                u"\nTen plik zmienia klucze, których program nie edytuje:\n" +
                    RegistryEditorPath(reading.check.outside.front()) + u"\n(razem: " +
                    NumberText(reading.check.outside.size()) + u")\n" + String(nothingChanged),
                Win::MbIconWarning};
    // Both leave the switch for the message below; Importuj1Click asks for a box when the kind is
    // not Ready.
    case ImportReading::Kind::NothingToChange:
    case ImportReading::Kind::Ready:
        break;
    }
    return {u"Informacja ....", u"\nTen plik niczego nie zmienia.\n" + String(nothingChanged), Win::MbIconInformation};
}

std::optional<int> ImportFromCommandLine(RegistryStore& store, const SystemServices& services)
{
    const std::vector<String> arguments = services.commandLine->Arguments();
    // Nothing, as opposed to an exit code, tells the caller that the arguments do not ask for an
    // import.
    if (arguments.empty() || !SameRegistryName(arguments.front(), ImportArgument)) return std::nullopt;
    if (arguments.size() < 2) return ImportExit::Refused;
    // Default roots and lists are used here, so the user's keys are those below HKEY_CURRENT_USER
    // of the account running the program.
    const ImportServices importing = ImportServicesOf(services, ClassesRoots{}, BlockedLists{});
    const ImportReading reading = ReadImport(store, importing, arguments[1]);
    switch (reading.kind) {
    case ImportReading::Kind::NotRegFile:
    case ImportReading::Kind::Outside: return ImportExit::Refused;
    case ImportReading::Kind::NothingToChange: return ImportExit::Done;
    case ImportReading::Kind::Ready: break;
    }
    // The import has a journal of its own, which ends with this function; what remains for the
    // caller is the exit code.
    ChangeJournal journal(store, *services.shell, BackupServicesOf(services));
    const ChangeResult result = RunImport(journal, PlanImport(store, reading.check, FileNameOf(arguments[1])));
    switch (result.kind) {
    case ChangeResult::Kind::Changed:
    case ChangeResult::Kind::Unchanged: return ImportExit::Done;
    // A failed import has two codes, so that a script can tell a registry put back as it was from
    // one left partly changed.
    case ChangeResult::Kind::Failed: return result.restored ? ImportExit::PutBack : ImportExit::PartlyLeft;
    case ChangeResult::Kind::BackupFailed:
    case ChangeResult::Kind::ParentGone:
    case ChangeResult::Kind::Unreadable: break;
    }
    return ImportExit::PutBack;
}
