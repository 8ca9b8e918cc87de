/*
 * Reads a character class from its content fields, checks it, and builds players from it. Read
 * takes the fields first and then tests them alone and against each other, reporting each problem
 * through the reader. Tests that need an item's own data are queued with CheckLater, since that
 * item may not have loaded yet. NewObject copies the values that were read into a new Player, and
 * RegisterPlayerKinds enters this kind and the account and upgrade settings in the kind table.
 */
#include "world/character_template.h"

#include "content/field_reader.h"
#include "engine/core/rounding.h"
#include "world/daily_reward_settings.h"
#include "world/entity_template.h"
#include "world/storage_settings.h"
#include "world/upgrade_bonus.h"

namespace dm {

namespace {

// The item of that name once the items have loaded; nullptr while it is unknown (its reference check
// tells that) or the items have errors of their own.
const ScriptableItem* LoadedItem(Content& content, const std::string& name) {
    // Both deferred checks below treat nullptr as nothing to report, so one missing item does not
    // produce a second message.
    const auto* items = content.Cached<ScriptableItem>();
    return items ? items->FindByName(name) : nullptr;
}

// A new character's slot holds the whole amount: no more than the item's maxStack.
void CheckFitsOneSlot(FieldReader& r, const DefinitionRef<ScriptableItem>& item, int32_t amount) {
    if (!item.IsSet()) return;
    // The lambda runs after this function has returned, so it holds copies of the name and the
    // amount instead of references to the entry. An empty string means the check passed.
    r.CheckLater("amount", [name = item.Name(), amount](Content& content) -> std::string {
        const ScriptableItem* data = LoadedItem(content, name);
        // With a maxStack of 20, an amount of 20 passes and 21 is reported.
        if (!data || amount <= data->maxStack) return "";
        return std::to_string(amount) + " is above the maxStack of \"" + name + "\" (" +
               std::to_string(data->maxStack) + "), more than one slot holds";
    });
}

// A default equipment item must be one that the slot would take: equipment whose category begins with
// the slot's required category.
void CheckFitsEquipmentSlot(FieldReader& r, const DefinitionRef<ScriptableItem>& item,
                            const std::string& requiredCategory) {
    if (!item.IsSet()) return;
    // requiredCategory is copied for the same reason as above: the slot it comes from may have
    // moved by the time the check runs.
    r.CheckLater("item", [name = item.Name(), requiredCategory](Content& content) -> std::string {
        const ScriptableItem* data = LoadedItem(content, name);
        if (!data) return "";
        const std::optional<std::string> category = data->EquipmentCategory();
        const std::string quoted = "\"" + name + "\"";
        // Not being equipment is told first, because the tests below need a category to compare.
        if (!category)
            return quoted + " is " + WithArticle(data->Kind()) + " (" + data->File() +
                   "), which no equipment slot takes";
        // Every string starts with the empty string, so without this test a slot with no required
        // category would seem to take any equipment.
        if (requiredCategory.empty())
            return "the slot has no requiredCategory and so takes no item, not even " + quoted;
        // A prefix match, in one direction: a slot that requires "Weapon" takes an item of
        // category "WeaponBow", but a slot that requires "WeaponBow" does not take one of category
        // "Weapon".
        if (!category->starts_with(requiredCategory))
            return quoted + " is of category \"" + *category + "\", which a slot of requiredCategory \"" +
                   requiredCategory + "\" does not take";
        return "";
    });
}

void ReadDefaultItem(FieldReader& r, CharacterTemplate::ItemAndAmount& entry) {
    r.Read("item", entry.item);
    if (!entry.item.IsSet()) FailMissing(r, "item", "the name of the item a new character gets");
    r.Read("amount", entry.amount);
    // The stack check is queued for a valid amount alone, so a bad amount gives one message.
    if (entry.amount < 1)
        r.Fail("amount", "must be at least 1");
    else
        CheckFitsOneSlot(r, entry.item, entry.amount);
}

// ---- inventory: one equipment slot ----
void ReadEquipmentSlot(FieldReader& r, EquipmentInfo& slot) {
    // Must be read before defaultItem, whose check compares the item with this category.
    r.Read("requiredCategory", slot.requiredCategory);
    r.Read("location", slot.location);
    r.ReadObject("defaultItem", [&](FieldReader& item) {
        ScriptableItemAndAmount entry;
        item.Read("item", entry.item);
        if (!entry.item.IsSet()) FailMissing(item, "item", "the name of the item a new character wears here");
        item.Read("amount", entry.amount);
        if (entry.amount < 1)
            item.Fail("amount", "must be at least 1");
        else
            CheckFitsOneSlot(item, entry.item, entry.amount);
        // Queued whatever the amount is, since whether the slot takes the item does not depend on
        // it.
        CheckFitsEquipmentSlot(item, entry.item, slot.requiredCategory);
        slot.defaultItem = entry;
    });
}

// ---- the item mall: one category and its items ----
void ReadItemMallCategory(FieldReader& r, ItemMallCategory& category) {
    r.Read("category", category.category);
    if (category.category.empty()) FailMissing(r, "category", "the label of the category's button");
    r.ReadList<DefinitionRef<ScriptableItem>>("items", category.items,
                                               [](FieldReader& item, DefinitionRef<ScriptableItem>& ref) {
                                                   item.Read("item", ref);
                                                   if (!ref.IsSet())
                                                       FailMissing(item, "item", "the name of the item on offer");
                                               });
}

}  // namespace

// The base class and the shared entity fields come first, then the player's own. Checks that
// involve several fields stand at the end, when all of them hold their final values.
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
    r.Read("seatOffsetY", v.seatOffsetY);
    r.Read("inventorySize", v.inventorySize);
    r.ReadList<ItemAndAmount>("defaultItems", defaultItems, ReadDefaultItem);
    r.ReadObject("chat", [&](FieldReader& chat) {
        chat.Read("allChatRequiredItem", v.chat.allChatRequiredItem);
        chat.Read("maxLength", v.chat.maxLength);
        if (v.chat.maxLength < 1) chat.Fail("maxLength", "must be at least 1");
    });
    r.ReadList<EquipmentInfo>("equipmentInfo", equipmentInfo, ReadEquipmentSlot);
    r.ReadList<ItemMallCategory>("itemMallCategories", v.itemMallCategories, ReadItemMallCategory);
    r.Read("couponWaitSeconds", v.couponWaitSeconds);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. The other float checks below use the same form.
    if (!(v.couponWaitSeconds >= 0)) r.Fail("couponWaitSeconds", "must not be below 0");

