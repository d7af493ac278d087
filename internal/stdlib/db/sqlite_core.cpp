// The value-free SQLite work of the db module: handles, binding, running
// statements and error texts.
#include "internal/stdlib/db/sqlite_core.h"

#include "internal/base/format.h"
#include "internal/stdlib/db/sqlite_time.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

namespace brumo::stdlib::db {

static_assert(ParamInteger == SQLITE_INTEGER && ParamFloat == SQLITE_FLOAT &&
              ParamText == SQLITE_TEXT && ParamBlob == SQLITE_BLOB && ParamNull == SQLITE_NULL);

RowSink::~RowSink() = default;

namespace {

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

// Finalizes a prepared statement on every way out.
struct Statement {
  sqlite3_stmt* St = nullptr;
  ~Statement() { sqlite3_finalize(St); }
};

}  // namespace

int64_t RegisterConn(Conn* c) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  t.Reg[++t.NextID] = c;
  return t.NextID;
}

Conn* GetConn(int64_t id) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  auto it = t.Reg.find(id);
  return it == t.Reg.end() ? nullptr : it->second;
}

Conn* DropConn(int64_t id) {
  HandleTable& t = handles();
  std::lock_guard<std::mutex> lock(t.Mu);
  auto it = t.Reg.find(id);
  if (it == t.Reg.end()) return nullptr;
  Conn* c = it->second;
  t.Reg.erase(it);
  return c;
}

std::string SqliteError(sqlite3* db, int rc) {
  const std::string general = sqlite3_errstr(rc);
  const std::string detail = db != nullptr ? sqlite3_errmsg(db) : general;
  const std::string suffix = (rc & 0xff) == SQLITE_BUSY ? " (SQLITE_BUSY)" : "";
  if (detail == general) return base::Format("%s (%d)%s", general, rc, suffix);
  return base::Format("%s: %s (%d)%s", general, detail, rc, suffix);
}

base::Result<Conn*, std::string> OpenConn(const std::string& dsn) {
  if (dsn.find('\0') != std::string::npos) return SqliteError(nullptr, SQLITE_CANTOPEN);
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
    std::string cause = SqliteError(db, rc);
    sqlite3_close_v2(db);
    return cause;
  }
  sqlite3_extended_result_codes(db, 1);
  return new Conn{db, 0, nullptr, {}};
}

base::Result<void, std::string> CloseConn(Conn* c) {
  sqlite3_finalize(c->Reused);
  const int rc = sqlite3_close_v2(c->Db);
  std::string cause = rc == SQLITE_OK ? "" : SqliteError(c->Db, rc);
  delete c;
  if (rc != SQLITE_OK) return cause;
  return {};
}

// The names of map parameters must begin with a letter (an empty name only
// binds by position).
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
    if (const int rc = bindOne(st, i, *found); rc != SQLITE_OK) return SqliteError(db, rc);
  }
  return {};
}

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
  if (rc != SQLITE_DONE) return SqliteError(db, rc);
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
base::Result<bool, std::string> RunAll(Conn& c, std::string_view sql,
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
    if (rc != SQLITE_OK) return SqliteError(c.Db, rc);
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

int64_t FinishExecute(Conn& c, bool ran) {
  if (!ran) return 0;
  c.LastID = sqlite3_last_insert_rowid(c.Db);
  return sqlite3_changes64(c.Db);
}

std::vector<std::string> ColumnNames(sqlite3_stmt* st, std::vector<bool>& timeColumn) {
  std::vector<std::string> names;
  timeColumn.clear();
  const int n = sqlite3_column_count(st);
  for (int i = 0; i < n; i++) {
    const char* name = sqlite3_column_name(st, i);
    names.emplace_back(name != nullptr ? name : "");
    const char* decl = sqlite3_column_decltype(st, i);
    timeColumn.push_back(decl != nullptr && IsTimeColumnType(decl));
  }
  return names;
}

}  // namespace brumo::stdlib::db
