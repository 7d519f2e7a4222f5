/*
 * Immediate 2D drawing. Each draw call takes the current engine core and records one command (a
 * quad, a box or a line) with the coordinates and colours as given, in call order. Begin2D and
 * End2D only pass their step name to Call.
 */
#include "ITVScreen2DImmediate.h"

#include "core/EngineCore.h"

std::shared_ptr<ITVScreen2DImmediate> CoTVScreen2DImmediate() { return std::make_shared<ITVScreen2DImmediate>(); }

void ITVScreen2DImmediate::Begin2D() { tvcore::Current().Call("Begin2D"); }

void ITVScreen2DImmediate::End2D() { tvcore::Current().Call("End2D"); }

void ITVScreen2DImmediate::DrawTexture(int texture, float x1, float y1, float x2, float y2, TVColour c1, TVColour c2,
                                       TVColour c3, TVColour c4, float u1, float v1, float u2, float v2) {
  auto& core = tvcore::Current();
  // Texture 0 returns before the lookup, so it draws nothing and raises no error.
  if (texture == 0) return;
  if (!core.textures.Get(texture)) throw ETVError("DrawTexture: no texture with index " + std::to_string(texture));
  tvcore::QuadCmd q;
  q.texture = texture;
  // The command carries the texture's key as well as its index.
  q.textureKey = core.textures.KeyOf(texture);
  q.x1 = x1;
  q.y1 = y1;
  q.x2 = x2;
  q.y2 = y2;
  q.colours = {c1, c2, c3, c4};
  q.u1 = u1;
  q.v1 = v1;
  q.u2 = u2;
  q.v2 = v2;
  core.Record(std::move(q));
}

void ITVScreen2DImmediate::DrawShadedBox(float x1, float y1, float x2, float y2, TVColour c1, TVColour c2,
                                         TVColour c3, TVColour c4) {
  // The three box calls differ only in the BoxCmd style; the single-colour ones repeat their
  // colour for all four corners.
  tvcore::Current().Record(tvcore::BoxCmd{tvcore::BoxCmd::Shaded, x1, y1, x2, y2, {c1, c2, c3, c4}});
}

void ITVScreen2DImmediate::DrawFilledBox(float x1, float y1, float x2, float y2, TVColour colour) {
  tvcore::Current().Record(tvcore::BoxCmd{tvcore::BoxCmd::Filled, x1, y1, x2, y2, {colour, colour, colour, colour}});
}

void ITVScreen2DImmediate::DrawBox(float x1, float y1, float x2, float y2, TVColour colour) {
  tvcore::Current().Record(tvcore::BoxCmd{tvcore::BoxCmd::Outline, x1, y1, x2, y2, {colour, colour, colour, colour}});
}

void ITVScreen2DImmediate::DrawLine(float x1, float y1, float x2, float y2, TVColour colour) {
  // A line carries two colours, both set to the one given.
  tvcore::Current().Record(tvcore::LineCmd{x1, y1, x2, y2, {colour, colour}});
}
