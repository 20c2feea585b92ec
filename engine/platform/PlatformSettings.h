#pragma once
// Settings of the outside services, given to the app as repeated `--platform KEY=VALUE`. Keys
// a service does not know are kept (another service or a later version may read them); the
// app warns about those no service of the run asked for (Unread).

#include <initializer_list>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A malformed item or a value a service cannot use; the message names it. The app reports it
// and exits at start-up.
class SettingError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class PlatformSettings {
  public:
    PlatformSettings() = default;
    // Each item "key=value"; throws SettingError for the first malformed one.
    static PlatformSettings Parse(const std::vector<std::string>& items);

    // "key=value": the key is what comes before the first '=' (not empty, no blanks), the
    // value everything after it (may be empty). A later item of the same key replaces it.
    void Add(std::string_view item);
    void Set(std::string_view key, std::string_view value);

    bool Has(std::string_view key) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // true/false, 1/0, yes/no, on/off (any case).
    bool GetBool(std::string_view key, bool fallback) const;
    // A finite number.
    double GetDouble(std::string_view key, double fallback) const;
    // One of `choices`, exactly.
    std::string GetChoice(std::string_view key, std::initializer_list<std::string_view> choices,
                          std::string_view fallback) const;

    // The getters throw SettingError naming the setting when its value does not fit.
    const std::map<std::string, std::string, std::less<>>& values() const { return values_; }
    // The keys given that no Has or getter has asked for: settings nothing reads.
    std::vector<std::string> Unread() const;
    // Every key asked for so far, given or not, in order: what the run's services read.
    std::vector<std::string> Asked() const;

  private:
    const std::string* Find(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> values_;
    mutable std::set<std::string, std::less<>> asked_;
};

}  // namespace engine
