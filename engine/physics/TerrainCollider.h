#pragma once
// A static height field for terrain: a grid of samplesX × samplesZ heights (metres, in the
// object's axes) spread evenly over `size.x` × `size.z`, starting at the object's origin and
// running along +x and +z. Like MeshCollider it never moves with a rigid body.

#include "engine/physics/Collider.h"

namespace engine {

class TerrainCollider : public Collider {
public:
    std::vector<float> heights;  // row by row: samplesX heights for each of samplesZ rows
    int samplesX = 0;
    int samplesZ = 0;
    Vector3 size{100, 0, 100};  // extent along x and z; y is unused

    static void Reflect(TypeBuilder<TerrainCollider>& type);
    ColliderGeometry geometry() const override;

    // Replaces the grid; taken up before the next step. (Editing `heights` in place is not
    // noticed.)
    void SetHeights(std::vector<float> newHeights, int newSamplesX, int newSamplesZ);

private:
    uint32_t revision_ = 0;
};

}  // namespace engine
