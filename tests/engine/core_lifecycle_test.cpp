// Start-up order, the frame order, activation, destruction and Ref.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"

using namespace engine;

namespace {

// Runs small scenes through creation, stepping and destruction and checks which component hooks
// run, and in what order. Recorders append their tag and the hook's name to this shared list; a
// case clears it after its set-up, acts, and compares the whole list, so an extra call fails just
// as a missing one does. A scene begins with the loop's first step or with an explicit Begin, and
// no component is enabled before that. Other cases check handles, parenting and services by their
// results. The list outlives a case, so the fixture empties it.
std::vector<std::string> g_calls;

// Overrides the hooks these cases follow, so each call leaves an entry; the tag tells apart
// several recorders in one scene.
class Recorder : public Component {
public:
    explicit Recorder(std::string tag) : _tag(std::move(tag)) {}
    void Awake() override { g_calls.push_back(_tag + ".Awake"); }
    void OnEnable() override { g_calls.push_back(_tag + ".OnEnable"); }
    void Start() override { g_calls.push_back(_tag + ".Start"); }
    void Update() override { g_calls.push_back(_tag + ".Update"); }
    void LateUpdate() override { g_calls.push_back(_tag + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(_tag + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(_tag + ".OnDestroy"); }

private:
    std::string _tag;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProcessState();
        g_calls.clear();
    }
    void TearDown() override { ResetProcessState(); }
    ManualClock clock{60.0f};
};

TEST_F(LifecycleTest, SceneBuildAwakesEveryComponentBeforeEnablingAny) {
    Scene scene;
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    scene.CreateObject("b")->AddComponent<Recorder>("b");
    FrameLoop loop(scene, clock);
    loop.Step();
    // Each phase passes over both components before the next one starts, so by the time a.Start
    // runs, b is already awake and enabled.
    std::vector<std::string> expected = {"a.Awake", "b.Awake",  "a.OnEnable", "b.OnEnable",   "a.Start",
                                         "b.Start", "a.Update", "b.Update",   "a.LateUpdate", "b.LateUpdate"};
    EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, LaterSpawnGetsAwakeAndEnableAtOnceAndStartsBeforeItsNextUpdate) {
    Scene scene;
    FrameLoop loop(scene, clock);
    // Begins the scene while it is still empty, so the object created below counts as a late
    // arrival.
    loop.Step();
    g_calls.clear();
    scene.CreateObject("late")->AddComponent<Recorder>("late");
    // AddComponent itself runs Awake and OnEnable before it returns, because the scene has begun
    // and the object is active. Start waits for the next step.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    g_calls.clear();
    loop.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, FramePhasesRunInOrder) {
    Scene scene;
    FrameLoop loop(scene, clock);
    std::vector<std::string> order;

    struct Probe : Component {
        std::vector<std::string>* order;
        void Update() override { order->push_back("update"); }
        void LateUpdate() override { order->push_back("late"); }
    };
    auto* probe = scene.CreateObject("probe")->AddComponent<Probe>();
    // The pointer has no value until this line. That is fine only because the scene has not begun,
    // so no Update can run before it is set.
    probe->order = &order;
    // The four hooks mark phases that no component callback covers; update and late come from the
    // probe, and the two routine entries from the waiter.
    for (auto [phase, name] : {std::pair{FramePhase::Input, "input"}, std::pair{FramePhase::Tweens, "tweens"},
                               std::pair{FramePhase::Render, "render"}, std::pair{FramePhase::Destruction, "destroy"}})
        loop.AddHook(phase, [&order, n = std::string(name)] { order.push_back(n); });

    struct Waiter : Component {
        std::vector<std::string>* order;
        // Adds two entries a frame without ever finishing: it resumes from NextFrame between the
        // updates and the tweens, and from EndOfFrame after rendering.
        Routine Run() {
            for (;;) {
                co_await NextFrame{};
                order->push_back("routine");
                co_await EndOfFrame{};
                order->push_back("endOfFrame");
            }
        }
    };
    auto* waiter = scene.CreateObject("waiter")->AddComponent<Waiter>();
    waiter->order = &order;
    // Begins the scene here rather than in the first step, so that the waiter is already enabled
    // when its routine starts.
    scene.Begin();
    waiter->StartRoutine(waiter->Run());
    loop.Step();
    // Drops the first step's entries, so the comparison covers one whole frame with the routine
    // already going round its loop.
    order.clear();
    loop.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"input", "update", "routine", "tweens", "late", "render", "endOfFrame",
                                               "destroy"}));
}

