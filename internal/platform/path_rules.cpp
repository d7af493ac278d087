// The POSIX and Windows lexical path rules.
#include "internal/platform/path_rules.h"

#include <utf8proc.h>

#include <cstdint>

namespace brumo::platform {

// Computes cleaned, joined, split and relative paths from their text alone, once for POSIX and
// once for Windows. Each family fills a constant PathRules table of function pointers, through
// which callers outside reach its functions. Both `clean` functions deal with the root and leave
// the elements to appendCleanElements; both `rel` functions clean their inputs, turn away pairs
// without an answer and leave the comparison to relWalk. The Windows side measures the volume with
// volumeNameLen first wherever a drive or share matters, because ".." must not eat into it. No
// state is kept between calls.
static base::Error relError(std::string_view base, std::string_view target) {
  std::string text = "Rel: can't make ";
  text += target;
  text += " relative to ";
  text += base;
  return base::Error(std::move(text));
}

// Appends the elements of path[r...] to `out` (which holds the root, if
// any): "." dropped, ".." removing the element before it or, at the start
// of a relative path, kept; runs of separators become one `sep`.
template <bool (*IsSep)(char)>
static void appendCleanElements(std::string_view path, size_t r, bool rooted, char sep,
                                std::string& out) {
  // Length of `out` at which a leading ".." run ends; ".." never removes
  // below it.
  size_t dotdot = out.size();
  const size_t n = path.size();
  while (r < n) {
    if (IsSep(path[r])) {
      r++;
    } else if (path[r] == '.' && (r + 1 == n || IsSep(path[r + 1]))) {
      // A "." that ends the path is taken here, so the next condition can read path[r + 1] without
      // running past the end.
      r++;
    } else if (path[r] == '.' && path[r + 1] == '.' && (r + 2 == n || IsSep(path[r + 2]))) {
      r += 2;
      // Cuts back to the last separator, but not below `dotdot`. For "a/../../b" the first ".."
      // empties `out`; the second finds nothing to remove, is written and moves `dotdot` to 2, so
      // "b" makes it "../b". In a rooted path such a ".." is dropped, as nothing lies above the
      // root.
      if (out.size() > dotdot) {
        size_t w = out.size() - 1;
        while (w > dotdot && !IsSep(out[w])) w--;
        out.resize(w);
      } else if (!rooted) {
        if (!out.empty()) out += sep;
        out += "..";
        dotdot = out.size();
      }
    } else {
      // A root already ends in a separator, so the first element after it gets none.
      if ((rooted && out.size() != 1) || (!rooted && !out.empty())) out += sep;
      for (; r < n && !IsSep(path[r]); r++) out += path[r];
    }
  }
}

// ---- POSIX ----

namespace posix {

static bool isSep(char c) { return c == '/'; }

static std::string clean(std::string_view path) {
  if (path.empty()) return ".";
  const bool rooted = isSep(path[0]);
  std::string out;
  out.reserve(path.size());
  if (rooted) out += '/';
  appendCleanElements<isSep>(path, 0, rooted, '/', out);
  if (out.empty()) return ".";
  return out;
}

static std::string join(const std::vector<std::string_view>& parts) {
  std::string out;
  for (std::string_view p : parts) {
    if (p.empty()) continue;
    if (!out.empty()) out += '/';
    out += p;
  }
  if (out.empty()) return "";
  // Cleaning the joined text lets ".." in one part remove an element of an earlier part.
  return clean(out);
}

static std::string baseName(std::string_view path) {
  if (path.empty()) return ".";
  while (!path.empty() && isSep(path.back())) path.remove_suffix(1);
  const size_t slash = path.rfind('/');
  if (slash != std::string_view::npos) path.remove_prefix(slash + 1);
  // The empty path returned earlier, so nothing but separators was stripped and the path names the
  // root.
  if (path.empty()) return "/";
  return std::string(path);
}

static std::string dir(std::string_view path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return ".";
  // The separator stays in the cut so that "/a" yields "/" and not an empty path, which would
  // clean to ".".
  return clean(path.substr(0, slash + 1));
}

// Scans back from the end and stops at a separator, so a dot in a folder name does not count. The
// result points into the caller's bytes and is valid only as long as they are.
static std::string_view ext(std::string_view path) {
  for (size_t i = path.size(); i > 0; i--) {
    const char c = path[i - 1];
    if (isSep(c)) break;
    if (c == '.') return path.substr(i - 1);
  }
  return {};
}

static std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = path.find('/', i);
    if (j == std::string_view::npos) j = path.size();
    if (j > i) out.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

static bool isAbs(std::string_view path) { return !path.empty() && isSep(path[0]); }

}  // namespace posix

// Walks `base` and `targ` (cleaned, volumes removed, separator `sep`)
// element by element and builds the way from one to the other.
template <class SameWord>
static base::Result<std::string> relWalk(std::string_view base, std::string_view targ, char sep,
                                         std::string_view origBase, std::string_view origTarg,
                                         SameWord same) {
  const size_t bl = base.size();
  const size_t tl = targ.size();
  // `b0` and `t0` mark where the current elements start, `bi` and `ti` where they end. The loop
  // leaves only at a mismatch, and equal texts would compare empty elements for ever, so equal
  // paths must be answered before the call.
  size_t b0 = 0, bi = 0, t0 = 0, ti = 0;
  for (;;) {
    while (bi < bl && base[bi] != sep) bi++;
    while (ti < tl && targ[ti] != sep) ti++;
    // For "/a/b" to "/a/c/d" the empty elements before the root and then "a" match; "b" against
    // "c" stops the walk with `b0` and `t0` at 3.
    if (!same(targ.substr(t0, ti - t0), base.substr(b0, bi - b0))) break;
    if (bi < bl) bi++;
    if (ti < tl) ti++;
    b0 = bi;
    t0 = ti;
  }
  // Undoing a ".." would need the name of the folder it left, which the text does not hold.
  if (base.substr(b0, bi - b0) == "..") return relError(origBase, origTarg);
  if (b0 != bl) {
    // One ".." for the first unmatched base element and one for each separator after it: a
    // leftover "b/c" gives "../..".
    std::string out = "..";
    for (size_t i = b0; i < bl; i++) {
      if (base[i] == sep) {
        out += sep;
        out += "..";
      }
    }
    if (t0 != tl) {
      out += sep;
      out += targ.substr(t0);
    }
    return out;
  }
  return std::string(targ.substr(t0));
}

namespace posix {

static base::Result<std::string> rel(std::string_view basePath, std::string_view targPath) {
  std::string base = clean(basePath);
  const std::string targ = clean(targPath);
  if (targ == base) return std::string(".");
  // With an empty base relWalk hands back the whole target: "." to "x/y" gives "x/y".
  if (base == ".") base.clear();
  const bool baseSlashed = !base.empty() && base[0] == '/';
  const bool targSlashed = !targ.empty() && targ[0] == '/';
  if (baseSlashed != targSlashed) return relError(basePath, targPath);
  return relWalk(base, targ, '/', basePath, targPath,
                 [](std::string_view a, std::string_view b) { return a == b; });
}

}  // namespace posix

// ---- Windows ----

namespace windows {

static bool isSep(char c) { return c == '\\' || c == '/'; }

// Bytes of multi-byte UTF-8 characters lie outside a to z and pass unchanged.
static char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// `s` begins with `prefix` (ASCII case ignored, either separator where the
// prefix has one) followed by a separator or the end.
static bool hasPrefixFold(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); i++) {
    if (isSep(prefix[i])) {
      if (!isSep(s[i])) return false;
    } else if (upper(prefix[i]) != upper(s[i])) {
      return false;
    }
  }
  return s.size() == prefix.size() || isSep(s[prefix.size()]);
}

