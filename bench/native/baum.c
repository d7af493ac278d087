/* The same work as baum.brm in C: malloc'd nodes, each tree freed after use. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* Builds complete binary trees, counts their nodes recursively and frees them, printing the totals
   per depth. One tree of depth 18 is built first and stays allocated while the short-lived ones
   come and go. The field tiefe alone marks a leaf, so each walk stops at 0, not at a null link. */
typedef struct Knoten {
  int64_t tiefe;
  struct Knoten *links, *rechts;
} Knoten;

static Knoten* neu_knoten(int64_t tiefe) {
  Knoten* k = malloc(sizeof(Knoten));
  if (k == NULL) abort();
  k->tiefe = tiefe;
  /* Leaves keep these self-links, so following them without checking tiefe would never end. */
  k->links = k->rechts = k;
  return k;
}

static void wachse(Knoten* k) {
  if (k->tiefe > 0) {
    Knoten* l = neu_knoten(k->tiefe - 1);
    wachse(l);
    Knoten* r = neu_knoten(k->tiefe - 1);
    wachse(r);
    k->links = l;
    k->rechts = r;
  }
}

static int64_t pruefe(const Knoten* k) {
  if (k->tiefe == 0) return 1;
  return 1 + pruefe(k->links) + pruefe(k->rechts);
}

static void frei(Knoten* k) {
  if (k->tiefe > 0) {
    frei(k->links);
    frei(k->rechts);
  }
  free(k);
}

int main(void) {
  Knoten* bleibend = neu_knoten(18);
  wachse(bleibend);
  for (int64_t tiefe = 4; tiefe <= 18; tiefe += 2) {
    int64_t runden = 1;
    /* Doubles 22 - tiefe times: 262144 rounds at depth 4, 16 at depth 18. */
    for (int64_t s = 1; s <= 18 - tiefe + 4; s++) runden *= 2;
    int64_t summe = 0;
    for (int64_t i = 1; i <= runden; i++) {
      Knoten* t = neu_knoten(tiefe);
      wachse(t);
      summe += pruefe(t);
      frei(t);
    }
    printf("%lld Bäume der Tiefe %lld: %lld\n", (long long)runden, (long long)tiefe,
           (long long)summe);
  }
  printf("bleibend: %lld\n", (long long)pruefe(bleibend));
  return 0;
}
