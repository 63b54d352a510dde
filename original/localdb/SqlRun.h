#pragma once
// Running the game's own statements on a local database. Statement texts are constants of the
// game; every value goes in as a bound parameter, never into the text.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace SQLite {
class Database;
class Statement;
} // namespace SQLite

namespace Original::Sql {

using Binder = std::function<void(SQLite::Statement&)>;

// Runs a statement that returns no rows. Any failure (no connection, a bad statement, the
// engine's error) is caught and logged as "MySQL error: " + the reason; true when it ran.
bool ExecuteNonQuery(SQLite::Database* connection, std::string_view sql, const Binder& bind = {});

// The statement as log lines show it: the text, then the bound values in order.
std::string Described(std::string_view sql, std::initializer_list<long long> values);

} // namespace Original::Sql
