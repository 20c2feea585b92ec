#pragma once
// A static event channel: an ordered list of callbacks owned by the class that raises it.
// The list is an immutable value; subscribing or unsubscribing builds a new one and installs it
// with a compare-and-swap, so any thread may subscribe. A raise calls every callback of the list
// it read, in subscription order: a handler added during a raise first runs on the next raise,
// and one removed during a raise still runs in this one.

#include "game/core/GameActions.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <vector>

template <class Owner, class Action = SimpleAction>
class EventChannel final : public engine::ProcessState {
public:
    explicit EventChannel(const char* name) : name_(name) {}

    // Appends; subscribing the same handler twice makes it run twice per raise.
    void Subscribe(const Action& action) {
        Update([&](std::vector<Action>& list) { list.push_back(action); });
    }

    // Takes out the last entry equal to the action; no entry, no change.
    void Unsubscribe(const Action& action) {
        Update([&](std::vector<Action>& list) {
            auto last = std::find(list.rbegin(), list.rend(), action);
            if (last != list.rend()) list.erase(std::next(last).base());
        });
    }

    bool HasSubscribers() const { return Count() > 0; }
    size_t Count() const {
        auto list = list_.load();
        return list ? list->size() : 0;
    }

    // ProcessState: every engine starts with empty channels.
    void Reset() override { list_.store(nullptr); }
    bool IsClean() const override { return !HasSubscribers(); }
    std::string Describe() const override {
        return std::string(name_) + " still has " + std::to_string(Count()) + " subscriber(s)";
    }

private:
    friend Owner;

    // Only the owner raises. A handler that throws stops the rest of this raise.
    void Raise() const {
        auto list = list_.load();
        if (!list) return;
        for (const Action& action : *list) action();
    }

    template <class Change>
    void Update(Change change) {
        auto current = list_.load();
        while (true) {
            auto next = current ? std::make_shared<std::vector<Action>>(*current)
                                : std::make_shared<std::vector<Action>>();
            change(*next);
            std::shared_ptr<const std::vector<Action>> installed = std::move(next);
            if (list_.compare_exchange_weak(current, installed)) return;
        }
    }

    const char* name_;
    std::atomic<std::shared_ptr<const std::vector<Action>>> list_;
};
