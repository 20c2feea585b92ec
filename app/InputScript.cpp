/*
 * Reads a script of timed commands and runs them as the clock reaches them. Commands are first
 * defined by name; Parse then splits and checks each line against those definitions and keeps the
 * result sorted by time, and RunDue walks that list once from front to back. Because names,
 * argument counts and times are checked while reading, a bad script is refused before any of its
 * commands has run.
 */
#include "app/InputScript.h"

#include "app/RunLimits.h"

#include "engine/core/Content.h"
#include "engine/core/FileText.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <sstream>

namespace app {

// Each turn skips one space or takes one whole word. The line `2 call "Main Menu" [0, 1]` gives
// four words: 2, call, "Main Menu" with its quotes, and [0, 1].
std::vector<std::string> SplitScriptLine(const std::string& line) {
    std::vector<std::string> words;
    size_t i = 0;
    while (i < line.size()) {
        if (std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            // Keep the quotes so that a quoted value stays a JSON string.
            size_t start = i++;
            while (i < line.size() && line[i] != '"') {
                // Steps over the escaped character as well, so that \" does not end the word. A
                // backslash at the very end of the line has nothing to skip and leads to the error
                // below.
                if (line[i] == '\\' && i + 1 < line.size()) ++i;
                ++i;
            }
            if (i >= line.size()) throw ScriptError("a quote is not closed");
            ++i;
            word = line.substr(start, i - start);
        } else if (line[i] == '[' || line[i] == '{') {
            // Depth counts nested brackets: [0,[1,2]] goes 1, 2, 1, 0, and the word ends where it
            // returns to 0. The loop leaves `i` on that last bracket, hence the step past it
            // afterwards.
            int depth = 0;
            size_t start = i;
            for (; i < line.size(); ++i) {
                if (line[i] == '[' || line[i] == '{') ++depth;
                if (line[i] == ']' || line[i] == '}') --depth;
                if (depth == 0) break;
            }
            if (depth != 0) throw ScriptError("a bracket is not closed");
            ++i;
            word = line.substr(start, i - start);
        } else {
            size_t start = i;
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            word = line.substr(start, i - start);
        }
        words.push_back(word);
    }
    return words;
}

namespace {
// Plain decimal seconds ("2", "0.25", "1.5e2"): not hexadecimal, not "inf" or "nan", not past
// the longest run, which a command could never reach.
std::optional<double> ReadScriptTime(const std::string& word) {
    size_t i = 0, digits = 0;
    auto skipDigits = [&] {
        size_t start = i;
        while (i < word.size() && std::isdigit(static_cast<unsigned char>(word[i])))
            ++i;
        return i - start;
    };
    // No sign is accepted, so "-1" yields no digits and is refused, which keeps times from being
    // negative. Digits on both sides of the point are added up: ".5" and "2." pass, "." does not.
    digits += skipDigits();
    if (i < word.size() && word[i] == '.') {
        ++i;
        digits += skipDigits();
    }
    if (digits == 0) return std::nullopt;
    if (i < word.size() && (word[i] == 'e' || word[i] == 'E')) {
        ++i;
        if (i < word.size() && (word[i] == '+' || word[i] == '-')) ++i;
        if (skipDigits() == 0) return std::nullopt;
    }
    if (i != word.size()) return std::nullopt;
    // The whole word has been matched by now, so strtod sees only plain decimals. "1e999" becomes
    // infinity and fails the comparison below.
    double time = std::strtod(word.c_str(), nullptr);
    if (!(time <= kLongestRun)) return std::nullopt;
    return time;
}

// "text" -> text, for words that name things rather than carry values.
std::string Unquote(const std::string& word) {
    if (word.size() >= 2 && word.front() == '"' && word.back() == '"') {
        try {
            // Parsing as JSON resolves the escapes. Text that is not valid JSON, such as "a\dir",
            // only loses its outer quotes and keeps its backslash.
            return nlohmann::json::parse(word).get<std::string>();
        } catch (const nlohmann::json::exception&) {
            return word.substr(1, word.size() - 2);
        }
    }
    return word;
}
}  // namespace

nlohmann::json ParseScriptValue(const std::string& word) {
    try {
        return engine::ParseJsonText(word);
    } catch (const engine::JsonTextError&) {
        return word;
    }
}

void InputScript::Define(const std::string& name, Handler handler) {
    // Defining a name again replaces its handler. Commands must be defined before Parse, which
    // refuses names it does not find here.
    handlers_[name] = std::move(handler);
}

void InputScript::Parse(const std::string& text, const std::string& label) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // Filled apart from commands_, so a script that fails halfway leaves the earlier commands and
    // the position in them untouched.
    std::vector<ScriptCommand> parsed;
    while (std::getline(in, line)) {
        ++number;
        // Always throws; the code after each call relies on that, as when `time` and `handler` are
        // used without another test.
        auto fail = [&](const std::string& message) {
            throw ScriptError(fmt::format("{}: line {}: {}", label, number, message));
        };
        std::vector<std::string> words;
        try {
            words = SplitScriptLine(line);
        } catch (const ScriptError& e) {
            fail(e.what());
        }
        if (words.empty() || words[0].front() == '#') continue;
        ScriptCommand command;
        command.line = number;
        std::optional<double> time = ReadScriptTime(words[0]);
        if (!time)
            fail(fmt::format("\"{}\" is not a time in seconds (a decimal number from 0 to {})",
                             words[0], kLongestRun));
        command.time = *time;
        if (words.size() < 2) fail("a command is missing after the time");
        command.name = words[1];
        auto handler = handlers_.find(command.name);
        if (handler == handlers_.end()) fail("unknown command \"" + command.name + "\"");
        for (size_t i = 2; i < words.size(); ++i)
            command.words.push_back(words[i]);
        size_t count = command.words.size();
        if (count < handler->second.minWords || count > handler->second.maxWords)
            fail(fmt::format("\"{}\" takes {} to {} arguments, got {}", command.name,
                             handler->second.minWords, handler->second.maxWords, count));
        if (handler->second.check) {
            // Runs while the script is read, so wrong arguments stop it here with their line
            // number and not in the middle of the run.
            std::string problem = handler->second.check(command);
            if (!problem.empty()) fail(problem);
        }
        parsed.push_back(std::move(command));
    }
    // Lines may stand in any order, but RunDue stops at the first command that is not due and so
    // needs them sorted. The stable sort keeps commands with equal times in the order written.
    std::stable_sort(
        parsed.begin(), parsed.end(),
        [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    commands_ = std::move(parsed);
    next_ = 0;
}

void InputScript::ParseFile(const std::string& path) {
    std::string text;
    try {
        text = engine::ReadFileText(path, engine::kMaxScriptFileBytes, "an input script");
    } catch (const engine::FileTextError& e) {
        // Rethrown as a ScriptError, so a caller has one type to catch for an unreadable file and
        // a bad line alike.
        throw ScriptError(path + ": " + e.what());
    }
    Parse(text, path);
}

void InputScript::RunDue(double realTime) {
    // A tiny tolerance: a command at 1.0 runs in the frame that reaches 1.0 in sums of 1/60.
    while (next_ < commands_.size() && commands_[next_].time <= realTime + 1e-9) {
        // The position moves on before the handler runs, so a command that throws is not run
        // again. A handler must not call Parse on this script, since that would replace the list
        // this reference points into.
        const ScriptCommand& command = commands_[next_++];
        handlers_.at(command.name).run(command);
    }
}

std::string ScriptWord(const ScriptCommand& command, size_t index) {
    // `index` counts from 0 after the command's name; at() throws when it is out of range, so a
    // handler should read optional words only after checking how many there are.
    return Unquote(command.words.at(index));
}

}  // namespace app
