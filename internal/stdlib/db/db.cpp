// The db module: SQLite databases behind integer handles, statements with
// bound parameters (values never go into the SQL text), rows as kartes, and
// transactions on the handle's one connection.
#include "internal/stdlib/db/db.h"

#include "internal/lazylib/lazylib.h"
#include "internal/stdlib/db/messages.h"
#include "internal/stdlib/db/sqlite_core.h"
#include "internal/stdlib/db/sqlite_time.h"

#include <sqlite3.h>

namespace brumo::stdlib::db {

using runtime::Fail;
using runtime::MemberCall;
using runtime::Value;

// pos counts from 1, as the user sees it: a wrong args[0] is reported as argument 1.
static base::Error argType(MemberCall& call, int pos, std::string_view want, const Value& v) {
  return Fail(msg::ArgType, call.Member(), pos, want, runtime::TypeName(v));
}

// toDriver: the SQLite form of one script value, or the refusal's text. A
// text's or bytes' content stays alive through the argument span.
static base::Result<Param, std::string> toDriver(const Value& v) {
  Param p;
  switch (v.Kind()) {
    case runtime::ValueKind::Nil:
      // nichts goes out as an untouched Param, so a change to the defaults of Param would change
      // what nichts is bound as.
      return p;
    case runtime::ValueKind::Ganz:
      // A ganz can be larger than 64 bits. Such a number is refused with its full digits rather
      // than cut down to fit.
      if (!v.IsSmallGanz()) return base::Format(msg::GanzTooLarge, runtime::Display(v));
      p.Type = SQLITE_INTEGER;
      p.Int = v.AsSmallGanz();
      return p;
    case runtime::ValueKind::Boolean:
      p.Type = SQLITE_INTEGER;
      // Stored as 1 or 0, so a query gives it back as a ganz and not as a boolean.
      p.Int = v.AsBool() ? 1 : 0;
      return p;
    case runtime::ValueKind::Komma:
      p.Type = SQLITE_FLOAT;
      p.Real = v.AsKomma();
      return p;
    case runtime::ValueKind::Dezimal:
    case runtime::ValueKind::Geld:
      p.Type = SQLITE_TEXT;
      // Display makes a new string that nobody else holds, so it must live in Owned; a view in
      // Bytes would dangle. The digits stay exact as text, but come back from a query as a text.
      p.Owned = runtime::Display(v);
      return p;
    case runtime::ValueKind::String:
      p.Type = SQLITE_TEXT;
      // Only a view, so the argument must stay alive until the statement has run.
      p.Bytes = v.Text();
      return p;
    case runtime::ValueKind::Bytes: {
      p.Type = SQLITE_BLOB;
      std::span<const uint8_t> b = v.AsBytes()->View();
      p.Bytes = {reinterpret_cast<const char*>(b.data()), b.size()};
      return p;
    }
    // The refused kinds are listed instead of using a default, so that a compiler can warn when a
    // new kind is added and not handled here. They all end in the NotStorable text below.
    case runtime::ValueKind::List:
    case runtime::ValueKind::Map:
    case runtime::ValueKind::Range:
    case runtime::ValueKind::Zeit:
    case runtime::ValueKind::Antwort:
    case runtime::ValueKind::Fehler:
    case runtime::ValueKind::Type:
    case runtime::ValueKind::Function:
    case runtime::ValueKind::Builtin:
    case runtime::ValueKind::Class:
    case runtime::ValueKind::Instance:
    case runtime::ValueKind::BoundMethod:
    case runtime::ValueKind::Module:
      break;
  }
  return base::Format(msg::NotStorable, runtime::TypeName(v));
}

// paramsArg: the third argument as the statement parameters.
static base::Result<std::vector<Param>> paramsArg(MemberCall& call, std::span<const Value> args) {
  std::vector<Param> out;
  // A missing third argument means no parameters, which is not an error.
  if (args.size() < 3) return out;
  const Value& v = args[2];
  if (v.IsList()) {
    const runtime::ValueVector& items = v.AsList()->Values();
    out.reserve(items.size());
    for (size_t i = 0; i < items.size(); i++) {
      auto p = toDriver(items[i]);
      // Positions in the message start at 1: a bad items[0] is reported as parameter 1. The first
      // bad value ends the work, before any SQL runs.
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
      // The key is taken as it stands, with no prefix added or removed. List parameters leave Name
      // alone and count by their order.
      p->Name = std::string(e.Key->View());
      out.push_back(std::move(*p));
    }
    return out;
  }
  // nichts lands here as well, so a caller without parameters has to leave the argument out.
  return argType(call, 3, msg::WantParams, v);
}

namespace {

// Builds kartes from the rows of the last statement.
class KarteSink final : public RowSink {
 public:
  // Drops what an earlier statement of the same SQL text left behind, which is why only the last
  // statement's rows remain.
  void Begin(sqlite3_stmt* st) override {
    rows.clear();
    names.clear();
    // The call also fills timeColumn, and column() reads it by column index, so it must end up
    // with one flag for each name.
    for (const std::string& name : ColumnNames(st, timeColumn)) {
      // The key strings are made once for the statement and then used by each row.
      names.push_back(runtime::NewStringRecord(name));
    }
  }
  // Called with the statement standing on a row; the values are read out now, before the next step
  // replaces them.
  void Row(sqlite3_stmt* st) override {
    Value row = runtime::NewMap();
    runtime::Map* m = row.AsMap();
    m->Reserve(names.size());
    for (size_t i = 0; i < names.size(); i++) m->Set(names[i], column(st, static_cast<int>(i)));
    rows.push_back(row);
  }
  // Moves the rows out, so it is meant to be called once, after the run.
  runtime::ValueVector TakeRows() { return std::move(rows); }

