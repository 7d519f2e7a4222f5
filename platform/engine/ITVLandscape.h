#pragma once
// Terrain made by ITVScene::CreateLandscape from a height-map picture (see core/Terrain.h
// for the layout). Handles behave as for meshes once the landscape leaves the scene.
#include <memory>
#include <string>

#include "TVTypes.h"

namespace tvcore {
struct SceneObject;
}

class ITVLandscape {
public:
  explicit ITVLandscape(std::shared_ptr<tvcore::SceneObject> object);

  // Builds the terrain from a picture (grey levels are heights): `precision` cells along
  // each chunk side, chunksX x chunksZ chunks of 256 units, the grid's corner at (x, y, z)
  // in the landscape's own space; `smooth` is kept. A missing or unreadable picture raises.
  void GenerateTerrain(const std::string& heightMap, int precision, int chunksX, int chunksZ, float x, float y,
                       float z, TVFlag smooth);
  void SetTexture(int texture, TVFlag flag = -1);
  // How often the texture repeats over the whole terrain along x and z.
  void SetTextureScale(float u, float v, TVFlag flag = -1);
  void SetScale(float x, float y, float z);
  void SetPosition(float x, float y, float z);
  TVVector GetPosition();
  void GetPosition(float& x, float& y, float& z);
  void SetMaterial(int material, TVFlag flag = -1);
  void SetModeA(int mode);
  void SetModeB(int mode);
  void SetFlagA(TVFlag flag);
  // World height of the ground at world (x, z); the landscape's own y outside it.
  float GetHeight(float x, float z);
  void Enable(TVFlag on);
  void Render();
  void Destroy();

  const std::shared_ptr<tvcore::SceneObject>& Object() const { return object_; }

private:
  std::shared_ptr<tvcore::SceneObject> object_;
};
