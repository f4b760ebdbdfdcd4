// The game scene's prefabs built from the shipped assets: every entity type's prefab carries the
// components the game expects, character types differ by colour and emblem, blocked figures look
// inactive, effects go back to the pool by themselves, and prefabs.json falls back to defaults with
// a message naming the file and field whenever something is missing or wrong.
#include "app/Prefabs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/PrefabConfig.h"
#include "engine/anim/Animator.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/ColorLab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "framework/feedback/FxManager.h"
#include "framework/feedback/PooledParticleSystem.h"
#include "framework/level/assets/AssetLoader.h"
#include "framework/level/assets/AssetSource.h"
#include "game/BoxObstacle.h"
#include "game/CharacterAnimation.h"
#include "game/CharacterVisual.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/TutoFinger.h"
#include "game/WallObstacle.h"
#include "game/WallPieces.h"
#include "game/WallSettingsLoader.h"

namespace prefabs_test {

using app::PrefabConfig;
using app::PrefabLibrary;
using engine::Color;
using engine::GameObject;
using engine::LogLevel;
using engine::MeshRenderer;
using engine::Vec3;

// Compares the length of the difference vector, so eps bounds the whole offset and not each axis:
// 0.00008 off on both x and y is about 0.000113 apart and already fails the default.
bool Near(Vec3 a, Vec3 b, float eps = 1e-4f) { return glm::length(a - b) <= eps; }

// Gives null when the transform finds nothing under that name, so callers assert on the result
// before they dereference it.
engine::GameObject* Child(GameObject& parent, std::string_view name) {
    engine::Transform* t = parent.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}

// Picks characters by exclusion: whatever has a template and is neither box, pipe nor the prefab
// named "Wall". A new kind of obstacle would count as a character here and be held to
// ExpectCharacter until it is excluded too.
bool IsCharacterType(const _LMR::GridEntityType& type) {
    return type.HasTemplate() && !type.IsBox() && !type.IsPipe() && type.PrefabName() != "Wall";
}

// The shipped assets, the prefabs built from them and a running scene to spawn them into.
class PrefabsTest : public ::testing::Test {
protected:
    // The order matters: assets are loaded first, the library is built from them, and only then
    // can names be bound to its prefabs. A failed ASSERT here makes gtest skip the test body,
    // while TearDown still runs.
    void SetUp() override {
        engine::ResetProcessState();
        engine::Log::SetConsoleEnabled(false);
        // A fixed seed makes the random draws repeat from run to run.
        engine::Random::InitState(5);
        scene.MakeCurrent();
        engine::ParticleSystem::Install(loop);

        _LMR::FileAssetSource source(SP_ASSETS_DIR);
        // Opened before the first load so that messages from loading, parsing, building and
        // binding all land in it. It ends with SetUp, which is why its lines are copied to
        // buildLog.
        engine::LogCapture log;
        _LMR::AssetLoader::LoadAll(source, database);
        wallSettings = WallSettingsLoader::Load(source);
        ASSERT_NE(wallSettings, nullptr);
        config = PrefabConfig::Load(source);
        // The library gets a raw pointer to the wall settings, and spawned walls point at that
        // same object, so the fixture has to keep owning it while they are in use.
        library.Build(config, database.EntityTypes(), database.FindGameSettings(), wallSettings.get());
        // Both bindings look prefabs up in the library, so they must follow Build. BindWallPieces
        // connects the wall kinds with their pieces, and BindPrefabs gives each entity type its
        // prefab.
        EXPECT_EQ(library.BindWallPieces(*wallSettings), 0);
        EXPECT_EQ(database.BindPrefabs(library.GetResolver()), 0);
        buildLog = log.Lines();

        fx = scene.CreateObject("FxManager")->AddComponent<_LMR::FxManager>();
        // Fills the manager's own table in place, which is what lets SpawnFx find the effects by
        // name later.
        library.FillFxTable(fx->StringToFxPrefab());
        loop.Step();  // begun: spawned copies wake at once
    }
    void TearDown() override { engine::ResetProcessState(); }

    // Returns null for a name the library does not know. Otherwise the object comes from the
    // scene's pool, so it may be a copy that was despawned earlier rather than a new one.
    GameObject* Spawn(std::string_view name, Vec3 at = Vec3(0.0f)) {
        const engine::Prefab* prefab = library.Find(name);
        if (prefab == nullptr) return nullptr;
        return scene.Pool().Spawn(*prefab, at, engine::QuatIdentity());
    }
    // Keeps the database's order, so front() names the same type on every call within a test. The
    // reuse test depends on that to ask for the same prefab twice. The pointers still belong to
    // the database.
    std::vector<const _LMR::GridEntityType*> CharacterTypes() const {
        std::vector<const _LMR::GridEntityType*> out;
        for (const auto* type : database.EntityTypes())
            if (IsCharacterType(*type)) out.push_back(type);
        return out;
    }

