#pragma once
// A static event channel: an ordered list of callbacks owned by the class that raises it.
// The list is an immutable value; subscribing or unsubscribing builds a new one and installs it
// with a compare-and-swap, so any thread may subscribe. A raise calls every callback of the list
// it read, in subscription order: a handler added during a raise first runs on the next raise,
// and one removed during a raise still runs in this one.
//
// Raising, and reading the count, happen on the game's main loop only. That lets a raise read
// the list with a plain load and no reference counting: a list that has been replaced is kept
// until a change made on the main loop, outside any raise of this channel, frees it.

#include "game/core/GameActions.h"

#include "engine/core/ProcessState.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

template <class Owner, class Action = SimpleAction>
class EventChannel final : public engine::ProcessState {
public:
    explicit EventChannel(const char* name) : name_(name) {}
    ~EventChannel() override {
        delete list_.load();
        FreeReplaced();
    }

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
        const Snapshot* list = list_.load(std::memory_order_acquire);
        return list ? list->actions.size() : 0;
    }

    // ProcessState: every engine starts with empty channels. Engines start and stop on the
    // main loop, which makes it the thread that raises.
    void Reset() override {
        mainLoop_.store(std::this_thread::get_id());
        if (Snapshot* old = list_.exchange(nullptr)) Replace(old);
        if (raising_ == 0) FreeReplaced();
    }
    bool IsClean() const override { return !HasSubscribers(); }
    std::string Describe() const override {
        return std::string(name_) + " still has " + std::to_string(Count()) + " subscriber(s)";
    }

private:
    friend Owner;

    struct Snapshot {
        std::vector<Action> actions;
        Snapshot* nextReplaced = nullptr;
    };

    // Counts a raise in for as long as it holds the list it read, even through a throw.
    struct Raising {
        explicit Raising(int& count) : count(count) { ++count; }
        ~Raising() { --count; }
        int& count;
    };

    // Only the owner raises, on the main loop. A handler that throws stops the rest of this
    // raise.
    void Raise() const {
        const Snapshot* list = list_.load(std::memory_order_acquire);
        if (!list) return;
        Raising raising(raising_);
        for (const Action& action : list->actions)
            action();
    }

    template <class Change>
    void Update(Change change) {
        Snapshot* current = list_.load(std::memory_order_acquire);
        auto next = std::make_unique<Snapshot>();
        while (true) {
            next->actions = current ? current->actions : std::vector<Action>{};
            change(next->actions);
            if (list_.compare_exchange_weak(current, next.get(), std::memory_order_acq_rel,
                                            std::memory_order_acquire))
                break;
        }
        next.release();
        if (current) Replace(current);
        if (std::this_thread::get_id() == mainLoop_.load() && raising_ == 0) FreeReplaced();
    }

    // Onto a lock-free stack, so that changes from any thread may put lists there.
    void Replace(Snapshot* old) {
        old->nextReplaced = replaced_.load(std::memory_order_relaxed);
        while (!replaced_.compare_exchange_weak(old->nextReplaced, old, std::memory_order_release,
                                                std::memory_order_relaxed)) {
        }
    }

    void FreeReplaced() {
        Snapshot* old = replaced_.exchange(nullptr, std::memory_order_acquire);
        while (old)
            delete std::exchange(old, old->nextReplaced);
    }

    const char* name_;
    std::atomic<Snapshot*> list_{nullptr};
    std::atomic<Snapshot*> replaced_{nullptr};
    std::atomic<std::thread::id> mainLoop_{};
    mutable int raising_ = 0;  // raises under way, on the main loop
};
