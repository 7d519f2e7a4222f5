/*
 * Times each pass and kind by waiting for the GPU at every boundary. Enter and Kind end the
 * running interval through Close and start the next through Open. Close calls glFinish, reads the
 * clock and the two queries, and adds the elapsed time and the draw, triangle, sample and shading
 * counts to the current pass's entry for the current kind. BeginFrame must come first in a frame,
 * and EndFrame closes the last pass. Times sums each pass's kinds.
 */
#include "GLPassTimer.h"

#include <algorithm>

#include "../../core/Settings.h"

namespace tvcore {

void GLPassTimer::DeleteQueries() {
  if (queries_[0]) glDeleteQueries(2, queries_);
  queries_[0] = queries_[1] = 0;
}

void GLPassTimer::BeginFrame() {
  on_ = GlobalSettings().passTimings;
  current_ = None;
  kind_.clear();
  for (bool& r : ran_) r = false;
  if (!on_) return;
  if (!queries_[0]) glGenQueries(2, queries_);
  // The extension is checked once per timer, on the first frame with timing on.
  if (statistics_ < 0) statistics_ = epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query") ? 1 : 0;
  // Work queued before the frame is finished here, so it is not charged to the first pass.
  glFinish();
  since_ = std::chrono::steady_clock::now();
}

std::string GLPassTimer::ObjectKind(const std::string& key, const char* fallback) const {
  const auto& classify = GlobalSettings().drawKind;
  std::string kind = classify ? classify(key) : std::string();
  return kind.empty() ? fallback : kind;
}

void GLPassTimer::Open() {
  draws_ = triangles_ = 0;
  // With no pass, no query is begun and counting_ stays false, so Close ends none.
  if (current_ == None) return;
  glBeginQuery(GL_SAMPLES_PASSED, queries_[0]);
  if (statistics_ == 1) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, queries_[1]);
  counting_ = true;
}

void GLPassTimer::Close() {
  GLuint64 samples = 0, shaded = 0;
  if (counting_) {
    glEndQuery(GL_SAMPLES_PASSED);
    if (statistics_ == 1) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
    counting_ = false;
  }
  // The GPU finishes before the clock is read, so the interval holds its work and not only the
  // time to queue it.
  glFinish();
  const auto now = std::chrono::steady_clock::now();
  if (current_ != None) {
    glGetQueryObjectui64v(queries_[0], GL_QUERY_RESULT, &samples);
    if (statistics_ == 1) glGetQueryObjectui64v(queries_[1], GL_QUERY_RESULT, &shaded);
    const double ms = std::chrono::duration<double, std::milli>(now - since_).count();
    ms_[current_] += ms;
    ran_[current_] = true;
    auto& list = kinds_[current_];
    // Kinds are found by name in a short list; a new kind is appended with zero figures, then
    // filled below.
    auto it = std::find_if(list.begin(), list.end(), [&](const Renderer::KindTime& t) { return t.Kind == kind_; });
    if (it == list.end()) it = list.insert(list.end(), Renderer::KindTime{kind_});
    it->Ms += ms;
    it->Draws += draws_;
    it->Triangles += triangles_;
    it->Samples += samples;
    it->Shaded += shaded;
  }
  since_ = now;
}

void GLPassTimer::SwitchKind(const std::string& kind) {
  Close();
  kind_ = kind;
  Open();
}

void GLPassTimer::Enter(Pass pass) {
  if (!on_ || pass == current_) return;
  Close();
  current_ = pass;
  kind_.clear();
  Open();
}

void GLPassTimer::EndFrame() {
  if (!on_) return;
  Enter(None);
  for (int p = 0; p < kPasses; ++p)
    if (ran_[p]) ++frames_[p];
}

std::vector<Renderer::PassTime> GLPassTimer::Times() const {
  static const char* const kNames[kPasses] = {"glow pass", "blur", "main pass", "glow composite", "2D",
                                              "to the window"};
  std::vector<Renderer::PassTime> out;
  for (int p = 0; p < kPasses; ++p) {
    Renderer::PassTime t;
    t.Name = kNames[p];
    t.Ms = ms_[p];
    t.Frames = frames_[p];
    for (const Renderer::KindTime& k : kinds_[p]) {
      t.Draws += k.Draws;
      t.Triangles += k.Triangles;
      t.Samples += k.Samples;
      t.Shaded += k.Shaded;
      t.Kinds.push_back(k);
      // Work done before any Kind call has an empty name and is reported as "other".
      if (k.Kind.empty()) t.Kinds.back().Kind = "other";
    }
    out.push_back(std::move(t));
  }
  return out;
}

void GLPassTimer::Reset() {
  for (int p = 0; p < kPasses; ++p) {
    ms_[p] = 0;
    frames_[p] = 0;
    kinds_[p].clear();
  }
}

}  // namespace tvcore
