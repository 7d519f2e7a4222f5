#include "JpegImage.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>


namespace tvcore {

namespace {

// The decoder reports a fatal error by calling error_exit, which must not return: it jumps
// back to ReadJpeg with the decoder's message.
struct TJpegErrors {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void OnJpegError(j_common_ptr cinfo) {
  auto* errors = reinterpret_cast<TJpegErrors*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, errors->message);
  std::longjmp(errors->jump, 1);
}

// Warnings (damaged or missing compressed data) are not printed: the decoder goes on with
// what it has.
void OnJpegMessage(j_common_ptr, int) {}


// A JPEG needs at least one bit for each 8 x 8 block (a progressive DC scan).
std::size_t MostJpegPixels(std::size_t size) { return size * 8 * 64; }

enum class TJpegResult { Read, BadDimensions, Truncated, DecoderError };

// Decodes into `out` (which lives outside this function, so that nothing here is skipped
// or left undefined by the decoder's jump). Only plain C objects live in this frame.
TJpegResult ReadJpeg(const std::uint8_t* data, std::size_t size, Image& out, TJpegErrors& errors) {
  jpeg_decompress_struct cinfo;
  cinfo.err = jpeg_std_error(&errors.pub);
  errors.pub.error_exit = OnJpegError;
  errors.pub.emit_message = OnJpegMessage;
  if (setjmp(errors.jump) != 0) {
    jpeg_destroy_decompress(&cinfo);
    return TJpegResult::DecoderError;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&cinfo, TRUE);
  const JDIMENSION w = cinfo.image_width, h = cinfo.image_height;
  TJpegResult refused = TJpegResult::Read;
  if (w == 0 || h == 0 || w > JDIMENSION{kMostPictureSide} || h > JDIMENSION{kMostPictureSide})
    refused = TJpegResult::BadDimensions;
  else if (std::size_t(w) * h > MostJpegPixels(size))
    refused = TJpegResult::Truncated;
  if (refused != TJpegResult::Read) {
    jpeg_destroy_decompress(&cinfo);
    return refused;
  }
  // CMYK cannot be turned into RGB by the decoder; it gives the four inks and they are mixed
  // below. Everything else comes out as RGBA.
  const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
  jpeg_start_decompress(&cinfo);
  out.width = static_cast<int>(cinfo.output_width);
  out.height = static_cast<int>(cinfo.output_height);
  out.rgba.assign(std::size_t(cinfo.output_width) * cinfo.output_height * 4, 0);
  const std::size_t stride = std::size_t(cinfo.output_width) * 4;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.rgba.data() + stride * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  if (cmyk) {
    // Adobe's files store the inks inverted (255 = no ink).
    const bool inverted = cinfo.saw_Adobe_marker != 0;
    for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
      std::uint8_t* p = &out.rgba[i];
      const unsigned k = inverted ? p[3] : 255u - p[3];
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((inverted ? p[c] : 255u - p[c]) * k / 255u);
      p[3] = 255;
    }
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return TJpegResult::Read;
}

}  // namespace

bool IsJpeg(const std::uint8_t* data, std::size_t size) { return size >= 2 && data[0] == 0xFF && data[1] == 0xD8; }

Image DecodeJpeg(const std::uint8_t* data, std::size_t size, const std::string& name) {
  Image image;
  TJpegErrors errors{};
  switch (ReadJpeg(data, size, image, errors)) {
    case TJpegResult::Read: return image;
    case TJpegResult::BadDimensions: BadPicture(name, "bad dimensions");
    case TJpegResult::Truncated: BadPicture(name, "truncated pixel data");
    case TJpegResult::DecoderError: break;
  }
  BadPicture(name, std::string("not a readable picture (") + errors.message + ")");
}

}  // namespace tvcore
