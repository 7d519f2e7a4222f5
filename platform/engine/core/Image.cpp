#include "Image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "../TVTypes.h"
#include "JpegImage.h"
#include "LoadingTime.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_BMP
#define STBI_ONLY_PNG
#define STBI_ONLY_TGA
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace tvcore {

namespace {

std::uint32_t Rd32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
         (std::uint32_t(p[3]) << 24);
}

constexpr std::uint32_t FourCC(char a, char b, char c, char d) {
  return std::uint32_t(std::uint8_t(a)) | (std::uint32_t(std::uint8_t(b)) << 8) |
         (std::uint32_t(std::uint8_t(c)) << 16) | (std::uint32_t(std::uint8_t(d)) << 24);
}

// DDS header layout (after the 4-byte magic "DDS "): size 124; the pixel format at offset 72.
constexpr std::size_t kDdsHeader = 4 + 124;
constexpr std::uint32_t kDdpfAlphaPixels = 0x1, kDdpfFourCC = 0x4, kDdpfRgb = 0x40,
                        kDdpfLuminance = 0x20000;

// Value of one channel extracted by its bit mask and scaled to 0..255.
std::uint8_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1u) == 0) ++shift;
  std::uint32_t max = mask >> shift;
  std::uint32_t v = (pixel & mask) >> shift;
  return static_cast<std::uint8_t>((v * 255u + max / 2) / max);
}

void Rgb565(std::uint16_t c, std::uint8_t out[4]) {
  out[0] = static_cast<std::uint8_t>(((c >> 11) & 31) * 255 / 31);
  out[1] = static_cast<std::uint8_t>(((c >> 5) & 63) * 255 / 63);
  out[2] = static_cast<std::uint8_t>((c & 31) * 255 / 31);
  out[3] = 255;
}

// Decodes the colour part of a DXT block (8 bytes) into 16 RGBA pixels. `dxt1` enables the
// three-colour mode with transparent black.
void DecodeColourBlock(const std::uint8_t* b, bool dxt1, std::uint8_t px[16][4]) {
  std::uint16_t c0 = std::uint16_t(b[0] | (b[1] << 8)), c1 = std::uint16_t(b[2] | (b[3] << 8));
  std::uint8_t pal[4][4];
  Rgb565(c0, pal[0]);
  Rgb565(c1, pal[1]);
  if (c0 > c1 || !dxt1) {
    for (int k = 0; k < 3; ++k) {
      pal[2][k] = static_cast<std::uint8_t>((2 * pal[0][k] + pal[1][k] + 1) / 3);
      pal[3][k] = static_cast<std::uint8_t>((pal[0][k] + 2 * pal[1][k] + 1) / 3);
    }
    pal[2][3] = pal[3][3] = 255;
  } else {
    for (int k = 0; k < 3; ++k) pal[2][k] = static_cast<std::uint8_t>((pal[0][k] + pal[1][k]) / 2);
    pal[2][3] = 255;
    pal[3][0] = pal[3][1] = pal[3][2] = pal[3][3] = 0;
  }
  std::uint32_t bits = Rd32(b + 4);
  for (int i = 0; i < 16; ++i) std::memcpy(px[i], pal[(bits >> (2 * i)) & 3], 4);
}

