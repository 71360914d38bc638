/*
 * Encodes and decodes PNG images in memory through libpng; the functions that take a path read or
 * write the whole file around that. The encoders check the pixel count against the dimensions and
 * share one routine that writes the rows. Decoding reads the header, applies the size limit, sets
 * the transformations and then reads the rows, giving either palette indices or 8-bit RGB. libpng
 * reaches its bytes through callbacks, and its errors are thrown through a session object that
 * frees its structures.
 */
#include "os/png_image.h"

#include <fmt/format.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace tivro::os {
namespace {

struct FileCloser {
  // unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

File OpenFile(const std::string& path, const char* mode) {
  File file(std::fopen(path.c_str(), mode));
  if (!file) throw std::runtime_error("cannot open " + path);
  return file;
}

// libpng reports errors through longjmp by default; turning them into
// exceptions keeps the C++ objects on the way out properly destroyed.
[[noreturn]] void ThrowPngError(png_structp, png_const_charp message) {
  // libpng relies on its error handler not returning; the throw meets that.
  throw std::runtime_error(std::string("PNG: ") + message);
}
// Without a handler of its own libpng would print warnings to standard error.
void IgnorePngWarning(png_structp, png_const_charp) {}

// The libpng structures of one read or write, released on every way out.
class PngSession {
 public:
  enum Kind { kRead, kWrite };
  explicit PngSession(Kind kind) : kind_(kind) {
    png_ = kind == kRead ? png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError,
                                                  IgnorePngWarning)
                         : png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowPngError,
                                                   IgnorePngWarning);
    if (png_) info_ = png_create_info_struct(png_);
    if (!png_ || !info_) {
      // A constructor that throws gets no destructor call, so a png_ made before the info
      // structure failed is released by hand.
      Release();
      throw std::runtime_error("PNG: out of memory");
    }
  }
  ~PngSession() { Release(); }
  PngSession(const PngSession&) = delete;
  PngSession& operator=(const PngSession&) = delete;
  png_structp png() { return png_; }
  png_infop info() { return info_; }

 private:
  void Release() {
    // The destroy functions set the pointers they are given to null, so a repeated call ends here.
    if (!png_) return;
    if (kind_ == kRead) {
      png_destroy_read_struct(&png_, &info_, nullptr);
    } else {
      png_destroy_write_struct(&png_, &info_);
    }
  }

  Kind kind_;
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
};

// The caller has set the transformations and updated the info before this, and `channels` is the
// bytes a pixel then takes. Were it too small, libpng would write past the rows.
std::vector<std::uint8_t> ReadRows(PngSession& reader, int width, int height, int channels) {
  const auto stride = static_cast<std::size_t>(width) * channels;
  std::vector<std::uint8_t> pixels(stride * height);
  std::vector<png_bytep> rows(height);
  // libpng wants a pointer for each row, as an interlaced image visits the rows several times.
  // With a width of 10 and 3 channels the stride is 30 and row 2 starts at byte 60.
  for (int y = 0; y < height; ++y) rows[y] = pixels.data() + y * stride;
  png_read_image(reader.png(), rows.data());
  // Reads on to the end chunk, so a file cut off after its pixels is an error too.
  png_read_end(reader.png(), nullptr);
  return pixels;
}

void AppendToString(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}
// Passed instead of null, for which libpng would use its stdio flush on a pointer that is a string
// here, not a FILE.
void NoFlush(png_structp) {}

// Hands libpng the bytes in order; running out is a PNG error like any other.
struct ByteSource {
  std::string_view bytes;
  std::size_t at = 0;
};
void ReadFromBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<ByteSource*>(png_get_io_ptr(png));
  // `at` never passes the size, so the subtraction cannot wrap, whereas a sum with a large length
  // could.
  if (source->bytes.size() - source->at < length) png_error(png, "the file ends early");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

// Encodes rows of `bytesPerPixel` bytes a pixel.
std::string EncodeImage(int width, int height, int colourType, const std::uint8_t* pixels,
                        int bytesPerPixel, const std::vector<png_color>& palette) {
  std::string bytes;
  PngSession writer(PngSession::kWrite);
  png_set_write_fn(writer.png(), &bytes, AppendToString, NoFlush);
  png_set_IHDR(writer.png(), writer.info(), static_cast<png_uint_32>(width),
               static_cast<png_uint_32>(height), 8, colourType, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The palette has to be set before png_write_info, which writes it out ahead of the pixels.
  if (!palette.empty()) {
    png_set_PLTE(writer.png(), writer.info(), palette.data(), static_cast<int>(palette.size()));
  }
  png_write_info(writer.png(), writer.info());
  const auto stride = static_cast<std::size_t>(width) * bytesPerPixel;
  // Rows lie end to end without padding, so each starts one stride after the last.
  for (int y = 0; y < height; ++y) png_write_row(writer.png(), pixels + y * stride);
  png_write_end(writer.png(), nullptr);
  return bytes;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
  File file = OpenFile(path, "wb");
  // Flushed here because FileCloser drops the result of fclose; a full disk may show only when the
  // buffered bytes go out.
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    throw std::runtime_error("cannot write " + path);
  }
}

