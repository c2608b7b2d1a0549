// The smoke walk of each module window as each of its logins meets it: every control of
// every page used once (tests/support/smoke_walk.h), the questions answered "Нет", dialogs
// closed, files handed to the recording desktop; no message but the window's normal answers,
// the window still usable afterwards. The session is rolled back when the test ends, so the
// shared cluster keeps its rows and the books reconcile.

#include <gtest/gtest.h>

#include <QDate>
#include <iostream>

#include "db/query.h"
#include "module_window_test.h"
#include "smoke_windows.h"
#include "test_cluster.h"
#include "today.h"

namespace {

// The working day: the first school's last posted pay list, as its meal accounting meets it.
QDate workingDay() {
    static const QDate day = [] {
        auto connection = testsupport::connectAs(QStringLiteral("school_001"));
        db::Query q(connection.get());
        q.setSql(QStringLiteral("select max(entry_date) from pay_list where status = 4"));
        q.open();
        return q.field(0).asDate();
    }();
    return day;
}

class SmokeWalkTest : public testsupport::ModuleWindowTest,
                      public ::testing::WithParamInterface<smoke::SmokeWindow> {};

TEST_P(SmokeWalkTest, EveryControlOnceLeavesNoUnexpectedMessageAndAUsableWindow) {
    const smoke::SmokeWindow& w = GetParam();
    api::setToday(workingDay());
    openWindow(QString::fromLatin1(w.login), QString::fromLatin1(w.package), QString::fromLatin1(w.className));
    {
        testsupport::SmokeWalk walk(window(), *messages, w.rules);
        walk.run();
        if (qEnvironmentVariableIsSet("DORV_SMOKE_LOG"))
            for (const QString& line : walk.log()) std::cout << "  " << line.toStdString() << '\n';
        for (const QString& line : walk.knownFaultsSeen()) std::cout << "known fault: " << line.toStdString() << '\n';
        for (const QString& line : walk.knownFaultsNotSeen())
            std::cout << "known fault no longer shows (its entry can go): " << line.toStdString() << '\n';
        EXPECT_TRUE(walk.faults().isEmpty()) << walk.faults().join(u'\n').toStdString();
        EXPECT_FALSE(walk.used().isEmpty());
    }
    endSession();
    if (w.movesMoney) {
        const QStringList unreconciled = testsupport::unreconciledBooks();
        EXPECT_TRUE(unreconciled.isEmpty()) << unreconciled.join(u'\n').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, SmokeWalkTest, ::testing::ValuesIn(smoke::smokeWindows()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
