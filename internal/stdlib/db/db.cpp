// The db module: SQLite databases behind integer handles, statements with
// bound parameters (values never go into the SQL text), rows as kartes, and
// transactions on the handle's one connection.
#include "internal/stdlib/db/db.h"

#include "internal/stdlib/db/messages.h"
#include "internal/stdlib/db/sqlite_time.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace brumo::stdlib::db {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

namespace {

// One open database: its single connection and the row id that the last
// successful ausführe reported.
struct Conn {
  sqlite3* Db = nullptr;
  int64_t LastID = 0;
  // The last single statement run on the handle, reset and unbound, with
  // its text: a loop that runs the same SQL again skips SQLite's parser.
  // SQLite prepares it anew by itself when the schema changes.
  sqlite3_stmt* Reused = nullptr;
  std::string ReusedSql;
};

// The process-wide handle table. Handles count up from 1 and are never
// given out twice.
struct HandleTable {
  std::mutex Mu;
  std::unordered_map<int64_t, Conn*> Reg;
  int64_t NextID = 0;
};

HandleTable& handles() {
  // Made on first use and never destroyed: databases stay open to the end.
  static HandleTable* table = new HandleTable();
  return *table;
}

int64_t registerConn(Conn* c) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  t.Reg[++t.NextID] = c;
  return t.NextID;
}

Conn* getConn(int64_t id) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  auto it = t.Reg.find(id);
  return it == t.Reg.end() ? nullptr : it->second;
}

Conn* dropConn(int64_t id) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  auto it = t.Reg.find(id);
  if (it == t.Reg.end()) return nullptr;
  Conn* c = it->second;
  t.Reg.erase(it);
  return c;
}

// A script value as SQLite takes it. Texts and blobs point into the script
// value (immutable, kept alive by the argument span) or into Owned.
struct Param {
  std::string Name;  // empty for a liste element
  int Type = SQLITE_NULL;
  int64_t Int = 0;
  double Real = 0;
  std::string_view Bytes;
  std::string Owned;  // the display form of a dezimal or Geld
};

// Finalizes a prepared statement on every way out.
struct Statement {
  sqlite3_stmt* St = nullptr;
  ~Statement() { sqlite3_finalize(St); }
};

}  // namespace

// SQLite's message: the general text of the code, the connection's detail
// and the code.
static std::string sqliteError(sqlite3* db, int rc) {
  const std::string general = sqlite3_errstr(rc);
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : general;
  const std::string suffix = (rc & 0xff) == SQLITE_BUSY ? " (SQLITE_BUSY)" : "";
  if (detail == general) return base::Format("%s (%d)%s", general, rc, suffix);
  return base::Format("%s: %s (%d)%s", general, detail, rc, suffix);
}

static base::Error argType(MemberCall& call, int pos, std::string_view want, const Value& v) {
  return Fail(msg::ArgType, call.Member(), pos, want, runtime::TypeName(v));
}

// toDriver: the SQLite form of one script value, or the refusal's text.
static base::Result<Param, std::string> toDriver(const Value& v) {
  Param p;
  switch (v.Kind()) {
    case runtime::ValueKind::Nil:
      return p;
    case runtime::ValueKind::Ganz:
      if (!v.IsSmallGanz()) return base::Format(msg::GanzTooLarge, runtime::Display(v));
      p.Type = SQLITE_INTEGER;
      p.Int = v.AsSmallGanz();
      return p;
    case runtime::ValueKind::Boolean:
      p.Type = SQLITE_INTEGER;
      p.Int = v.AsBool() ? 1 : 0;
      return p;
    case runtime::ValueKind::Komma:
      p.Type = SQLITE_FLOAT;
      p.Real = v.AsKomma();
      return p;
    case runtime::ValueKind::Dezimal:
    case runtime::ValueKind::Geld:
      p.Type = SQLITE_TEXT;
      p.Owned = runtime::Display(v);
      return p;
    case runtime::ValueKind::String:
      p.Type = SQLITE_TEXT;
      p.Bytes = v.Text();
      return p;
    case runtime::ValueKind::Bytes: {
      p.Type = SQLITE_BLOB;
      std::span<const uint8_t> b = v.AsBytes()->View();
      p.Bytes = {reinterpret_cast<const char*>(b.data()), b.size()};
      return p;
    }
    default:
      return base::Format(msg::NotStorable, runtime::TypeName(v));
  }
}

