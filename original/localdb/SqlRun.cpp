/*
 * Runs a statement with its values bound, turning exceptions into a log line and false, and
 * formats statements for logs.
 */
#include "original/localdb/SqlRun.h"

#include "platform/log/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <exception>
#include <stdexcept>

namespace Original::Sql {

bool ExecuteNonQuery(SQLite::Database* connection, std::string_view sql, const Binder& bind) {
    try {
        // Thrown so that a null connection takes the same logging path as an engine error.
        if (!connection) throw std::runtime_error("no open connection");
        SQLite::Statement statement(*connection, std::string(sql));
        if (bind) bind(statement);
        statement.exec();
        return true;
    } catch (const std::exception& e) {
        platform::log::Error(std::string("MySQL error: ") + e.what());
        return false;
    }
}

std::string Described(std::string_view sql, std::initializer_list<long long> values) {
    std::string out(sql);
    int index = 1;
    for (long long v : values) {
        // The first value opens the bracket: values 5 and 7 give " [?1=5, ?2=7]".
        out += index == 1 ? " [" : ", ";
        out += "?" + std::to_string(index++) + "=" + std::to_string(v);
    }
    if (values.size() > 0) out += "]";
    return out;
}

} // namespace Original::Sql
