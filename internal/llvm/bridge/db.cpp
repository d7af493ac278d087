// The db module of built programs on the interpreter's SQLite core: the
// same handle table, parameters always bound (never spliced into the SQL
// text), statements run one after another, rows as maps of boxed values.
#include "internal/llvm/bridge/db.h"

#include "internal/llvm/bridge/bridge_internal.h"
#include "internal/llvm/bridge/messages.h"

#include "internal/base/format.h"
#include "internal/stdlib/db/messages.h"
#include "internal/stdlib/db/sqlite_core.h"
#include "internal/stdlib/db/sqlite_time.h"

#include <sqlite3.h>

#include <bit>
#include <optional>
#include <string>
#include <vector>

namespace dbmsg = brumo::stdlib::db::msg;
namespace core = brumo::stdlib::db;
using namespace brumo::llvm::bridge;
using brumo::base::Format;

namespace {

// The connection of the identifier, or null after raising the lookup error.
core::Conn* resolve(std::string_view func, int64_t id, int64_t line, int64_t col) {
  // Zero and negative identifiers never reach the table. A 0 that open returned after a failure
  // therefore ends in the same lookup error as an unknown identifier.
  core::Conn* c = id > 0 ? core::GetConn(id) : nullptr;
  if (c == nullptr) Raise(Format(dbmsg::NoHandle, func, std::to_string(id)), line, col);
  return c;
}

// One boxed value as a parameter; the refusal's text otherwise.
std::optional<core::Param> fromBoxed(const brumo_boxed* b, std::string& error) {
  core::Param p;
  switch (b->inner) {
    case BRUMO_IV_NICHTS:
      // nichts is the parameter in its default state, with neither type nor value set.
      return p;
    case BRUMO_IV_GANZ:
      p.Type = core::ParamInteger;
      p.Int = b->ganzVal;
      return p;
    case BRUMO_IV_KOMMA:
      p.Type = core::ParamFloat;
      p.Real = b->kommaVal;
      return p;
    case BRUMO_IV_DEZIMAL:
      // Bound as text, because a double could not keep every decimal digit. Owned takes the string
      // that DezimalForm has just built, which would otherwise die with the statement.
      p.Type = core::ParamText;
      p.Owned = DezimalForm(b->dezimalHandle);
      return p;
    case BRUMO_IV_BOOL:
      p.Type = core::ParamInteger;
      // SQLite has no boolean storage class, so wahr and falsch become the integers 1 and 0.
      p.Int = b->boolVal != 0 ? 1 : 0;
      return p;
    case BRUMO_IV_TEXT:
      p.Type = core::ParamText;
      p.Bytes = LookupString(b->textHandle);
      return p;
    case BRUMO_IV_BYTES:
      p.Type = core::ParamBlob;
      p.Bytes = LookupString(b->bytesHandle);
      return p;
    default:
      // Only the reason is written here; readParams adds the position or the name of the parameter
      // and raises.
      error = Format(dbmsg::NotStorable, BoxedKindWord(b));
      return std::nullopt;
  }
}

// One list element or map value (a raw slot of its kind) as a parameter.
std::optional<core::Param> fromSlot(uint32_t kind, uint64_t raw, std::string& error) {
  core::Param p;
  switch (kind) {
    case BRUMO_ELEM_GANZ:
      p.Type = core::ParamInteger;
      p.Int = static_cast<int64_t>(raw);
      return p;
    case BRUMO_ELEM_BOOL:
      p.Type = core::ParamInteger;
      p.Int = raw != 0 ? 1 : 0;
      return p;
    case BRUMO_ELEM_KOMMA:
      p.Type = core::ParamFloat;
      // The slot holds the bits of the double, not a number to convert: 1.0 is stored as
      // 0x3FF0000000000000, which a numeric cast would turn into about 4.6e18.
      p.Real = std::bit_cast<double>(raw);
      return p;
    case BRUMO_ELEM_HANDLE:
      break;
    default:
      // Other kinds give the default parameter, the same as nichts does.
      return p;
  }
  // An empty handle slot is bound like nichts and must not reach the refusal at the end.
  if (raw == 0) return p;
  // A boxed element is unpacked first; what remains below are handles that point directly at a
  // text, bytes, a list or a map.
  if (const brumo_boxed* b = LookupBoxed(raw)) return fromBoxed(b, error);
  uint32_t tag = 0;
  if (TagOfHandle(raw, tag) && (tag == BRUMO_TAG_TEXT || tag == BRUMO_TAG_BYTES)) {
    p.Type = tag == BRUMO_TAG_TEXT ? core::ParamText : core::ParamBlob;
    p.Bytes = LookupString(raw);
    return p;
  }
  // A list or map inside a list or map is named by its kind.
  if (tag == BRUMO_TAG_LIST || tag == BRUMO_TAG_MAP) {
    error = Format(dbmsg::NotStorable, tag == BRUMO_TAG_LIST ? "liste" : "karte");
  } else {
    error = std::string(msg::DbNotStorable);
  }
  return std::nullopt;
}

// The parameters of the third argument; nullopt after raising.
std::optional<std::vector<core::Param>> readParams(std::string_view func, uintptr_t paramsH,
                                                   int8_t argCount, int64_t line, int64_t col) {
  std::vector<core::Param> out;
  // The count includes the identifier and the SQL text, so with fewer than 3 arguments there are
  // no parameters and paramsH is not read.
  if (argCount < 3) return out;
  const brumo_boxed* b = LookupBoxed(paramsH);
  if (b == nullptr || (b->inner != BRUMO_IV_LISTE && b->inner != BRUMO_IV_KARTE)) {
    // A handle that is no boxed value has no kind of its own and is reported as nichts.
    std::string_view kind = b == nullptr ? "nichts" : BoxedKindWord(b);
    Raise(Format(dbmsg::ArgType, func, 3, dbmsg::WantParams, kind), line, col);
    return std::nullopt;
  }
  std::string error;
  if (b->inner == BRUMO_IV_LISTE) {
    const auto* l = reinterpret_cast<const brumo_list*>(b->listHandle);
    // A null list counts as empty. The element kind belongs to the list as a whole, so each slot
    // is read with the same kind.
    for (int64_t i = 0; l != nullptr && i < l->len; i++) {
      auto p = fromSlot(l->elemKind, l->dataPtr[i], error);
      if (!p) {
        // Positions in the message count from 1: a refused first element is parameter 1.
        Raise(Format(dbmsg::ParamAt, func, i + 1, error), line, col);
        return std::nullopt;
      }
      out.push_back(std::move(*p));
    }
    return out;
  }
  // A map that cannot be resolved gives no parameters.
  if (!IsMapHandle(b->mapHandle)) return out;
  for (const MapEntry& e : MapEntries(b->mapHandle)) {
    auto p = fromSlot(e.Kind, e.Raw, error);
    if (!p) {
      Raise(Format(dbmsg::ParamNamed, func, e.Key, error), line, col);
      return std::nullopt;
    }
    // Only map entries carry a name; list elements are told apart by their order alone. The key is
    // copied into a string of its own.
    p->Name = std::string(e.Key);
    out.push_back(std::move(*p));
  }
  return out;
}

// Builds maps of boxed values from the rows of the last statement. The
// list lives in this object on the caller's stack, which the collector
// scans.
class MapSink final : public core::RowSink {
 public:
  void Begin(sqlite3_stmt* st) override {
    // A new list each time, so rows gathered for an earlier statement are dropped: after two
    // queries with 3 rows and 1 row, one row is left.
    rows = brumo_list_create();
    names = core::ColumnNames(st, timeColumn);
  }
  void Row(sqlite3_stmt* st) override {
    uintptr_t row = NewHandleMap();
    // The map goes into the list before it is filled, so the list already holds it while cell
    // allocates the values.
    ListAppendSlot(rows, BRUMO_ELEM_HANDLE, row);
    for (size_t i = 0; i < names.size(); i++) {
      MapSetHandle(row, names[i], cell(st, static_cast<int>(i)));
    }
  }
  // Without a Begin there is still an empty list, because 0 tells the callers of query that an
  // error was raised.
  uintptr_t Rows() const { return rows != 0 ? rows : brumo_list_create(); }

