/*
 * Turns scene and prefab JSON into game objects, and live objects back into JSON. Building has two
 * passes: BuildObject and BuildPrefabInstance call each other to create the objects and components
 * and queue their field values, then ApplyAssignments sets the fields, when every id can be
 * resolved. Each file and each prefab instance gets a Scope with ids of its own. Bad content ends
 * in a ContentError; the objects made up to then stay listed in built_ until Abandon discards
 * them. WriteSubtree produces an entry in the form that BuildEntry reads.
 */
#include "engine/core/internal/SceneBuilder.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/internal/ObjectBudget.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>

namespace engine {

namespace {
// The keys an entry may have; any other key is an error, so a misspelt one is reported instead of
// silently ignored. An instance may also have "prefab" and "overrides".
const std::set<std::string> kObjectKeys = {"id",         "name",     "tag",      "layer",
                                           "active",     "position", "rotation", "scale",
                                           "components", "children"};
const std::set<std::string> kInstanceKeys = {"prefab", "id",        "name",       "tag",
                                             "layer",  "active",    "position",   "rotation",
                                             "scale",  "overrides", "components", "children"};
// How many prefabs may be open inside one another: with 16 on the stack, a seventeenth is refused
// as if it contained itself.
constexpr size_t kMaxPrefabDepth = 16;

// Turns the codec's exception into a result, so that the caller can report the key and its allowed
// range in its own words.
bool ReadWholeNumber(const Json& value, int& out) {
    try {
        out = IntFromJson(value);
        return true;
    } catch (const FieldError&) {
        return false;
    }
}
}  // namespace

// What object references mean within one file or prefab instance. Two instances of the same prefab
// may both use id 1, because each has its own map. Queued assignments keep a pointer to their
// scope, so scopes are allocated one by one and stay in scopes_ while the list grows.
struct SceneBuilder::Scope : ReadContext {
    std::string file;
    bool allowExternal = false;  // clones may point at live objects outside themselves
    bool allowPrivate = false;   // clones carry private fields too
    std::map<int, GameObject*> ids;
    std::unordered_map<const GameObject*, int> idOf;  // the other way, for naming objects

    // Field codecs come here for references to objects: null gives no object, a number is an id, a
    // string is an id with a path below it. The "external" form, an index and a generation, is
    // accepted only where the scope allows it, and gives null when what is found is not a
    // GameObject.
    GameObject* ResolveObject(const Json& reference) override {
        if (reference.is_null()) return nullptr;
        if (reference.is_number_integer()) return ById(reference.get<int>());
        if (reference.is_string()) return ByPath(reference.get<std::string>());
        if (allowExternal && reference.is_object() && reference.contains("external")) {
            const Json& handle = reference["external"];
            ObjectId id{handle.at(0).get<uint32_t>(), handle.at(1).get<uint32_t>()};
            return dynamic_cast<GameObject*>(ObjectTable::Get(id));
        }
        throw FieldError("expected an object id (a number, or \"id/Child/Path\"), got " +
                         DescribeJson(reference));
    }

    GameObject* ById(int id) const {
        auto it = ids.find(id);
        if (it == ids.end()) throw FieldError(fmt::format("no object with id {} in {}", id, file));
        return it->second;
    }

