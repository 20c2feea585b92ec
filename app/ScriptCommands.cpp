// The input script's commands that reach the engine and the game's objects.

#include "app/Runtime.h"

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/core/internal/SceneBuilder.h"
#include "engine/input/KeyCode.h"
#include "engine/input/VirtualInput.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

namespace app {

namespace {

// Problems found while a command runs end here as an error line. It only logs and throws nothing,
// so a handler has to return by itself afterwards. The `Check...` functions return their message
// as text instead, empty when the words are fine.
void ScriptFailure(const ScriptCommand& command, const std::string& message) {
    engine::Log::Error(fmt::format("Input script line {}: {}", command.line, message));
}

// An object by name, or by a path of names from a root ("Canvas/PauseButton"); active objects
// are preferred over inactive ones of the same name.
engine::GameObject* FindScriptObject(const std::string& name) {
    // Holds the first inactive match while the search goes on, because an active one may still
    // come later in the list.
    engine::GameObject* inactive = nullptr;
    // "Canvas/PauseButton" splits into root "Canvas" and rest "PauseButton"; deeper paths split at
    // the first slash only, so "A/B/C" gives "A" and "B/C". Without a slash, `rest` is empty and
    // the whole name is compared.
    std::string root = name.substr(0, name.find('/'));
    std::string rest = name.find('/') == std::string::npos ? "" : name.substr(name.find('/') + 1);
    for (const auto& object : engine::World::Current().objects()) {
        // An object whose destruction was requested can still be in the list; skipping it lets a
        // live object of the same name be found.
        if (object->IsDestroyRequested()) continue;
        engine::GameObject* match = nullptr;
        if (rest.empty() && object->name() == name) {
            match = object.get();
        } else if (!rest.empty() && !object->parent() && object->name() == root) {
            // Only an object without a parent can start a path. Several roots may share the name,
            // so one that lacks the rest of the path doesn't end the search.
            engine::Transform* found = object->transform().Find(rest);
            if (found) match = &found->gameObject();
        }
        if (!match) continue;
        // The first active match wins at once. The active test covers the parents too, so an
        // object switched on under a hidden parent counts as inactive here.
        if (match->activeInHierarchy()) return match;
        if (!inactive) inactive = match;
    }
    return inactive;
}

// Resolves an object word and a component word in three steps: object, type, then component of
// that type. Each failing step logs its own message, so callers just return on null without
// reporting again.
engine::Component* FindScriptComponent(const ScriptCommand& command, size_t objectWord,
                                       size_t componentWord) {
    std::string objectName = ScriptWord(command, objectWord);
    std::string typeName = ScriptWord(command, componentWord);
    engine::GameObject* object = FindScriptObject(objectName);
    if (!object) {
        ScriptFailure(command, "no object named \"" + objectName + "\"");
        return nullptr;
    }
    const engine::TypeInfo* type = engine::Engine::Current().types().Find(typeName);
    if (!type) {
        ScriptFailure(command, "no component type \"" + typeName + "\"");
        return nullptr;
    }
    // Takes the first component that is of the named type or derives from it, so a base type's
    // name works too. The null test also means that callers can dereference `type()` of the
    // result.
    for (const auto& component : object->components())
        if (component->type() && component->type()->IsA(*type)) return component.get();
    ScriptFailure(command, "\"" + objectName + "\" has no " + typeName);
    return nullptr;
}

// References in `set` values name objects: "Name" or null.
class NameReadContext : public engine::ReadContext {
public:
    // Turns the name in a `set` value into an object with the same search the commands use, so
    // paths work here as well. Failures are thrown as FieldError, which `SetField` catches and
    // logs with the line number.
    engine::GameObject* ResolveObject(const engine::Json& reference) override {
        if (reference.is_null()) return nullptr;
        if (!reference.is_string()) throw engine::FieldError("expected an object name");
        engine::GameObject* object = FindScriptObject(reference.get<std::string>());
        if (!object)
            throw engine::FieldError("no object named \"" + reference.get<std::string>() + "\"");
        return object;
    }
};

// The method a call names; of overloads by that name (one with an argument, one without), the
// one that fits whether the line gives an argument.
const engine::MethodInfo* FindCalled(const engine::TypeInfo& type, const ScriptCommand& command) {
    // The words don't include the command's own name: 0 is the object, 1 the component type, 2 the
    // method and 3 the optional argument. `call Door Hinge Open 2` therefore has four words, and
    // more than three means an argument was given.
    std::string name = ScriptWord(command, 2);
    bool withArgument = command.words.size() > 3;
    const engine::MethodInfo* found = nullptr;
    for (const engine::MethodInfo* method : type.AllMethods()) {
        if (method->name != name) continue;
        if ((method->signature != engine::MethodSignature::Void) == withArgument) return method;
        // Keeps the first method of that name even if it doesn't fit. `CallArgument` can then say
        // that an argument is missing or unwanted, which tells more than "has no method".
        if (!found) found = method;
    }
    return found;
}

// The argument of a call, read for the method's signature; throws FieldError.
engine::MethodArgument CallArgument(const ScriptCommand& command, const engine::MethodInfo& method) {
    // Shared by `CheckCall`, which throws the result away, and `CallMethod`, which passes it on,
    // so both accept exactly the same words.
    bool given = command.words.size() > 3;
    if (method.signature == engine::MethodSignature::Void) {
        if (given)
            throw engine::FieldError("takes no argument, got " + command.words[3]);
        // `monostate` is the empty alternative of the argument variant and stands for a call
        // without an argument.
        return std::monostate{};
    }
    if (!given)
        throw engine::FieldError(std::string("takes one argument ") +
                                 engine::SignatureName(method.signature));
    return engine::ArgumentFromJson(method.signature, ParseScriptValue(command.words[3]));
}

// Looks the component up anew at each run, since objects may have come or gone since the script
// was read.
void CallMethod(const ScriptCommand& command) {
    engine::Component* component = FindScriptComponent(command, 0, 1);
    if (!component) return;
    std::string methodName = ScriptWord(command, 2);
    // Searches the component's actual type, which may derive from the type the script names, so
    // methods of the derived class can be called too.
    const engine::MethodInfo* method = FindCalled(*component->type(), command);
    if (!method) {
        ScriptFailure(command, component->typeName() + " has no method \"" + methodName + "\"");
        return;
    }
    try {
        // The argument is converted before the method is entered, so a bad value is logged without
        // the call being made. Exceptions other than FieldError pass through to the caller.
        method->Call(*component, CallArgument(command, *method));
    } catch (const engine::FieldError& e) {
        ScriptFailure(command, methodName + ": " + e.what());
    }
}

// Whether a call's words fit the method: an argument exactly when it takes one, of its type.
// Checked when the script is read if the component type is known then, and again when it runs.
std::string CheckCall(const ScriptCommand& command) {
    // Uses only the type named in the line and touches no object, so it can run before a scene
    // holds the object.
    const engine::TypeInfo* type = engine::Engine::Current().types().Find(ScriptWord(command, 1));
    if (!type) return "";  // reported when the call runs, with the object
    const engine::MethodInfo* method = FindCalled(*type, command);
    if (!method)
        return type->name + " has no method \"" + ScriptWord(command, 2) + "\"";
    try {
        // Called for its exception alone: converting the argument is the test, and the value is
        // dropped.
        CallArgument(command, *method);
    } catch (const engine::FieldError& e) {
        return method->name + ": " + e.what();
    }
    return "";
}

// A `set` of a field the component type does not have, when the type is known.
std::string CheckSet(const ScriptCommand& command) {
    // Tests the field's name only, not its value, which is read when the command runs. `enabled`
    // is let through because `SetField` handles it without a field entry.
    const engine::TypeInfo* type = engine::Engine::Current().types().Find(ScriptWord(command, 1));
    std::string field = ScriptWord(command, 2);
    if (!type || field == "enabled" || type->FindField(field)) return "";
    return type->name + " has no field \"" + field + "\"";
}

// Writes one field through the type's field table, so the value goes through the field's own
// conversion. `set` is defined with exactly four words, which is what makes the direct use of
// `words[3]` valid.
void SetField(const ScriptCommand& command) {
    engine::Component* component = FindScriptComponent(command, 0, 1);
    if (!component) return;
    std::string fieldName = ScriptWord(command, 2);
    engine::Json value = ParseScriptValue(command.words[3]);
    // A boolean for `enabled` goes through `SetEnabled` instead of the field table. Any other
    // value falls through to the field lookup and is reported there unless the type has a field of
    // that name.
    if (fieldName == "enabled" && value.is_boolean()) {
        component->SetEnabled(value.get<bool>());
        return;
    }
    const engine::FieldInfo* field = component->type()->FindField(fieldName);
    if (!field) {
        ScriptFailure(command, component->typeName() + " has no field \"" + fieldName + "\"");
        return;
    }
    try {
        // The context is what lets a field that refers to an object take a name: the setter gets
        // it together with the value.
        NameReadContext context;
        field->set(*component, value, context);
    } catch (const engine::FieldError& e) {
        ScriptFailure(command, fieldName + ": " + e.what());
    }
}

// Gives a plain list in x, y, z order, so (1, 2, 3) is written as [1,2,3].
engine::Json VectorJson(const engine::Vector3& v) {
    return engine::Json::array({v.x, v.y, v.z});
}

// Whether the object is shown and where: in the world, and on the screen for an interface
// element (pixels from the bottom left: x, y, width, height).
engine::Json ObjectState(const engine::GameObject& object) {
    engine::Json state = {{"activeSelf", object.activeSelf()},
                          {"activeInHierarchy", object.activeInHierarchy()},
                          {"position", VectorJson(object.transform().position())}};
    // The `screenRect` key is left out for objects without a RectTransform, so a reader of the
    // dump must not count on it.
    if (object.GetComponent<engine::RectTransform>()) {
        engine::Rect rect = engine::RectTransform::ScreenRectOf(object);
        state["screenRect"] = {rect.x, rect.y, rect.width, rect.height};
    }
    return state;
}

// The object's transform, world and local: rotations as Euler degrees about z, then x, then y.
engine::Json TransformState(const engine::GameObject& object) {
    const engine::Transform& transform = object.transform();
    // Starts from the shared state, so the world position and the active flags come along and only
    // the remaining transform values are added here.
    engine::Json state = ObjectState(object);
    state["localPosition"] = VectorJson(transform.localPosition());
    state["eulerAngles"] = VectorJson(transform.eulerAngles());
    state["localEulerAngles"] = VectorJson(transform.localEulerAngles());
    state["lossyScale"] = VectorJson(transform.lossyScale());
    state["localScale"] = VectorJson(transform.localScale());
    return state;
}

// Writes the state as a single log line: the word DUMP, the two names as the script gave them,
// then compact JSON. Anything that reads these lines depends on that order.
void Dump(const ScriptCommand& command) {
    std::string objectName = ScriptWord(command, 0), typeName = ScriptWord(command, 1);
    engine::Json dump;
    // "Transform" needs only the object, so it skips the component search, and its dump has no
    // `enabled` or `gameObject` key.
    if (typeName == "Transform") {
        engine::GameObject* object = FindScriptObject(objectName);
        if (!object) return ScriptFailure(command, "no object named \"" + objectName + "\"");
        dump = TransformState(*object);
    } else {
        engine::Component* component = FindScriptComponent(command, 0, 1);
        if (!component) return;
        dump = engine::DumpFields(*component);
        // These two keys are set after the fields, so they replace a dumped field that has the
        // same name.
        dump["enabled"] = component->enabled();
        dump["gameObject"] = ObjectState(component->gameObject());
    }
    // A text field set from a script may hold bytes that are not UTF-8: shown as U+FFFD.
    std::string fields = dump.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
    engine::Log::Info(fmt::format("DUMP {} {} {}", objectName, typeName, fields));
}

// Numbers of a command, from word `first` on; "" when they all are numbers a float holds.
std::string CheckNumbers(const ScriptCommand& command, size_t first) {
    // Goes to the last word, so the number of words must be settled elsewhere; with no word from
    // `first` on it passes. For `touch down 1 20 x`, starting at 2, "20" passes and "x" is
    // reported.
    for (size_t i = first; i < command.words.size(); ++i) {
        try {
            engine::FloatFromJson(ParseScriptValue(command.words[i]));
        } catch (const engine::FieldError& e) {
            return "\"" + command.words[i] + "\" is not a number: " + e.what();
        }
    }
    return "";
}

// Whole numbers of a command, at the given words; "" when they all are.
std::string CheckWholeNumbers(const ScriptCommand& command, std::initializer_list<size_t> words) {
    // Takes a list of positions rather than a start, because whole numbers can be mixed with
    // others: in `touch` only word 1, the id, has to be whole.
    for (size_t i : words) {
        try {
            engine::IntFromJson(ParseScriptValue(command.words.at(i)));
        } catch (const engine::FieldError& e) {
            return "\"" + command.words.at(i) + "\" is not a whole number: " + e.what();
        }
    }
    return "";
}

// Throws FieldError on a word that isn't a number and `std::out_of_range` on a missing one, so
// call it only on words that passed `CheckNumbers`.
float Number(const ScriptCommand& command, size_t index) {
    return engine::FloatFromJson(ParseScriptValue(command.words.at(index)));
}

// The same rule as for `Number`, with `CheckWholeNumbers` as the test to pass first.
int WholeNumber(const ScriptCommand& command, size_t index) {
    return engine::IntFromJson(ParseScriptValue(command.words.at(index)));
}

// Reads three words in a row from `first`, so `accel 0 0 -1` with `first` 0 gives (0, 0, -1).
engine::Vector3 Vector(const ScriptCommand& command, size_t first) {
    return {Number(command, first), Number(command, first + 1), Number(command, first + 2)};
}

// Compares the first word exactly, including case. The list is complete by the time it is
// reported, since a match returns early: `touch tap ...` gives "touch takes down|move|up".
std::string CheckChoice(const ScriptCommand& command, std::initializer_list<const char*> choices) {
    std::string word = ScriptWord(command, 0), list;
    for (const char* choice : choices) {
        if (word == choice) return "";
        if (!list.empty()) list += '|';
        list += choice;
    }
    return command.name + " takes " + list;
}

// Settles what the word limits of `mouse` can't: they allow two or three words, while the right
// count depends on the action. `mouse move 5 -3` has three, `mouse down 0` has two.
std::string CheckMouse(const ScriptCommand& command) {
    std::string problem = CheckChoice(command, {"move", "to", "down", "up"});
    if (!problem.empty()) return problem;
    std::string action = ScriptWord(command, 0);
    bool pointing = action == "move" || action == "to";
    if (command.words.size() != (pointing ? 3u : 2u))
        return "mouse " + action + (pointing ? " takes X and Y" : " takes a button");
    if (pointing) return CheckNumbers(command, 1);
    // Has to come before `WholeNumber` below, which throws on a word such as "left" instead of
    // returning a message.
    problem = CheckWholeNumbers(command, {1});
    if (!problem.empty()) return problem;
    int button = WholeNumber(command, 1);
    return button >= 0 && button <= 2 ? "" : "mouse buttons are 0, 1 and 2";
}

}  // namespace

// Goes through the names in map order, axes before buttons and then by name, not in script order.
// The answers come from what VirtualInput noted about reads, so this belongs at the end of the
// run; clearing the map keeps a second call from repeating the errors.
void Runtime::ReportInputsNobodyRead() {
    for (const auto& [given, line] : inputsGiven_) {
        const auto& [kind, name] = given;
        bool read = kind == "axis" ? engine::VirtualInput::AxisWasRead(name)
                                   : engine::VirtualInput::ButtonWasRead(name);
        if (!read)
            engine::Log::Error(fmt::format(
                "Input script line {}: nothing in the run read the {} \"{}\" the line set", line,
                kind, name));
    }
    inputsGiven_.clear();
}

// Each definition gives the fewest and most words after the command's name, the action and, where
// needed, a check that returns a message or "". The actions convert words without catching errors
// and rely on those checks. `input_` must be set before this runs, because the actions keep a
// reference to the object it owns.
void Runtime::DefineDeviceCommands() {
    engine::InputSystem& input = *input_;
    script_.Define("touch", {4, 4,
                             [&input](const ScriptCommand& c) {
                                 std::string phase = ScriptWord(c, 0);
                                 int id = WholeNumber(c, 1);
                                 float x = Number(c, 2), y = Number(c, 3);
                                 if (phase == "down") input.TouchDown(id, x, y);
                                 if (phase == "move") input.TouchMove(id, x, y);
                                 if (phase == "up") input.TouchUp(id, x, y);
                             },
                             [](const ScriptCommand& c) {
                                 std::string problem = CheckChoice(c, {"down", "move", "up"});
                                 if (problem.empty()) problem = CheckWholeNumbers(c, {1});
                                 return problem.empty() ? CheckNumbers(c, 2) : problem;
                             }});
    script_.Define("accel",
                   {3, 3, [&input](const ScriptCommand& c) { input.SetAcceleration(Vector(c, 0)); },
                    [](const ScriptCommand& c) { return CheckNumbers(c, 0); }});
    script_.Define("gyro", {3, 3, [&input](const ScriptCommand& c) { input.SetGyro(Vector(c, 0)); },
                            [](const ScriptCommand& c) { return CheckNumbers(c, 0); }});
    script_.Define("axis", {2, 2,
                            [this](const ScriptCommand& c) {
                                engine::InputSystem::SetVirtualAxis(ScriptWord(c, 0), Number(c, 1));
                                inputsGiven_.emplace(std::pair{"axis", ScriptWord(c, 0)}, c.line);
                            },
                            [](const ScriptCommand& c) { return CheckNumbers(c, 1); }});
    script_.Define("button", {2, 2,
                              [this](const ScriptCommand& c) {
                                  // Everything but "down" releases the button, so the check on the
                                  // first word is what stops a misspelt action. The button's name
                                  // isn't checked; `ReportInputsNobodyRead` reports one that
                                  // nothing read.
                                  if (ScriptWord(c, 0) == "down")
                                      engine::InputSystem::PressVirtualButton(ScriptWord(c, 1));
                                  else
                                      engine::InputSystem::ReleaseVirtualButton(ScriptWord(c, 1));
                                  inputsGiven_.emplace(std::pair{"button", ScriptWord(c, 1)}, c.line);
                              },
                              [](const ScriptCommand& c) {
                                  return CheckChoice(c, {"down", "up"});
                              }});
    // "mouse move DX DY" moves the pointer by pixels, "mouse to X Y" puts it at a point (as
    // touches have it), "mouse down N" and "mouse up N" press and release a button there (0 the
    // left, 1 the right, 2 the middle).
    script_.Define("mouse", {2, 3,
                             [&input](const ScriptCommand& c) {
                                 std::string action = ScriptWord(c, 0);
                                 if (action == "move") input.MouseMove(Number(c, 1), Number(c, 2));
                                 if (action == "to") input.MouseMoveTo(Number(c, 1), Number(c, 2));
                                 if (action == "down") input.MouseButtonDown(WholeNumber(c, 1));
                                 if (action == "up") input.MouseButtonUp(WholeNumber(c, 1));
                             },
                             CheckMouse});
    script_.Define("scroll",
                   {1, 1, [&input](const ScriptCommand& c) { input.Scroll(Number(c, 0)); },
                    [](const ScriptCommand& c) { return CheckNumbers(c, 0); }});
    script_.Define("screen", {2, 2,
                              [&input](const ScriptCommand& c) {
                                  input.SetScreenSize(WholeNumber(c, 0), WholeNumber(c, 1));
                              },
                              [](const ScriptCommand& c) {
                                  return CheckWholeNumbers(c, {0, 1});
                              }});
    // "controller connect NAME" and "controller disconnect NAME": a pad plugged in, pulled out.
    script_.Define("controller", {2, 2,
                                  [&input](const ScriptCommand& c) {
                                      if (ScriptWord(c, 0) == "connect")
                                          input.ControllerConnected(ScriptWord(c, 1));
                                      else
                                          input.ControllerDisconnected(ScriptWord(c, 1));
                                  },
                                  [](const ScriptCommand& c) {
                                      return CheckChoice(c, {"connect", "disconnect"});
                                  }});
    // Whether an alert is open is known only when the command runs, so that is logged from the
    // action while the check covers just the word "press".
    script_.Define("alert", {1, 1,
                             [](const ScriptCommand& c) {
                                 if (!engine::Platform::Current().alert().Press())
                                     ScriptFailure(c, "no alert is open");
                             },
                             [](const ScriptCommand& c) { return CheckChoice(c, {"press"}); }});
}

void Runtime::DefineScriptCommands() {
    DefineDeviceCommands();
    // The optional fourth word is the method's argument; whether it may or must be there depends
    // on the method, which `CheckCall` looks up.
    script_.Define("call", {3, 4, CallMethod, CheckCall});
    script_.Define("set", {4, 4, SetField, CheckSet});
    // Has no check, so an unknown object or component type shows up only as an error line when the
    // command runs.
    script_.Define("dump", {2, 2, Dump});
    script_.Define(
        "timescale",
        {1, 1, [](const ScriptCommand& command) { engine::Time::SetTimeScale(Number(command, 0)); },
         [](const ScriptCommand& command) -> std::string {
             // The number test comes first because `Number` throws on other words; only then can
             // the range be compared. Both ends are allowed, so 0 is accepted.
             std::string problem = CheckNumbers(command, 0);
             if (!problem.empty()) return "timescale takes a number: " + problem;
             float scale = Number(command, 0);
             if (scale < 0 || scale > engine::Clock::kMaxTimeScale)
                 return fmt::format("timescale takes 0 to {}", engine::Clock::kMaxTimeScale);
             return "";
         }});
    script_.Define("load", {1, 1,
                            [](const ScriptCommand& command) {
                                engine::SceneManager::LoadScene(ScriptWord(command, 0));
                            },
                            [this](const ScriptCommand& command) -> std::string {
                                std::string scene = ScriptWord(command, 0);
                                // The action has no failure path of its own, so a scene outside
                                // the build list is turned down here, by an index below 0.
                                if (engine_->scenes().content().BuildIndexOf(scene) >= 0) return "";
                                return "no scene \"" + scene + "\" in the build list";
                            }});
    // These actions reach `input_` through `this` at each run instead of keeping a reference as
    // the device commands do.
    script_.Define("key", {2, 2,
                           [this](const ScriptCommand& command) {
                               std::string key = ScriptWord(command, 1);
                               if (ScriptWord(command, 0) == "down")
                                   input_->KeyDown(key);
                               else
                                   input_->KeyUp(key);
                           },
                           [](const ScriptCommand& command) -> std::string {
                               std::string action = ScriptWord(command, 0);
                               if (action != "down" && action != "up")
                                   return "key takes down or up";
                               if (!engine::KeyCodeFromName(ScriptWord(command, 1)))
                                   return "no key named \"" + ScriptWord(command, 1) + "\"";
                               return "";
                           }});
    script_.Define("quit", {0, 0, [](const ScriptCommand&) { engine::Application::Quit(); }});
}

}  // namespace app
