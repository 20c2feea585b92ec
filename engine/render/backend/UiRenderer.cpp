/*
 * Turns a frame's user interface into triangles and draws them over the default framebuffer with
 * two small GL programs, one textured and one for plain white. Initialize must succeed once with a
 * context current; until then Present only resets the statistics. Present then runs in a fixed
 * order: Collect fills the shared geometry from the draw list and GUI commands, Upload sends new
 * glyphs and the vertices to GL, and Draw issues one call for each run that is not empty. Laying
 * out text comes before the upload, so the glyphs TakeUploads hands over reach the texture before
 * the draw calls that read it.
 */
#include "engine/render/backend/UiRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/art/SpriteShapes.h"
#include "engine/render/backend/GlMipmaps.h"
#include "engine/render/backend/GlShaders.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Gui.h"
#include "engine/ui/ScreenFade.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

// Shared by both programs. Positions are pixels from the bottom left, mapped to clip space: on a
// screen 800 wide, x = 200 gives 200 / 800 * 2 - 1 = -0.5.
const char* const kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures hold premultiplied colour; the vertex colour tints and fades it.
const char* const kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(texel.rgb * vColor.rgb, texel.a) * vColor.a;
}
)";

// Opaque white tinted, as the textured program gives it, without reading a texel: a software
// renderer spends much of an interface's time filtering texels.
const char* const kUiSolidFragmentShader = R"(
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, 1.0) * vColor.a;
}
)";

struct UiProgram {
    GLuint id = 0;
    GLint screenSize = -1;
};

}  // namespace

// Owns the GL names. Each starts at 0, which the glDelete functions ignore, so a set-up that fails
// halfway can simply drop the object and free what was made so far. The context must be current at
// that moment.
struct UiRenderer::Gl {
    UiProgram textured;
    UiProgram solid;
    // Where uTexture lives in the textured program; the solid one has no sampler.
    GLint texture = -1;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    // Bytes allocated for vertexBuffer, not bytes in use; 0 until the first Upload.
    GLsizeiptr bufferBytes = 0;
    GLuint spriteTexture = 0;
    GLuint shrunkSpriteSampler = 0;  // the sprites through their mipmaps
    GLuint glyphTexture = 0;

    ~Gl() {
        glDeleteTextures(1, &spriteTexture);
        glDeleteSamplers(1, &shrunkSpriteSampler);
        glDeleteTextures(1, &glyphTexture);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteProgram(textured.id);
        glDeleteProgram(solid.id);
    }

    bool BuildPrograms(std::string& error);
    void MakeVertexArray();
    void MakeTextures(SpriteAtlas& sprites);
};

// --- Setting up ---

UiRenderer::UiRenderer() = default;
// Defined here, where Gl is a complete type: the unique_ptr could not delete it from the header.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::Initialize(std::string& error) {
    // Calling again after a success changes nothing; after a failure it tries afresh.
    if (gl_) return true;
    int version = epoxy_gl_version();
    if (version == 0) {
        error = "No OpenGL context is current.";
        return false;
    }
    // epoxy gives the version as ten times the major number plus the minor, so 33 is 3.3 and 30 is
    // 3.0.
    if (version < (epoxy_is_desktop_gl() ? 33 : 30)) {
        error = "The user interface needs OpenGL 3.3 (or OpenGL ES 3.0).";
        return false;
    }
    // Families that are already there, added through fonts() or by an earlier attempt, are kept
    // and the system's are not loaded again.
    if (!fonts_.hasFamilies() && !fonts_.AddSystemFonts(error)) return false;
    // This bold face goes only to the sprite atlas. Failing to load it does not stop the set-up,
    // so the message it may leave in `error` is cleared.
    std::unique_ptr<Font> lettering = Font::Load(FindSystemFont("DejaVuSans-Bold.ttf"), error);
    error.clear();
    sprites_.Build(lettering.get());

    auto gl = std::make_unique<Gl>();
    if (!gl->BuildPrograms(error)) return false;
    gl->MakeVertexArray();
    gl->MakeTextures(sprites_);
    if (GLenum failure = glGetError(); failure != GL_NO_ERROR) {
        error = "OpenGL error " + std::to_string(failure) + " while setting up the interface.";
        return false;
    }
    // Handed over only when everything has worked, so initialized() and Present never see a
    // half-built set. On the earlier returns the local pointer frees the objects.
    gl_ = std::move(gl);
    return true;
}

bool UiRenderer::Gl::BuildPrograms(std::string& error) {
    textured.id = gl::BuildProgram(kUiVertexShader, kUiFragmentShader, "User interface", error);
    if (!textured.id) return false;
    solid.id = gl::BuildProgram(kUiVertexShader, kUiSolidFragmentShader,
                                "User interface (solid colour)", error);
    if (!solid.id) return false;
    textured.screenSize = glGetUniformLocation(textured.id, "uScreenSize");
    solid.screenSize = glGetUniformLocation(solid.id, "uScreenSize");
    texture = glGetUniformLocation(textured.id, "uTexture");
    return true;
}

