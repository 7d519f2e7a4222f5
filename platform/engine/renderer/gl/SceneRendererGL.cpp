#include "SceneRendererGL.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <deque>
#include <limits>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "../../TVTypes.h"
#include "../../core/Transform.h"
#include "GLObjects.h"
#include "GLPassTimer.h"
#include "GLProgram.h"
#include "GLStream.h"

namespace tvcore {

namespace {

constexpr int kMaxJoints = 64;
constexpr int kMaxLights = 8;
// The glow is a blur: its surface is drawn at a quarter of each side of the size the game
// asked for (which the game keeps seeing), blurred at that size and stretched over the frame
// with bilinear filtering.
constexpr int kGlowDivisor = 4;
constexpr std::size_t kFlushTriangles = 8000;

// The object program comes in variants: SKINNED blends the vertex between joints, SHADOW
// draws only depth (for the shadow map, seen from the light), RECEIVE darkens what the
// shadow map says the light does not reach (drawn again over the object), SHADOWED draws the
// object with that darkening in one pass, FOG blends toward the fog colour (a view without
// fog takes the variant without it: every instruction of the pixel program counts on a
// software rasteriser); LIGHTS is the number of lights the lit variants add up, a constant so
// that the loop unrolls (llvmpipe runs vertex programs on the calling thread, where a loop
// over a uniform count through indexed uniforms was measured to cost that thread a quarter
// more time per frame). The alpha test stays a run-time choice in
// every variant: llvmpipe was measured to shade a frame of this kind markedly slower with
// programs that cannot drop pixels.
const char* kObjectVS = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColour;
layout(location = 4) in vec4 aJoints;
layout(location = 5) in vec4 aWeights;
layout(location = 6) in mat4 aWorld;   // per instance: the object's placement (6..9)
layout(location = 10) in vec4 aTint;   // per instance: the object's colour and alpha
uniform mat4 uNode;
uniform mat4 uViewProj;
#ifdef SKINNED
uniform mat4 uJoints[64];
#endif
uniform vec2 uUVScale;
uniform vec4 uColour;
#if defined(RECEIVE) || defined(SHADOWED)
uniform mat4 uLightViewProj;
out vec4 vLightPos;
#endif
#if !defined(SHADOW) && !defined(RECEIVE)
// Lighting and fog are worked out per vertex and interpolated: on a software rasteriser
// every instruction of the pixel program counts, and the look of the scenes allows it.
uniform bool uLit;
uniform vec3 uAmbient;
uniform vec3 uDiffuse;
uniform vec3 uEmissive;
#if LIGHTS > 0
uniform vec4 uLightPos[LIGHTS];
uniform vec3 uLightColour[LIGHTS];
uniform float uLightRange[LIGHTS];
#endif
#ifdef FOG
uniform float uFogStart;
uniform float uFogEnd;
uniform vec3 uEye;
out float vFog;
#endif
#endif
out vec2 vUV;
out vec4 vColour;
void main() {
  mat4 m = uNode;
#ifdef SKINNED
  float total = aWeights.x + aWeights.y + aWeights.z + aWeights.w;
  if (total > 0.0) {
    m = aWeights.x * uJoints[int(aJoints.x)] + aWeights.y * uJoints[int(aJoints.y)] +
        aWeights.z * uJoints[int(aJoints.z)] + aWeights.w * uJoints[int(aJoints.w)];
  }
#endif
  mat4 w = aWorld * m;
  vec4 wp = w * vec4(aPos, 1.0);
  vUV = aUV * uUVScale;
  vColour = aColour * aTint;
#if defined(RECEIVE) || defined(SHADOWED)
  vLightPos = uLightViewProj * wp;
#endif
#if !defined(SHADOW) && !defined(RECEIVE)
  vec3 light = vec3(1.0);
  if (uLit) {
    vec3 n = normalize(mat3(w) * aNormal);
    light = uAmbient + uEmissive;
#if LIGHTS > 0
    for (int i = 0; i < LIGHTS; ++i) {
      vec3 l;
      float att = 1.0;
      if (uLightPos[i].w == 0.0) {
        l = -normalize(uLightPos[i].xyz);
      } else {
        vec3 d = uLightPos[i].xyz - wp.xyz;
        float dist = length(d);
        att = uLightRange[i] > 0.0 ? clamp(1.0 - dist / uLightRange[i], 0.0, 1.0) : 0.0;
        l = dist > 0.0 ? d / dist : vec3(0.0, 1.0, 0.0);
      }
      light += uDiffuse * uLightColour[i] * max(dot(n, l), 0.0) * att;
    }
#endif
  }
  // The light and the material's colour go into the vertex colour: the pixel program then
  // has one product left besides the picture and the fog.
  vColour = vec4(vColour.rgb * light, vColour.a) * uColour;
#ifdef FOG
  vFog = clamp((length(wp.xyz - uEye) - uFogStart) / (uFogEnd - uFogStart), 0.0, 1.0);
#endif
#endif
  gl_Position = uViewProj * wp;
}
)";

const char* kObjectFS = R"(
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uTex;
uniform bool uHasTex;
uniform vec4 uColour;
uniform float uAlphaRef;
#if defined(RECEIVE) || defined(SHADOWED)
in vec4 vLightPos;
uniform sampler2DShadow uShadowMap;
uniform float uShadowBias;
// How much the light reaches a point: 1 where the shadow map holds nothing nearer the light
// (or the point lies outside the map), else the filtered share of the map's samples that let
// it through.
float LightReaching() {
  if (vLightPos.w <= 0.0) return 1.0;
  vec3 p = vLightPos.xyz / vLightPos.w * 0.5 + 0.5;
  if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) return 1.0;
  float lit = texture(uShadowMap, vec3(p.xy, p.z - uShadowBias));
  return lit > 0.99 ? 1.0 : lit;
}
#endif
#if defined(FOG) && !defined(RECEIVE)
in float vFog;
uniform vec3 uFogColour;
#endif
out vec4 fragColour;
void main() {
#ifdef SHADOW
  fragColour = vec4(0.0, 0.0, 0.0, 1.0);
#elif defined(RECEIVE)
  vec4 base = vColour * uColour;
  if (uHasTex) base *= texture(uTex, vUV);
  if (uAlphaRef >= 0.0 && base.a < uAlphaRef) discard;
  float lit = LightReaching();
  if (lit == 1.0) discard;
  fragColour = vec4(0.0, 0.0, 0.0, 0.45 * (1.0 - lit));
#else
  // An object without a picture samples a white one.
  vec4 base = texture(uTex, vUV) * vColour;
  if (uAlphaRef >= 0.0 && base.a < uAlphaRef) discard;
#ifdef FOG
  fragColour = vec4(mix(base.rgb, uFogColour, vFog), base.a);
#else
  fragColour = base;
#endif
#ifdef SHADOWED
  // As the darkening drawn over the finished pixel would leave it: a share of 0.45 of black
  // where no light reaches, over the colour as the picture holds it (at most white).
  fragColour.rgb = clamp(fragColour.rgb, 0.0, 1.0) * (1.0 - 0.45 * (1.0 - LightReaching()));
#endif
#endif
}
)";

// Textured, coloured triangles in clip space after uMVP (sky, particles, glow quads).
const char* kFlatVS = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColour;
uniform mat4 uMVP;
out vec2 vUV;
out vec4 vColour;
void main() {
  vUV = aUV;
  vColour = aColour;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kFlatFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uTex;
uniform bool uHasTex;
out vec4 fragColour;
void main() {
  vec4 c = vColour;
  if (uHasTex) c *= texture(uTex, vUV);
  fragColour = c;
}
)";

// One direction of a separable blur; uStep is the distance between taps in texture units.
const char* kBlurFS = R"(#version 330 core
in vec2 vUV;
in vec4 vColour;
uniform sampler2D uTex;
uniform vec2 uStep;
out vec4 fragColour;
void main() {
  const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
  vec4 c = texture(uTex, vUV) * w[0];
  for (int i = 1; i < 5; ++i) {
    c += texture(uTex, vUV + uStep * float(i)) * w[i];
    c += texture(uTex, vUV - uStep * float(i)) * w[i];
  }
  fragColour = c;
}
)";

GLuint Link(const char* vs, const char* fs) { return LinkProgram(vs, fs, "3D renderer"); }

struct FlatVertex {
  glm::vec3 Pos;
  glm::vec2 UV;
  glm::vec4 Colour;
};

// The GPU copy of a model's or a terrain's vertices and indices, in the data's GPU slot.
struct GpuGeometry final : GpuResource {
  explicit GpuGeometry(const std::shared_ptr<GLTrash>& trash) : Owner(trash.get()), Vao(trash), Vbo(trash), Ebo(trash) {}
  const GLTrash* Owner;
  GLVertexArray Vao;
  GLBuffer Vbo, Ebo;
  GLsizei IndexCount = 0;
};

// Bilinear filtering and edge clamping for the bound texture: the render targets that are
// read back as pictures.
void LinearClampTexture() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

struct Surface {
  int Width = 0, Height = 0;  // the size drawn at (a quarter of each side of the asked size)
  int AskedWidth = 0, AskedHeight = 0;
  GLuint Fbo = 0, Colour = 0, Depth = 0;
  GLuint GlowFbo[2] = {0, 0}, GlowTex[2] = {0, 0};
  bool HasGlow = false;
  // The part of the surface drawn into since it began (pixels from the bottom-left corner,
  // x0 <= x < x1): outside it the surface holds its clear colour, and the glow's blur and
  // composite need go no further than the blur reaches beyond it.
  int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  int GlowX0 = 0, GlowY0 = 0, GlowX1 = 0, GlowY1 = 0;  // where the glow can be other than black
  bool Drawn() const { return X1 > X0 && Y1 > Y0; }
  void MarkAll() {
    X0 = Y0 = 0;
    X1 = Width;
    Y1 = Height;
  }
};

// Uniform locations of the object program.
struct ObjectUniforms {
  GLint Node, ViewProj, Joints, UVScale, Tex, HasTex, Colour, Lit, Ambient, Diffuse,
      Emissive, LightPos, LightColour, LightRange, FogColour, FogStart, FogEnd, Eye,
      AlphaRef, LightViewProj, ShadowMap, ShadowBias;
};

// One variant of the object program, with the view whose uniforms it holds.
struct ObjectProgram {
  GLuint Id = 0;
  ObjectUniforms U{};
  std::uint64_t ViewSerial = 0;
};
enum : int {
  kVariantSkinned = 1,
  kVariantShadow = 2,
  kVariantReceive = 4,
  kVariantFog = 8,
  kVariantShadowed = 16,
  kVariants = 32
};

