#pragma once
// The objects a scene would build, counted before any is made, so that content asking for far
// more than a game can hold (a list of millions of entries, or a few small prefabs that
// include each other ten times over, ten levels deep) is refused at once instead of filling
// the memory. Each prefab is counted once and its count reused, so counting takes time in
// proportion to the text, not to the objects it would build.
//
// Counting is lenient about everything else: what cannot be read or does not fit the format
// counts as one object and is left for the builder to report.

#include "engine/core/FieldCodec.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {

class ObjectBudget {
public:
    // The most objects one scene (or one instantiated entry) may build.
    static constexpr uint64_t kMaxObjects = 1'000'000;

    // `prefab` reads a prefab file by its content path (throwing ContentError).
    ObjectBudget(uint64_t limit, std::function<const Json&(const std::string&)> prefab);

    // Counts the entries of a list of objects in `file`; throws ContentError naming the prefab
    // chain through which the count passes the limit.
    void CountList(const Json& entries, const std::string& file);
    // Counts one entry (a clone, an instance) in `file`, as CountList.
    void CountOne(const Json& entry, const std::string& file);
    uint64_t count() const { return count_; }

private:
    uint64_t CountEntry(const Json& entry);
    uint64_t CountPrefab(const std::string& path);
    void Add(uint64_t& total, uint64_t more);

    uint64_t limit_;
    std::function<const Json&(const std::string&)> prefab_;
    std::map<std::string, uint64_t> prefabCounts_;
    // The scene file, then the prefabs being counted, outermost first.
    std::vector<std::string> chain_;
    uint64_t count_ = 0;
};

}  // namespace engine
