/*
 * Builds the terrain in three passes: grid heights are sampled bilinearly from the grey picture,
 * vertices get central-difference normals, and each chunk gets its run of indices with its row and
 * chunk height bounds. HeightAt reads the same heights back over the same diagonal split of each
 * cell. Vertex (i, j) is at index j * NX + i throughout.
 */
#include "Terrain.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace tvcore {

TerrainData::TerrainData(const uint8_t* grey, int w, int h, const TerrainParams& params) : P(params) {
  if (!grey || w < 1 || h < 1) throw std::invalid_argument("empty height map");
  if (P.Precision < 1 || P.ChunksX < 1 || P.ChunksZ < 1) throw std::invalid_argument("bad terrain size");
  // One vertex more than cells per axis: 2 chunks of precision 32 give 65 vertices 8 units apart.
  NX = P.ChunksX * P.Precision + 1;
  NZ = P.ChunksZ * P.Precision + 1;
  Cell = kTerrainChunkSize / static_cast<float>(P.Precision);
  Heights.resize(static_cast<size_t>(NX) * NZ);
  // Clamped so that the x0 + 1 and y0 + 1 reads on the last row and column stay inside the
  // picture.
  auto pixel = [&](int x, int y) {
    return static_cast<float>(grey[static_cast<size_t>(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)]);
  };
  for (int j = 0; j < NZ; ++j)
    for (int i = 0; i < NX; ++i) {
      // Bilinear sample of the picture stretched over the grid.
      const float u = NX > 1 ? static_cast<float>(i) / (NX - 1) * (w - 1) : 0.0f;
      const float v = NZ > 1 ? static_cast<float>(j) / (NZ - 1) * (h - 1) : 0.0f;
      const int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
      const float fx = u - x0, fy = v - y0;
      const float top = pixel(x0, y0) * (1 - fx) + pixel(x0 + 1, y0) * fx;
      const float bottom = pixel(x0, y0 + 1) * (1 - fx) + pixel(x0 + 1, y0 + 1) * fx;
      Heights[static_cast<size_t>(j) * NX + i] = top * (1 - fy) + bottom * fy;
    }
  Verts.resize(Heights.size());
  // Clamping repeats the edge height, so edge normals come from a one-sided difference.
  auto height = [&](int i, int j) {
    return Heights[static_cast<size_t>(std::clamp(j, 0, NZ - 1)) * NX + std::clamp(i, 0, NX - 1)];
  };
  for (int j = 0; j < NZ; ++j)
    for (int i = 0; i < NX; ++i) {
      TerrainVertex& v = Verts[static_cast<size_t>(j) * NX + i];
      v.Position = P.Origin + glm::vec3(i * Cell, height(i, j), j * Cell);
      const float dx = height(i + 1, j) - height(i - 1, j);
      const float dz = height(i, j + 1) - height(i, j - 1);
      // The differences span two cells, so the up component is 2 * Cell before normalising.
      v.Normal = glm::normalize(glm::vec3(-dx, 2.0f * Cell, -dz));
      v.UV = glm::vec2(NX > 1 ? static_cast<float>(i) / (NX - 1) : 0.0f, NZ > 1 ? static_cast<float>(j) / (NZ - 1) : 0.0f);
    }
  const int n = P.Precision;
  for (int cz = 0; cz < P.ChunksZ; ++cz)
    for (int cx = 0; cx < P.ChunksX; ++cx) {
      TerrainChunk chunk;
      chunk.FirstIndex = static_cast<uint32_t>(Idx.size());
      float lo = std::numeric_limits<float>::max(), hi = -lo;
      for (int j = cz * n; j < (cz + 1) * n; ++j) {
        float rowLo = std::numeric_limits<float>::max(), rowHi = -rowLo;
        for (int i = cx * n; i < (cx + 1) * n; ++i) {
          // a is the cell's corner, b the next along x, c the next along z and d the far corner;
          // both triangles share the b-c diagonal that HeightAt uses.
          const uint32_t a = static_cast<uint32_t>(j * NX + i), b = a + 1, c = a + NX, d = c + 1;
          for (uint32_t k : {a, c, b, b, c, d}) {
            Idx.push_back(k);
            rowLo = std::min(rowLo, Verts[k].Position.y);
            rowHi = std::max(rowHi, Verts[k].Position.y);
          }
        }
        chunk.RowHeights.emplace_back(rowLo, rowHi);
        lo = std::min(lo, rowLo);
        hi = std::max(hi, rowHi);
      }
      // Each row has n cells of two triangles, six indices per cell.
      chunk.RowIndexCount = static_cast<uint32_t>(n) * 6;
      chunk.IndexCount = static_cast<uint32_t>(Idx.size()) - chunk.FirstIndex;
      chunk.Lo = P.Origin + glm::vec3(cx * n * Cell, 0.0f, cz * n * Cell);
      chunk.Hi = P.Origin + glm::vec3((cx + 1) * n * Cell, 0.0f, (cz + 1) * n * Cell);
      // The x and z bounds come from the grid and the y bounds from the chunk's actual heights.
      chunk.Lo.y = lo;
      chunk.Hi.y = hi;
      ChunkList.push_back(chunk);
    }
}

float TerrainData::HeightAt(float x, float z) const {
  // Clamping to the grid gives the edge height outside it.
  const float gx = std::clamp((x - P.Origin.x) / Cell, 0.0f, static_cast<float>(NX - 1));
  const float gz = std::clamp((z - P.Origin.z) / Cell, 0.0f, static_cast<float>(NZ - 1));
  // Capped at NX - 2 so i + 1 stays valid on the far edge: with NX 65 and gx 64, i is 63 and fx is
  // 1.
  const int i = std::min(static_cast<int>(gx), std::max(NX - 2, 0));
  const int j = std::min(static_cast<int>(gz), std::max(NZ - 2, 0));
  const float fx = gx - i, fz = gz - j;
  auto h = [&](int a, int b) {
    return Heights[static_cast<size_t>(std::min(b, NZ - 1)) * NX + std::min(a, NX - 1)];
  };
  // The cell is split along its b-c diagonal into triangles (a, c, b) and (b, c, d).
  const float ha = h(i, j), hb = h(i + 1, j), hc = h(i, j + 1), hd = h(i + 1, j + 1);
  // fx + fz <= 1 is the triangle at a: with fx and fz both 0.25 the height is ha + 0.25 (hb - ha)
  // + 0.25 (hc - ha).
  if (fx + fz <= 1.0f) return ha + (hb - ha) * fx + (hc - ha) * fz;
  return hd + (hc - hd) * (1.0f - fx) + (hb - hd) * (1.0f - fz);
}

}  // namespace tvcore
