// Domain text handed to the wide-character API as it is: wchar_t is UTF-16.
#pragma once

#include "platform/platform.h"

namespace k524::platform::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

inline const wchar_t* Wide(const Text& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}
inline wchar_t* Wide(char16_t* units) { return reinterpret_cast<wchar_t*>(units); }

}  // namespace k524::platform::win32
