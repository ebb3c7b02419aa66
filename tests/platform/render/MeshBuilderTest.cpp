#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <functional>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

using namespace platform;

namespace
{
// Signed volume by the divergence theorem: positive only when every face points outwards.
float SignedVolume(const Mesh& m)
{
    float v = 0;
    for (size_t t = 0; t < m.indices.size(); t += 3)
    {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        v += glm::dot(a, glm::cross(b, c)) / 6.0f;
    }
    return v;
}

void ExpectWellFormed(const Mesh& m)
{
    ASSERT_TRUE(m.IsValid());
    ASSERT_GT(m.TriangleCount(), 0u);
    for (size_t t = 0; t < m.indices.size(); t += 3)
    {
        glm::vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
        glm::vec3 n = m.normals[m.indices[t]];
        ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Flat shading: the normal is the face's, and agrees with the winding.
        ASSERT_GT(glm::dot(n, glm::cross(b - a, c - a)), 0.0f);
    }
}

float RoundedBoxVolume(glm::vec3 s, float r)
{
    const float pi = 3.14159265f;
    glm::vec3 i = s - glm::vec3(2 * r);
    return i.x * i.y * i.z + 2 * r * (i.x * i.y + i.y * i.z + i.x * i.z) + pi * r * r * (i.x + i.y + i.z) +
           4.0f / 3.0f * pi * r * r * r;
}

struct ShapeCase
{
    const char* name;
    std::function<Mesh()> build;
    glm::vec3 size;
    float volume;     // expected enclosed volume
    float tolerance;  // relative
    size_t triangles; // 0: not checked
};
} // namespace

TEST(MeshBuilder, ClosedShapesAreFlatOutwardAndSized)
{
    const float pi = 3.14159265f;
    const ShapeCase cases[] = {
        {"box", [] { return MeshBuilder::Box({2, 1, 4}, Color::White()); }, {2, 1, 4}, 8.0f, 1e-4f, 12},
        {"rounded box", [] { return MeshBuilder::RoundedBox({2, 1, 4}, 0.25f, 3, Color::White()); }, {2, 1, 4},
         RoundedBoxVolume({2, 1, 4}, 0.25f), 0.02f, 0},
        {"rounded box, radius past half size", [] { return MeshBuilder::RoundedBox({1, 1, 1}, 5.0f, 4, Color::White()); },
         {1, 1, 1}, 4.0f / 3.0f * pi * 0.125f, 0.05f, 0},
        {"cylinder", [] { return MeshBuilder::Cylinder(1.0f, 2.0f, 8, Color::White()); }, {2, 2, 2},
         2.0f * 8 * 0.5f * std::sin(2 * pi / 8), 1e-3f, 32},
        {"cone", [] { return MeshBuilder::Cone(1.0f, 3.0f, 8, Color::White()); }, {2, 3, 2},
         8 * 0.5f * std::sin(2 * pi / 8) * 3.0f / 3.0f, 1e-3f, 16},
        {"sphere", [] { return MeshBuilder::Sphere(1.0f, 12, 8, Color::White()); }, {2, 2, 2}, 4.0f / 3.0f * pi, 0.1f,
         12 * 8 * 2 - 2 * 12},
        {"torus", [] { return MeshBuilder::Torus(2.0f, 0.5f, 24, 12, Color::White()); }, {5, 1, 5},
         2 * pi * pi * 2.0f * 0.25f, 0.06f, 24 * 12 * 2},
        // An L: concave, so the caps need real triangulation.
        {"extruded L, clockwise", [] {
             return MeshBuilder::Extrude({{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}}, 0.5f, Color::White());
         }, {2, 2, 0.5f}, 3 * 0.5f, 1e-4f, 6 * 2 + 4 * 2},
    };
    for (const ShapeCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh m = c.build();
        ExpectWellFormed(m);
        glm::vec3 size = m.ComputeBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
        EXPECT_NEAR(SignedVolume(m), c.volume, c.volume * c.tolerance);
        if (c.triangles)
        {
            EXPECT_EQ(m.TriangleCount(), c.triangles);
        }
    }
}

TEST(MeshBuilder, ConvexShapesFaceAwayFromTheirCentre)
{
    for (const Mesh& m : {MeshBuilder::RoundedBox({1, 2, 3}, 0.3f, 2, Color::White()),
                          MeshBuilder::Sphere(1.0f, 7, 5, Color::White()), MeshBuilder::Cone(1, 1, 5, Color::White())})
    {
        for (size_t t = 0; t < m.indices.size(); t += 3)
        {
            glm::vec3 centroid = (m.positions[m.indices[t]] + m.positions[m.indices[t + 1]] + m.positions[m.indices[t + 2]]) / 3.0f;
            ASSERT_GT(glm::dot(m.normals[m.indices[t]], centroid), 0.0f);
        }
    }
}

