/*
 * Builds box figures out of bones and coloured parts, one builder function per body shape.
 * BuildBody picks the builder, then measures the finished figure in its rest pose to fill in
 * width, length and height. Separately, a fixed table translates between Body values and their
 * names, and BodyFromTemplateName picks a shape from words in a template's name. Bones are added
 * parent first, and parts refer to them by name, so a renamed bone must be changed in its parts
 * and children too.
 */
#include "client/figures/body_plans.h"

#include <algorithm>
#include <array>
#include <utility>

#include "world/body_names.h"

namespace dm::figures {

namespace {

// Serves both directions, BodyName and BodyNamed. A new Body needs an entry here, or its name
// comes out as "humanoid" and cannot be read back.
constexpr std::array<std::pair<Body, std::string_view>, 6> kBodyNames{{{Body::Humanoid, "humanoid"},
                                                                        {Body::Beast, "beast"},
                                                                        {Body::Skeleton, "skeleton"},
                                                                        {Body::Floating, "floating"},
                                                                        {Body::Brute, "brute"},
                                                                        {Body::Spider, "spider"}}};

// A case-sensitive substring test: "Wolf" is found in "DireWolf" but not in "werewolf".
bool Has(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

// Scales the colour and leaves alpha alone, so a part gets darker but not more transparent: a
// channel of 0.5 at factor 0.6 becomes 0.3.
Color Shade(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Bones every two-legged body shares; the boxes differ.
void HumanoidBones(Skeleton& s, float hip, float shoulder, float spread) {
    // Each offset is relative to the parent bone, and hip is the height above the ground, so all
    // the other joints move with it.
    s.AddBone("Hips", "", {0, hip, 0});
    s.AddBone("Chest", "Hips", {0, 0.12f, 0});
    s.AddBone("Head", "Chest", {0, 0.56f, 0});
    s.AddBone("LeftArm", "Chest", {-shoulder, 0.5f, 0});
    s.AddBone("RightArm", "Chest", {shoulder, 0.5f, 0});
    // The arm's length cancels the climb from the hips: 0.12 + 0.5 - 0.62 = 0, so the hands hang
    // at hip height for any hip value.
    s.AddBone("LeftHand", "LeftArm", {0, -0.62f, 0});
    s.AddBone("RightHand", "RightArm", {0, -0.62f, 0});
    s.AddBone("LeftLeg", "Hips", {-spread, 0, 0});
    s.AddBone("RightLeg", "Hips", {spread, 0, 0});
    // Puts the ankle 0.06 above the ground whatever the hip height: with hip 0.95 the foot lies
    // 0.89 below the leg joint.
    s.AddBone("LeftFoot", "LeftLeg", {0, -(hip - 0.06f), 0});
    s.AddBone("RightFoot", "RightLeg", {0, -(hip - 0.06f), 0});
}

BodyPlan Humanoid(const BodyColors& c, Garb garb) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    HumanoidBones(s, 0.95f, 0.3f, 0.12f);
    // A part is given by its centre relative to the bone, then its full size. Limb boxes are
    // centred about half their length below the joint, so they swing from the top end.
    s.AddPart("Hips", {0, 0, 0}, {0.42f, 0.22f, 0.26f}, c.second);
    s.AddPart("Chest", {0, 0.24f, 0}, {0.48f, 0.5f, 0.28f}, c.main);
    s.AddPart("Chest", {0, 0.02f, 0}, {0.44f, 0.06f, 0.29f}, Shade(c.second, 0.7f));  // belt
    s.AddPart("Head", {0, 0.15f, 0}, {0.26f, 0.3f, 0.27f}, c.skin);
    s.AddPart("Head", {0, 0.16f, 0.14f}, {0.16f, 0.05f, 0.02f}, Shade(c.skin, 0.55f));  // brow and eyes
    s.AddPart("Head", {0, 0.3f, -0.02f}, {0.28f, 0.07f, 0.3f}, c.accent);              // hair
    for (const char* arm : {"LeftArm", "RightArm"}) s.AddPart(arm, {0, -0.3f, 0}, {0.13f, 0.6f, 0.14f}, c.main);
    for (const char* hand : {"LeftHand", "RightHand"}) s.AddPart(hand, {0, -0.05f, 0}, {0.11f, 0.12f, 0.11f}, c.skin);
    for (const char* leg : {"LeftLeg", "RightLeg"}) s.AddPart(leg, {0, -0.44f, 0}, {0.17f, 0.86f, 0.18f}, c.second);
    for (const char* foot : {"LeftFoot", "RightFoot"})
        s.AddPart(foot, {0, -0.01f, 0.05f}, {0.16f, 0.09f, 0.27f}, Shade(c.accent, 0.6f));
    switch (garb) {
        case Garb::Hood:
            // Slightly larger than the hair at the sides, back and top, but it ends at z 0.08
            // while the head reaches 0.135, which leaves the face open.
            s.AddPart("Head", {0, 0.22f, -0.05f}, {0.31f, 0.3f, 0.26f}, Shade(c.main, 0.75f));
            s.AddPart("Head", {0, 0.4f, -0.1f}, {0.16f, 0.1f, 0.14f}, Shade(c.main, 0.75f));
            break;
        case Garb::Robe:
            // Covers the legs from 0.09 to 0.75 below the hips. With the hips at 0.95 the hem ends
            // 0.2 above the ground, so the feet still show.
            s.AddPart("Hips", {0, -0.42f, 0}, {0.5f, 0.66f, 0.34f}, c.main);
            s.AddPart("Head", {0, 0.36f, 0}, {0.34f, 0.06f, 0.34f}, Shade(c.main, 0.6f));  // brim
            s.AddPart("Head", {0, 0.5f, 0}, {0.18f, 0.24f, 0.18f}, Shade(c.main, 0.6f));   // pointed crown
            break;
        // Neither value adds a part; the plain body with its hair is the result.
        case Garb::Helmless:
        case Garb::None: break;
    }
    return plan;
}

BodyPlan SkeletonBody(const BodyColors& c) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    HumanoidBones(s, 0.95f, 0.27f, 0.11f);
    const Color bone = c.skin, dark = Shade(c.accent, 0.4f);
    s.AddPart("Hips", {0, 0, 0}, {0.34f, 0.12f, 0.16f}, bone);
    s.AddPart("Chest", {0, 0.22f, 0}, {0.06f, 0.46f, 0.06f}, bone);  // spine
    // Ribs sit at heights 0.18, 0.28, 0.38 and 0.48 on the spine; rib % 2 alternates their widths
    // between 0.38 and 0.35.
    for (int rib = 0; rib < 4; ++rib)
        s.AddPart("Chest", {0, 0.18f + 0.1f * float(rib), 0.02f}, {0.38f - 0.03f * float(rib % 2), 0.04f, 0.22f}, bone);
    s.AddPart("Chest", {0, 0.5f, 0}, {0.5f, 0.06f, 0.12f}, bone);  // shoulders
    s.AddPart("Head", {0, 0.15f, 0}, {0.24f, 0.26f, 0.26f}, bone);
    s.AddPart("Head", {-0.06f, 0.17f, 0.13f}, {0.07f, 0.07f, 0.02f}, dark);
    s.AddPart("Head", {0.06f, 0.17f, 0.13f}, {0.07f, 0.07f, 0.02f}, dark);
    s.AddPart("Head", {0, 0.02f, 0.05f}, {0.18f, 0.06f, 0.18f}, Shade(bone, 0.85f));  // jaw
    for (const char* arm : {"LeftArm", "RightArm"}) s.AddPart(arm, {0, -0.3f, 0}, {0.06f, 0.6f, 0.06f}, bone);
    for (const char* hand : {"LeftHand", "RightHand"}) s.AddPart(hand, {0, -0.05f, 0}, {0.08f, 0.1f, 0.08f}, bone);
    for (const char* leg : {"LeftLeg", "RightLeg"}) s.AddPart(leg, {0, -0.44f, 0}, {0.07f, 0.86f, 0.07f}, bone);
    for (const char* foot : {"LeftFoot", "RightFoot"}) s.AddPart(foot, {0, 0, 0.05f}, {0.1f, 0.06f, 0.2f}, bone);
    // A rag of what it once wore.
    s.AddPart("Hips", {0, -0.12f, 0}, {0.38f, 0.2f, 0.2f}, c.main);
    return plan;
}

BodyPlan Brute(const BodyColors& c) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    // Lower hips with wider shoulders and legs than the humanoid, on the same bone names. The foot
    // boxes are 0.12 high around an ankle at 0.06, so the soles lie exactly on the ground.
    HumanoidBones(s, 0.8f, 0.46f, 0.18f);
    s.AddPart("Hips", {0, 0, 0}, {0.62f, 0.3f, 0.42f}, c.second);
    s.AddPart("Chest", {0, 0.3f, 0.02f}, {0.8f, 0.62f, 0.5f}, c.main);
    s.AddPart("Chest", {0, 0.56f, -0.08f}, {0.56f, 0.22f, 0.36f}, Shade(c.main, 0.8f));  // hunch
    s.AddPart("Head", {0, 0.1f, 0.1f}, {0.28f, 0.26f, 0.28f}, c.skin);
    s.AddPart("Head", {0, 0.14f, 0.25f}, {0.18f, 0.05f, 0.02f}, c.accent);  // glowing eyes
    for (const char* arm : {"LeftArm", "RightArm"}) s.AddPart(arm, {0, -0.3f, 0}, {0.24f, 0.64f, 0.26f}, c.main);
    for (const char* hand : {"LeftHand", "RightHand"}) s.AddPart(hand, {0, -0.08f, 0}, {0.26f, 0.24f, 0.26f}, c.skin);
    for (const char* leg : {"LeftLeg", "RightLeg"}) s.AddPart(leg, {0, -0.36f, 0}, {0.26f, 0.72f, 0.28f}, c.second);
    for (const char* foot : {"LeftFoot", "RightFoot"}) s.AddPart(foot, {0, 0, 0.05f}, {0.26f, 0.12f, 0.34f}, c.skin);
    return plan;
}

BodyPlan Floating(const BodyColors& c) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    // Sets up its own bones instead of calling HumanoidBones, because this body has wings and no
    // leg or foot bones. The upper bones keep the humanoid names.
    s.AddBone("Hips", "", {0, 0.95f, 0});
    s.AddBone("Chest", "Hips", {0, 0.1f, 0});
    s.AddBone("Head", "Chest", {0, 0.5f, 0});
    s.AddBone("LeftArm", "Chest", {-0.26f, 0.44f, 0});
    s.AddBone("RightArm", "Chest", {0.26f, 0.44f, 0});
    s.AddBone("LeftHand", "LeftArm", {0, -0.56f, 0});
    s.AddBone("RightHand", "RightArm", {0, -0.56f, 0});
    s.AddBone("LeftWing", "Chest", {-0.14f, 0.36f, -0.16f}, Roll(-20));
    s.AddBone("RightWing", "Chest", {0.14f, 0.36f, -0.16f}, Roll(20));
    // A robe narrowing to a wisp instead of legs.
    s.AddPart("Hips", {0, -0.12f, 0}, {0.44f, 0.3f, 0.32f}, c.main);
    // Each robe piece starts slightly above the end of the one before (-0.25 against -0.27, then
    // -0.5 against -0.51), so no gap opens. The lowest ends at -0.7, which is 0.25 above the
    // ground.
    s.AddPart("Hips", {0, -0.38f, 0}, {0.32f, 0.26f, 0.24f}, Shade(c.main, 0.8f));
    s.AddPart("Hips", {0, -0.6f, 0}, {0.16f, 0.2f, 0.14f}, Shade(c.main, 0.6f));
    s.AddPart("Chest", {0, 0.22f, 0}, {0.42f, 0.46f, 0.26f}, c.main);
    s.AddPart("Head", {0, 0.15f, -0.02f}, {0.3f, 0.32f, 0.3f}, Shade(c.main, 0.7f));  // hood
    // Depth decides what is seen: the hood's front lies at z 0.13, the face's at 0.15 and the
    // eyes' at 0.165. A part moved back behind the one before would vanish inside it.
    s.AddPart("Head", {0, 0.13f, 0.12f}, {0.2f, 0.2f, 0.06f}, c.skin);               // the face in it
    s.AddPart("Head", {0, 0.15f, 0.155f}, {0.14f, 0.04f, 0.02f}, c.accent);           // eyes
    for (const char* arm : {"LeftArm", "RightArm"}) s.AddPart(arm, {0, -0.28f, 0}, {0.12f, 0.56f, 0.13f}, c.main);
    for (const char* hand : {"LeftHand", "RightHand"}) s.AddPart(hand, {0, -0.04f, 0}, {0.1f, 0.1f, 0.1f}, c.accent);
    // The box runs from the bone outwards, x 0 to -0.56, so the wing turns about its inner edge.
    // The right wing mirrors it.
    s.AddPart("LeftWing", {-0.28f, 0.05f, -0.02f}, {0.56f, 0.42f, 0.03f}, c.second);
    s.AddPart("RightWing", {0.28f, 0.05f, -0.02f}, {0.56f, 0.42f, 0.03f}, c.second);
    return plan;
}

