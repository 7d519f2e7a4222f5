/*
 * Texture loading for the engine core. LoadTexture resolves the path, reads the image, applies the
 * colour key and stores it in the core's texture table under its key with a new generation number.
 * Every change to the table is followed by TextureChanged, with the index concerned, or 0 when the
 * whole table is cleared.
 */
#include "ITVTextureFactory.h"

#include <filesystem>

#include "Paths.h"
#include "core/EngineCore.h"

std::shared_ptr<ITVTextureFactory> CoTVTextureFactory() { return std::make_shared<ITVTextureFactory>(); }

namespace {
// A path as the game writes it may use backslashes and differ in case from the files:
// resolve it component by component.
std::string NativePath(const std::string& file) {
  std::error_code ec;
  // A path that exists as written is used unchanged; the error_code overload keeps exists() from
  // throwing.
  if (std::filesystem::exists(file, ec)) return file;
  // An absolute path is resolved from the root with its leading slash removed; any other path is
  // resolved through CurrentPath.
  if (!file.empty() && file[0] == '/') return rt::ResolvePath("/", std::string_view(file).substr(1));
  return rt::CurrentPath(file);
}
}  // namespace

int ITVTextureFactory::LoadTexture(const std::string& file, const std::string& key, int width, int height,
                                   std::uint32_t colourKey, TVFlag mipmaps) {
  auto& core = tvcore::Current();
  tvcore::Image img = tvcore::LoadImageFile(NativePath(file));
  tvcore::ApplyColourKey(img, colourKey);
  (void)width, (void)height, (void)mipmaps;
  // The file string as passed, not the resolved path, is stored with the texture.
  int index = core.textures.Put(key, tvcore::Texture{std::move(img), file, tvcore::NextGeneration()});
  core.TextureChanged(index);
  return index;
}

void ITVTextureFactory::DeleteTexture(int texture) {
  auto& core = tvcore::Current();
  // TextureChanged runs only when Remove reports that something was removed.
  if (core.textures.Remove(texture)) core.TextureChanged(texture);
}

void ITVTextureFactory::DeleteAllTextures() {
  auto& core = tvcore::Current();
  core.textures.Clear();
  core.TextureChanged(0);
}

void ITVTextureFactory::SetFlagsA(TVFlag a, TVFlag b) {
  tvcore::Current().Keep("ITVTextureFactory.SetFlagsA", {float(a), float(b)});
}

void ITVTextureFactory::SetModeA(int mode) { tvcore::Current().Keep("ITVTextureFactory.SetModeA", {float(mode)}); }