 private:
  // Chooses by the storage class of the value in this row, not by the declared column type, so one
  // column can give different kinds in different rows.
  uintptr_t cell(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER:
        return brumo_wert_ganz(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT:
        return brumo_wert_komma(sqlite3_column_double(st, i));
      case SQLITE_TEXT: {
        // The text is fetched before its length, so that sqlite3_column_bytes counts the UTF-8
        // form. The explicit length also keeps zero bytes inside the text.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        std::string_view text(p != nullptr ? p : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, i)));
        // Only columns that ColumnNames has marked are tried as times; a text that cannot be
        // normalised falls through and is returned unchanged.
        if (timeColumn[static_cast<size_t>(i)]) {
          if (auto t = core::NormalizeTimeText(text)) return brumo_wert_text(RegisterString(*t));
        }
        return brumo_wert_text(RegisterString(text));
      }
      case SQLITE_BLOB: {
        // SQLite gives a null pointer for a blob of length zero, hence the empty string below.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(st, i));
        const auto n = static_cast<size_t>(sqlite3_column_bytes(st, i));
        return brumo_wert_bytes(RegisterBytes(std::string_view(p != nullptr ? p : "", n)));
      }
      default:
        // An SQL NULL becomes a boxed nichts, so the column keeps its key in the row.
        return NichtsBoxed();
    }
  }

