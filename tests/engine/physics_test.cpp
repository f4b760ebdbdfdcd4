// Ray casts against box colliders: nearest first, layers, distance, state, rotation and scale.
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"

using namespace engine;

namespace {

// Builds small scenes of box colliders and checks what Physics::Raycast reports for them. A test
// places boxes with AddBox, calls Begin to run the first frame, which makes the colliders
// hittable, then casts rays, often along +z from the origin. Raycast is called without a scene, so
// the colliders it finds are process-wide state, and the fixture resets that state around each
// test. Expected distances follow from the geometry: a box is centred on its object, so a unit box
// at z 5 is entered at 4.5.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { ResetProcessState(); }
    // gtest calls this before the fixture's members are destroyed, so the reset happens while the
    // scene and its colliders still exist.
    void TearDown() override { ResetProcessState(); }

    BoxCollider* AddBox(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f), int layer = 0) {
        GameObject* o = scene.CreateObject(name);
        o->transform().SetPosition(position);
        o->SetLayer(layer);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return box;
    }
    // One step starts the scene. A ray cast before it finds nothing, so boxes are set up first and
    // rays come after.
    void Begin() { loop.Step(); }

    static Ray AlongZ(Vec3 origin = Vec3(0.0f)) { return Ray{origin, Vec3(0, 0, 1)}; }

    ManualClock clock{60.0f};
    Scene scene;
    // Declared last because it is built from the scene and the clock: members are constructed in
    // this order and destroyed in reverse.
    FrameLoop loop{scene, clock};
};

TEST_F(PhysicsTest, HitsAreWrittenNearestFirstWithEntryPointAndFaceNormal) {
    // Enabled far to near, so the order in the buffer has to come from sorting.
    BoxCollider* far = AddBox("far", {0, 0, 15});
    BoxCollider* mid = AddBox("mid", {0, 0, 10});
    BoxCollider* near = AddBox("near", {0, 0, 5});
    Begin();

    std::array<RaycastHit, 4> hits;
    // The return value is the number of hits written, here 3 into a buffer of 4; the fourth
    // element is not part of the result.
    ASSERT_EQ(Physics::Raycast(AlongZ(), hits, 100.0f, LayerMask::kEverything), 3);
    EXPECT_EQ(hits[0].collider, near);
    EXPECT_EQ(hits[1].collider, mid);
    EXPECT_EQ(hits[2].collider, far);
    EXPECT_FLOAT_EQ(hits[0].distance, 4.5f);
    EXPECT_FLOAT_EQ(hits[1].distance, 9.5f);
    EXPECT_FLOAT_EQ(hits[2].distance, 14.5f);
    EXPECT_TRUE(Approximately(hits[0].point, Vec3(0, 0, 4.5f)));
    // The normal points out of the face that was entered, back against the ray.
    EXPECT_TRUE(Approximately(hits[0].normal, Vec3(0, 0, -1)));
}

TEST_F(PhysicsTest, AFullBufferKeepsTheClosestHits) {
    // Created from z 15 down to z 3, so a cast that simply stopped at a full buffer would be
    // likely to keep the far boxes instead of box1 and box2.
    for (int i = 5; i >= 1; --i) AddBox("box" + std::to_string(i), {0, 0, 3.0f * static_cast<float>(i)});
    Begin();

    std::array<RaycastHit, 2> hits;
    ASSERT_EQ(Physics::Raycast(AlongZ(), hits, Physics::kInfinity, LayerMask::kEverything), 2);
    EXPECT_EQ(hits[0].collider->gameObject().Name(), "box1");
    EXPECT_EQ(hits[1].collider->gameObject().Name(), "box2");

    // The overload that takes one hit returns a bool and gives the nearest box.
    RaycastHit single;
    ASSERT_TRUE(Physics::Raycast(AlongZ(), single, Physics::kInfinity, LayerMask::kEverything));
    EXPECT_EQ(single.collider->gameObject().Name(), "box1");
}

struct MaskCase {
    const char* label;
    uint32_t mask;
    float maxDistance;
    const char* expected;  // name of the first hit, or null for none
};

