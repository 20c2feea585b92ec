#include "engine/render/art/Font.h"

#include <fmt/format.h>
#include <stb/stb_truetype.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

namespace engine {

namespace {

// A font file mapped read-only: only the parts read (the character map, the glyphs drawn) take
// memory, and the system can drop them again, where a copy on the heap would hold all of a
// 4 MB Japanese face for the few glyphs a run shows.
class MappedFile {
public:
    MappedFile() = default;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() {
        if (bytes_) munmap(bytes_, size_);
    }

    // False when the file cannot be opened; an empty file maps to no bytes.
    bool Map(const std::filesystem::path& file) {
        int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) return false;
        struct stat status {};
        if (fstat(descriptor, &status) == 0 && status.st_size > 0) {
            size_ = static_cast<size_t>(status.st_size);
            void* mapped = mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, descriptor, 0);
            bytes_ = mapped == MAP_FAILED ? nullptr : static_cast<unsigned char*>(mapped);
        }
        close(descriptor);
        return true;
    }

    const unsigned char* bytes() const { return bytes_; }

private:
    unsigned char* bytes_ = nullptr;
    size_t size_ = 0;
};

}  // namespace

struct Font::Face {
    MappedFile file;  // stb reads the file's bytes in place
    stbtt_fontinfo info{};
};

Font::Font() : face_(std::make_unique<Face>()) {}
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Font> font(new Font());
    Face& face = *font->face_;
    if (!face.file.Map(file)) {
        error = fmt::format("Cannot open the font \"{}\".", file.string());
        return nullptr;
    }
    const unsigned char* bytes = face.file.bytes();
    int offset = bytes ? stbtt_GetFontOffsetForIndex(bytes, 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&face.info, bytes, offset)) {
        // fmt rather than +: g++ 12 warns wrongly of overlapping copies in the concatenation.
        error = fmt::format("\"{}\" is not a TrueType font.", file.string());
        return nullptr;
    }
    font->name_ = file.stem().string();
    font->unitsToEm_ = stbtt_ScaleForMappingEmToPixels(&face.info, 1.0f);
    int ascent = 0, descent = 0, lineGap = 0;
    stbtt_GetFontVMetrics(&face.info, &ascent, &descent, &lineGap);
    font->ascent_ = static_cast<float>(ascent);
    font->descent_ = static_cast<float>(descent);
    font->lineGap_ = static_cast<float>(lineGap);
    return font;
}

int Font::GlyphIndex(char32_t codepoint) const {
    return stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint));
}

float Font::Advance(int glyph) const {
    int advance = 0, leftBearing = 0;
    stbtt_GetGlyphHMetrics(&face_->info, glyph, &advance, &leftBearing);
    return static_cast<float>(advance);
}

float Font::Kerning(int glyph, int nextGlyph) const {
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&face_->info, glyph, nextGlyph));
}

GlyphBox Font::Box(int glyph, float pixelsPerEm) const {
    float scale = unitsToEm_ * pixelsPerEm;
    GlyphBox box;
    stbtt_GetGlyphBitmapBox(&face_->info, glyph, scale, scale, &box.x0, &box.y0, &box.x1, &box.y1);
    return box;
}

void Font::Rasterize(int glyph, float pixelsPerEm, const GlyphBox& box, uint8_t* out,
                     int stride) const {
    float scale = unitsToEm_ * pixelsPerEm;
    stbtt_MakeGlyphBitmap(&face_->info, out, box.width(), box.height(), stride, scale, scale,
                          glyph);
}

std::filesystem::path FindSystemFont(const std::string& fileName) {
    namespace fs = std::filesystem;
    std::error_code failure;
    fs::path root = "/usr/share/fonts";
    for (fs::recursive_directory_iterator it(root, failure), end; !failure && it != end;
         it.increment(failure)) {
        if (it->path().filename() == fileName && it->is_regular_file(failure)) return it->path();
    }
    return {};
}

}  // namespace engine
