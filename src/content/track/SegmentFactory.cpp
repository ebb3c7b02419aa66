#include "content/track/SegmentFactory.h"

#include "content/track/SceneryShapes.h"
#include "content/track/UnmirroredModel.h"
#include "platform/assets/AssetLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSystem.h"
#include "track/TrackSegment.h"

#include "platform/core/StaticReset.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "progress/PlayerData.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <string>

namespace game
{

namespace
{
using namespace platform;
using MB = MeshBuilder;

// Cross-section heights and edges, from the centre line outwards.
constexpr float k_KerbOuter = 1.85f;
constexpr float k_KerbHeight = 0.12f;
constexpr float k_PavementOuter = 3.3f;
constexpr float k_GrassHeight = 0.07f;
constexpr float k_GroundOuter = 24.0f;
constexpr float k_DashLength = 1.2f; // with the point spacing as period, dashes line up across segments

// A small deterministic generator, so a template looks the same on every start and every build.
class Dice
{
public:
    explicit Dice(const std::string& seed)
    {
        for (char c : seed)
            m_State = (m_State ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    float Next()
    {
        m_State ^= m_State << 13;
        m_State ^= m_State >> 17;
        m_State ^= m_State << 5;
        return static_cast<float>(m_State % 10000u) / 10000.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
    int Pick(int count) { return static_cast<int>(Next() * static_cast<float>(count)) % count; }

private:
    uint32_t m_State = 2166136261u;
};

// The path's frames: straight along z, the heading swinging out to the turn and back. Every segment
// ends heading the way it began, so the track as a whole keeps running along z (the track manager
// tells what is behind the runner by z) however the bends follow one another.
class PathFrames
{
public:
    PathFrames(float length, float turnDegrees)
        : m_Length(length), m_Points(SegmentFactory::PointCount(length)), m_Turn(turnDegrees)
    {
    }
    float length() const { return m_Length; }
    int points() const { return m_Points; }
    float step() const { return m_Length / static_cast<float>(m_Points - 1); }
    float YawAtPoint(int i) const
    {
        return m_Turn * std::sin(glm::pi<float>() * static_cast<float>(i) / static_cast<float>(m_Points - 1));
    }
    // Blended between points as the track blends the runner's rotation.
    float YawAt(float s) const
    {
        float f = std::clamp(s / step(), 0.0f, static_cast<float>(m_Points - 1));
        int i = std::min(static_cast<int>(f), m_Points - 2);
        float u = f - static_cast<float>(i);
        return YawAtPoint(i) + (YawAtPoint(i + 1) - YawAtPoint(i)) * u;
    }
    glm::vec3 At(float s, float sideways, float height) const
    {
        float yaw = glm::radians(YawAt(s));
        return glm::vec3(std::cos(yaw) * sideways, height, s - std::sin(yaw) * sideways);
    }
    glm::mat4 Place(float s, float sideways, float extraYaw = 0.0f, float scale = 1.0f) const
    {
        return MB::Trs(At(s, sideways, 0.0f), {0.0f, YawAt(s) + extraYaw, 0.0f}, glm::vec3(scale));
    }

private:
    float m_Length;
    int m_Points;
    float m_Turn;
};

// The model in sections that the renderer culls one by one: along the track every k_Length, and
// across it the street, then each side's near scenery, then each side's far scenery. In portrait
// the view is narrow, so most of a near stretch's scenery lies outside it.
class Sections
{
public:
    Sections(float length, Detail detail)
        : detail(detail), m_Cells(static_cast<size_t>(std::max(1, static_cast<int>(std::ceil(length / k_Length)))) * k_Bands)
    {
    }
    const Detail detail;

    // along: the distance down the track; sideways: from the centre line, + to the right.
    Mesh& At(float along, float sideways)
    {
        size_t row = std::min(static_cast<size_t>(std::max(0.0f, along) / k_Length), m_Cells.size() / k_Bands - 1);
        float d = std::abs(sideways);
        size_t band = d < k_StreetOuter ? 0 : (d < k_NearOuter ? 1 : 3) + (sideways > 0 ? 1 : 0);
        return m_Cells[row * k_Bands + band];
    }
    // A prop goes to the section of the point it stands on.
    void Add(const Mesh& part, const glm::mat4& place) { MB::Append(At(place[3].z, place[3].x), part, place); }
    // Every cell is a section, empty or not, so models of either detail have the same sections.
    Mesh Join() const
    {
        Mesh model;
        for (const Mesh& cell : m_Cells)
        {
            MB::Append(model, cell);
            MB::EndSection(model);
        }
        model.revision = 0;
        return model;
    }

private:
    static constexpr float k_Length = 10.0f;
    static constexpr float k_StreetOuter = 3.3f; // the pavement's edge
    static constexpr float k_NearOuter = 9.0f;
    static constexpr size_t k_Bands = 5;
    std::vector<Mesh> m_Cells;
};

// One flat-shaded quad; its corners are reordered when their winding would face away from normal.
void AddQuad(Mesh& into, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 normal, Color color)
{
    if (glm::dot(glm::cross(b - a, c - a), normal) < 0.0f)
        std::swap(b, d);
    Mesh quad;
    quad.positions = {a, b, c, d};
    quad.normals.assign(4, normal);
    quad.colors.assign(4, color);
    quad.uvs.assign(4, glm::vec2(0.0f));
    quad.indices = {0, 1, 2, 0, 2, 3};
    MB::Append(into, MB::Flatten(quad));
}

// A strip of ground between two distances from the centre line, over [s0, s1] of the path.
void AddBand(Sections& into, const PathFrames& path, float d0, float d1, float height, Color color, float s0, float s1)
{
    std::vector<float> cuts{s0};
    for (int i = 1; i < path.points() - 1; ++i)
    {
        float s = path.step() * static_cast<float>(i);
        if (s > s0 && s < s1)
            cuts.push_back(s);
    }
    cuts.push_back(s1);
    for (size_t i = 0; i + 1 < cuts.size(); ++i)
        AddQuad(into.At((cuts[i] + cuts[i + 1]) * 0.5f, (d0 + d1) * 0.5f), path.At(cuts[i], d0, height), path.At(cuts[i + 1], d0, height), path.At(cuts[i + 1], d1, height),
                path.At(cuts[i], d1, height), {0, 1, 0}, color);
}

// A vertical face at one distance from the centre line, facing the centre.
void AddCurb(Sections& into, const PathFrames& path, float d, float low, float high, Color color)
{
    for (int i = 0; i + 1 < path.points(); ++i)
    {
        float a = path.step() * static_cast<float>(i), b = a + path.step();
        AddQuad(into.At((a + b) * 0.5f, d), path.At(a, d, low), path.At(b, d, low), path.At(b, d, high), path.At(a, d, high),
                glm::vec3(d > 0 ? -1.0f : 1.0f, 0, 0), color);
    }
}

void AddGround(Sections& model, const PathFrames& path, const TrackPalette& p)
{
    const float L = path.length();
    AddBand(model, path, -SegmentFactory::k_RoadHalfWidth + 0.1f, SegmentFactory::k_RoadHalfWidth - 0.1f, 0.0f, p.road, 0, L);
    for (float side : {-1.0f, 1.0f})
    {
        auto band = [&](float inner, float outer, float h, Color c) {
            float a = side * inner, b = side * outer;
            AddBand(model, path, std::min(a, b), std::max(a, b), h, c, 0, L);
        };
        band(SegmentFactory::k_RoadHalfWidth - 0.1f, SegmentFactory::k_RoadHalfWidth, 0.0f, p.roadEdge);
        band(SegmentFactory::k_RoadHalfWidth, k_KerbOuter, k_KerbHeight, p.kerb);
        band(k_KerbOuter, k_PavementOuter, k_KerbHeight, p.pavement);
        band(k_PavementOuter, 9.0f, k_GrassHeight, p.grass);
        band(9.0f, k_GroundOuter, k_GrassHeight, p.grassDark);
        AddCurb(model, path, side * SegmentFactory::k_RoadHalfWidth, 0.0f, k_KerbHeight, p.kerb);
        // Lane dividers, dashed.
        for (float s = 0.0f; s + k_DashLength <= L + 0.01f; s += SegmentFactory::k_PointSpacing)
            AddBand(model, path, side * 0.5f - 0.04f, side * 0.5f + 0.04f, 0.01f, p.stripe, s + 0.2f, s + 0.2f + k_DashLength);
    }
}

// Props set back from the road face it: local -z turned towards the centre line.
float FacingRoad(float side) { return side * 90.0f; }

void AddTown(Sections& model, const PathFrames& path, const TrackPalette& p, Dice& dice, float side)
{
    const float L = path.length();
    for (float s = dice.Range(2.0f, 3.0f); s < L - 1.9f; s += dice.Range(4.6f, 5.4f))
    {
        float d = dice.Range(6.0f, 6.6f);
        model.Add(SceneryShapes::House(p, dice.Pick(6), model.detail), path.Place(s, side * d, FacingRoad(side)));
        if (s + 2.5f < L - 1.0f)
            model.Add(SceneryShapes::Bush(p, dice.Range(0.7f, 1.0f), model.detail), path.Place(s + 2.5f, side * 4.3f));
    }
    // The fence runs in short straight pieces, each placed on the path at its middle.
    for (float s = 0.0f; s < L - 0.01f; s += 2.5f)
        model.Add(SceneryShapes::Fence(p, 2.5f, model.detail), path.Place(s + 1.25f, side * 3.6f, side > 0 ? 0.0f : 180.0f));
    for (float s = side > 0 ? 4.0f : 9.0f; s < L; s += 10.0f)
        model.Add(SceneryShapes::Lamp(p, model.detail), path.Place(s, side * 2.9f, FacingRoad(side)));
    for (float s = dice.Range(1.0f, 4.0f); s < L - 1.0f; s += dice.Range(5.0f, 8.0f))
        model.Add(SceneryShapes::RoundTree(p, dice.Range(2.8f, 3.8f), model.detail), path.Place(s, side * dice.Range(9.5f, 11.0f)));
}

void AddPark(Sections& model, const PathFrames& path, const TrackPalette& p, Dice& dice, float side)
{
    const float L = path.length();
    for (float s = 0.0f; s < L - 0.01f; s += 5.0f)
        if (dice.Next() > 0.25f)
            model.Add(SceneryShapes::Hedge(p, 4.2f), path.Place(s + 2.5f, side * 3.8f));
    for (float s = dice.Range(1.0f, 2.5f); s < L - 1.0f; s += dice.Range(2.8f, 4.0f))
    {
        float d = dice.Range(5.0f, 12.0f);
        Mesh tree = dice.Next() > 0.5f ? SceneryShapes::PineTree(p, dice.Range(3.0f, 4.5f), model.detail)
                                       : SceneryShapes::RoundTree(p, dice.Range(2.6f, 3.6f), model.detail);
        model.Add(tree, path.Place(s, side * d, dice.Range(0.0f, 360.0f)));
    }
    for (float s = side > 0 ? 6.0f : 12.0f; s < L - 1.0f; s += 12.0f)
        model.Add(SceneryShapes::Bench(p, model.detail), path.Place(s, side * 2.9f, FacingRoad(side) + 180.0f));
    for (float s = side > 0 ? 2.0f : 7.0f; s < L; s += 10.0f)
        model.Add(SceneryShapes::Lamp(p, model.detail), path.Place(s, side * 2.9f, FacingRoad(side)));
}

void AddHighStreet(Sections& model, const PathFrames& path, const TrackPalette& p, Dice& dice, float side)
{
    const float L = path.length();
    for (float s = 1.7f; s < L - 1.6f; s += 3.3f)
        model.Add(SceneryShapes::Shop(p, dice.Pick(6), model.detail), path.Place(s, side * 5.0f, FacingRoad(side)));
    for (float s = side > 0 ? 3.0f : 8.0f; s < L; s += 10.0f)
        model.Add(SceneryShapes::Lamp(p, model.detail), path.Place(s, side * 2.9f, FacingRoad(side)));
    for (float s = side > 0 ? 6.5f : 1.5f; s < L - 0.5f; s += 10.0f)
        model.Add(SceneryShapes::Bush(p, 0.8f, model.detail), path.Place(s, side * 3.05f));
}

} // namespace

int SegmentFactory::PointCount(float length)
{
    return std::max(2, static_cast<int>(std::ceil(length / k_PointSpacing - 0.001f)) + 1);
}

Mesh SegmentFactory::BuildModel(const SegmentSheet& sheet, const TrackPalette& palette, Detail detail)
{
    PathFrames path(sheet.length, sheet.turn);
    Dice dice(sheet.key);
    Sections model(sheet.length, detail);
    for (float side : {-1.0f, 1.0f})
    {
        switch (sheet.scenery)
        {
        case Scenery::TOWN: AddTown(model, path, palette, dice, side); break;
        case Scenery::PARK: AddPark(model, path, palette, dice, side); break;
        case Scenery::HIGH_STREET: AddHighStreet(model, path, palette, dice, side); break;
        }
        // A backdrop of pines closes every street off before the fog does.
        for (float s = dice.Range(0.5f, 2.0f); s < sheet.length - 0.5f; s += dice.Range(3.0f, 4.5f))
            model.Add(SceneryShapes::DistantPine(palette, dice.Range(4.5f, 7.0f), model.detail),
                      path.Place(s, side * dice.Range(14.0f, 19.0f), dice.Range(0.0f, 360.0f)));
    }
    // The ground last in each section: what stands on it is drawn first, so the ground it hides fails
    // the depth test instead of being shaded and covered.
    AddGround(model, path, palette);
    return model.Join();
}

bool SegmentFactory::FarFaces(glm::vec3 normal, float /*area*/) { return normal.z <= 0.8f && normal.y >= -0.9f; }

namespace
{
// One segment's sheet and the models its instances share.
struct SegmentModels
{
    SegmentSheet sheet; // the instances' obstacle lists point into it
    TrackPalette palette;
    std::shared_ptr<const Material> material;
    std::string theme;
    std::shared_ptr<const Mesh> mesh, distant;

    FarForm Far() const
    {
        return FarForm{nullptr, SegmentFactory::FarFaces, SegmentFactory::k_FarDepth, distant, SegmentFactory::k_DistantDepth};
    }
    // The instances placed keep theirs; the next one placed builds them again.
    void Release()
    {
        mesh.reset();
        distant.reset();
    }
    void Build()
    {
        if (mesh)
            return;
        auto built = std::make_shared<Mesh>(SegmentFactory::BuildModel(sheet, palette));
        auto distantBuilt = std::make_shared<Mesh>(
            MB::KeepTriangles(SegmentFactory::BuildModel(sheet, palette, Detail::FAR), SegmentFactory::FarFaces));
        mesh = built;
        distant = distantBuilt;
        // Once drawing has its own copies nothing reads the arrays, which were most of the models' memory.
        if (RenderSystem::Get().Prepare(mesh, Far(), *material))
        {
            built->ReleaseArrays();
            distantBuilt->ReleaseArrays();
            return;
        }
        // Kept all session, and built by growing: the spare room was a third of the models' memory.
        MB::ShrinkToFit(*built);
        MB::ShrinkToFit(*distantBuilt);
    }
};

// Models are built ahead for the themes a player can run: those owned, and the tutorial's until it
// is done. Another theme's are built once it is bought, or when something places its segments.
bool Wanted(const std::string& theme)
{
    const PlayerData* data = PlayerData::instance();
    if (!data)
        return true;
    if (theme == SegmentFactory::k_TutorialTheme)
        return !data->tutorialDone;
    return std::find(data->themes.begin(), data->themes.end(), theme) != data->themes.end();
}

// Builds the models of registered segments a few a frame, so that the first frame does not wait
// for them and they are all done well before a run can start (a run in full swing allocates
// nothing); an instance wanted sooner builds its own at once. The tutorial's are let go once it is
// done, as nothing places its segments again unless it is to be run again.
class ModelWarmup : public EngineSystem
{
public:
    static ModelWarmup& Instance()
    {
        static ModelWarmup s_Warmup;
        return s_Warmup;
    }
    static ModelWarmup& Get()
    {
        World::Get().AddSystem(&Instance());
        return Instance();
    }
    void Add(std::weak_ptr<SegmentModels> models)
    {
        if (models.lock()->theme == SegmentFactory::k_TutorialTheme)
            m_Tutorial.push_back(models);
        m_Waiting.push_back(std::move(models));
    }
    void Clear()
    {
        m_Waiting.clear();
        m_Tutorial.clear();
        m_TutorialWanted = true;
    }
    void BeginFrame() override
    {
        if (!RenderSystem::Get().meshesWanted)
        {
            Clear();
            return;
        }
        // The first frame is shown as soon as it can be; the models follow.
        if (Time::frameCount <= 1)
            return;
        ReleaseTutorial();
        int built = 0;
        std::erase_if(m_Waiting, [&](const std::weak_ptr<SegmentModels>& waiting) {
            std::shared_ptr<SegmentModels> models = waiting.lock();
            if (!models || models->mesh)
                return true;
            if (built == k_PerFrame || !Wanted(models->theme))
                return false;
            models->Build();
            ++built;
            return true;
        });
    }

private:
    void ReleaseTutorial()
    {
        const bool wanted = Wanted(SegmentFactory::k_TutorialTheme);
        if (wanted == m_TutorialWanted)
            return;
        m_TutorialWanted = wanted;
        if (wanted)
            return;
        // Waiting again, so that the warm-up builds them should the tutorial be run again.
        for (const std::weak_ptr<SegmentModels>& tutorial : m_Tutorial)
            if (std::shared_ptr<SegmentModels> models = tutorial.lock(); models && models->mesh)
            {
                models->Release();
                m_Waiting.push_back(models);
            }
    }

    static constexpr int k_PerFrame = 3;
    std::vector<std::weak_ptr<SegmentModels>> m_Waiting;
    std::vector<std::weak_ptr<SegmentModels>> m_Tutorial;
    bool m_TutorialWanted = true;
};
StaticReset s_WarmupReset([] { ModelWarmup::Instance().Clear(); });
} // namespace

void SegmentFactory::Register(const SegmentSheet& sheet, const TrackPalette& palette, std::shared_ptr<const Material> material,
                              std::string theme)
{
    auto shared = std::make_shared<SegmentModels>();
    shared->sheet = sheet;
    shared->palette = palette;
    shared->material = material;
    shared->theme = std::move(theme);
    ModelWarmup::Get().Add(shared);
    AssetLoader::Get().Register(sheet.key, {"segments"}, [material, shared] {
        const SegmentSheet& sheet = shared->sheet;
        // The loader's own copy is never drawn and may go without; instances are, where anything draws.
        if (World::Get().currentScene != GameObject::k_TemplateScene && RenderSystem::Get().meshesWanted)
            shared->Build();
        GameObject* root = GameObject::Create(sheet.key);
        auto* segment = root->AddComponent<TrackSegment>();
        segment->possibleObstacles = sheet.possibleObstacles;
        segment->obstaclePositions = sheet.obstaclePositions;

        GameObject* pathParent = GameObject::Create("Path", &root->transform());
        PathFrames path(sheet.length, sheet.turn);
        for (int i = 0; i < path.points(); ++i)
        {
            GameObject* point = GameObject::Create("Point" + std::to_string(i), &pathParent->transform());
            point->transform().SetLocalPosition(Vector3(0.0f, 0.0f, path.step() * static_cast<float>(i)));
            point->transform().SetLocalRotation(Euler(0.0f, path.YawAtPoint(i), 0.0f));
        }
        segment->pathParent = &pathParent->transform();

        GameObject* model = GameObject::Create("Model", &root->transform());
        auto* renderer = model->AddComponent<MeshRenderer>();
        renderer->mesh = shared->mesh;
        renderer->material = material;
        renderer->far = shared->Far();
        // A mirrored straight is drawn mirrored; a curve's path turns the same way either way.
        if (sheet.turn != 0.0f)
            model->AddComponent<UnmirroredModel>();
        return root;
    });
}

} // namespace game
