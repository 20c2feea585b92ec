#include "engine/render/backend/GlMeshPass.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/art/ProceduralTextures.h"
#include "engine/render/backend/GlMipmaps.h"
#include "engine/render/backend/GlShaders.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace engine::gl {

namespace {

constexpr int kPatternSize = 128;
constexpr int kFramesBetweenSweeps = 120;
// 4-7 the placement's columns, 8-10 the normal matrix's, 11 colour, 12 glow.
constexpr GLuint kInstanceAttribute = 4;
constexpr GLuint kInstanceAttributes = 9;

void SetColor3(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

const void* Offset(size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

// A batch's key: mirroring in bit 0, the pattern in bits 1-7, where the fog is worked out in
// bits 8-9, and the mesh slot above them.
constexpr uint32_t kPatternMask = 0x7f;
constexpr int kFogShift = 8;
constexpr int kSlotShift = 10;

int PatternOf(uint32_t key) {
    return static_cast<int>((key >> 1) & kPatternMask);
}

MeshPass::FogAt FogOf(uint32_t key) {
    return static_cast<MeshPass::FogAt>((key >> kFogShift) & 3);
}

// Fogged at its corners, a face strays from the exact fog by up to a quarter of its length
// over the fog's range, where it crosses the fog's start or end: at most 1/16 under this span.
constexpr float kLongestCornerFoggedFace = 0.25f;
// Taking one corner's fog all over, a face strays by up to its length over the fog's range, in
// all of the fog: at most 1/20 of the way to the fog's colour under this span.
constexpr float kLongestFaceFoggedFace = 0.05f;

// Lamps light each corner by its distance: a face longer than this shows their fall-off by
// blending its corners' light across it; a shorter one takes one corner's light all over.
constexpr float kLongestLampLitFace = 1.0f;

// Without fog or lamps a face is one colour all over anyway: lit flat, with one colour and glow.
MeshPass::FogAt FogFor(float faceLength, bool oneColourFaces, const FrameView& view) {
    const RenderSettings& look = *view.look;
    bool fogged = look.fog && look.fogEnd > look.fogStart;
    float range = look.fogEnd - look.fogStart;
    bool lamps = view.lights && view.lights->count > 0;
    if (fogged && faceLength > kLongestCornerFoggedFace * range) return MeshPass::FogAt::Pixel;
    if (!oneColourFaces || (fogged && faceLength > kLongestFaceFoggedFace * range) ||
        (lamps && faceLength > kLongestLampLitFace))
        return MeshPass::FogAt::Corner;
    return MeshPass::FogAt::Face;
}

bool OneColourFaces(const std::vector<MeshVertex>& triangles) {
    for (size_t i = 0; i + 2 < triangles.size(); i += 3)
        for (size_t corner = 1; corner < 3; ++corner)
            if (triangles[i + corner].color != triangles[i].color ||
                triangles[i + corner].emissive != triangles[i].emissive)
                return false;
    return true;
}

float LongestEdge(const std::vector<MeshVertex>& triangles) {
    float longest = 0;
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const Vector3 &a = triangles[i].position, &b = triangles[i + 1].position,
                      &c = triangles[i + 2].position;
        longest =
            std::max({longest, glm::distance(a, b), glm::distance(b, c), glm::distance(c, a)});
    }
    return longest;
}

// Only the unpatterned program that fogs a face from its last corner reads nothing but the
// position from the other two; the others light, fog or pattern every corner from its own data.
bool DrawsFromLastCorners(uint32_t key) {
    return FogOf(key) == MeshPass::FogAt::Face &&
           PatternOf(key) == static_cast<int>(ProceduralTexture::None);
}

struct PositionBits {
    uint32_t bits[3];
    bool operator==(const PositionBits& other) const {
        return std::memcmp(bits, other.bits, sizeof(bits)) == 0;
    }
};

struct PositionBitsHash {
    size_t operator()(const PositionBits& key) const {
        uint64_t hash = key.bits[0] * 0x9E3779B97F4A7C15ull;
        hash = (hash ^ (hash >> 29) ^ key.bits[1]) * 0xBF58476D1CE4E5B9ull;
        hash = (hash ^ (hash >> 31) ^ key.bits[2]) * 0x94D049BB133111EBull;
        return static_cast<size_t>(hash ^ (hash >> 32));
    }
};

PositionBits BitsOf(const Vector3& position) {
    PositionBits key;
    std::memcpy(key.bits, &position, sizeof(key.bits));
    return key;
}

// A mesh needs this many triangles, and a direction this many faces, to be worth a group.
constexpr size_t kLeastFacingTriangles = 96;
constexpr size_t kLeastGroupTriangles = 8;
// One bit each in a batch's facing mask; the last bit stands for the ungrouped rest. Copies of a
// mesh seen from different sides are drawn apart, so a mesh is grouped only where its faces look
// a few ways (boxes set square, as a shelf's goods), most of them in groups.
constexpr size_t kMostFacingGroups = 6;
constexpr size_t kLeastGroupedShare = 4;  // a quarter at most left ungrouped
constexpr uint32_t kRestBit = 1u << 31;
// How far the camera must be behind a group's planes before the group is left out, in the
// mesh's own units and as a share of the way to the group: a face seen nearly edge-on is left to
// the renderer, whose corners snapped to its pixel grid can turn a sliver either way.
constexpr float kFacingMargin = 0.01f;
constexpr float kFacingSlope = 0.004f;

// Outward, from the winding the built-in shapes share (the renderer's front faces).
bool OutwardNormal(const MeshVertex* corners, Vector3& normal) {
    Vector3 cross = glm::cross(corners[1].position - corners[0].position,
                               corners[2].position - corners[0].position);
    float length = glm::length(cross);
    if (!(length > 0) || !std::isfinite(length)) return false;
    normal = cross / length;
    return true;
}

}  // namespace

FacingOrder GroupByFacing(const std::vector<MeshVertex>& triangles) {
    FacingOrder order;
    size_t triangleCount = triangles.size() / 3;
    if (triangleCount < kLeastFacingTriangles || triangles.size() % 3 != 0) {
        order.triangles = triangles;
        return order;
    }
    // Triangles by their normal's bits, in order of first appearance.
    std::unordered_map<PositionBits, size_t, PositionBitsHash> groupOf;
    std::vector<std::vector<size_t>> members;
    std::vector<Vector3> normals;
    std::vector<size_t> rest;
    for (size_t t = 0; t < triangleCount; ++t) {
        Vector3 normal;
        if (!OutwardNormal(&triangles[3 * t], normal)) {
            rest.push_back(t);
            continue;
        }
        auto [found, added] = groupOf.try_emplace(BitsOf(normal), members.size());
        if (added) {
            members.emplace_back();
            normals.push_back(normal);
        }
        members[found->second].push_back(t);
    }
    std::vector<size_t> byCount(members.size());
    for (size_t g = 0; g < byCount.size(); ++g)
        byCount[g] = g;
    std::stable_sort(byCount.begin(), byCount.end(), [&members](size_t a, size_t b) {
        return members[a].size() > members[b].size();
    });
    std::vector<bool> grouped(members.size(), false);
    size_t groupCount = 0;
    for (size_t g : byCount)
        if (groupCount < kMostFacingGroups && members[g].size() >= kLeastGroupTriangles) {
            grouped[g] = true;
            ++groupCount;
        }
    order.triangles.reserve(triangles.size());
    auto append = [&](size_t t) {
        order.triangles.insert(order.triangles.end(), triangles.begin() + 3 * t,
                               triangles.begin() + 3 * t + 3);
    };
    for (size_t g : byCount) {
        if (!grouped[g]) continue;
        FacingGroup group;
        group.normal = normals[g];
        group.first = static_cast<int>(order.triangles.size());
        group.nearestPlane = std::numeric_limits<float>::max();
        Vector3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
        for (size_t t : members[g]) {
            for (int corner = 0; corner < 3; ++corner) {
                const Vector3& position = triangles[3 * t + corner].position;
                group.nearestPlane = std::min(group.nearestPlane, glm::dot(group.normal, position));
                low = glm::min(low, position);
                high = glm::max(high, position);
            }
            append(t);
        }
        group.centre = (low + high) * 0.5f;
        group.radius = glm::length(high - low) * 0.5f;
        group.count = static_cast<int>(order.triangles.size()) - group.first;
        order.groups.push_back(group);
    }
    // The rest keeps its own order: the ungrouped directions' triangles and those with none.
    for (size_t g = 0; g < members.size(); ++g)
        if (!grouped[g]) rest.insert(rest.end(), members[g].begin(), members[g].end());
    if (rest.size() * kLeastGroupedShare > triangleCount) {
        order.groups.clear();
        order.triangles = triangles;
        return order;
    }
    std::sort(rest.begin(), rest.end());
    for (size_t t : rest)
        append(t);
    if (order.groups.empty()) order.triangles = triangles;
    return order;
}

bool MaySeeFront(const FacingGroup& group, const Vector3& camera) {
    float margin =
        kFacingMargin + kFacingSlope * (glm::distance(camera, group.centre) + group.radius);
    return glm::dot(group.normal, camera) >= group.nearestPlane - margin;
}

std::vector<uint32_t> LastCornerIndices(const std::vector<MeshVertex>& triangles, uint32_t base) {
    std::unordered_map<PositionBits, uint32_t, PositionBitsHash> lastCornerAt;
    lastCornerAt.reserve(triangles.size() / 3);
    for (size_t last = 2; last < triangles.size(); last += 3)
        lastCornerAt.try_emplace(BitsOf(triangles[last].position),
                                 base + static_cast<uint32_t>(last));
    std::vector<uint32_t> indices(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i) {
        indices[i] = base + static_cast<uint32_t>(i);
        if (i % 3 == 2) continue;
        // A position that is no triangle's last corner is shared from its first corner.
        indices[i] =
            lastCornerAt.try_emplace(BitsOf(triangles[i].position), indices[i]).first->second;
    }
    return indices;
}

MeshPass::~MeshPass() {
    // The built-in shapes share the first slot's vertex array; the others own theirs.
    if (!slots_.empty()) glDeleteVertexArrays(1, &slots_.front().vertexArray);
    for (const MeshSlot& slot : slots_) {
        if (!slot.vertexBuffer) continue;
        glDeleteBuffers(1, &slot.vertexBuffer);
        glDeleteBuffers(1, &slot.elementBuffer);
        glDeleteVertexArrays(1, &slot.vertexArray);
    }
    glDeleteBuffers(1, &shapeBuffer_);
    glDeleteBuffers(1, &shapeElements_);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteTextures(static_cast<GLsizei>(patterns_.size()), patterns_.data());
    for (const Program& program : programs_)
        glDeleteProgram(program.id);
}

// Only the program most shapes are drawn with is built here, so that a driver that cannot build
// the mesh shader says so at once; the others are built the first time a shape needs them (a
// level draws with two of the six).
bool MeshPass::Initialize(std::string& error) {
    if (!BuildProgram(programs_[ProgramIndex(false, FogAt::Face)], ProgramIndex(false, FogAt::Face),
                      error))
        return false;
    glGenBuffers(1, &instanceBuffer_);
    UploadShapes();
    return true;
}

int MeshPass::programsBuilt() const {
    return static_cast<int>(std::count_if(std::begin(programs_), std::end(programs_),
                                          [](const Program& program) { return program.id != 0; }));
}

bool MeshPass::HasProgram(int index) {
    Program& program = programs_[index];
    if (program.id || program.failed) return program.id != 0;
    std::string error;
    if (BuildProgram(program, index, error)) return true;
    program.failed = true;
    Log::Error("Shapes drawn by one of the mesh programs are left out: " + error);
    return false;
}

// --- One camera ---

void MeshPass::Gather(const FrameView& view, const Frustum& frustum,
                      std::vector<TransparentItem>& transparent) {
    opaqueInstances_.clear();
    transparentInstances_.clear();
    opaque_.clear();
    piecedInstances_.clear();
    pieceRuns_.clear();
    transparentKeys_.clear();
    for (const MeshRenderer* renderer : MeshRenderer::allRenderers()) {
        glm::mat4 model = renderer->transform().localToWorldMatrix();
        float determinant = glm::determinant(glm::mat3(model));
        if (determinant == 0.0f) continue;  // scaled flat to nothing
        Vector3 centre = Vector3(model * glm::vec4(renderer->localBoundsCentre(), 1.0f));
        float radius = renderer->localBoundsRadius() * MaxScale(model);
        if (!frustum.Touches(centre, radius)) continue;
        int slot = SlotFor(*renderer, ShowsSmall(view, centre, radius));
        if (slots_[slot].count == 0) continue;
        const Color& c = renderer->color;
        const Color& glow = renderer->emissiveColor;
        glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
        FogAt fog =
            FogFor(slots_[slot].longestEdge * MaxScale(model), slots_[slot].oneColourFaces, view);
        Instance instance{model,
                          {normalMatrix[0], normalMatrix[1], normalMatrix[2]},
                          {c.r, c.g, c.b, renderer->transparent ? c.a : 1.0f},
                          {glow.r, glow.g, glow.b, renderer->textureScale}};
        uint32_t key = KeyOf(slot, fog, static_cast<int>(renderer->texture), determinant < 0);
        if (!HasProgram(ProgramIndexOf(key))) continue;
        if (renderer->transparent) {
            Vector3 offset = centre - view.cameraPosition;
            transparent.push_back({glm::dot(offset, offset), TransparentItem::Kind::Mesh,
                                   static_cast<int>(transparentInstances_.size())});
            transparentInstances_.push_back(instance);
            transparentKeys_.push_back(key);
        } else if (!slots_[slot].pieces.empty()) {
            GatherPieces(key, instance, view, frustum);
        } else {
            uint32_t facing = FacingSeen(slots_[slot], model, view.cameraPosition);
            opaque_.push_back({key, facing, static_cast<uint32_t>(opaqueInstances_.size())});
            opaqueInstances_.push_back(instance);
        }
    }
    std::sort(opaque_.begin(), opaque_.end(), [](const Batch& a, const Batch& b) {
        return a.key != b.key ? a.key < b.key : a.facing < b.facing;
    });
    for (const Program& program : programs_)
        if (program.id) SetFrameUniforms(program, view);
    UploadInstances();
}

// A mesh in pieces is drawn where its pieces are in view, a run of neighbours at a time, from
// the end the camera looks away from: for a terrain laid out in rows, the rows in front come
// first and hide those behind them from the depth test, which a software renderer then spends
// less on.
void MeshPass::GatherPieces(uint32_t key, const Instance& instance, const FrameView& view,
                            const Frustum& frustum) {
    auto index = static_cast<uint32_t>(piecedInstances_.size());
    piecedInstances_.push_back(instance);
    float scale = MaxScale(instance.model);
    const std::vector<MeshPiece>& pieces = slots_[key >> kSlotShift].pieces;
    bool backwards = LastPieceFirst(pieces, instance.model, view.cameraForward);
    bool firstOfShape = true;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const MeshPiece& piece = pieces[backwards ? pieces.size() - 1 - i : i];
        Vector3 centre = Vector3(instance.model * glm::vec4(piece.centre, 1.0f));
        if (!frustum.Touches(centre, piece.radius * scale)) continue;
        PieceRun* last = pieceRuns_.empty() ? nullptr : &pieceRuns_.back();
        if (last && last->instance == index) {
            if (!backwards && last->first + last->count == piece.first) {
                last->count += piece.count;
                continue;
            }
            if (backwards && piece.first + piece.count == last->first) {
                last->first = piece.first;
                last->count += piece.count;
                continue;
            }
        }
        pieceRuns_.push_back({key, index, piece.first, piece.count, firstOfShape});
        firstOfShape = false;
    }
}

