#pragma once
#include "platform/render/Mesh.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <initializer_list>
#include <vector>

namespace platform
{

// Procedural low-poly meshes, centred on the origin, flat-shaded, one colour each; models are
// built by combining transformed parts. Axes: +x right, +y up, +z forward.
class MeshBuilder
{
public:
    static Mesh Box(glm::vec3 size, Color color);
    // radius is clamped to half the smallest side; segments are bevel steps per half corner.
    static Mesh RoundedBox(glm::vec3 size, float radius, int segments, Color color);
    // Along y; different radii give a tapered cylinder.
    static Mesh Cylinder(float bottomRadius, float topRadius, float height, int segments, Color color);
    static Mesh Cylinder(float radius, float height, int segments, Color color);
    // Base at -height/2, apex at +height/2.
    static Mesh Cone(float radius, float height, int segments, Color color);
    static Mesh Sphere(float radius, int segments, int rings, Color color);
    // The ring lies in the xz plane around the y axis.
    static Mesh Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments, Color color);
    // A simple polygon in the xy plane (either winding, may be concave) extruded along z.
    static Mesh Extrude(const std::vector<glm::vec2>& outline, float depth, Color color);
    // Facing +y, size along x and z.
    static Mesh Plane(glm::vec2 size, Color color);
    // A sphere seen from inside, coloured from top through horizon to bottom.
    static Mesh SkyDome(float radius, Color top, Color horizon, Color bottom, int segments = 24);

    struct Part
    {
        const Mesh& mesh;
        glm::mat4 transform = glm::mat4(1.0f);
    };
    // Appends part transformed; mirrored transforms keep faces pointing outwards.
    static void Append(Mesh& into, const Mesh& part, const glm::mat4& transform = glm::mat4(1.0f));
    static Mesh Combine(std::initializer_list<Part> parts);
    // Ends the mesh's current section (see Mesh::sectionEnds) after its last triangle; a section
    // may be empty.
    static void EndSection(Mesh& mesh);
    static Mesh Transformed(const Mesh& mesh, const glm::mat4& transform);
    static Mesh Recolored(const Mesh& mesh, Color color);
    // Gives back the spare room a mesh's lists kept from growing, for a mesh kept all session.
    static void ShrinkToFit(Mesh& mesh);
    // Translation, rotation (Euler angles in degrees, applied z, x, then y) and scale in one matrix.
    static glm::mat4 Trs(glm::vec3 position, glm::vec3 eulerDegrees = glm::vec3(0.0f),
                         glm::vec3 scale = glm::vec3(1.0f));
    // Unshares vertices and gives each triangle its face normal; degenerate triangles are dropped.
    static Mesh Flatten(const Mesh& mesh);
    // The triangles keep accepts, given the normal of the triangle's first vertex and its area,
    // with only the vertices they use: far forms that leave out faces no distant camera sees.
    // Shares the corners that neighbouring triangles agree on (position, colour, uv) under their
    // averaged normal, where that still lies on the outer side of each of them. The scene shader
    // takes a face's normal from its surface and the vertex normal only for its side, so the look
    // stays while far fewer vertices are shaded. Without keepUvs the uvs are dropped (set to 0),
    // for meshes drawn untextured.
    static Mesh Weld(const Mesh& mesh, bool keepUvs = true);
    static Mesh KeepTriangles(const Mesh& mesh, const std::function<bool(glm::vec3 normal, float area)>& keep);
    // Without the triangles that lie wholly inside another part of the mesh, where that part is
    // closed and convex (a box, sphere, cylinder...): an opaque model never shows them, but under a
    // software GL each one that faces the camera costs its set-up all the same. A part is a set of
    // triangles joined by shared corners. Not for transparent models, nor ones seen from inside.
    static Mesh DropEnclosed(Mesh mesh);
};

} // namespace platform
