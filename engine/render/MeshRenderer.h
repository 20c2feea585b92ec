#pragma once
// Draws one of the built-in shapes at its object's transform, in a flat colour lit by the
// scene's sun and ambient light, plus a glow of its own that no light changes.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/PrimitiveMeshes.h"

#include <vector>

namespace engine {

template <class T>
class EnabledList;

class MeshRenderer : public Behaviour {
  public:
    MeshShape mesh = MeshShape::Box;
    Color color{1, 1, 1, 1};
    // Added after lighting: a black emissive colour glows not at all.
    Color emissiveColor{0, 0, 0, 1};
    // Blended with what is behind it by the colour's alpha, drawn after every opaque shape.
    bool transparent = false;

    static void Reflect(TypeBuilder<MeshRenderer>& type);

    void OnEnable() override;
    void OnDisable() override;

    // Enabled renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& allRenderers();

  private:
    static EnabledList<MeshRenderer>& enabledList();
    int listSlot_ = -1;
};

}  // namespace engine
