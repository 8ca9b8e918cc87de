/*
 * Keeps the bones and boxes of a figure and turns them into boxes in the world. Bones are added
 * parents first, their turns are set for the frame, and Pose walks the list once to give each bone
 * a world position and rotation. PartsBounds and DrawParts then place the boxes on those frames,
 * and both need the same scale that Pose was given.
 */
#include "client/figures/skeleton.h"

#include <algorithm>

#include "engine/render/renderer3d.h"

namespace dm::figures {

Quaternion Pitch(float degrees) {
    // Turns a hanging limb by 90 degrees once and looks where it went, so that positive degrees
    // lift it towards +z whichever way AngleAxis rotates. Roll and Yaw settle their signs
    // likewise.
    static const float sign = (Quaternion::AngleAxis(90, {1, 0, 0}) * Vector3{0, -1, 0}).z > 0 ? 1.0f : -1.0f;
    return Quaternion::AngleAxis(sign * degrees, {1, 0, 0});
}

Quaternion Roll(float degrees) {
    static const float sign = (Quaternion::AngleAxis(90, {0, 0, 1}) * Vector3{0, -1, 0}).x > 0 ? 1.0f : -1.0f;
    return Quaternion::AngleAxis(sign * degrees, {0, 0, 1});
}

Quaternion Yaw(float degrees) {
    static const float sign = (Quaternion::AngleAxis(90, {0, 1, 0}) * Vector3{0, 0, 1}).x > 0 ? 1.0f : -1.0f;
    return Quaternion::AngleAxis(sign * degrees, {0, 1, 0});
}

// The parent is looked up before the new name is entered, so it must have been added already; an
// unknown parent gives -1 and the bone becomes a root.
int Skeleton::AddBone(const std::string& name, const std::string& parent, Vector3 pivot, Quaternion rest) {
    const int index = int(bones_.size());
    bones_.push_back({name, parent.empty() ? -1 : Find(parent), pivot, rest, rest});
    skinBones_[name] = index;
    return index;
}

void Skeleton::AddPart(const std::string& bone, Vector3 center, Vector3 size, Color color) {
    const int index = Find(bone);
    // A box for an unknown bone is dropped without notice.
    if (index >= 0) parts_.push_back({index, center, size, color});
}

int Skeleton::Find(const std::string& name) const {
    const auto it = skinBones_.find(name);
    return it == skinBones_.end() ? -1 : it->second;
}

void Skeleton::ResetPose() {
    for (Bone& bone : bones_) bone.turn = bone.rest;
}

std::vector<Skeleton::Frame> Skeleton::Pose(Vector3 origin, Quaternion facing, float scale) const {
    std::vector<Frame> frames(bones_.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        const Bone& bone = bones_[i];
        // Parents come first, so their frames are ready.
        const Frame parent = bone.parent >= 0 ? frames[size_t(bone.parent)] : Frame{origin, facing};
        // The scale stretches the distance between pivots but not the turns, and the parent's
        // rotation comes first so that a child follows it.
        frames[i] = {parent.position + parent.rotation * (bone.pivot * scale), parent.rotation * bone.turn};
    }
    return frames;
}

Bounds PartsBounds(const std::vector<Skeleton::Frame>& frames, const std::vector<Part>& parts, float scale) {
    Vector3 low{1e9f, 1e9f, 1e9f}, high{-1e9f, -1e9f, -1e9f};
    for (const Part& part : parts) {
        // Parts can be added by a bare index that nobody checks, so one without a frame is passed
        // over here.
        if (part.bone < 0 || size_t(part.bone) >= frames.size()) continue;
        const Skeleton::Frame& f = frames[size_t(part.bone)];
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 h = part.size * 0.5f;
            // The three bits of `corner` pick the sides: 5 is binary 101, giving +x, -y, +z.
            const Vector3 local{corner & 1 ? h.x : -h.x, corner & 2 ? h.y : -h.y, corner & 4 ? h.z : -h.z};
            const Vector3 p = f.position + f.rotation * ((part.center + local) * scale);
            low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
        }
    }
    // With no part counted, low still holds its huge starting value and high its negative one, so
    // an empty Bounds is returned.
    if (low.x > high.x) return {};
    return {(low + high) * 0.5f, (high - low) * 0.5f};
}

void DrawParts(Renderer3D& renderer, const std::vector<Skeleton::Frame>& frames, const std::vector<Part>& parts,
               float scale, float smallest) {
    for (const Part& part : parts) {
        if (part.bone < 0 || size_t(part.bone) >= frames.size()) continue;
        // Compares the size before scaling, so `smallest` is in body units. A box of 0.1 by 0.3 by
        // 0.1 stays at a limit of 0.25, because its longest side counts.
        if (smallest > 0 && std::max({part.size.x, part.size.y, part.size.z}) < smallest) continue;
        const Skeleton::Frame& f = frames[size_t(part.bone)];
        renderer.Box(f.position + f.rotation * (part.center * scale), part.size * scale, f.rotation, part.color);
    }
}

}  // namespace dm::figures
