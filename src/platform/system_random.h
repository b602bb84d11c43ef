// Random numbers from the operating system, for names nobody can predict.
#pragma once

#include <cstdint>

namespace k524::platform {

// 64 bits from the system's random source; never the same sequence twice.
std::uint64_t SystemRandom64();

}  // namespace k524::platform
