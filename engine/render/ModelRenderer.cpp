#include "engine/render/ModelRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/art/Mesh.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <map>
#include <string>

namespace engine {

namespace {

// Both cuts of one list of parts.
struct ModelMeshes {
    std::shared_ptr<const Mesh> full, distant;
};

// The parts, exactly (every float to the bit), as a key.
std::string KeyOf(const std::vector<ModelPart>& parts, bool coarse) {
    // One byte for the cut, then 69 per part: 1 for the shape, 36 for nine placement floats and 32
    // for eight colour floats, so two parts make 139. The fixed size needs no separators. A new
    // part field that affects the mesh must be added here, or different models would share one.
    std::string key(1, coarse ? 'c' : 'f');
    auto add = [&key](float value) {
        uint32_t bits = std::bit_cast<uint32_t>(value);
        key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    };
    for (const ModelPart& part : parts) {
        key.push_back(static_cast<char>(part.shape));
        for (const Vector3* v : {&part.position, &part.rotation, &part.scale})
            for (int i = 0; i < 3; ++i)
                add((*v)[i]);
        for (const Color* c : {&part.color, &part.emissiveColor})
            for (float channel : {c->r, c->g, c->b, c->a})
                add(channel);
    }
    return key;
}

bool IsSmallRoundPart(const ModelPart& part) {
    // Negative scales mirror a part, so only their magnitude counts towards its size.
    Vector3 size = glm::abs(part.scale);
    return IsRoundShape(part.shape) &&
           std::max({size.x, size.y, size.z}) < ModelRenderer::kSmallPartSize;
}

std::shared_ptr<const ModelMeshes> BuildMeshes(const std::vector<ModelPart>& parts, bool coarse) {
    auto build = [&parts](MeshDetail detail) {
        // The recipe runs again long after this call, so it holds its own copy of the parts rather
        // than a reference.
        return Mesh::FromRecipe([parts, detail](MeshBuilder& builder) {
            for (const ModelPart& part : parts) {
                // Below a metre across the finer cut differs by about a pixel at five metres.
                builder.UseDetail(IsSmallRoundPart(part) ? MeshDetail::Coarse : detail);
                builder.AddShape(part.shape, part.position, part.rotation, part.scale, part.color,
                                 part.emissiveColor);
            }
        });
    };
    // Small round parts are coarse in both cuts, so only a larger round one makes a distant cut
    // differ.
    bool anyRound = std::any_of(parts.begin(), parts.end(), [](const ModelPart& part) {
        return IsRoundShape(part.shape) && !IsSmallRoundPart(part);
    });
    auto meshes = std::make_shared<ModelMeshes>();
    meshes->full = build(coarse ? MeshDetail::Coarse : MeshDetail::Full);
    // With `coarse` set the full mesh is already the coarse cut, so no second one is made.
    if (anyRound && !coarse) meshes->distant = build(MeshDetail::Coarse);
    return meshes;
}

}  // namespace

Json FieldCodec<ModelPart>::Write(const ModelPart& part, WriteContext& context) {
    // These keys must match the list that Read accepts, or saved parts would be refused on
    // loading.
    return Json{{"shape", MeshRenderer::shapeNames().Write(static_cast<int>(part.shape))},
                {"position", FieldCodec<Vector3>::Write(part.position, context)},
                {"rotation", FieldCodec<Vector3>::Write(part.rotation, context)},
                {"scale", FieldCodec<Vector3>::Write(part.scale, context)},
                {"color", FieldCodec<Color>::Write(part.color, context)},
                {"emissiveColor", FieldCodec<Color>::Write(part.emissiveColor, context)}};
}

void FieldCodec<ModelPart>::Read(ModelPart& part, const Json& j, ReadContext& context) {
    CheckObjectKeys(j, "a part",
                    {"shape", "position", "rotation", "scale", "color", "emissiveColor"});
    ModelPart read;
    if (j.contains("shape"))
        read.shape = static_cast<MeshShape>(MeshRenderer::shapeNames().Read(j["shape"]));
    ReadKeyIfPresent(j, "position", read.position, context);
    ReadKeyIfPresent(j, "rotation", read.rotation, context);
    ReadKeyIfPresent(j, "scale", read.scale, context);
    ReadKeyIfPresent(j, "color", read.color, context);
    ReadKeyIfPresent(j, "emissiveColor", read.emissiveColor, context);
    part = read;
}

void ModelRenderer::Reflect(TypeBuilder<ModelRenderer>& type) {
    type.Field("parts", &ModelRenderer::parts)
        .Field("coarse", &ModelRenderer::coarse)
        .Method("Rebuild", &ModelRenderer::Rebuild);
}

void ModelRenderer::Awake() {
    Rebuild();
}

// Every copy of a prefab has the same parts: they share their meshes, which keeps one copy of
// the vertices and lets the renderer draw them all in one batch. A list no renderer uses any
// more is forgotten when a new one is built.
void ModelRenderer::Rebuild() {
    // Weak pointers let the meshes die with their last user, as the map does not keep them alive.
    static std::map<std::string, std::weak_ptr<const ModelMeshes>> built;
    std::string key = KeyOf(parts, coarse);
    std::shared_ptr<const ModelMeshes> meshes = built[key].lock();
    if (!meshes) {
        // Also drops the empty entry that the lookup above has just added for this key; the
        // assignment below puts it back.
        std::erase_if(built, [](const auto& entry) { return entry.second.expired(); });
        meshes = BuildMeshes(parts, coarse);
        built[key] = meshes;
    }
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    // The renderer holds the pair alive through its meshes.
    renderer->sharedMesh = std::shared_ptr<const Mesh>(meshes, meshes->full.get());
    // Null also clears a distant mesh left by an earlier Rebuild.
    renderer->distantMesh =
        meshes->distant ? std::shared_ptr<const Mesh>(meshes, meshes->distant.get()) : nullptr;
}

namespace {
const ComponentType<ModelRenderer> registration(RenderTypes(), "ModelRenderer");
}  // namespace

}  // namespace engine
