#include "engine/render/Terrain.h"

#include "engine/core/GameObject.h"
#include "engine/core/Integers.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/art/Mesh.h"
#include "engine/render/art/ProceduralTextures.h"
#include "engine/render/backend/EnabledList.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr int kMaxSamples = 1025;  // per side: a million triangles is already far too many
// Cells a side of a patch: each patch is a piece of the mesh, so that a camera low over a large
// terrain draws only the patches in view.
constexpr int kPatchCells = 8;

float GridHeight(const std::vector<float>& heights, int samplesX, int samplesZ, int x, int z) {
    x = std::clamp(x, 0, samplesX - 1);
    z = std::clamp(z, 0, samplesZ - 1);
    size_t index = static_cast<size_t>(z) * samplesX + x;
    return index < heights.size() ? heights[index] : 0.0f;
}

struct Bands {
    float sandHeight, rockHeight, snowHeight, rockSlope;
    Color sand, grass, rock, snow;

    Color At(float height, float slopeDegrees) const {
        if (height >= snowHeight) return snow;
        if (height >= rockHeight || slopeDegrees > rockSlope) return rock;
        if (height >= sandHeight) return grass;
        return sand;
    }
};

// What the ground's mesh is made of, copied from the terrain: the mesh keeps it as its recipe,
// to make its vertices again whenever a renderer needs them.
struct Surface {
    int samplesX, samplesZ;
    Vector3 size;
    std::vector<float> heights;
    Bands bands;
    bool water;
    float waterHeight;
    Color waterColor;

    struct Patch {
        int x, z;        // its first cell
        int endX, endZ;  // one past its last
    };

    void operator()(MeshBuilder& builder) const {
        for (int z = 0; z + 1 < samplesZ; z += kPatchCells) {
            for (int x = 0; x + 1 < samplesX; x += kPatchCells) {
                Patch patch{x, z, std::min(x + kPatchCells, samplesX - 1),
                            std::min(z + kPatchCells, samplesZ - 1)};
                builder.StartPiece();
                AddGround(builder, patch);
                if (water) AddWater(builder, patch);
            }
        }
    }

    float HeightAt(int x, int z) const { return GridHeight(heights, samplesX, samplesZ, x, z); }
    void AddGround(MeshBuilder& builder, const Patch& patch) const;
    void AddWater(MeshBuilder& builder, const Patch& patch) const;
    bool UnderWater(float a, float b, float c) const;
};

Bands BandsOf(const Terrain& terrain) {
    return {terrain.sandHeight, terrain.rockHeight, terrain.snowHeight, terrain.rockSlope,
            terrain.sandColor,  terrain.grassColor, terrain.rockColor,  terrain.snowColor};
}

}  // namespace

void Terrain::Reflect(TypeBuilder<Terrain>& type) {
    type.Field("samplesX", &Terrain::samplesX)
        .Field("samplesZ", &Terrain::samplesZ)
        .Field("size", &Terrain::size, rules::Extent(kMaxTerrainExtent))
        .Field("heights", &Terrain::heights)
        .Field("hillHeight", &Terrain::hillHeight)
        .Field("hillSize", &Terrain::hillSize)
        .Field("seed", &Terrain::seed)
        .Field("sandHeight", &Terrain::sandHeight)
        .Field("rockHeight", &Terrain::rockHeight)
        .Field("snowHeight", &Terrain::snowHeight)
        .Field("rockSlope", &Terrain::rockSlope)
        .Field("sandColor", &Terrain::sandColor)
        .Field("grassColor", &Terrain::grassColor)
        .Field("rockColor", &Terrain::rockColor)
        .Field("snowColor", &Terrain::snowColor)
        .Field("water", &Terrain::water)
        .Field("waterHeight", &Terrain::waterHeight)
        .Field("waterColor", &Terrain::waterColor)
        .Method("Rebuild", &Terrain::Rebuild);
}

void Terrain::Awake() {
    Rebuild();
}

void Terrain::OnEnable() {
    enabledList().Add(*this);
}

void Terrain::OnDisable() {
    enabledList().Remove(*this);
}

void Terrain::Rebuild() {
    if (!CheckGrid()) return;
    if (heights.empty()) GenerateHills();
    ShowMesh(Mesh::FromRecipe(Surface{samplesX, samplesZ, size, heights, BandsOf(*this), water,
                                      waterHeight, waterColor}));
}

bool Terrain::SampleHeight(const Vector3& worldPoint, float& worldHeight) const {
    if (samplesX < 2 || samplesZ < 2 || size.x <= 0 || size.z <= 0) return false;
    Vector3 local = transform().InverseTransformPoint(worldPoint);
    // Written so that a NaN (a body flung out of the world) is outside too.
    if (!(local.x >= 0 && local.z >= 0 && local.x <= size.x && local.z <= size.z)) return false;
    float height = LocalHeight(local.x, local.z);
    worldHeight = transform().TransformPoint({local.x, height, local.z}).y;
    return true;
}

float Terrain::HeightAt(int x, int z) const {
    return GridHeight(heights, samplesX, samplesZ, x, z);
}

Color Terrain::BandColor(float height, float slopeDegrees) const {
    return BandsOf(*this).At(height, slopeDegrees);
}

const std::vector<Terrain*>& Terrain::allTerrains() {
    return enabledList().items();
}