    // Must stay ahead of the loop, as must the clock: members are constructed in the order they
    // are declared, and the loop is constructed from both.
    engine::Scene scene;
    engine::ManualClock clock{60.0f};
    engine::FrameLoop loop{scene, clock};
    _LMR::AssetDatabase database;
    std::unique_ptr<WallSettings> wallSettings;
    PrefabConfig config;
    PrefabLibrary library;
    std::vector<engine::LogLine> buildLog;
    _LMR::FxManager* fx = nullptr;
};

TEST_F(PrefabsTest, TheShippedValuesBuildWithoutAWarning) {
    // Turns each captured line into its own failure, whatever its level, so a broken asset is
    // reported with the text that was logged for it.
    for (const auto& line : buildLog) ADD_FAILURE() << line.text;
    EXPECT_GE(CharacterTypes().size(), 8u);
}

// ---- Every entity type ----

void ExpectCharacter(GameObject& o, const PrefabConfig& config, const _LMR::GameSettings* settings) {
    EXPECT_EQ(o.Layer(), app::kCharactersLayer);
    auto* character = o.GetComponent<StackCharacter>();
    // A failed ASSERT leaves only this helper, so the caller's loop goes on with the next type.
    // The asserts also guard the dereferences that follow them.
    ASSERT_NE(character, nullptr);
    auto* collider = o.GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(character->Collider(), collider);
    EXPECT_FLOAT_EQ(character->Speed(), config.character.speed);
    // Compares addresses, not contents: the character has to share the one settings object of the
    // database rather than own an equal copy.
    EXPECT_EQ(character->GetGameSettings(), settings);

    GameObject* visual = Child(o, PrefabLibrary::kVisual);
    ASSERT_NE(visual, nullptr);
    EXPECT_EQ(character->Visual(), visual->GetComponent<CharacterVisual>());
    auto* animator = visual->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    auto* animation = visual->GetComponent<CharacterAnimation>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(character->Visual()->Animator(), animator);

    // The parameters every character's animation offers.
    for (const char* b : {"IsReady", "IsMoving"}) {
        // The search gives an iterator, so the ASSERT against end() has to come before p->type is
        // read.
        auto p = std::find_if(animator->Parameters().begin(), animator->Parameters().end(),
                              [&](const engine::AnimatorParameter& a) { return a.name == b; });
        ASSERT_NE(p, animator->Parameters().end()) << b;
        EXPECT_EQ(p->type, engine::AnimatorParameterType::Bool) << b;
    }
    for (const char* t : {"FromOtherEntity", "Open", "Match", "Angry", "Lose"}) {
        auto p = std::find_if(animator->Parameters().begin(), animator->Parameters().end(),
                              [&](const engine::AnimatorParameter& a) { return a.name == t; });
        ASSERT_NE(p, animator->Parameters().end()) << t;
        EXPECT_EQ(p->type, engine::AnimatorParameterType::Trigger) << t;
    }
    EXPECT_TRUE(animator->GetBool("IsReady")) << "a fresh character shows its ready figure";

    // One model is both the ready and the inactive one: the visual, which the animation poses,
    // and whose one renderer draws the figure in the look of the state, the ready one at first.
    GameObject* ready = character->Visual()->ReadyVisual();
    GameObject* inactive = character->Visual()->InactiveVisual();
    ASSERT_NE(ready, nullptr);
    EXPECT_EQ(ready, visual);
    EXPECT_EQ(inactive, visual);
    EXPECT_TRUE(ready->ActiveSelf());
    ASSERT_NE(animation->Model(), nullptr);
    EXPECT_EQ(animation->Model(), &visual->transform());
    // The figure is drawn by the renderer on the visual itself. A child object would mean that a
    // second figure had come back, which switching the look of one renderer would not reach.
    EXPECT_EQ(visual->transform().ChildCount(), 0) << "no figure objects of their own";
    auto* readyRenderer = ready->GetComponent<MeshRenderer>();
    ASSERT_NE(readyRenderer, nullptr);
    EXPECT_EQ(character->Visual()->Figure(), readyRenderer);
    ASSERT_NE(character->Visual()->Looks(), nullptr);
    EXPECT_TRUE(character->Visual()->FigureShowsReadyLook());
    // The renderer must already wear the ready look after spawning, with no call to SetIsReady
    // beforehand.
    EXPECT_EQ(readyRenderer->GetColor(), character->Visual()->Looks()->ready.color);
    EXPECT_EQ(readyRenderer->Mesh(), engine::MeshKind::RoundedFigure);
    EXPECT_TRUE(readyRenderer->CastShadows());
    EXPECT_NE(readyRenderer->GetEmblem(), engine::Emblem::None);
    // The entity's own renderer field and the visual's figure have to be one object, or changes
    // made through one would miss what is drawn through the other.
    EXPECT_EQ(character->renderer, readyRenderer);
}

TEST_F(PrefabsTest, EveryEntityTypesPrefabCarriesTheComponentsTheGameExpects) {
    // With no entity types the loop below would pass without checking anything.
    ASSERT_FALSE(database.EntityTypes().empty());
    for (const _LMR::GridEntityType* type : database.EntityTypes()) {
        SCOPED_TRACE(type->Name());
        ASSERT_TRUE(type->HasTemplate());
        // Pointer equality shows that BindPrefabs took the prefab from this library, under the
        // name the type gives.
        EXPECT_EQ(type->Prefab(), library.Find(type->PrefabName())) << "bound by the asset database";
        GameObject* o = Spawn(type->PrefabName());
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->Name(), type->PrefabName());
        EXPECT_NE(o->GetComponent<_LMR::GridEntity>(), nullptr);
        // The branches mirror IsCharacterType: box, pipe and wall are told apart first, and
        // whatever is left is checked as a character.
        if (type->IsBox()) {
            EXPECT_NE(o->GetComponent<BoxObstacle>(), nullptr);
            EXPECT_NE(o->GetComponent<BoxObstacle>()->renderer, nullptr);
        } else if (type->IsPipe()) {
            auto* pipe = o->GetComponent<PipeObstacle>();
            ASSERT_NE(pipe, nullptr);
            ASSERT_NE(pipe->Visual(), nullptr);
            ASSERT_NE(pipe->Text(), nullptr);
            EXPECT_FALSE(pipe->Text()->FaceCamera()) << "the counter lies on the pipe's top";
            EXPECT_FALSE(pipe->Text()->transform().IsChildOf(&pipe->Visual()->transform()))
                << "the counter does not turn with the model";
        } else if (type->PrefabName() == "Wall") {
            auto* wall = o->GetComponent<WallObstacle>();
            ASSERT_NE(wall, nullptr);
            // Again an identity check: the wall reads the fixture's settings object itself, the
            // one whose pieces were bound in SetUp.
            EXPECT_EQ(wall->wallSettings, wallSettings.get());
            EXPECT_NE(wall->subWallParent, nullptr);
        } else {
            ExpectCharacter(*o, config, database.FindGameSettings());
        }
        // Applies to every kind of entity, obstacles included, so it stands after the branches.
        EXPECT_TRUE(o->GetComponent<_LMR::GridEntity>()->GetGameSettings() == database.FindGameSettings());
    }
}

