#pragma once
// How a renderer's surface looks, as one value a renderer can be given and a scene can list:
// the colour variants of a model, a locked model's grey. A MeshRenderer holds the same settings
// as fields of its own; SetMaterial puts a material's into them.
//
//     "Materials": [{"color": "#ffffff"}, {"color": "#ffd890", "texture": "Stripes"}]

#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/render/art/ProceduralTextures.h"

namespace engine {

struct Material {
    // Multiplies a built mesh's own vertex colours (white on the built-in shapes).
    Color color{1, 1, 1, 1};
    Color emissiveColor{0, 0, 0, 1};
    bool transparent = false;
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.0f;

    bool operator==(const Material&) const = default;
};

// A JSON object of the keys above; a key left out keeps its default.
template <>
struct FieldCodec<Material> {
    static std::string Name() { return "Material"; }
    static Json Write(const Material& material, WriteContext& context);
    static void Read(Material& material, const Json& j, ReadContext& context);
};

}  // namespace engine
