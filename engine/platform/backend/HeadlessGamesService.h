#pragma once
// The games service without a network, scripted by settings: `signed_in=true|false` (default
// false) is the state at start, `sign_in_result=true|false` (default true) what a sign-in
// reports, `submit=ok|fail` (default ok) what a signed-in submission reports, `player=NAME`
// (default Pilot) who signs in. Its leaderboard screen holds no scores.

#include "engine/platform/GamesService.h"

#include <memory>
#include <string>

namespace engine {

class PlatformSettings;

class HeadlessGamesService : public GamesService {
  public:
    struct Script {
        bool signedIn = false;
        bool signInSucceeds = true;
        bool submitSucceeds = true;
        std::string player = "Pilot";
    };

    explicit HeadlessGamesService(Script script) : script_(script) {}
    // Throws SettingError for a value that does not fit.
    static std::unique_ptr<HeadlessGamesService> FromSettings(const PlatformSettings& settings);

    bool IsSignedIn() const override { return script_.signedIn; }
    void SignIn(SignInCallback done) override;
    void SubmitScore(std::string_view leaderboard, int64_t score, SubmitCallback done) override;
    void ShowLeaderboard(std::string_view leaderboard) override;

  private:
    Script script_;
};

}  // namespace engine