TEST_F(PrefabsTest, TheCellIsAStackCellWithAFlatTileAtTheGround) {
    GameObject* o = Spawn(PrefabLibrary::kCell);
    ASSERT_NE(o, nullptr);
    auto* cell = o->GetComponent<StackGridCell>();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->renderer, nullptr);
    // The root stays at scale one so that the grid can scale it freely. The tile's flattening sits
    // on a transform of its own, which the check on the two addresses confirms.
    EXPECT_TRUE(Near(o->transform().LocalScale(), Vec3(1.0f))) << "the cell takes the grid's scale, not the tile's";
    engine::Transform& tile = cell->renderer->transform();
    EXPECT_NE(&tile, &o->transform());
    // Takes the mesh as one unit high and centred, so the top is the centre plus half the
    // thickness. A tile 0.05 thick centred at -0.02 would end at 0.005, inside the band checked
    // next.
    const float top = tile.LocalPosition().y + tile.LocalScale().y * 0.5f;
    EXPECT_GT(top, 0.0f);
    EXPECT_LT(top, 0.02f);
    EXPECT_LT(tile.LocalScale().y, 0.1f);
    // Narrower than the unscaled cell, so neighbouring tiles on a unit grid leave a gap between
    // them.
    EXPECT_LT(tile.LocalScale().x, 1.0f);
}

TEST_F(PrefabsTest, TheCharactersColliderIsHitOnTheCharactersLayerOnly) {
    const auto types = CharacterTypes();
    ASSERT_FALSE(types.empty());
    Spawn(types.front()->PrefabName(), Vec3(2.0f, 0.0f, 3.0f));
    // Starts five units above the character and may travel ten, so the ray passes right through
    // the ground level where the character stands.
    const engine::Ray down{Vec3(2.0f, 5.0f, 3.0f), Vec3(0.0f, -1.0f, 0.0f)};
    engine::RaycastHit hit;
    // This cast has to succeed first: it proves the ray meets the collider, so the miss with the
    // inverted mask can only come from the layer.
    EXPECT_TRUE(engine::Physics::Raycast(down, hit, 10.0f, app::kCharactersLayerMask));
    EXPECT_FALSE(engine::Physics::Raycast(down, hit, 10.0f, ~app::kCharactersLayerMask));
}

