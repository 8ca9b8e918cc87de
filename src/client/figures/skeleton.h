#pragma once
// A figure's skeleton: named bones, each turned relative to its parent, and the boxes that ride on them.
// Figures are authored in body units (a standing humanoid is about 1.8 tall, facing +z) and drawn scaled
// into the entity's collider, so what is drawn never reaches past the body the navigation keeps apart.
#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/color.h"

namespace dm {

class Renderer3D;

namespace figures {

// Turns in a bone's frame, named by what they do to a limb hanging down from its pivot: Pitch lifts it
// forward (and tips an upright body backwards), Roll swings it out to +x, Yaw turns +z towards +x.
Quaternion Pitch(float degrees);
Quaternion Roll(float degrees);
Quaternion Yaw(float degrees);

struct Bone {
    std::string name;
    int parent = -1;  // an earlier bone, or -1 for the root
    Vector3 pivot;    // where the bone turns, in its parent's frame
    Quaternion rest;  // its turn when nothing moves it
    Quaternion turn;  // this frame's rotation about the pivot (the pose)
};

// A box carried by a bone, given in the bone's frame around its pivot.
struct Part {
    int bone = 0;
    Vector3 center;
    Vector3 size;
    Color color;
};

class Skeleton {
public:
    // Adds a bone under `parent` (a name added before; empty for the root) and enters it into the skin
    // bones; a later bone of the same name replaces the earlier one there. Returns its index.
    int AddBone(const std::string& name, const std::string& parent, Vector3 pivot,
                Quaternion rest = Quaternion::Identity());
    void AddPart(const std::string& bone, Vector3 center, Vector3 size, Color color);
    void AddPart(int bone, Vector3 center, Vector3 size, Color color) { parts_.push_back({bone, center, size, color}); }

    // The bone of that name, or -1.
    int Find(const std::string& name) const;
    // Every bone by name, for binding equipment models to the figure's own bones.
    const std::map<std::string, int>& skinBones() const { return skinBones_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    const std::vector<Part>& parts() const { return parts_; }
    // Every bone back to its rest pose.
    void ResetPose();

    // Where each bone's frame stands in the world for a figure placed at `origin`, turned by `facing`
    // and scaled by `scale`.
    struct Frame {
        Vector3 position;
        Quaternion rotation;
    };
    std::vector<Frame> Pose(Vector3 origin, Quaternion facing, float scale) const;

private:
    std::vector<Bone> bones_;
    std::vector<Part> parts_;
    std::map<std::string, int> skinBones_;
};

// The box around every corner of the parts at those frames.
Bounds PartsBounds(const std::vector<Skeleton::Frame>& frames, const std::vector<Part>& parts, float scale);
// Adds the parts as boxes at the frames Pose() gave, leaving out those whose longest side is below
// `smallest` (the details of a far figure).
void DrawParts(Renderer3D& renderer, const std::vector<Skeleton::Frame>& frames, const std::vector<Part>& parts,
               float scale, float smallest = 0);

}  // namespace figures
}  // namespace dm
