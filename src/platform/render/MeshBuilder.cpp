/*
 * Builds triangle meshes and reworks them. The primitives fill an indexed Shape, which Flat
 * colours and hands to Flatten; there each triangle gets its own three vertices and a normal
 * computed from its winding, so the corner order decides which way a face looks. Weld goes the
 * other way and shares vertices again where the normals roughly agree. DropEnclosed splits a mesh
 * into parts and removes triangles buried in closed convex ones, and like KeepTriangles it copies
 * the survivors through KeepByIndex. Append does the work of Combine and Transformed. Nothing is
 * kept between calls.
 */
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstring>
#include <span>
#include <unordered_map>
#include <functional>
#include <glm/geometric.hpp>
#include <glm/vector_relational.hpp>
#include <glm/gtc/type_precision.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/matrix_inverse.hpp>

namespace platform
{

namespace
{
constexpr float k_Pi = 3.14159265358979f;

// Indexed geometry before flattening; colours come per vertex from a function of position.
struct Shape
{
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<uint32_t> indices;

    uint32_t Add(glm::vec3 p, glm::vec2 uv)
    {
        positions.push_back(p);
        uvs.push_back(uv);
        return static_cast<uint32_t>(positions.size() - 1);
    }
    void Triangle(uint32_t a, uint32_t b, uint32_t c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners in order; the face normal follows cross(b - a, c - a).
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d)
    {
        Triangle(a, b, c);
        Triangle(a, c, d);
    }
    // A (cols+1) x (rows+1) vertex grid; quads run (i,j) (i+1,j) (i+1,j+1) (i,j+1).
    void Grid(int cols, int rows, const std::function<glm::vec3(int, int)>& at)
    {
        // Counting from base lets a grid join a shape that already has vertices. They are stored
        // row by row: with 4 columns a row holds 5, so idx(1, 2) is base + 11. Both counts must be
        // above zero, as the uvs divide by them.
        uint32_t base = static_cast<uint32_t>(positions.size());
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= cols; ++i)
                Add(at(i, j), glm::vec2(float(i) / float(cols), float(j) / float(rows)));
        auto idx = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i)
                Quad(idx(i, j), idx(i + 1, j), idx(i + 1, j + 1), idx(i, j + 1));
    }
};

Mesh Flat(const Shape& shape, const std::function<Color(glm::vec3)>& colorAt)
{
    Mesh mesh;
    mesh.positions = shape.positions;
    mesh.uvs = shape.uvs;
    mesh.indices = shape.indices;
    // Placeholders: Flatten ignores these normals and computes its own.
    mesh.normals.assign(mesh.positions.size(), glm::vec3(0, 1, 0));
    mesh.colors.reserve(mesh.positions.size());
    for (const auto& p : mesh.positions)
        mesh.colors.push_back(colorAt(p));
    return MeshBuilder::Flatten(mesh);
}

Mesh Flat(const Shape& shape, Color color)
{
    return Flat(shape, [color](glm::vec3) { return color; });
}

