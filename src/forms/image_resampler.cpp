#include "forms/image_resampler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pasrun {

namespace {

constexpr double kPi = 3.14159265358979323846;

double sinc(double x) {
  if (x == 0) return 1;
  x *= kPi;
  return std::sin(x) / x;
}

// Fixed-point precision of the two passes. Across: 8-bit components times
// weights of 22 fractional bits, kept as 16-bit intermediates with 6
// fractional bits (room for the kernel's overshoot below 0 and above 255).
// Down: those intermediates times weights of 14 fractional bits.
constexpr int kAcrossBits = 22;
constexpr int kIntermediateBits = 6;
constexpr int kDownBits = 14;

// For each target pixel along one axis: the first source pixel it reads and
// its fixed-point weights, which add up to exactly 1 << bits.
struct Taps {
  int size = 0;  // taps per target pixel (the widest)
  std::vector<int> first;
  std::vector<int> count;
  std::vector<std::int32_t> weights;  // size per target pixel, zero-padded
};

Taps computeTaps(int sourceSize, int targetSize, ResampleFilter filter, int bits) {
  const double scale = static_cast<double>(sourceSize) / targetSize;
  // Draft boxes shrink; enlarging it interpolates like the linear filter.
  if (filter == ResampleFilter::kDraft && scale < 1) filter = ResampleFilter::kLinear;
  const double widen = std::max(scale, 1.0);
  const double support = resampleRadius(filter) * widen;

  Taps taps;
  taps.size = static_cast<int>(std::ceil(support)) * 2 + 1;
  taps.first.resize(targetSize);
  taps.count.resize(targetSize);
  taps.weights.assign(static_cast<std::size_t>(targetSize) * taps.size, 0);
  std::vector<double> w(taps.size);
  const std::int64_t one = std::int64_t{1} << bits;
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) * scale;
    int x0 = std::max(0, static_cast<int>(std::floor(centre - support + 0.5)));
    int x1 = std::min(sourceSize, static_cast<int>(std::floor(centre + support + 0.5)));
    x1 = std::min(x1, x0 + taps.size);
    double sum = 0;
    for (int x = x0; x < x1; ++x) sum += w[x - x0] = resampleKernel(filter, (x + 0.5 - centre) / widen);
    if (x1 <= x0 || sum == 0) {
      // No source pixel inside the kernel: the one under the centre.
      x0 = std::clamp(static_cast<int>(centre), 0, sourceSize - 1);
      x1 = x0 + 1;
      w[0] = sum = 1;
    }
    std::int32_t* out = &taps.weights[static_cast<std::size_t>(i) * taps.size];
    std::int64_t total = 0;
    int largest = 0;
    for (int k = 0; k < x1 - x0; ++k) {
      out[k] = static_cast<std::int32_t>(std::llround(w[k] / sum * static_cast<double>(one)));
      total += out[k];
      if (out[k] > out[largest]) largest = k;
    }
    // What rounding lost or added goes to the largest weight, so that the
    // weights sum to exactly one and a flat picture stays flat.
    out[largest] += static_cast<std::int32_t>(one - total);
    taps.first[i] = x0;
    taps.count[i] = x1 - x0;
  }
  return taps;
}