// paramsArg: the third argument as the statement parameters.
static base::Result<std::vector<Param>> paramsArg(MemberCall& call, std::span<const Value> args) {
  std::vector<Param> out;
  if (args.size() < 3) return out;
  const Value& v = args[2];
  if (v.IsList()) {
    const runtime::ValueVector& items = v.AsList()->Items;
    out.reserve(items.size());
    for (size_t i = 0; i < items.size(); i++) {
      auto p = toDriver(items[i]);
      if (!p) return Fail(msg::ParamAt, call.Member(), static_cast<int64_t>(i + 1), p.error());
      out.push_back(std::move(*p));
    }
    return out;
  }
  if (v.IsMap()) {
    out.reserve(v.AsMap()->Len());
    for (const runtime::Map::Entry& e : v.AsMap()->Entries()) {
      auto p = toDriver(e.Val);
      if (!p) return Fail(msg::ParamNamed, call.Member(), e.Key->View(), p.error());
      p->Name = std::string(e.Key->View());
      out.push_back(std::move(*p));
    }
    return out;
  }
  return argType(call, 3, msg::WantParams, v);
}

// The names of karte parameters must begin with a letter (an empty name
// only binds by position).
static base::Result<void, std::string> checkNames(const std::vector<Param>& params) {
  for (const Param& p : params) {
    if (p.Name.empty()) continue;
    const unsigned char c = static_cast<unsigned char>(p.Name[0]);
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c >= 0x80;
    if (!letter) return base::Format("name %q does not begin with a letter", p.Name);
  }
  return {};
}

