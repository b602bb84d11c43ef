/* The naive peer of the run benchmark: the least a processing run must do,
 * with no geometry. Reads the exchange file, parses every number in it with
 * strtod, and writes LINES output lines of four numbers each (%.15g, CR LF)
 * with printf, cycling through the numbers it read.
 *
 *   naive_peer INPUT LINES > OUTPUT
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  if (argc != 3) {
    fputs("usage: naive_peer INPUT LINES\n", stderr);
    return 2;
  }
  FILE* in = fopen(argv[1], "rb");
  if (!in) return 1;
  fseek(in, 0, SEEK_END);
  long size = ftell(in);
  fseek(in, 0, SEEK_SET);
  char* text = malloc((size_t)size + 1);
  if (!text || fread(text, 1, (size_t)size, in) != (size_t)size) return 1;
  fclose(in);
  text[size] = '\0';

  size_t count = 0, cap = 1024;
  double* nums = malloc(cap * sizeof *nums);
  for (char* p = text; *p;) {
    if ((*p >= '0' && *p <= '9') || *p == '-' || *p == '.') {
      char* end;
      double v = strtod(p, &end);
      if (end == p) {
        ++p;
        continue;
      }
      if (count == cap) nums = realloc(nums, (cap *= 2) * sizeof *nums);
      nums[count++] = v;
      p = end;
    } else {
      ++p;
    }
  }
  if (count < 4) return 1;

  long lines = atol(argv[2]);
  size_t at = 0;
  for (long i = 0; i < lines; ++i) {
    double v[4];
    for (int j = 0; j < 4; ++j) {
      v[j] = nums[at] + (double)(i % 10);
      at = at + 1 < count ? at + 1 : 0;
    }
    printf("%.15g %.15g %.15g %.15g\r\n", v[0], v[1], v[2], v[3]);
  }
  free(nums);
  free(text);
  return 0;
}
