#include "engine/core/ProcessState.h"

namespace engine {

namespace {
// A plain pointer is initialised before any constructor runs, so registration during static
// initialisation is safe in any order.
ProcessState* head = nullptr;
}  // namespace

ProcessState::ProcessState() : next_(head) { head = this; }

ProcessState::~ProcessState() {
    for (ProcessState** link = &head; *link; link = &(*link)->next_) {
        if (*link == this) {
            *link = next_;
            break;
        }
    }
}

void ProcessState::ResetAll() {
    for (ProcessState* state = head; state; state = state->next_) state->Reset();
}

std::vector<std::string> ProcessState::Leftovers() {
    std::vector<std::string> leftovers;
    for (ProcessState* state = head; state; state = state->next_)
        if (!state->IsClean()) leftovers.push_back(state->Describe());
    return leftovers;
}

}  // namespace engine
