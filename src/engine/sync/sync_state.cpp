// Header-only; this file gives the library a translation unit.
#include "engine/sync/sync_state.h"
