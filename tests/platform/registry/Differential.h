#pragma once
// Differential testing of registry stores: random sequences of store calls run on
// two stores side by side; after every call the statuses, the results and a dump of
// the whole scratch area must agree. A sequence that shows a difference is shrunk to
// the shortest one that still shows it.
//
// Handles live in numbered slots, so that a sequence stays meaningful when calls are
// cut out of it: a slot that holds no handle passes a handle no store ever gave out.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry/RegistryStore.h"

namespace regdiff {

// Where every sequence works: the container below the root of one hive (wiped before
// each run) and the key the sequences start in, inside it. The container lies outside
// every path that one hive shows of another (HKEY_CLASSES_ROOT shows the classes of
// HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE, which the store in memory does not model),
// so a sequence sees only its own hive.
inline constexpr char16_t Container[] = u"KontekstorDifferential";
inline constexpr char16_t StartKey[] = u"KontekstorDifferential\\Run";
inline constexpr int SlotCount = 4;
inline constexpr int FromHiveRoot = -1;  // a parent "slot": the hive's root, the path then starts at StartKey

enum class OpKind { Open, Close, Enum, Query, Set, DeleteValue, DeleteKey, Rename };

struct Op {
    OpKind kind = OpKind::Enum;
    int slot = 0;    // the handle used, or for Open the slot that receives the new handle
    int parent = 0;  // Open, DeleteKey, Rename: a slot, or FromHiveRoot
    String path = {};  // Open, DeleteKey, Rename
    std::uint32_t access = 0;
    bool create = false;
    String name = {};  // the value name, or the new key name of Rename
    RegValue value = {};
};

// The call as a line of C++-like text, for reports.
std::string Describe(const Op& op);

// The value names the generator uses.
const std::vector<String>& ValueNames();

// `count` random calls from `seed`: the same seed gives the same calls on every target.
std::vector<Op> Generate(std::uint64_t seed, std::size_t count);

// One store with its slots: applies calls and reports what came back as text.
class Session {
public:
    Session(RegistryStore& store, Hive hive);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Opens the start key into slot 0 (creating it); the status as text.
    std::string Start();
    std::string Apply(const Op& op);
    // Every key below the container, in enumeration order, with all its values.
    std::string Dump();

private:
    RegistryStore::Handle SlotHandle(int slot) const;
    RegistryStore::Handle ParentHandle(int parent) const;
    void Clear(int slot);
    void DumpKey(RegistryStore::Handle key, const String& path, std::string& out);

    RegistryStore& store_;
    RegistryStore::Handle root_;
    RegistryStore::Handle slots_[SlotCount] = {};
};

// Makes a store whose scratch area is empty; called once per run of a sequence.
using StoreMaker = std::function<std::unique_ptr<RegistryStore>()>;

struct Divergence {
    std::size_t step = 0;  // index of the call; == size of the sequence for the final dump
    bool inDump = false;   // the results agreed, the dumps after the call did not
    std::string first, second;
};

// How often each kind of call ended with each status ("RenameKey AlreadyExists").
using Tally = std::map<std::string, std::size_t>;

// Runs `ops` on a fresh store from each maker, in `hive`; the first difference, if
// any. Counts the outcomes of the calls that agreed into `tally` when one is given.
std::optional<Divergence> RunSideBySide(const std::vector<Op>& ops, const StoreMaker& first,
                                        const StoreMaker& second, Tally* tally = nullptr,
                                        Hive hive = Hive::ClassesRoot);

// The shortest sequence (by removing calls and writing the rest more plainly) for which
// `diverges` still holds; `ops` must satisfy it. `budget` bounds the number of tries.
std::vector<Op> Shrink(std::vector<Op> ops, const std::function<bool(const std::vector<Op>&)>& diverges,
                       std::size_t budget = 2000);

// A report of a difference: seed, the shortest sequence, and both results.
std::string Report(std::uint64_t seed, const std::vector<Op>& shortest, const Divergence& divergence,
                   const char* firstName, const char* secondName);

}  // namespace regdiff
