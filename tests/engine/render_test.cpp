// The headless half of rendering: procedural meshes, what a frame gathers from the scene, the
// blob shadows, and the null renderer's counts.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/DrawList.h"
#include "engine/render/Emblem.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldText.h"

using namespace engine;

namespace {

// The bounds a mesh kind must have in its own space, before an object's transform or a mesh scale
// is applied. Game code that places things by these sizes relies on them, so a change to a mesh
// shape shows here first.
struct MeshCase {
    MeshKind kind;
    Vec3 min;
    Vec3 max;
};

class ProceduralMeshTest : public ::testing::TestWithParam<MeshCase> {};

TEST_P(ProceduralMeshTest, HasItsDocumentedSize) {
    const MeshCase& c = GetParam();
    const MeshData& mesh = GetProceduralMesh(c.kind);
    EXPECT_TRUE(Approximately(mesh.boundsMin, c.min, 1e-3f)) << ToString(c.kind);
    EXPECT_TRUE(Approximately(mesh.boundsMax, c.max, 1e-3f)) << ToString(c.kind);
}

TEST_P(ProceduralMeshTest, TrianglesFaceOutwardAlongTheirNormals) {
    const MeshData& mesh = GetProceduralMesh(GetParam().kind);
    // An empty mesh would pass the loop below without a single check, so it is ruled out first.
    ASSERT_GT(mesh.TriangleCount(), 0);
    ASSERT_EQ(mesh.indices.size() % 3, 0u);
    int faced = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        // These are asserts and not expects because the three indices are used to read the
        // vertices right after, and reading past the end of a vector is undefined.
        ASSERT_LT(mesh.indices[i], mesh.vertices.size());
        ASSERT_LT(mesh.indices[i + 1], mesh.vertices.size());
        ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size());
        const MeshVertex& a = mesh.vertices[mesh.indices[i]];
        const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
        const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
        // The cross product of two edges points out of the side from which a, b, c run
        // counter-clockwise, and its length is twice the triangle's area. A length near zero
        // therefore means a collapsed triangle, which faces no way at all.
        Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::length(face) < 1e-7f) continue;  // the point of a pole
        // The sum is not normalised because only the sign of the dot product counts: positive
        // means that the winding and the vertex normals agree on which side is outside.
        Vec3 normal = a.normal + b.normal + c.normal;
        EXPECT_GT(glm::dot(face, normal), 0.0f) << ToString(GetParam().kind) << " triangle " << i / 3;
        ++faced;
    }
    // Collapsed triangles are skipped above, so this makes sure that more than half of the mesh
    // was really checked.
    EXPECT_GT(faced, mesh.TriangleCount() / 2);
    for (const MeshVertex& v : mesh.vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, ProceduralMeshTest,
    ::testing::Values(MeshCase{MeshKind::Box, Vec3(-0.5f), Vec3(0.5f)},
                      MeshCase{MeshKind::Cylinder, Vec3(-0.5f), Vec3(0.5f)},
                      MeshCase{MeshKind::Sphere, Vec3(-0.5f), Vec3(0.5f)},
                      MeshCase{MeshKind::Capsule, {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}},
                      MeshCase{MeshKind::Plane, {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}},
                      MeshCase{MeshKind::Quad, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}},
                      MeshCase{MeshKind::RoundedFigure, {-0.42f, 0.0f, -0.42f}, {0.42f, 1.0f, 0.42f}}),
    [](const ::testing::TestParamInfo<MeshCase>& info) { return std::string(ToString(info.param.kind)); });

// GetProceduralMesh hands out a reference to one shared mesh per kind, which is why the addresses
// are compared and not the contents. BuildProceduralMesh makes a mesh of its own, and its vertex
// count must match the shared one.
TEST(ProceduralMeshCacheTest, EachKindIsBuiltOnceAndShared) {
    const MeshData& first = GetProceduralMesh(MeshKind::Sphere);
    const MeshData& again = GetProceduralMesh(MeshKind::Sphere);
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(first.vertices.size(), BuildProceduralMesh(MeshKind::Sphere).vertices.size());
}