 private:
  // fromDriver: one column of the current row as a new script value.
  Value column(sqlite3_stmt* st, int i) {
    // SQLite keeps the type with each value, not with the column, so one column can give a ganz in
    // one row and a text in the next.
    switch (sqlite3_column_type(st, i)) {
      case SQLITE_INTEGER:
        return Value::SmallGanz(sqlite3_column_int64(st, i));
      case SQLITE_FLOAT:
        return Value::Komma(sqlite3_column_double(st, i));
      case SQLITE_TEXT: {
        // The text must be fetched before its length is asked for, because the fetch may convert
        // the value and change its size.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
        // A null pointer is replaced by an empty text, so that the view never starts at null.
        std::string_view text(p != nullptr ? p : "",
                              static_cast<size_t>(sqlite3_column_bytes(st, i)));
        if (timeColumn[static_cast<size_t>(i)]) {
          // A text that NormalizeTimeText does not take falls through and is returned unchanged.
          if (auto t = NormalizeTimeText(text)) return runtime::NewString(*t);
        }
        return runtime::NewString(text);
      }
      case SQLITE_BLOB: {
        // SQLite gives a null pointer for a blob of length zero; n is 0 then, so the span is
        // simply empty.
        const auto* p = static_cast<const uint8_t*>(sqlite3_column_blob(st, i));
        const size_t n = static_cast<size_t>(sqlite3_column_bytes(st, i));
        return runtime::NewBytes({p, n});
      }
      // What is left is SQLITE_NULL, which becomes nichts.
      default:
        return runtime::Nichts;
    }
  }

  // Collector values held in C++ vectors stay reachable: the global
  // operator new hands out traced memory.
  std::vector<const runtime::String*> names;
  // Belongs to the current statement: set anew in Begin, together with names.
  std::vector<bool> timeColumn;
  runtime::ValueVector rows;
};

}  // namespace

// handleArg: the first argument as an open database.
static base::Result<std::pair<int64_t, Conn*>> handleArg(MemberCall& call,
                                                         std::span<const Value> args) {
  // Reads args[0] without a count check, so callers must have made sure that there is at least one
  // argument; exactCount and sqlCall do this.
  const Value& v = args[0];
  if (!v.IsGanz()) return argType(call, 1, msg::WantGanz, v);
  // A ganz beyond 64 bits cannot be a handle, and it is shown through Display because int64_t
  // could not hold it.
  if (!v.IsSmallGanz()) return Fail(msg::NoHandle, call.Member(), runtime::Display(v));
  const int64_t id = v.AsSmallGanz();
  // Zero and negative numbers never reach GetConn; they end in the same message as an unknown
  // handle.
  Conn* c = id > 0 ? GetConn(id) : nullptr;
  if (c == nullptr) return Fail(msg::NoHandle, call.Member(), std::to_string(id));
  return std::make_pair(id, c);
}

// Has to run before anything reads args by index.
static base::Result<void> exactCount(MemberCall& call, std::span<const Value> args, int want) {
  if (args.size() == static_cast<size_t>(want)) return {};
  return Fail(msg::ArgCount, call.Member(), want, static_cast<int64_t>(args.size()));
}

// The checks of the members that take a handle, SQL and parameters.
struct SqlCall {
  // C is not owned, and Sql and the text parameters are views of the arguments, so a SqlCall must
  // not outlive the member call that made it.
  Conn* C;
  std::string_view Sql;
  std::vector<Param> Params;
};
static base::Result<SqlCall> sqlCall(MemberCall& call, std::span<const Value> args) {
  if (args.size() < 2 || args.size() > 3) {
    return Fail(msg::ArgCountRange, call.Member(), 2, 3, static_cast<int64_t>(args.size()));
  }
  // The order decides which error is shown: with an unknown handle and a wrong SQL argument, the
  // handle is reported.
  auto h = handleArg(call, args);
  if (!h) return h.error();
  if (!args[1].IsString()) return argType(call, 2, msg::WantText, args[1]);
  auto params = paramsArg(call, args);
  if (!params) return params.error();
  return SqlCall{h->second, args[1].Text(), std::move(*params)};
}

// openDSN: opens the database (creating a missing file) and registers it.
static base::Result<Value> openDSN(MemberCall& call, const std::string& dsn) {
  // Every other function needs an open database, so SQLite is loaded here.
  if (auto loaded = lazylib::Require(brumo_lazy_sqlite_soname); !loaded) return loaded.error();
  auto c = OpenConn(dsn);
  if (!c) return Fail(msg::Failed, call.Member(), c.error());
  // Registered only after a successful open, so a failed one leaves no handle behind.
  return Value::SmallGanz(RegisterConn(*c));
}

static base::Result<Value> oeffne(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  if (!args[0].IsString()) return argType(call, 1, msg::WantText, args[0]);
  return openDSN(call, std::string(args[0].Text()));
}

static base::Result<Value> oeffneSpeicher(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 0); !r) return r.error();
  // SQLite's name for a database in memory. Each connection gets one of its own, and it is gone
  // once that connection is closed.
  return openDSN(call, ":memory:");
}

