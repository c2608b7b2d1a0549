#pragma once
// The card file window opened as school_001 on a fixed day, with pupils of the general card
// file that a test adds (committed, so that the window's session finds them) and removes
// again, before and after.

#include "module_window_test.h"
#include "test_cluster.h"
#include "today.h"

namespace pupilfile_test {

class PupilFileWindowTest : public testsupport::ModuleWindowTest {
protected:
    PupilFileWindowTest(const char* fixture, const char* cleanUp) : cleanUp_(cleanUp) {
        api::setToday(QDate(2026, 11, 2));
        testsupport::superuserExec(QString::fromUtf8(cleanUp_));
        testsupport::superuserExec(QString::fromUtf8(fixture));
    }
    // The window's work is undone first: its session holds the fixture's rows until then.
    ~PupilFileWindowTest() override {
        if (opened_) {
            delete &window();
            connection().execute(QStringLiteral("rollback"));
        }
        testsupport::superuserExec(QString::fromUtf8(cleanUp_));
    }

    void open() {
        openWindow(QStringLiteral("school_001"), QStringLiteral("pkg_pupilfile"), QStringLiteral("Tfrm_card_stu"));
        opened_ = true;
    }
    // The plant's contact as the validation messages end with it.
    QString contactTail() {
        return u'\n' + scalar(QStringLiteral("select property_value from dorv.ref_property where name = 'buh_contacts'")) + u'\n' +
               scalar(QStringLiteral("select note from dorv.ref_property where name = 'buh_contacts'")) + u' ';
    }

private:
    const char* cleanUp_;
    bool opened_ = false;
};

}  // namespace pupilfile_test
