#include "db/db_error.h"

namespace db {

namespace {
std::string compose(const QString& message, const QString& detail, const QString& hint) {
    QString text = message;
    if (!detail.isEmpty()) text += u'\n' + detail;
    if (!hint.isEmpty()) text += u'\n' + hint;
    return text.toStdString();
}
}  // namespace

DbError::DbError(const QString& message, const QString& sqlstate, const QString& detail,
                 const QString& hint)
    : std::runtime_error(compose(message, detail, hint)),
      message_(message), sqlstate_(sqlstate), detail_(detail), hint_(hint) {}

// Every login's sessions end a lock wait after a few seconds and a statement after two
// minutes (server/00_roles.sql): the user is told so in words, not with the server's
// English text, which the error handler's Cyrillic-lines rule would drop.
QString DbError::waitEndedMessage(const QString& sqlstate) {
    if (sqlstate == QLatin1String("55P03"))
        return QStringLiteral("Данные сейчас изменяет другой пользователь, и ожидание их освобождения "
                              "превысило допустимое время. Повторите действие через несколько секунд.");
    if (sqlstate == QLatin1String("57014"))
        return QStringLiteral("Запрос выполнялся дольше допустимого времени и был прерван. "
                              "Сузьте условия отбора или повторите действие позже.");
    if (sqlstate == QLatin1String("40P01"))
        return QStringLiteral("Действие прервано: оно ожидало данные, которые ожидали его самого "
                              "(взаимная блокировка с другим пользователем). Повторите действие.");
    return {};
}

}  // namespace db
