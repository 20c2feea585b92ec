#include "engine/platform/backend/MainLoopMailbox.h"

namespace engine {

void MainLoopMailbox::Post(std::function<void()> delivery) {
    std::lock_guard lock(mutex_);
    posted_.push_back(std::move(delivery));
}

int MainLoopMailbox::DeliverAll() {
    std::vector<std::function<void()>> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(posted_);
    }
    // Outside the lock: a delivery may post again, or take its time.
    for (auto& delivery : taken)
        delivery();
    return static_cast<int>(taken.size());
}

bool MainLoopMailbox::empty() const {
    std::lock_guard lock(mutex_);
    return posted_.empty();
}

}  // namespace engine