TEST_F(PhysicsTest, LayerMaskAndMaximumDistanceDecideWhatIsHit) {
    AddBox("near", {0, 0, 5}, Vec3(1.0f), 3);  // entry at 4.5
    AddBox("far", {0, 0, 10}, Vec3(1.0f), 5);  // entry at 9.5
    Begin();

    // The distances lie around the entries at 4.5 and 9.5. The limit is inclusive, so 4.5 still
    // hits and 4.4 does not. At 9.0 the near box is within reach, but the mask leaves it out.
    const MaskCase cases[] = {
        {"every layer", LayerMask::kEverything, 100.0f, "near"},
        {"far layer only", LayerMask::GetMask(5), 100.0f, "far"},
        {"both layers", LayerMask::GetMask({3, 5}), 100.0f, "near"},
        {"far layer, ray too short", LayerMask::GetMask(5), 9.0f, nullptr},
        {"entry exactly at max distance", LayerMask::GetMask(3), 4.5f, "near"},
        {"ray just short of the near box", LayerMask::kEverything, 4.4f, nullptr},
        {"short ray still reaches near only", LayerMask::kEverything, 9.4f, "near"},
        {"layer with no box", LayerMask::GetMask(7), 100.0f, nullptr},
        {"no layer", LayerMask::kNothing, 100.0f, nullptr},
        {"negative distance", LayerMask::kEverything, -1.0f, nullptr},
    };
    for (const MaskCase& c : cases) {
        SCOPED_TRACE(c.label);
        std::array<RaycastHit, 2> hits;
        const int count = Physics::Raycast(AlongZ(), hits, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_EQ(count, 0);
            continue;
        }
        // Ends the whole test, not just this case, if there is no hit to read below.
        ASSERT_GE(count, 1);
        EXPECT_EQ(hits[0].collider->gameObject().Name(), c.expected);
    }
    // Only hits within the distance are counted: the short ray reaches one box, not two.
    std::array<RaycastHit, 2> hits;
    EXPECT_EQ(Physics::Raycast(AlongZ(), hits, 9.4f, LayerMask::kEverything), 1);
}

TEST_F(PhysicsTest, LayerMaskHelperSetsOneBitPerLayer) {
    EXPECT_EQ(LayerMask::GetMask(0), 1u);
    // Bits 0, 3 and 31: 1 + 8 + 0x80000000.
    EXPECT_EQ(LayerMask::GetMask({0, 3, 31}), 0x80000009u);
    EXPECT_EQ(LayerMask::GetMask({-1, 32, 4}), 16u);  // numbers outside 0..31 add nothing
    EXPECT_TRUE(LayerMask::Contains(LayerMask::GetMask(31), 31));
    // A 32-bit mask has no bit 32, so even the full mask does not contain that layer. Shifting by
    // 32 without a range check would be undefined.
    EXPECT_FALSE(LayerMask::Contains(LayerMask::kEverything, 32));
}

// The boxes are entered at 1.5 (child), 4.5 (near) and 9.5 (far), so taking one out of play
// reveals the next one behind it.
TEST_F(PhysicsTest, OnlyEnabledCollidersOnActiveObjectsAreHit) {
    BoxCollider* near = AddBox("near", {0, 0, 5});
    BoxCollider* far = AddBox("far", {0, 0, 10});
    GameObject* parent = scene.CreateObject("parent");
    BoxCollider* child = AddBox("child", {0, 0, 2});
    child->transform().SetParent(&parent->transform());
    Begin();

    // Gives the name of the nearest box, or "none" on a miss. It needs no capture because both
    // Raycast and AlongZ are static.
    auto first = [] {
        RaycastHit hit;
        return Physics::Raycast(AlongZ(), hit, 100.0f, LayerMask::kEverything) ? hit.collider->gameObject().Name()
                                                                               : std::string("none");
    };
    EXPECT_EQ(first(), "child");
    parent->SetActive(false);  // inactive through its parent
    EXPECT_EQ(first(), "near");
    near->SetEnabled(false);
    EXPECT_EQ(first(), "far");
    far->gameObject().SetActive(false);
    EXPECT_EQ(first(), "none");
    near->SetEnabled(true);
    EXPECT_EQ(first(), "near");
    scene.Destroy(&near->gameObject());
    parent->SetActive(true);
    EXPECT_EQ(first(), "child");
    loop.Step();  // frees the destroyed object
    // Only the child counts: near was destroyed, and far still exists but its object is inactive.
    EXPECT_EQ(Physics::ColliderCount(), 1);
}

