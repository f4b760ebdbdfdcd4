// Telling the character types apart from the drawn picture alone: every pair of types differs
// clearly in colour (CIEDE2000) when ready and when blocked, a blocked figure keeps its type's hue,
// the types step apart in greyscale brightness, and every emblem is drawn whole and big enough to
// read on a phone.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/render/ColorLab.h"
#include "engine/render/MeshRenderer.h"
#include "framework/data/EntityType.h"
#include "game/CharacterVisual.h"
#include "game/StackCharacter.h"
#include "game/StackGridManager.h"
#include "window/support/GameWindowTest.h"
#include "window/support/Pixels.h"

using namespace engine;
using namespace gamewindow;

namespace {

// The floors a player needs: ready figures of two types never closer than this, blocked ones
// (where hard levels need planning) never closer than that.
constexpr float kReadyDifference = 20.0f;
constexpr float kBlockedDifference = 12.0f;
// A blocked figure of a type is told from a ready one of the same type by its colour too.
constexpr float kReadyToBlocked = 5.0f;
// Neighbours in greyscale (sorted by lightness) at least this far apart in L*.
constexpr float kGreyStep = 4.0f;
// Emblem height on a phone screen, in pixels.
constexpr int kEmblemPixels = 14;

class TypeLooksWindowTest : public GameWindowTest {
protected:
    StackGridManager& Grid() { return *window->Game().Grid(); }

    static MeshRenderer* ShownFigure(StackCharacter& c) { return c.Visual()->ShownFigure(c.IsReady()); }

