// The GL renderer in a real window (under Xvfb in CI): a small scene of coloured boxes, checked
// pixel by pixel where the camera says each object is.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Scene.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/PngWriter.h"
#include "engine/platform/TextureStore.h"
#include "engine/platform/Window.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldText.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Draws small scenes with the GL renderer in a hidden window and checks the pixels read back, the
// frame's counts and the log. The window and renderer are shared by the suite; each test has its
// own scene with a camera at (0, 5, -8) looking at the origin and a grey ground plane. A test adds
// objects, calls Draw, and samples the picture through PixelAtWorld for places in the world or
// ScreenPixel for places in the UI. Changes made to the renderer itself outlast a test, so they
// have to be undone.
class RendererWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        WindowOptions options;
        options.hidden = true;
        options.vsync = false;
        window = Window::Open(options, openError).release();
        // Without a window the renderer stays null and SetUp skips; with one, a null renderer
        // fails the test with rendererError.
        if (window) renderer = GlRenderer::Create(*window, rendererError).release();
    }
    static void TearDownTestSuite() {
        // The renderer was made from the window, so it has to go first.
        delete renderer;
        delete window;
        renderer = nullptr;
        window = nullptr;
    }

    void SetUp() override {
        if (!window) GTEST_SKIP() << "No window for the GL renderer: " << openError;
        ASSERT_NE(renderer, nullptr) << rendererError;  // a window without a renderer is a fault
        ResetProcessState();
        window->OnResized();  // the reset forgot the screen size
        GameObject* cameraObject = scene.CreateObject("camera");
        cameraObject->transform().SetPosition({0, 5, -8});
        cameraObject->transform().LookAt({0, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
        ground = Add(MeshKind::Plane, {0, 0, 0}, {0.6f, 0.6f, 0.6f, 1});
        ground->transform().SetLocalScale({12, 1, 12});
        // The camera and ground exist before the scene begins; what the tests add comes into a
        // scene already begun.
        scene.Begin();
    }
    void TearDown() override { ResetProcessState(); }

    // Returns the renderer component, through which a test reaches the object's transform and
    // gameObject.
    MeshRenderer* Add(MeshKind kind, Vec3 position, Color color) {
        GameObject* object = scene.CreateObject(ToString(kind));
        object->transform().SetPosition(position);
        return object->AddComponent<MeshRenderer>(kind, color);
    }

    // Renders one frame and copies it out. The read is checked with EXPECT because gtest's ASSERT
    // macros need a function that returns void.
    RgbaImage Draw() {
        renderer->Render(scene, *camera);
        RgbaImage image;
        EXPECT_TRUE(renderer->ReadPixels(image));
        return image;
    }

    // The picture's pixel where the camera shows a world point.
    Color PixelAtWorld(const RgbaImage& image, Vec3 world) const {
        // Screen y counts up from the bottom and image rows count down from the top, so in a
        // picture 960 high screen y 0 is row 959.
        Vec3 screen = camera->WorldToScreenPoint(world);
        return image.PixelAt(static_cast<int>(screen.x), image.height - 1 - static_cast<int>(screen.y));
    }

    // A root canvas, and a rectangle under `parent` at a fixed place in pixels (bottom-left origin).
    Transform* MakeCanvas() {
        GameObject* canvasObject = scene.CreateObject("canvas");
        Canvas* canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
        // One UI unit per pixel, whatever the window.
        canvas->SetReferenceResolution(Vec2(window->PixelSize()));
        return &canvasObject->transform();
    }
    // With anchors and pivot all at the parent's bottom-left corner, the anchored position is the
    // rectangle's own corner and the size delta its full size: {200, 0, 100, 100} covers x from
    // 200 to 300.
    GameObject* MakeRect(Transform* parent, Rect pixels) {
        GameObject* object = scene.CreateObject("rect", parent);
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {0, 0});
        rect->SetPivot({0, 0});
        rect->SetAnchoredPosition({pixels.x, pixels.y});
        rect->SetSizeDelta({pixels.width, pixels.height});
        return object;
    }
    // Takes y from the bottom like the UI does, and flips it to the image's row.
    static Color ScreenPixel(const RgbaImage& image, int x, int y) { return image.PixelAt(x, image.height - 1 - y); }

    // The weights add up to 1, so white gives 1 and black 0; alpha plays no part.
    static float Luma(const Color& c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

    static inline Window* window = nullptr;
    static inline GlRenderer* renderer = nullptr;
    static inline std::string openError;
    static inline std::string rendererError;
    Scene scene;
    Camera* camera = nullptr;
    MeshRenderer* ground = nullptr;
};

TEST_F(RendererWindowTest, EachBoxShowsItsColourWhereTheCameraSaysItIs) {
    struct Case {
        Vec3 position;
        Color color;
        int channel;  // the one that must stand out
    };
    const Case cases[] = {{{-2.5f, 0.5f, 0}, {0.9f, 0.1f, 0.1f, 1}, 0},
                          {{0, 0.5f, 0}, {0.1f, 0.85f, 0.1f, 1}, 1},
                          {{2.5f, 0.5f, 0}, {0.1f, 0.2f, 0.9f, 1}, 2}};
    for (const Case& c : cases) Add(MeshKind::Box, c.position, c.color);
    RgbaImage image = Draw();
    ASSERT_EQ(image.width, window->PixelSize().x);
    ASSERT_EQ(image.height, window->PixelSize().y);
    for (const Case& c : cases) {
        // The middle of the face turned towards the camera, and the middle of the top.
        for (Vec3 point : {c.position + Vec3(0, 0, -0.5f), c.position + Vec3(0, 0.5f, 0)}) {
            Color pixel = PixelAtWorld(image, point);
            const float channels[3] = {pixel.r, pixel.g, pixel.b};
            for (int other = 0; other < 3; ++other) {
                if (other == c.channel) continue;
                // Compares channels with each other rather than with the colour that was set, so
                // shading may lighten or darken a face as long as its hue stands out by 0.2.
                EXPECT_GT(channels[c.channel], channels[other] + 0.2f)
                    << "box at x " << c.position.x << " channel " << c.channel;
            }
        }
    }
    // Between the boxes the grey ground shows.
    Color between = PixelAtWorld(image, {-1.25f, 0, 0});
    // Grey means nearly equal channels, whatever the brightness of the ground here.
    EXPECT_NEAR(between.r, between.g, 0.05f);
    EXPECT_NEAR(between.g, between.b, 0.08f);
}

TEST_F(RendererWindowTest, SkyAboveTheBoardTakesThePaletteColour) {
    // Both sky colours are the same, so the result does not hang on how the sky blends between
    // them at the sampled row.
    RenderSettings::Current().skyTopColor = {0.9f, 0.4f, 0.1f, 1};
    RenderSettings::Current().skyHorizonColor = {0.9f, 0.4f, 0.1f, 1};
    ground->SetVisible(false);
    RgbaImage image = Draw();
    // Row 2 is almost at the picture's top edge, as rows count downwards.
    Color top = image.PixelAt(image.width / 2, 2);
    EXPECT_NEAR(top.r, 0.9f, 0.02f);
    EXPECT_NEAR(top.g, 0.4f, 0.02f);
    EXPECT_NEAR(top.b, 0.1f, 0.02f);
}

TEST_F(RendererWindowTest, BlobShadowDarkensTheGroundUnderAFlaggedObjectOnly) {
    MeshRenderer* shadowed = Add(MeshKind::Box, {-2, 1.5f, 0}, Color::White());
    shadowed->SetCastShadows(true);
    Add(MeshKind::Box, {2, 1.5f, 0}, Color::White());  // same height, no shadow asked for
    RgbaImage image = Draw();
    // Just in front of each box's foot, where the camera sees the ground under the box.
    Color under = PixelAtWorld(image, {-2, 0, -0.2f});
    Color plain = PixelAtWorld(image, {2, 0, -0.2f});
    // The boxes stand mirrored about x = 0 and the camera sits at x = 0, so both spots are seen
    // alike and a difference in brightness comes from the shadow.
    EXPECT_LT(Luma(under), Luma(plain) - 0.08f);
    // Two boxes are drawn but one asked for a shadow, so a second blob would mean the flag is
    // ignored.
    EXPECT_EQ(renderer->LastFrameStats().shadowBlobs, 1);
}

// Shadows read as shadows, not as stickers: darkest at an object's foot and lighter step by step
// out across the ground, with no hard edge anywhere.
TEST_F(RendererWindowTest, AShadowFadesSmoothlyOutFromTheFootOfWhatCastsIt) {
    for (ShadowShape shape : {ShadowShape::Box, ShadowShape::Round}) {
        SCOPED_TRACE(shape == ShadowShape::Box ? "box" : "round");
        MeshRenderer* caster =
            Add(shape == ShadowShape::Box ? MeshKind::Box : MeshKind::Cylinder, {0, 0.5f, 0}, Color::White());
        caster->SetCastShadows(true);
        caster->SetShadowShape(shape);
        RgbaImage image = Draw();
        // Out from the front of its foot (z = -0.5) across the ground towards the camera.
        std::vector<float> luma;
        // Takes 33 samples 0.04 apart, from z -0.51 to about -1.79. The first lies 0.01 in front
        // of the caster, so that it falls on the ground and not on the caster itself.
        for (float z = -0.51f; z >= -1.8f; z -= 0.04f) luma.push_back(Luma(PixelAtWorld(image, {0, 0, z})));
        EXPECT_LT(luma.front(), luma.back() - 0.05f) << "dark at the foot";
        // Each sample is held against its neighbour nearer the foot: it may be at most 0.01
        // darker, which leaves room for rounding, and must be less than 0.08 lighter.
        for (size_t i = 1; i < luma.size(); ++i) {
            EXPECT_GE(luma[i], luma[i - 1] - 0.01f) << "lighter the farther out, at " << i;
            EXPECT_LT(luma[i] - luma[i - 1], 0.08f) << "a hard edge at " << i;
        }
        // The scene lives through both rounds, so the first caster has to be switched off or its
        // shadow would mix with the second one's.
        caster->gameObject().SetActive(false);
    }
}

TEST_F(RendererWindowTest, EmblemStandsOutOnTheHeadOfAFigureAndItsEyesOnItsFront) {
    MeshRenderer* figure = Add(MeshKind::RoundedFigure, {0, 0, 0}, {0.8f, 0.1f, 0.1f, 1});
    // The figure stands at the origin at three times its size, so an object-space point is turned
    // into a world point by multiplying by 3: the head at 0.77 is sampled at height 2.31.
    figure->transform().SetLocalScale(Vec3(3.0f));
    figure->SetEmblem(Emblem::Circle);
    figure->SetFace(FigureFace::Awake);
    RgbaImage image = Draw();
    // The middle of the head (object space 0, 0.77, 0) against the body low on its front.
    Color head = PixelAtWorld(image, Vec3(0, 0.77f, 0) * 3.0f);
    Color body = PixelAtWorld(image, Vec3(0, 0.09f, -0.4f) * 3.0f);
    EXPECT_GT(body.r, body.g + 0.25f);  // red body
    // The body is red with little green, so much more green on the head shows the mark rather than
    // a brighter red.
    EXPECT_GT(head.g, body.g + 0.3f);   // a light mark on it
    EXPECT_GT(Luma(head), Luma(body) + 0.25f);
    // An open eye: light on the body's upper front, to the left of the middle.
    int light = 0;
    // Sweeps a short line across the face in steps of 0.01 and counts bright points, so the eye
    // need not sit at one exact spot.
    for (float x = -0.2f; x <= 0.0f; x += 0.01f)
        if (Luma(PixelAtWorld(image, Vec3(x, 0.48f, -0.36f) * 3.0f)) > Luma(body) + 0.3f) ++light;
    EXPECT_GT(light, 0) << "no eye drawn";
    // Asleep: the same place holds no eye white.
    figure->SetFace(FigureFace::Asleep);
    // Only the face changed, and the body brightness from the first picture stays the yardstick
    // for the second sweep.
    image = Draw();
    int lightAsleep = 0;
    for (float x = -0.2f; x <= 0.0f; x += 0.01f)
        if (Luma(PixelAtWorld(image, Vec3(x, 0.48f, -0.36f) * 3.0f)) > Luma(body) + 0.3f) ++lightAsleep;
    EXPECT_EQ(lightAsleep, 0) << "a sleeping figure shows the whites of its eyes";
}

TEST_F(RendererWindowTest, DrawCallsStayTheSameAsTheBoardGrows) {
    // The first frame already holds each kind of thing the second one has, so the two counts
    // differ only if draw calls depend on the number of objects.
    for (int i = 0; i < 4; ++i) Add(MeshKind::Box, {i - 2.0f, 0.25f, 0}, Color::White())->SetCastShadows(true);
    Draw();
    const int few = renderer->DrawCallCount();
    EXPECT_EQ(few, 4);  // sky, plane, boxes, shadows
    // Lays a grid of 20 by 20 boxes, 0.3 apart, from -3.0 to 2.7 along x and z.
    for (int i = 0; i < 400; ++i)
        Add(MeshKind::Box, {(i % 20) * 0.3f - 3.0f, 0.1f, (i / 20) * 0.3f - 3.0f}, Color::White())
            ->SetCastShadows(true);
    Draw();
    EXPECT_EQ(renderer->DrawCallCount(), few);
    // The 4 first boxes, the 400 of the grid and the ground plane make 405.
    EXPECT_EQ(renderer->LastFrameStats().meshInstances, 405);
}

TEST_F(RendererWindowTest, UiImageAndTextAreDrawnOnTopInScreenSpace) {
    GameObject* canvasObject = scene.CreateObject("canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
    GameObject* panel = scene.CreateObject("panel", &canvasObject->transform());
    auto* rect = panel->AddComponent<RectTransform>();
    // The anchors span the parent's full width at its top edge, so a size delta of 0 keeps that
    // width and 300 is the height. The pivot at the top makes the bar hang down from the edge.
    rect->SetAnchors({0, 1}, {1, 1});  // a bar across the top
    rect->SetPivot({0.5f, 1});
    rect->SetSizeDelta({0, 300});
    rect->SetAnchoredPosition({0, 0});
    panel->AddComponent<Image>()->SetColor({0.1f, 0.1f, 0.6f, 1});
    GameObject* label = scene.CreateObject("label", &panel->transform());
    auto* labelRect = label->AddComponent<RectTransform>();
    // Anchors on opposite corners with no size delta make the label fill the panel.
    labelRect->SetAnchors({0, 0}, {1, 1});
    labelRect->SetSizeDelta({0, 0});
    auto* text = label->AddComponent<Text>();
    text->SetText("LEVEL 12");
    text->SetFontSize(120);
    text->SetColor({1, 1, 0, 1});
    LogCapture log;
    RgbaImage image = Draw();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // The panel's image and the label's text are the two elements; the canvas itself adds none.
    EXPECT_EQ(renderer->LastFrameStats().uiElements, 2);
    // The bar's corner is its colour; somewhere along its middle row the yellow text shows.
    Color corner = image.PixelAt(4, 4);
    EXPECT_NEAR(corner.b, 0.6f, 0.03f);
    EXPECT_NEAR(corner.r, 0.1f, 0.03f);
    // No reference resolution is set on this canvas, so the bar's height in pixels is asked for
    // rather than taken to be 300.
    Rect bar = rect->ScreenRect();
    const int row = image.height - 1 - static_cast<int>(bar.y + bar.height * 0.5f);
    int yellow = 0;
    // Scans the whole row, as the exact place of the letters depends on the font and the layout.
    for (int x = 0; x < image.width; ++x) {
        Color p = image.PixelAt(x, row);
        if (p.r > 0.8f && p.g > 0.8f && p.b < 0.3f) ++yellow;
    }
    EXPECT_GT(yellow, 10);
}

TEST_F(RendererWindowTest, CanvasGroupAlphaFadesWhatIsUnderIt) {
    // On a black background with the ground hidden, a white image at alpha 0.5 must read 0.5, so
    // the pixel gives the alpha directly.
    RenderSettings::Current().skyTopColor = Color::Black();
    RenderSettings::Current().skyHorizonColor = Color::Black();
    ground->SetVisible(false);
    Transform* canvas = MakeCanvas();
    GameObject* faded = MakeRect(canvas, {0, 0, 100, 100});
    faded->AddComponent<Image>()->SetColor(Color::White());
    faded->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // This image is a sibling of the faded one and not under its group, so it has to stay fully
    // white.
    MakeRect(canvas, {200, 0, 100, 100})->AddComponent<Image>()->SetColor(Color::White());
    RgbaImage image = Draw();
    EXPECT_NEAR(ScreenPixel(image, 50, 50).r, 0.5f, 0.03f);
    EXPECT_NEAR(ScreenPixel(image, 250, 50).r, 1.0f, 0.01f);
    // The gap between the two squares, x 100 to 200, shows the black sky.
    EXPECT_NEAR(ScreenPixel(image, 150, 50).r, 0.0f, 0.01f);
}

TEST_F(RendererWindowTest, RawImageShowsItsTextureAndTheMaskCutsItOff) {
    // An 8x1 texture: red on the left half, green on the right.
    RgbaImage picture;
    picture.width = 8;
    picture.height = 1;
    // Texels 0 to 3 are red and 4 to 7 green, each written as four bytes in RGBA order.
    for (int x = 0; x < 8; ++x)
        picture.pixels.insert(picture.pixels.end(), {uint8_t(x < 4 ? 255 : 0), uint8_t(x < 4 ? 0 : 255), 0, 255});
    renderer->Textures().Add("halves", picture);
    Transform* canvas = MakeCanvas();
    // The mask is 150 wide and the picture under it 200, with its colours meeting at x 100. So x
    // 20 is red, x 140 green, and x 180 would be green too if it were not cut off.
    GameObject* mask = MakeRect(canvas, {0, 0, 150, 200});
    mask->AddComponent<RectMask>();
    GameObject* raw = MakeRect(&mask->transform(), {0, 0, 200, 200});
    raw->AddComponent<RawImage>()->SetTexture(Texture("halves"));
    RgbaImage image = Draw();
    Color left = ScreenPixel(image, 20, 100);
    Color right = ScreenPixel(image, 140, 100);
    EXPECT_GT(left.r, 0.9f);
    EXPECT_LT(left.g, 0.1f);
    EXPECT_GT(right.g, 0.9f);
    EXPECT_LT(right.r, 0.1f);
    // Past the mask's edge the scene shows, not the picture's green half.
    Color outside = ScreenPixel(image, 180, 100);
    EXPECT_LT(outside.g, 0.8f);
}

TEST_F(RendererWindowTest, MissingPictureIsReportedOnceAndDrawnAsPlainColour) {
    Transform* canvas = MakeCanvas();
    auto* img = MakeRect(canvas, {0, 0, 100, 100})->AddComponent<Image>();
    img->SetSprite(Sprite("no_such_picture"));
    img->SetColor({0, 0, 1, 1});
    LogCapture log;
    RgbaImage image = Draw();
    // The second frame meets the same missing picture again and must not log it again.
    Draw();
    EXPECT_EQ(log.CountText("Picture not found: \"no_such_picture\""), 1);
    // The image's own blue is still drawn where its picture is missing.
    EXPECT_GT(ScreenPixel(image, 50, 50).b, 0.95f);
}

TEST_F(RendererWindowTest, APictureThatIsThereButCannotBeDecodedSaysSoOnce) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const auto folder = std::filesystem::temp_directory_path() / ("stack-parade-pictures-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    // Builds a file that ends right after its header, with no image data behind it, so that a size
    // can be claimed without any pixels.
    auto header = [&](uint32_t w, uint32_t h) {
        // The length is given because the bytes hold zeros, at which a plain C string would end.
        std::string ihdr = std::string("\0\0\0\x0dIHDR", 8);
        // Writes width and height with the highest byte first, as PNG stores them: 16 becomes 00
        // 00 00 10 in hex.
        for (uint32_t v : {w, h})
            for (int shift = 24; shift >= 0; shift -= 8) ihdr += static_cast<char>((v >> shift) & 0xff);
        return png + ihdr + std::string("\x08\x06\0\0\0", 5) + std::string(4, '\0');
    };
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // A reason of "(" checks only that a bracketed explanation follows the path, not its wording.
    // The 9000 case is spelled out in full, since a readable header over the 8192 limit gets a
    // message of its own.
    const std::vector<Case> cases = {
        {"empty", "", "("},
        {"garbage", "this is not a picture at all", "("},
        {"signature_only", png, "("},
        {"cut_after_the_header", header(16, 16), "("},
        {"huge_header", header(9000, 9000), "is 9000x9000 pixels, more than 8192 a side"},
        {"header_past_any_size", header(100000, 100000), "("},
    };
    renderer->Textures().AddSearchFolder(folder.string());
    Transform* canvas = MakeCanvas();
    for (const Case& c : cases) {
        std::ofstream(folder / (std::string(c.name) + ".png"), std::ios::binary) << c.bytes;
        auto* img = MakeRect(canvas, {0, 0, 50, 50})->AddComponent<Image>();
        img->SetSprite(Sprite(c.name));
    }
    // The capture begins after the files are written and before the first frame, and both frames
    // fall under it, so a repeated report would be counted.
    LogCapture log;
    Draw();
    Draw();
    auto linesWith = [&](const std::string& piece) {
        int n = 0;
        // Adds 1 for a line that holds the text, however often it occurs in that line.
        for (const LogLine& line : log.Lines()) n += line.text.find(piece) != std::string::npos;
        return n;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / (std::string(c.name) + ".png")).string();
        EXPECT_EQ(linesWith(fmt::format("Picture \"{}\" cannot be decoded: {} {}", c.name, path, c.reason)), 1);
        // A file that exists but cannot be decoded must not be reported as missing as well.
        EXPECT_EQ(linesWith(fmt::format("Picture not found: \"{}\"", c.name)), 0);
    }
    // The checks above are all EXPECTs, so a failed one does not end the test before the folder is
    // removed.
    std::filesystem::remove_all(folder);
}

TEST_F(RendererWindowTest, FilledImagesShowOnlyTheirFill) {
    RenderSettings::Current().skyTopColor = Color::Black();
    RenderSettings::Current().skyHorizonColor = Color::Black();
    ground->SetVisible(false);
    Transform* canvas = MakeCanvas();
    auto* bar = MakeRect(canvas, {0, 0, 200, 50})->AddComponent<Image>();
    bar->SetImageType(ImageType::Filled);
    bar->SetFillMethod(FillMethod::Horizontal);
    // A quarter of 200 pixels is 50, so x 25 lies in the filled part and x 100 outside it.
    bar->SetFillAmount(0.25f);
    // The pie's square runs from (0, 100) to (200, 300) with its centre at (100, 200); the three
    // points tested lie 10 pixels in from its corners.
    auto* pie = MakeRect(canvas, {0, 100, 200, 200})->AddComponent<Image>();
    pie->SetImageType(ImageType::Filled);
    pie->SetFillMethod(FillMethod::Radial360);
    pie->SetFillOrigin(2);  // from the top
    pie->SetFillClockwise(true);
    pie->SetFillAmount(0.25f);  // the top-right quarter
    RgbaImage image = Draw();
    EXPECT_GT(ScreenPixel(image, 25, 25).r, 0.95f);
    EXPECT_LT(ScreenPixel(image, 100, 25).r, 0.05f);
    EXPECT_GT(ScreenPixel(image, 190, 290).r, 0.95f);  // top-right corner of the pie's square
    EXPECT_LT(ScreenPixel(image, 10, 290).r, 0.05f);   // top-left
    EXPECT_LT(ScreenPixel(image, 190, 110).r, 0.05f);  // bottom-right
}

TEST_F(RendererWindowTest, ParticlesShowAsBillboardsInTheirColour) {
    ParticleSettings settings;
    // No steady emission and one burst of a single particle at time 0, with no speed and no
    // radius, leave exactly one particle resting at the emitter.
    settings.emissionRate = 0.0f;
    settings.bursts = {{0.0f, 1}};
    settings.playOnEnable = false;
    settings.startSpeedMin = settings.startSpeedMax = 0.0f;
    settings.radius = 0.0f;
    settings.startSizeMin = settings.startSizeMax = 1.5f;
    settings.startColor = {1, 0.9f, 0, 1};
    GameObject* sparks = scene.CreateObject("sparks");
    sparks->transform().SetPosition({0, 1, 0});
    auto* system = sparks->AddComponent<ParticleSystem>(settings);
    system->Play();
    // A small step of time lets the burst at time 0 go off before the count is checked.
    system->Simulate(0.01f);
    ASSERT_EQ(system->ParticleCount(), 1);
    RgbaImage image = Draw();
    // Uses the particle's own position, which the ASSERT on the count above makes certain is there
    // to read.
    Color centre = PixelAtWorld(image, system->Particles()[0].position);
    EXPECT_GT(centre.r, 0.9f);
    EXPECT_GT(centre.g, 0.8f);
    EXPECT_LT(centre.b, 0.2f);
    EXPECT_EQ(renderer->LastFrameStats().particles, 1);
}

TEST_F(RendererWindowTest, WorldTextShowsWhereItStandsAndHidesBehindWhatIsInFront) {
    auto addLabel = [&](Vec3 position) {
        GameObject* object = scene.CreateObject("counter");
        object->transform().SetPosition(position);
        auto* text = object->AddComponent<WorldText>("8", 1.2f);
        text->SetColor({1, 1, 0, 1});
        text->SetFaceCamera(true);
        return text;
    };
    addLabel({-1.5f, 1.0f, 0});
    addLabel({1.5f, 1.0f, 0});
    // The box is 1.6 wide and centred at z -1.5, so it spans z -2.3 to -0.7, between the camera at
    // z -8 and the second label at z 0.
    Add(MeshKind::Box, {1.5f, 1.0f, -1.5f}, {0.1f, 0.1f, 0.8f, 1})->transform().SetLocalScale(Vec3(1.6f));
    RgbaImage image = Draw();
    // Counts yellow pixels in a square of 51 by 51 around the point, since a digit's strokes need
    // not pass through its centre.
    auto yellowAround = [&](Vec3 world) {
        Vec3 screen = camera->WorldToScreenPoint(world);
        int count = 0;
        for (int dy = -25; dy <= 25; ++dy)
            for (int dx = -25; dx <= 25; ++dx) {
                Color p = ScreenPixel(image, static_cast<int>(screen.x) + dx, static_cast<int>(screen.y) + dy);
                if (p.r > 0.8f && p.g > 0.8f && p.b < 0.3f) ++count;
            }
        return count;
    };
    EXPECT_GT(yellowAround({-1.5f, 1.0f, 0}), 30);
    EXPECT_EQ(yellowAround({1.5f, 1.0f, 0}), 0);  // the box in front covers it
    // The covered label still counts as drawn; it is hidden by depth and not left out of the
    // frame.
    EXPECT_EQ(renderer->LastFrameStats().worldTexts, 2);
}

TEST_F(RendererWindowTest, MissingFontIsReportedOnceAndNothingBreaks) {
    renderer->SetFontPath("/nonexistent/NoSuchFont.ttf");
    GameObject* canvasObject = scene.CreateObject("canvas");
    canvasObject->AddComponent<Canvas>();
    canvasObject->AddComponent<RectTransform>();
    GameObject* label = scene.CreateObject("label", &canvasObject->transform());
    label->AddComponent<RectTransform>();
    label->AddComponent<Text>()->SetText("hello");
    LogCapture log;
    // Two frames with the same missing font may log just one line between them.
    Draw();
    Draw();
    EXPECT_EQ(log.CountText("Font not found: /nonexistent/NoSuchFont.ttf (UI text is not drawn)"), 1);
    // The renderer is shared by the suite, so the tests after this one would otherwise have no
    // font for their text.
    renderer->SetFontPath(GlRenderer::kDefaultFontPath);
}

TEST_F(RendererWindowTest, ScreenshotIsWrittenAsPng) {
    Add(MeshKind::Sphere, {0, 0.5f, 0}, {1, 0.5f, 0, 1});
    RgbaImage image = Draw();
    const std::string path = (std::filesystem::temp_directory_path() / "stack_parade_renderer_test.png").string();
    std::string error;
    ASSERT_TRUE(WritePng(image, path, error)) << error;
    std::ifstream file(path, std::ios::binary);
    char signature[8] = {};
    file.read(signature, 8);
    // Skips the signature's first byte, which is not a letter, and compares the three that follow.
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    std::filesystem::remove(path);
    // An image with no pixels has to be refused with a reason in `error`.
    EXPECT_FALSE(WritePng(RgbaImage{}, path, error));
    EXPECT_FALSE(error.empty());
    // The first file was removed above, so it cannot be the one found by the next check.
    ASSERT_TRUE(SaveScreenshot(*renderer, path, error)) << error;
    EXPECT_TRUE(std::filesystem::exists(path));
    std::filesystem::remove(path);
}

}  // namespace
