#include "ops/EditPlan.h"

#include <algorithm>

#include "platform/registry/KeySnapshot.h"
#include "platform/registry/RegistryNames.h"

RegStatus ApplyPlanWrites(RegistryStore& store, std::span<const PlanWrite> writes)
{
    std::vector<RegWrite> run;
    const auto flush = [&] {
        const RegStatus s = ApplyWrites(store, run);
        run.clear();
        return s;
    };
    for (const PlanWrite& write : writes) {
        if (write.action == PlanWrite::Action::Value) {
            run.push_back(write.write);
            continue;
        }
        if (const RegStatus s = flush(); s != RegStatus::Ok) return s;
        RegStatus s = RegStatus::Ok;
        switch (write.action) {
        case PlanWrite::Action::Value: break;
        case PlanWrite::Action::DeleteEmpty: s = RegKey::DeleteEmpty(store, write.write.key); break;
        case PlanWrite::Action::DeleteTree: s = DeleteKeyTree(store, write.write.key); break;
        case PlanWrite::Action::Rename: s = RegKey::Rename(store, write.write.key, write.newName); break;
        }
        if (s != RegStatus::Ok) return s;
    }
    return flush();
}

EditPlan EditPlan::Ending(BoxText box, std::vector<PlanQuestion> questions)
{
    EditPlan plan;
    plan.questions = std::move(questions);
    plan.end = End::Box;
    plan.box = std::move(box);
    return plan;
}

EditPlan EditPlan::Reloading(std::vector<PlanQuestion> questions)
{
    EditPlan plan;
    plan.questions = std::move(questions);
    plan.end = End::Reload;
    return plan;
}

std::vector<KeyRef> WithSiblingsNamed(const std::vector<KeyRef>& copies, StringView newName)
{
    std::vector<KeyRef> keys = copies;
    for (const KeyRef& copy : copies) keys.push_back(SiblingKey(copy, newName));
    return keys;
}

NameTaken TakenName(const MenuNode& node, const PlanServices& services, const ChangeSnapshot& snapshot,
                    std::size_t copies, StringView newName)
{
    if (std::any_of(snapshot.keys.begin() + static_cast<std::ptrdiff_t>(copies), snapshot.keys.end(),
                    [](const KeyAtPath& sibling) { return sibling.state.has_value(); })) {
        return NameTaken::BesideCopy;
    }
    const auto taken = [&](const KeyRef& copy) {
        return RegKey::Exists(services.store, SiblingKey(copy, newName)) == RegStatus::Ok;
    };
    if ((!node.InMachine() && taken(node.MachineKey(services.classes))) ||
        (!node.InUser() && taken(node.UserKey(services.classes)))) {
        return NameTaken::InOtherHive;
    }
    return NameTaken::Free;
}

EditPlan UnreadPlan(const ChangeSnapshot& snapshot, std::vector<PlanQuestion> questions)
{
    const ChangeResult result = UnreadResult(snapshot);
    return EditPlan::Ending(
        result.kind == ChangeResult::Kind::Unreadable ? UnreadableKeyBox(result.unreadable) : AccessDeniedBox(),
        std::move(questions));
}

MergedState::MergedState(const KeyState* machine, const KeyState* user)
    : user_(user && *user ? &**user : nullptr), machine_(machine && *machine ? &**machine : nullptr)
{
}

MergedState MergedState::OfCopies(const MenuNode& node, std::span<const KeyAtPath> keys)
{
    // node.Copies lists the machine's copy first.
    const KeyState* machine = node.InMachine() && !keys.empty() ? &keys.front().state : nullptr;
    const KeyState* user = node.InUser() && !keys.empty() ? &keys.back().state : nullptr;
    return {machine, user};
}

bool MergedState::Exists() const noexcept
{
    return user_ || machine_;
}

const RegValue* MergedState::Value(StringView name) const
{
    for (const KeySnapshot* copy : {user_, machine_}) {
        if (!copy) continue;
        for (const KeySnapshot::NamedValue& value : copy->values) {
            if (SameRegistryName(value.name, name)) return &value.value;
        }
    }
    return nullptr;
}

bool MergedState::HasSubkey(StringView name) const
{
    for (const KeySnapshot* copy : {user_, machine_}) {
        if (!copy) continue;
        for (const KeySnapshot& sub : copy->subkeys) {
            if (SameRegistryName(sub.name, name)) return true;
        }
    }
    return false;
}
