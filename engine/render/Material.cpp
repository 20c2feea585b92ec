/*
 * Turns a Material into a JSON object and back, with colours going through their own codec and the
 * texture stored under the name MeshRenderer gives it.
 */
#include "engine/render/Material.h"

#include "engine/render/MeshRenderer.h"

namespace engine {

Json FieldCodec<Material>::Write(const Material& material, WriteContext& context) {
    return Json{{"color", FieldCodec<Color>::Write(material.color, context)},
                {"emissiveColor", FieldCodec<Color>::Write(material.emissiveColor, context)},
                {"transparent", material.transparent},
                {"texture", MeshRenderer::textureNames().Write(static_cast<int>(material.texture))},
                {"textureScale", material.textureScale}};
}

void FieldCodec<Material>::Read(Material& material, const Json& j, ReadContext& context) {
    CheckObjectKeys(j, "a material",
                    {"color", "emissiveColor", "transparent", "texture", "textureScale"});
    // Reading starts from the defaults, so a key left out resets that field instead of keeping the
    // material's old value. The material is assigned only at the end, so an exception midway
    // leaves it unchanged.
    Material read;
    ReadKeyIfPresent(j, "color", read.color, context);
    ReadKeyIfPresent(j, "emissiveColor", read.emissiveColor, context);
    ReadKeyIfPresent(j, "transparent", read.transparent, context);
    if (j.contains("texture"))
        read.texture =
            static_cast<ProceduralTexture>(MeshRenderer::textureNames().Read(j["texture"]));
    ReadKeyIfPresent(j, "textureScale", read.textureScale, context);
    material = read;
}

}  // namespace engine
