/*
 * Builds reproducible random registry calls from a seed, plays them on two stores in step and
 * compares what comes back as text. Generate makes the list of calls; RunSideBySide gives each
 * store its own Session, opens the start key, then applies one call at a time to both and compares
 * the results first and two full dumps second. A Session keeps its open handles in slots, and no
 * handle value enters the text, since two stores may number theirs differently. For a list that
 * diverges, Shrink tests shorter and simpler lists, and Report prints the outcome.
 */
#include "platform/registry/Differential.h"

#include "platform/registry/MemoryStore.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace regdiff {

namespace {

using Handle = RegistryStore::Handle;
constexpr Handle NoKey = RegistryStore::NoKey;
constexpr Handle NeverGiven = 0xDEAD0;  // what an empty slot passes: no store hands this out

// SplitMix64: small, and the same numbers on every compiler.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::size_t Below(std::size_t n) { return static_cast<std::size_t>(Next() % n); }
    // Below(100) gives 0 to 99, so Chance(4) holds for 0, 1, 2 and 3. Each question uses up one
    // number: adding, removing or reordering a draw anywhere changes the calls that a given seed
    // stands for.
    bool Chance(unsigned percent) { return Below(100) < percent; }
    template <class T>
    const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }

private:
    std::uint64_t state_;
};

// Key names: pairs that differ only in case (ASCII, Polish, Cyrillic), the longest
// name the registry takes and one longer, a "/" (an ordinary character in a key
// name). No character sorts between "Z" and "a" ("[", "\", "]", "^", "_", "`"):
// Wine and Windows order such names differently.
const std::vector<String>& TopNames()
{
    static const std::vector<String> names = {
        u"a",      u"A",      u"b",      u"B",   u"ab",  u"AB",      u"Ab0",      u"a b",
        u"10",     u"9",      u"zażółć", u"ZAŻÓŁĆ", u"Zażółć", u"жук", u"ЖУК", u"a/b",
        u"command", u"Shell", String(255, u'x'), String(255, u'X'), String(254, u'x') + u"y",
        String(256, u'x'),
    };
    return names;
}

// A few of them more often, so that calls meet the keys earlier calls made.
const std::vector<String>& HotNames()
{
    static const std::vector<String> names = {u"a", u"A", u"B", u"ab", u"Zażółć", String(255, u'x')};
    return names;
}

// Fewer names deeper down, so the tree stays small enough to dump after every call.
const std::vector<String>& DeepNames()
{
    static const std::vector<String> names = {u"c", u"C", u"shell", u"Ł", String(255, u'd')};
    return names;
}

const std::vector<std::uint32_t>& AccessMasks()
{
    static const std::vector<std::uint32_t> masks = {
        RegAccess::Read,
        RegAccess::Write,
        RegAccess::AllAccess,
        RegAccess::AllAccess,
        RegAccess::QueryValue,
        RegAccess::EnumerateSubKeys,
        RegAccess::SetValue,
        RegAccess::QueryValue | RegAccess::SetValue,
        RegAccess::Read | RegAccess::Delete,
        0,
        0x80000000u,                  // GENERIC_READ
        0x40000000u,                  // GENERIC_WRITE
        0x10000000u,                  // GENERIC_ALL
        RegAccess::Read | 0x0100u,    // KEY_WOW64_64KEY: the native view, no right
        // Not KEY_WOW64_32KEY: it selects the 32-bit view of the registry, which Wine
        // keeps apart for every key below HKEY_CLASSES_ROOT and Windows shares for most;
        // the program never asks for it.
    };
    return masks;
}

const std::vector<std::uint32_t>& ValueTypes()
{
    static const std::vector<std::uint32_t> types = {
        RegType::Sz, RegType::Sz, RegType::ExpandSz, RegType::Dword, RegType::Dword,
        RegType::Binary, RegType::MultiSz, RegType::None, RegType::Qword, 0x4711,
    };
    return types;
}

