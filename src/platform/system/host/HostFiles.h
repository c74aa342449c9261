#pragma once
// The host's own folders, files and clock, for a build without Windows.
#include "platform/system/System.h"

KnownFolderService& HostKnownFolders();
FileService& HostFiles();
ClockService& HostClock();
