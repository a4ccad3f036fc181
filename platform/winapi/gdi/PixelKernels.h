// Private to kxgdi: the inner loops of fills and transfers, compiled for
// the best vector unit the processor has.
#pragma once

#include <cstdint>

namespace kxgdi {

void fillPixels(std::uint32_t* dest, int count, std::uint32_t value);
// dest = (src * alpha + dest * (255 - alpha)) / 255 for every byte, exactly.
void blendConstantBytes(std::uint8_t* dest, const std::uint8_t* src, int bytes, unsigned alpha);
// dest[i] = row[map[i]].
void gatherPixels(std::uint32_t* dest, const std::uint32_t* row, const int* map, int count);

}  // namespace kxgdi
