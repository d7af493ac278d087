// Texts as the language sees them: extended grapheme clusters (counted from
// 0) and equality of NFC forms. Invalid UTF-8 bytes count as one code point
// each (U+FFFD) for segmentation; their bytes are kept unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "internal/base/graphemes.h"
#include "internal/base/nfc.h"
#include "internal/base/utf8.h"
#include "internal/runtime/value.h"

namespace brumo::runtime {

// The ASCII and own-NFC tests are shared with the native runtime.
using base::BelowCombiningMarks;
using base::IsAscii;

// Number of grapheme clusters; 0 for the empty text.
int64_t GraphemeCount(std::string_view s);
// The cluster with index i, as a view into `s`; nullopt for i < 0 or i at
// or past the count.
std::optional<std::string_view> GraphemeAt(std::string_view s, int64_t i);
// From the first byte of cluster `first` to the last byte of cluster
// `last`, both included; nullopt when first < 0, last < first, or either is
// at or past the count.
std::optional<std::string_view> GraphemeSlice(std::string_view s, int64_t first, int64_t last);
// The clusters as a new list of texts, allocated once at its final size.
Value Graphemes(std::string_view s);

// The same three on a String record, using its flags to skip segmentation
// for texts whose every byte is a cluster.
int64_t GraphemeCount(const String& s);
std::optional<std::string_view> GraphemeAt(const String& s, int64_t i);
std::optional<std::string_view> GraphemeSlice(const String& s, int64_t first, int64_t last);

// Equal bytes, or equal in Unicode Normalization Form C.
bool NfcEqual(std::string_view a, std::string_view b);
bool NfcEqual(const String& a, const String& b);

// `s` unchanged when it has at most `max` clusters (max >= 1); otherwise
// its first max - 1 clusters and "…".
std::string TruncateGraphemes(std::string_view s, int64_t max);

// The cluster walk is shared with the native runtime.
using base::GraphemeCursor;

}  // namespace brumo::runtime