static int bindOne(sqlite3_stmt* st, int index, const Param& p) {
  switch (p.Type) {
    case SQLITE_INTEGER:
      return sqlite3_bind_int64(st, index, p.Int);
    case SQLITE_FLOAT:
      return sqlite3_bind_double(st, index, p.Real);
    case SQLITE_TEXT: {
      std::string_view s = p.Owned.empty() ? p.Bytes : std::string_view(p.Owned);
      return sqlite3_bind_text64(st, index, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    case SQLITE_BLOB:
      return sqlite3_bind_blob64(st, index, p.Bytes.data(), p.Bytes.size(), SQLITE_STATIC);
    default:
      return sqlite3_bind_null(st, index);
  }
}

// Binds each placeholder of the statement: a named one (":x", "@x", "$x")
// to the parameter named x, a numbered one ("?N", "$N") and a bare "?" to
// the parameter at that position.
static base::Result<void, std::string> bindAll(sqlite3* db, sqlite3_stmt* st,
                                               const std::vector<Param>& params) {
  const int count = sqlite3_bind_parameter_count(st);
  for (int i = 1; i <= count; i++) {
    const char* rawName = sqlite3_bind_parameter_name(st, i);
    const Param* found = nullptr;
    int64_t position = i;
    bool named = false;
    if (rawName != nullptr) {
      std::string_view name(rawName);
      std::string_view rest = name.substr(1);
      const bool numeric =
          !rest.empty() && rest.find_first_not_of("0123456789") == std::string_view::npos;
      if (name[0] == '?' || (name[0] == '$' && numeric)) {
        position = 0;
        for (char c : rest) position = position * 10 + (c - '0');
      } else {
        named = true;
        for (const Param& p : params) {
          if (!p.Name.empty() && p.Name == rest) {
            found = &p;
            break;
          }
        }
        if (found == nullptr) return base::Format("missing named argument %q", rest);
      }
    }
    if (!named) {
      if (position < 1 || position > static_cast<int64_t>(params.size())) {
        return base::Format("missing argument with index %d", position);
      }
      found = &params[static_cast<size_t>(position - 1)];
    }
    if (const int rc = bindOne(st, i, *found); rc != SQLITE_OK) return sqliteError(db, rc);
  }
  return {};
}

namespace {

// Receives what the statements of one text yield.
class RowSink {
 public:
  virtual ~RowSink();
  // A new statement starts; its rows replace those of earlier ones.
  virtual void Begin(sqlite3_stmt* st) {}
  virtual void Row(sqlite3_stmt* st) {}
};
RowSink::~RowSink() = default;

// Builds kartes from the rows of the last statement.
class KarteSink final : public RowSink {
 public:
  void Begin(sqlite3_stmt* st) override {
    rows.clear();
    names.clear();
    timeColumn.clear();
    const int n = sqlite3_column_count(st);
    for (int i = 0; i < n; i++) {
      const char* name = sqlite3_column_name(st, i);
      names.push_back(runtime::NewStringRecord(name != nullptr ? name : ""));
      const char* decl = sqlite3_column_decltype(st, i);
      timeColumn.push_back(decl != nullptr && IsTimeColumnType(decl));
    }
  }
  void Row(sqlite3_stmt* st) override {
    Value row = runtime::NewMap();
    runtime::Map* m = row.AsMap();
    m->Reserve(names.size());
    for (size_t i = 0; i < names.size(); i++) m->Set(names[i], column(st, static_cast<int>(i)));
    rows.push_back(row);
  }
  runtime::ValueVector TakeRows() { return std::move(rows); }

 private:
  // fromDriver: one column of the current row as a new script value.
  Value column(sqlite3_stmt* st, int i) {
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER:
        return Value::SmallGanz(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT:
        return Value::Komma(sqlite3_column_double(st, i));
      case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        std::string_view text(p != nullptr ? p : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, i)));
        if (timeColumn[static_cast<size_t>(i)]) {
          if (auto t = NormalizeTimeText(text)) return runtime::NewString(*t);
        }
        return runtime::NewString(text);
      }
      case SQLITE_BLOB: {
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, i));
        const size_t n = static_cast<size_t>(sqlite3_column_bytes(st, i));
        return runtime::NewBytes({p, n});
      }
      default:
        return runtime::Nichts;
    }
  }

  // Collector values held in C++ vectors stay reachable: the global
  // operator new hands out traced memory.
  std::vector<const runtime::String*> names;
  std::vector<bool> timeColumn;
  runtime::ValueVector rows;
};

}  // namespace

// Binds and steps one prepared statement, handing its rows to the sink.
static base::Result<void, std::string> runStatement(sqlite3* db, sqlite3_stmt* st,
                                                    const std::vector<Param>& params,
                                                    RowSink& sink) {
  if (auto r = bindAll(db, st, params); !r) return r.error();
  // The first step may prepare the statement anew (after a schema change),
  // so its columns are read only after it.
  int rc = sqlite3_step(st);
  sink.Begin(st);
  for (; rc == SQLITE_ROW; rc = sqlite3_step(st)) sink.Row(st);
  if (rc != SQLITE_DONE) return sqliteError(db, rc);
  return {};
}

static bool onlyBlanks(const char* p, const char* end) {
  for (; p < end; p++) {
    if (*p != ' ' && *p != '\t' && *p != '\n' && *p != '\r') return false;
  }
  return true;
}

// Keeps a statement that ran cleanly for the next call with the same text;
// its bindings are cleared so that it points into no script value.
static void keepForReuse(Conn& c, sqlite3_stmt* st, std::string_view sql) {
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  if (c.Reused != nullptr && c.Reused != st) sqlite3_finalize(c.Reused);
  c.Reused = st;
  if (c.ReusedSql != sql) c.ReusedSql = std::string(sql);
}

