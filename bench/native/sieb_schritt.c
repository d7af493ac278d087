/* The same work as sieb_schritt.brm in C: one byte per number. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Counts the primes up to 20 million with a sieve, five times over with a fresh array, and prints
   the last round's count. */
int main(void) {
  int64_t anzahl = 0;
  for (int runde = 1; runde <= 5; runde++) {
    int64_t n = 20000000;
    char* prim = malloc((size_t)n + 1);
    memset(prim, 1, (size_t)n + 1);
    prim[0] = prim[1] = 0;
    for (int64_t p = 2; p * p <= n; p++) {
      if (!prim[p]) continue;
      /* Smaller multiples are already cleared: for 5, the numbers 10, 15 and 20 went with 2 and 3. */
      for (int64_t k = p * p; k <= n; k += p) prim[k] = 0;
    }
    anzahl = 0;
    for (int64_t i = 0; i <= n; i++)
      if (prim[i]) anzahl = anzahl + 1;
    free(prim);
  }
  printf("%lld\n", (long long)anzahl);
  return 0;
}