bool LastPieceFirst(const std::vector<MeshPiece>& pieces, const glm::mat4& model,
                    const Vector3& cameraForward) {
    if (pieces.size() < 2) return false;
    Vector3 along = Vector3(model * glm::vec4(pieces.back().centre - pieces.front().centre, 0.0f));
    return glm::dot(along, cameraForward) < 0;
}

// The opaque instances in batch order, the pieced ones, then the see-through ones.
void MeshPass::UploadInstances() {
    upload_.clear();
    for (const Batch& batch : opaque_)
        upload_.push_back(opaqueInstances_[batch.instance]);
    upload_.insert(upload_.end(), piecedInstances_.begin(), piecedInstances_.end());
    upload_.insert(upload_.end(), transparentInstances_.begin(), transparentInstances_.end());
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    size_t bytes = upload_.size() * sizeof(Instance);
    if (upload_.size() > instanceCapacity_) {
        instanceCapacity_ = std::max<size_t>(upload_.size() * 2, 64);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_ * sizeof(Instance)),
                     nullptr, GL_STREAM_DRAW);
    }
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), upload_.data());
}

void MeshPass::DrawOpaque(RenderStats& stats) {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    for (size_t run = 0; run < opaque_.size();) {
        size_t end = run + 1;
        while (end < opaque_.size() && opaque_[end].key == opaque_[run].key &&
               opaque_[end].facing == opaque_[run].facing)
            ++end;
        Draw(opaque_[run].key, opaque_[run].facing, static_cast<uint32_t>(run),
             static_cast<int>(end - run), stats);
        run = end;
    }
    for (const PieceRun& run : pieceRuns_)
        Draw(run, stats);
}