// Swaps the case of ASCII letters by the 0x20 between them, a (0x61) and A (0x41), and leaves the
// rest: Zażółć becomes zAżółć. A name without such letters, as 10 or жук, comes back unchanged,
// which makes the rename in RandomOp one to the key's own name.
String ToggleAsciiCase(String name)
{
    for (char16_t& c : name) {
        if (c >= u'a' && c <= u'z') {
            c = static_cast<char16_t>(c - 0x20);
        } else if (c >= u'A' && c <= u'Z') {
            c = static_cast<char16_t>(c + 0x20);
        }
    }
    return name;
}

// The path is normalised before the cut, so that a trailing or doubled separator does not leave an
// empty last part. A path with no separator left is its own last component.
String LastComponent(const String& path)
{
    const String folded = NormaliseRegistryPath(path);
    const std::size_t cut = folded.rfind(u'\\');
    return cut == String::npos ? folded : folded.substr(cut + 1);
}

String RandomPath(Random& random)
{
    if (random.Chance(4)) return random.Chance(50) ? String() : String(u"\\");
    const std::size_t depth = random.Chance(60) ? 1 : random.Chance(75) ? 2 : 3;
    String path = random.Chance(15) ? u"\\" : u"";
    for (std::size_t i = 0; i < depth; ++i) {
        if (i > 0) path += random.Chance(20) ? u"\\\\" : u"\\";
        path += random.Pick(i > 0 ? DeepNames() : random.Chance(60) ? HotNames() : TopNames());
    }
    if (random.Chance(10)) path += u"\\";
    return path;
}

RegValue RandomValue(Random& random)
{
    RegValue value;
    value.type = random.Pick(ValueTypes());
    // Three in ten Dwords fall through to the random bytes below, whose length is mostly not four,
    // so the stores also meet Dwords of the wrong size.
    if (value.type == RegType::Dword && random.Chance(70)) return RegValue::Dword(static_cast<std::uint32_t>(random.Next()));
    if ((value.type == RegType::Sz || value.type == RegType::ExpandSz) && random.Chance(50)) {
        return RegValue::String(value.type, random.Chance(30) ? u"" : u"%SystemRoot%\\notepad.exe \"%1\" ąę");
    }
    std::size_t length = random.Below(10);
    if (random.Chance(5)) length = 3000 + random.Below(3);
    value.data.resize(length);
    for (std::uint8_t& byte : value.data) byte = random.Chance(30) ? 0 : static_cast<std::uint8_t>(random.Next());
    return value;
}

Op RandomOp(Random& random)
{
    Op op;
    const std::size_t roll = random.Below(100);
    // The bounds are running totals: Open 26, Close 3, Enum 9, Query 12, Set 17, DeleteValue 8,
    // DeleteKey 13 and Rename 12 in a hundred. Close is rare, so that slots stay filled for the
    // other calls.
    op.kind = roll < 26   ? OpKind::Open
              : roll < 29 ? OpKind::Close
              : roll < 38 ? OpKind::Enum
              : roll < 50 ? OpKind::Query
              : roll < 67 ? OpKind::Set
              : roll < 75 ? OpKind::DeleteValue
              : roll < 88 ? OpKind::DeleteKey
                          : OpKind::Rename;
    op.slot = random.Chance(55) ? 0 : static_cast<int>(random.Below(SlotCount));
    // The hive root has 20 percent, slot 0 has 50 (40 plus a quarter of 40) and the other three
    // slots 10 each. Slot and parent are drawn for each kind of call, even for one that does not
    // read them.
    op.parent = random.Chance(20) ? FromHiveRoot : random.Chance(50) ? 0 : static_cast<int>(random.Below(SlotCount));
    switch (op.kind) {
    case OpKind::Open:
        op.path = RandomPath(random);
        op.access = random.Pick(AccessMasks());
        op.create = random.Chance(70);
        break;
    case OpKind::Close:
    case OpKind::Enum: break;
    case OpKind::Query:
    case OpKind::DeleteValue: op.name = random.Pick(ValueNames()); break;
    case OpKind::Set:
        op.name = random.Pick(ValueNames());
        op.value = RandomValue(random);
        break;
    case OpKind::DeleteKey: op.path = RandomPath(random); break;
    case OpKind::Rename:
        op.path = RandomPath(random);
        if (random.Chance(35)) {
            op.name = ToggleAsciiCase(LastComponent(op.path));  // a rename that changes only the case
        } else if (random.Chance(8)) {
            op.name = random.Chance(50) ? String() : String(u"a\\b");
        } else {
            op.name = random.Pick(random.Chance(70) ? TopNames() : DeepNames());
        }
        break;
    }
    return op;
}

