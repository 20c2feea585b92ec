#pragma once
// Every scene object and component is an Object with a handle in the object table. A handle
// (index + generation) outlives what it names: once the object is gone it reads as empty.

#include <cstdint>

namespace engine {

struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return generation != 0; }
};

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId id() const { return id_; }
    // Asked to go away at the end of this frame; it still exists until then.
    bool IsDestroyRequested() const { return destroyRequested_; }

private:
    friend class World;
    ObjectId id_;
    bool destroyRequested_ = false;
};

// The table behind handles. Main loop only.
class ObjectTable {
public:
    static Object* Get(ObjectId id);
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    static uint32_t LiveCount();
};

}  // namespace engine
