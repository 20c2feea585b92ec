#pragma once
// Delayed calls of a component's registered methods by name ("Invoke"), in scaled game time.

#include "engine/core/Object.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Clock;

class InvokeScheduler {
public:
    explicit InvokeScheduler(const Clock& clock) : clock_(clock) {}

    void Add(ObjectId component, std::string method, double delaySeconds);
    void Cancel(ObjectId component);
    void Cancel(ObjectId component, std::string_view method);
    bool IsPending(ObjectId component, std::string_view method) const;
    size_t PendingCount() const { return pending_.size(); }

    // After Update: every call whose time has come, earliest first; calls added meanwhile
    // wait for the next frame.
    void RunDue();

private:
    struct Call {
        ObjectId component;
        std::string method;
        double due = 0;
        uint64_t order = 0;
    };
    const Clock& clock_;
    std::vector<Call> pending_;
    uint64_t nextOrder_ = 0;
};

}  // namespace engine