// Text for reports: UTF-8, runs of one character longer than 8 written as {c*count}.
std::string Show(StringView text)
{
    std::string out = "\"";
    // Walks the text run by run: 255 times x becomes {x*255}, while eight or fewer equal
    // characters are written out. The loop has no step of its own; i moves on by the run just
    // written.
    for (std::size_t i = 0; i < text.size();) {
        std::size_t run = 1;
        while (i + run < text.size() && text[i + run] == text[i]) ++run;
        const std::string unit = text[i] == u'\0' ? std::string("\\0") : StringToUtf8(text.substr(i, 1));
        if (run > 8) {
            out += "{" + unit + "*" + std::to_string(run) + "}";
        } else {
            for (std::size_t k = 0; k < run; ++k) out += unit;
        }
        i += run;
    }
    return out + "\"";
}

std::string Hex(std::uint64_t number)
{
    std::ostringstream out;
    out << "0x" << std::hex << number;
    return out.str();
}

std::string ShowValue(const RegValue& value)
{
    std::ostringstream out;
    out << "type " << value.type << ", " << value.data.size() << " bytes";
    static const char* const digits = "0123456789abcdef";
    if (!value.data.empty()) out << ':';
    const std::size_t shown = std::min<std::size_t>(value.data.size(), 24);
    for (std::size_t i = 0; i < shown; ++i) out << ' ' << digits[value.data[i] >> 4] << digits[value.data[i] & 15];
    if (shown < value.data.size()) {
        std::uint32_t sum = 0;  // the rest as a checksum, so long values still compare
        // Multiplying by 31 makes the sum depend on the order of the bytes: 1, 2 gives 33 and 2, 1
        // gives 63. It wraps at 32 bits, the same way everywhere.
        for (std::size_t i = shown; i < value.data.size(); ++i) sum = sum * 31 + value.data[i];
        out << " ... sum " << Hex(sum);
    }
    return out.str();
}

// RunSideBySide cuts this text at the first bracket to count outcomes, so the name must come
// first. The system error is part of it, which makes two stores differ when they agree on the
// status but not on the error.
std::string ShowStatus(RegStatus status)
{
    return std::string(RegStatusName(status)) + "(" + std::to_string(status.SystemError()) + ")";
}

const char* CallName(const Op& op)
{
    switch (op.kind) {
    case OpKind::Open: return op.create ? "Create" : "Open";
    case OpKind::Close: return "Close";
    case OpKind::Enum: return "EnumKeyNames";
    case OpKind::Query: return "QueryValue";
    case OpKind::Set: return "SetValue";
    case OpKind::DeleteValue: return "DeleteValue";
    case OpKind::DeleteKey: return "DeleteKey";
    case OpKind::Rename: return "RenameKey";
    }
    return "?";
}

std::string ShowParent(int parent)
{
    return parent == FromHiveRoot ? std::string("root") : "slot" + std::to_string(parent);
}

}  // namespace

const std::vector<String>& ValueNames()
{
    static const std::vector<String> names = {
        u"", u"", u"v", u"V", u"Icon", u"ICON", u"été", u"ÉTÉ", u"a\\b",
        String(RegistryStore::MaxValueNameLength, u'n'), String(RegistryStore::MaxValueNameLength + 1, u'n'),
    };
    return names;
}