  uintptr_t rows = 0;
  std::vector<std::string> names;
  std::vector<bool> timeColumn;
};

// Resolve, parameters, run; the rows of the last statement, or 0 after
// raising.
uintptr_t query(std::string_view func, int64_t id, uintptr_t sqlH, uintptr_t paramsH,
                int8_t argCount, int64_t line, int64_t col) {
  // The identifier is checked before the parameters; if both are wrong, the lookup error is the
  // one raised.
  core::Conn* c = resolve(func, id, line, col);
  if (c == nullptr) return 0;
  auto params = readParams(func, paramsH, argCount, line, col);
  if (!params) return 0;
  MapSink sink;
  auto ran = core::RunAll(*c, LookupString(sqlH), *params, sink);
  if (!ran) {
    Raise(Format(dbmsg::Failed, func, ran.error()), line, col);
    return 0;
  }
  return sink.Rows();
}

// Shared by both ways of opening. A failure returns 0, which resolve later refuses as an
// identifier.
int64_t open(std::string_view func, const std::string& dsn, int64_t line, int64_t col) {
  auto c = core::OpenConn(dsn);
  if (!c) {
    Raise(Format(dbmsg::Failed, func, c.error()), line, col);
    return 0;
  }
  return core::RegisterConn(*c);
}

// Runs fixed SQL without parameters. It returns 0 on success and on failure, so only the pending
// error tells the two apart.
int64_t simple(std::string_view func, std::string_view sql, int64_t id, int64_t line, int64_t col) {
  core::Conn* c = resolve(func, id, line, col);
  if (c == nullptr) return 0;
  core::RowSink drop;
  if (auto ran = core::RunAll(*c, sql, {}, drop); !ran) {
    Raise(Format(dbmsg::Failed, func, ran.error()), line, col);
  }
  return 0;
}

}  // namespace

int64_t brumo_db_öffne(uintptr_t pathH, int64_t line, int64_t col) {
  return open("öffne", std::string(LookupString(pathH)), line, col);
}

int64_t brumo_db_öffne_speicher(int64_t line, int64_t col) {
  // SQLite's name for a database in memory; it belongs to this connection and is gone once that is
  // closed.
  return open("öffne_speicher", ":memory:", line, col);
}