// The six planes of a view-projection matrix (inside: dot(plane, point) >= 0).
struct Frustum {
  glm::vec4 Planes[6];
  explicit Frustum(const glm::mat4& vp) {
    const glm::vec4 r0(vp[0][0], vp[1][0], vp[2][0], vp[3][0]), r1(vp[0][1], vp[1][1], vp[2][1], vp[3][1]),
        r2(vp[0][2], vp[1][2], vp[2][2], vp[3][2]), r3(vp[0][3], vp[1][3], vp[2][3], vp[3][3]);
    Planes[0] = r3 + r0;
    Planes[1] = r3 - r0;
    Planes[2] = r3 + r1;
    Planes[3] = r3 - r1;
    Planes[4] = r3 + r2;
    Planes[5] = r3 - r2;
  }
  bool Outside(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const glm::vec4& p : Planes) {
      const glm::vec3 v(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
      if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0.0f) return true;
    }
    return false;
  }
};

}  // namespace

struct SceneRendererGL::Impl {
  // Each variant of the object program, for each number of lights (the lit variants loop
  // over exactly that many, unrolled); made on first use.
  ObjectProgram Programs[kVariants][kMaxLights + 1];
  GLuint FlatProgram = 0, BlurProgram = 0;
  std::unique_ptr<GLStream> Stream;
  GLuint FlatVao = 0;
  GLint FlatMVP = -1, FlatTex = -1, FlatHasTex = -1;
  GLuint WhiteTexture = 0;
  // Model and terrain textures tile (the 2D textures clamp), filtered by the scene's
  // texture filter level 0..4: nearest, bilinear, trilinear, then 4x and 16x anisotropic.
  GLuint RepeatSamplers[5] = {0, 0, 0, 0, 0};
  // Particles face the eye: a picture on them is never seen at a slant, so the anisotropic
  // levels (3, 4) would sample it many times over for what trilinear filtering gives.
  GLuint FacingSampler = 0;
  int TextureFilter = 1;
  std::shared_ptr<GLTrash> Trash;
  std::unordered_map<int, Surface> Surfaces;
  int ActiveSurface = 0;  // 0: drawing into the frame
  bool SkippingSurface = false;  // inside a surface whose glow the frame does not show
  std::vector<int> ShownGlows;
  Target Frame;           // the frame's target, as given while no surface was active
  std::vector<FlatVertex> Scratch;

  Surface* DrawingSurface() {
    if (ActiveSurface == 0) return nullptr;
    auto it = Surfaces.find(ActiveSurface);
    return it == Surfaces.end() ? nullptr : &it->second;
  }

  // Adds what a world box covers on the screen to the part of the active surface drawn into;
  // a box reaching behind the eye takes the whole surface.
  void MarkSurface(const glm::mat4& viewProj, const glm::vec3& lo, const glm::vec3& hi) {
    Surface* s = DrawingSurface();
    if (!s || (s->X0 == 0 && s->Y0 == 0 && s->X1 == s->Width && s->Y1 == s->Height)) return;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (int c = 0; c < 8; ++c) {
      const glm::vec4 p = viewProj * glm::vec4(c & 1 ? hi.x : lo.x, c & 2 ? hi.y : lo.y, c & 4 ? hi.z : lo.z, 1.0f);
      if (p.w <= 1e-4f) {
        s->MarkAll();
        return;
      }
      x0 = std::min(x0, p.x / p.w);
      x1 = std::max(x1, p.x / p.w);
      y0 = std::min(y0, p.y / p.w);
      y1 = std::max(y1, p.y / p.w);
    }
    auto px = [](float ndc, int size) {
      return static_cast<int>(std::clamp((ndc + 1.0f) * 0.5f * static_cast<float>(size), -1.0f, size + 1.0f));
    };
    const int ax0 = std::max(0, px(x0, s->Width) - 1), ax1 = std::min(s->Width, px(x1, s->Width) + 2);
    const int ay0 = std::max(0, px(y0, s->Height) - 1), ay1 = std::min(s->Height, px(y1, s->Height) + 2);
    if (ax1 <= ax0 || ay1 <= ay0) return;
    if (!s->Drawn()) {
      s->X0 = ax0, s->Y0 = ay0, s->X1 = ax1, s->Y1 = ay1;
    } else {
      s->X0 = std::min(s->X0, ax0), s->Y0 = std::min(s->Y0, ay0);
      s->X1 = std::max(s->X1, ax1), s->Y1 = std::max(s->Y1, ay1);
    }
  }
  void MarkWholeSurface() {
    if (Surface* s = DrawingSurface()) s->MarkAll();
  }

  GLPassTimer* Timer;

