#include "engine/core/ComponentType.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace engine {

void ComponentTypeList::AddTo(TypeRegistry& types) const {
    std::vector<const Entry*> pending;
    std::set<std::string> names;
    for (const Entry& entry : entries_) {
        if (!names.insert(entry.name).second)
            throw std::logic_error("the " + owner_ + " type " + entry.name +
                                   " is registered twice");
        pending.push_back(&entry);
    }
    // In name order, so that the registry is the same whatever order the program's source files
    // were initialised in; each after its base, whose fields and methods it inherits.
    std::sort(pending.begin(), pending.end(),
              [](const Entry* a, const Entry* b) { return a->name < b->name; });
    while (!pending.empty()) {
        auto ready = [&](const Entry* entry) {
            return *entry->base == typeid(Component) || types.Find(*entry->base);
        };
        auto next = std::find_if(pending.begin(), pending.end(), ready);
        if (next == pending.end())
            throw std::logic_error("the " + owner_ + " type " + pending.front()->name +
                                   " derives from a class that is not registered");
        (*next)->add(types, (*next)->name);
        pending.erase(next);
    }
}

}  // namespace engine
