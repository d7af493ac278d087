/* The same work as sortieren.brm in C: the same numbers, sorted with qsort. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* Sorts two million generated numbers in each of ten rounds and sums the elements at the start,
   middle and end, with the round number as the seed. */
static int cmp(const void* a, const void* b) {
  int64_t x = *(const int64_t*)a, y = *(const int64_t*)b;
  /* Compares instead of subtracting, as a 64-bit difference cut to int could lose its sign. */
  return x < y ? -1 : x > y;
}

int main(void) {
  int64_t summe = 0;
  const int64_t n = 2000000;
  for (int64_t runde = 1; runde <= 10; runde++) {
    int64_t* zahlen = calloc((size_t)n, sizeof *zahlen);
    int64_t x = runde;
    for (int64_t i = 0; i < n; i++) {
      /* x stays below 2147483648, so the product fits int64_t. */
      x = (x * 1103515245 + 12345) % 2147483648;
      zahlen[i] = x;
    }
    qsort(zahlen, (size_t)n, sizeof *zahlen, cmp);
    summe += zahlen[0] + zahlen[1000000] + zahlen[1999999];
    free(zahlen);
  }
  printf("%lld\n", (long long)summe);
  return 0;
}
