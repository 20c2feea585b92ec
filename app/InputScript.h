#pragma once
// The headless runner's input script: timed commands, one a line,
//     <real seconds> <command> <arguments>
// A command runs at the start of the first frame whose simulated real time has reached its
// time. Arguments that hold spaces are double-quoted; values are JSON ("text", 3, [0,1,0]).
// Lines starting with '#' and blank lines are ignored. docs/headless.md lists the commands.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

struct ScriptCommand {
    double time = 0;
    int line = 0;
    std::string name;                // "key", "call", ...
    std::vector<std::string> words;  // the arguments as written (quotes removed)
};

// A script that cannot be read; the message names the line.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Splits a line into words: double quotes group words (with \" and \\ escapes), and a word
// that opens a bracket runs to its closing bracket.
std::vector<std::string> SplitScriptLine(const std::string& line);

// A word that names something (an object, a component, a key), quotes removed.
std::string ScriptWord(const ScriptCommand& command, size_t index);

// Parses a value argument as JSON; a bare word that is not JSON reads as a string.
nlohmann::json ParseScriptValue(const std::string& word);

class InputScript {
public:
    // What a command does and how many words it takes (min, max).
    struct Handler {
        size_t minWords = 0;
        size_t maxWords = 0;
        std::function<void(const ScriptCommand&)> run;
        // Checks the words when the script is read; returns what is wrong, or "".
        std::function<std::string(const ScriptCommand&)> check = nullptr;
    };

    void Define(const std::string& name, Handler handler);
    bool IsDefined(const std::string& name) const { return handlers_.count(name) > 0; }

    // Throws ScriptError naming the line (unknown command, wrong arguments, bad time).
    void Parse(const std::string& text, const std::string& label);
    void ParseFile(const std::string& path);

    // Runs every command whose time has come.
    void RunDue(double realTime);
    bool Finished() const { return next_ >= commands_.size(); }
    const std::vector<ScriptCommand>& commands() const { return commands_; }

private:
    std::map<std::string, Handler> handlers_;
    std::vector<ScriptCommand> commands_;
    size_t next_ = 0;
};

}  // namespace app
