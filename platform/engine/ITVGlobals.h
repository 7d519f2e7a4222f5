#pragma once
// Key lookups and value makers. A key that was never loaded looks up as 0 ("none").
#include <memory>
#include <string>

#include "TVTypes.h"

class ITVMesh;

class ITVGlobals {
public:
  int GetTexture(const std::string& key);
  int GetMaterial(const std::string& key);
  // Packs (r, g, b, a), each clamped to 0..1, into 0xAARRGGBB.
  TVColour MakeColour(float r, float g, float b, float a);
  TVColourRecord MakeColourRecord(float r, float g, float b, float a);
  TVVector MakeVector(float x, float y, float z);
  TVVector MakeEmitterVector(float x, float y, float z);
  // The scene object with that object index (collision results name it); for an index that
  // names nothing, a handle in no scene whose key is "".
  std::shared_ptr<ITVMesh> GetObjectByIndex(int index);
};

std::shared_ptr<ITVGlobals> CoTVGlobals();
