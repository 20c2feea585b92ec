#pragma once
// Outcomes of the outside services on their way to the main loop. Any thread may post; the
// main loop delivers, so callbacks run where the game's code and the log expect them.

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainLoopMailbox {
  public:
    // Any thread.
    void Post(std::function<void()> delivery);
    // Main loop only: runs each delivery posted before the call once, in the order posted, and
    // returns how many ran. What they post in turn waits for the next call.
    int DeliverAll();
    bool empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace engine