// Up to, not including, the second separator from `from`, or the whole path.
static size_t uncLen(std::string_view path, size_t from) {
  int count = 0;
  for (size_t i = from; i < path.size(); i++) {
    // In "\\host\share\f", counted from 2, the separators at 6 and 12 are met, so the volume is
    // the first 12 bytes.
    if (isSep(path[i]) && ++count == 2) return i;
  }
  return path.size();
}

static size_t volumeNameLen(std::string_view path) {
  // Whatever byte stands before the colon counts as a drive; it is not checked to be a letter.
  if (path.size() >= 2 && path[1] == ':') return 2;
  if (path.empty() || !isSep(path[0])) return 0;
  // Has to precede the device test below, which would end the volume after "UNC" and leave host
  // and share open to removal by "..".
  if (hasPrefixFold(path, "\\\\.\\UNC")) return uncLen(path, 8);
  if (hasPrefixFold(path, "\\\\.") || hasPrefixFold(path, "\\\\?") || hasPrefixFold(path, "\\??")) {
    if (path.size() == 3) return 3;
    // Index 3 holds the separator that closes the prefix, so the device name starts at 4.
    for (size_t i = 4; i < path.size(); i++) {
      if (isSep(path[i])) return i;
    }
    return path.size();
  }
  if (path.size() >= 2 && isSep(path[1])) return uncLen(path, 2);
  return 0;
}

