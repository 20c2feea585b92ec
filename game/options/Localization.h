#pragma once
// The interface's texts in the language the game speaks: the platform's language, which the
// player's options may have chosen over the device's. One table per language in the content
// folder (strings/Japanese.json, strings/Turkish.json), from the English text to its
// translation; English is the texts themselves, and a language without a table, or a text a
// table lacks, reads in English.

#include <string>

namespace Skylark {

class Localization {
public:
    // "English", "Japanese", "Turkish": the table in use now.
    static std::string Language();
    static std::string Translate(const std::string& english);
};

}  // namespace Skylark
