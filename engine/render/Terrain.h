#pragma once
// Ground as a height field: a grid of samplesX x samplesZ heights (metres, in the object's
// axes) spread evenly over size.x x size.z from the object's origin along +x and +z, the same
// layout as the physics TerrainCollider, so one list of heights serves both. With no heights
// given, rolling hills are made from `seed`.
//
// Each triangle is coloured by the height of its centre, in bands from sand by the water up
// through grass and rock to snow; slopes steeper than rockSlope show bare rock. The mesh is
// drawn by the MeshRenderer on the same object (added when there is none), in patches that are
// each drawn only while in view.
//
// With `water` on, the mesh also holds a flat water surface at waterHeight over just the cells
// that dip below it: a river or a lake without a sea-wide plane under the ground, whose every
// hidden pixel a software renderer would still rasterise. The ground wholly under it is left
// out, as the surface hides it.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"

#include <memory>
#include <vector>

namespace engine {

template <class T>
class EnabledList;
class Mesh;
class MeshBuilder;

class Terrain : public Behaviour {
public:
    int samplesX = 33;
    int samplesZ = 33;
    Vector3 size{100, 0, 100};   // extent along x and z; y is unused
    std::vector<float> heights;  // row by row: samplesX heights for each of samplesZ rows
    // Generated hills when `heights` is empty: up to hillHeight metres, hills about hillSize
    // metres across.
    float hillHeight = 12.0f;
    float hillSize = 30.0f;
    int seed = 1;
    // Bands by height (metres above the object): sand below sandHeight, grass below
    // rockHeight, rock below snowHeight, snow above.
    float sandHeight = 0.8f;
    float rockHeight = 7.0f;
    float snowHeight = 10.0f;
    float rockSlope = 40.0f;  // degrees from level beyond which grass and sand give way to rock
    Color sandColor{0.87f, 0.80f, 0.56f, 1};
    Color grassColor{0.37f, 0.63f, 0.29f, 1};
    Color rockColor{0.52f, 0.48f, 0.44f, 1};
    Color snowColor{0.95f, 0.96f, 0.98f, 1};
    bool water = false;
    float waterHeight = 0;  // metres above the object
    Color waterColor{0.24f, 0.56f, 0.69f, 1};

    static void Reflect(TypeBuilder<Terrain>& type);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Makes the mesh again from the fields (after heights or bands changed).
    void Rebuild();
    // The height of the surface (world y) straight above or below a world point; false when
    // the point is outside the grid.
    bool SampleHeight(const Vector3& worldPoint, float& worldHeight) const;
    // The height in the object's axes of grid sample (x, z), clamped to the grid.
    float HeightAt(int x, int z) const;
    // The band colour of a triangle whose centre lies at `height` on a slope of `slopeDegrees`.
    Color BandColor(float height, float slopeDegrees) const;

    // Enabled terrains on active objects.
    static const std::vector<Terrain*>& allTerrains();

private:
    bool CheckGrid();
    void ShowMesh(std::shared_ptr<const Mesh> mesh);
    void GenerateHills();
    float LocalHeight(float x, float z) const;

    static EnabledList<Terrain>& enabledList();
    int listSlot_ = -1;
};

}  // namespace engine
