#pragma once
// The renderer's pass over MeshRenderers: the built-in shapes and meshes built in code, drawn
// instanced. Opaque shapes are gathered into batches of the same mesh and pattern, one draw
// call each; see-through ones are handed back to be drawn one by one, back to front, among the
// other see-through things. Internal to engine/render.

#include "engine/render/art/Mesh.h"
#include "engine/render/art/PrimitiveMeshes.h"
#include "engine/render/backend/GlFrame.h"
#include "engine/render/backend/GlRenderer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
class MeshRenderer;
}  // namespace engine

namespace engine::gl {

// Triangles of a mesh that all face one way: while the camera is behind all their planes, every
// one of them would be culled as a back face, after a software renderer had worked out its
// corners, so they need not be drawn at all.
struct FacingGroup {
    Vector3 normal{0, 0, 0};  // outward, in the mesh's own axes
    float nearestPlane = 0;   // the least normal · corner over the group
    Vector3 centre{0, 0, 0};  // of the box around its corners
    float radius = 0;
    int first = 0, count = 0;  // vertices, from the mesh's first
};

// A large mesh's triangles ordered by the way they face: groups of one outward normal (bit for
// bit), largest first, then the rest (round parts, directions with few faces) in their own
// order, which are always drawn. A mesh of few triangles keeps its order and has no groups.
struct FacingOrder {
    std::vector<MeshVertex> triangles;
    std::vector<FacingGroup> groups;
};
FacingOrder GroupByFacing(const std::vector<MeshVertex>& triangles);

// Whether the camera, at `camera` in the mesh's own axes, may see the front of a face of the
// group: it is not clearly behind every one of their planes.
bool MaySeeFront(const FacingGroup& group, const Vector3& camera);

class MeshPass {
public:
    MeshPass() = default;
    ~MeshPass();
    MeshPass(const MeshPass&) = delete;
    MeshPass& operator=(const MeshPass&) = delete;

    // In the current context; false with `error` set when the program does not build.
    bool Initialize(std::string& error);

    // One camera: gathers what the frustum touches, appending the see-through shapes to
    // `transparent`, and uploads the instances.
    void Gather(const FrameView& view, const Frustum& frustum,
                std::vector<TransparentItem>& transparent);
    void DrawOpaque(RenderStats& stats);
    // One see-through shape gathered by this camera's Gather.
    void DrawTransparent(int instance, RenderStats& stats);
    // Lets go of uploaded meshes nothing refers to any more; cheap to call every frame.
    void ForgetUnusedMeshes();

    // Where a batch's fog is worked out: once for each face (from its last corner), at the
    // corners and blended across, or at every pixel.
    enum class FogAt : uint32_t { Face, Corner, Pixel };
    // Of the six mesh programs, those built so far.
    int programsBuilt() const;

private:
    struct Instance {
        glm::mat4 model;
        glm::vec3 normalMatrix[3];  // columns
        glm::vec4 color;
        glm::vec4 emissiveAndTiling;
    };
    struct MeshSlot {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;   // 0 for built-in shapes, which share one buffer
        unsigned elementBuffer = 0;  // LastCornerIndices of the vertices; 0 for built-in shapes
        int first = 0;
        int count = 0;
        float longestEdge = 0;             // of its triangles, in the mesh's own units
        bool oneColourFaces = true;        // every triangle one colour and one glow
        std::weak_ptr<const Mesh> source;  // empty for built-in shapes
        std::vector<MeshPiece> pieces;     // of a mesh built in pieces
        // Of a large mesh in one piece, its vertices ordered by the way its faces look; those
        // in no group (round parts, few faces one way) follow the last group and always draw.
        std::vector<FacingGroup> facings;
    };
    struct Batch {
        uint32_t key;     // mesh slot, fog, pattern and mirroring: what one draw call can share
        uint32_t facing;  // the slot's facing groups the camera may see, a bit each
        uint32_t instance;
    };
    // Pieces in view that follow each other in a mesh built in pieces, drawn in one call.
    struct PieceRun {
        uint32_t key;
        uint32_t instance;  // of piecedInstances_
        int first, count;   // vertices, from the mesh's first
        bool firstOfShape;
    };

