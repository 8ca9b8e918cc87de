/*
 * Expands the function list twice, once to define each pointer as null and once to fill it through
 * SDL by its gl-prefixed name.
 */
#include "engine/render/gl_api.h"

#include <SDL.h>

#include "engine/core/log.h"

namespace dm::gl {

#define DM_GL_DEFINE(type, name) type name = nullptr;
DM_GL_FUNCTIONS(DM_GL_DEFINE)
#undef DM_GL_DEFINE

bool Load() {
    // A missing function does not stop the lookups after it, so one call logs every absent name.
    bool complete = true;
#define DM_GL_LOAD(type, name)                                        \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!name) {                                                      \
        log::Error("render: OpenGL function gl{} is missing", #name); \
        complete = false;                                             \
    }
    DM_GL_FUNCTIONS(DM_GL_LOAD)
#undef DM_GL_LOAD
    return complete;
}

}  // namespace dm::gl