// A grid that cannot be drawn is an error; a list of heights of the wrong length is one too,
// and the ground is then left flat rather than torn.
bool Terrain::CheckGrid() {
    std::string where = "Terrain on \"" + gameObject().name() + "\": ";
    if (samplesX < 2 || samplesZ < 2 || samplesX > kMaxSamples || samplesZ > kMaxSamples ||
        size.x <= 0 || size.z <= 0) {
        Log::Error(where + "needs 2 to " + std::to_string(kMaxSamples) +
                   " samples a side and a positive size; nothing is drawn.");
        ShowMesh(std::make_shared<const Mesh>(std::vector<MeshVertex>{}));
        return false;
    }
    size_t expected = static_cast<size_t>(samplesX) * samplesZ;
    if (!heights.empty() && heights.size() != expected) {
        Log::Error(where + "heights has " + std::to_string(heights.size()) +
                   " values where samplesX x samplesZ is " + std::to_string(expected) +
                   "; the ground is left flat.");
        heights.assign(expected, 0.0f);
    }
    return true;
}

void Terrain::ShowMesh(std::shared_ptr<const Mesh> mesh) {
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    renderer->sharedMesh = std::move(mesh);
}

void Terrain::GenerateHills() {
    heights.resize(static_cast<size_t>(samplesX) * samplesZ);
    float cellX = size.x / static_cast<float>(samplesX - 1);
    float cellZ = size.z / static_cast<float>(samplesZ - 1);
    float feature = std::max(hillSize, 1e-3f);
    auto noiseSeed = static_cast<uint32_t>(seed);
    for (int z = 0; z < samplesZ; ++z) {
        for (int x = 0; x < samplesX; ++x) {
            float u = x * cellX / feature, v = z * cellZ / feature;
            float hills = 0.65f * ValueNoise(u, v, noiseSeed) +
                          0.25f * ValueNoise(u * 2.1f, v * 2.1f, noiseSeed + 1) +
                          0.10f * ValueNoise(u * 4.3f, v * 4.3f, noiseSeed + 2);
            heights[static_cast<size_t>(z) * samplesX + x] = hills * hillHeight;
        }
    }
}

void Surface::AddGround(MeshBuilder& builder, const Patch& patch) const {
    float cellX = size.x / static_cast<float>(samplesX - 1);
    float cellZ = size.z / static_cast<float>(samplesZ - 1);
    auto corner = [&](int x, int z) { return Vector3{x * cellX, HeightAt(x, z), z * cellZ}; };
    auto addFacingUp = [&](Vector3 a, Vector3 b, Vector3 c) {
        if (UnderWater(a.y, b.y, c.y)) return;
        Vector3 normal = glm::cross(b - a, c - a);
        if (normal.y < 0) std::swap(b, c);
        float slope = std::acos(std::clamp(std::abs(glm::normalize(normal).y), 0.0f, 1.0f));
        builder.AddTriangle(a, b, c, bands.At((a.y + b.y + c.y) / 3, slope * Mathf::Rad2Deg));
    };
    // Each cell is split along the diagonal from its (0, 0) corner to its (1, 1) corner, the
    // split SampleHeight follows.
    for (int z = patch.z; z < patch.endZ; ++z) {
        for (int x = patch.x; x < patch.endX; ++x) {
            addFacingUp(corner(x, z), corner(x + 1, z), corner(x + 1, z + 1));
            addFacingUp(corner(x, z), corner(x + 1, z + 1), corner(x, z + 1));
        }
    }
}

// Ground wholly under the water's opaque surface is never seen; leaving it out spares drawing
// the river's bed beneath the river.
bool Surface::UnderWater(float a, float b, float c) const {
    return water && a < waterHeight && b < waterHeight && c < waterHeight;
}

// A cell is wet when any of its corners is below the water: wherever the ground dips under the
// surface, the triangle there has such a corner, so the water shows everywhere it should.
void Surface::AddWater(MeshBuilder& builder, const Patch& patch) const {
    float cellX = size.x / static_cast<float>(samplesX - 1);
    float cellZ = size.z / static_cast<float>(samplesZ - 1);
    auto at = [&](int x, int z) { return Vector3{x * cellX, waterHeight, z * cellZ}; };
    for (int z = patch.z; z < patch.endZ; ++z) {
        for (int x = patch.x; x < patch.endX; ++x) {
            float lowest = std::min(
                {HeightAt(x, z), HeightAt(x + 1, z), HeightAt(x, z + 1), HeightAt(x + 1, z + 1)});
            if (lowest >= waterHeight) continue;
            // Clockwise seen from above, as the ground's triangles are.
            builder.AddTriangle(at(x, z), at(x + 1, z + 1), at(x + 1, z), waterColor);
            builder.AddTriangle(at(x, z), at(x, z + 1), at(x + 1, z + 1), waterColor);
        }
    }
}

// The height on the drawn triangles, so that what stands on the ground meets what is seen.
float Terrain::LocalHeight(float x, float z) const {
    float gx = x / size.x * (samplesX - 1), gz = z / size.z * (samplesZ - 1);
    int x0 = FloorToInt(gx, 0, samplesX - 2);
    int z0 = FloorToInt(gz, 0, samplesZ - 2);
    float fx = gx - x0, fz = gz - z0;
    float h00 = HeightAt(x0, z0), h10 = HeightAt(x0 + 1, z0);
    float h01 = HeightAt(x0, z0 + 1), h11 = HeightAt(x0 + 1, z0 + 1);
    if (fx >= fz) return h00 + fx * (h10 - h00) + fz * (h11 - h10);
    return h00 + fz * (h01 - h00) + fx * (h11 - h01);
}

EnabledList<Terrain>& Terrain::enabledList() {
    static EnabledList<Terrain> list("terrains", &Terrain::listSlot_);
    return list;
}

namespace {
const ComponentType<Terrain> registration(RenderTypes(), "Terrain");
}  // namespace

}  // namespace engine