BodyPlan Beast(const BodyColors& c) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    // Four-legged bodies have a single root, "Body", in place of hips and chest. The front lies
    // towards positive z: head at 0.42, tail at -0.42.
    s.AddBone("Body", "", {0, 0.52f, 0});
    s.AddBone("Head", "Body", {0, 0.12f, 0.42f});
    s.AddBone("Tail", "Body", {0, 0.1f, -0.42f}, Pitch(-25));
    s.AddBone("FrontLeftLeg", "Body", {-0.12f, -0.06f, 0.3f});
    s.AddBone("FrontRightLeg", "Body", {0.12f, -0.06f, 0.3f});
    s.AddBone("BackLeftLeg", "Body", {-0.12f, -0.06f, -0.3f});
    s.AddBone("BackRightLeg", "Body", {0.12f, -0.06f, -0.3f});
    s.AddPart("Body", {0, 0, 0}, {0.34f, 0.32f, 0.88f}, c.main);
    s.AddPart("Body", {0, -0.1f, 0.05f}, {0.28f, 0.14f, 0.6f}, c.second);  // belly
    s.AddPart("Body", {0, 0.06f, 0.32f}, {0.38f, 0.36f, 0.3f}, c.main);    // shoulders and ruff
    s.AddPart("Head", {0, 0.04f, 0.12f}, {0.26f, 0.24f, 0.26f}, c.main);
    s.AddPart("Head", {0, -0.02f, 0.3f}, {0.14f, 0.12f, 0.18f}, c.second);  // snout
    s.AddPart("Head", {0, 0.0f, 0.395f}, {0.06f, 0.05f, 0.02f}, c.accent);  // nose
    s.AddPart("Head", {-0.07f, 0.2f, 0.06f}, {0.06f, 0.12f, 0.05f}, c.main);
    s.AddPart("Head", {0.07f, 0.2f, 0.06f}, {0.06f, 0.12f, 0.05f}, c.main);
    // The head's front face is at z 0.25 and the eyes span 0.245 to 0.265, so they are sunk in
    // slightly and stand out by 0.015.
    s.AddPart("Head", {-0.065f, 0.08f, 0.255f}, {0.04f, 0.04f, 0.02f}, c.accent);
    s.AddPart("Head", {0.065f, 0.08f, 0.255f}, {0.04f, 0.04f, 0.02f}, c.accent);
    s.AddPart("Tail", {0, 0, -0.18f}, {0.08f, 0.08f, 0.38f}, c.main);
    for (const char* leg : {"FrontLeftLeg", "FrontRightLeg", "BackLeftLeg", "BackRightLeg"}) {
        s.AddPart(leg, {0, -0.22f, 0}, {0.09f, 0.46f, 0.1f}, c.main);
        // The paw hangs on the leg bone itself, as this body has no foot bones, and so follows the
        // leg's swing rigidly.
        s.AddPart(leg, {0, -0.44f, 0.03f}, {0.1f, 0.05f, 0.14f}, Shade(c.second, 0.6f));
    }
    return plan;
}

