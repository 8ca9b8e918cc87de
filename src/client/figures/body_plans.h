#pragma once
// The bodies figures are built from. Each is a skeleton with named bones and the boxes on them, authored
// facing +z in body units; its extent is measured once built, and the drawing scales it into the
// entity's collider. Content picks a body by name with the template field "body" (docs/content.md);
// without one the template's name and kind choose.
#include <optional>
#include <string>
#include <string_view>

#include "client/figures/skeleton.h"

namespace dm::figures {

enum class Body { Humanoid, Beast, Skeleton, Floating, Brute, Spider };

// "humanoid", "beast", "skeleton", "floating", "brute", "spider".
std::string_view BodyName(Body body);
std::optional<Body> BodyNamed(std::string_view name);
// From words in a template's name ("Wolf", "Skeleton", "Golem", "Spider", "Wraith", ...); humanoid when
// none fits.
Body BodyFromTemplateName(std::string_view templateName);

// The colours a body is painted in: its main cloth or fur, its second (trousers, belly), its skin and
// one accent (hair, eyes, trim).
struct BodyColors {
    Color main;
    Color second;
    Color skin;
    Color accent;
};

// The extra pieces a class or creature adds to a humanoid body.
enum class Garb { None, Hood, Robe, Helmless };

struct BodyPlan {
    Skeleton skeleton;
    // Its extent as built (with room for its motions): from the feet to the top, across, nose to tail.
    float height = 1.9f;
    float width = 0.8f;
    float length = 0.5f;
};

BodyPlan BuildBody(Body body, const BodyColors& colors, Garb garb = Garb::None);

}  // namespace dm::figures