TEST_F(LifecycleTest, DeactivationDisablesChildrenAndReactivationDoesNotAwakeAgain) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    GameObject* child = scene.CreateObject("child", &parent->transform());
    child->AddComponent<Recorder>("child");
    scene.Begin();
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    // ActiveSelf is the object's own flag, which switching off a parent leaves alone;
    // ActiveInHierarchy also takes the parents into account.
    EXPECT_TRUE(child->ActiveSelf());
    parent->SetActive(true);
    // Awake runs once in a component's life, so switching the parent back on brings only OnEnable.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable", "child.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentOnInactiveObjectAwakesOnFirstActivation) {
    Scene scene;
    scene.Begin();
    GameObject* o = scene.CreateObject("o");
    o->SetActive(false);
    // Adding to an inactive object runs no hook, even though the scene has begun; Awake is held
    // back until the object is first switched on.
    o->AddComponent<Recorder>("o");
    EXPECT_TRUE(g_calls.empty());
    o->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"o.Awake", "o.OnEnable"}));
}

TEST_F(LifecycleTest, RefReadsNullOnceDestroyedAndMemoryIsFreedAtFrameEnd) {
    Scene scene;
    FrameLoop loop(scene, clock);
    GameObject* o = scene.CreateObject("doomed");
    auto* rec = o->AddComponent<Recorder>("doomed");
    loop.Step();
    Ref<GameObject> objRef(o);
    Ref<Recorder> compRef(rec);
    // A handle to a base class made from one to the derived class follows the same target, and
    // must go null along with it.
    Ref<Component> baseRef = compRef;
    g_calls.clear();
    // Destroy runs OnDisable and OnDestroy and empties the handles before it returns; only the
    // freeing of memory waits for the end of the frame.
    scene.Destroy(o);
    EXPECT_TRUE(objRef == nullptr);
    EXPECT_FALSE(compRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"doomed.OnDisable", "doomed.OnDestroy"}));
    EXPECT_EQ(scene.Find("doomed"), nullptr);
    EXPECT_EQ(scene.Objects().size(), 1u);  // still in memory until the destruction phase
    loop.Step();
    EXPECT_TRUE(scene.Objects().empty());
}

// A handle is a link in its target's list: copies, moves, a list of handles that grows (and so
// moves them), handles dropped before the target and handles that outlive it.
TEST_F(LifecycleTest, EveryHandleReadsNullWhenItsTargetGoesHoweverItWasCopiedOrMoved) {
    Scene scene;
    FrameLoop loop(scene, clock);
    GameObject* a = scene.CreateObject("a");
    GameObject* b = scene.CreateObject("b");
    auto* rec = a->AddComponent<Recorder>("a");
    std::vector<Ref<GameObject>> handles;
    // Odd indices hold a and even ones b, so handles 1 and 3 used below both refer to a.
    for (int i = 0; i < 40; ++i) handles.emplace_back(i % 2 ? a : b);  // grows: every handle moves
    Ref<GameObject> copied = handles[1];
    Ref<GameObject> moved = std::move(handles[3]);
    EXPECT_FALSE(handles[3]) << "a moved-from handle is empty";
    Ref<Component> widened = Ref<Recorder>(rec);
    // Linked to a first and then to b. Assignment must take it off a's list, or destroying a would
    // clear it wrongly.
    Ref<GameObject> reassigned = a;
    reassigned = b;
    {
        Ref<GameObject> dropped = a;  // leaves a's list before a goes
    }
    // The other 30 handles shift down by assignment. Ten is even, so the odd and even pattern
    // survives (old index 11, an a, becomes 1), and the emptied handle 3 is among those removed.
    handles.erase(handles.begin(), handles.begin() + 10);
    EXPECT_EQ(copied.Get(), a);
    EXPECT_EQ(moved.Get(), a);
    EXPECT_EQ(widened.Get(), rec);

    scene.Destroy(a);
    EXPECT_FALSE(copied);
    EXPECT_FALSE(moved);
    EXPECT_FALSE(widened);
    for (size_t i = 0; i < handles.size(); ++i) EXPECT_EQ(handles[i].Get(), i % 2 ? nullptr : b) << i;
    EXPECT_EQ(reassigned.Get(), b);
    // The raw pointer may still be used here because a stays in memory until the step below.
    EXPECT_FALSE(Ref<GameObject>(a)) << "a handle made after the Destroy reads null at once";
    loop.Step();  // a is freed; the handles that outlive it stay null
    copied = moved;
    EXPECT_FALSE(copied);
    scene.Destroy(b);
    EXPECT_FALSE(reassigned);
    for (const Ref<GameObject>& h : handles) EXPECT_FALSE(h);
}