void CheckSize(int width, int height, std::size_t pixels) {
  // The dimensions are tested for sign before the cast. A passing image has at least one pixel,
  // which lets the callers use front().
  if (width <= 0 || height <= 0 || pixels != static_cast<std::size_t>(width) * height) {
    throw std::runtime_error("PNG: image size does not match its pixels");
  }
}

}  // namespace

std::string EncodeIndexedPng(int width, int height, const std::vector<std::uint8_t>& indices,
                             const std::vector<Rgb>& palette) {
  CheckSize(width, height, indices.size());
  if (palette.empty() || palette.size() > 256) {
    throw std::runtime_error("PNG: a palette holds 1 to 256 colours");
  }
  std::vector<png_color> colours;
  for (const Rgb& rgb : palette) colours.push_back({rgb[0], rgb[1], rgb[2]});
  return EncodeImage(width, height, PNG_COLOR_TYPE_PALETTE, indices.data(), 1, colours);
}

std::string EncodeRgbaPng(int width, int height, const std::vector<Rgba>& pixels) {
  static_assert(sizeof(Rgba) == 4, "RGBA pixels are written as packed rows");
  CheckSize(width, height, pixels.size());
  // The array elements are contiguous, so the first pixel's data is the start of all rows.
  return EncodeImage(width, height, PNG_COLOR_TYPE_RGB_ALPHA, pixels.front().data(), 4, {});
}

void WriteIndexedPng(const std::string& path, int width, int height,
                     const std::vector<std::uint8_t>& indices, const std::vector<Rgb>& palette) {
  // The encoding is complete before the file is opened, so an image that is refused leaves an
  // existing file as it was.
  WriteBytes(path, EncodeIndexedPng(width, height, indices, palette));
}

void WriteRgbPng(const std::string& path, int width, int height, const std::vector<Rgb>& pixels) {
  static_assert(sizeof(Rgb) == 3, "RGB pixels are written as packed rows");
  CheckSize(width, height, pixels.size());
  WriteBytes(path, EncodeImage(width, height, PNG_COLOR_TYPE_RGB, pixels.front().data(), 3, {}));
}

PngImage ReadPng(const std::string& path) {
  File file = OpenFile(path, "rb");
  std::string bytes;
  char buffer[8192];
  std::size_t count = 0;
  while ((count = std::fread(buffer, 1, sizeof buffer, file.get())) > 0)
    bytes.append(buffer, count);
  // fread returns 0 at the end and on an error alike; ferror tells them apart.
  if (std::ferror(file.get())) throw std::runtime_error("cannot read " + path);
  return DecodePng(bytes);
}

PngImage DecodePng(std::string_view bytes, int largestWidth, int largestHeight) {
  // libpng keeps the address of the source, so it has to outlive the reads.
  ByteSource source{bytes};
  PngSession reader(PngSession::kRead);
  png_set_read_fn(reader.png(), &source, ReadFromBytes);
  png_read_info(reader.png(), reader.info());

  PngImage image;
  const png_uint_32 width = png_get_image_width(reader.png(), reader.info());
  const png_uint_32 height = png_get_image_height(reader.png(), reader.info());
  // Compared as unsigned and before any pixel storage is allocated, since the header alone sets
  // how much that would be.
  if (width > static_cast<png_uint_32>(largestWidth) ||
      height > static_cast<png_uint_32>(largestHeight)) {
    throw std::runtime_error(
        fmt::format("{}x{} is larger than {}x{}", width, height, largestWidth, largestHeight));
  }
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  const int colourType = png_get_color_type(reader.png(), reader.info());
  const int bitDepth = png_get_bit_depth(reader.png(), reader.info());
  // Lets png_read_image put the passes of an interlaced image together into whole rows; like the
  // other transformations, it comes before the info update.
  png_set_interlace_handling(reader.png());

  if (colourType == PNG_COLOR_TYPE_PALETTE) {
    image.indexed = true;
    // Spreads indices of 1, 2 or 4 bits to a byte each, which the one channel below counts on: ten
    // 4-bit pixels fill 5 bytes in the file and 10 here.
    if (bitDepth < 8) png_set_packing(reader.png());
    png_read_update_info(reader.png(), reader.info());
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(reader.png(), reader.info(), &colours, &count);
    // The colours belong to libpng and go with the reader, so they are copied into the image.
    for (int i = 0; i < count; ++i) {
      image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    image.indices = ReadRows(reader, image.width, image.height, 1);
    return image;
  }

  // From here the transformations bring every remaining colour type to three 8-bit samples a
  // pixel, the layout ReadRows is told to expect.
  if (bitDepth == 16) png_set_strip_16(reader.png());
  // Expanding also scales: a 1-bit sample of 1 becomes 255, not 1.
  if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
    png_set_expand_gray_1_2_4_to_8(reader.png());
  if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
    png_set_gray_to_rgb(reader.png());
  }
  // Alpha is dropped, not blended, so a transparent pixel keeps its stored colour.
  png_set_strip_alpha(reader.png());
  png_read_update_info(reader.png(), reader.info());
  const std::vector<std::uint8_t> pixels = ReadRows(reader, image.width, image.height, 3);
  image.rgb.resize(pixels.size() / 3);
  for (std::size_t i = 0; i < image.rgb.size(); ++i) {
    // Pixel 2 takes bytes 6, 7 and 8.
    image.rgb[i] = {pixels[3 * i], pixels[3 * i + 1], pixels[3 * i + 2]};
  }
  return image;
}

}  // namespace tivro::os
