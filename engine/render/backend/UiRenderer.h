#pragma once
// The user interface on top of the scene, as an engine module: in its Present step (after the
// scene renderer and the OnGUI pass) it draws the canvases' draw list back to front, the
// immediate-mode GUI over them, and the screen fade's overlay canvas over everything.
//
// Images are a solid colour or a sprite by name (SpriteAtlas.h), cut by their fill; sprites with
// borders ("rounded") stretch nine-sliced. Text is DejaVu Sans, with Droid Sans Fallback for the
// Japanese it lacks, wrapped and shrunk to fit its rectangle and clipped at its edges
// (UiTextLayout.h). Everything is one dynamic vertex buffer, drawn in runs of one texture.
//
//     engine::UiRenderer ui;
//     if (!ui.Initialize(error)) ...          // with the window's context current
//     ui.SetFramebufferSize(width, height);    // and again whenever the window resizes
//     engine.AddModule(sceneRenderer);
//     engine.AddModule(ui);                    // after the scene renderer
//
// It draws into the default framebuffer of the current GL context and leaves blending and the
// depth test off when it is done.

#include "engine/core/Engine.h"
#include "engine/render/art/FontAtlas.h"
#include "engine/render/art/SpriteAtlas.h"
#include "engine/render/backend/UiGeometry.h"
#include "engine/render/backend/UiTextLayout.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace engine {

struct GuiCommand;

// What the last frame drew.
struct UiRenderStats {
    int items = 0;        // draw-list items (images and texts)
    int guiCommands = 0;  // immediate-mode GUI commands
    int vertices = 0;
    int drawCalls = 0;
};

class UiRenderer : public EngineModule {
public:
    UiRenderer();
    // Frees the GL objects: destroy the renderer while its context is still current.
    ~UiRenderer() override;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Loads the fonts, draws the sprites and makes the GL objects in the current context.
    // False, with the reason in `error`, when there is no usable context or no DejaVu Sans;
    // the renderer then draws nothing.
    bool Initialize(std::string& error);
    bool initialized() const { return gl_ != nullptr; }

    // The size of the default framebuffer in pixels (the window's drawable size).
    void SetFramebufferSize(int width, int height);

    void Present() override;

    const UiRenderStats& lastFrame() const { return stats_; }
    const SpriteAtlas& sprites() const { return sprites_; }
    FontAtlas& fonts() { return fonts_; }

private:
    struct Gl;
    void Collect();
    void AddItem(const UiDrawItem& item);
    // Under each line the layout has just placed, inside the item's rectangle.
    void AddUnderlines(const UiDrawItem& item);
    void AddGuiCommand(const GuiCommand& command);
    const SpriteFrame& Sprite(const std::string& name);
    void Upload();
    void Draw();
    void BindTexture(UiTexture texture);

    std::unique_ptr<Gl> gl_;
    FontAtlas fonts_;
    SpriteAtlas sprites_;
    UiGeometry geometry_;
    UiTextLayout layout_;
    UiDrawItem guiItem_;  // reused for the GUI's textures
    std::set<std::string, std::less<>> unknownSprites_;
    UiRenderStats stats_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace engine
