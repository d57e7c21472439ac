/*
 * Steps a prepared SQLite statement and turns the cells of its current row into plain C++ values.
 * A lookup by name goes through a map built at construction, one by position goes straight to the
 * cell; both need a row that the last step delivered. A failed step stores its error here and in
 * the database, after which stepping stops for good. At the end a statement that met no error goes
 * back to the database for reuse.
 */
#include "db/Rows.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <utility>

#include "base/Log.h"
#include "db/Database.h"

namespace db {

Rows::Rows(std::shared_ptr<Database> database, std::unique_ptr<SQLite::Statement> statement, std::string error)
    : database_(std::move(database)), statement_(std::move(statement)), error_(std::move(error)) {
  // A query that failed arrives with no statement, only its error: the result has no columns and
  // the first step gives false.
  if (!statement_) return;
  // A repeated name keeps its first position: in "SELECT 1 AS a, 2 AS a" the name a reads 1, and
  // the 2 is reached only by position 1.
  for (int i = 0; i < statement_->getColumnCount(); ++i) columns_.emplace(statement_->getColumnName(i), i);
}

Rows::Rows(Rows&&) noexcept = default;
Rows& Rows::operator=(Rows&&) noexcept = default;
Rows::~Rows() {
  // Read through or left, the statement is kept for its next run.
  if (!statement_ || !ok()) return;
  // The cells refer to the statement, so they go before it is handed over for another run. A
  // failed statement never gets here and ends with this object, as does nothing at all for one
  // moved from.
  cells_.clear();
  database_->keep(std::move(statement_));
}

bool Rows::next() {
  // Cleared before the step, so that after the last row or a failure no reader takes the old row
  // for a current one.
  hasRow_ = false;
  if (!statement_ || !ok()) return false;
  try {
    hasRow_ = statement_->executeStep();
    // Cells can be made only while a row is there, and once is enough: each names a position, not
    // a value, and follows the statement from row to row.
    if (hasRow_ && cells_.empty()) {
      for (int i = 0; i < statement_->getColumnCount(); ++i) cells_.push_back(statement_->getColumn(i));
    }
  } catch (const SQLite::Exception& e) {
    error_ = e.what();
    database_->failedStep(error_, e.getErrorCode());
    base::logError() << "db: " << error_ << " in: " << statement_->getQuery();
  } catch (const std::exception& e) {
    error_ = e.what();
    // Without an SQLite exception there is no result code to pass on; 0 stands for that.
    database_->failedStep(error_, 0);
    base::logError() << "db: " << error_ << " in: " << statement_->getQuery();
  }
  return hasRow_;
}

std::vector<std::string> Rows::columnNames() const {
  std::vector<std::string> names(columns_.size());
  for (const auto& [name, index] : columns_) names[static_cast<std::size_t>(index)] = name;
  return names;
}

// Needs no current row, unlike columnIndex, so a reader can look positions up before its first
// step.
int Rows::column(std::string_view name) const {
  auto it = columns_.find(name);
  if (it != columns_.end()) return it->second;
  std::string query = statement_ ? statement_->getQuery() : std::string();
  base::logOnce(base::LogLevel::Error, "db column " + std::string(name) + " in " + query,
                "db: no column \"" + std::string(name) + "\" in the result of: " + query);
  return -1;
}

int Rows::columnIndex(std::string_view column) const {
  auto it = columns_.find(column);
  if (hasRow_ && it != columns_.end()) return it->second;
  std::string query = statement_ ? statement_->getQuery() : std::string();
  base::logOnce(base::LogLevel::Error, "db column " + std::string(column) + " in " + query,
                "db: no column \"" + std::string(column) + "\" in the current row of: " + query);
  return -1;
}

// The pointer reads whatever row is current, so a value must be taken out before the next step.
const SQLite::Column* Rows::cell(int column) const {
  if (hasRow_ && column >= 0 && static_cast<std::size_t>(column) < cells_.size())
    return &cells_[static_cast<std::size_t>(column)];
  std::string query = statement_ ? statement_->getQuery() : std::string();
  base::logOnce(base::LogLevel::Error, "db column #" + std::to_string(column) + " in " + query,
                "db: no column " + std::to_string(column) + " in the current row of: " + query);
  return nullptr;
}

bool Rows::isNull(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 || cells_[static_cast<std::size_t>(index)].isNull();
}

bool Rows::isNull(int column) const {
  const auto* value = cell(column);
  return !value || value->isNull();
}

std::string Rows::text(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? std::string() : cells_[static_cast<std::size_t>(index)].getString();
}

std::string Rows::text(int column) const {
  const auto* value = cell(column);
  return value ? value->getString() : std::string();
}

std::int64_t Rows::integer(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? 0 : cells_[static_cast<std::size_t>(index)].getInt64();
}

// SQLite converts on reading: a stored 7.9 gives 7, the text "12abc" gives 12.
std::int64_t Rows::integer(int column) const {
  const auto* value = cell(column);
  return value ? value->getInt64() : 0;
}

double Rows::real(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? 0.0 : cells_[static_cast<std::size_t>(index)].getDouble();
}

std::vector<std::uint8_t> Rows::blob(std::string_view column) const {
  int index = columnIndex(column);
  if (index < 0) return {};
  const SQLite::Column& value = cells_[static_cast<std::size_t>(index)];
  const auto* bytes = static_cast<const std::uint8_t*>(value.getBlob());
  // SQLite gives a null pointer for NULL and for a blob of no bytes, so both come out empty. The
  // bytes are copied because SQLite's own last only until the next step.
  return bytes ? std::vector<std::uint8_t>(bytes, bytes + value.getBytes()) : std::vector<std::uint8_t>();
}

base::Value Rows::value(std::string_view column) const {
  int index = columnIndex(column);
  if (index < 0) return nullptr;
  const SQLite::Column& value = cells_[static_cast<std::size_t>(index)];
  // The stored type decides, without conversion: the text "5" stays text, and a boolean bound as 1
  // comes back as the integer 1.
  if (value.isInteger()) return value.getInt64();
  if (value.isFloat()) return value.getDouble();
  if (value.isText()) return value.getString();
  if (value.isBlob()) return base::Value::binary(blob(column));
  return nullptr;
}

}  // namespace db
