/*
 * Holds a list of actions, each pointing at the key field that the input reads, and keeps the
 * fields and the preferences in step. Add registers a field and applies its stored key through
 * Bind, which swaps keys when another action already has the wanted one. Each change goes to the
 * preferences at once.
 */
#include "client/flow/key_bindings.h"

#include <optional>

namespace dm {

bool KeyBindings::Bindable(ui::KeyCode key) {
    using K = ui::KeyCode;
    // Lists what is refused, so a key code added later can be bound unless it is entered here.
    switch (key) {
        case K::None: case K::Count:
        case K::W: case K::A: case K::S: case K::D:
        case K::LeftArrow: case K::RightArrow: case K::UpArrow: case K::DownArrow:
        case K::Alpha0: case K::Alpha1: case K::Alpha2: case K::Alpha3: case K::Alpha4:
        case K::Alpha5: case K::Alpha6: case K::Alpha7: case K::Alpha8: case K::Alpha9:
        case K::Return: case K::Escape: case K::Tab: case K::Backspace:
        case K::LeftShift: case K::RightShift: case K::LeftControl: case K::RightControl:
        case K::LeftAlt: case K::RightAlt:
            return false;
        default:
            return true;
    }
}

void KeyBindings::Add(std::string action, std::string label, ui::KeyCode& key) {
    // Keeps the address of the caller's field, which must outlive this object, and copies its
    // value as the default before a stored key can overwrite it.
    bindings_.push_back({std::move(action), std::move(label), &key, key});
    const std::optional<ui::KeyCode> stored =
        ui::KeyFromName(preferences_.GetString(PreferenceKey(bindings_.back().action)));
    // A stored key another action holds by default goes to this one, as Bind would have left it.
    if (stored && Bindable(*stored)) Bind(bindings_.back().action, *stored);
}

KeyBindings::Binding* KeyBindings::Find(const std::string& action) {
    for (Binding& b : bindings_)
        if (b.action == action) return &b;
    return nullptr;
}

void KeyBindings::Store(const Binding& binding) {
    preferences_.SetString(PreferenceKey(binding.action), std::string(ui::KeyName(*binding.key)));
}

bool KeyBindings::Bind(const std::string& action, ui::KeyCode key) {
    Binding* binding = Find(action);
    if (!binding || !Bindable(key)) return false;
    const ui::KeyCode old = *binding->key;
    for (Binding& other : bindings_)
        if (&other != binding && *other.key == key) {
            *other.key = old;
            Store(other);
        }
    *binding->key = key;
    Store(*binding);
    return true;
}

void KeyBindings::ResetAll() {
    // Writes the defaults directly, without Bind's swapping, so the keys end up distinct only if
    // the defaults are.
    for (Binding& b : bindings_) {
        *b.key = b.standard;
        Store(b);
    }
}

}  // namespace dm
