#include <sqlite3.h>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace sky {

std::vector<SettingsStore::Entry> SettingsStore::Entries() const {
  std::vector<Entry> out;
  if (!db_) return out;
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, "SELECT key, value FROM settings ORDER BY key", -1, &statement,
                         nullptr) != SQLITE_OK) {
    Log::Error(std::string("Settings store: cannot list keys: ") + sqlite3_errmsg(db_));
    return out;
  }
  while (sqlite3_step(statement) == SQLITE_ROW) {
    Entry entry;
    const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    entry.key.assign(key ? key : "", static_cast<std::size_t>(sqlite3_column_bytes(statement, 0)));
    switch (sqlite3_column_type(statement, 1)) {
      case SQLITE_INTEGER:
        entry.type = Entry::Type::Int;
        entry.intValue = sqlite3_column_int64(statement, 1);
        break;
      case SQLITE_FLOAT:
        entry.type = Entry::Type::Float;
        entry.floatValue = sqlite3_column_double(statement, 1);
        break;
      default: {
        entry.type = Entry::Type::String;
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
        if (text)
          entry.stringValue.assign(text,
                                   static_cast<std::size_t>(sqlite3_column_bytes(statement, 1)));
        break;
      }
    }
    out.push_back(std::move(entry));
  }
  sqlite3_finalize(statement);
  return out;
}

}  // namespace sky