    // "12/Body/Propeller": below object 12, by names.
    GameObject* ByPath(const std::string& text) const {
        // "12/Body/Propeller" splits into "12" and "Body/Propeller". Without a slash the whole
        // text is the head, so "12" means the same as the number 12.
        size_t slash = text.find('/');
        std::string head = text.substr(0, slash);
        int id = 0;
        try {
            size_t used = 0;
            id = std::stoi(head, &used);
            // std::stoi stops at the first character that is not a digit: for "12a" it uses 2 of 3
            // characters, and the text is refused. An empty head or a number out of range makes it
            // throw by itself, into the same handler.
            if (used != head.size()) throw std::invalid_argument(head);
        } catch (const std::exception&) {
            throw FieldError("expected an object id (a number, or \"id/Child/Path\"), got \"" +
                             text + "\"");
        }
        GameObject* top = ById(id);
        if (slash == std::string::npos) return top;
        Transform* found = top->transform().Find(text.substr(slash + 1));
        if (!found) throw FieldError("no object at \"" + text + "\" in " + file);
        return &found->gameObject();
    }
};

// A field to set once every object is made. The value is read from the content in place: the
// scene's and prefabs' JSON outlive the build.
struct SceneBuilder::Assignment {
    Component* component;
    const FieldInfo* field;
    const Json* value;
    // The scope of the file that wrote the value, which for an override is the instance's file and
    // not the prefab's, so ids in an override refer to objects of the outer file.
    Scope* scope;
    size_t label;  // in labels_
};

SceneBuilder::SceneBuilder(World& world, const TypeRegistry& types, const Content& content,
                           Scene& scene)
    : world_(world), types_(types), content_(content), scene_(scene) {}

// Defined here because scopes_ owns its Scope objects through unique_ptr, which needs the complete
// type to delete them.
SceneBuilder::~SceneBuilder() = default;

void SceneBuilder::BuildScene(const Json& scene, const std::string& file) {
    if (!scene.is_object()) throw ContentError(file, "a scene file is a JSON object");
    for (const auto& [key, value] : scene.items())
        if (key != "settings" && key != "objects")
            throw ContentError(file, "unknown key \"" + key + "\" (expected settings, objects)");
    if (scene.contains("settings") && !scene["settings"].is_object())
        throw ContentError(file, "\"settings\" is a JSON object");
    static const Json kNoObjects = Json::array();
    auto listed = scene.find("objects");
    const Json& objects = listed == scene.end() ? kNoObjects : *listed;
    if (!objects.is_array()) throw ContentError(file, "\"objects\" is a list of objects");
    // Counted before the first object is created, so content over the limit is refused with
    // nothing to discard.
    Budget().CountList(objects, file);
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    Scope& root = *scope;
    scopes_.push_back(std::move(scope));
    for (const Json& entry : objects)
        BuildObject(entry, root, nullptr);
    // Only after the last entry, so that a field of the first object can refer to the id of the
    // last.
    ApplyAssignments();
}

// Builds a single entry below `parent`, or as a root when that is null, under looser rules than a
// scene: its own fields may be private and may refer to live objects elsewhere. Like BuildScene it
// does not call FinishBuild, so the objects still get no hooks when it returns.
GameObject* SceneBuilder::BuildEntry(const Json& entry, const std::string& file,
                                     GameObject* parent) {
    auto scope = std::make_unique<Scope>();
    scope->file = file;
    scope->allowExternal = true;
    scope->allowPrivate = true;
    Scope& own = *scope;
    scopes_.push_back(std::move(scope));
    Budget().CountOne(entry, file);
    GameObject* top = BuildObject(entry, own, parent);
    ApplyAssignments();
    return top;
}

// For use after a build has thrown. The list is emptied so that a second call does not discard the
// same objects again.
void SceneBuilder::Abandon() {
    world_.DiscardBuilt(built_);
    built_.clear();
}

std::string SceneBuilder::Label(const GameObject& object, const Scope& scope) const {
    auto found = scope.idOf.find(&object);
    if (found != scope.idOf.end())
        return fmt::format("\"{}\" (id {})", object.name(), found->second);
    return "\"" + object.name() + "\"";
}

GameObject* SceneBuilder::BuildObject(const Json& entry, Scope& scope, GameObject* parent) {
    if (!entry.is_object()) throw ContentError(scope.file, "every object is a JSON object");
    if (entry.contains("prefab")) return BuildPrefabInstance(entry, scope, parent);
    // Read before the keys are checked, so that an error about an unknown key can name the object.
    std::string name = "GameObject";
    if (entry.contains("name")) {
        if (!entry["name"].is_string())
            throw ContentError(scope.file, "an object's name is a string");
        name = entry["name"].get<std::string>();
    }
    for (const auto& [key, value] : entry.items())
        if (!kObjectKeys.count(key))
            throw ContentError(scope.file, "unknown key \"" + key + "\"", "\"" + name + "\"");

    GameObject* object = world_.CreateBuildingObject(name, scene_);
    // Listed before anything else can throw, so that Abandon also finds an object that is only
    // half set up.
    built_.push_back(object);
    if (parent) object->SetParent(parent, false);
    ApplyObjectProperties(*object, entry, scope);
    if (entry.contains("components")) AddComponents(*object, entry["components"], scope);
    if (entry.contains("children")) {
        if (!entry["children"].is_array())
            throw ContentError(scope.file, "\"children\" is a list", Label(*object, scope));
        for (const Json& child : entry["children"])
            BuildObject(child, scope, object);
    }
    return object;
}

GameObject* SceneBuilder::BuildPrefabInstance(const Json& entry, Scope& scope, GameObject* parent) {
    for (const auto& [key, value] : entry.items())
        if (!kInstanceKeys.count(key))
            throw ContentError(scope.file, "unknown key \"" + key + "\" in a prefab instance");
    if (!entry["prefab"].is_string())
        throw ContentError(scope.file, "\"prefab\" is a content path, as \"prefabs/Pickup.json\"");
    std::string path = entry["prefab"].get<std::string>();
    // The stack holds only the prefabs being built right now, so using one prefab twice side by
    // side is allowed, while A inside B inside A is not.
    if (std::find(prefabStack_.begin(), prefabStack_.end(), path) != prefabStack_.end() ||
        prefabStack_.size() >= kMaxPrefabDepth)
        throw ContentError(scope.file, "prefab \"" + path + "\" contains itself");
    const Json& prefab = Prefab(path);
    if (!prefab.is_object() || !prefab.contains("objects") || !prefab["objects"].is_array() ||
        prefab["objects"].size() != 1)
        throw ContentError(path, "a prefab file holds exactly one root object in \"objects\"");

    // The inner scope keeps the strict defaults even below BuildEntry: a prefab file cannot set
    // private fields or use external references.
    auto prefabScope = std::make_unique<Scope>();
    prefabScope->file = path;
    Scope& inner = *prefabScope;
    scopes_.push_back(std::move(prefabScope));
    prefabStack_.push_back(path);
    GameObject* root = BuildObject(prefab["objects"][0], inner, parent);
    prefabStack_.pop_back();

    // The instance's properties are laid over those the prefab gave its root; keys it leaves out
    // keep the prefab's values. Its id goes into the outer scope, so the root can be 1 inside the
    // prefab and 7 in the scene.
    ApplyObjectProperties(*root, entry, scope);
    // Overrides come before the added components and children, so their paths and component
    // numbers cover only what the prefab itself built.
    if (entry.contains("overrides")) ApplyOverrides(*root, entry["overrides"], scope);
    if (entry.contains("components")) AddComponents(*root, entry["components"], scope);
    if (entry.contains("children")) {
        if (!entry["children"].is_array())
            throw ContentError(scope.file, "\"children\" is a list", Label(*root, scope));
        for (const Json& child : entry["children"])
            BuildObject(child, scope, root);
    }
    return root;
}

// Each file is read once per builder. Queued assignments point into the returned JSON, so a cached
// prefab must not be removed or replaced before they are applied.
const Json& SceneBuilder::Prefab(const std::string& path) {
    auto cached = prefabCache_.find(path);
    if (cached == prefabCache_.end()) cached = prefabCache_.emplace(path, content_.ReadJson(path)).first;
    return cached->second;
}

ObjectBudget SceneBuilder::Budget() {
    // Counting reads through the same cache, so the build that follows finds the counted prefabs
    // already loaded.
    return ObjectBudget(ObjectBudget::kMaxObjects,
                        [this](const std::string& path) -> const Json& { return Prefab(path); });
}

// Sets only the properties that the entry has, which lets one function serve both plain objects
// and the second layer of a prefab instance. The id is handled first, so that errors in later
// properties can name it.
void SceneBuilder::ApplyObjectProperties(GameObject& object, const Json& entry, Scope& scope) {
    std::string label = "\"" + object.name() + "\"";
    auto fail = [&](const std::string& key, const std::string& message) {
        throw ContentError(scope.file, "\"" + key + "\": " + message, label);
    };
    if (entry.contains("id")) {
        int id = 0;
        // The type test refuses 2.0, which the JSON library keeps as a floating-point number; the
        // read refuses whole numbers that do not fit an int.
        if (!entry["id"].is_number_integer() || !ReadWholeNumber(entry["id"], id))
            fail("id", "an id is a whole number from -2147483648 to 2147483647");
        if (scope.ids.count(id)) fail("id", fmt::format("id {} is used twice", id));
        scope.ids[id] = &object;
        scope.idOf[&object] = id;
        label = Label(object, scope);
    }
    if (entry.contains("name")) {
        if (!entry["name"].is_string()) fail("name", "a name is a string");
        object.SetName(entry["name"].get<std::string>());
    }
    if (entry.contains("tag")) {
        if (!entry["tag"].is_string()) fail("tag", "a tag is a string");
        object.SetTag(entry["tag"].get<std::string>());
    }
    if (entry.contains("layer")) {
        int layer = -1;
        if (!entry["layer"].is_number_integer() || !ReadWholeNumber(entry["layer"], layer) ||
            layer < 0 || layer > 31)
            fail("layer", "a layer is a whole number from 0 to 31");
        object.SetLayer(layer);
    }
    if (entry.contains("active")) {
        if (!entry["active"].is_boolean()) fail("active", "expected true or false");
        object.SetActive(entry["active"].get<bool>());
    }
    // The codecs know only the value at hand; the handler below adds the file and the object to
    // their errors.
    try {
        Transform& t = object.transform();
        if (entry.contains("position")) {
            Vector3 position;
            FieldCodec<Vector3>::Read(position, entry["position"], scope);
            t.SetLocalPosition(position);
        }
        if (entry.contains("rotation")) {
            Quaternion rotation;
            FieldCodec<Quaternion>::Read(rotation, entry["rotation"], scope);
            t.SetLocalRotation(rotation);
        }
        if (entry.contains("scale")) {
            const Json& scale = entry["scale"];
            Vector3 value;
            // A scale may be one number in place of three parts.
            if (scale.is_number())
                value = Vector3(FloatFromJson(scale));
            else
                FieldCodec<Vector3>::Read(value, scale, scope);
            // A mirror (a negative part) is a real scale; a zero part flattens the object to
            // nothing and leaves its rotations and physics without an answer.
            if (value.x == 0 || value.y == 0 || value.z == 0)
                throw FieldError("a scale of 0 flattens the object; got " + DescribeJson(scale));
            t.SetLocalScale(value);
        }
    } catch (const FieldError& e) {
        throw ContentError(scope.file, std::string("transform: ") + e.what(), label);
    }
}

void SceneBuilder::AddComponents(GameObject& object, const Json& list, Scope& scope) {
    std::string label = Label(object, scope);
    if (!list.is_array()) throw ContentError(scope.file, "\"components\" is a list", label);
    for (const Json& entry : list) {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw ContentError(scope.file, "every component has a \"type\" name", label);
        std::string typeName = entry["type"].get<std::string>();
        const TypeInfo* type = types_.Find(typeName);
        if (!type) throw ContentError(scope.file, "unknown component type", label, typeName);
        // A type can be registered without a way to create it; such a type can be looked up but
        // not listed as a component.
        if (!type->create)
            throw ContentError(scope.file, "this component type cannot be created", label,
                               typeName);
        Component* component = object.AddComponent(*type);
        QueueFields(*component, entry, scope, false);
    }
}

// Checks the keys against the component's type and queues the values. In a component entry "type"
// names the class and is skipped, whereas in an override it is looked up like any other field. The
// component must have a registered type, since it is dereferenced without a test.
void SceneBuilder::QueueFields(Component& component, const Json& fields, Scope& scope,
                               bool isOverride) {
    std::string label = Label(component.gameObject(), scope);
    size_t labelIndex = labels_.size();
    const TypeInfo& type = *component.type();
    if (!fields.is_object())
        throw ContentError(scope.file, "component fields are a JSON object", label, type.name);
    for (const auto& [key, value] : fields.items()) {
        if (key == "type" && !isOverride) continue;
        if (key == "enabled") {
            if (!value.is_boolean())
                throw ContentError(scope.file, "expected true or false", label, type.name, key);
            // Applied at once, not queued: the value refers to no other object, and an object
            // being built gets no hooks yet.
            component.SetEnabled(value.get<bool>());
            continue;
        }
        const FieldInfo* field = type.FindField(key);
        if (!field) throw ContentError(scope.file, "unknown field", label, type.name, key);
        if (field->isPrivate && !scope.allowPrivate)
            throw ContentError(scope.file, "a private field cannot be set from content", label,
                               type.name, key);
        // One label serves all fields of this call, and none is stored when nothing is queued.
        // With 4 labels present, the first field adds the label at index 4; the next ones find 5
        // and share it.
        if (labels_.size() == labelIndex) labels_.push_back(label);
        assignments_.push_back(Assignment{&component, field, &value, &scope, labelIndex});
    }
}

void SceneBuilder::ApplyOverrides(GameObject& root, const Json& overrides, Scope& scope) {
    std::string label = Label(root, scope);
    if (!overrides.is_object())
        throw ContentError(scope.file, "\"overrides\" maps object paths to components", label);
    for (const auto& [path, components] : overrides.items()) {
        // An empty path or "." means the prefab's root itself.
        Transform* target =
            path.empty() || path == "." ? &root.transform() : root.transform().Find(path);
        if (!target)
            throw ContentError(scope.file,
                               "override of \"" + path + "\": no such object in the prefab", label);
        if (!components.is_object())
            throw ContentError(
                scope.file, "override of \"" + path + "\" maps component types to fields", label);
        for (const auto& [typeKey, fields] : components.items()) {
            // "Type" is the first component of that type, "Type#2" the third.
            std::string typeName = typeKey.substr(0, typeKey.find('#'));
            int index = 0;
            if (typeKey.find('#') != std::string::npos) {
                // For "Light#2" the type name has 5 characters, so 6 are dropped and "2" remains.
                // The number must fill the whole rest and not be negative: "Light#", "Light#2x"
                // and "Light#-1" are refused.
                std::string_view number(typeKey);
                number.remove_prefix(typeName.size() + 1);
                auto [end, error] =
                    std::from_chars(number.data(), number.data() + number.size(), index);
                if (error != std::errc() || end != number.data() + number.size() || index < 0)
                    throw ContentError(scope.file,
                                       "override of \"" + path + "\": \"" + typeKey +
                                           "\" names a component as Type or Type#N",
                                       label);
            }
            const TypeInfo* type = types_.Find(typeName);
            if (!type) throw ContentError(scope.file, "unknown component type", label, typeName);
            Component* match = nullptr;
            int seen = 0;
            for (const auto& component : target->gameObject().components()) {
                // The count goes up only when the type is exactly equal, as && skips the right
                // side otherwise. Among Light, Mesh, Light, index 1 picks the last one.
                if (component->type() == type && seen++ == index) {
                    match = component.get();
                    break;
                }
            }
            if (!match)
                throw ContentError(scope.file, "override of \"" + path + "\": no such component",
                                   label, typeKey);
            // Queued behind the prefab's own values for the same component, so the override is set
            // last and wins.
            QueueFields(*match, fields, scope, true);
        }
    }
}

void SceneBuilder::ApplyAssignments() {
    // Both lists are taken out of the builder first, so a throw halfway leaves nothing queued for
    // a later build.
    std::vector<Assignment> pending = std::move(assignments_);
    assignments_.clear();
    std::vector<std::string> labels = std::move(labels_);
    labels_.clear();
    // Runs in the order of queueing; where a field was queued twice, the later value stays.
    for (const Assignment& a : pending) {
        try {
            a.field->set(*a.component, *a.value, *a.scope);
        } catch (const FieldError& e) {
            throw ContentError(a.scope->file, e.what(), labels[a.label], a.component->type()->name,
                               a.field->name);
        } catch (const nlohmann::json::exception& e) {
            // A malformed value can also fail inside the JSON library, as an "external" handle
            // with too few parts does in ResolveObject; it is reported with the same details.
            throw ContentError(a.scope->file, e.what(), labels[a.label], a.component->type()->name,
                               a.field->name);
        }
    }
}

// --- writing ---

namespace {
// Decides how references survive cloning. An object inside the subtree is written as its number,
// so the clone points at its own copy; one outside is written as a live handle, so the clone
// points at the same object as the original does.
class CloneWriteContext : public WriteContext {
public:
    explicit CloneWriteContext(const std::map<const GameObject*, int>& ids) : ids_(ids) {}
    Json WriteObject(const GameObject* object) override {
        if (!object) return nullptr;
        auto it = ids_.find(object);
        if (it != ids_.end()) return it->second;
        return Json{{"external", {object->id().index, object->id().generation}}};
    }

private:
    const std::map<const GameObject*, int>& ids_;
};

// Numbers parents before children, starting from 1: a top with children A and C, where A holds B,
// gives top 1, A 2, B 3, C 4. It must finish before anything is written, because a field may refer
// to an object that comes later in the tree.
void NumberSubtree(const GameObject& object, std::map<const GameObject*, int>& ids) {
    int next = static_cast<int>(ids.size()) + 1;
    ids[&object] = next;
    for (Transform* child : object.transform().children())
        NumberSubtree(child->gameObject(), ids);
}

// Writes one object and, by recursion, what is below it, using just the keys that BuildObject
// accepts. Every object it reaches must already be numbered, as a missing one makes the look-up of
// its id throw.
Json WriteObjectEntry(const GameObject& object, const std::map<const GameObject*, int>& ids,
                      WriteContext& context) {
    const Transform& t = object.transform();
    Quaternion r = t.localRotation();
    Json entry = {{"id", ids.at(&object)},
                  {"name", object.name()},
                  {"tag", object.tag()},
                  {"layer", object.layer()},
                  {"active", object.activeSelf()},
                  {"position", {t.localPosition().x, t.localPosition().y, t.localPosition().z}},
                  {"rotation", {r.x, r.y, r.z, r.w}},
                  {"scale", {t.localScale().x, t.localScale().y, t.localScale().z}}};
    Json components = Json::array();
    for (const auto& component : object.components()) {
        if (component->IsDestroyRequested()) continue;
        if (!component->type()) {
            // Without type information there are no fields to read, so the component is left out
            // and the rest is still written.
            Log::Error("Cannot clone " + component->typeName() + ": the type is not registered.");
            continue;
        }
        Json fields = {{"type", component->type()->name}, {"enabled", component->enabled()}};
        // Private fields are not filtered out here; the scope that BuildEntry makes accepts them.
        for (const FieldInfo* field : component->type()->AllFields())
            fields[field->name] = field->get(*component, context);
        components.push_back(std::move(fields));
    }
    entry["components"] = std::move(components);
    Json children = Json::array();
    for (Transform* child : t.children())
        if (!child->gameObject().IsDestroyRequested())
            children.push_back(WriteObjectEntry(child->gameObject(), ids, context));
    entry["children"] = std::move(children);
    return entry;
}
}  // namespace

Json WriteSubtree(const GameObject& top) {
    std::map<const GameObject*, int> ids;
    NumberSubtree(top, ids);
    CloneWriteContext context(ids);
    return WriteObjectEntry(top, ids, context);
}

// Lists a component's field values by name, private ones included as far as AllFields gives them.
// References go through NamingWriteContext instead of clone numbers, and an unregistered component
// gives an empty object.
Json DumpFields(const Component& component) {
    Json fields = Json::object();
    if (!component.type()) return fields;
    NamingWriteContext context;
    for (const FieldInfo* field : component.type()->AllFields())
        fields[field->name] = field->get(component, context);
    return fields;
}

}  // namespace engine
