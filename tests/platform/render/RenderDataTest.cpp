/*
 * Covers the data side of rendering: shader globals, world bending, the camera frustum, particles,
 * draw lists and the choice of which form of an item is drawn. The expected values are worked out
 * by hand from simple positions. The culling tests share a fixture that turns a position into a
 * draw form, and most of their numbers are depths measured from a camera at z = -5, so a unit cube
 * centred at z has its near face z + 4.5 ahead.
 */
#include "platform/core/StaticReset.h"
#include "platform/render/Culling.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderCamera.h"
#include "platform/render/ShaderGlobals.h"
#include "platform/render/WorldBend.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(ShaderGlobals, UnsetReadsZeroAndResetForgets)
{
    StaticReset::RunAll();
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat("_CurveStrength"), 0.0f);
    ShaderGlobals::SetGlobalFloat("_CurveStrength", 0.004f);
    ShaderGlobals::SetGlobalFloat("_BlinkingValue", 0.5f);
    // The constant and the literal name must reach the same entry.
    EXPECT_FLOAT_EQ(ShaderGlobals::GetGlobalFloat(ShaderGlobals::k_CurveStrength), 0.004f);
    StaticReset::RunAll();
    EXPECT_EQ(ShaderGlobals::GetGlobalFloat("_BlinkingValue"), 0.0f);
}

TEST(WorldBend, DropsWithSquaredDistanceAndBoundsHoldEveryBentPoint)
{
    WorldBend bend{glm::vec3(0, 2, -5), glm::vec3(0, 0, 1), 0.01f, 0.5f};
    // The drop is 0.01 * 20 * 20 = 4, and the sideways shift is 0.5 of that, 2.
    glm::vec3 p = bend.Apply(glm::vec3(1, 0, 15)); // 20 m ahead
    EXPECT_NEAR(p.y, -4.0f, 1e-4f);
    EXPECT_NEAR(p.x, 1.0f + 2.0f, 1e-4f);
    // This point is level with the camera in depth, so its distance is 0 and nothing moves.
    EXPECT_EQ(bend.Apply(glm::vec3(3, 1, -5)), glm::vec3(3, 1, -5));

    // Boxes ahead, behind and straddling the camera.
    for (Bounds box : {Bounds{{-1, 0, 10}, {1, 1, 30}}, Bounds{{-1, 0, -30}, {1, 1, -10}}, Bounds{{-2, -1, -8}, {2, 1, 8}}})
    {
        Bounds bent = bend.Apply(box);
        for (int i = 0; i <= 10; ++i)
            for (int k = 0; k < 8; ++k)
            {
                // The low two bits of k pick the x and y sides while i slides along z. Depths
                // between the ends matter: in the straddling box the drop is least near the camera
                // at z = -5, not at either end, and i = 2 samples z = -4.8.
                glm::vec3 q = glm::mix(box.min, box.max, glm::vec3(k & 1, (k >> 1) & 1, float(i) / 10.0f));
                glm::vec3 b = bend.Apply(q);
                ASSERT_GE(b.y, bent.min.y - 1e-4f);
                ASSERT_LE(b.y, bent.max.y + 1e-4f);
                ASSERT_GE(b.x, bent.min.x - 1e-4f);
                ASSERT_LE(b.x, bent.max.x + 1e-4f);
            }
    }
}

TEST(RenderCamera, FrustumSeesAheadNotBehindInTheLeftHandedWorld)
{
    RenderCamera cam;
    cam.position = glm::vec3(0, 2, -4);
    cam.LookAt(glm::vec3(0, 0, 10));
    EXPECT_GT(cam.Forward().z, 0.9f);
    // The aspect is width over height, and the view is applied before the projection.
    Frustum f(cam.Projection(540.0f / 960.0f) * cam.View());
    EXPECT_TRUE(f.Intersects(Bounds{{-1, 0, 5}, {1, 1, 6}}));
    EXPECT_FALSE(f.Intersects(Bounds{{-1, 0, -20}, {1, 1, -10}}));
    EXPECT_FALSE(f.Intersects(Bounds{{40, 0, 5}, {41, 1, 6}}));
    EXPECT_FALSE(f.Intersects(Bounds{{-1, 0, 2000}, {1, 1, 2001}}));
    // +x is to the right on screen.
    glm::vec4 clip = cam.Projection(1.0f) * cam.View() * glm::vec4(1, 0, 10, 1);
    // Dividing by w gives the screen position, where positive x is the right half.
    EXPECT_GT(clip.x / clip.w, 0.0f);
}

