#pragma once
// Whole-file replacement now lives in the leaf floor; this name stays for its callers.

#include "base/FileIo.h"