void MeshPass::DrawTransparent(int instance, RenderStats& stats) {
    glEnable(GL_BLEND);
    // The framebuffer's alpha stays opaque, so that a screenshot or a compositor sees no holes.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    auto first = static_cast<uint32_t>(opaque_.size() + piecedInstances_.size() + instance);
    Draw(transparentKeys_[instance], ~0u, first, 1, stats);
}

void MeshPass::ForgetUnusedMeshes() {
    if (++framesSinceSweep_ < kFramesBetweenSweeps) return;
    framesSinceSweep_ = 0;
    for (auto it = slotOfMesh_.begin(); it != slotOfMesh_.end();) {
        MeshSlot& slot = slots_[it->second];
        if (!slot.source.expired()) {
            ++it;
            continue;
        }
        glDeleteBuffers(1, &slot.vertexBuffer);
        glDeleteBuffers(1, &slot.elementBuffer);
        glDeleteVertexArrays(1, &slot.vertexArray);
        slot = {};
        freeSlots_.push_back(it->second);
        it = slotOfMesh_.erase(it);
    }
}

// --- Helpers ---

bool MeshPass::BuildProgram(Program& program, int index, std::string& error) {
    bool patterned = index >= ProgramIndex(true, FogAt::Face);
    auto fog = static_cast<FogAt>(index - ProgramIndex(patterned, FogAt::Face));
    std::string defines = std::string(patterned ? kPatternedDefine : "") +
                          (fog == FogAt::Pixel ? kFogPerPixelDefine : "") +
                          (fog == FogAt::Face ? kFogPerFaceDefine : "");
    program.id =
        gl::BuildProgram(kMeshVertexShader, kMeshFragmentShader, "Mesh", error, defines.c_str());
    if (!program.id) return false;
    auto at = [&program](const char* name) { return glGetUniformLocation(program.id, name); };
    program.u = {at("uViewProjection"),   at("uPattern"),         at("uCameraPosition"),
                 at("uSunDirection"),     at("uSunLight"),        at("uAmbientSky"),
                 at("uAmbientGround"),    at("uPointLightCount"), at("uPointLights"),
                 at("uPointLightColors"), at("uFogColor"),        at("uFogStart"),
                 at("uFogInverseRange")};
    if (patterned && patterns_.empty()) BuildPatterns();
    return true;
}

