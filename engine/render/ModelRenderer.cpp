#include "engine/render/ModelRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

#include <algorithm>

namespace engine {

namespace {

bool IsSmallRoundPart(const ModelPart& part) {
    Vector3 size = glm::abs(part.scale);
    return IsRoundShape(part.shape) &&
           std::max({size.x, size.y, size.z}) < ModelRenderer::kSmallPartSize;
}

template <class T>
void ReadKey(const Json& object, const char* key, T& value, ReadContext& context) {
    auto found = object.find(key);
    if (found == object.end()) return;
    try {
        FieldCodec<T>::Read(value, *found, context);
    } catch (const FieldError& e) {
        throw FieldError(std::string("\"") + key + "\": " + e.what());
    }
}

}  // namespace

Json FieldCodec<ModelPart>::Write(const ModelPart& part, WriteContext& context) {
    return Json{{"shape", MeshRenderer::shapeNames().Write(static_cast<int>(part.shape))},
                {"position", FieldCodec<Vector3>::Write(part.position, context)},
                {"rotation", FieldCodec<Vector3>::Write(part.rotation, context)},
                {"scale", FieldCodec<Vector3>::Write(part.scale, context)},
                {"color", FieldCodec<Color>::Write(part.color, context)},
                {"emissiveColor", FieldCodec<Color>::Write(part.emissiveColor, context)}};
}

void FieldCodec<ModelPart>::Read(ModelPart& part, const Json& j, ReadContext& context) {
    if (!j.is_object()) throw FieldError("expected a part object, got " + DescribeJson(j));
    for (const auto& [key, value] : j.items()) {
        (void)value;
        if (key != "shape" && key != "position" && key != "rotation" && key != "scale" &&
            key != "color" && key != "emissiveColor")
            throw FieldError("a part has no key \"" + key + "\"");
    }
    ModelPart read;
    if (j.contains("shape"))
        read.shape = static_cast<MeshShape>(MeshRenderer::shapeNames().Read(j["shape"]));
    ReadKey(j, "position", read.position, context);
    ReadKey(j, "rotation", read.rotation, context);
    ReadKey(j, "scale", read.scale, context);
    ReadKey(j, "color", read.color, context);
    ReadKey(j, "emissiveColor", read.emissiveColor, context);
    part = read;
}

void ModelRenderer::Reflect(TypeBuilder<ModelRenderer>& type) {
    type.Field("parts", &ModelRenderer::parts).Method("Rebuild", &ModelRenderer::Rebuild);
}

void ModelRenderer::Awake() {
    Rebuild();
}

void ModelRenderer::Rebuild() {
    auto build = [this](MeshDetail detail) {
        MeshBuilder builder;
        for (const ModelPart& part : parts) {
            // Below a metre across the finer cut differs by about a pixel at five metres.
            builder.UseDetail(IsSmallRoundPart(part) ? MeshDetail::Coarse : detail);
            builder.AddShape(part.shape, part.position, part.rotation, part.scale, part.color,
                             part.emissiveColor);
        }
        return builder.Build();
    };
    auto* renderer = gameObject().GetComponent<MeshRenderer>();
    if (!renderer) renderer = gameObject().AddComponent<MeshRenderer>();
    renderer->sharedMesh = build(MeshDetail::Full);
    bool anyRound = std::any_of(parts.begin(), parts.end(), [](const ModelPart& part) {
        return IsRoundShape(part.shape) && !IsSmallRoundPart(part);
    });
    renderer->distantMesh = anyRound ? build(MeshDetail::Coarse) : nullptr;
}

}  // namespace engine