Image DecodeDds(const std::uint8_t* d, std::size_t size, const std::string& name) {
  if (size < kDdsHeader) BadPicture(name, "truncated header");
  if (Rd32(d + 4) != 124) BadPicture(name, "bad header size");
  std::uint32_t height = Rd32(d + 12), width = Rd32(d + 16);
  const std::uint8_t* pf = d + 4 + 72;
  if (Rd32(pf) != 32) BadPicture(name, "bad pixel format size");
  std::uint32_t pfFlags = Rd32(pf + 4), fourCC = Rd32(pf + 8), bits = Rd32(pf + 12);
  std::uint32_t rMask = Rd32(pf + 16), gMask = Rd32(pf + 20), bMask = Rd32(pf + 24), aMask = Rd32(pf + 28);
  if (width == 0 || height == 0 || width > kMostPictureSide || height > kMostPictureSide) BadPicture(name, "bad dimensions");
  // The picture is made only once the data is known to hold every pixel, so that a short file
  // that claims a large size is refused before anything is allocated.
  Image img;
  img.width = static_cast<int>(width);
  img.height = static_cast<int>(height);
  const std::uint8_t* src = d + kDdsHeader;
  std::size_t avail = size - kDdsHeader;

  if (pfFlags & kDdpfFourCC) {
    int kind = 0;
    if (fourCC == FourCC('D', 'X', 'T', '1')) kind = 1;
    else if (fourCC == FourCC('D', 'X', 'T', '2') || fourCC == FourCC('D', 'X', 'T', '3')) kind = 3;
    else if (fourCC == FourCC('D', 'X', 'T', '4') || fourCC == FourCC('D', 'X', 'T', '5')) kind = 5;
    else BadPicture(name, "unsupported compression");
    std::size_t bw = (width + 3) / 4, bh = (height + 3) / 4;
    std::size_t blockBytes = kind == 1 ? 8 : 16;
    if (avail < bw * bh * blockBytes) BadPicture(name, "truncated pixel data");
    img.rgba.assign(std::size_t(width) * height * 4, 0);
    for (std::size_t by = 0; by < bh; ++by) {
      for (std::size_t bx = 0; bx < bw; ++bx) {
        const std::uint8_t* blk = src + (by * bw + bx) * blockBytes;
        std::uint8_t px[16][4];
        DecodeColourBlock(kind == 1 ? blk : blk + 8, kind == 1, px);
        if (kind == 3) {
          for (int i = 0; i < 16; ++i) {
            int nib = (blk[i / 2] >> ((i % 2) * 4)) & 15;
            px[i][3] = static_cast<std::uint8_t>(nib * 17);
          }
        } else if (kind == 5) {
          std::uint8_t a0 = blk[0], a1 = blk[1], al[8];
          al[0] = a0;
          al[1] = a1;
          if (a0 > a1) {
            for (int k = 1; k < 7; ++k) al[k + 1] = static_cast<std::uint8_t>(((7 - k) * a0 + k * a1 + 3) / 7);
          } else {
            for (int k = 1; k < 5; ++k) al[k + 1] = static_cast<std::uint8_t>(((5 - k) * a0 + k * a1 + 2) / 5);
            al[6] = 0;
            al[7] = 255;
          }
          std::uint64_t abits = 0;
          for (int k = 0; k < 6; ++k) abits |= std::uint64_t(blk[2 + k]) << (8 * k);
          for (int i = 0; i < 16; ++i) px[i][3] = al[(abits >> (3 * i)) & 7];
        }
        for (int i = 0; i < 16; ++i) {
          std::size_t x = bx * 4 + i % 4, y = by * 4 + i / 4;
          if (x < width && y < height) std::memcpy(&img.rgba[(y * width + x) * 4], px[i], 4);
        }
      }
    }
    return img;
  }

  if (!(pfFlags & (kDdpfRgb | kDdpfLuminance))) BadPicture(name, "unsupported pixel format");
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) BadPicture(name, "unsupported bit count");
  std::size_t bpp = bits / 8;
  std::size_t pitch = width * bpp;
  // A pitch in the header (DDSD_PITCH) may pad the rows.
  std::uint32_t hdrFlags = Rd32(d + 8), hdrPitch = Rd32(d + 20);
  if ((hdrFlags & 0x8) && hdrPitch >= pitch && hdrPitch <= pitch + 64) pitch = hdrPitch;
  if (avail < pitch * height) BadPicture(name, "truncated pixel data");
  img.rgba.assign(std::size_t(width) * height * 4, 0);
  bool hasAlpha = (pfFlags & kDdpfAlphaPixels) && aMask != 0;
  bool lum = (pfFlags & kDdpfLuminance) != 0;
  // The common layout, 8-bit B, G, R (and A) bytes, is copied byte by byte; other masks take
  // the general path below.
  if (!lum && bits == 32 && rMask == 0x00FF0000 && gMask == 0x0000FF00 && bMask == 0x000000FF &&
      (!hasAlpha || aMask == 0xFF000000)) {
    for (std::size_t y = 0; y < height; ++y) {
      const std::uint8_t* row = src + y * pitch;
      std::uint8_t* o = &img.rgba[y * width * 4];
      for (std::size_t x = 0; x < width; ++x, row += 4, o += 4) {
        o[0] = row[2];
        o[1] = row[1];
        o[2] = row[0];
        o[3] = hasAlpha ? row[3] : 255;
      }
    }
    return img;
  }
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* row = src + y * pitch;
    for (std::size_t x = 0; x < width; ++x) {
      std::uint32_t p = 0;
      for (std::size_t k = 0; k < bpp; ++k) p |= std::uint32_t(row[x * bpp + k]) << (8 * k);
      std::uint8_t* o = &img.rgba[(y * width + x) * 4];
      if (lum) {
        o[0] = o[1] = o[2] = Channel(p, rMask);
      } else {
        o[0] = Channel(p, rMask);
        o[1] = Channel(p, gMask);
        o[2] = Channel(p, bMask);
      }
      o[3] = hasAlpha ? Channel(p, aMask) : 255;
    }
  }
  return img;
}