void MeshPass::SetFrameUniforms(const Program& program, const FrameView& view) {
    const RenderSettings& look = *view.look;
    const Uniforms& u = program.u;
    glUseProgram(program.id);
    glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
    glUniform1i(u.pattern, 0);
    glUniform3fv(u.cameraPosition, 1, glm::value_ptr(view.cameraPosition));
    Vector3 sunDirection = glm::normalize(look.sunDirection);
    glUniform3fv(u.sunDirection, 1, glm::value_ptr(sunDirection));
    glUniform3f(u.sunLight, look.sunColor.r * look.sunIntensity,
                look.sunColor.g * look.sunIntensity, look.sunColor.b * look.sunIntensity);
    SetColor3(u.ambientSky, look.ambientSkyColor);
    SetColor3(u.ambientGround, look.ambientGroundColor);
    int lamps = view.lights ? view.lights->count : 0;
    glUniform1i(u.pointLightCount, lamps);
    if (lamps > 0) {
        glUniform4fv(u.pointLights, lamps, glm::value_ptr(view.lights->positions[0]));
        glUniform3fv(u.pointLightColors, lamps, glm::value_ptr(view.lights->colors[0]));
    }
    SetColor3(u.fogColor, look.fogColor);
    glUniform1f(u.fogStart, look.fogStart);
    bool fogOn = look.fog && look.fogEnd > look.fogStart;
    glUniform1f(u.fogInverseRange, fogOn ? 1.0f / (look.fogEnd - look.fogStart) : 0.0f);
}