TEST_F(PrefabsTest, APipesMouthFacesItsOutputAndItsCounterShowsTheGroups) {
    GameObject* o = Spawn("Pipe", Vec3(2.0f, 0.0f, 1.0f));
    auto* pipe = o->GetComponent<PipeObstacle>();
    const _LMR::GridEntityType* red = database.FindEntityType("Red");
    ASSERT_NE(red, nullptr);
    // Two groups with three characters between them. The counter must read "2", so a count of
    // characters would show up as "3".
    _LMR::GridEntitySpawnData::GroupList groups{_LMR::GridLevelPartLayer::Group({red}),
                                                _LMR::GridLevelPartLayer::Group({red, red})};
    // The cell (2, 1) agrees with the spawn position x = 2, z = 1, and the last argument, (1, 0),
    // sends the output one cell along x.
    const _LMR::GridEntitySpawnData record(database.FindEntityType("Pipe"), engine::Int2(2, 1), 0, false, std::nullopt,
                                           groups, engine::Int2(1, 0));
    pipe->Initialize(record);
    EXPECT_EQ(pipe->Text()->GetText(), "2");
    GameObject* mouth = Child(*pipe->Visual(), "Mouth");
    ASSERT_NE(mouth, nullptr);
    // Uses world positions, so the turn that Initialize gives the visual is included. Pointing
    // along +x means a clear x part and a z part of nearly zero.
    const Vec3 towardsMouth = mouth->transform().Position() - o->transform().Position();
    EXPECT_GT(towardsMouth.x, 0.3f) << "the output cell is to the right";
    EXPECT_NEAR(towardsMouth.z, 0.0f, 1e-4f);
}

// ---- Looks ----

TEST_F(PrefabsTest, EveryCharacterTypeHasItsOwnColourAndItsOwnEmblem) {
    // Colours are compared pairwise with all earlier ones, while emblems go into a set whose
    // insert reports a repeat through its second value.
    std::vector<Color> colours;
    std::set<engine::Emblem> emblems;
    for (const _LMR::GridEntityType* type : CharacterTypes()) {
        SCOPED_TRACE(type->Name());
        GameObject* o = Spawn(type->PrefabName());
        ASSERT_NE(o, nullptr);
        MeshRenderer* ready = o->GetComponent<StackCharacter>()->Visual()->Figure();
        ASSERT_NE(ready, nullptr);
        const Color c = ready->GetColor();
        for (const Color& other : colours) EXPECT_NE(c, other);
        colours.push_back(c);
        EXPECT_TRUE(emblems.insert(ready->GetEmblem()).second) << engine::ToString(ready->GetEmblem()) << " worn twice";
        // The look prefabs.json gives the type.
        const app::CharacterTypeLook* authored = engine::Lookup(config.character.types, type->Type());
        ASSERT_NE(authored, nullptr);
        EXPECT_EQ(c, *authored->color);
        EXPECT_EQ(ready->GetEmblem(), *authored->emblem);
        ASSERT_NE(library.LookOf(type->Type()), nullptr);
        EXPECT_EQ(library.LookOf(type->Type())->emblem, ready->GetEmblem());
    }
}

TEST_F(PrefabsTest, TheInactiveFigureIsTheSameShapeDarkerAndSofterInItsOwnHueSquatWithItsEyesShut) {
    for (const _LMR::GridEntityType* type : CharacterTypes()) {
        SCOPED_TRACE(type->Name());
        GameObject* o = Spawn(type->PrefabName());
        ASSERT_NE(o, nullptr);
        // The one figure as drawn ready, then blocked.
        auto* character = o->GetComponent<StackCharacter>();
        MeshRenderer* figure = character->Visual()->Figure();
        ASSERT_NE(figure, nullptr);
        // A copy of the values as drawn. Both states use one renderer that is changed in place, so
        // the ready values must be saved before SetIsReady(false) replaces them.
        struct Drawn {
            engine::MeshKind mesh;
            engine::Emblem emblem;
            Color color;
            engine::FigureFace face;
            Vec3 scale;
        };
        auto drawn = [&] {
            // The transform's scale and the renderer's mesh scale both shape the figure, so their
            // product is compared, and the squat may come from either of them.
            return Drawn{figure->Mesh(), figure->GetEmblem(), figure->GetColor(), figure->GetFace(),
                         figure->transform().LocalScale() * figure->MeshScale()};
        };
        const Drawn ready = drawn();
        character->SetIsReady(false);
        const Drawn inactive = drawn();
        EXPECT_EQ(inactive.mesh, ready.mesh);
        EXPECT_EQ(inactive.emblem, ready.emblem) << "the shape still tells the type";
        // In Lab, L is lightness, the length of (a, b) is how vivid a colour is, and its angle is
        // the hue. Going from (40, 30) to (20, 15) halves the length from 50 to 25 and keeps the
        // angle at about 0.64 radians, which counts as softer in the same hue.
        const engine::Lab r = engine::ToLab(ready.color), i = engine::ToLab(inactive.color);
        EXPECT_LT(i.L, r.L * 0.9f) << "darker";
        EXPECT_LT(std::hypot(i.a, i.b), std::hypot(r.a, r.b) * 0.9f) << "softer";
        // The tolerance is in radians; 0.05 is a little under three degrees.
        EXPECT_NEAR(std::atan2(i.b, i.a), std::atan2(r.b, r.a), 0.05f) << "the same hue";
        EXPECT_EQ(ready.face, engine::FigureFace::Awake);
        EXPECT_EQ(inactive.face, engine::FigureFace::Asleep);
        EXPECT_LT(inactive.scale.y, ready.scale.y * 0.8f);
        // Width may stay the same but must not grow, while the height has to drop below four
        // fifths.
        EXPECT_LE(inactive.scale.x, ready.scale.x);
    }
}

