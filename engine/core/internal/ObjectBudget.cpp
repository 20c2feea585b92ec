/*
 * Adds up the objects that content would build by walking its JSON, and throws as soon as a sum
 * passes the limit. CountList and CountOne start the chain with the file and add to the running
 * total. CountEntry and CountPrefab call each other down the tree, and a prefab's finished count
 * is kept for its next use.
 */
#include "engine/core/internal/ObjectBudget.h"

#include "engine/core/Content.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

ObjectBudget::ObjectBudget(uint64_t limit, std::function<const Json&(const std::string&)> prefab)
    : limit_(limit), prefab_(std::move(prefab)) {}

void ObjectBudget::CountList(const Json& entries, const std::string& file) {
    if (!entries.is_array()) return;
    chain_ = {file};
    for (const Json& entry : entries)
        Add(count_, CountEntry(entry));
}

// Serves partial counts as well as the total, so counting stops at the first sum above the limit.
void ObjectBudget::Add(uint64_t& total, uint64_t more) {
    // Each part is at most the limit, so the sum cannot overflow before it is caught.
    total += more;
    if (total <= limit_) return;
    std::string chain;
    for (const std::string& file : chain_)
        chain += (chain.empty() ? "" : " > ") + file;
    throw ContentError(
        chain_.front(),
        fmt::format("the scene would build more than {} objects (counted through {})", limit_,
                    chain));
}

void ObjectBudget::CountOne(const Json& entry, const std::string& file) {
    chain_ = {file};
    Add(count_, CountEntry(entry));
}

// An instance counts as its prefab's objects plus the children it adds: a prefab of 3 with two
// plain children gives 5.
uint64_t ObjectBudget::CountEntry(const Json& entry) {
    if (!entry.is_object()) return 0;
    uint64_t count = 1;
    auto prefab = entry.find("prefab");
    if (prefab != entry.end() && prefab->is_string())
        count = CountPrefab(prefab->get<std::string>());
    auto children = entry.find("children");
    if (children != entry.end() && children->is_array())
        for (const Json& child : *children)
            Add(count, CountEntry(child));
    return count;
}

uint64_t ObjectBudget::CountPrefab(const std::string& path) {
    auto known = prefabCounts_.find(path);
    if (known != prefabCounts_.end()) return known->second;
    // A prefab inside itself is the builder's error to report.
    if (std::find(chain_.begin(), chain_.end(), path) != chain_.end()) return 1;
    const Json* prefab = nullptr;
    try {
        prefab = &prefab_(path);
    } catch (const ContentError&) {
        return 1;
    }
    auto objects = prefab->is_object() ? prefab->find("objects") : prefab->end();
    if (!prefab->is_object() || objects == prefab->end() || !objects->is_array() ||
        objects->size() != 1)
        return 1;
    // After a throw the chain stays as it was; CountList and CountOne set it afresh.
    chain_.push_back(path);
    uint64_t count = CountEntry(objects->front());
    chain_.pop_back();
    // A root that is not a JSON object counts 0 and is raised to 1 here.
    prefabCounts_[path] = std::max<uint64_t>(count, 1);
    return prefabCounts_[path];
}

}  // namespace engine
