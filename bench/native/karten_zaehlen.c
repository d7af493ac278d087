/* The same work as karten_zaehlen.brm in C: a hash table of text keys
   with an insertion-ordered entry array, as a C program would keep it. */
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef struct {
  char* key;
  int64_t count;
} entry;

static entry* entries;
static int64_t len, cap;
static int64_t* index_;
static uint64_t mask;

static uint64_t hash(const char* s) {
  uint64_t h = 1469598103934665603ull;
  for (; *s; s++) h = (h ^ (unsigned char)*s) * 1099511628211ull;
  return h;
}

static void grow_index(void) {
  uint64_t size = (mask + 1) * 2;
  int64_t* fresh = calloc(size, sizeof *fresh);
  for (int64_t i = 0; i < len; i++) {
    uint64_t p = hash(entries[i].key) & (size - 1);
    while (fresh[p] != 0) p = (p + 1) & (size - 1);
    fresh[p] = i + 1;
  }
  free(index_);
  index_ = fresh;
  mask = size - 1;
}

/* The count of the key, inserted with 0 when missing. */
static int64_t* slot(const char* key) {
  uint64_t p = hash(key) & mask;
  for (; index_[p] != 0; p = (p + 1) & mask) {
    entry* e = &entries[index_[p] - 1];
    if (strcmp(e->key, key) == 0) return &e->count;
  }
  if (len == cap) {
    cap = cap == 0 ? 4 : cap * 2;
    entries = realloc(entries, cap * sizeof *entries);
  }
  entries[len].key = strdup(key);
  entries[len].count = 0;
  index_[p] = ++len;
  if ((uint64_t)len * 2 > mask + 1) grow_index();
  return &entries[len - 1].count;
}

int main(void) {
  char* words[100];
  for (int i = 0; i < 100; i++) {
    char buf[16];
    snprintf(buf, sizeof buf, "wort%d", i);
    words[i] = strdup(buf);
  }
  mask = 15;
  index_ = calloc(mask + 1, sizeof *index_);
  *slot("start") = 0;
  for (int64_t runde = 1; runde <= 500000; runde++) {
    for (int i = 0; i < 100; i++) (*slot(words[i]))++;
  }
  printf("%lld\n%lld\n", (long long)len, (long long)*slot("wort7"));
  return 0;
}
