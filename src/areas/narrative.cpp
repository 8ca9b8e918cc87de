#include "areas/narrative.h"

#include <utility>
#include <vector>

#include "areas/instance.h"
#include "areas/portal.h"
#include "content/content_families.h"
#include "content/field_reader.h"
#include "engine/scene/world.h"

namespace dm {

Narrative::Narrative(std::array<std::string, kTextCount> texts) : WorldObject(kObjectName), texts_(std::move(texts)) {}

void Narrative::ShowNarrativeText(int32_t index) {
    if (index >= 0 && index < kTextCount) request_ = index;
}

std::optional<int32_t> Narrative::TakeRequest() { return std::exchange(request_, std::nullopt); }

Narrative* FindNarrative(const World& world) { return dynamic_cast<Narrative*>(world.FindByName(Narrative::kObjectName)); }

void NarrativeTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    std::vector<std::string> read;
    r.Read("texts", read);
    if (read.size() != texts.size()) {
        r.Fail("texts", "must hold exactly 6 texts, one for each step of the story");
        return;
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        if (read[i].empty()) r.Fail("texts", "text " + std::to_string(i) + " is empty");
        texts[i] = read[i];
    }
}

std::unique_ptr<WorldObject> NarrativeTemplate::NewObject() const { return std::make_unique<Narrative>(texts); }

void RegisterAreaKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, NarrativeTemplate>("Narrative");
    kinds.Add<ObjectTemplate, InstanceTemplate>("Instance");
    kinds.Add<ObjectTemplate, PortalTemplate>("Portal");
    kinds.Add<ObjectTemplate, PortalToInstanceTemplate>("PortalToInstance");
}

}  // namespace dm