TEST(MeshBuilder, CombineTransformsPartsAndMirroringKeepsFacesOutward)
{
    Mesh box = MeshBuilder::Box({1, 1, 1}, Color::Hex(0xFF0000));
    Mesh model = MeshBuilder::Combine({{box, MeshBuilder::Trs({0, 0.5f, 0})},
                                       {box, MeshBuilder::Trs({3, 0, 0}, {0, 45, 0}, {-1, 2, 1})}});
    ExpectWellFormed(model);
    EXPECT_EQ(model.TriangleCount(), 24u);
    EXPECT_NEAR(SignedVolume(model), 1.0f + 2.0f, 1e-3f); // the mirrored box is scaled to volume 2
    Bounds b = model.ComputeBounds();
    EXPECT_NEAR(b.min.y, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 1.0f, 1e-4f);
    EXPECT_NEAR(b.max.x, 3.0f + std::sqrt(0.5f), 1e-3f);
    EXPECT_EQ(model.colors.front(), Color::Hex(0xFF0000));

    Mesh blue = MeshBuilder::Recolored(model, Color::Hex(0x0000FF));
    for (const Color& c : blue.colors)
        ASSERT_EQ(c, Color::Hex(0x0000FF));
}

TEST(MeshBuilder, BuiltMeshesCarryNoSpareRoom)
{
    auto expectTight = [](const Mesh& m, const char* what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(m.positions.capacity(), m.positions.size());
        EXPECT_EQ(m.normals.capacity(), m.normals.size());
        EXPECT_EQ(m.colors.capacity(), m.colors.size());
        EXPECT_EQ(m.uvs.capacity(), m.uvs.size());
        EXPECT_EQ(m.indices.capacity(), m.indices.size());
    };
    Mesh box = MeshBuilder::Box({1, 1, 1}, Color::White());
    Mesh cone = MeshBuilder::Cone(0.5f, 1.0f, 7, Color::White());
    expectTight(MeshBuilder::Combine({{box, MeshBuilder::Trs({})}, {cone, MeshBuilder::Trs({0, 1, 0})}, {box, MeshBuilder::Trs({2, 0, 0})}}),
                "combined");
    expectTight(MeshBuilder::Transformed(cone, MeshBuilder::Trs({}, {}, {-1, 1, 1})), "mirrored");

    Mesh grown;
    for (int i = 0; i < 5; ++i)
        MeshBuilder::Append(grown, box, MeshBuilder::Trs({float(i), 0, 0}));
    Mesh before = grown;
    MeshBuilder::ShrinkToFit(grown);
    expectTight(grown, "shrunk");
    EXPECT_EQ(grown.positions, before.positions);
    EXPECT_EQ(grown.indices, before.indices);
}

TEST(MeshBuilder, DegenerateInputGivesEmptyMeshNotACrash)
{
    EXPECT_EQ(MeshBuilder::Extrude({{0, 0}, {1, 1}}, 1.0f, Color::White()).TriangleCount(), 0u);
    // Collinear points enclose nothing: every cap triangle is degenerate and dropped.
    Mesh flat = MeshBuilder::Extrude({{0, 0}, {1, 0}, {2, 0}}, 1.0f, Color::White());
    EXPECT_TRUE(flat.IsValid());
    EXPECT_NEAR(SignedVolume(flat), 0.0f, 1e-6f);
    EXPECT_EQ(MeshBuilder::Box({0, 1, 1}, Color::White()).TriangleCount(), 4u); // only the two big faces
}

TEST(MeshBuilder, SkyDomeFacesInwardWithGradientAndIsClosed)
{
    Mesh sky = MeshBuilder::SkyDome(100.0f, Color::Hex(0x0000FF), Color::Hex(0xFFFFFF), Color::Hex(0x00FF00));
    ASSERT_TRUE(sky.IsValid());
    EXPECT_LT(SignedVolume(sky), 0.0f);
    // The sky stands in for the colour clear: a hairline between corners that nearly meet would show
    // the frame before. So every edge, by its corners' exact positions, borders exactly two faces.
    std::map<std::pair<std::array<float, 3>, std::array<float, 3>>, int> edges;
    auto key = [](glm::vec3 p) { return std::array<float, 3>{p.x, p.y, p.z}; };
    for (size_t t = 0; t < sky.indices.size(); t += 3)
        for (size_t k = 0; k < 3; ++k)
        {
            auto a = key(sky.positions[sky.indices[t + k]]), b = key(sky.positions[sky.indices[t + (k + 1) % 3]]);
            ++edges[std::minmax(a, b)];
        }
    for (const auto& [edge, faces] : edges)
        ASSERT_EQ(faces, 2) << edge.first[0] << "," << edge.first[1] << "," << edge.first[2];
    for (size_t i = 0; i < sky.positions.size(); ++i)
    {
        if (sky.positions[i].y > 99.0f)
        {
            ASSERT_GT(sky.colors[i].b, 0.9f);
        }
        else if (sky.positions[i].y < -99.0f)
        {
            ASSERT_GT(sky.colors[i].g, 0.9f);
        }
    }
}