static base::Result<Value> schliesse(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  // The close uses the pointer that DropConn returns, not the one handleArg found, so a handle
  // that is no longer there ends as NoHandle instead of a close on null.
  Conn* c = DropConn(h->first);
  if (c == nullptr) return Fail(msg::NoHandle, call.Member(), std::to_string(h->first));
  if (auto r = CloseConn(c); !r) return Fail(msg::Failed, call.Member(), r.error());
  return runtime::Nichts;
}

static base::Result<Value> ausfuehre(MemberCall& call, std::span<const Value> args) {
  auto q = sqlCall(call, args);
  if (!q) return q.error();
  // The plain RowSink builds no kartes, so rows that the SQL may produce do not reach the script.
  RowSink drop;
  auto ran = RunAll(*q->C, q->Sql, q->Params, drop);
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  // Needs the result of the finished run; what FinishExecute makes of it is the number the script
  // gets.
  return Value::SmallGanz(FinishExecute(*q->C, *ran));
}

static base::Result<Value> letzteId(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  // Read from the connection; no SQL runs for this.
  return Value::SmallGanz(h->second->LastID);
}

// queryRows: every row of the last statement as a karte.
static base::Result<runtime::ValueVector> queryRows(MemberCall& call, std::span<const Value> args) {
  auto q = sqlCall(call, args);
  if (!q) return q.error();
  KarteSink sink;
  auto ran = RunAll(*q->C, q->Sql, q->Params, sink);
  // On a failure the rows gathered so far are dropped with the sink; the script gets the error
  // alone.
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  return sink.TakeRows();
}

static base::Result<Value> abfrage(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  return runtime::NewList(std::move(*rows));
}

// The whole query runs and all its rows are built before the first is taken, so a LIMIT 1 in the
// SQL saves work on large tables.
static base::Result<Value> eineZeile(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  if (rows->empty()) return runtime::Nichts;
  return (*rows)[0];
}

// nichts can mean no row, a row without columns, or a NULL in the first column; the caller cannot
// tell these apart.
static base::Result<Value> einWert(MemberCall& call, std::span<const Value> args) {
  auto rows = queryRows(call, args);
  if (!rows) return rows.error();
  if (rows->empty()) return runtime::Nichts;
  const runtime::Map* first = (*rows)[0].AsMap();
  if (first->Len() == 0) return runtime::Nichts;
  // Row sets column 0 first, so this is the first column as long as Entries keeps the order of
  // insertion.
  return first->Entries()[0].Val;
}

// simpleStatement: a member that runs one fixed statement on the handle.
template <const char* Sql>
static base::Result<Value> simpleStatement(MemberCall& call, std::span<const Value> args) {
  if (auto r = exactCount(call, args, 1); !r) return r.error();
  auto h = handleArg(call, args);
  if (!h) return h.error();
  RowSink drop;
  // Goes the same way as any other SQL, so SQLite itself refuses, for example, a COMMIT without an
  // open transaction, and that text reaches the user.
  auto ran = RunAll(*h->second, Sql, {}, drop);
  if (!ran) return Fail(msg::Failed, call.Member(), ran.error());
  return runtime::Nichts;
}

// These are named arrays because a string literal cannot be a template argument; each one makes
// its own function out of simpleStatement.
static constexpr char Begin[] = "BEGIN";
static constexpr char Commit[] = "COMMIT";
static constexpr char Rollback[] = "ROLLBACK";

// The members other than the two that open need a handle from one of those, so a script starts
// with öffne or öffne_speicher.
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
