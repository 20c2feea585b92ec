#pragma once
// The components of one kind that are enabled on active objects, kept up to date by their
// OnEnable and OnDisable so that the renderer walks a ready list each frame instead of searching
// every object. OnDisable always runs before a component goes away, so no entry outlives its
// component.

#include "engine/core/ProcessState.h"

#include <string>
#include <vector>

namespace engine {

template <class T>
class EnabledList final : public ProcessState {
public:
    // `slot` is the member in which each item keeps its place in the list (-1 when absent).
    EnabledList(std::string what, int T::*slot) : what_(std::move(what)), slot_(slot) {}

    void Add(T& item) {
        if (item.*slot_ >= 0) return;
        item.*slot_ = static_cast<int>(items_.size());
        items_.push_back(&item);
    }
    // Constant time: the last item takes the removed one's place.
    void Remove(T& item) {
        int slot = item.*slot_;
        item.*slot_ = -1;
        if (slot < 0 || slot >= static_cast<int>(items_.size()) || items_[slot] != &item) return;
        T* last = items_.back();
        items_[slot] = last;
        items_.pop_back();
        if (last != &item) last->*slot_ = slot;
    }
    const std::vector<T*>& items() const { return items_; }

    void Reset() override {
        for (T* item : items_)
            item->*slot_ = -1;
        items_.clear();
    }
    bool IsClean() const override { return items_.empty(); }
    std::string Describe() const override {
        return std::to_string(items_.size()) + " enabled " + what_;
    }

private:
    std::string what_;
    int T::*slot_;
    std::vector<T*> items_;
};

}  // namespace engine
