// SPDX-License-Identifier: MIT
#pragma once
#include <QString>

class SharedConnection;

// Each worker thread of the server has a database connection of its own, opened at its
// first request and closed when the thread ends.
namespace WebWorker {
void setConnectionString(const QString &connectionString);
// The calling thread's connection, opened if need be; throws DatabaseError when the
// database cannot be opened.
SharedConnection &db();
} // namespace WebWorker
