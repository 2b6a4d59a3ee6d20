// Pixels set straight into an RGB32 image, as the raster engine sets them
// for an opaque colour, without its work per span and per call (which for
// a narrow rectangle costs more than its pixels).
#pragma once

#include <QImage>
#include <QRect>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane {

// Sets `count` pixels from `line` on to `colour`.
inline void FillLine(QRgb* line, int count, QRgb colour) {
#if defined(__SSE2__)
  if (count >= 4) {
    // Sixteen, then four at a time, the last four overlapping those before.
    const __m128i four = _mm_set1_epi32(static_cast<int>(colour));
    int k = 0;
    for (; k + 16 <= count; k += 16) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k + 4), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k + 8), four);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k + 12), four);
    }
    for (; k + 4 < count; k += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(line + k), four);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(line + count - 4), four);
    return;
  }
#endif
  for (int k = 0; k < count; ++k) line[k] = colour;
}

// Sets the pixels of `rect` (device pixels, cut to the image) to `colour`.
inline void FillRect(QImage& image, const QRect& rect, QRgb colour) {
  const QRect r = rect & image.rect();
  if (r.isEmpty()) return;
  uchar* const bits = image.bits();
  const qsizetype stride = image.bytesPerLine();
  for (int y = r.top(); y <= r.bottom(); ++y)
    FillLine(reinterpret_cast<QRgb*>(bits + y * stride) + r.x(), r.width(), colour);
}

}  // namespace korvane
