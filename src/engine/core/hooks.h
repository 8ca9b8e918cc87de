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
#include <unordered_map>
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

    // The same with the names given as literals, the common case at call sites that run every frame: the
    // list is found by the addresses of the two texts after the first look-up, without building strings.
    template <typename Self, typename... Args>
    void InvokeMany(const char* className, Self& self, const char* prefix, Args... args) {
        CachedList<Self, Args...>(className, prefix).Invoke(self, args...);
    }

    // Member names of a list, empty when nothing is registered.
    std::vector<std::string> MemberNames(const std::string& className, const std::string& prefix) const {
        auto it = lists_.find({className, prefix});
        return it == lists_.end() ? std::vector<std::string>{} : it->second->MemberNames();
    }

private:
    template <typename Self, typename... Args>
    HookList<Self, Args...>& CachedList(const char* className, const char* prefix) {
        auto key = std::make_pair(static_cast<const void*>(className), static_cast<const void*>(prefix));
        auto it = byAddress_.find(key);
        if (it == byAddress_.end() || it->second->Signature() != typeid(HookList<Self, Args...>)) {
            auto& list = List<Self, Args...>(className, prefix);  // checks the signature
            byAddress_[key] = &list;
            return list;
        }
        return static_cast<HookList<Self, Args...>&>(*it->second);
    }

    struct AddressPairHash {
        size_t operator()(const std::pair<const void*, const void*>& p) const {
            return std::hash<const void*>()(p.first) * 31 + std::hash<const void*>()(p.second);
        }
    };

    std::map<std::pair<std::string, std::string>, std::unique_ptr<HookListBase>> lists_;
    // Lists never move (they live behind unique_ptr), so pointers to them stay valid.
    std::unordered_map<std::pair<const void*, const void*>, HookListBase*, AddressPairHash> byAddress_;
};

// The process-wide registry.
HookRegistry& Hooks();

}  // namespace dm