  Impl(std::shared_ptr<GLTrash> trash, GLPassTimer* timer) : Trash(std::move(trash)), Timer(timer) {
    FlatProgram = Link(kFlatVS, kFlatFS);
    BlurProgram = Link(kFlatVS, kBlurFS);
    FlatMVP = glGetUniformLocation(FlatProgram, "uMVP");
    FlatTex = glGetUniformLocation(FlatProgram, "uTex");
    FlatHasTex = glGetUniformLocation(FlatProgram, "uHasTex");
    Stream = std::make_unique<GLStream>();
    glGenVertexArrays(1, &FlatVao);
    glBindVertexArray(FlatVao);
    glBindBuffer(GL_ARRAY_BUFFER, Stream->Buffer());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, Pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, UV)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(FlatVertex), reinterpret_cast<void*>(offsetof(FlatVertex, Colour)));
    glBindVertexArray(0);
    const unsigned char white[4] = {255, 255, 255, 255};
    glGenTextures(1, &WhiteTexture);
    glBindTexture(GL_TEXTURE_2D, WhiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenSamplers(5, RepeatSamplers);
    glGenSamplers(1, &FacingSampler);
    glSamplerParameteri(FacingSampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(FacingSampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(FacingSampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(FacingSampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    float maxAnisotropy = 0.0f;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    for (int level = 0; level < 5; ++level) {
      const GLuint smp = RepeatSamplers[level];
      glSamplerParameteri(smp, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glSamplerParameteri(smp, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glSamplerParameteri(smp, GL_TEXTURE_MAG_FILTER, level == 0 ? GL_NEAREST : GL_LINEAR);
      glSamplerParameteri(smp, GL_TEXTURE_MIN_FILTER,
                          level == 0 ? GL_NEAREST : level == 1 ? GL_LINEAR : GL_LINEAR_MIPMAP_LINEAR);
      if (maxAnisotropy > 0.0f && level >= 3)
        glSamplerParameterf(smp, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::min(level == 3 ? 4.0f : 16.0f, maxAnisotropy));
    }
  }

  ~Impl() {
    for (auto& [k, s] : Surfaces) FreeSurface(s);
    for (auto& byLights : Programs)
      for (ObjectProgram& pr : byLights)
        if (pr.Id) glDeleteProgram(pr.Id);
    glDeleteFramebuffers(1, &ShadowFbo);
    glDeleteTextures(1, &ShadowMap);
    glDeleteProgram(FlatProgram);
    glDeleteProgram(BlurProgram);
    glDeleteVertexArrays(1, &FlatVao);
    Stream.reset();
    glDeleteTextures(1, &WhiteTexture);
    glDeleteSamplers(5, RepeatSamplers);
    glDeleteSamplers(1, &FacingSampler);
    FreeLowTargets();
  }

  static void FreeSurface(Surface& s) {
    glDeleteFramebuffers(1, &s.Fbo);
    glDeleteTextures(1, &s.Colour);
    glDeleteRenderbuffers(1, &s.Depth);
    glDeleteFramebuffers(2, s.GlowFbo);
    glDeleteTextures(2, s.GlowTex);
  }

  // The GPU copy of a model's or a terrain's vertices and indices, made on first use into the
  // data's GPU slot (and made anew when another renderer's copy is there). `layout`
  // describes one vertex.
  template <class Vertex, class Layout>
  const GpuGeometry& GeometryOf(const GpuSlot& slot, const std::vector<Vertex>& vertices,
                                const std::vector<uint32_t>& indices, Layout layout) {
    if (auto* held = dynamic_cast<const GpuGeometry*>(slot.Get()); held && held->Owner == Trash.get()) return *held;
    auto g = std::make_unique<GpuGeometry>(Trash);
    glBindVertexArray(g->Vao);
    glBindBuffer(GL_ARRAY_BUFFER, g->Vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(Vertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g->Ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    layout([](GLuint i, GLint n, size_t off) {
      glEnableVertexAttribArray(i);
      glVertexAttribPointer(i, n, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(off));
    });
    glBindVertexArray(0);
    g->IndexCount = static_cast<GLsizei>(indices.size());
    const GpuGeometry& made = *g;
    slot.Set(std::move(g));
    return made;
  }

  const GpuGeometry& ModelGeometry(const std::shared_ptr<const ModelData>& model) {
    return GeometryOf(model->Gpu, model->Vertices, model->Indices, [](auto attr) {
      attr(0, 3, offsetof(ModelVertex, Position));
      attr(1, 3, offsetof(ModelVertex, Normal));
      attr(2, 2, offsetof(ModelVertex, UV));
      attr(3, 4, offsetof(ModelVertex, Colour));
      attr(4, 4, offsetof(ModelVertex, Joints));
      attr(5, 4, offsetof(ModelVertex, Weights));
    });
  }

  const GpuGeometry& TerrainGeometry(const std::shared_ptr<const TerrainData>& terrain) {
    return GeometryOf(terrain->Gpu, terrain->Vertices(), terrain->Indices(), [](auto attr) {
      attr(0, 3, offsetof(TerrainVertex, Position));
      attr(1, 3, offsetof(TerrainVertex, Normal));
      attr(2, 2, offsetof(TerrainVertex, UV));
      glVertexAttrib4f(3, 1, 1, 1, 1);
      glVertexAttrib4f(4, 0, 0, 0, 0);
      glVertexAttrib4f(5, 0, 0, 0, 0);
    });
  }

  Surface& GetSurface(int id, int askedW, int askedH) {
    Surface& s = Surfaces[id];
    if (s.Fbo && s.AskedWidth == askedW && s.AskedHeight == askedH) return s;
    if (s.Fbo) FreeSurface(s);
    s = Surface{};
    s.AskedWidth = askedW;
    s.AskedHeight = askedH;
    const int w = std::max(1, askedW / kGlowDivisor), h = std::max(1, askedH / kGlowDivisor);
    s.Width = w;
    s.Height = h;
    glGenTextures(1, &s.Colour);
    glBindTexture(GL_TEXTURE_2D, s.Colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    LinearClampTexture();
    glGenRenderbuffers(1, &s.Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, s.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &s.Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, s.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.Colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, s.Depth);
    glGenTextures(2, s.GlowTex);
    glGenFramebuffers(2, s.GlowFbo);
    for (int i = 0; i < 2; ++i) {
      glBindTexture(GL_TEXTURE_2D, s.GlowTex[i]);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
      LinearClampTexture();
      glBindFramebuffer(GL_FRAMEBUFFER, s.GlowFbo[i]);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, s.GlowTex[i], 0);
      glClearColor(0, 0, 0, 0);
      glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    return s;
  }

  bool Shown(int surface) const {
    return std::find(ShownGlows.begin(), ShownGlows.end(), surface) != ShownGlows.end();
  }

  // Binds the frame or the surface being drawn into.
  void BindTarget(const Target& frame) {
    if (ActiveSurface != 0) {
      auto it = Surfaces.find(ActiveSurface);
      if (it != Surfaces.end()) {
        glBindFramebuffer(GL_FRAMEBUFFER, it->second.Fbo);
        glViewport(0, 0, it->second.Width, it->second.Height);
        return;
      }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, frame.Framebuffer);
    glViewport(frame.X, frame.Y, frame.Width, frame.Height);
  }

  void BindTexture(unsigned tex) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : WhiteTexture);
  }

  // Binds a model's or a landscape's picture with the scene's filtering (the texture store
  // made mipmaps for the levels that use them when it last handed the texture out, at the
  // level in force when the frame is drawn). The white picture that stands for none reads the
  // same through any filtering: it takes the plainest (a software rasteriser took forty times
  // as long over alpha-tested objects without a picture with anisotropic filtering in an
  // antialiased frame).
  void BindObjectPicture(unsigned tex) {
    BindTexture(tex);
    glBindSampler(0, RepeatSamplers[tex ? std::clamp(TextureFilter, 0, 4) : 0]);
  }

  void SetViewUniforms(ObjectProgram& pr, const ViewSetup& v) {
    if (v.Serial != 0 && v.Serial == pr.ViewSerial) return;
    pr.ViewSerial = v.Serial;
    const ObjectUniforms& U = pr.U;
    const glm::mat4 vp = v.Projection * v.View;
    glUniformMatrix4fv(U.ViewProj, 1, GL_FALSE, glm::value_ptr(vp));
    glUniform3fv(U.Eye, 1, glm::value_ptr(v.Eye));
    glUniform3fv(U.FogColour, 1, glm::value_ptr(glm::vec3(v.FogColour)));
    glUniform1f(U.FogStart, v.FogStart);
    glUniform1f(U.FogEnd, v.FogEnd);
    const int n = std::min<int>(static_cast<int>(v.Lights.size()), kMaxLights);
    glm::vec4 pos[kMaxLights];
    glm::vec3 col[kMaxLights];
    float range[kMaxLights];
    for (int i = 0; i < n; ++i) {
      const auto& l = v.Lights[i];
      pos[i] = l.Directional ? glm::vec4(l.Direction, 0.0f) : glm::vec4(l.Position, 1.0f);
      col[i] = l.Colour;
      range[i] = l.Range;
    }
    if (n > 0) {
      glUniform4fv(U.LightPos, n, glm::value_ptr(pos[0]));
      glUniform3fv(U.LightColour, n, glm::value_ptr(col[0]));
      glUniform1fv(U.LightRange, n, range);
    }
  }

  // Placement and colour of one drawn copy of a model.
  struct Instance {
    glm::mat4 World;
    glm::vec4 Tint;
  };
  std::vector<Instance> Instances;

  // Points the per-instance attributes of the bound vertex array at instances in the stream.
  void BindInstances(std::size_t offset) {
    glBindBuffer(GL_ARRAY_BUFFER, Stream->Buffer());
    for (GLuint c = 0; c < 4; ++c) {
      glEnableVertexAttribArray(6 + c);
      glVertexAttribPointer(6 + c, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                            reinterpret_cast<void*>(offset + offsetof(Instance, World) + c * sizeof(glm::vec4)));
      glVertexAttribDivisor(6 + c, 1);
    }
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), reinterpret_cast<void*>(offset + offsetof(Instance, Tint)));
    glVertexAttribDivisor(10, 1);
  }

  ObjectProgram& Program(int variant, int lights) {
    ObjectProgram& pr = Programs[variant][lights];
    if (pr.Id) return pr;
    std::string defines = "#version 330 core\n#define LIGHTS " + std::to_string(lights) + "\n";
    if (variant & kVariantSkinned) defines += "#define SKINNED 1\n";
    if (variant & kVariantShadow) defines += "#define SHADOW 1\n";
    if (variant & kVariantReceive) defines += "#define RECEIVE 1\n";
    if (variant & kVariantFog) defines += "#define FOG 1\n";
    if (variant & kVariantShadowed) defines += "#define SHADOWED 1\n";
    pr.Id = Link((defines + kObjectVS).c_str(), (defines + kObjectFS).c_str());
    auto loc = [&](const char* n) { return glGetUniformLocation(pr.Id, n); };
    pr.U = {loc("uNode"), loc("uViewProj"), loc("uJoints"), loc("uUVScale"), loc("uTex"), loc("uHasTex"),
            loc("uColour"), loc("uLit"), loc("uAmbient"), loc("uDiffuse"), loc("uEmissive"),
            loc("uLightPos"), loc("uLightColour"), loc("uLightRange"), loc("uFogColour"),
            loc("uFogStart"), loc("uFogEnd"), loc("uEye"), loc("uAlphaRef"), loc("uLightViewProj"),
            loc("uShadowMap"), loc("uShadowBias")};
    return pr;
  }

  // Makes a variant of the object program current with the view and the group's settings.
  const ObjectUniforms& UseProgram(int variant, const ViewSetup& v, const DrawObjectStep& d) {
    const bool lit = !(variant & (kVariantShadow | kVariantReceive));
    if (lit && v.Fog && v.FogEnd > v.FogStart) variant |= kVariantFog;
    ObjectProgram& pr = Program(variant, lit ? std::min<int>(static_cast<int>(v.Lights.size()), kMaxLights) : 0);
    glUseProgram(pr.Id);
    SetViewUniforms(pr, v);
    const ObjectUniforms& U = pr.U;
    glUniform1i(U.Tex, 0);
    glUniform2fv(U.UVScale, 1, glm::value_ptr(d.TextureScale));
    glUniform1i(U.Lit, d.Lit ? 1 : 0);
    const MaterialColours m = d.HasMaterial ? d.Material : MaterialColours{};
    glUniform3fv(U.Ambient, 1, glm::value_ptr(glm::vec3(v.Ambient) * glm::vec3(m.Ambient)));
    glUniform3fv(U.Diffuse, 1, glm::value_ptr(glm::vec3(m.Diffuse)));
    glUniform3fv(U.Emissive, 1, glm::value_ptr(glm::vec3(m.Emissive)));
    glUniform1f(U.AlphaRef, d.AlphaTest ? d.AlphaRef : -1.0f);
    if (variant & (kVariantReceive | kVariantShadowed)) {
      glUniformMatrix4fv(U.LightViewProj, 1, GL_FALSE, glm::value_ptr(LightViewProj));
      glUniform1i(U.ShadowMap, 1);
      glUniform1f(U.ShadowBias, ShadowBias);
      glActiveTexture(GL_TEXTURE1);
      glBindTexture(GL_TEXTURE_2D, ShadowMap);
      glActiveTexture(GL_TEXTURE0);
    }
    return U;
  }

  // Triangles handed to the driver since it was last told to start on them.
  std::size_t Unflushed = 0;

  // llvmpipe shades a batch of work only once it is flushed, and meanwhile the calling
  // thread goes on preparing the next one; handing work over in pieces of a few thousand
  // triangles keeps both busy.
  void CountWork(std::size_t triangles) {
    Unflushed += triangles;
    if (Unflushed >= kFlushTriangles) {
      glFlush();
      Unflushed = 0;
    }
  }

  // Whether a landscape hides every pixel of the view: every ray from the eye through the
  // picture meets the ground between the near and the far plane. The ground is a continuous
  // height field over its grid, so a ray that starts above its highest point and reaches its
  // lowest height over the grid (staying over the grid all the way, which the grid's
  // convexity gives when both ends are over it) must cross it. The rays through the
  // picture's corners decide for all the rays between them.
  static bool CoversView(const TerrainData& terrain, const glm::mat4& world, const ViewSetup& v) {
    if (terrain.Chunks().empty() || std::abs(glm::determinant(world)) < 1e-12f) return false;
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const TerrainChunk& c : terrain.Chunks()) {
      lo = glm::min(lo, c.Lo);
      hi = glm::max(hi, c.Hi);
    }
    const glm::mat4 toLocal = glm::inverse(world);
    const glm::mat4 fromClip = glm::inverse(v.Projection * v.View);
    const glm::vec3 eye = glm::vec3(toLocal * glm::vec4(v.Eye, 1.0f));
    auto over = [&](const glm::vec3& p) { return p.x >= lo.x && p.x <= hi.x && p.z >= lo.z && p.z <= hi.z; };
    if (eye.y <= hi.y || !over(eye)) return false;
    // The depth along the view of a local point.
    const glm::vec3 forward(v.View[0][2], v.View[1][2], v.View[2][2]);
    auto depth = [&](const glm::vec3& local) {
      return glm::dot(glm::vec3(world * glm::vec4(local, 1.0f)) - v.Eye, forward);
    };
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
      const glm::vec4 f = fromClip * glm::vec4(corner, 1.0f, 1.0f);
      if (std::abs(f.w) < 1e-12f) return false;
      const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(glm::vec3(f) / f.w, 1.0f)) - eye;
      if (dir.y >= 0.0f) return false;
      const glm::vec3 top = eye + dir * ((hi.y - eye.y) / dir.y), bottom = eye + dir * ((lo.y - eye.y) / dir.y);
      if (!over(bottom) || std::abs(depth(top)) <= v.Near || std::abs(depth(bottom)) >= v.Far) return false;
    }
    return true;
  }

  // Draws copies of one model (or one landscape) that share everything but their placement
  // and colour: `group` holds them, the first one giving the shared settings. `pass` is 0,
  // or kVariantShadow for the shadow map's depth, or kVariantReceive for the darkening.
  void DrawGroup(const std::vector<const DrawObjectStep*>& group, const ViewSetup& v, const Frustum& frustum,
                 const TextureLookup& textures, int pass = 0) {
    const bool depthOnly = pass == kVariantShadow;
    if (group.empty()) return;
    // Receivers of a folded shadow pass are drawn darkened where the light does not reach.
    const int shadowed = pass == 0 && Darkened(*group.front()) ? kVariantShadowed : 0;
    const DrawObjectStep& d = *group.front();
    if (d.ObjectKind == DrawObjectStep::Landscape ? !d.Terrain : !d.Model) return;
    if (Timer->On()) {
      Timer->Kind(pass == kVariantShadow || pass == kVariantReceive ? "shadows"
                  : d.ObjectKind == DrawObjectStep::Landscape
                      ? "landscape"
                      : Timer->ObjectKind(d.Key, d.ObjectKind == DrawObjectStep::Actor ? "actors" : "meshes"));
    }
    Instances.clear();
    for (const DrawObjectStep* o : group) Instances.push_back({o->World, o->Colour});
    const std::size_t offset = Stream->Push(Instances.data(), Instances.size() * sizeof(Instance), sizeof(Instance));
    const auto count = static_cast<GLsizei>(Instances.size());

    if (d.ObjectKind == DrawObjectStep::Landscape) {
      // Ground with holes cut by the alpha test covers nothing.
      if (pass == 0 && PendingSky && &v == PendingSkyView && !DrawingSurface() && !GroundCoversView && !d.AlphaTest)
        GroundCoversView = CoversView(*d.Terrain, d.World, v);
      const ObjectUniforms& U = UseProgram(pass | shadowed, v, d);
      const GpuGeometry& g = TerrainGeometry(d.Terrain);
      const unsigned tex = d.Texture ? textures(d.Texture) : 0;
      BindObjectPicture(tex);
      glUniform1i(U.HasTex, tex ? 1 : 0);
      glUniform4f(U.Colour, 1.0f, 1.0f, 1.0f, 1.0f);
      glUniformMatrix4fv(U.Node, 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
      glDisable(GL_CULL_FACE);  // the ground shows from both sides
      glBindVertexArray(g.Vao);
      BindInstances(offset);
      // Only the chunks in view; runs of neighbouring chunks go in one call.
      uint32_t runFirst = 0, runCount = 0;
      auto flush = [&] {
        if (runCount) {
          glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(runCount), GL_UNSIGNED_INT,
                                  reinterpret_cast<void*>(static_cast<size_t>(runFirst) * sizeof(uint32_t)), 1);
          Timer->Draw(runCount / 3);
          CountWork(runCount / 3);
        }
        runCount = 0;
      };
      auto add = [&](uint32_t first, uint32_t indices) {
        if (runCount && runFirst + runCount == first) {
          runCount += indices;
        } else {
          flush();
          runFirst = first;
          runCount = indices;
        }
      };
      for (const TerrainChunk& c : d.Terrain->Chunks()) {
        glm::vec3 lo, hi;
        TransformBox(d.World, c.Lo, c.Hi, lo, hi);
        if (depthOnly) {
          add(c.FirstIndex, c.IndexCount);
          continue;
        }
        if (frustum.Outside(lo, hi)) {
          flush();
          continue;
        }
        // A chunk in view: only its rows in view (the vertex work of a row is paid on the
        // drawing thread whether or not it lands on the screen).
        const std::size_t rows = c.RowHeights.size();
        const float depth = rows ? (c.Hi.z - c.Lo.z) / static_cast<float>(rows) : 0.0f;
        for (std::size_t r = 0; r < rows; ++r) {
          const glm::vec3 rowLo(c.Lo.x, c.RowHeights[r].x, c.Lo.z + depth * static_cast<float>(r));
          const glm::vec3 rowHi(c.Hi.x, c.RowHeights[r].y, c.Lo.z + depth * static_cast<float>(r + 1));
          TransformBox(d.World, rowLo, rowHi, lo, hi);
          if (frustum.Outside(lo, hi)) flush();
          else add(c.FirstIndex + static_cast<uint32_t>(r) * c.RowIndexCount, c.RowIndexCount);
        }
        if (!rows) add(c.FirstIndex, c.IndexCount);
      }
      flush();
      return;
    }
    const ModelData& model = *d.Model;
    const GpuGeometry& g = ModelGeometry(d.Model);
    glBindVertexArray(g.Vao);
    BindInstances(offset);
    const std::vector<glm::mat4>* joints = d.Joints ? d.Joints.get() : nullptr;
    std::vector<glm::mat4> rest;
    if (!joints && model.HasSkin()) {
      for (size_t j = 0; j < model.Skin.Joints.size(); ++j)
        rest.push_back(model.RestGlobal[model.Skin.Joints[j]] * model.Skin.InverseBind[j]);
      joints = &rest;
    }
    int current = -1;
    const ObjectUniforms* U = nullptr;
    for (const ModelPrimitive& p : model.Primitives) {
      const ModelMaterial* mm = p.Material >= 0 ? &model.Materials[p.Material] : nullptr;
      const bool skinned = p.Skinned && joints && !joints->empty();
      // The object's own threshold, else its material's.
      const float alphaRef = d.AlphaTest ? d.AlphaRef : (mm && mm->AlphaTest ? mm->AlphaCutoff : -1.0f);
      const int variant = pass | (skinned ? kVariantSkinned : 0) | shadowed;
      if (variant != current) {
        U = &UseProgram(variant, v, d);
        current = variant;
        if (skinned)
          glUniformMatrix4fv(U->Joints, std::min<GLsizei>(static_cast<GLsizei>(joints->size()), kMaxJoints), GL_FALSE,
                             glm::value_ptr((*joints)[0]));
      }
      unsigned tex = 0;
      if (d.Texture) tex = textures(d.Texture);
      else if (p.Material >= 0 && p.Material < static_cast<int>(d.MaterialTextures.size()) &&
               d.MaterialTextures[p.Material])
        tex = textures(d.MaterialTextures[p.Material]);
      BindObjectPicture(tex);
      glUniform1i(U->HasTex, tex ? 1 : 0);
      const glm::vec4 colour = mm ? mm->BaseColour : glm::vec4(1.0f);
      glUniform4fv(U->Colour, 1, glm::value_ptr(colour));
      glUniform1f(U->AlphaRef, alphaRef);
      const glm::mat4 node = (!skinned && p.Node >= 0) ? NodeMatrix(d, p.Node) : glm::mat4(1.0f);
      glUniformMatrix4fv(U->Node, 1, GL_FALSE, glm::value_ptr(node));
      // Faces turned away from the eye are skipped unless the material shows both sides (the
      // light's view of the casters takes both). Models are wound counter-clockwise seen
      // from the front; the left-handed view shows that clockwise on screen, and a
      // mirroring placement turns it round.
      if (depthOnly || (mm && mm->DoubleSided)) {
        glDisable(GL_CULL_FACE);
      } else {
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        glFrontFace(Mirrored(d.World) != (!skinned && Mirrored(node)) ? GL_CCW : GL_CW);
      }
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(p.IndexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<size_t>(p.FirstIndex) * sizeof(uint32_t)), count);
      Timer->Draw(static_cast<std::uint64_t>(p.IndexCount / 3) * static_cast<std::uint64_t>(count));
      CountWork(static_cast<std::size_t>(p.IndexCount / 3) * static_cast<std::size_t>(count));
    }
  }

  static bool Mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

  // Whether two objects can be drawn as copies of one another in one call.
  static bool SameLook(const DrawObjectStep& a, const DrawObjectStep& b) {
    if (a.ObjectKind == DrawObjectStep::Landscape || b.ObjectKind == DrawObjectStep::Landscape) return false;
    if (Mirrored(a.World) != Mirrored(b.World)) return false;
    if (a.Joints || b.Joints) return false;  // posed actors draw one by one
    if (a.Model != b.Model || a.Texture != b.Texture || a.Lit != b.Lit || a.AlphaTest != b.AlphaTest ||
        a.HasMaterial != b.HasMaterial || a.TextureScale != b.TextureScale || a.MaterialTextures != b.MaterialTextures)
      return false;
    if (a.AlphaTest && a.AlphaRef != b.AlphaRef) return false;
    if (a.HasMaterial && (a.Material.Diffuse != b.Material.Diffuse || a.Material.Ambient != b.Material.Ambient ||
                          a.Material.Emissive != b.Material.Emissive))
      return false;
    return true;
  }

  static bool Blended(const DrawObjectStep& d) {
    if (d.Colour.a < 1.0f) return true;
    if (d.Model)
      for (const ModelMaterial& m : d.Model->Materials)
        if (m.Blend) return true;
    return false;
  }

  // Draws consecutive object steps of one view. Opaque objects between two see-through ones
  // are drawn grouped by look (the depth test makes their order irrelevant); see-through
  // objects keep their order and only neighbours with the same look are grouped.
  std::vector<const DrawObjectStep*> Visible;
  std::vector<std::vector<const DrawObjectStep*>> Groups;

  void DrawObjects(const std::vector<const DrawObjectStep*>& steps, const ViewSetup& v,
                   const TextureLookup& textures) {
    const Frustum frustum(v.Projection * v.View);
    Visible.clear();
    const bool intoSurface = DrawingSurface() != nullptr;
    for (const DrawObjectStep* d : steps) {
      if (d->ObjectKind == DrawObjectStep::Mesh && d->Model) {
        glm::vec3 lo, hi;
        TransformBox(d->World, d->Model->BoundsMin, d->Model->BoundsMax, lo, hi);
        if (frustum.Outside(lo, hi)) continue;
        // A posed actor may reach beyond its model's resting bounds.
        if (intoSurface) {
          if (d->Joints) MarkWholeSurface();
          else MarkSurface(v.Projection * v.View, lo, hi);
        }
      } else if (intoSurface) {
        MarkWholeSurface();
      }
      Visible.push_back(d);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    size_t i = 0;
    while (i < Visible.size()) {
      const bool blend = Blended(*Visible[i]);
      size_t j = i;
      while (j < Visible.size() && Blended(*Visible[j]) == blend) ++j;
      if (blend) {
        DrawPendingSky(textures);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
      } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
      }
      size_t used = 0;
      for (size_t k = i; k < j; ++k) {
        const DrawObjectStep* d = Visible[k];
        size_t g = used;
        if (blend) {
          if (used > 0 && SameLook(*Groups[used - 1].front(), *d) && Darkened(*Groups[used - 1].front()) == Darkened(*d))
            g = used - 1;
        } else {
          for (size_t q = 0; q < used; ++q)
            if (SameLook(*Groups[q].front(), *d) && Darkened(*Groups[q].front()) == Darkened(*d)) {
              g = q;
              break;
            }
        }
        if (g == used) {
          if (Groups.size() <= used) Groups.emplace_back();
          Groups[used].clear();
          ++used;
        }
        Groups[g].push_back(d);
      }
      if (!blend) {
        // Objects around the eye (a star sphere, a sky dome) cover the screen behind
        // everything: drawn after the rest, their hidden pixels fail the depth test before
        // they are shaded.
        // The ground goes after the objects standing on it, which hide more of it than it
        // hides of them.
        auto first = Groups.begin(), last = Groups.begin() + static_cast<std::ptrdiff_t>(used);
        auto aroundEye = std::stable_partition(
            first, last, [&](const std::vector<const DrawObjectStep*>& g) { return !AroundEye(*g.front(), v.Eye); });
        std::stable_partition(first, aroundEye, [](const std::vector<const DrawObjectStep*>& g) {
          return g.front()->ObjectKind != DrawObjectStep::Landscape;
        });
      }
      for (size_t q = 0; q < used; ++q) DrawGroup(Groups[q], v, frustum, textures);
      i = j;
    }
  }

  static bool AroundEye(const DrawObjectStep& d, const glm::vec3& eye) {
    if (d.ObjectKind == DrawObjectStep::Landscape || !d.Model) return false;
    glm::vec3 lo, hi;
    TransformBox(d.World, d.Model->BoundsMin, d.Model->BoundsMax, lo, hi);
    return glm::all(glm::lessThanEqual(lo, eye)) && glm::all(glm::lessThanEqual(eye, hi));
  }

  static glm::mat4 NodeMatrix(const DrawObjectStep& d, int node) {
    return d.Model->RestGlobal[node];
  }

  void DrawFlat(const std::vector<FlatVertex>& verts, const glm::mat4& mvp, unsigned tex) {
    if (verts.empty()) return;
    glUseProgram(FlatProgram);
    glUniformMatrix4fv(FlatMVP, 1, GL_FALSE, glm::value_ptr(mvp));
    glUniform1i(FlatTex, 0);
    glUniform1i(FlatHasTex, tex ? 1 : 0);
    BindTexture(tex);
    glBindVertexArray(FlatVao);
    const std::size_t offset = Stream->Push(verts.data(), verts.size() * sizeof(FlatVertex), sizeof(FlatVertex));
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(offset / sizeof(FlatVertex)), static_cast<GLsizei>(verts.size()));
    Timer->Draw(verts.size() / 3);
  }

  static void Quad(std::vector<FlatVertex>& out, const glm::vec3 c[4], const glm::vec4& colour) {
    const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({c[k], uv[k], colour});
  }

  // The sky box around the eye. Drawn first it covers whatever the frame holds; drawn
  // `behind` the opaque scene it lands only on the pixels that nothing has covered (all its
  // depths are the far plane's), so that the ground hides it before it is shaded.
  void DrawSky(const SkyStep& s, const ViewSetup& v, const TextureLookup& textures, bool behind = false) {
    Timer->Kind("sky");
    MarkWholeSurface();
    if (behind) {
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LEQUAL);
      glDepthRange(1.0, 1.0);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindSampler(0, 0);  // the pictures' own edge clamping
    glm::mat4 view = v.View;
    view[3] = glm::vec4(0, 0, 0, 1);  // the sky stays around the eye
    const glm::mat4 mvp = v.Projection * view;
    // Drawn without depth around the eye, so the scale only changes how the pictures are
    // stretched.
    const glm::vec3 h = SceneRendererGL::SkyHalfSize(s, v);
    // front +z, back -z, left -x, right +x, top +y, bottom -y; each picture upright,
    // seen from inside the box.
    const glm::vec3 faces[6][4] = {
        {{-h.x, h.y, h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}},
        {{h.x, h.y, -h.z}, {-h.x, h.y, -h.z}, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}},
        {{-h.x, h.y, -h.z}, {-h.x, h.y, h.z}, {-h.x, -h.y, h.z}, {-h.x, -h.y, -h.z}},
        {{h.x, h.y, h.z}, {h.x, h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}},
        {{-h.x, h.y, -h.z}, {h.x, h.y, -h.z}, {h.x, h.y, h.z}, {-h.x, h.y, h.z}},
        {{-h.x, -h.y, h.z}, {h.x, -h.y, h.z}, {h.x, -h.y, -h.z}, {-h.x, -h.y, -h.z}},
    };
    for (int f = 0; f < 6; ++f) {
      const unsigned tex = s.Textures[f] ? textures(s.Textures[f]) : 0;
      if (!tex) continue;
      Scratch.clear();
      Quad(Scratch, faces[f], glm::vec4(1.0f));
      DrawFlat(Scratch, mvp, tex);
    }
    if (behind) glDepthRange(0.0, 1.0);
  }

  // A sky that opens a freshly cleared frame waits until the opaque objects that follow it
  // are drawn: it then goes behind them (see DrawSky), before anything see-through.
  // A sky behind a landscape that covers every pixel of the view would be hidden everywhere:
  // it is then not drawn at all.
  const SkyStep* PendingSky = nullptr;
  const ViewSetup* PendingSkyView = nullptr;
  bool GroundCoversView = false;

  void DrawPendingSky(const TextureLookup& textures) {
    if (!PendingSky) return;
    const SkyStep* sky = PendingSky;
    PendingSky = nullptr;
    if (GroundCoversView) return;
    DrawSky(*sky, *PendingSkyView, textures, true);
  }

  // Particles that cover their target many times over (the smoke and fire of explosions) are
  // shaded at a lower resolution into a target of their own, against the target's depth at
  // that resolution, and added to the target in one pass. The resolution is chosen so that
  // the pixels they shade stay within a budget: half of each side, or a quarter where they
  // would still cover the target more than twice. The low target holds the light the
  // particles add and, in alpha, how much of the target still shows through them, so that
  // smoke over fire and fire over smoke keep their order. Small particles (stars, sparks)
  // stay at full resolution, where their few pixels keep their sharpness. A GPU shades them
  // all at no cost worth saving: there they stay at full resolution.
  bool LowResolutionParticles = SoftwareRasteriser();
  struct LowTarget {
    int Width = 0, Height = 0;
    GLenum DepthFormat = 0;
    GLuint Fbo = 0, Colour = 0, Depth = 0;
  };
  std::deque<LowTarget> LowTargets;  // a deque: a target made later leaves the others in place

  static void FreeLowTarget(LowTarget& t) {
    if (t.Fbo) glDeleteFramebuffers(1, &t.Fbo);
    if (t.Colour) glDeleteTextures(1, &t.Colour);
    if (t.Depth) glDeleteRenderbuffers(1, &t.Depth);
    t = LowTarget{};
  }
  void FreeLowTargets() {
    for (LowTarget& t : LowTargets) FreeLowTarget(t);
    LowTargets.clear();
  }

  // The depth format of a framebuffer, which the low target's depth must share for the copy
  // (0: none that can be copied), and whether it holds several samples per pixel.
  static GLenum TargetDepthFormat(GLuint framebuffer, bool& multisampled) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    GLint samples = 0;
    glGetIntegerv(GL_SAMPLES, &samples);
    multisampled = samples > 0;
    while (glGetError() != GL_NO_ERROR) {
    }
    // Sizes can be asked only of attachments that hold a buffer.
    auto size = [](GLenum attachment, GLenum what) {
      GLint type = GL_NONE, bits = 0;
      glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
      if (type != GL_NONE) glGetFramebufferAttachmentParameteriv(GL_READ_FRAMEBUFFER, attachment, what, &bits);
      return bits;
    };
    const GLint depth = size(framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE);
    const GLint stencil = size(framebuffer == 0 ? GL_STENCIL : GL_DEPTH_ATTACHMENT, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE);
    if (glGetError() != GL_NO_ERROR) return 0;
    if (depth == 24) return stencil == 8 ? GL_DEPTH24_STENCIL8 : GL_DEPTH_COMPONENT24;
    if (depth == 32) return GL_DEPTH_COMPONENT32;
    if (depth == 16) return GL_DEPTH_COMPONENT16;
    return 0;
  }

  // The low target of that size and depth format, made on first use; null when the machine
  // cannot make it.
  LowTarget* GetLowTarget(int w, int h, GLenum depthFormat) {
    for (LowTarget& t : LowTargets)
      if (t.Width == w && t.Height == h && t.DepthFormat == depthFormat) return &t;
    LowTarget t;
    t.Width = w;
    t.Height = h;
    t.DepthFormat = depthFormat;
    glGenTextures(1, &t.Colour);
    glBindTexture(GL_TEXTURE_2D, t.Colour);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    LinearClampTexture();
    glGenRenderbuffers(1, &t.Depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.Depth);
    glRenderbufferStorage(GL_RENDERBUFFER, depthFormat, w, h);
    glGenFramebuffers(1, &t.Fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.Fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.Colour, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER,
                              depthFormat == GL_DEPTH24_STENCIL8 ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, t.Depth);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!complete) {
      FreeLowTarget(t);
      return nullptr;
    }
    LowTargets.push_back(t);
    return &LowTargets.back();
  }

  // Where a step's particles fall on a target `width` x `height` pixels: the pixels they
  // cover counting every layer, and the rectangle that holds them (pixels from the
  // bottom-left corner, x0 <= x < x1).
  struct ParticleExtent {
    double Covered = 0;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;
  };
  static ParticleExtent ExtentOf(const ParticlesStep& s, const ViewSetup& v, int width, int height) {
    const glm::mat4 vp = v.Projection * v.View;
    const double sx = static_cast<double>(v.Projection[0][0]) * 0.5 * width;
    const double sy = static_cast<double>(v.Projection[1][1]) * 0.5 * height;
    ParticleExtent e;
    double x0 = width, y0 = height, x1 = 0, y1 = 0;
    bool whole = false;
    for (const ParticleBatch& b : s.Batches)
      for (const Billboard& p : b.Particles) {
        const glm::vec4 c = vp * glm::vec4(p.Position, 1.0f);
        const double half = std::abs(p.Size) * 0.5;
        // A square reaching up to the eye may cover anything.
        if (c.w <= half * 1.5 + 1e-4) {
          whole = true;
          if (c.w <= 1e-4f) continue;
        }
        const double side = 2.0 * half / c.w * sy;
        e.Covered += side * side;
        const double cx = (c.x / c.w + 1.0) * 0.5 * width, cy = (c.y / c.w + 1.0) * 0.5 * height;
        const double rx = half / c.w * std::abs(sx) * 1.5 + 1.0, ry = half / c.w * std::abs(sy) * 1.5 + 1.0;
        x0 = std::min(x0, cx - rx);
        x1 = std::max(x1, cx + rx);
        y0 = std::min(y0, cy - ry);
        y1 = std::max(y1, cy + ry);
      }
    if (whole) {
      x0 = y0 = 0;
      x1 = width;
      y1 = height;
    }
    e.X0 = static_cast<int>(std::clamp(std::floor(x0), 0.0, static_cast<double>(width)));
    e.Y0 = static_cast<int>(std::clamp(std::floor(y0), 0.0, static_cast<double>(height)));
    e.X1 = static_cast<int>(std::clamp(std::ceil(x1), 0.0, static_cast<double>(width)));
    e.Y1 = static_cast<int>(std::clamp(std::ceil(y1), 0.0, static_cast<double>(height)));
    return e;
  }

  // How many target pixels along each side one pixel of the particles' own target covers:
  // 1 (drawn straight into the target) while they cover at most half the target's pixels.
  static int ParticleDivisor(double covered, int width, int height) {
    const double budget = 0.5 * static_cast<double>(width) * height;
    int divisor = 1;
    while (divisor < 4 && covered / (divisor * divisor) > budget && width / (divisor * 2) >= 16 &&
           height / (divisor * 2) >= 16)
      divisor *= 2;
    return divisor;
  }

  // Adds the squares of one batch of particles, facing the eye, to Scratch.
  void ParticleQuads(const ParticleBatch& b, const ViewSetup& v, const glm::mat4& vp) {
    const glm::vec3 right(v.View[0][0], v.View[1][0], v.View[2][0]);
    const glm::vec3 up(v.View[0][1], v.View[1][1], v.View[2][1]);
    const bool intoSurface = DrawingSurface() != nullptr;
    for (const Billboard& p : b.Particles) {
      const glm::vec3 r = right * (p.Size * 0.5f), u = up * (p.Size * 0.5f);
      if (intoSurface) {
        const glm::vec3 reach(std::abs(p.Size) * 0.75f);
        MarkSurface(vp, p.Position - reach, p.Position + reach);
      }
      const glm::vec3 c[4] = {p.Position - r + u, p.Position + r + u, p.Position + r - u, p.Position - r - u};
      Quad(Scratch, c, p.Colour);
    }
  }

  // Draws the batches of a step in as few calls as their order allows, `additive` and
  // `blended` setting the blending of each kind. Added light does not depend on its order
  // (its sums saturate the same way in any order), so a run of additive batches goes by
  // texture, one call each; see-through batches keep their place, and only neighbours with
  // the same texture share a call.
  std::vector<const ParticleBatch*> AdditiveRun;
  template <class A, class B>
  void DrawBatches(const ParticlesStep& s, const ViewSetup& v, const glm::mat4& vp, const TextureLookup& textures,
                   A additive, B blended) {
    const auto& batches = s.Batches;
    if (TextureFilter >= 3) glBindSampler(0, FacingSampler);
    std::size_t i = 0;
    while (i < batches.size()) {
      std::size_t j = i + 1;
      Scratch.clear();
      if (batches[i].Additive) {
        while (j < batches.size() && batches[j].Additive) ++j;
        AdditiveRun.clear();
        for (std::size_t k = i; k < j; ++k) AdditiveRun.push_back(&batches[k]);
        std::stable_sort(AdditiveRun.begin(), AdditiveRun.end(),
                         [](const ParticleBatch* a, const ParticleBatch* b) { return a->Texture < b->Texture; });
        additive();
        for (std::size_t k = 0; k < AdditiveRun.size(); ++k) {
          ParticleQuads(*AdditiveRun[k], v, vp);
          if (k + 1 == AdditiveRun.size() || AdditiveRun[k + 1]->Texture != AdditiveRun[k]->Texture) {
            DrawFlat(Scratch, vp, AdditiveRun[k]->Texture ? textures(AdditiveRun[k]->Texture) : 0);
            Scratch.clear();
          }
        }
      } else {
        while (j < batches.size() && !batches[j].Additive && batches[j].Texture == batches[i].Texture) ++j;
        blended();
        for (std::size_t k = i; k < j; ++k) ParticleQuads(batches[k], v, vp);
        DrawFlat(Scratch, vp, batches[i].Texture ? textures(batches[i].Texture) : 0);
      }
      i = j;
    }
    glBindSampler(0, 0);
  }

  void DrawParticles(const ParticlesStep& s, const ViewSetup& v, const Target& frame, const TextureLookup& textures) {
    Timer->Kind("particles");
    const glm::mat4 vp = v.Projection * v.View;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The target: the frame or the render surface being drawn into.
    const Surface* surface = DrawingSurface();
    const GLuint fbo = surface ? surface->Fbo : frame.Framebuffer;
    const int x = surface ? 0 : frame.X, y = surface ? 0 : frame.Y;
    const int width = surface ? surface->Width : frame.Width, height = surface ? surface->Height : frame.Height;
    const ParticleExtent extent = ExtentOf(s, v, width, height);
    const int divisor = LowResolutionParticles ? ParticleDivisor(extent.Covered, width, height) : 1;
    const int w = width / divisor, h = height / divisor;
    GLenum depthFormat = 0;
    LowTarget* low = nullptr;
    bool multisampled = false;
    if (divisor > 1 && extent.X1 > extent.X0 && extent.Y1 > extent.Y0 &&
        (depthFormat = TargetDepthFormat(fbo, multisampled)) != 0)
      low = GetLowTarget(w, h, depthFormat);
    // A multisampled depth is copied at its own size first (one sample a pixel): only then can
    // it be copied at another.
    const LowTarget* resolved = low && multisampled ? GetLowTarget(width, height, depthFormat) : nullptr;
    if (multisampled && !resolved) low = nullptr;
    if (!low) {
      BindTarget(frame);
      DrawBatches(
          s, v, vp, textures, [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE); },
          [] { glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); });
      return;
    }
    // The part of the target that the particles reach, widened by a pixel of the low target
    // for the filtering of the composite. The whole low target is cleared (nothing added yet,
    // all of the target showing through), so that a glow added later may reach further.
    const int cx0 = std::max(0, extent.X0 - divisor), cy0 = std::max(0, extent.Y0 - divisor);
    const int cx1 = std::min(width, extent.X1 + divisor), cy1 = std::min(height, extent.Y1 + divisor);
    GLuint depthSource = fbo;
    int sx = x, sy = y;
    if (resolved) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolved->Fbo);
      glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
      depthSource = resolved->Fbo;
      sx = sy = 0;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, depthSource);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, low->Fbo);
    glBlitFramebuffer(sx, sy, sx + w * divisor, sy + h * divisor, 0, 0, w, h, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, low->Fbo);
    glViewport(0, 0, w, h);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Added light stays in colour; see-through smoke also dims what shows through.
    DrawBatches(
        s, v, vp, textures, [] { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE); },
        [] { glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE_MINUS_SRC_ALPHA); });
    // target = target * (what shows through) + (the particles' light), over the part they
    // reach: drawn by the next step when that is the glow added over the same target, else
    // before it. The target is bound again for the steps that follow.
    BindTarget(frame);
    Pending = {true, fbo, x, y, width, height, cx0, cy0, cx1, cy1, low->Fbo, low->Colour, w, h};
  }

  // The composite of low-resolution particles that waits for the step after them.
  struct PendingComposite {
    bool Active = false;
    GLuint Fbo = 0;  // the target and its viewport
    int X = 0, Y = 0, Width = 0, Height = 0;
    int X0 = 0, Y0 = 0, X1 = 0, Y1 = 0;  // the part to cover, target pixels from the bottom-left
    GLuint LowFbo = 0, LowTexture = 0;   // the particles' low target
    int LowWidth = 0, LowHeight = 0;
  } Pending;

  // Draws a texture over the part x0..x1, y0..y1 (pixels from the bottom-left, in a viewport
  // of `width` x `height` that the texture spans from 0 to uvScale) with the bound program,
  // state and blending.
  void DrawRect(int x0, int y0, int x1, int y1, int width, int height, const glm::vec2& uvScale, GLuint texture,
                const glm::vec4& colour) {
    const float fx0 = float(x0) / float(width), fx1 = float(x1) / float(width);
    const float fy0 = float(y0) / float(height), fy1 = float(y1) / float(height);
    Scratch.clear();
    const glm::vec3 c[4] = {{fx0 * 2 - 1, fy1 * 2 - 1, 0}, {fx1 * 2 - 1, fy1 * 2 - 1, 0}, {fx1 * 2 - 1, fy0 * 2 - 1, 0},
                            {fx0 * 2 - 1, fy0 * 2 - 1, 0}};
    const glm::vec2 uv[4] = {{fx0 * uvScale.x, fy1 * uvScale.y}, {fx1 * uvScale.x, fy1 * uvScale.y},
                             {fx1 * uvScale.x, fy0 * uvScale.y}, {fx0 * uvScale.x, fy0 * uvScale.y}};
    for (int k : {0, 1, 2, 0, 2, 3}) Scratch.push_back({c[k], uv[k], colour});
    DrawFlat(Scratch, glm::mat4(1.0f), texture);
  }

  // target = target * (what shows through) + (the particles' light), over x0..x1, y0..y1.
  void Composite(int x0, int y0, int x1, int y1) {
    const PendingComposite& c = Pending;
    glBindFramebuffer(GL_FRAMEBUFFER, c.Fbo);
    glViewport(c.X, c.Y, c.Width, c.Height);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindSampler(0, 0);
    const int divisor = c.Width / c.LowWidth;
    const glm::vec2 scale(float(c.Width) / float(c.LowWidth * divisor), float(c.Height) / float(c.LowHeight * divisor));
    DrawRect(x0, y0, x1, y1, c.Width, c.Height, scale, c.LowTexture, glm::vec4(1.0f));
    Pending.Active = false;
  }

  // Adds the pending particles to their target on their own.
  void FlushComposite() {
    if (!Pending.Active) return;
    Composite(Pending.X0, Pending.Y0, Pending.X1, Pending.Y1);
    RestoreState();
  }

  // Adds a glow to the pending particles' light, at their resolution, and both to their
  // target in one pass. The glow and the particles are both stretched over the target with
  // bilinear filtering, which adds up the same whether the two are added before or after
  // it (exactly so when they have one size).
  void CompositeWithGlow(const Surface& s, const glm::vec3& colour) {
    const PendingComposite& c = Pending;
    glBindFramebuffer(GL_FRAMEBUFFER, c.LowFbo);
    glViewport(0, 0, c.LowWidth, c.LowHeight);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glBindSampler(0, 0);
    // The glow's part of the surface, in the low target's pixels and in the target's.
    const int lx0 = s.GlowX0 * c.LowWidth / s.Width, lx1 = (s.GlowX1 * c.LowWidth + s.Width - 1) / s.Width;
    const int ly0 = s.GlowY0 * c.LowHeight / s.Height, ly1 = (s.GlowY1 * c.LowHeight + s.Height - 1) / s.Height;
    DrawRect(lx0, ly0, lx1, ly1, c.LowWidth, c.LowHeight, glm::vec2(1.0f), s.GlowTex[1], glm::vec4(colour, 1.0f));
    const int gx0 = s.GlowX0 * c.Width / s.Width, gx1 = (s.GlowX1 * c.Width + s.Width - 1) / s.Width;
    const int gy0 = s.GlowY0 * c.Height / s.Height, gy1 = (s.GlowY1 * c.Height + s.Height - 1) / s.Height;
    Composite(std::min(gx0, c.X0), std::min(gy0, c.Y0), std::max(gx1, c.X1), std::max(gy1, c.Y1));
  }

  void FullScreen(std::vector<FlatVertex>& out, const glm::vec4& colour) {
    out.clear();
    const glm::vec3 c[4] = {{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}};
    const glm::vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back({c[k], uv[k], colour});
  }

  void UpdateGlow(const GlowStep& g) {
    auto it = Surfaces.find(g.Surface);
    if (it == Surfaces.end()) return;
    Surface& s = it->second;
    if (!s.Drawn()) {
      // Nothing was drawn into the surface: no glow at all.
      s.HasGlow = false;
      return;
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glUseProgram(BlurProgram);
    glUniform1i(glGetUniformLocation(BlurProgram, "uTex"), 0);
    glUniformMatrix4fv(glGetUniformLocation(BlurProgram, "uMVP"), 1, GL_FALSE, glm::value_ptr(glm::mat4(1.0f)));
    glViewport(0, 0, s.Width, s.Height);
    // The taps stand as far apart, in parts of the surface, as they did when the blur read a
    // full-sized surface into a quarter-sized glow.
    const float spread = std::clamp(g.Spread, 0.25f, 4.0f) * 1.5f;
    const float stepX = spread / static_cast<float>(s.Width), stepY = spread / static_cast<float>(s.Height);
    FullScreen(Scratch, glm::vec4(1.0f));
    glBindVertexArray(FlatVao);
    const auto first = static_cast<GLint>(Stream->Push(Scratch.data(), Scratch.size() * sizeof(FlatVertex), sizeof(FlatVertex)) /
                                          sizeof(FlatVertex));
    const GLint step = glGetUniformLocation(BlurProgram, "uStep");
    // Horizontal from the surface into glow 0, vertical into glow 1, each only as far as
    // the blur carries what was drawn (four taps of `spread` texels, and a texel of
    // filtering): further out both stay black, which is what the composite then reads. The
    // vertical pass reads glow 0 a reach further up and down than it writes.
    const int reach = static_cast<int>(std::ceil(4.0f * spread)) + 2;
    auto scissor = [&](int rx, int ry) {
      const int x0 = std::max(0, s.X0 - rx), y0 = std::max(0, s.Y0 - ry);
      const int x1 = std::min(s.Width, s.X1 + rx), y1 = std::min(s.Height, s.Y1 + ry);
      glScissor(x0, y0, x1 - x0, y1 - y0);
    };
    glEnable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, s.GlowFbo[0]);
    BindTexture(s.Colour);
    glUniform2f(step, stepX, 0.0f);
    scissor(reach, 2 * reach);
    glDrawArrays(GL_TRIANGLES, first, 6);
    Timer->Draw(2);
    glBindFramebuffer(GL_FRAMEBUFFER, s.GlowFbo[1]);
    BindTexture(s.GlowTex[0]);
    glUniform2f(step, 0.0f, stepY);
    scissor(reach, reach);
    glDrawArrays(GL_TRIANGLES, first, 6);
    Timer->Draw(2);
    glDisable(GL_SCISSOR_TEST);
    // The composite keeps a texel inside what the vertical pass wrote, for the filtering.
    s.GlowX0 = std::max(0, s.X0 - reach + 1);
    s.GlowY0 = std::max(0, s.Y0 - reach + 1);
    s.GlowX1 = std::min(s.Width, s.X1 + reach - 1);
    s.GlowY1 = std::min(s.Height, s.Y1 + reach - 1);
    s.HasGlow = true;
  }

  void DrawGlow(const GlowStep& g) {
    auto it = Surfaces.find(g.Surface);
    if (it == Surfaces.end() || !it->second.HasGlow || g.Strength <= 0.0f) return;
    const Surface& s = it->second;
    // Only over the part of the frame where the glow is not black.
    const glm::vec4 colour(glm::vec3(g.Colour) * g.Colour.a * g.Strength, 1.0f);
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    if (Pending.Active && Pending.Fbo == static_cast<GLuint>(bound)) {
      // With the particles waiting to be added: both in one pass over the target.
      CompositeWithGlow(s, glm::vec3(colour));
      return;
    }
    FlushComposite();
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    DrawRect(s.GlowX0, s.GlowY0, s.GlowX1, s.GlowY1, s.Width, s.Height, glm::vec2(1.0f), s.GlowTex[1], colour);
  }

  // The shadow map: the casters' depth seen from the light.
  static constexpr int kShadowMapSize = 1024;
  GLuint ShadowFbo = 0, ShadowMap = 0;
  glm::mat4 LightViewProj{1.0f};
  float ShadowBias = 0.0015f;

  void MakeShadowMap() {
    if (ShadowFbo) return;
    glGenTextures(1, &ShadowMap);
    glBindTexture(GL_TEXTURE_2D, ShadowMap);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowMapSize, kShadowMapSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    LinearClampTexture();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &ShadowFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, ShadowMap, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    glBindTexture(GL_TEXTURE_2D, 0);
  }

  static glm::vec3 ObjectLo(const DrawObjectStep& d, glm::vec3& hi) {
    glm::vec3 lo(0.0f);
    hi = glm::vec3(0.0f);
    if (d.Model) {
      TransformBox(d.World, d.Model->BoundsMin, d.Model->BoundsMax, lo, hi);
    } else if (d.Terrain) {
      glm::vec3 tlo(std::numeric_limits<float>::max()), thi(-std::numeric_limits<float>::max());
      for (const TerrainChunk& c : d.Terrain->Chunks()) {
        tlo = glm::min(tlo, c.Lo);
        thi = glm::max(thi, c.Hi);
      }
      TransformBox(d.World, tlo, thi, lo, hi);
    }
    return lo;
  }

  // The light's view and projection: it looks at the casters' bounding sphere and reaches
  // as far as the farthest receiver.
  bool LightView(const ShadowStep& sh, glm::mat4& view, glm::mat4& proj) {
    glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const DrawObjectStep& c : sh.Casters) {
      glm::vec3 chi;
      const glm::vec3 clo = ObjectLo(c, chi);
      lo = glm::min(lo, clo);
      hi = glm::max(hi, chi);
    }
    if (lo.x > hi.x) return false;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    // Posed actors may reach out of their model's bounds: a tenth more.
    const float radius = std::max(glm::length(hi - lo) * 0.55f, 1.0f);
    glm::vec3 eye, dir;
    if (sh.Directional) {
      dir = glm::length(sh.LightDirection) > 0 ? glm::normalize(sh.LightDirection) : glm::vec3(0, -1, 0);
      eye = centre - dir * (radius + 10.0f);
    } else {
      eye = sh.LightPosition;
      dir = centre - eye;
      if (glm::length(dir) < 1e-3f) dir = glm::vec3(0, -1, 0);
      dir = glm::normalize(dir);
    }
    float reach = glm::length(centre - eye) + radius;
    for (const DrawObjectStep& r : sh.Receivers) {
      glm::vec3 rhi;
      const glm::vec3 rlo = ObjectLo(r, rhi);
      for (int k = 0; k < 8; ++k) {
        const glm::vec3 corner((k & 1) ? rhi.x : rlo.x, (k & 2) ? rhi.y : rlo.y, (k & 4) ? rhi.z : rlo.z);
        reach = std::max(reach, sh.Directional ? glm::dot(corner - eye, dir) : glm::length(corner - eye));
      }
    }
    const glm::vec3 up = std::fabs(glm::dot(dir, glm::vec3(0, 1, 0))) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    view = glm::lookAtLH(eye, eye + dir, up);
    if (sh.Directional) {
      proj = glm::orthoLH_NO(-radius, radius, -radius, radius, 1.0f, reach + 1.0f);
      ShadowBias = 0.5f / (reach + 1.0f);
    } else {
      const float dist = glm::length(centre - eye);
      const float half = dist > radius * 1.05f ? std::asin(std::min(radius / dist, 1.0f)) * 1.1f : glm::radians(75.0f);
      const float nearPlane = std::max(0.5f, (dist - radius) * 0.5f);
      proj = glm::perspectiveLH_NO(std::min(half * 2.0f, glm::radians(150.0f)), 1.0f, nearPlane, reach + 1.0f);
      ShadowBias = 0.0005f;
    }
    return true;
  }

  // Whether a caster's shadow can fall on anything in the view: the caster's box swept along
  // a directional light down to the lowest receiver meets the view's frustum. Casters the
  // test leaves out change nothing that is seen; the light's view still takes them all in.
  static bool ShadowReachesView(const DrawObjectStep& c, const ShadowStep& sh, float lowest, const Frustum& view) {
    if (!sh.Directional || glm::length(sh.LightDirection) <= 0.0f) return true;
    const glm::vec3 dir = glm::normalize(sh.LightDirection);
    glm::vec3 hi;
    const glm::vec3 lo = ObjectLo(c, hi);
    if (dir.y >= -1e-3f) return true;  // a light that does not shine down: shadows may go anywhere
    const glm::vec3 sweep = dir * std::max(0.0f, (hi.y - lowest) / -dir.y);
    for (const glm::vec4& p : view.Planes) {
      bool outside = true;
      for (int k = 0; k < 16 && outside; ++k) {
        const glm::vec3 corner((k & 1) ? hi.x : lo.x, (k & 2) ? hi.y : lo.y, (k & 4) ? hi.z : lo.z);
        const glm::vec3 q = (k & 8) ? corner + sweep : corner;
        outside = p.x * q.x + p.y * q.y + p.z * q.z + p.w < 0.0f;
      }
      if (outside) return false;
    }
    return true;
  }

  // The casters' depth seen from the light, into the shadow map; false when there is no
  // light to see from. Only the casters whose shadow can reach the view `v` are drawn.
  bool RenderShadowMap(const ShadowStep& sh, const ViewSetup& v, const TextureLookup& textures) {
    ViewSetup light;
    if (!LightView(sh, light.View, light.Projection)) return false;
    light.Serial = 0;  // never taken for a cached view
    LightViewProj = light.Projection * light.View;
    MakeShadowMap();
    glBindFramebuffer(GL_FRAMEBUFFER, ShadowFbo);
    glViewport(0, 0, kShadowMapSize, kShadowMapSize);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(2.0f, 4.0f);
    float lowest = std::numeric_limits<float>::max();
    for (const DrawObjectStep& r : sh.Receivers) {
      glm::vec3 hi;
      lowest = std::min(lowest, ObjectLo(r, hi).y);
    }
    const Frustum view(v.Projection * v.View);
    const Frustum lightFrustum(LightViewProj);
    std::vector<std::vector<const DrawObjectStep*>> groups;
    for (const DrawObjectStep& c : sh.Casters) {
      if (!ShadowReachesView(c, sh, lowest, view)) continue;
      auto g = std::find_if(groups.begin(), groups.end(), [&](const auto& gr) {
        return !c.Joints && !gr.front()->Joints && gr.front()->Model == c.Model;
      });
      if (g == groups.end()) groups.push_back({&c});
      else g->push_back(&c);
    }
    for (const auto& g : groups) DrawGroup(g, light, lightFrustum, textures, kVariantShadow);
    for (auto& byLights : Programs)  // some now hold the light's matrices
      for (ObjectProgram& pr : byLights) pr.ViewSerial = 0;
    glDisable(GL_POLYGON_OFFSET_FILL);
    return true;
  }

  // The extra pass: the casters' depth from the light into the shadow map, then every
  // receiver drawn again, darkened where the map shows something nearer the light. A pass
  // whose receivers were drawn darkened already (FoldShadows) has nothing left to do.
  void DrawShadows(const ShadowStep& sh, const ViewSetup& v, const Target& frame, const TextureLookup& textures) {
    MarkWholeSurface();
    if (&sh == FoldedShadow) {
      FoldedShadowDone = true;
      return;
    }
    if (!RenderShadowMap(sh, v, textures)) return;
    BindTarget(frame);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonOffset(-1.0f, -2.0f);
    const Frustum frustum(v.Projection * v.View);
    std::vector<std::vector<const DrawObjectStep*>> receivers;
    for (const DrawObjectStep& r : sh.Receivers) {
      if (!receivers.empty() && SameLook(*receivers.back().front(), r)) receivers.back().push_back(&r);
      else receivers.push_back({&r});
    }
    for (const auto& g : receivers) DrawGroup(g, v, frustum, textures, kVariantReceive);
  }

  // The shadow pass of a run whose receivers are all drawn earlier in the same run, into the
  // frame: the shadow map is made before them and each receiver is drawn darkened in its own
  // pass (the SHADOWED program), instead of being drawn a second time. What the pass would
  // darken is the same; see-through things drawn over a receiver are no longer darkened with
  // it.
  const ShadowStep* FoldedShadow = nullptr;

  static bool Receives(const DrawObjectStep& d) {
    return d.ReceiveShadow || d.ObjectKind == DrawObjectStep::Landscape;
  }
  bool FoldedShadowDone = false;  // the run is past the folded shadow pass
  bool Darkened(const DrawObjectStep& d) const {
    return FoldedShadow && !FoldedShadowDone && Receives(d) && ActiveSurface == 0;
  }

  void FoldShadows(const std::vector<const SceneCmd*>& run, const TextureLookup& textures) {
    FoldedShadow = nullptr;
    FoldedShadowDone = false;
    if (ActiveSurface != 0 || SkippingSurface) return;
    std::vector<int> receivers;
    bool inSurface = false;
    for (const SceneCmd* cmd : run) {
      if (const auto* surface = std::get_if<SurfaceStep>(&cmd->Step)) {
        inSurface = surface->Begin;
      } else if (const auto* d = std::get_if<DrawObjectStep>(&cmd->Step); d && !inSurface) {
        if (Receives(*d)) receivers.push_back(d->Object);
      } else if (const auto* sh = std::get_if<ShadowStep>(&cmd->Step); sh && !inSurface) {
        if (sh->Receivers.size() != receivers.size()) return;
        for (std::size_t k = 0; k < receivers.size(); ++k)
          if (sh->Receivers[k].Object != receivers[k]) return;
        if (RenderShadowMap(*sh, ViewOf(cmd->View.get()), textures)) FoldedShadow = sh;
        return;
      }
    }
  }

  void RestoreState() {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindSampler(0, 0);
  }
};