TEST_F(PrefabsTest, ABlockedCharacterShowsItsInactiveFigure) {
    GameObject* o = Spawn(CharacterTypes().front()->PrefabName());
    auto* character = o->GetComponent<StackCharacter>();
    CharacterVisual* visual = character->Visual();
    MeshRenderer* figure = visual->Figure();
    ASSERT_NE(figure, nullptr);
    ASSERT_NE(visual->Looks(), nullptr);
    // Requires colour, face and scale to match one look exactly, so a half-applied change is
    // neither ready nor inactive.
    auto showsLook = [&](const FigureLook& look) {
        return figure->GetColor() == look.color && figure->GetFace() == look.face && figure->MeshScale() == look.scale;
    };
    // No frame is stepped between the calls and the checks: the look and the animator's parameter
    // must both follow SetIsReady at once, and must switch back just as completely.
    character->SetIsReady(false);
    EXPECT_FALSE(visual->FigureShowsReadyLook());
    EXPECT_TRUE(showsLook(visual->Looks()->inactive));
    EXPECT_TRUE(figure->ShouldDraw());
    EXPECT_FALSE(visual->Animator()->GetBool("IsReady"));
    character->SetIsReady(true);
    EXPECT_TRUE(visual->FigureShowsReadyLook());
    EXPECT_TRUE(showsLook(visual->Looks()->ready));
    EXPECT_TRUE(visual->Animator()->GetBool("IsReady"));
}

TEST_F(PrefabsTest, AMatchedCharacterIsBackAtRestWhenReused) {
    GameObject* o = Spawn(CharacterTypes().front()->PrefabName());
    CharacterVisual* visual = o->GetComponent<StackCharacter>()->Visual();
    auto* animation = visual->gameObject().GetComponent<CharacterAnimation>();
    // Read before Match, because the clip scales the model itself and the resting size could not
    // be taken from it afterwards.
    const Vec3 rest = animation->RestScale();
    visual->Match();
    loop.StepFrames(60);
    // Shows that the match really shrank the model. Without this, the check for a restored scale
    // at the end would prove nothing.
    EXPECT_LT(animation->Model()->LocalScale().y, rest.y * 0.2f);
    scene.Pool().Despawn(o);
    // Asks for the same type as before, so the pool can return the despawned copy. The animation
    // pointer taken earlier therefore still belongs to this object.
    GameObject* again = Spawn(CharacterTypes().front()->PrefabName());
    ASSERT_EQ(again, o) << "the pool hands the same copy out";
    EXPECT_FALSE(animation->IsPlayingAnyClip());
    EXPECT_NEAR(animation->Model()->LocalScale().y, rest.y, rest.y * 0.05f);
}

// ---- Walls, effects, the hand ----

TEST_F(PrefabsTest, EveryWallPieceTheSettingsNameIsBuiltAndBound) {
    // An empty table would skip the loop and let the test pass with no piece checked.
    ASSERT_FALSE(wallSettings->typeToPrefabName.empty());
    for (const auto& [kind, name] : wallSettings->typeToPrefabName) {
        SCOPED_TRACE(name);
        const engine::Prefab* bound = nullptr;
        // The prefab arrives through the second argument, and the return value tells whether the
        // kind is bound.
        ASSERT_TRUE(wallSettings->TryGetPrefab(kind, bound));
        EXPECT_EQ(bound, library.Find(name));
        GameObject* piece = Spawn(name);
        ASSERT_NE(piece, nullptr);
        std::vector<MeshRenderer*> shapes;
        piece->GetComponentsInChildren<MeshRenderer>(shapes);
        // At least one renderer must exist on the piece or below it, or the wall would be there
        // without being visible.
        EXPECT_FALSE(shapes.empty());
    }
}