// Signed area of a polygon; positive when counter-clockwise (x right, y up).
float SignedArea(const std::vector<glm::vec2>& poly)
{
    // Shoelace sum. The unit square (0,0) (1,0) (1,1) (0,1) adds 0 + 1 + 1 + 0 = 2, halved to 1;
    // walked the other way it gives -1.
    float area = 0.0f;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        const auto& a = poly[i];
        const auto& b = poly[(i + 1) % poly.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Twice the signed area of abc: positive when c lies to the left of the line from a to b, zero
// when the three are in line.
float Cross2(glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

bool InTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c)
{
    // Needs a, b, c counter-clockwise. A point on an edge counts as inside, so it blocks the ear
    // in Triangulate.
    return Cross2(a, b, p) >= 0 && Cross2(b, c, p) >= 0 && Cross2(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into index triples.
std::vector<uint32_t> Triangulate(const std::vector<glm::vec2>& poly)
{
    // Each pass cuts off the first convex corner whose triangle holds no other remaining vertex,
    // then starts again from the front. A polygon of n >= 3 vertices gives n - 2 triangles, wound
    // like the polygon; fewer than 3 vertices give none.
    std::vector<uint32_t> out;
    std::vector<uint32_t> left(poly.size());
    for (size_t i = 0; i < poly.size(); ++i)
        left[i] = static_cast<uint32_t>(i);
    size_t guard = 0;
    while (left.size() > 3 && guard < poly.size() * poly.size())
    {
        ++guard;
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i)
        {
            uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            glm::vec2 a = poly[ia], b = poly[ib], c = poly[ic];
            if (Cross2(a, b, c) <= 0)
                continue; // reflex or collinear corner
            bool blocked = false;
            // Vertices are also compared by position, because an outline that touches itself
            // repeats a point; the copy lies on the ear's corner and would otherwise block it.
            for (uint32_t other : left)
                if (other != ia && other != ib && other != ic && poly[other] != a && poly[other] != b &&
                    poly[other] != c && InTriangle(poly[other], a, b, c))
                {
                    blocked = true;
                    break;
                }
            if (blocked)
                continue;
            out.insert(out.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped)
            break; // self-intersecting or fully collinear rest: fan it below
    }
    // This also emits the ordinary last triangle: with three vertices left the loop runs once.
    for (size_t i = 1; i + 1 < left.size(); ++i)
        out.insert(out.end(), {left[0], left[i], left[i + 1]});
    return out;
}
} // namespace

Mesh MeshBuilder::Flatten(const Mesh& mesh)
{
    // Stored normals are not read, and vertices that no triangle uses disappear. Missing colours
    // become white and missing uvs zero, but every index must be within positions. Section ends
    // are not carried over.
    Mesh out;
    out.positions.reserve(mesh.indices.size());
    out.normals.reserve(mesh.indices.size());
    out.colors.reserve(mesh.indices.size());
    out.uvs.reserve(mesh.indices.size());
    out.indices.reserve(mesh.indices.size());
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        const uint32_t* tri = &mesh.indices[t];
        glm::vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        // len is twice the triangle's area, which is the two edge lengths times the sine of the
        // angle between them. The relative test below therefore drops a triangle when that sine is
        // a millionth or less, whatever its size; the absolute one catches triangles too tiny to
        // divide by.
        float len = glm::length(n);
        // Relative test: rounding leaves slivers with a tiny but non-zero area and a random normal.
        if (len <= 1e-6f * glm::length(b - a) * glm::length(c - a) || len < 1e-12f)
            continue;
        n /= len;
        for (int k = 0; k < 3; ++k)
        {
            uint32_t i = tri[k];
            out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
            out.positions.push_back(mesh.positions[i]);
            out.normals.push_back(n);
            out.colors.push_back(i < mesh.colors.size() ? mesh.colors[i] : Color::White());
            out.uvs.push_back(i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f));
        }
    }
    return out;
}

// Groups vertices by snapped position, 8-bit colour and, if asked, uv, then replaces each group by
// one vertex with the averaged normal unless its members disagree too much. Normals and colours
// must be as long as positions, and so must uvs when keepUvs is set, since they are read
// unchecked. Without keepUvs the result's uvs are all zero.
Mesh MeshBuilder::Weld(const Mesh& mesh, bool keepUvs)
{
    // Positions meet to a hundredth of a millimetre: the parts' corners come out of different
    // transforms and rarely agree to the last bit.
    struct Key
    {
        glm::i64vec3 position;
        uint32_t color;
        glm::vec2 uv;
        bool operator==(const Key& o) const { return position == o.position && color == o.color && uv == o.uv; }
    };
    struct KeyHash
    {
        size_t operator()(const Key& k) const
        {
            auto bits = [](float f) {
                uint32_t u = 0;
                // operator== takes -0 and 0 as equal, and equal keys must hash alike or the map
                // would file them apart.
                f += 0.0f; // -0 hashes as 0
                std::memcpy(&u, &f, sizeof u);
                return static_cast<size_t>(u);
            };
            size_t h = static_cast<size_t>(k.position.x);
            for (size_t v : {static_cast<size_t>(k.position.y), static_cast<size_t>(k.position.z),
                             static_cast<size_t>(k.color), bits(k.uv.x), bits(k.uv.y)})
                h = h * 1000003u ^ v;
            return h;
        }
    };
    // Rounds to steps of 1e-5: 0.123456 and 0.123461 both become 12346. The product is taken in
    // double because float stops holding every whole number at 2^24, which this scale passes at
    // about 168 units.
    auto snap = [](glm::vec3 p) { return glm::i64vec3(glm::round(glm::dvec3(p) * 1e5)); };
    const size_t n = mesh.VertexCount();
    std::unordered_map<Key, uint32_t, KeyHash> groups;
    groups.reserve(n);
    std::vector<uint32_t> group(n);
    std::vector<glm::vec3> sum;
    for (size_t i = 0; i < n; ++i)
    {
        // The current size of sum is the next free group number; try_emplace stores it only for a
        // new key. The push below must follow at once so that group numbers and sum stay in step.
        auto [it, added] = groups.try_emplace(Key{snap(mesh.positions[i]), mesh.colors[i].ToRgba8(), keepUvs ? mesh.uvs[i] : glm::vec2(0.0f)},
                                              static_cast<uint32_t>(sum.size()));
        if (added)
            sum.push_back(glm::vec3(0.0f));
        group[i] = it->second;
        sum[it->second] += mesh.normals[i];
    }
    // A group whose members point too far apart (a thin fin, a sharp inner corner) keeps them apart.
    std::vector<glm::vec3> shared(sum.size());
    std::vector<bool> welds(sum.size(), true);
    for (size_t g = 0; g < sum.size(); ++g)
    {
        float length = glm::length(sum[g]);
        // Normals that cancel out, as on the two sides of a sheet, have no average direction, so
        // such a group stays apart.
        shared[g] = length > 1e-6f ? sum[g] / length : glm::vec3(0.0f);
        welds[g] = length > 1e-6f;
    }
    // One member more than about 75 degrees (cosine 0.25) from the average splits its whole group.
    // At a box corner with one normal per face the average is (1,1,1)/1.732, each dot product is
    // 0.577 and the corner welds.
    for (size_t i = 0; i < n; ++i)
        if (glm::dot(shared[group[i]], mesh.normals[i]) < 0.25f * glm::length(mesh.normals[i]))
            welds[group[i]] = false;

    Mesh out;
    // first holds the output vertex of each welded group, UINT32_MAX until its first member
    // arrives. Later members only point their remap there, while members of a split group each get
    // their own vertex and keep their own normal.
    std::vector<uint32_t> remap(n), first(sum.size(), UINT32_MAX);
    for (size_t i = 0; i < n; ++i)
    {
        uint32_t g = group[i];
        if (welds[g] && first[g] != UINT32_MAX)
        {
            remap[i] = first[g];
            continue;
        }
        remap[i] = static_cast<uint32_t>(out.positions.size());
        if (welds[g])
            first[g] = remap[i];
        out.positions.push_back(mesh.positions[i]);
        out.normals.push_back(welds[g] ? shared[g] : mesh.normals[i]);
        out.colors.push_back(mesh.colors[i]);
        out.uvs.push_back(keepUvs ? mesh.uvs[i] : glm::vec2(0.0f));
    }
    out.indices.reserve(mesh.indices.size());
    for (uint32_t index : mesh.indices)
        out.indices.push_back(remap[index]);
    // The ends stay valid because the index list keeps its length and order; only the vertex
    // numbers change. A triangle whose corners weld together is kept too.
    out.sectionEnds = mesh.sectionEnds;
    return out;
}

namespace
{
// The triangles keep accepts by their first index, with only the vertices they use. Sections keep
// their places, emptied or not, so that forms made from one mesh cull alike.
template <class Keep> Mesh KeepByIndex(const Mesh& mesh, const Keep& keep)
{
    // Numbered first and filled after, so that the lists are made at their size.
    std::vector<uint32_t> remap(mesh.VertexCount(), UINT32_MAX), kept;
    // remap leads from an old vertex to its new number and kept leads back. New numbers follow the
    // order in which kept triangles first use a vertex.
    kept.reserve(mesh.VertexCount());
    std::vector<bool> keeps(mesh.indices.size() / 3);
    uint32_t vertices = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        if (!keep(t))
            continue;
        keeps[t / 3] = true;
        for (size_t k = 0; k < 3; ++k)
            if (uint32_t& to = remap[mesh.indices[t + k]]; to == UINT32_MAX)
            {
                to = vertices++;
                kept.push_back(mesh.indices[t + k]);
            }
    }
    Mesh out;
    out.positions.resize(vertices);
    out.normals.resize(vertices);
    out.colors.resize(vertices);
    out.uvs.resize(vertices);
    for (uint32_t v = 0; v < vertices; ++v)
    {
        // Reads each attribute at the vertex's old number, so normals, colours and uvs must be as
        // long as positions.
        out.positions[v] = mesh.positions[kept[v]];
        out.normals[v] = mesh.normals[kept[v]];
        out.colors[v] = mesh.colors[kept[v]];
        out.uvs[v] = mesh.uvs[kept[v]];
    }
    out.indices.reserve(static_cast<size_t>(std::count(keeps.begin(), keeps.end(), true)) * 3);
    out.sectionEnds.reserve(mesh.sectionEnds.size());
    size_t section = 0;
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
    {
        // Sections ending at or before t must be closed before triangle t is written, or it would
        // fall into the wrong one. With ends {6, 12} and the triangle at 3 dropped, the new ends
        // are {3, 9}; a section that loses everything repeats the end before it.
        for (; section < mesh.sectionEnds.size() && mesh.sectionEnds[section] <= t; ++section)
            out.sectionEnds.push_back(static_cast<uint32_t>(out.indices.size()));
        if (keeps[t / 3])
            for (size_t k = 0; k < 3; ++k)
                out.indices.push_back(remap[mesh.indices[t + k]]);
    }
    // The last end equals indices.size(), which t never reaches, so it is closed here.
    for (; section < mesh.sectionEnds.size(); ++section)
        out.sectionEnds.push_back(static_cast<uint32_t>(out.indices.size()));
    return out;
}

// Compares the bits of the floats, not their values, so 0 and -0 are different corners.
struct PositionKey
{
    uint32_t x, y, z;
    bool operator==(const PositionKey&) const = default;
};
PositionKey KeyOf(glm::vec3 p)
{
    PositionKey k;
    std::memcpy(&k.x, &p.x, 4);
    std::memcpy(&k.y, &p.y, 4);
    std::memcpy(&k.z, &p.z, 4);
    return k;
}

// Slots are taken from the low bits, but the callers pack x or the smaller corner number into the
// high half. Shifting the high bits down before and after the multiplication lets them reach the
// slot; without it many keys would share one.
size_t Spread(uint64_t h)
{
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    return static_cast<size_t>(h);
}

// Open addressing, two thirds full at most, probed in turn: under the branch predictor a sort of the corners
// cost more than all the rest of the search.
size_t TableSize(size_t keys) { return std::bit_ceil(keys + keys / 2 + 16); }

// The mesh's corners numbered by position, to the bit, so that the copies flattening made of one
// corner count as one; at gives each number's position.
std::vector<uint32_t> NumberCorners(const Mesh& mesh, size_t corners, std::vector<glm::vec3>& at)
{
    struct Slot
    {
        PositionKey key;
        uint32_t id = UINT32_MAX; // none yet
    };
    // The table size is a power of two, so & mask wraps a slot around: 36 corners give bit_ceil(36
    // + 18 + 16) = 128 slots and a mask of 127. More slots than keys also means that a probe
    // always meets an empty one and ends.
    const size_t mask = TableSize(corners) - 1;
    std::vector<Slot> slots(mask + 1);
    // Runs alongside mesh.indices, not positions: corner[i] is the number of the position that
    // index i leads to.
    std::vector<uint32_t> corner(corners);
    at.clear();
    for (size_t i = 0; i < corners; ++i)
    {
        const glm::vec3 p = mesh.positions[mesh.indices[i]];
        const PositionKey key = KeyOf(p);
        size_t slot = Spread((uint64_t(key.x) << 32 | key.y) ^ (uint64_t(key.z) * 0x9e3779b97f4a7c15ull)) & mask;
        while (slots[slot].id != UINT32_MAX && !(slots[slot].key == key))
            slot = (slot + 1) & mask;
        if (slots[slot].id == UINT32_MAX)
        {
            slots[slot] = Slot{key, static_cast<uint32_t>(at.size())};
            at.push_back(p);
        }
        corner[i] = slots[slot].id;
    }
    return corner;
}

// Marks the ends of every edge that does not join exactly two faces.
void MarkOpenEdges(const std::vector<uint32_t>& corner, std::vector<bool>& open)
{
    // corner must hold whole triangles, since it is read three at a time; DropEnclosed trims the
    // count beforehand.
    const size_t mask = TableSize(corner.size()) - 1;
    // No edge joins the last number to itself: there are fewer corners than that.
    std::vector<uint64_t> edges(mask + 1, UINT64_MAX);
    std::vector<uint32_t> faces(mask + 1, 0), used;
    used.reserve(corner.size());
    for (size_t t = 0; t < corner.size(); t += 3)
        for (size_t k = 0; k < 3; ++k)
        {
            uint32_t a = corner[t + k], b = corner[t + (k + 1) % 3];
            // Smaller number first, so that both faces of an edge build the same key although they
            // run along it in opposite directions: 7 to 3 and 3 to 7 both become (3, 7).
            const uint64_t edge = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
            size_t slot = Spread(edge) & mask;
            while (edges[slot] != UINT64_MAX && edges[slot] != edge)
                slot = (slot + 1) & mask;
            if (edges[slot] == UINT64_MAX)
            {
                edges[slot] = edge;
                used.push_back(static_cast<uint32_t>(slot));
            }
            ++faces[slot];
        }
    // One face means a border, three or more mean that surfaces meet along the edge; neither
    // bounds a clear inside. used spares a walk over the empty slots.
    for (uint32_t slot : used)
        if (faces[slot] != 2)
            open[edges[slot] >> 32] = open[edges[slot] & 0xffffffffu] = true;
}

// dot(normal, p) - offset is the signed distance of p from the plane: positive outside, negative
// inside.
struct FacePlane
{
    glm::vec3 normal; // outwards
    float offset;
};

// A part of a mesh: the triangles joined through shared corners.
struct Piece
{
    std::span<const uint32_t> triangles; // first indices, in order
    Bounds bounds;
    bool open = false; // some edge does not join exactly two of its faces
    bool tested = false; // for being a solid
    std::vector<FacePlane> planes; // when it is a closed convex solid
    float margin = 0.0f;
};

// Finds the representative of i's group, pointing each visited entry at its grandparent to shorten
// later walks. In the chain 4, 3, 2, 1 with root 1, Root(4) sets parent[4] to 2 and returns 1.
uint32_t Root(std::vector<uint32_t>& parent, uint32_t i)
{
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The part's face planes, outwards, or none unless it is closed and convex: every corner on the inner
// side of every face. listed has room for every corner number, all false, and is left so.
std::vector<FacePlane> SolidPlanes(const Mesh& mesh, const Piece& part, const std::vector<uint32_t>& corner,
                                   const std::vector<glm::vec3>& at, std::vector<bool>& listed)
{
    if (part.open)
        return {};
    std::vector<FacePlane> planes;
    // An average of the corners lies inside a convex part however the triangles weight it, which
    // is all that is needed to tell inwards from outwards.
    glm::vec3 centre(0.0f);
    for (uint32_t t : part.triangles)
        for (int k = 0; k < 3; ++k)
            centre += mesh.positions[mesh.indices[t + static_cast<size_t>(k)]];
    centre /= static_cast<float>(part.triangles.size() * 3);
    const float size = glm::length(part.bounds.Size());
    // The tolerance follows the part's diagonal: 2e-5 for a diagonal of 2.
    const float flat = 1e-5f * size;
    for (uint32_t t : part.triangles)
    {
        glm::vec3 a = mesh.positions[mesh.indices[t]], b = mesh.positions[mesh.indices[t + 1]],
                  c = mesh.positions[mesh.indices[t + 2]];
        glm::vec3 n = glm::cross(b - a, c - a);
        float length = glm::length(n);
        if (length < 1e-12f)
            continue;
        FacePlane plane{n / length, 0.0f};
        plane.offset = glm::dot(plane.normal, a);
        // Planes are turned away from the centre rather than trusting the winding, so mirrored or
        // inside-out parts work as well.
        float centreSide = glm::dot(plane.normal, centre) - plane.offset;
        if (std::abs(centreSide) <= flat)
            return {}; // a flat part encloses nothing
        if (centreSide > 0.0f)
            plane = FacePlane{-plane.normal, -plane.offset};
        // The two halves of a quad share a plane: the last one listed is the usual repeat.
        if (planes.empty() || glm::dot(planes.back().normal, plane.normal) < 0.99999f ||
            std::abs(planes.back().offset - plane.offset) > flat)
            planes.push_back(plane);
    }
    // Lists each corner number once, as the convexity test weighs every one against every plane: a
    // plain box has 36 triangle corners but only 8 positions.
    std::vector<uint32_t> corners;
    for (uint32_t t : part.triangles)
        for (size_t k = 0; k < 3; ++k)
            if (!listed[corner[t + k]])
            {
                listed[corner[t + k]] = true;
                corners.push_back(corner[t + k]);
            }
    bool convex = true;
    for (size_t p = 0; convex && p < planes.size(); ++p)
        for (uint32_t v : corners)
            if (glm::dot(planes[p].normal, at[v]) - planes[p].offset > flat)
            {
                convex = false;
                break;
            }
    // Only this part's marks are cleared, which is cheaper than wiping the whole list for every
    // part. The returns above come before anything is marked.
    for (uint32_t v : corners)
        listed[v] = false;
    return convex ? planes : std::vector<FacePlane>();
}
} // namespace

// keep is given the stored normal of the triangle's first vertex, which is the face normal only
// while the mesh is flat-shaded; after Weld it may be an average. The area is computed from the
// positions.
Mesh MeshBuilder::KeepTriangles(const Mesh& mesh, const std::function<bool(glm::vec3 normal, float area)>& keep)
{
    return KeepByIndex(mesh, [&](size_t t) {
        const uint32_t* tri = &mesh.indices[t];
        glm::vec3 a = mesh.positions[tri[0]], b = mesh.positions[tri[1]], c = mesh.positions[tri[2]];
        return keep(mesh.normals[tri[0]], 0.5f * glm::length(glm::cross(b - a, c - a)));
    });
}

// Joins triangles that share corner positions into parts, then takes each part in turn as a
// possible solid and drops triangles of other parts whose three corners lie inside it. Three
// corners are enough because only convex solids count, and those hold the whole triangle between
// its corners. Triangles that merely cross a solid's surface stay.
Mesh MeshBuilder::DropEnclosed(Mesh mesh)
{
    // Leaves out a trailing incomplete triangle.
    const size_t corners = mesh.indices.size() - mesh.indices.size() % 3;
    std::vector<glm::vec3> at;
    const std::vector<uint32_t> corner = NumberCorners(mesh, corners, at);
    const uint32_t ids = static_cast<uint32_t>(at.size());
    std::vector<uint32_t> parent(ids);
    for (uint32_t i = 0; i < ids; ++i)
        parent[i] = i;
    // Two unions per triangle, first to second and second to third corner, link all three.
    for (size_t t = 0; t < corners; t += 3)
        for (size_t k = 0; k < 2; ++k)
            parent[Root(parent, corner[t + k])] = Root(parent, corner[t + k + 1]);
    // Parts numbered in the order of their first triangles, and their triangles listed together.
    std::vector<uint32_t> partOf(ids, UINT32_MAX), partOfTriangle(corners / 3), firsts(corners / 3);
    std::vector<uint32_t> starts;
    for (size_t t = 0; t < corners; t += 3)
    {
        uint32_t& index = partOf[Root(parent, corner[t])];
        if (index == UINT32_MAX)
        {
            index = static_cast<uint32_t>(starts.size());
            starts.push_back(0);
        }
        partOfTriangle[t / 3] = index;
        ++starts[index];
    }
    if (starts.size() < 2)
        return mesh;
    std::vector<Piece> parts(starts.size());
    // starts is used three ways: first as triangle counts, then as each part's offset into firsts,
    // then as its write position. Counts {2, 3} become offsets {0, 2} and finish as {2, 5}.
    uint32_t start = 0;
    for (size_t p = 0; p < parts.size(); ++p)
    {
        uint32_t count = starts[p];
        // The span is taken before firsts is filled; it stays good because firsts already has its
        // full size and never reallocates.
        parts[p].triangles = std::span<const uint32_t>(firsts.data() + start, count);
        starts[p] = start;
        start += count;
    }
    for (size_t t = 0; t < corners; t += 3)
        firsts[starts[partOfTriangle[t / 3]]++] = static_cast<uint32_t>(t);
    // A corner on an edge that does not join exactly two faces leaves its part open.
    std::vector<bool> open(ids, false);
    MarkOpenEdges(corner, open);
    for (uint32_t id = 0; id < ids; ++id)
    {
        // Walking the corner numbers instead of the triangles touches each position once.
        Piece& part = parts[partOf[Root(parent, id)]];
        part.bounds.Encapsulate(at[id]);
        part.open = part.open || open[id];
    }

    std::vector<bool> keep(mesh.indices.size() / 3, true), listed(ids, false);
    bool dropped = false;
    // Each corner is tested once per solid, though flattening left a copy of it in every face it has.
    std::vector<uint32_t> testedFor(ids, UINT32_MAX);
    // Holds an answer only for the solid named in testedFor, so neither list needs clearing when
    // the next solid begins.
    std::vector<bool> enclosed(ids, false);
    for (uint32_t s = 0; s < parts.size(); ++s)
    {
        Piece& solid = parts[s];
        const Bounds& b = solid.bounds;
        // Whether a part is a solid is worked out once a corner lies in its bounds: most parts hold
        // nothing, and the test weighs every corner against every face.
        auto inside = [&](uint32_t index) {
            // index is a place in mesh.indices, as corner expects, not a vertex number.
            const uint32_t id = corner[index];
            if (testedFor[id] != s)
            {
                testedFor[id] = s;
                const glm::vec3 p = at[id];
                bool in = !glm::any(glm::lessThan(p, b.min)) && !glm::any(glm::greaterThan(p, b.max));
                if (in && !solid.tested)
                {
                    solid.tested = true;
                    solid.planes = SolidPlanes(mesh, solid, corner, at, listed);
                    // Clear of the surface by more than rounding and than the world's bend moves a
                    // face of the part off its plane, so that nothing left out pokes through once drawn.
                    float size = glm::length(b.Size());
                    // The second term grows with the square of the size: a diagonal of 1 gives a
                    // margin of 0.0006, a diagonal of 10 gives 0.051.
                    solid.margin = 1e-4f * size + 5e-4f * size * size;
                }
                in = in && !solid.planes.empty();
                // Being deeper than the margin below every face also keeps two identical,
                // coinciding solids from removing each other, since their corners lie on the
                // shared surface.
                for (size_t k = 0; in && k < solid.planes.size(); ++k)
                    in = glm::dot(solid.planes[k].normal, p) - solid.planes[k].offset <= -solid.margin;
                enclosed[id] = in;
            }
            return enclosed[id];
        };
        // The loop ends as soon as the part has been tested and found not to be a solid. Its
        // planes come from the full input mesh, so triangles dropped earlier do not change what it
        // encloses.
        for (size_t i = 0; i < parts.size() && !(solid.tested && solid.planes.empty()); ++i)
        {
            const Bounds& a = parts[i].bounds;
            if (i == s || glm::any(glm::greaterThan(a.min, b.max)) || glm::any(glm::lessThan(a.max, b.min)))
                continue;
            // The keep check comes first, so a triangle already dropped for one solid is not
            // tested again for another.
            for (uint32_t t : parts[i].triangles)
                if (keep[t / 3] && inside(t) && inside(t + 1) && inside(t + 2))
                {
                    keep[t / 3] = false;
                    dropped = true;
                }
        }
    }
    if (!dropped)
        return mesh;
    Mesh out = KeepByIndex(mesh, [&](size_t t) { return keep[t / 3]; });
    // KeepByIndex starts a fresh mesh at revision 0, while the early returns hand back the input
    // with its own; this makes both agree.
    out.revision = mesh.revision;
    return out;
}

Mesh MeshBuilder::Box(glm::vec3 size, Color color) { return RoundedBox(size, 0.0f, 1, color); }

Mesh MeshBuilder::RoundedBox(glm::vec3 size, float radius, int segments, Color color)
{
    // A negative size counts as its absolute value. The radius is held to the smallest half
    // extent, since a larger one would make the inner box negative.
    glm::vec3 half = glm::abs(size) * 0.5f;
    float r = std::clamp(radius, 0.0f, std::min({half.x, half.y, half.z}));
    // No radius means no bevel steps, which leaves one quad per face.
    int steps = r > 0.0f ? std::max(1, segments) : 0;
    glm::vec3 inner = half - glm::vec3(r);

    // Coordinates along one axis: the bevel band in equal angles, the flat middle as one span.
    auto coords = [&](float h, float e) {
        // The tangent spaces the points so that, seen from the inner box's edge, they lie at equal
        // angles up to 45 degrees, where the neighbouring face takes over. With e = 1, r = 1 and 2
        // steps the list is -2, -1.414, -1, 1, 1.414, 2. When e is 0 the middle span has no width
        // and Flatten drops its triangles.
        std::vector<float> c;
        for (int k = steps; k >= 1; --k)
            c.push_back(-(e + r * std::tan(float(k) / float(steps) * k_Pi * 0.25f)));
        c.push_back(-e);
        c.push_back(e);
        for (int k = 1; k <= steps; ++k)
            c.push_back(e + r * std::tan(float(k) / float(steps) * k_Pi * 0.25f));
        if (steps == 0)
        {
            c.front() = -h;
            c.back() = h;
        }
        return c;
    };
    struct Face
    {
        // Axis numbers: n is the one the face looks along, u and v span it.
        int n, u, v;
        float sign;
    };
    // cross(u, v) points along the face normal, so the quads face outwards.
    const Face faces[6] = {{0, 1, 2, 1}, {0, 2, 1, -1}, {1, 2, 0, 1}, {1, 0, 2, -1}, {2, 0, 1, 1}, {2, 1, 0, -1}};
    Shape shape;
    for (const Face& f : faces)
    {
        std::vector<float> cu = coords(half[f.u], inner[f.u]);
        std::vector<float> cv = coords(half[f.v], inner[f.v]);
        int nu = static_cast<int>(cu.size()) - 1, nv = static_cast<int>(cv.size()) - 1;
        shape.Grid(nu, nv, [&](int i, int j) {
            glm::vec3 q(0.0f);
            q[f.n] = f.sign * half[f.n];
            q[f.u] = cu[i];
            q[f.v] = cv[j];
            if (r <= 0.0f)
                return q;
            // Every point is moved to distance r from the nearest point of the inner box. With
            // half 1 and r 0.5 the corner (1,1,1) has its nearest point at (0.5,0.5,0.5) and ends
            // at about 0.789 on each axis, while points over the flat middle stay where they are.
            glm::vec3 c = glm::clamp(q, -inner, inner);
            glm::vec3 d = q - c;
            float len = glm::length(d);
            return len > 1e-7f ? c + d / len * r : q;
        });
    }
    return Flat(shape, color);
}

Mesh MeshBuilder::Cylinder(float bottomRadius, float topRadius, float height, int segments, Color color)
{
    segments = std::max(3, segments);
    float h = height * 0.5f;
    Shape shape;
    auto ring = [&](int i, float radius, float y) {
        float phi = float(i) / float(segments) * 2.0f * k_Pi;
        return glm::vec3(radius * std::cos(phi), y, radius * std::sin(phi));
    };
    // Row 0 has to be the top: with the angle running from x towards z, this order makes the side
    // quads face outwards.
    shape.Grid(segments, 1, [&](int i, int j) { return j == 0 ? ring(i, topRadius, h) : ring(i, bottomRadius, -h); });
    uint32_t top = shape.Add(glm::vec3(0, h, 0), glm::vec2(0.5f));
    uint32_t bottom = shape.Add(glm::vec3(0, -h, 0), glm::vec2(0.5f));
    for (int i = 0; i < segments; ++i)
    {
        // A radius of zero needs no cap. The side then has one triangle without area per segment
        // at the tip, which Flatten removes, so a cone needs no code of its own.
        if (topRadius > 0.0f)
        {
            uint32_t a = shape.Add(ring(i, topRadius, h), glm::vec2(0.0f));
            uint32_t b = shape.Add(ring(i + 1, topRadius, h), glm::vec2(0.0f));
            // b before a makes the cap face up; the bottom cap uses the opposite order to face
            // down.
            shape.Triangle(top, b, a);
        }
        if (bottomRadius > 0.0f)
        {
            uint32_t a = shape.Add(ring(i, bottomRadius, -h), glm::vec2(0.0f));
            uint32_t b = shape.Add(ring(i + 1, bottomRadius, -h), glm::vec2(0.0f));
            shape.Triangle(bottom, a, b);
        }
    }
    return Flat(shape, color);
}

Mesh MeshBuilder::Cylinder(float radius, float height, int segments, Color color)
{
    return Cylinder(radius, radius, height, segments, color);
}

Mesh MeshBuilder::Cone(float radius, float height, int segments, Color color)
{
    return Cylinder(radius, 0.0f, height, segments, color);
}

Mesh MeshBuilder::Sphere(float radius, int segments, int rings, Color color)
{
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    Shape shape;
    // At each pole one half of every quad has no area and drops out, so 8 segments and 4 rings
    // leave 2 * 8 * (4 - 1) = 48 triangles.
    shape.Grid(segments, rings, [&](int i, int j) {
        if (j == 0 || j == rings)
            return glm::vec3(0, j == 0 ? radius : -radius, 0); // exact poles, so their slivers drop out
        float theta = float(j) / float(rings) * k_Pi;
        // The seam's last column repeats its first exactly, so that no hairline opens between them.
        float phi = float(i % segments) / float(segments) * 2.0f * k_Pi;
        return radius * glm::vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    });
    return Flat(shape, color);
}

Mesh MeshBuilder::Torus(float ringRadius, float tubeRadius, int ringSegments, int tubeSegments, Color color)
{
    ringSegments = std::max(3, ringSegments);
    tubeSegments = std::max(3, tubeSegments);
    Shape shape;
    shape.Grid(ringSegments, tubeSegments, [&](int i, int j) {
        float phi = float(i) / float(ringSegments) * 2.0f * k_Pi;
        // The negative angle takes the tube downwards on its outer side, the same direction as the
        // cylinder's rows; a positive one would turn the faces inwards.
        float theta = -float(j) / float(tubeSegments) * 2.0f * k_Pi;
        glm::vec3 radial(std::cos(phi), 0.0f, std::sin(phi));
        return (ringRadius + tubeRadius * std::cos(theta)) * radial + glm::vec3(0, tubeRadius * std::sin(theta), 0);
    });
    return Flat(shape, color);
}

Mesh MeshBuilder::Extrude(const std::vector<glm::vec2>& outline, float depth, Color color)
{
    std::vector<glm::vec2> poly = outline;
    // An outline that repeats its first point at the end would otherwise get a side without
    // length.
    if (poly.size() > 1 && poly.front() == poly.back())
        poly.pop_back();
    if (poly.size() < 3)
        return Mesh();
    // Triangulate needs counter-clockwise order, and the side quads and caps below take their
    // outward direction from it, so either winding of the outline gives the same solid.
    if (SignedArea(poly) < 0)
        std::reverse(poly.begin(), poly.end());
    float h = depth * 0.5f;
    Shape shape;
    for (size_t i = 0; i < poly.size(); ++i)
    {
        glm::vec2 p = poly[i], q = poly[(i + 1) % poly.size()];
        uint32_t a = shape.Add(glm::vec3(p, -h), glm::vec2(0, 0));
        uint32_t b = shape.Add(glm::vec3(q, -h), glm::vec2(1, 0));
        uint32_t c = shape.Add(glm::vec3(q, h), glm::vec2(1, 1));
        uint32_t d = shape.Add(glm::vec3(p, h), glm::vec2(0, 1));
        shape.Quad(a, b, c, d);
    }
    std::vector<uint32_t> tris = Triangulate(poly);
    uint32_t front = static_cast<uint32_t>(shape.positions.size());
    // The caps use the outline's own coordinates as uvs, unlike the sides, which run from 0 to 1
    // along each edge.
    for (auto p : poly)
        shape.Add(glm::vec3(p, -h), p);
    uint32_t back = static_cast<uint32_t>(shape.positions.size());
    for (auto p : poly)
        shape.Add(glm::vec3(p, h), p);
    for (size_t t = 0; t < tris.size(); t += 3)
    {
        // Counter-clockwise triangles face +z, which suits the cap at +h; the one at -h swaps two
        // corners to face -z.
        shape.Triangle(back + tris[t], back + tris[t + 1], back + tris[t + 2]);
        shape.Triangle(front + tris[t], front + tris[t + 2], front + tris[t + 1]);
    }
    return Flat(shape, color);
}

Mesh MeshBuilder::Plane(glm::vec2 size, Color color)
{
    Shape shape;
    glm::vec2 h = size * 0.5f;
    uint32_t a = shape.Add(glm::vec3(-h.x, 0, -h.y), glm::vec2(0, 0));
    uint32_t b = shape.Add(glm::vec3(-h.x, 0, h.y), glm::vec2(0, 1));
    uint32_t c = shape.Add(glm::vec3(h.x, 0, h.y), glm::vec2(1, 1));
    uint32_t d = shape.Add(glm::vec3(h.x, 0, -h.y), glm::vec2(1, 0));
    // This order makes the normal point up (+y); there is no underside.
    shape.Quad(a, b, c, d);
    return Flat(shape, color);
}

Mesh MeshBuilder::SkyDome(float radius, Color top, Color horizon, Color bottom, int segments)
{
    Mesh mesh = Sphere(radius, segments, std::max(4, segments / 2), Color::White());
    // Inside out: reverse the winding and the normals.
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
        std::swap(mesh.indices[t + 1], mesh.indices[t + 2]);
    for (auto& n : mesh.normals)
        n = -n;
    for (size_t i = 0; i < mesh.positions.size(); ++i)
    {
        // y runs from -1 at the bottom to 1 at the top. The square root makes the colour leave the
        // horizon quickly: at y = 0.25 it is already halfway to the top colour.
        float y = mesh.positions[i].y / radius;
        mesh.colors[i] = y >= 0 ? Color::Lerp(horizon, top, std::sqrt(y)) : Color::Lerp(horizon, bottom, std::sqrt(-y));
    }
    return mesh;
}

void MeshBuilder::Append(Mesh& into, const Mesh& part, const glm::mat4& transform)
{
    // Normals need the inverse transpose to stay at right angles to a surface that is scaled
    // unevenly: under scale (2,1,1) the direction (1,1,0) becomes (0.5,1,0), not (2,1,0). The
    // transform must therefore be invertible.
    glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(transform));
    // A mirroring transform, such as scale (-1,1,1), reverses the winding; swapping two corners of
    // each triangle below restores it, so the faces agree with their normals.
    bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Taken before any vertex is added, to shift the part's indices past those already there. part
    // must not be into itself, because the loop runs up to part's size, which would then keep
    // growing.
    uint32_t base = static_cast<uint32_t>(into.positions.size());
    for (size_t i = 0; i < part.positions.size(); ++i)
    {
        into.positions.push_back(glm::vec3(transform * glm::vec4(part.positions[i], 1.0f)));
        glm::vec3 n = i < part.normals.size() ? normalMatrix * part.normals[i] : glm::vec3(0, 1, 0);
        float len = glm::length(n);
        into.normals.push_back(len > 1e-12f ? n / len : glm::vec3(0, 1, 0));
        into.colors.push_back(i < part.colors.size() ? part.colors[i] : Color::White());
        into.uvs.push_back(i < part.uvs.size() ? part.uvs[i] : glm::vec2(0.0f));
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3)
    {
        into.indices.push_back(base + part.indices[t]);
        into.indices.push_back(base + part.indices[t + (mirrored ? 2 : 1)]);
        into.indices.push_back(base + part.indices[t + (mirrored ? 1 : 2)]);
    }
    ++into.revision;
}