TEST(MeshKindTest, NamesRoundTripAndUnknownNamesThrow) {
    // The cast relies on the kinds being numbered from 0 without gaps, so a new kind has to keep
    // kMeshKindCount one past the last value.
    for (int i = 0; i < kMeshKindCount; ++i) {
        MeshKind kind = static_cast<MeshKind>(i);
        EXPECT_EQ(MeshKindFromString(ToString(kind)), kind);
    }
    // A plain try block is used because the message is looked at too: it has to contain the name
    // that was not found. FAIL() leaves the test if nothing is thrown.
    try {
        MeshKindFromString("Teapot");
        FAIL() << "no throw";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("name"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("Teapot"), std::string::npos);
    }
    // The count itself is the first value that is no kind, the nearest wrong value a loop could
    // reach.
    EXPECT_THROW(ToString(static_cast<MeshKind>(kMeshKindCount)), std::out_of_range);
}

TEST(EmblemTest, IndicesTakeEveryShapeInTurnAndNeverNone) {
    // Indices from 1 to kEmblemCount - 1 map to the emblem of the same number. Indices outside
    // that span, zero and negative ones included, must still land on a real shape.
    for (int i = 1; i < kEmblemCount; ++i) EXPECT_EQ(static_cast<int>(EmblemForIndex(i)), i);
    EXPECT_EQ(EmblemForIndex(kEmblemCount), Emblem::Circle);  // wraps round
    EXPECT_NE(EmblemForIndex(0), Emblem::None);
    EXPECT_NE(EmblemForIndex(-3), Emblem::None);
    EXPECT_EQ(EmblemFromString("Star"), Emblem::Star);
    EXPECT_EQ(EmblemFromString("Moon"), Emblem::Moon);
    EXPECT_THROW(EmblemFromString("Comet"), std::out_of_range);
}

// Gives each test an empty scene and draw list. The process state is reset on both sides because
// RenderSettings::Current() is shared by the whole process and several tests change it; without
// the reset a changed light or fade height would leak into the next test.
class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    void TearDown() override { ResetProcessState(); }

    // Puts one renderer on a new object and returns it, so a test can change it further in the
    // same statement. Shadows are off unless asked for, which keeps the shadow counts in the tests
    // down to the objects that set the flag.
    MeshRenderer* Add(MeshKind kind, Vec3 position, Color color = Color::White(), bool shadow = false) {
        GameObject* object = scene.CreateObject("thing");
        object->transform().SetPosition(position);
        auto* renderer = object->AddComponent<MeshRenderer>(kind, color);
        renderer->SetCastShadows(shadow);
        return renderer;
    }

    Scene scene;
    DrawList list;
};

TEST_F(DrawListTest, GroupsRenderersByMeshAndKeepsSeeThroughOnesApart) {
    Add(MeshKind::Box, {0, 0, 0});
    Add(MeshKind::Box, {1, 0, 0}, {1, 0, 0, 1});
    Add(MeshKind::RoundedFigure, {2, 0, 0});
    // An alpha of 0.5 sends this box to the see-through batch, although it shares its mesh with
    // the two opaque boxes.
    Add(MeshKind::Box, {3, 0, 0}, {0, 0, 1, 0.5f});
    list.Gather(scene, RenderSettings::Current());
    EXPECT_EQ(list.Batch(MeshKind::Box, false).instances.size(), 2u);
    EXPECT_EQ(list.Batch(MeshKind::RoundedFigure, false).instances.size(), 1u);
    ASSERT_EQ(list.Batch(MeshKind::Box, true).instances.size(), 1u);
    EXPECT_FLOAT_EQ(list.Batch(MeshKind::Box, true).instances[0].color.a, 0.5f);
    // Three batches hold something: opaque boxes, opaque figures and see-through boxes. Their
    // instances add up to 2 + 1 + 1 = 4.
    EXPECT_EQ(list.NonEmptyBatchCount(), 3);
    EXPECT_EQ(list.InstanceCount(), 4);
    // Creation order inside a batch, with the world matrix of each object.
    EXPECT_FLOAT_EQ(list.Batch(MeshKind::Box, false).instances[1].model[3][0], 1.0f);
    EXPECT_EQ(list.Batch(MeshKind::Box, false).instances[1].color, Color(1, 0, 0, 1));
}

