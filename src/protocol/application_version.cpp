/*
 * Returns the version text from a macro, keeping the macro out of the header.
 */
#include "protocol/application_version.h"

namespace dm {

const char* ApplicationVersion() { return DROSSMOOR_VERSION; }

}  // namespace dm
