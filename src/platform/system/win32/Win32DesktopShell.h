#pragma once
// The system's version and its desktop shell (Windows only): who owns the shell and
// how it is restarted. Part of Win32SystemServices().
#include "platform/system/System.h"

VersionService& Win32VersionService();
ShellOwnerService& Win32ShellOwnerService();
ShellRestartService& Win32ShellRestartService();