    struct Uniforms {
        int viewProjection, pattern, cameraPosition, sunDirection, sunLight, ambientSky,
            ambientGround, pointLightCount, pointLights, pointLightColors, fogColor, fogStart,
            fogInverseRange;
    };
    // Shapes without a pattern are drawn by programs that read no texture; faces long against
    // the fog's range by ones that fog each pixel rather than each corner, and faces short
    // against it by ones that fog each face.
    struct Program {
        unsigned id = 0;
        Uniforms u{};
        bool failed = false;  // did not build: its shapes are left out (said once)
    };
    static int ProgramIndex(bool patterned, FogAt fog) {
        return (patterned ? 3 : 0) + static_cast<int>(fog);
    }

    bool BuildProgram(Program& program, int index, std::string& error);
    // Built on first use; false when it does not build.
    bool HasProgram(int index);
    static int ProgramIndexOf(uint32_t key);
    static void SetFrameUniforms(const Program& program, const FrameView& view);
    void UploadShapes();
    void BuildPatterns();
    // The distant cut of a model (or the coarse cut of a round built-in shape) is drawn while
    // its bounding sphere spans less than this angle
    // (radians) seen from the camera: some 25 pixels across on a 720-pixel-high screen.
    static constexpr float kSmallAngle = 0.02f;
    int SlotFor(const MeshRenderer& renderer, bool small);
    static bool ShowsSmall(const FrameView& view, const Vector3& centre, float radius);
    int UploadMesh(const std::shared_ptr<const Mesh>& mesh);
    // The bits of the slot's facing groups that may show from the camera; all bits without groups.
    static uint32_t FacingSeen(const MeshSlot& slot, const glm::mat4& model, const Vector3& camera);
    unsigned MakeVertexArray(unsigned vertexBuffer, unsigned elementBuffer);
    static unsigned UploadLastCornerIndices(const std::vector<uint32_t>& indices);
    void GatherPieces(uint32_t key, const Instance& instance, const FrameView& view,
                      const Frustum& frustum);
    void UploadInstances();
    // Program, vertices, instances from `firstInstance` on, pattern and winding for `key`.
    void Bind(uint32_t key, uint32_t firstInstance);
    void Draw(uint32_t key, uint32_t facing, uint32_t firstInstance, int instances,
              RenderStats& stats);
    void Draw(const PieceRun& run, RenderStats& stats);
    // `count` vertices from the slot's `first` on; by the last-corner indices where the
    // program reads only positions from a face's other corners.
    void DrawVertices(uint32_t key, int first, int count, int instances);
    static uint32_t KeyOf(int slot, FogAt fog, int pattern, bool mirrored);

    Program programs_[6];  // by ProgramIndex
    unsigned shapeBuffer_ = 0;
    unsigned shapeElements_ = 0;
    unsigned instanceBuffer_ = 0;
    std::vector<unsigned> patterns_;
    // The built-in shapes' full cuts, then their coarse ones, then meshes built in code.
    static constexpr int kBuiltInSlots = 2 * kMeshShapeCount;
    std::vector<MeshSlot> slots_;
    std::vector<int> freeSlots_;
    std::unordered_map<uint64_t, int> slotOfMesh_;
    // Reused from frame to frame, so that drawing allocates nothing once warmed up.
    std::vector<Instance> opaqueInstances_;
    std::vector<Instance> transparentInstances_;
    std::vector<Batch> opaque_;
    std::vector<Instance> piecedInstances_;  // opaque, drawn by pieceRuns_
    std::vector<PieceRun> pieceRuns_;
    std::vector<uint32_t> transparentKeys_;  // of transparentInstances_, one each
    std::vector<Instance> upload_;
    size_t instanceCapacity_ = 0;
    int framesSinceSweep_ = 0;
};

// Whether a mesh's pieces are drawn last first: when its last piece lies nearer the way the
// camera looks from than its first.
bool LastPieceFirst(const std::vector<MeshPiece>& pieces, const glm::mat4& model,
                    const Vector3& cameraForward);

// Indices that draw a triangle list (three vertices a triangle, from `base` on) with fewer
// vertices to work out. A face drawn one colour all over takes everything but its position from
// its last corner, so each triangle keeps its own last corner and its other corners point to the
// last corner of some triangle at the same position, bit for bit, or where there is none to the
// first corner there. The index of vertex i stays at i, so a range of vertices is the same range
// of indices.
std::vector<uint32_t> LastCornerIndices(const std::vector<MeshVertex>& triangles, uint32_t base);

}  // namespace engine::gl
