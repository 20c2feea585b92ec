/*
 * Looks up interface texts by their English wording in a table for the current language. Translate
 * asks Language for the table's name and TableOf for the table, which is read from content on
 * first use and then held in the shared tables. Whatever fails on the way ends in the English
 * text.
 */
#include "game/options/Localization.h"

#include "engine/core/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/platform/Platform.h"

#include <map>

namespace Skylark {

namespace {

constexpr const char* kTranslatedLanguages[] = {"Japanese", "Turkish"};

// The tables read so far, each once per engine.
class Tables : public engine::ProcessState {
public:
    std::map<std::string, std::map<std::string, std::string>> byLanguage;

    void Reset() override { byLanguage.clear(); }
    bool IsClean() const override { return true; }
    std::string Describe() const override { return "interface text tables"; }
};
Tables tables;

const std::map<std::string, std::string>& TableOf(const std::string& language) {
    auto found = tables.byLanguage.find(language);
    if (found != tables.byLanguage.end()) return found->second;
    // The empty table is entered before the read, so a file that fails is logged once and later
    // lookups find the table without reading again. References to it stay valid as other languages
    // are added, until Reset.
    std::map<std::string, std::string>& table = tables.byLanguage[language];
    try {
        engine::Json json =
            engine::Engine::Current().scenes().content().ReadJson("strings/" + language + ".json");
        for (const auto& [english, translated] : json.items())
            if (translated.is_string()) table[english] = translated.get<std::string>();
    } catch (const std::exception& e) {
        engine::Log::Error("The " + language + " interface texts cannot be read: " + e.what());
    }
    return table;
}

}  // namespace

std::string Localization::Language() {
    std::string language = engine::Platform::IsInstalled()
                               ? engine::Platform::Current().device().systemLanguageName()
                               : "English";
    for (const char* translated : kTranslatedLanguages)
        if (language == translated) return language;
    return "English";
}

std::string Localization::Translate(const std::string& english) {
    std::string language = Language();
    // Reading a table needs the current engine's content, so without an engine the text stays
    // English.
    if (language == "English" || !engine::Engine::HasCurrent()) return english;
    const auto& table = TableOf(language);
    auto found = table.find(english);
    return found == table.end() ? english : found->second;
}

}  // namespace Skylark