TEST_F(PhysicsTest, CollidersOfAnUnstartedSceneAreNotHitYet) {
    AddBox("box", {0, 0, 5});
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast(AlongZ(), hit, 100.0f, LayerMask::kEverything));
    Begin();
    EXPECT_TRUE(Physics::Raycast(AlongZ(), hit, 100.0f, LayerMask::kEverything));
}

TEST_F(PhysicsTest, RotatedBoxIsHitAlongItsTurnedLongSide) {
    // 4 long on its local x; a quarter turn about y lays the long side along world z.
    BoxCollider* box = AddBox("plank", {0, 0, 0}, {4, 1, 1});
    box->transform().SetRotation(EulerToQuat({0, 90, 0}));
    Begin();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -10}, {0, 0, 1}}, hit, 100.0f, LayerMask::kEverything));
    // The long half is 2, so the end faces the ray at z -2, which is 8 from the start at -10.
    EXPECT_NEAR(hit.distance, 8.0f, 1e-4f);
    EXPECT_TRUE(Approximately(hit.normal, Vec3(0, 0, -1)));

    // Across the plank 1.5 from its middle: unrotated it would be missed.
    ASSERT_TRUE(Physics::Raycast(Ray{{-10, 0, 1.5f}, {1, 0, 0}}, hit, 100.0f, LayerMask::kEverything));
    // Across the plank the half width is 0.5, so the ray from x -10 enters at -0.5. Its z of 1.5
    // lies within the turned half length of 2, but outside the 0.5 of an unturned box.
    EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
    EXPECT_TRUE(Approximately(hit.point, Vec3(-0.5f, 0, 1.5f)));
    EXPECT_TRUE(Approximately(hit.normal, Vec3(-1, 0, 0)));

    // At z 2.5 the ray passes beyond the end of the plank, which stops at 2.
    EXPECT_FALSE(Physics::Raycast(Ray{{-10, 0, 2.5f}, {1, 0, 0}}, hit, 100.0f, LayerMask::kEverything));
}

TEST_F(PhysicsTest, CentreAndSizeFollowTheParentsScale) {
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetLocalScale({2, 1, 1});
    BoxCollider* box = AddBox("box", {0, 0, 0});
    // With false the local position, rotation and scale are kept as they are, so the box takes on
    // the parent's stretch instead of being adjusted to cancel it.
    box->transform().SetParent(&parent->transform(), false);
    box->SetCenter({1, 0, 0});  // local x 0.5..1.5, world x 1..3
    Begin();

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray{{-10, 0, 0}, {1, 0, 0}}, hit, 100.0f, LayerMask::kEverything));
    // From x -10 to the near face at 1; the cast from the other side goes from 10 to the face at
    // 3, which gives 7.
    EXPECT_NEAR(hit.distance, 11.0f, 1e-4f);
    ASSERT_TRUE(Physics::Raycast(Ray{{10, 0, 0}, {-1, 0, 0}}, hit, 100.0f, LayerMask::kEverything));
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
    EXPECT_TRUE(Approximately(hit.normal, Vec3(1, 0, 0)));
    EXPECT_TRUE(Approximately(box->WorldCenter(), Vec3(2, 0, 0)));
}

