/* The same work as texte.brm in C: ASCII lines, upper-cased byte by byte. */
#include <ctype.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  int64_t zeichen = 0, treffer = 0;
  char zeile[64], gross[64];
  for (int64_t i = 0; i < 2000000; i++) {
    int n = snprintf(zeile, sizeof zeile, "Zeile nummer %lld von vielen", (long long)i);
    for (int k = 0; k <= n; k++) gross[k] = (char)toupper((unsigned char)zeile[k]);
    zeichen += n;
    if (strstr(gross, "99") != NULL) treffer++;
  }
  printf("%lld\n%lld\n", (long long)zeichen, (long long)treffer);
  return 0;
}
