#pragma once
// An editing operation's plan told as lines of text, so that a table case reads as
// what the user would be asked and what the registry gets.
#include <functional>
#include <string>
#include <vector>

#include "platform/String.h"
#include "ops/EditPlan.h"
#include "platform/registry/RegistryStore.h"

std::string Text(StringView text);

// The plan as lines: "ask <caption>" (", no: <caption>" when a No shows a box),
// then "nothing", "reload", "box <caption>: <text>" (", reload") or the change:
// "change <kind> <key>" (" for <subject>" when it names one), a "read <key>" line per
// key of its record ("(none)" for one that does not exist), "backup" when it is
// backed up, "empty <key>" per key whose values the change deletes, and its writes in
// order.
std::vector<std::string> Lines(const EditPlan& plan);

// Makes a plan with `make` and expects its lines to be `lines`, with both hives of
// `store` as they were: a plan writes nothing.
void ExpectPlanLines(RegistryStore& store, const std::function<EditPlan()>& make, const std::vector<std::string>& lines);
