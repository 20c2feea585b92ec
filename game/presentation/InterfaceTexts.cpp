#include "game/presentation/InterfaceTexts.h"

#include "game/core/MainManager.h"

#include <array>
#include <string>

namespace Skylark {

namespace {

struct Entry {
    std::string_view key;
    std::string_view english, japanese, turkish;
};

// clang-format off
constexpr std::array kTexts{
    // The keyboard's hint over the flight.
    Entry{"keys_hint", "Arrows or WASD steer · Space brakes · Esc pauses",
          "矢印キーかWASDで操縦 · スペースでブレーキ · Escで一時停止",
          "Ok tuşları veya WASD ile yön ver · Boşluk fren · Esc duraklatır"},
    // A life lost, and what is left.
    Entry{"crashed", "Crashed", "墜落", "Kaza yaptın"},
    Entry{"out_of_bounds", "Out of bounds", "範囲外", "Sınırların dışında"},
    Entry{"lives_left_one", "1 life left", "残りライフ 1", "1 can kaldı"},
    Entry{"lives_left", "{0} lives left", "残りライフ {0}", "{0} can kaldı"},
    Entry{"no_lives_left", "No lives left", "ライフがなくなった", "Hiç can kalmadı"},
    // A few seconds before the aircraft would leave the level's bounds.
    Entry{"turn_back", "Turn back", "引き返せ", "Geri dön"},
    // The end popup.
    Entry{"cause_fuel", "Out of fuel", "燃料切れ", "Yakıt bitti"},
    Entry{"cause_lives", "No lives left", "ライフがなくなった", "Hiç can kalmadı"},
    Entry{"cause_completed", "Every pickup collected", "すべて集めた", "Hepsi toplandı"},
    Entry{"pickups_taken", "Pickups {0} / {1}", "アイテム {0} / {1}", "Toplanan {0} / {1}"},
    Entry{"best_score", "Best {0}", "ベスト {0}", "En iyi {0}"},
    Entry{"new_best", "New best {0}", "ベスト更新 {0}", "Yeni rekor {0}"},
    // The fail menu, after a rewarded video that did not reward.
    Entry{"video_closed_early", "No revive: the video was closed early",
          "復活なし: 動画が途中で閉じられました", "Canlanma yok: video erken kapatıldı"},
};
// clang-format on

void FillIn(std::string& text, std::string_view marker, long long value) {
    size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), std::to_string(value));
}

}  // namespace

std::string InterfaceText(std::string_view key, std::string_view language) {
    for (const Entry& entry : kTexts) {
        if (entry.key != key) continue;
        if (language == "Japanese") return std::string(entry.japanese);
        if (language == "Turkish") return std::string(entry.turkish);
        return std::string(entry.english);
    }
    return std::string(key);
}

std::string InterfaceText(std::string_view key) {
    MainManager* hub = MainManager::Instance();
    // A text shown as the first scene loads comes before the hub's own start.
    if (hub->strLang.empty()) hub->DoLocalization();
    return InterfaceText(key, hub->strLang);
}

std::string InterfaceText(std::string_view key, long long first, long long second) {
    std::string text = InterfaceText(key);
    FillIn(text, "{0}", first);
    FillIn(text, "{1}", second);
    return text;
}

}  // namespace Skylark
