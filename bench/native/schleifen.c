/* The same work as schleifen.brm in C. */
#include <stdint.h>
#include <stdio.h>

int main(void) {
  int64_t summe = 0;
  for (int64_t i = 1; i <= 12000; i++) {
    for (int64_t j = 1; j <= 12000; j++) {
      if ((i + j) % 3 == 0) {
        summe += i * j % 1000;
      } else {
        summe -= 1;
      }
    }
  }
  printf("%lld\n", (long long)summe);
  return 0;
}
