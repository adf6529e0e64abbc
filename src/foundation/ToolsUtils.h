#pragma once

// The whole tool box at once. New code includes the one header it needs.
#include "foundation/Platform.h"
#include "foundation/ToolsMisc.h"
#include "foundation/ToolsNumbers.h"
#include "foundation/ToolsPaths.h"
#include "foundation/ToolsText.h"
#include "foundation/ToolsTime.h"
