// Shared rule of the code-page decoders for bytes they cannot decode.
#pragma once

#include <cstddef>
#include <string_view>

namespace k524::platform::codepage {

// Number of bytes that one U+FFFD replaces at `pos`, where the decoder
// failed. A lead byte takes its follower with it unless that follower is
// below 0x40 (a line end, blank, digit, ...), which no double-byte code page
// uses as a trail byte and which must survive as itself.
inline std::size_t UndecodableLength(std::string_view bytes, std::size_t pos, bool leadByte) {
  if (leadByte && pos + 1 < bytes.size() && static_cast<unsigned char>(bytes[pos + 1]) >= 0x40)
    return 2;
  return 1;
}

}  // namespace k524::platform::codepage
