// The OpenGL 3.3 core renderer. A frame is drawn into the picture framebuffer of the
// display's layout size, which keeps its colour from frame to frame (ClearFrame(-1) clears only
// depth, so a fade loop that draws nothing fades the last picture). The picture is copied into
// the window, scaled keeping the proportions (black bars fill the rest), the cursor and the
// fade are drawn over the copy, and it is shown. Screenshots read the picture with the cursor
// and the fade over it: layout pixels whatever the window's size.
//
// On a software rasteriser that copy costs as much as a fifth of the menu's frame. There, a
// frame that paints the whole picture anew is drawn straight into the window when the window
// has the layout's size; the picture then lives in the window's buffer, which such drivers keep
// from frame to frame, and the few pixels that the cursor covers are saved before it is drawn.
// A later frame that builds on the last picture first takes it back from the window.
#include <SDL2/SDL.h>
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../core/Fonts.h"
#include "../../core/Placement.h"
#include "../../core/Textures.h"
#include "../Renderer.h"
#include "GLObjects.h"
#include "GLPassTimer.h"
#include "GLProgram.h"
#include "GLScene.h"
#include "SceneRendererGL.h"
#include "GLStream.h"
#include "GLTextures.h"

namespace tvcore {

namespace {

const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
void main() {
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
  vUv = aUv;
  vColour = aColour;
}
)";

const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
uniform sampler2D uTexture;
out vec4 oColour;
void main() {
  oColour = texture(uTexture, vUv) * vColour;
}
)";

struct Vertex {
  float x, y, u, v;
  float r, g, b, a;
};

void Colour(Vertex& v, TVColour c) {
  TVColourRecord rec = UnpackColour(c);
  v.r = rec.r;
  v.g = rec.g;
  v.b = rec.b;
  v.a = rec.a;
}

// The GL copy of a font's atlas, kept in the font's GPU slot.
struct GLFontAtlas final : GpuResource {
  explicit GLFontAtlas(std::shared_ptr<GLTrash> trash) : Owner(trash.get()), Tex(std::move(trash)) {}
  const GLTrash* Owner;
  GLTexture Tex;
  std::uint64_t Generation = 0;
  bool Uploaded = false;
};

class GLRenderer final : public Renderer {
public:
  GLRenderer(SDL_Window* window, int width, int height, int samples)
      : window_(window), width_(width), height_(height) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    context_ = SDL_GL_CreateContext(window);
    if (!context_) throw ETVError(std::string("InitDisplay: no OpenGL 3.3 context: ") + SDL_GetError());
    SDL_GL_MakeCurrent(window_, context_);
    if (epoxy_gl_version() < 33) {
      SDL_GL_DeleteContext(context_);
      throw ETVError("InitDisplay: OpenGL 3.3 is not available");
    }
    SDL_GL_SetSwapInterval(0);

    program_ = LinkProgram(kVertexShader, kFragmentShader, "InitDisplay");
    uScreen_ = glGetUniformLocation(program_, "uScreen");
    uTexture_ = glGetUniformLocation(program_, "uTexture");

