/*
 * Turns the configured values into a table of named prefabs, each holding a function that creates
 * its objects when given a scene. Build fills the table: it copies the values into those
 * functions, sorts entity types into obstacles and characters, and settles every character type's
 * colour and emblem before making character prefabs. The functions run later, once per call, so
 * what they capture must still be valid then. Lookups, the effects table and the wall binding read
 * what Build left, so Build comes first. Building again destroys the earlier prefabs, and pointers
 * to them must be fetched afresh.
 */
#include "app/Prefabs.h"

#include <algorithm>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ColorLab.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/TweenAnimation.h"
#include "framework/data/GameSettings.h"
#include "framework/data/GridEntityType.h"
#include "framework/feedback/PooledParticleSystem.h"
#include "game/BoxObstacle.h"
#include "game/CharacterAnimation.h"
#include "game/CharacterVisual.h"
#include "game/PipeObstacle.h"
#include "game/StackCharacter.h"
#include "game/StackGridCell.h"
#include "game/TutoFinger.h"
#include "game/WallObstacle.h"
#include "game/WallPieces.h"
#include "game/WallSettings.h"

namespace app {

using engine::Color;
using engine::GameObject;
using engine::MeshKind;
using engine::MeshRenderer;
using engine::Scene;
using engine::Vec3;

namespace {

// The parameters every character's animation controller offers.
constexpr const char* kTriggers[] = {"FromOtherEntity", "Open", "Match", "Angry", "Lose"};
// How far a cell's tile stands above the ground plane, so the two never fight over a pixel.
constexpr float kTileLift = kTileTop;

// Position, angles and scale are local to the parent, so a shape follows its model when that is
// moved, turned or scaled. The renderer is returned for callers that give it an emblem or hand it
// to the entity's component.
MeshRenderer* AddShape(GameObject& parent, const char* name, MeshKind mesh, Color color, Vec3 position, Vec3 scale,
                       bool castShadows, Vec3 euler = Vec3(0.0f)) {
    GameObject* shape = parent.GetScene().CreateObject(name, &parent.transform());
    shape->transform().SetLocalPosition(position);
    shape->transform().SetLocalEulerAngles(euler);
    shape->transform().SetLocalScale(scale);
    auto* renderer = shape->AddComponent<MeshRenderer>(mesh, color);
    renderer->SetCastShadows(castShadows);
    return renderer;
}

// Blends towards a black that has the colour's own alpha, so transparency is kept. With amount
// 0.15 a channel of 0.55 becomes 0.4675.
Color Darker(Color c, float amount) { return Color::Lerp(c, Color(0.0f, 0.0f, 0.0f, c.a), amount); }

// Darker and softer with the same hue: a blocked character reads as waiting and still as its type.
Color InactiveColor(Color c, float lightness, float chroma) {
    // Negative factors count as 0, while factors above 1 pass through and would brighten or
    // saturate the colour.
    return engine::ScaleLightnessAndChroma(c, std::max(lightness, 0.0f), std::max(chroma, 0.0f));
}

// Below these CIEDE2000 differences two types are hard to tell apart at a glance.
constexpr float kReadyColourDifference = 20.0f;
// Lower than the ready limit because dimming with factors below 1 draws the colours together, so
// the same pair of types differs less when blocked.
constexpr float kInactiveColourDifference = 12.0f;

std::string Hex(Color c) {
    auto byte = [](float f) { return static_cast<int>(engine::Clamp01(f) * 255.0f + 0.5f); };
    return fmt::format("#{:02X}{:02X}{:02X}", byte(c.r), byte(c.g), byte(c.b));
}

// ---- Builders --------------------------------------------------------------------------------

GameObject* BuildCell(Scene& scene, const CellPrefabValues& values) {
    GameObject* root = scene.CreateObject(PrefabLibrary::kCell);
    // The centre is half a thickness below the lift, so the tile's top stays at kTileLift whatever
    // its thickness; a thicker tile only reaches further down.
    MeshRenderer* tile = AddShape(*root, "Tile", MeshKind::Box, values.color,
                                  Vec3(0.0f, kTileLift - values.tileSize.y * 0.5f, 0.0f), values.tileSize, false);
    root->AddComponent<StackGridCell>()->renderer = tile;
    return root;
}

// All that BuildCharacter needs for one type. The build function keeps its own copy of this, so it
// doesn't depend on the config still existing; the larger, unchanging parts are held through
// shared pointers, so copying the recipe doesn't duplicate them.
struct CharacterRecipe {
    std::string name;
    float speed = 6.0f;
    Vec3 colliderCenter{0.0f};
    Vec3 colliderSize{1.0f};
    float smoothness = 0.3f;
    engine::Emblem emblem = engine::Emblem::None;
    // Shared by every character of the type.
    std::shared_ptr<const FigureLooks> looks;
    std::shared_ptr<const CharacterAnimationSettings> animation;
    std::shared_ptr<const engine::Animator::ParameterList> animatorParameters;
    // Not owned: the settings must outlive every use of the prefab, since the pointer is handed to
    // each character built.
    const _LMR::GameSettings* gameSettings = nullptr;
};

// The parameters every character's animation controller offers: a fresh character is ready and
// shows its ready figure, so the controller starts ready too.
std::shared_ptr<const engine::Animator::ParameterList> CharacterAnimatorParameters() {
    auto parameters = std::make_shared<engine::Animator::ParameterList>();
    // Has to agree with the ready look BuildCharacter gives a new figure; changing one without the
    // other would start the controller and the figure in different states.
    parameters->push_back({"IsReady", engine::AnimatorParameterType::Bool, true});
    parameters->push_back({"IsMoving", engine::AnimatorParameterType::Bool, false});
    for (const char* trigger : kTriggers)
        parameters->push_back({trigger, engine::AnimatorParameterType::Trigger, false});
    return parameters;
}

// Builds two objects: a root with the collider and StackCharacter, and under it one visual with
// the animator, renderer, look switcher and animation. The half turn is on the visual alone, so
// the root's +z remains the walking direction.
GameObject* BuildCharacter(Scene& scene, const CharacterRecipe& r) {
    GameObject* root = scene.CreateObject(r.name);
    auto* collider = root->AddComponent<engine::BoxCollider>(r.colliderCenter, r.colliderSize);

    // The visual is also the model its animation poses and the figure it draws: one renderer that
    // shows the ready or the inactive look. The figure's front (its emblem) is the mesh's -z; the
    // character walks and faces along its own +z, so the model is turned round once.
    GameObject* visual = scene.CreateObject(PrefabLibrary::kVisual, &root->transform());
    visual->transform().SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
    auto* animator = visual->AddComponent<engine::Animator>();
    animator->UseParameters(r.animatorParameters);
    auto* figure = visual->AddComponent<MeshRenderer>(MeshKind::RoundedFigure, r.looks->ready.color);
    figure->SetCastShadows(true);
    // This is a copy of the material, so the new smoothness takes effect only through SetMaterial
    // below.
    engine::Material material = figure->GetMaterial();
    material.smoothness = r.smoothness;
    figure->SetMaterial(material);
    figure->SetEmblem(r.emblem);

    auto* looks = visual->AddComponent<CharacterVisual>();
    // Ready and inactive name the same object on purpose: the state changes the figure's look, not
    // which object is shown. SetFigure supplies the two looks to switch between.
    looks->SetReadyVisual(visual);
    looks->SetInactiveVisual(visual);
    looks->SetFigure(figure, r.looks);
    looks->SetAnimator(animator);
    auto* animation = visual->AddComponent<CharacterAnimation>();
    animation->SetSettings(r.animation);
    animation->SetAnimator(animator);
    animation->SetModel(&visual->transform());

    // Last, so that it finds its visual and collider when it wakes.
    auto* character = root->AddComponent<StackCharacter>();
    character->SetSpeed(r.speed);
    character->SetGameSettings(r.gameSettings);
    character->SetCollider(collider);
    character->renderer = figure;
    // Runs after the visual has been created, so the layer reaches it as well as the root; a child
    // added after this line would not get it.
    root->SetLayerRecursively(kCharactersLayer);
    return root;
}

// The root stands at ground level and the shapes hang under a separate model object. The body, not
// the lid, carries the emblem and is the renderer BoxObstacle works with.
GameObject* BuildBox(Scene& scene, const std::string& name, const BoxPrefabValues& v,
                     const _LMR::GameSettings* settings) {
    GameObject* root = scene.CreateObject(name);
    GameObject* model = scene.CreateObject("Model", &root->transform());
    MeshRenderer* body =
        AddShape(*model, "Body", MeshKind::Box, v.color, Vec3(0.0f, v.size.y * 0.5f, 0.0f), v.size, true);
    body->SetEmblem(v.emblem);
    // The lid takes the top 12% of the box's height and ends level with its top. For a height of
    // 0.78 it is 0.0936 thick with its centre at 0.7332. Being 6% wider than the body, it shows as
    // a rim and its sides don't coincide with the body's.
    const float lid = v.size.y * 0.12f;
    AddShape(*model, "Lid", MeshKind::Box, v.lidColor, Vec3(0.0f, v.size.y - lid * 0.5f, 0.0f),
             Vec3(v.size.x * 1.06f, lid, v.size.z * 1.06f), false);
    auto* box = root->AddComponent<BoxObstacle>();
    box->SetGameSettings(settings);
    box->renderer = body;
    return root;
}

GameObject* BuildPipe(Scene& scene, const std::string& name, const PipePrefabValues& v,
                      const _LMR::GameSettings* settings) {
    GameObject* root = scene.CreateObject(name);
    // The model is turned to look away from the output cell, so its mouth is on its back (-z).
    GameObject* model = scene.CreateObject("Model", &root->transform());
    // The scale of the round shapes is a width, so the radius is doubled: 0.36 gives 0.72.
    const float d = v.radius * 2.0f;
    MeshRenderer* body = AddShape(*model, "Body", MeshKind::Cylinder, v.color, Vec3(0.0f, v.height * 0.5f, 0.0f),
                                  Vec3(d, v.height, d), true);
    // Centred 0.04 below the top with a thickness of 0.08, so the rim ends level with the pipe's
    // top and sticks out 12% beyond the body.
    AddShape(*model, "Rim", MeshKind::Cylinder, Darker(v.color, 0.15f), Vec3(0.0f, v.height - 0.04f, 0.0f),
             Vec3(d * 1.12f, 0.08f, d * 1.12f), false);
    // With radius 0.36 the spout is 0.324 long and centred at z = -0.472, so it runs from -0.31 to
    // -0.634. The 0.05 in the centre sinks its inner end into the round body; without it the spout
    // would only touch the body along its middle and leave gaps at the sides.
    const float spoutLength = v.radius * 0.9f;
    const float spoutCentre = -(v.radius + spoutLength * 0.5f - 0.05f);
    const float spoutHeight = v.height * 0.45f;
    // Cylinders stand along y; a quarter turn about x lays them along z, so the y scale of the
    // spout and mouth becomes their length.
    const Vec3 alongZ(90.0f, 0.0f, 0.0f);
    AddShape(*model, "Spout", MeshKind::Cylinder, v.color, Vec3(0.0f, spoutHeight, spoutCentre),
             Vec3(v.radius * 1.1f, spoutLength, v.radius * 1.1f), true, alongZ);
    // A thin disc just beyond the spout's end: with the default radius it is centred at z = -0.644
    // and 0.02 thick, so its inner face meets the spout's end at -0.634 and the two faces don't
    // overlap.
    AddShape(*model, "Mouth", MeshKind::Cylinder, v.mouthColor,
             Vec3(0.0f, spoutHeight, spoutCentre - spoutLength * 0.5f - 0.01f),
             Vec3(v.radius * 0.85f, 0.02f, v.radius * 0.85f), false, alongZ);

    // The counter lies on a dark cap on the pipe's top, seen from above like the tiles: it stays
    // inside the pipe's own picture and reads against the cap, whatever stands behind.
    AddShape(*model, "Cap", MeshKind::Cylinder, v.capColor, Vec3(0.0f, v.height + 0.01f, 0.0f),
             Vec3(d * 0.86f, 0.02f, d * 0.86f), false);
    // A child of the root rather than of the model, so turning the model towards its output cell
    // leaves the number upright.
    GameObject* counter = scene.CreateObject("Counter", &root->transform());
    // The cap reaches 0.02 above the pipe, so textHeight has to be larger than that or the number
    // sinks into it. The default 0.035 leaves a gap of 0.015.
    counter->transform().SetLocalPosition(Vec3(0.0f, v.height + v.textHeight, 0.0f));
    counter->transform().SetLocalRotation(
        engine::EulerToQuat({90.0f, 0.0f, 0.0f}));  // reads from above, upright on screen
    auto* text = counter->AddComponent<engine::WorldText>("0", v.textSize);
    text->SetColor(v.textColor);

    auto* pipe = root->AddComponent<PipeObstacle>();
    // Only the model is given as the visual, which keeps the counter out of whatever is done to
    // it.
    pipe->SetVisual(model);
    pipe->SetText(text);
    pipe->SetGameSettings(settings);
    pipe->renderer = body;
    return root;
}

// Creates no shapes: the wall gets an empty parent for its pieces and the settings that describe
// them. Both settings pointers are borrowed and must outlive the walls built from them.
GameObject* BuildWall(Scene& scene, const std::string& name, const WallSettings* wallSettings,
                      const _LMR::GameSettings* settings) {
    GameObject* root = scene.CreateObject(name);
    GameObject* pieces = scene.CreateObject("SubWalls", &root->transform());
    auto* wall = root->AddComponent<WallObstacle>();
    wall->wallSettings = wallSettings;
    wall->subWallParent = pieces;
    wall->SetGameSettings(settings);
    return root;
}

// The effect's offset plays no part here; Build keeps it in _effects and FillFxTable passes it on
// with the prefab.
GameObject* BuildEffect(Scene& scene, const std::string& name, const engine::ParticleSettings& particles) {
    GameObject* root = scene.CreateObject(name);
    root->AddComponent<engine::ParticleSystem>(particles);
    root->AddComponent<_LMR::PooledParticleSystem>();
    return root;
}

// A pointing hand whose fingertip is the object's origin, dipping as if it tapped the stack below.
GameObject* BuildTutorialHand(Scene& scene, const TutorialHandValues& v) {
    GameObject* root = scene.CreateObject(PrefabLibrary::kTutorialHand);
    root->transform().SetPosition(v.position);
    root->transform().SetEulerAngles(v.rotation);
    // The scale sits on the root, so it enlarges the shapes and the dip alike: a tapDepth of 0.1
    // at scale 1.6 moves the hand 0.16 world units.
    root->transform().SetLocalScale(Vec3(v.scale));
    // The tap moves this child, not the root, so the place and rotation set on the root stay
    // untouched while the hand dips. The finger's centre height and y scale are both 0.17 to keep
    // its tip at the origin; change them together.
    GameObject* hand = scene.CreateObject("Hand", &root->transform());
    // The index finger points down; the other three are curled under the palm, the thumb beside.
    AddShape(*hand, "Finger", MeshKind::Capsule, v.color, Vec3(0.0f, 0.17f, 0.0f), Vec3(0.1f, 0.17f, 0.1f), true);
    AddShape(*hand, "Palm", MeshKind::Sphere, v.color, Vec3(0.05f, 0.48f, 0.02f), Vec3(0.34f, 0.36f, 0.17f), true);
    // Three equal knuckles side by side, at x = 0.07, 0.145 and 0.22.
    for (int i = 0; i < 3; ++i)
        AddShape(*hand, "Knuckle", MeshKind::Sphere, v.color,
                 Vec3(0.07f + 0.075f * static_cast<float>(i), 0.33f, -0.05f), Vec3(0.11f), false);
    AddShape(*hand, "Thumb", MeshKind::Capsule, v.color, Vec3(-0.13f, 0.42f, -0.04f), Vec3(0.085f, 0.12f, 0.085f),
             false, Vec3(0.0f, 0.0f, -35.0f));
    auto* tap = hand->AddComponent<engine::TweenAnimation>();
    tap->kind = engine::TweenAnimationKind::LocalMove;
    tap->endValue = Vec3(0.0f, -v.tapDepth, 0.0f);
    // Relative to where the hand rests, so the end value is a distance down and not a position.
    tap->isRelative = true;
    tap->duration = v.tapDuration;
    tap->ease = engine::Ease::InOutSine;
    // Repeats without end, and Yoyo plays every second pass backwards: 0.45 seconds down and 0.45
    // up make one tap of 0.9 seconds.
    tap->loops = -1;
    tap->loopType = engine::LoopType::Yoyo;
    // Shows and hides the whole hand.
    root->AddComponent<TutoFinger>();
    return root;
}

// Which builder an entity type's prefab comes from.
enum class TemplateOf { Character, Box, Pipe, Wall };

// The order matters: a type's own box or pipe flag or name is tested before the wall's name, and
// whatever matches nothing is a character. A wall type is therefore known by its prefab name
// alone, and one whose name differs from config.wall.prefab is built as a character.
TemplateOf Classify(const _LMR::GridEntityType& type, const PrefabConfig& config) {
    if (type.IsBox() || type.PrefabName() == config.box.prefab) return TemplateOf::Box;
    if (type.IsPipe() || type.PrefabName() == config.pipe.prefab) return TemplateOf::Pipe;
    if (type.PrefabName() == config.wall.prefab) return TemplateOf::Wall;
    return TemplateOf::Character;
}

}  // namespace

// ---- The library -----------------------------------------------------------------------------

void PrefabLibrary::Add(std::string name, std::function<GameObject*(Scene&)> build, std::string_view what) {
    // The first prefab to claim a name keeps it, so the order of the calls in Build decides who
    // wins. try_emplace copies the name for the key, which leaves the original free to be used in
    // the warning or moved into the prefab.
    auto [at, added] = _prefabs.try_emplace(name);
    if (!added) {
        engine::Log::Warning(
            fmt::format("Prefabs: two prefabs are named '{}'; the {} of that name is left out", name, what));
        return;
    }
    at->second = std::make_unique<engine::Prefab>();
    at->second->name = std::move(name);
    at->second->build = std::move(build);
}

void PrefabLibrary::SettleCharacterLooks(const PrefabConfig& config,
                                         std::span<const _LMR::GridEntityType* const> entityTypes) {
    // Every emblem the file assigns is reserved before any is handed out, so a type without one
    // can't take a shape that a later type was given explicitly.
    std::set<engine::Emblem> taken;
    for (const auto& [type, look] : config.character.types)
        if (look.emblem) taken.insert(*look.emblem);
    auto freeEmblem = [&taken]() {
        for (int i = 1; i < engine::kEmblemCount; ++i) {
            const engine::Emblem e = engine::EmblemForIndex(i);
            // The insert both tests and reserves: it succeeds only for a shape nobody wears yet.
            if (taken.insert(e).second) return e;
        }
        // Nothing is inserted here, so taken stops growing and all further types without an emblem
        // receive this same shape.
        return engine::EmblemForIndex(static_cast<int>(taken.size()) + 1);  // every shape is worn: share one
    };

    // The types in the order they were settled, with their colours as the likeness check compares them.
    struct Settled {
        std::string type;
        CharacterLook look;
        // Worked out once per type, because each type is compared with all the others.
        engine::Lab ready, inactive;
    };
    std::vector<Settled> order;
    order.reserve(entityTypes.size());
    for (const _LMR::GridEntityType* type : entityTypes) {
        // Build uses the same test before it reads _looks, so the two must change together; a
        // character type skipped here would make its lookup there throw.
        if (type == nullptr || !type->HasTemplate() || Classify(*type, config) != TemplateOf::Character) continue;
        if (_looks.count(type->Type()) != 0) continue;  // two assets of one type string are one kind
        const CharacterTypeLook* authored = engine::Lookup(config.character.types, type->Type());
        CharacterLook look;
        // Colour and emblem fall back separately: a type with only a colour in the file keeps that
        // colour and is given a free emblem.
        look.color = authored && authored->color ? *authored->color : type->GetColor();
        look.emblem = authored && authored->emblem ? *authored->emblem : freeEmblem();
        look.inactiveColor =
            InactiveColor(look.color, config.character.inactiveLightness, config.character.inactiveChroma);
        // Warns only when the whole entry is absent; an entry that lacks one field is filled in
        // without a message here.
        if (authored == nullptr)
            engine::Log::Warning(
                fmt::format("{}: character.types.{}: missing; using the entity type's colour {} and the emblem {}",
                            config.source, type->Type(), Hex(look.color), engine::ToString(look.emblem)));
        _looks.emplace(type->Type(), look);
        order.push_back({type->Type(), look, engine::ToLab(look.color), engine::ToLab(look.inactiveColor)});
    }
    // Two types that look alike make the puzzle unfair to read: say so.
    for (size_t i = 0; i < order.size(); ++i) {
        // With j below i each pair is compared once, and the message names the later type as the
        // one to change: three types give (1,0), (2,0) and (2,1).
        for (size_t j = 0; j < i; ++j) {
            const Settled& a = order[j];
            const Settled& b = order[i];
            if (a.look.emblem == b.look.emblem)
                engine::Log::Warning(fmt::format(
                    "{}: character.types.{}.emblem: {} is also the emblem of {}; every type needs a shape of its own",
                    config.source, b.type, engine::ToString(b.look.emblem), a.type));
            if (a.look.color == b.look.color) {
                engine::Log::Warning(fmt::format("{}: character.types.{}.color: {} is also the colour of {}",
                                                 config.source, b.type, Hex(b.look.color), a.type));
                // Equal colours are already reported, so the distance check would only repeat the
                // complaint.
                continue;
            }
            const float ready = engine::DeltaE2000(a.ready, b.ready);
            const float inactive = engine::DeltaE2000(a.inactive, b.inactive);
            // One shortfall is enough: a pair 25 apart when ready but 11 when blocked is still
            // reported, because 11 is below 12.
            if (ready < kReadyColourDifference || inactive < kInactiveColourDifference)
                engine::Log::Warning(fmt::format(
                    "{}: character.types.{}.color: {} is close to {} of {} (difference {:.1f} ready, {:.1f} blocked; "
                    "aim for {:.0f} and {:.0f})",
                    config.source, b.type, Hex(b.look.color), Hex(a.look.color), a.type, ready, inactive,
                    kReadyColourDifference, kInactiveColourDifference));
        }
    }
}

// The order of the sections is also the order of precedence for a repeated name: cell, wall
// pieces, obstacles, characters, effects, tutorial hand. Null entity types and those without a
// template are skipped throughout.
void PrefabLibrary::Build(const PrefabConfig& config, std::span<const _LMR::GridEntityType* const> entityTypes,
                          const _LMR::GameSettings* gameSettings, const WallSettings* wallSettings) {
    // Destroys the prefabs of an earlier Build, so an effects table filled before this must be
    // filled again.
    _prefabs.clear();
    _looks.clear();
    _effects.clear();

    // Copied so that the build function holds the values themselves; config may be gone when it
    // runs. The other sections do the same.
    const CellPrefabValues cell = config.cell;
    Add(
        kCell, [cell](Scene& scene) { return BuildCell(scene, cell); }, "cell");

    // Wall pieces, under the names the wall settings give them.
    const WallPieceLook pieceLook = [&] {
        // The settings supply the rest of the look, but the config's colour and height override
        // theirs just below. Without settings the look starts from its defaults.
        WallPieceLook look = wallSettings ? WallPieces::LookFor(*wallSettings, config.wall.color) : WallPieceLook{};
        look.color = config.wall.color;
        look.height = config.wall.height;
        return look;
    }();
    std::vector<std::pair<SubWallType, std::string>> pieces;
    if (wallSettings != nullptr) {
        for (const auto& [kind, name] : wallSettings->typeToPrefabName) pieces.emplace_back(kind, name);
    } else {
        // Without settings each kind still gets its piece, under the standard name.
        for (SubWallType kind : kAllSubWallTypes) pieces.emplace_back(kind, WallPieces::PrefabName(kind));
    }
    // Each function takes its own copy of the kind and the look, since this list ends with Build.
    for (const auto& [kind, name] : pieces)
        Add(
            name, [kind = kind, pieceLook](Scene& scene) { return WallPieces::Build(scene, kind, pieceLook); },
            "wall piece");

    // Obstacles: under prefabs.json's names, and under any other name a box or pipe type gives.
    std::vector<std::string> boxes{config.box.prefab}, pipes{config.pipe.prefab}, walls{config.wall.prefab};
    for (const _LMR::GridEntityType* type : entityTypes) {
        if (type == nullptr || !type->HasTemplate()) continue;
        // Stays null for characters, which are added further down.
        std::vector<std::string>* list = nullptr;
        switch (Classify(*type, config)) {
            case TemplateOf::Box:
                list = &boxes;
                break;
            case TemplateOf::Pipe:
                list = &pipes;
                break;
            case TemplateOf::Wall:
                list = &walls;
                break;
            case TemplateOf::Character:
                break;
        }
        // Several types may share one prefab name, and listing it once avoids a duplicate warning
        // from Add. A box type named Crate makes the list Box and Crate, both built from the same
        // box values.
        if (list && std::find(list->begin(), list->end(), type->PrefabName()) == list->end())
            list->push_back(type->PrefabName());
    }
    const BoxPrefabValues box = config.box;
    const PipePrefabValues pipe = config.pipe;
    for (const std::string& name : boxes)
        Add(
            name, [name, box, gameSettings](Scene& scene) { return BuildBox(scene, name, box, gameSettings); }, "box");
    for (const std::string& name : pipes)
        Add(
            name, [name, pipe, gameSettings](Scene& scene) { return BuildPipe(scene, name, pipe, gameSettings); },
            "pipe");
    for (const std::string& name : walls)
        Add(
            name,
            [name, wallSettings, gameSettings](Scene& scene) {
                return BuildWall(scene, name, wallSettings, gameSettings);
            },
            "wall");

    // Characters, one prefab per type.
    SettleCharacterLooks(config, entityTypes);
    // One copy of the settings and one parameter list serve all character prefabs; both are const,
    // so no character can alter them for the others.
    const auto animation = std::make_shared<const CharacterAnimationSettings>(config.animation);
    const auto animatorParameters = CharacterAnimatorParameters();
    for (const _LMR::GridEntityType* type : entityTypes) {
        if (type == nullptr || !type->HasTemplate() || Classify(*type, config) != TemplateOf::Character) continue;
        CharacterRecipe recipe;
        recipe.name = type->PrefabName();
        recipe.speed = config.character.speed;
        recipe.colliderCenter = config.character.colliderCenter;
        recipe.colliderSize = config.character.colliderSize;
        recipe.smoothness = config.character.smoothness;
        // Looks go by type string and prefabs by prefab name, so two assets of one type share a
        // look yet can each have a prefab.
        const CharacterLook& look = _looks.at(type->Type());
        recipe.emblem = look.emblem;
        // The ready figure awake; the inactive one squat, with its eyes shut while it waits its turn.
        auto figureLooks = std::make_shared<FigureLooks>();
        figureLooks->ready = {look.color, engine::FigureFace::Awake, config.character.figureScale};
        // The scales multiply per axis: 0.62 with 0.92, 0.68 and 0.92 gives about 0.57 wide and
        // deep but 0.42 high.
        figureLooks->inactive = {look.inactiveColor, engine::FigureFace::Asleep,
                                 config.character.figureScale * config.character.inactiveScale};
        recipe.looks = std::move(figureLooks);
        recipe.animation = animation;
        recipe.animatorParameters = animatorParameters;
        recipe.gameSettings = gameSettings;
        Add(
            recipe.name, [recipe](Scene& scene) { return BuildCharacter(scene, recipe); }, "character");
    }

    for (const auto& [name, values] : config.effects) {
        const engine::ParticleSettings particles = values.particles;
        Add(
            name, [name = name, particles](Scene& scene) { return BuildEffect(scene, name, particles); }, "effect");
        // The offset belongs to the request for an effect, not to the prefab, so it is kept beside
        // the name.
        _effects.emplace_back(name, values.offset);
    }

    const TutorialHandValues hand = config.tutorialHand;
    Add(
        kTutorialHand, [hand](Scene& scene) { return BuildTutorialHand(scene, hand); }, "tutorial hand");
}

// Null for an unknown name. The library keeps ownership, and the pointer holds until the next
// Build or the library's end.
const engine::Prefab* PrefabLibrary::Find(std::string_view name) const {
    auto it = _prefabs.find(name);
    return it == _prefabs.end() ? nullptr : it->second.get();
}

// The resolver refers to this library and looks names up at each call, so it sees later Builds but
// must not outlive the library or be used after it has moved.
PrefabLibrary::Resolver PrefabLibrary::GetResolver() const {
    return [this](std::string_view name) { return Find(name); };
}

// Sets the entries for this library's effects, replacing those of the same name, and leaves other
// entries in the table alone.
void PrefabLibrary::FillFxTable(_LMR::FxManager::FxTable& table) const {
    for (const auto& [name, offset] : _effects) table[name] = _LMR::FxManager::FxData{Find(name), offset};
}

// Matches names through Find, so it should be given the settings Build took its piece names from.
// The result is whatever BindPrefabs returns.
int PrefabLibrary::BindWallPieces(WallSettings& wallSettings) const {
    return wallSettings.BindPrefabs([this](std::string_view name) { return Find(name); });
}

// Takes the type string, not the prefab name. Null for obstacles and for types that Build didn't
// see.
const CharacterLook* PrefabLibrary::LookOf(std::string_view type) const {
    auto it = _looks.find(type);
    return it == _looks.end() ? nullptr : &it->second;
}

// The names are copies, so the list remains usable after another Build.
std::vector<std::string> PrefabLibrary::Names() const {
    std::vector<std::string> names;
    names.reserve(_prefabs.size());
    for (const auto& [name, prefab] : _prefabs) names.push_back(name);
    return names;
}

}  // namespace app