// Runs every statement of `sql` in turn, each with the same parameters.
// Returns whether any statement ran.
static base::Result<bool, std::string> runAll(Conn& c, std::string_view sql,
                                              const std::vector<Param>& params, RowSink& sink) {
  if (auto r = checkNames(params); !r) return r.error();
  if (c.Reused != nullptr && c.ReusedSql == sql) {
    sqlite3_stmt* st = c.Reused;
    c.Reused = nullptr;
    Statement s{st};
    if (auto r = runStatement(c.Db, st, params, sink); !r) return r.error();
    s.St = nullptr;
    keepForReuse(c, st, sql);
    return true;
  }
  const char* p = sql.data();
  const char* end = sql.data() + sql.size();
  bool ran = false;
  while (p < end) {
    Statement s;
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(c.Db, p, static_cast<int>(end - p), &s.St, &tail);
    if (rc != SQLITE_OK) return sqliteError(c.Db, rc);
    if (tail == nullptr || tail <= p) break;  // a zero byte ends the text
    const bool whole = p == sql.data() && onlyBlanks(tail, end);
    p = tail;
    if (s.St == nullptr) continue;  // only blanks or a comment
    ran = true;
    if (auto r = runStatement(c.Db, s.St, params, sink); !r) return r.error();
    if (whole) {
      keepForReuse(c, s.St, sql);
      s.St = nullptr;
    }
  }
  return ran;
}

// handleArg: the first argument as an open database.
static base::Result<std::pair<int64_t, Conn*>> handleArg(MemberCall& call,
                                                         std::span<const Value> args) {
  const Value& v = args[0];
  if (!v.IsGanz()) return argType(call, 1, msg::WantGanz, v);
  if (!v.IsSmallGanz()) return Fail(msg::NoHandle, call.Member(), runtime::Display(v));
  const int64_t id = v.AsSmallGanz();
  Conn* c = id > 0 ? getConn(id) : nullptr;
  if (c == nullptr) return Fail(msg::NoHandle, call.Member(), std::to_string(id));
  return std::make_pair(id, c);
}

static base::Result<void> exactCount(MemberCall& call, std::span<const Value> args, int want) {
  if (args.size() == static_cast<size_t>(want)) return {};
  return Fail(msg::ArgCount, call.Member(), want, static_cast<int64_t>(args.size()));
}

// The checks of the members that take a handle, SQL and parameters.
struct SqlCall {
  Conn* C;
  std::string_view Sql;
  std::vector<Param> Params;
};
static base::Result<SqlCall> sqlCall(MemberCall& call, std::span<const Value> args) {
  if (args.size() < 2 || args.size() > 3) {
    return Fail(msg::ArgCountRange, call.Member(), 2, 3, static_cast<int64_t>(args.size()));
  }
  auto h = handleArg(call, args);
  if (!h) return h.error();
  if (!args[1].IsString()) return argType(call, 2, msg::WantText, args[1]);
  auto params = paramsArg(call, args);
  if (!params) return params.error();
  return SqlCall{h->second, args[1].Text(), std::move(*params)};
}

// openDSN: opens the database (creating a missing file) and registers it.
static base::Result<Value> openDSN(MemberCall& call, const std::string& dsn) {
  // Memory statistics cost a global lock on every allocation inside
  // SQLite and nothing here reads them. Setting them takes effect only
  // before SQLite's first initialisation; later calls are refused harmlessly.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
  sqlite3* db = nullptr;
  const int flags =
      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_FULLMUTEX;
  const int rc = sqlite3_open_v2(dsn.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    std::string cause = sqliteError(db, rc);
    sqlite3_close_v2(db);
    return Fail(msg::Failed, call.Member(), cause);
  }
  sqlite3_extended_result_codes(db, 1);
  auto* c = new Conn{db, 0, nullptr, {}};
  return Value::SmallGanz(registerConn(c));
}