// Shrink also compares these lines to see whether a simpler call differs at all, so each field
// that a kind of call uses must appear here; one left out would never be simplified for that kind.
std::string Describe(const Op& op)
{
    const std::string slot = "slot" + std::to_string(op.slot);
    const std::string call = std::string(CallName(op)) + "(";
    switch (op.kind) {
    case OpKind::Open: return slot + " = " + call + ShowParent(op.parent) + ", " + Show(op.path) + ", " + Hex(op.access) + ")";
    case OpKind::Close:
    case OpKind::Enum: return call + slot + ")";
    case OpKind::Query:
    case OpKind::DeleteValue: return call + slot + ", " + Show(op.name) + ")";
    case OpKind::Set: return call + slot + ", " + Show(op.name) + ", " + ShowValue(op.value) + ")";
    case OpKind::DeleteKey: return call + ShowParent(op.parent) + ", " + Show(op.path) + ")";
    case OpKind::Rename: return call + ShowParent(op.parent) + ", " + Show(op.path) + ", " + Show(op.name) + ")";
    }
    return "?";
}

std::vector<Op> Generate(std::uint64_t seed, std::size_t count)
{
    Random random(seed);
    std::vector<Op> ops;
    ops.reserve(count);
    for (std::size_t i = 0; i < count; ++i) ops.push_back(RandomOp(random));
    return ops;
}

// Opens nothing yet; Start does that. The store is held by reference and must outlive the session,
// whose destructor still releases handles through it.
Session::Session(RegistryStore& store, Hive hive) : store_(store), root_(RegistryStore::HiveRoot(hive)) {}

Session::~Session()
{
    for (int slot = 0; slot < SlotCount; ++slot) Clear(slot);
}

void Session::Clear(int slot)
{
    if (slots_[slot] != NoKey) store_.Release(slots_[slot]);
    slots_[slot] = NoKey;
}

Handle Session::SlotHandle(int slot) const
{
    return slots_[slot] == NoKey ? NeverGiven : slots_[slot];
}

Handle Session::ParentHandle(int parent) const
{
    return parent == FromHiveRoot ? root_ : SlotHandle(parent);
}

std::string Session::Start()
{
    Handle key = NoKey;
    const RegStatus status = store_.OpenKey(root_, StartKey, RegAccess::AllAccess, true, key);
    // Written without a Clear, so Start belongs before the first Apply and is called once; a
    // handle already in slot 0 would be lost.
    slots_[0] = key;
    return ShowStatus(status);
}

std::string Session::Apply(const Op& op)
{
    // From the hive root, paths are written as the program writes node paths.
    String path;
    if (op.parent == FromHiveRoot) {
        // The path a becomes \KontekstorDifferential\\Run\a here. Even an empty path then names
        // the Run key, so a call made from the hive root stays inside the container.
        path.append(u"\\").append(Container).append(u"\\\\Run\\");
    }
    path += op.path;
    switch (op.kind) {
    case OpKind::Open: {
        Handle key = NoKey;
        const RegStatus status = store_.OpenKey(ParentHandle(op.parent), path, op.access, op.create, key);
        if (key != NoKey) {
            // The old handle goes after the new one is there, because the slot may also be the
            // parent of this very call. When no handle comes back the slot keeps what it had.
            Clear(op.slot);
            slots_[op.slot] = key;
        }
        return ShowStatus(status) + (key != NoKey ? " handle" : " no handle");
    }
    case OpKind::Close: {
        const RegStatus status = store_.CloseKey(SlotHandle(op.slot));
        if (status == RegStatus::Ok) slots_[op.slot] = NoKey;
        return ShowStatus(status);
    }
    case OpKind::Enum: {
        // Filled before the call, so that the text also shows whether a failing call empties the
        // list or leaves it alone.
        std::vector<String> names{u"left over"};
        std::string out = ShowStatus(store_.EnumKeyNames(SlotHandle(op.slot), names));
        for (const String& name : names) out.append(" ").append(Show(name));
        return out;
    }
    case OpKind::Query: {
        RegValue value;
        // A marker type for the same purpose: both stores must agree on what a failed query leaves
        // in the value.
        value.type = 0x7777;
        const RegStatus status = store_.QueryValue(SlotHandle(op.slot), op.name, value);
        return ShowStatus(status) + " " + ShowValue(value);
    }
    case OpKind::Set: return ShowStatus(store_.SetValue(SlotHandle(op.slot), op.name, op.value));
    case OpKind::DeleteValue: return ShowStatus(store_.DeleteValue(SlotHandle(op.slot), op.name));
    case OpKind::DeleteKey: return ShowStatus(store_.DeleteKey(ParentHandle(op.parent), path));
    case OpKind::Rename: return ShowStatus(store_.RenameKey(ParentHandle(op.parent), path, op.name));
    }
    return "?";
}

