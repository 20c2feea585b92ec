#pragma once
// The content folder: scene files, prefabs and the build list. Paths written in content are
// relative to this folder and can never reach outside it.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// Bad content, with where it is: the file, and when known the object, component and field.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string message, std::string object = {},
                 std::string component = {}, std::string field = {});
    const std::string& file() const { return file_; }
    const std::string& object() const { return object_; }
    const std::string& component() const { return component_; }
    const std::string& field() const { return field_; }
    const std::string& message() const { return message_; }

private:
    std::string file_, message_, object_, component_, field_;
};

// JSON text that does not parse, or nests deeper than kMaxJsonDepth.
struct JsonTextError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Lists and objects inside each other this many levels deep at most: far more than any scene
// needs, and few enough that code walking the value (copying, writing) cannot run out of stack.
constexpr int kMaxJsonDepth = 256;

// Parses JSON text; throws JsonTextError.
nlohmann::json ParseJsonText(const std::string& text);

class Content {
public:
    Content() = default;
    explicit Content(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }
    // A content-relative path made absolute; throws ContentError when it is absolute, climbs
    // out with "..", or leads outside through a link.
    std::filesystem::path Resolve(const std::string& relative) const;
    // Reads and parses a JSON file (content-relative, or a path of its own when `outside`).
    nlohmann::json ReadJson(const std::string& relative) const;
    static nlohmann::json ReadJsonFile(const std::filesystem::path& path, const std::string& label);

    // The build list: scene names in build order ("build.json").
    const std::vector<std::string>& scenes() const { return scenes_; }
    int BuildIndexOf(const std::string& sceneName) const;
    // The scene the demo flies ("demo" in build.json); empty when none is named.
    const std::string& demoScene() const { return demoScene_; }
    std::string SceneFile(const std::string& sceneName) const;
    void LoadBuildList();

private:
    std::filesystem::path root_;
    std::vector<std::string> scenes_;
    std::string demoScene_;
};

}  // namespace engine
