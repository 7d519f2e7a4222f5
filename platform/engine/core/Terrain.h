#pragma once
// Height-map terrain. The terrain is a grid of square chunks of `kTerrainChunkSize` units,
// `Precision` cells per chunk side, laid out from its origin toward +x and +z. The height
// map picture is stretched over the whole grid: its first row lies at the smallest z, its
// first column at the smallest x, and a grey value of 0..255 is a height of 0..255 units.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "GpuSlot.h"

namespace tvcore {

constexpr float kTerrainChunkSize = 256.0f;

struct TerrainParams {
  int Precision = 32;     // cells along one chunk side
  int ChunksX = 1;        // chunks along x
  int ChunksZ = 1;        // chunks along z
  glm::vec3 Origin{0.0f}; // local offset of the grid's first corner
};

struct TerrainVertex {
  glm::vec3 Position;
  glm::vec3 Normal;
  glm::vec2 UV;  // 0..1 over the whole terrain
};

// One chunk's triangles (a run of Indices()) and its local bounds, for drawing only the
// chunks in view. A chunk's rows of cells (along x, one after another along z) follow one
// another in the run, RowIndexCount indices each; RowHeights holds each row's lowest and
// highest point, so that the rows outside the view can be left out too.
struct TerrainChunk {
  uint32_t FirstIndex = 0;
  uint32_t IndexCount = 0;
  glm::vec3 Lo{0.0f}, Hi{0.0f};
  uint32_t RowIndexCount = 0;
  std::vector<glm::vec2> RowHeights;
};

class TerrainData {
public:
  // Builds the grid from a grey picture of w x h bytes (row-major, first row first).
  // Throws std::invalid_argument for an empty picture or grid sizes below 1.
  TerrainData(const uint8_t* grey, int w, int h, const TerrainParams& params);

  // Height in terrain-local units at local (x, z), interpolated over the grid's triangles;
  // outside the grid the nearest edge height.
  float HeightAt(float x, float z) const;

  int VertsX() const { return NX; }
  int VertsZ() const { return NZ; }
  float CellSize() const { return Cell; }
  glm::vec3 Size() const { return {Cell * (NX - 1), 0.0f, Cell * (NZ - 1)}; }
  const std::vector<TerrainVertex>& Vertices() const { return Verts; }
  const std::vector<uint32_t>& Indices() const { return Idx; }
  // Chunks in order of z then x; the indices of a chunk row are contiguous.
  const std::vector<TerrainChunk>& Chunks() const { return ChunkList; }
  const TerrainParams& Params() const { return P; }
  // The renderer's copy of the vertices and indices.
  GpuSlot Gpu;

private:
  TerrainParams P;
  int NX = 0, NZ = 0;
  float Cell = 0.0f;
  std::vector<float> Heights;
  std::vector<TerrainVertex> Verts;
  std::vector<uint32_t> Idx;
  std::vector<TerrainChunk> ChunkList;
};

}  // namespace tvcore