TEST_F(DrawListTest, HiddenDisabledInactiveAndFullyClearRenderersAreLeftOut) {
    Add(MeshKind::Box, {0, 0, 0})->SetVisible(false);
    Add(MeshKind::Box, {0, 0, 0})->SetEnabled(false);
    Add(MeshKind::Box, {0, 0, 0})->gameObject().SetActive(false);
    Add(MeshKind::Box, {0, 0, 0}, Color::Clear());
    GameObject* parent = scene.CreateObject("parent");
    // The sphere's own object stays active; it is left out because its parent is switched off, so
    // the check has to follow the whole chain of parents.
    Add(MeshKind::Sphere, {0, 0, 0})->transform().SetParent(&parent->transform());
    parent->SetActive(false);
    // The one renderer that should show. Without it, a gather that found nothing at all would pass
    // too.
    Add(MeshKind::Cylinder, {0, 0, 0});
    list.Gather(scene, RenderSettings::Current());
    EXPECT_EQ(list.InstanceCount(), 1);
    EXPECT_EQ(list.Batch(MeshKind::Cylinder, false).instances.size(), 1u);
}

TEST_F(DrawListTest, GatheringAgainForgetsTheLastFrame) {
    MeshRenderer* box = Add(MeshKind::Box, {0, 0, 0}, Color::White(), true);
    list.Gather(scene, RenderSettings::Current());
    // The box is hidden, not destroyed, so the second gather still meets it in the scene and must
    // drop both its instance and its shadow from the lists.
    box->SetVisible(false);
    list.Gather(scene, RenderSettings::Current());
    EXPECT_EQ(list.InstanceCount(), 0);
    EXPECT_TRUE(list.Shadows().empty());
}

TEST_F(DrawListTest, ShadowsLieOnTheGroundUnderFlaggedObjectsOnly) {
    RenderSettings& settings = RenderSettings::Current();
    MeshRenderer* figure = Add(MeshKind::RoundedFigure, {2, 0, 3}, Color::White(), true);
    figure->transform().SetLocalScale({2, 1, 2});
    Add(MeshKind::Box, {5, 0.5f, 5});  // no shadow asked for
    list.Gather(scene, settings);
    ASSERT_EQ(list.Shadows().size(), 1u);
    const ShadowBlob& blob = list.Shadows()[0];
    EXPECT_FLOAT_EQ(blob.centre.y, settings.shadowGroundHeight);
    // The tolerance leaves room for the shadow's slide away from a slanted light, so the blob need
    // not lie exactly under the object.
    EXPECT_NEAR(blob.centre.x, 2.0f, 0.2f);
    EXPECT_NEAR(blob.centre.z, 3.0f, 0.2f);
    EXPECT_EQ(blob.shape, ShadowShape::Round);
    // The lower limit is the mesh's half width times the scale, 0.42 * 2 = 0.84.
    EXPECT_GT(blob.radii.x, 0.84f);  // the figure is 1.68 wide once scaled; its soft edge reaches past its foot
    EXPECT_LT(blob.radii.x, 1.8f);
    EXPECT_GT(blob.spread, 0.3f * blob.radii.x);  // a wide soft edge round the dark core
    EXPECT_LE(blob.spread, blob.radii.x);
    EXPECT_FLOAT_EQ(blob.opacity, settings.shadowColor.a);
}

