#pragma once
// ObjectTemplate: the family of every template that World::Instantiate makes objects from. Each kind
// (character classes, monsters, NPCs, pets, mounts, skill effects, dungeon copies) derives from it in the
// layer that knows its behaviour; this layer adds only "Prop", plain scenery. Definitions are read-only
// and shared, so one template serves every object made from it.
#include <memory>
#include <optional>
#include <string>

#include "content/content.h"
#include "content/definition.h"
#include "engine/core/math.h"
#include "engine/scene/prototype.h"

namespace dm {

class FieldReader;

class ObjectTemplate : public Definition, public Prototype {
public:
    using Family = ObjectTemplate;
    static constexpr const char* kFamilyName = "ObjectTemplate";
    static constexpr const char* kDuplicateExample = "Skeleton";
    static constexpr const char* kKindLabel = "template";
    // The template registry of the current content; nullptr while the templates have errors.
    static const Registry<ObjectTemplate>* dict();

    // Given to every object made from the template ("Monster", "Npc"); empty leaves the kind's own.
    std::string tag;
    // "network": {"ownerOnly": [...], "sendInterval": s}, for the kinds whose objects travel.
    PrototypeNetworking networking;

    virtual void Read(FieldReader& reader);
    // Objects of the kind belong to the server and reach clients only through its spawns: the kinds of
    // entities and skill effects say so. Everything else (scenery, the narrative) every process makes for
    // itself from the scene.
    virtual bool IsNetworked() const { return false; }

    const std::string& Name() const override { return Definition::Name(); }
    const PrototypeNetworking& Networking() const override { return networking; }
    // The kind's object with the shared values applied. Kinds implement NewObject instead, so that no
    // kind can forget the shared part.
    std::unique_ptr<WorldObject> Create() const final;

protected:
    virtual std::unique_ptr<WorldObject> NewObject() const = 0;
};

// A box in the object's frame; the physics layer turns it into a collider when the object is placed.
struct PropCollider {
    Vector3 center;            // offset from the object's position
    Vector3 size{1, 1, 1};     // full size, every side above 0
    bool isTrigger = false;
};

// Scenery with a name, a tag and perhaps a box to bump into: rocks, fences, signposts. No behaviour.
class PropTemplate : public ObjectTemplate {
public:
    static constexpr const char* kKindLabel = "prop";

    std::optional<PropCollider> collider;

    void Read(FieldReader& reader) override;

protected:
    std::unique_ptr<WorldObject> NewObject() const override;
};

class Prop : public WorldObject {
public:
    explicit Prop(std::optional<PropCollider> collider) : collider_(collider) {}
    const std::optional<PropCollider>& collider() const { return collider_; }
    // Scenery never needs a frame.
    bool WantsUpdate() const override { return false; }

private:
    std::optional<PropCollider> collider_;
};

// Points and sizes in template and scene files are lists of numbers. Each returns true when the field
// was present and well formed; a malformed one is reported on the reader and leaves `out` unchanged.
// [x, y, z]
bool ReadVector3(FieldReader& reader, const char* key, Vector3& out);
// [x, z], as on a map
bool ReadGroundPoint(FieldReader& reader, const char* key, float& x, float& z);
// Reports `key` as missing, with what the author should write there.
void FailMissing(FieldReader& reader, const char* key, const std::string& what);

}  // namespace dm