namespace
{
// Room for exactly these vertices and indices, so that a finished mesh carries no spare.
void Reserve(Mesh& mesh, size_t vertices, size_t indices)
{
    mesh.positions.reserve(vertices);
    mesh.normals.reserve(vertices);
    mesh.colors.reserve(vertices);
    mesh.uvs.reserve(vertices);
    mesh.indices.reserve(indices);
}
} // namespace

Mesh MeshBuilder::Combine(std::initializer_list<Part> parts)
{
    Mesh out;
    size_t vertices = 0, indices = 0;
    for (const Part& p : parts)
    {
        vertices += p.mesh.positions.size();
        indices += p.mesh.indices.size();
    }
    Reserve(out, vertices, indices);
    for (const Part& p : parts)
        Append(out, p.mesh, p.transform);
    // Append raised the revision once per part, but this is a new mesh that starts from 0. The
    // parts' own section ends are not merged.
    out.revision = 0;
    return out;
}

// Closes a section at the current end of the indices, so it belongs after the section's last
// Append: parts of 300 and then 150 indices give the ends 300 and 450. Anything appended after the
// last call makes Mesh::IsValid fail.
void MeshBuilder::EndSection(Mesh& mesh) { mesh.sectionEnds.push_back(static_cast<uint32_t>(mesh.indices.size())); }