TEST(ParticleEmitter, SpawnsAtRateCapsAgesOutAndRepeatsWithTheSeed)
{
    ParticleSettings s;
    s.rate = 100;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    s.maxParticles = 30;
    ParticleEmitter a(s, 7), b(s, 7);
    a.Play();
    b.Play();
    glm::mat4 at = MeshBuilder::Trs({0, 0, 10});
    a.Update(0.1f, at);
    b.Update(0.1f, at);
    // 100 a second for 0.1 s gives 10.
    EXPECT_EQ(a.aliveCount(), 10u);
    // Equal seeds and equal steps must give the same random draws.
    EXPECT_EQ(a.particles()[3].velocity, b.particles()[3].velocity);
    // Half a second at this rate would spawn 50 in all, so the limit of 30 is what counts.
    for (int i = 0; i < 4; ++i)
        a.Update(0.1f, at);
    EXPECT_EQ(a.aliveCount(), 30u); // capped
    a.Stop();
    // These steps add up to 0.6 s, longer than the 0.5 s lifetime, so the last particles die too.
    for (int i = 0; i < 6; ++i)
        a.Update(0.1f, at);
    EXPECT_EQ(a.aliveCount(), 0u);

    // Emitting works on a stopped emitter. Neither this call nor AppendTo is given a transform, so
    // the z of 10 checked below comes from the last Update.
    a.Emit(5);
    DrawList list;
    auto mat = std::make_shared<Material>();
    a.AppendTo(list, mat, 1u << 3);
    ASSERT_EQ(list.billboards().size(), 5u);
    EXPECT_NEAR(list.billboards()[0].position.z, 10.0f, 1e-4f);
    EXPECT_EQ(list.billboards()[0].layerBit, 1u << 3);
    EXPECT_FLOAT_EQ(list.billboards()[0].size, s.startSize);
}

TEST(DrawList, RefusesItemsWithoutMeshOrMaterial)
{
    DrawList list;
    // The item without a mesh is dropped, so the one left must be the second, known by its layer
    // bit of 4.
    list.Add(nullptr, std::make_shared<Material>(), glm::mat4(1.0f));
    list.Add(std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}, Color::White())), std::make_shared<Material>(),
             glm::mat4(1.0f), 4);
    ASSERT_EQ(list.items().size(), 1u);
    EXPECT_EQ(list.items()[0].layerBit, 4u);
    list.Clear();
    EXPECT_TRUE(list.items().empty());
}

// One camera behind the origin looking down +z, with fog from 40 to 120 m ahead.
struct CullingFixture
{
    RenderCamera camera;
    RenderSettings settings;
    std::shared_ptr<Mesh> cube = std::make_shared<Mesh>(MeshBuilder::Box({1, 1, 1}, Color::White()));
    std::shared_ptr<Mesh> far = std::make_shared<Mesh>(MeshBuilder::Box({0.5f, 0.5f, 0.5f}, Color::White()));
    std::shared_ptr<Material> fogged = std::make_shared<Material>();
    std::shared_ptr<Material> clear = std::make_shared<Material>();

    CullingFixture()
    {
        camera.position = glm::vec3(0, 3, -5);
        // Far enough that the items at z = 130 and z = 300 are not cut off by the far plane.
        camera.farClip = 600.0f;
        settings.fogStart = 40.0f;
        settings.fogEnd = 120.0f;
        clear->fog = false;
    }
    // Made afresh on each call, so a test can change the settings between two checks and have the
    // change count.
    SceneCulling Culling() const
    {
        return SceneCulling(camera, camera.Projection(540.0f / 960.0f) * camera.View(), WorldBend{camera.position}, settings);
    }
    // The default depths are so large that the far and distant forms stay out of play unless a
    // test asks for them.
    DrawForm At(glm::vec3 position, const std::shared_ptr<Material>& material, float farDepth = 1e9f,
                float distantDepth = 1e9f) const
    {
        DrawItem item{cube, material, MeshBuilder::Trs(position), 1, FarForm{far, nullptr, farDepth, far, distantDepth}};
        return Culling().Choose(item, cube->ComputeBounds());
    }
};

TEST(SceneCulling, HidesWhatIsOutOfViewOrWhollyInTheFogBelowTheEye)
{
    CullingFixture f;
    EXPECT_EQ(f.At({0, 0, 10}, f.fogged), DrawForm::NEAR);
    EXPECT_EQ(f.At({0, 0, -20}, f.fogged), DrawForm::HIDDEN); // behind
    EXPECT_EQ(f.At({0, 0, 110}, f.fogged), DrawForm::NEAR);   // in the fog, not past its end
    // The near face is 134.5 m ahead, past the fog's end at 120; at z = 110 it was 114.5.
    EXPECT_EQ(f.At({0, 0, 130}, f.fogged), DrawForm::HIDDEN);
    EXPECT_EQ(f.At({0, 0, 130}, f.clear), DrawForm::NEAR);    // a material the fog leaves alone
    EXPECT_EQ(f.At({0, 20, 130}, f.fogged), DrawForm::NEAR);  // above the eye, against the sky
    f.settings.fog = false;
    EXPECT_EQ(f.At({0, 0, 130}, f.fogged), DrawForm::NEAR);
}

