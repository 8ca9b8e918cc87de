/*
 * Turns an NPC's content entry into a template and the template into objects. Read fills and
 * checks `values`; NewObject then copies them into a new Npc on each call, so it relies on Read
 * having run. RegisterNpcKinds ties this template to the kind name.
 */
#include "world/npc/npc_template.h"

#include "content/field_reader.h"
#include "world/entity_template.h"

namespace dm {

void NpcTemplate::Read(FieldReader& r) {
    ObjectTemplate::Read(r);
    ReadEntityTemplateValues(r, values.entity);
    NpcTemplateValues& v = values;
    r.Read("welcome", v.welcome);
    r.Read("saleItems", v.saleItems);
    // Without this key the optional stays empty, which means no teleport service.
    if (r.Has("teleportTo"))
        r.ReadObject("teleportTo", [&v](FieldReader& t) {
            NpcTeleportDestination destination;
            t.Read("name", destination.name);
            // The name starts out empty, so a missing name and one written as an empty text are
            // refused alike.
            if (destination.name.empty()) FailMissing(t, "name", "the destination's name, shown on the button");
            if (!ReadVector3(t, "position", destination.position))
                FailMissing(t, "position", "the destination as [x, y, z]");
            v.teleportTo = destination;
        });
    r.Read("offersGuildManagement", v.offersGuildManagement);
    r.Read("offersSummonableRevive", v.offersSummonableRevive);
    r.Read("storage", v.storage);
    r.Read("characterLevelRequired", v.characterLevelRequired);
    r.Read("Upgrade", v.Upgrade);
    r.Read("CharacterLevelRequiredForEnchantments", v.CharacterLevelRequiredForEnchantments);
    r.Read("CharacterClassRequired", v.CharacterClassRequired);
    r.Read("CharacterClass", v.CharacterClass);
    r.Read("AmountofSlotsForEnchantmentInItemsSold", v.AmountofSlotsForEnchantmentInItemsSold);
    r.Read("RespawnSave", v.RespawnSave);
    r.ReadList<ScriptableQuestOffer>("quests", v.quests, ReadQuestOffer);
    // Both ends are allowed: 0 and 7 pass, -1 and 8 fail. The message spells the limit out, so it
    // must change together with kMaxUpgrade.
    if (v.AmountofSlotsForEnchantmentInItemsSold < 0 || v.AmountofSlotsForEnchantmentInItemsSold > kMaxUpgrade)
        r.Fail("AmountofSlotsForEnchantmentInItemsSold", "must lie from 0 to 7 (an item has at most 7 sockets)");
    CheckEntityTemplateValues(r, v.entity, v.entity.level, v.entity.level);
}

std::unique_ptr<WorldObject> NpcTemplate::NewObject() const {
    auto npc = std::make_unique<Npc>();
    npc->ApplyTemplate(values);
    return npc;
}

void RegisterNpcKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, NpcTemplate>(Npc::kClassName);
}

}  // namespace dm
