#pragma once
// The result of a query, stepped through one row at a time and read by column name, or
// by a column's position for a reader of many rows (looked up once with column()).
// Reading a column that is not in the result, or before the first row, gives the
// empty reading (null, "", 0) and logs once.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Value.h"

namespace SQLite {
class Column;
class Statement;
}

namespace db {

class Database;

class Rows {
 public:
  Rows(Rows&&) noexcept;
  Rows& operator=(Rows&&) noexcept;
  ~Rows();

  // Moves to the next row; false after the last row or on an error.
  bool next();
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::vector<std::string> columnNames() const;

  // The position of a column, or -1 (logged once) when the result has none of that name.
  int column(std::string_view name) const;

  bool isNull(std::string_view column) const;
  bool isNull(int column) const;
  // A column as text ("" for null), integer or double (0 for null), as SQLite converts them.
  std::string text(std::string_view column) const;
  std::string text(int column) const;
  std::int64_t integer(std::string_view column) const;
  std::int64_t integer(int column) const;
  double real(std::string_view column) const;
  std::vector<std::uint8_t> blob(std::string_view column) const;
  // A column as stored: null, integer, double, text or binary.
  base::Value value(std::string_view column) const;

 private:
  friend class Database;
  Rows(std::shared_ptr<Database> database, std::unique_ptr<SQLite::Statement> statement, std::string error);
  // Index of a column of the current row, or -1 (logged once) when there is none.
  int columnIndex(std::string_view column) const;
  // The cell of that position in the current row, or null (logged once).
  const SQLite::Column* cell(int column) const;

  std::shared_ptr<Database> database_;  // the statement needs its connection open
  std::unique_ptr<SQLite::Statement> statement_;
  std::map<std::string, int, std::less<>> columns_;
  // One reader a column, made at the first row: each reads whatever row is current.
  std::vector<SQLite::Column> cells_;
  std::string error_;
  bool hasRow_ = false;
};

}  // namespace db
