// The component types as the program registers them (the engine's and the game's, through
// game/Game.h): every type a scene or prefab of the content names resolves, and every component
// class of the sources is registered under its own name, so a class whose registration went
// missing, or whose source file the program left out, is caught here and not in a player's
// level. Each engine component is also registered by its own module, which is all that module's
// tests register.

#include "app/BuildPaths.h"
#include "tests/support/GameTest.h"

#include "engine/anim/AnimTypes.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/InputTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The component types a scene or prefab names, wherever its objects sit.
void CollectComponentTypes(const engine::Json& node, std::set<std::string>& types) {
    if (node.is_object()) {
        auto components = node.find("components");
        if (components != node.end() && components->is_array())
            for (const auto& component : *components)
                if (component.is_object() && component.contains("type"))
                    types.insert(component["type"].get<std::string>());
        for (const auto& [key, value] : node.items())
            CollectComponentTypes(value, types);
    } else if (node.is_array()) {
        for (const auto& value : node)
            CollectComponentTypes(value, types);
    }
}

struct ClassDeclaration {
    std::string base;
    std::string header;
    bool isAbstract = false;
};

// The text with its line comments blanked out, so that examples in comments are not read.
std::string WithoutComments(std::string text) {
    for (size_t at = text.find("//"); at != std::string::npos; at = text.find("//", at)) {
        size_t lineEnd = text.find('\n', at);
        if (lineEnd == std::string::npos) lineEnd = text.size();
        std::fill(text.begin() + at, text.begin() + lineEnd, ' ');
    }
    return text;
}

// Reads the identifier (with its namespaces) at `at`, skipping spaces before it.
std::string ReadName(const std::string& text, size_t& at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    size_t start = at;
    while (at < text.size() && (std::isalnum(static_cast<unsigned char>(text[at])) ||
                                text[at] == '_' || text[at] == ':'))
        ++at;
    return text.substr(start, at - start);
}

// Every class of the headers under `folder` that has a public base class: its first base (the
// name without namespaces), and whether its body declares a pure virtual function.
void CollectClasses(const fs::path& folder, std::map<std::string, ClassDeclaration>& classes) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.path().extension() != ".h") continue;
        std::string text = WithoutComments(ReadText(entry.path()));
        for (size_t at = text.find("class "); at != std::string::npos;
             at = text.find("class ", at)) {
            at += 6;
            std::string name = ReadName(text, at);
            size_t afterName = at;
            if (ReadName(text, at) != "final") at = afterName;
            size_t colon = text.find_first_not_of(" \n", at);
            if (colon == std::string::npos || text[colon] != ':') continue;
            at = colon + 1;
            if (ReadName(text, at) != "public") continue;
            std::string base = ReadName(text, at);
            base = base.substr(base.rfind(':') == std::string::npos ? 0 : base.rfind(':') + 1);
            // The body runs from the first brace after the declaration to its matching brace.
            size_t close = text.find('{', at);
            if (close == std::string::npos) continue;
            size_t open = close;
            for (int depth = 0; close < text.size(); ++close) {
                if (text[close] == '{') ++depth;
                if (text[close] == '}' && --depth == 0) break;
            }
            std::string body = text.substr(open, close - open);
            bool isAbstract = body.find(") = 0;") != std::string::npos ||
                              body.find(") const = 0;") != std::string::npos;
            classes[name] = {base, entry.path().string(), isAbstract};
        }
    }
}

bool IsComponentClass(const std::string& name,
                      const std::map<std::string, ClassDeclaration>& classes) {
    for (std::string current = name;;) {
        auto found = classes.find(current);
        if (found == classes.end()) return false;
        if (found->second.base == "Behaviour" || found->second.base == "Component") return true;
        current = found->second.base;
    }
}

// The engine's module (its folder under engine/) that declares a class.
std::string ModuleOf(const ClassDeclaration& declaration, const fs::path& engineFolder) {
    return fs::relative(declaration.header, engineFolder).begin()->string();
}

