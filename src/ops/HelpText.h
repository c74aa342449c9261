#pragma once
#include "platform/String.h"

// The program's help text, shown by "Podstawowe informacje".
extern const String HelpText;