// Every built-in shape, in its full cut and then its coarse one, goes into one buffer, so that
// one vertex array serves them all. A plane is drawn by pieces, as a terrain is.
void MeshPass::UploadShapes() {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    slots_.resize(kBuiltInSlots);
    for (int slot = 0; slot < kBuiltInSlots; ++slot) {
        auto shape = static_cast<MeshShape>(slot % kMeshShapeCount);
        MeshDetail detail = slot < kMeshShapeCount ? MeshDetail::Full : MeshDetail::Coarse;
        const std::vector<MeshVertex>& built = SharedMeshShape(shape, detail);
        slots_[slot].first = static_cast<int>(vertices.size());
        slots_[slot].count = static_cast<int>(built.size());
        slots_[slot].longestEdge = LongestEdge(built);
        slots_[slot].oneColourFaces = OneColourFaces(built);
        if (std::vector<int> starts = MeshShapePieceStarts(shape); !starts.empty())
            slots_[slot].pieces = Mesh(built, starts).pieces();
        std::vector<uint32_t> own =
            LastCornerIndices(built, static_cast<uint32_t>(vertices.size()));
        indices.insert(indices.end(), own.begin(), own.end());
        vertices.insert(vertices.end(), built.begin(), built.end());
    }
    glGenBuffers(1, &shapeBuffer_);
    glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    shapeElements_ = UploadLastCornerIndices(indices);
    unsigned shared = MakeVertexArray(shapeBuffer_, shapeElements_);
    for (MeshSlot& slot : slots_)
        slot.vertexArray = shared;
}