    // The entity values are checked for levels 1 to maxLevel, a range that exists only once
    // maxLevel is at least 1.
    if (v.maxLevel < 1)
        r.Fail("maxLevel", "must be at least 1");
    else
        CheckEntityTemplateValues(r, v.entity, 1, v.maxLevel);
    // A curve that does not grow from a positive cost would hand out levels for nothing.
    if (v.experienceMax.multiplier < 1) r.Fail("experienceMax", "multiplier must be at least 1");
    if (!(v.experienceMax.baseValue >= 1)) r.Fail("experienceMax", "baseValue must be at least 1");
    // The curve grows, so its last level decides whether every level's cost is a number the game can hold.
    if (v.maxLevel >= 1) {
        // Get is called for its exception alone; the cost it returns is dropped.
        try {
            v.experienceMax.Get(v.maxLevel);
        } catch (const OverflowError&) {
            r.Fail("experienceMax", "grows beyond the largest number of experience points by level " +
                                        std::to_string(v.maxLevel) + " (maxLevel); lower baseValue or maxLevel");
        }
    }
    // The bounds differ: a ratio of 1 passes, a ratio of 0 does not.
    if (!(v.attackToMoveRangeRatio > 0 && v.attackToMoveRangeRatio <= 1))
        r.Fail("attackToMoveRangeRatio", "must lie above 0 and at most 1");
    if (!(v.interactionRange >= 0)) r.Fail("interactionRange", "must not be below 0");
    if (v.inventorySize < 0) r.Fail("inventorySize", "must not be below 0");
    // Item i goes into slot i, so five items need an inventorySize of at least 5. The size is made
    // signed first: compared as unsigned, a negative inventorySize would turn into a huge number
    // and let every list pass.
    if (static_cast<int64_t>(defaultItems.size()) > v.inventorySize)
        r.Fail("defaultItems", "lists " + std::to_string(defaultItems.size()) + " items for an inventory of " +
                                   std::to_string(v.inventorySize) + " slots");
}

// equipmentInfo is copied on its own because it is not part of values. The className test follows
// ApplyTemplate, so the template's name fills in only when the player still has no class name.
// defaultItems are not handed out here.
std::unique_ptr<WorldObject> CharacterTemplate::NewObject() const {
    auto player = std::make_unique<Player>();
    player->ApplyTemplate(values);
    player->equipmentInfo = equipmentInfo;
    if (player->className.empty()) player->className = Name();
    return player;
}

// Each family is added before the kind that belongs to it. The three settings are family and kind
// in one type, while a character template is one kind within the ObjectTemplate family.
void RegisterPlayerKinds() {
    KindTable& kinds = Kinds();
    kinds.AddFamily<ObjectTemplate>();
    kinds.Add<ObjectTemplate, CharacterTemplate>(Player::kClassName);
    // The account features' settings, which players read on server and clients alike.
    kinds.AddFamily<StorageSettings>();
    kinds.Add<StorageSettings, StorageSettings>("StorageSettings");
    kinds.AddFamily<TovDaily>();
    kinds.Add<TovDaily, TovDaily>("TovDaily");
    // The scene's rune table and chances; every slot's upgrade bonus reads them from here on.
    kinds.AddFamily<UpgradeSettings>();
    kinds.Add<UpgradeSettings, UpgradeSettings>("Upgrade");
    UseUpgradeSettings(nullptr);
}

}  // namespace dm