// A shadow slides away from the light as its object stands higher, and its edge grows softer;
// straight under a light from above it stays under the object.
TEST_F(DrawListTest, AHigherObjectsShadowSlidesAwayFromTheLightAndSoftens) {
    RenderSettings& settings = RenderSettings::Current();
    settings.light.direction = glm::normalize(Vec3(-0.4f, -1.0f, 0.5f));  // rays towards -x, +z
    Add(MeshKind::Sphere, {0, 0.5f, 0}, Color::White(), true);
    Add(MeshKind::Sphere, {4, 1.5f, 0}, Color::White(), true);
    list.Gather(scene, settings);
    ASSERT_EQ(list.Shadows().size(), 2u);
    const ShadowBlob& low = list.Shadows()[0];
    const ShadowBlob& high = list.Shadows()[1];
    // The high sphere stands at x = 4, so that is taken off to leave the slide alone. In these
    // Vec2 values y holds the world's z.
    const Vec2 lowSlide(low.centre.x, low.centre.z), highSlide(high.centre.x - 4.0f, high.centre.z);
    EXPECT_LT(lowSlide.x, 0.0f);
    EXPECT_GT(lowSlide.y, 0.0f);
    // The slide follows the height of the centre: 1.5 / 0.5 = 3. Measured from the undersides, at
    // 1.0 and 0.0, there would be no such ratio.
    EXPECT_NEAR(highSlide.x, lowSlide.x * 3.0f, 1e-4f);  // three times as high, three times as far
    EXPECT_NEAR(highSlide.y, lowSlide.y * 3.0f, 1e-4f);
    EXPECT_NEAR(highSlide.y / highSlide.x, 0.5f / -0.4f, 1e-4f);  // along the light's way over the ground
    EXPECT_GT(high.spread, low.spread);
    EXPECT_LT(high.opacity, low.opacity);

    settings.light.direction = Vec3(0.0f, -1.0f, 0.0f);
    // This gather refills the list that low and high refer into, so neither is used from here on
    // and the shadows are read afresh.
    list.Gather(scene, settings);
    ASSERT_EQ(list.Shadows().size(), 2u);
    // A light with no sideways part gives no slide, so even the raised sphere has its shadow
    // centred at its own x and z.
    EXPECT_TRUE(Approximately(list.Shadows()[1].centre, Vec3(4, settings.shadowGroundHeight, 0)));
}

// A box-like thing casts a soft-edged rectangle as large as its foot, on the surface it is told.
TEST_F(DrawListTest, ABoxShadowCoversItsFootOnTheGroundItIsGiven) {
    MeshRenderer* platform = Add(MeshKind::Box, {0, -0.32f, 0}, Color::White(), true);  // its foot on the ground
    platform->transform().SetLocalScale({6, 0.6f, 4});
    platform->SetShadowShape(ShadowShape::Box);
    // This overrides the ground height from the settings for one renderer. The underside is at
    // -0.32 - 0.6 / 2 = -0.62, so the box stands at height zero above this ground and its shadow
    // is not faded.
    platform->SetShadowGround(-0.62f);
    list.Gather(scene, RenderSettings::Current());
    ASSERT_EQ(list.Shadows().size(), 1u);
    const ShadowBlob& blob = list.Shadows()[0];
    EXPECT_EQ(blob.shape, ShadowShape::Box);
    EXPECT_FLOAT_EQ(blob.centre.y, -0.62f);
    EXPECT_GT(blob.spread, 0.2f);
    // The radii reach to the outer end of the soft edge: half the scaled width, 6 / 2 = 3, plus
    // the spread. In radii.y the world's z is meant, hence 4 / 2 = 2 below.
    EXPECT_NEAR(blob.radii.x, 3.0f + blob.spread, 1e-4f);
    EXPECT_NEAR(blob.radii.y, 2.0f + blob.spread, 1e-4f);
    EXPECT_FLOAT_EQ(blob.opacity, RenderSettings::Current().shadowColor.a);  // standing on its ground
}