TEST_F(PrefabsTest, WithoutWallSettingsTheSixPiecesKeepTheirDefaultNames) {
    PrefabLibrary bare;
    // With no wall settings there is no table of names to read, so Build has to fall back on
    // WallPieces::PrefabName for each kind.
    bare.Build(PrefabConfig{}, database.EntityTypes(), nullptr, nullptr);
    for (SubWallType kind : kAllSubWallTypes) EXPECT_NE(bare.Find(WallPieces::PrefabName(kind)), nullptr);
}

// Adds the parameter through WithParamInterface, since the fixture already derives from
// ::testing::Test and TestWithParam would bring in a second one. The parameter is the effect's
// name.
class EffectTest : public PrefabsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EffectTest, PlaysAtItsOffsetAndGoesBackToThePoolWhenItsParticlesStop) {
    const std::string name = GetParam();
    const _LMR::FxManager::FxData* entry = engine::Lookup(fx->StringToFxPrefab(), name);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->prefab, library.Find(name));
    const Vec3 at(1.0f, 0.0f, -2.0f);
    GameObject* copy = fx->SpawnFx(name, at, engine::QuatIdentity());
    ASSERT_NE(copy, nullptr);
    // The configured offset is added to the requested position, so an effect appears where it was
    // asked for only if its offset is zero.
    EXPECT_TRUE(Near(copy->transform().Position(), at + engine::Lookup(config.effects, name)->offset));
    ASSERT_NE(copy->GetComponent<_LMR::PooledParticleSystem>(), nullptr);
    auto* particles = copy->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(particles, nullptr);

    // Particles come out as the loop runs, so one frame has to pass before they can be counted.
    loop.Step();
    EXPECT_FALSE(copy->IsInPool());
    EXPECT_GT(particles->ParticleCount(), 0);
    // Stops at the first frame in which the copy is pooled and gives up after 120, so an effect
    // that never ends fails instead of hanging the test.
    const bool back = loop.StepUntil([&] { return copy->IsInPool(); }, 120);
    EXPECT_TRUE(back) << "no lifetime was given: the particles alone send it back";
    EXPECT_LT(engine::Time::Seconds(), 1.5f);

    // Handed out again, it plays again.
    GameObject* again = fx->SpawnFx(name, at, engine::QuatIdentity());
    // The pool returns the same copy, so the particles pointer from the first run is still the
    // right one to count with.
    EXPECT_EQ(again, copy);
    loop.Step();
    EXPECT_GT(particles->ParticleCount(), 0);
}

// The same four names are expected of the defaults further down. A new effect gets no playback
// check until it is listed here.
INSTANTIATE_TEST_SUITE_P(NamedEffects, EffectTest, ::testing::Values("Box_Explosion", "Pipe_Spawn", "Walk", "Poof"));

TEST_F(PrefabsTest, TheTutorialHandIsATutoFingerOverTheBoard) {
    // The level controller builds the part's tutorial object straight from the prefab.
    const engine::Prefab* prefab = library.Find(PrefabLibrary::kTutorialHand);
    ASSERT_NE(prefab, nullptr);
    // Builds directly into the scene without the pool, so the position checked is the one the
    // prefab itself sets.
    GameObject* hand = prefab->build(scene);
    ASSERT_NE(hand, nullptr);
    EXPECT_NE(hand->GetComponent<TutoFinger>(), nullptr);
    EXPECT_TRUE(Near(hand->transform().Position(), config.tutorialHand.position));
    std::vector<MeshRenderer*> shapes;
    hand->GetComponentsInChildren<MeshRenderer>(shapes, true);
    EXPECT_GE(shapes.size(), 3u);
}

TEST_F(PrefabsTest, TheResolverFindsPrefabsByNameAndNothingElse) {
    auto resolve = library.GetResolver();
    EXPECT_EQ(resolve("Cell"), library.Cell());
    EXPECT_NE(resolve("Box"), nullptr);
    // An unknown name yields null and not some substitute prefab, which lets a binding detect it.
    EXPECT_EQ(resolve("NoSuchPrefab"), nullptr);
    const auto names = library.Names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(static_cast<int>(names.size()), library.Count());
}

// ---- prefabs.json falling back ----

struct FallbackCase {
    // Also becomes the end of the gtest test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    const char* text;
    LogLevel level;
    const char* message;                            // how a logged line must begin
    std::function<bool(const PrefabConfig&)> kept;  // the value that was used
};

