#pragma once
// The native alert: a title, a message and one button whose press closes it and runs its
// action. Every Show() logs `ALERT "title" "message" [button]`.
//
// This class is the headless alert: it stays open until Press() (the input script's
// `alert press`), one at a time in the order shown. A native dialog derives from it and
// overrides Present(), which shows the box; a blocking box calls Press() as its last step,
// once it is answered.

#include <deque>
#include <functional>
#include <string>

namespace engine {

struct Alert {
    std::string title;
    std::string message;
    std::string button;
    std::function<void()> onClosed;  // the button's action; may be empty
};

class AlertDialog {
  public:
    virtual ~AlertDialog() = default;

    void Show(std::string title, std::string message, std::string button,
              std::function<void()> onClosed = {});
    // Presses the button of the first open alert: it closes, then its action runs (once).
    // False when no alert is open.
    bool Press();

    bool IsOpen() const { return !open_.empty(); }
    // The first open alert, or nullptr.
    const Alert* openAlert() const { return open_.empty() ? nullptr : &open_.front(); }

  protected:
    // Shows `alert` on the screen; it is already the last of the open alerts.
    virtual void Present(const Alert& alert) { (void)alert; }

  private:
    std::deque<Alert> open_;
};

}  // namespace engine