// One height and the share of the full shadow opacity expected there.
struct ShadowHeightCase {
    float bottom;  // height of the box's underside above the ground
    float opacityFactor;
};

// DrawListTest already brings the testing::Test base, so only the parameter interface is added
// here. Deriving from TestWithParam as well would bring in a second Test base.
class ShadowHeightTest : public DrawListTest, public ::testing::WithParamInterface<ShadowHeightCase> {};

TEST_P(ShadowHeightTest, ShadowFadesAsTheObjectRises) {
    RenderSettings& settings = RenderSettings::Current();
    // With a fade height of 4 the factor falls in a straight line, 1 - bottom / 4: a bottom at 1
    // gives 0.75, at 3 gives 0.25 and at 4 gives 0.
    settings.shadowFadeHeight = 4.0f;
    // The box mesh is centred on its origin and one unit high, so half a unit is added to put its
    // underside at the wanted height.
    Add(MeshKind::Box, {0, GetParam().bottom + 0.5f, 0}, Color::White(), true);
    list.Gather(scene, settings);
    float factor = GetParam().opacityFactor;
    // A shadow that has faded out is left off the list, not kept with an opacity of zero, so it
    // costs no instance. The same goes for an object sunk under the ground.
    if (factor <= 0.0f) {
        EXPECT_TRUE(list.Shadows().empty());
        return;
    }
    ASSERT_EQ(list.Shadows().size(), 1u);
    EXPECT_NEAR(list.Shadows()[0].opacity, settings.shadowColor.a * factor, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Heights, ShadowHeightTest,
                         ::testing::Values(ShadowHeightCase{0.0f, 1.0f}, ShadowHeightCase{1.0f, 0.75f},
                                           ShadowHeightCase{3.0f, 0.25f}, ShadowHeightCase{4.0f, 0.0f},
                                           ShadowHeightCase{-2.0f, 0.0f}));  // sunk under the ground

TEST(DrawListBoundsTest, WorldBoundsFollowRotationAndScale) {
    // Read from the right: scale first, then turn, then move. The half sizes (2, 0.5, 1) become
    // (1, 0.5, 2) after the quarter turn, and around the centre (1, 2, 3) that gives (0, 1.5, 1)
    // to (2, 2.5, 5).
    Mat4 model = glm::translate(Mat4(1.0f), Vec3(1, 2, 3)) * glm::mat4_cast(EulerToQuat({0, 90, 0})) *
                 glm::scale(Mat4(1.0f), Vec3(4, 1, 2));
    Vec3 lo, hi;
    DrawList::WorldBounds(MeshKind::Box, model, lo, hi);
    // Turned a quarter about y: the 4-long x side now lies along z.
    EXPECT_TRUE(Approximately(lo, Vec3(0, 1.5f, 1), 1e-4f));
    EXPECT_TRUE(Approximately(hi, Vec3(2, 2.5f, 5), 1e-4f));
}

TEST_F(DrawListTest, NullRendererDrawCallsStayBoundedAsTheBoardGrows) {
    GameObject* cameraObject = scene.CreateObject("camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    NullRenderer renderer;
    // Each step adds a figure with a shadow and a box without one, in rows of ten; i / 10 is a
    // whole-number division that gives the row. Later calls add to the objects already there.
    auto fill = [&](int count) {
        for (int i = 0; i < count; ++i) {
            Add(MeshKind::RoundedFigure, {i % 10, 0, i / 10}, Color(1, 0, 0, 1), true);
            Add(MeshKind::Box, {i % 10, -0.1f, i / 10});
        }
    };
    fill(10);
    renderer.Render(scene, *camera);
    const int small = renderer.DrawCallCount();
    EXPECT_EQ(small, 4);  // sky, boxes, figures, shadows
    fill(300);
    renderer.Render(scene, *camera);
    // The objects went from 20 to 620, but the calls are counted per batch and so stay the same.
    // The second fill comes on top of the first: 310 figures and 310 boxes, with one shadow for
    // each figure.
    EXPECT_EQ(renderer.DrawCallCount(), small);
    EXPECT_EQ(renderer.LastFrameStats().meshInstances, 620);
    EXPECT_EQ(renderer.LastFrameStats().shadowBlobs, 310);
    RgbaImage image;
    // Nothing was drawn, so there are no pixels to hand back: the call reports false and the image
    // stays empty.
    EXPECT_FALSE(renderer.ReadPixels(image));
    EXPECT_TRUE(image.Empty());
}

TEST_F(DrawListTest, ParticlesOfEnabledSystemsBecomeBillboards) {
    ParticleSettings settings;
    // With no steady emission and one burst of five at time zero, the particle count is exact and
    // does not depend on the length of the step.
    settings.emissionRate = 0.0f;
    settings.bursts = {{0.0f, 5}};
    settings.playOnEnable = false;
    settings.startColor = {1, 0.5f, 0, 1};
    auto* shown = scene.CreateObject("sparks")->AddComponent<ParticleSystem>(settings);
    auto* hidden = scene.CreateObject("hidden")->AddComponent<ParticleSystem>(settings);
    shown->Play();
    hidden->Play();
    shown->Simulate(0.01f);
    // The hidden system is played and stepped like the other one, so that it is left out for being
    // disabled and not for having no particles.
    hidden->Simulate(0.01f);
    ASSERT_EQ(shown->ParticleCount(), 5);
    hidden->SetEnabled(false);
    list.Gather(scene, RenderSettings::Current());
    ASSERT_EQ(list.Particles().size(), 5u);
    EXPECT_EQ(list.Particles()[0].color, shown->Particles()[0].color);
    EXPECT_FLOAT_EQ(list.Particles()[0].size, shown->Particles()[0].size);
}

TEST_F(DrawListTest, WorldTextsThatShowAreGatheredAndDrawnTogether) {
    auto addText = [&](const char* text) {
        GameObject* object = scene.CreateObject("label");
        return object->AddComponent<WorldText>(text, 0.4f);
    };
    addText("12")->transform().SetPosition({1, 2, 3});
    addText("3");
    // The next three texts each fail for a different reason, and only the first two may remain, in
    // the order they were made.
    addText("");                             // nothing to draw
    addText("7")->SetVisible(false);         // hidden
    addText("9")->SetColor(Color::Clear());  // fully clear
    list.Gather(scene, RenderSettings::Current());
    ASSERT_EQ(list.Texts().size(), 2u);
    EXPECT_EQ(list.Texts()[0].text->GetText(), "12");
    // glm matrices are indexed by column first, so model[3] is the translation and [1] its y, here
    // the 2 set above.
    EXPECT_FLOAT_EQ(list.Texts()[0].model[3][1], 2.0f);

    GameObject* cameraObject = scene.CreateObject("camera");
    Camera* camera = cameraObject->AddComponent<Camera>();
    NullRenderer renderer;
    renderer.Render(scene, *camera);
    // The number of draw calls does not grow with the number of texts, while the frame's stats
    // still count each text.
    EXPECT_EQ(renderer.DrawCallCount(), 2);  // sky and one for every world text
    EXPECT_EQ(renderer.LastFrameStats().worldTexts, 2);
}

// A mesh scale draws the mesh scaled inside its object, exactly as a child object of that scale
// would be drawn, shadow included; points of the mesh's space land where the child's would.
TEST_F(DrawListTest, AMeshScaleDrawsTheMeshAsAChildOfThatScaleWould) {
    const Vec3 scale(0.6f, 0.4f, 0.6f);
    MeshRenderer* own = Add(MeshKind::RoundedFigure, {1, 0.5f, 2}, Color::White(), true);
    // The tilt about z makes the order of steps matter. The scale differs between x and y, so
    // scaling before the turn and after it give different matrices, and a mesh scale applied on
    // the wrong side would show.
    own->transform().SetLocalEulerAngles({0, 180, 10});
    own->SetMeshScale(scale);
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetPosition({1, 0.5f, 2});
    parent->transform().SetLocalEulerAngles({0, 180, 10});
    // The child keeps its local position and rotation at their defaults and sets only the scale,
    // so its world matrix is the parent's matrix times that scale.
    GameObject* child = scene.CreateObject("child", &parent->transform());
    child->transform().SetLocalScale(scale);
    auto* reference = child->AddComponent<MeshRenderer>(MeshKind::RoundedFigure);
    reference->SetCastShadows(true);

    EXPECT_EQ(own->MeshScale(), scale);
    EXPECT_EQ(own->MeshToWorldMatrix(), reference->MeshToWorldMatrix());
    for (const Vec3 p : {Vec3(0.0f), Vec3(0.0f, 0.25f, -0.4f), Vec3(0.42f, 0.62f, 0.42f)})
        EXPECT_TRUE(Approximately(own->MeshToWorldPoint(p), child->transform().TransformPoint(p), 1e-6f));
    list.Gather(scene, RenderSettings::Current());
    const auto& figures = list.Batch(MeshKind::RoundedFigure, false).instances;
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].model, figures[1].model);
    // Column 1 is the mesh's y axis in the world. It is 0.4 long in the drawn matrix but 1 long in
    // the object's own, because a mesh scale leaves the transform untouched.
    EXPECT_FALSE(Approximately(Vec3(figures[0].model[1]), Vec3(own->transform().LocalToWorldMatrix()[1]), 1e-3f))
        << "the object's own matrix is not the one drawn";
    ASSERT_EQ(list.Shadows().size(), 2u);
    EXPECT_TRUE(Approximately(list.Shadows()[0].centre, list.Shadows()[1].centre, 1e-6f));
    // The radii have two parts, so a zero is added to compare them as Vec3.
    EXPECT_TRUE(Approximately(Vec3(list.Shadows()[0].radii, 0.0f), Vec3(list.Shadows()[1].radii, 0.0f), 1e-6f));
}

