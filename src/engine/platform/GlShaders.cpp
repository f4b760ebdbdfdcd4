/*
 * Supplies the renderer's GLSL as six pairs of vertex and fragment source strings: meshes, sky,
 * shadows, particles, text in the world and UI. The two halves of a pair link by name, so an `out`
 * of the vertex stage and the matching `in` of the fragment stage must change together in name,
 * type and `flat`. Attribute locations are fixed in the text, and the C++ code that describes the
 * vertex buffers must use the same numbers and component counts. Uniforms are found by name, so
 * renaming one here also means changing the string that looks it up.
 */
#include "engine/platform/GlShaders.h"

namespace engine::glsl {

// Meshes: one instance per object (model matrix, colour, material values), lit by one directional
// light plus ambient light blended from the ground colour (facing down) to the sky colour (up).
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
layout(location = 8) in vec4 aParams;  // smoothness, emblem, unlit, face

uniform mat4 uViewProjection;
uniform vec3 uFigureEmblemPoint;

out vec3 vWorldPosition;
out vec3 vNormal;
out vec3 vObjectPosition;
out vec3 vObjectNormal;
out vec4 vColor;
flat out vec4 vParams;
flat out vec4 vEmblemCentre;  // where a camera-facing emblem is centred (world), and the object's scale

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    // Normals under rotation and (per axis) scale: divide by the squared scale of each axis
    // instead of inverting the matrix per vertex. Sheared transforms are not used.
    mat3 linear = mat3(model);
    vec3 scale2 = vec3(dot(linear[0], linear[0]), dot(linear[1], linear[1]), dot(linear[2], linear[2]));
    vNormal = linear * (aNormal / max(scale2, vec3(1e-8)));
    vObjectPosition = aPosition;
    vObjectNormal = aNormal;
    vColor = aColor;
    vParams = aParams;
    vEmblemCentre = vec4((model * vec4(uFigureEmblemPoint, 1.0)).xyz, length(aModel0.xyz));
    gl_Position = uViewProjection * world;
}
)";

// Paints first and lights afterwards: emblem and eyes change `base`, the unlit test returns it as
// it stands, and the rest shades it, so unlit objects keep their print. Emblem and face numbers
// travel as floats, so 0.5 is added before truncation and 2.9999 still reads as 3. On a figure the
// emblem offset is divided by half size times object scale: 0.3 across, with half size 0.3 and
// scale 2, gives p = 0.5. Light above 1 is scaled by its largest channel: (1.6, 1.2, 0.4) becomes
// (1, 0.75, 0.25). The highlight comes after that, so it can still whiten.
const char* const kMeshFragment = R"(
in vec3 vWorldPosition;
in vec3 vNormal;
in vec3 vObjectPosition;
in vec3 vObjectNormal;
in vec4 vColor;
flat in vec4 vParams;
flat in vec4 vEmblemCentre;

uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPosition;
uniform vec2 uEmblemFrame;  // centre height and half size of the emblem on the mesh's front
// 1 for the character figure: its emblem is laid on the body as seen from the camera, so it keeps
// its outline however steeply the camera looks down and wherever the body curves away.
uniform float uEmblemFacesCamera;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;

out vec4 fragColor;

