/*
 * Serves named statements from SQL areas compiled into the resources. Each area is loaded once
 * into one shared catalogue, which a mutex guards.
 */
#include "statements.h"

#include <QFile>
#include <QMutex>

#include "db/db_error.h"
#include "session.h"

namespace api {

db::CatalogueEntry statementEntry(const QString& area, const QString& name) {
    static QMutex mutex;
    static db::StatementCatalogue catalogue;
    QMutexLocker lock(&mutex);
    // A missing resource throws before addArea, so the area stays unloaded and a later request
    // tries again.
    if (!catalogue.hasArea(area)) {
        const QString path = QStringLiteral(":/statements/%1.sql").arg(area);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw db::DbError(QStringLiteral("Нет каталога запросов \"%1\"").arg(area));
        catalogue.addArea(area, QString::fromUtf8(file.readAll()), path);
    }
    // The variant depends on the login of the current connection, which is read on every call.
    return catalogue.entry(area, name, db::loginKind(userName()));
}

}  // namespace api
