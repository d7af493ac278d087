/* The same work as methoden.brm in C. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>

/* Books i % 7 into one heap account 200 million times and reads the balance back after each
   booking, so every round depends on the one before. */
typedef struct {
  int64_t stand, buchungen;
} Konto;

static int64_t buche(Konto* k, int64_t betrag) {
  k->stand = k->stand + betrag;
  k->buchungen = k->buchungen + 1;
  return k->stand;
}

static int64_t stand_holen(Konto* k) { return k->stand; }

int main(void) {
  /* Zeroed memory starts both fields at 0. */
  Konto* k = calloc(1, sizeof(Konto));
  int64_t summe = 0;
  for (int64_t i = 1; i <= 200000000; i++) {
    buche(k, i % 7);
    summe += stand_holen(k) % 1000;
  }
  printf("%lld %lld\n", (long long)summe, (long long)k->buchungen);
  return 0;
}
