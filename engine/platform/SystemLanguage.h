#pragma once
// The device's language, as the game compares it: by the English name of the value.

#include <optional>
#include <string_view>

namespace engine {

enum class SystemLanguage {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    Chinese,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    ChineseSimplified,
    ChineseTraditional,
    Hindi,
    Unknown,
};

// "Japanese", "SerboCroatian", ...
const char* SystemLanguageName(SystemLanguage language);
// The value of a name (any case); nothing for a name that is not one.
std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name);

// The language of a POSIX locale name, "language[_TERRITORY][.codeset][@modifier]":
// "ja_JP.UTF-8" is Japanese, "zh_TW" ChineseTraditional, "zh_CN" ChineseSimplified, "zh" alone
// Chinese. "C", "POSIX" and an empty name are English; a language not in the list is Unknown.
SystemLanguage LanguageFromLocale(std::string_view locale);

}  // namespace engine
