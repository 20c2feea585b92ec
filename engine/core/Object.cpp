/*
 * Maps handles to live objects through one process-wide table of slots. Constructing an Object
 * claims a slot and destroying it frees the slot, while Get returns the object only if the
 * handle's generation still matches.
 */
#include "engine/core/Object.h"

#include <vector>

namespace engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots{Slot{}};  // slot 0 stays empty so that a zero handle never matches
    std::vector<uint32_t> freeSlots;
    uint32_t live = 0;
};
Table& TheTable() {
    static Table table;
    return table;
}
}  // namespace

Object::Object() : id_(ObjectTable::Add(this)) {}
Object::~Object() { ObjectTable::Remove(id_); }

Object* ObjectTable::Get(ObjectId id) {
    Table& table = TheTable();
    if (id.index == 0 || id.index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

ObjectId ObjectTable::Add(Object* object) {
    Table& table = TheTable();
    uint32_t index;
    // Freed slots are reused first. If slot 5 was freed at generation 1, its next object gets {5,
    // 2}, and the old handle {5, 1} reads as null.
    if (!table.freeSlots.empty()) {
        index = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    }
    table.slots[index].object = object;
    ++table.live;
    return {index, table.slots[index].generation};
}

void ObjectTable::Remove(ObjectId id) {
    Table& table = TheTable();
    // A stale or repeated removal stops here, so a slot cannot enter the free list twice or be
    // taken from its new owner.
    if (!Get(id)) return;
    Slot& slot = table.slots[id.index];
    slot.object = nullptr;
    // Generations only grow, so a handle from an earlier engine never names a new object.
    if (++slot.generation == 0) slot.generation = 1;
    table.freeSlots.push_back(id.index);
    --table.live;
}

uint32_t ObjectTable::LiveCount() { return TheTable().live; }

}  // namespace engine