// The expected normal is worked out from the world positions of the face's own corners,
// independently of what the cast returns.
TEST_F(PhysicsTest, NormalStaysPerpendicularToAFaceSkewedByNonUniformScale) {
    // A turned box under a stretched parent is a slanted prism: its faces are not at right angles,
    // so the normal must come from the face itself, not from turning the local normal.
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetLocalScale({3, 1, 1});
    BoxCollider* box = AddBox("box", {0, 0, 0});
    box->transform().SetParent(&parent->transform(), false);
    box->transform().SetLocalRotation(EulerToQuat({0, 30, 0}));
    Begin();

    const Transform& t = box->transform();
    const Vec3 faceCentre = t.TransformPoint({0.5f, 0, 0});
    // Two edges leave this corner of the local +x face. Once transformed they still lie in the
    // slanted face, so their cross product is perpendicular to it.
    const Vec3 corner = t.TransformPoint({0.5f, -0.5f, -0.5f});
    const Vec3 edgeUp = t.TransformPoint({0.5f, 0.5f, -0.5f}) - corner;
    const Vec3 edgeAcross = t.TransformPoint({0.5f, -0.5f, 0.5f}) - corner;
    Vec3 outward = glm::normalize(glm::cross(edgeUp, edgeAcross));
    // The sign of a cross product depends on the order of the edges, so it is turned to point away
    // from the box's centre.
    if (glm::dot(outward, faceCentre - box->WorldCenter()) < 0) outward = -outward;

    RaycastHit hit;
    // Starts 5 out from the face centre and runs straight back along the normal, so the distance
    // must be 5 and the hit point the face centre itself.
    ASSERT_TRUE(Physics::Raycast(Ray{faceCentre + outward * 5.0f, -outward}, hit, 100.0f, LayerMask::kEverything));
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
    EXPECT_TRUE(Approximately(hit.point, faceCentre, 1e-3f));
    EXPECT_TRUE(Approximately(hit.normal, outward, 1e-3f));
    EXPECT_NEAR(glm::length(hit.normal), 1.0f, 1e-4f);
}

TEST_F(PhysicsTest, RaysThatStartInsideOrPointAwayMissAndDirectionIsNormalised) {
    // Spans -1 to 1 on each axis, so a ray from the origin starts inside it.
    AddBox("around", {0, 0, 0}, Vec3(2.0f));
    AddBox("ahead", {0, 0, 10});
    Begin();

    RaycastHit hit;
    // From inside the first box only the one ahead is hit.
    ASSERT_TRUE(Physics::Raycast(AlongZ(), hit, 100.0f, LayerMask::kEverything));
    EXPECT_EQ(hit.collider->gameObject().Name(), "ahead");
    // Pointing away from both.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -5}, {0, 0, -1}}, hit, 100.0f, LayerMask::kEverything));
    // A long direction vector still measures distance in world units.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 0, -5}, {0, 0, 7}}, hit, 100.0f, LayerMask::kEverything));
    // From z -5 to the face at -1 is 4. Measured in lengths of the direction vector, which is 7
    // long, it would be 4/7.
    EXPECT_FLOAT_EQ(hit.distance, 4.0f);
    // No direction at all.
    EXPECT_FALSE(Physics::Raycast(Ray{{0, 0, -5}, {0, 0, 0}}, hit, 100.0f, LayerMask::kEverything));
}

TEST_F(PhysicsTest, MissLeavesTheCallersHitUntouched) {
    AddBox("box", {0, 0, 5});
    Begin();
    RaycastHit hit;
    // An arbitrary mark: a cast that cleared or wrote the hit before finding out that it missed
    // would change it. The ray runs at x 5, well beside the box, which ends at 0.5.
    hit.distance = 123.0f;
    EXPECT_FALSE(Physics::Raycast(Ray{{5, 0, 0}, {0, 0, 1}}, hit, 100.0f, LayerMask::kEverything));
    EXPECT_FLOAT_EQ(hit.distance, 123.0f);
    EXPECT_EQ(hit.collider, nullptr);
}

TEST_F(PhysicsTest, HitKeptInAReusedBufferReadsNullOnceItsColliderIsDestroyed) {
    BoxCollider* box = AddBox("box", {0, 0, 5});
    Begin();
    std::array<RaycastHit, 1> results;
    ASSERT_EQ(Physics::Raycast(AlongZ(), results, 100.0f, LayerMask::kEverything), 1);
    scene.Destroy(&box->gameObject());
    // Null straight after Destroy, before the next step, so a buffer kept from one frame to the
    // next can be checked for null instead of holding a dangling pointer.
    EXPECT_EQ(results[0].collider, nullptr);
    loop.Step();
    // The count is what tells that the buffer holds no new hit, since a miss does not write to it.
    EXPECT_EQ(Physics::Raycast(AlongZ(), results, 100.0f, LayerMask::kEverything), 0);
}

}  // namespace