// The triangles' corners, in order: what a draw of the mesh puts on screen, whatever the sharing.
std::vector<glm::vec3> Corners(const Mesh& m)
{
    std::vector<glm::vec3> out;
    for (uint32_t i : m.indices)
        out.push_back(m.positions[i]);
    return out;
}

TEST(MeshBuilder, WeldSharesCornersOnTheOuterSideAndKeepsTheTriangles)
{
    Mesh box = MeshBuilder::Box({1, 2, 3}, Color::Hex(0xFF0000));
    EXPECT_GT(MeshBuilder::Weld(box).VertexCount(), 8u); // the faces' own uvs keep corners apart
    Mesh welded = MeshBuilder::Weld(box, false);
    ASSERT_TRUE(welded.IsValid());
    EXPECT_EQ(welded.VertexCount(), 8u);
    std::vector<glm::vec3> before = Corners(box), after = Corners(welded);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_LT(glm::length(after[i] - before[i]), 1e-4f) << i;
    // Each shared normal lies on the outer side of every face that uses it, as the shader needs.
    for (size_t t = 0; t < box.indices.size(); ++t)
        EXPECT_GT(glm::dot(welded.normals[welded.indices[t]], box.normals[box.indices[t]]), 0.25f);

    // Parts of different colours stay apart where they touch.
    Mesh two = MeshBuilder::Combine({{MeshBuilder::Box({1, 1, 1}, Color::Hex(0xFF0000)), MeshBuilder::Trs({0, 0, 0})},
                                     {MeshBuilder::Box({1, 1, 1}, Color::Hex(0x00FF00)), MeshBuilder::Trs({1, 0, 0})}});
    EXPECT_EQ(MeshBuilder::Weld(two, false).VertexCount(), 16u);

    // A fin: two faces back to back share positions but point opposite ways, so nothing is shared.
    Mesh fin;
    fin.positions = {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    fin.normals = {{0, 0, -1}, {0, 0, -1}, {0, 0, -1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    fin.colors.assign(6, Color::White());
    fin.uvs.assign(6, glm::vec2(0.0f));
    fin.indices = {0, 1, 2, 3, 4, 5};
    Mesh weldedFin = MeshBuilder::Weld(fin);
    EXPECT_EQ(weldedFin.VertexCount(), 6u);
    EXPECT_EQ(weldedFin.normals, fin.normals);
}

TEST(MeshBuilder, KeepTrianglesDropsTheRestAndTheirUnusedVertices)
{
    Mesh box = MeshBuilder::Box({2, 2, 2}, Color::White());
    Mesh front = MeshBuilder::KeepTriangles(box, [](glm::vec3 n, float area) {
        EXPECT_NEAR(area, 2.0f, 1e-4f); // half of a 2 x 2 face
        return n.z < -0.5f;
    });
    ASSERT_TRUE(front.IsValid());
    EXPECT_EQ(front.TriangleCount(), 2u);
    EXPECT_EQ(front.VertexCount(), 6u); // a box's faces share no corners until welded
    for (const glm::vec3& p : front.positions)
        EXPECT_FLOAT_EQ(p.z, -1.0f);
    EXPECT_EQ(MeshBuilder::KeepTriangles(box, [](glm::vec3, float) { return false; }).VertexCount(), 0u);
}

TEST(MeshBuilder, SectionsSurviveWeldingFilteringAndMirroring)
{
    // Two boxes, one section each; the first box sits behind (z < 0), the second ahead.
    Mesh two;
    MeshBuilder::Append(two, MeshBuilder::Box({1, 1, 1}, Color::White()), MeshBuilder::Trs({0, 0, -5}));
    MeshBuilder::EndSection(two);
    MeshBuilder::Append(two, MeshBuilder::Box({1, 1, 1}, Color::White()), MeshBuilder::Trs({0, 0, 5}));
    MeshBuilder::EndSection(two);
    ASSERT_TRUE(two.IsValid());
    EXPECT_EQ(two.sectionEnds, (std::vector<uint32_t>{36, 72}));

    EXPECT_EQ(MeshBuilder::Weld(two).sectionEnds, two.sectionEnds);
    Mesh mirrored = MeshBuilder::Transformed(two, MeshBuilder::Trs({}, {}, {-1, 1, 1}));
    EXPECT_EQ(mirrored.sectionEnds, two.sectionEnds);
    EXPECT_TRUE(mirrored.IsValid());

    // Filtering keeps every section in its place, an emptied one included, so two forms of one
    // model still cull alike section by section.
    Mesh ahead = MeshBuilder::KeepTriangles(two, [&](glm::vec3, float) { return true; });
    EXPECT_EQ(ahead.sectionEnds, two.sectionEnds);
    Mesh tops = MeshBuilder::KeepTriangles(two, [](glm::vec3 n, float) { return n.y > 0.5f; });
    EXPECT_EQ(tops.sectionEnds, (std::vector<uint32_t>{6, 12}));
    Mesh none = MeshBuilder::KeepTriangles(two, [](glm::vec3, float) { return false; });
    EXPECT_EQ(none.sectionEnds, (std::vector<uint32_t>{0, 0}));
    EXPECT_TRUE(none.IsValid());

    // Sections must end on triangles, in order, the last at the end.
    for (std::vector<uint32_t> bad : {std::vector<uint32_t>{36}, {37, 72}, {72, 36, 72}, {36, 75}})
    {
        Mesh broken = two;
        broken.sectionEnds = bad;
        EXPECT_FALSE(broken.IsValid()) << ::testing::PrintToString(bad);
    }
}

TEST(MeshBuilder, DropEnclosedLeavesOutOnlyWhatAClosedConvexPartHides)
{
    using MB = MeshBuilder;
    const Mesh big = MB::Box({2, 2, 2}, Color::White());
    const Mesh small = MB::Box({0.5f, 0.5f, 0.5f}, Color::Black());
    const Color red = Color::Hex(0xFF0000);
    // A closed but concave part: an L-shaped prism, whose notch encloses nothing.
    const Mesh ell = MB::Extrude({{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}}, 2.0f, red);
    // An open part: the big box without its top.
    const Mesh bowl = MB::KeepTriangles(big, [](glm::vec3 n, float) { return n.y < 0.5f; });
    struct Case
    {
        const char* name;
        Mesh mesh;
        size_t triangles; // kept
    };
    const std::vector<Case> cases{
        {"a box inside a box", MB::Combine({{big}, {small}}), 12},
        {"a box inside a box listed after it", MB::Combine({{small}, {big}}), 12},
        {"its inner face is in, its sides reach out", MB::Combine({{big}, {small, MB::Trs({0, 1, 0})}}), 22},
        {"the face against the surface stays, the one clear of it goes", MB::Combine({{big}, {small, MB::Trs({0, 0.75f, 0})}}), 22},
        {"a sphere inside a box", MB::Combine({{big}, {MB::Sphere(0.5f, 6, 4, red)}}), 12},
        {"a box inside a sphere", MB::Combine({{MB::Sphere(1.5f, 12, 8, red)}, {small}}),
         MB::Sphere(1.5f, 12, 8, red).TriangleCount()},
        {"inside a concave part", MB::Combine({{ell}, {small, MB::Trs({-0.5f, -0.5f, 0})}}), ell.TriangleCount() + 12},
        {"inside an open part", MB::Combine({{bowl}, {small}}), 10 + 12},
        {"one part alone", big, 12},
    };
    for (const Case& c : cases)
    {
        Mesh kept = MB::DropEnclosed(c.mesh);
        EXPECT_TRUE(kept.IsValid()) << c.name;
        EXPECT_EQ(kept.TriangleCount(), c.triangles) << c.name;
        // Only whole triangles go: what stays is what was there.
        for (const glm::vec3& p : kept.positions)
            EXPECT_NE(std::find(c.mesh.positions.begin(), c.mesh.positions.end(), p), c.mesh.positions.end()) << c.name;
    }
    // The small box's face buried in the big one is the one that went.
    Mesh straddling = MB::DropEnclosed(MB::Combine({{big}, {small, MB::Trs({0, 1, 0})}}));
    for (size_t t = 0; t < straddling.indices.size(); t += 3)
    {
        if (straddling.colors[straddling.indices[t]] != Color::Black())
            continue;
        float height = 0.0f;
        for (size_t k = 0; k < 3; ++k)
            height += straddling.positions[straddling.indices[t + k]].y;
        EXPECT_GT(height, 3 * 0.75f + 1e-4f);
    }
}
