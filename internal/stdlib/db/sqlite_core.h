// The SQLite work of the db module without values, shared by the
// interpreter's module and the runtime of built programs: the table of
// open databases behind integer handles, parameters that are always bound
// (never spliced into the SQL text), statements run one after another with
// the last one's rows handed to a sink, and SQLite's error texts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "internal/base/result.h"

struct sqlite3;
struct sqlite3_stmt;

namespace brumo::stdlib::db {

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

// The process-wide table: handles count up from 1 and are never given out
// twice; an open that fails takes none. Each call takes the table's lock.
int64_t RegisterConn(Conn* c);
Conn* GetConn(int64_t id);
Conn* DropConn(int64_t id);  // removes and returns it; null when unknown

// One parameter as SQLite takes it (a ParamType code of SQLite: NULL,
// INTEGER, FLOAT, TEXT, BLOB). Texts and blobs point into a value the
// caller keeps alive, or into Owned.
struct Param {
  std::string Name;  // empty for a positional parameter
  int Type = 5;      // SQLITE_NULL
  int64_t Int = 0;
  double Real = 0;
  std::string_view Bytes;
  std::string Owned;
};
enum : int { ParamInteger = 1, ParamFloat = 2, ParamText = 3, ParamBlob = 4, ParamNull = 5 };

// Receives what the statements of one text yield.
class RowSink {
 public:
  virtual ~RowSink();
  // A new statement starts; its rows replace those of earlier ones.
  virtual void Begin(sqlite3_stmt* st) {}
  virtual void Row(sqlite3_stmt* st) {}
};

// SQLite's message: the general text of the code, the connection's detail
// and the code.
std::string SqliteError(sqlite3* db, int rc);

// Opens the database (creating a missing file; a path with a zero byte is
// refused); the error is SQLite's text.
base::Result<Conn*, std::string> OpenConn(const std::string& dsn);
// Closes it and frees the record, also when closing fails.
base::Result<void, std::string> CloseConn(Conn* c);

// Runs every statement of `sql` in turn, each with the same parameters,
// handing rows to the sink. Returns whether any statement ran.
base::Result<bool, std::string> RunAll(Conn& c, std::string_view sql,
                                       const std::vector<Param>& params, RowSink& sink);
// After a successful ausführe: records the insert id and returns the
// number of changed rows (0 when no statement ran).
int64_t FinishExecute(Conn& c, bool ran);

// Rows and cells for sinks: the column names and whether each column holds
// points in time by its declared type.
std::vector<std::string> ColumnNames(sqlite3_stmt* st, std::vector<bool>& timeColumn);

}  // namespace brumo::stdlib::db