void MeshPass::BuildPatterns() {
    patterns_.resize(kProceduralTextureCount);
    glGenTextures(kProceduralTextureCount, patterns_.data());
    for (int pattern = 0; pattern < kProceduralTextureCount; ++pattern) {
        std::vector<uint8_t> pixels =
            BuildProceduralTexture(static_cast<ProceduralTexture>(pattern), kPatternSize);
        glBindTexture(GL_TEXTURE_2D, patterns_[pattern]);
        UploadRgbaWithMipmaps(kPatternSize, kPatternSize, std::move(pixels));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
}

int MeshPass::SlotFor(const MeshRenderer& renderer, bool small) {
    if (!renderer.sharedMesh) {
        int shape = static_cast<int>(renderer.mesh);
        if (shape < 0 || shape >= kMeshShapeCount) return 0;
        // Only round shapes have a coarser cut; the others keep to one batch near or far.
        return small && IsRoundShape(renderer.mesh) ? kMeshShapeCount + shape : shape;
    }
    const auto& mesh = small && renderer.distantMesh ? renderer.distantMesh : renderer.sharedMesh;
    auto found = slotOfMesh_.find(mesh->id());
    if (found != slotOfMesh_.end()) return found->second;
    return UploadMesh(mesh);
}

bool MeshPass::ShowsSmall(const FrameView& view, const Vector3& centre, float radius) {
    Vector3 offset = centre - view.cameraPosition;
    return radius < kSmallAngle * glm::length(offset);
}

int MeshPass::UploadMesh(const std::shared_ptr<const Mesh>& mesh) {
    MeshSlot slot;
    slot.pieces = mesh->pieces();
    // A mesh in pieces keeps its order, which its pieces name.
    FacingOrder order;
    if (slot.pieces.empty()) order = GroupByFacing(mesh->vertices());
    const std::vector<MeshVertex>& vertices =
        slot.pieces.empty() ? order.triangles : mesh->vertices();
    slot.facings = std::move(order.groups);
    slot.source = mesh;
    slot.count = static_cast<int>(vertices.size());
    slot.longestEdge = LongestEdge(vertices);
    slot.oneColourFaces = OneColourFaces(vertices);
    glGenBuffers(1, &slot.vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, slot.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    slot.elementBuffer = UploadLastCornerIndices(LastCornerIndices(vertices, 0));
    mesh->LetGoOfVertices();  // the driver holds them now
    slot.vertexArray = MakeVertexArray(slot.vertexBuffer, slot.elementBuffer);
    int index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
        slots_[index] = slot;
    } else {
        index = static_cast<int>(slots_.size());
        slots_.push_back(slot);
    }
    slotOfMesh_[mesh->id()] = index;
    return index;
}

unsigned MeshPass::UploadLastCornerIndices(const std::vector<uint32_t>& indices) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    // Filled through a target no vertex array keeps; MakeVertexArray binds it to its own.
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    return buffer;
}