// The vertex array remembers the layout and the buffer's name. Upload may later give that same
// buffer new storage without setting the attributes again.
void UiRenderer::Gl::MakeVertexArray() {
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glEnableVertexAttribArray(2);
    // Normalized: the bytes 0 to 255 reach the shader as 0.0 to 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glBindVertexArray(0);
}

void UiRenderer::Gl::MakeTextures(SpriteAtlas& sprites) {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glGenTextures(1, &spriteTexture);
    glBindTexture(GL_TEXTURE_2D, spriteTexture);
    UploadRgbaWithMipmaps(sprites.width(), sprites.height(), sprites.TakePixels());
    // Read without the mipmaps unless shrunk (see UiTexture).
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sprites are shrunk to about a whole level (two texels a unit, at scale 1 or 2): one level
    // read bilinearly looks the same as two blended, at half the reads.
    glGenSamplers(1, &shrunkSpriteSampler);
    glSamplerParameteri(shrunkSpriteSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    glSamplerParameteri(shrunkSpriteSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(shrunkSpriteSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(shrunkSpriteSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // One byte of coverage a texel, read as premultiplied white. Left unwritten: each glyph goes
    // up with its empty border, and nothing else is read.
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, FontAtlas::kSize, FontAtlas::kSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Green, blue and alpha all repeat red, so coverage 0.5 reads as (0.5, 0.5, 0.5, 0.5) and one
    // fragment shader serves both glyphs and sprites.
    for (GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A})
        glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
    glBindTexture(GL_TEXTURE_2D, 0);
}

void UiRenderer::SetFramebufferSize(int width, int height) {
    // A negative size counts as 0, and Present draws nothing at 0, which also keeps the vertex
    // shader from dividing by zero.
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
}

// --- The frame ---

void UiRenderer::Present() {
    // Cleared before the early returns, so a frame that draws nothing reports zeros rather than
    // the last frame's counts.
    stats_ = {};
    if (!gl_ || width_ == 0 || height_ == 0) return;
    fonts_.BeginFrame();
    geometry_.Clear();
    Collect();
    stats_.vertices = static_cast<int>(geometry_.vertexCount());
    if (geometry_.vertexCount() == 0) return;
    Upload();
    Draw();
}

// Canvases back to front; the GUI over them, under the screen fade's overlay.
void UiRenderer::Collect() {
    std::vector<UiDrawItem> items = BuildUiDrawList();
    // The list is split at the first item of the fade's order or above, which relies on it being
    // sorted by that order. With no such item `overlay` is the end, and the last loop does
    // nothing.
    auto overlay = std::find_if(items.begin(), items.end(), [](const UiDrawItem& item) {
        return item.sortingOrder >= ScreenFade::kSortingOrder;
    });
    for (auto it = items.begin(); it != overlay; ++it)
        AddItem(*it);
    for (const GuiCommand& command : Gui::commands())
        AddGuiCommand(command);
    for (auto it = overlay; it != items.end(); ++it)
        AddItem(*it);
    stats_.items = static_cast<int>(items.size());
    stats_.guiCommands = static_cast<int>(Gui::commands().size());
}

void UiRenderer::AddItem(const UiDrawItem& item) {
    // Remembered so that Rotate turns this item's vertices alone, underlines included.
    size_t first = geometry_.vertexCount();
    if (item.kind == UiDrawItem::Kind::Image) {
        const Canvas* canvas = item.graphic ? item.graphic->canvas() : nullptr;
        float unitPixels = canvas ? canvas->ScaleFactor() : 1.0f;
        // Screen pixels per sprite texel, for nine-sliced borders: a canvas scale of 1.5 with two
        // texels a unit gives 0.75, so a border of 16 texels is 12 pixels wide.
        geometry_.AddImage(item, Sprite(item.sprite), unitPixels / kSpriteTexelsPerUnit);
    } else {
        // The layout is shared by all texts, so its quads and line spans must be used before the
        // next Layout call.
        layout_.Layout(fonts_, {item.text, item.rect, item.fontPixels, item.alignment, item.font});
        geometry_.AddText(layout_.quads(), item.color);
        if (item.underline) AddUnderlines(item);
    }
    geometry_.Rotate(first, item.pivot, item.rotation);
}

void UiRenderer::AddUnderlines(const UiDrawItem& item) {
    float pixels = static_cast<float>(layout_.pixelsPerEm());
    // At 28 pixels an em the line is 2 thick and the gap round(3.36) = 3, so a baseline at 40 puts
    // its bottom at 35. Small text still gets one whole pixel.
    float thickness = std::max(1.0f, std::round(pixels / 14));
    float gap = std::round(pixels * 0.12f);
    for (const TextLineSpan& span : layout_.lineSpans()) {
        float bottom = std::max(item.rect.y, span.baseline - gap - thickness);
        geometry_.AddRect(
            {std::round(span.left), bottom, std::round(span.right - span.left), thickness},
            sprites_.white(), item.color);
    }
}

// GUI rectangles are measured from the top of the screen.
void UiRenderer::AddGuiCommand(const GuiCommand& command) {
    // Flips to the bottom-left origin: on a screen 600 high, a rectangle at y = 10 and 20 high
    // starts at 600 - 10 - 20 = 570.
    Rect rect{command.rect.x, height_ - command.rect.y - command.rect.height, command.rect.width,
              command.rect.height};
    switch (command.kind) {
        case GuiCommand::Kind::Rect:
            geometry_.AddRect(rect, sprites_.white(), command.color);
            break;
        case GuiCommand::Kind::Texture:
            // Only the rectangle and colour are set; the fill and the rest keep the item's
            // defaults.
            guiItem_.rect = rect;
            guiItem_.color = command.color;
            geometry_.AddImage(guiItem_, Sprite(command.texture), 1.0f / kSpriteTexelsPerUnit);
            break;
        case GuiCommand::Kind::Label:
            layout_.Layout(fonts_, {command.text, rect, static_cast<float>(command.fontSize),
                                    Text::Alignment::UpperLeft, ""});
            geometry_.AddText(layout_.quads(), command.color);
            break;
    }
}

// A name no sprite has draws as a solid colour, so that the mistake shows; it is logged once.
const SpriteFrame& UiRenderer::Sprite(const std::string& name) {
    // An empty name asks for a plain rectangle and is not logged.
    if (name.empty()) return sprites_.white();
    if (const SpriteFrame* frame = sprites_.Find(name)) return *frame;
    if (unknownSprites_.insert(name).second)
        Log::Error("The sprite \"" + name + "\" is not known; it is drawn as a solid colour.");
    return sprites_.white();
}

void UiRenderer::Upload() {
    std::vector<GlyphUpload> glyphs = fonts_.TakeUploads();
    if (!glyphs.empty()) {
        glBindTexture(GL_TEXTURE_2D, gl_->glyphTexture);
        // Coverage rows are packed without padding. At the default alignment of 4, a glyph 5 wide
        // would be read as if its rows were 8 bytes apart.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        for (const GlyphUpload& glyph : glyphs)
            glTexSubImage2D(GL_TEXTURE_2D, 0, glyph.x, glyph.y, glyph.width, glyph.height, GL_RED,
                            GL_UNSIGNED_BYTE, glyph.coverage.data());
    }
    // Left bound for Draw, which unbinds it when done.
    glBindVertexArray(gl_->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl_->vertexBuffer);
    auto bytes = static_cast<GLsizeiptr>(geometry_.vertexCount() * sizeof(UiVertex));
    // With 1000 bytes allocated, a need of 1100 grows the buffer to 2000, and a need of 5000 to
    // 5000. The new storage is empty until the copy below fills it.
    if (bytes > gl_->bufferBytes) {
        // Grown in steps, so that a busier frame seldom needs a new buffer.
        gl_->bufferBytes = std::max<GLsizeiptr>(bytes, gl_->bufferBytes * 2);
        glBufferData(GL_ARRAY_BUFFER, gl_->bufferBytes, nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, geometry_.vertices().data());
}

void UiRenderer::Draw() {
    // The state is set in full, since whatever drew before may have left it otherwise. Depth is
    // off because the order of the triangles alone decides what covers what.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width_, height_);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // Premultiplied colour; the framebuffer's alpha stays opaque.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The textured program comes last on purpose: glUniform1i below acts on the program in use,
    // and `texturedInUse` starts as true.
    for (const UiProgram* program : {&gl_->solid, &gl_->textured}) {
        glUseProgram(program->id);
        glUniform2f(program->screenSize, static_cast<float>(width_), static_cast<float>(height_));
    }
    glUniform1i(gl_->texture, 0);
    glActiveTexture(GL_TEXTURE0);
    bool texturedInUse = true;
    for (const UiBatch& batch : geometry_.batches()) {
        // A run can stay empty when its rectangle had no area, as Quad adds nothing for those.
        if (batch.vertexCount == 0) continue;
        bool solid = batch.texture == UiTexture::None;
        // The two flags are equal exactly when the wrong program is in use, so neighbouring
        // textured runs do not switch it.
        if (solid == texturedInUse) glUseProgram(solid ? gl_->solid.id : gl_->textured.id);
        texturedInUse = !solid;
        if (!solid) BindTexture(batch.texture);
        glDrawArrays(GL_TRIANGLES, batch.firstVertex, batch.vertexCount);
        ++stats_.drawCalls;
    }
    // A sampler left on unit 0 would override the filtering of whatever texture is bound there
    // next.
    glBindSampler(0, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void UiRenderer::BindTexture(UiTexture texture) {
    bool glyphs = texture == UiTexture::Glyphs;
    glBindTexture(GL_TEXTURE_2D, glyphs ? gl_->glyphTexture : gl_->spriteTexture);
    // Set every time: sampler 0 gives filtering back to the texture's own settings. If the mipmap
    // sampler stayed on for glyphs, their single-level texture would be incomplete and text would
    // not show properly.
    glBindSampler(0, texture == UiTexture::ShrunkSprites ? gl_->shrunkSpriteSampler : 0);
}

}  // namespace engine
