#include "world/character_template.h"

#include "content/field_reader.h"
#include "world/entity_template.h"

namespace dm {

namespace {

void ReadDefaultItem(FieldReader& r, CharacterTemplate::ItemAndAmount& entry) {
    r.Read("item", entry.item);
    if (!entry.item.IsSet()) FailMissing(r, "item", "the name of the item a new character gets");
    r.Read("amount", entry.amount);
    if (entry.amount < 1) r.Fail("amount", "must be at least 1");
}

// ---- inventory: one equipment slot ----
void ReadEquipmentSlot(FieldReader& r, EquipmentInfo& slot) {
    r.Read("requiredCategory", slot.requiredCategory);
    r.Read("location", slot.location);
    r.ReadObject("defaultItem", [&](FieldReader& item) {
        ScriptableItemAndAmount entry;
        item.Read("item", entry.item);
        if (!entry.item.IsSet()) FailMissing(item, "item", "the name of the item a new character wears here");
        item.Read("amount", entry.amount);
        if (entry.amount < 1) item.Fail("amount", "must be at least 1");
        slot.defaultItem = entry;
    });
}

}  // namespace

void CharacterTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    ReadEntityTemplateValues(r, values.entity);
    PlayerTemplateValues& v = values;
    r.Read("className", v.className);
    r.Read("maxLevel", v.maxLevel);
    r.Read("experienceMax", v.experienceMax);
    r.Read("offenderBuff", v.offenderBuff);
    r.Read("murdererBuff", v.murdererBuff);
    r.Read("attackToMoveRangeRatio", v.attackToMoveRangeRatio);
    r.Read("expMultiplierItem", v.expMultiplierItem);
    r.Read("audioClipDeath", v.audioClipDeath);
    r.Read("audioClipLevelUp", v.audioClipLevelUp);
    r.Read("interactionRange", v.interactionRange);
    r.Read("inventorySize", v.inventorySize);
    r.ReadList<ItemAndAmount>("defaultItems", defaultItems, ReadDefaultItem);
    r.ReadList<EquipmentInfo>("equipmentInfo", equipmentInfo, ReadEquipmentSlot);

    if (v.maxLevel < 1) r.Fail("maxLevel", "must be at least 1");
    // A curve that does not grow from a positive cost would hand out levels for nothing.
    if (v.experienceMax.multiplier < 1) r.Fail("experienceMax", "multiplier must be at least 1");
    if (!(v.experienceMax.baseValue >= 1)) r.Fail("experienceMax", "baseValue must be at least 1");
    if (!(v.attackToMoveRangeRatio > 0 && v.attackToMoveRangeRatio <= 1))
        r.Fail("attackToMoveRangeRatio", "must lie above 0 and at most 1");
    if (!(v.interactionRange >= 0)) r.Fail("interactionRange", "must not be below 0");
    if (v.inventorySize < 0) r.Fail("inventorySize", "must not be below 0");
    if (static_cast<int64_t>(defaultItems.size()) > v.inventorySize)
        r.Fail("defaultItems", "lists " + std::to_string(defaultItems.size()) + " items for an inventory of " +
                                   std::to_string(v.inventorySize) + " slots");
}

std::unique_ptr<WorldObject> CharacterTemplate::NewObject() const {
    auto player = std::make_unique<Player>();
    player->ApplyTemplate(values);
    player->equipmentInfo = equipmentInfo;
    if (player->className.empty()) player->className = Name();
    return player;
}

void RegisterPlayerKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, CharacterTemplate>(Player::kClassName);
}

}  // namespace dm