// Writes one key and then calls itself for its subkeys, carrying the path along for the headings.
// It borrows the key it is given; the caller releases it. Errors become lines of text instead of
// ending the dump, so they are compared like anything else.
void Session::DumpKey(Handle key, const String& path, std::string& out)
{
    out.append("[").append(Show(path)).append("]\n");
    // Values in name order: the order the registry lists them in is its own.
    std::vector<String> valueNames;
    if (const RegStatus status = store_.EnumValueNames(key, valueNames); status != RegStatus::Ok) {
        out += "  values: " + ShowStatus(status) + "\n";
    }
    std::sort(valueNames.begin(), valueNames.end(),
              [](const String& a, const String& b) { return CompareRegistryNames(a, b) < 0; });
    for (const String& name : valueNames) {
        RegValue value;
        const RegStatus status = store_.QueryValue(key, name, value);
        out += "  " + Show(name) + (status == RegStatus::Ok ? " = " + ShowValue(value) : ": " + ShowStatus(status)) + "\n";
    }
    std::vector<String> names;
    // Subkeys stay in the order the store lists them in, unlike the values above, so a wrong order
    // is itself a difference.
    if (const RegStatus status = store_.EnumKeyNames(key, names); status != RegStatus::Ok) {
        out += "  subkeys: " + ShowStatus(status) + "\n";
        return;
    }
    for (const String& name : names) {
        Handle sub = NoKey;
        if (const RegStatus status = store_.OpenKey(key, name, RegAccess::Read, false, sub); status != RegStatus::Ok) {
            out += "  " + Show(name) + ": " + ShowStatus(status) + "\n";
            continue;
        }
        DumpKey(sub, path + u"\\" + name, out);
        store_.Release(sub);
    }
}

std::string Session::Dump()
{
    std::string out;
    Handle container = NoKey;
    // Opened afresh from the root, since the calls may have closed slot 0 or filled it with
    // another key. A container that is gone gives a line of text, which two stores can agree on.
    if (const RegStatus status = store_.OpenKey(root_, Container, RegAccess::Read, false, container);
        status != RegStatus::Ok) {
        return "container: " + ShowStatus(status) + "\n";
    }
    DumpKey(container, Container, out);
    store_.Release(container);
    return out;
}

std::optional<Divergence> RunSideBySide(const std::vector<Op>& ops, const StoreMaker& first, const StoreMaker& second,
                                        Tally* tally, Hive hive)
{
    const std::unique_ptr<RegistryStore> a = first();
    const std::unique_ptr<RegistryStore> b = second();
    // Declared after the stores, so the sessions are destroyed first and release their handles
    // while the stores still exist.
    Session sa(*a, hive);
    Session sb(*b, hive);
    if (std::string ra = sa.Start(), rb = sb.Start(); ra != rb) {
        return Divergence{0, false, "start: " + ra, "start: " + rb};
    }
    for (std::size_t i = 0; i < ops.size(); ++i) {
        std::string ra = sa.Apply(ops[i]);
        std::string rb = sb.Apply(ops[i]);
        if (ra != rb) return Divergence{i, false, std::move(ra), std::move(rb)};
        if (tally != nullptr) {
            ++(*tally)[std::string(CallName(ops[i])) + " " + ra.substr(0, ra.find('('))];
        }
        std::string da = sa.Dump();
        std::string db = sb.Dump();
        if (da != db) return Divergence{i, true, std::move(da), std::move(db)};
    }
    return std::nullopt;
}