BodyPlan Spider(const BodyColors& c) {
    BodyPlan plan;
    Skeleton& s = plan.skeleton;
    s.AddBone("Body", "", {0, 0.5f, 0});
    s.AddBone("Head", "Body", {0, 0, 0.26f});
    s.AddPart("Body", {0, 0.08f, -0.34f}, {0.6f, 0.44f, 0.62f}, c.main);   // abdomen
    s.AddPart("Body", {0, 0.3f, -0.34f}, {0.3f, 0.04f, 0.4f}, c.accent);   // its mark
    s.AddPart("Body", {0, 0, 0.06f}, {0.4f, 0.26f, 0.4f}, c.second);      // thorax
    s.AddPart("Head", {0, 0, 0.08f}, {0.24f, 0.18f, 0.18f}, c.second);
    s.AddPart("Head", {0, 0.05f, 0.175f}, {0.16f, 0.05f, 0.02f}, c.accent);  // eyes
    const char* legs[] = {"Leg0", "Leg1", "Leg2", "Leg3", "Leg4", "Leg5", "Leg6", "Leg7"};
    for (int i = 0; i < 8; ++i) {
        // Legs 0 to 3 are on the negative x side, 4 to 7 on the positive; i % 4 counts from front
        // to back within a side.
        const float side = i < 4 ? -1.0f : 1.0f;
        const float z = 0.2f - 0.12f * float(i % 4);
        const float spread = 35.0f - 22.0f * float(i % 4);  // front legs reach forward, back legs back
        // The spread runs 35, 13, -9, -31 from front to back. The roll tilts the hanging leg
        // outwards first, then the yaw turns it forward or back; swapping the factors would give
        // another pose. The side factor mirrors both turns.
        s.AddBone(legs[i], "Body", {side * 0.18f, 0, z}, Yaw(-side * spread) * Roll(side * 50));
        s.AddPart(legs[i], {side * 0.02f, -0.26f, 0}, {0.06f, 0.56f, 0.06f}, c.second);
    }
    return plan;
}

}  // namespace

