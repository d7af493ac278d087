/* The same work as woerter.brm in C: the same text, split at blanks and
   counted in an open-addressing hash table of copied words. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  char* key;
  int64_t count;
} entry;

static uint64_t hash(const char* s, size_t n) {
  uint64_t h = 1469598103934665603ull;
  for (size_t i = 0; i < n; i++) h = (h ^ (unsigned char)s[i]) * 1099511628211ull;
  return h;
}

int main(void) {
  const int64_t n = 1000000;
  char* t = malloc((size_t)n * 8);
  size_t len = 0;
  int64_t x = 7;
  for (int64_t i = 0; i < n; i++) {
    x = (x * 1103515245 + 12345) % 2147483648;
    if (i > 0) t[len++] = ' ';
    len += (size_t)sprintf(t + len, "w%lld", (long long)(x % 50000));
  }
  int64_t verschieden = 0, haeufig = 0;
  for (int runde = 1; runde <= 3; runde++) {
    size_t size = 1 << 17;
    entry* table = calloc(size, sizeof *table);
    int64_t used = 1; /* the map starts with the empty key, as in the program */
    for (size_t i = 0; i <= len;) {
      size_t j = i;
      while (j < len && t[j] != ' ') j++;
      uint64_t p = hash(t + i, j - i) & (size - 1);
      while (table[p].key != NULL &&
             !(strlen(table[p].key) == j - i && memcmp(table[p].key, t + i, j - i) == 0)) {
        p = (p + 1) & (size - 1);
      }
      if (table[p].key == NULL) {
        table[p].key = strndup(t + i, j - i);
        used++;
      }
      table[p].count++;
      i = j + 1;
    }
    verschieden = used;
    uint64_t p = hash("w7", 2) & (size - 1);
    haeufig = 0;
    while (table[p].key != NULL) {
      if (strcmp(table[p].key, "w7") == 0) haeufig = table[p].count;
      p = (p + 1) & (size - 1);
    }
    for (size_t k = 0; k < size; k++) free(table[k].key);
    free(table);
  }
  printf("%lld\n%lld\n", (long long)verschieden, (long long)haeufig);
  return 0;
}
