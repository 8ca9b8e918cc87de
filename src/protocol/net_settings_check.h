#pragma once
// The content check of the templates' "network" settings: a name in "ownerOnly" must be a field or list
// that the template's objects synchronize, and only templates whose objects travel may have them.
// `drossmoor content check` runs it with the other checks once it is registered.
namespace dm {

void RegisterNetSettingsCheck();

}  // namespace dm
