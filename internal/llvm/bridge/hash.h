// hash.h — the runtime functions of the module hash (hash.cpp), as the rows of the binding table
// (infer/bindings.def) call them.
#pragma once

#include "internal/llvm/bridge/bridge.h"

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Module hash ----------------------------------------------------------- */

uintptr_t brumo_hash_md5(uintptr_t s);
uintptr_t brumo_hash_sha1(uintptr_t s);
uintptr_t brumo_hash_sha256(uintptr_t s);
uintptr_t brumo_hash_sha512(uintptr_t s);
// The _bytes forms run the same code as the text forms, so equal octets give equal digests.
uintptr_t brumo_hash_md5_bytes(uintptr_t b);
uintptr_t brumo_hash_sha1_bytes(uintptr_t b);
uintptr_t brumo_hash_sha256_bytes(uintptr_t b);
uintptr_t brumo_hash_sha512_bytes(uintptr_t b);
// Message first, then key; the compiler cannot catch a swap, since both are uintptr_t.
uintptr_t brumo_hash_hmac_sha256(uintptr_t msg, uintptr_t key);
uintptr_t brumo_hash_hmac_sha512(uintptr_t msg, uintptr_t key);
uintptr_t brumo_hash_hmac_sha256_bytes(uintptr_t b, uintptr_t key);
uintptr_t brumo_hash_hmac_sha512_bytes(uintptr_t b, uintptr_t key);
uintptr_t brumo_hash_base64_kodiert(uintptr_t s);
// Input that does not decode, or decodes to something other than UTF-8, is raised at line and col,
// and the call then returns 0.
uintptr_t brumo_hash_base64_dekodiert(uintptr_t s, int64_t line, int64_t col);
uintptr_t brumo_hash_hex_kodiert(uintptr_t s);
// An odd number of digits is raised too, before anything is decoded.
uintptr_t brumo_hash_hex_dekodiert(uintptr_t s, int64_t line, int64_t col);

#ifdef __cplusplus
}
#endif
