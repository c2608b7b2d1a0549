/*
 * The constructor opens a transaction, or a savepoint when the connection is already inside one.
 * commit finishes the work and sets done_. When commit was not called, the destructor rolls back
 * and ignores any error, because a destructor must not throw.
 */
#include "one_transaction.h"

#include <libpq-fe.h>

#include "db/connection.h"
#include "session.h"

namespace api {

OneTransaction::OneTransaction()
    : connection_(connection()), nested_(PQtransactionStatus(connection_.handle()) != PQTRANS_IDLE) {
    connection_.execute(nested_ ? QStringLiteral("savepoint one_user_action") : QStringLiteral("begin"));
}

OneTransaction::~OneTransaction() {
    if (done_) return;
    try {
        connection_.execute(nested_ ? QStringLiteral("rollback to savepoint one_user_action; release savepoint one_user_action")
                                    : QStringLiteral("rollback"));
    } catch (...) {
    }
}

void OneTransaction::commit() {
    connection_.execute(nested_ ? QStringLiteral("release savepoint one_user_action") : QStringLiteral("commit"));
    done_ = true;
}

}  // namespace api
