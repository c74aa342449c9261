#pragma once
// Runs a step when the scope ends, however it ends: the one guard for undoing one
// thing (ending a tree's update, restoring a saved value, recording what a view
// showed). Resources with an owner of their own (handles, keys) use UniqueHandle or
// their guards instead.
//
//     nodes.BeginUpdate();
//     const auto endUpdate = OnScopeExit([&nodes] { nodes.EndUpdate(); });
#include <utility>

template <class Step>
class [[nodiscard]] ScopeExit {
public:
    explicit ScopeExit(Step step) noexcept(noexcept(Step(std::move(step)))) : step_(std::move(step)) {}
    ~ScopeExit() { step_(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Step step_;
};

template <class Step>
[[nodiscard]] ScopeExit<Step> OnScopeExit(Step step)
{
    return ScopeExit<Step>(std::move(step));
}