TEST_F(LifecycleTest, DestroyingParentDestroysChildrenAndDetachesFromLiveGrandparent) {
    Scene scene;
    FrameLoop loop(scene, clock);
    GameObject* root = scene.CreateObject("root");
    GameObject* mid = scene.CreateObject("mid", &root->transform());
    GameObject* leaf = scene.CreateObject("leaf", &mid->transform());
    Ref<GameObject> leafRef(leaf);
    loop.Step();
    // The leaf goes at once, together with its parent, which is why leafRef is checked before any
    // step.
    scene.Destroy(mid);
    EXPECT_FALSE(leafRef);
    loop.Step();
    // The live root must drop its link to mid, or it would keep a pointer to freed memory.
    EXPECT_EQ(root->transform().ChildCount(), 0);
    EXPECT_EQ(scene.Objects().size(), 1u);
}

// An object put under a destroyed one before the end of the frame goes with it, like the
// children it had when it was destroyed; it must never be left pointing at a freed parent.
TEST_F(LifecycleTest, ObjectPutUnderADestroyedParentGoesWithIt) {
    Scene scene;
    FrameLoop loop(scene, clock);
    GameObject* doomed = scene.CreateObject("doomed");
    GameObject* mover = scene.CreateObject("mover");
    mover->AddComponent<Recorder>("mover");
    GameObject* created = nullptr;
    loop.Step();
    g_calls.clear();
    Ref<GameObject> moverRef(mover);
    scene.Destroy(doomed);
    // The parent is already destroyed but not yet freed. The mover is not destroyed at this point;
    // it goes in the destruction phase of the next step.
    mover->transform().SetParent(&doomed->transform(), false);
    created = scene.CreateObject("created", &doomed->transform());
    Ref<GameObject> createdRef(created);
    loop.Step();
    EXPECT_FALSE(moverRef);
    EXPECT_FALSE(createdRef);
    // The mover still gets its updates in that last frame before it is disabled and destroyed.
    // There is no Start, as it had that in the first step.
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"mover.Update", "mover.LateUpdate", "mover.OnDisable", "mover.OnDestroy"}));
    EXPECT_TRUE(scene.Objects().empty());
}

TEST_F(LifecycleTest, WorldPositionKeptOrNotWhenReparenting) {
    Scene scene;
    GameObject* parent = scene.CreateObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    GameObject* a = scene.CreateObject("a");
    a->transform().SetPosition({1, 2, 3});
    // Passing true keeps the world pose by working out new local values: under this parent the
    // local position becomes (-1.5, 1, -4.5) and the local scale 0.5, which the parent's 2 brings
    // back to 1.
    a->transform().SetParent(&parent->transform(), true);
    EXPECT_TRUE(Approximately(a->transform().Position(), Vec3(1, 2, 3)));
    EXPECT_TRUE(Approximately(a->transform().LossyScale(), Vec3(1, 1, 1)));

    GameObject* b = scene.CreateObject("b");
    b->transform().SetLocalPosition({1, 0, 0});
    // Passing false keeps the local values as they are, so the object moves in the world to
    // wherever the parent puts (1, 0, 0).
    b->transform().SetParent(&parent->transform(), false);
    // Yaw 90 turns local +x into world -z; the scale doubles the offset.
    EXPECT_TRUE(Approximately(b->transform().Position(), Vec3(10, 0, -2)));
    EXPECT_TRUE(Approximately(parent->transform().InverseTransformPoint(b->transform().Position()), Vec3(1, 0, 0)));
}

TEST_F(LifecycleTest, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3(0, 0, 0), Vec3(30, 45, 60), Vec3(0, 270, 0), Vec3(350, 10, 5), Vec3(0, 180, 90)}) {
        Vec3 back = QuatToEuler(EulerToQuat(e));
        Quat a = EulerToQuat(e), b = EulerToQuat(back);
        // Compares rotations, not angles, because different Euler triples can describe the same
        // turn. A quaternion and its negative are also the same rotation, hence the absolute value
        // of the dot product.
        EXPECT_NEAR(std::fabs(glm::dot(a, b)), 1.0f, 1e-4f) << e.x << "," << e.y << "," << e.z;
    }
}

}  // namespace

