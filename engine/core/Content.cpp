/*
 * Turns content-relative names into files below one root folder and reads them as checked JSON. A
 * read goes from ReadJson through Resolve, which settles the path, to ReadJsonFile, which loads
 * the text and hands it to ParseJsonText, where a scan runs ahead of the parser. File and JSON
 * errors are caught on the way and rethrown as ContentError, so a caller sees one type that names
 * the file. The scene list and demo name that the lookups use are filled by LoadBuildList, which
 * has to run first.
 */
#include "engine/core/Content.h"

#include "engine/core/FileText.h"

#include <fmt/format.h>

#include <algorithm>

namespace engine {

namespace {
// Builds the text for what(), leaving out empty parts: file "a.json", object "Ship", component
// "Camera", field "fov" and message "too big" give `a.json: object Ship, component "Camera", field
// "fov": too big`.
std::string Describe(const std::string& file, const std::string& object,
                     const std::string& component, const std::string& field,
                     const std::string& message) {
    std::string where = file;
    if (!object.empty()) where += ": object " + object;
    if (!component.empty()) where += ", component \"" + component + "\"";
    if (!field.empty()) where += ", field \"" + field + "\"";
    return where + ": " + message;
}

// Compares whole path elements, not characters, so a root of /data/content does not accept
// /data/content2/x. It looks only at the spelling, so both paths must already be canonical.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& root) {
    auto p = path.begin();
    for (auto r = root.begin(); r != root.end(); ++r, ++p) {
        // A root that ends in a separator yields an empty last element, which has nothing to
        // match.
        if (r->empty()) continue;
        if (p == path.end() || *p != *r) return false;
    }
    return true;
}
}  // namespace

ContentError::ContentError(std::string file, std::string message, std::string object,
                           std::string component, std::string field)
    : std::runtime_error(Describe(file, object, component, field, message)),
      file_(std::move(file)),
      message_(std::move(message)),
      object_(std::move(object)),
      component_(std::move(component)),
      field_(std::move(field)) {}

