#pragma once
// The resamplers of imgResize32, on 32-bit pixels with premultiplied alpha
// (0xAARRGGBB words; opaque pictures are their own premultiplied form).
//
//  - nearest: each target pixel takes the source pixel under its centre;
//  - draft: a box average of the source pixels each target pixel covers
//    when shrinking, bilinear when enlarging;
//  - linear: the triangle (bilinear) kernel;
//  - Lanczos: sinc(x)·sinc(x/3) for |x| < 3.
// The kernels are widened by the reduction factor when shrinking, so every
// source pixel counts; they run in two separable passes (across, then down)
// with fixed-point weights that add up exactly, and are cut off and
// renormalised at the picture's edges. So a picture of one colour stays
// exactly that colour, and colour never leaks out of transparent pixels.
#include <cstddef>
#include <cstdint>

namespace pasrun {

enum class ResampleFilter : std::uint8_t { kNearest, kDraft, kLinear, kLanczos };

struct PixelView {
  const std::uint32_t* pixels;
  int width;
  int height;
  std::ptrdiff_t stride;  // pixels from one row to the next
};

struct PixelTarget {
  std::uint32_t* pixels;
  int width;
  int height;
  std::ptrdiff_t stride;
};

// Resizes `source` into all of `target`. Colour components come out no
// larger than their pixel's alpha, as premultiplied pixels must be. Both
// must have positive sizes. `opaque` says every source alpha is 255 (an
// RGB32 picture): alpha is then not computed, the target's is 255.
void resamplePremultiplied(PixelView source, PixelTarget target, ResampleFilter filter, bool opaque = false);

// The kernel a filter weighs with, at distance x (in source pixels of the
// unwidened kernel), and the kernel's radius (for tests and references).
double resampleKernel(ResampleFilter filter, double x);
double resampleRadius(ResampleFilter filter);

}  // namespace pasrun
