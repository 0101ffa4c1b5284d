/*
 * Builds one sorted snapshot of the settings by reading the file's rows into a map, laying the
 * changes still kept in memory over them, and turning the result into typed entries. With no
 * readable table, or when the query cannot be prepared, the list holds the kept changes alone. A
 * read that breaks off midway is reported, and the rows read so far stay in the list.
 */
#include <sqlite3.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace sky {

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::map<std::string, StoredValue, std::less<>> values;
  sqlite3_stmt* statement = nullptr;
  if (CanReadFile() && sqlite3_prepare_v2(db_, "SELECT key, value FROM settings", -1, &statement,
                                          nullptr) != SQLITE_OK) {
    Log::Error(std::string("Settings store: cannot list keys: ") + sqlite3_errmsg(db_));
    statement = nullptr;
  }
  int rc = SQLITE_DONE;
  while (statement && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    // The byte count keeps embedded zeros in a key; a NULL key becomes "".
    std::string name(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
      values[name] = std::int64_t{sqlite3_column_int64(statement, 1)};
    } else if (sqlite3_column_type(statement, 1) == SQLITE_FLOAT) {
      values[name] = sqlite3_column_double(statement, 1);
    } else {
      // Anything else is shown as its text.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      values[name] = std::string(text ? text : "",
                                 static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
    }
  }
  if (rc != SQLITE_DONE) ReportTrouble(ErrorText(rc));
  sqlite3_finalize(statement);
  // Must follow the file's rows, as kept changes are newer than what the file holds.
  pending_.ApplyAll(values);

  std::vector<Entry> out;
  for (auto& [key, value] : values) {
    Entry entry;
    entry.key = key;
    // An integer needs no type set: Entry starts as Type::Int.
    if (const auto* whole = std::get_if<std::int64_t>(&value)) {
      entry.intValue = *whole;
    } else if (const auto* real = std::get_if<double>(&value)) {
      entry.type = Entry::Type::Float;
      entry.floatValue = *real;
    } else {
      entry.type = Entry::Type::String;
      if (auto* text = std::get_if<std::string>(&value)) entry.stringValue = std::move(*text);
    }
    out.push_back(std::move(entry));
  }
  return out;
}

}  // namespace sky
