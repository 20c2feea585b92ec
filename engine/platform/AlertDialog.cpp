/*
 * Keeps the open alerts in a queue: Show() adds at the back and Press() takes from the front.
 */
#include "engine/platform/AlertDialog.h"

#include "engine/core/Log.h"

namespace engine {

void AlertDialog::Show(std::string title, std::string message, std::string button,
                       std::function<void()> onClosed) {
    // Logged first, because the next statement moves the strings away.
    Log::Info("ALERT \"" + title + "\" \"" + message + "\" [" + button + "]");
    open_.push_back({std::move(title), std::move(message), std::move(button), std::move(onClosed)});
    // The reference points into the queue and dies when Press() removes that alert.
    Present(open_.back());
}

bool AlertDialog::Press() {
    if (open_.empty()) return false;
    // Closed before its action runs, so the action may show another alert.
    Alert pressed = std::move(open_.front());
    open_.pop_front();
    Log::Info("ALERT pressed [" + pressed.button + "]");
    if (pressed.onClosed) pressed.onClosed();
    return true;
}

}  // namespace engine