    // The body's colour as drawn: of the pixels inside the body's outline on screen (the head with
    // its emblem left out) those of the figure's own hue (not the tile, the eyes or a neighbour),
    // the median by lightness, so shade, highlight and edges do not sway it.
    Color BodyColour(const RgbaImage& image, StackCharacter& c) {
        MeshRenderer* figure = ShownFigure(c);
        Vec2 lo(1e9f), hi(-1e9f);
        for (float x : {-0.42f, 0.42f})
            for (float y : {0.0f, 0.62f})
                for (float z : {-0.42f, 0.42f}) {
                    const Vec2 p = window->ScreenPointOf(figure->MeshToWorldPoint(Vec3(x, y, z)));
                    lo = glm::min(lo, p);
                    hi = glm::max(hi, p);
                }
        const Vec2 head = window->ScreenPointOf(figure->MeshToWorldPoint(Vec3(0.0f, 0.77f, 0.0f)));
        const float headRadius =
            glm::length(window->ScreenPointOf(figure->MeshToWorldPoint(Vec3(0.26f, 0.77f, 0.0f))) - head);
        const Color own = figure->GetColor();
        std::vector<std::pair<float, Color>> body;
        for (float y = lo.y; y <= hi.y; y += 1.0f)
            for (float x = lo.x; x <= hi.x; x += 1.0f) {
                if (glm::length(Vec2(x, y) - head) < headRadius) continue;
                const Color p = GameWindow::PixelAt(image, {x, y});
                if (Saturation(p) > 0.08f && ChromaDistance(p, own) < 0.06f) body.push_back({ToLab(p).L, p});
            }
        EXPECT_GT(body.size(), 30u) << c.Type()->Type() << ": too little of the body in view";
        if (body.empty()) return Color::Black();
        std::sort(body.begin(), body.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        return body[body.size() / 2].second;
    }

    // Rows of the picture the emblem on a ready figure's head covers: pixels inside the head's
    // outline on screen that are far lighter or darker than the head around them.
    int EmblemRows(const RgbaImage& image, StackCharacter& c) {
        MeshRenderer* figure = ShownFigure(c);
        const Vec3 scale = figure->transform().LossyScale() * figure->MeshScale();
        const Vec3 head = figure->transform().Position() + Vec3(0.0f, 0.77f * scale.y, 0.0f);
        const Vec2 centre = window->ScreenPointOf(head);
        const Vec3 right = window->Game().GetCamera()->transform().Right();
        const float radius = glm::length(window->ScreenPointOf(head + right * (0.23f * scale.x)) - centre);
        const Color body = BodyColour(image, c);
        const float bodyLuma = Luma(body);
        int rows = 0;
        for (int dy = -static_cast<int>(radius); dy <= static_cast<int>(radius); ++dy) {
            int hits = 0;
            for (int dx = -static_cast<int>(radius); dx <= static_cast<int>(radius); ++dx) {
                if (dx * dx + dy * dy > radius * radius * 0.9f) continue;
                const Color p =
                    GameWindow::PixelAt(image, centre + Vec2(static_cast<float>(dx), static_cast<float>(dy)));
                if (std::fabs(Luma(p) - bodyLuma) > 0.3f) ++hits;
            }
            if (hits >= 2) ++rows;
        }
        return rows;
    }
};

struct TypeSample {
    std::string type;
    Color ready, blocked;
};

TEST_F(TypeLooksWindowTest, EveryPairOfTypesDiffersInColourAndGreyscaleReadyAndBlocked) {
    app::Options options = DefaultOptions();
    options.levelFile = std::string(SP_TEST_DATA_DIR) + "/every_type.json";
    OPEN_GAME_OR_RETURN(options);
    ASSERT_TRUE(window->Frames(30));
    const RgbaImage image = window->Picture("every_type");

    // The front row is ready, the row behind is blocked: one figure of each type in each.
    std::map<std::string, TypeSample> byType;
    for (int x = 0; x < Grid().Width(); ++x) {
        StackCharacter* front = window->TopCharacterAt({x, 0});
        StackCharacter* back = window->TopCharacterAt({x, 1});
        ASSERT_TRUE(front && back);
        ASSERT_TRUE(front->IsReady());
        ASSERT_FALSE(back->IsReady());
        byType[front->Type()->Type()].type = front->Type()->Type();
        byType[front->Type()->Type()].ready = BodyColour(image, *front);
        byType[back->Type()->Type()].blocked = BodyColour(image, *back);
    }
    ASSERT_EQ(byType.size(), 8u);
    std::vector<TypeSample> types;
    for (auto& [name, sample] : byType) types.push_back(sample);

    // The table a person reads when a colour changes.
    std::printf("%-7s %-8s %-8s %7s %7s %7s %7s %8s\n", "type", "ready", "blocked", "L*", "Y", "L* bl", "Y bl",
                "dE self");
    for (const TypeSample& t : types) {
        auto hex = [](const Color& c) {
            char text[8];
            std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(c.r * 255 + 0.5f),
                          static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
            return std::string(text);
        };
        std::printf("%-7s %-8s %-8s %7.1f %7.3f %7.1f %7.3f %8.1f\n", t.type.c_str(), hex(t.ready).c_str(),
                    hex(t.blocked).c_str(), ToLab(t.ready).L, RelativeLuminance(t.ready), ToLab(t.blocked).L,
                    RelativeLuminance(t.blocked), DeltaE2000(ToLab(t.ready), ToLab(t.blocked)));
    }
    float worstReady = 1e9f, worstBlocked = 1e9f;
    for (size_t i = 0; i < types.size(); ++i)
        for (size_t j = i + 1; j < types.size(); ++j) {
            const TypeSample& a = types[i];
            const TypeSample& b = types[j];
            const float ready = DeltaE2000(ToLab(a.ready), ToLab(b.ready));
            const float blocked = DeltaE2000(ToLab(a.blocked), ToLab(b.blocked));
            std::printf("dE2000 %-6s %-6s ready %5.1f blocked %5.1f\n", a.type.c_str(), b.type.c_str(), ready, blocked);
            worstReady = std::min(worstReady, ready);
            worstBlocked = std::min(worstBlocked, blocked);
            EXPECT_GE(ready, kReadyDifference) << a.type << " and " << b.type << " ready";
            EXPECT_GE(blocked, kBlockedDifference) << a.type << " and " << b.type << " blocked";
        }
    std::printf("smallest dE2000: ready %.1f, blocked %.1f\n", worstReady, worstBlocked);

    for (const TypeSample& t : types) {
        // Blocked keeps the hue (within 25 degrees in L*a*b*) and still has colour in it.
        const Lab ready = ToLab(t.ready), blocked = ToLab(t.blocked);
        const float hueReady = std::atan2(ready.b, ready.a), hueBlocked = std::atan2(blocked.b, blocked.a);
        float turn = std::fabs(hueReady - hueBlocked) * 180.0f / 3.14159265f;
        turn = std::min(turn, 360.0f - turn);
        EXPECT_LT(turn, 25.0f) << t.type << ": a blocked figure turns another hue";
        EXPECT_GT(std::hypot(blocked.a, blocked.b), 20.0f) << t.type << ": a blocked figure is nearly grey";
        EXPECT_LT(blocked.L, ready.L) << t.type << ": a blocked figure is darker than a ready one";
        EXPECT_GE(DeltaE2000(ready, blocked), kReadyToBlocked) << t.type << ": blocked looks like ready";
    }

    // Greyscale: sorted by lightness, neighbours stay apart, ready and blocked alike.
    for (bool ready : {true, false}) {
        std::vector<std::pair<float, std::string>> grey;
        for (const TypeSample& t : types) grey.push_back({ToLab(ready ? t.ready : t.blocked).L, t.type});
        std::sort(grey.begin(), grey.end());
        for (size_t i = 1; i < grey.size(); ++i)
            EXPECT_GE(grey[i].first - grey[i - 1].first, kGreyStep)
                << (ready ? "ready " : "blocked ") << grey[i - 1].second << " and " << grey[i].second
                << " look alike in greyscale";
    }
}

// The emblems are smallest where the camera stands farthest back: on the widest boards (seven and
// six columns), and on a five-column board for the common case.
TEST_F(TypeLooksWindowTest, EveryReadyFigureShowsAnEmblemBigEnoughToReadOnAPhone) {
    struct Board {
        int globalIndex;
        const char* name;
    };
    for (const Board board : {Board{12, "Level13_5_wide"}, Board{31, "Level32_7_wide"}, Board{61, "Level62_6_wide"}}) {
        SCOPED_TRACE(board.name);
        engine::ResetProcessState();
        app::Options options = DefaultOptions();
        options.level = board.globalIndex;
        OPEN_GAME_OR_RETURN(options);
        ASSERT_TRUE(window->Frames(150));  // a hard level's banner has come and gone
        const RgbaImage image = window->Picture(std::string("emblems_") + board.name);
        int checked = 0, smallest = 1 << 20;
        for (int y = 0; y < Grid().Height(); ++y)
            for (int x = 0; x < Grid().Width(); ++x) {
                StackCharacter* c = window->TopCharacterAt({x, y});
                if (!c || !c->IsReady()) continue;
                const int rows = EmblemRows(image, *c);
                smallest = std::min(smallest, rows);
                EXPECT_GE(rows, kEmblemPixels) << c->Type()->Type() << " at " << x << "," << y;
                ++checked;
            }
        std::printf("%s: smallest emblem %d px high\n", board.name, smallest);
        RecordProperty(std::string("smallest_emblem_px_") + board.name, smallest);
        EXPECT_GE(checked, 3);
        window.reset();
    }
}

}  // namespace
