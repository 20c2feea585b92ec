/*
 * Delivers log lines to the registered sinks. Log::Write builds one LogEntry, stamps it from the
 * installed source and hands it to the sinks in the order they were added; each sink then prints,
 * files or keeps it. The sink list and the stamp source are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>

namespace engine {

namespace {
std::vector<LogSink*>& Sinks() {
    // Built on first use, so a sink can be added while other globals are still being constructed.
    static std::vector<LogSink*> sinks;
    return sinks;
}
std::function<LogStamp()>& StampSource() {
    static std::function<LogStamp()> source;
    return source;
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    LogEntry entry;
    // Calling an empty std::function would throw; without a source the entry keeps its zeros.
    if (StampSource()) {
        LogStamp stamp = StampSource()();
        entry.frame = stamp.frame;
        entry.gameTime = stamp.gameTime;
        entry.realTime = stamp.realTime;
    }
    entry.level = level;
    entry.text = std::string(text);
    // A sink may remove itself while writing; work on a copy of the list.
    std::vector<LogSink*> sinks = Sinks();
    for (LogSink* sink : sinks) sink->Write(entry);
}

void Log::AddSink(LogSink* sink) { Sinks().push_back(sink); }

void Log::RemoveSink(LogSink* sink) {
    auto& sinks = Sinks();
    // Drops every occurrence of the pointer, and does nothing if it was not added.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void Log::SetStampSource(std::function<LogStamp()> source) { StampSource() = std::move(source); }

const char* BoolText(bool value) { return value ? "True" : "False"; }

std::string NumberText(double value) {
    if (value == 0) return "0";  // no "-0"
    // A float 0.35 widened to double is 0.34999999404, which seven digits bring back to 0.35.
    // Large values turn to exponents: 1234567890 gives 1.234568e+09.
    return fmt::format("{:.7g}", value);
}

void TerminalLogSink::Write(const LogEntry& entry) {
    FILE* stream = entry.level == LogLevel::Error ? stderr : stdout;
    std::fprintf(stream, "%s\n", entry.text.c_str());
    std::fflush(stream);
}

std::string FormatLogLine(const LogEntry& entry) {
    return fmt::format("{}\t{:.4f}\t{:.4f}\t{}\t{}", entry.frame, entry.gameTime, entry.realTime,
                       entry.level == LogLevel::Error ? 'E' : 'I', entry.text);
}

FileLogSink::FileLogSink(const std::string& path) : file_(path, std::ios::out | std::ios::trunc) {}

void FileLogSink::Write(const LogEntry& entry) {
    if (!file_.is_open()) return;
    // A successful write need not reset errno, so an old value could otherwise be reported as the
    // reason.
    errno = 0;
    file_ << FormatLogLine(entry) << '\n';
    file_.flush();
    if (file_.good()) return;
    failure_ = errno ? std::strerror(errno) : "the file took no more";
    // Closing makes the is_open test above drop later entries, which also preserves this first
    // reason.
    file_.close();
}

bool CaptureLogSink::Contains(std::string_view text) const { return Count(text) > 0; }

int CaptureLogSink::Count(std::string_view text) const {
    // Counts entries, not occurrences: a text found twice in one entry adds 1.
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [&](const LogEntry& e) {
        return e.text.find(text) != std::string::npos;
    }));
}

std::vector<std::string> CaptureLogSink::Lines() const {
    std::vector<std::string> lines;
    for (const auto& e : entries) lines.push_back(e.text);
    return lines;
}

std::vector<std::string> CaptureLogSink::Errors() const {
    std::vector<std::string> lines;
    for (const auto& e : entries)
        if (e.level == LogLevel::Error) lines.push_back(e.text);
    return lines;
}

}  // namespace engine