    stream_ = std::make_unique<GLStream>();
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, stream_->Buffer());
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(4 * sizeof(float)));

    const std::uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // The picture, a plain texture. With antialiasing the 3D steps are drawn into a
    // multisampled picture of their own, resolved into the picture when they end (see
    // EnterAntialiased): the 2D pictures and texts, which have no edges to smooth, cost a
    // sample per pixel instead of one per sample.
    samples_ = SupportedSamples(samples);
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &fboDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, fboDepth_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width_, height_);
    glGenTextures(1, &fboColour_);
    glBindTexture(GL_TEXTURE_2D, fboColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, fboColour_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, fboDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      throw ETVError("InitDisplay: the frame buffer cannot be made");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (samples_ > 1) {
      glGenFramebuffers(1, &msFbo_);
      glGenRenderbuffers(1, &msColour_);
      glGenRenderbuffers(1, &msDepth_);
      glBindRenderbuffer(GL_RENDERBUFFER, msColour_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width_, height_);
      glGetRenderbufferParameteriv(GL_RENDERBUFFER, GL_RENDERBUFFER_SAMPLES, &samples_);
      glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH24_STENCIL8, width_, height_);
      glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColour_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw ETVError("InitDisplay: the antialiased frame buffer cannot be made");
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (glGetError() != GL_NO_ERROR) throw ETVError("InitDisplay: the frame buffers cannot be made");
    trash_ = std::make_shared<GLTrash>();
    scene_ = std::make_unique<GLScene>(trash_, timer_);
    direct_ = DirectDrawingUsable();
  }

  ~GLRenderer() override {
    // At program end SDL may already be shut down (or the window gone): then no GL call may
    // be made, and what the context held goes with the process.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 || SDL_GL_MakeCurrent(window_, context_) != 0) {
      // Their destructors would call GL: they are kept, reachable, until the process ends.
      struct Kept {
        std::vector<std::unique_ptr<GLScene>> Scenes;
        std::vector<std::unique_ptr<GLStream>> Streams;
      };
      static Kept* const kept = new Kept;
      kept->Scenes.push_back(std::move(scene_));
      kept->Streams.push_back(std::move(stream_));
      textures_.Abandon();
      trash_->Abandon();
      return;
    }
    for (GLsync fence : fences_)
      if (fence) glDeleteSync(fence);
    scene_.reset();
    textures_.Forget(0);
    trash_->Empty();
    glDeleteTextures(1, &white_);
    if (fboColour_) glDeleteTextures(1, &fboColour_);
    if (msFbo_) glDeleteFramebuffers(1, &msFbo_);
    if (msColour_) glDeleteRenderbuffers(1, &msColour_);
    if (msDepth_) glDeleteRenderbuffers(1, &msDepth_);
    glDeleteRenderbuffers(1, &fboDepth_);
    glDeleteFramebuffers(1, &fbo_);
    if (outColour_) glDeleteTextures(1, &outColour_);
    if (outFbo_) glDeleteFramebuffers(1, &outFbo_);
    if (underColour_) glDeleteTextures(1, &underColour_);
    if (underFbo_) glDeleteFramebuffers(1, &underFbo_);
    if (firstLevelSampler_) glDeleteSamplers(1, &firstLevelSampler_);
    timer_.DeleteQueries();
    stream_.reset();
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
    SDL_GL_MakeCurrent(window_, nullptr);
    SDL_GL_DeleteContext(context_);
    // GPU copies that core data still holds are gone with the context.
    trash_->Abandon();
  }

  const char* Name() const override { return "gl"; }

  int Samples() const override { return samples_ > 1 ? samples_ : 0; }

  // Levels 3 and 4 ask for 4x and 16x anisotropic filtering (GLTextures); below that the
  // machine gives only part of them.
  int MaxTextureFilter() const override {
    float maxAnisotropy = 0;
    if (epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic") ||
        epoxy_has_gl_extension("GL_ARB_texture_filter_anisotropic"))
      glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maxAnisotropy);
    return maxAnisotropy >= 16 ? 4 : maxAnisotropy >= 4 ? 3 : 2;
  }

  void MakeCurrent() override { SDL_GL_MakeCurrent(window_, context_); }

  bool TextureLoaded(int index, const Texture& texture) override {
    if (texture.image.width <= 0 || texture.image.height <= 0) return false;
    MakeCurrent();
    textures_.Upload(index, texture, filter_);
    return true;
  }

  void TextureDeleted(int index) override {
    MakeCurrent();
    textures_.Forget(index);
  }

  bool ReadTexture(int index, Image& out) override {
    MakeCurrent();
    return textures_.Read(index, out);
  }

  void Present(const Frame& frame, const CoreView& core) override {
    MakeCurrent();
    trash_->Empty();
    timer_.BeginFrame();
    filter_ = core.TextureFilter;
    std::vector<int> shownGlows;
    for (const auto& cmd : frame.commands)
      if (const auto* s = std::get_if<SceneCmd>(&cmd))
        if (const auto* g = std::get_if<GlowStep>(&s->Step); g && g->Draw && g->Strength > 0.0f)
          shownGlows.push_back(g->Surface);
    scene_->BeginFrame(std::move(shownGlows));
    const bool direct = direct_ && WindowShowsPictureUnscaled() && RepaintsPicture(frame, core);
    if (!direct) TakePictureBack();
    lastDirect_ = drawingDirect_;
    drawingDirect_ = direct;
    if (direct) {
      // The picture's corner in the window, in GL's rows from the bottom; the bars around it
      // stay black.
      int dw = 0, dh = 0;
      DrawableSize(dw, dh);
      const PicturePlace place = WindowPlace();
      px_ = place.x;
      py_ = dh - place.y - place.h;
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      // Bars that a resize made are black from the start too.
      if (!lastDirect_ || dw != barsWindow_[0] || dh != barsWindow_[1]) ClearBars(place);
      barsWindow_ = {dw, dh};
    } else {
      px_ = py_ = 0;
      glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    }
    Begin2DState();
    overlay_.clear();
    onOverlay_ = false;
    inMs_ = false;
    inSurface3D_ = false;
    bool inSurface = false;
    // Whether nothing has been drawn into the frame since its last clear.
    bool afterClear = false;
    std::vector<const SceneCmd*> run;
    // Consecutive 3D steps go to the scene renderer together, so that it can draw repeated
    // models in one call. What the 3D steps leave waiting is finished before anything else is
    // drawn.
    // The passes of 3D steps are timed as the scene renderer reaches them, so that timing
    // draws the same runs as not timing.
    const std::function<void(const SceneCmd&)> timeStep = [&](const SceneCmd& s) {
      if (const auto pass = ScenePass(s, inSurface); pass != timer_.Current() && !onOverlay_) timer_.Enter(pass);
    };
    auto drawRun = [&] {
      bool drew = false;
      if (!run.empty()) {
        if (DrawsIntoFrame(run)) EnterAntialiased();
        scene_->Draw(run, core, textures_, afterClear, timer_.On() ? timeStep : nullptr);
        afterClear = false;
        run.clear();
        drew = true;
      }
      if (scene_->EndOf3D()) drew = true;
      if (LeaveAntialiased()) drew = true;
      if (drew) Begin2DState();
    };
    auto enter = [&](GLPassTimer::Pass pass) {
      if (!timer_.On() || pass == timer_.Current()) return;
      drawRun();
      Flush();
      timer_.Enter(pass);
    };
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
      const DrawCommand& cmd = frame.commands[i];
      // The names of the calls that recorded the steps draw nothing: 3D steps on either side
      // of them stay one run.
      if (!std::holds_alternative<SceneCmd>(cmd) && !IsMarker(cmd)) {
        if (const auto pass = PassOf(cmd); pass != GLPassTimer::None && !onOverlay_) enter(pass);
        drawRun();
      }
      if (auto* call = std::get_if<CallCmd>(&cmd)) {
        // The cursor and the fade go over the picture in the window, never into the picture:
        // what follows them is kept to be drawn there.
        if (!onOverlay_ && (call->name == "Cursor" || call->name == "Fade")) {
          Flush();
          onOverlay_ = true;
        }
      } else if (auto* c = std::get_if<ClearCmd>(&cmd)) {
        Flush();
        const std::size_t next = NextDrawing(frame, i + 1);
        const bool colour = c->flag == 0 && !(next < frame.commands.size() && CoversFrame(frame.commands[next], core));
        glClearColor(c->colour.r, c->colour.g, c->colour.b, c->colour.a);
        // In the window the whole buffer is cleared (a cheaper clear than one of a part) and
        // the bars around the picture made black again.
        glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (drawingDirect_ && colour) ClearBars(WindowPlace());
        if (msFbo_) {
          // The antialiased picture is cleared alike; a frame that a sky paints whole leaves
          // nothing of the picture to carry into it.
          glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
          glClear((colour ? GL_COLOR_BUFFER_BIT : 0) | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
          glBindFramebuffer(GL_FRAMEBUFFER, drawingDirect_ ? 0 : fbo_);
          if (c->flag == 0) msCurrent_ = true;
        }
        afterClear = !onOverlay_;
      } else if (auto* q = std::get_if<QuadCmd>(&cmd)) {
        afterClear = false;
        msCurrent_ = false;
        Kind2D("pictures");
        GLuint tex = textures_.Get(core.Textures, q->texture, filter_);
        if (tex) Quad(tex, q->x1, q->y1, q->x2, q->y2, q->u1, q->v1, q->u2, q->v2, q->colours, SamplerFor(*q, core));
      } else if (auto* b = std::get_if<BoxCmd>(&cmd)) {
        afterClear = false;
        msCurrent_ = false;
        Kind2D("boxes and lines");
        if (b->kind == BoxCmd::Outline) {
          std::array<TVColour, 4> oc = b->colours;
          float x1 = std::min(b->x1, b->x2), x2 = std::max(b->x1, b->x2);
          float y1 = std::min(b->y1, b->y2), y2 = std::max(b->y1, b->y2);
          Quad(white_, x1, y1, x2, y1 + 1, 0, 0, 1, 1, oc);
          Quad(white_, x1, y2 - 1, x2, y2, 0, 0, 1, 1, oc);
          Quad(white_, x1, y1, x1 + 1, y2, 0, 0, 1, 1, oc);
          Quad(white_, x2 - 1, y1, x2, y2, 0, 0, 1, 1, oc);
        } else {
          Quad(white_, b->x1, b->y1, b->x2, b->y2, 0, 0, 1, 1, b->colours);
        }
      } else if (auto* l = std::get_if<LineCmd>(&cmd)) {
        afterClear = false;
        msCurrent_ = false;
        Kind2D("boxes and lines");
        Line(*l);
      } else if (auto* t = std::get_if<TextCmd>(&cmd)) {
        afterClear = false;
        msCurrent_ = false;
        Kind2D("texts");
        Text(*t, core);
      } else if (auto* s = std::get_if<SceneCmd>(&cmd)) {
        Flush();
        run.push_back(s);
      }
    }
    drawRun();
    Flush();
    enter(GLPassTimer::ToWindow);
    ShowFrame();
    timer_.EndFrame();
  }

  std::vector<PassTime> PassTimes() const override { return timer_.Times(); }
  void ResetPassTimes() override { timer_.Reset(); }

  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override {
    MakeCurrent();
    width = width_;
    height = height_;
    // The picture with the cursor and the fade over it, as the window shows it, in layout
    // pixels: the window's buffer itself when the last frame was drawn there.
    GLuint source = 0;
    int sx = px_, sy = py_;
    if (!pictureInWindow_ || !WindowShowsPictureUnscaled()) {
      sx = sy = 0;
      TakePictureBack();
      MakeOutput();
      glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, outFbo_);
      glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      glBindFramebuffer(GL_FRAMEBUFFER, outFbo_);
      DrawOverlay(0, 0, width_, height_);
      source = outFbo_;
    }
    std::vector<std::uint8_t> raw(std::size_t(width_) * height_ * 4);
    // Without a finish, llvmpipe on the offscreen driver was seen to return a frame only
    // partly drawn after a context had been made and deleted earlier in the process.
    glFinish();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(sx, sy, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    rgba.resize(raw.size());
    std::size_t row = std::size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
      std::memcpy(&rgba[std::size_t(y) * row], &raw[std::size_t(height_ - 1 - y) * row], row);
    // The window shows no transparency, whichever buffer the picture came from.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
  }

