// The variable snapshot: entries, the bounded walk of containers, and the
// JSON line.
#include "internal/runtime/snapshot.h"

#include "internal/base/json_writer.h"
#include "internal/runtime/text.h"

#include <unordered_set>

namespace brumo::runtime {

// First byte budget for a value text; doubled while it holds too few
// clusters (long clusters of combining marks).
static constexpr size_t ValueTextFirstBytes = 1024;
// A text cut at the byte budget may end in a piece of an escape sequence
// ("\u00"); that many clusters at its end are not trusted.
static constexpr int64_t CutTailClusters = 16;

static std::string quotedPrefix(std::string_view text, size_t maxBytes, bool& cut) {
  std::string out = "\"";
  if (text.size() + 2 <= maxBytes) {
    out += text;
    out += '"';
    cut = false;
    return out;
  }
  size_t n = maxBytes;
  if (n > text.size()) n = text.size();
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) n--;
  out.append(text.substr(0, n));
  cut = true;
  return out;
}

// The first `max` - 1 clusters and "…" when the text has more than `max`
// clusters, the text itself otherwise, built from prefixes of the display
// so that a huge or self-containing value costs little.
static std::string snapshotValue(const Value& v) {
  for (size_t limit = ValueTextFirstBytes;; limit *= 2) {
    bool cut = false;
    std::string text =
        v.IsString() ? quotedPrefix(v.Text(), limit, cut) : DisplayPrefix(v, limit, cut);
    if (!cut) return TruncateGraphemes(text, valueTruncateLen);
    GraphemeCursor cur(text);
    int64_t count = 0;
    size_t end = 0;
    size_t keep = 0;
    while (count <= valueTruncateLen + CutTailClusters && cur.Next(end)) {
      count++;
      if (count == valueTruncateLen - 1) keep = end;
    }
    if (count > valueTruncateLen + CutTailClusters) return text.substr(0, keep) + "…";
  }
}

static std::optional<int64_t> snapshotSize(const Value& v) {
  switch (v.Kind()) {
    case ValueKind::List:
      return static_cast<int64_t>(v.AsList()->Len());
    case ValueKind::Map:
      return static_cast<int64_t>(v.AsMap()->Len());
    case ValueKind::String:
      return GraphemeCount(*v.AsString());
    case ValueKind::Nil:
    case ValueKind::Boolean:
    case ValueKind::Ganz:
    case ValueKind::Komma:
    case ValueKind::Dezimal:
    case ValueKind::Geld:
    case ValueKind::Range:
    case ValueKind::Bytes:
    case ValueKind::Zeit:
    case ValueKind::Antwort:
    case ValueKind::Fehler:
    case ValueKind::Type:
    case ValueKind::Function:
    case ValueKind::Builtin:
    case ValueKind::Class:
    case ValueKind::Instance:
    case ValueKind::BoundMethod:
    case ValueKind::Module:
      break;
  }
  return std::nullopt;
}

namespace {
// The state of one snapshot: the containers on the current path and the
// child entries left for the whole snapshot.
class ChildWalker {
 public:
  struct Children {
    std::vector<ChildEntry> list;
    bool truncated = false;
  };

  Children childrenOf(const Value& v, int64_t depth) {
    if (v.IsList()) {
      const List& items = *v.AsList();
      if (items.Empty()) return {};
      const void* rec = v.RecordPointer();
      if (visited.count(rec) > 0 || depth > childrenMaxDepth) return {{}, true};
      visited.insert(rec);
      Children out;
      for (size_t i = 0; i < items.Len(); i++) {
        if (static_cast<int64_t>(i) >= childrenMaxPerNode || budget <= 0) {
          out.truncated = true;
          break;
        }
        out.list.push_back(makeChild(std::to_string(i), items.At(i), depth));
      }
      visited.erase(rec);
      return out;
    }
    if (v.IsMap()) return mapChildren(*v.AsMap(), depth);
    if (v.Kind() == ValueKind::Instance) {
      const Instance* inst = v.AsInstance();
      if (visited.count(inst) > 0 || depth > childrenMaxDepth) {
        return {{}, inst->Fields.Len() > 0};
      }
      visited.insert(inst);
      Children out = entryChildren(inst->Fields.Entries(), depth);
      visited.erase(inst);
      return out;
    }
    return {};
  }

 private:
  Children mapChildren(const Map& m, int64_t depth) {
    if (m.Len() == 0) return {};
    if (visited.count(&m) > 0 || depth > childrenMaxDepth) return {{}, true};
    visited.insert(&m);
    Children out = entryChildren(m.Entries(), depth);
    visited.erase(&m);
    return out;
  }