int64_t brumo_db_schließe(int64_t id, int64_t line, int64_t col) {
  // DropConn instead of resolve: the identifier is given up before the connection is closed, even
  // if closing then fails.
  core::Conn* c = id > 0 ? core::DropConn(id) : nullptr;
  if (c == nullptr) {
    Raise(Format(dbmsg::NoHandle, "schließe", std::to_string(id)), line, col);
    return 0;
  }
  if (auto r = core::CloseConn(c); !r)
    Raise(Format(dbmsg::Failed, "schließe", r.error()), line, col);
  return 0;
}

int64_t brumo_db_ausführe(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                          int64_t line, int64_t col) {
  core::Conn* c = resolve("ausführe", id, line, col);
  if (c == nullptr) return 0;
  auto params = readParams("ausführe", paramsH, argCount, line, col);
  if (!params) return 0;
  // Rows that a statement yields are not collected here, unlike in query.
  core::RowSink drop;
  auto ran = core::RunAll(*c, LookupString(sqlH), *params, drop);
  if (!ran) {
    Raise(Format(dbmsg::Failed, "ausführe", ran.error()), line, col);
    return 0;
  }
  return core::FinishExecute(*c, *ran);
}

int64_t brumo_db_letzte_id(int64_t id, int64_t line, int64_t col) {
  core::Conn* c = resolve("letzte_id", id, line, col);
  // Reads the value kept in the connection without running SQL. After a lookup error the result is
  // 0 as well.
  return c != nullptr ? c->LastID : 0;
}

uintptr_t brumo_db_abfrage(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                           int64_t line, int64_t col) {
  return query("abfrage", id, sqlH, paramsH, argCount, line, col);
}

uintptr_t brumo_db_eine_zeile(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                              int64_t line, int64_t col) {
  uintptr_t rows = query("eine_zeile", id, sqlH, paramsH, argCount, line, col);
  // Must come before the cast: 0 means that query has raised, and there is no list to read.
  if (rows == 0) return 0;
  const auto* l = reinterpret_cast<const brumo_list*>(rows);
  // No row is a normal result and gives nichts, not an error.
  if (l->len == 0) return NichtsBoxed();
  // Rows are stored as bare map handles, so the first one is boxed here. MapSink collects the
  // remaining rows too, so a LIMIT 1 in the SQL saves that work.
  return brumo_wert_karte(static_cast<uintptr_t>(l->dataPtr[0]));
}

uintptr_t brumo_db_ein_wert(int64_t id, uintptr_t sqlH, uintptr_t paramsH, int8_t argCount,
                            int64_t line, int64_t col) {
  uintptr_t rows = query("ein_wert", id, sqlH, paramsH, argCount, line, col);
  if (rows == 0) return 0;
  const auto* l = reinterpret_cast<const brumo_list*>(rows);
  if (l->len == 0) return NichtsBoxed();
  const auto* row = reinterpret_cast<const brumo_map*>(l->dataPtr[0]);
  if (row->len == 0) return NichtsBoxed();
  // Relies on the map keeping its entries in the order in which Row set them, so slot 0 is the
  // first column. The value is already boxed by cell and needs no wrapping.
  return static_cast<uintptr_t>(row->valsPtr[0]);
}

int64_t brumo_db_beginne(int64_t id, int64_t line, int64_t col) {
  // SQLite does not nest BEGIN: a second one inside an open transaction fails and is raised here.
  return simple("beginne", "BEGIN", id, line, col);
}

int64_t brumo_db_bestätige(int64_t id, int64_t line, int64_t col) {
  // Without an open transaction SQLite refuses COMMIT, and ROLLBACK likewise, which also ends in a
  // raised error.
  return simple("bestätige", "COMMIT", id, line, col);
}

int64_t brumo_db_rolle_zurück(int64_t id, int64_t line, int64_t col) {
  return simple("rolle_zurück", "ROLLBACK", id, line, col);
}
