/*
 * Implements the landscape handle over a shared SceneObject. GenerateTerrain turns a height-map
 * picture into grey levels and builds TerrainData from them. The placement setters call Moved
 * after each change. GetHeight maps a world point into the terrain's unscaled space and back.
 * Render and Destroy act only while Live finds the object still in its world.
 */
#include "ITVLandscape.h"

#include "Scene3DHelpers.h"
#include "core/EngineCore.h"
#include "core/Image.h"

using tvcore::Live;

ITVLandscape::ITVLandscape(std::shared_ptr<tvcore::SceneObject> object) : object_(std::move(object)) {}

void ITVLandscape::GenerateTerrain(const std::string& heightMap, int precision, int chunksX, int chunksZ, float x,
                                   float y, float z, TVFlag smooth) {
  tvcore::Current();
  // Precision and both chunk counts must each lie in 1..256.
  if (precision < 1 || precision > 256 || chunksX < 1 || chunksZ < 1 || chunksX > 256 || chunksZ > 256)
    throw ETVError("GenerateTerrain: bad terrain size " + std::to_string(precision) + ", " +
                   std::to_string(chunksX) + " x " + std::to_string(chunksZ));
  tvcore::Image img = tvcore::LoadImageFile(tvcore::NativeModelPath(heightMap));
  std::vector<uint8_t> grey(static_cast<size_t>(img.width) * img.height);
  for (size_t i = 0; i < grey.size(); ++i) {
    const uint8_t* p = &img.rgba[i * 4];
    // The weights 77 + 150 + 29 add up to 256, so shifting right by 8 gives a weighted average.
    // For example, white (255, 255, 255) gives 255 * 256 >> 8 = 255. Four bytes are read per
    // pixel.
    grey[i] = static_cast<uint8_t>((p[0] * 77 + p[1] * 150 + p[2] * 29) >> 8);
  }
  tvcore::TerrainParams params;
  params.Precision = precision;
  params.ChunksX = chunksX;
  params.ChunksZ = chunksZ;
  params.Origin = {x, y, z};
  // TerrainData errors are raised again with the height-map name added.
  try {
    object_->Terrain = std::make_shared<tvcore::TerrainData>(grey.data(), img.width, img.height, params);
  } catch (const std::exception& e) {
    throw ETVError("GenerateTerrain: " + heightMap + ": " + e.what());
  }
  // `smooth` is only recorded; the code shown here does not use it.
  object_->Kept["GenerateTerrain"] = {float(smooth)};
}

void ITVLandscape::SetTexture(int texture, TVFlag) { object_->Texture = texture; }

void ITVLandscape::SetTextureScale(float u, float v, TVFlag) { object_->TextureScale = {u, v}; }

void ITVLandscape::SetScale(float x, float y, float z) {
  object_->Place.SetScale({x, y, z});
  // Moved is called after every placement change, just as the mesh setters do.
  object_->Moved();
}

void ITVLandscape::SetPosition(float x, float y, float z) {
  object_->Place.SetPosition({x, y, z});
  object_->Moved();
}

TVVector ITVLandscape::GetPosition() { return tvcore::ToTV(object_->Place.GetPosition()); }

void ITVLandscape::GetPosition(float& x, float& y, float& z) {
  const glm::vec3& p = object_->Place.GetPosition();
  x = p.x;
  y = p.y;
  z = p.z;
}

void ITVLandscape::SetMaterial(int material, TVFlag) { object_->Material = material; }
void ITVLandscape::SetModeA(int mode) { object_->Kept["SetModeA"] = {float(mode)}; }
void ITVLandscape::SetModeB(int mode) { object_->Kept["SetModeB"] = {float(mode)}; }
void ITVLandscape::SetFlagA(TVFlag flag) { object_->Kept["SetFlagA"] = {float(flag)}; }

float ITVLandscape::GetHeight(float x, float z) {
  const glm::vec3 pos = object_->Place.GetPosition(), sc = object_->Place.GetScale();
  // With no terrain, or a zero x or z scale, the landscape's own y is returned instead of dividing
  // by zero.
  if (!object_->Terrain || sc.x == 0.0f || sc.z == 0.0f) return pos.y;
  const auto& t = *object_->Terrain;
  // For example, with position (100, 10, 0), scale (2, 3, 2) and world x = 120: local x is 10. If
  // HeightAt gives 5 and the origin y is 1, the result is (5 + 1) * 3 + 10 = 28.
  return (t.HeightAt((x - pos.x) / sc.x, (z - pos.z) / sc.z) + t.Params().Origin.y) * sc.y + pos.y;
}

void ITVLandscape::Enable(TVFlag on) { object_->Enabled = on != 0; }

void ITVLandscape::Render() {
  // Live yields null once the object has left its world, and then nothing is recorded.
  if (tvcore::SceneObject* o = Live(object_)) o->World->RecordObject(*o);
}

void ITVLandscape::Destroy() {
  if (tvcore::SceneObject* o = Live(object_)) o->World->Remove(o->Index);
}