namespace {
// One pass over the text before it is parsed: the nesting depth stays within kMaxJsonDepth,
// and no NUL byte hides anything after it (the parser would take it for the end).
void CheckJsonText(const std::string& text) {
    // Brackets inside strings are text and do not count. With a limit of 256 the 256th open
    // bracket passes and the 257th throws. Stray closers can take the depth below zero, but such
    // text is a syntax error that the parser then reports.
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\0') throw JsonTextError(fmt::format("a NUL byte at offset {}", i));
        if (inString) {
            if (c == '\\')
                ++i;  // what follows a backslash cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth)
                throw JsonTextError(
                    fmt::format("lists and objects nest more than {} levels deep", kMaxJsonDepth));
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
}

std::filesystem::path ContentRoot(const std::filesystem::path& root) {
    std::error_code error;
    // Made absolute first, because weakly_canonical may leave a path relative when none of it
    // exists. The canonical form has its links followed, which Resolve relies on when it compares
    // against it.
    std::filesystem::path full = std::filesystem::absolute(root, error);
    if (!error) full = std::filesystem::weakly_canonical(full, error);
    if (error) throw ContentError(root.string(), "cannot be used: " + DescribePathError(error));
    return full;
}
}  // namespace

nlohmann::json ParseJsonText(const std::string& text) {
    // Must come before the parse: the depth limit is enforced only here.
    CheckJsonText(text);
    try {
        // Parsed without a callback: the parser's callback mode rescans each parent's items
        // after every value, which grows with the square of a long list.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // A syntax error, or a number too large for any type (as 1e400).
        throw JsonTextError(e.what());
    }
}

Content::Content(std::filesystem::path root) : root_(ContentRoot(root)) {}

std::filesystem::path Content::Resolve(const std::string& relative) const {
    std::filesystem::path path(relative);
    // Appending an absolute path with `/` would replace the root instead of extending it. The root
    // name test also catches drive-relative forms such as "C:x" on Windows.
    if (relative.empty() || path.is_absolute() || path.has_root_name())
        throw ContentError(relative, "content paths are relative to the content folder");
    // The message shows the name only up to the NUL, followed by a visible escape, so the error
    // text itself holds no NUL.
    if (size_t nul = relative.find('\0'); nul != std::string::npos)
        throw ContentError(relative.substr(0, nul) + "\\u0000...",
                           "content paths may not hold a NUL character");
    // Refused wherever it stands, even where the path would stay inside, as in "a/../b.json".
    for (const auto& part : path)
        if (part == "..") throw ContentError(relative, "content paths may not contain \"..\"");
    std::error_code error;
    // Follows links in the part that exists and accepts a missing tail, so a file that is not
    // there gets through here and fails when it is read.
    std::filesystem::path full = std::filesystem::weakly_canonical(root_ / path, error);
    if (error) throw ContentError(relative, "cannot be followed: " + DescribePathError(error));
    // Needed after the ".." test because a link inside the folder can still point elsewhere; only
    // the followed path shows that.
    if (!IsInside(full, root_))
        throw ContentError(relative, "the path leads outside the content folder");
    return full;
}

// Opens `path` as given, with no check against the content root; `label` is only the name that
// errors show.
nlohmann::json Content::ReadJsonFile(const std::filesystem::path& path, const std::string& label) {
    std::string text;
    try {
        text = ReadFileText(path, kMaxContentFileBytes, "a scene or prefab file");
    } catch (const FileTextError& e) {
        throw ContentError(label, e.what());
    }
    try {
        return ParseJsonText(text);
    } catch (const JsonTextError& e) {
        throw ContentError(label, std::string("not valid JSON: ") + e.what());
    }
}

nlohmann::json Content::ReadJson(const std::string& relative) const {
    return ReadJsonFile(Resolve(relative), relative);
}

void Content::LoadBuildList() {
    const std::string file = "build.json";
    nlohmann::json list = ReadJson(file);
    if (!list.is_object() || !list.contains("scenes") || !list["scenes"].is_array())
        throw ContentError(file, "expected {\"scenes\": [\"Name\", ...]}");
    // Collected in locals and moved into the members at the very end, so a throw on the way leaves
    // the previous list and demo scene as they were.
    std::vector<std::string> scenes;
    for (const auto& entry : list["scenes"]) {
        if (!entry.is_string()) throw ContentError(file, "every scene is a name");
        std::string name = entry.get<std::string>();
        // The name becomes part of a file path in SceneFile, so separators and dots are refused:
        // "Level1" passes, "levels/One" and "One.json" do not.
        bool plain = !name.empty() && name.find_first_of("/\\.") == std::string::npos;
        if (!plain) throw ContentError(file, fmt::format("\"{}\" is not a plain scene name", name));
        scenes.push_back(name);
    }
    if (scenes.empty())
        throw ContentError(file, "the build list is empty; it names at least the scene the game starts with");
    std::string demo;
    // Checked after the scenes are read, since the demo must be one of them. Without the key, the
    // demo name ends up empty.
    if (list.contains("demo")) {
        if (!list["demo"].is_string() || std::find(scenes.begin(), scenes.end(),
                                                   list["demo"].get<std::string>()) == scenes.end())
            throw ContentError(file, "\"demo\" names a scene of the list");
        demo = list["demo"].get<std::string>();
    }
    scenes_ = std::move(scenes);
    demoScene_ = std::move(demo);
}

// Gives the first match if a name is listed twice, and -1 for a name that is not listed.
int Content::BuildIndexOf(const std::string& sceneName) const {
    for (size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i] == sceneName) return static_cast<int>(i);
    return -1;
}

std::string Content::SceneFile(const std::string& sceneName) const {
    return "scenes/" + sceneName + ".json";
}

}  // namespace engine
