#pragma once
// The stores the registry-layer tests run against on the host: the one in memory, and
// the copying rename over it.
#include <gtest/gtest.h>

using StoreTypes = ::testing::Types<MemoryStoreTraits, CopyingRenameStoreTraits>;