  // The children of a map's or an instance's entries, in their order.
  Children entryChildren(std::span<const Map::Entry> entries, int64_t depth) {
    Children out;
    int64_t i = 0;
    for (const Map::Entry& e : entries) {
      if (i >= childrenMaxPerNode || budget <= 0) {
        out.truncated = true;
        break;
      }
      out.list.push_back(makeChild(std::string(e.Key->View()), e.Val, depth));
      i++;
    }
    return out;
  }

  ChildEntry makeChild(std::string key, const Value& v, int64_t parentDepth) {
    budget--;
    ChildEntry c;
    c.Key = std::move(key);
    c.Type = std::string(TypeName(v));
    c.Size = snapshotSize(v);
    const void* rec = v.RecordPointer();
    if (rec != nullptr && visited.count(rec) > 0) {
      c.Value = "<zyklisch>";
      c.ChildrenTruncated = true;
      return c;
    }
    c.Value = snapshotValue(v);
    Children kids = childrenOf(v, parentDepth + 1);
    c.Children = std::move(kids.list);
    c.ChildrenTruncated = kids.truncated;
    return c;
  }

  // Containers are compared by identity; the values stay reachable through
  // the global scope that the snapshot reads.
  std::unordered_set<const void*> visited;
  int64_t budget = childrenMaxTotal;
};
}  // namespace

GlobalNames SnapshotGlobalNames(const Environment& globals) {
  GlobalNames names;
  for (const Binding& b : globals.Bindings()) names.emplace(b.Name);
  return names;
}

std::vector<VarEntry> EmitVarsSince(const Environment& globals, const GlobalNames& before,
                                    const OriginLookup& origin) {
  ChildWalker walker;
  std::vector<VarEntry> entries;
  // A copy of the bindings: the walk reads values only, but the order must
  // be that of this moment.
  std::vector<Binding> bindings(globals.Bindings().begin(), globals.Bindings().end());
  for (const Binding& b : bindings) {
    if (before.count(b.Name) > 0) continue;
    VarEntry e;
    e.Name = std::string(b.Name);
    e.Type = std::string(TypeName(b.Val));
    e.Size = snapshotSize(b.Val);
    e.Value = snapshotValue(b.Val);
    e.Konstante = b.Const;
    if (origin) {
      if (auto pos = origin(b.Name)) e.Origin = SnapshotOrigin{pos->Line, pos->Column};
    }
    auto kids = walker.childrenOf(b.Val, 1);
    e.Children = std::move(kids.list);
    e.ChildrenTruncated = kids.truncated;
    entries.push_back(std::move(e));
  }
  return entries;
}

static void writeSize(base::JsonWriter& w, const std::optional<int64_t>& size) {
  w.Key("size");
  if (size) {
    w.Int(*size);
  } else {
    w.Null();
  }
}

static void writeChildren(base::JsonWriter& w, const std::vector<ChildEntry>& children,
                          bool truncated);

static void writeChild(base::JsonWriter& w, const ChildEntry& c) {
  w.BeginObject();
  w.Key("key");
  w.String(c.Key);
  w.Key("type");
  w.String(c.Type);
  writeSize(w, c.Size);
  w.Key("value");
  w.String(c.Value);
  writeChildren(w, c.Children, c.ChildrenTruncated);
  w.EndObject();
}

static void writeChildren(base::JsonWriter& w, const std::vector<ChildEntry>& children,
                          bool truncated) {
  if (!children.empty()) {
    w.Key("children");
    w.BeginArray();
    for (const ChildEntry& c : children) writeChild(w, c);
    w.EndArray();
  }
  if (truncated) {
    w.Key("childrenTruncated");
    w.Bool(true);
  }
}

std::string MarshalVars(const std::vector<VarEntry>& entries) {
  base::JsonWriter w(false);
  w.BeginArray();
  for (const VarEntry& e : entries) {
    w.BeginObject();
    w.Key("name");
    w.String(e.Name);
    w.Key("type");
    w.String(e.Type);
    writeSize(w, e.Size);
    w.Key("value");
    w.String(e.Value);
    w.Key("konstante");
    w.Bool(e.Konstante);
    w.Key("origin");
    if (e.Origin) {
      w.BeginObject();
      w.Key("line");
      w.Int(e.Origin->Line);
      w.Key("column");
      w.Int(e.Origin->Column);
      w.EndObject();
    } else {
      w.Null();
    }
    writeChildren(w, e.Children, e.ChildrenTruncated);
    w.EndObject();
  }
  w.EndArray();
  std::string line(SnapshotMarker);
  line += w.Text();
  line += '\n';
  return line;
}

}  // namespace brumo::runtime
