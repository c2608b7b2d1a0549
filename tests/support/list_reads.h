#pragma once
// The times a list of a window is read from the server from now on, for the tests of when a
// window reads (server_traffic.h tells whether it sent anything at all).
//
//   testsupport::ListReads reads(child<db::Query>("z_groups"));
//   ... the user types a date, Enter ...
//   EXPECT_EQ(reads.count(), 1);

#include <QObject>
#include <QPointer>

#include "db/query.h"

namespace testsupport {

class ListReads {
public:
    explicit ListReads(db::Query& list) : list_(&list) {
        connection_ = QObject::connect(&list, &db::Query::reset, [this] {
            if (list_ && list_->isOpen()) ++count_;
        });
    }
    ~ListReads() { QObject::disconnect(connection_); }
    ListReads(const ListReads&) = delete;
    ListReads& operator=(const ListReads&) = delete;

    int count() const { return count_; }

private:
    QPointer<db::Query> list_;
    QMetaObject::Connection connection_;
    int count_ = 0;
};

}  // namespace testsupport
