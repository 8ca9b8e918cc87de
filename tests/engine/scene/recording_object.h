#pragma once
// Test objects for the scene tests: each records its lifecycle calls into a shared journal as
// "<name>.<call>", so a test can read the order the World called them in.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/prototype.h"
#include "engine/scene/world_object.h"

namespace dm::test {

using Journal = std::vector<std::string>;

class RecordingObject : public WorldObject {
public:
    RecordingObject(Journal& journal, std::string name) : WorldObject(std::move(name)), journal_(journal) {}

    // Optional actions run inside the matching call, to provoke changes in the middle of a frame.
    std::function<void()> onUpdate, onBegin, onDestroyed;
    bool wantsUpdate = true;

    void OnCreated() override { Note("created"); }
    void OnBegin() override {
        Note("begin");
        if (onBegin) onBegin();
    }
    bool WantsUpdate() const override { return wantsUpdate; }
    void Update(double) override {
        Note("update");
        if (onUpdate) onUpdate();
    }
    void LateUpdate(double) override { Note("late"); }
    void FixedUpdate(double) override { Note("fixed"); }
    void OnDestroyed() override {
        Note("destroyed");
        if (onDestroyed) onDestroyed();
    }

private:
    void Note(const char* call) { journal_.push_back(name() + "." + call); }
    Journal& journal_;
};

// A prototype of recording objects; names nothing itself so the World names them after it.
class RecordingPrototype final : public Prototype {
public:
    RecordingPrototype(Journal& journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    const std::string& Name() const override { return name_; }
    std::unique_ptr<WorldObject> Create() const override { return std::make_unique<RecordingObject>(journal_, ""); }

private:
    Journal& journal_;
    std::string name_;
};

// The entries of `journal` that start with `prefix` ("a." gives everything object a did).
inline std::vector<std::string> EntriesOf(const Journal& journal, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& e : journal)
        if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
}

}  // namespace dm::test