// Needs neither scene nor assets, as Parse works on text alone. State is reset on both sides so no
// case affects the next.
class PrefabConfigFallbackTest : public ::testing::TestWithParam<FallbackCase> {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

TEST_P(PrefabConfigFallbackTest, LogsTheFileAndFieldAndKeepsADefault) {
    const FallbackCase& c = GetParam();
    engine::LogCapture log;
    PrefabConfig config = PrefabConfig::Parse(c.text, "prefabs.json");
    // One matching line is enough, because a short text leaves many other fields missing and each
    // case logs more than its own message. Calling rfind with position 0 can only match at the
    // start, which makes it a prefix test.
    const bool logged = std::any_of(log.Lines().begin(), log.Lines().end(), [&](const engine::LogLine& line) {
        return line.level == c.level && line.text.rfind(c.message, 0) == 0;
    });
    // gtest evaluates the streamed part only on failure, so the log is joined just when someone
    // has to read it.
    EXPECT_TRUE(logged) << c.message << " not among:\n"
                        << [&] {
                               std::string all;
                               for (const auto& line : log.Lines()) all += line.text + "\n";
                               return all;
                           }();
    EXPECT_TRUE(c.kept(config));
}

// Sets a single field and leaves the rest out, so one text serves both the missing field and the
// missing section, and shows that the given scale survives next to the defaults.
const char* const kMinimal = R"({ "character": { "figureScale": [0.5, 0.5, 0.5] } })";

// Each case pairs a message with the value kept. A refused value gives way to the default and is
// not clamped: a duration of -1 becomes 0.32, not 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefabConfigFallbackTest,
    ::testing::Values(
        FallbackCase{
            "MissingField", kMinimal, LogLevel::Warning, "prefabs.json: character.speed: missing; using 6",
            [](const PrefabConfig& c) { return c.character.speed == 6.0f && c.character.figureScale == Vec3(0.5f); }},
        FallbackCase{"MissingSection", kMinimal, LogLevel::Warning,
                     "prefabs.json: cell: missing; using the default values",
                     [](const PrefabConfig& c) { return c.cell.tileSize == app::CellPrefabValues{}.tileSize; }},
        FallbackCase{"WrongType", R"({ "character": { "speed": "fast" } })", LogLevel::Error,
                     "prefabs.json: character.speed: expected a number, found \"fast\"",
                     [](const PrefabConfig& c) { return c.character.speed == 6.0f; }},
        FallbackCase{"BadColour", R"({ "box": { "color": "#12" } })", LogLevel::Error,
                     "prefabs.json: box.color: expected",
                     [](const PrefabConfig& c) { return c.box.color == app::BoxPrefabValues{}.color; }},
        FallbackCase{"UnknownEmblem", R"({ "box": { "emblem": "Comet" } })", LogLevel::Error,
                     "prefabs.json: box.emblem: expected",
                     [](const PrefabConfig& c) { return c.box.emblem == engine::Emblem::Bars; }},
        FallbackCase{"NegativeDuration", R"({ "animation": { "open": { "duration": -1, "squash": 0.2 } } })",
                     LogLevel::Error,
                     "prefabs.json: animation.open.duration: must not be negative, found -1; using 0.32",
                     [](const PrefabConfig& c) { return c.animation.openDuration == 0.32f; }},
        FallbackCase{"MisspeltField", R"({ "pipe": { "radiuss": 0.5 } })", LogLevel::Warning,
                     "prefabs.json: pipe.radiuss: unknown field, ignored",
                     [](const PrefabConfig& c) { return c.pipe.radius == app::PipePrefabValues{}.radius; }},
        FallbackCase{"MissingEffect", R"({ "effects": { "Walk": { "rate": 3 } } })", LogLevel::Warning,
                     "prefabs.json: effects.Poof: missing; using the default effect",
                     [](const PrefabConfig& c) {
                         // Defaults are filled in per field: the given rate of 3 replaces Walk's
                         // own while its single burst stays, and Poof exists although the text
                         // never mentions it.
                         return c.effects.count("Poof") != 0 && c.effects.at("Walk").particles.emissionRate == 3.0f &&
                                c.effects.at("Walk").particles.bursts.size() == 1;  // the rest of Walk's defaults
                     }},
        FallbackCase{"MissingEffectField", R"({ "effects": { "Walk": { "rate": 3 } } })", LogLevel::Warning,
                     "prefabs.json: effects.Walk.lifetime: missing; using [0.3, 0.5]",
                     [](const PrefabConfig& c) { return c.effects.at("Walk").particles.startLifetimeMax == 0.5f; }},
        FallbackCase{"MissingTypeEmblem", R"({ "character": { "types": { "Red": { "color": "#FF0000" } } } })",
                     LogLevel::Warning,
                     "prefabs.json: character.types.Red.emblem: missing; using an emblem no other type wears",
                     [](const PrefabConfig& c) {
                         // Parsing leaves the missing emblem unset instead of choosing one. The
                         // choice needs to know what the other types wear, so it is left to the
                         // library's Build.
                         const auto* red = engine::Lookup(c.character.types, "Red");
                         return red && red->color == Color(1, 0, 0, 1) && !red->emblem;
                     }},
        FallbackCase{"BadJson", "{ \"cell\": ", LogLevel::Error, "prefabs.json: bad JSON",
                     [](const PrefabConfig& c) { return c.character.speed == 6.0f && c.effects.size() == 4; }}),
    [](const ::testing::TestParamInfo<FallbackCase>& info) { return std::string(info.param.name); });