std::uint8_t clampByte(std::int32_t v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

// Across: each needed source row into 16-bit intermediates (4 per pixel).
// Opaque pictures leave alpha out: it is 255 everywhere and stays so.
template <bool kOpaque>
void resampleAcross(PixelView source, int firstRow, int rows, const Taps& taps, int targetWidth,
                    std::vector<std::int16_t>& out) {
  out.resize(static_cast<std::size_t>(rows) * targetWidth * 4);
  constexpr std::int32_t kRound = 1 << (kAcrossBits - kIntermediateBits - 1);
  for (int r = 0; r < rows; ++r) {
    const auto* row = reinterpret_cast<const std::uint8_t*>(source.pixels + (firstRow + r) * source.stride);
    std::int16_t* dst = &out[static_cast<std::size_t>(r) * targetWidth * 4];
    for (int x = 0; x < targetWidth; ++x) {
      const std::int32_t* w = &taps.weights[static_cast<std::size_t>(x) * taps.size];
      const std::uint8_t* p = row + static_cast<std::ptrdiff_t>(taps.first[x]) * 4;
      std::int32_t c0 = kRound, c1 = kRound, c2 = kRound, c3 = kRound;
      for (int k = 0, n = taps.count[x]; k < n; ++k, p += 4) {
        c0 += p[0] * w[k];
        c1 += p[1] * w[k];
        c2 += p[2] * w[k];
        if constexpr (!kOpaque) c3 += p[3] * w[k];
      }
      constexpr int kShift = kAcrossBits - kIntermediateBits;
      dst[0] = static_cast<std::int16_t>(c0 >> kShift);
      dst[1] = static_cast<std::int16_t>(c1 >> kShift);
      dst[2] = static_cast<std::int16_t>(c2 >> kShift);
      dst[3] = kOpaque ? std::int16_t{255 << kIntermediateBits} : static_cast<std::int16_t>(c3 >> kShift);
      dst += 4;
    }
  }
}

// Down: target rows from the intermediates, a whole row at a time.
void resampleDown(const std::vector<std::int16_t>& in, int firstRow, const Taps& taps, PixelTarget target) {
  const std::size_t rowLength = static_cast<std::size_t>(target.width) * 4;
  std::vector<std::int32_t> sums(rowLength);
  constexpr int kShift = kDownBits + kIntermediateBits;
  for (int y = 0; y < target.height; ++y) {
    std::fill(sums.begin(), sums.end(), std::int32_t{1} << (kShift - 1));
    const std::int32_t* w = &taps.weights[static_cast<std::size_t>(y) * taps.size];
    for (int k = 0; k < taps.count[y]; ++k) {
      const std::int16_t* row = &in[static_cast<std::size_t>(taps.first[y] + k - firstRow) * rowLength];
      const auto weight = static_cast<std::int16_t>(w[k]);  // |weight| <= 1 << 14
      std::int32_t* s = sums.data();
      for (std::size_t i = 0; i < rowLength; ++i) s[i] += static_cast<std::int32_t>(row[i]) * weight;
    }
    auto* out = reinterpret_cast<std::uint8_t*>(target.pixels + y * target.stride);
    for (std::size_t i = 0; i < rowLength; i += 4) {
      // Components in memory order blue, green, red, alpha.
      const std::uint8_t alpha = clampByte(sums[i + 3] >> kShift);
      out[i] = std::min(clampByte(sums[i] >> kShift), alpha);
      out[i + 1] = std::min(clampByte(sums[i + 1] >> kShift), alpha);
      out[i + 2] = std::min(clampByte(sums[i + 2] >> kShift), alpha);
      out[i + 3] = alpha;
    }
  }
}

void resampleNearest(PixelView source, PixelTarget target) {
  std::vector<int> columns(target.width);
  for (int x = 0; x < target.width; ++x)
    columns[x] = std::min(source.width - 1,
                          static_cast<int>((static_cast<std::int64_t>(x) * 2 + 1) * source.width / (2 * target.width)));
  for (int y = 0; y < target.height; ++y) {
    const int sy = std::min(source.height - 1, static_cast<int>((static_cast<std::int64_t>(y) * 2 + 1) * source.height /
                                                                (2 * target.height)));
    const std::uint32_t* in = source.pixels + sy * source.stride;
    std::uint32_t* out = target.pixels + y * target.stride;
    for (int x = 0; x < target.width; ++x) out[x] = in[columns[x]];
  }
}

}  // namespace

double resampleRadius(ResampleFilter filter) {
  switch (filter) {
    case ResampleFilter::kLanczos:
      return 3;
    case ResampleFilter::kLinear:
      return 1;
    default:
      return 0.5;
  }
}

double resampleKernel(ResampleFilter filter, double x) {
  switch (filter) {
    case ResampleFilter::kLanczos:
      return x > -3 && x < 3 ? sinc(x) * sinc(x / 3) : 0;
    case ResampleFilter::kLinear:
      return std::max(0.0, 1 - std::abs(x));
    default:  // a box of one pixel
      return x > -0.5 && x <= 0.5 ? 1 : 0;
  }
}

void resamplePremultiplied(PixelView source, PixelTarget target, ResampleFilter filter, bool opaque) {
  if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0) return;
  if (filter == ResampleFilter::kNearest) return resampleNearest(source, target);
  const Taps across = computeTaps(source.width, target.width, filter, kAcrossBits);
  const Taps down = computeTaps(source.height, target.height, filter, kDownBits);
  // Only the source rows the downward pass reads.
  const int firstRow = down.first.front();
  int lastRow = firstRow;
  for (int y = 0; y < target.height; ++y) lastRow = std::max(lastRow, down.first[y] + down.count[y]);
  std::vector<std::int16_t> intermediate;
  if (opaque)
    resampleAcross<true>(source, firstRow, lastRow - firstRow, across, target.width, intermediate);
  else
    resampleAcross<false>(source, firstRow, lastRow - firstRow, across, target.width, intermediate);
  resampleDown(intermediate, firstRow, down, target);
}

}  // namespace pasrun
