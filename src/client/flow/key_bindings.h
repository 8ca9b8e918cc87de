#pragma once
// KeyBindings: the keys that open the game's windows, remembered in the preferences as
// "key.<action>" = the key's name (ui::KeyName: "I", "F3"). Each action writes its key into the field
// the input reads (a window's hot key), so a binding changed here is the one the game uses from the next
// frame. One key does one thing: binding a key another action holds gives that action the old key.
// Keys the game uses otherwise (movement, the skillbar's digits, chat and the text fields' keys) cannot
// be bound.
#include <string>
#include <vector>

#include "engine/prefs/preferences.h"
#include "engine/ui/input_state.h"

namespace dm {

class KeyBindings {
public:
    struct Binding {
        std::string action;  // the preference's name part: "inventory"
        std::string label;   // what the settings show: "Inventory"
        ui::KeyCode* key;    // the field the input reads
        ui::KeyCode standard;
    };

    explicit KeyBindings(Preferences& preferences) : preferences_(preferences) {}

    // Adds an action whose key lives in `key` (its current value is the default) and applies the stored
    // binding, when there is a usable one.
    void Add(std::string action, std::string label, ui::KeyCode& key);
    // Binds `key` to `action` and stores it; false, with nothing changed, for an unknown action or a key
    // that cannot be bound.
    bool Bind(const std::string& action, ui::KeyCode key);
    // Every action back to its default key, stored.
    void ResetAll();

    static bool Bindable(ui::KeyCode key);
    static std::string PreferenceKey(const std::string& action) { return "key." + action; }
    const std::vector<Binding>& bindings() const { return bindings_; }

private:
    Binding* Find(const std::string& action);
    void Store(const Binding& binding);

    Preferences& preferences_;
    std::vector<Binding> bindings_;
};

}  // namespace dm
