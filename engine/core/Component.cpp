/*
 * Passes a component's requests on to the services that carry them out. Enabled changes go to the
 * world of its object; routines and delayed calls go to the current engine's schedulers under the
 * component's id. Those calls therefore need a current engine, and transform() and StartRoutine()
 * also need an owning object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

std::string Component::typeName() const {
    // Without a registered type the name comes from the run-time class, so a derived class still
    // reports its own.
    return type_ ? type_->name : ShortTypeName(typeid(*this));
}

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (gameObject_) gameObject_->world().OnEnabledChanged(*this);
}

RoutineId Component::StartRoutine(Routine routine) {
    // Enabled is not tested, so a disabled component on an active object can still start a
    // routine.
    if (!gameObject_->activeInHierarchy() || IsDestroyRequested()) {
        Log::Error("Routine on " + typeName() + " of \"" + gameObject_->name() +
                   "\" not started: the object is inactive.");
        return 0;
    }
    return Engine::Current().routines().Start(id(), routine.Release());
}

void Component::StopRoutine(RoutineId routine) { Engine::Current().routines().Stop(routine); }

void Component::StopAllRoutines() { Engine::Current().routines().StopAll(id()); }

bool Component::IsRoutineRunning(RoutineId routine) const {
    return Engine::Current().routines().IsRunning(routine);
}

void Component::Invoke(std::string_view method, float delaySeconds) {
    // Checked at the call, so an unknown name is logged now and nothing is queued.
    if (!type_ || !type_->FindMethod(method)) {
        Log::Error("Invoke: " + typeName() + " has no method \"" + std::string(method) + "\".");
        return;
    }
    Engine::Current().invokes().Add(id(), std::string(method), delaySeconds);
}

void Component::CancelInvoke() { Engine::Current().invokes().Cancel(id()); }

void Component::CancelInvoke(std::string_view method) {
    Engine::Current().invokes().Cancel(id(), method);
}

bool Component::IsInvoking(std::string_view method) const {
    return Engine::Current().invokes().IsPending(id(), method);
}

}  // namespace engine
