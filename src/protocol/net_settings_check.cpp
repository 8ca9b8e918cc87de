/*
 * Builds a sample object from each template that carries network settings, finds its networked
 * class, and has ResolveNetSettings collect the names that class does not synchronize. Problems
 * are appended to the shared error list, so one bad template does not stop the others from being
 * checked.
 */
#include "protocol/net_settings_check.h"

#include "content/object_template.h"
#include "protocol/net_classes.h"

namespace dm {

namespace {

void CheckNetSettings(Content& content, const std::vector<ContentSource::File>&, ContentErrors& errors) {
    // A family with errors is not kept; those errors are reported already.
    const Registry<ObjectTemplate>* templates = content.Cached<ObjectTemplate>();
    if (!templates) return;
    for (const auto& t : templates->All()) {
        const PrototypeNetworking& networking = t->networking;
        if (networking.ownerOnly.empty() && !networking.sendInterval) continue;
        // FindNetClass needs an object, not a template, hence this temporary sample, freed at the
        // end of the pass.
        const std::unique_ptr<WorldObject> sample = t->IsNetworked() ? t->Create() : nullptr;
        const NetClass* netClass = sample ? FindNetClass(*sample) : nullptr;
        if (!netClass) {
            errors.push_back({t->File(), "network", "objects of kind " + t->Kind() + " do not travel"});
            continue;
        }
        std::vector<std::string> unknown;
        // Run for the unknown names alone; the resolved settings are dropped.
        ResolveNetSettings(*netClass, networking, &unknown);
        for (const std::string& name : unknown)
            errors.push_back({t->File(), "network.ownerOnly",
                              "\"" + name + "\" is no field or list that " + netClass->name + " synchronizes"});
    }
}

}  // namespace

void RegisterNetSettingsCheck() { Kinds().AddCheck("network settings", CheckNetSettings); }

}  // namespace dm
