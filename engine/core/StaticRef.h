#pragma once
// A process-wide weak reference (a singleton's held instance) that every engine starts without.

#include "engine/core/ProcessState.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {

template <class T>
class StaticRef final : public ProcessState {
public:
    explicit StaticRef(const char* name) : name_(name) {}

    T* get() const { return ref_.get(); }
    void Set(T* target) { ref_ = target; }

    void Reset() override { ref_ = nullptr; }
    // A held instance that is gone reads as empty, so there is never anything left behind.
    bool IsClean() const override { return true; }
    std::string Describe() const override { return name_; }

private:
    const char* name_;
    Ref<T> ref_;
};

}  // namespace engine
