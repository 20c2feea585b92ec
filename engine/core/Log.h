#pragma once
// The engine log: info and error lines, written to every installed sink. Each line carries the
// frame number, game time and real time of the moment it was written.

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Error };

struct LogEntry {
    int64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
    LogLevel level = LogLevel::Info;
    std::string text;
};

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
};

struct LogStamp {
    int64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // Sinks are not owned; remove a sink before it is destroyed.
    static void AddSink(LogSink* sink);
    static void RemoveSink(LogSink* sink);
    // Where the stamps come from; the engine installs its clock, nothing means zeros.
    static void SetStampSource(std::function<LogStamp()> source);
};

// "True" or "False", the way the game prints booleans.
const char* BoolText(bool value);
// A number as the game prints it: up to 7 significant digits, no trailing zeros ("1", "0.35").
std::string NumberText(double value);

// Info lines to stdout, errors to stderr, as plain text.
class TerminalLogSink : public LogSink {
public:
    void Write(const LogEntry& entry) override;
};

// One tab-separated line per message: frame, game time, real time, I or E, text.
class FileLogSink : public LogSink {
public:
    explicit FileLogSink(const std::string& path);
    bool IsOpen() const { return file_.is_open(); }
    void Write(const LogEntry& entry) override;
    // Why a write failed (a full disk), after which the file gets nothing more; empty while
    // every line reached it.
    const std::string& failure() const { return failure_; }

private:
    std::ofstream file_;
    std::string failure_;
};

// Keeps every entry, for tests.
class CaptureLogSink : public LogSink {
public:
    CaptureLogSink() { Log::AddSink(this); }
    ~CaptureLogSink() override { Log::RemoveSink(this); }
    CaptureLogSink(const CaptureLogSink&) = delete;
    CaptureLogSink& operator=(const CaptureLogSink&) = delete;

    void Write(const LogEntry& entry) override { entries.push_back(entry); }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    std::vector<std::string> Lines() const;
    std::vector<std::string> Errors() const;
    void Clear() { entries.clear(); }

    std::vector<LogEntry> entries;
};

std::string FormatLogLine(const LogEntry& entry);

}  // namespace engine
