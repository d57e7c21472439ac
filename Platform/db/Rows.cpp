#include "db/Rows.h"

#include <SQLiteCpp/Column.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <utility>

#include "base/Log.h"
#include "db/Database.h"

namespace db {

Rows::Rows(std::shared_ptr<Database> database, std::unique_ptr<SQLite::Statement> statement, std::string error)
    : database_(std::move(database)), statement_(std::move(statement)), error_(std::move(error)) {
  if (!statement_) return;
  for (int i = 0; i < statement_->getColumnCount(); ++i) columns_.emplace(statement_->getColumnName(i), i);
}

Rows::Rows(Rows&&) noexcept = default;
Rows& Rows::operator=(Rows&&) noexcept = default;
Rows::~Rows() = default;

bool Rows::next() {
  hasRow_ = false;
  if (!statement_ || !ok()) return false;
  try {
    hasRow_ = statement_->executeStep();
  } catch (const std::exception& e) {
    error_ = e.what();
    base::logError() << "db: " << error_ << " in: " << statement_->getQuery();
  }
  return hasRow_;
}

std::vector<std::string> Rows::columnNames() const {
  std::vector<std::string> names(columns_.size());
  for (const auto& [name, index] : columns_) names[static_cast<std::size_t>(index)] = name;
  return names;
}

int Rows::columnIndex(std::string_view column) const {
  auto it = columns_.find(column);
  if (hasRow_ && it != columns_.end()) return it->second;
  std::string query = statement_ ? statement_->getQuery() : std::string();
  base::logOnce(base::LogLevel::Error, "db column " + std::string(column) + " in " + query,
                "db: no column \"" + std::string(column) + "\" in the current row of: " + query);
  return -1;
}

bool Rows::isNull(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 || statement_->getColumn(index).isNull();
}

std::string Rows::text(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? std::string() : statement_->getColumn(index).getString();
}

std::int64_t Rows::integer(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? 0 : statement_->getColumn(index).getInt64();
}

double Rows::real(std::string_view column) const {
  int index = columnIndex(column);
  return index < 0 ? 0.0 : statement_->getColumn(index).getDouble();
}

std::vector<std::uint8_t> Rows::blob(std::string_view column) const {
  int index = columnIndex(column);
  if (index < 0) return {};
  SQLite::Column value = statement_->getColumn(index);
  const auto* bytes = static_cast<const std::uint8_t*>(value.getBlob());
  return bytes ? std::vector<std::uint8_t>(bytes, bytes + value.getBytes()) : std::vector<std::uint8_t>();
}

base::Value Rows::value(std::string_view column) const {
  int index = columnIndex(column);
  if (index < 0) return nullptr;
  SQLite::Column value = statement_->getColumn(index);
  if (value.isInteger()) return value.getInt64();
  if (value.isFloat()) return value.getDouble();
  if (value.isText()) return value.getString();
  if (value.isBlob()) return base::Value::binary(blob(column));
  return nullptr;
}

}  // namespace db