float Box2(vec2 p, vec2 halfSize) {
    vec2 d = abs(p) - halfSize;
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0);
}
float Triangle(vec2 p, float r) {
    const float k = 1.7320508;
    p.x = abs(p.x) - r;
    p.y = p.y + r / k;
    if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
    p.x -= clamp(p.x, -2.0 * r, 0.0);
    return -length(p) * sign(p.y);
}
float Star(vec2 p, float r, float inner) {
    const vec2 k1 = vec2(0.809016994, -0.587785252);
    const vec2 k2 = vec2(-0.809016994, -0.587785252);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = inner * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
float Heart(vec2 p) {
    p.x = abs(p.x);
    if (p.y + p.x > 1.0) return length(p - vec2(0.25, 0.75)) - 0.3535534;
    vec2 a = p - vec2(0.0, 1.0);
    vec2 b = p - 0.5 * max(p.x + p.y, 0.0);
    return sqrt(min(dot(a, a), dot(b, b))) * sign(p.x - p.y);
}
float Drop(vec2 p) {
    // A round belly at the bottom narrowing to a rounded tip at the top.
    const float r1 = 0.56, r2 = 0.07, h = 1.12;
    p = vec2(abs(p.x), p.y + 0.36);
    float b = (r1 - r2) / h;
    float a = sqrt(1.0 - b * b);
    float k = dot(p, vec2(-b, a));
    if (k < 0.0) return length(p) - r1;
    if (k > a * h) return length(p - vec2(0.0, h)) - r2;
    return dot(p, vec2(a, b)) - r1;
}
float Moon(vec2 p) {
    return max(length(p) - 0.86, -(length(p - vec2(0.42, 0.22)) - 0.7));
}
// Signed distance to the emblem's outline, p in -1..1 across the emblem.
float EmblemDistance(int emblem, vec2 p) {
    if (emblem == 1) return length(p) - 0.8;
    if (emblem == 2) return Box2(p, vec2(0.7));
    if (emblem == 3) return Triangle(p + vec2(0.0, 0.15), 0.9);
    if (emblem == 4) return (abs(p.x) + abs(p.y) - 0.95) * 0.7071;
    if (emblem == 5) return Star(p + vec2(0.0, 0.08), 0.95, 0.45);
    if (emblem == 6) return min(Box2(p, vec2(0.85, 0.27)), Box2(p, vec2(0.27, 0.85)));
    if (emblem == 7) return abs(length(p) - 0.62) - 0.2;
    if (emblem == 8) return Heart(p * 0.62 + vec2(0.0, 0.58)) / 0.62;
    if (emblem == 9) return max(abs(p.x) - 0.8, min(abs(p.y), abs(abs(p.y) - 0.58)) - 0.17);
    if (emblem == 10) return Drop(p);
    if (emblem == 11) return Moon(p);
    return 1.0;
}

// Coverage of a signed distance, smoothed over about one pixel.
float Fill(float d) {
    float edge = max(fwidth(d), 1e-4);
    return 1.0 - smoothstep(-edge, edge, d);
}

// A figure's eyes on the top of its body's front (object space, front -z): open, or shut as
// thin arcs while it waits. Returns the colour over `base` and how much of it is eye white.
vec4 Eyes(vec3 base, int face) {
    vec3 dir = normalize(vObjectPosition - vec3(0.0, 0.4, 0.0));
    vec3 result = base;
    float white = 0.0;
    for (int side = 0; side < 2; ++side) {
        float sx = side == 0 ? -1.0 : 1.0;
        vec3 eye = normalize(vec3(0.3 * sx, 0.2, -0.93));
        if (dot(dir, eye) <= 0.3) continue;
        // The offset from the eye's middle, flattened onto the body.
        vec3 across = normalize(cross(vec3(0.0, 1.0, 0.0), eye));
        vec3 up = cross(eye, across);
        vec2 q = vec2(dot(dir, across), dot(dir, up)) / dot(dir, eye);
        if (face == 1) {
            float w = Fill(length(q * vec2(1.0, 0.8)) - 0.2);
            float pupil = Fill(length(q - vec2(0.02 * sx, -0.02)) - 0.12);
            float glint = Fill(length(q - vec2(0.05 * sx, 0.05)) - 0.04);
            result = mix(result, vec3(1.0), w);
            result = mix(result, vec3(0.08, 0.08, 0.12), pupil);
            result = mix(result, vec3(1.0), glint);
            white = max(white, w);
        } else {
            // Shut: an arc curving down, like a sleeper's.
            float arc = abs(length(q - vec2(0.0, 0.1)) - 0.17) - 0.03;
            arc = max(arc, q.y - 0.05);
            result = mix(result, base * 0.3, Fill(arc));
        }
    }
    return vec4(result, white);
}

void main() {
    vec3 base = vColor.rgb;
    int emblem = int(vParams.y + 0.5);
    int face = int(vParams.w + 0.5);
    bool figure = uEmblemFacesCamera > 0.5;
    bool onHead = figure && vObjectPosition.y > 0.6;
    // A figure asleep is one waiting its turn (blocked): matte, its print faded, its outline dark,
    // so it reads as out of play next to a ready one of its own colour.
    bool waiting = figure && face == 2;
    // How much of the fragment is printed (emblem, eyes): printed parts stay bright in the shade.
    float printed = 0.0;
    if (emblem > 0 && (figure ? onHead : vObjectNormal.z < -0.35)) {
        vec2 p;
        if (figure) {
            vec3 d = vWorldPosition - vEmblemCentre.xyz;
            p = vec2(dot(d, uCameraRight), dot(d, uCameraUp)) / (uEmblemFrame.y * vEmblemCentre.w);
        } else {
            p = (vObjectPosition.xy - vec2(0.0, uEmblemFrame.x)) / uEmblemFrame.y;
        }
        float d = EmblemDistance(emblem, p);
        float luma = dot(base, vec3(0.299, 0.587, 0.114));
        bool darkOnLight = luma > 0.6;
        vec3 tone = darkOnLight ? base * 0.2 : mix(base, vec3(1.0), 0.92);
        // A light emblem gets a thin dark rim, so its edge stands out on every body colour.
        if (figure && !darkOnLight) base = mix(base, base * 0.5, Fill(d - 0.1));
        float fill = Fill(d) * (waiting ? 0.6 : 1.0);
        base = mix(base, tone, fill);
        if (!darkOnLight) printed = fill;
    }
    if (figure && !onHead && face > 0) {
        vec4 eyes = Eyes(base, face);
        base = eyes.rgb;
        printed = max(printed, eyes.a);
    }
    if (vParams.z > 0.5) {
        fragColor = vec4(base, vColor.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 toLight = -normalize(uLightDirection);
    float diffuse = max(dot(n, toLight), 0.0);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
    vec3 toEye = normalize(uCameraPosition - vWorldPosition);
    vec3 halfway = normalize(toLight + toEye);
    float smoothness = waiting ? 0.0 : vParams.x;
    float highlight = diffuse > 0.0 ? pow(max(dot(n, halfway), 0.0), mix(8.0, 96.0, smoothness)) * smoothness * 0.5 : 0.0;
    vec3 light = mix(ambient + uLightColor * diffuse, vec3(1.0), printed * 0.6);
    // Brighter than the screen shows: scale all three channels down together rather than clipping
    // each, so a strong colour keeps its hue in full light (a yellow does not bleach to lemon).
    vec3 lit = base * light;
    lit /= max(1.0, max(lit.r, max(lit.g, lit.b)));
    vec3 color = lit + uLightColor * highlight;
    fragColor = vec4(color, vColor.a);
}
)";

// Sky: one triangle over the whole screen, from the horizon colour at the bottom to the top colour.
const char* const kSkyVertex = R"(
out float vHeight;
void main() {
    vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
    vHeight = corner.y * 0.5 + 0.5;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// The vertex stage makes its corners from gl_VertexID alone: (-1,-1), (3,-1) and (-1,3), so no
// vertex buffer is needed and the part inside the screen covers all of it. vHeight reaches 2 at
// the upper corner, but that lies off screen; the visible range runs from 0 at the bottom edge to
// 1 at the top. With z and w both 1 the triangle sits on the far plane. Smoothstep keeps the
// colours nearly flat close to both edges: a quarter of the way up, the mix is about 0.16 rather
// than 0.25.
const char* const kSkyFragment = R"(
in float vHeight;
uniform vec3 uSkyTop;
uniform vec3 uSkyHorizon;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(uSkyHorizon, uSkyTop, smoothstep(0.0, 1.0, vHeight)), 1.0);
}
)";