unsigned MeshPass::MakeVertexArray(unsigned vertexBuffer, unsigned elementBuffer) {
    GLuint vertexArray = 0;
    glGenVertexArrays(1, &vertexArray);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, elementBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const GLsizei stride = sizeof(MeshVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(MeshVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          Offset(offsetof(MeshVertex, emissive)));
    for (GLuint attribute = kInstanceAttribute;
         attribute < kInstanceAttribute + kInstanceAttributes; ++attribute) {
        glEnableVertexAttribArray(attribute);
        glVertexAttribDivisor(attribute, 1);
    }
    return vertexArray;
}

int MeshPass::ProgramIndexOf(uint32_t key) {
    bool patterned = PatternOf(key) != static_cast<int>(ProceduralTexture::None);
    return ProgramIndex(patterned, FogOf(key));
}

void MeshPass::Bind(uint32_t key, uint32_t firstInstance) {
    const MeshSlot& slot = slots_[key >> kSlotShift];
    glUseProgram(programs_[ProgramIndexOf(key)].id);
    glBindVertexArray(slot.vertexArray);
    // GL 3.3 and ES 3.0 have no base instance: the instance attributes start at the batch.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    size_t base = firstInstance * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column)
        glVertexAttribPointer(
            kInstanceAttribute + column, 4, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    for (GLuint column = 0; column < 3; ++column)
        glVertexAttribPointer(
            kInstanceAttribute + 4 + column, 3, GL_FLOAT, GL_FALSE, stride,
            Offset(base + offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
    glVertexAttribPointer(kInstanceAttribute + 7, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, color)));
    glVertexAttribPointer(kInstanceAttribute + 8, 4, GL_FLOAT, GL_FALSE, stride,
                          Offset(base + offsetof(Instance, emissiveAndTiling)));
    glActiveTexture(GL_TEXTURE0);
    // The plain programs read no texture; the patterns are made with the first patterned one.
    glBindTexture(GL_TEXTURE_2D, patterns_.empty() ? 0 : patterns_[PatternOf(key)]);
    // A mirroring placement turns the winding over.
    glFrontFace(key & 1 ? GL_CCW : GL_CW);
}

// The facing groups in view, neighbours joined, then the ungrouped rest: a call per stretch.
void MeshPass::Draw(uint32_t key, uint32_t facing, uint32_t firstInstance, int instances,
                    RenderStats& stats) {
    const MeshSlot& slot = slots_[key >> kSlotShift];
    Bind(key, firstInstance);
    ++stats.drawCalls;
    stats.shapes += instances;
    int first = 0, count = 0;
    auto flush = [&] {
        if (count == 0) return;
        DrawVertices(key, first, count, instances);
        stats.meshVertices += count * instances;
        count = 0;
    };
    int end = 0;
    for (size_t g = 0; g < slot.facings.size(); ++g) {
        const FacingGroup& group = slot.facings[g];
        end = group.first + group.count;
        if (!(facing & (1u << g))) {
            flush();
            continue;
        }
        if (count == 0) first = group.first;
        count = end - first;
    }
    if (count == 0) first = end;
    count = slot.count - first;
    flush();
}

uint32_t MeshPass::FacingSeen(const MeshSlot& slot, const glm::mat4& model, const Vector3& camera) {
    if (slot.facings.empty()) return ~0u;
    Vector3 own = Vector3(glm::inverse(model) * glm::vec4(camera, 1.0f));
    uint32_t seen = kRestBit;
    for (size_t g = 0; g < slot.facings.size(); ++g)
        if (MaySeeFront(slot.facings[g], own)) seen |= 1u << g;
    return seen;
}

void MeshPass::Draw(const PieceRun& run, RenderStats& stats) {
    Bind(run.key, static_cast<uint32_t>(opaque_.size() + run.instance));
    DrawVertices(run.key, run.first, run.count, 1);
    ++stats.drawCalls;
    stats.shapes += run.firstOfShape ? 1 : 0;
    stats.meshVertices += run.count;
}

// A software renderer works out each index's vertex once in a run of nearby indices, so the
// last-corner indices leave it about one vertex a triangle to work out rather than three.
void MeshPass::DrawVertices(uint32_t key, int first, int count, int instances) {
    first += slots_[key >> kSlotShift].first;
    if (DrawsFromLastCorners(key))
        glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                Offset(static_cast<size_t>(first) * sizeof(uint32_t)), instances);
    else
        glDrawArraysInstanced(GL_TRIANGLES, first, count, instances);
}

uint32_t MeshPass::KeyOf(int slot, FogAt fog, int pattern, bool mirrored) {
    pattern = std::clamp(pattern, 0, kProceduralTextureCount - 1);
    return static_cast<uint32_t>(slot) << kSlotShift | static_cast<uint32_t>(fog) << kFogShift |
           static_cast<uint32_t>(pattern) << 1 | (mirrored ? 1u : 0u);
}

}  // namespace engine::gl