namespace {
struct SelfDestroying : engine::Component {
    int enables = 0;
    // Destroys the component inside its own first hook, so whoever called Awake must check that it
    // is still alive before going on to OnEnable.
    void Awake() override { GetScene().Destroy(this); }
    void OnEnable() override { ++enables; }
};

// Covers both ways to a late Awake: the first activation of an inactive object, and AddComponent
// on an active one.
TEST_F(LifecycleTest, ComponentDestroyedInAwakeIsNeverEnabled) {
    Scene scene;
    scene.Begin();
    GameObject* o = scene.CreateObject("late");
    o->SetActive(false);
    auto* c = o->AddComponent<SelfDestroying>();
    o->SetActive(true);
    // The destroyed component can still be read, since no loop steps here and so no end of frame
    // has freed it.
    EXPECT_EQ(c->enables, 0);
    auto* d = scene.CreateObject("now")->AddComponent<SelfDestroying>();
    EXPECT_EQ(d->enables, 0);
}
// A scene's services: found under the type they were registered as, gone with their component,
// replaced by a later registration, and never shared between scenes.
struct Row {
    virtual ~Row() = default;
    virtual int Slots() const = 0;
};
class RowProvider : public Component, public Row {
public:
    explicit RowProvider(int slots) : _slots(slots) {}
    int Slots() const override { return _slots; }

private:
    int _slots;
};

TEST_F(LifecycleTest, SceneServicesAreFoundByTypeAndGoWithTheirComponent) {
    Scene scene;
    Scene other;
    EXPECT_EQ(scene.Service<Row>(), nullptr);
    auto* first = scene.CreateObject("row")->AddComponent<RowProvider>(7);
    // The first argument is the component whose destruction ends the service, the second the
    // object that lookups return. Here they are the same object, seen once as a component and once
    // as a Row.
    scene.RegisterService<Row>(first, *first);
    scene.RegisterService<RowProvider>(first, *first);
    ASSERT_NE(scene.Service<Row>(), nullptr);
    EXPECT_EQ(scene.Service<Row>()->Slots(), 7);
    EXPECT_EQ(scene.Service<RowProvider>(), first);
    EXPECT_EQ(other.Service<Row>(), nullptr);

    auto* second = scene.CreateObject("row 2")->AddComponent<RowProvider>(5);
    // Replaces the entry for Row only; the entry for RowProvider is a separate one.
    scene.RegisterService<Row>(second, *second);
    EXPECT_EQ(scene.Service<Row>()->Slots(), 5);
    EXPECT_EQ(scene.Service<RowProvider>(), first);  // registered under its own type still

    scene.Destroy(&second->gameObject());
    // The replaced registration does not come back, although the first provider is still alive.
    EXPECT_EQ(scene.Service<Row>(), nullptr);
}
}  // namespace

namespace {
struct LateOnly : engine::Component {
    void LateUpdate() override { g_calls.push_back("late.LateUpdate"); }
};
struct Spawner : engine::Component {
    bool spawned = false;
    // Creates its object in the middle of the update pass, once only; the flag stops later frames
    // from adding more.
    void Update() override {
        g_calls.push_back("spawner.Update");
        if (spawned) return;
        spawned = true;
        GetScene().CreateObject("new")->AddComponent<Recorder>("new");
    }
};

// Components whose hooks are the empty defaults stop being called for them, which must not
// change the order of the others: creation order, newcomers last, destroyed ones gone.
TEST_F(LifecycleTest, UpdatesKeepCreationOrderWhileComponentsWithoutThemDropOut) {
    Scene scene;
    scene.CreateObject("a")->AddComponent<Recorder>("a");
    // A bare Component overrides no hook, so it is one of those that drop out of the update
    // passes.
    scene.CreateObject("plain")->AddComponent<Component>();
    scene.CreateObject("late")->AddComponent<LateOnly>();
    scene.CreateObject("spawner")->AddComponent<Spawner>();
    GameObject* b = scene.CreateObject("b");
    b->AddComponent<Recorder>("b");
    FrameLoop loop(scene, clock);
    loop.Step();
    g_calls.clear();
    loop.Step();
    // The object spawned during the previous step's updates starts now, ahead of every Update, and
    // then takes the last place in both passes.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"new.Start", "a.Update", "spawner.Update", "b.Update", "new.Update",
                                                 "a.LateUpdate", "late.LateUpdate", "b.LateUpdate", "new.LateUpdate"}));
    scene.Destroy(b);
    // Lets the frame in which b is freed go by, so the list compared below comes from the frame
    // after it.
    loop.Step();
    g_calls.clear();
    loop.Step();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Update", "spawner.Update", "new.Update", "a.LateUpdate",
                                                 "late.LateUpdate", "new.LateUpdate"}));
}
}  // namespace
