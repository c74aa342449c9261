#pragma once
// What the reload benchmark needs from each target: the registry it seeds, a window
// to load into, and the floor: the same keys enumerated with bare registry calls and
// inserted into a bare tree with redraw off.
#include <memory>
#include <span>

#include "platform/registry/RegistryStore.h"

class TForm5;

std::unique_ptr<RegistryStore> MakeBenchStore();
// Gives the form its native windows where the target has them.
void PrepareBenchForm(TForm5& form);
// Loads the subtrees below `roots` (a view's root in the machine's classes and in
// the user's), one after the other, into bare tree number `slot` (0 to 2), the
// previous load of that tree cleared first. Returns the number of keys inserted.
int LoadFloor(RegistryStore& store, std::span<const KeyRef> roots, int slot);
// Releases the bare trees.
void ReleaseFloor();
const char* BenchTargetName();
// Null when the benchmark may rewrite the view roots of this target's registry;
// otherwise why it may not.
const char* RegistryRefusal();