// The most pixels that `size` bytes of a picture in stb_image's formats can describe: a BMP
// needs at least one bit a pixel, a PNG one bit a pixel deflated at most 1032 to 1, a TGA one
// run-length packet of two bytes for 128 pixels.
std::size_t MostPixels(const std::uint8_t* data, std::size_t size) {
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return size * 8;
  if (size >= 4 && std::memcmp(data, "\x89PNG", 4) == 0) return size * 8 * 1032;
  return size * 64;
}

}  // namespace

void BadPicture(const std::string& name, const std::string& why) {
  throw ETVError("Cannot load texture \"" + name + "\": " + why);
}

Image DecodeImage(const std::uint8_t* data, std::size_t size, const std::string& name) {
  if (size >= 4 && std::memcmp(data, "DDS ", 4) == 0) return DecodeDds(data, size, name);
  if (size > 0x7FFFFFFF) BadPicture(name, "file too large");
  if (IsJpeg(data, size)) return DecodeJpeg(data, size, name);
  int w = 0, h = 0, n = 0;
  // The size the header claims is checked before the decoder allocates for it, as for DDS.
  if (stbi_info_from_memory(data, static_cast<int>(size), &w, &h, &n) != 0) {
    if (w <= 0 || h <= 0 || w > kMostPictureSide || h > kMostPictureSide) BadPicture(name, "bad dimensions");
    if (std::size_t(w) * std::size_t(h) > MostPixels(data, size)) BadPicture(name, "truncated pixel data");
  }
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &n, 4);
  if (!px) BadPicture(name, std::string("not a readable picture (") + stbi_failure_reason() + ")");
  Image img;
  img.width = w;
  img.height = h;
  img.rgba.assign(px, px + std::size_t(w) * h * 4);
  stbi_image_free(px);
  return img;
}

Image LoadImageFile(const std::string& path) {
  rt::TLoading loading;
  // The path is looked at before it is opened: a folder or a device is no picture, and
  // opening a pipe would wait for a writer.
  struct stat st;
  if (stat(path.c_str(), &st) != 0) {
    if (errno == ENOENT || errno == ENOTDIR) BadPicture(path, "file not found");
    BadPicture(path, std::string("cannot read the file (") + std::strerror(errno) + ")");
  }
  if (S_ISDIR(st.st_mode)) BadPicture(path, "it is a folder, not a picture file");
  if (!S_ISREG(st.st_mode)) BadPicture(path, "it is not a regular file");
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) BadPicture(path, std::string("cannot open the file (") + std::strerror(errno) + ")");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t got = 0;
  int err = 0;
  for (;;) {
    if (got == bytes.size()) bytes.resize(got + 65536);  // the file may have grown
    const ssize_t n = read(fd, bytes.data() + got, bytes.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  close(fd);
  if (err != 0) BadPicture(path, std::string("cannot read the file (") + std::strerror(err) + ")");
  bytes.resize(got);
  return DecodeImage(bytes.data(), bytes.size(), path);
}

void ApplyColourKey(Image& image, std::uint32_t colourKey) {
  if (colourKey == 0) return;
  std::uint8_t r = (colourKey >> 16) & 0xFF, g = (colourKey >> 8) & 0xFF, b = colourKey & 0xFF;
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
    std::uint8_t* p = &image.rgba[i];
    if (p[0] == r && p[1] == g && p[2] == b) p[3] = 0;
  }
}

}  // namespace tvcore
