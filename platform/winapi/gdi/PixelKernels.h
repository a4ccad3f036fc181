// Private to kxgdi: the inner loops of fills and transfers, compiled for
// the best vector unit the processor has.
#pragma once

#include <cstdint>

namespace kxgdi {

void fillPixels(std::uint32_t* dest, int count, std::uint32_t value);
// dest = (src * alpha + dest * (255 - alpha)) / 255 for every byte, exactly.
void blendConstantBytes(std::uint8_t* dest, const std::uint8_t* src, int bytes, unsigned alpha);
// Premultiplied source-over for count pixels (bytes B, G, R, A): each source
// byte scaled by alpha (unless alpha is 255), then
// dest = min(255, src + dest * (255 - src alpha) / 255), divisions truncated.
void blendPremultipliedPixels(std::uint32_t* dest, const std::uint32_t* src, int count, unsigned alpha);
// dest[i] = row[map[i]].
void gatherPixels(std::uint32_t* dest, const std::uint32_t* row, const int* map, int count);

}  // namespace kxgdi