Mesh MeshBuilder::Transformed(const Mesh& mesh, const glm::mat4& transform)
{
    Mesh out;
    Reserve(out, mesh.positions.size(), mesh.indices.size());
    Append(out, mesh, transform);
    // Whole triangles keep their places, and mirroring swaps corners only within one, so the ends
    // still fit.
    out.sectionEnds = mesh.sectionEnds;
    out.revision = 0;
    return out;
}

void MeshBuilder::ShrinkToFit(Mesh& mesh)
{
    mesh.positions.shrink_to_fit();
    mesh.normals.shrink_to_fit();
    mesh.colors.shrink_to_fit();
    mesh.uvs.shrink_to_fit();
    mesh.indices.shrink_to_fit();
}

Mesh MeshBuilder::Recolored(const Mesh& mesh, Color color)
{
    Mesh out = mesh;
    // Only colours already present are overwritten; a mesh without any stays without.
    std::fill(out.colors.begin(), out.colors.end(), color);
    return out;
}

glm::mat4 MeshBuilder::Trs(glm::vec3 position, glm::vec3 eulerDegrees, glm::vec3 scale)
{
    glm::vec3 rad = glm::radians(eulerDegrees);
    // The rightmost factor acts first, so a point is scaled, turned about z, then x, then y, and
    // moved last. With position (0,0,5), 90 degrees about y and scale 2, the point (1,0,0) goes to
    // (2,0,0), then (0,0,-2), then (0,0,3).
    glm::quat q = glm::angleAxis(rad.y, glm::vec3(0, 1, 0)) * glm::angleAxis(rad.x, glm::vec3(1, 0, 0)) *
                  glm::angleAxis(rad.z, glm::vec3(0, 0, 1));
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(q) * glm::scale(glm::mat4(1.0f), scale);
}

} // namespace platform

