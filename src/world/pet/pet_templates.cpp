/*
 * Reads pet and mount templates from authored content, rejects values the creatures could not work
 * with, and builds creatures from the result. Read fills the values and reports failures by field;
 * NewObject later copies them into a fresh object through ApplyTemplate. Registration ties both
 * template classes to their kind names, so it has to run before templates of these kinds can be
 * looked up.
 */
#include "world/pet/pet_templates.h"

#include "content/field_reader.h"
#include "world/entity_template.h"

namespace dm {

namespace {
void FailIfNotPositive(FieldReader& r, const char* key, double value) {
    // Written as a negated comparison so that NaN fails too.
    if (!(value > 0)) r.Fail(key, "must be above 0");
}
}  // namespace

void PetTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    ReadEntityTemplateValues(r, values.entity);
    PetTemplateValues& v = values;
    r.Read("maxLevel", v.maxLevel);
    if (r.Has("experienceMax"))
        r.ReadObject("experienceMax", [&v](FieldReader& e) {
            e.Read("multiplier", v.experienceMax.multiplier);
            e.Read("baseValue", v.experienceMax.baseValue);
        });
    r.Read("returnDistance", v.returnDistance);
    r.Read("followDistance", v.followDistance);
    r.Read("teleportDistance", v.teleportDistance);
    r.Read("attackToMoveRangeRatio", v.attackToMoveRangeRatio);
    r.Read("deathTime", v.deathTime);
    if (v.maxLevel < 1) r.Fail("maxLevel", "must be at least 1");
    // A level's maximum of 0 would level a pet without end on its first experience.
    if (v.experienceMax.multiplier < 1) r.Fail("experienceMax", "multiplier must be at least 1");
    FailIfNotPositive(r, "returnDistance", v.returnDistance);
    FailIfNotPositive(r, "followDistance", v.followDistance);
    FailIfNotPositive(r, "teleportDistance", v.teleportDistance);
    // Zero is allowed: the creature is then removed at its first update in the dead state.
    if (v.deathTime < 0) r.Fail("deathTime", "must not be below 0");
    // Pets can gain levels, so the values are checked from level 1 to maxLevel.
    CheckEntityTemplateValues(r, v.entity, 1, v.maxLevel);
}

std::unique_ptr<WorldObject> PetTemplate::NewObject() const {
    auto pet = std::make_unique<Pet>();
    pet->ApplyTemplate(values);
    return pet;
}

void MountTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    ReadEntityTemplateValues(r, values.entity);
    r.Read("deathTime", values.deathTime);
    if (values.deathTime < 0) r.Fail("deathTime", "must not be below 0");
    // The seat is set only when one was read; otherwise it stays empty and SeatPosition uses the
    // collider's height.
    if (Vector3 seat; ReadVector3(r, "seat", seat)) values.seat = seat;
    // A mount gains no levels here, so its own level is both ends of the checked range.
    CheckEntityTemplateValues(r, values.entity, values.entity.level, values.entity.level);
}

std::unique_ptr<WorldObject> MountTemplate::NewObject() const {
    auto mount = std::make_unique<Mount>();
    mount->ApplyTemplate(values);
    return mount;
}

void RegisterPetKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, PetTemplate>(Pet::kClassName);
    kinds.Add<ObjectTemplate, MountTemplate>(Mount::kClassName);
}

}  // namespace dm
