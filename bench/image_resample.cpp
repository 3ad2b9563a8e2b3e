// The resamplers of imgResize32 on a 4000 x 3000 picture down to 800 x 600:
// the resampling itself on an opaque picture and on one with transparency
// (premultiplied), and the whole of imgResize32 through the image table.
// resample_vs_pillow.sh sets these side by side with Pillow's resize.
#include <benchmark/benchmark.h>

#include <QImage>
#include <cstdint>
#include <vector>

#include "forms/image_resampler.h"
#include "forms/image_table.h"
#include "gui/picture.h"

namespace {

using pasrun::ResampleFilter;

constexpr int kSourceWidth = 4000, kSourceHeight = 3000, kTargetWidth = 800, kTargetHeight = 600;

// A picture with detail everywhere (no run of equal pixels).
std::vector<std::uint32_t> testPicture(bool opaque) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSourceWidth) * kSourceHeight);
  std::uint32_t seed = 12345;
  for (std::uint32_t& p : pixels) {
    seed = seed * 1664525u + 1013904223u;
    const std::uint32_t alpha = opaque ? 255 : 64 + (seed >> 26);
    const std::uint32_t r = (seed >> 8) % (alpha + 1), g = (seed >> 16) % (alpha + 1), b = (seed >> 3) % (alpha + 1);
    p = (alpha << 24) | (r << 16) | (g << 8) | b;
  }
  return pixels;
}

void resample(benchmark::State& state, ResampleFilter filter, bool opaque) {
  const std::vector<std::uint32_t> source = testPicture(opaque);
  std::vector<std::uint32_t> target(static_cast<std::size_t>(kTargetWidth) * kTargetHeight);
  for (auto _ : state) {
    pasrun::resamplePremultiplied({source.data(), kSourceWidth, kSourceHeight, kSourceWidth},
                                  {target.data(), kTargetWidth, kTargetHeight, kTargetWidth}, filter, opaque);
    benchmark::DoNotOptimize(target.data());
  }
}
BENCHMARK_CAPTURE(resample, lanczos_rgb, ResampleFilter::kLanczos, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resample, bilinear_rgb, ResampleFilter::kLinear, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resample, lanczos_rgba, ResampleFilter::kLanczos, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resample, bilinear_rgba, ResampleFilter::kLinear, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resample, draft_rgb, ResampleFilter::kDraft, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(resample, nearest_rgb, ResampleFilter::kNearest, true)->Unit(benchmark::kMillisecond);

// imgResize32 as a script calls it, the picture put back before each call.
void imgResize32(benchmark::State& state, int typ, bool opaque) {
  std::vector<std::uint32_t> pixels = testPicture(opaque);
  // testPicture is premultiplied; as straight ARGB it is still a valid picture.
  const QImage picture(reinterpret_cast<const uchar*>(pixels.data()), kSourceWidth, kSourceHeight,
                       opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32);
  pasrun::imgCreate(0);
  for (auto _ : state) {
    state.PauseTiming();
    pasrun::imageAt(0)->Bitmap()->setImage(picture);
    state.ResumeTiming();
    pasrun::imgResize32(0, typ, kTargetWidth, kTargetHeight);
  }
  pasrun::freeAllImages();
}
BENCHMARK_CAPTURE(imgResize32, lanczos_rgb, 3, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(imgResize32, bilinear_rgb, 2, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(imgResize32, lanczos_rgba, 3, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(imgResize32, bilinear_rgba, 2, false)->Unit(benchmark::kMillisecond);

}  // namespace
