/*
 * Keeps delayed calls in one unsorted list, each with an absolute due time on the scaled clock and
 * a running number that breaks ties. RunDue first moves the due calls into a list of its own and
 * only then makes them, so a called method may add or cancel calls without disturbing the loop.
 * The component is held by id and looked up when its call is made; a call whose component no
 * longer resolves is dropped.
 */
#include "engine/core/internal/InvokeScheduler.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"

#include <algorithm>

namespace engine {

namespace {
// Slack in seconds for rounding in the sum of time and delay: a call due at 2.000004 still runs in
// the frame at 2.0.
constexpr double kTimeTolerance = 1e-5;
}

void InvokeScheduler::Add(ObjectId component, std::string method, double delaySeconds) {
    // A negative delay counts as zero.
    pending_.push_back(Call{component, std::move(method), clock_.time() + std::max(0.0, delaySeconds),
                            nextOrder_++});
}

void InvokeScheduler::Cancel(ObjectId component) {
    std::erase_if(pending_, [&](const Call& c) { return c.component == component; });
}

void InvokeScheduler::Cancel(ObjectId component, std::string_view method) {
    std::erase_if(pending_,
                  [&](const Call& c) { return c.component == component && c.method == method; });
}

bool InvokeScheduler::IsPending(ObjectId component, std::string_view method) const {
    return std::any_of(pending_.begin(), pending_.end(), [&](const Call& c) {
        return c.component == component && c.method == method;
    });
}

void InvokeScheduler::RunDue() {
    uint64_t addedBefore = nextOrder_;
    double now = clock_.time() + kTimeTolerance;
    std::vector<Call> due;
    for (const Call& call : pending_)
        if (call.order < addedBefore && call.due <= now) due.push_back(call);
    if (due.empty()) return;
    std::erase_if(pending_,
                  [&](const Call& c) { return c.order < addedBefore && c.due <= now; });
    // Calls due at 1.5 (order 4), 1.2 (order 7) and 1.5 (order 3) run as 7, 3, 4.
    std::stable_sort(due.begin(), due.end(), [](const Call& a, const Call& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (const Call& call : due) {
        // Looked up per call, since an earlier one in this pass may have destroyed the component.
        auto* component = static_cast<Component*>(ObjectTable::Get(call.component));
        if (!component || component->IsDestroyRequested()) continue;
        const MethodInfo* method = component->type() ? component->type()->FindMethod(call.method)
                                                     : nullptr;
        if (!method) {
            Log::Error("Invoke: " + component->typeName() + " has no method \"" + call.method +
                       "\".");
            continue;
        }
        method->Call(*component, MethodArgument{});
    }
}

}  // namespace engine