// Two renderers with the same mesh kind share its geometry but not their colour. A colour set on
// one shows in its own material and leaves the other white.
TEST_F(DrawListTest, RendererColourIsItsOwn) {
    MeshRenderer* a = Add(MeshKind::Box, {0, 0, 0});
    MeshRenderer* b = Add(MeshKind::Box, {0, 0, 0});
    a->SetColor({0, 1, 0, 1});
    EXPECT_EQ(b->GetColor(), Color::White());
    EXPECT_EQ(a->GetMaterial().color, Color(0, 1, 0, 1));
}

TEST(RenderSettingsTest, ResetBringsBackTheDefaultLook) {
    ResetProcessState();
    // One field directly in the settings and one inside the nested light are changed, and the
    // whole struct is compared afterwards, so a reset that missed either would fail.
    RenderSettings::Current().skyTopColor = {1, 0, 0, 1};
    RenderSettings::Current().light.intensity = 0.1f;
    ResetProcessState();
    EXPECT_EQ(RenderSettings::Current(), RenderSettings{});
}

TEST(RgbaImageTest, PixelAtReadsRowsFromTheTop) {
    RgbaImage image;
    image.width = 2;
    image.height = 2;
    // Four bytes per pixel, row after row with no padding. Pixel (1, 0) starts at byte (0 * 2 + 1)
    // * 4 = 4 and is green; pixel (0, 1) starts at byte 8 and is blue.
    image.pixels = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 0};
    EXPECT_EQ(image.PixelAt(1, 0), Color(0, 1, 0, 1));
    EXPECT_EQ(image.PixelAt(0, 1), Color(0, 0, 1, 1));
    // A position outside the image gives the clear colour instead of reading past the pixels.
    EXPECT_EQ(image.PixelAt(5, 5), Color::Clear());
}

}  // namespace