// Soft shadows: a flat quad on the ground per shadow. Full darkness over the shadow's core (an
// ellipse, or a rectangle for a box), fading out smoothly over its spread.
const char* const kShadowVertex = R"(
layout(location = 0) in vec2 aCorner;          // -1..1
layout(location = 1) in vec4 aCentreOpacity;   // centre xyz, opacity
layout(location = 2) in vec4 aRadiiSpread;     // half sizes (x, z), spread, shape (0 round, 1 box)
uniform mat4 uViewProjection;
out vec2 vOffset;
flat out vec4 vShape;
flat out float vOpacity;
void main() {
    vOffset = aCorner * aRadiiSpread.xy;
    vShape = aRadiiSpread;
    vOpacity = aCentreOpacity.w;
    vec3 world = aCentreOpacity.xyz + vec3(vOffset.x, 0.004, vOffset.y);
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// The half sizes include the fade, so the core is what remains after taking off the spread; the
// floors keep the divisions from meeting zero. For a round shadow with half sizes 0.5 and spread
// 0.2 the core is 0.3. At 0.4 along x, length(q / core) - 1 is 0.333, times 0.3 gives 0.1 outside,
// so t is 0.5 and alpha is opacity * 0.47 * 0.5, about 0.24 of the opacity. The factor 1 - t
// brings the fade to exactly zero at t = 1, where the exponential alone would leave about 5
// percent and a visible rim.
const char* const kShadowFragment = R"(
in vec2 vOffset;
flat in vec4 vShape;
flat in float vOpacity;
uniform vec3 uShadowColor;
out vec4 fragColor;
void main() {
    float spread = max(vShape.z, 1e-3);
    vec2 core = max(vShape.xy - vec2(spread), vec2(1e-3));
    vec2 q = abs(vOffset);
    // How far outside the core, in world units.
    float outside = vShape.w > 0.5 ? length(max(q - core, 0.0))
                                   : max(length(q / core) - 1.0, 0.0) * min(core.x, core.y);
    float t = clamp(outside / spread, 0.0, 1.0);
    float alpha = vOpacity * exp(-3.0 * t * t) * (1.0 - t);
    if (alpha <= 0.002) discard;
    fragColor = vec4(uShadowColor, alpha);
}
)";