std::vector<Op> Shrink(std::vector<Op> ops, const std::function<bool(const std::vector<Op>&)>& diverges,
                       std::size_t budget)
{
    std::size_t tries = 0;
    const auto attempt = [&](const std::vector<Op>& candidate) {
        // With the budget spent each attempt fails at once, so the loops below run out without
        // another run of the stores.
        if (tries >= budget) return false;
        ++tries;
        return diverges(candidate);
    };
    // Cut out ever shorter runs of calls while the difference remains; at runs of
    // one call, repeat until no single call can go.
    const auto cutCalls = [&] {
        bool any = false;
        // From 200 calls the run length goes 100, 50, 25, 12, 6, 3, 1. A list of one call, or of
        // none, still starts at 1.
        for (std::size_t chunk = std::max<std::size_t>(ops.size() / 2, 1);;) {
            bool cut = false;
            for (std::size_t start = 0; start < ops.size() && ops.size() > 1;) {
                std::vector<Op> candidate(ops.begin(), ops.begin() + static_cast<std::ptrdiff_t>(start));
                const std::size_t end = std::min(ops.size(), start + chunk);
                candidate.insert(candidate.end(), ops.begin() + static_cast<std::ptrdiff_t>(end), ops.end());
                if (attempt(candidate)) {
                    ops = std::move(candidate);
                    // The start stays where it is: the calls after the cut have moved up into its
                    // place. With ten calls and a run of 3 cut at 3, the former call 6 is now at
                    // 3.
                    cut = any = true;
                } else {
                    start += chunk;
                }
            }
            if (chunk > 1) {
                chunk /= 2;
            } else if (!cut || tries >= budget) {
                // Taking out a late call can make an earlier one unnecessary, so runs of one are
                // gone over again until a whole pass cuts nothing or the budget is gone.
                return any;
            }
        }
    };
    // Write a call more plainly: slot 0 (the start key) for its handle and its parent,
    // its path without extra separators. That can let further calls go.
    const auto plainer = [&] {
        bool any = false;
        for (std::size_t i = 0; i < ops.size(); ++i) {
            void (*const variants[])(Op&) = {
                [](Op& op) { op.slot = 0; },
                [](Op& op) { op.parent = 0; },
                [](Op& op) { op.path = NormaliseRegistryPath(op.path); },
            };
            for (const auto change : variants) {
                std::vector<Op> candidate = ops;
                change(candidate[i]);
                // Compares what a report would show: a DeleteKey does not print its slot, so
                // setting that to 0 would cost a try and change nothing.
                if (Describe(candidate[i]) == Describe(ops[i])) continue;  // no change that shows
                if (attempt(candidate)) {
                    ops = std::move(candidate);
                    any = true;
                }
            }
        }
        return any;
    };
    cutCalls();
    // Goes round again after a pass that both simplified and cut something. Each round therefore
    // shortens the list, so this ends even with budget left.
    while (plainer() && cutCalls()) {
    }
    return ops;
}

// The divergence must come from running this shortest sequence: its step counts calls in that
// list, and is printed from 1 as the calls are.
std::string Report(std::uint64_t seed, const std::vector<Op>& shortest, const Divergence& divergence,
                   const char* firstName, const char* secondName)
{
    std::ostringstream out;
    out << "seed " << seed << ": the stores differ. Shortest sequence (" << shortest.size() << " calls, after "
        << StringToUtf8(StartKey) << " was created and opened into slot0):\n";
    for (std::size_t i = 0; i < shortest.size(); ++i) out << "  " << (i + 1) << ". " << Describe(shortest[i]) << "\n";
    out << (divergence.inDump ? "The registry after call " : "The result of call ") << (divergence.step + 1) << ":\n"
        << firstName << ":\n" << divergence.first << "\n" << secondName << ":\n" << divergence.second << "\n";
    return out.str();
}

}  // namespace regdiff