SceneRendererGL::SceneRendererGL(std::shared_ptr<GLTrash> trash, GLPassTimer& timer)
    : P(std::make_unique<Impl>(std::move(trash), &timer)) {}
SceneRendererGL::~SceneRendererGL() = default;

void SceneRendererGL::BeginFrame(std::vector<int> shownGlows) {
  P->ShownGlows = std::move(shownGlows);
  P->SkippingSurface = false;
}

void SceneRendererGL::SetTextureFilter(int level) { P->TextureFilter = level; }

bool SceneRendererGL::EndOf3D() {
  if (!P->Pending.Active) return false;
  P->FlushComposite();
  return true;
}

void SceneRendererGL::Draw(const std::vector<const SceneCmd*>& run, const Target& given,
                           const TextureLookup& textures, bool afterClear,
                           const std::function<void(const SceneCmd&)>& beforeStep) {
  auto before = [&beforeStep](const SceneCmd& cmd) {
    if (beforeStep) beforeStep(cmd);
  };
  P->FoldShadows(run, textures);
  size_t i = 0;
  if (afterClear && !run.empty() && P->ActiveSurface == 0 && !P->SkippingSurface) {
    if (const auto* sky = std::get_if<SkyStep>(&run[0]->Step)) {
      before(*run[0]);
      P->PendingSky = sky;
      P->PendingSkyView = &ViewOf(run[0]->View.get());
      P->GroundCoversView = false;
      i = 1;
    }
  }
  while (i < run.size()) {
    // Low-resolution particles wait for a glow added after them, past a shadow pass drawn
    // with its receivers (which has nothing left to draw).
    const auto* g = std::get_if<GlowStep>(&run[i]->Step);
    const auto* sh = std::get_if<ShadowStep>(&run[i]->Step);
    if (!(g && g->Draw) && !(sh && sh == P->FoldedShadow)) P->FlushComposite();
    if (P->PendingSky && !std::holds_alternative<DrawObjectStep>(run[i]->Step)) {
      P->Frame = given;
      P->BindTarget(P->Frame);
      P->DrawPendingSky(textures);
      P->RestoreState();
    }
    if (P->SkippingSurface && !std::holds_alternative<SurfaceStep>(run[i]->Step)) {
      ++i;
      continue;
    }
    before(*run[i]);
    // Object steps that follow one another under one view are drawn together.
    if (std::holds_alternative<DrawObjectStep>(run[i]->Step)) {
      std::vector<const DrawObjectStep*> steps;
      size_t j = i;
      for (; j < run.size() && run[j]->View == run[i]->View && std::holds_alternative<DrawObjectStep>(run[j]->Step); ++j)
        steps.push_back(&std::get<DrawObjectStep>(run[j]->Step));
      DrawObjects(steps, run[i]->View.get(), given, textures);
      i = j;
    } else {
      DrawStep(*run[i], given, textures);
      ++i;
    }
  }
  if (P->PendingSky) {
    P->Frame = given;
    P->BindTarget(P->Frame);
    P->DrawPendingSky(textures);
    P->RestoreState();
  }
}