// How each engine module with components hands them to a registry.
struct EngineModule {
    std::string folder;
    void (*registerTypes)(engine::TypeRegistry& types);
};
const EngineModule kEngineModules[] = {
    {"anim", engine::RegisterAnimTypes},     {"audio", engine::RegisterAudioTypes},
    {"input", engine::RegisterInputTypes},   {"physics", engine::RegisterPhysicsTypes},
    {"render", engine::RegisterRenderTypes}, {"ui", engine::RegisterUiTypes},
};

class GameTypesTest : public testing_support::GameTest {};

TEST_F(GameTypesTest, EveryTypeTheContentNamesResolves) {
    const fs::path content = app::build::ContentDir();
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(content)) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        std::set<std::string> types;
        CollectComponentTypes(engine::Json::parse(ReadText(entry.path())), types);
        for (const std::string& type : types)
            EXPECT_NE(engine().types().Find(type), nullptr)
                << fs::relative(entry.path(), content) << " names " << type
                << ", which is not registered";
    }
    EXPECT_GT(files, 10) << "the content's scenes and prefabs were not found";
}

TEST_F(GameTypesTest, EveryComponentClassIsRegisteredUnderItsName) {
    const fs::path source = app::build::SourceDir();
    std::map<std::string, ClassDeclaration> classes;
    CollectClasses(source / "engine", classes);
    CollectClasses(source / "game", classes);
    int components = 0;
    for (const auto& [name, declaration] : classes) {
        if (name == "Behaviour" || !IsComponentClass(name, classes)) continue;
        ++components;
        // An abstract base is registered when scenes may name it, else only through the classes
        // that derive from it.
        if (declaration.isAbstract) continue;
        const engine::TypeInfo* type = engine().types().Find(name);
        EXPECT_NE(type, nullptr) << name << " (" << fs::relative(declaration.header, source)
                                 << ") is a component that is not registered";
    }
    // The engine's and the game's components together; a broken scan finds few or none.
    EXPECT_GT(components, 80);
}

TEST_F(GameTypesTest, EveryEngineComponentIsRegisteredByItsOwnModule) {
    const fs::path engineFolder = fs::path(app::build::SourceDir()) / "engine";
    std::map<std::string, ClassDeclaration> classes;
    CollectClasses(engineFolder, classes);
    // Each module's types alone, as its tests have them.
    std::map<std::string, engine::TypeRegistry> byModule;
    for (const EngineModule& module : kEngineModules)
        module.registerTypes(byModule[module.folder]);

    int components = 0;
    for (const auto& [name, declaration] : classes) {
        if (name == "Behaviour" || !IsComponentClass(name, classes) || declaration.isAbstract)
            continue;
        ++components;
        const std::string module = ModuleOf(declaration, engineFolder);
        auto registry = byModule.find(module);
        if (registry == byModule.end()) {
            ADD_FAILURE() << name << " (" << fs::relative(declaration.header, engineFolder)
                          << ") is a component of engine/" << module
                          << ", whose registration function this test does not call";
            continue;
        }
        EXPECT_NE(registry->second.Find(name), nullptr)
            << name << " (" << fs::relative(declaration.header, engineFolder)
            << ") is not registered by its own module, engine/" << module;
    }
    // And a module registers only its own classes: one registered on another module's list
    // would be missing from its own module's tests.
    for (const auto& [module, registry] : byModule)
        for (const engine::TypeInfo* type : registry.All()) {
            auto declared = classes.find(type->name);
            if (declared == classes.end()) {
                ADD_FAILURE() << "engine/" << module << " registers " << type->name
                              << ", which no engine header declares under that name";
                continue;
            }
            EXPECT_EQ(ModuleOf(declared->second, engineFolder), module)
                << type->name << " is registered by engine/" << module << " but declared in "
                << fs::relative(declared->second.header, engineFolder);
        }
    // Every engine module's components; a broken scan finds few or none.
    EXPECT_GT(components, 30);
}

}  // namespace
