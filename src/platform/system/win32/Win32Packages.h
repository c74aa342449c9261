#pragma once
// The packages' service of the real program (Windows only): the package query and
// the manifests read with XmlLite. Part of Win32SystemServices().
#include "platform/system/System.h"

PackageService& Win32PackageService();
