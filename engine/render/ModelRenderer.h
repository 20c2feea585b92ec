#pragma once
// A composite model described as a list of coloured built-in shapes (an aircraft, a rock pile,
// a hangar), merged into one mesh that the MeshRenderer on the same object draws in one go
// (one is added when there is none). The MeshRenderer's colour tints the whole model; its
// `transparent` flag blends it by each part's alpha.
//
// Parts that must move on their own (a propeller, a rudder) belong on child objects with
// their own renderers instead.
//
//     "parts": [
//       {"shape": "Capsule", "scale": [1.2, 6, 1.2], "rotation": [90, 0, 0], "color": "#d93b30"},
//       {"shape": "Box", "position": [0, 0.2, 0.5], "scale": [8, 0.15, 1.4], "color": "#f2f2f2"}
//     ]

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/art/PrimitiveMeshes.h"

#include <vector>

namespace engine {

struct ModelPart {
    MeshShape shape = MeshShape::Box;
    Vector3 position{0, 0, 0};  // of the shape's centre, in the model's axes
    Vector3 rotation{0, 0, 0};  // Euler degrees, z then x then y
    Vector3 scale{1, 1, 1};     // the shape's size in metres
    Color color{1, 1, 1, 1};
    Color emissiveColor{0, 0, 0, 1};
};

// A part is a JSON object of the keys above; a key left out keeps its default.
template <>
struct FieldCodec<ModelPart> {
    static std::string Name() { return "ModelPart"; }
    static Json Write(const ModelPart& part, WriteContext& context);
    static void Read(ModelPart& part, const Json& j, ReadContext& context);
};

class ModelRenderer : public Behaviour {
public:
    std::vector<ModelPart> parts;
    // Every round part cut coarse, near or far: for soft shapes such as clouds, whose facets
    // suit the low-poly look, at a quarter of the triangles.
    bool coarse = false;
    // Round parts smaller than this (metres, their largest size) are always cut coarse.
    static constexpr float kSmallPartSize = 1.0f;

    static void Reflect(TypeBuilder<ModelRenderer>& type);

    void Awake() override;

    // Merges the parts again (after code changed them).
    void Rebuild();
};

}  // namespace engine
