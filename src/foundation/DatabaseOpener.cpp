// SPDX-License-Identifier: MIT
#include "foundation/DatabaseOpener.h"
#include "foundation/Schema.h"
#include "foundation/SharedConnection.h"

#include <QFile>

OpenResult openDatabase(SharedConnection &db, const QString &connectionString)
{
    OpenResult result;
    const ConnectionSettings settings = ConnectionSettings::parse(connectionString);
    // Only an SQLite setting with a named file that is absent counts as new. A server engine or an
    // empty file name never does. This is decided before open, which is told of it.
    const bool newFile = settings.engine() == ConnectionSettings::Engine::SQLite
        && !settings.databaseFile().isEmpty() && !QFile::exists(settings.databaseFile());
    if (!db.open(settings, &result.message, newFile))
        return result;
    if (newFile) {
        try {
            Schema::create(db);
        } catch (const DatabaseError &e) {
            // If the schema cannot be made, the half-made file is closed and removed, so the next
            // start tries to create it again.
            db.close();
            QFile::remove(settings.databaseFile());
            result.message = e.message();
            return result;
        }
        result.created = true;
        // On success the message carries the creation notice, not an error.
        result.message = QStringLiteral("没有找到数据库文件, 已新建数据库: %1").arg(settings.databaseFile());
    } else if (Schema::exists(db)) {
        // An older database is brought up to this program's version before anyone works
        // on it; a newer one is not used at all.
        try {
            // A non-empty refusal means the database is not to be used. The connection is closed
            // and ok stays false.
            const Schema::UpgradeResult upgrade = Schema::upgrade(db);
            if (!upgrade.refusal.isEmpty()) {
                db.close();
                result.message = upgrade.refusal;
                return result;
            }
            // upgradedFrom stays 0 when the schema was already current. A file without a schema is
            // opened as it is.
            if (upgrade.upgraded())
                result.upgradedFrom = upgrade.from;
        } catch (const DatabaseError &e) {
            db.close();
            result.message = e.message();
            return result;
        }
    }
    result.ok = true;
    return result;
}
