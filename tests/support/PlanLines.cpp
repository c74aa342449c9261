/*
 * Turns an EditPlan into lines of text and checks a plan against the lines a test expects. Lines
 * tells the questions first, then how the plan ends; just a plan that ends in a write goes on to
 * its record, backup and writes. ExpectPlanLines puts a dump of both hives around the making of
 * the plan, so that a plan that touches the store fails even when its lines are right.
 */
#include "support/PlanLines.h"

#include <gtest/gtest.h>

#include "platform/registry/RegistryNames.h"
#include "support/RegistryFixture.h"

std::string Text(StringView text)
{
    return StringToUtf8(text);
}

namespace {

// Text is tried first, then a number, printed in decimal. Data that reads as neither shows its
// type number alone, so two such values with different bytes give the same line.
std::string ValueText(const RegValue& value)
{
    if (const std::optional<String> text = value.AsText()) {
        return (value.type == RegType::ExpandSz ? "expand \"" : "\"") + Text(*text) + "\"";
    }
    if (const std::optional<std::uint32_t> number = value.AsDword()) return "dword " + std::to_string(*number);
    return "type " + std::to_string(value.type);
}

std::string KindText(ChangeKind kind)
{
    // Without a default label, a compiler that checks switches over enums can point out a kind
    // that has no name here.
    switch (kind) {
    case ChangeKind::Modify: return "Modify";
    case ChangeKind::Delete: return "Delete";
    case ChangeKind::Add: return "Add";
    case ChangeKind::Rename: return "Rename";
    case ChangeKind::Block: return "Block";
    case ChangeKind::Unblock: return "Unblock";
    case ChangeKind::Import: return "Import";
    case ChangeKind::PackagedBlock: return "PackagedBlock";
    case ChangeKind::PackagedUnblock: return "PackagedUnblock";
    case ChangeKind::NewItemOff: return "NewItemOff";
    case ChangeKind::NewItemOn: return "NewItemOn";
    }
    return "?";
}

}  // namespace

std::vector<std::string> Lines(const EditPlan& plan)
{
    std::vector<std::string> lines;
    for (const PlanQuestion& q : plan.questions) {
        lines.push_back("ask " + Text(q.question.caption) + (q.onNo ? ", no: " + Text(q.onNo->caption) : ""));
    }
    // Three of the ends return here, so the record and the writes below are read just for a plan
    // that ends in Write.
    switch (plan.end) {
    case EditPlan::End::Nothing: lines.push_back("nothing"); return lines;
    case EditPlan::End::Reload: lines.push_back("reload"); return lines;
    case EditPlan::End::Box:
        lines.push_back("box " + Text(plan.box.caption) + ": " + Text(plan.box.message) + (plan.reload ? ", reload" : ""));
        return lines;
    case EditPlan::End::Write: break;
    }
    lines.push_back("change " + KindText(plan.record.kind) + " " + Text(RegistryEditorPath(plan.record.key)) +
                    (plan.record.subject.empty() ? "" : " for " + Text(plan.record.subject)));
    for (const KeyAtPath& key : plan.record.keys) {
        lines.push_back("read " + Text(RegistryEditorPath(key.key)) + (key.state ? "" : " (none)"));
    }
    if (plan.backup) lines.push_back("backup");
    for (const KeyRef& key : plan.record.discarded) lines.push_back("empty " + Text(RegistryEditorPath(key)));
    for (const PlanWrite& w : plan.writes) {
        const std::string key = Text(RegistryEditorPath(w.write.key));
        switch (w.action) {
        case PlanWrite::Action::Value:
            // Which optionals are set tells three operations apart: no name makes the key, a name
            // with data sets the value, a name without data deletes it. A name that is present but
            // empty prints as [], which is not the same as no name.
            if (!w.write.value) {
                lines.push_back("make " + key);
            } else if (w.write.data) {
                lines.push_back("set " + key + " [" + Text(*w.write.value) + "] = " + ValueText(*w.write.data));
            } else {
                lines.push_back("delete " + key + " [" + Text(*w.write.value) + "]");
            }
            break;
        case PlanWrite::Action::DeleteEmpty: lines.push_back("delete key " + key); break;
        case PlanWrite::Action::DeleteTree: lines.push_back("delete tree " + key); break;
        case PlanWrite::Action::Rename: lines.push_back("rename " + key + " to " + Text(w.newName)); break;
        }
    }
    return lines;
}


void ExpectPlanLines(RegistryStore& store, const std::function<EditPlan()>& make, const std::vector<std::string>& lines)
{
    const auto hives = [&store] {
        return DumpKey(store, KeyRef{Hive::LocalMachine, u""}) + DumpKey(store, KeyRef{Hive::CurrentUser, u""});
    };
    // Taken before `make` runs; a later dump would already hold whatever the plan wrote.
    const std::string before = hives();
    // EXPECT and not ASSERT, so the hives are compared even when the lines differ.
    EXPECT_EQ(Lines(make()), lines);
    EXPECT_EQ(hives(), before) << "a plan writes nothing";
}