TEST(SceneCulling, TheFarFormStartsWhereTheWholeItemIsPastItsDepth)
{
    CullingFixture f;
    EXPECT_EQ(f.At({0, 0, 10}, f.fogged, 30.0f), DrawForm::NEAR);
    EXPECT_EQ(f.At({0, 0, 25.4f}, f.fogged, 30.0f), DrawForm::NEAR); // its near face is 29.9 m ahead
    // The near face is now 30.5 m ahead, just past the 30 m depth.
    EXPECT_EQ(f.At({0, 0, 26}, f.fogged, 30.0f), DrawForm::FAR);
    // With fog on, an item this far off would be hidden before its form could matter.
    f.settings.fog = false;
    EXPECT_EQ(f.At({0, 0, 300}, f.fogged, 30.0f), DrawForm::FAR);
}

TEST(SceneCulling, TheDistantFormTakesOverPastItsOwnDepth)
{
    CullingFixture f;
    // The near faces in these four checks are 14.5, 44.5, 74.5 and 134.5 m ahead, set against the
    // limits of 30, 55 and the fog's end at 120.
    EXPECT_EQ(f.At({0, 0, 10}, f.fogged, 30.0f, 55.0f), DrawForm::NEAR);
    EXPECT_EQ(f.At({0, 0, 40}, f.fogged, 30.0f, 55.0f), DrawForm::FAR);
    EXPECT_EQ(f.At({0, 0, 70}, f.fogged, 30.0f, 55.0f), DrawForm::DISTANT);
    EXPECT_EQ(f.At({0, 0, 130}, f.fogged, 30.0f, 55.0f), DrawForm::HIDDEN);
}

TEST(SceneCulling, SectionsInViewAndAlikeRunTogether)
{
    // A stretch of track down +z from behind the camera, cut every 10 m into a street and a side strip.
    CullingFixture f;
    std::vector<Bounds> sections;
    // Nine steps of two give 18 sections: even indices are the street, odd ones the side strip.
    // Section 10 is the street from z = 30, which is 35 m ahead and so the first one past the far
    // depth of 30.
    for (float z = -20.0f; z < 70.0f; z += 10.0f)
        for (float x : {0.0f, 14.0f})
            sections.push_back(Bounds{glm::vec3(x - 2, 0, z), glm::vec3(x + 2, 1, z + 10)});
    // The identity transform leaves the section bounds as world positions. There is no distant
    // mesh, so the far form holds to the end.
    DrawItem item{f.cube, f.fogged, glm::mat4(1.0f), 1, FarForm{f.far, nullptr, 30.0f, nullptr, 0.0f}};
    struct Run
    {
        DrawForm form;
        // The end is exclusive: {2, 3} is section 2 alone. A run covers neighbouring indices only,
        // so a hidden strip between two street sections breaks it.
        size_t first, end;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    f.Culling().ChooseSections(item, sections, [&](DrawForm form, size_t first, size_t end) { runs.push_back({form, first, end}); });
    // Nothing wholly behind the camera; the side strip lies outside the narrow view until about 37 m
    // ahead and splits the street into single runs; from 30 m on everything is far, in one run.
    std::vector<Run> expected{{DrawForm::NEAR, 2, 3}, {DrawForm::NEAR, 4, 5}, {DrawForm::NEAR, 6, 7},
                              {DrawForm::NEAR, 8, 9}, {DrawForm::FAR, 10, 18}};
    EXPECT_EQ(runs, expected);
}

TEST(SceneCulling, AFadingItemGrowsInOverItsLengthAndIsLeftOutPastIt)
{
    CullingFixture f;
    struct Case
    {
        float z;       // of the cube's centre; the camera stands at -5, so its near face is z + 4.5 ahead
        float share;   // of its size it is drawn at
        bool hidden;
    };
    for (Case c : {Case{40.0f, 1.0f, false}, Case{55.5f, 1.0f, false}, Case{65.5f, 0.5f, false}, Case{75.4f, 0.005f, false},
                   Case{76.0f, 0.0f, true}})
    {
        SCOPED_TRACE(c.z);
        // The last two values are the fade's end depth and its length. With the near face 70 m
        // ahead the share is (80 - 70) / 20 = 0.5; from 60 m or nearer it stays at 1.
        DrawItem item{f.cube, f.fogged, MeshBuilder::Trs({0, 0, c.z}), 1, FarForm{nullptr, nullptr, 0.0f, nullptr, 0.0f, 80.0f, 20.0f}};
        // Starts outside the valid range, so a share that was never written fails the check.
        float share = -1.0f;
        DrawForm form = f.Culling().Choose(item, f.cube->ComputeBounds(), &share);
        EXPECT_EQ(form == DrawForm::HIDDEN, c.hidden);
        if (!c.hidden)
        {
            EXPECT_NEAR(share, c.share, 1e-3f);
        }
    }
}
