#pragma once
// Draws a mesh at its object's transform: one of the built-in shapes, or a mesh built in code
// (terrain, a composite model), in a colour lit by the scene's sun and ambient light, plus a
// glow of its own that no light changes, optionally patterned and see-through.

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/art/PrimitiveMeshes.h"
#include "engine/render/art/ProceduralTextures.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {

template <class T>
class EnabledList;
class Mesh;

class MeshRenderer : public Behaviour {
public:
    MeshShape mesh = MeshShape::Box;
    // Multiplies the mesh's own vertex colours (white on the built-in shapes).
    Color color{1, 1, 1, 1};
    // Added after lighting: a black emissive colour glows not at all.
    Color emissiveColor{0, 0, 0, 1};
    // Blended with what is behind it by the colour's alpha, drawn after every opaque shape.
    bool transparent = false;
    // A pattern that multiplies the colour, laid along the mesh's own axes from each face's
    // main direction; textureScale tiles per unit of the mesh (per shape on a built-in shape,
    // per metre on terrain and built models).
    ProceduralTexture texture = ProceduralTexture::None;
    float textureScale = 1.0f;
    // A mesh built in code; when set it is drawn instead of `mesh`. Not part of scene files:
    // the component that builds it (Terrain, ModelRenderer) sets it again after loading.
    std::shared_ptr<const Mesh> sharedMesh;
    // A coarser cut of sharedMesh, drawn instead while the object shows small on the screen;
    // none when the model has nothing round to cut coarser.
    std::shared_ptr<const Mesh> distantMesh;

    static void Reflect(TypeBuilder<MeshRenderer>& type);
    // The names of the built-in shapes in scene files, in the order of MeshShape.
    static const EnumNames& shapeNames();
    // The names of the patterns, in the order of ProceduralTexture.
    static const EnumNames& textureNames();

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& allRenderers();

    // The surface settings above as one value, and all of them replaced by another's.
    Material material() const;
    void SetMaterial(const Material& material);

    // The sphere around what is drawn, in the object's own axes.
    Vector3 localBoundsCentre() const;
    float localBoundsRadius() const;
    // The box around what is drawn: in the object's own axes (before its scale), and in world
    // axes (around the first, as the object is placed, scaled and turned now).
    Bounds localBounds() const;
    Bounds bounds() const;

private:
    static EnabledList<MeshRenderer>& enabledList();
    int listSlot_ = -1;
};

// The box, in the object's own axes (before its scale), around what the enabled renderers on it
// and on the active objects below it draw; nothing when there are none. A box collider of
// this size and centre fits the model.
std::optional<Bounds> RenderedBoundsIn(const GameObject& object);

}  // namespace engine