std::string_view BodyName(Body body) {
    for (const auto& [b, name] : kBodyNames)
        if (b == body) return name;
    return "humanoid";
}

// An unknown name gives nullopt rather than a default, unlike BodyName, so the caller can tell a
// wrong name from a humanoid.
std::optional<Body> BodyNamed(std::string_view name) {
    for (const auto& [b, n] : kBodyNames)
        if (n == name) return b;
    return std::nullopt;
}

// The groups are tried in order and the first hit decides, so a name with words from two groups
// takes the earlier one: "Skeleton Lord" becomes a Skeleton, not a Brute, and "Undead Wolf" a
// Beast. Word stems work as well, since "Sorcer" covers both Sorcerer and Sorceress. A name
// without a hit is a Humanoid.
Body BodyFromTemplateName(std::string_view n) {
    for (std::string_view w : {"Wolf", "Cub", "Strider", "Boar", "Bear", "Hound", "Beast", "Cat", "Horse", "Stag",
                               "Lizard", "Jackal", "Hyena", "Rat"})
        if (Has(n, w)) return Body::Beast;
    for (std::string_view w : {"Spider", "Crawler", "Scorpion", "Beetle", "Weaver"})
        if (Has(n, w)) return Body::Spider;
    for (std::string_view w : {"Skeleton", "Bone", "Lich", "Ghoul", "Zombie", "Undead", "Revenant"})
        if (Has(n, w)) return Body::Skeleton;
    for (std::string_view w : {"Golem", "Brute", "Ogre", "Troll", "Lord", "Demon", "Giant", "Colossus", "Behemoth"})
        if (Has(n, w)) return Body::Brute;
    for (std::string_view w : {"Wraith", "Ghost", "Wisp", "Imp", "Shade", "Spirit", "Specter", "Spectre", "Caster",
                               "Sorcer", "Warlock", "Bat", "Harpy"})
        if (Has(n, w)) return Body::Floating;
    return Body::Humanoid;
}

