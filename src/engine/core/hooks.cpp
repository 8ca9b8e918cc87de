/*
 * Holds the process-wide hook registry, built on the first Hooks() call.
 */
#include "engine/core/hooks.h"

namespace dm {

HookRegistry& Hooks() {
    static HookRegistry registry;
    return registry;
}

}  // namespace dm
