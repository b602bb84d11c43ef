// Compares two builds of FloatToChars character for character on random
// doubles of several families: `k524_old::FloatToChars` (an earlier
// revision's float_text.cpp compiled in a namespace of its own) against the
// current `k524::FloatToChars`. Built and run by compare-float-text.sh.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

#include "util/number_chars.h"

namespace k524_old {
// Declared here to match the earlier build compiled into its own namespace; like the current one
// it returns one past the last character written, which main uses to get the length.
char* FloatToChars(char* out, double x);
}

int main(int argc, char** argv) {
  // Values per family come from the first argument, one million by default; a non-numeric argument
  // gives zero, so nothing is compared and the run exits 0.
  const long perFamily = argc > 1 ? std::atol(argv[1]) : 1000000;
  // The seed comes from the second argument and defaults to 524, so a run with the same arguments
  // draws the same doubles.
  std::mt19937_64 gen(argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 524);
  // Each family draws one double from the generator.
  struct Family {
    const char* name;
    double (*draw)(std::mt19937_64&);
  };
  // These are static so the captureless lambdas below can use them; a lambda that captured could
  // not convert to the plain function pointer in Family.
  static std::uniform_real_distribution<double> coord(-100000.0, 100000.0);
  static std::uniform_int_distribution<int> power(-30, 30), decimals(0, 6), small(-12, 20);
  const Family families[] = {
      {"bit patterns", [](std::mt19937_64& g) { return std::bit_cast<double>(g()); }},
      {"coordinates", [](std::mt19937_64& g) { return coord(g); }},
      {"typed coordinates",
       [](std::mt19937_64& g) {
         const double p = std::pow(10.0, decimals(g));
         return std::round(coord(g) * p) / p;
       }},
      {"whole numbers",
       [](std::mt19937_64& g) {
         // Shifting a 64-bit draw right by 0 to 63 bits spreads the results over every bit length.
         // With no shift and the top bit set, the cast gives a negative number.
         return static_cast<double>(static_cast<int64_t>(g() >> (g() % 64)));
       }},
      {"magnitudes 1e-30..1e30",
       [](std::mt19937_64& g) {
         return std::uniform_real_distribution<double>(-10, 10)(g) * std::pow(10.0, power(g));
       }},
      {"neighbours of powers of ten",
       [](std::mt19937_64& g) {
         // This starts at 10^-12 through 10^20, then takes 0 to 4 single steps towards zero or
         // towards infinity, landing on or just beside the power.
         double v = std::pow(10.0, small(g));
         for (int steps = static_cast<int>(g() % 5); steps > 0; --steps)
           v = std::nextafter(v, (g() & 1) ? 0.0 : INFINITY);
         return v;
       }},
      {"halves after 15 digits",
       [](std::mt19937_64& g) {
         // This gives a 15-digit integer from 1e14 to 1e15-1 plus one half. Half the time it is
         // rescaled by 10^-26 through 10^6, since small(g) - 14 spans -26..6.
         const double d = static_cast<double>(100000000000000ull + g() % 900000000000000ull) + 0.5;
         return (g() & 1) ? d : d * std::pow(10.0, small(g) - 14);
       }},
  };
  long total = 0, differ = 0;
  for (const Family& f : families) {
    long bad = 0;
    for (long i = 0; i < perFamily; ++i) {
      const double x = f.draw(gen);
      // Both buffers have 8 bytes of slack beyond the stated maximum length.
      char a[k524::kNumberCharsMax + 8], b[k524::kNumberCharsMax + 8];
      const char* ea = k524_old::FloatToChars(a, x);
      const char* eb = k524::FloatToChars(b, x);
      // The lengths are compared first, so memcmp only runs over a length both outputs share.
      if (ea - a != eb - b || std::memcmp(a, b, static_cast<std::size_t>(ea - a)) != 0) {
        // Only the first five differences of a family are printed. %a shows the input double
        // exactly.
        if (bad < 5)
          std::printf("  differ at %a: %.*s / %.*s\n", x, static_cast<int>(ea - a), a,
                      static_cast<int>(eb - b), b);
        ++bad;
      }
    }
    std::printf("%-28s %10ld values, %ld differ\n", f.name, perFamily, bad);
    total += perFamily;
    differ += bad;
  }
  std::printf("all: %ld values, %ld differ\n", total, differ);
  // A nonzero exit on any difference lets the calling script fail.
  return differ == 0 ? 0 : 1;
}
