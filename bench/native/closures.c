/* The same work as closures.brm in C: closures as a code pointer and a heap
   environment that points at heap cells. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

typedef struct Counter {
  int64_t (*code)(struct Counter*);
  int64_t* stand;
  int64_t* schritt;
} Counter;

typedef struct Fn {
  int64_t (*code)(struct Fn*, int64_t);
} Fn;

static int64_t count(Counter* env) {
  *env->stand += *env->schritt;
  return *env->stand;
}

static Counter* zaehler(int64_t schritt) {
  Counter* c = malloc(sizeof(Counter));
  c->code = count;
  c->stand = calloc(1, sizeof(int64_t));
  c->schritt = malloc(sizeof(int64_t));
  *c->schritt = schritt;
  return c;
}

static int64_t mische(Fn* env, int64_t x) {
  (void)env;
  return (x * 7 + 3) % 1000;
}

static int64_t wende_an(Fn* f, int64_t x) { return f->code(f, x); }

int main(void) {
  Counter* a = zaehler(1);
  Counter* b = zaehler(3);
  Fn* m = malloc(sizeof(Fn));
  m->code = mische;
  int64_t summe = 0;
  for (int64_t i = 1; i <= 100000000; i++) {
    summe += a->code(a) % 1000 + b->code(b) % 1000;
    summe += wende_an(m, i);
  }
  printf("%lld\n", (long long)summe);
  return 0;
}