private:
  // A call's name recorded for the draw lists, which draws nothing itself (the cursor and the
  // fade mark where the overlay begins).
  static bool IsMarker(const DrawCommand& cmd) {
    const auto* call = std::get_if<CallCmd>(&cmd);
    return call && call->name != "Cursor" && call->name != "Fade";
  }
  // The first command from `i` on that is not a marker (the number of commands: none).
  static std::size_t NextDrawing(const Frame& frame, std::size_t i) {
    while (i < frame.commands.size() && IsMarker(frame.commands[i])) ++i;
    return i;
  }

  // Whether a command paints every pixel of the frame opaquely, so that clearing the colour
  // before it would be wasted: a sky box with all six pictures (drawn without depth or
  // blending) whose sides stand well beyond the near plane.
  static bool CoversFrame(const DrawCommand& cmd, const CoreView& core) {
    const auto* s = std::get_if<SceneCmd>(&cmd);
    const auto* sky = s ? std::get_if<SkyStep>(&s->Step) : nullptr;
    if (!sky || !s->View) return false;
    for (int face : sky->Textures)
      if (!face || !core.Textures.Get(face)) return false;
    const glm::vec3 h = SceneRendererGL::SkyHalfSize(*sky, *s->View);
    return std::min({h.x, h.y, h.z}) >= 2.0f * s->View->Near;
  }

  // The most samples per pixel the machine gives a picture without going above `asked`
  // (each sample is paid for in every pixel drawn); 0 when it gives none that few.
  static int SupportedSamples(int asked) {
    if (asked <= 1) return 0;
    GLint count = 0;
    if (epoxy_gl_version() >= 42 || epoxy_has_gl_extension("GL_ARB_internalformat_query"))
      glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_NUM_SAMPLE_COUNTS, 1, &count);
    if (count <= 0) {
      // Without the list: the driver's own rounding is only known afterwards, so ask for no
      // more than the most it has.
      GLint most = 0;
      glGetIntegerv(GL_MAX_SAMPLES, &most);
      return std::min(asked, static_cast<int>(most)) > 1 ? std::min(asked, static_cast<int>(most)) : 0;
    }
    std::vector<GLint> counts(static_cast<std::size_t>(count));
    glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, count, counts.data());
    int best = 0;
    for (GLint c : counts)
      if (c > 1 && c <= asked) best = std::max(best, static_cast<int>(c));
    return best;
  }

  // Drawing straight into the window pays on a software rasteriser only, and needs a window
  // buffer that such drivers keep after a swap (Mesa's llvmpipe and softpipe do) with a depth
  // buffer as fine as the picture's.
  static bool DirectDrawingUsable() {
    if (!SoftwareRasteriser()) return false;
    GLint depth = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
    if (glGetError() != GL_NO_ERROR) depth = 0;
    return depth >= 24;
  }

  // The size in pixels of the window's GL buffer (the layout's when the window gives none).
  // An EGL surface says it itself: that of SDL's offscreen driver keeps the size that the
  // window had when it was made, whatever size the window is given later.
  void DrawableSize(int& dw, int& dh) const {
    dw = dh = 0;
    if (epoxy_has_egl() && eglGetCurrentContext() != EGL_NO_CONTEXT) {
      EGLint w = 0, h = 0;
      const EGLDisplay display = eglGetCurrentDisplay();
      const EGLSurface surface = eglGetCurrentSurface(EGL_DRAW);
      if (surface != EGL_NO_SURFACE && eglQuerySurface(display, surface, EGL_WIDTH, &w) &&
          eglQuerySurface(display, surface, EGL_HEIGHT, &h) && w > 0 && h > 0) {
        dw = w;
        dh = h;
        return;
      }
    }
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    if (dw <= 0 || dh <= 0) {
      dw = width_;
      dh = height_;
    }
  }
  PicturePlace WindowPlace() const {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    return PlacePicture(width_, height_, dw, dh);
  }
  bool WindowShowsPictureUnscaled() const {
    const PicturePlace place = WindowPlace();
    return place.w == width_ && place.h == height_;
  }

  // Clears the window outside the picture to black (only where the picture does not go);
  // `place` from the top-left.
  void ClearBars(const PicturePlace& place) {
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    if (place.w == dw && place.h == dh) return;
    const int x = place.x, w = place.w, h = place.h, y = dh - place.y - place.h;
    glClearColor(0, 0, 0, 1);
    glEnable(GL_SCISSOR_TEST);
    const int bars[4][4] = {{0, 0, x, dh}, {x + w, 0, dw - x - w, dh}, {x, 0, w, y}, {x, y + h, w, dh - y - h}};
    for (const auto& b : bars)
      if (b[2] > 0 && b[3] > 0) {
        glScissor(b[0], b[1], b[2], b[3]);
        glClear(GL_COLOR_BUFFER_BIT);
      }
    glDisable(GL_SCISSOR_TEST);
  }

  // Whether the frame paints the whole picture before anything is drawn on it: its first
  // command that touches the picture clears the colour, or clears the depth before a sky box
  // that covers every pixel. Drawing into a render surface and blurring the glow do not touch
  // the picture; a frame that reaches the cursor or the fade first keeps the last picture.
  static bool RepaintsPicture(const Frame& frame, const CoreView& core) {
    bool inSurface = false;
    for (std::size_t i = 0; i < frame.commands.size(); ++i) {
      const DrawCommand& cmd = frame.commands[i];
      if (const auto* s = std::get_if<SceneCmd>(&cmd)) {
        if (const auto* surface = std::get_if<SurfaceStep>(&s->Step)) {
          inSurface = surface->Begin;
          continue;
        }
        if (const auto* g = std::get_if<GlowStep>(&s->Step); g && !g->Draw) continue;
        if (inSurface) continue;
        return false;
      }
      if (const auto* call = std::get_if<CallCmd>(&cmd)) {
        if (call->name == "Cursor" || call->name == "Fade") return false;
        continue;
      }
      if (const auto* c = std::get_if<ClearCmd>(&cmd)) {
        const std::size_t next = NextDrawing(frame, i + 1);
        return c->flag == 0 || (next < frame.commands.size() && CoversFrame(frame.commands[next], core));
      }
      return false;
    }
    return false;
  }

  // After frames drawn into the window, copies the picture from the window's buffer back into
  // the picture framebuffer, with the pixels saved from under the cursor. A window resized in
  // the meantime no longer holds it: the older picture stays.
  void TakePictureBack() {
    if (!pictureInWindow_) return;
    pictureInWindow_ = false;
    if (!WindowShowsPictureUnscaled()) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(px_, py_, px_ + width_, py_ + height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    if (under_[2] > 0 && under_[3] > 0) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, underFbo_);
      glBlitFramebuffer(0, 0, under_[2], under_[3], under_[0], under_[1], under_[0] + under_[2], under_[1] + under_[3],
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // Before the cursor and the fade are drawn over a picture in the window, keeps what they
  // cover: a small area in a texture of its own, a large one by copying the whole picture
  // back into the picture framebuffer.
  void SaveUnderOverlay() {
    under_ = {0, 0, 0, 0};
    if (overlay_.empty()) {
      pictureInWindow_ = true;
      return;
    }
    float x1 = 1e9f, y1 = 1e9f, x2 = -1e9f, y2 = -1e9f;
    for (const OverlayBatch& b : overlay_)
      for (const Vertex& v : b.Verts) {
        x1 = std::min(x1, v.x);
        y1 = std::min(y1, v.y);
        x2 = std::max(x2, v.x);
        y2 = std::max(y2, v.y);
      }
    // One pixel around for filtered edges and lines; GL rows count from the bottom.
    const int left = std::clamp(static_cast<int>(std::floor(x1)) - 1, 0, width_);
    const int right = std::clamp(static_cast<int>(std::ceil(x2)) + 2, 0, width_);
    const int top = std::clamp(static_cast<int>(std::floor(y1)) - 1, 0, height_);
    const int bottom = std::clamp(static_cast<int>(std::ceil(y2)) + 2, 0, height_);
    const int w = right - left, h = bottom - top;
    if (w <= 0 || h <= 0) {
      pictureInWindow_ = true;
      return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    if (std::int64_t(w) * h * 4 > std::int64_t(width_) * height_) {
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo_);
      glBlitFramebuffer(px_, py_, px_ + width_, py_ + height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      pictureInWindow_ = false;
    } else {
      if (w > underW_ || h > underH_) {
        underW_ = std::max(w, underW_);
        underH_ = std::max(h, underH_);
        if (!underFbo_) glGenFramebuffers(1, &underFbo_);
        if (!underColour_) glGenTextures(1, &underColour_);
        glBindTexture(GL_TEXTURE_2D, underColour_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, underW_, underH_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, underFbo_);
        glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, underColour_, 0);
      }
      under_ = {left, height_ - bottom, w, h};
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, underFbo_);
      glBlitFramebuffer(px_ + left, py_ + under_[1], px_ + left + w, py_ + under_[1] + h, 0, 0, w, h,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      pictureInWindow_ = true;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
  }

  // The pass a command other than a 3D step belongs to.
  static GLPassTimer::Pass PassOf(const DrawCommand& cmd) {
    if (std::holds_alternative<ClearCmd>(cmd)) return GLPassTimer::MainPass;
    if (std::holds_alternative<CallCmd>(cmd)) return GLPassTimer::None;
    return GLPassTimer::TwoD;
  }
  // The pass a 3D step belongs to; `inSurface` follows the render surface's begin and end.
  static GLPassTimer::Pass ScenePass(const SceneCmd& s, bool& inSurface) {
    if (const auto* surface = std::get_if<SurfaceStep>(&s.Step)) {
      inSurface = surface->Begin;
      return GLPassTimer::GlowPass;
    }
    if (const auto* g = std::get_if<GlowStep>(&s.Step)) return g->Draw ? GLPassTimer::GlowComposite : GLPassTimer::Blur;
    return inSurface ? GLPassTimer::GlowPass : GLPassTimer::MainPass;
  }

  // Whether a run of 3D steps draws into the picture (and not only into render surfaces).
  bool DrawsIntoFrame(const std::vector<const SceneCmd*>& run) {
    bool draws = false;
    for (const SceneCmd* cmd : run) {
      if (const auto* surface = std::get_if<SurfaceStep>(&cmd->Step)) {
        inSurface3D_ = surface->Begin;
        continue;
      }
      if (const auto* g = std::get_if<GlowStep>(&cmd->Step); g && !g->Draw) continue;
      if (!inSurface3D_) draws = true;
    }
    return draws;
  }

  // With antialiasing: the 3D steps that follow are drawn into the multisampled picture,
  // which first takes what the picture holds unless it holds it already.
  void EnterAntialiased() {
    if (!msFbo_ || inMs_) return;
    if (!msCurrent_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, drawingDirect_ ? 0 : fbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, msFbo_);
      glBlitFramebuffer(px_, py_, px_ + width_, py_ + height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, width_, height_);
    inMs_ = true;
  }

  // Resolves what the 3D steps drew into the picture; true when there was something.
  bool LeaveAntialiased() {
    if (!inMs_) return false;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawingDirect_ ? 0 : fbo_);
    glBlitFramebuffer(0, 0, width_, height_, px_, py_, px_ + width_, py_ + height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, drawingDirect_ ? 0 : fbo_);
    inMs_ = false;
    msCurrent_ = true;
    return true;
  }

  // With pass timing on: what the following 2D commands draw.
  void Kind2D(const char* kind) {
    if (!timer_.On() || onOverlay_ || timer_.CurrentKind() == kind) return;
    Flush();
    timer_.Kind(kind);
  }

  void Begin2DState() {
    glViewport(px_, py_, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glUniform1i(uTexture_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    batchTex_ = 0;
    batchMode_ = GL_TRIANGLES;
    batchSampler_ = 0;
  }

  void Batch(GLuint tex, GLenum mode, GLuint sampler = 0) {
    if ((tex != batchTex_ || mode != batchMode_ || sampler != batchSampler_) && !verts_.empty()) Flush();
    batchTex_ = tex;
    batchMode_ = mode;
    batchSampler_ = sampler;
  }

  // A picture drawn at about its own size (or larger) reads only its first level: mipmaps
  // would change nothing there but cost a second lookup per pixel. Smaller pictures keep the
  // texture's own filtering.
  GLuint SamplerFor(const QuadCmd& q, const CoreView& core) {
    if (filter_ < 2) return 0;
    const Texture* t = core.Textures.Get(q.texture);
    if (!t || t->image.width <= 0 || t->image.height <= 0) return 0;
    const float texW = std::abs(q.u2 - q.u1) * static_cast<float>(t->image.width);
    const float texH = std::abs(q.v2 - q.v1) * static_cast<float>(t->image.height);
    if (std::abs(q.x2 - q.x1) < 0.9f * texW || std::abs(q.y2 - q.y1) < 0.9f * texH) return 0;
    if (!firstLevelSampler_) {
      glGenSamplers(1, &firstLevelSampler_);
      glSamplerParameteri(firstLevelSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glSamplerParameteri(firstLevelSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glSamplerParameteri(firstLevelSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glSamplerParameteri(firstLevelSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    return firstLevelSampler_;
  }

  // Draws the pending 2D batch into the picture, or keeps it for the window's overlay.
  void Flush() {
    if (verts_.empty()) return;
    if (onOverlay_) overlay_.push_back({batchTex_, batchMode_, batchSampler_, verts_});
    else DrawBatch(batchTex_, batchMode_, batchSampler_, verts_);
    verts_.clear();
  }

  void DrawBatch(GLuint tex, GLenum mode, GLuint sampler, const std::vector<Vertex>& verts) {
    glBindTexture(GL_TEXTURE_2D, tex);
    glBindSampler(0, sampler);
    const std::size_t offset = stream_->Push(verts.data(), verts.size() * sizeof(Vertex), sizeof(Vertex));
    glDrawArrays(mode, static_cast<GLint>(offset / sizeof(Vertex)), static_cast<GLsizei>(verts.size()));
    timer_.Draw(mode == GL_TRIANGLES ? verts.size() / 3 : 0);
    if (sampler) glBindSampler(0, 0);
  }

  // Draws the cursor and the fade of the last frame in layout units into the viewport given
  // on the bound framebuffer.
  void DrawOverlay(int x, int y, int w, int h) {
    if (overlay_.empty()) return;
    Begin2DState();
    glViewport(x, y, w, h);
    for (const OverlayBatch& b : overlay_) DrawBatch(b.Tex, b.Mode, b.Sampler, b.Verts);
  }

  // Corners: top-left, top-right, bottom-right, bottom-left.
  void Quad(GLuint tex, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
            const std::array<TVColour, 4>& c, GLuint sampler = 0) {
    Batch(tex, GL_TRIANGLES, sampler);
    Vertex tl{x1, y1, u1, v1, 0, 0, 0, 0}, tr{x2, y1, u2, v1, 0, 0, 0, 0}, br{x2, y2, u2, v2, 0, 0, 0, 0},
        bl{x1, y2, u1, v2, 0, 0, 0, 0};
    Colour(tl, c[0]);
    Colour(tr, c[1]);
    Colour(br, c[2]);
    Colour(bl, c[3]);
    verts_.insert(verts_.end(), {tl, tr, br, tl, br, bl});
  }

  void Line(const LineCmd& l) {
    Batch(white_, GL_LINES);
    Vertex a{l.x1 + 0.5f, l.y1 + 0.5f, 0, 0, 0, 0, 0, 0}, b{l.x2 + 0.5f, l.y2 + 0.5f, 1, 1, 0, 0, 0, 0};
    Colour(a, l.colours[0]);
    Colour(b, l.colours[1]);
    verts_.push_back(a);
    verts_.push_back(b);
  }

  void Text(const TextCmd& t, const CoreView& core) {
    auto* fp = core.Fonts.Get(t.font);
    if (!fp || !*fp || t.glyphs.empty()) return;
    const Font& font = **fp;
    auto* atlas = dynamic_cast<GLFontAtlas*>(font.Gpu.Get());
    if (!atlas || atlas->Owner != trash_.get()) {
      auto made = std::make_unique<GLFontAtlas>(trash_);
      atlas = made.get();
      font.Gpu.Set(std::move(made));
    }
    if (!atlas->Uploaded || atlas->Generation != font.AtlasGeneration()) {
      Flush();
      glBindTexture(GL_TEXTURE_2D, atlas->Tex);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.AtlasWidth(), font.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
                   font.Atlas().data());
      const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
      glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      atlas->Generation = font.AtlasGeneration();
      atlas->Uploaded = true;
    }
    float aw = static_cast<float>(font.AtlasWidth()), ah = static_cast<float>(font.AtlasHeight());
    std::array<TVColour, 4> c{t.colour, t.colour, t.colour, t.colour};
    for (const GlyphQuad& g : t.glyphs)
      Quad(atlas->Tex, g.x1, g.y1, g.x2, g.y2, g.u1 / aw, g.v1 / ah, g.u2 / aw, g.v2 / ah, c);
  }

  // The framebuffer screenshots are composed in (and, with antialiasing, the picture
  // resolved into before it is scaled), made on first need.
  void MakeOutput() {
    if (outFbo_) return;
    glGenFramebuffers(1, &outFbo_);
    glGenTextures(1, &outColour_);
    glBindTexture(GL_TEXTURE_2D, outColour_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, outFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, outColour_, 0);
  }

  // Copies the picture into the window (scaled keeping the proportions, black bars around
  // it), draws the cursor and the fade over it and shows it.
  void ShowFrame() {
    if (drawingDirect_) {
      SaveUnderOverlay();
      if (!overlay_.empty()) {
        timer_.Enter(GLPassTimer::TwoD);
        DrawOverlay(px_, py_, width_, height_);
        timer_.Enter(GLPassTimer::ToWindow);
      }
      Swap();
      return;
    }
    int dw = 0, dh = 0;
    DrawableSize(dw, dh);
    const PicturePlace place = WindowPlace();
    const int w = place.w, h = place.h, x = place.x, y = dh - place.y - place.h;
    const bool scaled = w != width_ || h != height_;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    ClearBars(place);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBlitFramebuffer(0, 0, width_, height_, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, scaled ? GL_LINEAR : GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!overlay_.empty()) {
      timer_.Enter(GLPassTimer::TwoD);
      DrawOverlay(x, y, w, h);
      timer_.Enter(GLPassTimer::ToWindow);
    }
    Swap();
  }

  // Shows the frame and keeps at most this frame and the one before it queued in the driver.
  // A swap on a display waits for an earlier frame by itself, but one into an offscreen
  // surface returns at once, and the queued frames (with the vertex storage each holds) would
  // pile up without bound. So every frame leaves a fence, and the fence of the frame before
  // last is waited for: the frame just queued and the one before it keep the rasteriser busy
  // while the next is built, and no frame waits for itself.
  void Swap() {
    SDL_GL_SwapWindow(window_);
    GLsync& oldest = fences_[fenceSlot_];
    const GLsync fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    if (oldest) {
      // Flushing also sends off the fence just made, so that it can be waited for in turn.
      // A device that stops drawing altogether does not hold the game here for good.
      glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, kFenceWaitNs);
      glDeleteSync(oldest);
    }
    oldest = fence;
    fenceSlot_ = 1 - fenceSlot_;
  }

  struct OverlayBatch {
    GLuint Tex;
    GLenum Mode;
    GLuint Sampler;
    std::vector<Vertex> Verts;
  };

  SDL_Window* window_;
  SDL_GLContext context_ = nullptr;
  int width_, height_;
  GLuint program_ = 0, vao_ = 0, white_ = 0;
  std::unique_ptr<GLStream> stream_;
  GLint uScreen_ = -1, uTexture_ = -1;
  GLuint fbo_ = 0, fboColour_ = 0, fboDepth_ = 0;  // the picture
  int samples_ = 0;
  GLuint msFbo_ = 0, msColour_ = 0, msDepth_ = 0;  // the antialiased picture of the 3D steps
  bool inMs_ = false;        // 3D steps are being drawn into it
  bool msCurrent_ = false;   // it holds what the picture holds
  bool inSurface3D_ = false; // the 3D steps so far left a render surface open
  GLuint outFbo_ = 0, outColour_ = 0;  // screenshots with the cursor and the fade over them
  bool direct_ = false;            // frames may be drawn straight into the window
  bool drawingDirect_ = false;     // this frame is
  bool lastDirect_ = false;        // the frame before was
  std::array<int, 2> barsWindow_{0, 0};  // the window's size then
  bool pictureInWindow_ = false;   // the last picture is in the window's buffer, not in fbo_
  int px_ = 0, py_ = 0;            // the picture's corner in the target, GL rows from the bottom
  GLuint underFbo_ = 0, underColour_ = 0;  // what the cursor covers in the window
  int underW_ = 0, underH_ = 0;
  std::array<int, 4> under_{0, 0, 0, 0};  // x, y (from the bottom), width, height
  std::shared_ptr<GLTrash> trash_;
  GLTextures textures_;
  int filter_ = 1;  // the texture filter level of the last frame
  std::vector<Vertex> verts_;
  GLuint batchTex_ = 0;
  GLenum batchMode_ = GL_TRIANGLES;
  GLuint batchSampler_ = 0;
  GLuint firstLevelSampler_ = 0;
  bool onOverlay_ = false;
  std::vector<OverlayBatch> overlay_;  // the last frame's cursor and fade
  GLPassTimer timer_;
  std::unique_ptr<GLScene> scene_;  // after the timer, which it tells what it draws
  // The fences of the last two frames shown; fenceSlot_ holds the older one. A frame that
  // takes longer than the wait to draw no longer holds the next one back.
  static constexpr GLuint64 kFenceWaitNs = 1000000000;
  std::array<GLsync, 2> fences_{nullptr, nullptr};
  int fenceSlot_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> CreateGLRenderer(SDL_Window* window, int width, int height, int samples) {
  return std::make_unique<GLRenderer>(window, width, height, samples);
}

}  // namespace tvcore
