#pragma once
// Several statements of one user action as one transaction on the main connection: all of
// them or none. Committed by commit(); rolled back when it goes out of scope without it (a
// statement refused, an error thrown). When the session is already inside a transaction
// (the window tests), a savepoint stands in for it.
//
//   api::OneTransaction work;
//   database.exec(*undo); database.exec(*update); database.exec(*send);
//   work.commit();

#include "api_export.h"

namespace db { class Connection; }

namespace api {

class API_EXPORT OneTransaction {
public:
    OneTransaction();
    ~OneTransaction();
    OneTransaction(const OneTransaction&) = delete;
    OneTransaction& operator=(const OneTransaction&) = delete;

    void commit();

private:
    db::Connection& connection_;
    bool nested_;
    bool done_ = false;
};

}  // namespace api