// Swaps byte for byte, so lengths measured on the input, such as the volume lengths in `rel`,
// still fit the result.
static std::string fromSlash(std::string s) {
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

static std::string clean(std::string_view original) {
  const size_t volLen = volumeNameLen(original);
  const std::string_view path = original.substr(volLen);
  if (path.empty()) {
    // A bare share stays as it is, while a bare drive gets a dot below: "C:" becomes "C:.", the
    // drive's current folder.
    if (volLen > 1 && isSep(original[0]) && isSep(original[1])) {
      return fromSlash(std::string(original));
    }
    std::string out(original);
    out += '.';
    return out;
  }
  const bool rooted = isSep(path[0]);
  std::string out;
  out.reserve(path.size() + 2);
  if (rooted) out += '\\';
  appendCleanElements<isSep>(path, rooted ? 1 : 0, rooted, '\\', out);
  if (out.empty()) out = ".";
  // Safeguards when cleaning changed more than the end of the path: a
  // relative path must not turn into a drive path, nor a rooted one into a
  // device path.
  const bool onlyCut = path.substr(0, out.size()) == out;
  if (volLen == 0 && !onlyCut) {
    for (char c : out) {
      if (isSep(c)) break;
      // Only a colon in the first element could be read as a drive: "a/../c:" cleans to "c:" and
      // is returned as ".\c:".
      if (c == ':') {
        out.insert(0, ".\\");
        return fromSlash(std::move(out));
      }
    }
    if (out.size() >= 3 && isSep(out[0]) && out[1] == '?' && out[2] == '?') out.insert(0, "\\.");
  }
  return fromSlash(std::string(original.substr(0, volLen)) + out);
}

static std::string join(const std::vector<std::string_view>& parts) {
  std::string out;
  // The last byte written so far; it decides whether the next part needs a separator.
  char last = 0;
  for (std::string_view e : parts) {
    if (out.empty()) {
      // the first non-empty part goes in unchanged
    } else if (isSep(last)) {
      // Leading separators would turn the joined path into a UNC path.
      while (!e.empty() && isSep(e[0])) e.remove_prefix(1);
      if (out.size() == 1 && e.substr(0, 2) == "??" && (e.size() == 2 || isSep(e[2]))) out += ".\\";
    } else if (last == ':') {
      // C: and f give C:f, a path relative to the drive's current folder.
    } else {
      out += '\\';
      // Recorded even if this part is empty, so that the next one does not add a second separator.
      last = '\\';
    }
    if (!e.empty()) {
      out += e;
      last = e.back();
    }
  }
  if (out.empty()) return "";
  return clean(out);
}

static std::string baseName(std::string_view path) {
  if (path.empty()) return ".";
  while (!path.empty() && isSep(path.back())) path.remove_suffix(1);
  // Goes after the stripping: "C:\" is first cut to "C:", then to nothing, and so yields the
  // separator.
  path.remove_prefix(volumeNameLen(path));
  size_t i = path.size();
  while (i > 0 && !isSep(path[i - 1])) i--;
  path.remove_prefix(i);
  if (path.empty()) return "\\";
  return std::string(path);
}

static std::string dir(std::string_view path) {
  const size_t vol = volumeNameLen(path);
  size_t i = path.size();
  while (i > vol && !isSep(path[i - 1])) i--;
  const std::string d = clean(path.substr(vol, i - vol));
  std::string v = fromSlash(std::string(path.substr(0, vol)));
  // A share or device without a further path stands without the dot; for a drive it stays, so
  // "C:f" gives "C:.".
  if (d == "." && vol > 2) return v;
  return v + d;
}

static std::string_view ext(std::string_view path) {
  for (size_t i = path.size(); i > 0; i--) {
    const char c = path[i - 1];
    if (isSep(c)) break;
    if (c == '.') return path.substr(i - 1);
  }
  return {};
}

static std::vector<std::string> split(std::string_view path) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < path.size()) {
    size_t j = i;
    while (j < path.size() && !isSep(path[j])) j++;
    if (j > i) out.emplace_back(path.substr(i, j - i));
    i = j + 1;
  }
  return out;
}

