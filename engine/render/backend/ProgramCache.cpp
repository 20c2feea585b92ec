#include "engine/render/backend/ProgramCache.h"

#include "engine/core/Log.h"
#include "engine/render/backend/GlProgramCache.h"

#include <epoxy/gl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// A kept file: this header, then the driver's binary.
constexpr char kMagic[8] = {'S', 'K', 'Y', 'P', 'R', 'O', 'G', '1'};
struct FileHeader {
    char magic[8];
    uint64_t key;
    uint32_t binaryFormat;
    uint32_t binaryLength;
};
// Far beyond any of the game's programs: a longer file is not one of ours.
constexpr uint32_t kLongestBinary = 64u << 20;

struct CacheState {
    std::filesystem::path folder;
    ProgramCacheCounts counts;
    bool reportedWriteFailure = false;
};

CacheState& State() {
    static CacheState state;
    return state;
}

// Programs can be read back and loaded: OpenGL 4.1, its extension, or OpenGL ES 3.0, with at
// least one binary format.
bool ContextKeepsBinaries() {
    bool api = epoxy_is_desktop_gl()
                   ? epoxy_gl_version() >= 41 || epoxy_has_gl_extension("GL_ARB_get_program_binary")
                   : epoxy_gl_version() >= 30;
    if (!api) return false;
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
}

bool CacheInUse() {
    return !State().folder.empty() && ContextKeepsBinaries();
}

// FNV-1a over the driver's names and every source, each part closed by a zero byte, so that a
// binary is only ever offered to the driver and the sources that made it.
uint64_t KeyOf(const gl::ProgramSources& sources) {
    uint64_t hash = 14695981039346656037ull;
    auto add = [&hash](const char* text) {
        std::string_view part = text ? text : "";
        for (unsigned char c : part)
            hash = (hash ^ c) * 1099511628211ull;
        hash = hash * 1099511628211ull;  // the closing zero
    };
    for (GLenum name : {GL_VENDOR, GL_RENDERER, GL_VERSION})
        add(reinterpret_cast<const char*>(glGetString(name)));
    for (const char* part :
         {sources.versionLine, sources.prelude, sources.defines, sources.vertex, sources.fragment})
        add(part);
    return hash;
}

std::filesystem::path FileFor(uint64_t key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.program", static_cast<unsigned long long>(key));
    return State().folder / name;
}

// False when there is no such file.
bool ReadWhole(const std::filesystem::path& path, std::vector<char>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The header when `bytes` is a whole kept file for `key`.
bool ReadHeader(const std::vector<char>& bytes, uint64_t key, FileHeader& header) {
    if (bytes.size() < sizeof header) return false;
    std::memcpy(&header, bytes.data(), sizeof header);
    return std::memcmp(header.magic, kMagic, sizeof kMagic) == 0 && header.key == key &&
           header.binaryLength > 0 && header.binaryLength <= kLongestBinary &&
           bytes.size() == sizeof header + header.binaryLength;
}

void Refuse(const std::filesystem::path& path) {
    ++State().counts.refused;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

// Written beside its final name and moved over it, so that a run cut short never leaves half a
// file under the name.
bool WriteWhole(const std::filesystem::path& path, const FileHeader& header,
                const std::vector<char>& binary, std::string& failure) {
    std::error_code error;
    std::filesystem::create_directories(path.parent_path(), error);
    if (error) {
        failure = error.message();
        return false;
    }
    std::filesystem::path partial = path;
    partial += ".part-" + std::to_string(::getpid());
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&header), sizeof header);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        if (!out.flush()) {
            failure = "cannot write " + partial.string();
            out.close();
            std::filesystem::remove(partial, error);
            return false;
        }
    }
    std::filesystem::rename(partial, path, error);
    if (!error) return true;
    failure = error.message();
    std::filesystem::remove(partial, error);
    return false;
}

}  // namespace

void KeepShaderProgramsIn(std::filesystem::path folder) {
    State() = CacheState{std::move(folder), {}, false};
}

ProgramCacheCounts ProgramCacheCountsSoFar() {
    return State().counts;
}

namespace gl {

unsigned LoadKeptProgram(const ProgramSources& sources) {
    if (!CacheInUse()) return 0;
    uint64_t key = KeyOf(sources);
    std::filesystem::path path = FileFor(key);
    std::vector<char> bytes;
    if (!ReadWhole(path, bytes)) return 0;
    FileHeader header{};
    if (!ReadHeader(bytes, key, header)) {
        Refuse(path);
        return 0;
    }
    GLuint program = glCreateProgram();
    glProgramBinary(program, header.binaryFormat, bytes.data() + sizeof header,
                    static_cast<GLsizei>(header.binaryLength));
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked) {
        ++State().counts.loaded;
        return program;
    }
    // A format the driver does not know is an error of the call; it is answered by compiling.
    while (glGetError() != GL_NO_ERROR) {
    }
    glDeleteProgram(program);
    Refuse(path);
    return 0;
}

void AskForKeepableBinary(unsigned program) {
    if (CacheInUse()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void KeepProgram(const ProgramSources& sources, unsigned program) {
    if (!CacheInUse()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kLongestBinary) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    if (written <= 0) return;
    binary.resize(static_cast<size_t>(written));
    FileHeader header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.key = KeyOf(sources);
    header.binaryFormat = format;
    header.binaryLength = static_cast<uint32_t>(written);
    std::string failure;
    if (WriteWhole(FileFor(header.key), header, binary, failure)) {
        ++State().counts.written;
        return;
    }
    if (State().reportedWriteFailure) return;
    State().reportedWriteFailure = true;
    Log::Info("Shader programs are not kept between runs (" + failure +
              "); they are compiled at each start.");
}

void CountCompiledProgram() {
    ++State().counts.compiled;
}

}  // namespace gl

}  // namespace engine
