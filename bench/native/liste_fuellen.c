/* The same work as liste_fuellen.brm in C. */
#include <stdint.h>
#include <stdio.h>

int main(void) {
  static int64_t xs[1000];
  int64_t summe = 0;
  for (int64_t runde = 1; runde <= 200000; runde++) {
    for (int64_t i = 0; i <= 999; i++) xs[i] = i * runde % 1000;
    for (int64_t i = 0; i < 1000; i++) summe += xs[i];
  }
  printf("%lld\n", (long long)summe);
  return 0;
}