glm::vec3 SceneRendererGL::SkyHalfSize(const SkyStep& sky, const ViewSetup& view) {
  const float unit = std::max(view.Near * 4.0f, 10.0f);
  return glm::clamp(glm::abs(sky.Scale) * unit, glm::vec3(unit * 0.25f), glm::vec3(view.Far * 0.5f));
}

const ViewSetup& SceneRendererGL::ViewOf(const ViewSetup* view) {
  static const ViewSetup kNoView;
  return view ? *view : kNoView;
}

void SceneRendererGL::DrawObjects(const std::vector<const DrawObjectStep*>& steps, const ViewSetup* view,
                                  const Target& given, const TextureLookup& textures) {
  Impl& p = *P;
  if (p.ActiveSurface == 0) p.Frame = given;
  p.BindTarget(p.Frame);
  p.DrawObjects(steps, ViewOf(view), textures);
  p.RestoreState();
}

void SceneRendererGL::DrawStep(const SceneCmd& cmd, const Target& given, const TextureLookup& textures) {
  const ViewSetup& v = ViewOf(cmd.View.get());
  Impl& p = *P;
  // Inside a surface the bound framebuffer is the surface's own: keep the frame's target.
  if (p.ActiveSurface == 0) p.Frame = given;
  const Target& frame = p.Frame;
  if (const auto* s = std::get_if<SurfaceStep>(&cmd.Step)) {
    p.SkippingSurface = s->Begin && !p.Shown(s->Surface);
    if (p.SkippingSurface) return;
    if (s->Begin) {
      Surface& surf = p.GetSurface(s->Surface, s->Width, s->Height);
      surf.X0 = surf.Y0 = surf.X1 = surf.Y1 = 0;
      p.ActiveSurface = s->Surface;
      glBindFramebuffer(GL_FRAMEBUFFER, surf.Fbo);
      glViewport(0, 0, surf.Width, surf.Height);
      glDepthMask(GL_TRUE);
      glClearColor(0, 0, 0, 0);
      glClearDepth(1.0);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else {
      p.ActiveSurface = 0;
    }
    p.BindTarget(frame);
    p.RestoreState();
    return;
  }
  if (const auto* g = std::get_if<GlowStep>(&cmd.Step)) {
    if (g->Draw) {
      p.BindTarget(frame);
      p.DrawGlow(*g);
    } else if (p.Shown(g->Surface)) {
      p.UpdateGlow(*g);
      p.BindTarget(frame);
    }
    p.RestoreState();
    return;
  }
  p.BindTarget(frame);
  if (const auto* d = std::get_if<DrawObjectStep>(&cmd.Step)) {
    p.DrawObjects({d}, v, textures);
  } else if (const auto* sky = std::get_if<SkyStep>(&cmd.Step)) {
    p.DrawSky(*sky, v, textures);
  } else if (const auto* parts = std::get_if<ParticlesStep>(&cmd.Step)) {
    p.DrawParticles(*parts, v, frame, textures);
  } else if (const auto* sh = std::get_if<ShadowStep>(&cmd.Step)) {
    p.DrawShadows(*sh, v, frame, textures);
  }
  p.RestoreState();
}

}  // namespace tvcore
