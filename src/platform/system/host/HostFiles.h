#pragma once
// The host's own folders, files, clock and program search, for a build without
// Windows.
#include "platform/system/System.h"

KnownFolderService& HostKnownFolders();
FileService& HostFiles();
ClockService& HostClock();
ProgramSearchService& HostProgramSearch();
