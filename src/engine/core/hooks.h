#pragma once
// Extension hooks: for a class and a name prefix, the ordered list of member operations that features
// attach to that class's lifecycle event ("OnDeath_" on "Player" holds OnDeath_Example, OnDeath_Respawn).
// Lists are filled by explicit registrations at start-up, in declaration order, and looked up once per
// call site. A hook invoked from a class's method names that class, so a Player running an Entity step
// runs Entity's list.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace dm {

class HookListBase {
public:
    virtual ~HookListBase() = default;
    virtual std::type_index Signature() const = 0;
    const std::vector<std::string>& MemberNames() const { return names_; }

protected:
    std::vector<std::string> names_;
};

template <typename Self, typename... Args>
class HookList final : public HookListBase {
public:
    using Member = std::function<void(Self&, Args...)>;

    std::type_index Signature() const override { return typeid(HookList); }
    void Add(std::string name, Member fn) {
        names_.push_back(std::move(name));
        members_.push_back(std::move(fn));
    }
    void Invoke(Self& self, Args... args) const {
        for (const auto& m : members_) m(self, args...);
    }
    bool Empty() const { return members_.empty(); }

private:
    std::vector<Member> members_;
};

class HookRegistry {
public:
    // The list of (className, prefix), created empty on first use. The reference stays valid for the
    // registry's life, so a call site may keep it.
    template <typename Self, typename... Args>
    HookList<Self, Args...>& List(const std::string& className, const std::string& prefix) {
        auto& slot = lists_[{className, prefix}];
        if (!slot) slot = std::make_unique<HookList<Self, Args...>>();
        if (slot->Signature() != typeid(HookList<Self, Args...>))
            throw std::logic_error("hook list " + className + "." + prefix + " used with another signature");
        return static_cast<HookList<Self, Args...>&>(*slot);
    }

    // Appends `memberName` (which must start with the prefix) to the list of (className, prefix).
    template <typename Self, typename... Args>
    void Register(const std::string& className, const std::string& prefix, const std::string& memberName,
                  typename HookList<Self, Args...>::Member fn) {
        if (memberName.rfind(prefix, 0) != 0)
            throw std::logic_error("hook member " + memberName + " does not start with " + prefix);
        for (const auto& n : List<Self, Args...>(className, prefix).MemberNames())
            if (n == memberName) return;  // registering the same member twice keeps one entry
        List<Self, Args...>(className, prefix).Add(memberName, std::move(fn));
    }

    // Calls every member of (className, prefix) on `self`, in order; an empty list does nothing.
    template <typename Self, typename... Args>
    void InvokeMany(const std::string& className, Self& self, const std::string& prefix, Args... args) {
        List<Self, Args...>(className, prefix).Invoke(self, args...);
    }

    // Member names of a list, empty when nothing is registered.
    std::vector<std::string> MemberNames(const std::string& className, const std::string& prefix) const {
        auto it = lists_.find({className, prefix});
        return it == lists_.end() ? std::vector<std::string>{} : it->second->MemberNames();
    }

private:
    std::map<std::pair<std::string, std::string>, std::unique_ptr<HookListBase>> lists_;
};

// The process-wide registry.
HookRegistry& Hooks();

}  // namespace dm
