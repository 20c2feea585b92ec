/*
 * Converts between language values, their English names and POSIX-style locale names. Names and
 * values are matched by position in one table, and locale codes go through a second table. Chinese
 * takes its own path, because there the territory or script, not the language code, picks the
 * value. Comparisons of names and codes ignore case by lowering the input first.
 */
#include "engine/platform/SystemLanguage.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine {

namespace {

// Indexed by the numeric value of SystemLanguage, so the entries must stand in the same order as
// the enum. The assertion below checks only the count: two swapped names would still compile and
// give wrong results in both directions.
constexpr std::array kNames = {
    "Afrikaans",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "Chinese",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Norwegian",
    "Polish",
    "Portuguese",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "ChineseSimplified",
    "ChineseTraditional",
    "Hindi",
    "Unknown",
};
static_assert(kNames.size() == static_cast<size_t>(SystemLanguage::Unknown) + 1);

using enum SystemLanguage;

// ISO 639 codes, two letters where there is one (and the old codes some systems still use).
constexpr std::pair<std::string_view, SystemLanguage> kCodes[] = {
    {"af", Afrikaans},     {"ar", Arabic},        {"eu", Basque},        {"be", Belarusian},
    {"bg", Bulgarian},     {"ca", Catalan},       {"zh", Chinese},       {"cs", Czech},
    {"da", Danish},        {"nl", Dutch},         {"en", English},       {"et", Estonian},
    {"fo", Faroese},       {"fi", Finnish},       {"fr", French},        {"de", German},
    {"el", Greek},         {"he", Hebrew},        {"iw", Hebrew},        {"hu", Hungarian},
    {"is", Icelandic},     {"id", Indonesian},    {"in", Indonesian},    {"it", Italian},
    {"ja", Japanese},      {"ko", Korean},        {"lv", Latvian},       {"lt", Lithuanian},
    {"no", Norwegian},     {"nb", Norwegian},     {"nn", Norwegian},     {"pl", Polish},
    {"pt", Portuguese},    {"ro", Romanian},      {"ru", Russian},       {"sh", SerboCroatian},
    {"sr", SerboCroatian}, {"hr", SerboCroatian}, {"bs", SerboCroatian}, {"sk", Slovak},
    {"sl", Slovenian},     {"es", Spanish},       {"sv", Swedish},       {"th", Thai},
    {"tr", Turkish},       {"uk", Ukrainian},     {"vi", Vietnamese},    {"hi", Hindi},
};

// The cast to unsigned char is needed because tolower is undefined for negative char values other
// than EOF.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lowered;
}

// Chinese by territory or script ("zh_TW", "zh-Hans-CN"): the mainland and Singapore write
// simplified characters, Taiwan, Hong Kong and Macau traditional ones.
SystemLanguage ChineseOf(std::string_view parts) {
    // Drops the codeset and modifier, so "_TW.UTF-8" becomes "_TW".
    parts = parts.substr(0, parts.find_first_of(".@"));
    // Takes one part at a time, and the first one recognised decides. "_TW" first yields an empty
    // part, which matches nothing, then "tw". In "-Hans-HK" the script comes before the territory,
    // so the result is simplified although Hong Kong alone would give traditional.
    while (!parts.empty()) {
        size_t end = parts.find_first_of("_-");
        std::string part = Lowered(parts.substr(0, end));
        if (part == "cn" || part == "sg" || part == "hans") return ChineseSimplified;
        if (part == "tw" || part == "hk" || part == "mo" || part == "hant")
            return ChineseTraditional;
        parts = end == std::string_view::npos ? "" : parts.substr(end + 1);
    }
    return Chinese;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    auto index = static_cast<size_t>(language);
    // A number outside the enum, such as one cast from an integer, gives "Unknown" instead of
    // reading past the table.
    return index < kNames.size() ? kNames[index] : "Unknown";
}

std::optional<SystemLanguage> SystemLanguageFromName(std::string_view name) {
    std::string wanted = Lowered(name);
    // The whole name must match, so "chinese" does not find ChineseSimplified. "unknown" is a name
    // in the table and returns the value Unknown, not an empty optional.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (Lowered(kNames[i]) == wanted) return static_cast<SystemLanguage>(i);
    return std::nullopt;
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // Tested before the split and case-sensitively: "C.UTF-8" is English, while a lowercase "c"
    // goes on to the code table and ends as Unknown.
    if (locale.empty() || locale == "C" || locale == "POSIX" || locale.starts_with("C."))
        return English;
    size_t end = locale.find_first_of("_-.@");
    std::string code = Lowered(locale.substr(0, end));
    // The rest is passed on with its leading separator: "zh_TW.UTF-8" hands over "_TW.UTF-8". This
    // must come before the table search, which knows only plain Chinese for "zh".
    if (code == "zh") return ChineseOf(end == std::string_view::npos ? "" : locale.substr(end));
    // Codes are compared whole, so "pt-BR" is looked up as "pt", but a longer code that merely
    // begins with a known one stays Unknown.
    for (const auto& [known, language] : kCodes)
        if (known == code) return language;
    return Unknown;
}

}  // namespace engine
