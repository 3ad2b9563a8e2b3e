"""Pillow's resize of a 4000 x 3000 picture to 800 x 600 with LANCZOS and
BILINEAR, as RGB and as RGBA: the best of several runs, in milliseconds,
one line per case ("lanczos_rgb 123.4")."""
import sys
import time

from PIL import Image

runs = int(sys.argv[1]) if len(sys.argv) > 1 else 10
rgb = Image.effect_noise((4000, 3000), 64).convert("RGB")
rgba = rgb.copy()
rgba.putalpha(Image.effect_noise((4000, 3000), 64))
for name, picture in (("rgb", rgb), ("rgba", rgba)):
    for filter_name, resample in (("lanczos", Image.LANCZOS), ("bilinear", Image.BILINEAR)):
        best = None
        for _ in range(runs):
            start = time.perf_counter()
            picture.resize((800, 600), resample)
            elapsed = time.perf_counter() - start
            best = elapsed if best is None or elapsed < best else best
        print(f"{filter_name}_{name} {best * 1000:.1f}")
