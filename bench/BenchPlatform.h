#pragma once
// What the reload benchmark needs from each target: the registry it seeds, a window
// to load into, and the floor: the same keys enumerated with bare registry calls and
// inserted into a bare tree with redraw off.
#include <memory>

#include "platform/registry/RegistryStore.h"

class TForm5;

std::unique_ptr<RegistryStore> MakeBenchStore();
// Gives the form its native windows where the target has them.
void PrepareBenchForm(TForm5& form);
// Loads the subtree below `rootPath` (below the hive root) into a bare tree, the
// previous load cleared first. Returns the number of keys inserted.
int LoadFloor(RegistryStore& store, StringView rootPath);
// Releases whatever LoadFloor kept between runs.
void ReleaseFloor();
const char* BenchTargetName();
