/* The same work as objekte.brm in C: one heap object per round. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct {
  int64_t x, y;
} Punkt;

static Punkt* neu_punkt(int64_t x, int64_t y) {
  Punkt* p = malloc(sizeof(Punkt));
  if (p == NULL) abort();
  p->x = x;
  p->y = y;
  return p;
}

static int64_t summe(const Punkt* p) { return p->x + p->y; }

int main(void) {
  int64_t gesamt = 0;
  for (int64_t i = 1; i <= 30000000; i++) {
    Punkt* p = neu_punkt(i % 100, i % 7);
    gesamt += summe(p);
    free(p);
  }
  printf("%lld\n", (long long)gesamt);
  return 0;
}
