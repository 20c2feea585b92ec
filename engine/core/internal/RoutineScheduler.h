#pragma once
// Keeps the running routines of every component, and resumes them at their points of the frame.

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

#include <vector>

namespace engine {

class Clock;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Clock& clock) : clock_(clock) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Takes the routine and runs it up to its first wait. Returns 0 when it already ended.
    RoutineId Start(ObjectId owner, Routine::Handle handle);
    void Stop(RoutineId id);
    void StopAll(ObjectId owner);
    bool IsRunning(RoutineId id) const;
    bool IsStopRequested(Routine::Handle handle) const;
    size_t RunningCount() const;

    // After Update: routines whose seconds, next frame or condition wait is over.
    void ResumeDue();
    // After drawing: routines waiting for the end of the frame.
    void ResumeEndOfFrame();

    // The owner of the routine currently running, for children it starts.
    ObjectId CurrentOwner() const { return currentOwner_; }

private:
    struct Entry {
        RoutineId id = 0;
        ObjectId owner;
        Routine::Handle handle;
        bool running = false;
        bool stopRequested = false;
        bool finished = false;
    };

    Entry* Find(RoutineId id);
    const Entry* Find(RoutineId id) const;
    bool IsDue(const RoutineWait& wait) const;
    void Resume(RoutineId id);
    void Finish(Entry& entry);
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_;
    // The routines a pass is about to resume, kept from frame to frame so that a pass
    // allocates nothing (a pass inside a pass makes a list of its own).
    std::vector<RoutineId> toResume_;
    RoutineId nextId_ = 1;
    ObjectId currentOwner_;
    int depth_ = 0;
};

}  // namespace engine