// Particles: camera-facing squares with a soft round edge.
const char* const kParticleVertex = R"(
layout(location = 0) in vec2 aCorner;          // -0.5..0.5
layout(location = 1) in vec4 aPositionSize;    // world position, size
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner * 2.0;
    vColor = aColor;
    vec3 world = aPositionSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aPositionSize.w;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Corners come in as -0.5..0.5, so the size is the full side of the square; doubling them makes
// the distance from the middle 1 at the middle of each side. Up to 0.55 the particle has its full
// alpha, at 0.775 half of it, and from 1 outwards none, so the square's corners, at about 1.41,
// are discarded and the outline is a circle. The colour goes out without being multiplied by
// alpha, so blending has to weight it by source alpha.
const char* const kParticleFragment = R"(
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float alpha = vColor.a * (1.0 - smoothstep(0.55, 1.0, length(vCorner)));
    if (alpha <= 0.0) discard;
    fragColor = vec4(vColor.rgb, alpha);
}
)";

// Text in the world: glyph quads already placed in world space, tinted, depth tested.
const char* const kWorldTextVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The glyph texture is white with coverage in its alpha, so the product is the text's own colour
// with alpha cut down by coverage. The discard matters because these quads are depth tested:
// without it the clear area around a letter could still write depth and hide what is drawn behind
// it later. With an opaque tint, a coverage of 2 out of 255 is dropped and 3 is kept. Edge pixels
// above the limit stay partly clear, so they still need blending to look smooth.
const char* const kWorldTextFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 color = texture(uTexture, vUv) * vColor;
    if (color.a < 0.01) discard;
    fragColor = color;
}
)";

// UI: textured, tinted triangles in screen pixels (origin lower-left).
const char* const kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One product serves all kinds of UI item: a picture is tinted, a glyph takes the vertex colour
// through its alpha, and a plain white texture gives a solid colour. Because solid boxes need no
// program of their own, a run has to end only where the texture or clip changes. The vertex stage
// maps pixel 0 to -1 and the screen size to 1, so x = 960 on a screen 1920 wide lands at 0.
// Everything gets the same depth, so stacking has to come from the order of the triangles, not
// from z.
const char* const kUiFragment = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

}  // namespace engine::glsl
