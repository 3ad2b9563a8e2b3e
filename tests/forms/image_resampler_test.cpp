/*
 * Checks resamplePremultiplied with small pictures whose resized result is known beforehand or
 * computed a second, slower way. The tests build an Image, pass it through resized(), which hands
 * both pixel buffers to the resampler, and read the result back by pixel or channel(). Simple
 * patterns test general properties, while lanczosReference gives a floating-point result to
 * compare with. Pixels hold alpha in the top byte and colours already multiplied by it.
 */
#include "forms/image_resampler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace pasrun {
namespace {

constexpr ResampleFilter kFilters[] = {ResampleFilter::kNearest, ResampleFilter::kDraft, ResampleFilter::kLinear,
                                       ResampleFilter::kLanczos};
// The filter's value is the index, so the names must stand in the order of those values, 0 to 3; a
// filter added without a name would read past the array.
const char* nameOf(ResampleFilter f) {
  static const char* const kNames[] = {"nearest", "draft", "linear", "Lanczos"};
  return kNames[static_cast<int>(f)];
}

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  Image(int w, int h, std::uint32_t fill = 0) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  std::uint32_t& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  std::uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

Image resized(const Image& source, int width, int height, ResampleFilter filter, bool opaque = false) {
  // The filling is none of the colours the tests expect, so a pixel the resampler leaves unwritten
  // shows up instead of passing for black or transparent.
  Image target(width, height, 0xDEADBEEF);
  resamplePremultiplied({source.pixels.data(), source.width, source.height, source.width},
                        {target.pixels.data(), width, height, width}, filter, opaque);
  return target;
}

int channel(std::uint32_t p, int c) { return static_cast<int>((p >> (8 * c)) & 0xFF); }  // 0 blue ... 3 alpha

TEST(ImageResampler, APictureOfOneColourStaysExactlyThatColour) {
  const std::uint32_t colours[] = {0xFF336699, 0x80402010, 0x00000000, 0xFFFFFFFF};
  const int sizes[][2] = {{5, 4}, {40, 23}, {17, 30}, {1, 1}, {3, 50}};
  for (ResampleFilter filter : kFilters)
    for (std::uint32_t colour : colours)
      for (const auto& size : sizes) {
        // The opaque flag is true just for the colours with alpha 0xFF. 0x80402010 is a valid
        // premultiplied colour, as 0x40, 0x20 and 0x10 do not exceed 0x80.
        const Image out = resized(Image(17, 9, colour), size[0], size[1], filter, (colour >> 24) == 0xFF);
        const bool flat =
            std::all_of(out.pixels.begin(), out.pixels.end(), [&](std::uint32_t p) { return p == colour; });
        EXPECT_TRUE(flat) << nameOf(filter) << " " << std::hex << colour << std::dec << " to " << size[0] << "x"
                          << size[1];
      }
}

TEST(ImageResampler, ACheckerOfTwoByTwo) {
  Image checker(2, 2);
  checker.at(0, 0) = checker.at(1, 1) = 0xFF000000;
  checker.at(1, 0) = checker.at(0, 1) = 0xFFFFFFFF;

  // Nearest repeats each pixel as a block.
  const Image blocks = resized(checker, 4, 4, ResampleFilter::kNearest);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(blocks.at(x, y), checker.at(x / 2, y / 2)) << x << "," << y;

  for (ResampleFilter filter : {ResampleFilter::kDraft, ResampleFilter::kLinear, ResampleFilter::kLanczos}) {
    // Down to one pixel: the mean grey of the four.
    const std::uint32_t grey = resized(checker, 1, 1, filter).at(0, 0);
    // The mean of two 0s and two 255s lies between two integers, so 127 and 128 both pass.
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(channel(grey, c), 127.5, 0.6) << nameOf(filter);
    EXPECT_EQ(channel(grey, 3), 255) << nameOf(filter);
    // Up to 4 x 4: the corners keep their side, the picture stays point
    // symmetric (black and white swap under a half turn).
    const Image up = resized(checker, 4, 4, filter);
    EXPECT_LT(channel(up.at(0, 0), 1), 64) << nameOf(filter);
    EXPECT_GT(channel(up.at(3, 0), 1), 191) << nameOf(filter);
    // Each pixel is paired with the one mirrored left to right in its own row. Mirroring the
    // checker this way swaps its two colours, so a pair adds up to 255, give or take 1 for
    // rounding.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x)
        EXPECT_NEAR(channel(up.at(x, y), 1) + channel(up.at(3 - x, y), 1), 255, 1) << nameOf(filter) << x << y;
  }
  // Draft enlarges as the linear filter does.
  EXPECT_EQ(resized(checker, 4, 4, ResampleFilter::kDraft).pixels,
            resized(checker, 4, 4, ResampleFilter::kLinear).pixels);
}

// The Lanczos resize computed directly in floating point: for each target
// pixel and axis, the kernel (widened by the reduction factor) over every
// source pixel, normalised; the two axes multiplied.
std::vector<double> lanczosWeights(int sourceSize, int targetSize, int i) {
  // Reducing 13 pixels to 5 gives scale 2.6, and the kernel is stretched by as much so that it
  // covers all the pixels being merged; enlarging leaves widen at 1.
  const double scale = static_cast<double>(sourceSize) / targetSize, widen = std::max(scale, 1.0);
  // Pixel centres lie at half coordinates: at scale 2.6, target pixel 0 is centred on 0.5 * 2.6 =
  // 1.3 in the source.
  const double centre = (i + 0.5) * scale;
  std::vector<double> w(sourceSize);
  double sum = 0;
  for (int j = 0; j < sourceSize; ++j) {
    const double x = (j + 0.5 - centre) / widen;
    auto sinc = [](double v) { return v == 0 ? 1.0 : std::sin(M_PI * v) / (M_PI * v); };
    w[j] = std::abs(x) < 3 ? sinc(x) * sinc(x / 3) : 0;
    sum += w[j];
  }
  // Near an edge part of the kernel falls outside the picture; dividing by the sum makes the
  // weights add up to 1, so a flat area keeps its brightness.
  for (double& v : w) v /= sum;
  return w;
}

Image lanczosReference(const Image& source, int width, int height) {
  Image out(width, height);
  for (int y = 0; y < height; ++y) {
    const std::vector<double> wy = lanczosWeights(source.height, height, y);
    for (int x = 0; x < width; ++x) {
      const std::vector<double> wx = lanczosWeights(source.width, width, x);
      double sums[4] = {};
      for (int sy = 0; sy < source.height; ++sy)
        for (int sx = 0; sx < source.width; ++sx)
          for (int c = 0; c < 4; ++c) sums[c] += wy[sy] * wx[sx] * channel(source.at(sx, sy), c);
      std::uint32_t p = 0;
      // The kernel has negative parts, so a sum can leave the range 0 to 255. Alpha is settled
      // first because it is the upper limit for the colours, which keeps the pixel premultiplied.
      const int alpha = std::clamp(static_cast<int>(std::lround(sums[3])), 0, 255);
      for (int c = 0; c < 4; ++c) {
        const int v = std::clamp(static_cast<int>(std::lround(sums[c])), 0, c == 3 ? 255 : alpha);
        p |= static_cast<std::uint32_t>(v) << (8 * c);
      }
      out.at(x, y) = p;
    }
  }
  return out;
}

TEST(ImageResampler, LanczosMatchesADirectComputationWithinOne) {
  std::mt19937 random(7);
  Image source(13, 11);
  for (std::uint32_t& p : source.pixels) {
    // Premultiplied: every colour component at most the alpha.
    const std::uint32_t alpha = 128 + random() % 128;
    p = alpha << 24;
    for (int c = 0; c < 3; ++c) p |= (random() % (alpha + 1)) << (8 * c);
  }
  // Against 13 x 11 these reduce both axes, enlarge both, keep the width while reducing the
  // height, and reduce the width while enlarging the height.
  for (const auto& size : {std::pair{5, 4}, std::pair{29, 23}, std::pair{13, 6}, std::pair{2, 17}}) {
    const Image got = resized(source, size.first, size.second, ResampleFilter::kLanczos);
    const Image want = lanczosReference(source, size.first, size.second);
    int worst = 0;
    for (std::size_t i = 0; i < got.pixels.size(); ++i)
      for (int c = 0; c < 4; ++c)
        worst = std::max(worst, std::abs(channel(got.pixels[i], c) - channel(want.pixels[i], c)));
    EXPECT_LE(worst, 1) << size.first << "x" << size.second;
  }
}

TEST(ImageResampler, AGradientStaysMonotonicUpAndDown) {
  Image ramp(64, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 64; ++x) {
      const auto v = static_cast<std::uint32_t>(x * 4);
      ramp.at(x, y) = 0xFF000000u | (v << 16) | (v << 8) | v;
    }
  for (ResampleFilter filter : kFilters)
    for (int width : {20, 200, 63}) {
      const Image out = resized(ramp, width, 5, filter, true);
      for (int y = 0; y < 5; ++y)
        for (int x = 1; x < width; ++x)
          for (int c = 0; c < 3; ++c)
            ASSERT_LE(channel(out.at(x - 1, y), c), channel(out.at(x, y), c))
                << nameOf(filter) << " to " << width << " at " << x << "," << y;
    }
}

TEST(ImageResampler, TransparentPixelsDoNotDarkenTheirNeighbours) {
  Image half(8, 2);  // transparent on the left, opaque red on the right
  for (int y = 0; y < 2; ++y)
    for (int x = 4; x < 8; ++x) half.at(x, y) = 0xFFFF0000;
  for (ResampleFilter filter : kFilters)
    for (int width : {3, 5, 16}) {
      const Image out = resized(half, width, 3, filter);
      for (std::uint32_t p : out.pixels) {
        const int alpha = channel(p, 3);
        EXPECT_EQ(channel(p, 0), 0) << nameOf(filter);
        EXPECT_EQ(channel(p, 1), 0) << nameOf(filter);
        EXPECT_LE(channel(p, 2), alpha) << nameOf(filter);
        // At low alpha one rounding step weighs too much: red 9 at alpha 10 gives 9 * 255 / 10 =
        // 229, while red 31 at alpha 32 gives 247 and passes.
        if (alpha >= 32) {
          EXPECT_GE(channel(p, 2) * 255 / alpha, 245) << nameOf(filter) << " alpha " << alpha;
        }
      }
    }
}

}  // namespace
}  // namespace pasrun