static base::Result<Value> oeffne(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  if (!args[0].IsString()) return argType(call, 1, msg::WantText, args[0]);
  const std::string dsn(args[0].Text());
  if (dsn.find('\0') != std::string::npos) {
    return Fail(msg::Failed, call.Member(), sqliteError(nullptr, SQLITE_CANTOPEN));
  }
  return openDSN(call, dsn);
}

static base::Result<Value> oeffneSpeicher(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 0); !r) return r.error();
  return openDSN(call, ":memory:");
}

static base::Result<Value> schliesse(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  Conn* c = dropConn(h->first);
  if (c == nullptr) return Fail(msg::NoHandle, call.Member(), std::to_string(h->first));
  sqlite3_finalize(c->Reused);
  const int rc = sqlite3_close_v2(c->Db);
  std::string cause = rc == SQLITE_OK ? "" : sqliteError(c->Db, rc);
  delete c;
  if (rc != SQLITE_OK) return Fail(msg::Failed, call.Member(), cause);
  return runtime::Nichts;
}

static base::Result<Value> ausfuehre(MemberCall& call, std::span<const Value> args) {
  auto q = sqlCall(call, args);
  if (!q) return q.error();
  RowSink drop;
  auto ran = runAll(*q->C, q->Sql, q->Params, drop);
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  if (!*ran) return Value::SmallGanz(0);
  q->C->LastID = sqlite3_last_insert_rowid(q->C->Db);
  return Value::SmallGanz(sqlite3_changes64(q->C->Db));
}

static base::Result<Value> letzteId(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  return Value::SmallGanz(h->second->LastID);
}

// queryRows: every row of the last statement as a karte.
static base::Result<runtime::ValueVector> queryRows(MemberCall& call, std::span<const Value> args) {
  auto q = sqlCall(call, args);
  if (!q) return q.error();
  KarteSink sink;
  auto ran = runAll(*q->C, q->Sql, q->Params, sink);
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  return sink.TakeRows();
}

static base::Result<Value> abfrage(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  return runtime::NewList(std::move(*rows));
}

static base::Result<Value> eineZeile(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  if (rows->empty()) return runtime::Nichts;
  return (*rows)[0];
}

static base::Result<Value> einWert(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  if (rows->empty()) return runtime::Nichts;
  const runtime::Map* first = (*rows)[0].AsMap();
  if (first->Len() == 0) return runtime::Nichts;
  return first->Entries()[0].Val;
}

// simpleStatement: a member that runs one fixed statement on the handle.
template <const char* Sql>
static base::Result<Value> simpleStatement(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  RowSink drop;
  auto ran = runAll(*h->second, Sql, {}, drop);
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  return runtime::Nichts;
}

static constexpr char Begin[] = "BEGIN";
static constexpr char Commit[] = "COMMIT";
static constexpr char Rollback[] = "ROLLBACK";

runtime::Module* Build(runtime::Interpreter& interp) {
  using runtime::PlainMember;
  runtime::Module* m = runtime::NewStdlibModule("db", msg::Doc);
  runtime::DefineFunction(m, "öffne", PlainMember<oeffne>);
  runtime::DefineFunction(m, "öffne_speicher", PlainMember<oeffneSpeicher>);
  runtime::DefineFunction(m, "schließe", PlainMember<schliesse>);
  runtime::DefineFunction(m, "ausführe", PlainMember<ausfuehre>);
  runtime::DefineFunction(m, "letzte_id", PlainMember<letzteId>);
  runtime::DefineFunction(m, "abfrage", PlainMember<abfrage>);
  runtime::DefineFunction(m, "eine_zeile", PlainMember<eineZeile>);
  runtime::DefineFunction(m, "ein_wert", PlainMember<einWert>);
  runtime::DefineFunction(m, "beginne", PlainMember<simpleStatement<Begin>>);
  runtime::DefineFunction(m, "bestätige", PlainMember<simpleStatement<Commit>>);
  runtime::DefineFunction(m, "rolle_zurück", PlainMember<simpleStatement<Rollback>>);
  return m;
}

}  // namespace brumo::stdlib::db
