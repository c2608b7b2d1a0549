#pragma once
// Whether a connection sent anything to the server since a moment: the bytes its socket sent
// (the kernel's count for the TCP connection; nothing is added to the session's work, and
// any number of counters may watch one connection). The smoke walk asks it whether a control
// sent a statement (a refresh that reads the same rows again changes nothing on screen, yet it
// did its work); a window test, whether typing sent anything at all.
//
//   testsupport::ServerTraffic traffic(connection());
//   ... typing ...
//   EXPECT_EQ(traffic.bytes(), 0);

namespace db { class Connection; }

namespace testsupport {

class ServerTraffic {
public:
    explicit ServerTraffic(db::Connection& connection);

    // The bytes the connection sent since the counter was made.
    unsigned long long bytes() const { return sentSoFar() - start_; }

private:
    // The bytes sent on the connection's socket; 0 when the count cannot be read.
    unsigned long long sentSoFar() const;

    db::Connection& connection_;
    unsigned long long start_ = 0;
};

}  // namespace testsupport
