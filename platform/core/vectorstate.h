#pragma once
// Some SIMD routines (Qt's solid fills among them: QImage::fill, the raster
// engine's fillRect) return with the upper halves of the AVX registers still
// in use. Until something clears them, every legacy SSE instruction that runs
// afterwards pays for a merge with that state: the checksum loop ran at half
// speed after each progress repaint. Code that hands control back to an engine
// after painting calls this; it costs one instruction.

namespace orv {

void clearUpperVectorState();

} // namespace orv