static bool isAbs(std::string_view path) {
  const size_t l = volumeNameLen(path);
  if (l == 0) return false;
  // A share is absolute even with no path after it. A volume has at least two bytes, so path[1]
  // exists.
  if (isSep(path[0]) && isSep(path[1])) return true;
  path.remove_prefix(l);
  return !path.empty() && isSep(path[0]);
}

// Equal under simple case folding, code point by code point.
static bool sameWord(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto* pa = reinterpret_cast<const utf8proc_uint8_t*>(a.data());
  const auto* pb = reinterpret_cast<const utf8proc_uint8_t*>(b.data());
  utf8proc_ssize_t ia = 0, ib = 0;
  const auto la = static_cast<utf8proc_ssize_t>(a.size());
  const auto lb = static_cast<utf8proc_ssize_t>(b.size());
  while (ia < la && ib < lb) {
    utf8proc_int32_t ca = 0, cb = 0;
    utf8proc_ssize_t na = utf8proc_iterate(pa + ia, la - ia, &ca);
    utf8proc_ssize_t nb = utf8proc_iterate(pb + ib, lb - ib, &cb);
    // utf8proc_iterate gives a negative result for malformed UTF-8; stepping a single byte on both
    // sides keeps the loop moving.
    if (na <= 0 || nb <= 0) {
      // Invalid bytes compare as themselves.
      if (pa[ia] != pb[ib]) return false;
      ia++;
      ib++;
      continue;
    }
    if (ca != cb && utf8proc_tolower(ca) != utf8proc_tolower(cb)) return false;
    // Each side advances by its own length, as two letters equal under folding can differ in byte
    // count.
    ia += na;
    ib += nb;
  }
  // Both must be used up, or "a" would equal "ab".
  return ia == la && ib == lb;
}

static base::Result<std::string> rel(std::string_view basePath, std::string_view targPath) {
  const size_t baseVolLen = volumeNameLen(basePath);
  const size_t targVolLen = volumeNameLen(targPath);
  const std::string baseVol = fromSlash(std::string(basePath.substr(0, baseVolLen)));
  const std::string targVol = fromSlash(std::string(targPath.substr(0, targVolLen)));
  std::string base = clean(basePath);
  std::string targ = clean(targPath);
  if (sameWord(targ, base)) return std::string(".");
  base.erase(0, baseVolLen);
  targ.erase(0, targVolLen);
  if (base == ".") {
    base.clear();
  } else if (base.empty() && baseVolLen > 2) {
    // A bare share counts as its own root; otherwise "\\h\s" to "\\h\s\x" would fail the rooted
    // check below instead of giving "x".
    base = "\\";
  }
  const bool baseSlashed = !base.empty() && base[0] == '\\';
  const bool targSlashed = !targ.empty() && targ[0] == '\\';
  if (baseSlashed != targSlashed || !sameWord(baseVol, targVol)) {
    return relError(basePath, targPath);
  }
  auto r = relWalk(base, targ, '\\', basePath, targPath, sameWord);
  if (!r) return r;
  // A target of "." leaves a trailing dot in the walk's result: "a" to "." gives "..\.", cleaned
  // to "..".
  if (r->size() >= 2 && r->substr(0, 2) == "..") return clean(*r);
  return r;
}

}  // namespace windows

std::string_view WindowsVolumeName(std::string_view path) {
  return path.substr(0, windows::volumeNameLen(path));
}

const PathRules& PosixPathRules() {
  // The entries go by position and must follow the field order of PathRules. Clean, Base and Dir
  // share one signature, so swapping them would still compile.
  static constexpr PathRules rules{
      "/",        ":",        posix::clean, posix::join,  posix::baseName,
      posix::dir, posix::ext, posix::split, posix::isAbs, posix::rel};
  return rules;
}

const PathRules& WindowsPathRules() {
  static constexpr PathRules rules{
      "\\",         ";",          windows::clean, windows::join,  windows::baseName,
      windows::dir, windows::ext, windows::split, windows::isAbs, windows::rel};
  return rules;
}

const PathRules& HostPathRules() { return PosixPathRules(); }

}  // namespace brumo::platform