BodyPlan BuildBody(Body body, const BodyColors& colors, Garb garb) {
    BodyPlan plan;
    switch (body) {
        case Body::Beast: plan = Beast(colors); break;
        case Body::Skeleton: plan = SkeletonBody(colors); break;
        case Body::Floating: plan = Floating(colors); break;
        case Body::Brute: plan = Brute(colors); break;
        case Body::Spider: plan = Spider(colors); break;
        // The only body that uses garb; the other shapes ignore it.
        case Body::Humanoid: plan = Humanoid(colors, garb); break;
    }
    // The extent as built, with room for what the motions swing out, so the scaled figure keeps inside
    // its collider whatever it does.
    const Bounds rest = PartsBounds(plan.skeleton.Pose({}, Quaternion::Identity(), 1), plan.skeleton.parts(), 1);
    constexpr float kSwing = 1.15f;
    // Twice the farther side, not the plain extent, because the figure stands on its origin and
    // need not be symmetric about it. The beast's nose reaches z 0.42 + 0.395 + 0.01 = 0.825,
    // farther than its tail, so its length is 2 * 0.825 * 1.15, about 1.9.
    plan.width = 2 * std::max(-rest.Min().x, rest.Max().x) * kSwing;
    plan.length = 2 * std::max(-rest.Min().z, rest.Max().z) * kSwing;
    // Measured from the ground at y 0 to the highest part, without the swing factor.
    plan.height = rest.Max().y;
    return plan;
}

}  // namespace dm::figures