TEST(PrefabConfigTest, AMissingFileGivesTheDefaultsWithAWarning) {
    engine::ResetProcessState();
    engine::LogCapture log;
    _LMR::MemoryAssetSource empty;
    PrefabConfig config = PrefabConfig::Load(empty);
    // Exactly one warning: a file that cannot be read is reported once, not again for each field
    // that then takes its default.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines().front().text.find("prefabs.json: cannot be read"), std::string::npos);
    EXPECT_EQ(config.character.speed, 6.0f);
    for (const char* name : {"Box_Explosion", "Pipe_Spawn", "Walk", "Poof"})
        EXPECT_EQ(config.effects.count(name), 1u) << name;
}

TEST(PrefabConfigTest, ColoursReadAsHexOrLists) {
    Color c;
    EXPECT_TRUE(app::ParseColor(nlohmann::json("#FF8000"), c));
    // Hex 80 is 128, so green is 128/255, about 0.502 and not exactly one half. Six digits leave
    // alpha at one, while eight digits give it in the last pair.
    EXPECT_EQ(c, Color(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_TRUE(app::ParseColor(nlohmann::json("#00000080"), c));
    EXPECT_FLOAT_EQ(c.a, 128.0f / 255.0f);
    EXPECT_TRUE(app::ParseColor(nlohmann::json::array({0.5, 0.25, 1.0}), c));
    EXPECT_EQ(c, Color(0.5f, 0.25f, 1.0f, 1.0f));
    // In turn: no leading hash, digits that are not hex, a list component above one, and a bare
    // number.
    for (const nlohmann::json& bad :
         {nlohmann::json("FF8000"), nlohmann::json("#GG0000"), nlohmann::json::array({2, 0, 0}), nlohmann::json(3)})
        EXPECT_FALSE(app::ParseColor(bad, c)) << bad.dump();
}

// A character type prefabs.json does not list still gets a look of its own.
TEST(PrefabLibraryTest, ATypeMissingFromTheFileTakesItsOwnColourAndAFreeEmblem) {
    engine::ResetProcessState();
    PrefabConfig config;
    config.character.types["Red"] = {Color(1, 0, 0, 1), engine::Emblem::Circle};
    _LMR::GridEntityType red("Red"), teal("Teal");
    red.type = "Red";
    red.prefabName = "Character_Red";
    teal.type = "Teal";
    teal.prefabName = "Character_Teal";
    // Half of 255 is 127.5, which appears as 80 in hex, hence #008080 in the expected message.
    teal.color = Color(0.0f, 0.5f, 0.5f, 1.0f);
    const _LMR::GridEntityType* types[] = {&red, &teal};

    engine::LogCapture log;
    PrefabLibrary library;
    library.Build(config, types, nullptr, nullptr);
    // Circle is already worn by Red, so the text pins both the fallback colour and Square as the
    // free emblem chosen.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "prefabs.json: character.types.Teal: missing; using the entity type's colour #008080 and the emblem Square"));
    ASSERT_NE(library.LookOf("Teal"), nullptr);
    // The look keeps the type's exact 0.5; the rounded hex value is only used for the message.
    EXPECT_EQ(library.LookOf("Teal")->color, teal.color);
    EXPECT_NE(library.LookOf("Teal")->emblem, library.LookOf("Red")->emblem);
    EXPECT_NE(library.Find("Character_Teal"), nullptr);
}

TEST(PrefabLibraryTest, TwoTypesThatLookAlikeAreReported) {
    engine::ResetProcessState();
    PrefabConfig config;
    // The colours differ on purpose, so the shared emblem alone has to trigger the warning.
    config.character.types["A"] = {Color(1, 0, 0, 1), engine::Emblem::Star};
    config.character.types["B"] = {Color(0, 0, 1, 1), engine::Emblem::Star};
    _LMR::GridEntityType a("A"), b("B");
    a.type = "A";
    a.prefabName = "Character_A";
    b.type = "B";
    b.prefabName = "Character_B";
    const _LMR::GridEntityType* types[] = {&a, &b};
    engine::LogCapture log;
    PrefabLibrary library;
    library.Build(config, types, nullptr, nullptr);
    // The later type, B, is named as the one at fault, and A as the one that already wears the
    // emblem.
    EXPECT_TRUE(log.Contains(
        LogLevel::Warning,
        "prefabs.json: character.types.B.emblem: Star is also the emblem of A; every type needs a shape of its own"));
}

}  // namespace prefabs_test
