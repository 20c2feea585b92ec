/*
 * Owns the coroutine handles and drives them: Start appends an entry and resumes it at once, the
 * two passes resume entries by their wait, and Resume hands over to Finish when the coroutine is
 * done or was asked to stop. Finish destroys the coroutine and continues a parent that waits for
 * it, so control can pass up a chain of routines within one call. A resumed routine may start or
 * stop others, so entries are found again by id afterwards, and finished ones are erased only when
 * no routine is on the stack.
 */
#include "engine/core/internal/RoutineScheduler.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <utility>

namespace engine {

namespace {
// Seconds waits end in the frame whose time has reached the end, give or take rounding.
constexpr double kTimeTolerance = 1e-5;
}  // namespace

namespace detail {
int64_t CurrentFrame() { return Engine::Current().clock().frameCount(); }
double CurrentScaledTime() { return Engine::Current().clock().time(); }
double CurrentRealTime() { return Engine::Current().clock().realtimeSinceStartup(); }
}  // namespace detail

// The child's first run happens inside Start, while the parent still counts as running. A child
// that ends there is therefore not followed by a resume from Finish; returning false lets the
// parent go on instead.
bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    RoutineScheduler& scheduler = Engine::Current().routines();
    parent.promise().wait = detail::MakeWait(RoutineWait::Kind::Child);
    // The child gets the parent's owner, so StopAll for that owner reaches both.
    childId = scheduler.Start(scheduler.CurrentOwner(), child);
    parent.promise().wait.child = childId;
    // Go on at once when the child ended within its first run, unless the parent itself was
    // stopped meanwhile (then it suspends and the scheduler ends it).
    return scheduler.IsRunning(childId) || scheduler.IsStopRequested(parent);
}

RoutineScheduler::~RoutineScheduler() {
    // Finish has already destroyed the coroutines of finished entries; destroying one twice is
    // undefined behaviour.
    for (Entry& entry : entries_)
        if (!entry.finished) entry.handle.destroy();
}

RoutineId RoutineScheduler::Start(ObjectId owner, Routine::Handle handle) {
    if (!handle) return 0;
    RoutineId id = nextId_++;
    entries_.push_back(Entry{id, owner, handle});
    Resume(id);
    return id;
}

bool RoutineScheduler::IsStopRequested(Routine::Handle handle) const {
    // Finished entries are passed over because their coroutine memory is freed and a newer routine
    // may have the same address. A handle with no live entry counts as stopped.
    for (const Entry& entry : entries_)
        if (entry.handle == handle && !entry.finished) return entry.stopRequested;
    return true;
}

void RoutineScheduler::Stop(RoutineId id) {
    Entry* entry = Find(id);
    if (!entry || entry->finished) return;
    entry->stopRequested = true;
    // A running routine is still on the call stack and cannot be destroyed here; Resume finishes
    // it once control comes back.
    if (!entry->running) Finish(*entry);
}

void RoutineScheduler::StopAll(ObjectId owner) {
    // Ids are gathered first, since Stop may erase entries or resume a waiting parent that adds
    // some.
    std::vector<RoutineId> ids;
    for (const Entry& entry : entries_)
        if (entry.owner == owner && !entry.finished) ids.push_back(entry.id);
    for (RoutineId id : ids) Stop(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    const Entry* entry = Find(id);
    return entry && !entry->finished;
}

size_t RoutineScheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](const Entry& e) { return !e.finished; }));
}

bool RoutineScheduler::IsDue(const RoutineWait& wait) const {
    // A wait never ends in the frame it was set in: with setInFrame 10, even a wait of zero
    // seconds lasts until frame 11.
    bool laterFrame = clock_.frameCount() > wait.setInFrame;
    switch (wait.kind) {
        case RoutineWait::Kind::ScaledUntil:
            return laterFrame && clock_.time() + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::RealUntil:
            return laterFrame && clock_.realtimeSinceStartup() + kTimeTolerance >= wait.until;
        case RoutineWait::Kind::NextFrame:
            return laterFrame;
        case RoutineWait::Kind::Until:
            return laterFrame && wait.condition && wait.condition();
        // Child waits are ended by Finish and end-of-frame waits by ResumeEndOfFrame.
        default:
            return false;
    }
}

