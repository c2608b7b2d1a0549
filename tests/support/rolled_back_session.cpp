/*
 * Signs a login in, inside one transaction when Work::RolledBack is chosen, and makes that
 * connection the program's own; the object swaps in its message service for its lifetime and
 * prints the boxes shown when a test fails. column reads a result's first field on that session.
 */
#include "rolled_back_session.h"

#include <gtest/gtest.h>

#include <iostream>

#include "db/query.h"
#include "session.h"
#include "test_cluster.h"

namespace testsupport {

RolledBackSession::RolledBackSession() { previous_ = api::setMessageService(messages); }

RolledBackSession::~RolledBackSession() {
    // a failed test shows the boxes the program showed, the server's refusals among them
    if (::testing::Test::HasFailure())
        for (const auto& shown : messages->shown())
            std::cerr << "message shown: " << shown.text.toStdString() << '\n';
    endSession();
    api::setMessageService(previous_);
}

void RolledBackSession::endSession() {
    // With no session, or one signed in without a transaction, there is nothing to roll back.
    if (connection_ && rolledBack_) connection_->execute(QStringLiteral("rollback"));
    api::setConnection(nullptr);
    connection_.reset();
}

void RolledBackSession::signIn(const QString& login, Work work) {
    connection_ = connectAs(login);
    rolledBack_ = work == Work::RolledBack;
    if (rolledBack_) {
        connection_->setStatementRollback(true);
        connection_->execute(QStringLiteral("begin"));
    }
    api::setConnection(connection_.get());
}

QStringList RolledBackSession::column(const QString& sql) {
    db::Query q(connection_.get());
    q.addSql(sql);
    q.open();
    QStringList values;
    for (q.first(); !q.eof(); q.next()) values << q.field(0).asString();
    return values;
}

}  // namespace testsupport