void RoutineScheduler::ResumeDue() {
    std::vector<RoutineId> ids = std::move(toResume_);
    ids.clear();
    for (const Entry& entry : entries_)
        if (!entry.finished && !entry.running) ids.push_back(entry.id);
    // Each wait is tested just before its resume, so a condition sees what routines earlier in the
    // pass have changed. Routines started during the pass are not in the list.
    for (RoutineId id : ids) {
        Entry* entry = Find(id);
        if (entry && !entry->finished && !entry->running && IsDue(entry->handle.promise().wait))
            Resume(id);
    }
    toResume_ = std::move(ids);
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    std::vector<RoutineId> ids = std::move(toResume_);
    ids.clear();
    // A routine that waits for the end of the frame again during this pass is not listed twice and
    // goes on in the next pass.
    for (const Entry& entry : entries_)
        if (!entry.finished && entry.handle.promise().wait.kind == RoutineWait::Kind::EndOfFrame)
            ids.push_back(entry.id);
    for (RoutineId id : ids) {
        Entry* entry = Find(id);
        if (entry && !entry->finished && !entry->running) Resume(id);
    }
    toResume_ = std::move(ids);
    Compact();
}

void RoutineScheduler::Resume(RoutineId id) {
    Entry* entry = Find(id);
    if (!entry || entry->finished || entry->running) return;
    // A component asked to go away gets nothing more from the frame, routines included.
    if (Object* owner = ObjectTable::Get(entry->owner); owner && owner->IsDestroyRequested())
        return;
    entry->running = true;
    Routine::Handle handle = entry->handle;
    // Resumes nest when a routine starts a child, so the outer owner is put back afterwards.
    ObjectId previousOwner = currentOwner_;
    currentOwner_ = entry->owner;
    // While the depth is above zero Compact erases nothing, which guarantees that the look-up
    // after the resume finds this entry.
    ++depth_;
    handle.resume();
    --depth_;
    currentOwner_ = previousOwner;
    entry = Find(id);  // the list may have grown while the routine ran
    entry->running = false;
    if (handle.done() || entry->stopRequested) Finish(*entry);
}

void RoutineScheduler::Finish(Entry& entry) {
    RoutineId id = entry.id;
    // The exception lives in the coroutine's promise, so it has to be logged before the handle is
    // destroyed.
    if (entry.handle.promise().failure) {
        try {
            std::rethrow_exception(entry.handle.promise().failure);
        } catch (const std::exception& e) {
            Log::Error(std::string("A routine failed: ") + e.what());
        } catch (...) {
            Log::Error("A routine failed.");
        }
    }
    entry.handle.destroy();
    entry.finished = true;
    // A parent waiting on this routine goes on now, unless it was stopped too.
    for (size_t i = 0; i < entries_.size(); ++i) {
        Entry& waiting = entries_[i];
        if (!waiting.finished && !waiting.running &&
            waiting.handle.promise().wait.kind == RoutineWait::Kind::Child &&
            waiting.handle.promise().wait.child == id) {
            if (waiting.stopRequested)
                Finish(waiting);
            else
                Resume(waiting.id);
            // Leaving the loop at once matters, because the resume may have moved the entries that
            // the reference points into.
            break;
        }
    }
    if (depth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
    if (depth_ != 0) return;
    std::erase_if(entries_, [](const Entry& e) { return e.finished; });
}

RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) {
    return const_cast<Entry*>(std::as_const(*this).Find(id));
}

// Entries are kept in the order they were started, which is the order of their ids.
const RoutineScheduler::Entry* RoutineScheduler::Find(RoutineId id) const {
    auto found =
        std::lower_bound(entries_.begin(), entries_.end(), id,
                         [](const Entry& entry, RoutineId wanted) { return entry.id < wanted; });
    return found != entries_.end() && found->id == id ? &*found : nullptr;
}

}  // namespace engine
